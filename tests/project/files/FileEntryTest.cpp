/*
 * Checks how a file entry is stored and read back, in XML and in the binary archive, and which of
 * its texts take part in variable expansion. One sample entry filled with limit values feeds most
 * of the storage tests, so a field that is narrowed, reordered or read with the wrong sign changes
 * the result. The XML helpers differ in where they leave the cursor: on the root for writing, on
 * the first child for reading. The last archive tests alter or shorten stored bytes to see how the
 * loader copes.
 */
#include "foundation/xml/XmlDocument.h"
#include "project/files/CSetupFileData.h"
#include "project/variables/CSessionVariableManager.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using pm::test::RecordBytes;
using pm::test::toHex;

namespace {

// Goes one step further than the root, to its first child, because the entry's reader expects the
// cursor on the FileData element itself.
CXmlDocument listDocument(std::string_view inner = {})
{
    CXmlDocument doc("<ArchiveFiles>" + std::string(inner) + "</ArchiveFiles>");
    doc.FindNextElement("ArchiveFiles");
    doc.FindNextChildElement();
    return doc;
}

// The cursor stays on the root here, since the writer adds the FileData element below it.
std::string written(const CSetupFileData &entry, CSetupFileData::XmlOptions options)
{
    CXmlDocument doc("<ArchiveFiles/>");
    doc.FindNextElement("ArchiveFiles");
    EXPECT_EQ(entry.WriteXml(doc, options), 1);
    return doc.GetDocument();
}

CSetupFileData sampleEntry()
{
    CSetupFileData entry;
    entry.m_FullName = "C:\\Src\\caf\xC3\xA9.dll";
    entry.m_FileName = "caf\xC3\xA9.dll";
    entry.m_Source = "C:\\Src";
    entry.m_Ext = "dll";
    // Needs more than 32 bits. The values below sit on edges too: 255 fills a byte, 65535 fills a
    // 16-bit word, and -1 checks that times keep their sign.
    entry.m_Size = 5000000000;
    entry.m_Attrib = 255;
    entry.m_TmModify = 946684800;
    entry.m_TmCreate = -1;
    entry.m_UseTrueVer = 1;
    // Each version word packs two 16-bit parts, the higher one first, so these two lines stand for
    // 5.2.1.3.
    entry.m_FileVerMS = 5 * 65536 + 2;
    entry.m_FileVerLS = 1 * 65536 + 3;
    entry.m_Dest = "%AppFolder%";
    entry.m_SCDesk = 1;
    entry.m_SCDesc = "App";
    entry.m_SCComment = "Runs it";
    entry.m_IcoHK = 65535;
    entry.m_Attr = 33;
    entry.m_InstallOrder = -7;
    entry.m_BuildConfigs = {"Debug"};
    entry.m_Packages = {"Core", "Extras"};
    entry.m_CompSize = 123;
    entry.m_CRC = 0xDEADBEEF;
    return entry;
}

} // namespace

TEST(FileEntry, XmlFormFollowsThePreferencesGivenAtEachSave)
{
    const CSetupFileData entry = sampleEntry();
    struct Row
    {
        CSetupFileData::XmlOptions options;
        bool hasSize;
        bool hasVersion;
        bool hasFileDate;
    };
    // The first option governs the size, the times and the file date; the second governs the
    // version fields and UseTrueVer. The file date words follow the first option, although they
    // sit beside the version fields in the record.
    const Row rows[] = {
        {{false, false}, false, false, false},
        {{true, false}, true, false, true},
        {{false, true}, false, true, false},
        {{true, true}, true, true, true},
    };
    for (const Row &row : rows) {
        const std::string text = written(entry, row.options);
        EXPECT_EQ(text.find("<Size>") != std::string::npos, row.hasSize) << text;
        EXPECT_EQ(text.find("<TmModify>") != std::string::npos, row.hasSize);
        EXPECT_EQ(text.find("<FileVerMS>") != std::string::npos, row.hasVersion);
        EXPECT_EQ(text.find("<UseTrueVer>") != std::string::npos, row.hasVersion);
        EXPECT_EQ(text.find("<FileDateMS>") != std::string::npos, row.hasFileDate);

        // Read back and written again with the same options: the same text.
        CXmlDocument doc(text);
        // Two moves, to the root and then to its first child, bring the cursor to the entry as
        // listDocument does.
        doc.FindNextElement("ArchiveFiles");
        doc.FindNextChildElement();
        CSetupFileData back;
        ASSERT_EQ(back.ReadXml(doc), 1);
        EXPECT_EQ(written(back, row.options), text);
        EXPECT_EQ(back.m_Size, row.hasSize ? entry.m_Size : 0u) << "left out reads back as 0";
        EXPECT_EQ(back.m_FileVerMS, row.hasVersion ? entry.m_FileVerMS : 0u);
        EXPECT_EQ(back.m_IcoHK, 65535);
        // Read through a signed 8-bit type, 255 would come back as -1.
        EXPECT_EQ(back.m_Attrib, row.hasSize ? 255 : 0) << "an 8-bit 255 reads back as 255";
        EXPECT_EQ(back.m_InstallOrder, -7);
        EXPECT_EQ(back.m_Packages, entry.m_Packages);
    }
    EXPECT_NE(written(entry, {true, false}).find("<TmCreate>-1</TmCreate>"), std::string::npos)
        << "times are written as signed 32-bit numbers";
}

TEST(FileEntry, XmlReaderRules)
{
    struct Row
    {
        const char *inner;
        std::vector<std::string> configs;
        std::size_t osWords;
        const char *why;
    };
    // Whatever number of OS words the markup holds, from none to three in these rows, the entry
    // ends up with ten.
    const Row rows[] = {
        {"<FileData><OSCond><OS>1</OS><OS>2</OS><OS>3</OS></OSCond></FileData>", {}, 10,
         "three OS words normalize to ten; no BuildConfigs: no configuration"},
        {"<FileData><BuildConfigs/></FileData>", {}, 10, "an empty BuildConfigs: none"},
        {"<FileData><BuildConfigs><Cfg>All</Cfg></BuildConfigs><Packages><Pack>P</Pack>"
         "</Packages></FileData>",
         {"All"}, 10, "read twice, the lists are not doubled"},
    };
    for (const Row &row : rows) {
        CSetupFileData entry;
        for (int pass = 0; pass < 2; ++pass) {
            CXmlDocument doc = listDocument(row.inner);
            ASSERT_EQ(entry.ReadXml(doc), 1) << row.why;
        }
        EXPECT_EQ(entry.m_BuildConfigs, row.configs) << row.why;
        EXPECT_EQ(entry.m_OS.size(), row.osWords) << row.why;
        // Only the last row has a package. A second read that appended would give 2.
        EXPECT_LE(entry.m_Packages.size(), 1u) << row.why;
    }
    CSetupFileData untouched;
    CXmlDocument other = listDocument("<Other><FileName>x</FileName></Other>");
    EXPECT_EQ(untouched.ReadXml(other), 0);
    EXPECT_EQ(untouched.m_FileName, "");
    // An entry that was not read keeps its initial {"All"}, while reading a FileData without
    // BuildConfigs leaves the list empty. The two cases must not be mixed up, as one means each
    // configuration and the other none.
    EXPECT_EQ(untouched.m_BuildConfigs, (std::vector<std::string>{"All"}));
}

TEST(FileEntry, ArchiveFormIsTheWireOrder)
{
    const CSetupFileData entry = sampleEntry();
    RecordBytes expected;
    // Each of the three times is a 32-bit marker, 0x8000000A, followed by a 64-bit value: created
    // (-1), accessed (0) and modified (946684800). Texts are in Windows-1252, so the accented
    // letter is the single byte E9.
    expected.newClass("CSetupFileData").i32(1).u8(0).str("C:\\Src\\caf\xE9.dll")
        .str("caf\xE9.dll").str("C:\\Src").str("dll").str("").str("").u8(1).u8(0).u64(5000000000)
        .u8(255)
        .u32(0x8000000A).i64(-1).u32(0x8000000A).i64(0).u32(0x8000000A).i64(946684800)
        .u8(1).u32(0).u32(0).u32(5 * 65536 + 2).u32(65536 + 3).u32(0).u32(0).str("%AppFolder%")
        .u8(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1).u8(0).u8(0)
        .str("").str("Runs it").str("App").str("").str("")
        .u8(0).str("").u32(0).u8(0).u16(65535).u8(0).str("").u8(0).u8(0).u8(0).u8(1).u8(1)
        .u32(33).u8(0).i32(-7).u8(0).u8(0).words(COSConditionManager().MakeDefault()).str("")
        .strings({"Debug"}).str("None").strings({"Core", "Extras"}).str("").u64(123)
        .u32(0xDEADBEEF).u8(0);
    EXPECT_EQ(toHex(pm::test::storeObject(entry)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(entry);

    // A default entry comes back as it was.
    const auto back = pm::test::loadObject<CSetupFileData>(pm::test::storeObject(CSetupFileData()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_BuildConfigs, (std::vector<std::string>{"All"}));
    EXPECT_EQ(back->m_InstallOrder, 1000);
    EXPECT_EQ(back->m_Package, "None");
}

TEST(FileEntry, OlderTimesWithoutTheMarkerReadAsSeconds)
{
    CSetupFileData entry;
    std::string bytes = pm::test::storeObject(entry);
    // The first time of the record: its marker and 64-bit value become one
    // plain 32-bit value (-2 seconds), as older records hold it.
    RecordBytes head;
    // Repeats the fields of a default entry that come before the first time. Only the length is
    // used, to find where that time begins.
    head.newClass("CSetupFileData").i32(1).u8(0).str("").str("").str("").str("").str("").str("")
        .u8(1).u8(0).u64(0).u8(0);
    const std::size_t at = head.bytes().size();
    RecordBytes plain;
    plain.i32(-2);
    // The 12 bytes are the 4-byte marker and the 8-byte value, replaced by 4 bytes. The other two
    // times keep their markers, so the loader has to decide the form for each time separately.
    bytes.replace(at, 12, plain.bytes());
    const auto back = pm::test::loadObject<CSetupFileData>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_TmCreate, -2);
    // Taking the wrong number of bytes for the first time would shift what follows, and this value
    // would show it.
    EXPECT_EQ(back->m_TmAccess, 0);
}

TEST(FileEntry, ExpansionLeavesTheAuthorsOwnTexts)
{
    CSessionVariableManager variables;
    variables.SetVariable("%V%", "x", CSessionVar::Custom);
    CSetupFileData entry;
    // The first four texts are expanded; the description, the custom shortcut path and the notes
    // must keep the literal "%V%". Of the two lists below, the packages are expanded and the
    // configuration names are not.
    for (std::string *text : {&entry.m_FullName, &entry.m_Dest, &entry.m_RTCond, &entry.m_Package,
                              &entry.m_Desc, &entry.m_CustSCPath, &entry.m_Notes})
        *text = "%V%";
    entry.m_Packages = {"%V%"};
    entry.m_BuildConfigs = {"%V%"};
    entry.ExpandVariables(variables);
    EXPECT_EQ(entry.m_FullName, "x");
    EXPECT_EQ(entry.m_Dest, "x");
    EXPECT_EQ(entry.m_RTCond, "x");
    EXPECT_EQ(entry.m_Package, "x");
    EXPECT_EQ(entry.m_Packages[0], "x");
    EXPECT_EQ(entry.m_Desc, "%V%");
    EXPECT_EQ(entry.m_CustSCPath, "%V%");
    EXPECT_EQ(entry.m_Notes, "%V%");
    EXPECT_EQ(entry.m_BuildConfigs[0], "%V%");
}

TEST(FileEntry, EveryCutShortRecordIsRefused)
{
    // A setup configuration file cut anywhere inside a record must fail to
    // load, never read garbage or past its end.
    const std::string bytes = pm::test::storeObject(sampleEntry());
    // Starts with an empty file and stops one byte short of the full record, which is the length
    // that would load.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        pm::MemoryFile file(std::string_view(bytes).substr(0, size));
        pm::Archive ar(file, pm::Archive::Load);
        ar.setTextCodec(&pm::windows1252ArchiveCodec());
        // The returned object is ignored: what counts is that the archive reports the failure.
        ar.readOwnedObject<CSetupFileData>();
        EXPECT_FALSE(ar.ok()) << "cut at " << size;
    }
}
