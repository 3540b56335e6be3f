/*
 * Tests how CPMRThemeManager finds, applies, copies, creates and deletes themes on disk. Helpers
 * write theme folders with the program's own writer, and a small project with three screens
 * receives the styles. The usual path is to set the author's theme folder, load the theme folders,
 * attach the project and then update its screens. A missing theme adds a question to the author
 * and a folder to pick, after which the theme is copied into the author's folder. Results are read
 * from the project, the file system and the recorded messages, with banner colours and file
 * contents telling the copies apart.
 */
#include "project/resources/CPMRThemeManager.h"

#include "project/shell/FolderPicker.h"
#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

using pm::test::TempDir;
using pm::test::readBytes;
using pm::test::writeBytes;
namespace fs = std::filesystem;

// Writes a theme file with the program's own writer; the banner colour tells
// the copies apart.
void writeTheme(const std::string &folder, const std::string &name, int isDefault,
                std::uint32_t bannerColour, const std::string &topImage = {})
{
    // The folder must exist first, because SaveThemeFile refuses a theme whose folder it cannot
    // find.
    fs::create_directories(folder);
    CPMRThemeData theme;
    theme.m_name = name;
    theme.m_isDefault = isDefault;
    theme.m_folder = folder;
    theme.m_file = folder + "/" + name + ".xml";
    theme.m_style.m_colors[CStyleData::TBBG] = bannerColour;
    theme.m_style.m_TBIMG = topImage;
    CPMRThemeManager writer;
    // A failed assertion in a helper ends just the helper, so the calling test goes on and is
    // marked as failed.
    ASSERT_TRUE(writer.SaveThemeFile(&theme)) << writer.GetLastError();
}

// Keeps the theme name and the screens in memory and opens both, so that a test can set the theme
// before an update and read the result after it.
class Project : public pm::ThemedProject
{
public:
    Project()
    {
        for (int i = 0; i < 3; ++i)
            screens.push_back(CreateScreenOfType(100, 0));
        // The third screen overrides the project's theme. Tests use it as the control that an
        // update must leave alone.
        screens[2]->SetOverrideProjTheme(1);
    }
    std::string GetProjectTheme() const override { return theme; }
    void SetProjectTheme(const std::string &name) override { theme = name; }
    void ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit) override
    {
        // The overriding screen is visited too; leaving its style alone is up to the theme
        // manager.
        for (auto &s : screens)
            visit(*s);
    }
    // The banner background is the mark by which a test sees whose style a screen holds, as
    // writeTheme gives its themes different values there.
    std::uint32_t banner(int i) const { return screens[i]->GetStyle().m_colors[CStyleData::TBBG]; }

    std::string theme = "Blue";
    std::vector<std::unique_ptr<CPMRScreenBase>> screens;
};

// Answers the folder question with a path fixed in advance, ignoring the title and start folder it
// is offered.
class PickFolder : public pm::FolderPicker
{
public:
    explicit PickFolder(std::string folder) : m_folder(std::move(folder)) {}
    std::string ChooseFolder(std::string_view, std::string_view) override { return m_folder; }

private:
    std::string m_folder;
};

// Answers OK to the missing-theme question and keeps every message.
class Agreeing : public pm::RecordingInteraction
{
public:
    bool askYesNo(std::string_view text, std::string_view caption, bool) override
    {
        // The base class is called so that the question is recorded; its own answer is dropped in
        // favour of yes.
        RecordingInteraction::askYesNo(text, caption, true);
        return true;
    }
};

// `dir` must stay the first member, since the other paths are built from it. They are names and
// not yet folders: a test creates those it needs.
struct Folders
{
    TempDir dir;
    std::string product = dir.file("product");
    std::string allUsers = dir.file("common");
    std::string extra = dir.file("extra");
};

// Locate Missing Theme as the author meets it: the project's theme "Green"
// is missing, the author agrees to look for it and picks `f.extra`.
struct LocatingGreen
{
    explicit LocatingGreen(const Folders &f) : picker(f.extra)
    {
        themes.SetOwnThemesFolder(f.allUsers);
        themes.SetFolderPicker(&picker);
        // The picked folder is not among those loaded here, which is why Green counts as missing
        // although it lies there.
        themes.LoadThemes({f.product});
        project.theme = "Green";
        themes.SetProject(&project);
        themes.UpdateScreenThemes(true, {});
    }

    Agreeing ui;
    pm::ScopedUserInteraction scope{ui};
    PickFolder picker;
    CPMRThemeManager themes;
    Project project;
};

// The names of everything below `folder`, in order.
std::vector<std::string> namesBelow(const std::string &folder)
{
    std::vector<std::string> names;
    // The iterator does not follow links to folders. A name listed below a folder therefore shows
    // that it is a real folder in the copy and not a link.
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // The order in which a directory is read is not fixed, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Themes, LaterFoldersOverrideAndOnlyTheFirstDefaultCounts)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x01);
    writeTheme(f.product + "/Blue", "Blue", 1, 0x02);
    writeTheme(f.extra + "/deep/Blue", "Blue", 0, 0x03);
    // One file does not parse and the next has another root element. Neither may appear in the
    // list or make the load fail.
    writeBytes(f.product + "/Blue/broken.xml", "<PMR7ThemeData><Name>Broken</Name>");
    writeBytes(f.product + "/Blue/other.xml", "<Other><Name>Other</Name></Other>");

    CPMRThemeManager themes;
    // The folder in the middle does not exist; it is passed over and the load still succeeds.
    ASSERT_TRUE(themes.LoadThemes({f.product, f.dir.file("missing"), f.extra}));
    std::vector<std::string> names;
    for (const auto &t : themes.Themes())
        names.push_back(t->m_name + ":" + std::to_string(t->m_isDefault));
    // Scan order is by name within a folder: "Blue" before "Default".
    EXPECT_EQ(names, (std::vector<std::string>{"Default:0", "Blue:0"}))
        << "the first default read keeps it; the later Blue replaces the earlier at the end";
    EXPECT_EQ(themes.FindTheme("Blue")->m_folder, f.extra + "/deep/Blue");
    EXPECT_EQ(themes.FindTheme("blue"), nullptr) << "theme names compare exactly";
    EXPECT_EQ(themes.GetPrimaryFolder(), f.product);
}

TEST(Themes, AThemeFolderWhoseNameHoldsABackslashIsUsedAsItStands)
{
    TempDir dir;
    const std::string product = dir.file("a\\b");
    writeTheme(product + "/Blue", "Blue", 1, 0x02, "top.bmp");
    writeBytes(product + "/Blue/top.bmp", "BM");

    CPMRThemeManager themes;
    ASSERT_TRUE(themes.LoadThemes({product}));
    ASSERT_NE(themes.FindTheme("Blue"), nullptr) << "the folder is scanned under its own name";
    EXPECT_EQ(themes.FindTheme("Blue")->m_folder, product + "/Blue");
    // The theme folder is a host path, where the backslash belongs to the name, so it must come
    // back unchanged in front of the file name.
    EXPECT_EQ(CPMRThemeManager::ThemeFilePathIn(product + "/Blue", "top.bmp"), product + "/Blue/top.bmp");
    fs::create_directories(product + "/Blue/Images");
    writeBytes(product + "/Blue/Images/side.bmp", "BM");
    EXPECT_EQ(CPMRThemeManager::ThemeFilePathIn(product + "/Blue", "Images\\side.bmp"),
              product + "/Blue/Images/side.bmp")
        << "below the theme's folder the project's \"\\\" separates";
}

// A screen's image name is stored text; the theme's folder is a host path
// as it stands. A screen that overrides the theme has its own names: none of
// them is looked up there.
TEST(Themes, AScreensImageNameIsFoundInTheThemesFolder)
{
    TempDir dir;
    // The path is taken as the host writes it, so `x\y` remains a single folder name.
    const pm::HostPath folder = pm::HostPath::fromNative(dir.file("x\\y/Themes/Mine"));
    fs::create_directories(folder.native());
    writeBytes(folder.native() + "/top.bmp", "BM");
    fs::create_directories(folder.native() + "/Images");
    writeBytes(folder.native() + "/Images/side.bmp", "BM");
    // A full path that already leads to an existing file is accepted as it is. With the override
    // flag set the answer is none for the same three names that are found without it.
    const struct
    {
        std::string name;
        bool overrides;
        std::string found; // "" for none
    } rows[] = {
        {"top.bmp", false, folder.native() + "/top.bmp"},
        {"Images\\side.bmp", false, folder.native() + "/Images/side.bmp"},
        {"none.bmp", false, ""},
        {folder.native() + "/top.bmp", false, folder.native() + "/top.bmp"},
        {"", false, ""},
        {"top.bmp", true, ""},
        {"Images\\side.bmp", true, ""},
        {folder.native() + "/top.bmp", true, ""},
    };
    for (const auto &row : rows) {
        const std::optional<pm::HostPath> found =
            CPMRThemeManager::FindThemeFile(folder, row.name, row.overrides);
        EXPECT_EQ(found ? found->native() : std::string(), row.found)
            << row.name << (row.overrides ? " (overrides)" : "");
    }
    // Had the name been split at the backslash when the folders were made, a folder `x` would now
    // exist.
    EXPECT_FALSE(fs::exists(dir.file("x"))) << "no folder of the name's parts";
}

// A screen that took a theme's style over names the theme's images by their
// full paths, theme folder first (the Style page does so). The theme folders
// are host folders: a "\" in their names, or in a theme's own folder's name,
// is part of them, and the image is read there, also to make a theme of the
// screen's style; a look-alike at the name the "\" would split into is never
// read.
TEST(Themes, AScreensOwnImageInAThemeFolderNamedWithABackslashIsReadThere)
{
    TempDir dir;
    const std::string product = dir.file("a\\b");
    const std::string plain = dir.file("plain");
    const std::string own = dir.file("own");
    writeTheme(product + "/Blue", "Blue", 1, 0x02, "top.bmp");
    writeBytes(product + "/Blue/top.bmp", "BM-top");
    // Here the backslash is in the theme's own folder name, while the theme is called Sky; the
    // product folder above has it one level higher.
    writeTheme(plain + "/Sky\\Blue", "Sky", 0, 0x03, "side.bmp");
    writeBytes(plain + "/Sky\\Blue/side.bmp", "BM-side");
    // These files lie exactly where the paths would lead if the backslash were taken as a
    // separator. Their different contents would show a read from the wrong place.
    for (const std::string &lookAlike : {dir.file("a/b/Blue/top.bmp"), plain + "/Sky/Blue/side.bmp"}) {
        fs::create_directories(fs::path(lookAlike).parent_path());
        writeBytes(lookAlike, "BM-look-alike");
    }

    CPMRThemeManager themes;
    themes.SetOwnThemesFolder(own);
    ASSERT_TRUE(themes.LoadThemes({product, plain, own}));
    Project project;
    themes.SetProject(&project);
    const std::string top = product + "/Blue/top.bmp";
    const std::string side = plain + "/Sky\\Blue/side.bmp";
    // The project's theme is Blue from the start, so a bare top.bmp resolves to Blue's folder
    // unless the screen overrides the theme. In that case the name is handed back unchanged.
    const struct
    {
        std::string name;
        bool overrides;
        std::string file;
    } rows[] = {
        {top, true, top},
        {side, true, side},
        {"top.bmp", false, top},
        {"top.bmp", true, "top.bmp"},
        {"", true, ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(themes.StyleImageFile(row.name, row.overrides).native(), row.file)
            << row.name << (row.overrides ? " (overrides)" : "");
    }

    CStyleData style;
    style.m_TBIMG = top;
    style.m_SBIMG = side;
    // The style names both images by full path. Creating the theme copies them into its new
    // folder, and the style then keeps the bare file name, as the last check shows.
    ASSERT_TRUE(themes.CreateThemeFromStyle(style, "Mine")) << themes.GetLastError();
    EXPECT_EQ(readBytes(own + "/Mine/top.bmp"), "BM-top");
    EXPECT_EQ(readBytes(own + "/Mine/side.bmp"), "BM-side");
    ASSERT_NE(themes.FindTheme("Mine"), nullptr);
    EXPECT_EQ(themes.FindTheme("Mine")->m_style.m_SBIMG, "side.bmp");
}

TEST(Themes, UpdatingScreensFallsBackToDefault)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x11);
    writeTheme(f.product + "/Blue", "Blue", 0, 0x22, "top.bmp");
    writeBytes(f.product + "/Blue/top.bmp", "BM");

    // Each row starts with a fresh manager and project. In the second row the author agrees to
    // look for the theme, but no folder picker was set, which has the effect of a cancelled
    // choice.
    const struct
    {
        const char *theme;
        const char *projectThemeAfter;
        std::uint32_t banner;
        const char *why;
    } rows[] = {
        {"Blue", "Blue", 0x22, "the project's theme is applied"},
        {"Gone", "Default", 0x11, "a missing theme, picker cancelled: Default"},
    };
    for (const auto &row : rows) {
        Agreeing ui;
        pm::ScopedUserInteraction scope(ui);
        CPMRThemeManager themes;
        themes.SetOwnThemesFolder(f.allUsers);
        themes.LoadThemes({f.product, f.allUsers});
        Project project;
        project.theme = row.theme;
        // The colour is taken before the update, as there is no fixed number to compare with for
        // the screen that overrides the theme.
        const std::uint32_t own = project.banner(2);
        themes.SetProject(&project);
        themes.UpdateScreenThemes(true, {});
        EXPECT_EQ(project.theme, row.projectThemeAfter) << row.why;
        EXPECT_EQ(project.banner(0), row.banner) << row.why;
        EXPECT_EQ(project.banner(1), row.banner) << row.why;
        EXPECT_EQ(project.banner(2), own) << "a screen that overrides the theme keeps its style";
        if (std::string(row.theme) == "Gone") {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].caption, "Missing Theme");
            EXPECT_NE(ui.messages[0].text.find("could not be copied: \"Gone\""), std::string::npos);
        } else {
            EXPECT_TRUE(ui.messages.empty());
            // The name resolves to a path just when the screen follows the theme and the file
            // exists. In the two cases after it the name comes back as it was given.
            EXPECT_EQ(themes.GetThemeFilePath("top.bmp", false), f.product + "/Blue/top.bmp");
            EXPECT_EQ(themes.GetThemeFilePath("top.bmp", true), "top.bmp");
            EXPECT_EQ(themes.GetThemeFilePath("none.bmp", false), "none.bmp");
        }
    }

    // Unattended: the question takes Cancel, no folder is asked for.
    pm::RecordingInteraction quiet;
    pm::ScopedUserInteraction scope(quiet);
    // No themes are loaded here, so even Default is not there to apply. The project's theme name
    // is set to Default all the same, and the author gets an error.
    CPMRThemeManager themes;
    Project project;
    project.theme = "Gone";
    themes.SetProject(&project);
    themes.UpdateScreenThemes(true, {});
    EXPECT_EQ(project.theme, "Default");
    ASSERT_EQ(quiet.messages.size(), 1u) << "no theme at all: the re-install message";
    EXPECT_EQ(quiet.messages[0].caption, "Error");
}

TEST(Themes, AMissingThemeIsCopiedFromTheChosenFolder)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x11);
    writeTheme(f.extra + "/Green", "Green", 0, 0x33);
    writeBytes(f.extra + "/Green/top.bmp", "BM");
    // This empty folder takes the name the copy would have had, which forces the copy to use a
    // suffix.
    fs::create_directories(f.allUsers + "/Green");

    LocatingGreen located(f);
    // The names are bound by position to the members of LocatingGreen, so they must follow its
    // declaration order.
    auto &[ui, scope, picker, themes, project] = located;

    EXPECT_EQ(project.theme, "Green");
    EXPECT_EQ(project.banner(0), 0x33u);
    const CPMRThemeData *green = themes.FindTheme("Green");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->m_folder, f.allUsers + "/Green_0") << "an existing folder of that name stays";
    EXPECT_EQ(readBytes(f.allUsers + "/Green_0/top.bmp"), "BM");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Success");

    std::string copied;
    // The suffix is added to the name of the source folder and not to the theme's name: the source
    // is now Green_0, which exists in the target, so the second copy becomes Green_0_0.
    ASSERT_TRUE(themes.CopyThemeFolder(green, f.allUsers, copied));
    EXPECT_EQ(copied, f.allUsers + "/Green_0_0");
}

// A theme the author points at may hold links: one that stays in the theme's
// folder is copied as what it leads to; one that leads out of it (here to the
// author's documents, and a picture beside the theme) is left out and told,
// before the copy's "Success", and nothing outside the theme's folder is read
// into the author's theme folder.
TEST(Themes, AMissingThemesCopyTakesOnlyWhatLiesInTheThemesFolder)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x11);
    writeTheme(f.extra + "/Green", "Green", 0, 0x33, "top.bmp");
    writeBytes(f.extra + "/Green/top.bmp", "BM");
    fs::create_directories(f.extra + "/Green/Images");
    writeBytes(f.extra + "/Green/Images/side.bmp", "BM-side");
    const std::string documents = f.dir.file("Documents");
    fs::create_directories(documents + "/Letters");
    writeBytes(documents + "/private.txt", "private");
    writeBytes(documents + "/Letters/bank.txt", "bank");
    writeBytes(f.extra + "/picture.bmp", "BM-picture");
    // Three links follow: an absolute one to a folder outside, a relative one to a file beside the
    // theme, and one to a folder within the theme. The last one alone may be copied.
    fs::create_directory_symlink(documents, f.extra + "/Green/docs");
    fs::create_symlink("../picture.bmp", f.extra + "/Green/picture.bmp");
    fs::create_directory_symlink("Images", f.extra + "/Green/More");

    LocatingGreen located(f);
    auto &[ui, scope, picker, themes, project] = located;

    const CPMRThemeData *green = themes.FindTheme("Green");
    ASSERT_NE(green, nullptr);
    const std::string copy = f.allUsers + "/Green";
    EXPECT_EQ(green->m_folder, copy);
    // More appears with its own side.bmp, so the inner link became a real folder holding a second
    // copy of the file. The names docs and picture.bmp are absent.
    EXPECT_EQ(namesBelow(copy), (std::vector<std::string>{"Green.xml", "Images", "Images/side.bmp", "More",
                                                "More/side.bmp", "top.bmp"}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, "Warning");
    EXPECT_EQ(ui.messages[0].icon, pm::MessageIcon::Warning);
    // The skipped links share one warning, a line for each, and the target is shown as the link
    // stores it: absolute for docs, relative for picture.bmp.
    EXPECT_EQ(ui.messages[0].text,
              "Skipped a link that leads out of the folder: " + f.extra + "/Green/docs (to " +
                  documents + ")\n"
                  "Skipped a link that leads out of the folder: " + f.extra +
                  "/Green/picture.bmp (to ../picture.bmp)");
    EXPECT_EQ(ui.messages[1].caption, "Success");
    // The folder a link led to must be left as it was, not just kept out of the copy.
    EXPECT_EQ(readBytes(documents + "/private.txt"), "private");
}

// A link that leads out of the folder the author chose, or out of the theme's
// folder, is left out without being entered (nothing below it is looked at:
// here a dead link where it leads), whether it leads to a folder, a device or
// a named pipe. Each link left out, and a dead link, is told once, however
// many of the search's and the copy's scans met it.
TEST(Themes, LocateMissingThemeTellsEachLinkLeftOutOnceAndEntersNone)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x11);
    writeTheme(f.extra + "/Green", "Green", 0, 0x33);
    const std::string outside = f.dir.file("outside");
    fs::create_directories(outside + "/Sub");
    // This dead link lies behind a link that must not be entered. If the scan went in, the warning
    // would get an extra line about it.
    fs::create_symlink("nowhere", outside + "/Sub/dead");
    // Opening a named pipe for reading waits until someone writes to it, and /dev/zero has no end.
    // A copy that opened either would hang or not finish, so they have to be recognised without
    // being read.
    ASSERT_EQ(::mkfifo((outside + "/fifo").c_str(), 0600), 0);
    ASSERT_TRUE(fs::exists("/dev/zero"));
    fs::create_directory_symlink(outside, f.extra + "/Green/abs");
    fs::create_symlink("/dev/zero", f.extra + "/Green/zero");
    fs::create_symlink(outside + "/fifo", f.extra + "/Green/pipe");
    fs::create_symlink("missing.bmp", f.extra + "/Green/dead");

    LocatingGreen located(f);
    auto &[ui, scope, picker, themes, project] = located;

    EXPECT_EQ(project.banner(0), 0x33u);
    EXPECT_EQ(namesBelow(f.allUsers + "/Green"), std::vector<std::string>{"Green.xml"});
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, "Warning");
    const std::string green = f.extra + "/Green/";
    // The text is compared as a whole, which fixes both the order and the number of lines: the
    // dead link first, then the three that lead out, sorted by name. A link reported by two scans
    // would show up as a repeated line.
    EXPECT_EQ(ui.messages[0].text,
              "Skipped a link that leads nowhere: " + green + "dead (No such file or directory)\n"
              "Skipped a link that leads out of the folder: " + green + "abs (to " + outside + ")\n"
              "Skipped a link that leads out of the folder: " + green + "pipe (to " + outside +
                  "/fifo)\n"
              "Skipped a link that leads out of the folder: " + green + "zero (to /dev/zero)");
    EXPECT_EQ(ui.messages[1].caption, "Success");
}

TEST(Themes, CreatedThemesAreSavedAndOnlyAllUsersThemesLoseTheirFiles)
{
    Folders f;
    writeTheme(f.product + "/Default", "Default", 1, 0x11, "top.bmp");
    writeBytes(f.product + "/Default/top.bmp", "BM");
    writeBytes(f.dir.file("side.bmp"), "BM-side");

    CPMRThemeManager themes;
    themes.SetOwnThemesFolder(f.allUsers);
    themes.LoadThemes({f.product, f.allUsers});
    // The source is the default theme, yet the copy must not be one: the reloaded copy below has
    // the flag at 0.
    ASSERT_TRUE(themes.CreateThemeFromTheme(themes.FindTheme("Default"), "Copy"))
        << themes.GetLastError();
    CStyleData style;
    style.m_SBIMG = f.dir.file("side.bmp");
    ASSERT_TRUE(themes.CreateThemeFromStyle(style, "FromStyle")) << themes.GetLastError();
    style.m_SBIMG = f.dir.file("missing.bmp");
    // An image that cannot be copied makes the creation fail, and the error text gives both the
    // source and the intended target.
    EXPECT_FALSE(themes.CreateThemeFromStyle(style, "Broken"));
    EXPECT_EQ(themes.GetLastError(), "Failed to copy file: " + f.dir.file("missing.bmp") + " > "
                                         + f.allUsers + "/Broken/missing.bmp");

    // A second manager reads the folders afresh, so the checks that follow see what was written
    // and not what the first manager holds in memory.
    CPMRThemeManager reloaded;
    reloaded.LoadThemes({f.product, f.allUsers});
    ASSERT_NE(reloaded.FindTheme("Copy"), nullptr);
    EXPECT_EQ(reloaded.FindTheme("Copy")->m_isDefault, 0);
    EXPECT_EQ(reloaded.FindTheme("Copy")->m_style.m_TBIMG, "top.bmp");
    // The folder was copied together with Default.xml. If that file stayed beside the new one, the
    // next load would find a second theme named Default in the author's folder.
    EXPECT_FALSE(fs::exists(f.allUsers + "/Copy/Default.xml")) << "the copied theme file is gone";
    EXPECT_EQ(reloaded.FindTheme("FromStyle")->m_style.m_SBIMG, "side.bmp");
    EXPECT_EQ(readBytes(f.allUsers + "/FromStyle/side.bmp"), "BM-side");

    CPMRThemeData lost;
    lost.m_folder = f.dir.file("nowhere");
    lost.m_file = lost.m_folder + "/x.xml";
    // Saving does not create a missing theme folder; it returns false and names the folder in the
    // last error.
    EXPECT_FALSE(themes.SaveThemeFile(&lost));
    EXPECT_EQ(themes.GetLastError(), "Could not locate theme folder: \"" + lost.m_folder + "\"");

    // Both themes are deleted by the same call, and the folder decides the outcome: Copy lies in
    // the author's folder and loses its files, while Default lies in the product folder and just
    // leaves the list.
    themes.DeleteTheme(themes.FindTheme("Copy"));
    themes.DeleteTheme(themes.FindTheme("Default"));
    EXPECT_FALSE(fs::exists(f.allUsers + "/Copy")) << "a theme of the all-users folder is deleted";
    EXPECT_TRUE(fs::exists(f.product + "/Default/Default.xml"))
        << "a product theme is only taken off the list";
    EXPECT_EQ(themes.FindTheme("Default"), nullptr);
}

// Every way a theme is copied into the author's folders gives files the author
// may write, though the files it came from were read-only (a data folder
// installed read-only). CI runs as root, which writes anyway: the modes tell.
TEST(Themes, ACopyOfAReadOnlyThemeCanBeWrittenByItsAuthor)
{
    Folders f;
    const std::string readOnly = f.dir.file("readonly");
    writeTheme(readOnly + "/Stone", "Stone", 0, 0x44, "top.bmp");
    writeBytes(readOnly + "/Stone/top.bmp", "BM-top");
    fs::create_directories(readOnly + "/Stone/Images");
    writeBytes(readOnly + "/Stone/Images/side.bmp", "BM-side");
    // Write permission is taken from the files after they are written. A copy that carried the
    // modes over would be read-only for its author as well.
    for (const char *file : {"/Stone/Stone.xml", "/Stone/top.bmp", "/Stone/Images/side.bmp"})
        fs::permissions(readOnly + file, fs::perms::owner_read | fs::perms::group_read
                                             | fs::perms::others_read);

    // Looks at the owner's write bit and does not try to write, since a write by root succeeds
    // whatever the mode is.
    const auto ownerMayWrite = [](const std::string &path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    // Each row holds one way of copying and the files it must leave in the author's folder. The
    // rows write to different folders, Copy, FromStyle and Stone, so they do not get in each
    // other's way.
    const struct
    {
        const char *how;
        std::function<bool(CPMRThemeManager &)> copy;
        std::vector<std::string> files;
    } rows[] = {
        {"Save As of a theme",
         [](CPMRThemeManager &themes) {
             return themes.CreateThemeFromTheme(themes.FindTheme("Stone"), "Copy");
         },
         {"Copy/top.bmp"}},
        {"a theme of a screen's style",
         [&](CPMRThemeManager &themes) {
             CStyleData style;
             style.m_TBIMG = readOnly + "/Stone/top.bmp";
             return themes.CreateThemeFromStyle(style, "FromStyle");
         },
         {"FromStyle/top.bmp"}},
        {"a missing theme copied from the folder the author chose",
         [&](CPMRThemeManager &themes) {
             std::string copied;
             return themes.CopyThemeFolder(themes.FindTheme("Stone"), f.allUsers, copied);
         },
         {"Stone/Stone.xml", "Stone/top.bmp", "Stone/Images/side.bmp"}},
    };
    for (const auto &row : rows) {
        CPMRThemeManager themes;
        themes.SetOwnThemesFolder(f.allUsers);
        // The manager knows just the read-only folder as a source; the author's folder is set
        // apart as the target of new themes.
        themes.LoadThemes({readOnly});
        ASSERT_TRUE(row.copy(themes)) << row.how << ": " << themes.GetLastError();
        for (const std::string &file : row.files) {
            const std::string copy = f.allUsers + "/" + file;
            ASSERT_TRUE(fs::exists(copy)) << row.how << ": " << file;
            EXPECT_TRUE(ownerMayWrite(copy)) << row.how << ": " << file;
        }
    }
    // Making the copy writable must not be done by changing the source.
    EXPECT_FALSE(ownerMayWrite(readOnly + "/Stone/top.bmp")) << "the source stays as it was";
}

TEST(Themes, ABinaryCopyKeepsEveryField)
{
    CPMRThemeData theme;
    theme.m_name = "Blue";
    theme.m_isDefault = 1;
    theme.m_file = "/t/Blue/Blue.xml";
    theme.m_folder = "/t/Blue";
    theme.m_style.m_BDIMG = "body.jpg";
    pm::MemoryFile file;
    {
        // The storing archive has to end before the file is rewound for reading, hence the block.
        pm::Archive ar(file, pm::Archive::Store);
        theme.Serialize(ar);
    }
    file.seekToBegin();
    CPMRThemeData copy;
    pm::Archive ar(file, pm::Archive::Load);
    copy.Serialize(ar);
    ASSERT_TRUE(ar.ok());
    EXPECT_EQ(copy.m_name, "Blue");
    EXPECT_EQ(copy.m_isDefault, 1);
    EXPECT_EQ(copy.m_file, theme.m_file);
    EXPECT_EQ(copy.m_folder, theme.m_folder);
    // Comparing the styles as a whole covers the image name set above together with the values
    // left at their defaults.
    EXPECT_TRUE(copy.m_style == theme.m_style);
}

} // namespace
