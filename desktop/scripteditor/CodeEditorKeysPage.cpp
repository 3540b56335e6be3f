/*
 * Lets the user see and change which keys run which editor command, working on the page's own
 * hot-key table until Apply turns it into the settings' bytes. The key field captures a key press
 * as a value and announces it; the page answers by showing which command has that key now and
 * whether it can be assigned. Assigning, removing and resetting each change the table first and
 * then rebuild the key list from it, so the list never has to be edited by itself. Command 0
 * stands for no selection throughout.
 */
#include "desktop/scripteditor/CodeEditorKeysPage.h"

#include "desktop/scripteditor/CCodeSenseCtrl.h"
#include "scripting/settings/EditorCommands.h"
#include "desktop/common/interaction/QtText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmd = pm::editorcmd;

// Read-only, so the text can only come from a captured key or from Clear and stays in step with
// m_key.
HotKeyEdit::HotKeyEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setPlaceholderText(QStringLiteral("Press the new key"));
}

void HotKeyEdit::Clear()
{
    // The key is dropped before the signal goes out, because listeners read Key() while handling
    // it.
    m_key.reset();
    clear();
    emit keyChanged();
}

// Tab and Shift+Tab alone still move to the next field.
static bool movesFocus(const QEvent *event)
{
    // The cast holds only for key events, so callers must check the event type first. Shift+Tab
    // arrives from Qt as Key_Backtab, which is why both keys are tested; Ctrl+Tab and Alt+Tab
    // remain usable as hot keys.
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool HotKeyEdit::event(QEvent *event)
{
    // Every other key is the field's own, Escape and the dialog's shortcuts
    // included: a key pressed here is the key the author means.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && movesFocus(event))
        return QLineEdit::event(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt not to run a matching shortcut but to deliver the key as
        // an ordinary KeyPress, which the next branch takes.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    switch (event->key()) {
    // A modifier pressed alone is not yet a hot key. Returning here keeps any key captured earlier
    // until the main key follows: for Ctrl+K the Ctrl press is skipped and K arrives with the Ctrl
    // modifier.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return;
    default: break;
    }
    const pm::HotKey key = hotKeyOf(event->key(), event->modifiers());
    // A result with key 0 is not taken as a hot key, and the field keeps what it had.
    if (key.key == 0)
        return;
    m_key = key;
    setText(pm::toQString(pm::describeHotKey(key)));
    emit keyChanged();
}

// Settings without stored keys start from the default table; otherwise the stored bytes are read
// into one.
CodeEditorKeysPage::CodeEditorKeysPage(const pm::CodeEditorSettings &settings, QWidget *parent)
    : QWidget(parent),
      m_table(settings.hotKeys.empty() ? pm::HotKeyTable::Defaults()
                                       : pm::HotKeyTable::FromBytes(settings.hotKeys)),
      m_commands(new QListWidget(this)), m_keys(new QListWidget(this)),
      m_newKey(new HotKeyEdit(this)), m_assignedTo(new QLabel(this)),
      m_assign(new QPushButton(QStringLiteral("&Assign"), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)),
      m_reset(new QPushButton(QStringLiteral("Reset &All"), this))
{
    m_commands->setObjectName(QStringLiteral("Commands"));
    m_keys->setObjectName(QStringLiteral("CurrentKeys"));
    m_newKey->setObjectName(QStringLiteral("NewKey"));
    m_assignedTo->setObjectName(QStringLiteral("AssignedTo"));
    // The command number travels with the item, so lookups by command do not depend on the order
    // of the rows.
    for (const cmd::CommandName &entry : cmd::commandNames()) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entry.name), m_commands);
        item->setData(Qt::UserRole, entry.command);
    }

    auto *commandsLabel = new QLabel(QStringLiteral("&Commands:"), this);
    commandsLabel->setBuddy(m_commands);
    auto *keysLabel = new QLabel(QStringLiteral("C&urrent keys:"), this);
    keysLabel->setBuddy(m_keys);
    auto *newLabel = new QLabel(QStringLiteral("Press &new key:"), this);
    newLabel->setBuddy(m_newKey);
    auto *right = new QVBoxLayout;
    right->addWidget(keysLabel);
    right->addWidget(m_keys, 1);
    right->addWidget(m_remove, 0, Qt::AlignLeft);
    right->addWidget(newLabel);
    right->addWidget(m_newKey);
    right->addWidget(m_assignedTo);
    right->addWidget(m_assign, 0, Qt::AlignLeft);
    right->addStretch(1);
    right->addWidget(m_reset, 0, Qt::AlignLeft);
    auto *left = new QVBoxLayout;
    left->addWidget(commandsLabel);
    left->addWidget(m_commands, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(m_commands, &QListWidget::currentRowChanged, this, [this] { showKeys(); });
    connect(m_keys, &QListWidget::currentRowChanged, this,
            [this] { m_remove->setEnabled(m_keys->currentRow() >= 0); });
    connect(m_newKey, &HotKeyEdit::keyChanged, this, [this] { showNewKey(); });
    connect(m_assign, &QPushButton::clicked, this, [this] { assign(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { reset(); });
    m_commands->setCurrentRow(0);
    // Needed when the command list is empty: selecting row 0 then changes nothing, showKeys does
    // not run, and Assign would stay enabled.
    showNewKey();
}

void CodeEditorKeysPage::Apply(pm::CodeEditorSettings &settings) const
{
    settings.hotKeys = m_table.ToBytes();
}

// Linear search by the stored command number. Selecting the row also refreshes the key list
// through the row change signal; when nothing matches, the selection stays as it was.
bool CodeEditorKeysPage::SelectCommand(std::uint16_t command)
{
    for (int row = 0; row < m_commands->count(); ++row) {
        if (m_commands->item(row)->data(Qt::UserRole).toInt() == command) {
            m_commands->setCurrentRow(row);
            m_commands->scrollToItem(m_commands->item(row), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

std::uint16_t CodeEditorKeysPage::currentCommand() const
{
    const QListWidgetItem *item = m_commands->currentItem();
    return item ? static_cast<std::uint16_t>(item->data(Qt::UserRole).toInt()) : 0;
}

void CodeEditorKeysPage::showKeys()
{
    m_keys->clear();
    const std::uint16_t command = currentCommand();
    // Kept parallel to the list, row for row, so that remove can find the key behind a row without
    // parsing its text.
    m_shownKeys = command != 0 ? m_table.KeysFor(command) : std::vector<pm::HotKey>();
    for (const pm::HotKey &key : m_shownKeys)
        m_keys->addItem(pm::toQString(pm::describeHotKey(key)));
    if (m_keys->count() > 0)
        m_keys->setCurrentRow(0);
    // Set directly because a command without keys may cause no row change in the list, and then
    // the connected handler would not run. The new key's state is refreshed too, since Assign
    // depends on the selected command.
    m_remove->setEnabled(m_keys->currentRow() >= 0);
    showNewKey();
}

void CodeEditorKeysPage::showNewKey()
{
    const std::optional<pm::HotKey> &key = m_newKey->Key();
    QString text;
    if (key) {
        // With key2 at 0 the modifiers and the one key are enough for the lookup; otherwise the
        // whole hot key is looked up.
        const std::optional<std::uint16_t> runs =
            key->key2 == 0 ? m_table.CommandFor(key->modifiers, key->key) : m_table.CommandFor(*key);
        text = runs ? QStringLiteral("Currently assigned to: %1")
                          .arg(QString::fromLatin1(cmd::commandName(*runs)))
                    : QStringLiteral("Currently unassigned");
    }
    m_assignedTo->setText(text);
    m_assign->setEnabled(key.has_value() && currentCommand() != 0);
}

void CodeEditorKeysPage::assign()
{
    const std::uint16_t command = currentCommand();
    if (!m_newKey->Key() || command == 0)
        return;
    // Register has to come before Clear, which empties the very key passed here. showKeys then
    // reads the changed table.
    m_table.Register(*m_newKey->Key(), command);
    m_newKey->Clear();
    showKeys();
}

void CodeEditorKeysPage::remove()
{
    const int row = m_keys->currentRow();
    if (row < 0 || row >= static_cast<int>(m_shownKeys.size()))
        return;
    // The row is checked against m_shownKeys above, so the index is valid; showKeys replaces that
    // vector only after the key has left the table.
    m_table.Unregister(m_shownKeys[static_cast<std::size_t>(row)]);
    showKeys();
}

void CodeEditorKeysPage::reset()
{
    // Replaces the keys of every command, not just the selected one, while the selection stays
    // put. The settings change only with Apply.
    m_table = pm::HotKeyTable::Defaults();
    showKeys();
}
