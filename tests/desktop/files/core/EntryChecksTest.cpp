/*
 * Runs the entry checks over tables of typed texts and compares the exact message each one
 * answers. A check returns an EntryCheck with a text and a caption, and an empty expected text in
 * a table stands for an entry that passes. The two checks that read a number hand it back through
 * an output argument, which the tests fill with a seed first so that a refused entry can be seen
 * to leave it alone. The tests share no state, so the wording of the messages is the main thing
 * that ties them to the code they call.
 */
#include "desktop/files/core/properties/EntryChecks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kSlash = "Destination path cannot end in a slash (\"\\\").";
const std::string kShort = "Destination path must be at least three characters.";
const std::string kInvalid = "Destination path is invalid.";

struct FolderRow
{
    const char *path;
    std::string expected;
};

TEST(EntryChecks, DestinationFolders)
{
    // The row "#WINDIR#\" ends in a backslash and still passes, while "C:\Data\" is refused. Its
    // name is one of the two constants handed in here.
    const std::vector<std::string> constants{"#WINDIR#", "#PMRDIR#"};
    // "Data\Files" is long enough and has no closing slash, so it gets the general refusal: it
    // starts with no drive, share or constant. The empty text gets the message about length, not
    // one of its own.
    const FolderRow rows[] = {
        {"%AppFolder%\\Data", ""},
        {"C:\\Data", ""},
        {"C:\\Data\\", kSlash},
        {"C:", kShort},
        {"", kShort},
        {"Data\\Files", kInvalid},
        {"#WINDIR#\\", ""},
        {"\\\\server\\share", ""},
    };
    for (const FolderRow &row : rows) {
        const pm::EntryCheck check = pm::CheckDestinationFolder(row.path, constants);
        EXPECT_EQ(check.text, row.expected) << row.path;
        // The caption is compared for rows that pass too, so this check has to fill it in whether
        // or not it refuses the path.
        EXPECT_EQ(check.caption, "Notice") << row.path;
    }
}

TEST(EntryChecks, RunTimeFoldersHaveTheirOwnTexts)
{
    // The cases match those for destinations, but a path without a root answers the shorter
    // "Invalid path." here. "%SourceDrive%" passes although the list of constants is empty.
    const FolderRow rows[] = {
        {"%SourceDrive%\\Src", ""},
        {"C:\\Src\\", "Run-time source path cannot end in a slash (\"\\\")."},
        {"C:", "Run-time source path must be at least three characters."},
        {"Src\\Files", "Invalid path."},
    };
    for (const FolderRow &row : rows)
        EXPECT_EQ(pm::CheckRunTimeFolder(row.path, {}).text, row.expected) << row.path;
}

TEST(EntryChecks, FileMasks)
{
    const std::string tooLong =
        "File mask too long. (Each file mask cannot be longer than 260 characters.)";
    // The limit holds for each mask between the delimiters. 256 letters plus ".dll" make 260
    // characters and pass, 257 make 261 and fail, also when a short "*.txt" stands before them.
    const struct
    {
        std::string mask;
        std::string expected;
    } rows[] = {
        {"", ""},
        {"*.dll|*.ocx", ""},
        {"|*.dll", "File mask cannot begin with a delimiting character (\"|\")."},
        {"*.dll|", "File mask cannot end with a delimiting character (\"|\")."},
        {"c:*.dll", "File mask contains invalid characters (\"\\/:\"<>\")."},
        {"sub\\*.dll", "File mask contains invalid characters (\"\\/:\"<>\")."},
        {std::string(256, 'a') + ".dll", ""},
        {std::string(257, 'a') + ".dll", tooLong},
        {"*.txt|" + std::string(257, 'a') + ".dll", tooLong},
    };
    for (const auto &row : rows) {
        const pm::EntryCheck check = pm::CheckFileMask(row.mask);
        EXPECT_EQ(check.text, row.expected) << row.mask;
        if (!check.passed()) {
            EXPECT_EQ(check.caption, "Invalid File Mask");
        }
    }
}

TEST(EntryChecks, InstallOrders)
{
    // This explanation follows only the two range messages. A text that is no integer gets its
    // short message without it.
    const std::string why =
        "\n\nThe install order determines what order this file will be installed in."
        "\n(Files with lower values are installed first.)";
    const struct
    {
        const char *text;
        std::string expected;
        // The number expected afterwards: the parsed order for a row that passes, or the seed 7
        // for a refused one. The twenty-digit row does not even fit 64 bits, and it must still be
        // called too high rather than not an integer.
        std::int32_t value;
    } rows[] = {
        {"1000", "", 1000},
        {"-5", "", -5},
        {"2147483647", "", INT32_MAX},
        {"-2147483648", "", INT32_MIN},
        {"2147483648", "Install order cannot be higher than 2147483647." + why, 7},
        {"-2147483649", "Install order cannot be lower than -2147483648." + why, 7},
        {"99999999999999999999", "Install order cannot be higher than 2147483647." + why, 7},
        {"abc", "Please enter an integer.", 7},
        {"12abc", "Please enter an integer.", 7},
        {"", "Please enter an integer.", 7},
    };
    for (const auto &row : rows) {
        std::int32_t value = 7;
        EXPECT_EQ(pm::CheckInstallOrder(row.text, value).text, row.expected) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(EntryChecks, IconIndexes)
{
    const std::string refused = "Please enter an integer between 0 and 5000.";
    const struct
    {
        const char *text;
        bool passes;
    } rows[] = {{"0", true}, {"5000", true}, {"5001", false}, {"-1", false},
                {"x", false}, {"", false}};
    for (const auto &row : rows) {
        // The seed 3 must survive a refusal. For rows that pass, the loop looks only at the text,
        // so the value read is compared separately below, at the top of the range.
        std::uint32_t value = 3;
        const pm::EntryCheck check = pm::CheckIconIndex(row.text, value);
        EXPECT_EQ(check.text, row.passes ? "" : refused) << row.text;
        if (!row.passes) {
            EXPECT_EQ(value, 3u);
        }
    }
    std::uint32_t value = 0;
    EXPECT_TRUE(pm::CheckIconIndex("5000", value));
    EXPECT_EQ(value, 5000u);
}

TEST(EntryChecks, ShortcutDescriptions)
{
    const std::string forbidden = "Shortcut Description cannot contain the following "
                                  "characters:\n\t\\/:*?\"<>|";
    EXPECT_TRUE(pm::CheckShortcutDescription("Tools - Setup"));
    EXPECT_EQ(pm::CheckShortcutDescription("Tools/Setup").text, forbidden);
    // These eight and the slash tested above make up the nine characters the message lists, so
    // each one is shown to be refused by itself.
    for (const char *text : {"a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        EXPECT_EQ(pm::CheckShortcutDescription(text).text, forbidden) << text;
    EXPECT_EQ(pm::CheckShortcutDescription("").text, "Shortcut Description cannot be empty.");
}

TEST(EntryChecks, TrailingBackslashesGo)
{
    EXPECT_EQ(pm::RemoveTrailingBackslashes("C:\\Src\\\\"), "C:\\Src");
    EXPECT_EQ(pm::RemoveTrailingBackslashes("/home/src/"), "/home/src");
    // The root is the exception to the trimming: without its slash nothing would be left of the
    // path.
    EXPECT_EQ(pm::RemoveTrailingBackslashes("/"), "/");
    EXPECT_EQ(pm::RemoveTrailingBackslashes("C:\\Src"), "C:\\Src");
}

} // namespace
