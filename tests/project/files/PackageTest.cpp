#include "foundation/xml/XmlDocument.h"
#include "project/files/CPMRPackage.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using pm::test::RecordBytes;
using pm::test::toHex;

namespace {

std::unique_ptr<CPMRLanguageMap> language(const char *name, int primary, int isDefault)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_default = isDefault;
    return map;
}

std::vector<std::string> messageTexts(const CPMRLanguageFile &table)
{
    std::vector<std::string> texts;
    for (const auto &message : table.m_messages)
        texts.push_back(message->m_id + "=" + message->m_text);
    return texts;
}

} // namespace

TEST(Package, XmlFormAndItsReaderRules)
{
    CXmlDocument doc("<Packages><Package><Install>0</Install></Package><Package><ID>Docs</ID>"
                     "</Package></Packages>");
    doc.FindNextElement("Packages");
    CPMRPackageList list;
    while (doc.FindNextChildElement("Package")) {
        auto package = std::make_unique<CPMRPackage>();
        if (package->ReadXml(doc))
            list.push_back(std::move(package));
    }
    ASSERT_EQ(list.size(), 1u) << "a package without an ID is skipped";
    EXPECT_EQ(list[0]->m_ID, "Docs");
    EXPECT_EQ(list[0]->m_Install, 1);
    EXPECT_EQ(list[0]->m_Enabled, 1);
    EXPECT_EQ(list[0]->m_AddSpace, 0);
    EXPECT_TRUE(list[0]->m_Languages.empty());

    CPMRPackage package;
    package.m_ID = "Core";
    package.m_AddSpace = 12;
    package.m_Size = 5000000000;
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map = *language("English", 9, 1);
    CPMRPackage::AddDefaultMessages(table->m_messages);
    package.m_Languages.push_back(std::move(table));
    CXmlDocument out("<Packages/>");
    out.FindNextElement("Packages");
    ASSERT_EQ(package.WriteXml(out), 1);
    CXmlDocument in(out.GetDocument());
    in.FindNextElement("Packages");
    in.FindNextChildElement();
    CPMRPackage back;
    ASSERT_EQ(back.ReadXml(in), 1);
    EXPECT_EQ(back.m_Size, 0) << "the XML form does not carry the size";
    ASSERT_EQ(back.m_Languages.size(), 1u);
    CXmlDocument again("<Packages/>");
    again.FindNextElement("Packages");
    back.WriteXml(again);
    EXPECT_EQ(again.GetDocument(), out.GetDocument());
}

TEST(Package, ArchiveFormCarriesTheSizeAsText)
{
    CPMRPackage package;
    package.m_ID = "Caf\xC3\xA9";
    package.m_Enabled = 0;
    package.m_Size = 5000000000;
    RecordBytes expected;
    expected.newClass("CPMRPackage").i32(1).str("Caf\xE9").i32(1).i32(0).i32(0).str("5000000000")
        .count(0);
    EXPECT_EQ(toHex(pm::test::storeObject(package)), toHex(expected.bytes()));
    const auto back = pm::test::loadObject<CPMRPackage>(expected.bytes());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Size, 5000000000);
    EXPECT_EQ(back->m_ID, package.m_ID);
    pm::test::expectObjectRoundTrip(package);
}

TEST(Package, LanguagesFollowTheProject)
{
    CPMRLanguageMapManager installed;
    installed.GetMaps().push_back(language("English", 9, 0));
    installed.GetMaps().push_back(language("German", 7, 0));
    CPMRLanguageMapList project;
    project.push_back(language("English", 9, 1));
    project.push_back(language("German", 7, 0));

    struct Row
    {
        bool defaultTable;
        std::vector<std::string> secondTable;
        const char *why;
    };
    const Row rows[] = {
        {true, {"IDS_PACKAGE_NAME=Core", "IDS_PACKAGE_DESCRIPTION=All of it"},
         "a new table copies the default table"},
        {false, {"IDS_PACKAGE_NAME=New Package", "IDS_PACKAGE_DESCRIPTION=Package description..."},
         "without a default table the two default texts"},
    };
    for (const Row &row : rows) {
        CPMRPackage package;
        auto english = std::make_unique<CPMRLanguageFile>();
        english->m_map = *language("English", 9, row.defaultTable ? 1 : 0);
        english->m_messages.push_back(std::make_unique<CPMRMessageID>("IDS_PACKAGE_NAME", "Core"));
        english->m_messages.push_back(
            std::make_unique<CPMRMessageID>("IDS_PACKAGE_DESCRIPTION", "All of it"));
        package.m_Languages.push_back(std::move(english));
        auto french = std::make_unique<CPMRLanguageFile>();
        french->m_map = *language("French", 12, 0);
        package.m_Languages.push_back(std::move(french));
        if (!row.defaultTable) {
            // The English table is found by its language, whatever its flag.
            project[0]->m_default = 0;
        }
        package.SyncLanguages(project, installed);
        project[0]->m_default = 1;
        ASSERT_EQ(package.m_Languages.size(), 2u) << "French is not installed: " << row.why;
        EXPECT_EQ(package.m_Languages[0]->m_map.m_name, "English");
        EXPECT_EQ(package.m_Languages[1]->m_map.m_primary, 7);
        EXPECT_EQ(messageTexts(*package.m_Languages[1]), row.secondTable) << row.why;
    }

    CSessionVariableManager variables;
    variables.SetVariable("%Product%", "Pellmoor", CSessionVar::Custom);
    CPMRPackage package;
    package.m_ID = "%Product% Core";
    package.m_Languages.push_back(std::make_unique<CPMRLanguageFile>());
    package.m_Languages[0]->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_PACKAGE_NAME", "%Product%"));
    package.ExpandVariables(variables);
    EXPECT_EQ(package.m_ID, "Pellmoor Core");
    EXPECT_EQ(package.m_Languages[0]->m_messages[0]->m_text, "Pellmoor");
}
