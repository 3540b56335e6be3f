/*
 * Edits the setup requirements through number fields, a check box, two radio buttons and a tree of
 * operating systems. OnInitDialog() copies the record into the controls and OnOK() copies it back,
 * while OnKillActive() holds the page open on a number that is too large. The record is held by
 * reference, so it must outlive the page.
 */
#include "desktop/settings/project/CSystemRequirementsPage.h"

#include "desktop/common/conditions/COSCheckTreeCtrl.h"

#include "project/settings/CPMRSetupRequirements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// The spin arrows stop at `arrowMaximum`; typed numbers are checked when
// the page is left, so the field itself takes any number.
QSpinBox *numberField(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    // A new QSpinBox stops at 99, so without the wider range a stored memory size of 512 would be
    // shown, and later saved, as 99.
    spin->setRange(0, INT_MAX);
    return spin;
}

} // namespace

// The tree and the check box are made without a parent; the layouts they are added to hand them to
// their group boxes, which then own them.
CSystemRequirementsPage::CSystemRequirementsPage(CPMRSetupRequirements &requirements,
                                                 QWidget *parent)
    : CBWPropertyPage(parent), m_requirements(requirements), m_tree(new COSCheckTreeCtrl),
      m_memory(numberField(this)), m_width(numberField(this)), m_height(numberField(this)),
      m_depth(numberField(this)), m_admin(new QCheckBox(tr("&Administrator privileges"))),
      m_action(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    auto *systems = new QGroupBox(tr("Operating systems"), this);
    auto *systemsLayout = new QVBoxLayout(systems);
    systemsLayout->addWidget(m_tree);
    layout->addWidget(systems, 1);

    auto *right = new QVBoxLayout;
    auto *checks = new QGroupBox(tr("System checks"), this);
    auto *grid = new QGridLayout(checks);
    const struct
    {
        QString label;
        QSpinBox *field;
        QString unit;
    } rows[] = {
        {tr("&Memory:"), m_memory, tr("MB")},
        {tr("Screen &width:"), m_width, tr("pixels")},
        {tr("Screen &height:"), m_height, tr("pixels")},
        {tr("&Colour depth:"), m_depth, tr("bits per pixel")},
    };
    // Each pass fills one grid row with label, field and unit. After the four passes `row` is 4,
    // where the administrator box spans the three columns.
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.label, checks);
        label->setBuddy(r.field);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.field, row, 1);
        grid->addWidget(new QLabel(r.unit, checks), row, 2);
        ++row;
    }
    grid->addWidget(m_admin, row, 0, 1, 3);
    right->addWidget(checks);

    auto *notify = new QGroupBox(tr("When a requirement is not met"), this);
    auto *notifyLayout = new QVBoxLayout(notify);
    auto *warn = new QRadioButton(tr("&Warn the user and continue"), notify);
    auto *stop = new QRadioButton(tr("&Tell the user and stop the installation"), notify);
    // The ids are the values of m_Action, so the button group converts both ways without a table.
    m_action->addButton(warn, CPMRSetupRequirements::WarnAndContinue);
    m_action->addButton(stop, CPMRSetupRequirements::TellAndStop);
    notifyLayout->addWidget(warn);
    notifyLayout->addWidget(stop);
    right->addWidget(notify);
    right->addStretch(1);
    layout->addLayout(right);
}

void CSystemRequirementsPage::OnInitDialog()
{
    m_tree->SetCondition(m_requirements.m_OSCond);
    m_memory->setValue(m_requirements.m_RAM);
    m_width->setValue(m_requirements.m_ScreenWidth);
    m_height->setValue(m_requirements.m_ScreenHeight);
    m_depth->setValue(m_requirements.m_ColorDepth);
    m_admin->setChecked(m_requirements.m_AdminReq != 0);
    // A stored action without a button leaves both unchecked, and OnOK() then finds -1 and keeps
    // the stored action.
    if (QAbstractButton *button = m_action->button(m_requirements.m_Action))
        button->setChecked(true);
}

bool CSystemRequirementsPage::OnKillActive()
{
    for (QSpinBox *field : {m_memory, m_width, m_height}) {
        // interpretText() turns text still being typed into the value; without it the test could
        // see the number from before the edit.
        field->interpretText();
        // The range starts at 0, so only the upper end needs a test: 32000 passes and 32001 is
        // refused, with the message tied to the field at fault.
        if (field->value() > 32000)
            return Refuse(field, tr("Please enter an integer between 0 and 32000."));
    }
    return true;
}

void CSystemRequirementsPage::OnOK()
{
    // Pending text is taken over here as well, so that the values read below are what the fields
    // show.
    for (QSpinBox *field : {m_memory, m_width, m_height, m_depth})
        field->interpretText();
    m_requirements.m_RAM = m_memory->value();
    m_requirements.m_ScreenWidth = m_width->value();
    m_requirements.m_ScreenHeight = m_height->value();
    m_requirements.m_ColorDepth = m_depth->value();
    m_requirements.m_AdminReq = m_admin->isChecked() ? 1 : 0;
    if (m_action->checkedId() >= 0)
        m_requirements.m_Action = m_action->checkedId();
    // An untouched tree gives back no better than it was given: keep the
    // stored condition as it is.
    if (m_tree->IsChanged())
        m_tree->GetCondition(m_requirements.m_OSCond);
}
