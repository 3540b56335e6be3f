// The package tree control: filling the tree window from a screen's package
// tree (check-state images, skipped packages, levels that end early, long
// levels and deep trees), finding and updating items, the category numbers and
// their message ids, the window's creation rules, and the XML and archive
// forms.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/packages/PackageTreeSource.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pm;
using pm::test::FakePackage;
using pm::test::FakePackageTreeWindow;
using pm::test::FakeParentWindow;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;

namespace {

// A screen of a chosen type that keeps one package tree for every control.
class TreeScreen : public CPMRScreenBase, public PackageTreeSource
{
public:
    // Builds one language table, selects it and gives it to the screen, so that say() and the
    // control have messages to work with. The type number decides whether the control agrees to
    // create a window on this screen.
    explicit TreeScreen(int type)
    {
        m_Type = type;
        auto table = std::make_unique<CPMRLanguageFile>();
        table->m_map.m_primary = 9;
        table->m_map.m_default = 1;
        // The selection takes the raw pointer, so it must come before the move: afterwards table
        // is null. Moving a unique_ptr leaves the object at its address, so the selected pointer
        // stays good.
        m_LanguageManager.SelectLanguageFile(table.get());
        AddLanguage(std::move(table));
    }
    ~TreeScreen() override { tree.Clear(); }

    // Hands out a raw pointer; ownership stays with tree. The control number is ignored, so
    // changing m_ID in a test does not change which tree is shown.
    CBWTreeNode *PackageTreeForControl(int) const override { return tree.GetRoot(); }

    // Stores the text through the language manager, so it needs a selected language file; the
    // constructor sees to that.
    void say(const std::string &id, const std::string &text)
    {
        m_LanguageManager.SetMessage(id, text);
    }

    CPackageTree tree;
};

using Owned = std::unique_ptr<CBWTreeNode>;

// A node on its way into a level: an initializer list only gives its
// elements as const, so the node moves out of a mutable member.
struct Handed
{
    // Deliberately not explicit: this conversion lets a braced list hold plain Owned values, as in
    // category(0, {package("A")}).
    Handed(Owned n) : node(std::move(n)) {}
    mutable Owned node;
};

// Links a level and gives its first node.
Owned level(std::initializer_list<Handed> nodes)
{
    Owned first;
    // Tail of the chain built so far. The first node goes into first, which then owns the whole
    // level; each later one is given to the tail's SetNextSibling, whose result becomes the new
    // tail. An empty list leaves first null, meaning no level at all.
    CBWTreeNode *last = nullptr;
    for (const Handed &h : nodes)
        last = last ? last->SetNextSibling(std::move(h.node)) : (first = std::move(h.node)).get();
    return first;
}

// Type 0 makes a category, known by its number, and type 1 a package, known by its id. Install,
// Enabled and Expanded are ints used as flags. An empty children list passes a null first child.
Owned node(int type, int number, std::string id, std::initializer_list<Handed> children,
           int install = 1, int enabled = 1, int expanded = 0)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = std::move(id);
    data->Install = install;
    data->Enabled = enabled;
    data->Expanded = expanded;
    auto n = std::make_unique<CBWTreeNode>(std::move(data));
    n->SetFirstChild(level(children));
    return n;
}

// Numbers count from 0 while the message ids count from 1, so category(0) is shown as "Cat1" and
// category(4) as "Cat5".
Owned category(int number, std::initializer_list<Handed> children = {}, int install = 1,
               int enabled = 1, int expanded = 0)
{
    return node(0, number, "", children, install, enabled, expanded);
}

// The node's own Install and Enabled keep their defaults of 1, but the display goes by the
// project's package: package("No") is shown unchecked because that FakePackage has install 0.
Owned package(std::string id)
{
    return node(1, 0, std::move(id), {});
}

// Gives a node with no CPackageTreeData, which the control takes as the end of the level the node
// stands in.
Owned withoutData()
{
    return std::make_unique<CBWTreeNode>();
}

// "text[image]" per item, children in braces, "+" for an expanded item.
std::string describe(const FakePackageTreeWindow &window, TreeItem first)
{
    // Each call has its own string, so commas stand only between siblings of one level. Children
    // are described by recursion, which is why the test of very deep trees counts items and does
    // not call this.
    std::string out;
    for (TreeItem item = first; item; item = window.GetNextSiblingItem(item)) {
        if (!out.empty())
            out += ",";
        out += window.GetItemText(item) + "[" + std::to_string(window.GetStateImage(item)) + "]";
        if (window.IsExpanded(item))
            out += "+";
        if (const TreeItem child = window.GetChildItem(item))
            out += "{" + describe(window, child) + "}";
    }
    return out;
}

class PackageTreeControl : public ::testing::Test
{
protected:
    // Sets up one package for each state the tests need: A and B are installed and changeable, Off
    // is installed but not changeable, No is changeable but not installed. "Ghost", used further
    // down, is left out on purpose, since it stands for a package the project lacks.
    PackageTreeControl()
    {
        addPackage("A", "Alpha", 1, 1);
        addPackage("B", "Beta", 1, 1);
        addPackage("Off", "Locked", 1, 0);
        addPackage("No", "Skipped", 0, 1);
        // The "00" prefix gives the three-digit form just for one-digit numbers, so the loop must
        // stop at 9.
        for (int n = 1; n <= 9; ++n)
            screen.say("IDS_CTRL_CATEGORY_NAME_00" + std::to_string(n),
                       "Cat" + std::to_string(n));
        // The variable has a value, so a test can tell expanded text ("by them") from text left as
        // written ("%Who%").
        screen.say("IDS_CTRL_CATEGORY_DESCRIPTION_001", "About %Who%");
        project.variables.SetVariable("%Who%", "them", 10);
        control.m_ID = 1000;
    }

    // Adds a package with its own language table, holding a name and a description that contains a
    // variable.
    void addPackage(const std::string &id, const std::string &name, int install, int enabled)
    {
        auto p = std::make_unique<FakePackage>(id);
        p->install = install;
        p->enabled = enabled;
        // The size is taken from the count before the push, so packages get 1000, 1001 and so on
        // in the order added; the display test relies on A having 1000.
        p->size = 1000 + static_cast<int>(project.packages.size());
        auto table = std::make_unique<CPMRLanguageFile>();
        table->m_map.m_primary = 9;
        table->m_messages.push_back(std::make_unique<CPMRMessageID>("IDS_PACKAGE_NAME", name));
        table->m_messages.push_back(
            std::make_unique<CPMRMessageID>("IDS_PACKAGE_DESCRIPTION", name + " by %Who%"));
        p->languages.push_back(std::move(table));
        project.packages.push_back(std::move(p));
    }

    // Needs a create() that succeeded. It asks the control anew on each call, so a test that
    // creates the window again should call it again too.
    FakePackageTreeWindow &window()
    {
        auto *w = dynamic_cast<FakePackageTreeWindow *>(control.GetTreeWindow());
        EXPECT_NE(w, nullptr);
        return *w;
    }

    std::string shown() { return describe(window(), window().GetRootItem()); }

    // Creates the window with both offsets zero. It may be called repeatedly on the same control,
    // and the tests expect each call to show the tree as it is then.
    bool create() { return control.CreateWnd(&parent, &screen, {0, 0}, {0, 0}); }

    // Member order matters. The scoped objects refer to the factory and the project, so these are
    // declared first. Destruction runs in reverse, so the control goes while its screen, its
    // parent and the services still exist.
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    FakeParentWindow parent;
    TreeScreen screen{145};
    CPMRCtrlSelectPackageTree control;
};

} // namespace

TEST_F(PackageTreeControl, FillsItemsWithCheckStatesSkippingMissingPackagesAndEndedLevels)
{
    // The tree is kept as a function because nodes are move-only: a const array could not give up
    // a finished tree, but it can build one when its case runs.
    struct Case
    {
        const char *name;
        std::function<Owned()> tree;
        const char *expected;
    };
    // Images read 1 unchecked, 2 checked, 3 partly checked; the disabled forms seen here are 3
    // higher, 5 checked and 6 partly checked. A category compares its own state with its
    // children's: A (2) and No (1) differ, so it shows 3. Locked (5) counts as 2 in that
    // comparison, so its category stays at 2.
    const Case cases[] = {
        {"packages take the project's names and state; a category of checked packages is "
         "checked",
         [] { return category(0, {package("A"), package("B")}); }, "Cat1[2]{Alpha[2],Beta[2]}"},
        {"a category whose own Install is 0 takes part in the comparison: partly checked",
         [] { return category(0, {package("A"), package("B")}, 0); },
         "Cat1[3]{Alpha[2],Beta[2]}"},
        {"an unchecked package makes its category partly checked",
         [] { return category(1, {package("A"), package("No")}); },
         "Cat2[3]{Alpha[2],Skipped[1]}"},
        {"a package the user may not change shows the disabled variant, and its category "
         "compares it as checked",
         [] { return category(2, {package("Off"), package("A")}); },
         "Cat3[2]{Locked[5],Alpha[2]}"},
        {"a disabled category takes its children's common state as a disabled image",
         [] { return category(3, {package("A")}, 1, 0); }, "Cat4[5]{Alpha[2]}"},
        {"a disabled category of mixed children is disabled partly checked",
         [] { return category(3, {package("A"), package("No")}, 1, 0); },
         "Cat4[6]{Alpha[2],Skipped[1]}"},
        {"an unchecked category without children keeps its own state",
         [] { return category(4, {}, 0); }, "Cat5[1]"},
        {"a package the project no longer has goes with its children; its siblings stay",
         [] {
             // Built in steps because package() takes no children. Its child A exists in the
             // project, so its absence from the result shows that the whole subtree is dropped
             // with the ghost.
             Owned ghost = package("Ghost");
             ghost->SetFirstChild(package("A"));
             return category(0, {package("A"), std::move(ghost), package("B")});
         },
         "Cat1[2]{Alpha[2],Beta[2]}"},
        {"a node without data ends its level: later siblings do not appear",
         [] { return level({category(0), withoutData(), category(1)}); }, "Cat1[2]"},
        {"a node without data below ends only that level",
         [] {
             // B follows the node without data and is lost, yet category 1 on the level above
             // still appears as Cat2.
             return level({category(0, {package("A"), withoutData(), package("B")}),
                           category(1)});
         },
         "Cat1[2]{Alpha[2]},Cat2[2]"},
        {"expanded categories are expanded after their children are in",
         [] { return level({category(0, {package("A")}, 1, 1, 1), category(5, {}, 1, 1, 1)}); },
         "Cat1[2]+{Alpha[2]},Cat6[2]+"},
        {"nested categories: a mixed grandchild level reaches the top",
         [] { return category(0, {category(1, {package("A"), package("No")})}); },
         "Cat1[3]{Cat2[3]{Alpha[2],Skipped[1]}}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The control is shared by all cases, so the earlier tree is emptied before the new root
        // is set.
        screen.tree.Clear();
        screen.tree.SetRoot(c.tree());
        ASSERT_TRUE(create());
        EXPECT_EQ(shown(), c.expected);
        // After filling, the first top-level item is selected, whatever the shape of the tree.
        EXPECT_EQ(window().GetSelectedItem(), window().GetRootItem());
    }
}

TEST_F(PackageTreeControl, DisplayCopiesCarryKeysTextsAndThePackage)
{
    screen.tree.SetRoot(category(0, {package("A")}, 1, 1, 1));
    ASSERT_TRUE(create());
    FakePackageTreeWindow &w = window();
    const CPackageTreeData *cat = w.GetItemData(w.GetRootItem());
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->type, 0);
    // The displayed key is not the stored number: category 0 appears as 1100, category 5 as 1105.
    // FindItemData and FindCategory work with the displayed key.
    EXPECT_EQ(cat->nCtrlID, 1100);
    EXPECT_EQ(cat->Name, "Cat1");
    // The category's description is not expanded; the package's texts are.
    EXPECT_EQ(cat->Description, "About %Who%");
    EXPECT_EQ(cat->StateImage, 2);
    EXPECT_EQ(cat->Expanded, 1);
    const CPackageTreeData *pkg = w.GetItemData(w.GetChildItem(w.GetRootItem()));
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->CtrlID, "A");
    EXPECT_EQ(pkg->Name, "Alpha");
    EXPECT_EQ(pkg->Description, "Alpha by them");
    EXPECT_EQ(pkg->PackageSize, 1000);
    // The copy points at the project's own package object and does not hold another one.
    EXPECT_EQ(pkg->pPackage, project.packages[0].get());
    EXPECT_EQ(pkg->Expanded, 0);
    // The stored tree is untouched by the display.
    EXPECT_EQ(screen.tree.GetRoot()->GetData()->nCtrlID, 0);
}

TEST_F(PackageTreeControl, WithoutALanguagePackagesEndTheirLevel)
{
    // Category 1 stands after package A, so its absence shows that the package ended the level;
    // category 2, one level up, must still appear.
    screen.tree.SetRoot(level({category(0, {package("A"), category(1)}), category(2)}));
    // Must come before create(), because the texts are looked up while the window is being filled.
    screen.m_LanguageManager.SelectLanguageFile(nullptr);
    ASSERT_TRUE(create());
    // Category texts show their message ids; the package level stops at once.
    EXPECT_EQ(shown(), "IDS_CTRL_CATEGORY_NAME_001[2],IDS_CTRL_CATEGORY_NAME_003[2]");
}

TEST_F(PackageTreeControl, LongLevelsAndDeepTreesFillWithoutRecursion)
{
    constexpr int kSiblings = 20000;
    // The level is built through a raw tail pointer, so adding a node costs the same however long
    // the chain is. The top node counts as the first sibling, hence the loop from 1.
    Owned top = package("B");
    CBWTreeNode *last = top.get();
    for (int i = 1; i < kSiblings; ++i)
        last = last->SetNextSibling(package(i % 2 ? "A" : "B"));
    screen.tree.SetRoot(std::move(top));
    ASSERT_TRUE(create());
    EXPECT_EQ(window().topItems.size(), static_cast<std::size_t>(kSiblings));

    // Each item's check state comes from its whole subtree: asked afresh for
    // every item, a chain this deep would take minutes.
    constexpr int kDepth = 16000;
    // Built from the inside out: every pass wraps the chain so far in a new category, and the
    // remainder keeps the category numbers within 0 to 99. The result is 16000 categories and one
    // package, 16001 items.
    Owned deepest = package("A");
    for (int i = 0; i < kDepth; ++i)
        deepest = category(i % 100, {std::move(deepest)});
    screen.tree.Clear();
    screen.tree.SetRoot(std::move(deepest));
    ASSERT_TRUE(create());
    EXPECT_EQ(window().items.size(), static_cast<std::size_t>(kDepth + 1));
    // The single package at the bottom is checked, and so is every category above it, so the
    // checked state has to travel through 16000 levels to reach the root unchanged.
    EXPECT_EQ(window().GetStateImage(window().GetRootItem()), 2);
}

TEST_F(PackageTreeControl, FindItemDataTakesTheDeepestAndLastMatch)
{
    // Keys and ids repeat on purpose: 1105 is both a parent and its child, 1107 is two siblings,
    // and package A lies under the first and the third category.
    screen.tree.SetRoot(level({category(5, {category(5), package("A")}), category(7),
                               category(7, {package("A")})}));
    ASSERT_TRUE(create());
    FakePackageTreeWindow &w = window();
    const TreeItem first = w.GetRootItem();
    const TreeItem second = w.GetNextSiblingItem(first);
    const TreeItem third = w.GetNextSiblingItem(second);

    TreeItem item = 0;
    // Type 0 searches by number and type 1 by id. Both the start item and its first child have key
    // 1105, and the child wins.
    EXPECT_EQ(control.FindItemData(first, 0, 1105, {}, item),
              w.GetItemData(w.GetChildItem(first)));
    EXPECT_EQ(item, w.GetChildItem(first));
    // The second and third categories share 1107, and the later one is taken.
    EXPECT_EQ(control.FindItemData(first, 0, 1107, {}, item), w.GetItemData(third));
    EXPECT_EQ(item, third);
    // The first category's children are searched before its later siblings.
    const TreeItem firstA = w.GetNextSiblingItem(w.GetChildItem(first));
    EXPECT_EQ(control.FindItemData(first, 1, 0, "A", item), w.GetItemData(firstA));
    EXPECT_EQ(item, firstA);
    // Starting at the second category leaves the first one and its children out of the search, so
    // the A under the third is found.
    EXPECT_EQ(control.FindItemData(second, 1, 0, "A", item),
              w.GetItemData(w.GetChildItem(third)));
    // Ids are compared with regard to case. The item still holds the previous hit here, so the 0
    // expected next shows that a failed search resets it.
    EXPECT_EQ(control.FindItemData(first, 1, 0, "a", item), nullptr);
    EXPECT_EQ(item, 0u);
    EXPECT_EQ(control.FindCategory(1107), w.GetItemData(third));
    // 7 is the stored number; the window's items are known by 1107, so nothing matches.
    EXPECT_EQ(control.FindCategory(7), nullptr);
}

TEST_F(PackageTreeControl, UpdateCategoryTakesTextsIntoTheLanguageAndMatchesTheImage)
{
    screen.tree.SetRoot(category(2));
    ASSERT_TRUE(create());
    struct Case
    {
        int enabled;
        int image;
        int expected;
    };
    // The image is brought into line with Enabled by a step of 3. Enabled with 5 gives 2, and
    // disabled with 2 gives 5; 3 when enabled and 6 when disabled already agree and stay as they
    // are.
    for (const Case &c : {Case{1, 5, 2}, Case{1, 3, 3}, Case{0, 2, 5}, Case{0, 6, 6}}) {
        CPackageTreeData update;
        update.type = 0;
        update.nCtrlID = 1102;
        update.Name = "Tools";
        update.Description = "Handy";
        update.Enabled = c.enabled;
        update.Expanded = 1;
        update.StateImage = c.image;
        ASSERT_TRUE(control.UpdateCategory(1102, update));
        // The correction is written back into the caller's structure as well as into the item's
        // data, so a caller must expect its argument to change.
        EXPECT_EQ(update.StateImage, c.expected);
        const CPackageTreeData *shownData = control.FindCategory(1102);
        EXPECT_EQ(shownData->StateImage, c.expected);
        EXPECT_EQ(shownData->Enabled, c.enabled);
        EXPECT_EQ(shownData->Expanded, 1);
        EXPECT_EQ(shownData->Name, "Tools");
    }
    // Key 1102 is category 2, whose message ids end in 003. The new texts land in the selected
    // language of the screen.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CATEGORY_NAME_003"), "Tools");
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CATEGORY_DESCRIPTION_003"), "Handy");
    // The item's text stays as it was until the tree is refreshed.
    EXPECT_EQ(window().GetItemText(window().GetRootItem()), "Cat3");
    // Key 1109 is not in the tree, so the update reports false.
    CPackageTreeData missing;
    EXPECT_FALSE(control.UpdateCategory(1109, missing));

    control.RefreshTree();
    EXPECT_EQ(window().refreshes, 1);
    // Exactly one parent redraw is expected, which also shows that creating the window and the
    // four updates before it asked for none.
    ASSERT_EQ(parent.redrawnRects.size(), 1u);
    EXPECT_EQ(parent.redrawnRects[0], window().rect);
}

TEST_F(PackageTreeControl, WindowOnlyOnScreensThatKeepPackageTrees)
{
    {
        // This is a copy, so the changed colours take effect only through SetStyle. The custom
        // colour flag is set along with them.
        CStyleData style = screen.GetStyle();
        style.m_CstClrs = 1;
        style.m_colors[CStyleData::CBG] = rgb(1, 2, 3);
        style.m_colors[CStyleData::CTEXT] = rgb(4, 5, 6);
        screen.SetStyle(style);
    }
    control.m_Rect = {10, 20, 210, 220};
    control.m_Enabled = 0;
    // Both offsets are added to the control's rectangle: left is 10 + 3 + 100 = 113 and top 20 + 4
    // + 200 = 224; right and bottom shift by the same 103 and 204, giving 313 and 424.
    ASSERT_TRUE(control.CreateWnd(&parent, &screen, {3, 4}, {100, 200}));
    FakePackageTreeWindow &w = window();
    EXPECT_EQ(w.params.rect, (Rect{113, 224, 313, 424}));
    EXPECT_EQ(w.params.id, 1000);
    EXPECT_EQ(w.params.style, 0x40800037u);
    EXPECT_EQ(w.owner, &control);
    EXPECT_EQ(w.backColour, rgb(1, 2, 3));
    EXPECT_EQ(w.textColour, rgb(4, 5, 6));
    EXPECT_FALSE(w.followTheme);
    EXPECT_FALSE(w.IsWindowEnabled());
    EXPECT_EQ(w.fontSets, 1);
    // An empty tree gives an empty window.
    EXPECT_TRUE(w.items.empty());

    control.DestroyWnd();
    EXPECT_EQ(control.GetWnd(), nullptr);
    // These screens also implement PackageTreeSource, and an empty tree was accepted above, so the
    // refusal comes from the type number alone.
    for (int type : {100, 130, 165}) {
        TreeScreen other(type);
        EXPECT_FALSE(control.CreateWnd(&parent, &other, {0, 0}, {0, 0})) << type;
        EXPECT_EQ(control.GetWnd(), nullptr);
        EXPECT_EQ(control.GetPackageTree(), nullptr);
    }
    EXPECT_FALSE(control.CreateWnd(nullptr, &screen, {0, 0}, {0, 0}));

    // With the factory told to fail for this kind, CreateWnd must report false and leave no window
    // behind in the control.
    windows.failingKinds.insert(WindowKind::PackageTree);
    EXPECT_FALSE(create());
    EXPECT_EQ(control.GetWnd(), nullptr);
}

TEST_F(PackageTreeControl, CategoryNumbersAndTheirMessageIds)
{
    EXPECT_EQ(control.GetFreeCategoryNumber(), 0);
    // The result is the number's position in the list, not the number: 3 lands at position 2.
    // Adding 1 again gives its old position and no duplicate.
    EXPECT_EQ(control.AddCategoryNumber(0), 0);
    EXPECT_EQ(control.AddCategoryNumber(1), 1);
    EXPECT_EQ(control.AddCategoryNumber(3), 2);
    EXPECT_EQ(control.AddCategoryNumber(1), 1);
    // The list is 0, 1, 3 here, so the smallest unused number is 2.
    EXPECT_EQ(control.GetFreeCategoryNumber(), 2);
    // Removal goes by value, not by position.
    control.RemoveCategoryNumber(0);
    EXPECT_EQ(control.GetCategoryNumbers(), (std::vector<std::int32_t>{1, 3}));
    std::vector<std::int32_t> copy{9};
    // With false the numbers are added after what the target holds; with true the target is
    // replaced.
    control.CopyCategoryNumbersTo(copy, false);
    EXPECT_EQ(copy, (std::vector<std::int32_t>{9, 1, 3}));
    control.CopyCategoryNumbersTo(copy, true);
    EXPECT_EQ(copy, (std::vector<std::int32_t>{1, 3}));
    control.SetCategoryNumbers({200, 130});
    EXPECT_EQ(control.GetFreeCategoryNumber(), 0);

    struct Case
    {
        int screenType;
        int id;
        int category;
        const char *name;
        const char *description;
    };
    // The suffix is the category plus one, padded to at least three digits, so 999 gives 1000. On
    // types 170 and 175 a two-digit part from the control's id comes before it, 1001 giving 02;
    // type 145 has none, even for id 1003.
    const Case cases[] = {
        {145, 1000, 0, "IDS_CTRL_CATEGORY_NAME_001", "IDS_CTRL_CATEGORY_DESCRIPTION_001"},
        {145, 1003, 127, "IDS_CTRL_CATEGORY_NAME_128", "IDS_CTRL_CATEGORY_DESCRIPTION_128"},
        {170, 1001, 3, "IDS_CTRL_CATEGORY_NAME_02_004", "IDS_CTRL_CATEGORY_DESCRIPTION_02_004"},
        {175, 1000, 999, "IDS_CTRL_CATEGORY_NAME_01_1000",
         "IDS_CTRL_CATEGORY_DESCRIPTION_01_1000"},
    };
    for (const Case &c : cases) {
        TreeScreen owner(c.screenType);
        control.m_ID = c.id;
        control.CreateWnd(&parent, &owner, {0, 0}, {0, 0});
        EXPECT_EQ(control.GetCategoryNameId(c.category), c.name);
        EXPECT_EQ(control.GetCategoryDescriptionId(c.category), c.description);
        // Done while owner still exists, since it goes out of scope at the end of each pass.
        control.DestroyWnd();
    }
}

TEST_F(PackageTreeControl, RemoveMessagesTakesTheCategoriesOfItsList)
{
    TreeScreen custom(170);
    control.m_ID = 1001;
    // Categories 0 and 4 have message ids ending in 001 and 005, and control id 1001 adds the part
    // 02. NAME_02_002 belongs to category 1, which is not listed, and NAME_001 lacks the 02, so
    // both must survive.
    control.SetCategoryNumbers({0, 4});
    control.CreateWnd(&parent, &custom, {0, 0}, {0, 0});
    for (const char *id : {"IDS_CTRL_SELECT_PACKAGE_TREE_02", "IDS_CTRL_CATEGORY_NAME_02_001",
                           "IDS_CTRL_CATEGORY_DESCRIPTION_02_005", "IDS_CTRL_CATEGORY_NAME_02_002",
                           "IDS_CTRL_CATEGORY_NAME_001"})
        custom.say(id, "x");
    control.RemoveMessages(&custom);
    std::vector<std::string> left;
    for (const auto &m : custom.GetLanguages()[0]->m_messages)
        left.push_back(m->m_id);
    EXPECT_EQ(left, (std::vector<std::string>{"IDS_CTRL_CATEGORY_NAME_02_002",
                                              "IDS_CTRL_CATEGORY_NAME_001"}));
}

TEST(PackageTreeControlForms, XmlKeepsTheCategoryListAndStepsOut)
{
    auto control = CreateControlOfType(8);
    ASSERT_NE(dynamic_cast<CPMRCtrlSelectPackageTree *>(control.get()), nullptr);
    auto &tree = static_cast<CPMRCtrlSelectPackageTree &>(*control);
    tree.m_ID = 1002;
    tree.m_TabOrder = 4;
    // Neither sorted nor starting at 0, so the checks on the text and on the loaded list also
    // prove that order is kept.
    tree.SetCategoryNumbers({3, 0, 12});

    CXmlDocument doc;
    doc.AddElementEx("Controls");
    tree.SaveXml(doc, false);
    CPMRCtrlSelectPackageTree empty;
    empty.m_ID = 1003;
    empty.SaveXml(doc, false);
    const std::string text = doc.GetDocument();
    EXPECT_NE(text.find("<TabOrder>4</TabOrder>\r\n<CtrlIDList>\r\n<CtrlIDList>3</CtrlIDList>\r\n"
                        "<CtrlIDList>0</CtrlIDList>\r\n<CtrlIDList>12</CtrlIDList>\r\n"
                        "</CtrlIDList>\r\n</Control>\r\n<Control>"),
              std::string::npos)
        << text;
    // An empty list writes no element; the second control is a sibling.
    EXPECT_NE(text.find("<TabOrder>0</TabOrder>\r\n</Control>\r\n</Controls>"), std::string::npos)
        << text;

    CXmlDocument in(text);
    in.RewindDocument();
    ASSERT_TRUE(in.FindNextElement("Controls"));
    CPMRCtrlSelectPackageTree first;
    // A value that is not in the XML: had loading added to the list and not replaced it, 77 would
    // still be there.
    first.SetCategoryNumbers({77});
    ASSERT_TRUE(first.LoadXml(in));
    EXPECT_EQ(first.m_ID, 1002);
    EXPECT_EQ(first.GetCategoryNumbers(), (std::vector<std::int32_t>{3, 0, 12}));
    // As the screen's reader does: the next "Control", then its reader.
    ASSERT_TRUE(in.FindNextChildElement("Control"));
    CPMRCtrlSelectPackageTree second;
    // This control has no list element in the XML, and loading must still clear the old number.
    second.SetCategoryNumbers({77});
    ASSERT_TRUE(second.LoadXml(in));
    EXPECT_EQ(second.m_ID, 1003);
    EXPECT_TRUE(second.GetCategoryNumbers().empty());
}

TEST(PackageTreeControlForms, ArchiveAppendsVersionAndCountedNumbers)
{
    CPMRCtrlSelectPackageTree tree;
    tree.m_ID = 1000;
    tree.m_TabOrder = 2;
    tree.SetCategoryNumbers({5, -1});
    MemoryFile file;
    Archive ar(file, Archive::Store);
    tree.Serialize(ar);
    ASSERT_TRUE(ar.ok());
    // The tail holds the tab order 2, the version 1, a two-byte count of 2 and then four bytes per
    // number, low byte first, with -1 as FFFFFFFF.
    EXPECT_EQ(pm::test::toHex(file.bytes()),
              pm::test::toHex(pm::test::fromHex("01000000 08000000 E8030000 01000000 01000000"
                                                "02000000 01000000 0200 05000000 FFFFFFFF")));

    // A list of 0xFFFF numbers or more takes the long count.
    std::vector<std::int32_t> many(70000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<std::int32_t>(i);
    tree.SetCategoryNumbers(many);
    MemoryFile big;
    Archive out(big, Archive::Store);
    // Written as an object and not through Serialize, so that the reader can create the right
    // class by itself from a base class request.
    out.writeObject(&tree);
    ASSERT_TRUE(out.ok());
    ByteViewStream stream(big.bytes());
    Archive in(stream, Archive::Load);
    auto back = in.readOwnedObject<CPMRCtrlBase>();
    ASSERT_TRUE(in.ok());
    auto *read = dynamic_cast<CPMRCtrlSelectPackageTree *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_TabOrder, 2);
    EXPECT_EQ(read->GetCategoryNumbers(), many);

    // A damaged archive that claims more numbers than it holds is refused.
    std::string cut(file.bytes());
    // Drops the last four bytes, which are the number -1, while the count still says 2. Reading
    // the second number then runs past the end, and the archive must say so through ok().
    cut.resize(cut.size() - 4);
    ByteViewStream shortStream(cut);
    Archive shortIn(shortStream, Archive::Load);
    CPMRCtrlSelectPackageTree damaged;
    damaged.Serialize(shortIn);
    EXPECT_FALSE(shortIn.ok());
}
