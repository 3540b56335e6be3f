/*
 * Checks how CPreferences loads and saves the user's settings, using temporary folders, a settings
 * profile, a fixed clock and a recorder for messages. The tests put a Preferences.xml in place or
 * leave it out, call Load or Save, then look at three things: the object's members, what is on
 * disk, and what the user was told. Where a value must survive a restart, a second CPreferences
 * over the same folders and profile plays the next start. The fixture is built anew for each test,
 * so state carries over just between the objects and table rows inside one test.
 */
#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/files/CSetupFileData.h"
#include "project/preferences/CPreferences.h"

#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Members are initialised in the order they are declared, so `interaction` exists before `scoped`
// takes it, and `scoped` is destroyed first. Moving `scoped` above `interaction` would hand it an
// object that is not yet constructed.
class PreferencesTest : public ::testing::Test
{
protected:
    PreferencesTest() : scoped(interaction)
    {
        // The user and temporary folders are the same directory, while the data folder is a
        // separate one, so a path taken from the program's data can be told from one of the
        // user's. Output and Projects are just names at this point; the first test expects Load to
        // make them.
        folders.userFolder = user.path();
        folders.tempFolder = user.path();
        folders.outputFolder = user.file("Output");
        folders.projectsFolder = user.file("Projects");
        folders.dataFolder = data.path();
    }

    // This is where the preferences lie as long as the profile names no other usable folder. Tests
    // that store a folder of their own compare with that folder instead.
    std::string prefsFile() const { return user.file("Preferences.xml"); }

    pm::test::TempDir user;
    pm::test::TempDir data;
    CPreferences::Folders folders;
    pm::IniSettingsProfile profile;
    pm::FixedClock clock{946684800};
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped;
};

} // namespace

// With no file present, Load still succeeds, and the defaults must reach the disk during Load
// itself, since the test does not call Save.
TEST_F(PreferencesTest, FirstStartWritesTheDefaultsForTheUserAlone)
{
    CPreferences prefs(profile, folders, clock);
    ASSERT_TRUE(prefs.Load());
    struct stat info {};
    ASSERT_EQ(::stat(prefsFile().c_str(), &info), 0) << "the defaults are written";
    // The mask 077 keeps the permission bits of group and others, and none may be set: mode 0600
    // gives 0, while 0644 would give 044 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the file may hold a signing password";
    EXPECT_EQ(profile.GetProfileString("Preferences", "FolderLocation"), user.path());
    EXPECT_TRUE(prefs.m_Dictionaries.empty());
    // The date comes from the fixed clock: 946684800 seconds are 10957 days of 86400 seconds, and
    // 1970-01-01 is Julian day 2440588, so 2440588 + 10957 = 2451545.
    EXPECT_EQ(prefs.m_JulianLastUpdateDate, 2451545u);

    const std::string text = pm::test::readBytes(prefsFile());
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(text.rfind("<Preferences>", 0), 0u) << "no XML declaration";
    const char *order[] = {"<AddingFiles>", "<Folders>", "<Build>", "<CodeSigning>", "<Documents>",
                           "<StartupOptions>", "<Languages>", "<Updates>", "<GUI>",
                           "<SpellChecker>", "<NoUPX>"};
    // Each search starts where the previous group was found. A group written ahead of its
    // predecessor is therefore not found again, and the assertion names it.
    std::size_t at = 0;
    for (const char *group : order) {
        const std::size_t found = text.find(group, at);
        ASSERT_NE(found, std::string::npos) << group << " in order";
        at = found;
    }
    // This pins the exact layout: lines end in CR LF, the elements are not indented, the count
    // comes before the names, and the index has two digits starting at 00.
    EXPECT_NE(text.find("<DefaultLang>English</DefaultLang>\r\n<NumDefLangs>1</NumDefLangs>\r\n"
                        "<Lang00>English</Lang00>"),
              std::string::npos);

    // The next start finds no dictionary and takes the program's own.
    CPreferences again(profile, folders, clock);
    again.Load();
    // The test does not create SpellUS.lex, so the path itself is what is expected here, whether
    // or not the file is there.
    EXPECT_EQ(again.m_Dictionaries, (std::vector<std::string>{data.file("SpellUS.lex")}));
    EXPECT_TRUE(interaction.messages.empty());
    // Projects and output folders are made.
    EXPECT_EQ(::stat(folders.projectsFolder.c_str(), &info), 0);
    EXPECT_EQ(::stat(folders.outputFolder.c_str(), &info), 0);
}

// Values go from one object through the file to another. They are picked to hit the difficult
// cases of the format: markup characters, non-ASCII text, lists, and switches moved away from
// their defaults.
TEST_F(PreferencesTest, ValuesRoundTripAndTheFileEntryWriterFollowsThem)
{
    const std::string dictionary = user.file("en.lex");
    // The dictionary has to exist on disk because Load drops entries whose file is missing. The
    // second entry, gone.lex, is deliberately not created.
    pm::test::writeBytes(dictionary, "x");
    {
        // The block ends the writer's life before the reader is made, so what `back` holds can
        // come from what was stored and not from the first object.
        CPreferences prefs(profile, folders, clock);
        prefs.Load();
        // The quotes and the ampersand have a meaning in XML. An ampersand written without
        // escaping would leave a file that does not parse, and the next load would fall back to
        // the defaults.
        prefs.m_CodeSignArguments = "/p \"s3cr&t\"";
        prefs.m_SaveFileTimeStatInfo = 1;
        prefs.m_MissingFile = 0xFF00FF;
        prefs.m_DefaultLanguages = {"English", "Deutsch"};
        prefs.m_DefaultLang = "Deutsch";
        prefs.m_Dictionaries = {dictionary, user.file("gone.lex")};
        prefs.m_ReportStatusDuringBuild = 0;
        prefs.m_NoUPX = 1;
        // The bytes C3 A9 are one accented letter in UTF-8 and must come back as the same two
        // bytes, not recoded a second time.
        prefs.m_AdditionalThemesFolder = "caf\xC3\xA9";
        ASSERT_TRUE(prefs.Save());
    }
    CPreferences back(profile, folders, clock);
    back.Load();
    EXPECT_EQ(back.m_CodeSignArguments, "/p \"s3cr&t\"");
    EXPECT_EQ(back.m_MissingFile, 0xFF00FFu);
    EXPECT_EQ(back.m_DefaultLanguages, (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(back.m_DefaultLang, "Deutsch");
    EXPECT_EQ(back.m_Dictionaries, (std::vector<std::string>{dictionary}))
        << "a dictionary that no longer exists is dropped";
    EXPECT_EQ(back.m_ReportStatusDuringBuild, 0);
    EXPECT_EQ(back.m_NoUPX, 1);
    EXPECT_EQ(back.m_AdditionalThemesFolder, "caf\xC3\xA9");

    // OptionsFrom turns the stored integers into booleans. The version switch was not set by this
    // test, so it shows the default, off.
    const auto options = CSetupFileData::OptionsFrom(back);
    EXPECT_TRUE(options.saveFileTimeStatInfo);
    EXPECT_FALSE(options.saveFileVersionInfo);
    // The member is changed without a Save, and the next call already follows it. The options are
    // thus derived from the live object at the time of the call, not from the file.
    back.m_SaveFileTimeStatInfo = 0;
    EXPECT_FALSE(CSetupFileData::OptionsFrom(back).saveFileTimeStatInfo)
        << "asked again at every save";
}

// The rows share one folder, so their order decides the names of the copies: the first damaged
// file becomes .bad, the second .bad2 and the third .bad3. Adding or moving a row changes the
// suffixes expected after it.
TEST_F(PreferencesTest, DamagedFilesAreSetAsideAndTheDefaultsUsed)
{
    struct Row
    {
        const char *text;
        const char *aside;
        const char *why;
    };
    // Every row sets ScanDLL to 1 while the default is 0, so a 0 after loading shows that nothing
    // readable was taken from a damaged file. In the last row C3 A9 is valid UTF-8, but the byte
    // FF cannot occur in UTF-8, so the file counts as damaged and is not decoded as an eight-bit
    // one.
    const Row rows[] = {
        {"<Preferences><AddingFiles><ScanDLL>1</ScanDLL>", ".bad", "a file that does not parse"},
        {"<Settings><AddingFiles><ScanDLL>1</ScanDLL></AddingFiles></Settings>", ".bad2",
         "a file without the root Preferences, set aside beside the first copy"},
        {"<Preferences><AddingFiles><ScanDLL>1</ScanDLL></AddingFiles><Folders><ProjectsFolder>"
         "/p/Projets Jos\xC3\xA9</ProjectsFolder></Folders><Build><ExcludeFonts>\xFF"
         "</ExcludeFonts></Build></Preferences>",
         ".bad3", "UTF-8 with one stray byte, never read as Windows-1252"},
    };
    for (const Row &row : rows) {
        // The recorder outlives the rows. Without this the second row would count two messages.
        interaction.messages.clear();
        pm::test::writeBytes(prefsFile(), row.text);
        CPreferences prefs(profile, folders, clock);
        ASSERT_TRUE(prefs.Load()) << row.why;
        EXPECT_EQ(prefs.m_ScanDLL, 0) << row.why;
        EXPECT_EQ(prefs.m_ProjectsFolder, folders.projectsFolder) << row.why;
        ASSERT_EQ(interaction.messages.size(), 1u) << row.why;
        EXPECT_EQ(interaction.messages[0].text,
                  "Could not parse preferences file.  Using default settings.  The damaged file "
                  "is kept as \"" + prefsFile() + row.aside + "\".")
            << "the notice names the copy kept";
        EXPECT_EQ(interaction.messages[0].caption, "Notice");
        struct stat info {};
        // The damaged file has been moved away and Load leaves its place empty. A file that could
        // not be read at all is treated differently: there the defaults are written at once, as
        // the next two tests show.
        EXPECT_NE(::stat(prefsFile().c_str(), &info), 0) << "not rewritten until the next save";
    }
    // This runs after the last row on purpose. A check inside the first loop would not notice a
    // later file overwriting an earlier copy.
    for (const Row &row : rows)
        EXPECT_EQ(pm::test::readBytes(prefsFile() + row.aside), row.text)
            << row.why << ": every copy kept";
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsSetAsideBeforeTheDefaultsAreWritten)
{
    // A folder in the file's place cannot be read as a file, also by root.
    ASSERT_EQ(::mkdir(prefsFile().c_str(), 0700), 0);
    // The file inside lets the test see that the folder was moved as a whole and its contents were
    // not lost: it must turn up below the .bad name.
    pm::test::writeBytes(prefsFile() + "/kept.txt", "the user's");
    CPreferences prefs(profile, folders, clock);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(pm::test::readBytes(prefsFile() + ".bad/kept.txt"), "the user's");
    // A position of 0 means the text starts with the root element. That the path can be read as a
    // file again also shows the folder is out of the way.
    EXPECT_EQ(pm::test::readBytes(prefsFile()).find("<Preferences>"), 0u)
        << "the defaults are written in its place";
    EXPECT_EQ(interaction.messages.size(), 1u);
}

// A file far larger than any preferences file (15 TB, sparse) is never held:
// it is set aside as a damaged one is, the defaults are written in its
// place, and the next start reads them without a word.
TEST_F(PreferencesTest, AFileTooLargeToBePreferencesIsSetAsideAndTheNextStartGoesOn)
{
    std::string why;
    // Not every file system can hold a file of this size. In that case the test is skipped with
    // the reason given in `why` and does not fail.
    if (!pm::test::makeSparseFile(prefsFile(), pm::test::kHugeFileSize, why))
        GTEST_SKIP() << why;
    {
        CPreferences prefs(profile, folders, clock);
        ASSERT_TRUE(prefs.Load());
        EXPECT_EQ(prefs.m_ScanDLL, 0);
    }
    struct stat info {};
    ASSERT_EQ(::stat((prefsFile() + ".bad").c_str(), &info), 0);
    // The copy set aside must have the full size, so nothing was cut off when it was put away.
    EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), pm::test::kHugeFileSize);
    EXPECT_EQ(pm::test::readBytes(prefsFile()).find("<Preferences>"), 0u)
        << "the defaults are written in its place";
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              "Could not parse preferences file.  Using default settings.  The damaged file is "
              "kept as \"" + prefsFile() + ".bad\".");

    // The notice of the first start is removed so that the check below sees just what the second
    // start says.
    interaction.messages.clear();
    CPreferences again(profile, folders, clock);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(PreferencesTest, AnEightBitFileWrittenOnWindowsIsReadAsWindows1252)
{
    // E7 opens a three-byte sequence in UTF-8, and the letter after it cannot continue one, so the
    // text is not UTF-8; in Windows-1252 the byte is a c with cedilla. The literal is split
    // because a hex escape takes in following hex digits, and the `a` is one.
    pm::test::writeBytes(prefsFile(), "<Preferences><Languages><DefaultLang>Fran\xE7" "ais"
                                      "</DefaultLang></Languages></Preferences>");
    CPreferences prefs(profile, folders, clock);
    prefs.Load();
    EXPECT_EQ(prefs.m_DefaultLang, "Fran\xC3\xA7" "ais");
    EXPECT_TRUE(interaction.messages.empty());
    // Loading converts the text in memory; it takes a save to bring the file itself to UTF-8.
    ASSERT_TRUE(prefs.Save());
    EXPECT_NE(pm::test::readBytes(prefsFile()).find("Fran\xC3\xA7" "ais"), std::string::npos)
        << "saved as UTF-8";
}

// One table covers the language list and the list of ignored DLLs. Rows that leave out IgnoreDLLs
// expect its three default names, so a missing element and an empty element are kept apart: the
// empty one gives an empty list.
TEST_F(PreferencesTest, ReadingRulesOfTheLists)
{
    struct Row
    {
        const char *inner;
        std::vector<std::string> languages;
        std::vector<std::string> ignore;
        const char *why;
    };
    // In the row with the huge count the file order is Lang01, Lang1, Lang00, Lang00, Lang-1. The
    // result is A, B: sorted by index, the second Lang00 ignored, and Lang1 and Lang-1 not
    // accepted as indices because they are not two digits. In the last row a count of 1 admits
    // index 0 alone, so Lang01 is dropped although it stands first.
    const Row rows[] = {
        {"<Languages><NumDefLangs>2</NumDefLangs><Lang00>Fran\xC3\xA7" "ais</Lang00></Languages>",
         {"Fran\xC3\xA7" "ais"}, {"msvcr80d.dll", "msvcm80d.dll", "msvcp80d.dll"},
         "only the languages present"},
        {"<Languages><NumDefLangs>0</NumDefLangs></Languages><AddingFiles><IgnoreDLLs>"
         "a.dll; a.dll ;;b.dll</IgnoreDLLs></AddingFiles>",
         {"English"}, {"a.dll", "b.dll"}, "0 languages keeps English; names once, trimmed"},
        {"<AddingFiles><IgnoreDLLs/></AddingFiles>", {"English"}, {}, "an empty list"},
        {"<Languages><NumDefLangs>2147483647</NumDefLangs><Lang01>B</Lang01><Lang1>no</Lang1>"
         "<Lang00>A</Lang00><Lang00>second</Lang00><Lang-1>no</Lang-1></Languages>",
         {"A", "B"}, {"msvcr80d.dll", "msvcm80d.dll", "msvcp80d.dll"},
         "a count far beyond the file: what the file holds, in index order, first of a name"},
        {"<Languages><NumDefLangs>1</NumDefLangs><Lang01>B</Lang01><Lang00>A</Lang00>"
         "</Languages>",
         {"A"}, {"msvcr80d.dll", "msvcm80d.dll", "msvcp80d.dll"}, "no language past the count"},
    };
    for (const Row &row : rows) {
        pm::test::writeBytes(prefsFile(), std::string("<Preferences>") + row.inner + "</Preferences>");
        CPreferences prefs(profile, folders, clock);
        prefs.Load();
        EXPECT_EQ(prefs.m_DefaultLanguages, row.languages) << row.why;
        EXPECT_EQ(prefs.m_IgnoreDLLs, row.ignore) << row.why;
    }
    CPreferences prefs(profile, folders, clock);
    // The text form joins the names with a bare semicolon, so the spaces of the input do not come
    // back.
    prefs.SetIgnoreDLLs("a.dll ; b.dll");
    EXPECT_EQ(prefs.GetIgnoreDLLsText(), "a.dll;b.dll");
    // Fonts are separated by commas, unlike the DLL names. The text splits into Arial, an empty
    // part, Tahoma with spaces around it, and Arial again, which leaves two names.
    prefs.m_ExcludeFonts = "Arial,, Tahoma ,Arial";
    // The entry already in the vector must be gone afterwards: the call replaces the contents and
    // does not append.
    std::vector<std::string> fonts{"stale"};
    prefs.GetExcludedFonts(fonts);
    EXPECT_EQ(fonts, (std::vector<std::string>{"Arial", "Tahoma"}));
}

TEST_F(PreferencesTest, LongListsAreSplitOnceWithoutRepeats)
{
    // 100 000 names and each again with spaces: read at every start.
    std::string text;
    std::string fonts;
    // The first round writes the names bare and the second with spaces around them, giving 200 000
    // parts of which 100 000 differ after trimming. Comparing each part with all names kept so far
    // would take thousands of millions of comparisons, and this test would become very slow.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 100000; ++i) {
            const std::string name = "lib" + std::to_string(i) + ".dll";
            text += round ? " " + name + " ;" : name + ";";
            fonts += round ? " F" + std::to_string(i) + " ," : "F" + std::to_string(i) + ",";
        }
    }
    CPreferences prefs(profile, folders, clock);
    prefs.SetIgnoreDLLs(text);
    ASSERT_EQ(prefs.m_IgnoreDLLs.size(), 100000u);
    // First and last entry show that names keep the order in which they first appeared; the font
    // list is checked in the same way at an index in the middle.
    EXPECT_EQ(prefs.m_IgnoreDLLs.front(), "lib0.dll");
    EXPECT_EQ(prefs.m_IgnoreDLLs.back(), "lib99999.dll");
    prefs.m_ExcludeFonts = fonts;
    std::vector<std::string> excluded;
    prefs.GetExcludedFonts(excluded);
    ASSERT_EQ(excluded.size(), 100000u);
    EXPECT_EQ(excluded[12345], "F12345");
}

TEST_F(PreferencesTest, TheStoredFolderMustBeAnAbsoluteHostPath)
{
    pm::test::TempDir other;
    struct Row
    {
        std::string stored;
        std::string folder;
        const char *why;
    };
    const Row rows[] = {
        {other.path(), other.path(), "an absolute host folder is used"},
        {"C:\\Users\\Ann\\AppData", user.path(), "a Windows path is not created here"},
        {"relative/prefs", user.path(), "nor a relative one"},
    };
    for (const Row &row : rows) {
        // Each row has a profile of its own, because the folder in use is written back to it and
        // would otherwise be what the next row starts from.
        pm::IniSettingsProfile own;
        own.WriteProfileString("Preferences", "FolderLocation", row.stored);
        CPreferences prefs(own, folders, clock);
        EXPECT_EQ(prefs.GetFilePath(), row.folder + "/Preferences.xml") << row.why;
        // A stored value that is refused does not stay in the profile: the user folder takes its
        // place there.
        EXPECT_EQ(own.GetProfileString("Preferences", "FolderLocation"), row.folder) << row.why;
    }
    struct stat info {};
    // Both names are relative to the working directory. They would exist if a refused path had
    // been created as though it were a relative host path.
    EXPECT_NE(::stat("C:", &info), 0);
    EXPECT_NE(::stat("relative", &info), 0);
}

TEST_F(PreferencesTest, AStoredFolderWhoseNameHoldsABackslashIsUsedAsItStands)
{
    pm::test::TempDir other;
    // On the host a backslash is an ordinary character in a name, so this is one folder. The test
    // does not create it; it has to exist once the save is done.
    const std::string folder = other.file("a\\b");
    pm::IniSettingsProfile own;
    own.WriteProfileString("Preferences", "FolderLocation", folder);
    CPreferences prefs(own, folders, clock);
    EXPECT_EQ(prefs.GetFilePath(), folder + "/Preferences.xml");
    ASSERT_TRUE(prefs.Save());
    struct stat info {};
    EXPECT_EQ(::stat((folder + "/Preferences.xml").c_str(), &info), 0);
    EXPECT_NE(::stat(other.file("a/b").c_str(), &info), 0) << "no folder \"b\" inside \"a\"";
}

// The temporary-files folder that is only the system's temporary folder of a
// run is not stored as the author's choice: the next run, under another
// TMPDIR, takes its own. A folder the author chose, and one a file already
// holds (an earlier version wrote the default it had), stay stored.
TEST_F(PreferencesTest, TheSystemsTemporaryFolderIsNotStoredAsTheAuthorsChoice)
{
    // Two directories play the system's temporary folder of two separate runs. Since they differ,
    // a value carried over can be told from one taken afresh.
    pm::test::TempDir first, second;
    const std::string element = "<TempFilesFolder>";
    struct Row
    {
        std::string file;   // Preferences.xml before the first run; "" for none
        std::string chosen; // what the author sets before saving; "" for nothing
        std::string firstRun;
        std::string secondRun;
        const char *why;
    };
    const std::string held = "<Preferences><Folders><TempFilesFolder>" + first.path() +
                             "</TempFilesFolder></Folders></Preferences>";
    // Read the last two paths of a row together: where the second run expects its own directory,
    // nothing may have been stored, and where it expects the value of the first run, the element
    // must be in the file.
    const Row rows[] = {
        {"", "", first.path(), second.path(), "no file: each run takes its own"},
        {"", first.path(), first.path(), second.path(),
         "the default set again is still the default"},
        {"", "/scratch", "/scratch", "/scratch", "a folder the author chose is stored"},
        {held, "", first.path(), first.path(),
         "an earlier file's folder stays the author's, even where it is the default"},
        {"<Preferences><Folders><TempFilesFolder>/var/build/job1</TempFilesFolder></Folders>"
         "</Preferences>",
         "", "/var/build/job1", "/var/build/job1", "and where it is another"},
        {"<Preferences><Folders><OutputFolder>/out</OutputFolder></Folders></Preferences>", "",
         first.path(), second.path(), "a file without it gives the default of each run"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // The row before left its saved file behind. The result is ignored because there is
        // nothing to remove for the first row.
        std::remove(prefsFile().c_str());
        if (!row.file.empty())
            pm::test::writeBytes(prefsFile(), row.file);
        folders.tempFolder = first.path();
        CPreferences prefs(profile, folders, clock);
        ASSERT_TRUE(prefs.Load());
        if (!row.chosen.empty())
            prefs.m_TempFilesFolder = row.chosen;
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.m_TempFilesFolder, row.firstRun);
        // Whether the element must be in the file follows from the row: with /scratch the second
        // run does not use its own directory, so it was stored; with no file and no choice it
        // does, so it was not.
        const bool stored = row.secondRun != second.path();
        EXPECT_EQ(pm::test::readBytes(prefsFile()).find(element) != std::string::npos, stored);

        folders.tempFolder = second.path();
        CPreferences next(profile, folders, clock);
        ASSERT_TRUE(next.Load());
        EXPECT_EQ(next.m_TempFilesFolder, row.secondRun);
        // The second run saves under a different temporary folder. This catches a writer that
        // decides merely by comparing the value with the default of the current run.
        ASSERT_TRUE(next.Save());
        EXPECT_EQ(pm::test::readBytes(prefsFile()).find(element) != std::string::npos, stored)
            << "saved again, it stays as it was";
    }
    EXPECT_TRUE(interaction.messages.empty());
}

// A run that only reads the preferences writes no file of defaults: neither
// where there is none nor in place of one it set aside.
TEST_F(PreferencesTest, ARunThatOnlyReadsThePreferencesWritesNoFile)
{
    CPreferences prefs(profile, folders, clock);
    // This has to come before Load, since Load is what would write the defaults.
    prefs.SetDefaultsOnlyRead(true);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.m_TempFilesFolder, folders.tempFolder);
    struct stat info {};
    EXPECT_NE(::stat(prefsFile().c_str(), &info), 0) << "no file where there was none";

    // A folder in the file's place cannot be read as a file, also by root.
    ASSERT_EQ(::mkdir(prefsFile().c_str(), 0700), 0);
    pm::test::writeBytes(prefsFile() + "/kept.txt", "the user's");
    // The same object loads a second time, now with a folder in the file's place. The read-only
    // mode still moves the folder aside; it just leaves out the new file.
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(pm::test::readBytes(prefsFile() + ".bad/kept.txt"), "the user's")
        << "set aside as before";
    EXPECT_NE(::stat(prefsFile().c_str(), &info), 0) << "and nothing written in its place";
    // One message for two loads: a missing file is passed over in silence, and the notice belongs
    // to the folder that was set aside.
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].caption, "Notice");
}

TEST_F(PreferencesTest, AFailedSaveIsReported)
{
    CPreferences prefs(profile, folders, clock);
    // A folder where the file should be: the save cannot replace it.
    ASSERT_EQ(::mkdir(prefsFile().c_str(), 0700), 0);
    // Load has not been called, so nothing has moved the folder aside. Save does not do so by
    // itself; it fails, keeps the cause in the last save status and tells the user.
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.GetLastSaveStatus().ok());
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].caption, "Error");
}

TEST_F(PreferencesTest, DestinationUpdatesFollowTheOption)
{
    CPreferences prefs(profile, folders, clock);
    // Option 0 agrees without asking and option 1 refuses without asking. Option 2 asks once and
    // returns true with this recorder.
    struct Row
    {
        std::int32_t option;
        bool expected;
        std::size_t questions;
    };
    const Row rows[] = {{0, true, 0}, {1, false, 0}, {2, true, 1}};
    for (const Row &row : rows) {
        interaction.questions.clear();
        prefs.m_FileDestinationOption = row.option;
        EXPECT_EQ(prefs.ConfirmDestinationUpdate({}), row.expected) << row.option;
        EXPECT_EQ(interaction.questions.size(), row.questions) << row.option;
    }
    // This reads the question left by the last row, as the list is cleared at the start of each
    // one. The row with option 2 must stay last, or there is no element 0 to read.
    EXPECT_EQ(interaction.questions[0].text,
              "Would you like to update the destination to match with the new source location?");
    EXPECT_EQ(interaction.questions[0].caption, "Confirm Destination Update");
}
