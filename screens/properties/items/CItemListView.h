#pragma once

#include "screens/properties/core/items/ItemMembers.h"

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;

namespace pm {
class ItemEditorAccess;
}

// The item list of an item list page: one row per item of the page's editor,
// every cell asked of the editor when it is drawn (so the texts are always
// those of the selected language), full-row selection that the editor
// follows, and the column widths kept in the window profile under the
// member's section, keyed by the column titles.
class CItemListView : public QTableView
{
    Q_OBJECT

public:
    CItemListView(pm::ItemEditorAccess &editor, const std::vector<pm::ItemColumn> &columns,
                  std::string widthSection, QWidget *parent = nullptr);
    // Keeps the column widths in the profile.
    ~CItemListView() override;

    // The rows again from the editor, with its selection.
    void Refill();
    // The editor's selection shown (after a command changed it).
    void ShowSelection();
    std::string CellTextAt(int row, int column) const;
    // What a key on the list runs; true when it ran a command.
    void SetKeyHandler(std::function<bool(QKeyEvent *)> handler) { m_keys = std::move(handler); }

signals:
    // After any click, double click or key on the list.
    void selectionTouched();
    // One selected row was double-clicked.
    void editRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    class Model;
    void pullSelection();

    pm::ItemEditorAccess &m_editor;
    Model *m_model;
    std::vector<std::string> m_titles;
    std::string m_section;
    std::function<bool(QKeyEvent *)> m_keys;
    bool m_pushing = false;
};
