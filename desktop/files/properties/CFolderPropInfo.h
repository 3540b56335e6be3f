#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CDesignView;
class CPMREdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;

// The General page of one folder reference's Properties sheet: the local
// folder (with Browse), whether its subfolders are included, the file masks
// and whether they take or leave the files that match, the description, the
// run-time folder, the destination and the overwrite mode.
class CFolderPropInfo : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CFolderPropInfo(QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnBrowse();

    CPMREdit *LocalFolderEdit() const { return m_localFolder; }
    QCheckBox *RecurseBox() const { return m_recurse; }
    QRadioButton *MatchRadio(int mode) const { return m_match[mode == 0 ? 0 : 1]; }
    CPMREdit *MaskEdit() const { return m_mask; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *RunTimeFolderEdit() const { return m_runtimeFolder; }
    CPMREdit *DestinationEdit() const { return m_destination; }
    QComboBox *OverwriteCombo() const { return m_overwrite; }
    QToolButton *BrowseButton() const { return m_browse; }

    CDesignView *m_pView = nullptr;
    std::string m_strLocalFolder;
    bool m_bRecurse = false;
    // 0 takes what matches the masks, 1 what does not; -1 neither chosen.
    int m_nMatchMode = -1;
    std::string m_strMask;
    std::string m_strDescription;
    std::string m_strRuntimeFolder;
    std::string m_strDestination;
    int m_nOverwrite = 1;
    bool m_bExternal = false;

private:
    void takeFields();

    CPMREdit *m_localFolder;
    QCheckBox *m_recurse;
    QRadioButton *m_match[2];
    CPMREdit *m_mask;
    CPMREdit *m_description;
    CPMREdit *m_runtimeFolder;
    QLabel *m_runtimeLabel;
    CPMREdit *m_destination;
    QComboBox *m_overwrite;
    QToolButton *m_browse;
};
