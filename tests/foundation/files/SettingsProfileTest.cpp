/*
 * Checks an INI-backed settings store against the bytes of its file. Each test that uses a file
 * loads a pm::IniSettingsProfile from it, reads or writes values through the GetProfile and
 * WriteProfile calls, and compares the result with the disk. A changed value is written out at
 * once by the call that sets it, and lines the profile did not change must survive that rewrite.
 */
#include "foundation/files/SettingsProfile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using pm::test::readBytes;
using pm::test::writeBytes;

TEST(SettingsProfile, ReadsDefaultsAndStoredValues)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("AppData.ini");
    writeBytes(path, "; kept\r\n[Preferences]\r\nUndoRedoLevels=12px\r\nName=\"quoted\"\r\n");
    pm::IniSettingsProfile profile(path);
    ASSERT_TRUE(profile.load().ok());
    // The number ends at the first character that is not a digit, so "12px" reads as 12 and the
    // default of 25 is not used.
    EXPECT_EQ(profile.GetProfileInt("Preferences", "UndoRedoLevels", 25), 12);
    EXPECT_EQ(profile.GetProfileInt("preferences", "missing", 25), 25);
    // Section and key match without regard to case, and the surrounding quotes are not part of the
    // value.
    EXPECT_EQ(profile.GetProfileString("PREFERENCES", "name", "x"), "quoted");
    // Name exists under Preferences only; a lookup does not fall through to other sections.
    EXPECT_EQ(profile.GetProfileString("Defaults", "Name", "x"), "x");
}

TEST(SettingsProfile, WritesOnlyWhenAValueChanges)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("AppData.ini");
    writeBytes(path, "; kept\r\n[Preferences]\r\nA=1\r\n");
    pm::IniSettingsProfile profile(path);
    ASSERT_TRUE(profile.load().ok());

    // An unchanged value leaves the file alone (a folder in its place would
    // make any write fail).
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_TRUE(profile.WriteProfileInt("Preferences", "A", 1));
    // The write fails on disk, yet the new value stays in memory, as the A=2 in the final file
    // shows.
    EXPECT_FALSE(profile.WriteProfileInt("Preferences", "A", 2));
    EXPECT_FALSE(profile.lastWriteStatus().ok());
    ASSERT_EQ(::rmdir(path.c_str()), 0);

    // With the folder gone, this write puts out the whole profile: the comment line, the A=2 that
    // failed earlier, and the new section at the end.
    EXPECT_TRUE(profile.WriteProfileString("Directories", "LastFileOpenDir", "/home/u/p"));
    EXPECT_EQ(readBytes(path),
              "; kept\r\n[Preferences]\r\nA=2\r\n[Directories]\r\nLastFileOpenDir=/home/u/p\r\n");
}

TEST(SettingsProfile, AProfileTooLargeToReadIsSetAsideNeverReplaced)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("AppData.ini");
    std::string large = "[Recent File List]\r\nFile1=/home/u/a.pmr\r\n";
    // The padding makes one long comment line and brings the size to 10 * 1024 * 1024 + 1 =
    // 10485761 bytes, one over the limit quoted in the message.
    large.resize(10 * 1024 * 1024 + 1, ';');
    // The second round finds ".bad" still there from the first, so the file has to go to ".bad2".
    for (const char *aside : {".bad", ".bad2"}) {
        writeBytes(path, large);
        pm::IniSettingsProfile profile(path);
        const pm::Status loaded = profile.load();
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.message().find("File too large: 10485761 bytes, more than a text "
                                        "file may hold (10485760 bytes)"),
                  std::string::npos)
            << loaded.message();
        EXPECT_NE(loaded.message().find(path + aside), std::string::npos) << loaded.message();
        // File1 is present in the oversized file, so getting the default shows that none of it was
        // taken in.
        EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "none"), "none");
        EXPECT_TRUE(profile.WriteProfileString("Preferences", "FolderLocation", "/home/u"));
        EXPECT_EQ(readBytes(path), "[Preferences]\r\nFolderLocation=/home/u\r\n");
        EXPECT_EQ(readBytes(path + aside), large) << "the user's profile, whole";
    }
}

TEST(SettingsProfile, RefusesEntriesThatWouldAddLines)
{
    // Built without a path, so the accepted write at the end is held and read back from memory.
    pm::IniSettingsProfile profile;
    struct Row { const char *section, *key, *value, *why; };
    const Row rows[] = {
        {"S", "K", "a\nB=c", "a line break in the value"},
        {"S]", "K", "v", "a bracket that ends the section header"},
        {"S", "K=x", "v", "an equals sign in the key"},
        {"S", ";K", "v", "a key that starts a comment"},
        {"S", " [K", "v", "a key that starts a section header"},
        {"", "K", "v", "no section"},
    };
    for (const Row &row : rows)
        EXPECT_FALSE(profile.WriteProfileString(row.section, row.key, row.value)) << row.why;
    EXPECT_TRUE(profile.WriteProfileString("S", "K", "v"));
    EXPECT_EQ(profile.GetProfileString("S", "K"), "v");
}

} // namespace
