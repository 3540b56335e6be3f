/*
 * Offers three radio buttons for what happens at start-up, loads the stored choice into them when
 * the page is built and writes the chosen one back as an index.
 */
#include "desktop/preferences/pages/CSAPrefsStartupPage.h"

#include "desktop/preferences/core/PreferencePageValues.h"

#include <QButtonGroup>
#include <QVBoxLayout>

CSAPrefsStartupPage::CSAPrefsStartupPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_STARTUP", parent)
{
    setObjectName(QStringLiteral("StartupPage"));
}

void CSAPrefsStartupPage::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // startupOption holds a button's index, so moving a caption here changes what already stored
    // values select.
    m_choice = radioGroup(layout, QStringLiteral("When Pellmoor starts"),
                          QStringLiteral("Startup"),
                          {QStringLiteral("&Show the start-up dialog"),
                           QStringLiteral("Open the &last project"),
                           QStringLiteral("Start a &new project")});
    layout->addStretch();
    setRadio(m_choice, m_values.startupOption);
}

bool CSAPrefsStartupPage::SaveControls()
{
    m_values.startupOption = radioIndex(m_choice);
    return true;
}
