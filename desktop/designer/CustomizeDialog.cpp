/*
 * Runs the sheet on which toolbars are shown or hidden, command keys are changed and commands are
 * dragged onto toolbars and menus. Key changes and toolbar check marks are only collected in
 * m_keys and the list until apply() carries them out and returns what has to be stored. Drops work
 * differently: the event filter hands them to dropCommand(), which changes the live bar at once
 * and logs the change, so that undoDrops() can take it back on cancel. The bars and menus are
 * borrowed and must outlive the dialog, whose destructor still touches them.
 */
#include "desktop/designer/CustomizeDialog.h"

#include "program/CommandTable.h"
#include "desktop/designer/customize/CCustomizeThemePage.h"
#include "desktop/designer/customize/CustomizeCommandsPage.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The portable form is parsed so that the result does not depend on the interface language. A
// command without an accelerator yields an empty sequence, which is then its default.
QKeySequence defaultKeys(const pm::CommandInfo &command)
{
    return QKeySequence(pm::toQString(command.accelerator), QKeySequence::PortableText);
}

// The help topic of each page, in the order of CustomizeDialog::Page.
constexpr const char *kPageHelpKeys[] = {"CUSTOMIZE_COMMANDS", "CUSTOMIZE_TOOLBARS",
                                         "CUSTOMIZE_KEYBOARD", "CUSTOMIZE_OPTIONS",
                                         "CUSTOMIZE_THEME"};

} // namespace

CustomizeDialog::CustomizeDialog(const QList<QToolBar *> &toolBars,
                                 const QHash<int, QAction *> &actions, QWidget *parent)
    : CustomizeDialog(toolBars, actions, parent, Extras())
{
}

// m_barCommands starts with the lists handed in through extras, and new drops are appended to
// them, so apply() returns old and new together. The list, tree and key field are created without
// a parent; the tabs and layouts they are put into take ownership.
CustomizeDialog::CustomizeDialog(const QList<QToolBar *> &toolBars,
                                 const QHash<int, QAction *> &actions, QWidget *parent,
                                 Extras extras)
    : QDialog(parent), m_toolBars(toolBars), m_actions(actions), m_pages(new QTabWidget(this)),
      m_toolBarList(new QListWidget), m_commandList(new QTreeWidget),
      m_keyEdit(new QKeySequenceEdit), m_barCommands(std::move(extras.barCommands))
{
    setWindowTitle(QStringLiteral("Customize"));
    setObjectName(QStringLiteral("Customize"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    m_commandsPage = new CustomizeCommandsPage(m_actions);
    m_pages->addTab(m_commandsPage, QStringLiteral("Commands"));
    // While the sheet is open, the toolbars and menus take dropped commands.
    for (QToolBar *toolBar : std::as_const(m_toolBars))
        m_dropTargets.append(toolBar);
    for (QMenu *menu : std::as_const(extras.menus))
        m_dropTargets.append(menu);
    for (QWidget *target : std::as_const(m_dropTargets)) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    // The menu bar takes no command itself: a command dragged over one of its
    // titles opens that title's menu, which takes it.
    m_menuBar = extras.menuBar;
    if (m_menuBar != nullptr) {
        m_menuBarAcceptedDrops = m_menuBar->acceptDrops();
        m_menuBar->setAcceptDrops(true);
        m_menuBar->installEventFilter(this);
    }

    for (QToolBar *toolBar : std::as_const(m_toolBars)) {
        auto *item = new QListWidgetItem(toolBar->windowTitle(), m_toolBarList);
        item->setData(Qt::UserRole, toolBar->objectName());
        // isVisibleTo asks whether the bar would show if its parent did, so a bar is not listed as
        // hidden merely because the main window is not on screen. The object name stored above is
        // what apply() uses to find the bar again, so these names have to be distinct.
        item->setCheckState(toolBar->isVisibleTo(toolBar->parentWidget()) ? Qt::Checked
                                                                           : Qt::Unchecked);
    }
    m_pages->addTab(m_toolBarList, QStringLiteral("Toolbars"));

    // The keyboard page lists the commands of the menu bar, menu by menu.
    auto *keyboard = new QWidget;
    auto *keyLayout = new QVBoxLayout(keyboard);
    m_commandList->setColumnCount(2);
    m_commandList->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    m_commandList->setRootIsDecorated(true);
    for (const pm::MenuInfo &menu : pm::menuBar()) {
        auto *group = new QTreeWidgetItem(m_commandList);
        group->setText(0, pm::toQString(menu.title).remove(QLatin1Char('&')));
        group->setFlags(Qt::ItemIsEnabled);
        for (const pm::MenuEntry &entry : menu.entries) {
            // Entries without a positive id, ids the command table does not know and commands
            // without text get no row.
            const pm::CommandInfo *command = entry.id > 0 ? pm::findCommand(entry.id) : nullptr;
            if (command == nullptr || command->text.empty())
                continue;
            auto *item = new QTreeWidgetItem(group);
            item->setText(0, pm::toQString(command->text).remove(QLatin1Char('&')));
            item->setData(0, Qt::UserRole, command->id);
            // Only commands that have an action enter m_keys, starting from the key in force now
            // rather than the default. A command without one still gets a row, but its keys stay
            // blank and assignKeys() ignores it. A command listed in two menus has one entry here,
            // so both rows show the same keys.
            if (QAction *action = m_actions.value(command->id))
                m_keys.insert(command->id, action->shortcut());
        }
    }
    m_commandList->expandAll();
    m_commandList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    keyLayout->addWidget(m_commandList);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Press new shortcut key:")));
    // The field is wide enough for its prompt and for long keys.
    const QString longKeys = QStringLiteral("Ctrl+Shift+Alt+Backspace");
    m_keyEdit->setMinimumWidth(m_keyEdit->fontMetrics().horizontalAdvance(longKeys) + 24);
    row->addWidget(m_keyEdit, 1);
    auto *assign = new QPushButton(QStringLiteral("&Assign"));
    auto *remove = new QPushButton(QStringLiteral("&Remove"));
    auto *reset = new QPushButton(QStringLiteral("Reset &All"));
    row->addWidget(assign);
    row->addWidget(remove);
    row->addWidget(reset);
    keyLayout->addLayout(row);
    m_pages->addTab(keyboard, QStringLiteral("Keyboard"));
    refreshKeys();

    // What the bars of this program honour.
    auto *options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options);
    auto *honoured = new QLabel(QStringLiteral(
        "The toolbars and menus of this program:\n\n"
        "- show a ScreenTip with the command's name over each toolbar button;\n"
        "- show every command of a menu at once (there are no personalized menus);\n"
        "- keep each toolbar's own icon size (Standard 24, the others 16 pixels);\n"
        "- draw a disabled command's icon faded from the icon itself;\n"
        "- keep the commands dragged onto them, and their keys, for the next start.\n\n"
        "Menu animations follow the desktop's setting."));
    honoured->setObjectName(QStringLiteral("OptionsText"));
    honoured->setWordWrap(true);
    optionsLayout->addWidget(honoured);
    optionsLayout->addStretch(1);
    m_pages->addTab(options, QStringLiteral("Options"));

    // The theme page comes last so that leaving it out does not shift the index of the others, on
    // which setCurrentPage() and HelpKey() depend.
    if (extras.preferences != nullptr) {
        m_themePage = new CCustomizeThemePage(*extras.preferences, std::move(extras.applyThemes));
        m_pages->addTab(m_themePage, QStringLiteral("Theme"));
    }

    // A menu title row carries no command id, so currentCommand() gives 0 and the button does
    // nothing. Assigning while the key field is empty clears the command's keys, just as Remove
    // does.
    connect(assign, &QPushButton::clicked, this, [this] {
        if (currentCommand() != 0)
            assignKeys(currentCommand(), m_keyEdit->keySequence());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (currentCommand() != 0)
            assignKeys(currentCommand(), QKeySequence());
    });
    // Every key of m_keys was put there after findCommand() had found it, so the result can be
    // dereferenced. The reset changes only the sheet's own table; the actions keep their keys
    // until apply(), and dropped commands are not affected.
    connect(reset, &QPushButton::clicked, this, [this] {
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it)
            it.value() = defaultKeys(*pm::findCommand(it.key()));
        refreshKeys();
    });

    // The help topic is passed as a function, not as a string, because it depends on the page that
    // is current when it is called.
    auto *buttons = pm::newDialogButtons(*this, [this] { return HelpKey(); });
    // However the sheet is cancelled, the dropped commands leave their bars.
    connect(this, &QDialog::rejected, this, &CustomizeDialog::undoDrops);
    layout->addWidget(buttons);
    resize(sizeHint().expandedTo(QSize(520, 420)));
}

CustomizeDialog::~CustomizeDialog()
{
    // The toolbars and menus are set to refuse drops again, whatever they did before the sheet
    // opened; only the menu bar gets its earlier setting back.
    for (QWidget *target : std::as_const(m_dropTargets)) {
        target->removeEventFilter(this);
        target->setAcceptDrops(false);
    }
    if (m_menuBar != nullptr) {
        m_menuBar->removeEventFilter(this);
        m_menuBar->setAcceptDrops(m_menuBarAcceptedDrops);
    }
}

// Gives the key under which a bar's commands are kept in m_barCommands. The "Menu/" prefix keeps a
// menu apart from a toolbar with the same object name. The name must not change while the sheet is
// open, or undoDrops() would look in another list.
std::string CustomizeDialog::barName(const QWidget *bar)
{
    if (qobject_cast<const QMenu *>(bar) != nullptr)
        return "Menu/" + pm::toUtf8(bar->objectName());
    return pm::toUtf8(bar->objectName());
}

// Returns the entry in front of which a drop at pos belongs, or null for the end of the bar. It
// walks the entries in order and takes the first whose middle lies beyond the drop point:
// horizontally for a horizontal toolbar, vertically for an upright toolbar or a menu.
QAction *CustomizeDialog::dropBefore(QWidget *bar, const QPoint &pos)
{
    auto *toolBar = qobject_cast<QToolBar *>(bar);
    auto *menu = qobject_cast<QMenu *>(bar);
    // A drop falls on a button, on the gap or separator between two, or past
    // the last; each goes to the gap nearest to it, as the bar's insertion
    // mark shows.
    const bool across = toolBar != nullptr && toolBar->orientation() == Qt::Horizontal;
    const bool mirrored = across && toolBar->layoutDirection() == Qt::RightToLeft;
    for (QAction *entry : bar->actions()) {
        QRect place;
        if (toolBar != nullptr) {
            QWidget *button = toolBar->widgetForAction(entry);
            // Entries without a visible button have no place the user could aim at, so they are
            // never chosen as the insertion point.
            if (button == nullptr || !button->isVisible())
                continue;
            place = button->geometry();
        } else if (menu != nullptr) {
            if (!entry->isVisible())
                continue;
            place = menu->actionGeometry(entry);
        }
        if (!place.isValid())
            continue;
        // Compared in half pixels, so the middle of an even size is exact.
        const bool before =
            across ? (mirrored ? 2 * pos.x() >= 2 * place.left() + place.width()
                               : 2 * pos.x() < 2 * place.left() + place.width())
                   : 2 * pos.y() < 2 * place.top() + place.height();
        if (before)
            return entry;
    }
    return nullptr;
}

// Puts a command on a bar and records it twice: in m_barCommands for storing and in m_drops for
// undoing. It returns false and changes nothing when the command has no action or is already on
// that bar; insertAction would otherwise move the existing entry.
bool CustomizeDialog::dropCommand(QWidget *bar, int command, const QPoint &pos)
{
    QAction *action = m_actions.value(command);
    if (action == nullptr || bar == nullptr || bar->actions().contains(action))
        return false;
    QAction *before = dropBefore(bar, pos);
    const QList<QAction *> current = bar->actions();
    // The position is the index the command will have, taken before the insertion. On a bar with
    // entries A, B and C, a drop before B records 1 and a drop past C records 3. Earlier drops are
    // counted in, so the positions are meaningful only when replayed in the recorded order.
    const int position = before != nullptr ? static_cast<int>(current.indexOf(before))
                                           : static_cast<int>(current.size());
    bar->insertAction(before, action);
    m_barCommands[barName(bar)].push_back({position, command});
    m_drops.push_back({bar, action});
    return true;
}

void CustomizeDialog::undoDrops()
{
    // Going backwards matches the order in which dropCommand() appended: each step removes the
    // last entry of that bar's list. A list that came in with 2 commands and took 3 drops ends
    // with its original 2. Bars destroyed in the meantime are skipped.
    for (auto it = m_drops.rbegin(); it != m_drops.rend(); ++it) {
        if (!it->bar.isNull()) {
            it->bar->removeAction(it->action);
            std::vector<pm::CommandBarCustomization::BarCommand> &list =
                m_barCommands[barName(it->bar)];
            if (!list.empty())
                list.pop_back();
        }
    }
    m_drops.clear();
}

// Over an empty part of the menu bar actionAt() gives null, and whichever menu is open is left
// alone.
void CustomizeDialog::openMenuUnder(const QPoint &pos)
{
    QAction *title = m_menuBar->actionAt(pos);
    QMenu *menu = title != nullptr ? title->menu() : nullptr;
    // Only the menus the sheet puts commands into open; the one open already
    // stays as it is.
    if (menu == nullptr || !m_dropTargets.contains(menu) || !title->isEnabled())
        return;
    if (m_menuBar->activeAction() == title && menu->isVisible())
        return;
    m_menuBar->setActiveAction(title);
}

bool CustomizeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The menu bar is handled apart from the other targets because it only opens menus. Drags that
    // carry no command leave the switch and go to the base class, so they are treated as usual.
    if (watched == m_menuBar && m_menuBar != nullptr) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (CustomizeCommandsPage::commandOf(drag->mimeData()) == 0)
                break;
            openMenuUnder(drag->position().toPoint());
            // The bar takes the drag, so that it follows the drag from title
            // to title; but a title is no place for a command: it goes
            // between the entries of the menu that opened.
            if (event->type() == QEvent::DragEnter)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (CustomizeCommandsPage::commandOf(drop->mimeData()) == 0)
                break;
            drop->ignore();
            return true;
        }
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *bar = qobject_cast<QWidget *>(watched);
    // Returning true keeps the event from the bar itself, so its own drag handling never sees a
    // command. Other drags and all other events pass on to the base class.
    if (bar != nullptr && m_dropTargets.contains(bar)) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (CustomizeCommandsPage::commandOf(drag->mimeData()) != 0) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const int command = CustomizeCommandsPage::commandOf(drop->mimeData());
            if (command != 0) {
                dropCommand(bar, command, drop->position().toPoint());
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustomizeDialog::setCurrentPage(int page)
{
    m_pages->setCurrentIndex(page);
}

// The current tab index selects directly from kPageHelpKeys, so the order of the addTab() calls in
// the constructor, the array and the Page enumeration must stay the same. With no current page the
// index is -1 and the topic of the Commands page is used.
std::string CustomizeDialog::HelpKey() const
{
    // Without preferences the Theme page is left out; the others keep their places.
    const int page = m_pages->currentIndex();
    if (page < 0 || page >= static_cast<int>(std::size(kPageHelpKeys)))
        return kPageHelpKeys[Commands];
    return kPageHelpKeys[page];
}

int CustomizeDialog::currentCommand() const
{
    const QTreeWidgetItem *item = m_commandList->currentItem();
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Changes the sheet's key table only; the action gets the new key in apply(). An empty sequence
// removes the command's keys and skips the search for another owner, since any number of commands
// may have none.
void CustomizeDialog::assignKeys(int id, const QKeySequence &keys)
{
    if (!m_keys.contains(id))
        return;
    // A key belongs to one command: it leaves the one that had it.
    if (!keys.isEmpty()) {
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
            if (it.key() != id && it.value() == keys)
                it.value() = QKeySequence();
        }
    }
    m_keys[id] = keys;
    refreshKeys();
}

// Reads each row's keys by command id, so rows whose key was taken by another command are updated
// too. The text is in the platform's notation and for display only; the portable form is used for
// storing.
void CustomizeDialog::refreshKeys()
{
    for (int g = 0; g < m_commandList->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_commandList->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *item = group->child(i);
            item->setText(1, m_keys.value(item->data(0, Qt::UserRole).toInt())
                                 .toString(QKeySequence::NativeText));
        }
    }
}

// Although const, it changes the live toolbars and actions. The toolbars' visibility is set
// directly and is not part of the returned customization, which holds only keys and bar commands.
pm::CommandBarCustomization CustomizeDialog::apply() const
{
    for (int i = 0; i < m_toolBarList->count(); ++i) {
        const QListWidgetItem *item = m_toolBarList->item(i);
        for (QToolBar *toolBar : m_toolBars) {
            if (toolBar->objectName() == item->data(Qt::UserRole).toString())
                toolBar->setVisible(item->checkState() == Qt::Checked);
        }
    }
    pm::CommandBarCustomization custom;
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (QAction *action = m_actions.value(it.key()))
            action->setShortcut(it.value());
        // Only differences from the defaults are stored. If the default is Ctrl+S, an unchanged
        // command leaves no entry, a change to Ctrl+D stores "Ctrl+D", and removed keys store an
        // empty string, which keeps a deliberate removal distinct from no change.
        if (it.value() != defaultKeys(*pm::findCommand(it.key())))
            custom.m_shortcuts[it.key()] =
                pm::toUtf8(it.value().toString(QKeySequence::PortableText));
    }
    for (const auto &[bar, commands] : m_barCommands) {
        // Lists can be empty after undoDrops() has taken back their last command; such bars get no
        // entry.
        if (!commands.empty())
            custom.m_barCommands[bar] = commands;
    }
    return custom;
}
