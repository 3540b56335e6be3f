#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <string>

class CIconIndexField;
class CPMREdit;
class CUninstallData;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// The Shortcut page of the Uninstall Settings sheet: the uninstall shortcut
// in the application's Start-menu folder, its description, comment and icon.
// Written back on OK.
class CUninstallShortcutPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "UNINSTALL_SHORTCUT";

    explicit CUninstallShortcutPage(CUninstallData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void UpdateControls();
    // Picks the icon file among the project's files.
    void BrowseIcon();

    QCheckBox *CreateShortcutCheck() const { return m_create; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *CommentEdit() const { return m_comment; }
    QRadioButton *IconButton(int custom) const { return m_icon[custom]; }
    CPMREdit *IconFileEdit() const { return m_iconFile; }
    QToolButton *BrowseButton() const { return m_browse; }
    CIconIndexField *IconIndexField() const { return m_iconIndex; }

private:
    void loadControls();
    bool readControls();

    CUninstallData &m_data;
    bool m_createValue;
    std::string m_descriptionValue, m_commentValue, m_iconFileValue;
    int m_customIconValue;
    int m_iconIndexValue;

    QCheckBox *m_create;
    QGroupBox *m_properties;
    CPMREdit *m_description;
    CPMREdit *m_comment;
    QGroupBox *m_iconGroup;
    std::array<QRadioButton *, 2> m_icon{};
    QLabel *m_iconFileLabel;
    CPMREdit *m_iconFile;
    QToolButton *m_browse;
    QLabel *m_iconIndexLabel;
    CIconIndexField *m_iconIndex;
};
