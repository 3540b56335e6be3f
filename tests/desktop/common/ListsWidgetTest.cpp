/*
 * Drives the object list and the check-box tree with mouse events in shown windows and compares
 * what the view shows with the data behind it. A page fixture owns the records, a settings profile
 * and a clipboard of its own; its tests edit through the list, record a checkpoint after each
 * edit, then walk back and forward through the history. The record order comes from the vector and
 * the shown order from the view's model, so a view that lags behind its data is caught. The tree
 * fixture holds one item for each check state and writes the states as a string of digits. Two
 * further tests compare the widgets with golden pictures.
 */
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/lists/CBWCheckBoxTreeCtrl.h"
#include "desktop/common/lists/CManagerListCtrl.h"
#include "desktop/common/lists/ObjectListTableModel.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"

#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A record of the test page's list: a name and a note.
class Part : public pm::ArchiveObject
{
public:
    explicit Part(std::string name = {}, std::string note = {})
        : m_name(std::move(name)), m_note(std::move(note))
    {
    }
    static const pm::ArchiveClass &archiveClass()
    {
        // One instance serves all parts, because runtimeClass hands out a reference to this same
        // object.
        static const pm::ArchiveClass cls("CListsWidgetTestPart", 1, true,
                                          pm::ArchiveClass::factoryOf<Part>);
        return cls;
    }
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override
    {
        // Both branches must name the fields in the same order, or a stored name would be read
        // back as the note.
        if (ar.isStoring())
            ar << m_name << m_note;
        else
            ar >> m_name >> m_note;
    }
    std::string m_name;
    std::string m_note;
};

class PartsList : public CManagerListCtrl
{
protected:
    std::string GetCellText(const pm::ArchiveObject *object, int,
                            const std::string &heading) const override
    {
        // The cast is unchecked, so a PartsList may hold nothing but Part records. The text is
        // chosen by heading and not by column number; an unknown heading gives an empty cell.
        const auto *part = static_cast<const Part *>(object);
        return heading == "Name" ? part->m_name : heading == "Note" ? part->m_note : "";
    }
};

// A settings page as the pages use the list: its own history, one
// checkpoint after each change, and a Paste that takes one part per line of
// the clipboard's text and puts them where the selection is.
struct PartsPage
{
    // The steps depend on their order: the columns are set up before the records are attached, and
    // the history starts after that. Its first checkpoint is therefore the filled list "abcd", and
    // nothing can be undone until a change is recorded.
    PartsPage()
    {
        for (const char *name : {"a", "b", "c", "d"})
            parts.push_back(std::make_unique<Part>(name, std::string("note of ") + name));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        list->SetColumns({"Name", "Note"}, {80, 0}, "PartsList");
        EXPECT_TRUE(list->InitColumns());
        list->AttachObjectList(parts);
        list->StartHistory();
        window.resize(320, 170);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, pm::test::kEventGuardMs));
    }
    // Puts each line into the vector first and then tells the list, moving the index on so that
    // the lines keep their order: "x\ny" at index 0 puts x at 0 and y at 1. The single
    // RecordChange after the loop makes the whole paste one undo step, however many lines it had.
    void paste()
    {
        // Asked once, before the first insertion, because the insertions move the selected row.
        int at = list->GetInsertIndex();
        std::istringstream lines(pm::clipboard().text());
        for (std::string line; std::getline(lines, line); ++at) {
            auto part = std::make_unique<Part>(line);
            Part *pasted = part.get();
            parts.insert(parts.begin() + at, std::move(part));
            list->InsertObject(pasted, at);
        }
        list->RecordChange();
    }
    void clickRow(int row, Qt::KeyboardModifiers keys = {})
    {
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        const QRect cell = list->visualRect(list->GetModel()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, cell.center());
    }
    std::string order() const
    {
        std::string text;
        for (const auto &part : parts)
            text += part->m_name;
        return text;
    }
    // The names as the view shows them, and which rows it shows selected.
    std::string shown() const
    {
        // A star follows the name of a selected row: "ac*d" means that row 1, c, is selected.
        std::string text;
        const auto *model = list->GetModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            text += pm::toUtf8(model->index(row, 0).data().toString());
            if (list->selectionModel()->isRowSelected(row, {}))
                text += "*";
        }
        return text;
    }

    // Has to outlive the window: the list writes its column widths here when it is deleted.
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    pm::MemoryClipboard clipboard;
    // paste reads pm::clipboard() while the test fills the member clipboard, so the two must be
    // joined before a test pastes.
    pm::ScopedClipboard clipboardInUse{clipboard};
    std::vector<std::unique_ptr<Part>> parts;
    // Adding the list to the window's layout makes the window its parent, and so its owner.
    // Declared after the records, the window and its list are destroyed before them.
    QWidget window;
    PartsList *list = new PartsList;
};

// Makes three edits, each with its own checkpoint: b is deleted (acd), c moves up (cad), and x and
// y are pasted at c's row (xycad). Three undos must then lead back to abcd and three redos forward
// to xycad, with one more call failing at either end.
TEST(ObjectListPage, DeleteMoveAndPasteAreUndoneAndRedoneThroughTheListsHistory)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    PartsPage page;
    EXPECT_EQ(page.shown(), "abcd");
    EXPECT_FALSE(page.list->CanUndo()) << "the history starts at the filled list";

    page.clickRow(1);
    EXPECT_EQ(page.list->GetSelectedObject(), page.parts[1].get()) << "the click selected b";
    EXPECT_EQ(page.list->DeleteSelected(), 1);
    page.list->RecordChange();
    EXPECT_EQ(page.shown(), "ac*d") << "the row after the deleted one is selected";

    EXPECT_TRUE(page.list->MoveSelectedUp());
    page.list->RecordChange();
    EXPECT_EQ(page.shown(), "c*ad");
    EXPECT_EQ(page.order(), "cad");

    page.clipboard.setText("x\ny");
    page.paste();
    EXPECT_EQ(page.order(), "xycad") << "pasted where the selection is";
    EXPECT_EQ(page.shown(), "xyc*ad");

    const char *undone[] = {"cad", "acd", "abcd"};
    for (const char *order : undone) {
        ASSERT_TRUE(page.list->Undo());
        EXPECT_EQ(page.order(), order);
        // The expected text has no star, so this also checks that no row is selected after an
        // undo.
        EXPECT_EQ(page.shown(), order) << "the rows show the restored list";
    }
    EXPECT_FALSE(page.list->Undo());
    const char *redone[] = {"acd", "cad", "xycad"};
    for (const char *order : redone) {
        ASSERT_TRUE(page.list->Redo());
        EXPECT_EQ(page.order(), order);
        EXPECT_EQ(page.shown(), order);
    }
    EXPECT_FALSE(page.list->Redo());
    // Row 4 is d. The order strings compare names alone, so a note lost on the way through the
    // history would show up here.
    EXPECT_EQ(page.list->GetCellTextAt(4, 1), "note of d") << "the records came back whole";

    // Control-click adds a row to the selection; two rows do not move.
    page.clickRow(0);
    page.clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(page.list->GetSelectedCount(), 2);
    // A refused move returns false and changes nothing, so no checkpoint is recorded for it.
    EXPECT_FALSE(page.list->MoveSelectedDown());
    EXPECT_EQ(page.order(), "xycad");
}

TEST(ObjectListPage, ColumnWidthsAreKeptUnderTheListsSection)
{
    PartsPage page;
    EXPECT_EQ(page.list->horizontalHeader()->sectionSize(0), 80);
    EXPECT_EQ(page.list->horizontalHeader()->sectionSize(1), 100) << "0 gives 100";
    page.list->horizontalHeader()->resizeSection(1, 150);
    // Deleting the list is what stores the widths. A deleted child takes itself out of its parent,
    // so the window does not delete it again, but page.list must not be used from here on.
    delete page.list;
    // The default of 0 differs from both widths, so an entry that was not written fails the check.
    EXPECT_EQ(page.profile.GetProfileInt("PartsList", "Note", 0), 150);
    EXPECT_EQ(page.profile.GetProfileInt("PartsList", "Name", 0), 80);

    // The new list asks for the same widths as the first one did, so 150 can only have come from
    // the profile.
    PartsList again;
    again.SetColumns({"Name", "Note"}, {80, 0}, "PartsList");
    again.InitColumns();
    EXPECT_EQ(again.horizontalHeader()->sectionSize(1), 150) << "the kept width wins";
}

TEST(ObjectListPage, TheListLooksAsItsGolden)
{
    PartsPage page;
    // The notes are changed behind the list's back, so FillList has to run before the picture is
    // taken. One note holds a line break and one is far wider than its column.
    page.parts[2]->m_note = "two\r\nlines";
    page.parts[3]->m_note = std::string(300, 'w');
    page.list->FillList();
    page.clickRow(1);
    expectMatchesGolden(page.window.grab().toImage(), "object_list");
}

// One item per check state, inserted in order, so that an item's index is also the state it was
// asked to have.
struct Tree
{
    explicit Tree(int triState)
    {
        // Set before the items are inserted, since it decides what becomes of a state: 4 stays 4
        // in a three-state tree and turns into 1 in a two-state one.
        tree.m_bTriState = triState;
        tree.InitStateImages();
        const char *names[] = {"No box", "Unchecked", "Checked", "Checked, greyed", "Third state"};
        for (int state = 0; state <= 4; ++state)
            items.push_back(tree.InsertCheckItem(QString::fromUtf8(names[state]), state));
        // Inserting makes a box of state 0: the first item shows none.
        tree.SetCheckState(items[0], 0);
        tree.resize(220, 130);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree, pm::test::kEventGuardMs));
    }
    void clickBox(int item)
    {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          tree.StateImageRect(items[item]).center());
    }
    // Through the window, as the platform delivers a double click: press,
    // release, the second press as a double click, release.
    void doubleClickBox(int item)
    {
        QWidget *viewport = tree.viewport();
        const QPoint at = viewport->mapTo(viewport->window(),
                                          tree.StateImageRect(items[item]).center());
        QTest::mouseDClick(viewport->window()->windowHandle(), Qt::LeftButton, {}, at);
    }
    // Digit n is the state of item n, so "02121" says that item 1 is in state 2 and item 2 in
    // state 1.
    std::string states() const
    {
        std::string text;
        for (auto *item : items)
            text += std::to_string(tree.GetCheckState(item));
        return text;
    }

    CBWCheckBoxTreeCtrl tree;
    std::vector<QTreeWidgetItem *> items;
};

TEST(CheckBoxTree, ClicksOnTheBoxesFollowTheTwoStateCycle)
{
    Tree t(0);
    EXPECT_EQ(t.states(), "01231") << "the third state is unchecked in a two-state tree";
    // Watches from here on, so the signals of filling the tree are not counted.
    QSignalSpy changed(&t.tree, &CBWCheckBoxTreeCtrl::checkChanged);
    t.clickBox(1);
    t.clickBox(2);
    t.clickBox(3);
    EXPECT_EQ(t.states(), "02121") << "greyed counts as unchecked";
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(t.tree.selectedItems().isEmpty()) << "a click on a box selects nothing";
    EXPECT_TRUE(t.tree.StateImageRect(t.items[0]).isEmpty()) << "no box to click";

    // Item 1 goes from 2 to 1 and back to 2. The states look untouched, and the signal count, up
    // from 3 to 5, is what proves that both presses worked.
    t.doubleClickBox(1);
    EXPECT_EQ(changed.count(), 5) << "a double click changes twice";
    EXPECT_EQ(t.states(), "02121");

    // A click on the text selects and leaves the state.
    const QRect text = t.tree.visualItemRect(t.items[2]);
    // Aims near the right end of the item, well away from the box on its left.
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {},
                      QPoint(text.right() - 20, text.center().y()));
    EXPECT_EQ(t.tree.selectedItems(), QList<QTreeWidgetItem *>{t.items[2]});
    EXPECT_EQ(t.states(), "02121");
}

// A box goes round 1, 2, 4 and back to 1. State 3 is not part of the round: a click leads out of
// it to 2 and no click leads back.
TEST(CheckBoxTree, ClicksOnTheBoxesFollowTheThreeStateCycle)
{
    Tree t(1);
    EXPECT_EQ(t.states(), "01234");
    t.clickBox(1);
    EXPECT_EQ(t.tree.GetCheckState(t.items[1]), 2);
    t.clickBox(1);
    EXPECT_EQ(t.tree.GetCheckState(t.items[1]), 4);
    t.clickBox(1);
    EXPECT_EQ(t.tree.GetCheckState(t.items[1]), 1);
    t.clickBox(3);
    EXPECT_EQ(t.tree.GetCheckState(t.items[3]), 2) << "greyed becomes checked";
    t.doubleClickBox(4);
    EXPECT_EQ(t.tree.GetCheckState(t.items[4]), 2) << "4, 1, 2: two changes";
}

TEST(CheckBoxTree, TheFiveStatesLookAsTheirGolden)
{
    // The tree has to be a three-state one, or the fifth item would be drawn as unchecked.
    Tree t(1);
    expectMatchesGolden(t.tree.grab().toImage(), "check_box_tree");
}

} // namespace
