#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CDesignView;
class CPMREdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The General page of one file's Properties sheet: the file name, its local
// folder (with Browse and Details), description, run-time folder, destination
// and overwrite mode. The sheet gives it the entry's values and the list that
// holds the entry, and reads the values back after OK.
class CFilePropInfo : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CFilePropInfo(QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;

    // Browse: a folder picker for the local folder.
    void OnBrowse();
    // Details: the file-information window of the file, nothing for a missing file.
    void OnDetails();

    QLineEdit *FileNameEdit() const;
    CPMREdit *LocalFolderEdit() const { return m_localFolder; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *RunTimeFolderEdit() const { return m_runtimeFolder; }
    CPMREdit *DestinationEdit() const { return m_destination; }
    QComboBox *OverwriteCombo() const { return m_overwrite; }
    QToolButton *BrowseButton() const { return m_browse; }
    QToolButton *DetailsButton() const { return m_details; }

    // The list that holds the entry (its add-files memory and base folders);
    // may be null.
    CDesignView *m_pView = nullptr;
    std::string m_strFileName;
    std::string m_strLocalFolder;
    std::string m_strDescription;
    std::string m_strRuntimeFolder;
    std::string m_strDestination;
    int m_nOverwrite = 1;
    bool m_bExternal = false;
    std::string m_strInitialLocalFolder;
    // Set when the local folder was changed on this page.
    bool m_bLocalFolderChanged = false;

private:
    void takeFields();
    void forgetFile(const std::string &folder);

    CPMREdit *m_fileName;
    CPMREdit *m_localFolder;
    CPMREdit *m_description;
    CPMREdit *m_runtimeFolder;
    CPMREdit *m_destination;
    QComboBox *m_overwrite;
    QLabel *m_runtimeLabel;
    QToolButton *m_browse;
    QToolButton *m_details;
};
