// The property grid's value texts without a window: colours, fonts, whole
// numbers, the two dialog buttons of a text item and the in-place editor's
// commands.

#include "desktop/common/core/grid/PropertyGridText.h"

#include "foundation/records/BWFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The text puts red first while the value keeps red in its low byte, so the parser has to swap the
// outer bytes: "#ff8000" reads as 0xFF8000 and comes out as 0x000080FF. Short input is read as a
// plain hex number, not padded on the right, which is why "12" before the "g" lands in the blue
// byte.
TEST(PropertyGridText, ColoursReadAndShowAsRrGgBb)
{
    const struct
    {
        const char *typed;
        std::uint32_t color;
        const char *why;
    } cases[] = {
        {"#ff8000", 0x000080FF, "lower-case digits after the hash"},
        {"ff8000", 0x000080FF, "no hash"},
        {"# FF8000  ", 0x000080FF, "a blank after the hash, blanks after the digits"},
        {" #FF8000\t", 0x000080FF, "a blank before the hash, a tab at the end"},
        {"zz", 0, "no hex digit: black"},
        {"", 0, "nothing typed: black"},
        {"#12g456", 0x00120000, "reading stops at the first other character: 0x12 is blue"},
        {"#0000FF", 0x00FF0000, "blue is the high byte of a Windows colour value"},
        {"#FFFFFFFFFF", 0x00FFFFFF, "too many digits stop at the 32-bit end: white"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pm::parseGridColor(c.typed), c.color) << c.why;
        // Formatting both sides shows that whatever was typed settles to one normal spelling, with
        // a hash and six upper-case digits.
        EXPECT_EQ(pm::formatGridColor(pm::parseGridColor(c.typed)),
                  pm::formatGridColor(c.color))
            << c.why;
    }
    EXPECT_EQ(pm::formatGridColor(255), "#FF0000") << "Windows colour value 255 is red";
    EXPECT_EQ(pm::formatGridColor(pm::parseGridColor("# FF8000  ")), "#FF8000");
    // Distinct bytes catch a swapped order that 255 alone would miss: red is 0x56, green 0x34 and
    // blue 0x12, so the text is "#563412".
    EXPECT_EQ(pm::formatGridColor(0x00123456), "#563412");
    EXPECT_EQ(pm::formatGridColor(0xFF000000), "#000000") << "the high byte is not a colour";
}

TEST(PropertyGridText, AFontShowsItsFaceAndPoints)
{
    const struct
    {
        const char *face;
        // Points are the negated height times 72 over the pixels per inch, so a negative height
        // gives positive points. The result is rounded, not cut: -16 at 120 is 9.6 and shows 10,
        // while -11 at 96 is 8.25 and shows 8.
        int height;
        int pixelsPerInch;
        const char *text;
    } cases[] = {
        {"Arial", -16, 96, "Arial; 12pt"},
        {"Arial", 16, 96, "Arial; -12pt"},
        {"Tahoma", -11, 96, "Tahoma; 8pt"},
        {"Verdana", -19, 96, "Verdana; 14pt"},
        {"Arial", -16, 120, "Arial; 10pt"},
        {"", 0, 96, "; 0pt"},
    };
    for (const auto &c : cases) {
        CBWFont font;
        font.m_faceName = c.face;
        font.m_height = c.height;
        EXPECT_EQ(pm::fontValueText(font, c.pixelsPerInch), c.text) << c.height;
    }
    // This also pins the defaults of CBWFont, a face of Arial and a height that comes to 12 points
    // at 96 dpi.
    EXPECT_EQ(pm::fontValueText(CBWFont()), "Arial; 12pt") << "96 dpi by default";
}

// A limit of 0 counts as a real limit as long as the other one is not 0; only the pair 0 and 0
// switches the limits off. Even then the result is held to the 32-bit range, since the value comes
// in as 64 bits and must not wrap when narrowed.
TEST(PropertyGridText, NumbersClampUnlessBothLimitsAreZero)
{
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const struct
    {
        std::int64_t value;
        std::int32_t minimum, maximum, result;
        const char *why;
    } cases[] = {
        {500, 0, 100, 100, "above the maximum"},
        {-5, 0, 100, 0, "below a minimum of 0"},
        {50, 0, 100, 50, "inside"},
        {500, 0, 0, 500, "both limits 0: no limits"},
        {-500, 0, 0, -500, "both limits 0: no lower limit either"},
        {-3, -10, -1, -3, "negative limits"},
        {0, -10, -1, -1, "0 is moved below a negative maximum"},
        {0, 5, 10, 5, "0 is moved above a positive minimum"},
        {std::int64_t(highest) + 1, 0, 0, highest, "beyond the 32-bit range"},
        {std::int64_t(lowest) - 1, 0, 0, lowest, "below the 32-bit range"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm::clampGridNumber(c.value, c.minimum, c.maximum), c.result) << c.why;

    const struct
    {
        const char *typed;
        // Parsing takes leading blanks, a sign and then digits, and stops at the first other
        // character, so "12px" is 12 and text without digits is 0. Numbers too large for 32 bits
        // already stop at the limits here, before any clamping.
        std::int64_t number;
    } typed[] = {{"42", 42},        {"  -17", -17},  {"+8", 8},
                 {"12px", 12},      {"abc", 0},      {"", 0},
                 {"99999999999", highest}, {"-99999999999", std::int64_t(lowest)}};
    for (const auto &t : typed)
        EXPECT_EQ(pm::parseGridNumber(t.typed), t.number) << t.typed;
    EXPECT_EQ(pm::formatGridNumber(-7), "-7");
    // Parsing and clamping are chained here: the lowest 32-bit value must survive the clamp with
    // no limits set.
    EXPECT_EQ(pm::clampGridNumber(pm::parseGridNumber("-99999999999"), 0, 0), lowest);
}

// The expected strings are escaped twice, once for C++ and once for Lua. One backslash in the path
// becomes two in the item's value, and both kinds of quote get a backslash, so that the path stays
// inside the Lua string literal.
TEST(PropertyGridText, TheFileReferenceButtonMakesAnExpandCall)
{
    EXPECT_EQ(pm::fileReferenceValue("%AppFolder%\\a.txt"),
              "SessionVar.Expand(\"%AppFolder%\\\\a.txt\")");
    EXPECT_EQ(pm::fileReferenceValue("%TempLaunchFolder%\\it's \"x\".ini"),
              "SessionVar.Expand(\"%TempLaunchFolder%\\\\it\\'s \\\"x\\\".ini\")");
    EXPECT_EQ(pm::fileReferenceValue(""), "SessionVar.Expand(\"\")");
}

// Opening strips at most one quote from each end and turns escapes into characters; closing
// escapes the text again and always adds both quotes. A value that opened with just one outer
// quote therefore does not come back as it was, and the round trips below use fully quoted values.
TEST(PropertyGridText, TheMultiLineButtonOpensUnescapedAndGivesAQuotedString)
{
    const struct
    {
        const char *value;
        // With this false the text goes to the editor untouched, with neither quotes stripped nor
        // escapes resolved.
        bool luaText;
        const char *editor;
        const char *why;
    } opening[] = {
        {"\"one\\r\\ntwo\"", true, "one\ntwo", "a quoted string with CR LF between two lines"},
        {"\"", true, "\"", "a single double quote is too short to strip"},
        {"\"\"", true, "", "two quotes leave nothing"},
        {"\"open", true, "open", "a leading quote alone goes"},
        {"close\"", true, "close", "a trailing quote alone goes"},
        {"\"C:\\\\temp\\\\a.txt\"", true, "C:\\temp\\a.txt", "doubled backslashes unescaped"},
        {"\"say \\\"hi\\\"\"", true, "say \"hi\"", "escaped quotes inside stay"},
        {"\"tab\\there\"", true, "tab\there", "a tab"},
        {"C:\\\\temp", false, "C:\\\\temp", "without Lua text the value stands"},
    };
    for (const auto &o : opening)
        EXPECT_EQ(pm::multiLineEditorText(o.value, o.luaText), o.editor) << o.why;

    const struct
    {
        // LF and CR LF must give the same value. If LF were replaced without regard to a CR before
        // it, the second case would end up with two \r in a row.
        const char *editor;
        const char *value;
        const char *why;
    } closing[] = {
        {"one\ntwo", "\"one\\r\\ntwo\"", "a line break becomes \\r\\n"},
        {"one\r\ntwo", "\"one\\r\\ntwo\"", "CR LF as well"},
        {"C:\\temp", "\"C:\\\\temp\"", "a backslash is doubled"},
        {"say \"hi\" it's", "\"say \\\"hi\\\" it\\'s\"", "both quotes are escaped"},
        {"", "\"\"", "an empty text is an empty string"},
        {"a\tb\a\b", "\"a\\tb\\a\\b\"", "tab, bell, backspace"},
    };
    for (const auto &c : closing)
        EXPECT_EQ(pm::multiLineItemValue(c.editor), c.value) << c.why;

    // Round trips: what opens comes back unchanged on OK.
    for (const char *value : {"\"one\\r\\ntwo\"", "\"C:\\\\x\\\\y\"", "\"\\\"quoted\\\"\""})
        EXPECT_EQ(pm::multiLineItemValue(pm::multiLineEditorText(value, true)), value);
}

// Unlike the values of the two buttons, the inserted text gets no quotes and no call around it;
// just the special characters change.
TEST(PropertyGridText, InsertedTextIsEscapedOnlyForLuaText)
{
    EXPECT_EQ(pm::insertedGridText("%AppFolder%\\a.txt", false), "%AppFolder%\\a.txt");
    EXPECT_EQ(pm::insertedGridText("%AppFolder%\\a.txt", true), "%AppFolder%\\\\a.txt");
    EXPECT_EQ(pm::insertedGridText("it's", true), "it\\'s");
}

TEST(PropertyGridText, KeysAndTheInsertMenuFollowTheSwitches)
{
    using C = pm::InplaceEditCommand;
    pm::InplaceEditSwitches on;
    pm::InplaceEditSwitches off;
    // The three insert switches are on by default, as the first table column relies on. They are
    // cleared by name here, and whatever else the struct holds keeps its default.
    off.insertVariable = off.insertFilePath = off.insertFolderPath = false;
    const struct
    {
        char key;
        C whenOn, whenOff;
    } keys[] = {
        {'C', C::Copy, C::Copy},
        {'X', C::Cut, C::Cut},
        {'V', C::Paste, C::Paste},
        {'A', C::SelectAll, C::SelectAll},
        {'B', C::InsertVariable, C::None},
        {'D', C::InsertFolderPath, C::None},
        {'I', C::InsertFilePath, C::None},
        {'F', C::None, C::None},
        {'R', C::None, C::None},
    };
    for (const auto &k : keys) {
        EXPECT_EQ(pm::inplaceEditCommandOfKey(k.key, on), k.whenOn) << k.key;
        EXPECT_EQ(pm::inplaceEditCommandOfKey(k.key, off), k.whenOff) << k.key;
    }
    EXPECT_TRUE(pm::inplaceEditHasInsertMenu(on));
    EXPECT_FALSE(pm::inplaceEditHasInsertMenu(off))
        << "the file-reference switch alone keeps no submenu";
    // One insert switch is enough to bring the submenu back.
    off.insertFolderPath = true;
    EXPECT_TRUE(pm::inplaceEditHasInsertMenu(off));
}

} // namespace
