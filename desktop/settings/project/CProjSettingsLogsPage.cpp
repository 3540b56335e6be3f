/*
 * Moves the installation log settings between the project data and the controls. OnInitDialog()
 * loads them, OnKillActive() checks the file name before the page is left, and OnOK() stores them.
 * A stored write mode or detail level that the page has no choice for is left unselected, and
 * OnOK() then keeps the stored number.
 */
#include "desktop/settings/project/CProjSettingsLogsPage.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "project/content/CProjectData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CProjSettingsLogsPage::CProjSettingsLogsPage(CProjectData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Installation log"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_create = new QCheckBox(tr("&Create an installation log file"), group);
    groupLayout->addWidget(m_create);
    // The controls that depend on the log sit in one widget, so a single setEnabled() covers them.
    // The check box stays outside it, or it could not be ticked again once cleared.
    m_fields = new QWidget(group);
    auto *fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    auto *nameLabel = new QLabel(tr("Log file &name:"), m_fields);
    m_fileName = new CPMREdit(m_fields);
    nameLabel->setBuddy(m_fileName);
    fields->addWidget(nameLabel);
    fields->addWidget(m_fileName);
    fields->addWidget(new QLabel(tr("When the log file exists:"), m_fields));
    m_writeMode = new QButtonGroup(this);
    auto *append = new QRadioButton(tr("&Append to it"), m_fields);
    auto *overwrite = new QRadioButton(tr("&Overwrite it"), m_fields);
    // The button ids are the numbers stored in m_LFWriteMode: 0 appends and 1 overwrites.
    m_writeMode->addButton(append, 0);
    m_writeMode->addButton(overwrite, 1);
    fields->addWidget(append);
    fields->addWidget(overwrite);
    auto *detailLabel = new QLabel(tr("Action &detail:"), m_fields);
    m_detail = new QComboBox(m_fields);
    m_detail->addItems({tr("None"), tr("Errors"), tr("Extended errors")});
    detailLabel->setBuddy(m_detail);
    fields->addWidget(detailLabel);
    fields->addWidget(m_detail);
    groupLayout->addWidget(m_fields);
    layout->addWidget(group);
    layout->addStretch(1);
    // clicked comes only from the user and not from setChecked(), so OnInitDialog() calls
    // updateEnabling() itself.
    connect(m_create, &QCheckBox::clicked, this, &CProjSettingsLogsPage::updateEnabling);
}

void CProjSettingsLogsPage::OnInitDialog()
{
    m_create->setChecked(m_data.m_LFCreate != 0);
    m_fileName->setText(pm::toQString(m_data.m_LFFilename));
    if (QAbstractButton *button = m_writeMode->button(m_data.m_LFWriteMode))
        button->setChecked(true);
    // The level is the index in the list. A stored 2 selects "Extended errors", while a stored 5
    // gives -1 and an empty selection.
    m_detail->setCurrentIndex(m_data.m_LFActionDetailLevel < 3 ? m_data.m_LFActionDetailLevel
                                                               : -1);
    updateEnabling();
}

void CProjSettingsLogsPage::updateEnabling()
{
    m_fields->setEnabled(pm::logFieldsEnabled(m_create->isChecked()));
}

// The rule is told whether a log is wanted as well as the name. A problem keeps the page open
// through Refuse(), which is given the name field.
bool CProjSettingsLogsPage::OnKillActive()
{
    const std::string problem =
        pm::logFileNameProblem(m_create->isChecked(), pm::toUtf8(m_fileName->text()));
    return problem.empty() ? true : Refuse(m_fileName, pm::toQString(problem));
}

void CProjSettingsLogsPage::OnOK()
{
    m_data.m_LFCreate = m_create->isChecked() ? 1 : 0;
    m_data.m_LFFilename = pm::toUtf8(m_fileName->text());
    // With no button checked the id is -1, which would turn into 255 in the cast, so the stored
    // mode is kept. The detail level below is guarded in the same way.
    if (m_writeMode->checkedId() >= 0)
        m_data.m_LFWriteMode = static_cast<std::uint8_t>(m_writeMode->checkedId());
    if (m_detail->currentIndex() >= 0)
        m_data.m_LFActionDetailLevel = static_cast<std::uint8_t>(m_detail->currentIndex());
}
