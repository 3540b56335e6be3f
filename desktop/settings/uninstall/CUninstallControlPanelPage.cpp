/*
 * Edits the uninstaller's Control Panel entry on copies of the project's values, which go back
 * into the project in OnOK. The ordinary controls pass through loadControls and readControls,
 * while the support texts are bound to the property grid by address and need no loading there.
 * Only the icon index can be rejected, and that happens when the page is left. The enabled states
 * also depend on the project's create-uninstall flag, which is read from the project and not
 * changed here.
 */
#include "desktop/settings/uninstall/CUninstallControlPanelPage.h"

#include "project/settings/CUninstallData.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/uninstall/UninstallPageRules.h"
#include "desktop/settings/uninstall/CIconIndexField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Gives the support texts by position, so the constructor and OnOK can copy them in loops. The
// order must match SupportCaptions, as one index links caption, buffer and project field: index 4
// is "Product Version" in the captions and m_CPSIProductVer here. Exchanging two entries in one
// list only would store texts under the wrong heading.
std::array<std::string *, 13> supportFields(CUninstallData &d)
{
    return {&d.m_CPSIPublisher,   &d.m_CPSIPublisherURL,   &d.m_CPSIHelpContactName,
            &d.m_CPSIHelpURL,     &d.m_CPSIProductVer,     &d.m_CPSIRegOwner,
            &d.m_CPSIRegCompany,  &d.m_CPSIUpdateInfoURL,  &d.m_CPSIReadmeLink,
            &d.m_CPSIComments,    &d.m_CPSIInstallLocation, &d.m_CPSIVersionMajor,
            &d.m_CPSIVersionMinor};
}

} // namespace

const std::array<const char *, 13> &CUninstallControlPanelPage::SupportCaptions()
{
    static const std::array<const char *, 13> captions = {
        "Publisher",       "Publisher URL",   "Help Contact",    "Help URL",
        "Product Version", "Registered Owner", "Registered Company", "Update Info URL",
        "Readme File",     "Comments",        "InstallLocation", "VersionMajor",
        "VersionMinor"};
    return captions;
}

// The icon choice is copied as a number, not turned into a bool, so a value other than 0 or 1 is
// not changed by opening the page.
CUninstallControlPanelPage::CUninstallControlPanelPage(CUninstallData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_createEntryValue(data.m_CreateCPEntry != 0),
      m_descriptionValue(data.m_CPDesc), m_keyValue(data.m_RegKeyName),
      m_iconFileValue(data.m_CustCPIconFN), m_customIconValue(data.m_UseCustomCPIcon),
      m_iconIndexValue(data.m_CustCPIconIndex)
{
    // Copies the texts themselves; the pointers into the project are fetched again in OnOK.
    const auto fields = supportFields(data);
    for (std::size_t i = 0; i < fields.size(); ++i)
        m_support[i] = *fields[i];

    setObjectName(QStringLiteral("UninstallControlPanelPage"));
    auto *page = new QVBoxLayout(this);
    m_createEntry = new QCheckBox(QStringLiteral("Create Control Panel entry"), this);
    page->addWidget(m_createEntry);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    m_descriptionLabel = new QLabel(QStringLiteral("Description:"), this);
    m_description = new CPMREdit(this);
    m_keyLabel = new QLabel(QStringLiteral("Unique key name:"), this);
    m_key = new CPMREdit(this);
    grid->addWidget(m_descriptionLabel, 0, 0);
    grid->addWidget(m_description, 0, 1, 1, 3);
    grid->addWidget(m_keyLabel, 1, 0);
    grid->addWidget(m_key, 1, 1, 1, 3);
    m_iconLabel = new QLabel(QStringLiteral("Icon:"), this);
    auto *icons = new QButtonGroup(this);
    m_icon[0] = new QRadioButton(QStringLiteral("Default icon"), this);
    m_icon[1] = new QRadioButton(QStringLiteral("Custom icon"), this);
    icons->addButton(m_icon[0], 0);
    icons->addButton(m_icon[1], 1);
    grid->addWidget(m_iconLabel, 2, 0);
    grid->addWidget(m_icon[0], 2, 1);
    grid->addWidget(m_icon[1], 2, 2);
    m_iconFileLabel = new QLabel(QStringLiteral("Icon file:"), this);
    m_iconFile = new CPMREdit(this);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse for an icon file"));
    grid->addWidget(m_iconFileLabel, 3, 0);
    grid->addWidget(m_iconFile, 3, 1, 1, 2);
    grid->addWidget(m_browse, 3, 3);
    m_iconIndexLabel = new QLabel(QStringLiteral("Icon index:"), this);
    m_iconIndex = new CIconIndexField(this);
    grid->addWidget(m_iconIndexLabel, 4, 0);
    grid->addWidget(m_iconIndex, 4, 1);
    grid->setColumnStretch(2, 1);

    m_supportGroup = new QGroupBox(QStringLiteral("Support Information"), this);
    auto *support = new QVBoxLayout(m_supportGroup);
    m_grid = new pm::PropertyGrid(m_supportGroup);
    m_grid->setObjectName(QStringLiteral("SupportGrid"));
    m_grid->ShowHelp(false);
    support->addWidget(m_grid);
    page->addWidget(m_supportGroup, 1);

    // Both the entry box and the icon choice decide what is enabled. They use clicked, so
    // setChecked in loadControls does not trigger an update halfway through loading.
    connect(m_createEntry, &QCheckBox::clicked, this,
            &CUninstallControlPanelPage::UpdateControls);
    for (QRadioButton *button : m_icon)
        connect(button, &QRadioButton::clicked, this,
                &CUninstallControlPanelPage::UpdateControls);
    connect(m_browse, &QToolButton::clicked, this, &CUninstallControlPanelPage::BrowseIcon);
}

void CUninstallControlPanelPage::OnInitDialog()
{
    // Each item gets the current text and the address of its buffer. OnOK copies from m_support
    // and not from the grid, so edits have to arrive through these addresses; they stay valid
    // because the array is a member of fixed size.
    pm::PropertyGridItem *category = m_grid->AddCategory("Support Information");
    for (std::size_t i = 0; i < m_support.size(); ++i)
        category->AddChildItem(std::make_unique<CPMRXTPPropertyGridItem>(
            SupportCaptions()[i], m_support[i], &m_support[i]));
    category->Expand();
    loadControls();
    UpdateControls();
}

// Refreshes the enabled states, since the create-uninstall flag may have changed while another
// page was shown. The grid is not refilled.
void CUninstallControlPanelPage::OnSetActive()
{
    loadControls();
    UpdateControls();
}

// The other values are already in the buffers when an index is refused, because readControls tests
// the index last.
bool CUninstallControlPanelPage::OnKillActive()
{
    if (!readControls())
        return Refuse(m_iconIndex->Edit(), QStringLiteral("Please enter an integer."));
    return true;
}

void CUninstallControlPanelPage::OnOK()
{
    // The result is not examined here. If the index text cannot be read, m_iconIndexValue still
    // holds the last good number, and that is what gets stored.
    readControls();
    m_data.m_CreateCPEntry = m_createEntryValue ? 1 : 0;
    m_data.m_CPDesc = m_descriptionValue;
    m_data.m_RegKeyName = m_keyValue;
    m_data.m_UseCustomCPIcon = m_customIconValue;
    m_data.m_CustCPIconFN = m_iconFileValue;
    m_data.m_CustCPIconIndex = m_iconIndexValue;
    const auto fields = supportFields(m_data);
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = m_support[i];
}

void CUninstallControlPanelPage::loadControls()
{
    m_createEntry->setChecked(m_createEntryValue);
    m_description->setText(pm::toQString(m_descriptionValue));
    m_key->setText(pm::toQString(m_keyValue));
    // A stored value of 2, say, selects neither button on the first load, and readControls then
    // leaves the 2 in place until the user picks one.
    m_icon[0]->setChecked(m_customIconValue == 0);
    m_icon[1]->setChecked(m_customIconValue == 1);
    m_iconFile->setText(pm::toQString(m_iconFileValue));
    m_iconIndex->SetValue(m_iconIndexValue);
}

bool CUninstallControlPanelPage::readControls()
{
    // Before initialisation the controls are not loaded and the buffers hold the project's values.
    // Reporting success lets OnKillActive pass without looking at the empty index field.
    if (!IsInitialised())
        return true;
    // Closes an edit still open in the grid first, so that its text is in m_support before the
    // caller goes on.
    m_grid->CommitInplaceEditor();
    m_createEntryValue = m_createEntry->isChecked();
    m_descriptionValue = pm::toUtf8(m_description->text());
    m_keyValue = pm::toUtf8(m_key->text());
    if (m_icon[0]->isChecked())
        m_customIconValue = 0;
    else if (m_icon[1]->isChecked())
        m_customIconValue = 1;
    m_iconFileValue = pm::toUtf8(m_iconFile->text());
    // Comes last so that a bad index does not keep the other values from being read. On failure
    // m_iconIndexValue is unchanged.
    return m_iconIndex->GetValue(m_iconIndexValue);
}

// Ignores the result of readControls: an index that is half typed when a box is clicked is no
// error yet, and OnKillActive checks it later.
void CUninstallControlPanelPage::UpdateControls()
{
    readControls();
    const pm::SwitchedPageStates states = pm::switchedPageStates(
        m_data.m_CreateUninstall != 0, m_createEntryValue, m_customIconValue == 1);
    m_createEntry->setEnabled(states.pageSwitch);
    for (QWidget *widget :
         {static_cast<QWidget *>(m_descriptionLabel), static_cast<QWidget *>(m_description),
          static_cast<QWidget *>(m_keyLabel), static_cast<QWidget *>(m_key),
          static_cast<QWidget *>(m_iconLabel), static_cast<QWidget *>(m_icon[0]),
          static_cast<QWidget *>(m_icon[1]), static_cast<QWidget *>(m_supportGroup)})
        widget->setEnabled(states.controls);
    // The icon file and index have a separate state, which also takes the custom icon choice into
    // account.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_iconFileLabel), static_cast<QWidget *>(m_iconFile),
          static_cast<QWidget *>(m_browse), static_cast<QWidget *>(m_iconIndexLabel),
          static_cast<QWidget *>(m_iconIndex)})
        widget->setEnabled(states.customIcon);
}

void CUninstallControlPanelPage::BrowseIcon()
{
    pm::FileReferenceProject *project = pm::editServices().FileReferences();
    // Without a project to choose files from, the button does nothing.
    if (project == nullptr)
        return;
    // Saves what has been typed so far, because loadControls below rewrites the controls from the
    // buffers and would undo unsaved edits. An unreadable index is replaced there by its last good
    // number.
    readControls();
    CInsertFileReferenceDlg dialog(*project, this);
    dialog.m_strFilter = "*.ico|*.exe|*.dll";
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Goes into the buffer before loadControls; set later, it would be overwritten when
    // UpdateControls reads the old text back from the edit.
    m_iconFileValue = dialog.m_strResult;
    loadControls();
    UpdateControls();
}
