/*
 * Checks the file filters: how a property of an entry becomes text, how a rule compares it with
 * the criteria, and how a manager loads and saves its filters. Matching is tested on single
 * filters without a manager. The manager tests work on real files in temporary folders, because
 * what matters there is which file is read, which is written and which path is remembered in
 * between.
 */
#include "project/files/CPMRFilterManager.h"
#include "project/files/CSetupFileData.h"

#include "RecordBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using pm::test::RecordBytes;
using pm::test::toHex;

namespace {

CSetupFileData entryForFilters()
{
    CSetupFileData entry;
    entry.m_FileName = "x.dll";
    entry.m_Ext = "dll";
    entry.m_Desc = "_private";
    entry.m_Size = 1024;
    entry.m_InstallOrder = -5;
    entry.m_UseTrueVer = 1;
    entry.m_FileVerMS = 5 * 65536 + 2;
    entry.m_FileVerLS = 1 * 65536 + 3;
    entry.m_UseOrigAttr = 0;
    entry.m_Attr = 33;
    entry.m_SCDesc = "App";
    entry.m_SCDesk = 1;
    entry.m_SCCust = 1;
    entry.m_TmModify = 951782400;  // 2000-02-29 00:00:00 UTC
    entry.m_BuildConfigs = {"Debug", "Release"};
    return entry;
}

} // namespace

TEST(FileFilters, PropertiesRenderAsTheFilterDialogShowsThem)
{
    // Set before anything is rendered. The sample time is midnight UTC, so a local zone west of it
    // would show the day before, 2000-02-28.
    pm::test::ScopedTimeZone utc;
    const CSetupFileData entry = entryForFilters();
    CSetupFileData plain;
    plain.m_Missing = 1;
    struct Row
    {
        const CSetupFileData *entry;
        std::int32_t property;
        const char *text;
    };
    // The attributes 33 are 32 (archive) plus 1 (read-only), which gives "RA__". They show only
    // because the entry turns the original attributes off; the plain entry leaves them on and
    // renders "Use Original".
    const Row rows[] = {
        {&entry, CPMRFilesFilter::BuildConfigurations, "Debug,Release"},
        {&entry, CPMRFilesFilter::Date, "2000-02-29"},
        {&entry, CPMRFilesFilter::FileVersion, "5.2.1.3"},
        {&plain, CPMRFilesFilter::FileVersion, ""},
        {&entry, CPMRFilesFilter::InstallAttributes, "RA__"},
        {&plain, CPMRFilesFilter::InstallAttributes, "Use Original"},
        {&entry, CPMRFilesFilter::Shortcut, "App (Desktop, Custom)"},
        {&plain, CPMRFilesFilter::Shortcut, ""},
        {&plain, CPMRFilesFilter::Overwrite, "Overwrite if existing file is older"},
        {&plain, CPMRFilesFilter::OSConditionText, "All"},
        {&plain, CPMRFilesFilter::Status, "Missing"},
        {&entry, CPMRFilesFilter::Status, "OK"},
        {&plain, CPMRFilesFilter::CompressFile, "TRUE"},
        {&plain, CPMRFilesFilter::Shared, "FALSE"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CPMRFilesFilter::RenderProperty(*row.entry, row.property), row.text)
            << CPMRFilesFilter::PropertyName(row.property);
}

TEST(FileFilters, RulesCompareNumbersVersionsAndTexts)
{
    const CSetupFileData entry = entryForFilters();
    CSetupFileData noVersion;
    struct Row
    {
        std::int32_t property;
        std::int32_t rule;
        const char *criteria;
        bool matches;
        const char *why;
        // Null means the shared entry; only the row about an empty version names another one.
        const CSetupFileData *subject = nullptr;
    };
    const Row rows[] = {
        {CPMRFilesFilter::Size, CPMRFilesFilter::GreaterThanOrEqualTo, "1024", true, "1024 >= 1024"},
        {CPMRFilesFilter::Size, CPMRFilesFilter::GreaterThanOrEqualTo, "abc", true,
         "no digits is the number 0"},
        {CPMRFilesFilter::Size, CPMRFilesFilter::LessThan, "  +2000", true, "blanks and a sign"},
        {CPMRFilesFilter::InstallOrder, CPMRFilesFilter::LessThan, "-4", true, "signed numbers"},
        {CPMRFilesFilter::Size, CPMRFilesFilter::MatchesPattern, "10?4", true,
         "a number as its decimal text"},
        {CPMRFilesFilter::FileVersion, CPMRFilesFilter::GreaterThan, "5.2.1", true,
         "5.2.1.3 > 5.2.1"},
        {CPMRFilesFilter::FileVersion, CPMRFilesFilter::LessThan, "V5.10", true,
         "versions compare part by part"},
        {CPMRFilesFilter::FileVersion, CPMRFilesFilter::IsEmpty, "", true,
         "no version: empty", &noVersion},
        {CPMRFilesFilter::Filename, CPMRFilesFilter::MatchesPattern, "*.DLL", true,
         "patterns ignore case"},
        {CPMRFilesFilter::Filename, CPMRFilesFilter::DoesNotMatchPattern, "*.exe", true, "no match"},
        {CPMRFilesFilter::Filename, CPMRFilesFilter::EqualTo, "X.DLL", true, "equal ignores case"},
        {CPMRFilesFilter::Filename, CPMRFilesFilter::NotEqualTo, "X.DLL", false, "not different"},
        {CPMRFilesFilter::Description, CPMRFilesFilter::LessThan, "a", true,
         "\"_\" sorts before the letters, as the lower-cased compare has it"},
        {CPMRFilesFilter::Description, CPMRFilesFilter::GreaterThan, "Z", false,
         "\"_\" is not after \"Z\" in that order"},
        {CPMRFilesFilter::FileExtension, CPMRFilesFilter::LessThanOrEqualTo, "DLL", true,
         "ordering ignores case"},
        {CPMRFilesFilter::PropertyCount, CPMRFilesFilter::IsNotEmpty, "", false,
         "a property out of range matches nothing"},
        {CPMRFilesFilter::Filename, 10, "x.dll", false, "a rule out of range matches nothing"},
    };
    for (const Row &row : rows) {
        // A new filter for each row, so no setting carries over from the row before.
        CPMRFilesFilter filter;
        filter.m_Property = row.property;
        filter.m_Rule = row.rule;
        filter.m_Criteria = row.criteria;
        EXPECT_EQ(filter.Matches(row.subject ? *row.subject : entry), row.matches) << row.why;
    }
}

TEST(FileFilters, FileArchiveFormsAndTheUsersFile)
{
    pm::test::TempDir data;
    pm::test::TempDir user;
    const std::string defaults = data.file("_def_filters.xml");
    // The second filter repeats the first name in other letters and is dropped. The third has no
    // name and no property, so it shows the defaults: "New Filter" and property 10.
    pm::test::writeBytes(defaults,
                         "<PMRListFilters><Filter><Name>Big</Name><Property>26</Property>"
                         "<Rule>2</Rule><Criteria>1000000</Criteria></Filter><Filter><Name>BIG"
                         "</Name><Property>10</Property></Filter><Filter><Rule>4</Rule></Filter>"
                         "</PMRListFilters>");
    const std::string userFile = user.file("_filters.xml");

    CPMRFilterManager manager;
    // The user's file does not exist yet, so the filters come from the defaults file, while the
    // path kept for later saves is the user's.
    ASSERT_EQ(manager.LoadUserFilters(userFile, defaults), 1);
    ASSERT_EQ(manager.GetFilters().size(), 2u) << "the first of two names wins";
    EXPECT_EQ(manager.FindFilter("big")->m_Property, 26);
    EXPECT_EQ(manager.GetFilters()[1]->m_Name, "New Filter");
    EXPECT_EQ(manager.GetFilters()[1]->m_Property, 10);

    // A save without a path goes to the user's file, never the product's.
    const std::string productBytes = pm::test::readBytes(defaults);
    // A changed, non-ASCII criteria makes the saved file differ from the defaults and tests the
    // encoding on the way out and back.
    manager.GetFilters()[0]->m_Criteria = "caf\xC3\xA9";
    ASSERT_EQ(manager.SaveToFile(), 1);
    EXPECT_EQ(pm::test::readBytes(defaults), productBytes);
    CPMRFilterManager reread;
    ASSERT_EQ(reread.LoadFromFile(userFile), 1);
    EXPECT_EQ(reread.FindFilter("Big")->m_Criteria, "caf\xC3\xA9");
    ASSERT_EQ(reread.SaveToFile(user.file("again.xml")), 1);
    EXPECT_EQ(pm::test::readBytes(user.file("again.xml")), pm::test::readBytes(userFile))
        << "written, read and written again: the same file";
    EXPECT_EQ(reread.GetFilePath(), user.file("again.xml"));
    // Saving to a named path makes that path the current one, as the line above shows. Loading
    // again sets it back to the user's file, which the checks below rely on.
    ASSERT_EQ(reread.LoadFromFile(userFile), 1);

    // Files that are no filters files leave everything as it was.
    pm::test::writeBytes(user.file("other.xml"), "<Other/>");
    for (const std::string &path : {user.file("missing.xml"), user.file("other.xml")}) {
        // The result 0 covers both a file that is missing and one with a different root element.
        // The filters and the path may change only once a load has succeeded.
        EXPECT_EQ(reread.LoadFromFile(path), 0) << path;
        EXPECT_EQ(reread.GetFilters().size(), 2u);
        EXPECT_EQ(reread.GetFilePath(), userFile);
    }

    CPMRFilesFilter filter;
    filter.m_Name = "Caf\xC3\xA9";
    filter.m_Property = 26;
    filter.m_Rule = 3;
    filter.m_Criteria = "1024";
    RecordBytes expected;
    // After the class name and a 32-bit 1 come the name in Windows-1252, the property, the rule
    // and the criteria, which is stored as text even when it looks like a number.
    expected.newClass("CPMRFilesFilter").i32(1).str("Caf\xE9").i32(26).i32(3).str("1024");
    EXPECT_EQ(toHex(pm::test::storeObject(filter)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(filter);
}

TEST(FileFilters, AUsersFolderWhoseNameHoldsABackslashKeepsTheFile)
{
    pm::test::TempDir top;
    // On POSIX systems a backslash is an ordinary character in a file name, so this is one folder
    // and not two.
    const std::string folder = top.file("a\\b");
    std::filesystem::create_directories(folder);
    const std::string defaults = top.file("_def_filters.xml");
    pm::test::writeBytes(defaults, "<PMRListFilters><Filter><Name>Big</Name><Property>26</Property>"
                                   "</Filter></PMRListFilters>");
    CPMRFilterManager manager;
    ASSERT_EQ(manager.LoadUserFilters(folder + "/_filters.xml", defaults), 1);
    ASSERT_EQ(manager.SaveToFile(), 1);
    CPMRFilterManager reread;
    ASSERT_EQ(reread.LoadFromFile(folder + "/_filters.xml"), 1) << "saved in the folder named \"a\\b\"";
    EXPECT_NE(reread.FindFilter("Big"), nullptr);
    // Turning the backslash into a slash while saving would send the file to a folder "b" inside
    // "a" instead.
    EXPECT_FALSE(std::filesystem::exists(top.file("a/b"))) << "no folder \"b\" inside \"a\"";
}

TEST(FileFilters, ALongFiltersFileLoadsEachNameOnce)
{
    // 40 000 filters, then each name again in other letters: the first wins.
    pm::test::TempDir dir;
    std::string text = "<PMRListFilters>";
    // The first round writes "Filter 0" to "Filter 39999" with property 26, the second the same
    // names in capitals with property 1. Comparing each new name with those already kept would
    // take about 800 million comparisons for the first round alone.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40000; ++i)
            text += "<Filter><Name>" + std::string(round ? "FILTER " : "Filter ") +
                    std::to_string(i) + "</Name><Property>" + std::to_string(round ? 1 : 26) +
                    "</Property></Filter>";
    }
    text += "</PMRListFilters>";
    pm::test::writeBytes(dir.file("_filters.xml"), text);
    CPMRFilterManager manager;
    ASSERT_EQ(manager.LoadFromFile(dir.file("_filters.xml")), 1);
    ASSERT_EQ(manager.GetFilters().size(), 40000u);
    EXPECT_EQ(manager.GetFilters().back()->m_Name, "Filter 39999");
    // 26 comes from the first round. A 1 here would mean that the later duplicate had replaced the
    // earlier filter.
    EXPECT_EQ(manager.GetFilters().back()->m_Property, 26);
}
