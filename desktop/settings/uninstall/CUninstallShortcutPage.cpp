/*
 * Edits the uninstall shortcut settings on copies, so that the project data stays as it was until
 * the sheet is accepted. The constructor takes the copies from the data, loadControls puts them
 * into the widgets, readControls takes them back, and OnOK writes them out. UpdateControls reads
 * the widgets before it decides what is enabled, so loadControls has to run before it whenever the
 * copies are newer than the widgets.
 */
#include "desktop/settings/uninstall/CUninstallShortcutPage.h"

#include "project/settings/CUninstallData.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/uninstall/UninstallPageRules.h"
#include "desktop/settings/uninstall/CIconIndexField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

CUninstallShortcutPage::CUninstallShortcutPage(CUninstallData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_createValue(data.m_CreateAppFldSC != 0),
      m_descriptionValue(data.m_AppFldSCDesc), m_commentValue(data.m_SCComment),
      m_iconFileValue(data.m_AppFldCustomIconFN),
      m_customIconValue(data.m_UseCustomAppFldSCIcon),
      m_iconIndexValue(data.m_AppFolderSCIconIndex)
{
    setObjectName(QStringLiteral("UninstallShortcutPage"));
    auto *page = new QVBoxLayout(this);
    m_create = new QCheckBox(
        QStringLiteral("Create uninstall shortcut in the application's Start menu folder"), this);
    page->addWidget(m_create);

    m_properties = new QGroupBox(QStringLiteral("Shortcut Properties"), this);
    auto *properties = new QGridLayout(m_properties);
    auto *descriptionLabel = new QLabel(QStringLiteral("Description:"), m_properties);
    m_description = new CPMREdit(m_properties);
    descriptionLabel->setBuddy(m_description);
    auto *commentLabel = new QLabel(QStringLiteral("Comment:"), m_properties);
    m_comment = new CPMREdit(m_properties);
    commentLabel->setBuddy(m_comment);
    properties->addWidget(descriptionLabel, 0, 0);
    properties->addWidget(m_description, 0, 1);
    properties->addWidget(commentLabel, 1, 0);
    properties->addWidget(m_comment, 1, 1);
    page->addWidget(m_properties);

    m_iconGroup = new QGroupBox(QStringLiteral("Icon"), this);
    auto *icon = new QGridLayout(m_iconGroup);
    auto *icons = new QButtonGroup(this);
    m_icon[0] = new QRadioButton(QStringLiteral("Default icon"), m_iconGroup);
    m_icon[1] = new QRadioButton(QStringLiteral("Custom icon"), m_iconGroup);
    icons->addButton(m_icon[0], 0);
    icons->addButton(m_icon[1], 1);
    icon->addWidget(m_icon[0], 0, 0);
    icon->addWidget(m_icon[1], 0, 1);
    m_iconFileLabel = new QLabel(QStringLiteral("Icon file:"), m_iconGroup);
    m_iconFile = new CPMREdit(m_iconGroup);
    m_browse = new QToolButton(m_iconGroup);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse for an icon file"));
    m_iconIndexLabel = new QLabel(QStringLiteral("Icon index:"), m_iconGroup);
    m_iconIndex = new CIconIndexField(m_iconGroup);
    icon->addWidget(m_iconFileLabel, 1, 0);
    // The file edit spans columns 1 and 2, and column 2 takes the spare width, so the path grows
    // with the page while the index field in column 1 does not.
    icon->addWidget(m_iconFile, 1, 1, 1, 2);
    icon->addWidget(m_browse, 1, 3);
    icon->addWidget(m_iconIndexLabel, 2, 0);
    icon->addWidget(m_iconIndex, 2, 1);
    icon->setColumnStretch(2, 1);
    page->addWidget(m_iconGroup);
    page->addStretch(1);

    // The clicked signal comes from the user and not from setChecked. With toggled, loadControls
    // would set off readControls halfway through and overwrite values it had not shown yet.
    connect(m_create, &QCheckBox::clicked, this, &CUninstallShortcutPage::UpdateControls);
    for (QRadioButton *button : m_icon)
        connect(button, &QRadioButton::clicked, this, &CUninstallShortcutPage::UpdateControls);
    connect(m_browse, &QToolButton::clicked, this, &CUninstallShortcutPage::BrowseIcon);
}

void CUninstallShortcutPage::OnInitDialog()
{
    loadControls();
    UpdateControls();
}

// Enabling is worked out again on each visit because it also depends on m_CreateUninstall, which
// this page reads but never writes.
void CUninstallShortcutPage::OnSetActive()
{
    loadControls();
    UpdateControls();
}

bool CUninstallShortcutPage::OnKillActive()
{
    // Only the icon index can make this fail; the other fields take whatever was typed.
    if (!readControls())
        return Refuse(m_iconIndex->Edit(), QStringLiteral("Please enter an integer."));
    return true;
}

void CUninstallShortcutPage::OnOK()
{
    readControls();
    // The flag is normalised: a stored 2 shows as checked and is written back as 1.
    m_data.m_CreateAppFldSC = m_createValue ? 1 : 0;
    m_data.m_AppFldSCDesc = m_descriptionValue;
    m_data.m_SCComment = m_commentValue;
    m_data.m_UseCustomAppFldSCIcon = m_customIconValue;
    m_data.m_AppFldCustomIconFN = m_iconFileValue;
    m_data.m_AppFolderSCIconIndex = m_iconIndexValue;
}

void CUninstallShortcutPage::loadControls()
{
    m_create->setChecked(m_createValue);
    m_description->setText(pm::toQString(m_descriptionValue));
    m_comment->setText(pm::toQString(m_commentValue));
    // Qt ignores setChecked(false) on the checked button of an exclusive group. Going from 0 to 1,
    // this line changes nothing and the next one checks the second button, which clears the first.
    m_icon[0]->setChecked(m_customIconValue == 0);
    m_icon[1]->setChecked(m_customIconValue == 1);
    m_iconFile->setText(pm::toQString(m_iconFileValue));
    m_iconIndex->SetValue(m_iconIndexValue);
}

bool CUninstallShortcutPage::readControls()
{
    // Until the page is initialised the widgets do not hold the settings yet, and reading them
    // would replace the copies with blanks.
    if (!IsInitialised())
        return true;
    m_createValue = m_create->isChecked();
    m_descriptionValue = pm::toUtf8(m_description->text());
    m_commentValue = pm::toUtf8(m_comment->text());
    // With neither button checked, as after loading a value other than 0 or 1, the stored value is
    // kept.
    if (m_icon[0]->isChecked())
        m_customIconValue = 0;
    else if (m_icon[1]->isChecked())
        m_customIconValue = 1;
    m_iconFileValue = pm::toUtf8(m_iconFile->text());
    // Read last, so the other fields are already taken when the index is refused.
    return m_iconIndex->GetValue(m_iconIndexValue);
}

void CUninstallShortcutPage::UpdateControls()
{
    // The result is ignored, as a bad index has no bearing on what is enabled.
    readControls();
    const pm::SwitchedPageStates states = pm::switchedPageStates(
        m_data.m_CreateUninstall != 0, m_createValue, m_customIconValue == 1);
    m_create->setEnabled(states.pageSwitch);
    m_properties->setEnabled(states.controls);
    m_iconGroup->setEnabled(states.controls);
    // The radio buttons are left out: they follow their group alone, so the user can still switch
    // to a custom icon.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_iconFileLabel), static_cast<QWidget *>(m_iconFile),
          static_cast<QWidget *>(m_browse), static_cast<QWidget *>(m_iconIndexLabel),
          static_cast<QWidget *>(m_iconIndex)})
        widget->setEnabled(states.customIcon);
}

void CUninstallShortcutPage::BrowseIcon()
{
    pm::FileReferenceProject *project = pm::editServices().FileReferences();
    if (project == nullptr)
        return;
    // Keeps text typed since the last read; loadControls below rewrites every widget from the
    // copies and would otherwise undo it.
    readControls();
    CInsertFileReferenceDlg dialog(*project, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_iconFileValue = dialog.m_strResult;
    loadControls();
    UpdateControls();
}
