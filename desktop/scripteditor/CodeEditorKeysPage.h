#pragma once

#include "scripting/settings/CodeEditorSettings.h"
#include "scripting/settings/HotKeyTable.h"

#include <QLineEdit>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The field that takes the next key pressed in it as a hot key (Ctrl, Alt
// and Shift with one key), shown by its name; no key is typed or run.
class HotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HotKeyEdit(QWidget *parent = nullptr);

    const std::optional<pm::HotKey> &Key() const { return m_key; }
    void Clear();

signals:
    void keyChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<pm::HotKey> m_key;
};

// The keyboard page of the editor's settings: the commands, the keys that
// run the chosen one, and a new key to give it (taken from whatever ran it
// before). Reset puts back the keys every editor starts with.
class CodeEditorKeysPage : public QWidget
{
    Q_OBJECT

public:
    explicit CodeEditorKeysPage(const pm::CodeEditorSettings &settings,
                                QWidget *parent = nullptr);

    // The page's hot-key table written into `settings`.
    void Apply(pm::CodeEditorSettings &settings) const;
    const pm::HotKeyTable &Table() const { return m_table; }

    QListWidget *Commands() const { return m_commands; }
    QListWidget *Keys() const { return m_keys; }
    HotKeyEdit *NewKey() const { return m_newKey; }
    QLabel *AssignedTo() const { return m_assignedTo; }
    QPushButton *AssignButton() const { return m_assign; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *ResetButton() const { return m_reset; }

    // Selects the command in the list; false when it is not listed.
    bool SelectCommand(std::uint16_t command);

private:
    std::uint16_t currentCommand() const;
    void showKeys();
    void showNewKey();
    void assign();
    void remove();
    void reset();

    pm::HotKeyTable m_table;
    // The keys the list shows, row by row.
    std::vector<pm::HotKey> m_shownKeys;
    QListWidget *m_commands;
    QListWidget *m_keys;
    HotKeyEdit *m_newKey;
    QLabel *m_assignedTo;
    QPushButton *m_assign;
    QPushButton *m_remove;
    QPushButton *m_reset;
};
