/*
 * Fills two linked lists, categories and commands, and turns a dragged command into MIME data and
 * back. Each category row carries a number that showCategory reads to rebuild the command list. A
 * command row carries its id, which commandData writes into the drag and commandOf reads and
 * checks where it is dropped.
 */
#include "desktop/designer/customize/CustomizeCommandsPage.h"

#include "program/CommandTable.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// Negative, so they cannot collide with the menu categories, whose numbers are indexes from 0 up.
constexpr int kAllCommands = -1;
constexpr int kBuiltInMenus = -2;
constexpr int kNewMenu = -3;

// The commands list: a drag carries the command's id.
class CommandList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        // A row without an id reads as 0, and so does an empty selection. Null data means that Qt
        // starts no drag.
        const int id = items.isEmpty() ? 0 : items.first()->data(Qt::UserRole).toInt();
        return id > 0 ? CustomizeCommandsPage::commandData(id) : nullptr;
    }
    QStringList mimeTypes() const override
    {
        return {QString::fromLatin1(CustomizeCommandsPage::kMimeType)};
    }
};

QString plainTitle(std::string_view text)
{
    // Removes every ampersand, so "&Open" becomes "Open"; a doubled "&&" disappears as well.
    return pm::toQString(text).remove(QLatin1Char('&'));
}

} // namespace

// The page keeps its own copy of the hash but not of the actions, which must stay alive while
// categories can still be chosen. The two lists are created without a parent and get this page as
// theirs through the layouts.
CustomizeCommandsPage::CustomizeCommandsPage(const QHash<int, QAction *> &actions,
                                             QWidget *parent)
    : QWidget(parent), m_actions(actions), m_categories(new QListWidget),
      m_commands(new CommandList)
{
    m_categories->setObjectName(QStringLiteral("Categories"));
    m_commands->setObjectName(QStringLiteral("Commands"));
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral(
        "To add a command to a toolbar or a menu: select a category and drag the command "
        "out of this dialog box to the toolbar or the menu."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    // Each label is its list's mnemonic: without its buddy the "&" would show.
    auto *categoriesLabel = new QLabel(QStringLiteral("Cate&gories:"));
    categoriesLabel->setBuddy(m_categories);
    left->addWidget(categoriesLabel);
    left->addWidget(m_categories);
    auto *right = new QVBoxLayout;
    auto *commandsLabel = new QLabel(QStringLiteral("Comm&ands:"));
    commandsLabel->setBuddy(m_commands);
    right->addWidget(commandsLabel);
    right->addWidget(m_commands);
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    layout->addLayout(lists, 1);

    int index = 0;
    for (const pm::MenuInfo &menu : pm::menuBar()) {
        auto *item = new QListWidgetItem(plainTitle(menu.title), m_categories);
        // The number is the menu's position in menuBar(), and showCategory uses it as an index, so
        // both must see the menus in the same order.
        item->setData(Qt::UserRole, index++);
    }
    const struct
    {
        const char *text;
        int category;
    } extra[] = {{"All Commands", kAllCommands},
                 {"Built-in Menus", kBuiltInMenus},
                 {"New Menu", kNewMenu}};
    for (const auto &entry : extra) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entry.text), m_categories);
        item->setData(Qt::UserRole, entry.category);
    }
    m_commands->setDragEnabled(true);
    m_commands->setDragDropMode(QAbstractItemView::DragOnly);
    m_commands->setIconSize(QSize(16, 16));
    connect(m_categories, &QListWidget::currentRowChanged, this,
            &CustomizeCommandsPage::showCategory);
    // Must come after the connection and after the categories are filled: the row changes from
    // none to 0, and that signal fills the command list for the first time.
    m_categories->setCurrentRow(0);
}

void CustomizeCommandsPage::showCategory(int row)
{
    m_commands->clear();
    // When no row is current, `row` is -1 and item() returns null; the command list then stays
    // empty.
    const QListWidgetItem *category = m_categories->item(row);
    if (category == nullptr)
        return;
    const int which = category->data(Qt::UserRole).toInt();
    const auto addCommand = [this](int id) {
        // Ids without a table entry and commands without a text are left out, as they would give
        // no usable row.
        const pm::CommandInfo *command = pm::findCommand(id);
        if (command == nullptr || command->text.empty())
            return;
        auto *item = new QListWidgetItem(plainTitle(command->text), m_commands);
        item->setData(Qt::UserRole, id);
        // The icon comes from the live action; a command that has none in the hash is listed
        // without an icon.
        if (QAction *action = m_actions.value(id))
            item->setIcon(action->icon());
    };
    if (which >= 0) {
        const pm::MenuInfo &menu = pm::menuBar()[static_cast<std::size_t>(which)];
        for (const pm::MenuEntry &entry : menu.entries) {
            if (entry.id > 0)
                addCommand(entry.id);
        }
    } else if (which == kAllCommands) {
        for (const pm::CommandInfo &command : pm::commandTable())
            addCommand(command.id);
        // Sorted by text because the table's order means little to the reader; a menu's commands
        // keep the order of the menu.
        m_commands->sortItems();
    } else if (which == kBuiltInMenus) {
        for (const pm::MenuInfo &menu : pm::menuBar()) {
            auto *item = new QListWidgetItem(plainTitle(menu.title), m_commands);
            // Only enabled, without the drag flag, so these rows can be seen but neither selected
            // nor dragged.
            item->setFlags(Qt::ItemIsEnabled);
        }
    } else {
        auto *item = new QListWidgetItem(QStringLiteral("New Menu"), m_commands);
        item->setFlags(Qt::ItemIsEnabled);
    }
}

QMimeData *CustomizeCommandsPage::commandData(int id)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(id));
    return data;
}

int CustomizeCommandsPage::commandOf(const QMimeData *data)
{
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return 0;
    bool ok = false;
    const int id = data->data(QString::fromLatin1(kMimeType)).toInt(&ok);
    // Text that is not a number and ids missing from the command table both give 0, so a drop
    // handler has one value to test. "12" gives 12 only if command 12 exists.
    return ok && pm::findCommand(id) != nullptr ? id : 0;
}
