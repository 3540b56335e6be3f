#pragma once

#include <QHash>
#include <QWidget>

class QAction;
class QListWidget;
class QMimeData;

// The Customize sheet's "Commands" page: the categories (the menus of the
// menu bar, "All Commands", "Built-in Menus", "New Menu") and the commands of
// the chosen one, which can be dragged onto a toolbar or a menu.
class CustomizeCommandsPage : public QWidget
{
    Q_OBJECT

public:
    // The drag's data: the command id as text.
    static constexpr const char *kMimeType = "application/x-pellmoor-command";

    CustomizeCommandsPage(const QHash<int, QAction *> &actions, QWidget *parent = nullptr);

    QListWidget *Categories() const { return m_categories; }
    QListWidget *Commands() const { return m_commands; }
    // The drag data of a command.
    static QMimeData *commandData(int id);
    // The command a drag carries; 0 for none.
    static int commandOf(const QMimeData *data);

private:
    void showCategory(int row);

    QHash<int, QAction *> m_actions;
    QListWidget *m_categories;
    QListWidget *m_commands;
};
