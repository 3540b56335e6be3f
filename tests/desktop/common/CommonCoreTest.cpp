/*
 * Checks the window-free helpers behind the file dialogs, window placement, file references and
 * text printing. Most tests are tables: a row holds the input, the expected result and a reason,
 * and a loop prints that reason when the row fails. Small helpers turn results or inputs into a
 * form that is easy to compare, such as one string for a list of filters or a list of setup files
 * built from pairs. The pagination tests supply their own text measurer, so page breaks depend on
 * plain character counts and not on a font or printer.
 */
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/common/core/TextPagination.h"
#include "desktop/common/core/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "description {mask mask};;..." of the choices.
std::string joined(const std::vector<pm::DialogNameFilter> &filters)
{
    std::string text;
    for (const pm::DialogNameFilter &filter : filters) {
        // The separator is put in front of a filter and only once there is text, so the result
        // neither begins nor ends with ";;". An empty list gives an empty string.
        text += (text.empty() ? "" : ";;") + filter.description + " {";
        for (std::size_t i = 0; i < filter.masks.size(); ++i)
            text += (i == 0 ? "" : " ") + filter.masks[i];
        text += "}";
    }
    return text;
}

TEST(FileFilters, ProductFiltersBecomeDialogFilters)
{
    // The product text is a chain of description and mask pairs parted by "|". The suffix comes
    // from the first mask of the first pair: "*.bmp;*.jpg; *.png" gives "bmp", while "*.*",
    // "setup*.exe" and "*.jp?" give an empty one.
    const struct
    {
        const char *product;
        const char *dialog;
        const char *suffix;
        const char *why;
    } cases[] = {
        {"Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||",
         "Project Files (*.pmr) {*.pmr};;All files (*.*) {*.*}", "pmr",
         "descriptions stay as they stand"},
        {"Text Files (*.txt;*.text)|*.txt;*.text|", "Text Files (*.txt;*.text) {*.txt *.text}",
         "txt", "a description that names its masks is not given them again"},
        {"Text|*.txt|", "Text {*.txt}", "txt", "a bare description"},
        {"Images|*.bmp;*.jpg; *.png|", "Images {*.bmp *.jpg *.png}", "bmp",
         "masks of one pair are separated by \";\", blanks around them go"},
        {"Images (bmp, jpg)|*.bmp;*.jpg|", "Images (bmp, jpg) {*.bmp *.jpg}", "bmp",
         "brackets that are no mask list stay in the description"},
        {"\t\tExecutable Files (.exe;.dll)|*.exe;*.dll|\t\t|",
         "Executable Files (.exe;.dll) {*.exe *.dll}", "exe",
         "tabs that line pairs up are no description"},
        {"Any|*.*||", "Any {*.*}", "", "no single extension: no suffix"},
        {"Setup|setup*.exe|", "Setup {setup*.exe}", "", "a mask with a name part gives no suffix"},
        {"Pictures|*.jp?|", "Pictures {*.jp?}", "", "a wildcard extension gives no suffix"},
        {"|*.ini|", "", "", "an empty description ends the list"},
        {"Nothing||", "Nothing {*}", "", "no mask: every file"},
        {"Project (*.pmr)|*.pmr||Ignored|*.x|", "Project (*.pmr) {*.pmr}", "pmr",
         "\"||\" ends the list"},
        {"", "", "", "no filter"},
    };
    for (const auto &c : cases) {
        // The masks are compared apart from the description, so a mask that was lost and one that
        // was left in the description both show up.
        EXPECT_EQ(joined(pm::toDialogNameFilters(c.product)), c.dialog) << c.why;
        EXPECT_EQ(pm::defaultSuffixOf(c.product), c.suffix) << c.why;
    }
}

TEST(FileFilters, AWindowsTextShowsAsWrittenAndListsItsLastBrackets)
{
    const struct
    {
        const char *text;
        const char *choice;
        const char *why;
    } cases[] = {
        {"All Files (*)", "All Files (*) {*}", "one mask"},
        {"Visual Basic Projects (*.vbp *.VBP)", "Visual Basic Projects (*.vbp *.VBP) {*.vbp *.VBP}",
         "masks separated by blanks"},
        {"Text Files (*.txt;*.text)", "Text Files (*.txt;*.text) {*.txt *.text}",
         "or by \";\", as the product writes them"},
        {"Images (bmp) (*.bmp)", "Images (bmp) (*.bmp) {*.bmp}", "the last brackets list"},
        {"*.txt", "*.txt {*.txt}", "a text without brackets is its masks"},
        {"", " {*}", "nothing: every file"},
    };
    for (const auto &c : cases) {
        // The text is kept whole as the description and the masks are read from it a second time.
        // An empty text therefore shows as a blank followed by {*}: no description, but a mask for
        // every file.
        EXPECT_EQ(joined({pm::dialogNameFilterOf(c.text)}), c.choice) << c.why;
    }
}

TEST(WindowPlacement, PlacementNamesAndTheirProfileForm)
{
    // Blanks become underscores; a caption of one word is already a usable name.
    EXPECT_EQ(pm::placementNameFromCaption("Multiple Folder Reference Properties"),
              "Multiple_Folder_Reference_Properties");
    EXPECT_EQ(pm::placementNameFromCaption("Columns"), "Columns");

    // A valid text has exactly four numbers: x, y, width and height. The position may be negative,
    // as on a screen left of the first one, but a width of 0 is refused.
    const struct
    {
        const char *text;
        bool valid;
        pm::ScreenRect rect;
    } cases[] = {
        {"10,20,300,200", true, {10, 20, 300, 200}},
        {"-1280,0,640,480", true, {-1280, 0, 640, 480}},
        {"10,20,0,200", false, {}},
        {"10,20,300", false, {}},
        {"10,20,300,200,5", false, {}},
        {"a,b,c,d", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        const auto parsed = pm::parsePlacement(c.text);
        // Stops the test on a mismatch, because the lines below read the parsed value and must not
        // do so when there is none.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*parsed, c.rect) << c.text;
            // Writing the parsed rectangle gives the same text again, so a placement that is read
            // and saved does not drift.
            EXPECT_EQ(pm::formatPlacement(*parsed), c.text);
        }
    }
}

TEST(WindowPlacement, SheetsStayOnScreen)
{
    // The two screens stand side by side and differ in height: the first covers x from 0 to 1920,
    // the second from 1920 to 3200.
    const pm::ScreenRect left{0, 0, 1920, 1040};
    const pm::ScreenRect right{1920, 0, 1280, 984};
    const std::vector<pm::ScreenRect> both{left, right};
    // A sheet from 1700 to 2100 has 220 units on the first screen and 180 on the second, so it
    // moves left to 1920 - 400 = 1520. From 1900 to 2300 it is 20 against 380, so it moves right
    // to 1920. Off both screens it ends in the first one's lower right corner: 1920 - 400 = 1520
    // and 1040 - 300 = 740.
    const struct
    {
        pm::ScreenRect saved;
        std::vector<pm::ScreenRect> areas;
        pm::ScreenRect expected;
        const char *why;
    } cases[] = {
        {{100, 100, 400, 300}, both, {100, 100, 400, 300}, "on screen: unchanged"},
        {{2000, 50, 400, 300}, both, {2000, 50, 400, 300}, "on the second screen: unchanged"},
        {{1700, 100, 400, 300}, both, {1520, 100, 400, 300}, "across two screens: onto the one with most of it"},
        {{1900, 100, 400, 300}, both, {1920, 100, 400, 300}, "mostly on the second screen: onto it"},
        {{5000, 3000, 400, 300}, both, {1520, 740, 400, 300}, "off every screen: back on the first"},
        {{-500, -20, 400, 300}, both, {0, 0, 400, 300}, "partly above and left"},
        {{100, 100, 2500, 1500}, {left}, {0, 0, 1920, 1040}, "larger than the screen: clipped"},
        {{100, 100, 400, 300}, {}, {100, 100, 400, 300}, "no screens known"},
        {{2147483000, 2147483000, 2147483647, 2147483647}, both, {0, 0, 1920, 1040},
         "a profile's placement at the end of the numbers: no overflow, back on the first"},
        {{-2147483647, -2147483647, 2147483647, 2147483647}, both, {0, 0, 1920, 1040},
         "one that spans every screen: onto the first"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm::keptOnScreen(c.saved, c.areas), c.expected) << c.why;

    // Half of the space left over goes on either side: (800 - 400) / 2 = 200 and (600 - 300) / 2 =
    // 150.
    EXPECT_EQ(pm::centredPlacement(400, 300, {0, 0, 800, 600}), (pm::ScreenRect{200, 150, 400, 300}));
    // A window wider than the area is cut to its 800 units first, which leaves no space at the
    // sides, so x is the area's own left edge, 100.
    EXPECT_EQ(pm::centredPlacement(1000, 300, {100, 0, 800, 600}), (pm::ScreenRect{100, 150, 800, 300}));
}

// Builds a file list from pairs of destination and name. The list owns its entries, so it is
// returned by move and the caller keeps it alive while using it.
CSetupFileDataList filesAt(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    CSetupFileDataList files;
    for (const auto &[dest, name] : entries) {
        files.push_back(std::make_unique<CSetupFileData>());
        files.back()->m_Dest = dest;
        files.back()->m_FileName = name;
    }
    return files;
}

TEST(FileReferences, EachFileOnceWhereItIsAtInstallTime)
{
    const CSetupFileDataList files = filesAt({{"%AppFolder%", "app.exe"},
                                              {"%AppFolder%\\Docs", "read me.txt"},
                                              {"%AppFolder%", "app.exe"},
                                              {"%SystemFolder%", "App.exe"}});
    // Four entries give three lines. The second app.exe has the same folder and name as the first
    // and is dropped; the App.exe of the system folder stays, because its folder differs.
    EXPECT_EQ(pm::fileReferences(files),
              (std::vector<std::string>{"%AppFolder%\\app.exe", "%AppFolder%\\Docs\\read me.txt",
                                        "%SystemFolder%\\App.exe"}))
        << "list order; two entries of one destination and name give one line";

    struct Row
    {
        const char *source;
        const char *reference;
        const char *why;
    };
    const Row rows[] = {
        {"C:\\files\\setup.ini", "%TempLaunchFolder%\\setup.ini", "the name after the last backslash"},
        {"setup.ini", "setup.ini", "a bare name stays as it is"},
        {"/home/me/files/setup.ini", "%TempLaunchFolder%\\setup.ini", "a native host path"},
        {"\\\\server\\share\\x.dll", "%TempLaunchFolder%\\x.dll", "a network path"},
    };
    CPrimerFileList primers;
    for (const Row &row : rows) {
        // The loop checks a single reference and also collects the primer files, so the checks
        // after it work on all four rows together.
        EXPECT_EQ(pm::primerFileReference(row.source), row.reference) << row.why;
        primers.push_back(std::make_unique<CPrimerFile>());
        primers.back()->m_SourcePath = row.source;
    }
    // The first and third rows both become %TempLaunchFolder%\setup.ini. The bare setup.ini stays
    // a line of its own and x.dll is the third.
    EXPECT_EQ(pm::fileReferences(primers).size(), 3u) << "the two setup.ini give one line";
    // The search compares source paths and not the references made from them; here the folder and
    // the name both differ in case from the stored path.
    EXPECT_TRUE(pm::hasPrimerFile(primers, "c:\\FILES\\Setup.INI")) << "case ignored";
    EXPECT_FALSE(pm::hasPrimerFile(primers, "C:\\files\\other.ini"));
}

TEST(FileReferences, FilterMasksMatchTheFileNameOnly)
{
    // The fifth reference has ".exe" in its folder but not in its name, so a mask applied to the
    // whole text would be noticed. The last one has no folder at all.
    const std::vector<std::string> references{"%AppFolder%\\app.EXE", "%AppFolder%\\app.ico",
                                              "%AppFolder%\\lib.dll", "%AppFolder%\\read.txt",
                                              "%AppFolder%.exe\\notes", "bare.dll"};
    struct Row
    {
        const char *filter;
        std::vector<std::string> kept;
        const char *why;
    };
    const Row rows[] = {
        {"*.ico|*.exe|*.dll",
         {"%AppFolder%\\app.EXE", "%AppFolder%\\app.ico", "%AppFolder%\\lib.dll", "bare.dll"},
         "any mask, case ignored, the folder not looked at"},
        {"*.*", references, "the default filter lists every file"},
        {"", {}, "an empty filter lists nothing"},
        {"||", {}, "empty masks are dropped"},
        {"[a-l]*.?ll", {"%AppFolder%\\lib.dll", "bare.dll"}, "bracketed sets and ?"},
    };
    // The row for "*.*" expects even the name "notes", which has no dot, so that mask means every
    // file and not every name with an extension. The kept references stay in list order, not in
    // the order of the masks.
    for (const Row &row : rows)
        EXPECT_EQ(pm::filterFileReferences(references, row.filter), row.kept) << row.why;
}

// A page of a printer with fixed-width characters: `columns` characters a line,
// lines of 10 units; a line breaks after a blank that ends a word when the next
// word does not fit, or inside a word longer than the line.
pm::TextMeasurer gridMeasurer(std::size_t columns)
{
    // The width is captured by value, because the measurer is used after this function has
    // returned.
    return [columns](std::string_view text) {
        int lines = 1;
        std::size_t column = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            // A line break opens the next line at once, even when no text follows it. That is why
            // "one", "two" and a trailing break already measure 30 units.
            if (text[at] == '\n') {
                ++lines;
                column = 0;
                ++at;
                continue;
            }
            std::size_t end = text.find_first_of(" \n", at);
            if (end == std::string_view::npos)
                end = text.size();
            // The blank after a word takes up a column but is left out of the test whether the
            // word fits. With 10 columns "aaaa bbbb " fills one line: 5 + 4 is within 10, and the
            // blank then brings the column to 10.
            std::size_t word = end - at + (end < text.size() && text[end] == ' ' ? 1 : 0);
            if (column > 0 && column + (end - at) > columns) {
                ++lines;
                column = 0;
            }
            // A word longer than a line fills whole lines and leaves its rest on the last: 26
            // letters in 10 columns add two lines and leave 6 letters.
            while (word > columns) {
                ++lines;
                word -= columns;
            }
            column += word;
            at = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
        }
        return lines * 10;
    };
}

TEST(TextPagination, EveryCharacterLandsOnOnePage)
{
    struct Row
    {
        std::string text;
        std::size_t columns;
        int bottom;
        std::vector<std::string> pages;
        const char *why;
    };
    // A bottom of 25 holds two lines of 10 units, since a third would reach 30. In the alphabet
    // row 20 letters measure 20 and the 21st makes it 30, so the page ends after "t".
    const Row rows[] = {
        {"", 10, 25, {}, "an empty text prints no page"},
        {"short", 10, 25, {"short"}, "one page takes it all"},
        {"aaaa bbbb cccc dddd eeee", 10, 25, {"aaaa bbbb cccc dddd ", "eeee"},
         "two lines a page; the next page begins with the first character that did not fit"},
        {"abcdefghijklmnopqrstuvwxyz", 10, 25, {"abcdefghijklmnopqrst", "uvwxyz"},
         "a break inside a word: the rest of the word begins the next page"},
        {"one\ntwo\nthree\nfour\nfive", 10, 25, {"one\ntwo", "\nthree", "\nfour", "\nfive"},
         "a line break that would open a third line goes to the next page"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 1, 15, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
         "never half a character"},
        {"xyz", 10, 5, {"x", "y", "z"}, "a page too small still takes one character"},
    };
    for (const Row &row : rows) {
        const auto pages = pm::paginateText(row.text, row.bottom, gridMeasurer(row.columns));
        std::vector<std::string> texts(pages.begin(), pages.end());
        EXPECT_EQ(texts, row.pages) << row.why;
        std::string joined;
        for (const auto &page : pages)
            joined += page;
        // Joining the pages must give the input back, including blanks and line breaks at the page
        // ends.
        EXPECT_EQ(joined, row.text) << "no character lost or repeated: " << row.why;
    }
    // Damaged bytes never stop the pages from moving on.
    const std::string damaged = "\x80\x80" "ab\xC3";
    std::string joined;
    // The bytes begin with two that only continue a character and end with one that lacks its
    // continuation. A bottom of 5 is below one line, so no piece fits and each page has to move on
    // by itself.
    for (const auto &page : pm::paginateText(damaged, 5, gridMeasurer(1)))
        joined += page;
    EXPECT_EQ(joined, damaged);
}

} // namespace
