/*
 * Checks the two condition trees without a window: operating systems stored as bit masks in words,
 * and build configurations stored as lists of names. Both are driven alike: a condition is set,
 * items are toggled, then the states and the resulting condition are read back. States are
 * compared as digits: 1 unchecked, 2 checked, 3 partly checked because of the children, 4 mixed
 * over several entries. Helpers turn states and words into strings, so a failing row shows the
 * whole tree or condition. The trees share the rule that a toggle passes down to the children and
 * parents then follow them.
 */
#include "desktop/common/core/CheckBoxStates.h"
#include "desktop/common/core/conditions/BuildConfigTreeModel.h"
#include "desktop/common/core/conditions/OSCheckTreeModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using pm::OSCheckTreeModel;

// Condition words by index; the rest 0.
OSCondition words(const std::map<int, std::uint16_t> &set)
{
    // The vector has its full length from the start, so a word can be set by index without growing
    // it. The indexes are not checked and must stay below kWordCount.
    OSCondition cond(COSConditionManager::kWordCount, 0);
    for (const auto &[index, value] : set)
        cond[static_cast<std::size_t>(index)] = value;
    return cond;
}

std::string hex(const OSCondition &cond)
{
    std::string text;
    char word[8];
    for (std::uint16_t w : cond) {
        // Four digits for a 16-bit word, so the words line up in a failure message; with the
        // terminator this takes 5 of the 8 characters.
        std::snprintf(word, sizeof word, "%04X", w);
        text += (text.empty() ? "" : " ") + std::string(word);
    }
    return text;
}

// Looks an item up by its text, so the tests do not depend on item numbers. An unknown text is
// recorded as a failure here, which points at the name and not at a wrong state later.
int itemIndex(const std::string &text)
{
    const auto &items = OSCheckTreeModel::Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (text == items[i].text)
            return static_cast<int>(i);
    }
    ADD_FAILURE() << "no item " << text;
    return -1;
}

// The states of the items named, as "1 2 3".
std::string states(const OSCheckTreeModel &tree, std::initializer_list<const char *> names)
{
    std::string text;
    for (const char *name : names)
        text += (text.empty() ? "" : " ") + std::to_string(tree.GetCheckState(itemIndex(name)));
    return text;
}

// Indexes of words in a condition, not item numbers of the tree.
constexpr int kXP = 4;
constexpr int kWin7 = 8;

TEST(OSCheckTree, ItemsKeepTheStoredMasksInTreeOrder)
{
    const auto &items = OSCheckTreeModel::Items();
    // Stops the test if the count differs, because the rows below index into the list.
    ASSERT_EQ(items.size(), 26u);
    const struct
    {
        const char *text;
        std::uint16_t mask;
    } rows[] = {
        {"Windows XP SP 2", 0x0004},
        {"Windows XP (All Future SP)", 0xFF10},
        {"Windows Server 2003 (All Future SP)", 0xFFF8},
        {"Windows Server 2008 SP 2", 0x0002},
        {"Windows Server 2008 (All Future SP)", 0xFFFC},
        {"Windows 7 (All Future SP)", 0xFFF2},
        {"Windows Server 2008 R2 (All Future SP)", 0xFFF2},
        {"All Future OSs", 0x8000},
    };
    for (const auto &row : rows)
        EXPECT_EQ(items[static_cast<std::size_t>(itemIndex(row.text))].mask, row.mask) << row.text;
    EXPECT_STREQ(items[OSCheckTreeModel::AnyOS].text, "Any OS");
    EXPECT_EQ(items[OSCheckTreeModel::WindowsVista].parent, OSCheckTreeModel::AnyOS);
    // The children follow their system directly in the list, so the item two places after it is
    // its second child.
    EXPECT_STREQ(items[OSCheckTreeModel::WindowsServer2008R2 + 2].text,
                 "Windows Server 2008 R2 (All Future SP)");
    EXPECT_EQ(OSCheckTreeModel::Children(OSCheckTreeModel::WindowsXP),
              (std::vector<int>{2, 3, 4}));
}

TEST(OSCheckTree, ConditionsShowInTheItemsAndAnUntouchedTreeGivesThemBackUnchanged)
{
    // The strings are the expected states of the items named in the check below, in that order.
    // 0x000C holds bits 2 and 3, so both service packs are checked, while none of the bits of
    // 0xFF10 is set and the future packs stay unchecked. Bit 0 belongs to no item under XP: the
    // system shows as mixed although its children are all unchecked.
    const struct
    {
        const char *why;
        OSCondition cond;
        const char *any, *xp, *xpSp2, *xpSp3, *xpFuture, *win7, *future;
    } rows[] = {
        {"XP SP 2 + SP 3: XP mixed with both checked", words({{kXP, 0x000C}}), "3", "3", "2",
         "2", "1", "1", "1"},
        {"bits outside every item's mask: XP mixed with no child checked",
         words({{kXP, 0x0001}}), "3", "3", "1", "1", "1", "1", "1"},
        {"every word from XP on whole but no future flag: everything checked",
         OSCondition{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
         "2", "2", "2", "2", "2", "2", "2"},
        {"nothing: everything unchecked", words({}), "1", "1", "1", "1", "1", "1", "1"},
        {"the future flag alone", words({{0, 0x8000}}), "3", "1", "1", "1", "1", "1", "2"},
        {"Windows 7 whole, future packs of XP", words({{kXP, 0xFF10}, {kWin7, 0xFFFF}}), "3",
         "3", "1", "1", "2", "2", "1"},
        {"old systems only count for nothing", words({{1, 0xFFFF}, {2, 0x00FF}}), "1", "1", "1",
         "1", "1", "1", "1"},
    };
    for (const auto &row : rows) {
        OSCheckTreeModel tree;
        tree.SetCondition(row.cond);
        const std::string expected = std::string(row.any) + " " + row.xp + " " + row.xpSp2 + " "
                                     + row.xpSp3 + " " + row.xpFuture + " " + row.win7 + " "
                                     + row.future;
        EXPECT_EQ(states(tree, {"Any OS", "Windows XP", "Windows XP SP 2", "Windows XP SP 3",
                                "Windows XP (All Future SP)", "Windows 7", "All Future OSs"}),
                  expected)
            << row.why;
        EXPECT_FALSE(tree.IsChanged()) << row.why;
        // The word 0x0001 for XP could not be rebuilt from the item states. That it comes back
        // shows that an unchanged tree returns what it was given and does not work the words out
        // anew.
        EXPECT_EQ(hex(tree.GetCondition()), hex(row.cond)) << row.why;
    }
}

TEST(OSCheckTree, ATouchedTreeWritesItsStatesWithTheStoredMasks)
{
    // A row sets a condition, toggles one item and gives the words expected then. A whole system
    // is written as 0xFFFF and not as the sum of its children's masks. In the last row XP SP 2
    // keeps Any OS mixed, so word 0 gains only the future flag: 0x0001 and 0x8000 give 0x8001, and
    // 0x1234 stays.
    const struct
    {
        const char *why;
        OSCondition cond;
        const char *toggle;
        OSCondition expected;
    } rows[] = {
        {"XP SP 2 + SP 3 read back as they were", words({{kXP, 0x000C}, {kWin7, 0x0001}}),
         "Windows 7 (No SP)", words({{kXP, 0x000C}})},
        {"bits outside the masks are dropped once the author changed the tree",
         words({{kXP, 0x0001}}), "Windows 7 (No SP)", words({{kWin7, 0x0001}})},
        {"Windows 7's future service packs alone", words({}), "Windows 7 (All Future SP)",
         words({{kWin7, 0xFFF2}})},
        {"XP's future service packs alone", words({}), "Windows XP (All Future SP)",
         words({{kXP, 0xFF10}})},
        {"Server 2008's second service pack is its bit 1",
         words({}), "Windows Server 2008 SP 2", words({{7, 0x0002}})},
        {"a whole system", words({}), "Windows Vista", words({{6, 0xFFFF}})},
        {"unchecking Any OS clears every word, the old systems' and the future flag too",
         OSCondition{0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                     0xFFFF},
         "Any OS", words({})},
        {"checking Any OS selects everything, the future flag too", words({{kXP, 0x0004}}),
         "Any OS",
         OSCondition{0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                     0xFFFF}},
        {"with Any OS mixed the old systems' words and word 0's other bits stay",
         words({{0, 0x0001}, {1, 0x1234}, {kXP, 0x0004}}), "All Future OSs",
         words({{0, 0x8001}, {1, 0x1234}, {kXP, 0x0004}})},
    };
    for (const auto &row : rows) {
        OSCheckTreeModel tree;
        tree.SetCondition(row.cond);
        // Stops the test if the item was not toggled, since the checks below would then look at an
        // untouched tree.
        ASSERT_TRUE(tree.Toggle(itemIndex(row.toggle))) << row.why;
        EXPECT_TRUE(tree.IsChanged()) << row.why;
        EXPECT_EQ(hex(tree.GetCondition()), hex(row.expected)) << row.why;
    }
}

TEST(OSCheckTree, ChangingAnItemBackKeepsTheConditionAsStored)
{
    // Bits no item stands for, and no future flag on a fully selected tree:
    // neither is "corrected" by a page that was opened and confirmed.
    const OSCondition untouched[] = {
        words({{kXP, 0x0001}}),
        OSCondition{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const OSCondition &cond : untouched) {
        OSCheckTreeModel tree;
        tree.SetCondition(cond);
        const int item = itemIndex("Windows Vista SP 1");
        tree.Toggle(item);
        EXPECT_TRUE(tree.IsChanged());
        tree.Toggle(item);
        // Being changed is a comparison with the states first shown and not a note that something
        // was clicked, so two toggles that cancel each other count as no change.
        EXPECT_FALSE(tree.IsChanged()) << "the tree shows what it was given again";
        EXPECT_EQ(hex(tree.GetCondition()), hex(cond));
    }
}

TEST(OSCheckTree, ChangesPassDownAndParentsFollowTheirChildren)
{
    OSCheckTreeModel tree;
    // This bit has no item, so XP starts out mixed with its children unchecked.
    tree.SetCondition(words({{kXP, 0x0001}}));
    // The space bar on a mixed parent checks it and everything below it.
    tree.Toggle(OSCheckTreeModel::WindowsXP);
    // The other systems are still unchecked, so Any OS is mixed.
    EXPECT_EQ(states(tree, {"Windows XP", "Windows XP SP 2", "Windows XP SP 3",
                            "Windows XP (All Future SP)", "Any OS"}),
              "2 2 2 2 3");
    // One child unchecked: the parent is mixed.
    tree.Toggle(itemIndex("Windows XP SP 3"));
    EXPECT_EQ(states(tree, {"Windows XP", "Windows XP SP 3", "Any OS"}), "3 1 3");
    // The last children unchecked: the parent follows them.
    tree.Toggle(itemIndex("Windows XP SP 2"));
    tree.Toggle(itemIndex("Windows XP (All Future SP)"));
    EXPECT_EQ(states(tree, {"Windows XP", "Any OS"}), "1 1")
        << "every system unchecked: Any OS follows";
    // Every leaf checked one by one: Any OS becomes checked.
    for (int i = 0; i < OSCheckTreeModel::ItemCount; ++i) {
        if (OSCheckTreeModel::IsLeaf(i) && tree.GetCheckState(i) != pm::Checked)
            tree.Toggle(i);
    }
    EXPECT_EQ(tree.GetCheckState(OSCheckTreeModel::AnyOS), pm::Checked);
    // ItemCount is one past the last item.
    EXPECT_FALSE(tree.Toggle(OSCheckTreeModel::ItemCount)) << "no such item";
}

TEST(OSCheckTree, TheCheckStateRecordKeepsTheAuthorsChoice)
{
    OSCheckTreeModel tree;
    tree.SetCondition(words({}));
    tree.Toggle(itemIndex("Windows XP SP 3"));
    tree.Toggle(itemIndex("All Future OSs"));
    OSCheckTreeModel::CheckStateRecord record{};
    // A value that is no check state, so an entry the tree does not write can be recognised
    // afterwards. The entries before kFirstRecordEntry must keep it.
    record.fill(-7);
    tree.SaveCheckStates(record);
    for (int entry = 0; entry < OSCheckTreeModel::kFirstRecordEntry; ++entry)
        EXPECT_EQ(record[static_cast<std::size_t>(entry)], -7) << "entry " << entry;
    EXPECT_EQ(record[8], pm::Unchecked) << "XP SP 2";
    EXPECT_EQ(record[9], pm::Checked) << "XP SP 3";
    EXPECT_EQ(record[26], pm::Checked) << "All Future OSs";

    OSCheckTreeModel shown;
    // The tree is new and was given no condition; the record alone fills it. XP and Any OS come
    // back as 3, worked out from their children.
    shown.RestoreCheckStates(record);
    EXPECT_EQ(states(shown, {"Windows XP SP 3", "Windows XP", "All Future OSs", "Any OS"}),
              "2 3 2 3");
    EXPECT_EQ(states(shown, {"Windows Vista", "Windows Vista SP 1"}), "1 1");

    // A record whose leaves all agree: parents take their children's state.
    OSCheckTreeModel::CheckStateRecord all{};
    all.fill(pm::Checked);
    shown.RestoreCheckStates(all);
    EXPECT_EQ(states(shown, {"Any OS", "Windows 7"}), "2 2");
    // The several-entries page's mixed leaves (4) make their parents mixed.
    all[10] = pm::ThirdState;
    shown.RestoreCheckStates(all);
    // The mixed leaf keeps its 4, but the parents show 3, because their children no longer agree.
    EXPECT_EQ(states(shown, {"Windows XP (All Future SP)", "Windows XP", "Any OS"}), "4 3 3");
}

// --- the build-configuration tree

struct Configs
{
    // Three configurations for the tests below. The tests declare this before the tree that is
    // given its address, so the manager outlives the tree.
    Configs()
    {
        for (const char *name : {"A", "B", "C"})
            manager.AddConfig(name);
    }
    CBuildConfigManager manager;
};

// One digit for an item without separators, the root first: "3221" is a partly checked root, A and
// B checked and C unchecked.
std::string treeStates(const pm::BuildConfigTreeModel &tree)
{
    std::string text;
    for (int i = 0; i < tree.ItemCount(); ++i)
        text += std::to_string(tree.GetCheckState(i));
    return text;
}

std::string joinedConditions(const ConfigNameList &list)
{
    return JoinStringList(list, ",");
}

TEST(BuildConfigTree, OneItemsListShowsAndReadsBack)
{
    Configs configs;
    // A full list reads back as "All", whether it was given by that word or by its three names in
    // another order. The name Ghost matches no configuration: it leaves the root partly checked
    // with nothing checked below and is not read back.
    const struct
    {
        ConfigNameList list;
        const char *states; // root, A, B, C
        const char *readBack;
    } rows[] = {
        {{"A", "B"}, "3221", "A,B"},
        {{"All"}, "2222", "All"},
        {{"C", "B", "A"}, "2222", "All"},
        {{}, "1111", ""},
        {{"Ghost"}, "3111", ""},
    };
    for (const auto &row : rows) {
        pm::BuildConfigTreeModel tree;
        tree.SetConfigs(&configs.manager);
        ASSERT_EQ(tree.ItemCount(), 4);
        EXPECT_EQ(tree.ItemText(0), "All Build Configurations");
        EXPECT_EQ(tree.ItemText(3), "C");
        tree.SetCheckedConfigs(row.list);
        EXPECT_EQ(treeStates(tree), row.states) << joinedConditions(row.list);
        // The entry that is already there must be gone afterwards: the list is replaced, not added
        // to.
        ConfigNameList back{"stale"};
        tree.GetCheckedConfigs(back);
        EXPECT_EQ(joinedConditions(back), row.readBack) << joinedConditions(row.list);
    }
}

TEST(BuildConfigTree, ChecksFollowTheAuthor)
{
    Configs configs;
    pm::BuildConfigTreeModel tree;
    tree.SetConfigs(&configs.manager);
    tree.SetCheckedConfigs({"A", "B"});
    // Checking C: every configuration checked, the root with them.
    tree.Toggle(3);
    // With C checked the three names are complete, so they read back as "All" and no longer one by
    // one.
    EXPECT_EQ(treeStates(tree), "2222");
    ConfigNameList list;
    tree.GetCheckedConfigs(list);
    EXPECT_EQ(joinedConditions(list), "All");
    // Unchecking the root: no configuration.
    tree.Toggle(0);
    EXPECT_EQ(treeStates(tree), "1111");
    tree.GetCheckedConfigs(list);
    EXPECT_TRUE(list.empty());
    // One checked: the root partly checked; a partly checked root checks all.
    tree.Toggle(2);
    // Item 2 is B, because the root is item 0.
    EXPECT_EQ(treeStates(tree), "3121");
    tree.GetCheckedConfigs(list);
    EXPECT_EQ(joinedConditions(list), "B");
    tree.Toggle(0);
    EXPECT_EQ(treeStates(tree), "2222");
}

TEST(BuildConfigTree, SeveralItemsShowEveryAndSomeAndLeaveMixedOnesAlone)
{
    Configs configs;
    // The first list has the configurations that all entries share, the second those that some of
    // them have. A in the first and B in the second give 2 and 4, C stays 1, and the root is 3
    // because they differ. Where the three agree on 4, the root takes 4 as well. Any of the three
    // results is shortened to "All" when it covers every configuration.
    const struct
    {
        ConfigNameList inAll, inSome;
        const char *states;
        const char *all, *some, *none;
    } rows[] = {
        {{"A"}, {"B"}, "3241", "A", "B", "C"},
        {{"All"}, {}, "2222", "All", "", ""},
        {{}, {"All"}, "4444", "", "All", ""},
        {{}, {"A", "B", "C"}, "4444", "", "All", ""},
        {{}, {}, "1111", "", "", "All"},
    };
    for (const auto &row : rows) {
        pm::BuildConfigTreeModel tree;
        tree.SetConfigs(&configs.manager);
        tree.SetMultiItem(true);
        tree.SetMultiState(row.inAll, row.inSome);
        EXPECT_EQ(treeStates(tree), row.states) << row.states;
        // The starting entries must vanish even where the expected list is empty.
        ConfigNameList all{"x"}, some{"y"}, none{"z"};
        tree.GetMultiState(all, some, none);
        EXPECT_EQ(joinedConditions(all), row.all) << row.states;
        EXPECT_EQ(joinedConditions(some), row.some) << row.states;
        EXPECT_EQ(joinedConditions(none), row.none) << row.states;
    }
}

TEST(BuildConfigTree, TheClickCycleDependsOnTheMode)
{
    // For one entry a click goes between unchecked and checked. For several entries there is a
    // third step: checked goes to mixed, which leaves the entries as they are, and mixed goes to
    // unchecked. A partly checked item becomes checked in both modes.
    const struct
    {
        bool multi;
        int before, after;
    } rows[] = {
        {false, pm::Unchecked, pm::Checked},  {false, pm::Checked, pm::Unchecked},
        {false, pm::CheckedGreyed, pm::Checked}, {true, pm::Unchecked, pm::Checked},
        {true, pm::Checked, pm::ThirdState},  {true, pm::ThirdState, pm::Unchecked},
        {true, pm::CheckedGreyed, pm::Checked},
    };
    for (const auto &row : rows) {
        // No configurations are set here: the next state depends on the mode and the state before.
        pm::BuildConfigTreeModel tree;
        tree.SetMultiItem(row.multi);
        EXPECT_EQ(tree.NextState(row.before), row.after) << row.multi << " " << row.before;
    }
    // Mixed passes down from the root in multi-item mode.
    Configs configs;
    pm::BuildConfigTreeModel tree;
    tree.SetConfigs(&configs.manager);
    tree.SetMultiItem(true);
    tree.SetMultiState({"All"}, {});
    tree.Toggle(0);
    EXPECT_EQ(treeStates(tree), "4444");
    // A goes on from mixed to unchecked while B and C stay mixed, so the root changes from 4 to 3.
    tree.Toggle(1);
    EXPECT_EQ(treeStates(tree), "3144");
}

TEST(BuildConfigTree, WithoutConfigurationsOnlyTheRootShowsAndListsStay)
{
    pm::BuildConfigTreeModel tree;
    tree.SetConfigs(nullptr);
    // The root is there even without a manager.
    EXPECT_EQ(tree.ItemCount(), 1);
    tree.SetCheckedConfigs({"A"});
    EXPECT_EQ(treeStates(tree), "1");
    // With a manager the same call replaces the list. Here there is nothing to choose from, so the
    // list is left alone and the conditions already stored are not emptied.
    ConfigNameList list{"A"};
    tree.GetCheckedConfigs(list);
    EXPECT_EQ(joinedConditions(list), "A");
    ConfigNameList all{"A"}, some{"B"}, none{"C"};
    tree.GetMultiState(all, some, none);
    // The three lists are joined into one text; "ABC" means that each still has its single entry.
    EXPECT_EQ(joinedConditions(all) + joinedConditions(some) + joinedConditions(none), "ABC");
}

} // namespace
