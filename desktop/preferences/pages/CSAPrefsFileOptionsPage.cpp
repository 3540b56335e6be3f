/*
 * Offers three radio buttons for what to do with a destination when the source changes, and keeps
 * the choice as a number in m_values.fileDestinationOption. OnInitDialog builds the group and
 * selects the stored option, and SaveControls reads it back.
 */
#include "desktop/preferences/pages/CSAPrefsFileOptionsPage.h"

#include "desktop/preferences/core/PreferencePageValues.h"

#include <QButtonGroup>
#include <QVBoxLayout>

CSAPrefsFileOptionsPage::CSAPrefsFileOptionsPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_FILE_OPTIONS", parent)
{
    setObjectName(QStringLiteral("FileOptionsPage"));
}

void CSAPrefsFileOptionsPage::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // The order of these texts gives the stored number its meaning, so moving one would change
    // what saved preferences mean.
    m_choice = radioGroup(layout, QStringLiteral("When a file's source changes"),
                          QStringLiteral("Destination"),
                          {QStringLiteral("&Update the destination to match the new source"),
                           QStringLiteral("&Keep the destination as it is"),
                           QStringLiteral("&Ask each time")});
    layout->addStretch();
    setRadio(m_choice, m_values.fileDestinationOption);
}

bool CSAPrefsFileOptionsPage::SaveControls()
{
    m_values.fileDestinationOption = radioIndex(m_choice);
    return true;
}
