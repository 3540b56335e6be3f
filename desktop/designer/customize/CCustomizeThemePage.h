#pragma once

#include <QWidget>

#include <functional>

class CPreferences;
class QComboBox;

// The Customize sheet's "Theme" page: the looks of the designer itself (its
// menus and toolbars, panes, task panel and the task panel's animation). A
// choice is stored in the preferences' "GUI" group, saved at once and
// applied to the main window while the sheet is still open; Cancel keeps it.
class CCustomizeThemePage : public QWidget
{
    Q_OBJECT

public:
    // `apply` re-applies the looks to the main window (none: nothing to apply).
    CCustomizeThemePage(CPreferences &preferences, std::function<void()> apply,
                        QWidget *parent = nullptr);

    // 1046 menus and toolbars, 1047 panes, 1049 task panel, 1050 animation.
    QComboBox *List(int id) const;

    // The members, each the selected index of its list; -1 for no selection.
    int m_nGUIPaintTheme = -1;
    int m_nDockingPaneTheme = -1;
    int m_nTaskPanelTheme = -1;
    int m_nTaskPanelAnimation = -1;

private:
    void OnThemeChanged(int list);

    CPreferences &m_preferences;
    std::function<void()> m_apply;
    QComboBox *m_lists[4];
};
