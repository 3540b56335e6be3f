/*
 * Checks the rules behind the lists, the check boxes and the file filters on plain data, without a
 * window. The fixture owns the records in a vector, and the model reaches them through an access
 * object that refers to that vector. A test edits through the model and then compares short
 * strings made from the vector, from the rows and from the selection, so that the three cannot
 * drift apart unnoticed. A test that changes the vector directly has to call FillList before it
 * looks at the rows. Most rules are given as tables whose rows carry the input and the expected
 * result.
 */
#include "desktop/common/core/CheckBoxStates.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/core/ObjectListModel.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A record of a list under test: a name, and a count of the records deleted.
class Item : public pm::ArchiveObject
{
public:
    explicit Item(std::string name = {}) : m_name(std::move(name)) {}
    // Counts the end of any Item, whichever list or test it belonged to, so a test sets the count
    // to 0 just before the deletion it measures.
    ~Item() override { ++s_deleted; }

    static const pm::ArchiveClass &archiveClass()
    {
        static const pm::ArchiveClass cls("CObjectListTestItem", 1, true,
                                          pm::ArchiveClass::factoryOf<Item>);
        return cls;
    }
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override
    {
        // The name is the whole stored state, so a copy made through an archive is equal to its
        // source in content but is an object of its own.
        if (ar.isStoring())
            ar << m_name;
        else
            ar >> m_name;
    }

    std::string m_name;
    static inline int s_deleted = 0;
};

// Shows the name in "Name" and the name three times in "Long".
class ItemRows : public pm::ObjectListModel
{
public:
    std::string GetCellText(const pm::ArchiveObject *object, int,
                            const std::string &heading) const override
    {
        // The cast is unchecked: the model may be given nothing but Item records.
        const auto &name = static_cast<const Item *>(object)->m_name;
        if (heading == "Name")
            return name;
        // Tripling lets a short name reach the length limit: a name of 85 characters gives 255,
        // one of 100 gives 300.
        if (heading == "Long")
            return name + name + name;
        return {};
    }
};

struct ListFixture
{
    // Builds the columns, attaches the list and fills the rows, in that order. The history is
    // emptied and given one checkpoint last, so the filled list is the earliest state an undo can
    // reach.
    explicit ListFixture(std::vector<std::string> names)
    {
        for (auto &name : names)
            items.push_back(std::make_unique<Item>(name));
        rows.m_ColumnNames = {"Name", "Long", "Other"};
        EXPECT_TRUE(rows.InitColumns(profile));
        rows.SetObjectList(&access);
        rows.FillList();
        rows.ClearUndoList();
        rows.RecordChange();
    }
    std::string order() const
    {
        std::string text;
        for (const auto &item : items)
            text += item->m_name;
        return text;
    }
    std::string shown() const
    {
        std::string text;
        for (int row = 0; row < rows.Rows().count(); ++row)
            text += rows.CellText(row, 0);
        return text;
    }
    // Writes one character per row. The focus shows on a selected row alone: a row that is focused
    // but not selected reads ".", like an untouched one.
    std::string selection() const
    {
        std::string text;
        for (int row = 0; row < rows.Rows().count(); ++row)
            text += rows.Rows().isSelected(row) ? (rows.Rows().isFocused(row) ? "F" : "s") : ".";
        return text;
    }
    // Selection and focus are set apart from each other, so a test can select a row without
    // focusing it; -1 focuses none. The focus comes last, after the old selection has been
    // cleared.
    void select(std::vector<int> selected, int focused = -1)
    {
        rows.SelectNone();
        for (int row : selected)
            rows.Rows().setSelected(row, true);
        rows.Rows().setFocused(focused);
    }

    pm::IniSettingsProfile profile;
    std::vector<std::unique_ptr<Item>> items;
    // Refers to the vector above, and the model below keeps this object's address. The order of
    // the members makes the model go first and the records last, and a fixture must not be moved
    // while it is in use.
    pm::ObjectListOf<Item> access{items};
    ItemRows rows;
};

TEST(ObjectListModel, RowOperationsKeepRowsListAndSelectionInStep)
{
    struct Case
    {
        const char *why;
        std::vector<int> selected;
        int focused;
        // A plain function pointer is enough because the lambdas capture nothing. The moves turn
        // their bool into an int, so that they share the result column with the number of rows
        // deleted.
        int (*operation)(pm::ObjectListModel &);
        int result;
        const char *order;      // the list afterwards
        const char *selection;  // "F" selected and focused, "s" selected, "." neither
    };
    const auto del = [](pm::ObjectListModel &m) { return m.DeleteSelected(); };
    const auto up = [](pm::ObjectListModel &m) { return int(m.MoveSelectedUp()); };
    const auto down = [](pm::ObjectListModel &m) { return int(m.MoveSelectedDown()); };
    // After a deletion the selection goes to the row now at the first deleted index, or to the new
    // last row if that index is gone: without rows 3 and 4, "abcde" becomes "abc" and row 2 is
    // selected. Deleting with nothing selected returns 0 but still selects the first row, while a
    // move with nothing selected leaves the selection empty.
    const Case cases[] = {
        {"nothing selected: nothing deleted, the first row selected", {}, -1, del, 0, "abcde",
         "F...."},
        {"the last two deleted: the new last row selected", {3, 4}, 3, del, 2, "abc", "..F"},
        {"a middle row deleted: its successor takes its place", {1}, 1, del, 1, "acde", ".F.."},
        {"two apart deleted", {0, 2}, 0, del, 2, "bde", "F.."},
        {"moved up", {2}, 2, up, 1, "acbde", ".F..."},
        {"the first row does not move up", {0}, 0, up, 0, "abcde", "F...."},
        {"two selected do not move", {1, 2}, 1, up, 0, "abcde", ".Fs.."},
        {"nothing selected does not move", {}, -1, down, 0, "abcde", "....."},
        {"moved down", {3}, 3, down, 1, "abced", "....F"},
        {"the last row does not move down", {4}, 4, down, 0, "abcde", "....F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A new list for each case, so that no case sees the edits of the one before.
        ListFixture f({"a", "b", "c", "d", "e"});
        f.select(c.selected, c.focused);
        EXPECT_EQ(c.operation(f.rows), c.result);
        EXPECT_EQ(f.order(), c.order);
        EXPECT_EQ(f.shown(), c.order) << "the rows follow the list";
        EXPECT_EQ(f.selection(), c.selection);
    }
}

TEST(ObjectListModel, CellTextsJoinLinesAndEndLongTextsInDots)
{
    struct Case
    {
        const char *why;
        std::string name;
        int column;
        std::string shown;
    };
    const std::string hundred(100, 'x');
    // A cell holds at most 255 characters. Longer texts keep 252 and get three dots: 300 become
    // 252 + 3, while 85 tripled is exactly 255 and stays whole. The accented letter takes two
    // bytes but counts once: the name has 101 characters, so the 252 kept are 101 + 101 + 50, and
    // a count of bytes would cut earlier.
    const Case cases[] = {
        {"a line break between two words is one blank", "one\r\ntwo", 0, "one two"},
        {"a lone return or line feed stays", "a\rb\nc", 0, "a\rb\nc"},
        {"300 characters: 252 and dots", hundred, 1, std::string(252, 'x') + "..."},
        {"255 characters stay whole", std::string(85, 'y'), 1, std::string(255, 'y')},
        {"characters, not bytes, are counted", std::string(100, 'a') + "\xC3\xA9", 1,
         (std::string(100, 'a') + "\xC3\xA9") + (std::string(100, 'a') + "\xC3\xA9")
             + std::string(50, 'a') + "..."},
        {"a heading the list does not know is empty", "z", 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ListFixture f({c.name});
        EXPECT_EQ(f.rows.CellText(0, c.column), c.shown);
    }
    ListFixture f({"a"});
    // The list has one row and three columns, so row 1 and column 3 are the first ones outside it.
    // Both give an empty text instead of failing.
    EXPECT_EQ(f.rows.CellText(1, 0), "") << "no such row";
    EXPECT_EQ(f.rows.CellText(0, 3), "") << "no such column";
}

// Puts one record into the list under two owners, which would delete it twice if both were
// destroyed. The model has to find the second entry, release one of the two and take both rows
// away.
TEST(ObjectListModel, ARecordListedTwiceIsDeletedOnce)
{
    ListFixture f({"a", "b"});
    Item *twice = f.items[0].get();
    // The same record in a second entry (the list must let go of one of them).
    f.items.push_back(std::unique_ptr<Item>(twice));
    f.rows.FillList();
    // The entry was pushed into the vector directly; this makes sure that the rows show it before
    // the deletion is tried.
    ASSERT_EQ(f.shown(), "aba");
    Item::s_deleted = 0;
    f.select({0}, 0);
    // Only row 0 is selected, yet row 2 goes as well because it shows the same record: "aba"
    // becomes "b". Two rows are reported although a single object was deleted.
    EXPECT_EQ(f.rows.DeleteSelected(), 2) << "both rows of the record go";
    EXPECT_EQ(Item::s_deleted, 1);
    EXPECT_EQ(f.order(), "b");
    EXPECT_EQ(f.shown(), "b");
    EXPECT_EQ(f.selection(), "F");

    f.items.push_back(std::make_unique<Item>("c"));
    // Makes a second owner of c, so the list is now b, c, c. DeleteListObjects has to empty three
    // entries with two deletions.
    f.items.push_back(std::unique_ptr<Item>(f.items.back().get()));
    f.rows.FillList();
    Item::s_deleted = 0;
    pm::DeleteListObjects(f.access);
    EXPECT_EQ(Item::s_deleted, 2) << "b once and c once";
    EXPECT_TRUE(f.items.empty());
}

// GetSelectedObject gives a record when exactly one row is selected and null for none or several.
// GetInsertIndex wants a row that is both selected and focused, and otherwise gives the end of the
// list, which is 3 here.
TEST(ObjectListModel, SelectionQueriesAndInsertIndex)
{
    ListFixture f({"a", "b", "c"});
    EXPECT_EQ(f.rows.GetSelectedObject(), nullptr) << "nothing selected";
    EXPECT_EQ(f.rows.GetInsertIndex(), 3) << "nothing selected: the end";
    f.select({1}, -1);
    EXPECT_EQ(f.rows.GetSelectedObject(), f.items[1].get());
    EXPECT_EQ(f.rows.GetInsertIndex(), 3) << "selected but not focused";
    f.select({1, 2}, 2);
    EXPECT_EQ(f.rows.GetSelectedObject(), nullptr) << "two selected";
    EXPECT_EQ(f.rows.GetInsertIndex(), 2);
    f.rows.SelectAll();
    EXPECT_EQ(f.selection(), "ssF") << "the focus stays";
    f.rows.SelectNone();
    EXPECT_EQ(f.selection(), "...");
    EXPECT_EQ(pm::SelectListItemByData(f.rows.Rows(), f.items[2].get()), 2);
    // Row 2 had the focus after SelectAll but reads "s" and not "F" here: the focus is gone by
    // now, and selecting by record does not set it.
    EXPECT_EQ(f.selection(), "..s");
}

TEST(ObjectListModel, ColumnsAreBuiltOnceWithWidthsFromTheProfile)
{
    pm::IniSettingsProfile profile;
    profile.WriteProfileInt("Section", "B", 250);
    ItemRows rows;
    rows.m_ColumnNames = {"A", "B", "C"};
    // Shorter than the headings on purpose. A asks for 0 and gets 100, B asks for 80 but the
    // profile has 250, and C has no entry and gets 100; the vector is filled up to three widths.
    rows.m_ColumnWidths = {0, 80};
    rows.m_WidthSection = "Section";
    EXPECT_TRUE(rows.InitColumns(profile));
    EXPECT_EQ(rows.m_ColumnWidths, (std::vector<int>{100, 250, 100}))
        << "0 and a missing width give 100; the profile's width wins";
    EXPECT_EQ(rows.GetColumnCount(), 3);
    rows.m_ColumnNames.push_back("D");
    EXPECT_TRUE(rows.InitColumns(profile));
    // The fourth heading came after the columns were built, so it gets none, although the call
    // still returns true.
    EXPECT_EQ(rows.GetColumnCount(), 3) << "a second call builds nothing";
    rows.SaveColumnWidths(profile, {10, 20, 30});
    EXPECT_EQ(profile.GetProfileInt("Section", "C", 0), 30);

    ItemRows none;
    // The first call fails for want of headings, but it counts as the one that builds: the second
    // returns true with no column made. A true result therefore does not mean that there are
    // columns.
    EXPECT_FALSE(none.InitColumns(profile)) << "no headings";
    EXPECT_TRUE(none.InitColumns(profile));
    EXPECT_EQ(none.GetColumnCount(), 0);

    ItemRows unsaved;
    unsaved.m_ColumnNames = {"A"};
    EXPECT_TRUE(unsaved.InitColumns(profile));
    unsaved.SaveColumnWidths(profile, {77});
    // The default of -1 comes back, so the width 77 was not stored under this heading.
    EXPECT_EQ(profile.GetProfileInt("", "A", -1), -1) << "no section: nothing written";

    unsaved.FillList();
    EXPECT_EQ(unsaved.Rows().count(), 0) << "no list attached: nothing";
}

// Two recorded edits lead from abc to bc to cb. With the starting checkpoint that makes three
// states, so two undos succeed and the third has nowhere to go.
TEST(ObjectListModel, TheListsOwnHistoryUndoesAndRedoesEdits)
{
    ListFixture f({"a", "b", "c"});
    f.select({0}, 0);
    f.rows.DeleteSelected();
    f.rows.RecordChange();
    f.select({1}, 1);
    f.rows.MoveSelectedUp();
    f.rows.RecordChange();
    EXPECT_EQ(f.order(), "cb");

    ASSERT_TRUE(f.rows.Undo());
    EXPECT_EQ(f.order(), "bc");
    EXPECT_EQ(f.shown(), "bc") << "the rows are filled again";
    ASSERT_TRUE(f.rows.Undo());
    EXPECT_EQ(f.order(), "abc");
    EXPECT_FALSE(f.rows.Undo()) << "the first checkpoint is the start";
    ASSERT_TRUE(f.rows.Redo());
    ASSERT_TRUE(f.rows.Redo());
    EXPECT_EQ(f.order(), "cb");
    EXPECT_EQ(f.shown(), "cb");
    // Two edits were recorded, so the 25 is not a count of the steps taken.
    EXPECT_EQ(f.rows.GetUndoLevels(), 25);
}

// The copy replaces what the destination held: "old" is gone and the size is 2, not 3. The records
// are new objects, so either list can be changed or deleted without touching the other.
TEST(ObjectLists, CopyBySerializationMakesDeepCopies)
{
    std::vector<std::unique_ptr<Item>> source;
    source.push_back(std::make_unique<Item>("one"));
    source.push_back(std::make_unique<Item>("two"));
    std::vector<std::unique_ptr<Item>> destination;
    destination.push_back(std::make_unique<Item>("old"));
    pm::ObjectListOf<Item> from(source);
    pm::ObjectListOf<Item> to(destination);
    EXPECT_TRUE(pm::CopyObjectListBySerialization(&from, &to).ok());
    ASSERT_EQ(destination.size(), 2u);
    EXPECT_EQ(destination[1]->m_name, "two");
    EXPECT_NE(destination[1].get(), source[1].get());
    // A null source counts as success and leaves the destination alone; it does not empty it.
    EXPECT_TRUE(pm::CopyObjectListBySerialization(nullptr, &to).ok());
    EXPECT_EQ(destination.size(), 2u) << "no source: nothing happens";
}

// Both functions get the same starting state: the click is not applied to the inserted result.
// State 0 in a three-state tree shows the difference: it is inserted as 1 but clicked to 4, while
// a box already in state 1 is clicked to 2.
TEST(CheckBoxStates, InsertAndClickFollowTheCycles)
{
    struct Case
    {
        int state;
        bool triState;
        int inserted;
        int clicked;
    };
    // The last case of either kind lies outside 0 to 4. In a two-state tree 7 is treated like 1,
    // so it is inserted as 1 and clicked to 2; in a three-state tree 9 gives 4 both times.
    const Case cases[] = {
        {0, false, 1, 2},  {1, false, 1, 2}, {2, false, 2, 1}, {3, false, 3, 2},
        {4, false, 1, 2},  {7, false, 1, 2}, {0, true, 1, 4},  {1, true, 1, 2},
        {2, true, 2, 4},   {3, true, 3, 2},  {4, true, 4, 1},  {9, true, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << (c.triState ? " three" : " two"));
        EXPECT_EQ(pm::checkBoxInsertState(c.state, c.triState), c.inserted);
        EXPECT_EQ(pm::checkBoxClickState(c.state, c.triState), c.clicked);
    }
}

// Bars at a line's end are dropped before the lines are joined with one bar, and two bars close
// the whole: "A|*.a||" and "B|*.b|C|*.c" give "A|*.a|B|*.b|C|*.c||". Without a usable line the
// result is empty and not a bare "||", so a caller can tell that there is no filter.
TEST(FileFilters, TheFilterFileLinesAreJoinedAndEndInTwoBars)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::string text;
        const char *why;
    };
    const Case cases[] = {
        {{"Text|*.txt", "Images|*.bmp;*.png|"}, "Text|*.txt|Images|*.bmp;*.png||",
         "one pair without and one with a trailing bar"},
        {{"A|*.a||", "", "B|*.b|C|*.c"}, "A|*.a|B|*.b|C|*.c||",
         "empty lines are left out, bars at a line's end become one"},
        {{"Text|*.txt\r"}, "Text|*.txt||", "a line's return is not part of it"},
        {{}, "", "no line: the built-in filter stays"},
        {{"", "\r"}, "", "only empty lines: the built-in filter stays"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pm::joinFilterFileLines(c.lines), c.text) << c.why;
}

} // namespace
