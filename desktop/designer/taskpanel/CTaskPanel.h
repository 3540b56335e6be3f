#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QScrollArea>

class QToolButton;
class QVBoxLayout;

// How the task panel draws itself.
struct TaskPanelStyle
{
    QColor background;  // behind the groups
    QColor header;      // a group's caption bar
    QColor headerText;
    QColor body;        // behind a group's links
    QColor link;        // the links' text
    bool plain = false; // caption bars without shading
    bool boldHeaders = true;
    bool framed = true; // a line around each group
    int groupSpacing = 8;
};

// The "Tasks" pane's panel: groups of links under caption bars that open and
// close when clicked. A click on an enabled link says which one.
class CTaskPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit CTaskPanel(QWidget *parent = nullptr);

    void AddGroup(int id, const QString &caption);
    void AddItem(int groupId, int id, const QString &caption, const QIcon &icon);

    QList<int> GroupIds() const { return m_groupOrder; }
    void SetExpanded(int groupId, bool expanded);
    bool IsExpanded(int groupId) const;
    void SetItemEnabled(int id, bool enabled);
    bool IsItemEnabled(int id) const;

    QToolButton *GroupButton(int groupId) const;
    QToolButton *ItemButton(int id) const;

    void SetStyle(const TaskPanelStyle &style);
    // Groups open and close with a short slide when on.
    void SetAnimated(bool animated) { m_animated = animated; }
    bool IsAnimated() const { return m_animated; }

signals:
    void itemClicked(int id);
    void expandedChanged(int groupId, bool expanded);

private:
    struct Group
    {
        QWidget *frame = nullptr;
        QToolButton *header = nullptr;
        QWidget *body = nullptr;
        QVBoxLayout *bodyLayout = nullptr;
        bool expanded = false;
    };
    void applyStyle(Group &group);
    void showBody(Group &group, bool animate);

    QWidget *m_content;
    QVBoxLayout *m_layout;
    QHash<int, Group> m_groups;
    QList<int> m_groupOrder;
    QHash<int, QToolButton *> m_items;
    TaskPanelStyle m_style;
    bool m_animated = false;
};
