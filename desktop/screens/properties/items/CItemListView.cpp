// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CItemListView.h"

#include "platform/ArchiveClass.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

// A row of the list: the place of the editor's item it shows.
class CItemListView::Row : public pm::ArchiveObject
{
public:
    explicit Row(int index) : m_index(index) {}

    static const pm::ArchiveClass &archiveClass()
    {
        static const pm::ArchiveClass cls("CItemListRow", 1, false, nullptr);
        return cls;
    }
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Rows are never stored: the editor keeps the items' history.
    void Serialize(pm::Archive &) override {}

    int Index() const { return m_index; }

private:
    int m_index;
};

CItemListView::CItemListView(pm::ItemEditorAccess &editor,
                             const std::vector<pm::ItemColumn> &columns,
                             std::string widthSection, QWidget *parent)
    : CManagerListCtrl(parent), m_editor(editor)
{
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const pm::ItemColumn &column : columns) {
        titles.emplace_back(column.title);
        widths.push_back(column.width);
    }
    SetColumns(std::move(titles), std::move(widths), std::move(widthSection));
    InitColumns();
    FitColumns();
}

void CItemListView::FitColumns()
{
    // A column narrower than its heading or one of its texts widens to show
    // them whole; a wider one keeps the width it has.
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        const int needed = std::max(header->sectionSizeHint(column), sizeHintForColumn(column));
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

CItemListView::~CItemListView() { DetachObjectList(); }

void CItemListView::Refill()
{
    m_rows.clear();
    for (int row = 0; row < m_editor.RowCount(); ++row)
        m_rows.push_back(std::make_unique<Row>(row));
    AttachObjectList(m_rows);
    FillList();
    FitColumns();
    ShowSelection();
}

void CItemListView::ShowSelection()
{
    QItemSelectionModel *selection = selectionModel();
    QItemSelection rows;
    const int last = std::max(0, model()->columnCount() - 1);
    for (int row : m_editor.Selected())
        rows.select(model()->index(row, 0), model()->index(row, last));
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    const int focus = m_editor.Focused();
    if (focus >= 0) {
        selection->setCurrentIndex(model()->index(focus, 0), QItemSelectionModel::NoUpdate);
        scrollTo(model()->index(focus, 0));
    } else {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

std::string CItemListView::GetCellText(const pm::ArchiveObject *object, int,
                                       const std::string &heading) const
{
    const auto *row = dynamic_cast<const Row *>(object);
    return row != nullptr ? m_editor.CellText(row->Index(), heading) : std::string();
}

void CItemListView::NotifySelectionChange()
{
    const pm::ListRows &rows = Core().Rows();
    m_editor.Select(rows.selectedRows(), rows.focusedRow());
    emit selectionTouched();
}

void CItemListView::NotifyItemEdit(int row, pm::ArchiveObject *)
{
    // The press that began the double click chose the row.
    NotifySelectionChange();
    emit editRequested(row);
}

void CItemListView::keyPressEvent(QKeyEvent *event)
{
    if (m_keys && m_keys(event)) {
        event->accept();
        emit selectionTouched();
        return;
    }
    CManagerListCtrl::keyPressEvent(event);
}
