#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/files/COSConditionManager.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

using pm::test::toHex;

namespace {

constexpr std::uint16_t F = 0xFFFF;

// A 10-word condition with nothing selected but the given words.
OSCondition withWords(std::initializer_list<std::pair<std::size_t, std::uint16_t>> words)
{
    OSCondition cond(10, 0);
    for (const auto &[index, word] : words)
        cond[index] = word;
    return cond;
}

} // namespace

TEST(OSConditions, NormalizationRows)
{
    struct Row
    {
        const char *why;
        OSCondition input;
        OSCondition expected;
    };
    const Row rows[] = {
        {"an empty condition becomes everything selected", {},
         {0x8000, F, F, F, F, F, F, F, F, F}},
        {"added words follow the future flag", {0x8000, 0, 0},
         {0x8000, F, F, F, F, F, F, F, F, F}},
        {"without the flag added words are clear; early systems are always all",
         {0x0000, 0x1234, 0}, {0, F, F, F, 0, 0, 0, 0, 0, 0}},
        {"XP without SP and with SP1 only is nothing", withWords({{4, 0x0003}}),
         {0, F, F, F, 0, 0, 0, 0, 0, 0}},
        {"XP with SP2, SP3 and the packs to come is everything", withWords({{4, 0xFF1C}}),
         {0, F, F, F, F, 0, 0, 0, 0, 0}},
        {"XP keeps SP2 and the packs to come", withWords({{4, 0xFF17}}),
         {0, F, F, F, 0xFF14, 0, 0, 0, 0, 0}},
        {"XP keeps SP3 alone", withWords({{4, 0x0009}}), {0, F, F, F, 0x0008, 0, 0, 0, 0, 0}},
        {"XP's future packs count only when all are selected", withWords({{4, 0x8004}}),
         {0, F, F, F, 0x0004, 0, 0, 0, 0, 0}},
        {"later systems keep their bits", withWords({{0, 0x8001}, {9, 0x0002}}),
         {0x8001, F, F, F, 0, 0, 0, 0, 0, 0x0002}},
        {"a longer condition is cut", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7},
         {0, F, F, F, 0, 0, 0, 0, 0, 0}},
    };
    COSConditionManager manager;
    for (const Row &row : rows) {
        OSCondition cond = row.input;
        manager.Resize(cond, COSConditionManager::kWordCount);
        EXPECT_EQ(cond, row.expected) << row.why;
    }
    EXPECT_EQ(manager.MakeDefault(), rows[0].expected);
}

TEST(OSConditions, SetClearAndTestRows)
{
    enum Op { Set, Clear };
    struct Step
    {
        Op op;
        int code;
        std::uint16_t mask;
    };
    struct Row
    {
        const char *why;
        std::vector<Step> steps;
        OSCondition expected;
    };
    const Row rows[] = {
        {"code 0x8007 with SP2 sets the flag and XP's bit 2 only", {{Set, 0x8007, 4}},
         withWords({{0, 0x8000}, {4, 0x0004}})},
        {"a pack below the future ones stays alone", {{Set, 11, 2}}, withWords({{8, 0x0002}})},
        {"a pack among the future ones selects them all", {{Set, 8, 0x0010}},
         withWords({{5, 0xFFF8}})},
        {"early systems take their future mask with any mask", {{Set, 5, 1}},
         withWords({{2, 0xFF81}})},
        {"a symbolic mask moves into the system's group", {{Set, 2, 1}, {Set, 4, 0x8000}},
         withWords({{1, 0xE0D0}})},
        {"a mask outside the group is refused", {{Set, 2, 0x0100}}, withWords({})},
        {"0xFFFF is the whole word", {{Set, 9, F}}, withWords({{6, F}})},
        {"clearing a future pack clears them all", {{Set, 8, F}, {Clear, 8, 0x0100}},
         withWords({{5, 0x0007}})},
        {"clearing with bit 15 clears the flag", {{Set, 0x8000, 0}, {Clear, 0x8009, 1}},
         withWords({})},
        {"'none' clears what 'all' set", {{Set, 0x2000, 0}, {Set, 0x1000, 0}}, withWords({})},
        {"clearing with 'any' clears everything", {{Set, 0x2000, 0}, {Clear, 0x3000, 0}},
         withWords({})},
        {"an id beyond the words is skipped", {{Set, 13, 1}}, withWords({})},
    };
    COSConditionManager manager;
    for (const Row &row : rows) {
        OSCondition cond(10, 0);
        for (const Step &step : row.steps) {
            if (step.op == Set)
                manager.Set(cond, step.code, step.mask);
            else
                manager.Clear(cond, step.code, step.mask);
        }
        EXPECT_EQ(cond, row.expected) << row.why;
    }

    OSCondition empty;
    manager.Set(empty, 7, 4);
    EXPECT_EQ(empty.size(), 10u) << "an empty condition is first normalized";

    OSCondition cond = withWords({{8, 0x0002}, {1, 0x00F0}});
    EXPECT_TRUE(manager.IsSet(cond, 11, 2));
    EXPECT_FALSE(manager.IsSet(cond, 11, 0xFFF2));
    EXPECT_TRUE(manager.IsAnySet(cond, 11, 0xFFF2));
    EXPECT_TRUE(manager.IsSet(cond, 11, 0)) << "an empty mask is always there";
    EXPECT_FALSE(manager.IsAnySet(cond, 11, 0));
    EXPECT_TRUE(manager.IsSet(cond, 2, F)) << "the group of Windows 98";
    EXPECT_TRUE(manager.IsSet(cond, 2, 0x8000));
    EXPECT_FALSE(manager.IsSet(cond, 2, 0x0100)) << "outside the group";
    EXPECT_FALSE(manager.IsSet(cond, 0, 0));
    EXPECT_FALSE(manager.IsSet(cond, 0x8000, 0));
    EXPECT_FALSE(manager.IsSet(cond, 20, 0)) << "beyond the words";
    EXPECT_TRUE(manager.IsSet(cond, 0x3000, 0));
    EXPECT_FALSE(manager.IsSet(cond, 0x1000, 0));
    EXPECT_FALSE(manager.IsAnySet(cond, 0x1000, 0));

    OSCondition allButFlag(10, F);
    allButFlag[0] = 0;
    EXPECT_TRUE(manager.IsAll(allButFlag)) << "the flag does not count for 'all'";
    EXPECT_TRUE(manager.IsAny(allButFlag));
    EXPECT_TRUE(manager.IsNone(withWords({{1, F}})));
    EXPECT_FALSE(manager.IsNone(withWords({{0, 0x8000}})));
    EXPECT_TRUE(manager.IsAny(withWords({{0, 0x8000}})));
    const OSCondition tiny = {0x8000};
    EXPECT_FALSE(manager.IsAll(tiny));
    EXPECT_FALSE(manager.IsNone(tiny));
    EXPECT_FALSE(manager.IsAny(tiny));
}

TEST(OSConditions, DescriptionRows)
{
    struct Row
    {
        const char *why;
        OSCondition cond;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"XP with SP2, SP3 and the packs to come", withWords({{4, 0xFF1C}}),
         {"Windows XP SP2 (or newer)"}},
        {"Vista without a service pack", withWords({{6, 0x0001}}), {"Windows Vista (No SP)"}},
        {"Server 2008's bit 1 is its SP2", withWords({{7, 0x0002}}),
         {"Windows Server 2008 SP2"}},
        {"Windows 7 from SP1 on", withWords({{8, 0xFFF2}}), {"Windows 7 SP1 (or newer)"}},
        {"Server 2008 open-ended with all listed packs", withWords({{7, 0x8006}}),
         {"Windows Server 2008 SP2 (or newer)"}},
        {"listed packs, a whole system and the future flag",
         withWords({{0, 0x8000}, {4, 0x0009}, {9, F}}),
         {"Windows XP (No SP)", "Windows XP SP3", "Windows Server 2008 R2", "Any Future OS"}},
        {"open-ended with a gap", withWords({{5, 0xFFF5}}),
         {"Windows Server 2003 (No SP)", "Windows Server 2003 SP2 (or newer)"}},
        {"everything", OSCondition(10, F), {"All"}},
        {"nothing after normalization", {0, 0, 0}, {"None"}},
        {"only packs that are not listed", withWords({{8, 0x0004}}), {"Unknown"}},
        {"the early systems are never listed", withWords({{1, F}, {2, F}, {9, 1}}),
         {"Windows Server 2008 R2 (No SP)"}},
    };
    COSConditionManager manager;
    for (const Row &row : rows) {
        OSCondition cond = row.cond;
        if (cond.size() < 10)
            manager.Resize(cond, 10);
        std::vector<std::string> lines = {"stale"};
        const int count = manager.GetDescription(cond, lines);
        EXPECT_EQ(lines, row.expected) << row.why;
        EXPECT_EQ(count, static_cast<int>(row.expected.size())) << row.why;
    }

    // Windows NT 4 is always open-ended, but adds no last line when the highest
    // listed pack is not selected, and one without " (or newer)" when only the
    // pack below it is missing.
    std::vector<std::string> lines;
    EXPECT_EQ(manager.DescribeOSRange(lines, withWords({{2, 0x0001}}), 5, 19, 2), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"SE (No SP)"}));
    lines.clear();
    EXPECT_EQ(manager.DescribeOSRange(lines, withWords({{2, 0x0006}}), 5, 19, 2), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"SE SP1 (or newer)"}));
    lines.clear();
    EXPECT_EQ(manager.DescribeOSRange(lines, withWords({{2, 0x0004}}), 5, 19, 2), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"SE SP2"}));

    EXPECT_EQ(manager.GetName(3), "");
    EXPECT_EQ(manager.GetName(22), " (or newer)");
    EXPECT_EQ(manager.GetName(23), "");
    manager.SetName(3, "Windows ME");
    manager.SetName(7, "XP");
    manager.SetName(20, " Service Pack %d");
    EXPECT_EQ(manager.GetName(3), "");
    lines.clear();
    manager.GetDescription(withWords({{4, 0x0004}}), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"XP Service Pack 2"}));
}

TEST(OSConditions, XmlAndArchiveForms)
{
    COSConditionManager manager;
    const OSCondition cond = withWords({{0, 0x8000}, {4, 0xFF14}, {9, 1}});

    CXmlDocument doc("<FileData/>");
    ASSERT_TRUE(doc.FindNextElement("FileData"));
    ASSERT_TRUE(COSConditionManager::WriteXml(doc, cond));
    EXPECT_NE(doc.GetDocument().find("<OSCond>\r\n<OS>32768</OS>\r\n<OS>0</OS>"),
              std::string::npos)
        << doc.GetDocument();
    EXPECT_NE(doc.GetDocument().find("<OS>65300</OS>"), std::string::npos);
    OSCondition back = {1, 2, 3};
    doc.RewindDocument();
    doc.FindNextElement("FileData");
    ASSERT_TRUE(manager.ReadXml(doc, back));
    OSCondition normalized = cond;
    manager.Resize(normalized, 10);
    EXPECT_EQ(back, normalized);

    CXmlDocument shortDoc("<FileData><OSCond><OS>0</OS><OS>70000</OS></OSCond></FileData>");
    shortDoc.FindNextElement("FileData");
    ASSERT_TRUE(manager.ReadXml(shortDoc, back));
    EXPECT_EQ(back, (OSCondition{0, F, F, F, 0, 0, 0, 0, 0, 0}))
        << "the low 16 bits of each number, normalized to 10 words";
    CXmlDocument without("<FileData><Other/></FileData>");
    without.FindNextElement("FileData");
    EXPECT_FALSE(manager.ReadXml(without, back));
    EXPECT_EQ(back.size(), 10u) << "kept as it was";

    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    OSCondition stored = {0x8000, 0x0003, 0xFF14};
    manager.Serialize(ar, stored);
    ASSERT_TRUE(ar.ok());
    EXPECT_EQ(toHex(file.bytes()), "03 00 00 80 03 00 14 FF");
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    OSCondition loaded;
    manager.Serialize(in, loaded);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(loaded, (OSCondition{0x8000, F, F, F, F, F, F, F, F, F}))
        << "loading normalizes to 10 words";
}
