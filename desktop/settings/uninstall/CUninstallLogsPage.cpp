/*
 * Edits the uninstall log's settings on copies of the project's values: loadControls shows them,
 * readControls collects them and OnOK stores them. Write mode and detail level are numbers that
 * match the order of the buttons and list entries, and a number without a matching choice is kept,
 * not corrected. What is enabled depends on the log's own box and on the project's
 * create-uninstall flag, which this page only reads.
 */
#include "desktop/settings/uninstall/CUninstallLogsPage.h"

#include "project/settings/CUninstallData.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/uninstall/UninstallPageRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CUninstallLogsPage::CUninstallLogsPage(CUninstallData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_createValue(data.m_LFCreate != 0),
      m_fileNameValue(data.m_LFFilename), m_modeValue(data.m_LFWriteMode),
      m_detailValue(data.m_LFActionDetailLevel)
{
    setObjectName(QStringLiteral("UninstallLogsPage"));
    auto *page = new QVBoxLayout(this);
    m_group = new QGroupBox(QStringLiteral("Uninstall Log"), this);
    auto *grid = new QGridLayout(m_group);
    m_create = new QCheckBox(QStringLiteral("Create uninstall log"), m_group);
    grid->addWidget(m_create, 0, 0, 1, 3);
    auto *fileLabel = new QLabel(QStringLiteral("Log file name:"), m_group);
    m_fileName = new CPMREdit(m_group);
    fileLabel->setBuddy(m_fileName);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(m_fileName, 1, 1, 1, 2);
    auto *modeLabel = new QLabel(QStringLiteral("Write mode:"), m_group);
    auto *modes = new QButtonGroup(this);
    // The array index is the stored write mode: 0 appends, 1 overwrites. Reordering the buttons
    // would change the meaning of saved projects.
    m_mode[0] = new QRadioButton(QStringLiteral("Append"), m_group);
    m_mode[1] = new QRadioButton(QStringLiteral("Overwrite"), m_group);
    modes->addButton(m_mode[0], 0);
    modes->addButton(m_mode[1], 1);
    grid->addWidget(modeLabel, 2, 0);
    grid->addWidget(m_mode[0], 2, 1);
    grid->addWidget(m_mode[1], 2, 2);
    auto *detailLabel = new QLabel(QStringLiteral("Action detail:"), m_group);
    m_detail = new QComboBox(m_group);
    // The position in the list is the stored detail level, so the order must stay and new entries
    // belong at the end.
    m_detail->addItems({QStringLiteral("None"), QStringLiteral("Errors"),
                        QStringLiteral("Extended errors")});
    detailLabel->setBuddy(m_detail);
    grid->addWidget(detailLabel, 3, 0);
    grid->addWidget(m_detail, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // Kept so that UpdateControls can switch the captions together with their fields.
    m_labels = {fileLabel, modeLabel, detailLabel};
    page->addWidget(m_group);
    page->addStretch(1);

    connect(m_create, &QCheckBox::clicked, this, &CUninstallLogsPage::UpdateControls);
}

void CUninstallLogsPage::OnInitDialog()
{
    loadControls();
    UpdateControls();
}

// The create-uninstall flag may have changed on another page, so the states are worked out again.
// Loading comes first because UpdateControls reads the controls back into the buffers.
void CUninstallLogsPage::OnSetActive()
{
    loadControls();
    UpdateControls();
}

bool CUninstallLogsPage::OnKillActive()
{
    readControls();
    return true;
}

void CUninstallLogsPage::OnOK()
{
    readControls();
    m_data.m_LFCreate = m_createValue ? 1 : 0;
    m_data.m_LFFilename = m_fileNameValue;
    // Narrows the number back to the byte it is stored as. An unmatched value that came from the
    // project returns unchanged.
    m_data.m_LFWriteMode = static_cast<std::uint8_t>(m_modeValue);
    m_data.m_LFActionDetailLevel = static_cast<std::uint8_t>(m_detailValue);
}

void CUninstallLogsPage::loadControls()
{
    m_create->setChecked(m_createValue);
    m_fileName->setText(pm::toQString(m_fileNameValue));
    m_mode[0]->setChecked(m_modeValue == 0);
    m_mode[1]->setChecked(m_modeValue == 1);
    // The list has three entries, so 0 to 2 can be shown. A stored 7 gives -1, an empty selection,
    // which readControls skips, so the 7 survives OK unless the user chooses a level.
    m_detail->setCurrentIndex(m_detailValue >= 0 && m_detailValue < m_detail->count()
                                  ? m_detailValue
                                  : -1);
}

void CUninstallLogsPage::readControls()
{
    // Keeps the constructor's copies when OnOK comes before the page is initialised and its
    // controls are filled.
    if (!IsInitialised())
        return;
    m_createValue = m_create->isChecked();
    m_fileNameValue = pm::toUtf8(m_fileName->text());
    // With neither button checked the old mode stays, as for the detail level below.
    if (m_mode[0]->isChecked())
        m_modeValue = 0;
    else if (m_mode[1]->isChecked())
        m_modeValue = 1;
    if (m_detail->currentIndex() >= 0)
        m_detailValue = m_detail->currentIndex();
}

// Takes the log box from the control as it is now, but the create-uninstall flag from the project.
void CUninstallLogsPage::UpdateControls()
{
    readControls();
    const pm::SwitchedPageStates states =
        pm::switchedPageStates(m_data.m_CreateUninstall != 0, m_createValue);
    // The create box takes the page's state and not that of the fields; tied to the fields, it
    // could not be used to turn the log on again.
    m_group->setEnabled(states.pageSwitch);
    m_create->setEnabled(states.pageSwitch);
    for (QWidget *widget : m_labels)
        widget->setEnabled(states.controls);
    for (QWidget *widget : {static_cast<QWidget *>(m_fileName), static_cast<QWidget *>(m_mode[0]),
                            static_cast<QWidget *>(m_mode[1]), static_cast<QWidget *>(m_detail)})
        widget->setEnabled(states.controls);
}
