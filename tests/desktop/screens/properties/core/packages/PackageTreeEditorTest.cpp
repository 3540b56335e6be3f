// The package tree editor: moves and their refusals, category numbers, the
// package list's filter, and the tree written to the Select Packages screen
// and read back, with packages the project no longer has dropped; the same
// editor over a package tree control of a Custom screen; the language tables
// a cancelled dialog puts back.

#include "desktop/screens/properties/core/packages/PackageTreeEditor.h"
#include "desktop/screens/properties/core/packages/CategoryTexts.h"
#include "desktop/screens/properties/core/packages/LanguageTablesBackup.h"
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"

#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/ArchiveStream.h"
#include "platform/MemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace pm;

namespace {

// The package IDs passed to the editors as the project's own. The lower-case "core" shows how the
// list is sorted: it is expected before "Docs", where a plain byte comparison would put it last.
const std::vector<std::string> kProject = {"Docs", "core", "Extras", "Samples"};

// The tree as text: categories by number ("C0"), packages by ID, children in
// brackets.
std::string shape(const PackageTreeEditor::ItemList &items)
{
    std::string text;
    for (const auto &item : items) {
        if (!text.empty())
            text += ' ';
        text += item->IsPackage() ? item->data.CtrlID : "C" + std::to_string(item->data.nCtrlID);
        if (!item->children.empty())
            text += "[" + shape(item->children) + "]";
    }
    return text;
}

// Writes stored nodes in the notation of shape(), so both forms of a tree can be compared with the
// same string. Siblings are walked in a loop and children by recursion; type 1 is a package, a
// node without data shows as "?", and a null node gives an empty string.
std::string nodeShape(const CBWTreeNode *node)
{
    std::string text;
    for (; node; node = node->GetNextSibling()) {
        if (!text.empty())
            text += ' ';
        const CPackageTreeData *data = node->GetData();
        text += !data ? "?" : data->type == 1 ? data->CtrlID : "C" + std::to_string(data->nCtrlID);
        if (node->GetFirstChild())
            text += "[" + nodeShape(node->GetFirstChild()) + "]";
    }
    return text;
}

// Only the first m_NumCategories entries are in use, so the rest of the array is left out of the
// comparison.
std::vector<int> usedNumbers(const CPMRScreenSelectPackages &screen)
{
    return std::vector<int>(screen.m_CategoryNumbers.begin(),
                            screen.m_CategoryNumbers.begin() + screen.m_NumCategories);
}

// Searches depth first, a parent before its children, and returns the first item with that label,
// or null. The editor owns the item, so the pointer must not be used after the item has been
// removed.
PackageTreeItem *find(const PackageTreeEditor &editor, const std::string &label)
{
    // A lambda cannot name itself, so it is kept in a std::function that it captures by reference
    // and calls for the children.
    std::function<PackageTreeItem *(const PackageTreeEditor::ItemList &)> walk =
        [&](const PackageTreeEditor::ItemList &items) -> PackageTreeItem * {
        for (const auto &item : items) {
            const std::string text =
                item->IsPackage() ? item->data.CtrlID : "C" + std::to_string(item->data.nCtrlID);
            if (text == label)
                return item.get();
            if (PackageTreeItem *below = walk(item->children))
                return below;
        }
        return nullptr;
    };
    return walk(editor.TopLevel());
}

// The category numbers sit in the screen and not in the editor, so editors that a test opens one
// after another on this screen share them.
class PackageTree : public ::testing::Test
{
protected:
    PackageTree()
    {
        auto english = std::make_unique<CPMRLanguageFile>();
        english->m_map.m_primary = 9;
        // Selected while english still holds the table, since the pointer is null after the move
        // in the next line. The move changes the owner and not the address, so the selection stays
        // valid.
        screen.m_LanguageManager.SelectLanguageFile(english.get());
        screen.AddLanguage(std::move(english));
    }

    // C0[Docs C1[core] Extras] Samples, built through the commands.
    void buildSample(PackageTreeEditor &editor)
    {
        // A failing ASSERT leaves only this helper and not the test that called it. It also needs
        // a function returning void, which is why the editor is passed in and filled here.
        ASSERT_NE(editor.AddCategory(0, 1, 1, 0), nullptr);
        editor.Select(find(editor, "C0"));
        ASSERT_TRUE(editor.AddPackages({"Docs"}));
        // New children go to the end of the selected category, so the order of these calls gives
        // the order Docs, C1, Extras.
        editor.Select(find(editor, "C0"));
        ASSERT_NE(editor.AddCategory(1, 1, 1, 0), nullptr);
        editor.Select(find(editor, "C1"));
        ASSERT_TRUE(editor.AddPackages({"core"}));
        editor.Select(find(editor, "C0"));
        ASSERT_TRUE(editor.AddPackages({"Extras"}));
        editor.ClearSelection();
        ASSERT_TRUE(editor.AddPackages({"Samples"}));
        // With no selection packages go into the first top-level item.
        editor.Select(find(editor, "Samples"));
        // Samples has just become the last child of C0. Moving left places it directly after its
        // former parent, which makes it the second top-level item.
        ASSERT_TRUE(editor.MoveLeft());
        ASSERT_EQ(shape(editor.TopLevel()), "C0[Docs C1[core] Extras] Samples");
    }

    CPMRScreenSelectPackages screen;
};

TEST_F(PackageTree, MovesFollowTheirRulesAndRefusals)
{
    struct Case
    {
        const char *item;
        // A pointer to the member function lets one loop run all four moves; it is called below as
        // (editor.*c.move)().
        bool (PackageTreeEditor::*move)();
        bool done;
        const char *after;
    };
    const Case cases[] = {
        {"Docs", &PackageTreeEditor::MoveUp, false, "C0[Docs C1[core] Extras] Samples"},
        {"C1", &PackageTreeEditor::MoveUp, true, "C0[C1[core] Docs Extras] Samples"},
        {"C1", &PackageTreeEditor::MoveDown, true, "C0[Docs Extras C1[core]] Samples"},
        {"Extras", &PackageTreeEditor::MoveDown, false, "C0[Docs C1[core] Extras] Samples"},
        {"C0", &PackageTreeEditor::MoveLeft, false, "C0[Docs C1[core] Extras] Samples"},
        {"core", &PackageTreeEditor::MoveLeft, true, "C0[Docs C1 core Extras] Samples"},
        {"C1", &PackageTreeEditor::MoveLeft, true, "C0[Docs Extras] C1[core] Samples"},
        // Right goes into the category above, as its last child...
        {"Extras", &PackageTreeEditor::MoveRight, true, "C0[Docs C1[core Extras]] Samples"},
        {"Samples", &PackageTreeEditor::MoveRight, true, "C0[Docs C1[core] Extras Samples]"},
        // ...and is refused below a package or for a first child.
        {"C1", &PackageTreeEditor::MoveRight, false, "C0[Docs C1[core] Extras] Samples"},
        {"Docs", &PackageTreeEditor::MoveRight, false, "C0[Docs C1[core] Extras] Samples"},
        {"Samples", &PackageTreeEditor::MoveUp, true, "Samples C0[Docs C1[core] Extras]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // The editor is new and empty in each round, but the screen is shared. A number still
        // registered there from the round before would make AddCategory return null in
        // buildSample.
        PackageTreeEditor editor(&screen, kProject);
        // Each case starts from the same tree and the same numbers.
        screen.ResetCategoryNumbers();
        buildSample(editor);
        PackageTreeItem *item = find(editor, c.item);
        ASSERT_NE(item, nullptr);
        editor.Select(item);
        // A copy, because item->data is read again after the move and has to be compared with its
        // earlier values.
        const CPackageTreeData before = item->data;
        // A refused move returns false and leaves the tree as it was. As an example of one that is
        // done, "core" moved left leaves C1 and lands directly behind it, giving C0[Docs C1 core
        // Extras].
        EXPECT_EQ((editor.*c.move)(), c.done);
        EXPECT_EQ(shape(editor.TopLevel()), c.after);
        // The moved item stays selected with its data; no number changes.
        EXPECT_EQ(editor.Selected(), item);
        EXPECT_TRUE(item->data.SameStoredFields(before));
        EXPECT_EQ(usedNumbers(screen), (std::vector<int>{0, 1}));
    }
}

TEST_F(PackageTree, ButtonsFollowTheSelection)
{
    PackageTreeEditor editor(&screen, kProject);
    buildSample(editor);
    struct Case
    {
        const char *item;
        PackageTreeButtons buttons;
    };
    // The state with nothing selected, where adding a category is possible. The other expectations
    // are copies of it with their own buttons switched on.
    PackageTreeButtons none;
    none.addCategory = true;
    PackageTreeButtons docs = none;
    // Docs is the first child of C0, so it can go down or left but not up. Nothing stands above
    // it, so there is no category to move right into.
    docs.remove = docs.edit = docs.moveDown = docs.moveLeft = docs.removePackage = true;
    PackageTreeButtons extras = none;
    // Extras is the last child, so moving down is off. The item above it is the category C1, so
    // moving right is on.
    extras.remove = extras.edit = extras.moveUp = extras.moveLeft = extras.moveRight = true;
    extras.removePackage = true;
    PackageTreeButtons samples = none;
    // Samples is the last item at top level: it cannot go down or left, while C0 above it allows
    // both up and right.
    samples.remove = samples.edit = samples.moveUp = samples.moveRight = true;
    samples.removePackage = true;
    const Case cases[] = {{nullptr, none}, {"Docs", docs}, {"Extras", extras},
                          {"Samples", samples}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item ? c.item : "none");
        editor.Select(c.item ? find(editor, c.item) : nullptr);
        EXPECT_EQ(editor.Buttons(false), c.buttons);
    }
    editor.ClearSelection();
    // The argument alone switches on adding packages; no item has to be selected for it.
    EXPECT_TRUE(editor.Buttons(true).addPackages);
}

TEST_F(PackageTree, CategoryNumbersAreRegisteredAtOnceAndReleasedOnRemove)
{
    PackageTreeEditor editor(&screen, kProject);
    buildSample(editor);
    // buildSample took 0 and 1, so 2 is the next free number.
    EXPECT_EQ(editor.FreeCategoryNumber(), 2);
    // A number in use is refused.
    EXPECT_EQ(editor.AddCategory(1, 1, 1, 0), nullptr);

    // A category added while a package is selected goes into its category.
    editor.Select(find(editor, "core"));
    // The 0 after the number ends up in Install. Afterwards the selection is on C1, the category
    // that received the new one, and not on the new category itself.
    PackageTreeItem *added = editor.AddCategory(2, 0, 1, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->data.Install, 0);
    EXPECT_EQ(added->data.Expanded, 1);
    EXPECT_EQ(editor.Selected(), find(editor, "C1"));
    EXPECT_EQ(shape(editor.TopLevel()), "C0[Docs C1[core C2] Extras] Samples");
    EXPECT_EQ(usedNumbers(screen), (std::vector<int>{0, 1, 2}));

    // The category's texts stay when it goes; the number comes back first.
    screen.m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_001", "Tools");
    // Removing C0 takes its whole subtree along, so the numbers 0, 1 and 2 are all released
    // together and only Samples remains.
    editor.Select(find(editor, "C0"));
    ASSERT_TRUE(editor.RemoveSelected());
    EXPECT_EQ(shape(editor.TopLevel()), "Samples");
    EXPECT_TRUE(usedNumbers(screen).empty());
    EXPECT_EQ(editor.FreeCategoryNumber(), 0);
    editor.ClearSelection();
    // Number 0 leads to the same message id as before, so the new category shows the text that the
    // removed one left behind.
    PackageTreeItem *again = editor.AddCategory(0, 1, 1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(editor.ItemText(*again), "Tools");
}

TEST_F(PackageTree, AddCategoryStopsAt128)
{
    PackageTreeEditor editor(&screen, kProject);
    for (int n = 0; n < CPMRScreenSelectPackages::kMaxCategories; ++n) {
        // A new category goes into the selected one, so the selection is cleared in each round to
        // keep all 128 at top level.
        editor.ClearSelection();
        ASSERT_NE(editor.AddCategory(editor.FreeCategoryNumber(), 1, 1, 0), nullptr) << n;
    }
    // When every number is taken, the result is kUnused. Passing that straight on to AddCategory
    // is refused, so callers need no check of their own in between.
    EXPECT_EQ(editor.FreeCategoryNumber(), CPMRScreenSelectPackages::kUnused);
    EXPECT_FALSE(editor.Buttons(false).addCategory);
    EXPECT_EQ(editor.AddCategory(CPMRScreenSelectPackages::kUnused, 1, 1, 0), nullptr);
    EXPECT_EQ(editor.TopLevel().size(), 128u);

    // The numbers live in the screen, so without one there is none to give out and no category can
    // be added.
    PackageTreeEditor withoutScreen(nullptr, kProject);
    EXPECT_EQ(withoutScreen.FreeCategoryNumber(), CPMRScreenSelectPackages::kUnused);
    EXPECT_EQ(withoutScreen.AddCategory(0, 1, 1, 0), nullptr);
}

TEST_F(PackageTree, TheListOffersPackagesByShowType)
{
    struct Case
    {
        int showType;
        const char *tree;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {PackageTreeEditor::kShowNotInTree, "", {"core", "Docs", "Extras", "Samples"}},
        {PackageTreeEditor::kShowNotInTree, "Docs Samples", {"core", "Extras"}},
        {PackageTreeEditor::kShowAll, "Docs Samples", {"core", "Docs", "Extras", "Samples"}},
        {PackageTreeEditor::kShowAll, "Docs Docs", {"core", "Docs", "Extras", "Samples"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tree);
        PackageTreeEditor editor(&screen, kProject);
        editor.SetPackageShowType(c.showType);
        std::vector<std::string> ids;
        // Splits the tree text at its spaces: "Docs Samples" gives "Docs" and leaves "Samples",
        // then the last part is taken whole and the rest becomes empty. An empty text yields no
        // IDs at all.
        for (std::string rest = c.tree; !rest.empty();) {
            const auto space = rest.find(' ');
            ids.push_back(rest.substr(0, space));
            rest = space == std::string::npos ? "" : rest.substr(space + 1);
        }
        // The result is not checked, because the first case adds an empty list; the shape in the
        // next line tells whether the packages went in. Adding "Docs" twice shows that a package
        // may stand in the tree more than once.
        editor.AddPackages(ids);
        EXPECT_EQ(shape(editor.TopLevel()), c.tree);
        EXPECT_EQ(editor.AvailablePackages(), c.offered);
    }

    // A removed package is offered again; without a language nothing is.
    PackageTreeEditor editor(&screen, kProject);
    editor.AddPackages({"Docs"});
    editor.Select(find(editor, "Docs"));
    ASSERT_TRUE(editor.RemoveSelectedPackage());
    EXPECT_EQ(editor.AvailablePackages().size(), 4u);
    screen.m_LanguageManager.SelectLanguageFile(nullptr);
    EXPECT_TRUE(editor.AvailablePackages().empty());
}

TEST_F(PackageTree, SavedTreeLoadsBackTheSame)
{
    {
        // The inner scope ends this editor before the next one opens, so what Load finds later can
        // only come from the screen.
        PackageTreeEditor editor(&screen, kProject);
        buildSample(editor);
        // Both fields are changed on the items after they were added, so Save has to take the
        // current data and not the values given to the commands.
        find(editor, "C1")->data.Expanded = 1;
        find(editor, "Docs")->data.Install = 0;
        editor.SetPackageShowType(PackageTreeEditor::kShowAll);
        editor.Save();
    }
    EXPECT_EQ(nodeShape(screen.GetPackageTree()), "C0[Docs C1[core] Extras] Samples");
    EXPECT_EQ(screen.m_PackageShowType, PackageTreeEditor::kShowAll);

    PackageTreeEditor loaded(&screen, kProject);
    // Load reads the tree together with the show type, so both are restored in the new editor.
    loaded.Load();
    EXPECT_EQ(shape(loaded.TopLevel()), "C0[Docs C1[core] Extras] Samples");
    EXPECT_EQ(find(loaded, "C1")->data.Expanded, 1);
    EXPECT_EQ(find(loaded, "Docs")->data.Install, 0);
    EXPECT_EQ(loaded.PackageShowType(), PackageTreeEditor::kShowAll);

    // Saving again gives the same nodes.
    loaded.Save();
    EXPECT_EQ(nodeShape(screen.GetPackageTree()), "C0[Docs C1[core] Extras] Samples");
}

TEST_F(PackageTree, PackagesTheProjectLacksAreDroppedOnLoad)
{
    {
        PackageTreeEditor editor(&screen, kProject);
        buildSample(editor);
        editor.Save();
    }
    // "core" and "Samples" are gone from the project: "core"'s category stays.
    PackageTreeEditor editor(&screen, {"Docs", "Extras"});
    // Load compares packages with the ID list given to the constructor and leaves categories out
    // of that check. "core" therefore disappears from inside C1, while C1 stays as an empty
    // category.
    editor.Load();
    EXPECT_EQ(shape(editor.TopLevel()), "C0[Docs C1 Extras]");
    // The screen keeps the old tree until the next save.
    EXPECT_EQ(nodeShape(screen.GetPackageTree()), "C0[Docs C1[core] Extras] Samples");
    editor.Save();
    EXPECT_EQ(nodeShape(screen.GetPackageTree()), "C0[Docs C1 Extras]");
}

TEST_F(PackageTree, AnEmptyTreeIsSavedAsNoTree)
{
    PackageTreeEditor editor(&screen, kProject);
    editor.AddPackages({"Docs"});
    editor.Save();
    // A tree has to be there first; otherwise the null at the end could be the screen's initial
    // state and not the work of the second save.
    ASSERT_NE(screen.GetPackageTree(), nullptr);
    editor.Select(find(editor, "Docs"));
    ASSERT_TRUE(editor.RemoveSelected());
    editor.Save();
    EXPECT_EQ(screen.GetPackageTree(), nullptr);

    // The screen's writers take a screen without a tree, and it reads back
    // without one in both forms.
    CXmlDocument doc;
    doc.AddElementEx("Screens");
    screen.SaveXml(doc, true);
    const std::string xml = doc.GetDocument();
    EXPECT_EQ(xml.find("<packages>"), std::string::npos) << xml;
    CXmlDocument in(xml);
    // Before reading, the document is rewound and moved to the "Screens" element that was opened
    // before the screen was written.
    in.RewindDocument();
    in.FindNextElement("Screens");
    auto fromXml = CreateScreenOfType(CPMRScreenSelectPackages::kTypeCode, 0);
    ASSERT_TRUE(fromXml->LoadXml(in, true));
    // The cast is to a reference, so a screen of the wrong type throws std::bad_cast and the test
    // fails, where a pointer cast would give null.
    EXPECT_EQ(dynamic_cast<CPMRScreenSelectPackages &>(*fromXml).GetPackageTree(), nullptr);

    MemoryFile file;
    Archive out(file, Archive::Store);
    out.writeObject(&screen);
    ByteViewStream stream(file.bytes());
    Archive ar(stream, Archive::Load);
    auto fromArchive = ar.readOwnedObject<CPMRScreenBase>();
    // Checked before the object is used, since a failed read might leave nothing to dereference.
    ASSERT_TRUE(ar.ok());
    EXPECT_EQ(dynamic_cast<CPMRScreenSelectPackages &>(*fromArchive).GetPackageTree(), nullptr);

    PackageTreeEditor reopened(&screen, kProject);
    reopened.Load();
    EXPECT_TRUE(reopened.IsEmpty());
}

TEST_F(PackageTree, ADeepTreeLoadsSavesAndFreesWithoutRecursion)
{
    // One root category with 100000 more below it, each the only child of the one above.
    auto root = std::make_unique<CBWTreeNode>(std::make_unique<CPackageTreeData>());
    root->GetData()->type = 0;
    CBWTreeNode *last = root.get();
    for (int depth = 0; depth < 100000; ++depth) {
        auto data = std::make_unique<CPackageTreeData>();
        // Type 0 makes each node a category, so Load does not drop it for lacking a package in the
        // project.
        data->type = 0;
        // SetFirstChild returns the node it has taken, so last steps down one level per round and
        // the chain grows without a walk from the root.
        last = last->SetFirstChild(std::make_unique<CBWTreeNode>(std::move(data)));
    }
    // SetPackageTree takes over the new tree and hands back the one it replaces, which the caller
    // has to free.
    DeleteSubtree(screen.SetPackageTree(std::move(root)));
    {
        // The scope also covers the end of the editor, which has to free its own deep copy of the
        // tree.
        PackageTreeEditor editor(&screen, kProject);
        editor.Load();
        // Only the top level is counted. shape() and nodeShape() call themselves once per level
        // and could exhaust the stack on a tree this deep.
        ASSERT_EQ(editor.TopLevel().size(), 1u);
        editor.Save();
    }
    ASSERT_NE(screen.GetPackageTree(), nullptr);
}

// Two package tree controls on a Custom screen with two languages.
class ControlTree : public ::testing::Test
{
protected:
    ControlTree()
    {
        for (int primary : {9, 7}) {
            auto table = std::make_unique<CPMRLanguageFile>();
            table->m_map.m_primary = primary;
            screen->AddLanguage(std::move(table));
        }
        screen->m_LanguageManager.SelectLanguageFile(screen->GetLanguages().front().get());
        // The controls get their item numbers in the order they are added, so first is 1 and
        // second is 2. The message ids expected below depend on this.
        first = addTree();
        second = addTree();
    }

    // Reaches the control records through the screen object itself. A screen type without them
    // would throw std::bad_cast here.
    CustomCtrlRecords &records() { return dynamic_cast<CustomCtrlRecords &>(*screen); }
    // Gives null if the created control is not a package tree, which the first test rules out for
    // both controls.
    CPMRCtrlSelectPackageTree *addTree()
    {
        auto *control = records().AddControl(CreateControlOfType(8));
        return dynamic_cast<CPMRCtrlSelectPackageTree *>(control);
    }
    // The editor takes ownership of the store, which in turn works on the screen and the control;
    // both therefore have to outlive the editor.
    PackageTreeEditor editorOf(CPMRCtrlSelectPackageTree &control)
    {
        return PackageTreeEditor(std::make_unique<ControlPackageTreeStore>(*screen, control),
                                 kProject);
    }
    // Counts the language tables that hold the id: 2 means both languages, 0 means it is gone
    // everywhere.
    int count(const std::string &id)
    {
        int found = 0;
        for (const auto &table : screen->GetLanguages())
            found += table->FindMessage(id) ? 1 : 0;
        return found;
    }

    // Member initializers run before the constructor body, so the screen exists by the time
    // languages and controls are added to it.
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(170, 0);
    CPMRCtrlSelectPackageTree *first = nullptr;
    CPMRCtrlSelectPackageTree *second = nullptr;
};

TEST_F(ControlTree, NumbersAreUnboundedNewestFirstAndReachTheControlOnlyOnSave)
{
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->GetItemNumber(), 1);
    ASSERT_EQ(second->GetItemNumber(), 2);
    PackageTreeEditor editor = editorOf(*first);
    // 130 goes past the 128 categories a Select Packages screen can hold, and adding must still be
    // possible in each round.
    for (int n = 0; n < 130; ++n) {
        editor.ClearSelection();
        ASSERT_EQ(editor.FreeCategoryNumber(), n);
        ASSERT_TRUE(editor.Buttons(false).addCategory);
        ASSERT_NE(editor.AddCategory(n, 1, 1, 0), nullptr) << n;
    }
    EXPECT_EQ(editor.TopLevel().size(), 130u);
    // The store keeps a working list of numbers apart from the control's own. Adding changes that
    // list alone, so dropping the editor without a save leaves the control as it was.
    auto &store = dynamic_cast<ControlPackageTreeStore &>(editor.Store());
    EXPECT_EQ(store.WorkingNumbers().front(), 129) << "the newest at the head";
    EXPECT_EQ(store.WorkingNumbers().back(), 0);
    EXPECT_TRUE(first->GetCategoryNumbers().empty()) << "not before the save";
    EXPECT_EQ(records().GetPackageTree(first->GetID()), nullptr);

    // Save carries both parts over: the numbers in their working order to the control, and the
    // tree to the screen's record for the control's ID.
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(first->GetCategoryNumbers().size(), 130u);
    EXPECT_EQ(first->GetCategoryNumbers().front(), 129);
    ASSERT_NE(records().GetPackageTree(first->GetID()), nullptr);
    EXPECT_EQ(records().GetPackageTree(second->GetID()), nullptr) << "each control its own";

    // The second control numbers its categories from 0 too.
    PackageTreeEditor other = editorOf(*second);
    // Numbers are kept per control, so the 130 taken by the first control do not count here.
    EXPECT_EQ(other.FreeCategoryNumber(), 0);
}

TEST_F(ControlTree, TheControlsIdsCarryItsItemNumber)
{
    EXPECT_EQ(CategoryNameId(kNoItemNumber, 0), "IDS_CTRL_CATEGORY_NAME_001");
    EXPECT_EQ(CategoryNameId(second->GetItemNumber(), 0), "IDS_CTRL_CATEGORY_NAME_02_001");
    EXPECT_EQ(CategoryDescriptionId(second->GetItemNumber(), 0),
              "IDS_CTRL_CATEGORY_DESCRIPTION_02_001");

    PackageTreeEditor editor = editorOf(*second);
    // The text is stored under the id with item number 2. That ItemText finds it shows that the
    // editor builds its ids from the control it was opened on.
    screen->m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_02_001", "Tools");
    PackageTreeItem *added = editor.AddCategory(0, 1, 1, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(editor.ItemText(*added), "Tools");
}

TEST_F(ControlTree, RemoveTakesTheNumbersAndTheirTextsFromEveryLanguage)
{
    PackageTreeEditor editor = editorOf(*first);
    for (int n : {0, 1}) {
        CategoryTextExchange texts(screen.get(), first->GetItemNumber(), n);
        std::string name;
        std::string description;
        // Load creates the missing name and description in both languages, which gives the removal
        // below something to delete.
        ASSERT_TRUE(texts.Load(name, description));
    }
    ASSERT_NE(editor.AddCategory(0, 1, 1, 0), nullptr);
    editor.Select(find(editor, "C0"));
    ASSERT_NE(editor.AddCategory(1, 1, 1, 0), nullptr);
    ASSERT_EQ(shape(editor.TopLevel()), "C0[C1]");
    ASSERT_EQ(count("IDS_CTRL_CATEGORY_NAME_01_002"), 2);

    editor.Select(find(editor, "C0"));
    // C1 goes together with C0, so the texts of both numbers must vanish from both tables, and
    // without a save. A Select Packages screen differs here: it keeps the texts of a removed
    // category.
    ASSERT_TRUE(editor.RemoveSelected());
    for (const char *id : {"IDS_CTRL_CATEGORY_NAME_01_001", "IDS_CTRL_CATEGORY_NAME_01_002",
                           "IDS_CTRL_CATEGORY_DESCRIPTION_01_001",
                           "IDS_CTRL_CATEGORY_DESCRIPTION_01_002"})
        EXPECT_EQ(count(id), 0) << id;
    auto &store = dynamic_cast<ControlPackageTreeStore &>(editor.Store());
    EXPECT_TRUE(store.WorkingNumbers().empty());
}

TEST_F(ControlTree, TheTreeRoundTripsThroughTheControlsRecord)
{
    {
        PackageTreeEditor editor = editorOf(*first);
        EXPECT_EQ(editor.PackageShowType(), PackageTreeEditor::kShowAll) << "starts on all";
        ASSERT_NE(editor.AddCategory(0, 1, 1, 0), nullptr);
        editor.Select(find(editor, "C0"));
        // "Gone" is not in kProject. AddPackages and Save accept it all the same; the check
        // against the project takes place on Load.
        ASSERT_TRUE(editor.AddPackages({"Docs", "Gone"}));
        ASSERT_TRUE(editor.Save());
    }
    EXPECT_EQ(nodeShape(records().GetPackageTree(first->GetID())), "C0[Docs Gone]");
    PackageTreeEditor loaded = editorOf(*first);
    loaded.Load();
    EXPECT_EQ(shape(loaded.TopLevel()), "C0[Docs]") << "a package the project lacks is dropped";
    // Loading brings back the used numbers as well: 0 belongs to the loaded category, so 1 is the
    // next free one.
    EXPECT_EQ(loaded.FreeCategoryNumber(), 1);
}

TEST_F(ControlTree, WithoutARecordTheTreeIsNotStoredAndSaySo)
{
    PackageTreeEditor editor = editorOf(*first);
    ASSERT_NE(editor.AddCategory(0, 1, 1, 0), nullptr);
    // A reference to the screen's own list, so the erase below really removes the record. The
    // control itself remains and is still used afterwards.
    auto &kept = records().GetCustomCtrls();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const auto &info) { return info->m_ID == first->GetID(); }),
               kept.end());
    std::string why;
    EXPECT_FALSE(editor.Store().CanStore(&why));
    EXPECT_EQ(why, "The package tree cannot be stored: the screen keeps no record of the "
                   "control with ID " + std::to_string(first->GetID()) + ".");
    // A refused save must not be half done. The working list already holds number 0, but it does
    // not reach the control when the tree has nowhere to go.
    EXPECT_FALSE(editor.Save());
    EXPECT_TRUE(first->GetCategoryNumbers().empty()) << "nothing kept";
}

TEST(LanguageTables, ABackupPutsBackChangedAddedAndRemovedMessages)
{
    CPMRScreenSelectPackages screen;
    for (int primary : {9, 7}) {
        auto table = std::make_unique<CPMRLanguageFile>();
        table->m_map.m_primary = primary;
        screen.AddLanguage(std::move(table));
    }
    screen.AddMessageToAllLanguages("KEPT", "before");
    screen.AddMessageToAllLanguages("GONE", "there");
    // The last table is selected and not the first, so the final check cannot pass merely because
    // the selection fell back to the first language.
    CPMRLanguageFile *selected = screen.GetLanguages().back().get();
    screen.m_LanguageManager.SelectLanguageFile(selected);
    // The backup captures the tables when it is constructed, so it has to be made before the
    // changes that it should take back.
    LanguageTablesBackup backup(screen);
    screen.m_LanguageManager.SetMessage("KEPT", "after");
    screen.AddMessageToAllLanguages("NEW", "text");
    screen.RemoveMessageFromAllLanguages("GONE");
    // One call handles the three kinds of change: KEPT gets its old text, GONE comes back and NEW
    // disappears, in both tables.
    backup.Restore();
    for (const auto &table : screen.GetLanguages()) {
        ASSERT_NE(table->FindMessage("KEPT"), nullptr);
        EXPECT_EQ(table->FindMessage("KEPT")->m_text, "before");
        EXPECT_NE(table->FindMessage("GONE"), nullptr);
        EXPECT_EQ(table->FindMessage("NEW"), nullptr);
    }
    // The selection is a plain pointer to a table. Restore has to leave it pointing at the same
    // table object, or the language in use would change or the pointer would dangle.
    EXPECT_EQ(screen.m_LanguageManager.GetSelectedLanguage(), selected);
}

} // namespace
