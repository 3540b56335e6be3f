#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QToolButton;

// A titled list of texts the user edits in place, with New, Delete, Move Up
// and Move Down; New asks `m_choose` for the item (a folder or a file picker)
// and adds nothing when it gives "".
class CBWEditListBox : public QWidget
{
    Q_OBJECT

public:
    explicit CBWEditListBox(const QString &title, QWidget *parent = nullptr);

    void SetItems(const std::vector<std::string> &items);
    std::vector<std::string> Items() const;
    void AddItem(const QString &text);
    void OnNew();
    void OnDelete();
    void OnMove(int step);

    // Chooses a new item from the current one ("" when there is none).
    std::function<QString(const QString &current)> m_choose;

    QListWidget *List() const { return m_list; }
    QToolButton *NewButton() const { return m_new; }
    QToolButton *DeleteButton() const { return m_delete; }

private:
    void updateButtons();

    QListWidget *m_list;
    QToolButton *m_new;
    QToolButton *m_delete;
    QToolButton *m_up;
    QToolButton *m_down;
};
