/*
 * Checks saving and loading of whole project files: the error text for bad input, the round trip
 * of the content, the header and encoding, and a save that fails. A serializer works on a content
 * object it is given through SetData, which must come before any load or save. Write and Read use
 * an XML document in memory, while SaveToFile and LoadFromFile use a path on disk. After a false
 * return the caller fetches the reason with GetErrorText.
 */
#include "project/content/CPMRXMLDocumentSerializer.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/ProgramVersion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using pm::test::TempDir;
using pm::test::readBytes;
using pm::test::writeBytes;

// A project with the one configuration every new project has.
struct Parts
{
    Parts() { content.m_BuildConfigs.AddConfig("Default"); }
    pm::ProjectContent content;
};

// Leaves DocumentData open, so each row decides how the document goes on and whether it is closed.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DocumentData>\r\n";

TEST(ProjectFile, EveryReadErrorHasItsText)
{
    TempDir dir;
    // The rows go from the outside in: the name, the file, its XML syntax, the root element, the
    // ProductID tag and at last the value of that tag. Each input gets past the earlier checks and
    // fails at its own.
    const struct
    {
        const char *name;
        std::string text; // nullptr-like "-" for a missing file
        const char *error;
    } rows[] = {
        {"", "", "Filename cannot be empty."},
        {"missing.pmr", "-", "File not found."},
        {"damaged.pmr", kHeader + "<ProductID>x</Product", "Invalid XML file."},
        {"other-root.pmr", "<?xml version=\"1.0\"?><Other/>", "Failed to find main document element."},
        {"no-id.pmr", kHeader + "</DocumentData>", "Failed to find ProductID tag."},
        {"upper-id.pmr", kHeader + "<ProductID>{70A2EE35-89A0-4C85-931E-9B04B00EB038}</ProductID></DocumentData>",
         "Not a Pellmoor 9 project file."},
    };
    for (const auto &row : rows) {
        std::string path;
        // The first row keeps the path empty; joining its name to the folder would test the
        // folder's path instead.
        if (*row.name) {
            path = dir.file(row.name);
            if (row.text != "-")
                writeBytes(path, row.text);
        }
        Parts parts;
        CPMRXMLDocumentSerializer serializer;
        serializer.SetData(&parts.content);
        EXPECT_FALSE(serializer.LoadFromFile(pm::HostPath::fromNative(path))) << row.name;
        EXPECT_EQ(serializer.GetErrorText(), row.error) << row.name;
    }

    CPMRXMLDocumentSerializer uninitialized;
    // This file has no ProductID either, yet the error is about initialization, so the missing
    // SetData is noticed before the content is judged.
    writeBytes(dir.file("fine.pmr"), kHeader + "</DocumentData>");
    EXPECT_FALSE(uninitialized.LoadFromFile(pm::HostPath::fromNative(dir.file("fine.pmr"))));
    EXPECT_EQ(uninitialized.GetErrorText(), "Class has not been initialized");
    EXPECT_FALSE(uninitialized.SaveToFile(pm::HostPath::fromNative(dir.file("new.pmr"))));
    EXPECT_EQ(uninitialized.GetErrorText(), "Class has not been initialized");
}

// Gives several parts a value that a new project does not have, so a section that is skipped or
// read into the wrong part shows up.
TEST(ProjectFile, EveryPartReadsBackFromItsSection)
{
    Parts parts;
    pm::ProjectContent &c = parts.content;
    // Two entries, so that the check of the second one also covers the order of the list.
    for (const char *name : {"a.txt", "b.txt"}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = std::string("/src/") + name;
        c.m_ArchiveFiles.push_back(std::move(entry));
    }
    auto external = std::make_unique<CSetupFileData>();
    external->m_FullName = "/src/ext.dat";
    c.m_ExternalFiles.push_back(std::move(external));
    c.m_BuildConfigs.AddConfig("Release");
    c.m_SessionVars.SetVariable("%Company%", "Pellmoor", 1);
    c.m_ProjectData.m_ProjectTheme = "Blue";
    c.m_DuringInstScreenData.m_ShowProgress = 0;

    CPMRXMLDocumentSerializer writer;
    writer.SetData(&c);
    CXmlDocument file;
    ASSERT_TRUE(writer.Write(file)) << writer.GetErrorText();

    Parts read;
    CPMRXMLDocumentSerializer reader;
    reader.SetData(&read.content);
    // The document goes straight from Write to Read without a rewind, so Read has to find its own
    // starting point.
    ASSERT_TRUE(reader.Read(file)) << reader.GetErrorText();
    const pm::ProjectContent &r = read.content;
    ASSERT_EQ(r.m_ArchiveFiles.size(), 2u);
    EXPECT_EQ(r.m_ArchiveFiles[1]->m_FullName, "/src/b.txt");
    ASSERT_EQ(r.m_ExternalFiles.size(), 1u);
    EXPECT_EQ(r.m_ExternalFiles[0]->m_FullName, "/src/ext.dat");
    // Default and Release. The reading side had its own Default before the read, and that one must
    // not be counted twice and make 3.
    EXPECT_EQ(r.m_BuildConfigs.GetConfigs().size(), 2u);
    EXPECT_EQ(r.m_SessionVars.GetValue("%Company%"), "Pellmoor");
    EXPECT_EQ(r.m_ProjectData.m_ProjectTheme, "Blue");
    EXPECT_EQ(r.m_DuringInstScreenData.m_ShowProgress, 0);
    EXPECT_EQ(reader.GetFailedSection(), "");
}

TEST(ProjectFile, HeadersAndUndeclaredFiles)
{
    TempDir dir;
    Parts parts;
    // In memory the text is UTF-8. The first special character, C3 A9, fits Windows-1252 and is
    // saved as the single byte E9; the second, U+2603, does not and becomes the decimal reference
    // 9731.
    parts.content.m_SessionVars.SetVariable("%Product%", "Caf\xC3\xA9 \xE2\x98\x83", 1);
    CPMRXMLDocumentSerializer writer;
    writer.SetData(&parts.content);
    ASSERT_TRUE(writer.SaveToFile(pm::HostPath::fromNative(dir.file("p.pmr")))) << writer.GetErrorText();
    const std::string bytes = readBytes(dir.file("p.pmr"));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the file.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u) << bytes;
    const auto id = bytes.find("<ProductID>");
    const auto version = bytes.find("<ProductVersion>");
    const auto type = bytes.find("<ProductType>");
    // The identification comes first inside the root element, in the order ProductID,
    // ProductVersion, ProductType.
    EXPECT_LT(bytes.find("<DocumentData>"), id);
    EXPECT_LT(id, version);
    EXPECT_LT(version, type);
    EXPECT_NE(bytes.find("Caf\xE9 &#9731;"), std::string::npos)
        << "Windows-1252 bytes, and a reference for what it cannot hold";

    // Without its declaration the same file reads the same.
    const std::string undeclared = bytes.substr(bytes.find("<DocumentData>"));
    writeBytes(dir.file("undeclared.pmr"), undeclared);
    for (const char *name : {"p.pmr", "undeclared.pmr"}) {
        Parts read;
        CPMRXMLDocumentSerializer reader;
        reader.SetData(&read.content);
        ASSERT_TRUE(reader.LoadFromFile(pm::HostPath::fromNative(dir.file(name)))) << reader.GetErrorText();
        EXPECT_EQ(reader.GetProductVersion(), pm::kProgramVersion);
        // The lone E9 byte is not valid UTF-8, which XML assumes when nothing is declared. The
        // undeclared copy reads correctly only because the loader takes such bytes as
        // Windows-1252.
        EXPECT_EQ(read.content.m_SessionVars.GetValue("%Product%"), "Caf\xC3\xA9 \xE2\x98\x83") << name;
    }
}

TEST(ProjectFile, AFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    // This regular file stands where the save needs a folder, which makes the save fail.
    writeBytes(dir.file("file"), "a regular file");
    Parts parts;
    CPMRXMLDocumentSerializer writer;
    writer.SetData(&parts.content);
    // A folder below a regular file cannot be made, also for root.
    EXPECT_FALSE(writer.SaveToFile(pm::HostPath::fromNative(dir.file("file/p.pmr"))));
    EXPECT_EQ(writer.GetErrorText(), "XML save to file failed.");
    // The failed save must neither replace nor shorten the file that is in its way.
    EXPECT_EQ(readBytes(dir.file("file")), "a regular file");
}

} // namespace
