/*
 * Edits the general uninstall settings through buffered copies: the constructor copies the
 * project's values into members, loadControls shows them, readControls takes them back from the
 * controls and OnOK stores them in the project. The create-uninstall flag is the exception, with
 * no buffer of its own; it is read from and written to the project directly. UpdateControls runs
 * after each load and after a click on a box that other controls depend on, and it reads the
 * controls before deciding what is enabled.
 */
#include "desktop/settings/uninstall/CUninstallBasicSettingsPage.h"

#include "project/settings/CUninstallData.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/uninstall/UninstallPageRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The project keeps its switches as numbers, and any value other than 0 counts as on. OnOK writes
// them back as exactly 0 or 1. The create flag is not copied here because it stays in m_data.
CUninstallBasicSettingsPage::CUninstallBasicSettingsPage(CUninstallData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_folderValue(data.m_UninstallFilesFolder),
      m_cfgValue(data.m_CfgFile), m_exeValue(data.m_UninstallEXELocation),
      m_overwriteDatValue(data.m_OverwriteDatFile != 0),
      m_overwriteCPValue(data.m_OverwriteCtrlPanel != 0),
      m_overwriteSCValue(data.m_OverwriteSC != 0), m_allowSilentValue(data.m_AllowSilent != 0),
      m_startSilentValue(data.m_StartSilent != 0),
      m_onTopValue(data.m_MainWindowSettings.m_AlwaysOnTop != 0)
{
    setObjectName(QStringLiteral("UninstallSettingsPage"));
    auto *page = new QVBoxLayout(this);
    m_create = new QCheckBox(QStringLiteral("Create uninstall"), this);
    page->addWidget(m_create);

    m_files = new QGroupBox(QStringLiteral("Uninstall Files"), this);
    auto *grid = new QGridLayout(m_files);
    const QString captions[3] = {QStringLiteral("Uninstall folder:"),
                                 QStringLiteral("Configuration file name:"),
                                 QStringLiteral("Uninstall program:")};
    // Addresses of the member pointers, so the loop can create the edits and fill the members in
    // one go. Each caption sits above its edit: for i = 1 the label is in row 2 and the edit in
    // row 3.
    CPMREdit **edits[3] = {&m_folder, &m_cfg, &m_exe};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new CPMREdit(m_files);
        m_labels[i] = new QLabel(captions[i], m_files);
        m_labels[i]->setBuddy(*edits[i]);
        grid->addWidget(m_labels[i], i * 2, 0);
        grid->addWidget(*edits[i], i * 2 + 1, 0);
    }
    page->addWidget(m_files);

    auto *row = new QHBoxLayout;
    page->addLayout(row);
    m_existing = new QGroupBox(QStringLiteral("If an Uninstall Already Exists"), this);
    auto *existing = new QVBoxLayout(m_existing);
    m_overwriteDat = new QCheckBox(QStringLiteral("Overwrite uninstall data file"), m_existing);
    m_overwriteCP = new QCheckBox(QStringLiteral("Overwrite Control Panel entry"), m_existing);
    m_overwriteSC = new QCheckBox(QStringLiteral("Overwrite shortcut"), m_existing);
    existing->addWidget(m_overwriteDat);
    existing->addWidget(m_overwriteCP);
    existing->addWidget(m_overwriteSC);
    row->addWidget(m_existing, 1);
    m_silent = new QGroupBox(QStringLiteral("Silent Uninstall"), this);
    auto *silent = new QVBoxLayout(m_silent);
    m_allowSilent = new QCheckBox(QStringLiteral("Allow silent uninstall"), m_silent);
    m_startSilent = new QCheckBox(QStringLiteral("Start in silent mode"), m_silent);
    silent->addWidget(m_allowSilent);
    silent->addWidget(m_startSilent);
    silent->addStretch(1);
    row->addWidget(m_silent, 1);
    m_onTop = new QCheckBox(QStringLiteral("Uninstall window always on top"), this);
    page->addWidget(m_onTop);
    page->addStretch(1);

    // Uses clicked, which Qt emits for user action but not for setChecked, so loading the controls
    // does not come back through here. The flag is stored before UpdateControls, and other pages
    // read it from the same data.
    connect(m_create, &QCheckBox::clicked, this, [this] {
        m_data.m_CreateUninstall = m_create->isChecked() ? 1 : 0;
        UpdateControls();
    });
    connect(m_allowSilent, &QCheckBox::clicked, this,
            &CUninstallBasicSettingsPage::UpdateControls);
}

void CUninstallBasicSettingsPage::OnInitDialog()
{
    loadControls();
    UpdateControls();
}

// Loads again on each activation because the create flag lives in the project and may have changed
// meanwhile. The load must come before UpdateControls, which reads the controls back and would
// otherwise overwrite the flag with the old state of the box.
void CUninstallBasicSettingsPage::OnSetActive()
{
    loadControls();
    UpdateControls();
}

// Saves the controls into the buffers, from which OnSetActive fills them again. Nothing here can
// be invalid, so leaving is always allowed.
bool CUninstallBasicSettingsPage::OnKillActive()
{
    readControls();
    return true;
}

// The create flag is missing from this list because readControls has already stored it when the
// page is initialised.
void CUninstallBasicSettingsPage::OnOK()
{
    readControls();
    m_data.m_UninstallFilesFolder = m_folderValue;
    m_data.m_CfgFile = m_cfgValue;
    m_data.m_UninstallEXELocation = m_exeValue;
    m_data.m_OverwriteDatFile = m_overwriteDatValue ? 1 : 0;
    m_data.m_OverwriteCtrlPanel = m_overwriteCPValue ? 1 : 0;
    m_data.m_OverwriteSC = m_overwriteSCValue ? 1 : 0;
    m_data.m_AllowSilent = m_allowSilentValue ? 1 : 0;
    m_data.m_StartSilent = m_startSilentValue ? 1 : 0;
    m_data.m_MainWindowSettings.m_AlwaysOnTop = m_onTopValue ? 1 : 0;
}

void CUninstallBasicSettingsPage::loadControls()
{
    m_create->setChecked(m_data.m_CreateUninstall != 0);
    m_folder->setText(pm::toQString(m_folderValue));
    m_cfg->setText(pm::toQString(m_cfgValue));
    m_exe->setText(pm::toQString(m_exeValue));
    m_overwriteDat->setChecked(m_overwriteDatValue);
    m_overwriteCP->setChecked(m_overwriteCPValue);
    m_overwriteSC->setChecked(m_overwriteSCValue);
    m_allowSilent->setChecked(m_allowSilentValue);
    m_startSilent->setChecked(m_startSilentValue);
    m_onTop->setChecked(m_onTopValue);
}

void CUninstallBasicSettingsPage::readControls()
{
    // Until the page is initialised the controls do not yet show the buffered values, and reading
    // them would replace those values with blanks. OnOK on such a page therefore writes back what
    // the constructor copied.
    if (!IsInitialised())
        return;
    m_data.m_CreateUninstall = m_create->isChecked() ? 1 : 0;
    m_folderValue = pm::toUtf8(m_folder->text());
    m_cfgValue = pm::toUtf8(m_cfg->text());
    m_exeValue = pm::toUtf8(m_exe->text());
    m_overwriteDatValue = m_overwriteDat->isChecked();
    m_overwriteCPValue = m_overwriteCP->isChecked();
    m_overwriteSCValue = m_overwriteSC->isChecked();
    m_allowSilentValue = m_allowSilent->isChecked();
    m_startSilentValue = m_startSilent->isChecked();
    m_onTopValue = m_onTop->isChecked();
}

// Reading first makes the states follow the boxes as they are now, not as they were last loaded.
void CUninstallBasicSettingsPage::UpdateControls()
{
    readControls();
    const pm::UninstallSettingsStates states =
        pm::uninstallSettingsStates(m_data.m_CreateUninstall != 0, m_allowSilentValue);
    // Stays enabled whatever the states say; otherwise an uninstaller that was switched off could
    // not be switched on again.
    m_create->setEnabled(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_existing),
                            static_cast<QWidget *>(m_silent), static_cast<QWidget *>(m_onTop)})
        widget->setEnabled(states.fields);
    // Has a state of its own since it also depends on the allow-silent box. As a child of the
    // silent group it is disabled by Qt whenever that group is.
    m_startSilent->setEnabled(states.startSilent);
}
