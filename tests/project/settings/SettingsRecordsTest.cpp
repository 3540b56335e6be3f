/*
 * Checks that four kinds of settings record survive being stored as XML and as archive bytes, and
 * that their XML readers cope with partial input. A test fills a record, sends it through
 * xmlRoundTrip, and compares its archive bytes with a RecordBytes sequence built by hand, which
 * fixes the field order. Most then read small XML fragments from a table into fresh records, to
 * pin what a missing element leaves behind. The XML helpers work on a document whose cursor stands
 * on "Owner", and writers and readers work relative to that cursor.
 */
#include "foundation/xml/XmlDocument.h"
#include "platform/Clock.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/settings/CPMRSetupRequirements.h"
#include "project/settings/CPrimerFile.h"
#include "project/settings/CSetupDependency.h"
#include "project/variables/CSessionVariableManager.h"

#include "RecordBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>


using pm::test::RecordBytes;
using pm::test::toHex;

namespace {

// A document standing on an empty "Owner" element, as the owners' writers find it.
CXmlDocument ownerDocument(std::string_view inner = {})
{
    // With no inner text this gives "<Owner></Owner>". The search that follows puts the cursor on
    // the root, where a record's element is then added or looked for as a child.
    CXmlDocument doc("<Owner>" + std::string(inner) + "</Owner>");
    doc.FindNextElement("Owner");
    return doc;
}

// The text a record writes under "Owner", read back into a second record and
// written again: both texts must be the same.
template <class T, class Write, class Read>
std::string xmlRoundTrip(const T &record, T &readBack, Write write, Read read)
{
    CXmlDocument first = ownerDocument();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns a string.
    EXPECT_TRUE(write(record, first));
    // Parsing the text afresh, instead of reusing the first document, makes escaping and number
    // formats part of the check.
    CXmlDocument parsed(first.GetDocument());
    parsed.FindNextElement("Owner");
    // Selects the first child of "Owner", which is the element just written. The table rows
    // further down skip this step, so readers also have to find their element from the owner.
    parsed.FindNextChildElement();
    EXPECT_TRUE(read(readBack, parsed));
    CXmlDocument second = ownerDocument();
    EXPECT_TRUE(write(readBack, second));
    // Equal texts show a lost field only if its value in the first record differs from what the
    // second one started with. That is why tests set unusual values, or spoil the second record,
    // before calling this.
    EXPECT_EQ(second.GetDocument(), first.GetDocument());
    return first.GetDocument();
}

} // namespace

TEST(BackgroundWindow, XmlFormKeepsEverySwitchAndReadsColoursAsStored)
{
    CMainWindowSettings settings;
    settings.m_Footer3d = 1;
    settings.m_SubHeading3d = 0;
    // Holds a two-byte UTF-8 letter and angle brackets, so the headline comes back only if
    // encoding and escaping both work.
    settings.m_Headline = "Caf\xC3\xA9 <Setup>";
    settings.m_FooterFont.m_faceName = "Tahoma";
    CMainWindowSettings back;
    const std::string text = xmlRoundTrip(
        settings, back, [](const auto &r, CXmlDocument &d) { return r.WriteXml(d); },
        [](auto &r, CXmlDocument &d) { return r.ReadXml(d); });
    // A colour is held with red in the lowest byte, while its hex text runs red, green, blue. The
    // default 0x808000 has red 00, green 80 and blue 80, hence "008080"; in the same way 0xE3C2B4
    // becomes "b4c2e3" below.
    EXPECT_NE(text.find("<SolidBackColor format=\"hex\">008080</SolidBackColor>"), std::string::npos);
    EXPECT_NE(text.find("<GradientBackColor format=\"hex\">b4c2e3</GradientBackColor>"),
              std::string::npos);
    EXPECT_NE(text.find("<GradientForeColor format=\"hex\">5971b6</GradientForeColor>"),
              std::string::npos);
    EXPECT_EQ(back.m_Footer3d, 1);
    EXPECT_EQ(back.m_SubHeading3d, 0);
    EXPECT_EQ(back.m_FooterFont.m_faceName, "Tahoma");

    struct Row
    {
        const char *inner;
        std::uint32_t solid;
        const char *footerFace;
        const char *why;
    };
    // The two rows differ in the format attribute and in whether a FooterFont is present. Decimal
    // 255 is 0x0000FF, a pure red.
    const Row rows[] = {
        {"<MainWindowSettings><SolidBackColor format=\"hex\">008080</SolidBackColor>"
         "</MainWindowSettings>",
         0x808000, "Kept", "a hex colour is red, green, blue; no FooterFont keeps the font"},
        {"<MainWindowSettings><SolidBackColor>255</SolidBackColor><FooterFont><FontData>"
         "<FontName>Verdana</FontName></FontData></FooterFont></MainWindowSettings>",
         255, "Verdana", "without a format the colour is decimal"},
    };
    for (const Row &row : rows) {
        CMainWindowSettings read;
        // A marker that is not in the first row's XML, so finding it afterwards proves that the
        // reader left the font alone.
        read.m_FooterFont.m_faceName = "Kept";
        CXmlDocument doc = ownerDocument(row.inner);
        ASSERT_TRUE(read.ReadXml(doc)) << row.why;
        EXPECT_EQ(read.m_SolidBackColor, row.solid) << row.why;
        EXPECT_EQ(read.m_FooterFont.m_faceName, row.footerFace) << row.why;
        // Neither row has a headline element, so the value a new record starts with must survive
        // the read.
        EXPECT_EQ(read.m_Headline, "%ProductName%") << row.why;
    }
    // An owner without the record's element is reported as false.
    CXmlDocument none = ownerDocument("<Other/>");
    EXPECT_FALSE(CMainWindowSettings().ReadXml(none));
}

TEST(BackgroundWindow, ArchiveFormIsWrittenInPlaceInItsOrder)
{
    CMainWindowSettings settings;
    settings.m_Footer3d = 1;
    settings.m_SubHeading3d = 0;
    settings.m_Headline = "Caf\xC3\xA9";
    const std::string bytes = pm::test::storeInPlace(settings);
    RecordBytes expected;
    // Stored in place, the record has no class header before its first field, unlike the
    // storeObject sequences in the tests below. Colours go out as plain numbers, and the
    // headline's é shrinks from the two bytes C3 A9 in memory to the single byte E9.
    expected.i32(1).u8(0).i32(0).i32(1).u32(0x808000).u32(0xE3C2B4).u32(0xB67159).str("")
        .u8(0).str("").u8(0).u8(0).str("Caf\xE9").font(-37, 700, 1).u32(0xFFFFFF).u32(0).i32(0)
        .u8(1).str("v%ProductVer%").font(-18, 700, 1).u32(0xFFFFFF).u32(0).i32(0).u8(0)
        .str("%Copyright%. All rights reserved. %CompanyURL%").font(-16, 400, 0).u32(0xFFFFFF)
        .u32(0).i32(0).u8(1);
    EXPECT_EQ(toHex(bytes), toHex(expected.bytes()));
    CMainWindowSettings back;
    // Emptied so that the headline compared below can come from nowhere but the bytes.
    back.m_Headline.clear();
    pm::test::loadInPlace(bytes, back);
    EXPECT_EQ(back.m_Headline, settings.m_Headline);
    EXPECT_EQ(back.m_Footer3d, 1);
    EXPECT_EQ(back.m_SubHeading3d, 0);
    // Storing the loaded record again covers the fields that have no check of their own here.
    EXPECT_EQ(toHex(pm::test::storeInPlace(back)), toHex(bytes));
}

TEST(SystemRequirements, DefaultsFormsAndConditionsAsRead)
{
    CPMRSetupRequirements defaults;
    CPMRSetupRequirements back;
    // A new record has 1 here. Starting from 0 makes the round trip fail if the reader skips the
    // field.
    back.m_AdminReq = 0;
    const std::string text = xmlRoundTrip(
        defaults, back, [](const auto &r, CXmlDocument &d) { return r.WriteXml(d); },
        [](auto &r, CXmlDocument &d) { return r.ReadXml(d); });
    // The condition is written as one OS element per word, in order and with CRLF line ends.
    EXPECT_NE(text.find("<OSCond>\r\n<OS>32768</OS>\r\n<OS>65535</OS>"), std::string::npos);
    EXPECT_EQ(back.m_AdminReq, 1);

    CPMRSetupRequirements requirements;
    requirements.m_ScreenWidth = 800;
    requirements.m_RAM = 512;
    requirements.m_Action = CPMRSetupRequirements::TellAndStop;
    RecordBytes expected;
    // The object form begins with the class name. The condition's words come before the numbers,
    // and the two zeros between width 800 and RAM 512 are requirements left unset.
    expected.newClass("CPMRSetupRequirements").i32(1).words(COSConditionManager().MakeDefault())
        .i32(800).i32(0).i32(0).i32(512).i32(1).i32(1);
    EXPECT_EQ(toHex(pm::test::storeObject(requirements)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(requirements);

    struct Row
    {
        const char *inner;
        bool read;
        bool allSelected;
        std::int32_t width;
        const char *why;
    };
    // The condition differs by row: left out, given as a single word, or not reached because the
    // element is absent. In the first and last case the record keeps the condition it was created
    // with, which selects all systems.
    const Row rows[] = {
        {"<SetupRequirements><ScreenWidth>640</ScreenWidth></SetupRequirements>", true, true, 640,
         "without OSCond the condition stays as it was"},
        {"<SetupRequirements><OSCond><OS>0</OS></OSCond></SetupRequirements>", true, false, 0,
         "one word 0 normalizes to a condition that selects no newer system"},
        {"<Other/>", false, true, 0, "no element: nothing read"},
    };
    for (const Row &row : rows) {
        CPMRSetupRequirements read;
        CXmlDocument doc = ownerDocument(row.inner);
        EXPECT_EQ(read.ReadXml(doc), row.read) << row.why;
        // Holds even for the row that supplies one word: the reader brings the condition to ten
        // words, so other code can count on that length.
        EXPECT_EQ(read.m_OSCond.size(), 10u) << row.why;
        EXPECT_EQ(COSConditionManager().IsAll(read.m_OSCond), row.allSelected) << row.why;
        EXPECT_EQ(read.m_ScreenWidth, row.width) << row.why;
    }
    // Here the element is the root and the cursor stands on it, with no owner around. The reader
    // must accept this position as well as that of a parent.
    CXmlDocument standing("<SetupRequirements><RAM>64</RAM></SetupRequirements>");
    standing.FindNextElement("SetupRequirements");
    CPMRSetupRequirements inPlace;
    ASSERT_TRUE(inPlace.ReadXml(standing)) << "standing on the element itself";
    EXPECT_EQ(inPlace.m_RAM, 64);

    std::vector<std::string> lines;
    CPMRSetupRequirements none;
    // Reuses the row with the single word 0, to show how a condition that selects nothing is
    // described: one line, "None", rather than an empty list.
    CXmlDocument doc = ownerDocument(rows[1].inner);
    none.ReadXml(doc);
    COSConditionManager().GetDescription(none.m_OSCond, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"None"}));
}

TEST(PrimerFile, FormsAndReaderRules)
{
    CPrimerFile file;
    file.m_SourcePath = "C:\\Setup\\r\xC3\xA9sum\xC3\xA9.txt";
    file.m_NeededByUninstall = 1;
    file.m_BuildConfigs = {"Debug", "Release"};
    CPrimerFile back;
    // This record's writer and reader return numbers, so the lambdas turn them into the bool that
    // the helper checks.
    const std::string text = xmlRoundTrip(
        file, back, [](const auto &r, CXmlDocument &d) { return r.WriteXml(d) != 0; },
        [](auto &r, CXmlDocument &d) { return r.ReadXml(d) != 0; });
    // The test has not set this flag, so the 1 is the value a new record starts with.
    EXPECT_NE(text.find("<DeleteOnExit>1</DeleteOnExit>"), std::string::npos);
    EXPECT_EQ(back.m_BuildConfigs, file.m_BuildConfigs);
    // A negative flag read from a damaged file or a paste is written back as itself.
    file.m_DeleteOnExit = -1;
    // Neither 0 nor 1, so a reader or writer that reduced the flag to a yes or no would lose it.
    file.m_NeededByUninstall = -7;
    CPrimerFile negative;
    xmlRoundTrip(
        file, negative, [](const auto &r, CXmlDocument &d) { return r.WriteXml(d) != 0; },
        [](auto &r, CXmlDocument &d) { return r.ReadXml(d) != 0; });
    EXPECT_EQ(negative.m_DeleteOnExit, -1);
    EXPECT_EQ(negative.m_NeededByUninstall, -7);
    // Both flags return to 1 because the archive bytes expected next are built for these values.
    file.m_DeleteOnExit = 1;
    file.m_NeededByUninstall = 1;

    RecordBytes expected;
    // The path is stored with one byte, E9, for each é, although the record holds it as UTF-8.
    expected.newClass("CPrimerFile").i32(1).str("C:\\Setup\\r\xE9sum\xE9.txt").i32(1).i32(1)
        .strings({"Debug", "Release"});
    EXPECT_EQ(toHex(pm::test::storeObject(file)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(file);

    struct Row
    {
        const char *inner;
        std::vector<std::string> configs;
        std::int32_t deleteOnExit;
        const char *source;
        const char *why;
    };
    // A missing BuildConfigs means no configuration here, whereas CSetupDependency below takes it
    // as "All". The two readers must not be made to share one default.
    const Row rows[] = {
        {"<PrimerFile><SourcePath>a</SourcePath><DeleteOnExit>0</DeleteOnExit></PrimerFile>", {},
         0, "a", "without BuildConfigs the file belongs to no configuration"},
        {"<PrimerFile><SourcePath>b</SourcePath><BuildConfigs><Cfg>All</Cfg></BuildConfigs>"
         "</PrimerFile>",
         {"All"}, 1, "b", "a missing DeleteOnExit stays 1"},
    };
    for (const Row &row : rows) {
        CPrimerFile read;
        CXmlDocument doc = ownerDocument(row.inner);
        ASSERT_EQ(read.ReadXml(doc), 1) << row.why;
        EXPECT_EQ(read.m_BuildConfigs, row.configs) << row.why;
        EXPECT_EQ(read.m_DeleteOnExit, row.deleteOnExit) << row.why;
        EXPECT_EQ(read.m_SourcePath, row.source) << row.why;
    }

    // Standing on the second "PrimerFile", the reader takes that one; the
    // section reader takes all in order.
    CXmlDocument doc = ownerDocument("<PrimerFiles><PrimerFile><SourcePath>1</SourcePath>"
                                     "</PrimerFile><PrimerFile><SourcePath>2</SourcePath>"
                                     "</PrimerFile></PrimerFiles>");
    CPrimerFileList list;
    // The section reader starts from the owner, finds "PrimerFiles" itself and fills the list with
    // one object per element.
    ASSERT_TRUE(ReadPrimerFilesSection(doc, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->m_SourcePath, "2");
    // Starts the child search again from the beginning, as the section reader has already moved
    // through this document. Entering the section and searching twice then selects the second
    // "PrimerFile".
    doc.RewindChildren();
    doc.FindNextChildElement("PrimerFiles");
    doc.EnterElement();
    doc.FindNextChildElement("PrimerFile");
    doc.FindNextChildElement("PrimerFile");
    CPrimerFile current;
    ASSERT_EQ(current.ReadXml(doc), 1);
    EXPECT_EQ(current.m_SourcePath, "2");
}

TEST(DependencyModule, FormsReaderRulesAndExpansion)
{
    // The clock below stands at midnight UTC, which is still Sunday, March 02 in a zone west of
    // it. The zone has to be set before the constructor turns the time into a date text.
    pm::test::ScopedTimeZone utc;
    const pm::FixedClock march3(1740960000);  // 2025-03-03 00:00:00 UTC
    CSetupDependency module(march3);
    EXPECT_EQ(module.m_RevisionDate, "Monday, March 03, 2025");
    module.m_Name = "VC Runtime";
    module.m_DetectScript = "return %Found%";
    module.m_DetectFunction = "IsHere";
    module.m_SupportFiles.push_back(std::make_unique<CDependencyFile>("%SrcDir%\\vc.exe"));
    // Larger than 4294967295, the most 32 bits can hold. A size cut to 32 bits would come back as
    // 705032704.
    module.m_SupportFiles[0]->m_FileSize = 5000000000;
    module.m_SupportFiles[0]->m_ArchiveSize = 5000000000;
    module.m_SupportFiles[0]->m_DataPath = "/tmp/vc.exe";

    RecordBytes expected;
    // Support files are stored as a count followed by objects, each with its own class name, and
    // their sizes take 64 bits.
    expected.newClass("CSetupDependency").i32(1).str("VC Runtime").str("")
        .str("Monday, March 03, 2025").str("").str("return %Found%").str("IsHere").str("")
        .count(1).newClass("CDependencyFile").i32(1).str("%SrcDir%\\vc.exe").u64(5000000000)
        .u64(5000000000).str("/tmp/vc.exe").strings({"All"});
    EXPECT_EQ(toHex(pm::test::storeObject(module)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(module);

    // The XML form leaves the build's fields out; the archive copy keeps them.
    CSetupDependency fromXml(march3);
    // If the reader appended instead of replacing, the list would hold two files after the round
    // trip.
    fromXml.m_SupportFiles.push_back(std::make_unique<CDependencyFile>("stale"));
    xmlRoundTrip(
        module, fromXml, [](const auto &r, CXmlDocument &d) { return r.WriteXml(d) != 0; },
        [](auto &r, CXmlDocument &d) { return r.ReadXml(d) != 0; });
    ASSERT_EQ(fromXml.m_SupportFiles.size(), 1u) << "read support files replace the old ones";
    EXPECT_EQ(fromXml.m_SupportFiles[0]->m_File, "%SrcDir%\\vc.exe");
    // Zero size and an empty data path show that these fields never reached the XML, although the
    // module had them set.
    EXPECT_EQ(fromXml.m_SupportFiles[0]->m_FileSize, 0u);
    EXPECT_EQ(fromXml.m_SupportFiles[0]->m_DataPath, "");
    const auto copy = module.Clone();
    EXPECT_EQ(copy->m_SupportFiles[0]->m_FileSize, 5000000000u);
    // The clone must own support files of its own; a shared object would let a change in one
    // module show up in the other.
    EXPECT_NE(copy->m_SupportFiles[0].get(), module.m_SupportFiles[0].get());

    struct Row
    {
        const char *inner;
        std::vector<std::string> configs;
        const char *why;
    };
    const Row rows[] = {
        {"<Dependency><Name>x</Name></Dependency>", {"All"}, "no BuildConfigs: every configuration"},
        {"<Dependency><BuildConfigs/></Dependency>", {}, "an empty BuildConfigs: none"},
        {"<Dependency><BuildConfigs><Cfg>B</Cfg></BuildConfigs></Dependency>", {"B"}, "named"},
    };
    for (const Row &row : rows) {
        CSetupDependency read(march3);
        // A value found in no row, so each result shows that the reader replaced the list, also
        // when the element is missing or empty.
        read.m_BuildConfigs = {"Old"};
        CXmlDocument doc = ownerDocument(row.inner);
        ASSERT_EQ(read.ReadXml(doc), 1) << row.why;
        EXPECT_EQ(read.m_BuildConfigs, row.configs) << row.why;
    }
    CXmlDocument none = ownerDocument();
    EXPECT_EQ(CSetupDependency(march3).ReadXml(none), 0);

    CSessionVariableManager variables;
    variables.SetVariable("%Found%", "true", CSessionVar::Custom);
    variables.SetVariable("%SrcDir%", "C:\\src", CSessionVar::Custom);
    // Changes the module itself, its support files included, so it has to come after the checks
    // that rely on the unexpanded text.
    module.ExpandVariables(variables);
    EXPECT_EQ(module.m_DetectScript, "return true") << "variables inside the Lua text expand too";
    EXPECT_EQ(module.m_SupportFiles[0]->m_File, "C:\\src\\vc.exe");
}
