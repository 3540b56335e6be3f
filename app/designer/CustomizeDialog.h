#pragma once

#include "app/core/CommandBarCustomization.h"

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>

class QAction;
class QKeySequenceEdit;
class QListWidget;
class QTabWidget;
class QToolBar;
class QTreeWidget;

// The Customize sheet of the command bars: which toolbars show, and the keys
// of the commands of the menu bar.
class CustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    CustomizeDialog(const QList<QToolBar *> &toolBars, const QHash<int, QAction *> &actions,
                    QWidget *parent = nullptr);

    // 0 the toolbars, 1 the keyboard.
    void setCurrentPage(int page);
    // Gives the toolbars and commands what the sheet shows; the keys that
    // differ from a command's own are the customisation to keep.
    pm::CommandBarCustomization apply() const;

    QListWidget *ToolBarList() const { return m_toolBarList; }
    QTreeWidget *CommandList() const { return m_commandList; }
    QKeySequenceEdit *KeyEdit() const { return m_keyEdit; }
    // The keys the keyboard page gives the command.
    QKeySequence keysOf(int id) const { return m_keys.value(id); }
    void assignKeys(int id, const QKeySequence &keys);

private:
    int currentCommand() const;
    void refreshKeys();

    QList<QToolBar *> m_toolBars;
    QHash<int, QAction *> m_actions;
    QHash<int, QKeySequence> m_keys;
    QTabWidget *m_pages;
    QListWidget *m_toolBarList;
    QTreeWidget *m_commandList;
    QKeySequenceEdit *m_keyEdit;
};
