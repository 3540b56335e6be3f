// The command lists' rules without a window: keys, menu, cell texts, sort
// directions, stored widths and the clipboard text.

#include "desktop/common/core/CommandLists.h"

#include "foundation/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// Delete stands in the table with and without Ctrl because it deletes either way, while Up and N
// move an entry up with Ctrl and give None without it.
TEST(CommandListKeys, EachKeyGivesItsCommandAndLettersNeedCtrl)
{
    struct Case
    {
        ListKey key;
        bool ctrl;
        ListCommand command;
    };
    const Case cases[] = {
        {ListKey::Space, false, ListCommand::Edit},
        {ListKey::Insert, false, ListCommand::Add},
        {ListKey::Delete, false, ListCommand::Delete},
        {ListKey::Delete, true, ListCommand::Delete},
        {ListKey::Up, true, ListCommand::MoveUp},
        {ListKey::N, true, ListCommand::MoveUp},
        {ListKey::Down, true, ListCommand::MoveDown},
        {ListKey::M, true, ListCommand::MoveDown},
        {ListKey::C, true, ListCommand::Copy},
        {ListKey::X, true, ListCommand::Cut},
        {ListKey::V, true, ListCommand::Paste},
        // Without Ctrl these are the list's own keys or plain letters.
        {ListKey::Up, false, ListCommand::None},
        {ListKey::N, false, ListCommand::None},
        {ListKey::M, false, ListCommand::None},
        {ListKey::C, false, ListCommand::None},
        {ListKey::X, false, ListCommand::None},
        {ListKey::V, false, ListCommand::None},
        {ListKey::Other, true, ListCommand::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commandForKey(c.key, c.ctrl), c.command)
            << static_cast<int>(c.key) << " ctrl " << c.ctrl;
}

// Flattens the menu into names, so that entries, order and separators are compared at once. An
// entry whose command is None is a separator and shows as "-".
std::vector<std::string> menuNames(bool root, bool reorder)
{
    std::vector<std::string> names;
    for (const ListMenuEntry &entry : commandListMenu(root, reorder))
        names.push_back(entry.command == ListCommand::None ? "-" : commandName(entry.command));
    return names;
}

TEST(CommandListMenu, TheFlagsRemoveTheClipboardAndMoveEntries)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(menuNames(true, true),
              (V{"Add", "Edit", "-", "Cut", "Copy", "Paste", "Delete", "-", "Move Up",
                 "Move Down"}));
    // Without the root flag Cut, Copy and Paste go, but the separator before Delete stays.
    EXPECT_EQ(menuNames(false, true),
              (V{"Add", "Edit", "-", "Delete", "-", "Move Up", "Move Down"}));
    // Without reordering the second separator goes together with the two moves, so the menu does
    // not end in a separator.
    EXPECT_EQ(menuNames(true, false), (V{"Add", "Edit", "-", "Cut", "Copy", "Paste", "Delete"}));
    EXPECT_EQ(menuNames(false, false), (V{"Add", "Edit", "-", "Delete"}));
}

TEST(CommandListCells, LongTextsKeep250CharactersAndDots)
{
    EXPECT_EQ(commandListCellText(std::string(250, 'a')), std::string(250, 'a'));
    // The dots come on top of the 250 characters: 251 letters give a text of 253.
    EXPECT_EQ(commandListCellText(std::string(251, 'a')), std::string(250, 'a') + "...");
    const std::string shown = commandListCellText(std::string(260, 'b'));
    EXPECT_EQ(shown.size(), 253u);
    EXPECT_EQ(shown, std::string(250, 'b') + "...");
    // Two-byte characters are counted, and never cut in half.
    std::string umlauts;
    for (int i = 0; i < 260; ++i)
        umlauts += "\xC3\xA4";
    // 260 characters of two bytes are 520 bytes, and the first 250 characters end at byte 500. A
    // limit counted in bytes would stop after 125 characters.
    EXPECT_EQ(commandListCellText(umlauts), umlauts.substr(0, 500) + "...");
    EXPECT_EQ(commandListCellText(""), "");
}

TEST(CommandListSorting, EveryColumnAlternatesFromAscending)
{
    ColumnSortDirections directions;
    // A column that was not sorted yet starts ascending; after that the answer is the opposite of
    // the last direction reported through Sorted. The last call in the loop reports ascending
    // again, so these columns are left with descending as their next direction, which the check of
    // column 19 below relies on.
    for (int column : {0, 15, 16, 19, 200}) {
        EXPECT_TRUE(directions.NextIsAscending(column)) << column;
        directions.Sorted(column, true);
        EXPECT_FALSE(directions.NextIsAscending(column)) << column;
        directions.Sorted(column, false);
        EXPECT_TRUE(directions.NextIsAscending(column)) << column;
        directions.Sorted(column, true);
    }
    // Each column keeps its own direction.
    EXPECT_TRUE(directions.NextIsAscending(1));
    EXPECT_FALSE(directions.NextIsAscending(19));
    // A negative column is harmless.
    directions.Sorted(-1, true);
    // For a real column the answer would now be false, so true shows that the call before it
    // stored nothing.
    EXPECT_TRUE(directions.NextIsAscending(-1));
}

TEST(CommandListWidths, AStoredWidthOf20OrLessYieldsToAWiderColumn)
{
    struct Case
    {
        int stored;
        int current;
        int expected;
    };
    // The limit is the stored width: 21 wins over a current 75, while 20 gives way to it. Where
    // the current column is narrower, as in 20 against 10, even a small stored width is used.
    const Case cases[] = {
        {120, 50, 120}, {120, 300, 120}, {20, 75, 75}, {5, 75, 75},
        {20, 10, 20},   {21, 75, 21},    {0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(restoredColumnWidth(c.stored, c.current), c.expected)
            << c.stored << " " << c.current;
    EXPECT_EQ(columnWidthKey(0), "0");
    EXPECT_EQ(columnWidthKey(12), "12");
}

TEST(CommandListClipboard, RowsTravelUnderTheListsRoot)
{
    const std::string text = makeListClipboardText("KIND", [](CXmlDocument &doc) {
        doc.AddChildElement("Path", "a.png");
        doc.AddChildElement("Path", "b & c.png");
        return true;
    });
    ASSERT_FALSE(text.empty());
    std::vector<std::string> read;
    // The reader is called once with the document and walks the rows itself. The name with "&"
    // shows that characters special to XML come back as they were written.
    EXPECT_TRUE(readListClipboardText(text, "KIND", [&](CXmlDocument &doc) {
        while (doc.FindNextChildElement("Path"))
            read.push_back(doc.GetChildText());
        return true;
    }));
    EXPECT_EQ(read, (std::vector<std::string>{"a.png", "b & c.png"}));

    // Another root, damaged text and a refusing writer give nothing.
    int calls = 0;
    // This callback returns true whenever it runs, so a false result below comes from the reader's
    // own checks, and the count of 0 proves that it was not called.
    auto count = [&](CXmlDocument &) { return ++calls > 0; };
    EXPECT_FALSE(readListClipboardText(text, "OTHER", count));
    EXPECT_FALSE(readListClipboardText("<KIND><Path>", "KIND", count));
    EXPECT_FALSE(readListClipboardText("", "KIND", count));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(makeListClipboardText("KIND", [](CXmlDocument &) { return false; }), "");
    // An empty root name gives no text, even though the writer agrees.
    EXPECT_EQ(makeListClipboardText("", [](CXmlDocument &) { return true; }), "");
}

} // namespace
