/*
 * Checks how project and uninstall settings travel through XML and through the binary archive, and
 * how skin style names are picked from a themes ini. The XML tests wrap a section in a
 * DocumentData element, step into it and let the record read itself. The archive tests store into
 * a memory file, seek back to its start and load into a second record, which shows the fields that
 * only XML carries. The skin tests build small executables in memory, write them to the temp
 * folder and read the style names back.
 */
#include "project/content/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/settings/DefaultEvents.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/pe/PeWriter.h"
#include "foundation/text/TextCodec.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Keeps list order, so comparing the result checks the position of each event as well as its
// presence.
std::vector<std::string> eventNames(const CBWEventList &events)
{
    std::vector<std::string> names;
    for (const auto &e : events)
        names.push_back(e->m_name);
    return names;
}

template <class Record>
CXmlDocument written(const Record &record)
{
    CXmlDocument doc;
    doc.AddElementEx("DocumentData");
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function and
    // this one returns the document.
    EXPECT_TRUE(record.WriteXml(doc));
    return doc;
}

// Reads `record` from the "DocumentData" text `body`.
template <class Record>
bool readFrom(Record &record, const std::string &body)
{
    CXmlDocument doc("<DocumentData>" + body + "</DocumentData>");
    // The record reads from the current position, so the cursor has to stand on DocumentData
    // before ReadXml is called.
    doc.RewindDocument();
    doc.FindNextElement("DocumentData");
    return record.ReadXml(doc);
}

// Events from the file keep their place at the front and the missing defaults follow in their
// usual order. With "on startup" in the file, the list starts with that name and the other five
// defaults come after it.
TEST(ProjectData, DefaultEventsAreAddedOnlyWhenMissing)
{
    const std::string shutdownScript = kRebootScript;
    // Pins the length of the default script, so an accidental edit of its text shows here; the
    // comparisons below use the same constant and would not notice.
    EXPECT_EQ(shutdownScript.size(), 263u);
    const struct
    {
        const char *events;
        std::vector<std::string> names;
        const char *shutdown;
        const char *why;
    } rows[] = {
        {"", {"Global Functions", "On Startup", "On Pre Install", "On Install Error", "On Post Install", "On Shutdown"},
         kRebootScript, "a file without events gets the six defaults"},
        {"<Events><Event><Name>on startup</Name><Script>x</Script></Event></Events>",
         {"on startup", "Global Functions", "On Pre Install", "On Install Error", "On Post Install", "On Shutdown"},
         kRebootScript, "a name in other letter case counts as the default"},
        {"<Events><Event><Name>On Shutdown</Name><Script>mine</Script></Event></Events>",
         {"On Shutdown", "Global Functions", "On Startup", "On Pre Install", "On Install Error", "On Post Install"},
         "mine", "an own On Shutdown keeps its script"},
    };
    for (const auto &row : rows) {
        CProjectData data;
        ASSERT_TRUE(readFrom(data, std::string("<ProjectData>") + row.events + "</ProjectData>"));
        EXPECT_EQ(eventNames(data.m_Events), row.names) << row.why;
        // The upper-case name also shows that FindEvent ignores letter case.
        EXPECT_EQ(data.FindEvent("ON SHUTDOWN")->m_script, row.shutdown) << row.why;
    }
    CProjectData data;
    EXPECT_FALSE(readFrom(data, "<Other/>")) << "no ProjectData: the section fails";

    // No read is needed here: a newly built uninstall record already holds its five defaults, and
    // Global Functions is not among them.
    CUninstallData uninstall;
    EXPECT_EQ(eventNames(uninstall.m_Events),
              (std::vector<std::string>{"On Startup", "On Pre Uninstall", "On Uninstall Error",
                                        "On Post Uninstall", "On Shutdown"}));
    // The project record is the one whose read just failed; it still has its On Shutdown event,
    // and both records share the same script text.
    EXPECT_EQ(uninstall.FindEvent("On Shutdown")->m_script, data.FindEvent("On Shutdown")->m_script);
}

TEST(ProjectData, MissingChildrenKeepTheClearedValues)
{
    CProjectData data;
    // Changed first, so that the default found after the read proves SetDefaults put it back.
    data.m_LFFilename = "changed";
    data.SetDefaults();
    ASSERT_TRUE(readFrom(data, "<ProjectData><ProjectTheme>Blue</ProjectTheme></ProjectData>"));
    EXPECT_EQ(data.m_LFFilename, "%TempFolder%\\%ProductName% Setup Log.txt");
    EXPECT_EQ(data.m_LFCreate, 1);
    EXPECT_EQ(data.m_LFActionDetailLevel, 1);
    EXPECT_EQ(data.m_ProjectTheme, "Blue");

    // Whatever the previous project held stays where the file is silent.
    CUninstallData uninstall;
    // Unlike the log file name above, this value survives both ClearLists and a read whose section
    // does not mention it.
    uninstall.m_CfgFile = "previous.xml";
    uninstall.ClearLists();
    ASSERT_TRUE(readFrom(uninstall, "<UninstallData><RegKeyName>Key</RegKeyName></UninstallData>"));
    EXPECT_EQ(uninstall.m_CfgFile, "previous.xml");
    EXPECT_EQ(uninstall.m_RegKeyName, "Key");
    EXPECT_EQ(uninstall.m_MainWindowSettings.m_Headline, "%ProductName%")
        << "clearing puts the window to the general defaults";
}

// Stores the same record both ways. XML brings back the privilege level and the runtime modules,
// the archive does not, and the two formats also order the project file fields differently.
TEST(ProjectData, TheFileKeepsWhatTheBinaryRecordLeavesOut)
{
    CProjectData data;
    data.m_ProjFileCopyright = "C";
    data.m_ProjFileURL = "U";
    data.m_ProjFileEmail = "E";
    data.m_ProjFileNotes = "N";
    data.m_UserPrivilegeLevel = 0;
    data.m_RuntimeModules = {"DAO", "VB6"};
    const CXmlDocument doc = written(data);
    const std::string &text = doc.GetDocument();
    EXPECT_LT(text.find("<ProjFileNotes>"), text.find("<ProjFileCopyright>")) << "XML: notes first";
    EXPECT_NE(text.find("<Launcher/>"), std::string::npos);

    CProjectData read;
    // Parsing the text again, instead of reusing the written document, makes the check cover what
    // would really be saved.
    CXmlDocument copy(text);
    copy.RewindDocument();
    copy.FindNextElement("DocumentData");
    ASSERT_TRUE(read.ReadXml(copy));
    EXPECT_EQ(read.m_RuntimeModules, data.m_RuntimeModules) << "the author's modules are saved";
    EXPECT_EQ(read.m_UserPrivilegeLevel, 0);

    pm::MemoryFile image;
    {
        pm::Archive ar(image, pm::Archive::Store);
        data.Serialize(ar);
    }
    const std::string bytes(image.bytes());
    // Looks for byte 01 followed by the letter, for example 01 43 for C, so that the same letter
    // inside a longer text is not taken for the value.
    const auto at = [&](const char *s) { return bytes.find(std::string(1, '\x01') + s); };
    EXPECT_LT(at("C"), at("U"));
    EXPECT_LT(at("U"), at("E"));
    EXPECT_LT(at("E"), at("N")) << "binary: copyright, address, e-mail, then the notes";
    CProjectData loaded;
    // 1 differs from the 0 in the stored record and from the 2 of a fresh one, so finding 1
    // afterwards proves that loading left the field alone.
    loaded.m_UserPrivilegeLevel = 1;
    image.seekToBegin();
    pm::Archive ar(image, pm::Archive::Load);
    loaded.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    EXPECT_EQ(loaded.m_ProjFileNotes, "N");
    EXPECT_EQ(loaded.m_UserPrivilegeLevel, 1) << "not in the record";
    EXPECT_TRUE(loaded.m_RuntimeModules.empty()) << "not in the record";
    EXPECT_EQ(loaded.m_Events.size(), 6u);
}

TEST(UninstallData, TheLogDetailIsInTheFileOnly)
{
    CUninstallData data;
    // 2 is not the fresh value, which is 1, so the XML read must return 2 while the archive load
    // must leave 1.
    data.m_LFActionDetailLevel = 2;
    data.m_CPSIVersionMinor = "7";
    CUninstallData read;
    CXmlDocument doc(written(data).GetDocument());
    doc.RewindDocument();
    doc.FindNextElement("DocumentData");
    ASSERT_TRUE(read.ReadXml(doc));
    EXPECT_EQ(read.m_LFActionDetailLevel, 2);
    EXPECT_EQ(read.m_CPSIVersionMinor, "7");

    pm::MemoryFile image;
    {
        pm::Archive ar(image, pm::Archive::Store);
        data.Serialize(ar);
    }
    CUninstallData loaded;
    image.seekToBegin();
    pm::Archive ar(image, pm::Archive::Load);
    loaded.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    EXPECT_EQ(loaded.m_CPSIVersionMinor, "7");
    EXPECT_EQ(loaded.m_LFActionDetailLevel, 1) << "a fresh record's value";
    // The fresh record starts with five events and five are stored; 5 and not 10 means loading
    // replaces the list.
    EXPECT_EQ(loaded.m_Events.size(), 5u);
}

// Only sections with the File prefix and both keys count. Prefix and keys match in either letter
// case, and indentation, comment lines and a blank before a value do no harm. File.Only has no
// ColorSchemes and drops out.
TEST(ProjectData, SkinStylesNeedBothSchemesAndSizes)
{
    // The old entry must be gone afterwards: parsing replaces the list and does not append to it.
    std::vector<std::string> names{"old"};
    CProjectData::ParseThemesIni("[Documentation]\r\n"
                                 "  [File.Only]\r\nSizes=Normal\r\n"
                                 "[File.Blue]\r\nColorSchemes= Blue\r\nSizes=Normal\r\n"
                                 "[file.Green]\r\n; a comment\r\nsizes=Big\r\ncolorschemes=Green\r\n",
                                 names);
    EXPECT_EQ(names, (std::vector<std::string>{"Blue", "Green"}));
}

// A skin file: a small executable whose resources hold `resources`.
std::string skinImage(const std::vector<pm::PeResource> &resources)
{
    pm::PeImage image;
    image.addResourceSection(resources);
    return pm::writePeImage(image);
}

// Type and name are both given as names, not numbers, and PE resource names are UTF-16. The data
// goes in as raw bytes, so the caller chooses the encoding of the text.
pm::PeResource textResource(std::string_view type, std::string_view name, std::string data)
{
    pm::PeResource resource;
    resource.type = pm::PeResourceId::fromName(pm::utf8ToUtf16le(type));
    resource.name = pm::PeResourceId::fromName(pm::utf8ToUtf16le(name));
    resource.data = std::move(data);
    return resource;
}

std::string writeSkin(std::string_view name, const std::string &bytes)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // Binary mode keeps the image bytes from line-end translation. The temporary stream closes at
    // the end of this statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(ProjectData, SkinStylesComeFromTheFilesThemesIniResource)
{
    // Section and colour scheme differ here on purpose of the check: the expected style is Normal,
    // from the section name, not Blue.
    const std::string ini = "[File.Normal]\r\nColorSchemes=Blue\r\nSizes=Normal\r\n";
    struct Case
    {
        const char *what;
        std::string bytes;
        std::vector<std::string> styles;
    };
    const std::vector<Case> cases = {
        {"8-bit text", skinImage({textResource("TEXTFILE", "THEMES_INI", ini)}), {"Normal"}},
        {"UTF-16 text with its mark, names in other case",
         skinImage({textResource("textfile", "themes_ini",
                                 std::string(pm::kUtf16LeMark) + pm::utf8ToUtf16le(ini))}),
         {"Normal"}},
        {"another text resource only",
         skinImage({textResource("TEXTFILE", "README", ini)}), {}},
        {"no executable at all", ini, {}},
        {"a cut-off executable",
         skinImage({textResource("TEXTFILE", "THEMES_INI", ini)}).substr(0, 300), {}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> names{"stale"};
        // Each case overwrites the same file, so it must be read before the next one is written.
        // The stale entry has to vanish even when the file is no usable executable.
        CProjectData::ReadThemesIni(writeSkin("skin.cjstyles", c.bytes), names);
        EXPECT_EQ(names, c.styles) << c.what;
    }
    std::vector<std::string> names{"stale"};
    CProjectData::ReadThemesIni(
        (std::filesystem::temp_directory_path() / "missing.msstyles").string(), names);
    EXPECT_TRUE(names.empty()) << "a missing file offers no styles";
}

} // namespace
