/*
 * Tests editing the properties of several files at once. A holder gathers one property from every
 * selected entry, shows what they have in common, and after the author's choice writes the result
 * back. The first tests drive single holders, the install order dialog and the rule that mixed
 * values stay as they are. The later ones send whole selections through FillHolders and then
 * ApplyHolders, which must come in that order because applying depends on what was collected.
 * FakeChecks stands in for the project and the disk except where real files are read.
 */
#include "desktop/files/core/multiple/InstallOrderChecks.h"
#include "desktop/files/core/multiple/MultiPropHolders.h"

#include "fixtures/PeBuilder.h"
#include "foundation/files/SettingsProfile.h"
#include "project/preferences/CPreferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <filesystem>
#include <map>

namespace {

using pm::InstallOrderField;

// Changes a private copy of the values one by one. The holder comes by reference because
// renumbering moves it on with every value, and the tests want to see that position carried into
// the next call.
std::vector<std::int32_t> applyOrders(CMultiPropInstallOrder &holder,
                                      std::vector<std::int32_t> values)
{
    for (std::int32_t &value : values)
        holder.ModifyValue(value);
    return values;
}

// Feeds the values in as the selected entries would. Repeated values still count as entries, which
// decides how long a renumbering pass is.
CMultiPropInstallOrder collected(std::initializer_list<std::int32_t> values)
{
    CMultiPropInstallOrder holder;
    for (std::int32_t value : values)
        holder.AddValue(value);
    return holder;
}

TEST(MultiPropInstallOrder, RenumbersInApplicationOrderAndStartsAgainNextPass)
{
    struct Row
    {
        const char *why;
        // The first entry gets this order as it is. Each later one adds the step and is held at
        // the 32-bit limit: INT_MAX - 647 becomes INT_MAX - 147 and then INT_MAX, since another
        // 500 would overshoot.
        std::int32_t start;
        std::int32_t step;
        std::vector<std::int32_t> expected;
        const char *preview;
    } rows[] = {
        {"upward steps", 1000, 500, {1000, 1500, 2000}, "1000\r\n1500\r\n2000\r\n"},
        {"downward steps preview ascending", 10, -5, {10, 5, 0}, "0\r\n5\r\n10\r\n"},
        {"held at the top", INT_MAX - 647, 500, {INT_MAX - 647, INT_MAX - 147, INT_MAX},
         "2147483000\r\n2147483500\r\n2147483647\r\n"},
        {"held at the bottom", INT_MIN + 5, -10, {INT_MIN + 5, INT_MIN, INT_MIN},
         "-2147483648\r\n-2147483648\r\n-2147483643\r\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Three entries with two distinct orders. Renumbering gives each entry its own number, so
        // the preview has three lines.
        CMultiPropInstallOrder holder = collected({7, 3, 7});
        holder.m_nMode = CMultiPropInstallOrder::Renumber;
        holder.m_nValue = row.start;
        holder.m_nStep = row.step;
        // The preview lists the numbers in ascending order, not as they are handed out: 10, 5, 0
        // shows as 0, 5, 10. It must not use up the pass that the next line starts.
        EXPECT_EQ(holder.GetPreviewText(), row.preview);
        EXPECT_EQ(applyOrders(holder, {7, 3, 7}), row.expected) << "the preview used a copy";
        // The pass is over after as many values as were collected. The fourth value therefore gets
        // the start number again, and the old values, here zeros, play no part.
        EXPECT_EQ(applyOrders(holder, {0, 0, 0}), row.expected) << "the next pass restarts";
    }
}

TEST(MultiPropInstallOrder, AddAndSubtractStopAtTheLimits)
{
    // The sums have to be formed in a wider type before they are limited. Subtracting -10 from
    // 2147483640 gives 2147483650, which would wrap around in 32 bits instead of stopping at
    // INT_MAX. The mode 9 stands for no operation and leaves the value as it is.
    struct Row
    {
        int mode;
        std::int32_t amount;
        std::int32_t value;
        std::int32_t expected;
    } rows[] = {
        {CMultiPropInstallOrder::Add, 10, 2147483640, INT_MAX},
        {CMultiPropInstallOrder::Add, -10, -2147483640, INT_MIN},
        {CMultiPropInstallOrder::Add, INT_MAX, 1, INT_MAX},
        {CMultiPropInstallOrder::Subtract, 10, -2147483640, INT_MIN},
        {CMultiPropInstallOrder::Subtract, -10, 2147483640, INT_MAX},
        {CMultiPropInstallOrder::Subtract, 3, 5, 2},
        {CMultiPropInstallOrder::ChangeAll, 50, 7, 50},
        {CMultiPropInstallOrder::Keep, 50, 7, 7},
        {9, 50, 7, 7},
    };
    for (const Row &row : rows) {
        CMultiPropInstallOrder holder;
        holder.m_nMode = row.mode;
        holder.m_nValue = row.amount;
        EXPECT_EQ(holder.GetModifiedValue(row.value), row.expected)
            << holder.GetDescription() << " on " << row.value;
    }
}

TEST(MultiPropInstallOrder, CollectsDistinctOrdersAscendingAndCountsEveryEntry)
{
    CMultiPropInstallOrder holder;
    EXPECT_TRUE(holder.AddValue(5));
    // False says that the order was already known. The entry is counted all the same, which is why
    // the count below is 4 for three distinct orders.
    EXPECT_FALSE(holder.AddValue(5));
    EXPECT_TRUE(holder.AddValue(7));
    EXPECT_TRUE(holder.AddValue(-1));
    EXPECT_EQ(holder.GetCount(), 4);
    EXPECT_EQ(holder.GetOriginalValuesText(), "-1\r\n5\r\n7\r\n");
    holder.m_nMode = CMultiPropInstallOrder::Add;
    holder.m_nValue = 10;
    // Adding shows one line for each distinct order, unlike renumbering, which shows one for each
    // entry.
    EXPECT_EQ(holder.GetPreviewText(), "9\r\n15\r\n17\r\n");
    EXPECT_EQ(holder.GetDescription(), "Add <10> to all");
    holder.m_nMode = CMultiPropInstallOrder::Renumber;
    // The step was never set, so 500 is the value a new holder starts with. The start is the 10
    // left over from the addition.
    EXPECT_EQ(holder.GetDescription(), "Renumber from <10> in steps of <500>");
}

TEST(InstallOrderChecks, NumberDialogRows)
{
    const std::string noMore = "Maximum value exceeded by operation!\r\n"
                               "Result(s) of operation must not exceed 2147483647.";
    struct Row
    {
        const char *why;
        int mode;
        // The texts as typed into the two fields; the second matters only for renumbering. Nothing
        // typed and a lone sign both count as 0, so they pass.
        const char *first;
        const char *second;
        std::string message; // empty: valid
        // The field the refusal points at. It means nothing for a valid row and is not compared
        // there.
        InstallOrderField field;
    } rows[] = {
        {"1, 5, 9 plus 10", CMultiPropInstallOrder::Add, "10", "", "", InstallOrderField::First},
        {"minus 3", CMultiPropInstallOrder::Subtract, "3", "", "", InstallOrderField::First},
        {"2147483647 added to 9", CMultiPropInstallOrder::Add, "2147483647", "", noMore,
         InstallOrderField::First},
        {"amount beyond the range", CMultiPropInstallOrder::Add, "99999999999", "",
         "Please enter a value below 2147483647.", InstallOrderField::First},
        {"amount below the range", CMultiPropInstallOrder::ChangeAll, "-99999999999", "",
         "Please enter a value above -2147483648.", InstallOrderField::First},
        {"the limits themselves", CMultiPropInstallOrder::ChangeAll, "2147483647", "", "",
         InstallOrderField::First},
        {"an empty amount adds 0", CMultiPropInstallOrder::Add, "", "", "",
         InstallOrderField::First},
        {"a lone sign", CMultiPropInstallOrder::Add, "-", "", "", InstallOrderField::First},
        {"a letter", CMultiPropInstallOrder::Add, "1x", "", "Please enter a numeric value.",
         InstallOrderField::First},
        {"a letter in the step", CMultiPropInstallOrder::Renumber, "100", "1o",
         "Please enter a numeric value.", InstallOrderField::Second},
        {"keep checks nothing", CMultiPropInstallOrder::Keep, "abc", "xyz", "",
         InstallOrderField::First},
        // The smallest order (1) decides how far a subtraction may go.
        {"subtract against the smallest", CMultiPropInstallOrder::Subtract, "2147483647", "",
         "", InstallOrderField::First},
        // Three entries: the last number written is start + 2 steps.
        {"renumber up to the last number written", CMultiPropInstallOrder::Renumber,
         "2147483627", "10", "", InstallOrderField::First},
        {"renumber one step too far", CMultiPropInstallOrder::Renumber, "2147483628", "10",
         noMore, InstallOrderField::Second},
        {"renumber step out of range", CMultiPropInstallOrder::Renumber, "1", "3000000000",
         "Please enter a value below 2147483647.", InstallOrderField::Second},
    };
    // Three entries with smallest order 1 and largest 9. Renumbering from 2147483627 by 10 ends at
    // 2147483647 and fits, while starting one higher ends past the limit. Subtracting 2147483647
    // from 1 gives -2147483646, which is still in range.
    const CMultiPropInstallOrder holder = collected({1, 5, 9});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const pm::InstallOrderCheck check = pm::CheckInstallOrderFields(
            row.mode, row.first, row.second, holder, InstallOrderField::Second);
        EXPECT_EQ(check.valid, row.message.empty());
        EXPECT_EQ(check.message, row.message);
        if (!check.valid) {
            EXPECT_EQ(check.field, row.field);
        }
    }
}

TEST(InstallOrderChecks, AddingOneToTheLimitIsRefused)
{
    // The smallest overflow there is: 1 + 2147483647. In 32 bits it would wrap to the lowest
    // number and look like a valid order, so the check needs a wider sum.
    const pm::InstallOrderCheck check = pm::CheckInstallOrderFields(
        CMultiPropInstallOrder::Add, "2147483647", "", collected({1}), InstallOrderField::First);
    EXPECT_EQ(check.message, "Maximum value exceeded by operation!\r\n"
                             "Result(s) of operation must not exceed 2147483647.");
}

TEST(InstallOrderChecks, SubtractIsCheckedAgainstTheSmallestOrder)
{
    // -2147483000 - 1000 would pass a check against the largest order (10)
    // and then stop at the limit.
    const CMultiPropInstallOrder holder = collected({-2147483000, 10});
    const pm::InstallOrderCheck check = pm::CheckInstallOrderFields(
        CMultiPropInstallOrder::Subtract, "1000", "", holder, InstallOrderField::First);
    EXPECT_FALSE(check.valid);
    EXPECT_EQ(check.message, "Minimum value exceeded by operation!\r\n"
                             "Result(s) of operation must not exceed -2147483648.");
    // A negative amount is added to the smallest order as well.
    const pm::InstallOrderCheck added =
        pm::CheckInstallOrderFields(CMultiPropInstallOrder::Add, "-2147483640", "",
                                    collected({-10, 5}), InstallOrderField::First);
    EXPECT_EQ(added.message, check.message);
}

TEST(InstallOrderChecks, ReadsLeadingDigitsWithinTheLimits)
{
    // This reading never refuses: it stops at the first character that is no digit, gives 0 when
    // no digit was read, and holds numbers outside the range at the nearer limit. Refusing bad
    // text is left to CheckInstallOrderFields.
    const std::map<std::string, std::int32_t> rows = {
        {"", 0}, {"-", 0}, {"42", 42}, {"-42x", -42}, {"+7", 7},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"x1", 0}};
    for (const auto &[text, value] : rows)
        EXPECT_EQ(pm::ParseInstallOrderText(text), value) << text;
}

TEST(MultiPropString, CollectsDistinctTextsAndChangesThemByMode)
{
    CMultiPropString holder;
    EXPECT_TRUE(holder.AddValue("Readme"));
    EXPECT_FALSE(holder.AddValue("README")) << "counted once, case ignored";
    EXPECT_TRUE(holder.AddValue("Alpha"));
    EXPECT_EQ(holder.GetOriginalValuesText(), "Readme\r\nAlpha\r\n");

    // Ignoring case, the search for "a" hits both the capital and the last letter of "Alpha" and
    // gives "blphb"; matching case hits only the last one. An empty search text changes nothing,
    // and neither does a mode number outside the known ones.
    struct Row
    {
        int mode;
        const char *text;
        const char *replacement;
        bool caseSensitive;
        const char *description;
        const char *alpha;
    } rows[] = {
        {0, "x", "", false, "Use original values", "Alpha"},
        {1, "new", "", false, "Change all to <new>", "new"},
        {2, ".txt", "", false, "Append <.txt> to all", "Alpha.txt"},
        {3, "My ", "", false, "Prepend <My > to all", "My Alpha"},
        {4, "a", "b", false, "Search for <a> and replace with <b>", "blphb"},
        {4, "a", "b", true, "Search for <a> and replace with <b> (case-sensitive)", "Alphb"},
        {4, "", "b", false, "Search for <> and replace with <b>", "Alpha"},
        {7, "a", "b", false, "Unknown modify mode; using original values", "Alpha"},
    };
    for (const Row &row : rows) {
        holder.m_nMode = row.mode;
        holder.m_strText = row.text;
        holder.m_strReplacement = row.replacement;
        holder.m_bCaseSensitive = row.caseSensitive;
        EXPECT_EQ(holder.GetDescription(), row.description);
        EXPECT_EQ(holder.GetModifiedValue("Alpha"), row.alpha) << row.description;
    }
    holder.m_nMode = CMultiPropString::Append;
    holder.m_strText = "!";
    // The preview follows the order in which the texts were collected, unlike that of the install
    // orders, which is sorted.
    EXPECT_EQ(holder.GetPreviewText(), "Readme!\r\nAlpha!\r\n");
}

// The distinct texts stay in the order first met, each in the form first met,
// whatever the number of entries and however the values come: case ignored
// unless the search matches case, a copy of the holder going on where the
// original stood, and a list the page set itself taken as it stands.
TEST(MultiPropString, DistinctTextsKeepTheOrderFirstMet)
{
    using Texts = std::vector<std::string>;
    const struct
    {
        const char *row;
        // Fills an empty holder the way a page might, with a change of rule, a copy or a direct
        // assignment in between.
        std::function<void(CMultiPropString &)> collect;
        Texts originals;
    } rows[] = {
        {"case ignored",
         [](CMultiPropString &h) {
             // The last two words differ only in the case of letters, one of them outside ASCII.
             // They count as one text, so folding has to know more than a to z.
             for (const char *v : {"b", "A", "B", "a", "c", "ÄRGER", "ärger"})
                 h.AddValue(v);
         },
         {"b", "A", "c", "ÄRGER"}},
        {"case matched",
         [](CMultiPropString &h) {
             h.m_bCaseSensitive = true;
             for (const char *v : {"b", "A", "B", "a", "b"})
                 h.AddValue(v);
         },
         {"b", "A", "B", "a"}},
        {"the rule changed between values",
         [](CMultiPropString &h) {
             // "x" and "X" are both kept while case matters. After the switch "x" is already known
             // and "y" falls together with "Y", but the two older texts are not merged.
             h.m_bCaseSensitive = true;
             h.AddValue("x");
             h.AddValue("X");
             h.m_bCaseSensitive = false;
             h.AddValue("x");
             h.AddValue("Y");
             h.AddValue("y");
         },
         {"x", "X", "Y"}},
        {"a copy goes on",
         [](CMultiPropString &h) {
             h.AddValue("one");
             // The holder is copied and later assigned back, so both ways of copying must carry
             // along whatever AddValue uses to recognise known texts, without referring to the
             // object it was copied from.
             CMultiPropString copy = h;
             copy.AddValue("ONE");
             copy.AddValue("two");
             h = copy;
             h.AddValue("Two");
         },
         {"one", "two"}},
        {"a list set by hand",
         [](CMultiPropString &h) {
             h.AddValue("first");
             // Replaces the list behind the holder's back. "KEPT" must then be found in the new
             // list, and "first" must be added again although it was collected once before. An
             // index that still described the old list would get both wrong.
             h.m_Originals = {"kept", "other"};
             h.AddValue("KEPT");
             h.AddValue("first");
         },
         {"kept", "other", "first"}},
        {"many entries",
         [](CMultiPropString &h) {
             // The second pass spells the same 10,000 names with capitals, so it adds nothing. The
             // numbers run downwards to show that the texts are not sorted.
             for (int pass = 0; pass < 2; ++pass)
                 for (int i = 9999; i >= 0; --i)
                     h.AddValue((pass ? "FILE " : "file ") + std::to_string(i));
         },
         [] {
             Texts texts;
             for (int i = 9999; i >= 0; --i)
                 texts.push_back("file " + std::to_string(i));
             return texts;
         }()},
    };
    for (const auto &row : rows) {
        CMultiPropString holder;
        row.collect(holder);
        EXPECT_EQ(holder.m_Originals, row.originals) << row.row;
    }

    // An install order is counted each time and kept once, ascending, in
    // whatever order the orders come.
    CMultiPropInstallOrder orders;
    std::vector<std::int32_t> ascending;
    for (std::int32_t i = 0; i < 3000; ++i) {
        // Every third order is zero or negative and falls, the others start above 10000 and rise.
        // New orders therefore belong sometimes at the front and sometimes at the end of the
        // sorted list.
        const std::int32_t order = (i % 3 == 0) ? -i : 10000 + i;
        EXPECT_EQ(orders.AddValue(order), true) << order;
        // The same order again right away: not new, but counted, which gives 6000 for 3000
        // distinct orders.
        EXPECT_EQ(orders.AddValue(order), false) << order;
        ascending.push_back(order);
    }
    std::sort(ascending.begin(), ascending.end());
    ascending.erase(std::unique(ascending.begin(), ascending.end()), ascending.end());
    EXPECT_EQ(orders.m_Originals, ascending);
    EXPECT_EQ(orders.GetCount(), 6000);
}

TEST(MultiPropCheckboxAndCombo, MixedStatesAreNotApplied)
{
    CMultiPropCheckbox box;
    EXPECT_TRUE(box.AddValue(1));
    EXPECT_TRUE(box.AddValue(1));
    EXPECT_FALSE(box.AddValue(0));
    // Once two entries have disagreed the box stays mixed. A later value equal to the first must
    // not bring it back.
    EXPECT_FALSE(box.AddValue(1));
    EXPECT_EQ(box.m_nState, CMultiPropCheckbox::Mixed);
    std::uint8_t on = 1, off = 0;
    // A mixed box writes nothing, so each entry keeps its own value. Only after the author settles
    // on a state does ApplyTo overwrite the field.
    box.ApplyTo(on);
    box.ApplyTo(off);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    box.m_nState = CMultiPropCheckbox::On;
    box.ApplyTo(off);
    EXPECT_EQ(off, 1);

    CMultiPropCombo same;
    same.AddValue(2);
    EXPECT_TRUE(same.AddValue(2));
    // The selection is the value plus one, since 0 is taken for "the entries differ". A collected
    // 2 gives 3, and applying it writes 2 back.
    EXPECT_EQ(same.m_nSelection, 3);
    CMultiPropCombo differ;
    differ.AddValue(2);
    EXPECT_FALSE(differ.AddValue(4));
    EXPECT_EQ(differ.m_nSelection, 0);
    std::uint8_t field = 4;
    // Selection 0 leaves the field at 4. Taking one off it regardless would store 255 in the
    // unsigned byte.
    differ.ApplyTo(field);
    EXPECT_EQ(field, 4);
    same.ApplyTo(field);
    EXPECT_EQ(field, 2);
}

TEST(MultiPropBuildConfigs, SplitsConfigurationsIntoAllSomeAndNone)
{
    CBuildConfigManager configs;
    configs.AddConfig("Debug");
    configs.AddConfig("Release");
    configs.AddConfig("Demo");
    CMultiPropBuildConfigs holder;
    EXPECT_FALSE(holder.AddValues({"Debug"})) << "no manager, nothing collected";
    holder.m_pManager = &configs;
    // Makes the next list count as that of the first entry. The later lists are compared with what
    // has been collected so far.
    holder.m_bFirst = true;
    EXPECT_TRUE(holder.AddValues({"Debug"}));
    // False because the two lists differ. Release moves into the group that only some entries
    // have, and Demo, known to the manager but used by neither, stays in the last group.
    EXPECT_FALSE(holder.AddValues({"Debug", "Release"}));
    EXPECT_EQ(holder.m_InAll, ConfigNameList{"Debug"});
    EXPECT_EQ(holder.m_InSome, ConfigNameList{"Release"});
    EXPECT_EQ(holder.m_InNone, ConfigNameList{"Demo"});

    ConfigNameList first{"Debug"};
    ConfigNameList second{"Debug", "Release"};
    holder.ApplyTo(first);
    holder.ApplyTo(second);
    EXPECT_EQ(first, ConfigNameList{"Debug"}) << "Release stays as each entry has it";
    EXPECT_EQ(second, (ConfigNameList{"Debug", "Release"}));

    // The author puts every entry into Demo and takes them out of Debug.
    holder.m_InAll = {"Demo"};
    holder.m_InNone = {"Debug"};
    // Names in m_InNone are taken out and names in m_InAll are added at the end if they are not
    // there yet. Release is still in m_InSome and stays, so Debug, Release becomes Release, Demo.
    holder.ApplyTo(second);
    EXPECT_EQ(second, (ConfigNameList{"Release", "Demo"}));

    CMultiPropBuildConfigs all;
    all.m_pManager = &configs;
    // "All" counts as every configuration the manager knows. Compared with Debug and Demo it
    // leaves only Release in the group that some entries have.
    all.AddValues({"All"});
    all.AddValues({"Debug", "Demo"});
    EXPECT_EQ(all.m_InAll, (ConfigNameList{"Debug", "Demo"}));
    EXPECT_EQ(all.m_InSome, ConfigNameList{"Release"});
    EXPECT_TRUE(all.m_InNone.empty());
}

TEST(MultiPropPackages, UncheckingPackagesOnlySomeHadRemovesThem)
{
    CMultiPropPackages holder;
    // The repeated "A" does not count as a difference within the entry, nor as a package that a
    // second entry had.
    EXPECT_TRUE(holder.AddValues({"A", "A", "C"}));
    EXPECT_FALSE(holder.AddValues({"B", "C"}));
    EXPECT_EQ(holder.m_InAll, std::vector<std::string>{"C"});
    EXPECT_EQ(holder.m_InSome, (std::vector<std::string>{"B", "A"}));
    std::vector<std::string> kept{"A", "C"};
    // "A" is still listed among the packages that some entries have, so an entry that has it keeps
    // it, and "B" is not added.
    holder.ApplyTo(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"A", "C"}));
    // Stands for unchecking those packages. There is no third list as there is for configurations:
    // a package in neither list is removed, so "A" goes, "C" stays and "D" is added.
    holder.m_InSome.clear();
    holder.m_InAll = {"C", "D"};
    std::vector<std::string> changed{"A", "C"};
    holder.ApplyTo(changed);
    EXPECT_EQ(changed, (std::vector<std::string>{"C", "D"}));
}

TEST(MultiPropOS, WritesOnlyTheItemsTheAuthorChanged)
{
    COSConditionManager manager;
    OSCondition first = manager.MakeDefault();
    OSCondition second = manager.MakeDefault();
    manager.Clear(second, COSConditionManager::WinXP, 0x0008);
    // A bit that no item stands for survives an untouched OK.
    first[9] |= 0x0100;
    // Both have only one of the bits of "Windows XP (All Future SP)": the item
    // shows off, and an untouched OK must not clear that bit.
    OSCondition probe = second;
    // Finds the word that holds the Windows XP bits without relying on the layout: clear them in a
    // copy and look for the first word that changed. This works because second still has at least
    // one of these bits set.
    manager.Clear(probe, COSConditionManager::WinXP, 0xFF10);
    std::size_t xp = 0;
    while (xp < probe.size() && probe[xp] == second[xp])
        ++xp;
    // If no word had changed, xp would equal the size and the writes below would go past the end.
    ASSERT_LT(xp, probe.size());
    for (OSCondition *cond : {&first, &second})
        (*cond)[xp] = static_cast<std::uint16_t>(((*cond)[xp] & ~0xFF10) | 0x0010);
    const OSCondition firstBefore = first;
    const OSCondition secondBefore = second;

    CMultiPropOS holder;
    holder.AddCondition(first);
    holder.AddCondition(second);
    EXPECT_EQ(holder.m_States[1], CMultiPropOS::On) << "XP SP 2 in both";
    EXPECT_EQ(holder.m_States[2], CMultiPropOS::Mixed) << "XP SP 3 in one";
    EXPECT_EQ(holder.m_States[3], CMultiPropOS::Off) << "not every future XP bit";
    // Item 3 is off and yet one of its bits is set. Writing every state back would clear that bit,
    // so ApplyTo may write only items whose state differs from the one collected.
    holder.ApplyTo(first);
    holder.ApplyTo(second);
    EXPECT_EQ(first, firstBefore);
    EXPECT_EQ(second, secondBefore);

    holder.m_States[2] = CMultiPropOS::On;     // XP SP 3 for both
    holder.m_States[16] = CMultiPropOS::Off;   // no Windows 7 future service packs
    // Changed items are written in full: item 2 sets its bit where it was clear, and item 16
    // clears its whole mask 0xFFF2. The bit 0x0001 of Windows 7 lies outside that mask and
    // survives.
    holder.ApplyTo(second);
    EXPECT_TRUE(manager.IsSet(second, COSConditionManager::WinXP, 0x0008));
    EXPECT_FALSE(manager.IsAnySet(second, COSConditionManager::Win7, 0xFFF2));
    EXPECT_TRUE(manager.IsSet(second, COSConditionManager::Win7, 0x0001));
}

// Fixed answers of the project and the disk.
class FakeChecks : public pm::MultiPropChecks
{
public:
    std::string ExpandConstants(std::string_view path) override
    {
        std::string text(path);
        // Replaces the five characters of the constant only at the start of a path, which is where
        // the test files have it.
        if (text.starts_with("%Src%"))
            text.replace(0, 5, "/src");
        return text;
    }
    std::string VersionDescription(std::string_view path) override
    {
        // Repeats the path it was asked about, so a test can tell whether the expanded or the
        // stored path was passed.
        return "Description of " + std::string(path);
    }
    bool IsSelfRegistering(std::string_view path) override { return path.ends_with(".dll"); }
    std::string FontName(std::string_view path) override
    {
        // "Unknown" is the answer for a file that is no font, and the one that costs an entry its
        // font registration.
        return path.ends_with(".ttf") ? "Font (TrueType)" : "Unknown";
    }
};

// Builds a file entry whose full name agrees with its folder and name. It uses the original
// attributes while its own bits hold read-only and hidden, so a change to those bits is noticed.
std::unique_ptr<CSetupFileData> makeFile(const char *name, std::int32_t order)
{
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = name;
    entry->m_Source = "%Src%\\files";
    entry->m_FullName = entry->m_Source + "\\" + name;
    entry->m_InstallOrder = order;
    entry->m_Attr = CSetupFileData::AttrReadOnly | CSetupFileData::AttrHidden;
    entry->m_UseOrigAttr = 1;
    return entry;
}

struct ThreeFiles
{
    // Five entries: three selected files, one file that is not selected at index 3, and a selected
    // folder reference. The reference is there to be skipped when files are edited.
    ThreeFiles()
    {
        list.push_back(makeFile("a.dll", 7));
        list.push_back(makeFile("b.txt", 3));
        list.push_back(makeFile("c.ttf", 5));
        list.push_back(makeFile("other.txt", 1));
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_FileName = "*.*";
        list.push_back(std::move(reference));
        for (int i : {0, 1, 2, 4})
            selected.push_back(list[static_cast<std::size_t>(i)].get());
    }
    CSetupFileDataList list;
    // Plain pointers to entries owned by list, in list order. Renumbering follows this order.
    std::vector<CSetupFileData *> selected;
};

TEST(MultiPropApply, AnUntouchedSheetKeepsEveryFieldButTheRechecks)
{
    ThreeFiles files;
    files.list[0]->m_SCDesk = 1;
    // The text file gets two registrations it cannot have, and the two files around it get
    // settings they may keep. Only the recheck should tell them apart.
    files.list[1]->m_RegOCX = 1;
    files.list[2]->m_RegTTF = 1;
    files.list[1]->m_RegTTF = 1;
    files.list[2]->m_Attr = 0;
    files.list[2]->m_UseOrigAttr = 0;
    files.list[2]->m_OS[4] = 0x0003;
    CSetupFileDataList before;
    // Copies whole entries, not pointers, because ApplyHolders changes the entries in place and
    // the comparison needs the old values.
    for (const auto &entry : files.list)
        before.push_back(std::make_unique<CSetupFileData>(*entry));

    pm::MultiPropHolders holders;
    // 2 stands for files and folder references together; a selection of references alone gives 1
    // in a later test.
    EXPECT_EQ(pm::ClassifySelection(files.selected), 2);
    // The last argument chooses whether files or folder references are edited. With false the
    // reference is left out, so three of the four selected entries are collected.
    EXPECT_EQ(pm::FillHolders(holders, files.selected, false), 3);
    FakeChecks checks;
    pm::MultiPropLostRegistrations lost;
    const auto changed = pm::ApplyHolders(holders, files.selected, false, checks, lost);
    ASSERT_EQ(changed.size(), 3u);

    // The shortcut gets its description; the .txt loses both registrations.
    EXPECT_EQ(files.list[0]->m_SCDesc, "Description of /src\\files\\a.dll");
    files.list[0]->m_SCDesc.clear();
    EXPECT_EQ(files.list[1]->m_RegOCX, 0);
    EXPECT_EQ(files.list[1]->m_RegTTF, 0);
    // The lost registrations are reported under the path as stored, with its constant, although
    // the checks are asked about the expanded one.
    EXPECT_EQ(lost.com, std::vector<std::string>{"%Src%\\files\\b.txt"});
    EXPECT_EQ(lost.fonts, std::vector<std::string>{"%Src%\\files\\b.txt"});
    files.list[1]->m_RegOCX = files.list[1]->m_RegTTF = 1;
    // Goes over the whole list, so the file that was not selected and the folder reference are
    // compared too.
    for (std::size_t i = 0; i < files.list.size(); ++i) {
        SCOPED_TRACE(files.list[i]->m_FileName);
        const CSetupFileData &a = *files.list[i];
        const CSetupFileData &b = *before[i];
        EXPECT_EQ(a.m_FullName, b.m_FullName);
        EXPECT_EQ(a.m_Attr, b.m_Attr) << "original attributes keep their bits";
        EXPECT_EQ(a.m_InstallOrder, b.m_InstallOrder);
        EXPECT_EQ(a.m_OS, b.m_OS);
        EXPECT_EQ(a.m_BuildConfigs, b.m_BuildConfigs);
        EXPECT_EQ(a.m_SCDesk, b.m_SCDesk);
        EXPECT_EQ(a.m_Overwrite, b.m_Overwrite);
    }
}

TEST(MultiPropApply, FilesUsingTheirOriginalAttributesKeepTheirBits)
{
    ThreeFiles files;
    // Gives the second file other bits than the first. They must survive because all three files
    // use their original attributes, whatever the attribute boxes show.
    files.list[1]->m_Attr = CSetupFileData::AttrSystem;
    pm::MultiPropHolders holders;
    pm::FillHolders(holders, files.selected, false);
    ASSERT_EQ(holders.m_UseOrigAttr.m_nState, CMultiPropCheckbox::On);
    FakeChecks checks;
    pm::MultiPropLostRegistrations lost;
    pm::ApplyHolders(holders, files.selected, false, checks, lost);
    EXPECT_EQ(files.list[0]->m_Attr, CSetupFileData::AttrReadOnly | CSetupFileData::AttrHidden);
    EXPECT_EQ(files.list[1]->m_Attr, CSetupFileData::AttrSystem);
}

TEST(MultiPropApply, ChangesReachEveryFileInListOrder)
{
    ThreeFiles files;
    pm::MultiPropHolders holders;
    pm::FillHolders(holders, files.selected, false);
    holders.m_Desc.m_nMode = CMultiPropString::ChangeAll;
    holders.m_Desc.m_strText = "Sample";
    holders.m_Source.m_nMode = CMultiPropString::ChangeAll;
    holders.m_Source.m_strText = "/data/new";
    holders.m_InstallOrder.m_nMode = CMultiPropInstallOrder::Renumber;
    holders.m_InstallOrder.m_nValue = 100;
    holders.m_InstallOrder.m_nStep = 10;
    // Has to be switched off along with the changes below, since files that use their original
    // attributes keep their bits and the attribute boxes would have no effect.
    holders.m_UseOrigAttr.m_nState = CMultiPropCheckbox::Off;
    holders.m_AttrReadOnly.m_nState = CMultiPropCheckbox::Off;
    holders.m_AttrArchive.m_nState = CMultiPropCheckbox::On;
    FakeChecks checks;
    pm::MultiPropLostRegistrations lost;
    pm::ApplyHolders(holders, files.selected, false, checks, lost);
    for (int i = 0; i < 3; ++i) {
        const CSetupFileData &entry = *files.list[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.m_Desc, "Sample");
        // 100, 110 and 120 go to the files by their place in the selection. Their old orders 7, 3
        // and 5 have no influence.
        EXPECT_EQ(entry.m_InstallOrder, 100 + 10 * i);
        // The full name is put together again from the new folder and the name, with the folder's
        // forward slash instead of the old backslash.
        EXPECT_EQ(entry.m_FullName, "/data/new/" + entry.m_FileName);
        // Read-only was switched off and archive on. Hidden was set in all three files and its box
        // was not touched, so it stays.
        EXPECT_EQ(entry.m_Attr, CSetupFileData::AttrArchive | CSetupFileData::AttrHidden);
    }
    EXPECT_EQ(files.list[3]->m_Desc, "") << "not selected";
    EXPECT_EQ(files.list[4]->m_Desc, "") << "a folder reference, not edited with files";
}

TEST(MultiPropApply, FolderReferencesTakeTheRuleOnlyWhenChosen)
{
    CSetupFileDataList list;
    std::vector<CSetupFileData *> selected;
    // One reference with rule 0 and one with rule 1, so that both the match rule and the recursion
    // flag differ within the selection.
    for (std::uint8_t rule : {0, 1}) {
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_MatchMode = rule;
        reference->m_Recurse = rule;
        reference->m_RegOCX = 1;
        // The address is taken before the entry is moved into the list. Moving hands over
        // ownership and leaves the entry where it is.
        selected.push_back(reference.get());
        list.push_back(std::move(reference));
    }
    pm::MultiPropHolders holders;
    EXPECT_EQ(pm::ClassifySelection(selected), 1);
    pm::FillHolders(holders, selected, true);
    // 2 is no rule but the sign that the references differ, and applying it leaves each with its
    // own.
    EXPECT_EQ(holders.m_nMatchMode, 2);
    EXPECT_EQ(holders.m_Recurse.m_nState, CMultiPropCheckbox::Mixed);
    FakeChecks checks;
    pm::MultiPropLostRegistrations lost;
    pm::ApplyHolders(holders, selected, true, checks, lost);
    EXPECT_EQ(list[0]->m_MatchMode, 0);
    EXPECT_EQ(list[1]->m_MatchMode, 1);
    EXPECT_EQ(list[1]->m_Recurse, 1);
    EXPECT_EQ(list[1]->m_RegOCX, 1) << "folder references are not rechecked";
    // Choosing a rule writes it to every reference, also to the one that had the other rule.
    holders.m_nMatchMode = 0;
    pm::ApplyHolders(holders, selected, true, checks, lost);
    EXPECT_EQ(list[1]->m_MatchMode, 0);
    EXPECT_TRUE(lost.com.empty());
}

TEST(MultiPropApply, RegistrationRechecksReadTheFilesOnDisk)
{
    pm::test::TempDir dir;
    pm::test::PeRecipe recipe;
    // A small library that exports the registration function and carries a description. It is
    // written twice, so the two copies differ only in name and only the ignore list can separate
    // them.
    recipe.isDll = true;
    recipe.withExportTable = true;
    recipe.exportModuleName = "server.dll";
    recipe.exports = {{"DllRegisterServer", ""}};
    pm::test::PeVersionRecipe version;
    version.strings = {{"FileDescription", "Sample Server"}};
    recipe.version = version;
    pm::test::writeBytes(dir.file("server.dll"), pm::test::buildPe(recipe));
    pm::test::writeBytes(dir.file("IGNORED.DLL"), pm::test::buildPe(recipe));
    // A script named as a library: read and refused, never run.
    pm::test::writeBytes(dir.file("script.dll"), "#!/bin/sh\ntouch ran\n");
    pm::test::writeBytes(dir.file("notes.txt"), "text");

    pm::IniSettingsProfile profile;
    CPreferences::Folders folders;
    folders.userFolder = dir.path();
    CPreferences preferences(profile, folders);
    // Written in small letters while the file on disk has capitals: the list is compared without
    // regard to case.
    preferences.m_IgnoreDLLs = {"ignored.dll"};
    // The checks reach the files through this function, which swaps the leading "%Dir%" for the
    // temporary folder. It refers to dir, which therefore has to outlive the checks.
    pm::DiskMultiPropChecks checks(preferences, [&](std::string_view path) {
        std::string text(path);
        if (text.starts_with("%Dir%"))
            text.replace(0, 5, dir.path());
        return text;
    });

    CSetupFileDataList list;
    std::vector<CSetupFileData *> selected;
    for (const char *name : {"server.dll", "IGNORED.DLL", "script.dll", "notes.txt"}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = name;
        entry->m_FullName = std::string("%Dir%/") + name;
        // Every entry asks for both registrations and a desktop shortcut, so each recheck has
        // something to decide for each of the four files.
        entry->m_RegOCX = 1;
        entry->m_RegTTF = 1;
        entry->m_SCDesk = 1;
        selected.push_back(entry.get());
        list.push_back(std::move(entry));
    }
    pm::MultiPropHolders holders;
    pm::FillHolders(holders, selected, false);
    pm::MultiPropLostRegistrations lost;
    pm::ApplyHolders(holders, selected, false, checks, lost);
    EXPECT_EQ(list[0]->m_RegOCX, 1) << "exports its registration entry";
    EXPECT_EQ(list[1]->m_RegOCX, 0) << "listed in IgnoreDLLs";
    EXPECT_EQ(list[2]->m_RegOCX, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ran"))) << "nothing was run";
    EXPECT_EQ(lost.com, (std::vector<std::string>{"%Dir%/IGNORED.DLL", "%Dir%/script.dll",
                                                  "%Dir%/notes.txt"}));
    EXPECT_EQ(lost.fonts.size(), 4u) << "none of them is a TrueType font";
    EXPECT_EQ(list[0]->m_SCDesc, "Sample Server") << "from the version resource";
    // The fallback is the file name without its extension.
    EXPECT_EQ(list[3]->m_SCDesc, "notes") << "no version resource: the name";
}

TEST(MultiPropPaths, ANewFolderMayNotGiveTwoFilesOnePath)
{
    CSetupFileDataList list;
    list.push_back(makeFile("setup.ini", 1));
    list.push_back(makeFile("SETUP.INI", 1));
    list[1]->m_Source = "%Src%\\other";
    list[1]->m_FullName = "%Src%\\other\\SETUP.INI";
    list.push_back(makeFile("readme.txt", 1));
    list[2]->m_Source = list[2]->m_FullName = "/data/new/readme.txt";
    list.push_back(makeFile("b.txt", 1));
    FakeChecks checks;
    auto expand = [&](std::string_view path) { return checks.ExpandConstants(path); };
    CMultiPropString names;

    // Two files from different folders whose names differ only in case. Moved into one folder they
    // would meet, and the answer is the path of the second one in its own spelling.
    const std::vector<CSetupFileData *> twoSetups{list[0].get(), list[1].get()};
    EXPECT_EQ(pm::FindDuplicatePath("/data/new", names, twoSetups, list, expand),
              "/data/new/SETUP.INI");
    names.m_nMode = CMultiPropString::Prepend;
    names.m_strText = "x";
    EXPECT_EQ(pm::FindDuplicatePath("/data/new", names, twoSetups, list, expand),
              "/data/new/xSETUP.INI") << "names changed alike still meet";

    CMultiPropString keep;
    const std::vector<CSetupFileData *> oneSetupAndB{list[0].get(), list[3].get()};
    // Different names in the new folder, and nothing in the list is there under either of them, so
    // the answer is empty.
    EXPECT_EQ(pm::FindDuplicatePath("/data/new", keep, oneSetupAndB, list, expand), "");
    const std::vector<CSetupFileData *> withReadme{list[0].get(), list[3].get()};
    // Only the name changes; the stored full name still ends in b.txt. The target is therefore
    // built from the name, and it meets readme.txt, which is in that folder but not selected.
    list[3]->m_FileName = "README.TXT";
    EXPECT_EQ(pm::FindDuplicatePath("/data/new", keep, withReadme, list, expand),
              "/data/new/README.TXT") << "another file of the list is there already";
}

TEST(MultiPropChecks, ChangedValuesPassTheEntrysOwnChecks)
{
    CMultiPropString dest;
    dest.AddValue("%AppFolder%\\Data");
    // This value would fail the check because of its closing backslash. It is here to show that
    // old values pass as long as the mode keeps them.
    dest.AddValue("C:\\Old\\");
    auto check = [](std::string_view value) { return pm::CheckDestinationFolder(value, {}); };
    EXPECT_TRUE(pm::CheckModifiedValues(dest, check)) << "values kept are not checked";
    dest.m_nMode = CMultiPropString::Append;
    // The check sees the result and not the typed text: "%AppFolder%\Data" becomes
    // "%AppFolder%\Data\", which may not end that way.
    dest.m_strText = "\\";
    EXPECT_EQ(pm::CheckModifiedValues(dest, check).text,
              "Destination path cannot end in a slash (\"\\\").");
    dest.m_nMode = CMultiPropString::ChangeAll;
    dest.m_strText = "C:";
    EXPECT_EQ(pm::CheckModifiedValues(dest, check).text,
              "Destination path must be at least three characters.");
    dest.m_strText = "%AppFolder%\\Data";
    EXPECT_TRUE(pm::CheckModifiedValues(dest, check));

    CMultiPropString masks;
    masks.AddValue("*.dll");
    masks.m_nMode = CMultiPropString::Prepend;
    masks.m_strText = "|";
    const pm::EntryCheck refused = pm::CheckModifiedValues(
        masks, [](std::string_view value) { return pm::CheckFileMask(value); });
    EXPECT_EQ(refused.text, "File mask cannot begin with a delimiting character (\"|\").");
    // The caption of the check comes through as well, so the message box keeps the title that
    // belongs to this kind of entry.
    EXPECT_EQ(refused.caption, "Invalid File Mask");
}

TEST(MultiPropPaths, JoinsWithTheFoldersOwnSeparator)
{
    // The separator is taken from the folder itself, so a path does not end up with both kinds.
    // Closing separators are dropped first, even doubled ones, and exactly one is put before the
    // name.
    EXPECT_EQ(pm::JoinSourcePath("#PROJECTFILEDIR#\\files", "a.txt"),
              "#PROJECTFILEDIR#\\files\\a.txt");
    EXPECT_EQ(pm::JoinSourcePath("/data/new/", "a.txt"), "/data/new/a.txt");
    EXPECT_EQ(pm::JoinSourcePath("C:\\Src\\\\", "a.txt"), "C:\\Src\\a.txt");
}

} // namespace
