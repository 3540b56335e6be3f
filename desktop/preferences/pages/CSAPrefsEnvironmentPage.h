#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QColor>

class QComboBox;
class QPushButton;

// "Environment": the colour of missing files in the file lists and the looks
// of the main window (menus and toolbars, docking panes, task panel and its
// animation), listed from the program's tables of looks.
class CSAPrefsEnvironmentPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    CSAPrefsEnvironmentPage(pm::PreferencePageValues &values, const pm::ThemeChoices &choices,
                            QWidget *parent = nullptr);
    bool SaveControls() override;
    // The colour button's choice.
    void SetMissingFileColour(const QColor &colour);

protected:
    void OnInitDialog() override;

private:
    QComboBox *combo(const QString &name, const std::vector<std::string> &items, int value);

    pm::ThemeChoices m_choices;
    QColor m_missing;
    QPushButton *m_colour = nullptr;
    QComboBox *m_paint = nullptr;
    QComboBox *m_docking = nullptr;
    QComboBox *m_taskPanel = nullptr;
    QComboBox *m_animation = nullptr;
};
