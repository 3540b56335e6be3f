/*
 * Builds the Customize sheet and works on a copy of the state until apply() is called. The
 * constructor reads the visible toolbars into check boxes and the shortcuts of the menu commands
 * into m_keys. The buttons of the keyboard page change m_keys only, and refreshKeys shows the
 * result in the tree. OK and Cancel merely close the sheet, so the caller has to call apply() to
 * make the changes take effect and to get the customisation to save.
 */
#include "app/designer/CustomizeDialog.h"

#include "app/core/CommandTable.h"
#include "ui/common/interaction/QtText.h"

#include <QAction>
#include <QDialogButtonBox>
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

namespace {

// The keys from the command table, parsed from portable text so that they do not depend on the
// platform's notation. A command without default keys gives an empty sequence.
QKeySequence defaultKeys(const pm::CommandInfo &command)
{
    return QKeySequence(pm::toQString(command.accelerator), QKeySequence::PortableText);
}

} // namespace

CustomizeDialog::CustomizeDialog(const QList<QToolBar *> &toolBars,
                                 const QHash<int, QAction *> &actions, QWidget *parent)
    : QDialog(parent), m_toolBars(toolBars), m_actions(actions), m_pages(new QTabWidget(this)),
      m_toolBarList(new QListWidget), m_commandList(new QTreeWidget),
      m_keyEdit(new QKeySequenceEdit)
{
    setWindowTitle(QStringLiteral("Customize"));
    setObjectName(QStringLiteral("Customize"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    for (QToolBar *toolBar : std::as_const(m_toolBars)) {
        auto *item = new QListWidgetItem(toolBar->windowTitle(), m_toolBarList);
        item->setData(Qt::UserRole, toolBar->objectName());
        // isVisibleTo asks whether the toolbar would show together with its parent. isVisible
        // would report every toolbar as hidden, and clear its box, while the parent window itself
        // is not on screen.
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
            // Entries with an id of 0 or below name no command, and some ids may have no row in
            // the table; both are left out of the list.
            const pm::CommandInfo *command = entry.id > 0 ? pm::findCommand(entry.id) : nullptr;
            if (command == nullptr || command->text.empty())
                continue;
            auto *item = new QTreeWidgetItem(group);
            item->setText(0, pm::toQString(command->text).remove(QLatin1Char('&')));
            item->setData(0, Qt::UserRole, command->id);
            // Only commands with an action enter m_keys. One without an action is still listed,
            // but its keys stay empty and assignKeys ignores it.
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

    connect(assign, &QPushButton::clicked, this, [this] {
        if (currentCommand() != 0)
            assignKeys(currentCommand(), m_keyEdit->keySequence());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (currentCommand() != 0)
            assignKeys(currentCommand(), QKeySequence());
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        // The lookup cannot give null here, because every id in m_keys came from a row that
        // findCommand had found.
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it)
            it.value() = defaultKeys(*pm::findCommand(it.key()));
        refreshKeys();
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(sizeHint().expandedTo(QSize(520, 420)));
}

void CustomizeDialog::setCurrentPage(int page)
{
    m_pages->setCurrentIndex(page);
}

// Gives 0 when nothing is current or a menu heading is, since headings carry no id; the buttons
// then do nothing.
int CustomizeDialog::currentCommand() const
{
    const QTreeWidgetItem *item = m_commandList->currentItem();
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CustomizeDialog::assignKeys(int id, const QKeySequence &keys)
{
    if (!m_keys.contains(id))
        return;
    // A key belongs to one command: it leaves the one that had it.
    if (!keys.isEmpty()) {
        // If Ctrl+B belongs to command A and is given to B, A is left with no keys. An empty
        // sequence skips this step, because many commands may be without keys at once.
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
            if (it.key() != id && it.value() == keys)
                it.value() = QKeySequence();
        }
    }
    m_keys[id] = keys;
    refreshKeys();
}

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

// Although const, this changes the toolbars and actions the sheet points to. Toolbars are found
// again by object name, which must therefore be unique among them.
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
        // Only differences are stored. A command whose default keys were removed differs as well,
        // so it is stored with an empty text rather than left out, which would bring its default
        // back.
        if (it.value() != defaultKeys(*pm::findCommand(it.key())))
            custom.m_shortcuts[it.key()] =
                pm::toUtf8(it.value().toString(QKeySequence::PortableText));
    }
    return custom;
}
