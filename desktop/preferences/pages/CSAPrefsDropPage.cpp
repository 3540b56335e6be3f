/*
 * Offers three radio buttons for a dropped folder and keeps the choice as a number in
 * m_values.dropFolderMode. OnInitDialog creates the group and selects the stored mode, and
 * SaveControls reads it back.
 */
#include "desktop/preferences/pages/CSAPrefsDropPage.h"

#include "desktop/preferences/core/PreferencePageValues.h"

#include <QButtonGroup>
#include <QVBoxLayout>

CSAPrefsDropPage::CSAPrefsDropPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_DROP", parent)
{
    setObjectName(QStringLiteral("DropPage"));
}

void CSAPrefsDropPage::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // The order of these texts gives the stored number its meaning, so a new choice belongs at the
    // end.
    m_choice = radioGroup(layout, QStringLiteral("When a folder is dropped on the file list"),
                          QStringLiteral("DropFolder"),
                          {QStringLiteral("Add a &folder reference"),
                           QStringLiteral("Add the folder's &files"),
                           QStringLiteral("&Ask each time")});
    layout->addStretch();
    setRadio(m_choice, m_values.dropFolderMode);
}

bool CSAPrefsDropPage::SaveControls()
{
    m_values.dropFolderMode = radioIndex(m_choice);
    return true;
}
