#pragma once

#include "project/storage/CUndo.h"
#include "desktop/common/core/ObjectLists.h"

#include <string>
#include <vector>

namespace pm {

class SettingsProfile;

// What the object list of a settings page is without its window: the rows
// over one object list of the page's data, the columns with their widths in
// the profile, the cell texts asked of the subclass, the row operations, and
// an undo history whose snapshots are the list's archive form. The list is
// never copied; the owner keeps the rows in step when it changes the list
// itself (FillList).
class ObjectListModel : public CUndo
{
public:
    // Longest text a cell shows; longer ones end in "...".
    static constexpr std::size_t kMaxCellText = 255;

    ObjectListModel();
    ~ObjectListModel() override;

    // Headings, left to right: a heading names its column to GetCellText and
    // keys its width in the profile.
    std::vector<std::string> m_ColumnNames;
    // Profile section of the widths; empty: widths are neither read nor written.
    std::string m_WidthSection;
    // Width of each column in pixels; 0 or less stands for 100.
    std::vector<int> m_ColumnWidths;

    // Builds the columns once: the widths (from the profile when a section is
    // set), then the rows. False only the first time, when there are no headings.
    bool InitColumns(const SettingsProfile &profile);
    int GetColumnCount() const { return m_nColumns; }
    bool ColumnsInitialized() const { return m_bColumnsInitialized; }
    // Keeps the columns' widths (by heading) in the section, when one is set.
    void SaveColumnWidths(SettingsProfile &profile, const std::vector<int> &widths) const;

    // Not owned; FillList after attaching.
    void SetObjectList(ObjectListAccess *list) { m_pObjectList = list; }
    ObjectListAccess *GetObjectList() const { return m_pObjectList; }

    void FillList();
    void InsertObject(ArchiveObject *object, int index);
    int DeleteSelected();
    // Removes every entry of the list that holds the record, deletes it once,
    // and drops the rows that showed it.
    void DeleteObject(ArchiveObject *object);
    bool MoveSelectedUp();
    bool MoveSelectedDown();
    // The record of the one selected row; null unless exactly one is selected.
    ArchiveObject *GetSelectedObject() const;
    // The first row both selected and focused; the row count when none is.
    int GetInsertIndex() const;
    void SelectNone();
    void SelectAll();

    // The text the cell shows: the subclass's text with every "\r\n" made
    // one blank, cut to 252 characters and "..." when longer than 255.
    std::string CellText(int row, int column) const;
    // The subclass's text of one cell, the column known by its heading.
    virtual std::string GetCellText(const ArchiveObject *object, int column,
                                    const std::string &heading) const;

    // Ends one change of the list as one step of its own history (an
    // insert, a removal, a move, a record edited in its dialog).
    void RecordChange() { CheckPoint(); }

    ListRows &Rows() { return m_rows; }
    const ListRows &Rows() const { return m_rows; }

protected:
    void Serialize(Archive &ar) override;
    void DeleteContents() override;
    // The rows never point at records the snapshot replaced: they are
    // emptied before and rebuilt after.
    Status RestoreSnapshot(MemoryFile &snapshot) override;

private:
    ObjectListAccess *m_pObjectList = nullptr;
    ListRows m_rows;
    int m_nColumns = 0;
    bool m_bColumnsInitialized = false;
};

} // namespace pm
