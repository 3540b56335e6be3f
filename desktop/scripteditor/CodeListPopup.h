#pragma once

#include <QListWidget>

// The script editor's code list: a list of names with an icon per kind
// (0 action, 1 constant, 2 global variable) and a tooltip per entry, shown
// at the caret without taking the focus; the editor steers it with the keys.
class CodeListPopup : public QListWidget
{
    Q_OBJECT

public:
    explicit CodeListPopup(QWidget *parent);

    void AddEntry(const QString &text, int kind, const QString &tooltip, bool atTop = false);
    // Selects the first entry that begins with `prefix` (case ignored).
    void SelectPrefix(const QString &prefix);
    void ShowAt(const QPoint &globalPos);
    // Up, Down, Page Up, Page Down move the selection; true when taken.
    bool Navigate(int key);

    static QIcon KindIcon(int kind);

signals:
    void chosen(const QString &text);
};
