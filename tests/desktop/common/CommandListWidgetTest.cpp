// The command list base as a dialog meets it, through a small list of names:
// its keys, its context menu and the flags that trim it, the clipboard's
// root, long cells, header sorting on any column and the stored widths.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/common/lists/CManagerListCtrlBase.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Clipboard.h"
#include "desktop/common/interaction/QtText.h"

#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list of names in as many columns as asked; every column shows the
// name, the column number and the row. It records the commands it gets.
class NamesList : public CManagerListCtrlBase
{
public:
    // InitList has to run here and not in the base's constructor, where the overrides of this
    // class would not be reached yet. The column count, the clipboard root and the profile section
    // are set before it, as the columns and their stored widths depend on them.
    explicit NamesList(int columns, std::string root = {}) : m_columns(columns)
    {
        m_ClipboardRoot = std::move(root);
        m_bTextByRow = true;
        SetWidthProfileSection("NamesListColumns");
        InitList();
    }

    void add(std::string name)
    {
        // The list gets a bare pointer as the row's data. Each name has its own allocation, so the
        // pointer stays valid when the vector grows; the names of deleted rows are kept as well.
        m_names.push_back(std::make_unique<std::string>(std::move(name)));
        // A row of -1 appends.
        InsertListItem(m_names.back().get(), -1);
    }
    std::string nameAt(int row) const { return *static_cast<std::string *>(GetItemData(row)); }

    void InitColumns() override
    {
        for (int i = 0; i < m_columns; ++i)
            InsertColumn(i, "Column " + std::to_string(i), 60);
    }
    void RefillList() override {}
    std::string GetRowItemText(int, int column, void *data) override
    {
        const auto &name = *static_cast<std::string *>(data);
        // The name "b" gives "b" in column 0 and "b/2" in column 2.
        return column == 0 ? name : name + "/" + std::to_string(column);
    }
    int CompareAscending(int column, void *a, void *b) override
    {
        // The column is recorded but does not affect the order, which is by name in all columns.
        // One sort can record many comparisons, so the tests look at the first.
        commands.push_back("asc " + std::to_string(column));
        return static_cast<std::string *>(a)->compare(*static_cast<std::string *>(b));
    }
    int CompareDescending(int column, void *a, void *b) override
    {
        commands.push_back("desc " + std::to_string(column));
        return static_cast<std::string *>(b)->compare(*static_cast<std::string *>(a));
    }
    bool AddItem() override
    {
        commands.push_back("add");
        return true;
    }
    bool EditItem() override
    {
        commands.push_back("edit");
        return true;
    }
    bool MoveItemUp() override
    {
        // Records what the list allows but moves nothing, so the selected row is still the same
        // for the next key.
        commands.push_back(CanMoveUp() ? "up" : "up refused");
        return true;
    }
    bool MoveItemDown() override
    {
        commands.push_back(CanMoveDown() ? "down" : "down refused");
        return true;
    }
    bool DeleteListItem(int row) override
    {
        // Recorded before the base removes the row, so the number is the one the row had at that
        // moment.
        commands.push_back("delete " + std::to_string(row));
        return CManagerListCtrlBase::DeleteListItem(row);
    }
    bool WriteSelectionToXml(CXmlDocument &doc) override
    {
        // One Name element for each selected row; ReadFromXml reads the same elements back and
        // appends them, so pasted rows land at the end.
        for (int row : GetSelectedRows())
            doc.AddChildElement("Name", nameAt(row));
        return true;
    }
    bool ReadFromXml(CXmlDocument &doc) override
    {
        while (doc.FindNextChildElement("Name"))
            add(doc.GetChildText());
        return true;
    }

    std::vector<std::string> commands;

private:
    int m_columns;
    std::vector<std::unique_ptr<std::string>> m_names;
};

// Gives the lists a profile and a clipboard of their own. Each test declares it before its list,
// so both are still in place when the list is destroyed. Within it, a replacement comes after the
// object it refers to for the same reason.
struct ListFixture
{
    ListFixture() { EXPECT_NE(pm::test::testApplication(), nullptr); }
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> profileInUse{profile};
    pm::MemoryClipboard clipboard;
    pm::ScopedClipboard clipboardInUse{clipboard};
};

// The menu's entries as "name" or "name (off)", mnemonics and keys dropped.
std::vector<std::string> menuOf(NamesList &list)
{
    std::vector<std::string> entries;
    const std::unique_ptr<QMenu> menu = list.CreateContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries.push_back("-");
            continue;
        }
        // A shortcut follows the name after a tab, so just the part before the tab is kept.
        QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
        entries.push_back(pm::toUtf8(text) + (action->isEnabled() ? "" : " (off)"));
    }
    return entries;
}

TEST(CommandListBase, TheKeysReachTheirCommandsAndPlainLettersDoNot)
{
    ListFixture fixture;
    NamesList list(2, "NAMES");
    list.EnableReordering(true);
    for (const char *name : {"a", "b", "c"})
        list.add(name);
    list.show();
    list.setFocus();
    // Watches from here on, so what filling and showing the list may have sent is not in the
    // count.
    QSignalSpy notices(&list, &CManagerListCtrlBase::commandListNotify);

    // The middle of three rows, where moves in both directions are allowed.
    list.SelectRow(1);
    pm::test::pressKey(list, Qt::Key_Insert);
    pm::test::pressKey(list, Qt::Key_Space);
    pm::test::pressKey(list, Qt::Key_N, Qt::ControlModifier);
    pm::test::pressKey(list, Qt::Key_Up, Qt::ControlModifier);
    pm::test::pressKey(list, Qt::Key_M, Qt::ControlModifier);
    pm::test::pressKey(list, Qt::Key_Down, Qt::ControlModifier);
    pm::test::pressKey(list, Qt::Key_N);
    pm::test::pressKey(list, Qt::Key_M);
    // Insert and Space give "add" and "edit", Ctrl+N and Ctrl+Up both move up, Ctrl+M and
    // Ctrl+Down both move down. The plain N and M at the end add nothing.
    EXPECT_EQ(list.commands, (std::vector<std::string>{"add", "edit", "up", "up", "down",
                                                       "down"}));
    // Every key pressed tells the owner, handled or not: the eight keys and
    // the Ctrl key of the four combinations.
    EXPECT_EQ(notices.count(), 12);

    // On the first row Move Up is refused by its own test.
    list.commands.clear();
    list.SelectRow(0);
    pm::test::pressKey(list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(list.commands, (std::vector<std::string>{"up refused"}));

    // Copy, then Cut, then Paste through the keys: the rows go and come back.
    list.SelectRow(0);
    // The false keeps row 0 selected, so rows 0 and 2 are copied together.
    list.SelectRow(2, false);
    pm::test::pressKey(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(fixture.clipboard.text().find("<NAMES>"), std::string::npos);
    list.commands.clear();
    pm::test::pressKey(list, Qt::Key_X, Qt::ControlModifier);
    // Deleted from the highest row down.
    EXPECT_EQ(list.commands, (std::vector<std::string>{"delete 2", "delete 0"}));
    ASSERT_EQ(list.GetItemCount(), 1);
    pm::test::pressKey(list, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(list.GetItemCount(), 3);
    // Cutting left "b" alone in row 0; "a" and "c" come back after it, in their old order.
    EXPECT_EQ(list.nameAt(1), "a");
    EXPECT_EQ(list.nameAt(2), "c");
    list.SelectRow(0);
    pm::test::pressKey(list, Qt::Key_Delete);
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST(CommandListBase, TheContextMenuFollowsTheFlagsAndAForeignRootDisablesPaste)
{
    ListFixture fixture;
    using V = std::vector<std::string>;
    {
        NamesList list(1);
        list.add("a");
        list.show();
        list.setFocus();
        // No clipboard root, no reordering: no Cut, Copy, Paste or moves, and
        // the keys do nothing.
        EXPECT_EQ(menuOf(list), (V{"Add", "Edit (off)", "-", "Delete (off)"}));
        // With a row selected, the missing clipboard root is what keeps Ctrl+C and Ctrl+X from
        // doing anything.
        list.SelectRow(0);
        pm::test::pressKey(list, Qt::Key_C, Qt::ControlModifier);
        pm::test::pressKey(list, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(fixture.clipboard.text(), "");
        EXPECT_EQ(list.GetItemCount(), 1);
    }
    NamesList list(1, "NAMES");
    list.EnableReordering(true);
    list.add("a");
    list.add("b");
    list.show();
    list.setFocus();
    list.SelectRow(1);
    fixture.clipboard.setText("<OTHER_ROOT><Name>x</Name></OTHER_ROOT>");
    // Row 1 is the last of two, so Move Up is on and Move Down off. The clipboard does hold XML,
    // but its root is not NAMES, so Paste is off.
    EXPECT_EQ(menuOf(list), (V{"Add", "Edit", "-", "Cut", "Copy", "Paste (off)", "Delete", "-",
                               "Move Up", "Move Down (off)"}));
    // The key has to obey the same test as the menu entry.
    pm::test::pressKey(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list.GetItemCount(), 2);

    fixture.clipboard.setText("<NAMES><Name>x</Name></NAMES>");
    EXPECT_EQ(menuOf(list), (V{"Add", "Edit", "-", "Cut", "Copy", "Paste", "Delete", "-",
                               "Move Up", "Move Down (off)"}));
    // The menu's entries run their commands.
    const std::unique_ptr<QMenu> menu = list.CreateContextMenu();
    for (QAction *action : menu->actions()) {
        // The texts still have their mnemonics here, unlike those from menuOf, hence the
        // ampersand.
        if (action->text().startsWith(QStringLiteral("&Paste")))
            action->trigger();
    }
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.nameAt(2), "x");
}

TEST(CommandListBase, LongCellsAreCutAndHeadersSortEveryColumnInTurn)
{
    ListFixture fixture;
    NamesList list(25);
    list.add(std::string(260, 'z'));
    // Of 260 letters 250 are shown, followed by three dots. The row's data keeps the full name,
    // which the size checks below use to recognise this row.
    EXPECT_EQ(list.GetDisplayText(0, 0), std::string(250, 'z') + "...");
    EXPECT_EQ(pm::toUtf8(list.model()->index(0, 0).data().toString()),
              std::string(250, 'z') + "...");
    list.add("b");
    list.add("m");

    // Sorting is off until enabled.
    QHeaderView *header = list.horizontalHeader();
    // The signal is sent directly, so the test needs no visible header and can reach columns far
    // to the right.
    emit header->sectionClicked(0);
    EXPECT_TRUE(list.commands.empty());
    EXPECT_EQ(list.nameAt(0).size(), 260u);

    list.EnableSorting(true);
    // Clears the commands first, so the first one left tells the direction of this click; an empty
    // text means that nothing was sorted.
    auto clickHeader = [&](int column) {
        list.commands.clear();
        emit header->sectionClicked(column);
        return list.commands.empty() ? std::string() : list.commands.front();
    };
    EXPECT_EQ(clickHeader(19), "asc 19");
    EXPECT_EQ(list.nameAt(0), "b");
    EXPECT_EQ(clickHeader(19), "desc 19");
    EXPECT_EQ(list.nameAt(0).size(), 260u);
    EXPECT_EQ(clickHeader(19), "asc 19");
    // Another column starts ascending; the 20th kept its own direction.
    EXPECT_EQ(clickHeader(24), "asc 24");
    // The last sort by column 19 was ascending, so this one is descending although column 24 came
    // in between. A single direction shared by the columns would fail here.
    EXPECT_EQ(clickHeader(19), "desc 19");
}

TEST(CommandListBase, WidthsAreKeptUnderTheColumnNumbers)
{
    ListFixture fixture;
    // The section is the one NamesList sets, and the key is the column number as text. Both are
    // written before the list exists, because it reads them while it is built.
    fixture.profile.WriteProfileInt("NamesListColumns", "0", 140);
    fixture.profile.WriteProfileInt("NamesListColumns", "1", 12);
    {
        NamesList list(3);
        // A stored 12 yields to the column's own 60; no value is 20, which
        // yields too.
        EXPECT_EQ(list.horizontalHeader()->sectionSize(0), 140);
        EXPECT_EQ(list.horizontalHeader()->sectionSize(1), 60);
        EXPECT_EQ(list.horizontalHeader()->sectionSize(2), 60);
        list.horizontalHeader()->resizeSection(2, 90);
    }
    // Read after the list is gone, so a width counts whether it is stored on resizing or on
    // closing.
    EXPECT_EQ(fixture.profile.GetProfileInt("NamesListColumns", "0", 0), 140);
    EXPECT_EQ(fixture.profile.GetProfileInt("NamesListColumns", "2", 0), 90);
}

TEST(CommandListBase, ADroppedRowTellsWhereItWent)
{
    ListFixture fixture;
    struct Moves : NamesList
    {
        Moves() : NamesList(1) { EnableDrag(true); }
        void OnItemMoved(int newRow, int oldRow) override
        {
            // Keeps the new row first and the old one second, in the order of the parameters.
            moves.push_back({newRow, oldRow});
        }
        std::vector<std::pair<int, int>> moves;
    } list;
    for (const char *name : {"a", "b", "c", "d"})
        list.add(name);
    // Moves "d" before "b", which gives a, d, b, c. The next drop has -1 as its target, which
    // means the end, and gives d, b, c, a.
    list.DropRow(3, 1);
    list.DropRow(0, -1);
    // The second move reports row 4, the insert position counted while "a" is still in row 0; "a"
    // then ends up in row 3.
    EXPECT_EQ(list.moves, (std::vector<std::pair<int, int>>{{1, 3}, {4, 0}}));
    std::string order;
    for (int row = 0; row < list.GetItemCount(); ++row)
        order += list.nameAt(row);
    EXPECT_EQ(order, "dbca");
    EXPECT_EQ(list.GetSelectedCount(), 0);
}

} // namespace

namespace {

TEST(CommandListBase, ADoubleClickOnOneRowEditsItAndTellsTheOwner)
{
    ListFixture fixture;
    NamesList list(1);
    list.add("a");
    list.add("b");
    list.resize(200, 120);
    list.show();
    QSignalSpy edited(&list, &CManagerListCtrlBase::commandListEdited);
    QSignalSpy notices(&list, &CManagerListCtrlBase::commandListNotify);
    // visualRect counts from the viewport, so the mouse events have to go there and not to the
    // list itself.
    const QPoint onRow = list.visualRect(list.model()->index(1, 0)).center();
    // A real double click begins with a plain click, so one is sent first. It must not edit the
    // row: a single "edit" is expected from both.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(list.commands, (std::vector<std::string>{"edit"}));
    EXPECT_EQ(edited.count(), 1);
    // A lower bound, as the exact number of notices for the two clicks is left open.
    EXPECT_GE(notices.count(), 2);
}

} // namespace
