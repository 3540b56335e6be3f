/*
 * Keeps the rows of a settings page's object list in step with the records, which the model points
 * at but does not own. The headings, the width section and the object list are set first;
 * InitColumns then reads the widths and fills the rows. Row operations change the list and the
 * rows together through the shared list helpers, and most do nothing without a list. For undo, the
 * model supplies the list's archive form and rebuilds its rows after a restore.
 */
#include "desktop/common/core/ObjectListModel.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CBWStringSearchReplace.h"
#include "foundation/text/TextCodec.h"
#include "platform/MemoryFile.h"

namespace pm {

namespace {

constexpr int kDefaultWidth = 100;

} // namespace

ObjectListModel::ObjectListModel() : CUndo(25, 32768) {}

ObjectListModel::~ObjectListModel() = default;

bool ObjectListModel::InitColumns(const SettingsProfile &profile)
{
    if (m_bColumnsInitialized)
        return true;
    // Set before the headings are looked at, so the columns are built on the first call only;
    // headings and section must be in place by then.
    m_bColumnsInitialized = true;
    if (m_ColumnNames.empty())
        return false;
    m_ColumnWidths.resize(m_ColumnNames.size(), 0);
    for (std::size_t i = 0; i < m_ColumnNames.size(); ++i) {
        // A width set beforehand serves as the default for the profile lookup; without a section
        // it is used as it is.
        int width = m_ColumnWidths[i] > 0 ? m_ColumnWidths[i] : kDefaultWidth;
        if (!m_WidthSection.empty())
            width = profile.GetProfileInt(m_WidthSection, m_ColumnNames[i], width);
        m_ColumnWidths[i] = width;
    }
    m_nColumns = static_cast<int>(m_ColumnNames.size());
    FillList();
    return true;
}

void ObjectListModel::SaveColumnWidths(SettingsProfile &profile,
                                       const std::vector<int> &widths) const
{
    if (m_WidthSection.empty())
        return;
    // Bounded by both counts, so a shorter `widths` leaves the other columns' stored values alone.
    // Before InitColumns the column count is 0 and nothing is written.
    for (int i = 0; i < m_nColumns && i < static_cast<int>(widths.size()); ++i)
        profile.WriteProfileInt(m_WidthSection, m_ColumnNames[i], widths[i]);
}

void ObjectListModel::FillList()
{
    if (m_pObjectList == nullptr)
        return;
    FillListFromObjects(m_rows, *m_pObjectList);
}

void ObjectListModel::InsertObject(ArchiveObject *object, int index)
{
    if (object != nullptr)
        InsertCallbackListItem(m_rows, object, index);
}

int ObjectListModel::DeleteSelected()
{
    if (m_pObjectList == nullptr)
        return 0;
    return DeleteSelectedListItems(m_rows, *m_pObjectList);
}

void ObjectListModel::DeleteObject(ArchiveObject *object)
{
    if (m_pObjectList == nullptr || object == nullptr)
        return;
    RemoveListObject(*m_pObjectList, object);
    // Runs from the last row up, since erasing a row shifts only those below it. The record is
    // gone by now; only its address is compared.
    for (int row = m_rows.count() - 1; row >= 0; --row) {
        if (m_rows.data(row) == object)
            m_rows.erase(row);
    }
}

bool ObjectListModel::MoveSelectedUp()
{
    return m_pObjectList != nullptr && MoveSelectedListItemUp(m_rows, *m_pObjectList);
}

bool ObjectListModel::MoveSelectedDown()
{
    return m_pObjectList != nullptr && MoveSelectedListItemDown(m_rows, *m_pObjectList);
}

ArchiveObject *ObjectListModel::GetSelectedObject() const
{
    return m_rows.selectedCount() == 1 ? m_rows.data(m_rows.firstSelected()) : nullptr;
}

int ObjectListModel::GetInsertIndex() const
{
    for (int row = 0; row < m_rows.count(); ++row) {
        if (m_rows.isSelected(row) && m_rows.isFocused(row))
            return row;
    }
    // One past the last row, so that inserting there appends.
    return m_rows.count();
}

void ObjectListModel::SelectNone()
{
    DeselectAllListItems(m_rows);
}

void ObjectListModel::SelectAll()
{
    for (int row = 0; row < m_rows.count(); ++row)
        m_rows.setSelected(row, true);
}

std::string ObjectListModel::CellText(int row, int column) const
{
    const ArchiveObject *object = m_rows.data(row);
    if (object == nullptr || column < 0 || column >= static_cast<int>(m_ColumnNames.size()))
        return {};
    // Line breaks are replaced before the length is taken, so the limit applies to the text as
    // shown.
    std::string text = CBWStringSearchReplace::ReplaceAll(
            GetCellText(object, column, m_ColumnNames[column]), "\r\n", " ", true);
    // A text of 255 characters stays whole; one of 300 becomes its first 252 and "...". The cut is
    // found by characters, so it does not split a UTF-8 sequence.
    if (utf8Length(text) > kMaxCellText) {
        text.resize(utf8PrefixLength(text, kMaxCellText - 3));
        text += "...";
    }
    return text;
}

std::string ObjectListModel::GetCellText(const ArchiveObject *, int, const std::string &) const
{
    return {};
}

void ObjectListModel::Serialize(Archive &ar)
{
    if (m_pObjectList != nullptr)
        m_pObjectList->serialize(ar);
}

// Deletes the records but leaves the rows, which would then point at deleted ones; whoever calls
// this must clear or refill them.
void ObjectListModel::DeleteContents()
{
    if (m_pObjectList != nullptr)
        DeleteListObjects(*m_pObjectList);
}

Status ObjectListModel::RestoreSnapshot(MemoryFile &snapshot)
{
    m_rows.clear();
    Status status = CUndo::RestoreSnapshot(snapshot);
    // Runs whether or not the restore succeeded, so the rows show what the list now holds.
    FillList();
    return status;
}

} // namespace pm
