// The package tree's checks without a window.

#include "desktop/screens/editor/core/controls/PackageCheckModel.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::PackageCheckModel;
using Item = PackageCheckModel::Item;

// Categories have type 0 and are numbered from 1100 in the tree, which the write-back has to undo.
std::unique_ptr<CPackageTreeData> category(int number)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = 0;
    data->nCtrlID = number + 1100;
    return data;
}

// Packages have type 1 and are known by their text id; two items with the same id are two
// appearances of one package.
std::unique_ptr<CPackageTreeData> package(const std::string &id)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = 1;
    data->CtrlID = id;
    return data;
}

// Two categories: "Tools" with core and docs, "Extras" with docs again and
// samples; every item starts with `index`.
struct Tree
{
    // The indexes are set after all the inserts, so every test starts from the same state whatever
    // Insert does to them. Insert must leave earlier items in place, because their pointers are
    // used as parents and kept.
    explicit Tree(int index = 1)
    {
        tools = model.Insert(nullptr, "Tools", category(0));
        core = model.Insert(tools, "Core", package("core"));
        docs = model.Insert(tools, "Docs", package("docs"));
        extras = model.Insert(nullptr, "Extras", category(1));
        docs2 = model.Insert(extras, "Docs", package("docs"));
        samples = model.Insert(extras, "Samples", package("samples"));
        for (Item *item : {tools, core, docs, extras, docs2, samples})
            item->index = index;
    }
    // One digit per item in the order tools, core, docs, extras, docs2, samples: 1 is unchecked, 2
    // checked, 3 mixed, and 4 to 6 are the same three disabled.
    std::string states() const
    {
        std::string text;
        for (const Item *item : {tools, core, docs, extras, docs2, samples})
            text += std::to_string(item->index);
        return text;
    }

    PackageCheckModel model;
    Item *tools, *core, *docs, *extras, *docs2, *samples;
};

TEST(PackageCheckModel, CheckingACategoryChecksItsPackages)
{
    Tree t(1);
    ASSERT_TRUE(t.model.Toggle(t.tools));
    // Tools and its packages checked; Docs is checked under Extras too, which
    // becomes mixed.
    EXPECT_EQ(t.states(), "222321");
    // Unchecking Tools takes Docs off under Extras as well. Nothing is checked there any more, so
    // Extras goes from mixed back to unchecked.
    ASSERT_TRUE(t.model.Toggle(t.tools));
    EXPECT_EQ(t.states(), "111111");
}

TEST(PackageCheckModel, OnePackageOffMakesItsCategoryMixed)
{
    Tree t(2);
    // Core goes off while Docs stays on, which makes Tools 3; Extras does not hold Core and stays
    // 2.
    ASSERT_TRUE(t.model.Toggle(t.core));
    EXPECT_EQ(t.states(), "312222");
    ASSERT_TRUE(t.model.Toggle(t.tools)) << "a mixed category checks everything below it";
    EXPECT_EQ(t.states(), "222222");
}

TEST(PackageCheckModel, APackageUnderTwoCategoriesFollowsEitherAppearance)
{
    Tree t(2);
    // Docs goes off in both places. Core and Samples are still on, so both categories have one
    // package on and one off.
    ASSERT_TRUE(t.model.Toggle(t.docs2));
    EXPECT_EQ(t.docs->index, 1) << "the other appearance follows";
    EXPECT_EQ(t.states(), "321312") << "both categories are updated";
    ASSERT_TRUE(t.model.Toggle(t.docs));
    EXPECT_EQ(t.states(), "222222");
}

TEST(PackageCheckModel, DisabledItemsAreLeftAlone)
{
    Tree t(1);
    t.samples->index = 4;  // unchecked, disabled
    EXPECT_FALSE(t.model.Toggle(t.samples)) << "a click on a disabled item changes nothing";
    EXPECT_EQ(t.samples->index, 4);
    // Docs goes on under Extras while Samples keeps its 4, so the category ends at 3 instead of 2.
    ASSERT_TRUE(t.model.Toggle(t.extras));
    EXPECT_EQ(t.samples->index, 4) << "checking the category passes the disabled package by";
    EXPECT_EQ(t.extras->index, 3) << "so the category is mixed";
    EXPECT_EQ(t.docs->index, 2);

    // A disabled category whose children are all checked shows checked and greyed.
    Tree d(2);
    d.tools->index = 6;
    // The shown index is worked out from the children and differs from the stored 6. Toggle still
    // refuses the item, since showing it as checked does not enable it.
    EXPECT_EQ(PackageCheckModel::DisplayIndex(*d.tools), 5);
    EXPECT_FALSE(d.model.Toggle(d.tools));
}

TEST(PackageCheckModel, TheWriteBackFollowsTheChecks)
{
    // The indexes are set directly instead of through Toggle, so one tree can hold enabled,
    // disabled and mixed items at once.
    Tree t(1);
    t.core->index = 2;
    t.docs->index = 5;  // checked but disabled: still installed
    t.tools->index = 3;
    t.samples->index = 4;
    t.docs2->index = 6;
    PackageCheckModel::SetExpanded(*t.tools, true);
    // The result is the first category itself, not a node above it; Extras is reached as its next
    // sibling.
    const std::unique_ptr<CBWTreeNode> root = t.model.WriteBack();
    ASSERT_TRUE(root);
    const CPackageTreeData &tools = *root->GetData();
    EXPECT_EQ(tools.type, 0);
    EXPECT_EQ(tools.nCtrlID, 0) << "categories are numbered from 0 again";
    // A mixed category counts as installed: Tools has index 3 here and still gets Install 1.
    EXPECT_EQ(tools.Install, 1);
    EXPECT_EQ(tools.Expanded, 1);
    const CBWTreeNode *core = root->GetFirstChild();
    ASSERT_TRUE(core);
    EXPECT_EQ(core->GetData()->CtrlID, "core");
    EXPECT_EQ(core->GetData()->Install, 1);
    EXPECT_EQ(core->GetData()->Enabled, 1);
    const CBWTreeNode *docs = core->GetNextSibling();
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->GetData()->Install, 1) << "a disabled checked package keeps Install";
    EXPECT_EQ(docs->GetData()->Enabled, 0);
    const CBWTreeNode *extras = root->GetNextSibling();
    ASSERT_TRUE(extras);
    EXPECT_EQ(extras->GetData()->nCtrlID, 1);
    // The first child of Extras is the second appearance of Docs, so Samples is the one after it.
    const CBWTreeNode *samples = extras->GetFirstChild()->GetNextSibling();
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->GetData()->Install, 0);
    EXPECT_EQ(samples->GetData()->Enabled, 0);
}

TEST(PackageCheckModel, ItemsWithoutDataAreLeftOutOfTheWriteBack)
{
    PackageCheckModel empty;
    EXPECT_EQ(empty.WriteBack(), nullptr);

    PackageCheckModel model;
    // An item without data takes everything below it out of the result: its child has data but is
    // not written either, and Kept becomes the root with no sibling.
    Item *bare = model.Insert(nullptr, "No data", nullptr);
    model.Insert(bare, "Below it", package("below"));
    Item *kept = model.Insert(nullptr, "Kept", package("kept"));
    kept->index = 2;
    EXPECT_TRUE(model.Toggle(bare)) << "an item without data still takes a click";
    const std::unique_ptr<CBWTreeNode> root = model.WriteBack();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetData()->CtrlID, "kept");
    EXPECT_EQ(root->GetNextSibling(), nullptr);
}

} // namespace
