/*
 * Provides a settings page with a list of objects whose commands can be reached by context menu,
 * keys and buttons. Each command is a QAction in m_commands, and all three routes trigger that
 * action, so disabling it blocks them together. Commands that edit rows act on the list and record
 * the change for undo. UpdateButtons then works out the enabled states again from the rows, the
 * selection and the history. OnInitDialog has to run first, as it sets up the columns, attaches
 * the list and starts the history.
 */
#include "desktop/settings/resources/CResourceListPage.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CResourceListCtrl::CResourceListCtrl(const pm::ListColumns &columns, CellText cellText,
                                     QWidget *parent)
    : CManagerListCtrl(parent), m_cellText(std::move(cellText))
{
    SetColumns(columns.headings, columns.widths, columns.section);
}

// Replaces the whole selection, so an empty `rows` clears it. Rows outside the list are skipped:
// {1, 9} in a list of five selects row 1 only. A `current` out of range leaves the current row
// where it is.
void CResourceListCtrl::SelectRows(const std::vector<int> &rows, int current)
{
    QItemSelection selection;
    const int columns = model()->columnCount();
    for (int row : rows) {
        if (row >= 0 && row < GetRowCount() && columns > 0)
            selection.select(model()->index(row, 0), model()->index(row, columns - 1));
    }
    // The ranges are collected first and applied in one call, so listeners see one selection
    // change and no half-built states.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row without disturbing the selection just made.
    if (current >= 0 && current < GetRowCount())
        selectionModel()->setCurrentIndex(model()->index(current, 0),
                                          QItemSelectionModel::NoUpdate);
}

// The page's commands see the key before the list's own handling. A key they take does not reach
// the base class, so the selection and list notices are sent from here.
void CResourceListCtrl::keyPressEvent(QKeyEvent *event)
{
    if (m_commandKey && m_commandKey(event->key(), event->modifiers())) {
        event->accept();
        NotifySelectionChange();
        emit objectListChanged();
        return;
    }
    CManagerListCtrl::keyPressEvent(event);
}

// Cells are looked up by heading and the column number is ignored. A row without an object, or a
// list without a callback, shows empty text.
std::string CResourceListCtrl::GetCellText(const pm::ArchiveObject *object, int,
                                           const std::string &heading) const
{
    return object != nullptr && m_cellText ? m_cellText(object, heading) : std::string();
}

// `features` decides which commands exist at all. The undo, clipboard and move commands may
// therefore be missing, and code that uses Command() has to allow for null.
CResourceListPage::CResourceListPage(const pm::ListColumns &columns,
                                     CResourceListCtrl::CellText cellText, Features features,
                                     QWidget *parent)
    : CBWPropertyPage(parent), m_list(new CResourceListCtrl(columns, std::move(cellText), this)),
      m_features(features), m_buttons(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(m_buttons);

    // The menu must exist before the first addCommand call, which appends to it; the order of the
    // calls below is the order of the menu.
    if (features.menu)
        m_menu = new QMenu(QStringLiteral("GENERAL"), this);
    const bool menu = features.menu;
    if (features.history) {
        addCommand(CmdUndo, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                   [this] { OnUndo(); }, menu);
        addCommand(CmdRedo, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                   [this] { OnRedo(); }, menu);
        if (m_menu != nullptr)
            m_menu->addSeparator();
    }
    if (features.clipboard) {
        addCommand(CmdCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                   [this] { OnCut(); }, menu);
        addCommand(CmdCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                   [this] { OnCopy(); }, menu);
        addCommand(CmdPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                   [this] { OnPaste(); }, menu);
        if (m_menu != nullptr)
            m_menu->addSeparator();
    }
    addCommand(CmdSelectAll, QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
               [this] { m_list->SelectAll(); }, menu);
    addCommand(CmdSelectNone, QStringLiteral("Select &None"),
               QKeySequence(Qt::CTRL | Qt::Key_U), [this] { m_list->SelectNone(); }, menu);
    if (m_menu != nullptr)
        m_menu->addSeparator();
    addCommand(CmdAdd, QStringLiteral("&Add..."), QKeySequence(Qt::Key_Insert),
               [this] { OnAdd(); }, menu);
    addCommand(CmdRemove, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
               [this] { OnRemove(); }, menu);
    addCommand(CmdProperties, QStringLiteral("P&roperties..."),
               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { OnProperties(); }, menu);
    if (features.moves) {
        if (m_menu != nullptr)
            m_menu->addSeparator();
        addCommand(CmdMoveUp, QStringLiteral("Move &Up"), QKeySequence(Qt::ALT | Qt::Key_Up),
                   [this] { OnMoveUp(); }, menu);
        addCommand(CmdMoveDown, QStringLiteral("Move Do&wn"),
                   QKeySequence(Qt::ALT | Qt::Key_Down), [this] { OnMoveDown(); }, menu);
    }

    if (m_menu != nullptr) {
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The states are refreshed before the menu opens, so its entries match the present
        // selection. The position comes in viewport coordinates, hence the mapping through the
        // viewport and not the list.
        connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            UpdateButtons();
            m_menu->popup(m_list->viewport()->mapToGlobal(at));
        });
    } else {
        m_list->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(m_list, &CManagerListCtrl::objectListChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &CManagerListCtrl::editItem, this, [this] { OnProperties(); });
    m_list->m_commandKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        return runKey(key, modifiers);
    };
}

// The text after the tab appears in the menu's shortcut column, as in "Undo" with Ctrl+Z beside
// it. The keys are stored as the action's data, not set as its shortcut, which would act across
// the window; runKey does the matching. `run` need not refresh the buttons, as that follows each
// trigger.
QAction *CResourceListPage::addCommand(int command, const QString &text, const QKeySequence &keys,
                                       std::function<void()> run, bool inMenu)
{
    // The keys are the list's own (handled where it receives them); the menu
    // shows them beside the commands.
    auto *action = new QAction(text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText),
                               this);
    action->setData(QVariant::fromValue(keys));
    if (inMenu && m_menu != nullptr)
        m_menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        run();
        UpdateButtons();
    });
    m_commands[command] = action;
    return action;
}

// Returns true for a matching key even if its command is disabled. Ctrl+X with nothing selected is
// thus swallowed and does not fall through to the list's own key handling.
bool CResourceListPage::runKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped so that Insert and Delete on the numeric keypad match the same
    // commands.
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier,
                                               static_cast<Qt::Key>(key)));
    for (const auto &[command, action] : m_commands) {
        (void)command;
        if (action->data().value<QKeySequence>() != pressed)
            continue;
        // The enabled state may be out of date when the key arrives, so it is worked out again
        // before it is tested.
        UpdateButtons();
        if (action->isEnabled())
            action->trigger();
        return true;
    }
    return false;
}

QAction *CResourceListPage::Command(int command) const
{
    const auto found = m_commands.find(command);
    return found == m_commands.end() ? nullptr : found->second;
}

// Searches by object name, the `name` given to addButton, so names must be unique within the page.
QPushButton *CResourceListPage::Button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// UpdateButtons does not enable or disable a button made only here; use addCommandButton for one
// that should follow a command's state.
QPushButton *CResourceListPage::addButton(const QString &name, const QString &text,
                                          const QString &tip, const QIcon &icon,
                                          std::function<void()> run)
{
    auto *button = new QPushButton(icon, text, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
        run();
        UpdateButtons();
    });
    return button;
}

// The click goes through the action, so button, key and menu run the same code. The map holds one
// button per command: a second one for the same command would take the first one's place and leave
// it without state updates.
QPushButton *CResourceListPage::addCommandButton(int command, const QString &name,
                                                 const QString &text, const QString &tip,
                                                 const QIcon &icon)
{
    QPushButton *button = addButton(name, text, tip, icon, [this, command] {
        if (QAction *action = Command(command); action != nullptr && action->isEnabled())
            action->trigger();
    });
    m_commandButtons[command] = button;
    return button;
}

// Buttons added after this call are pushed to the far end of the row, so the order of calls fixes
// the layout.
void CResourceListPage::addButtonStretch()
{
    m_buttons->addStretch();
}

void CResourceListPage::addModuleAddRemoveButtons()
{
    addCommandButton(CmdAdd, QStringLiteral("Add"), QStringLiteral("&Add..."),
                     QStringLiteral("Add a runtime module"),
                     style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    addCommandButton(CmdRemove, QStringLiteral("Remove"), QStringLiteral("&Remove"),
                     QStringLiteral("Remove selected module(s)"),
                     style()->standardIcon(QStyle::SP_DialogDiscardButton));
}

// Needs a page created with features.moves; without it the two commands have no action and a click
// does nothing.
void CResourceListPage::addModuleMoveButtons()
{
    addCommandButton(CmdMoveUp, QStringLiteral("Up"), QString(),
                     QStringLiteral("Move selected module up"),
                     style()->standardIcon(QStyle::SP_ArrowUp));
    addCommandButton(CmdMoveDown, QStringLiteral("Down"), QString(),
                     QStringLiteral("Move selected module down"),
                     style()->standardIcon(QStyle::SP_ArrowDown));
}

// The history starts after AttachList, so that it begins from the attached list.
void CResourceListPage::OnInitDialog()
{
    m_list->InitColumns();
    AttachList();
    m_list->StartHistory();
    UpdateButtons();
}

void CResourceListPage::UpdateButtons()
{
    const int rows = m_list->GetRowCount();
    const int selected = m_list->GetSelectedCount();
    // The focused row counts only if it is selected; otherwise a single selected row stands in.
    // With row 4 focused and only row 2 selected the result is 2; with rows 2 and 3 selected it is
    // -1.
    const int current = m_list->Core().Rows().isSelected(m_list->Core().Rows().focusedRow())
                            ? m_list->Core().Rows().focusedRow()
                            : (selected == 1 ? m_list->Core().Rows().firstSelected() : -1);
    const pm::ListCommandStates states = pm::listCommandStates(rows, selected, current);
    // Sets action and button together; either may be missing for a given command.
    const auto enable = [this](int command, bool on) {
        if (QAction *action = Command(command))
            action->setEnabled(on);
        if (const auto button = m_commandButtons.find(command); button != m_commandButtons.end())
            button->second->setEnabled(on);
    };
    enable(CmdAdd, true);
    enable(CmdRemove, states.remove);
    enable(CmdProperties, states.properties);
    enable(CmdMoveUp, states.moveUp);
    enable(CmdMoveDown, states.moveDown);
    enable(CmdCut, states.remove);
    enable(CmdCopy, states.remove);
    enable(CmdPaste, CanPaste());
    enable(CmdSelectAll, m_features.selectAlways || states.selectAll);
    enable(CmdSelectNone, m_features.selectAlways || states.selectNone);
    enable(CmdUndo, m_list->CanUndo());
    enable(CmdRedo, m_list->CanRedo());
    // Comes last, so the page's own rules can build on or override the states set above.
    UpdateOwnButtons();
}

std::vector<pm::ArchiveObject *> CResourceListPage::SelectedObjects() const
{
    std::vector<pm::ArchiveObject *> objects;
    for (int row : m_list->Core().Rows().selectedRows())
        objects.push_back(m_list->GetRowObject(row));
    return objects;
}

// `index` is used both to insert and to select, so it must be the row where the object really ends
// up.
void CResourceListPage::InsertAndSelect(pm::ArchiveObject *object, int index)
{
    m_list->InsertObject(object, index);
    m_list->SelectRow(index);
    m_list->scrollTo(m_list->model()->index(index, 0));
    m_list->setFocus();
    m_list->RecordChange();
    UpdateButtons();
}

// A deletion that removes nothing records no undo step. The focus goes back to the list either
// way, since a button click may have taken it.
void CResourceListPage::OnRemove()
{
    if (m_list->DeleteSelected() > 0) {
        m_list->RecordChange();
        UpdateButtons();
    }
    m_list->setFocus();
}

// Copying comes first because the removal takes the rows away. The selection is counted again
// after OnCopy, and nothing is removed if it has become empty.
void CResourceListPage::OnCut()
{
    if (m_list->GetSelectedCount() == 0)
        return;
    OnCopy();
    if (m_list->GetSelectedCount() > 0)
        OnRemove();
}

// Only a move that happened is recorded. The buttons are refreshed by the action's handler in
// addCommand.
void CResourceListPage::OnMoveUp()
{
    if (m_list->MoveSelectedUp()) {
        m_list->RecordChange();
        m_list->setFocus();
    }
}

void CResourceListPage::OnMoveDown()
{
    if (m_list->MoveSelectedDown()) {
        m_list->RecordChange();
        m_list->setFocus();
    }
}

// Neither undo nor redo calls RecordChange, as they step through the history and are not new
// edits.
void CResourceListPage::OnUndo()
{
    m_list->Undo();
}

void CResourceListPage::OnRedo()
{
    m_list->Redo();
}

// Selects the rows at fault before the message appears, with the first one as the current row. The
// result is always false, so a check can report and fail in one return statement.
bool CResourceListPage::RefuseRows(const std::vector<int> &rows, const std::string &text,
                                   const char *caption)
{
    m_list->SelectRows(rows, rows.empty() ? -1 : rows.front());
    pm::showMessageBox(this, pm::toQString(text), QString::fromLatin1(caption),
                       pm::MessageIcon::Warning);
    m_list->setFocus();
    return false;
}
