/*
 * Covers what the file list shows and how it reacts, without a window: the text and the order of
 * each column, the rows and their sorting, the status panes, the icon cache, the landing place of
 * a dragged row and the validation message. The column tests build a plain entry, change a field
 * or two and compare the cell text or the sign of a comparison. The row and icon tests depend on
 * the order of their calls, because sorting flips the direction held in the column and the cache
 * remembers earlier answers.
 */
#include "project/files/CSetupFileData.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "desktop/files/core/CDVColumnData.h"
#include "desktop/files/core/CShowValidateMsg.h"
#include "desktop/files/core/CSysListInfoList.h"
#include "desktop/files/core/FileListColumns.h"
#include "desktop/files/core/FileListRows.h"
#include "desktop/files/core/FileListStatus.h"
#include "desktop/files/core/RowDrop.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using Entry = CSetupFileData;
using Change = std::function<void(Entry &)>;

// Builds the plain entry the tables start from and lets the row alter it. The change is tested
// first because calling an empty std::function throws. Fields not set here keep the constructor's
// values, so rows without a change also pin those defaults, such as "Compress File" being TRUE.
Entry makeEntry(const Change &change = {})
{
    Entry e;
    e.m_FileName = "readme.txt";
    e.m_FullName = "C:\\src\\readme.txt";
    e.m_Source = "C:\\src";
    e.m_Ext = "txt";
    if (change)
        change(e);
    return e;
}

TEST(FileListCells, EveryColumnShowsItsText)
{
    // The date text depends on the local zone. 1700000000 is 22:13:20 UTC on 14 November 2023, so
    // a machine two hours further east would show the 15th.
    const pm::test::ScopedTimeZone utc;
    const struct
    {
        const char *column;
        // Applied to a fresh plain entry for this row only. Rows left at {} show the text of an
        // unchanged entry.
        Change change;
        // Versions are split into 16-bit halves, high word first: 0x00010002 and 0xFFFF0004 give
        // 1.2.65535.4. They stay empty unless m_UseTrueVer is set. Attributes keep four fixed
        // places in the order R, A, H, S with an underscore for an unset one, so 0x20 | 0x2 reads
        // "_AH_". An empty package name adds neither text nor comma, and an overwrite value past
        // the last rule gives an empty cell.
        std::string expected;
    } rows[] = {
        {"Name", {}, "readme.txt"},
        {"Name", [](Entry &e) { e.m_FldRef = 1; e.m_FileName = "*.bak"; e.m_MatchMode = 1; },
         "NOT(*.bak)"},
        {"Name", [](Entry &e) { e.m_FldRef = 1; e.m_FileName = "*.bak"; e.m_MatchMode = 0; },
         "*.bak"},
        {"Name", [](Entry &e) { e.m_MatchMode = 1; }, "readme.txt"},  // only folder references
        {"Local Folder", {}, "C:\\src"},
        {"Runtime Folder", [](Entry &e) { e.m_RTSource = "%SrcDir%"; }, "%SrcDir%"},
        {"Destination", [](Entry &e) { e.m_Dest = "%AppFolder%"; }, "%AppFolder%"},
        {"Install Order", [](Entry &e) { e.m_InstallOrder = -5; }, "-5"},
        {"Package", [](Entry &e) { e.m_Packages = {"Core", "Docs"}; }, "Core,Docs"},
        {"Package", [](Entry &e) { e.m_Packages = {"Core", ""}; }, "Core"},
        {"Shortcut", {}, ""},
        {"Shortcut",
         [](Entry &e) { e.m_SCDesc = "Read Me"; e.m_SCDesk = 1; e.m_SCStartProgs = 1; e.m_SCCust = 1; },
         "Read Me (Start Menu > Programs, Desktop, Custom)"},
        {"Size", [](Entry &e) { e.m_Size = 1234567; }, "1,234,567"},
        {"Size", {}, "0"},
        {"Compress File", {}, "TRUE"},
        {"Supress \"In-Use\" Notice", [](Entry &e) { e.m_SupInUse = 1; }, "TRUE"},
        {"Failsafe Copy", {}, "FALSE"},
        {"Create Backup", [](Entry &e) { e.m_Backup = 1; }, "TRUE"},
        {"Never Remove", [](Entry &e) { e.m_NoRemove = 1; }, "TRUE"},
        {"Shared", {}, "FALSE"},
        {"Register COM", [](Entry &e) { e.m_RegOCX = 1; }, "TRUE"},
        {"Register TypeLib", [](Entry &e) { e.m_RegTLB = 1; }, "TRUE"},
        {"Register TTF", [](Entry &e) { e.m_TTFName = "Serif"; }, "FALSE"},
        {"Register TTF", [](Entry &e) { e.m_RegTTF = 1; e.m_TTFName = "Serif"; }, "TRUE (Serif)"},
        {"Disable CRC Check", [](Entry &e) { e.m_NoCRC = 1; }, "TRUE"},
        {"Install Attributes", {}, "Use Original"},
        {"Install Attributes", [](Entry &e) { e.m_UseOrigAttr = 0; e.m_Attr = 0x1 | 0x4; }, "R__S"},
        {"Install Attributes", [](Entry &e) { e.m_UseOrigAttr = 0; e.m_Attr = 0x20 | 0x2; }, "_AH_"},
        {"Date", [](Entry &e) { e.m_TmModify = 1700000000; }, "14-Nov-2023"},
        {"Product Ver", [](Entry &e) { e.m_ProdVerMS = 0x00010002; e.m_ProdVerLS = 0x00030004; }, ""},
        {"Product Ver",
         [](Entry &e) { e.m_UseTrueVer = 1; e.m_ProdVerMS = 0x00010002; e.m_ProdVerLS = 0xFFFF0004; },
         "1.2.65535.4"},
        {"File Ver",
         [](Entry &e) { e.m_UseTrueVer = 1; e.m_FileVerMS = 0x00090000; e.m_FileVerLS = 0x0000000C; },
         "9.0.0.12"},
        {"Description", [](Entry &e) { e.m_Desc = "The notes"; }, "The notes"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 0; }, "Overwrite if existing file is same or older"},
        {"Overwrite", {}, "Overwrite if existing file is older"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 2; }, "Always overwrite existing file"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 3; }, "Never overwrite existing file"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 4; }, "Ask the user"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 5; }, ""},
        {"Build Configurations", [](Entry &e) { e.m_BuildConfigs = {"Debug", "Release"}; },
         "Debug,Release"},
        {"OS Condition", {}, "All"},
        {"Script Condition", [](Entry &e) { e.m_RTCond = "x == 1"; }, "x == 1"},
        {"Status", {}, "OK"},
        {"Status", [](Entry &e) { e.m_Missing = 1; }, "Missing"},
        {"Extension", {}, "txt"},
        {"Colour", {}, ""},  // not a column: an empty cell
        {"name", {}, ""},    // names are matched exactly
    };
    // Remembers which columns the table has tried, so that a column added to the list later fails
    // below until it gets a row here.
    std::set<std::string> shown;
    for (const auto &row : rows) {
        EXPECT_EQ(pm::fileListCellText(row.column, makeEntry(row.change)), row.expected)
            << row.column;
        shown.insert(row.column);
    }
    // The check runs one way only, because the table also holds two names that are no columns. The
    // string_view has to become a std::string for the lookup in a set of strings.
    for (std::string_view name : pm::fileListColumnNames())
        EXPECT_TRUE(shown.count(std::string(name))) << "no text case for " << name;
}

// The limit counts characters, not bytes, and a text of exactly the limit passes through
// unchanged.
TEST(FileListCells, ALongCellIsCutTo254Characters)
{
    EXPECT_EQ(pm::shownCellText(std::string(300, 'x')), std::string(254, 'x'));
    EXPECT_EQ(pm::shownCellText(std::string(254, 'x')), std::string(254, 'x'));
    // Two-byte characters are cut whole.
    std::string umlauts;
    for (int i = 0; i < 260; ++i)
        umlauts += "\xC3\xBC";
    // 260 umlauts take 520 bytes in UTF-8. The 254 that are kept take two bytes each, which makes
    // 508.
    EXPECT_EQ(pm::shownCellText(umlauts), umlauts.substr(0, 508));
}

TEST(FileListCells, EveryColumnOrdersItsEntries)
{
    // Several rows are chosen so that sorting by the shown text would give the wrong answer.
    // "1,000" would come before "999" and "10" before "9", and the entry shown as "NOT(b)" would
    // come after "c" although its name "b" comes before it.
    const struct
    {
        const char *column;
        Change first;
        Change second;
        // The exact result, not just its sign: a comparison that returned -2 for "less" would
        // fail. "____" comes before "Use Original" by character code only if letters are folded to
        // lower case, since the underscore lies between the capitals and the small letters.
        int expected;
        const char *why;
    } rows[] = {
        {"Name", [](Entry &e) { e.m_FileName = "apple"; }, [](Entry &e) { e.m_FileName = "Banana"; },
         -1, "text ignores case"},
        {"Name", [](Entry &e) { e.m_FileName = "README"; }, [](Entry &e) { e.m_FileName = "readme"; },
         0, "same text in another case"},
        {"Name", [](Entry &e) { e.m_FldRef = 1; e.m_MatchMode = 1; e.m_FileName = "b"; },
         [](Entry &e) { e.m_FileName = "c"; }, -1, "by FileName, not NOT(...)"},
        {"Local Folder", [](Entry &e) { e.m_Source = "D:\\"; }, {}, 1, "text"},
        {"Runtime Folder", [](Entry &e) { e.m_RTSource = "a"; }, {}, 1, "text"},
        {"Destination", [](Entry &e) { e.m_Dest = "b"; }, [](Entry &e) { e.m_Dest = "A"; }, 1, "text"},
        {"Install Order", [](Entry &e) { e.m_InstallOrder = -1; },
         [](Entry &e) { e.m_InstallOrder = 2; }, -1, "signed number"},
        {"Install Order", [](Entry &e) { e.m_InstallOrder = 10; },
         [](Entry &e) { e.m_InstallOrder = 9; }, 1, "by value, not text"},
        {"Package", [](Entry &e) { e.m_Packages = {"b"}; }, [](Entry &e) { e.m_Packages = {"a", "c"}; },
         1, "the cell text"},
        {"Shortcut", [](Entry &e) { e.m_SCDesk = 1; }, {}, 1, "the cell text"},
        {"Size", [](Entry &e) { e.m_Size = 1000; }, [](Entry &e) { e.m_Size = 999; }, 1,
         "by value, not the grouped text"},
        {"Size", [](Entry &e) { e.m_Size = 0xFFFFFFFFFFull; }, [](Entry &e) { e.m_Size = 1; }, 1,
         "64-bit"},
        {"Compress File", [](Entry &e) { e.m_Compress = 0; }, {}, -1, "FALSE before TRUE"},
        {"Supress \"In-Use\" Notice", [](Entry &e) { e.m_SupInUse = 1; }, {}, 1, "flag"},
        {"Failsafe Copy", [](Entry &e) { e.m_Protect = 1; }, {}, 1, "flag"},
        {"Create Backup", {}, [](Entry &e) { e.m_Backup = 1; }, -1, "flag"},
        {"Never Remove", [](Entry &e) { e.m_NoRemove = 1; }, {}, 1, "flag"},
        {"Shared", [](Entry &e) { e.m_Shared = 2; }, [](Entry &e) { e.m_Shared = 1; }, 0,
         "any set flag is TRUE"},
        {"Register COM", [](Entry &e) { e.m_RegOCX = 1; }, {}, 1, "flag"},
        {"Register TypeLib", [](Entry &e) { e.m_RegTLB = 1; }, {}, 1, "flag"},
        {"Register TTF", [](Entry &e) { e.m_RegTTF = 1; }, {}, 1, "TRUE (...) after FALSE"},
        {"Disable CRC Check", [](Entry &e) { e.m_NoCRC = 1; }, {}, 1, "flag"},
        {"Install Attributes", [](Entry &e) { e.m_UseOrigAttr = 0; }, {}, -1, "____ before Use"},
        {"Date", [](Entry &e) { e.m_TmModify = 2000000000; }, [](Entry &e) { e.m_TmModify = 5; }, 1,
         "by time"},
        {"Product Ver", [](Entry &e) { e.m_ProdVerMS = 2; }, [](Entry &e) { e.m_ProdVerMS = 10; }, -1,
         "by number, shown or not"},
        {"Product Ver", [](Entry &e) { e.m_ProdVerMS = 1; e.m_ProdVerLS = 0xF0000000; },
         [](Entry &e) { e.m_ProdVerMS = 1; e.m_ProdVerLS = 1; }, 1, "then the low word, unsigned"},
        {"File Ver", [](Entry &e) { e.m_FileVerMS = 0x80000000; }, [](Entry &e) { e.m_FileVerMS = 1; },
         1, "unsigned"},
        {"Description", [](Entry &e) { e.m_Desc = "x"; }, {}, 1, "text"},
        {"Overwrite", [](Entry &e) { e.m_Overwrite = 2; }, [](Entry &e) { e.m_Overwrite = 4; }, -1,
         "Always... before Ask..."},
        {"Build Configurations", [](Entry &e) { e.m_BuildConfigs = {"Release"}; }, {}, 1, "text"},
        {"OS Condition", [](Entry &e) { e.m_OS.assign(10, 0); }, {}, 0, "every pair is equal"},
        {"Script Condition", [](Entry &e) { e.m_RTCond = "a"; }, {}, 1, "text"},
        {"Status", [](Entry &e) { e.m_Missing = 1; }, {}, -1, "Missing before OK"},
        {"Extension", [](Entry &e) { e.m_Ext = "exe"; }, {}, -1, "text"},
        {"Colour", [](Entry &e) { e.m_FileName = "a"; }, {}, 0, "not a column: no order"},
    };
    for (const auto &row : rows) {
        const Entry a = makeEntry(row.first);
        const Entry b = makeEntry(row.second);
        CDVColumnData column;
        // The comparison picks its field by this heading, and a heading it does not know makes any
        // two entries of the table equal.
        column.m_Text = row.column;
        EXPECT_EQ(CompareFileEntries(a, b, column), row.expected) << row.column << ": " << row.why;
        // Swapping the entries must turn the sign around. A sort relies on this; with both orders
        // claiming "less" its result would be undefined.
        EXPECT_EQ(CompareFileEntries(b, a, column), -row.expected) << row.column << ": " << row.why;
        // The two comparisons above use the flag as the constructor leaves it, so a new column has
        // to start out ascending. Clearing it must negate the result and leave ties at 0.
        column.m_SortAsc = 0;
        EXPECT_EQ(CompareFileEntries(a, b, column), -row.expected)
            << row.column << " descending: " << row.why;
    }
}

TEST(FileListRows, AnEntryOutsideTheFilterHasNoRowAndNamesNone)
{
    // Both entries hold the same fields. Finding the second one at row 1 later shows that rows are
    // told apart by the entry's address and not by its content.
    Entry a = makeEntry();
    Entry b = makeEntry();
    pm::FileListRows rows;
    EXPECT_EQ(rows.InsertFileRow(&a, false), -1) << "not 0, which names the first row";
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_EQ(rows.InsertFileRow(&a, true), 0);
    EXPECT_EQ(rows.InsertFileRow(&b, false), -1);
    // The refused attempt just before left no gap, so the entry gets the next free index once the
    // filter lets it in.
    EXPECT_EQ(rows.InsertFileRow(&b, true), 1);
    EXPECT_EQ(rows.FindRow(&b), 1);
}

TEST(FileListRows, AHeaderSortsOneWayThenTheOtherKeepingEqualRowsInOrder)
{
    // The vector is filled completely before any address is handed to the rows. Growing it
    // afterwards could move the entries and leave the rows pointing at freed memory.
    std::vector<Entry> entries;
    for (auto [name, size] : {std::pair{"c", 30}, {"a", 10}, {"b", 30}, {"d", 20}})
        entries.push_back(makeEntry([&](Entry &e) { e.m_FileName = name; e.m_Size = size; }));
    pm::FileListRows rows;
    for (Entry &e : entries)
        rows.InsertFileRow(&e, true);
    // Joins the one-letter names from top to bottom, so the order of the rows can be compared as
    // one word.
    const auto names = [&] {
        std::string order;
        for (int i = 0; i < rows.GetCount(); ++i)
            order += rows.GetEntry(i)->m_FileName;
        return order;
    };
    CDVColumnData size;
    size.m_Text = "Size";
    // Sorts by the flag as it stands and only then flips it for the next click. Sizes 10, 20, 30,
    // 30 give a, d, c, b, where c stays before b because it was inserted first.
    rows.SortByColumn(size);
    EXPECT_EQ(names(), "adcb");
    EXPECT_EQ(size.m_SortAsc, 0) << "the next click sorts descending";
    rows.SortByColumn(size);
    // Turning the ascending list upside down would give "bcda". The descending sort has to be
    // stable in its own right, which keeps c ahead of b.
    EXPECT_EQ(names(), "cbda") << "equal sizes keep the order they had";
    EXPECT_EQ(size.m_SortAsc, 1);

    double count = 0;
    double bytes = 0;
    // After the second sort row 0 is c with 30 bytes and row 3 is a with 10. Row 9 does not exist
    // and is left out of both sums, hence 2 files and 40 bytes.
    rows.GetSelectionSize({0, 3, 9}, count, bytes);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bytes, 40);
}

TEST(FileListStatus, TextsOfThePanes)
{
    // The unit is picked from the byte count before rounding. 1048575 is still below one megabyte,
    // so it stays in KB and rounds up to "1024 KB", while one byte more switches to "1.00 MB".
    const struct
    {
        std::string actual;
        std::string expected;
    } rows[] = {
        {pm::statusSizeText(0), "0 bytes"},
        {pm::statusSizeText(1023), "1,023 bytes"},
        {pm::statusSizeText(1024), "1 KB"},
        {pm::statusSizeText(1048575), "1024 KB"},
        {pm::statusSizeText(1048576), "1.00 MB"},
        {pm::statusSizeText(5.5 * 1048576), "5.50 MB"},
        {pm::projectStatusText(0, 0, 0), "Project: 0 Files (0 bytes), 0 Folders"},
        {pm::projectStatusText(1234, 2048, 2), "Project: 1,234 Files (2 KB), 2 Folders"},
        {pm::selectionStatusText(2, 1000), "2 Selected (1,000 bytes)"},
        {pm::itemsStatusText(12, false), "12 Items"},
        {pm::itemsStatusText(3, true), "3 Items (Filtered)"},
        {pm::addingToFileListText("C:\\a.txt"), "Adding to file list: C:\\a.txt"},
        {pm::refreshingFileText(false, 1, 3), "Refreshing Archive file 1 of 3..."},
        {pm::refreshingFileText(true, 3, 3), "Refreshing CD-ROM file 3 of 3..."},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.actual, row.expected);
}

TEST(FileIconCache, KeysAndWhatIsAskedOnce)
{
    const struct
    {
        const char *path;
        const char *extension;
        bool folder;
        // For a file the key is its extension without leading dots, in the case it was given. For
        // a folder it is the path with exactly one closing backslash, whether the path came with
        // none or several and even if it uses forward slashes.
        const char *key;
    } keys[] = {
        {"/p/a.txt", "txt", false, "txt"},
        {"/p/a.txt", ".txt", false, "txt"},
        {"/p/a..txt", "..TXT", false, "TXT"},
        {"/p/docs", "", true, "/p/docs\\"},
        {"C:\\p\\docs\\\\", "", true, "C:\\p\\docs\\"},
    };
    for (const auto &k : keys)
        EXPECT_EQ(CSysListInfoList::KeyOf(k.path, k.extension, k.folder), k.key) << k.path;

    pm::test::TempDir dir;
    // The files have to exist, because a path that is not on the disk is answered with the icon of
    // the fallback file. Their content does not matter here.
    for (const char *name : {"a.txt", "b.TXT", "a.exe", "b.exe", "a.ico", "kernel32.dll"})
        pm::test::writeBytes(dir.file(name), "x");
    // Records every path the cache passes on, in order. The answers count up from 11, so a
    // repeated number means the cache replied from memory and a new one means it asked again.
    std::vector<std::string> asked;
    CSysListInfoList cache([&](const std::string &path, bool) {
        asked.push_back(path);
        return static_cast<int>(asked.size()) + 10;
    });
    // Has to be set before the lookups of absent files below, which are answered through it.
    cache.SetFallbackFile(pm::HostPath::fromNative(dir.file("kernel32.dll")));

    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("a.txt")), "txt", false), 11);
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("b.TXT")), "TXT", false), 11)
        << "one entry for any case";
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("a.exe")), "exe", false), 12);
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("b.exe")), "EXE", false), 13)
        << "programs are asked each time";
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("a.ico")), "ico", false), 14);
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("a.ico")), "ico", false), 15)
        << "icon files too";
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.path()), "", true), 16);
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.path() + "/"), "", true), 16)
        << "a folder is kept by its path";
    // The seventh question goes to kernel32.dll, and its answer is kept under that file's own
    // extension. The next absent file therefore gets 17 again without another question, although
    // its extension is a different one.
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("gone.pdf")), "pdf", false), 17)
        << "a missing file shows the system folder's kernel32.dll";
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative(dir.file("gone.doc")), "doc", false), 17);
    // One question each for a.txt, a.exe, b.exe, the folder and kernel32.dll, and two for a.ico.
    EXPECT_EQ(asked.size(), 7u);
    // Looking up a key ignores case, as the shared icon of "txt" and "TXT" showed.
    EXPECT_TRUE(cache.HasEntry("DLL"));
    EXPECT_FALSE(cache.HasEntry("exe"));
    EXPECT_FALSE(cache.HasEntry("pdf")) << "what was not found is not cached";
}

TEST(FileIconCache, NoFallbackFileAsksForAPlainFileIconOnceWithoutGoingRound)
{
    int queries = 0;
    CSysListInfoList cache([&](const std::string &path, bool) {
        ++queries;
        // Only an empty path gets an icon. Asking about the absent file or the absent fallback
        // would return -1 and also raise the count.
        return path.empty() ? 3 : -1;
    });
    cache.SetFallbackFile(pm::HostPath::fromNative("/no/such/system/kernel32.dll"));
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative("/no/such/file.txt"), "txt", false), 3);
    EXPECT_EQ(cache.GetIconIndex(pm::HostPath::fromNative("/no/such/other.txt"), "txt", false), 3);
    // Two lookups, one question: neither absent path was asked about, and the icon for the empty
    // path was remembered. An absent fallback that fell back on itself would never come to an end.
    EXPECT_EQ(queries, 1);

    // A desktop without any icon at all: index 0.
    CSysListInfoList bare([](const std::string &, bool) { return -1; });
    // The folder exists, so the query is made for it. Its -1 is turned into 0 rather than passed
    // on as an index.
    EXPECT_EQ(bare.GetIconIndex(pm::HostPath::fromNative("/"), "", true), 0);
}

TEST(RowDrop, WhereADraggedRowLands)
{
    // The move is an insertion followed by a deletion, both given as row numbers to use in that
    // order.
    const struct
    {
        int drag, hit, count;
        // removedFrom already counts the inserted row: dragging 3 to 0 inserts at 0, which pushes
        // the old row to 4. A row dragged down ends one above its insertion point once the old row
        // is gone, as 0 to 3 ends at 2. Dropping onto the next row inserts behind it, at 3 for 1
        // onto 2, because inserting at 2 and deleting 1 would change nothing.
        int insertedAt, removedFrom, finalRow;
        const char *why;
    } rows[] = {
        {1, 2, 5, 3, 1, 2, "onto the row below: one place down"},
        {1, 1, 5, 1, 2, 1, "onto itself: the order stays"},
        {1, -1, 5, 5, 1, 4, "below the last row: to the end"},
        {3, 0, 5, 0, 4, 0, "up to the top"},
        {0, 3, 5, 3, 0, 2, "down over two rows"},
        {4, 9, 5, 5, 4, 4, "past the end counts as the end"},
    };
    for (const auto &r : rows) {
        // A hit of -1 and a hit past the count both mean the end, so with five rows the insertion
        // point is 5 in either case.
        const pm::RowDrop drop = pm::dropRow(r.drag, r.hit, r.count);
        EXPECT_EQ(drop.insertedAt, r.insertedAt) << r.why;
        EXPECT_EQ(drop.removedFrom, r.removedFrom) << r.why;
        EXPECT_EQ(drop.finalRow, r.finalRow) << r.why;
    }
}

TEST(ValidationMessages, OneErrorIsSingularMoreArePlural)
{
    pm::RecordingInteraction ui;
    // Sends message boxes to the recorder for the rest of the test. It has to stand before the
    // first ShowErrors, or the messages would not be recorded.
    pm::ScopedUserInteraction scope(ui);
    CShowValidateMsg none;
    // Without a collected error no message may appear at all, not even an empty one.
    none.ShowErrors();
    EXPECT_TRUE(ui.messages.empty());

    CShowValidateMsg one;
    one.AddError("Destination", "Must not be empty.");
    one.ShowErrors();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Data Validation Error");
    EXPECT_EQ(ui.messages[0].icon, pm::MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].text,
              "The following data validation error occurred:\n\n"
              "Field: Destination\nError: Must not be empty.\n\n");

    // A new object, because errors add up in the one they were given to. Only the text is built
    // here, and the plural in the heading is the point.
    CShowValidateMsg two;
    two.AddError("A", "x");
    two.AddError("B", "y");
    EXPECT_EQ(two.GetMessageText(),
              "The following data validation errors occurred:\n\n"
              "Field: A\nError: x\n\nField: B\nError: y\n\n");
}

} // namespace
