// The dependency-module templates: loading the "Dependencies" folder, adding
// a module by name, and the round trip of an exported module.
#include "foundation/files/CDirectoryManager.h"
#include "platform/Clock.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives a file with one module. The name goes in unescaped, so it must hold no markup; `extra` is
// placed inside the Dependency element, after the description.
std::string templateText(const std::string &name, const std::string &extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DependencyTemplate><Dependency><Name>" +
           name + "</Name><Description>About " + name + "</Description>" + extra +
           "</Dependency></DependencyTemplate>";
}

// Starts each test with a loaded folder that holds two usable modules, Alpha and Beta, among files
// that must give none. A file written later counts only after another LoadTemplatesFrom.
class Templates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes "Dependencies" on the way to "sub", so the folder needs no call of its own.
        fs::create_directories(dir.file("Dependencies/sub"));
        pm::test::writeBytes(dir.file("Dependencies/alpha.xml"), templateText("Alpha"));
        pm::test::writeBytes(dir.file("Dependencies/beta.xml"),
                             templateText("Beta", "<BuildConfigs><Cfg>Release</Cfg></BuildConfigs>"
                                                  "<SupportFiles><File>C:\\b.exe</File>"
                                                  "</SupportFiles>"));
        // Not templates: skipped without a word.
        pm::test::writeBytes(dir.file("Dependencies/broken.xml"), "<DependencyTemplate><Dep");
        // Well-formed, but with another root element; the next file has the right root and no
        // module in it.
        pm::test::writeBytes(dir.file("Dependencies/other.xml"),
                             "<Other><Dependency><Name>Other</Name></Dependency></Other>");
        pm::test::writeBytes(dir.file("Dependencies/empty.xml"),
                             "<DependencyTemplate></DependencyTemplate>");
        // Good template text under the wrong extension, and then in a subfolder: only the place or
        // the name can be what excludes these two.
        pm::test::writeBytes(dir.file("Dependencies/notes.txt"), templateText("Text"));
        pm::test::writeBytes(dir.file("Dependencies/sub/inner.xml"), templateText("Inner"));
        manager.LoadTemplatesFrom(dir.file("Dependencies"));
    }

    // Sorted because the order in which a folder lists its files is not fixed.
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const auto &module : manager.Templates())
            list.push_back(module->m_Name);
        std::sort(list.begin(), list.end());
        return list;
    }

    pm::test::TempDir dir;
    CDependencyModuleTemplateManager manager;
};

TEST_F(Templates, AreTheModulesOfTheFolderItselfOnly)
{
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta"}));
    // The lower-case name also shows that the lookup ignores case.
    const CSetupDependency *beta = manager.FindTemplate("beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->m_BuildConfigs, (std::vector<std::string>{"Release"}));
    ASSERT_EQ(beta->m_SupportFiles.size(), 1u);
    // Alpha's file names no build configurations, and such a module is read as having the single
    // entry "All".
    EXPECT_EQ(manager.FindTemplate("Alpha")->m_BuildConfigs, (std::vector<std::string>{"All"}));

    // A missing folder empties the list instead of leaving the modules loaded before.
    manager.LoadTemplatesFrom(dir.file("missing"));
    EXPECT_TRUE(manager.Templates().empty());
}

TEST_F(Templates, AFolderWhoseNameHoldsABackslashIsReadAsItStands)
{
    // On POSIX systems a backslash is an ordinary character, so this is one folder with a
    // three-character name. Code that turned it into a slash would look for "b" inside "a" and
    // find nothing.
    fs::create_directories(dir.file("a\\b"));
    pm::test::writeBytes(dir.file("a\\b/gamma.xml"), templateText("Gamma"));
    manager.LoadTemplatesFrom(dir.file("a\\b"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Gamma"}));
}

TEST_F(Templates, ComeFromTheDataFoldersDependencies)
{
    // LoadTemplates takes no path and asks the current directory manager, so the override puts the
    // test folder in place as the data root. A fresh manager is used because the fixture's already
    // holds the same two modules.
    CDirectoryManager folders(
        CDirectoryManager::Roots{dir.path(), dir.file("user"), dir.file("documents")});
    pm::ScopedOverride<CDirectoryManager> scope(folders);
    CDependencyModuleTemplateManager fromData;
    fromData.LoadTemplates();
    EXPECT_EQ(fromData.Templates().size(), 2u);
}

TEST_F(Templates, AddACopyByNameOnceAndFindTheFirstOfNamesThatDifferInCase)
{
    pm::test::writeBytes(dir.file("Dependencies/upper.xml"), templateText("ALPHA"));
    manager.LoadTemplatesFrom(dir.file("Dependencies"));
    const CSetupDependency *first = nullptr;
    // Which of "Alpha" and "ALPHA" is loaded first is not fixed, so the test takes the first from
    // the list and expects the lookup to choose the same one.
    for (const auto &module : manager.Templates()) {
        if (module->m_Name == "Alpha" || module->m_Name == "ALPHA") {
            first = module.get();
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.FindTemplate("alpha"), first);

    struct Case
    {
        const char *name;
        int result;
        std::size_t modules;
    };
    CSetupDependencyList project;
    // The project carries over from case to case, so the order matters. "alpha" adds a module;
    // "ALPHA" also returns 1 but leaves the size at 1; "Beta" makes it 2. The result thus says
    // that the template exists, not that something was added.
    const Case cases[] = {{"nothing", 0, 0}, {"alpha", 1, 1}, {"ALPHA", 1, 1}, {"Beta", 1, 2}};
    for (const Case &c : cases) {
        EXPECT_EQ(manager.AddModuleToProject(c.name, project), c.result) << c.name;
        EXPECT_EQ(project.size(), c.modules) << c.name;
    }
    // A copy, not the template itself.
    EXPECT_NE(project[0].get(), first);
    EXPECT_EQ(project[0]->m_Name, first->m_Name);
    EXPECT_EQ(project[0]->m_Description, first->m_Description);
}

TEST_F(Templates, ExportedModuleIsATemplateWithTheExportDate)
{
    CSetupDependency module;
    module.m_Name = "Exported";
    module.m_RevisionDate = "Monday, January 01, 2024";
    // Line breaks, angle brackets, an ampersand and quotes have to survive being written as XML
    // and read back.
    module.m_Description = "Line one\r\nline <two> & \"three\"";
    module.m_DetectScript = "function f()\r\n\treturn a < b;\r\nend";
    module.m_DetectFunction = "f";
    module.m_InstallScript = "Install();";
    module.m_RuntimeTempFolder = "exp";
    module.m_SupportFiles.push_back(std::make_unique<CDependencyFile>("C:\\x.exe"));
    module.m_BuildConfigs = {"Debug", "Release"};

    const pm::FixedClock clock(1781520000); // Monday, June 15, 2026 (UTC)
    // The clock stands at 10:40 UTC. In a zone 14 hours ahead that is already June 16, so the zone
    // is pinned to keep the expected date true on any machine.
    pm::test::ScopedTimeZone utc("UTC");
    const std::string path = dir.file("Dependencies/exported.xml");
    ASSERT_TRUE(CDependencyModuleTemplateManager::ExportModule(module, path, clock).ok());
    // The export also updates the module it was given, not just the file; the comparison of texts
    // below depends on that.
    EXPECT_EQ(module.m_RevisionDate, "Monday, June 15, 2026");

    pm::Status why;
    const auto read = CDependencyModuleTemplateManager::ReadTemplateFile(path, &why);
    ASSERT_NE(read, nullptr) << why.message();
    // Comparing the generated texts covers all the fields a template stores in one step.
    EXPECT_EQ(CDependencyModuleTemplateManager::TemplateText(*read),
              CDependencyModuleTemplateManager::TemplateText(module));
    EXPECT_EQ(read->m_RevisionDate, "Monday, June 15, 2026");

    manager.LoadTemplatesFrom(dir.file("Dependencies"));
    EXPECT_NE(manager.FindTemplate("Exported"), nullptr);
}

TEST_F(Templates, FailedExportKeepsTheRevisionDate)
{
    CSetupDependency module;
    module.m_Name = "Kept";
    module.m_RevisionDate = "Monday, January 01, 2024";
    // The folder of the file is a file.
    const pm::Status status = CDependencyModuleTemplateManager::ExportModule(
        module, dir.file("Dependencies/alpha.xml/x.xml"), pm::FixedClock(1781520000));
    EXPECT_FALSE(status.ok());
    // The date may move only once the file is written, or the module would claim an export that
    // did not happen.
    EXPECT_EQ(module.m_RevisionDate, "Monday, January 01, 2024");
    // The file standing where a folder was needed must come through with its bytes unchanged.
    EXPECT_EQ(pm::test::readBytes(dir.file("Dependencies/alpha.xml")), templateText("Alpha"));
}

TEST_F(Templates, ImportSaysWhyAFileIsNoModule)
{
    struct Case
    {
        const char *file;
        bool read;
    };
    const Case cases[] = {{"alpha.xml", true}, {"broken.xml", false}, {"other.xml", false},
                          {"empty.xml", false}, {"absent.xml", false}};
    for (const Case &c : cases) {
        pm::Status why;
        const auto module = CDependencyModuleTemplateManager::ReadTemplateFile(
            dir.file("Dependencies/") + c.file, &why);
        EXPECT_EQ(module != nullptr, c.read) << c.file;
        // The status has to agree with the pointer: ok with a module, an error without one.
        EXPECT_EQ(why.ok(), c.read) << c.file;
        if (!c.read) {
            // The message must name the file, so that a user who imports it can tell which one was
            // refused.
            EXPECT_NE(why.message().find(c.file), std::string::npos) << why.message();
        }
    }
}

TEST(ShippedTemplates, IncludeTheModuleEveryVisualBasicDataFileNames)
{
    CDependencyModuleTemplateManager manager;
    manager.LoadTemplatesFrom(PELLMOOR_SOURCE_DIR "/data/Dependencies");
    // Counts the shipped files, so it has to change when a template is added to that folder or
    // removed.
    EXPECT_EQ(manager.Templates().size(), 2u);
    for (const char *data : {"vb5.ini", "vb6.ini"}) {
        const std::string text =
            pm::test::readBytes(std::string(PELLMOOR_SOURCE_DIR "/data/Data/vbdata/") + data);
        const std::size_t at = text.find("RuntimeName=");
        ASSERT_NE(at, std::string::npos) << data;
        // "RuntimeName=" is 12 characters long. With the key at 100 and the line end at 130, the
        // name starts at 112 and has 130 - 100 - 12 = 18 characters. If no line end follows, the
        // length becomes huge and substr stops at the end of the text.
        const std::string name =
            text.substr(at + 12, text.find_first_of("\r\n", at) - at - 12);
        EXPECT_NE(manager.FindTemplate(name), nullptr) << name;
    }
}

} // namespace
