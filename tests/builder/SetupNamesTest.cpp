// The names a setup finds its files by, read back as the runtime reads the
// setup: every header file, primer, plugin and support file under one name
// of its own, every reference leading to the file it means.

#include "BuildTestSupport.h"
#include "builder/pipeline/CSetupBuilderBase.h"
#include "document/CDesignDoc.h"
#include "fixtures/ImageFixtures.h"
#include "foundation/images/ImageFiles.h"
#include "program/BuildInputs.h"
#include "project/build/CBCVar.h"
#include "project/build/CBuildConfig.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/settings/CDependencyFile.h"
#include "project/settings/CPrimerFile.h"
#include "project/settings/CSetupDependency.h"
#include "project/variables/CSessionVar.h"
#include "WholeBuildProject.h"
#include "tests/document/DocumentFixture.h"
#include "tests/support/RecordingBuilder.h"
#include "support/SetupReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using pm::test::writeBytes;

namespace {

// Prefix that a scrolling text's file message carries in a built setup, backslash included.
// shownText() checks for it and strips it, so "%TempLaunchFolder%\eula.txt" leaves "eula.txt" to
// look up among the header files.
constexpr const char *kLaunchFolder = "%TempLaunchFolder%\\";

// A project with an English and a German language, built as the program
// builds it, its setup read back.
class CarriedNames : public ::testing::Test
{
protected:
    // Besides gtest's own call before each test, the table tests call this again for every row, so
    // it has to replace whatever a row can change in the project: the document, the configuration
    // and the list of installed plugins. It does not touch the disk; the rows' loops remove the
    // folders themselves. A failed ASSERT here returns from SetUp() only, not from a loop that
    // called it.
    void SetUp() override
    {
        config = pm::test::newProjectToBuild(fixture, doc);
        ASSERT_NE(config, nullptr);
        // The settings keep a raw pointer to the configuration, so it must be set again whenever
        // the project is made anew; otherwise the next build would use the configuration of the
        // previous document.
        settings.m_pBuildConfig = config;
        const CPMRLanguageMap *german =
            doc->Workspace().m_LanguageMapManager.FindMap(7, CSecondaryIds{1});
        ASSERT_NE(german, nullptr);
        // The map found belongs to the workspace's manager, while the project's language list
        // takes ownership of what it is given, so the project gets a copy.
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(german, copy.get());
        // The copy takes over the workspace map's fields; clearing this one keeps the added
        // language from being marked as the default, whatever the original held.
        copy->m_default = 0;
        doc->m_Content.m_Languages.push_back(std::move(copy));
        // Needed for the calls made per row: a plugin left from an earlier row would be handed to
        // the next build as installed.
        plugins.clear();
    }

    // A file of the test's folder with these bytes; its path.
    std::string put(const std::string &relative, const std::string &bytes)
    {
        // The returned path is the host's full path, which the tests also use inside the expected
        // messages. An existing file of that path is replaced and missing folders are made, so
        // rows can call this in any order after their folders were removed.
        const std::string path = fixture.file(relative);
        fs::create_directories(fs::path(path).parent_path());
        writeBytes(path, bytes);
        return path;
    }
    // The path goes into the project as given, without being resolved, so that a test can name one
    // file by two paths, such as through a linked folder.
    void primer(const std::string &path)
    {
        auto file = std::make_unique<CPrimerFile>();
        file->m_SourcePath = path;
        doc->m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(file));
    }
    // An installed plugin below "plugins" (relative path in Windows form)
    // with its support files ("|" between them, beside it), used by the
    // project.
    void plugin(const std::string &relative, const std::string &supportFiles)
    {
        // Two forms of one path are kept: "Tools\MyPlug.lmd" stays the project's relative path,
        // and "Tools/MyPlug.lmd" is where the file is written below "plugins" on the host.
        std::string host = relative;
        std::replace(host.begin(), host.end(), '\\', '/');
        auto installed = std::make_unique<CActionPluginInfo>();
        installed->m_RelativePath = relative;
        // The plugin's bytes contain its relative path, so two plugins made here for different
        // folders differ in content even when their file names are the same. The collision test
        // relies on that, since equal bytes under one name are accepted as one file in the rows
        // for primers and support files.
        installed->m_Path = put("plugins/" + host, "plugin " + relative);
        installed->m_Platform = 1;
        // The list of support files lies beside the plugin, as "A.lmd.deps" for "A.lmd". Only the
        // names are written here; the support files themselves have to be put there by the caller
        // before build().
        writeBytes(installed->m_Path + ".deps", supportFiles);
        plugins.push_back(std::move(installed));
        // The project's own entry holds just the relative path. Where the plugin lies and its
        // platform are known only from the installed entry above, which build() passes on, so both
        // entries need the same relative path.
        auto reference = std::make_unique<CActionPluginInfo>();
        reference->m_RelativePath = relative;
        doc->m_Content.m_ProjectData.m_ActionPlugins.push_back(std::move(reference));
    }
    // The file paths are stored unchanged, so they may hold a build constant such as
    // "#DEPS#\aux.bin". The folder is likewise kept as typed, which lets the tests spell one
    // runtime folder in several ways.
    void module(const std::string &name, const std::string &folder,
                const std::vector<std::string> &files)
    {
        auto added = std::make_unique<CSetupDependency>();
        added->m_Name = name;
        added->m_RuntimeTempFolder = folder;
        for (const std::string &file : files)
            added->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(file));
        doc->m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(added));
    }
    // A screen of `type` at the end of the list, named so.
    CPMRScreenBase &screen(pm::ScreenPhase phase, int type, const std::string &name)
    {
        auto made = CreateScreenOfType(type, 1);
        made->m_Name = name;
        // The reference is taken before the pointer is moved into the list. The screen object
        // itself does not move, so the returned reference stays valid when more screens are added
        // later, until SetUp() replaces the document.
        CPMRScreenBase &screen = *made;
        doc->m_Content.Screens(phase).push_back(std::move(made));
        return screen;
    }
    // A screen whose scrolling text loads its text from a file: each
    // language's file as given (one for every language when only one is).
    // Call after the languages are synchronised.
    static void loadFromFile(CPMRScreenBase &screen, const std::vector<std::string> &files)
    {
        // Screens of types 170 and 175 are given a scrolling text here, numbered 1, and its
        // message ID then ends in that number: "IDS_CTRL_SCROLLTEXT_FILE_01". The other types used
        // by the tests already have the control, under ID 400, and use the ID without a suffix.
        const bool custom = screen.m_Type == 170 || screen.m_Type == 175;
        std::string id = "IDS_CTRL_SCROLLTEXT_FILE";
        if (custom) {
            auto control = std::make_unique<CPMRCtrlScrollingText>();
            control->SetItemNumber(1);
            control->m_SpecifyType = 0;
            screen.GetControlList().push_back(std::move(control));
            id += "_01";
        } else {
            auto *control = dynamic_cast<CPMRCtrlScrollingText *>(screen.FindControlById(400));
            // ASSERT needs a function that returns void, and it leaves only this function. After
            // such a failure the calling test goes on with a screen that names no file, so later
            // failures of that test can stem from here.
            ASSERT_NE(control, nullptr);
            control->m_SpecifyType = 0;
        }
        const auto &tables = screen.GetLanguages();
        // One table for English and one for German. A screen has both only after SyncLanguages()
        // ran with the screen already in its list, hence the order screen(), SyncLanguages(),
        // loadFromFile() in every test.
        ASSERT_EQ(tables.size(), 2u);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            // With two files, table 0 takes the first and table 1 the second. With one file the
            // index is min(1, 0) = 0 for the second table, so both languages share it. The list
            // must not be empty, because size() - 1 would wrap around and no longer limit the
            // index.
            const std::string &file = files[std::min(i, files.size() - 1)];
            // An ID that the table already holds is changed in place, so that no table ends up
            // with two messages of one ID; a newly made control may have none yet, and then the
            // message is added.
            if (CPMRMessageID *message = tables[i]->FindMessage(id))
                message->m_text = file;
            else
                tables[i]->m_messages.push_back(std::make_unique<CPMRMessageID>(id, file));
        }
    }
    // A screen of the before-installing list showing `image` as its side
    // banner.
    void sideBanner(const std::string &name, const std::string &image)
    {
        CPMRScreenBase &shown = screen(pm::ScreenPhase::BeforeInstalling, 100, name);
        // The screen has to override the project's theme for its own style to count; without that
        // the picture set below would not be the one this screen shows.
        shown.SetOverrideProjTheme(1);
        shown.SetBannerStyle(1);
        // This is a local copy, so the changes reach the screen only through SetStyle() at the
        // end. The other two pictures are emptied to leave `image` as the one picture the screen's
        // style names.
        CStyleData style = shown.GetStyle();
        style.m_TBIMG.clear();
        style.m_BDIMG.clear();
        style.m_SBIMG = image;
        shown.SetStyle(style);
    }
    // The height is fixed at 30 and the width is the caller's. Different widths give different
    // bytes, which a test needs when it wants two pictures that cannot pass for one.
    std::string picture(const std::string &relative, int width)
    {
        return put(relative, pm::test::encodedPicture(pm::test::gradientPicture(width, 30),
                                                      ::ImageTypeBmp));
    }

    // Builds the project as it stands now and reads the result back. The input is taken from the
    // document in this call, so screens, files and settings must be complete before it. Each call
    // makes a new builder, so the recorded lines belong to this build alone; the result code is
    // returned and the setup is left in `setup`.
    int build()
    {
        builder = std::make_unique<pm::test::RecordingBuilder>();
        builder->SetClock(fixture.m_clock);
        builder->SetInput(pm::makeBuildInput(*doc, config));
        // The environment owns its plugin entries, so it gets copies and `plugins` keeps the
        // originals.
        for (const auto &installed : plugins) {
            auto copy = std::make_unique<CActionPluginInfo>();
            copy->m_RelativePath = installed->m_RelativePath;
            copy->m_Path = installed->m_Path;
            copy->m_Platform = installed->m_Platform;
            builder->Context().environment.installedPlugins.push_back(std::move(copy));
        }
        const int result = builder->Build(&settings);
        // The file is read whatever the result was. After a failed build there is nothing to read,
        // so callers look at the result first and then at setup.ok. A setup.exe left by an earlier
        // row would be read as if it were this build's, which is why the loops clear "out"
        // beforehand.
        setup = pm::test::readSetup(fixture.file("out/setup.exe"));
        return result;
    }
    // The setup's header files but its converted images, by name.
    std::vector<std::string> headerNames() const
    {
        // Names keep the order they have in the setup, and the tests compare that order too.
        // Converted images are told by the prefix "BWIMG", since rfind(prefix, 0) == 0 is true
        // only for a name that begins with it.
        std::vector<std::string> names;
        for (const pm::test::SetupHeaderFile &file : setup.headerFiles)
            if (file.name.rfind("BWIMG", 0) != 0)
                names.push_back(file.name);
        return names;
    }
    std::vector<std::string> errors() const
    {
        // Takes the lines that begin with "Error" from everything the builder recorded, leaving
        // out progress lines and warnings. Tests compare the whole list, so a second, unexpected
        // error fails them as well.
        std::vector<std::string> found;
        for (const std::string &line : builder->lines)
            if (line.rfind("Error", 0) == 0)
                found.push_back(line);
        return found;
    }
    // The header file a screen's message names for the language: the text
    // the setup shows there.
    std::string shownText(const std::string &screenName, const std::string &language) const
    {
        // Follows the reference the way a running setup would: screen, language table, file
        // message, then the header file of that name. A broken step gives a text in parentheses
        // instead of file bytes, so that the failed comparison itself says what went wrong. The
        // last of these is also returned when the screen exists but has no such language or no
        // filled file message.
        for (const pm::test::SetupScreen &shown : setup.screens) {
            if (shown.name != screenName)
                continue;
            for (const auto &[name, messages] : shown.languages) {
                if (name != language)
                    continue;
                for (const std::string &message : messages) {
                    // A message reads "ID=text". For
                    // "IDS_CTRL_SCROLLTEXT_FILE_01=%TempLaunchFolder%\eula.txt" this leaves
                    // "%TempLaunchFolder%\eula.txt".
                    const std::string text = message.substr(message.find('=') + 1);
                    // Matching only the beginning of the ID covers both forms loadFromFile()
                    // writes, with and without "_01".
                    if (message.rfind("IDS_CTRL_SCROLLTEXT_FILE", 0) != 0 || text.empty())
                        continue;
                    // A text without this prefix still names the source file where the build found
                    // it, a path that means nothing on the machine the setup runs on.
                    if (text.rfind(kLaunchFolder, 0) != 0)
                        return "(a path of the build's machine: " + text + ")";
                    // The flag separates a missing header file from an empty one, which the
                    // returned bytes alone could not do.
                    bool found = false;
                    const std::string bytes =
                        setup.headerFileNoCase(text.substr(std::string(kLaunchFolder).size()),
                                               &found);
                    if (!found)
                        return "(no header file for " + text + ")";
                    // A file of the setup's own (bwsetup.dat) is told by its size.
                    return bytes.size() <= 200 ? bytes
                                               : "(" + std::to_string(bytes.size()) + " bytes)";
                }
            }
        }
        return "(no such screen)";
    }

    // The order of these members matters: `scope` is initialised from fixture.m_folders, so the
    // fixture must come first. As members are destroyed in reverse order, the builder and the
    // document are gone before the scope and the fixture are.
    pm::test::DocumentFixture fixture;
    pm::ScopedOverride<CDirectoryManager> scope{fixture.m_folders};
    std::unique_ptr<CDesignDoc> doc;
    // Not owned. SetUp() sets it anew together with `doc`, so a pointer kept from an earlier row
    // must not be used.
    CBuildConfig *config = nullptr;
    CPMR7BuildSettings settings;
    // Installed plugins of the current project, collected by plugin() and copied into the
    // builder's environment by build().
    std::vector<std::unique_ptr<CActionPluginInfo>> plugins;
    std::unique_ptr<pm::test::RecordingBuilder> builder;
    pm::test::SetupContents setup;
};

// The runtime unpacks the header files into one folder and finds a primer, a
// licence text, a plugin and a support file by its name alone, and a picture
// by its name in the image list, letter case ignored: a name two different
// files would take ends the build naming both, or, for a text whose every
// reference the build writes, gives that text a name of its own. The setup's
// own names are never a user's file's.
TEST_F(CarriedNames, TwoFilesNeverShareANameTheSetupFindsThemBy)
{
    // The name quoted is the one of the file registered first. For "a/readme.txt" and
    // "b/README.txt" the message says "readme.txt", although the second file is spelled otherwise.
    const auto taken = [](const std::string &name, const std::string &first,
                          const std::string &second) {
        return "Error 3016: Two files of the setup take the name \"" + name + "\": " + first +
               " and " + second +
               ", and the setup finds each by that name alone, whatever its letter case.";
    };
    // Here the name is spelled as the author's file has it, so "LUA5.1.DLL" appears in capitals
    // although the setup's own file is written in small letters.
    const auto own = [](const std::string &file, const std::string &name, const char *what) {
        return "Error 3016: Primer file \"" + file + "\" takes the name \"" + name +
               "\", which the setup keeps for itself (" + what + ").";
    };
    // Two modules, each with its own "dep.bin", in "DepTmp" and in `other`,
    // which is one folder with it on Windows.
    const auto oneFolder = [&](const std::string &other) {
        // The contents must differ. Two files with the same bytes in one runtime folder are
        // accepted as one, as a later row shows, and there would be no error to expect.
        const std::string first = put("a/dep.bin", "first");
        const std::string second = put("b/dep.bin", "second");
        module("One", "DepTmp", {first});
        module("Two", other, {second});
        return "Error 3016: Two files of the setup take the name \"dep.bin\" in the runtime "
               "folders \"DepTmp\" and \"" +
               other + "\", one folder to Windows: support file \"" + first +
               "\" of dependency module \"One\" and support file \"" + second +
               "\" of dependency module \"Two\", and the setup finds each by that name alone, "
               "whatever its letter case.";
    };
    // The functions only describe a row. They run in the loop below, after the folders were
    // cleared and SetUp() made a new project, so files written by `add` exist for its own row
    // alone. A row either returns an error text, and then `check` is not called, or returns an
    // empty string and the build must succeed.
    struct Row
    {
        const char *why;
        // Adds to the project; gives the error the build ends with ("" when it
        // builds).
        std::function<std::string()> add;
        // For a build that succeeds: what the setup shows, checked.
        std::function<void()> check = {};
    };
    const Row rows[] = {
        {"a primer named as the setup's configuration file",
         [&] {
             // A primer is found by its file name, which scripts of the author may use, so the
             // build cannot rename it and has to refuse it. A licence text of the same name is
             // renamed instead; the last row of this table covers that.
             const std::string path = put("files/bwsetup.dat", "mine");
             primer(path);
             return own(path, "bwsetup.dat", "the name of its configuration file");
         }},
        {"a primer named as a converted image",
         [&] {
             const std::string path = put("files/BWIMG1.BMP", "mine");
             primer(path);
             return own(path, "BWIMG1.BMP", "a name of its converted images");
         }},
        {"a primer named as the Lua runtime, in other letters",
         [&] {
             const std::string path = put("files/LUA5.1.DLL", "mine");
             primer(path);
             return own(path, "LUA5.1.DLL", "the name of its Lua runtime");
         }},
        {"two primers of one name from two folders",
         [&] {
             // Different contents in two folders, and names that differ only in letter case: the
             // setup unpacks into one folder, where Windows would take them for the same file.
             const std::string first = put("a/readme.txt", "first");
             const std::string second = put("b/README.txt", "second");
             primer(first);
             primer(second);
             return taken("readme.txt", "primer file \"" + first + "\"",
                          "primer file \"" + second + "\"");
         }},
        {"two plugins of one name in two folders",
         [&] {
             // Neither plugin has support files, so the plugins' own names are the only clash.
             // Their bytes differ because plugin() writes the relative path into them.
             plugin("Tools\\MyPlug.lmd", "");
             plugin("Other\\MyPlug.lmd", "");
             return taken("MyPlug.lmd",
                          "action plugin \"" + fixture.file("plugins/Tools/MyPlug.lmd") + "\"",
                          "action plugin \"" + fixture.file("plugins/Other/MyPlug.lmd") + "\"");
         }},
        {"support files of one name of two plugins",
         [&] {
             // The plugins are called A and B here so that they do not clash themselves, and the
             // one error left is about their support files.
             const std::string first = put("plugins/Tools/support.bin", "tools");
             const std::string second = put("plugins/Other/support.bin", "other");
             plugin("Tools\\A.lmd", "support.bin");
             plugin("Other\\B.lmd", "support.bin");
             return taken("support.bin",
                          "support file \"" + first + "\" of plugin \"" +
                              fixture.file("plugins/Tools/A.lmd") + "\"",
                          "support file \"" + second + "\" of plugin \"" +
                              fixture.file("plugins/Other/B.lmd") + "\"");
         }},
        {"two support files of one name of one dependency module",
         [&] {
             // The clash can arise within one module: the source folders "a" and "b" are not
             // carried over, and both files would become "Deps\dep.bin".
             const std::string first = put("a/dep.bin", "first");
             const std::string second = put("b/dep.bin", "second");
             module("Runtime", "Deps", {first, second});
             return "Error 3016: Two files of the setup take the name \"dep.bin\" in the "
                    "runtime folder \"Deps\": support file \"" +
                    first + "\" of dependency module \"Runtime\" and support file \"" + second +
                    "\" of dependency module \"Runtime\", and the setup finds each by that "
                    "name alone, whatever its letter case.";
         }},
        {"two dependency modules of one runtime folder",
         [&] {
             // "Deps" and "deps\" count as the same spelling of the folder, so the message names
             // the folder once. The rows that use oneFolder() differ in more than case and a final
             // separator, and there the message quotes both spellings.
             const std::string first = put("a/dep.bin", "first");
             const std::string second = put("b/DEP.bin", "second");
             module("One", "Deps", {first});
             module("Two", "deps\\", {second});
             return "Error 3016: Two files of the setup take the name \"dep.bin\" in the "
                    "runtime folder \"Deps\": support file \"" +
                    first + "\" of dependency module \"One\" and support file \"" + second +
                    "\" of dependency module \"Two\", and the setup finds each by that name "
                    "alone, whatever its letter case.";
         }},
        {"support files of two plugins, one name to Windows",
         [&] {
             // Windows drops the final dot and ignores case, so "X.BIN." would be created as
             // "x.bin". A support file's name with a final dot is an error 3011 by itself, as
             // another test here expects; in this row the clash is the one error told.
             const std::string first = put("plugins/Tools/x.bin", "tools");
             const std::string second = put("plugins/Other/X.BIN.", "other");
             plugin("Tools\\A.lmd", "x.bin");
             plugin("Other\\B.lmd", "X.BIN.");
             return taken("x.bin",
                          "support file \"" + first + "\" of plugin \"" +
                              fixture.file("plugins/Tools/A.lmd") + "\"",
                          "support file \"" + second + "\" of plugin \"" +
                              fixture.file("plugins/Other/B.lmd") + "\"");
         }},
        {"two dependency modules of one runtime folder with a final dot",
         [&] { return oneFolder("DepTmp."); }},
        {"two dependency modules of one runtime folder through \".\"",
         [&] { return oneFolder(".\\DepTmp"); }},
        {"two dependency modules of one runtime folder through \"..\"",
         [&] { return oneFolder("x\\..\\DepTmp"); }},
        {"two pictures whose names differ only in case",
         [&] {
             // Both files exist side by side only on a file system that tells letter case apart.
             // The widths 20 and 30 make them different pictures, so showing one for both would be
             // visibly wrong.
             const std::string first = picture("img/Top.bmp", 20);
             const std::string second = picture("img/top.bmp", 30);
             sideBanner("First", first);
             sideBanner("Second", second);
             return "Error 3016: Images \"" + first + "\" and \"" + second +
                    "\" are one name to the setup, which does not tell letter case apart: its "
                    "screens would show one picture for both.";
         }},
        {"a licence per language",
         [&] {
             // Both files are called "eula.txt" and hold different texts. The build writes each
             // language's message itself, so it can give one of them another name and point that
             // language to it, and no error is due.
             const std::string english = put("texts/en/eula.txt", "English terms");
             const std::string german = put("texts/de/eula.txt", "Deutsche Bedingungen");
             CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
             doc->SyncLanguages();
             loadFromFile(licence, {english, german});
             return std::string();
         },
         [&] {
             EXPECT_EQ(shownText("Licence", "English"), "English terms");
             EXPECT_EQ(shownText("Licence", "German"), "Deutsche Bedingungen");
         }},
        {"one licence for both languages",
         [&] {
             const std::string both = put("texts/eula.txt", "terms");
             CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
             doc->SyncLanguages();
             loadFromFile(licence, {both});
             return std::string();
         },
         [&] {
             EXPECT_EQ(shownText("Licence", "English"), "terms");
             EXPECT_EQ(shownText("Licence", "German"), "terms");
             // Two languages refer to the text, but it is one source file and so is carried once,
             // under its own name.
             EXPECT_EQ(headerNames(), (std::vector<std::string>{"bwsetup.dat", "eula.txt"}));
         }},
        {"one primer named by two paths",
         [&] {
             const std::string file = put("files/readme.txt", "read me");
             // The link makes "alias/readme.txt" a second path to the same file on disk. The build
             // has to see one file there, not two of the same name.
             fs::create_directory_symlink(fixture.file("files"), fixture.file("alias"));
             primer(file);
             primer(fixture.file("alias/readme.txt"));
             return std::string();
         },
         [&] {
             EXPECT_EQ(setup.headerFile("readme.txt"), "read me");
             EXPECT_EQ(headerNames(), (std::vector<std::string>{"bwsetup.dat", "readme.txt"}));
         }},
        {"a licence text whose name a plugin's support file takes",
         [&] {
             // Both files want the name "license.txt". The plugin looks for its support file by
             // that name, so that file must keep it; the text is reached through messages the
             // build writes, so the text is the one to move.
             const std::string text = put("texts/license.txt", "the terms");
             put("plugins/Tools/license.txt", "the plugin's own");
             CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
             doc->SyncLanguages();
             loadFromFile(licence, {text});
             plugin("Tools\\A.lmd", "license.txt");
             return std::string();
         },
         [&] {
             // The plugin's file is looked up by its fixed name, the text through the screen's
             // message. Checking both shows that the renaming did not turn the message toward the
             // plugin's file.
             EXPECT_EQ(setup.headerFile("license.txt"), "the plugin's own");
             EXPECT_EQ(shownText("Licence", "English"), "the terms");
             EXPECT_EQ(shownText("Licence", "German"), "the terms");
         }},
        {"two plugins that each ship the same zlib1.dll",
         [&] {
             // Here the contents are equal, so either copy serves both plugins and one header file
             // is enough, even though the names differ in case.
             put("plugins/Tools/zlib1.dll", "the same zlib");
             put("plugins/Other/ZLIB1.DLL", "the same zlib");
             plugin("Tools\\A.lmd", "zlib1.dll");
             plugin("Other\\B.lmd", "ZLIB1.DLL");
             return std::string();
         },
         [&] {
             EXPECT_EQ(setup.headerFile("zlib1.dll"), "the same zlib");
             // The first plugin's copy is added once, under its spelling. The list below then
             // shows that "ZLIB1.DLL" brought no second entry, and that a support file follows
             // directly after the plugin it came with.
             EXPECT_EQ(std::count(builder->lines.begin(), builder->lines.end(),
                                  "> Adding plugin support file: " +
                                      fixture.file("plugins/Tools/zlib1.dll")),
                       1);
             EXPECT_EQ(headerNames(), (std::vector<std::string>{"bwsetup.dat", "A.lmd",
                                                                "zlib1.dll", "B.lmd"}));
         }},
        {"two primers of one name with the same bytes",
         [&] {
             primer(put("a/readme.txt", "read me"));
             primer(put("b/README.txt", "read me"));
             return std::string();
         },
         [&] {
             EXPECT_EQ(setup.headerFile("readme.txt"), "read me");
             EXPECT_EQ(headerNames(), (std::vector<std::string>{"bwsetup.dat", "readme.txt"}));
         }},
        {"two dependency modules of one runtime folder with the same support file's bytes",
         [&] {
             // "DepTmp" and "deptmp." are one folder to Windows and "dep.bin" and "DEP.BIN" one
             // name, so this differs from the failing rows in its contents alone, which are equal.
             module("One", "DepTmp", {put("a/dep.bin", "the same")});
             module("Two", "deptmp.", {put("b/DEP.BIN", "the same")});
             return std::string();
         }},
        {"one module that lists the same bytes twice",
         [&] {
             module("One", "DepTmp", {put("a/dep.bin", "the same"), put("b/dep.bin", "the same")});
             return std::string();
         },
         [&] {
             // Support files of modules are not header files but data items of the setup, so they
             // are collected from there, each as folder, name and unpacked content. The one entry
             // expected shows that the second listing of the same bytes was left out.
             std::vector<std::string> support;
             for (const pm::test::SetupDataItem &item : setup.items)
                 if (item.supportFile)
                     support.push_back(item.folder + "\\" + pm::test::nameInSetup(item.name) +
                                       "=" + item.decoded);
             EXPECT_EQ(support, std::vector<std::string>{"DepTmp\\dep.bin=the same"});
         }},
        {"a licence per language of the same text",
         [&] {
             // The paths differ but the bytes do not, so both languages can share one header file,
             // and no "eula_2.txt" appears.
             const std::string english = put("texts/en/eula.txt", "the terms");
             const std::string german = put("texts/de/eula.txt", "the terms");
             CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
             doc->SyncLanguages();
             loadFromFile(licence, {english, german});
             return std::string();
         },
         [&] {
             EXPECT_EQ(shownText("Licence", "English"), "the terms");
             EXPECT_EQ(shownText("Licence", "German"), "the terms");
             EXPECT_EQ(headerNames(), (std::vector<std::string>{"bwsetup.dat", "eula.txt"}));
         }},
        {"a licence text named as the setup's configuration file",
         [&] {
             // The name belongs to the setup's configuration file, which the runtime must find
             // unharmed. The text therefore gets another name, where a primer of this name ends
             // the build.
             const std::string text = put("texts/bwsetup.dat", "the terms");
             CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
             doc->SyncLanguages();
             loadFromFile(licence, {text});
             return std::string();
         },
         [&] { EXPECT_EQ(shownText("Licence", "English"), "the terms"); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Rows reuse the same relative paths with other contents, so what an earlier row left
        // could decide a later one. A link still there would also make the creation of "alias"
        // fail. For a link, remove_all removes the link and not what it points to.
        for (const char *folder : {"files", "alias", "plugins", "out", "a", "b", "texts"})
            fs::remove_all(fixture.file(folder));
        fs::create_directories(fixture.file("out"));
        // gtest called this once before the test began; the call here gives each row a project
        // without the primers, plugins, modules and screens of the row before.
        SetUp();
        const std::string error = row.add();
        const int result = build();
        // A refused build must give the code, exactly this one error and no setup file. `setup`
        // then holds nothing to look at, so the row ends here.
        if (!error.empty()) {
            EXPECT_EQ(result, 3016) << ::testing::PrintToString(errors());
            EXPECT_EQ(errors(), std::vector<std::string>{error});
            EXPECT_FALSE(fs::exists(fixture.file("out/setup.exe")));
            continue;
        }
        // Every row told, whatever the one before did.
        EXPECT_EQ(result, 0) << ::testing::PrintToString(errors());
        EXPECT_TRUE(setup.ok) << setup.error;
        if (result != 0 || !setup.ok)
            continue;
        // Checked for every row that builds, so a row without a `check` of its own still has its
        // references followed.
        EXPECT_EQ(pm::test::referencesWithoutTheirFile(setup), std::vector<std::string>{});
        if (row.check)
            row.check();
    }
}

// Read as its runtime reads it, a setup that carries a licence per
// language, a primer, a plugin with its support file, a dependency module's
// support files and pictures leads every reference to the file it means:
// each screen's message, primer record, plugin record, support file and
// image name to a file holding its own source's bytes.
TEST_F(CarriedNames, EveryReferenceOfARichSetupLeadsToItsOwnSourcesBytes)
{
    // Every source has contents of its own, so a reference that led to a wrong file would show as
    // a wrong text and not go unnoticed.
    const std::string english = put("texts/en/eula.txt", "English terms");
    const std::string german = put("texts/de/eula.txt", "Deutsche Bedingungen");
    const std::string notes = put("texts/notes.txt", "notes while installing");
    const std::string readme = put("files/readme.txt", "read me first");
    put("plugins/Tools/helper.dll", "the plugin's helper");
    const std::string depA = put("deps/a.bin", "module a");
    // The file lies in a subfolder of the module's sources. Only its name is kept in the setup: it
    // is expected below as "Deps\b.bin", without "sub".
    const std::string depB = put("deps/sub/b.bin", "module b");
    const std::string side = picture("img/Side.bmp", 20);
    primer(readme);
    plugin("Tools\\MyPlug.lmd", "helper.dll");
    module("Runtime", "Deps", {depA, depB});
    CPMRScreenBase &licence = screen(pm::ScreenPhase::BeforeInstalling, 125, "Licence");
    CPMRScreenBase &progress = screen(pm::ScreenPhase::WhileInstalling, 155, "Notes");
    sideBanner("Banner", side);
    // Runs once, after the last screen was added and before the first loadFromFile(), so that each
    // of the screens has its two language tables.
    doc->SyncLanguages();
    loadFromFile(licence, {english, german});
    loadFromFile(progress, {notes});

    ASSERT_EQ(build(), 0) << ::testing::PrintToString(errors());
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_EQ(pm::test::referencesWithoutTheirFile(setup), std::vector<std::string>{});
    EXPECT_EQ(shownText("Licence", "English"), "English terms");
    EXPECT_EQ(shownText("Licence", "German"), "Deutsche Bedingungen");
    EXPECT_EQ(shownText("Notes", "English"), "notes while installing");
    EXPECT_EQ(shownText("Notes", "German"), "notes while installing");

    // Each primer record leads to the bytes of the file it stands for: the
    // record of a text that took a name of its own ends in that name.
    std::map<std::string, std::string> primers;
    // Texts loaded from files are recorded among the primers too, so four records are expected
    // although the project names one primer file. The separators are turned to "/" to compare the
    // recorded paths with the host's, and the last part of each path is looked up among the header
    // files.
    for (const pm::test::SetupPrimer &record : setup.primers) {
        std::string path = record.path;
        std::replace(path.begin(), path.end(), '\\', '/');
        primers[path] = setup.headerFileNoCase(pm::test::nameInSetup(record.path));
    }
    // The German text's own path ends in "eula.txt", a name the English text already has. Its
    // record keeps the folder and ends in "eula_2.txt", a file that exists in the setup and not on
    // the build's disk.
    EXPECT_EQ(primers, (std::map<std::string, std::string>{
                           {readme, "read me first"},
                           {english, "English terms"},
                           {fixture.file("texts/de/eula_2.txt"), "Deutsche Bedingungen"},
                           {notes, "notes while installing"},
                       }));
    ASSERT_EQ(setup.plugins.size(), 1u);
    // The content is the text plugin() wrote, with the relative path in it, so this shows which
    // plugin's file was reached and not merely that one was found.
    EXPECT_EQ(setup.headerFileNoCase(pm::test::nameInSetup(setup.plugins[0].path)),
              "plugin Tools\\MyPlug.lmd");
    EXPECT_EQ(setup.headerFile("helper.dll"), "the plugin's helper");
    std::vector<std::string> support;
    for (const pm::test::SetupDataItem &item : setup.items)
        if (item.supportFile)
            support.push_back(item.folder + "\\" + pm::test::nameInSetup(item.name) + "=" +
                              item.decoded);
    EXPECT_EQ(support, (std::vector<std::string>{"Deps\\a.bin=module a", "Deps\\b.bin=module b"}));
    EXPECT_EQ(pm::test::imageNamesNotInTheList(setup), std::vector<std::string>{});
    // The loop alone would also pass for an empty list of images; the flag makes sure that the
    // side banner is really among them.
    bool banner = false;
    for (const pm::test::SetupImage &image : setup.images) {
        banner = banner || pm::test::nameInSetup(image.source) == "Side.bmp";
        // 20 by 30 pixels are 600, so the converted file must hold more than one byte for each
        // pixel of the banner. An empty or cut-off image file would not reach that.
        EXPECT_GT(setup.headerFile(pm::test::nameInSetup(image.target)).size(), 20u * 30u)
            << image.source;
    }
    EXPECT_TRUE(banner);
}

// A scrolling text that loads its text from a file, on any screen the setup
// shows (Scrolling Text Progress screens before and while installing, a
// while-installing Custom Progress screen, and the uninstaller's), reaches
// the setup: its message names the file in the setup's launch folder, and a
// header file of that name holds the file's bytes.
TEST_F(CarriedNames, TextLoadedFromAFileReachesTheSetupOnEveryListItShows)
{
    using pm::ScreenPhase;
    struct Row
    {
        ScreenPhase phase;
        int type;
        const char *name;
    };
    const Row rows[] = {
        {ScreenPhase::BeforeInstalling, 155, "Progress before"},
        {ScreenPhase::WhileInstalling, 155, "Progress while"},
        {ScreenPhase::WhileInstalling, 175, "Custom progress while"},
        {ScreenPhase::AfterInstalling, 155, "Progress after"},
        {ScreenPhase::BeforeUninstalling, 155, "Uninstall progress before"},
        {ScreenPhase::WhileUninstalling, 175, "Uninstall custom progress while"},
        {ScreenPhase::AfterUninstalling, 105, "Uninstall text after"},
    };
    // These are conditions of the test, not its subject. If a new project did not show progress or
    // create an uninstaller, the screens of those lists would have no place in the setup, and the
    // failure should be told here.
    ASSERT_EQ(doc->m_Content.m_DuringInstScreenData.m_ShowProgress, 1);
    ASSERT_EQ(doc->m_Content.m_UninstallData.m_CreateUninstall, 1);
    ASSERT_EQ(doc->m_Content.m_UninstallData.m_DuringInstScreenData.m_ShowProgress, 1);
    // Pointers stay valid while more screens are added, since the lists own each screen through a
    // pointer of its own. Making all screens first allows one SyncLanguages() for them together.
    std::vector<CPMRScreenBase *> screens;
    for (const Row &row : rows)
        screens.push_back(&screen(row.phase, row.type, row.name));
    doc->SyncLanguages();
    // Each screen gets a file of its own: row 0 loads "texts/text0.txt" with "text of Progress
    // before". The screen's name in the text shows at once when two screens' files were exchanged.
    // One file is given, so both languages use it.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        loadFromFile(*screens[i], {put("texts/text" + std::to_string(i) + ".txt",
                                       std::string("text of ") + rows[i].name)});
    ASSERT_EQ(build(), 0) << ::testing::PrintToString(errors());
    ASSERT_TRUE(setup.ok) << setup.error;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (const char *language : {"English", "German"})
            EXPECT_EQ(shownText(row.name, language), std::string("text of ") + row.name);
    }
    EXPECT_EQ(pm::test::referencesWithoutTheirFile(setup), std::vector<std::string>{});
}

// A plugin finds its support files by their names in the folder the setup
// unpacks its header files into, and a module's support files are made in
// its runtime folder: a name Windows cannot create there ends the build with
// the reason, as a primer file's does, and names the file as the build read
// it. Names Windows takes build, and the setup, read as its runtime reads it,
// finds each file it refers to.
TEST_F(CarriedNames, NamesTheSetupUnpacksAreNamesWindowsCreates)
{
    // Expected endings, one for a file's name and one for a folder's; the part before them in each
    // row states which rule of Windows the name breaks.
    const std::string cannot = ", so the setup could not create a file of that name.";
    const std::string folderCannot = ", so the setup could not create a folder of that name.";
    struct Row
    {
        const char *why;
        std::function<std::string()> add;
    };
    // A plugin whose one support file has this name.
    const auto support = [&](const std::string &name, const std::string &fault) {
        // The file is really written under the forbidden name, so the build finds it and the name
        // is the only thing at fault. That needs a host whose file system accepts such names,
        // "a<b.bin" among them.
        const std::string path = put("plugins/Tools/" + name, "support");
        plugin("Tools\\A.lmd", name);
        return "Error 3011: Support file \"" + path + "\" of plugin \"" +
               fixture.file("plugins/Tools/A.lmd") + "\": its name \"" + name + "\" " + fault +
               cannot;
    };
    const Row rows[] = {
        {"a device's name with an extension",
         [&] { return support("aux.bin", "is the name of a Windows device (AUX)"); }},
        {"a device's name in small letters",
         [&] { return support("con", "is the name of a Windows device (CON)"); }},
        {"a final dot",
         [&] { return support("x.bin.", "ends in a dot, which Windows takes off the name"); }},
        {"a redirection",
         [&] {
             return support("a<b.bin", "holds \"<\", which Windows does not allow in a name");
         }},
        {"a module's runtime folder named as a device",
         [&] {
             // The file's name is a good one here. The runtime folder is at fault, and the message
             // names the module and not the file.
             module("Runtime", "CON", {put("deps/a.bin", "a")});
             return "Error 3011: Dependency module \"Runtime\": its folder \"CON\" is the name of "
                    "a Windows device (CON)" +
                    folderCannot;
         }},
        {"a module's support file through a constant, named in the host's form",
         [&] {
             // The constant stands for the folder "deps" of the test, so "#DEPS#\aux.bin" resolves
             // to the file just written. The message is expected to show that resolved path with
             // the host's separators, not the text typed into the module.
             const std::string file = put("deps/aux.bin", "aux");
             config->m_Vars.push_back(std::make_unique<CBCVar>("#DEPS#", fixture.file("deps")));
             module("Runtime", "DepTmp", {"#DEPS#\\aux.bin"});
             return "Error 3011: Dependency file \"" + file + "\": its name \"aux.bin\" is the "
                    "name of a Windows device (AUX)" +
                    cannot;
         }},
        {"names Windows takes",
         [&] {
             // "aux1" is no device name, although it begins with one: what counts is the whole
             // part before the extension. The modules both carry a "dep.bin" with different bytes,
             // which is allowed because "DepTmp" and "DepTmp2" are two folders.
             put("plugins/Tools/aux1.bin", "support");
             plugin("Tools\\A.lmd", "aux1.bin");
             module("One", "DepTmp", {put("a/dep.bin", "one")});
             module("Two", "DepTmp2", {put("b/dep.bin", "two")});
             return std::string();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // A support file or ".deps" list of an earlier row must not be there for the next. The
        // folders "deps", "a" and "b" may stay, because a module takes only the files it lists.
        fs::remove_all(fixture.file("plugins"));
        fs::remove_all(fixture.file("out"));
        fs::create_directories(fixture.file("out"));
        SetUp();
        const std::string error = row.add();
        const int result = build();
        if (!error.empty()) {
            EXPECT_EQ(result, 3011) << ::testing::PrintToString(errors());
            EXPECT_EQ(errors(), std::vector<std::string>{error});
            EXPECT_FALSE(fs::exists(fixture.file("out/setup.exe")));
            continue;
        }
        // The checks from here on fit the one row that builds, as they ask for its "aux1.bin".
        // Another row that succeeds would need a check of its own. That row stands last, so an
        // ASSERT that ends the test skips no other row.
        ASSERT_EQ(result, 0) << ::testing::PrintToString(errors());
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_EQ(setup.headerFile("aux1.bin"), "support");
        EXPECT_EQ(pm::test::referencesWithoutTheirFile(setup), std::vector<std::string>{});
    }
}

// One place on the installing machine that two things of the setup take is
// told, naming both: a file at the uninstaller's program, two files whose
// destinations are one folder to Windows, two shortcuts of one name in one
// folder, a file's shortcut named as the uninstall shortcut. The setup is
// built, and read as its runtime reads it, it makes two things at each of
// those places and nowhere else.
TEST_F(CarriedNames, OnePlaceTakenByTwoThingsOfTheSetupIsTold)
{
    // Adds one file to the file list and writes it to disk. The path is cut at its last "/", so
    // ".../files/a.exe" gives the name "a.exe" and the folder ".../files". The bytes contain the
    // relative path, which makes two files called "same.txt" different. The list owns the entry,
    // and the reference returned is for setting further fields.
    const auto file = [&](const std::string &relative, const std::string &dest,
                          const std::string &shortcut = {}) -> CSetupFileData & {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = put(relative, "bytes of " + relative);
        entry->m_FileName = entry->m_FullName.substr(entry->m_FullName.rfind('/') + 1);
        entry->m_Source = entry->m_FullName.substr(0, entry->m_FullName.rfind('/'));
        entry->m_Dest = dest;
        entry->m_SCDesc = shortcut;
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        return *doc->m_Content.m_ArchiveFiles.back();
    };
    file("files/uninstall.exe", "%AppFolder%");
    file("d1/same.txt", "%AppFolder%\\Sub");
    file("d2/same.txt", "%AppFolder%\\.\\Sub");
    file("files/a.exe", "%AppFolder%", "My App").m_SCDesk = 1;
    file("files/b.exe", "%AppFolder%", "MY APP").m_SCDesk = 1;
    file("files/c.exe", "%AppFolder%", "uninstall sample").m_SCAppFld = 1;
    doc->m_Content.m_UninstallData.m_CreateAppFldSC = 1;
    doc->m_Content.m_UninstallData.m_AppFldSCDesc = "Uninstall Sample";

    ASSERT_EQ(build(), 0) << ::testing::PrintToString(errors());
    const std::string shared = "Warning 7504: File Destination Shared - ";
    // Only this warning is collected, in the order told. Comparing the full list also shows that
    // no fifth pair is reported.
    std::vector<std::string> told;
    for (const std::string &line : builder->lines)
        if (line.rfind("Warning 7504", 0) == 0)
            told.push_back(line);
    // Where two files or two of their shortcuts meet, the place is quoted in the later one's
    // spelling: "%AppFolder%\.\Sub\same.txt" and "MY APP".
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  shared + "A file of the file list and the uninstaller's program install to "
                           "the same destination: \"" +
                      fixture.file("files/uninstall.exe") + "\" -> \"%AppFolder%\\uninstall.exe\"",
                  shared + "Two files of the file list install to the same destination: \"" +
                      fixture.file("d1/same.txt") + "\" and \"" + fixture.file("d2/same.txt") +
                      "\" -> \"%AppFolder%\\.\\Sub\\same.txt\"",
                  shared + "Two shortcuts of the file list take the same name in one folder: \"" +
                      fixture.file("files/a.exe") + "\" and \"" + fixture.file("files/b.exe") +
                      "\" -> \"MY APP\" (Desktop)",
                  shared + "A shortcut of the file list and the uninstall shortcut take the same "
                           "name in one folder: \"" +
                      fixture.file("files/c.exe") +
                      "\" -> \"uninstall sample\" (Start Menu > AppFolder)",
              }));

    ASSERT_TRUE(setup.ok) << setup.error;
    // The setup records source paths with backslashes, so the host's paths are converted before
    // they are compared with what was read back.
    const auto windows = [&](const std::string &relative) {
        std::string path = fixture.file(relative);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    // The same four places, this time found in the finished setup and not taken from the build's
    // messages. Order and spelling differ from the warnings: the uninstall shortcut appears as
    // "Uninstall Sample.lnk", under its own name and not that of the file's shortcut.
    EXPECT_EQ(pm::test::placesTakenTwice(setup),
              (std::vector<std::string>{
                  "file " + windows("d1/same.txt") + " and file " + windows("d2/same.txt") +
                      ": %AppFolder%\\.\\Sub\\same.txt",
                  "shortcut of " + windows("files/a.exe") + " and shortcut of " +
                      windows("files/b.exe") + ": <Desktop>\\MY APP.lnk",
                  "file " + windows("files/uninstall.exe") +
                      " and the uninstaller's program: %AppFolder%\\uninstall.exe",
                  "shortcut of " + windows("files/c.exe") + " and the uninstall shortcut: "
                      "<Application's Start Menu folder>\\Uninstall Sample.lnk",
              }));
}

// A file of a referenced folder that the file list names by another path
// (the author's own link to the folder, a hard link, "ref/./app.exe",
// "ref//app.exe") is the list's file: the setup, read as its runtime reads
// it, carries one record to "%AppFolder%\app.exe", the list's, and the
// build says the reference left its file out.
TEST_F(CarriedNames, AFileTheListNamesByAnotherPathIsCarriedOnce)
{
    const struct
    {
        const char *why;
        const char *listed;
    } rows[] = {
        {"the author's own link to the referenced folder", "alias/app.exe"},
        {"a hard link", "other/app.exe"},
        {"a \".\" in the path", "ref/./app.exe"},
        {"a doubled separator in the path", "ref//app.exe"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Also removes the symbolic link and the hard link of the row before, since creating
        // either again over an existing name would throw.
        for (const char *folder : {"ref", "alias", "other", "out"})
            fs::remove_all(fixture.file(folder));
        fs::create_directories(fixture.file("out"));
        SetUp();
        put("ref/app.exe", "the app");
        // Both links are made for every row, although a row uses at most one of them. The project
        // names only the path in `listed`, so the unused ones have no effect on the build.
        fs::create_directory_symlink(fixture.file("ref"), fixture.file("alias"));
        fs::create_directories(fixture.file("other"));
        fs::create_hard_link(fixture.file("ref/app.exe"), fixture.file("other/app.exe"));
        auto listed = std::make_unique<CSetupFileData>();
        // The path is kept exactly as the row spells it, with its "." or doubled separator.
        // Recognising it as the file found through the reference is left to the build.
        listed->m_FullName = fixture.file(row.listed);
        listed->m_FileName = "app.exe";
        listed->m_Source = listed->m_FullName.substr(0, listed->m_FullName.rfind('/') + 1);
        listed->m_Dest = "%AppFolder%";
        doc->m_Content.m_ArchiveFiles.push_back(std::move(listed));
        // The reference takes in the whole of "ref" with the same destination, so "app.exe" is met
        // a second time under its plain path. The list's entry must win, as an author may have
        // given it settings the reference does not have.
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = fixture.file("ref");
        reference->m_FileName = "*.*";
        reference->m_Dest = "%AppFolder%";
        doc->m_Content.m_ArchiveFiles.push_back(std::move(reference));

        ASSERT_EQ(build(), 0) << ::testing::PrintToString(errors());
        ASSERT_TRUE(setup.ok) << setup.error;
        // Places are compared in the form Windows takes them, so a second record with another
        // spelling of the destination would be found too.
        std::vector<std::string> there;
        for (const pm::test::SetupPlace &place : setup.places)
            if (pm::test::asWindowsTakesIt(place.path) ==
                pm::test::asWindowsTakesIt("%AppFolder%\\app.exe"))
                there.push_back(place.what);
        // The record is expected to name the source as the list spells it, with only the
        // separators changed. That tells the list's record from the reference's, whose path would
        // be the one below "ref".
        std::string listedPath = fixture.file(row.listed);
        std::replace(listedPath.begin(), listedPath.end(), '/', '\\');
        EXPECT_EQ(there, std::vector<std::string>{"file " + listedPath});
        EXPECT_EQ(pm::test::placesTakenTwice(setup), std::vector<std::string>{});
        // The prefix covers the warnings 7500 to 7599, so a shared destination, told as 7504,
        // would appear here and fail the comparison.
        std::vector<std::string> warnings;
        for (const std::string &line : builder->lines)
            if (line.rfind("Warning 75", 0) == 0)
                warnings.push_back(line);
        // The warning names the file by the path the reference found, "ref/app.exe", in every row,
        // not by the list's spelling of it.
        EXPECT_EQ(warnings, std::vector<std::string>{
                                "Warning 7500: File Skipped - Folder reference source file "
                                "already exists in file list: \"" +
                                fixture.file("ref/app.exe") + "\""});
    }
}

// What Windows makes the setup makes: a folder the author types or a value
// gives that ends in a dot or space is made without it, as every later use
// of the path takes it, so company names ("Acme Inc.", "Smith & Sons, Ltd.",
// "Co.") build, in a destination, a shortcut's folder or the install folder.
// Two spellings of one folder are one folder (two files there are told),
// two folders "bin" and "Bin" take both references' files, and a file and a
// folder of one name made under exclusive conditions never meet. Each setup
// builds and reads back as its runtime reads it.
TEST_F(CarriedNames, NamesWindowsMakesBuildAsWindowsMakesThem)
{
    // Writes a file and puts it on the file list, optionally under a run-time condition. The
    // returned entry lets a row add a shortcut or a build configuration.
    const auto file = [&](const std::string &relative, const std::string &dest,
                          const std::string &condition = {}) -> CSetupFileData & {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = put(relative, "bytes of " + relative);
        entry->m_FileName = entry->m_FullName.substr(entry->m_FullName.rfind('/') + 1);
        entry->m_Source = entry->m_FullName.substr(0, entry->m_FullName.rfind('/'));
        entry->m_Dest = dest;
        entry->m_RTCond = condition;
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        return *doc->m_Content.m_ArchiveFiles.back();
    };
    // Unlike `file`, this writes nothing to disk; the row has to put the folder's files there
    // itself.
    const auto reference = [&](const std::string &folder) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FldRef = 1;
        entry->m_Source = fixture.file(folder);
        entry->m_FileName = "*.*";
        entry->m_Dest = "%AppFolder%";
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    };
    // The company's name reaches the install folder through the session variable, so the final dot
    // comes from a value and not from a path someone typed. The file gives the setup something to
    // install there.
    const auto company = [&](const std::string &name) {
        doc->m_Content.m_SessionVars.SetVariable("%CompanyName%", name,
                                                 CSessionVar::ProductInformation);
        file("files/app.exe", "%AppFolder%");
    };
    struct Row
    {
        const char *why;
        std::function<void()> add;
        // Left empty, it means that the build must give no warning of this group at all; the loop
        // compares it for every row.
        std::vector<std::string> warnings = {};
    };
    // The expected warnings are put together here, before the first row runs, while the `add`
    // functions run later. That works because SetUp() replaces the project and not the fixture, so
    // the test's folder stays the same.
    const Row rows[] = {
        {"a company folder ending in a dot in a destination",
         [&] { file("files/notepad.exe", "%ProgramFilesFolder%\\Acme Inc.\\Notepad"); }},
        {"a company folder ending in a dot as a shortcut's folder",
         [&] {
             // The folder ending in a dot lies in the middle of the shortcut's path, so removing
             // dots only from the end of the whole path would not be enough.
             CSetupFileData &entry = file("files/tool.exe", "%AppFolder%");
             entry.m_SCDesc = "Tool";
             entry.m_SCCust = 1;
             entry.m_CustSCPath = "%StartProgramsFolder%\\Acme Inc.\\Tools";
         }},
        {"a company's name in the install folder", [&] { company("Acme Inc."); }},
        {"another", [&] { company("Smith & Sons, Ltd."); }},
        {"a short one", [&] { company("Co."); }},
        {"a shortcut named with a final dot after the product's name",
         [&] {
             CSetupFileData &entry = file("files/help.chm", "%AppFolder%");
             entry.m_SCDesc = "Help for %ProductName%.";
             entry.m_SCAppFld = 1;
         }},
        {"two spellings of one folder are one folder",
         [&] {
             // "Sub." is made as "Sub", so both files would land on one path. The build still
             // succeeds: the clash is told as a warning that quotes the second spelling.
             file("d1/same.txt", "%AppFolder%\\Sub");
             file("d2/same.txt", "%AppFolder%\\Sub.");
         },
         {"Warning 7504: File Destination Shared - Two files of the file list install to the "
          "same destination: \"" +
          fixture.file("d1/same.txt") + "\" and \"" + fixture.file("d2/same.txt") +
          "\" -> \"%AppFolder%\\Sub.\\same.txt\""}},
        {"the folders \"bin\" and \"Bin\" of two folder references",
         [&] {
             // Both references install to "%AppFolder%", where "bin" and "Bin" are one folder to
             // Windows. The file names differ, so the files can lie in it together and no warning
             // is expected.
             put("one/bin/a.dll", "a");
             put("two/Bin/b.dll", "b");
             reference("one");
             reference("two");
         }},
        {"a file and a folder of one name, the file of another configuration",
         [&] {
             // "data" as a file and "Data" as a folder could not both exist in "%AppFolder%". The
             // file belongs to a configuration that is not the one being built, so only the folder
             // is made.
             file("files/data", "%AppFolder%").m_BuildConfigs = {"Another"};
             file("files/x.txt", "%AppFolder%\\Data");
         }},
        {"a file and a folder of one name under exclusive conditions",
         [&] {
             // Both entries are in this setup, but no machine can meet both conditions, so the
             // file and the folder are never made on the same one.
             file("files/data", "%AppFolder%", "IsWin64()");
             file("files/x.txt", "%AppFolder%\\Data", "not IsWin64()");
         }},
        {"one source named by other spellings of its path and through the author's own link",
         [&] {
             file("files/x.txt", "%AppFolder%");
             fs::create_directory_symlink(fixture.file("files"), fixture.file("alias"));
             // With the first entry, five entries now install one source to one place. It is the
             // same file each time, so nothing is lost and no shared destination is expected to be
             // told. The entries are made by hand to keep each spelling as it is.
             for (const char *spelling :
                  {"files/./x.txt", "files//x.txt", "files/../files/x.txt", "alias/x.txt"}) {
                 auto entry = std::make_unique<CSetupFileData>();
                 entry->m_FullName = fixture.file(spelling);
                 entry->m_FileName = "x.txt";
                 entry->m_Source = entry->m_FullName.substr(0, entry->m_FullName.rfind('/'));
                 entry->m_Dest = "%AppFolder%";
                 doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
             }
         }},
        {"company and product names in the install folder and the program group",
         [&] {
             doc->m_Content.m_SessionVars.SetVariable("%CompanyName%", "Smith & Sons, Ltd.",
                                                      CSessionVar::ProductInformation);
             doc->m_Content.m_SessionVars.SetVariable("%ProductName%", "Ledger Co.",
                                                      CSessionVar::ProductInformation);
             CSetupFileData &entry = file("files/ledger.exe", "%AppFolder%\\bin");
             entry.m_SCDesc = "%ProductName%";
             entry.m_SCAppFld = 1;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        for (const char *folder : {"files", "d1", "d2", "one", "two", "out", "alias"})
            fs::remove_all(fixture.file(folder));
        fs::create_directories(fixture.file("out"));
        SetUp();
        row.add();
        const int result = build();
        // EXPECT and not ASSERT, so a row that fails does not hide the rows after it; the setup's
        // references are followed only when there is a setup that could be read.
        EXPECT_EQ(result, 0) << ::testing::PrintToString(errors());
        std::vector<std::string> warnings;
        for (const std::string &line : builder->lines)
            if (line.rfind("Warning 75", 0) == 0)
                warnings.push_back(line);
        EXPECT_EQ(warnings, row.warnings);
        EXPECT_TRUE(setup.ok) << setup.error;
        if (result == 0 && setup.ok) {
            EXPECT_EQ(pm::test::referencesWithoutTheirFile(setup), std::vector<std::string>{});
        }
    }
}

// A file whose every reference the build writes takes the first free name
// made from its own ("<stem>_<n><extension>", n from 2), never one of the
// setup's own, keeps it for every further reference, and moves on, its
// followers told, when a file found by its name takes it.
TEST(SetupNamesRegister, AMovableFileTakesTheFirstFreeNameAndItsReferencesFollowIt)
{
    // One register serves the whole test, so the names taken by earlier rows decide those of later
    // ones and the order of the rows matters. The test writes none of these files; names and paths
    // are what it is about.
    pm::SetupNames names;
    // The name last told for each source path. The register reports it both when a file is first
    // named and when it moves later, so an entry is overwritten by a move.
    std::map<std::string, std::string> told;
    const auto movable = [&](const std::string &path) {
        // The callback is kept by the register and called again in later calls, after this
        // function returned. It therefore holds its own copy of the path, while `told` outlives
        // those calls and can be captured by reference.
        const pm::SetupNames::Result added = names.AddMovableHeaderFile(
            pm::SetupFileKind::ScrollingText, pm::HostPath::fromNative(path),
            pm::setupFileName(path),
            [&told, path](const std::string &name) { told[path] = name; });
        EXPECT_FALSE(added.taken()) << path;
        return added.name;
    };
    struct Row
    {
        std::string path;
        std::string name;
    };
    // "EULA.TXT" gets 3 because "eula.txt" and "eula_2.txt" are taken whatever the case, and it
    // keeps its own letters. Names of the setup's own are refused even to the first file that
    // asks. The number goes before the last dot, so "lua5.1.dll" becomes "lua5.1_2.dll", while the
    // dot that begins ".hidden" starts no extension.
    const Row rows[] = {
        {"/nowhere/en/eula.txt", "eula.txt"},
        {"/nowhere/de/eula.txt", "eula_2.txt"},
        {"/nowhere/fr/EULA.TXT", "EULA_3.TXT"},
        {"/nowhere/en/eula.txt", "eula.txt"}, // the same file again
        {"/nowhere/texts/bwsetup.dat", "bwsetup_2.dat"},
        {"/nowhere/texts/BWIMG1.BMP", "BWIMG1_2.BMP"},
        {"/nowhere/texts/lua5.1.dll", "lua5.1_2.dll"},
        {"/nowhere/a/notes", "notes"},
        {"/nowhere/b/notes", "notes_2"},
        {"/nowhere/a/.hidden", ".hidden"},
        {"/nowhere/b/.hidden", ".hidden_2"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(movable(row.path), row.name) << row.path;

    // A primer file the author's scripts name "Eula.txt" takes the name: the
    // text that had it moves on, and is told.
    const pm::SetupNames::Result primer =
        names.AddHeaderFile(pm::SetupFileKind::Primer,
                            pm::HostPath::fromNative("/nowhere/files/Eula.txt"), "Eula.txt");
    // The primer is added under its own name at once, without an error, because the file that held
    // the name can still move.
    EXPECT_EQ(primer.outcome, pm::SetupNames::Outcome::Added);
    // "eula.txt" now belongs to the primer, and 2 and 3 are in use by the German and the French
    // text, so the first free number is 4. The file that already had number 2 stays where it is.
    EXPECT_EQ(told["/nowhere/en/eula.txt"], "eula_4.txt");
    EXPECT_EQ(told["/nowhere/de/eula.txt"], "eula_2.txt");
    EXPECT_EQ(movable("/nowhere/en/eula.txt"), "eula_4.txt") << "the name it moved to";

    // A second file the runtime finds by that name cannot move the primer.
    const pm::SetupNames::Result second = names.AddHeaderFile(
        pm::SetupFileKind::PluginSupport, pm::HostPath::fromNative("/nowhere/plug/eula.txt"),
        "eula.txt", "/nowhere/plug/p.lmd");
    // Primer and support file are both found by their names, so neither can give way and the call
    // reports an error. The text is the message without its "Error 3016: " beginning, quotes the
    // name as the primer spells it, and names the plugin from the last argument.
    EXPECT_TRUE(second.taken());
    EXPECT_EQ(second.error,
              "Two files of the setup take the name \"Eula.txt\": primer file "
              "\"/nowhere/files/Eula.txt\" and support file \"/nowhere/plug/eula.txt\" of plugin "
              "\"/nowhere/plug/p.lmd\", and the setup finds each by that name alone, whatever "
              "its letter case.");

    // A file that moves is renamed in its place, so "eula_4.txt" still stands first. The path
    // registered twice has one entry, and the refused support file has none.
    std::vector<std::string> header;
    for (const pm::SetupHeaderFile &file : names.HeaderFiles())
        header.push_back(file.name + "=" + file.source);
    EXPECT_EQ(header, (std::vector<std::string>{
                          "eula_4.txt=/nowhere/en/eula.txt",
                          "eula_2.txt=/nowhere/de/eula.txt",
                          "EULA_3.TXT=/nowhere/fr/EULA.TXT",
                          "bwsetup_2.dat=/nowhere/texts/bwsetup.dat",
                          "BWIMG1_2.BMP=/nowhere/texts/BWIMG1.BMP",
                          "lua5.1_2.dll=/nowhere/texts/lua5.1.dll",
                          "notes=/nowhere/a/notes",
                          "notes_2=/nowhere/b/notes",
                          ".hidden=/nowhere/a/.hidden",
                          ".hidden_2=/nowhere/b/.hidden",
                          "Eula.txt=/nowhere/files/Eula.txt",
                      }))
        << "one file each, in the order first registered";
}

} // namespace
