#pragma once

#include "program/CommandBarCustomization.h"

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CCustomizeThemePage;
class CPreferences;
class CustomizeCommandsPage;
class QAction;
class QMenu;
class QKeySequenceEdit;
class QListWidget;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;

// The Customize sheet of the command bars: commands dragged onto toolbars and
// menus, which toolbars show, the keys of the commands of the menu bar, what
// the bars honour, and the designer's looks.
class CustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    enum Page { Commands, Toolbars, Keyboard, Options, Theme };
    using BarCommands =
        std::map<std::string, std::vector<pm::CommandBarCustomization::BarCommand>>;

    struct Extras
    {
        // The menus commands can be dropped onto, and the commands dragged
        // onto bars before (kept as they are).
        QList<QMenu *> menus;
        // The menu bar whose titles open their menus under a dragged command.
        QMenuBar *menuBar = nullptr;
        BarCommands barCommands;
        // The "Theme" page's preferences and what applies them to the main
        // window; without preferences the page is left out.
        CPreferences *preferences = nullptr;
        std::function<void()> applyThemes;
    };

    CustomizeDialog(const QList<QToolBar *> &toolBars, const QHash<int, QAction *> &actions,
                    QWidget *parent = nullptr);
    CustomizeDialog(const QList<QToolBar *> &toolBars, const QHash<int, QAction *> &actions,
                    QWidget *parent, Extras extras);
    ~CustomizeDialog() override;

    void setCurrentPage(int page);
    // The help topic of the page on view: Help and F1 show it.
    std::string HelpKey() const;
    // Gives the toolbars and commands what the sheet shows; the keys that
    // differ from a command's own and the commands dragged onto bars are the
    // customisation to keep.
    pm::CommandBarCustomization apply() const;

    // The name a bar has in "cmdbars.dat": a toolbar's name, "Menu/<title>".
    static std::string barName(const QWidget *bar);
    // Puts the command on the bar (a toolbar or a menu) where a drop at `pos`
    // puts it: in the gap between the entries nearest to `pos`, that is before
    // the first entry whose middle lies past it (across a horizontal toolbar,
    // down a vertical one or a menu), at the end when there is none; false
    // when the bar has that command already.
    bool dropCommand(QWidget *bar, int command, const QPoint &pos);
    // Where a drop at `pos` goes on the bar: the entry the command goes
    // before, none for the end.
    static QAction *dropBefore(QWidget *bar, const QPoint &pos);

    CustomizeCommandsPage *CommandsPage() const { return m_commandsPage; }
    CCustomizeThemePage *ThemePage() const { return m_themePage; }

    QListWidget *ToolBarList() const { return m_toolBarList; }
    QTreeWidget *CommandList() const { return m_commandList; }
    QKeySequenceEdit *KeyEdit() const { return m_keyEdit; }
    // The keys the keyboard page gives the command.
    QKeySequence keysOf(int id) const { return m_keys.value(id); }
    void assignKeys(int id, const QKeySequence &keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentCommand() const;
    void refreshKeys();
    // Takes the dropped commands off their bars again (Cancel).
    void undoDrops();
    // A command dragged over a title of the menu bar opens that title's menu,
    // where it can be dropped.
    void openMenuUnder(const QPoint &pos);

    QList<QToolBar *> m_toolBars;
    QHash<int, QAction *> m_actions;
    QHash<int, QKeySequence> m_keys;
    QTabWidget *m_pages;
    QListWidget *m_toolBarList;
    QTreeWidget *m_commandList;
    QKeySequenceEdit *m_keyEdit;
    CustomizeCommandsPage *m_commandsPage = nullptr;
    CCustomizeThemePage *m_themePage = nullptr;
    QList<QWidget *> m_dropTargets;
    QPointer<QMenuBar> m_menuBar;
    bool m_menuBarAcceptedDrops = false;
    BarCommands m_barCommands;
    struct Drop
    {
        QPointer<QWidget> bar;
        QAction *action;
    };
    std::vector<Drop> m_drops;
};
