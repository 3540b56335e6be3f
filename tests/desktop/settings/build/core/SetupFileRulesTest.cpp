/*
 * Tests the checks on a setup file's folder, name and segment size, and the value lists offered
 * with them. A helper builds a set of values that passes apart from the size under test, and each
 * test spoils one part and looks at which field the reported problem names. The custom size counts
 * in segment mode 5 alone, so tests of other parts switch the mode to take it out of play. The
 * last test reads the lists directly and shows how a thread count is adjusted to the compression
 * type.
 */
#include "desktop/settings/core/build/SetupFileRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using pm::SetupFileField;

// Folder and name are valid here, so a reported problem can only come from the size and unit
// passed in, unless a test changes the other values.
pm::SetupFileValues customSize(std::int64_t size, std::int32_t unit)
{
    pm::SetupFileValues values;
    values.outputFolder = "C:\\Out";
    values.fileName = "setup.exe";
    values.expandedFileName = "setup.exe";
    // Mode 5 is the one in which the size and unit are checked.
    values.segmentMode = 5;
    values.customSize = size;
    values.customUnit = unit;
    return values;
}

TEST(SetupFileRules, CustomSegmentSizeMustBeBelowTwoGigabytes)
{
    struct Case
    {
        std::int64_t size;
        std::int32_t unit;
        SetupFileField field;
        const char *text;
    };
    const char *tooBig = "Custom size must be less than 2 GB";
    const char *notPositive = "Custom size must be greater than 0 bytes.";
    // The limit is 2^31 bytes, itself excluded. Unit 1 multiplies by 1024 and unit 2 by 1048576:
    // 2097151 of unit 1 is 2147482624 and passes, while 2048 of unit 2 is exactly 2147483648 and
    // fails.
    const Case cases[] = {
        {2047, 2, SetupFileField::None, ""},
        {2147483647LL, 0, SetupFileField::None, ""},
        {2097151, 1, SetupFileField::None, ""},
        {2048, 2, SetupFileField::CustomSize, tooBig},
        {2097152, 1, SetupFileField::CustomSize, tooBig},
        {2147483648LL, 0, SetupFileField::CustomSize, tooBig},
        // A size whose bytes do not fit 64 bits is too big, never wrapped round.
        {INT64_MAX / 1024, 2, SetupFileField::CustomSize, tooBig},
        {0, 2, SetupFileField::CustomSize, notPositive},
        {-1, 0, SetupFileField::CustomSize, notPositive},
    };
    for (const Case &c : cases) {
        const pm::SetupFileProblem problem = pm::setupFileProblem(customSize(c.size, c.unit));
        EXPECT_EQ(problem.field, c.field) << c.size << " unit " << c.unit;
        EXPECT_EQ(problem.text, c.text) << c.size << " unit " << c.unit;
    }
}

TEST(SetupFileRules, OtherSegmentModesIgnoreTheCustomSize)
{
    for (std::int32_t mode = 0; mode < 5; ++mode) {
        // Size 0 is refused in mode 5, so passing here shows that the other modes never look at
        // it.
        pm::SetupFileValues values = customSize(0, 0);
        values.segmentMode = mode;
        EXPECT_TRUE(pm::setupFileProblem(values).ok()) << mode;
        EXPECT_FALSE(pm::customSegmentFieldsEnabled(mode));
    }
    EXPECT_TRUE(pm::customSegmentFieldsEnabled(5));
}

TEST(SetupFileRules, FolderAndFileNameChecksComeFirst)
{
    struct Case
    {
        const char *folder;
        const char *name;
        const char *expanded;
        SetupFileField field;
    };
    const Case cases[] = {
        {"", "setup.exe", "setup.exe", SetupFileField::OutputFolder},
        // Blanks are a folder name the page accepts.
        {"   ", "setup.exe", "setup.exe", SetupFileField::None},
        {"C:\\Out", "", "", SetupFileField::FileName},
        {"C:\\Out", "a|b.exe", "a|b.exe", SetupFileField::FileName},
        // The expanded name is what is checked; the stored name keeps the constant.
        {"C:\\Out", "#NAME#.exe", "My App.exe", SetupFileField::None},
        {"C:\\Out", "#NAME#.exe", "My/App.exe", SetupFileField::FileName},
    };
    for (const Case &c : cases) {
        pm::SetupFileValues values = customSize(-1, 0);
        values.outputFolder = c.folder;
        values.fileName = c.name;
        values.expandedFileName = c.expanded;
        // Mode 0 keeps the size of -1 from being reported, so the outcome rests on the folder and
        // the name.
        values.segmentMode = 0;
        EXPECT_EQ(pm::setupFileProblem(values).field, c.field) << c.name;
    }
    pm::SetupFileValues values = customSize(1, 0);
    values.expandedFileName = "a?.exe";
    EXPECT_EQ(pm::setupFileProblem(values).text,
              "The setup filename contains one or more of the following invalid "
              "characters:\r\n\\, /, :, *, ?, \", <, >, |");
}

TEST(SetupFileRules, ListsCarryTheirValues)
{
    const auto dictionaries = pm::dictionarySizeEntries();
    ASSERT_EQ(dictionaries.size(), 12u);
    EXPECT_EQ(dictionaries.front().text, "64 KB");
    // The value is the power of two of the size: 2^16 is 64 KB, 2^20 is 1 MB and 2^30 is 1 GB.
    EXPECT_EQ(dictionaries.front().value, 16);
    EXPECT_EQ(dictionaries[1].text, "1 MB");
    EXPECT_EQ(dictionaries[1].value, 20);
    EXPECT_EQ(dictionaries.back().text, "1 GB");
    EXPECT_EQ(dictionaries.back().value, 30);

    const auto words = pm::wordSizeEntries();
    ASSERT_EQ(words.size(), 12u);
    EXPECT_EQ(words.back().text, "273");
    // Unlike the dictionary list, a word size is stored as the number shown.
    EXPECT_EQ(words.back().value, 273);

    EXPECT_EQ(pm::cpuThreadEntries(0).size(), 2u);
    EXPECT_EQ(pm::cpuThreadEntries(1).size(), 2u);
    EXPECT_EQ(pm::cpuThreadEntries(3).size(), 16u);
    EXPECT_EQ(pm::cpuThreadEntries(3).back().text, "16");
    // Twelve threads of LZMA2 become the LZMA default when the type goes back.
    EXPECT_EQ(pm::shownCpuThreads(0, 12), 2);
    EXPECT_EQ(pm::shownCpuThreads(2, 2), 2);
    // Type 3 lists up to 16 threads, so 12 can stay as it is.
    EXPECT_EQ(pm::shownCpuThreads(3, 12), 12);
}

} // namespace
