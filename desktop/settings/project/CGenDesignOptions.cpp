/*
 * Shows the project's silent-mode, user-profile, setup-window and privilege options as a settings
 * page. OnInitDialog copies the project data into the controls and OnOK writes them back; in
 * between, the handlers change just the controls, so the data stays as it was until OnOK runs.
 * OnKillActive checks the icon path before the page is left. The radio buttons' numbers are the
 * stored values, so reordering them in the constructor would change what saved projects mean.
 */
#include "desktop/settings/project/CGenDesignOptions.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "project/content/CProjectData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Button ids are the positions in `texts`, starting at 0, and `owner` becomes the Qt parent of the
// group and its buttons.
QButtonGroup *radioGroup(QWidget *owner, QVBoxLayout *layout, const QStringList &texts)
{
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QRadioButton(texts[i], owner);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

} // namespace

CGenDesignOptions::CGenDesignOptions(CProjectData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data)
{
    auto *layout = new QVBoxLayout(this);

    auto *silent = new QGroupBox(tr("Silent mode"), this);
    auto *silentLayout = new QVBoxLayout(silent);
    m_silent = new QCheckBox(tr("&Allow silent installation (/S)"), silent);
    m_startSilent = new QCheckBox(tr("S&tart in silent mode"), silent);
    silentLayout->addWidget(m_silent);
    silentLayout->addWidget(m_startSilent);
    layout->addWidget(silent);

    auto *profile = new QGroupBox(tr("User profile"), this);
    auto *profileLayout = new QVBoxLayout(profile);
    // "Current user" is stored as 0 and "All users" as 1.
    m_profile = radioGroup(profile, profileLayout,
                           {tr("&Current user"), tr("A&ll users")});
    layout->addWidget(profile);

    auto *window = new QGroupBox(tr("Setup window"), this);
    auto *windowLayout = new QVBoxLayout(window);
    m_useIcon = new QCheckBox(tr("Use a custom window &icon:"), window);
    windowLayout->addWidget(m_useIcon);
    auto *iconRow = new QHBoxLayout;
    m_iconPath = new CPMREdit(window);
    m_browse = new QToolButton(window);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(tr("Browse for an icon file"));
    iconRow->addWidget(m_iconPath, 1);
    iconRow->addWidget(m_browse);
    windowLayout->addLayout(iconRow);
    m_hideTaskbar = new QCheckBox(tr("&Hide the task-bar icon"), window);
    m_onTop = new QCheckBox(tr("Always on &top"), window);
    windowLayout->addWidget(m_hideTaskbar);
    windowLayout->addWidget(m_onTop);
    layout->addWidget(window);

    auto *privilege = new QGroupBox(tr("Requested privilege level"), this);
    auto *privilegeLayout = new QVBoxLayout(privilege);
    m_privilege = radioGroup(privilege, privilegeLayout,
                             {tr("As in&voker"), tr("Highest a&vailable"),
                              tr("&Require administrator")});
    layout->addWidget(privilege);
    layout->addStretch(1);

    // These signals come from clicks, not from changes made in code: loading the data raises no
    // privilege warning, and OnInitDialog has to call updateEnabling itself.
    connect(m_silent, &QCheckBox::clicked, this, &CGenDesignOptions::updateEnabling);
    connect(m_useIcon, &QCheckBox::clicked, this, &CGenDesignOptions::updateEnabling);
    connect(m_privilege, &QButtonGroup::idClicked, this, &CGenDesignOptions::privilegeClicked);
    connect(m_browse, &QToolButton::clicked, this, &CGenDesignOptions::browseForIcon);
}

void CGenDesignOptions::OnInitDialog()
{
    const CMainWindowSettings &window = m_data.m_MainWindowSettings;
    m_silent->setChecked(m_data.m_EnableSilentMode != 0);
    m_startSilent->setChecked(m_data.m_StartInSilentMode != 0);
    // A stored value without a button, such as 7, leaves the group with no choice, and OnOK then
    // keeps that 7.
    if (QAbstractButton *button = m_profile->button(m_data.m_UserProfile))
        button->setChecked(true);
    m_useIcon->setChecked(window.m_UseCustomIcon != 0);
    m_iconPath->setText(pm::toQString(window.m_CustomIcon));
    m_hideTaskbar->setChecked(window.m_HideTaskbarIcon != 0);
    m_onTop->setChecked(window.m_AlwaysOnTop != 0);
    if (QAbstractButton *button = m_privilege->button(m_data.m_UserPrivilegeLevel))
        button->setChecked(true);
    updateEnabling();
}

// Greyed controls keep their content, so switching the custom icon off and on again brings back
// the same path.
void CGenDesignOptions::updateEnabling()
{
    m_startSilent->setEnabled(pm::startSilentlyEnabled(m_silent->isChecked()));
    const bool icon = pm::customIconFieldsEnabled(m_useIcon->isChecked());
    m_iconPath->setEnabled(icon);
    m_browse->setEnabled(icon);
}

// Asks after the choice has been made: the answer decides whether help opens and leaves the chosen
// level in place.
void CGenDesignOptions::privilegeClicked(int level)
{
    if (!pm::privilegeLevelNeedsWarning(level))
        return;
    if (pm::askYesNoBox(this,
                        tr("It is not recommended to change this setting.\r\n\r\n"
                           "Would you like to open the help file for more information?"),
                        tr("Notice"), true))
        pm::showHelpTopic("WINDOWS_VISTA");
}

// The chosen file goes into the field alone and reaches the project data in OnOK. Without a file
// reference project the click does nothing.
void CGenDesignOptions::browseForIcon()
{
    pm::FileReferenceProject *files = pm::editServices().FileReferences();
    if (files == nullptr)
        return;
    CInsertFileReferenceDlg dialog(*files, this);
    dialog.m_nSource = 2;
    dialog.m_bArchiveAllowed = false;
    dialog.m_bExternalAllowed = false;
    dialog.m_strFilter = "*.ico|*.exe|*.dll";
    if (dialog.exec() == QDialog::Accepted)
        m_iconPath->setText(pm::toQString(dialog.m_strResult));
}

// The path is checked just while the custom icon is in use, so an unfinished path can't hold the
// user on the page once the box is off. An empty problem text means the path is accepted.
bool CGenDesignOptions::OnKillActive()
{
    if (!m_useIcon->isChecked())
        return true;
    const std::string problem = pm::iconPathProblem(pm::toUtf8(m_iconPath->text()));
    return problem.empty() ? true : Refuse(m_iconPath, pm::toQString(problem));
}

// The icon path and the silent start are stored even while their controls are greyed, so they are
// there again at the next opening.
void CGenDesignOptions::OnOK()
{
    CMainWindowSettings &window = m_data.m_MainWindowSettings;
    m_data.m_EnableSilentMode = m_silent->isChecked() ? 1 : 0;
    m_data.m_StartInSilentMode = m_startSilent->isChecked() ? 1 : 0;
    // checkedId is -1 with no button chosen; the cast would turn that into 255 and overwrite the
    // stored profile.
    if (m_profile->checkedId() >= 0)
        m_data.m_UserProfile = static_cast<std::uint8_t>(m_profile->checkedId());
    window.m_UseCustomIcon = m_useIcon->isChecked() ? 1 : 0;
    window.m_CustomIcon = pm::toUtf8(m_iconPath->text());
    window.m_HideTaskbarIcon = m_hideTaskbar->isChecked() ? 1 : 0;
    window.m_AlwaysOnTop = m_onTop->isChecked() ? 1 : 0;
    if (m_privilege->checkedId() >= 0)
        m_data.m_UserPrivilegeLevel = m_privilege->checkedId();
}
