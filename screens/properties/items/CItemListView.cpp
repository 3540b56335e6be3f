// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "screens/properties/items/ItemEditorAccess.h"

#include "screens/properties/items/CItemListView.h"

#include "ui/common/interaction/QtText.h"
#include "ui/common/interaction/WindowProfile.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Longest text a cell shows; longer ones end in "...".
constexpr std::size_t kMaxCellText = 255;

// Makes one line of a cell's text: each CR LF pair becomes a space, then a text over the limit is
// cut so that the dots fit within it. A text of 300 bytes keeps its first 252 and ends at 255.
std::string shownText(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
    if (text.size() > kMaxCellText)
        text = text.substr(0, kMaxCellText - 3) + "...";
    return text;
}

} // namespace

// Keeps no rows itself: counts and texts are read from the editor whenever the view asks. After
// the editor's rows change, the view must therefore be told through reset().
class CItemListView::Model : public QAbstractTableModel
{
public:
    Model(pm::ItemEditorAccess &editor, const std::vector<std::string> &titles, QObject *parent)
        : QAbstractTableModel(parent), m_editor(editor), m_titles(titles)
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // A valid parent means a cell, and cells have no children in a flat table.
        return parent.isValid() ? 0 : m_editor.RowCount();
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return pm::toQString(text(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
            || section >= columnCount({}))
            return {};
        return pm::toQString(m_titles[static_cast<std::size_t>(section)]);
    }
    std::string text(int row, int column) const
    {
        if (column < 0 || column >= static_cast<int>(m_titles.size()))
            return {};
        // The column's title is also the key the editor finds the value by, so changing a title
        // changes the lookup.
        return shownText(m_editor.CellText(row, m_titles[static_cast<std::size_t>(column)]));
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    pm::ItemEditorAccess &m_editor;
    const std::vector<std::string> &m_titles;
};

CItemListView::CItemListView(pm::ItemEditorAccess &editor,
                             const std::vector<pm::ItemColumn> &columns,
                             std::string widthSection, QWidget *parent)
    : QTableView(parent), m_editor(editor), m_section(std::move(widthSection))
{
    // The titles must be complete before the model is attached, as the model takes its column
    // count from this list and announces no later additions.
    for (const pm::ItemColumn &column : columns)
        m_titles.emplace_back(column.title);
    m_model = new Model(m_editor, m_titles, this);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const pm::SettingsProfile &profile = pm::windowProfile();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int width = profile.GetProfileInt(m_section, m_titles[i], columns[i].width);
        // A stored width of zero or less would leave the column invisible, so it becomes 100.
        setColumnWidth(static_cast<int>(i), width > 0 ? width : 100);
    }
    // Connected after setModel, which gives the view a new selection model. Both signals are
    // needed, because the focus can move without the selected rows changing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { pullSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { pullSelection(); });
}

CItemListView::~CItemListView()
{
    // Widths are saved under the same section and titles the constructor reads. The base view
    // still exists at this point, so the columns can be asked.
    pm::SettingsProfile &profile = pm::windowProfile();
    for (std::size_t i = 0; i < m_titles.size(); ++i)
        profile.WriteProfileInt(m_section, m_titles[i], columnWidth(static_cast<int>(i)));
}

void CItemListView::Refill()
{
    // While the flag is set, selection signals do not reach the editor, whose selection must
    // survive the reset to be shown again below.
    m_pushing = true;
    m_model->reset();
    m_pushing = false;
    ShowSelection();
}

void CItemListView::ShowSelection()
{
    // Without the flag, clearing the view's selection would pass an empty one to the editor before
    // the loop reads the editor's rows.
    m_pushing = true;
    QItemSelectionModel *selection = selectionModel();
    selection->clearSelection();
    QItemSelection rows;
    // Each row is selected across its full width, for example columns 0 to 2 of three. The ranges
    // are collected first and applied in one step.
    for (int row : m_editor.Selected())
        rows.select(m_model->index(row, 0),
                    m_model->index(row, std::max(0, m_model->columnCount({}) - 1)));
    selection->select(rows, QItemSelectionModel::Select);
    const int focus = m_editor.Focused();
    if (focus >= 0) {
        // NoUpdate moves only the focus; the rows just selected stay selected even if the focused
        // row is not among them.
        selection->setCurrentIndex(m_model->index(focus, 0), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(focus, 0));
    } else {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
    m_pushing = false;
}

std::string CItemListView::CellTextAt(int row, int column) const
{
    return m_model->text(row, column);
}

void CItemListView::pullSelection()
{
    if (m_pushing)
        return;
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    const QModelIndex current = selectionModel()->currentIndex();
    // Sends the whole state, not a change, so it does not matter which of the two signals comes
    // first. A row of -1 means no focus.
    m_editor.Select(rows, current.isValid() ? current.row() : -1);
}

void CItemListView::keyPressEvent(QKeyEvent *event)
{
    // The installed key handler goes first, and a key it takes never reaches the table. Listeners
    // are told in both cases, even if the selection stayed the same.
    if (m_keys && m_keys(event)) {
        event->accept();
        emit selectionTouched();
        return;
    }
    QTableView::keyPressEvent(event);
    emit selectionTouched();
}

void CItemListView::mousePressEvent(QMouseEvent *event)
{
    // The table handles the click first, so the editor already has the new selection when
    // listeners are told.
    QTableView::mousePressEvent(event);
    emit selectionTouched();
}

void CItemListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Editing needs a cell under the pointer and exactly one selected row: a double click on empty
    // space, or with three rows selected, requests nothing.
    if (index.isValid() && m_editor.Selected().size() == 1)
        emit editRequested(index.row());
    emit selectionTouched();
}
