/*
 * Builds the page for the automatic update check and moves its three settings between the controls
 * and the shared page values. One check box governs the rest: applySwitch turns the other controls
 * on or off whenever it is toggled, and once at the end of the set-up. The network button runs a
 * callback that the creator passes in and that may be empty.
 */
#include "desktop/preferences/pages/CSAPrefsUpdatesPage.h"

#include "desktop/preferences/CIntegerEdit.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CSAPrefsUpdatesPage::CSAPrefsUpdatesPage(pm::PreferencePageValues &values,
                                         std::function<void()> internetOptions, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_UPDATES", parent),
      m_internetOptions(std::move(internetOptions))
{
    setObjectName(QStringLiteral("UpdatesPage"));
}

void CSAPrefsUpdatesPage::OnInitDialog()
{
    auto *group = new QGroupBox(QStringLiteral("Automatic updates"), this);
    m_enabled = new QCheckBox(QStringLiteral("&Check for updates automatically"), group);
    m_enabled->setObjectName(QStringLiteral("UpdateEnabled"));
    m_frequency = new CIntegerEdit(group);
    m_frequency->setObjectName(QStringLiteral("Frequency"));
    // The limits come from the preference's own key entry, so the edit box follows a change made
    // there.
    const pm::PreferenceKey &frequency = pm::preferenceKey("Frequency");
    m_frequency->SetRange(frequency.lowest, frequency.highest);
    m_hide = new QCheckBox(QStringLiteral("Check without showing the &window"), group);
    m_hide->setObjectName(QStringLiteral("HideInterface"));
    m_options = new QPushButton(QStringLiteral("&Internet Options..."), group);
    m_options->setObjectName(QStringLiteral("InternetOptions"));
    m_options->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    auto *every = new QLabel(QStringLiteral("Check every"), group);
    auto *days = new QLabel(QStringLiteral("days"), group);
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_enabled, 0, 0, 1, 3);
    grid->addWidget(every, 1, 0);
    grid->addWidget(m_frequency, 1, 1);
    grid->addWidget(days, 1, 2);
    grid->addWidget(m_hide, 2, 0, 1, 3);
    grid->addWidget(m_options, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    m_switched = {every, m_frequency, days, m_hide, m_options};

    // The values go in before toggled is connected, so loading them does not run applySwitch; the
    // explicit call at the end sets the first state.
    setChecked(m_enabled, m_values.updateEnabled);
    m_frequency->SetValue(m_values.frequency);
    setChecked(m_hide, m_values.hideInterface);
    connect(m_enabled, &QCheckBox::toggled, this, [this] { applySwitch(); });
    connect(m_options, &QPushButton::clicked, this, [this] {
        if (m_internetOptions)
            m_internetOptions();
    });
    applySwitch();
}

void CSAPrefsUpdatesPage::applySwitch()
{
    // The order matters: the loop also covers m_options, so the check for an empty callback has to
    // come last to keep that button off while the box is ticked.
    for (QWidget *control : m_switched)
        control->setEnabled(m_enabled->isChecked());
    // Without a known settings program of the desktop the button stays off.
    if (!m_internetOptions)
        m_options->setEnabled(false);
}

bool CSAPrefsUpdatesPage::SaveControls()
{
    // The number is read first because it alone can fail: a false return leaves all three values
    // as they were.
    int frequency = 0;
    if (!readInteger(m_frequency, frequency))
        return false;
    m_values.updateEnabled = checkedOf(m_enabled);
    m_values.frequency = frequency;
    m_values.hideInterface = checkedOf(m_hide);
    return true;
}
