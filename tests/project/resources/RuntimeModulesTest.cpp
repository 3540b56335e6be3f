/*
 * Tests how CPMR7RuntimeModuleManager collects module descriptions from a folder tree. One test
 * writes a mixture of usable and unusable files, loads the tree and checks the modules' order, the
 * search by name and the copying of a module. The other loads a folder that does not exist and
 * checks what the user is told.
 */
#include "project/resources/CPMR7RuntimeModuleManager.h"

#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::TempDir;
using pm::test::writeBytes;

TEST(RuntimeModules, ReadsEveryDescriptionOfTheFolderTree)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("sub"));
    // Four files must yield modules. The others have a different root element, do not parse, or
    // lack the .xml ending.
    const struct
    {
        const char *file;
        const char *text;
    } files[] = {
        {"a.xml", "<PMR70RTMODULE><Name>Visual Basic 6</Name><Description>VB</Description>"
                  "<Size>1.2 MB</Size><Filename>vb6.exe</Filename><InfoFile>vb6.txt</InfoFile>"
                  "</PMR70RTMODULE>"},
        {"b.xml", "<Other><Name>Not a module</Name></Other>"},
        {"c.xml", "<PMR70RTMODULE><Name>visual basic 6</Name></PMR70RTMODULE>"},
        {"d.xml", "<PMR70RTMODULE><Name>unclosed"},
        {"sub/e.xml", "<PMR70RTMODULE><Name>Deep</Name></PMR70RTMODULE>"},
        {"f.txt", "<PMR70RTMODULE><Name>Not xml by name</Name></PMR70RTMODULE>"},
        // Read under its own name, not as "sub/g.xml" (which does not exist).
        {"sub\\g.xml", "<PMR70RTMODULE><Name>Backslash</Name></PMR70RTMODULE>"},
    };
    for (const auto &f : files)
        writeBytes(dir.file(f.file), f.text);

    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope(ui);
    CPMR7RuntimeModuleManager modules;
    ASSERT_TRUE(modules.LoadModules(dir.path() + "/"));
    EXPECT_TRUE(ui.messages.empty()) << "files without a description are skipped silently";

    std::vector<std::string> names;
    for (const auto &m : modules.Modules())
        names.push_back(m->m_name);
    // Order matters because the search returns the first match: the subfolder's module comes
    // first, then the files by name. Names that differ just in case are both kept in the list.
    EXPECT_EQ(names, (std::vector<std::string>{"Deep", "Visual Basic 6", "visual basic 6", "Backslash"}));

    // The search ignores case, so two modules match; a.xml was read before c.xml and wins.
    const CPMR7RTMData *vb = modules.FindModule("VISUAL BASIC 6");
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->m_descriptionFile, dir.file("a.xml")) << "the first one read is found";
    EXPECT_EQ(vb->m_size, "1.2 MB");
    EXPECT_EQ(vb->m_infoFile, "vb6.txt");
    EXPECT_EQ(modules.FindModule("Deep")->m_description, "") << "a missing child stays empty";

    CPMR7RTMData copy;
    copy.Copy(*vb);
    EXPECT_EQ(copy.m_filename, "vb6.exe");
    EXPECT_EQ(copy.m_descriptionFile, vb->m_descriptionFile);
}

TEST(RuntimeModules, AMissingFolderIsReported)
{
    TempDir dir;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope(ui);
    CPMR7RuntimeModuleManager modules;
    // Unlike a single unusable file, a missing folder makes the load fail, and one error names the
    // path.
    EXPECT_FALSE(modules.LoadModules(dir.file("none")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid Runtime Modules folder: " + dir.file("none"));
    EXPECT_EQ(ui.messages[0].caption, "Error");
}

} // namespace
