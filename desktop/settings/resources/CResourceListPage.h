#pragma once

#include "desktop/common/lists/CManagerListCtrl.h"
#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/settings/core/resources/ResourceListRules.h"

#include <QIcon>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;

// The object list of a Resources page: the cells come from the page, and the
// page's keys are handled before the list's own.
class CResourceListCtrl : public CManagerListCtrl
{
    Q_OBJECT

public:
    using CellText = std::function<std::string(const pm::ArchiveObject *, const std::string &)>;
    CResourceListCtrl(const pm::ListColumns &columns, CellText cellText, QWidget *parent);

    // Selects the rows (and no others) and makes `current` the focused row.
    void SelectRows(const std::vector<int> &rows, int current);

    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> m_commandKey;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    std::string GetCellText(const pm::ArchiveObject *object, int column,
                            const std::string &heading) const override;

private:
    CellText m_cellText;
};

// What the list pages of the Resources sheet share: the list over one of the
// project's lists (edited in place; the sheet keeps what Cancel puts back),
// its undo history, the commands with their keys, the buttons, and the
// context menu "GENERAL" when the page has one.
class CResourceListPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The command numbers of the buttons, the menu and the keys.
    enum Command {
        CmdCut = 33055, CmdCopy = 33056, CmdPaste = 33057, CmdSelectAll = 33058,
        CmdSelectNone = 33059, CmdAdd = 33060, CmdRemove = 33061, CmdMoveUp = 33062,
        CmdMoveDown = 33063, CmdProperties = 33064, CmdUndo = 32906, CmdRedo = 32907
    };
    struct Features
    {
        bool clipboard = true;
        bool moves = true;
        bool history = true;
        bool menu = true;
        // Select All and Select None open whatever is selected.
        bool selectAlways = false;
    };

    void OnInitDialog() override;

    virtual void OnAdd() = 0;
    virtual void OnRemove();
    virtual void OnProperties() {}
    virtual void OnCopy() {}
    virtual void OnPaste() {}
    virtual bool CanPaste() const { return false; }
    void OnCut();
    void OnMoveUp();
    void OnMoveDown();
    void OnUndo();
    void OnRedo();
    void UpdateButtons();

    CResourceListCtrl *List() const { return m_list; }
    // The command's action (null when the page has none).
    QAction *Command(int command) const;
    // The list's context menu ("GENERAL"); null on a page without one.
    QMenu *ContextMenu() const { return m_menu; }
    QPushButton *Button(const QString &name) const;

protected:
    CResourceListPage(const pm::ListColumns &columns, CResourceListCtrl::CellText cellText,
                      Features features, QWidget *parent);

    // A button of the page's row; `command` ties it to a command's action.
    QPushButton *addButton(const QString &name, const QString &text, const QString &tip,
                           const QIcon &icon, std::function<void()> run);
    QPushButton *addCommandButton(int command, const QString &name, const QString &text,
                                  const QString &tip, const QIcon &icon);
    void addButtonStretch();
    // The module lists' Add and Remove buttons, and their Up and Down buttons.
    void addModuleAddRemoveButtons();
    void addModuleMoveButtons();
    // The page's own buttons beyond the commands' (after every change).
    virtual void UpdateOwnButtons() {}
    // Attaches the page's list; called by OnInitDialog.
    virtual void AttachList() = 0;
    // The selected rows' records, in row order.
    std::vector<pm::ArchiveObject *> SelectedObjects() const;
    // A record just put into the list at `index`: its row, selected alone.
    void InsertAndSelect(pm::ArchiveObject *object, int index);
    // Selects the rows that may not stay, tells why and keeps the page.
    bool RefuseRows(const std::vector<int> &rows, const std::string &text, const char *caption);

    CResourceListCtrl *m_list;

private:
    QAction *addCommand(int command, const QString &text, const QKeySequence &keys,
                        std::function<void()> run, bool inMenu);
    bool runKey(int key, Qt::KeyboardModifiers modifiers);

    Features m_features;
    QHBoxLayout *m_buttons;
    QMenu *m_menu = nullptr;
    std::map<int, QAction *> m_commands;
    std::map<int, QPushButton *> m_commandButtons;
};
