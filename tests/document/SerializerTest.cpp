#include "document/CPMRXMLDocumentSerializer.h"
#include "document/CPMRDocSerializeData.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/ProgramVersion.h"
#include "project/build/CBuildConfigManager.h"
#include "project/files/CPMRPackage.h"
#include "document/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"
#include "scripting/scripts/CGlobalIncludeLuaFileList.h"
#include "screens/model/screens/CDuringInstallingScreenData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using pm::test::TempDir;
using pm::test::readBytes;
using pm::test::writeBytes;

// The parts of a project the serializer reads into.
struct Parts
{
    Parts()
    {
        data.m_archiveFiles = &archiveFiles;
        data.m_externalFiles = &externalFiles;
        data.m_beforeScreens = &before;
        data.m_duringScreens = &during;
        data.m_afterScreens = &after;
        data.m_packages = &packages;
        data.m_uninstallData = &uninstall;
        data.m_projectData = &project;
        data.m_languages = &languages;
        data.m_sessionVars = &variables;
        data.m_buildConfigs = &configs;
        data.m_globalIncludes = &includes;
        configs.AddConfig("Default");
    }
    CSetupFileDataList archiveFiles, externalFiles;
    CPMRScreenList before, after;
    CDuringInstallingScreenData during;
    CPMRPackageList packages;
    CUninstallData uninstall;
    CProjectData project;
    CPMRLanguageMapList languages;
    CSessionVariableManager variables;
    CBuildConfigManager configs;
    CGlobalIncludeLuaFileList includes;
    CPMRDocSerializeData data;
};

const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DocumentData>\r\n";

TEST(ProjectFile, EveryReadErrorHasItsText)
{
    TempDir dir;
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
        if (*row.name) {
            path = dir.file(row.name);
            if (row.text != "-")
                writeBytes(path, row.text);
        }
        Parts parts;
        CPMRXMLDocumentSerializer serializer;
        serializer.SetData(&parts.data);
        EXPECT_FALSE(serializer.LoadFromFile(path)) << row.name;
        EXPECT_EQ(serializer.GetErrorText(), row.error) << row.name;
    }

    CPMRXMLDocumentSerializer uninitialized;
    writeBytes(dir.file("fine.pmr"), kHeader + "</DocumentData>");
    EXPECT_FALSE(uninitialized.LoadFromFile(dir.file("fine.pmr")));
    EXPECT_EQ(uninitialized.GetErrorText(), "Class has not been initialized");
    EXPECT_FALSE(uninitialized.SaveToFile(dir.file("new.pmr")));
    EXPECT_EQ(uninitialized.GetErrorText(), "Class has not been initialized");
}

TEST(ProjectFile, MissingPartsHaveTheirTexts)
{
    const struct
    {
        void (*remove)(CPMRDocSerializeData &);
        const char *error;
    } rows[] = {
        {[](CPMRDocSerializeData &d) { d.m_archiveFiles = nullptr; }, "Invalid pointer to file data."},
        {[](CPMRDocSerializeData &d) { d.m_externalFiles = nullptr; }, "Invalid pointer to file data."},
        {[](CPMRDocSerializeData &d) { d.m_duringScreens = nullptr; },
         "Invalid during install screens list pointer."},
        {[](CPMRDocSerializeData &d) { d.m_packages = nullptr; }, "Invalid package list pointer."},
        {[](CPMRDocSerializeData &d) { d.m_uninstallData = nullptr; }, "Invalid uninstall data pointer."},
        {[](CPMRDocSerializeData &d) { d.m_projectData = nullptr; }, "Invalid project data pointer."},
        {[](CPMRDocSerializeData &d) { d.m_buildConfigs = nullptr; },
         "Invalid build config manager pointer."},
        {[](CPMRDocSerializeData &d) { d.m_globalIncludes = nullptr; }, "Invalid includes list pointer."},
        {[](CPMRDocSerializeData &d) { d.m_sessionVars = nullptr; },
         "Invalid session var manager pointer."},
        {[](CPMRDocSerializeData &d) { d.m_languages = nullptr; }, ""},
        {[](CPMRDocSerializeData &d) { d.m_beforeScreens = nullptr; }, ""},
    };
    for (const auto &row : rows) {
        Parts parts;
        row.remove(parts.data);
        CPMRXMLDocumentSerializer serializer;
        serializer.SetData(&parts.data);
        CXmlDocument doc;
        EXPECT_FALSE(serializer.Write(doc));
        EXPECT_EQ(serializer.GetErrorText(), row.error);
        // Reading a complete file into the same parts fails the same way.
        Parts full;
        CPMRXMLDocumentSerializer writer;
        writer.SetData(&full.data);
        CXmlDocument file;
        ASSERT_TRUE(writer.Write(file));
        EXPECT_FALSE(serializer.Read(file));
        EXPECT_EQ(serializer.GetErrorText(), row.error);
    }
}

TEST(ProjectFile, HeadersAndUndeclaredFiles)
{
    TempDir dir;
    Parts parts;
    parts.variables.SetVariable("%Product%", "Caf\xC3\xA9 \xE2\x98\x83", 1);
    CPMRXMLDocumentSerializer writer;
    writer.SetData(&parts.data);
    ASSERT_TRUE(writer.SaveToFile(dir.file("p.pmr"))) << writer.GetErrorText();
    const std::string bytes = readBytes(dir.file("p.pmr"));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u) << bytes;
    const auto id = bytes.find("<ProductID>");
    const auto version = bytes.find("<ProductVersion>");
    const auto type = bytes.find("<ProductType>");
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
        reader.SetData(&read.data);
        ASSERT_TRUE(reader.LoadFromFile(dir.file(name))) << reader.GetErrorText();
        EXPECT_EQ(reader.GetProductVersion(), pm::kProgramVersion);
        EXPECT_EQ(read.variables.GetValue("%Product%"), "Caf\xC3\xA9 \xE2\x98\x83") << name;
    }
}

TEST(ProjectFile, AFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    writeBytes(dir.file("file"), "a regular file");
    Parts parts;
    CPMRXMLDocumentSerializer writer;
    writer.SetData(&parts.data);
    // A folder below a regular file cannot be made, also for root.
    EXPECT_FALSE(writer.SaveToFile(dir.file("file/p.pmr")));
    EXPECT_EQ(writer.GetErrorText(), "XML save to file failed.");
    EXPECT_EQ(readBytes(dir.file("file")), "a regular file");
}

} // namespace
