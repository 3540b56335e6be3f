#pragma once

#include "desktop/screens/properties/core/items/ItemMembers.h"
#include "desktop/common/lists/CManagerListCtrl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;

namespace pm {
class ItemEditorAccess;
}

// The item list of an item list page: the settings pages' object list with
// one row per item of the page's editor, every cell asked of the editor when
// it is drawn (so the texts are always those of the selected language), and
// the column widths kept in the window profile under the member's section,
// keyed by the column titles, each column widened when it opens and after
// each refill to show its heading and texts whole. The items, their selection and their history
// are the editor's: the list follows the editor after each command
// (Refill, ShowSelection), and the editor follows the author's clicks and
// keys on the list. The list's own history is not used.
class CItemListView : public CManagerListCtrl
{
    Q_OBJECT

public:
    CItemListView(pm::ItemEditorAccess &editor, const std::vector<pm::ItemColumn> &columns,
                  std::string widthSection, QWidget *parent = nullptr);
    ~CItemListView() override;

    // The rows again from the editor, with its selection.
    void Refill();
    // The editor's selection shown (after a command changed it).
    void ShowSelection();
    std::string CellTextAt(int row, int column) const { return GetCellTextAt(row, column); }
    // What a key on the list runs; true when it ran a command.
    void SetKeyHandler(std::function<bool(QKeyEvent *)> handler) { m_keys = std::move(handler); }

signals:
    // After any click, double click or key on the list.
    void selectionTouched();
    // One selected row was double-clicked.
    void editRequested(int row);

protected:
    std::string GetCellText(const pm::ArchiveObject *object, int column,
                            const std::string &heading) const override;
    void NotifySelectionChange() override;
    void NotifyItemEdit(int row, pm::ArchiveObject *object) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Row;
    // Widens the columns narrower than their heading and texts.
    void FitColumns();

    pm::ItemEditorAccess &m_editor;
    // One record per row, standing for the editor's item at that place.
    std::vector<std::unique_ptr<Row>> m_rows;
    std::function<bool(QKeyEvent *)> m_keys;
};
