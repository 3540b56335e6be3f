/*
 * Checks the pair of functions that turn text into the inside of a Lua string literal and back.
 * Fixed rows pin the exact escapes in each direction, and a wider set of generated texts checks
 * that unescaping undoes escaping. The escaped form must hold no raw CR or LF, since either would
 * break a quoted Lua string across lines.
 */
#include "foundation/text/LuaStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LuaStrings, EscapeLuaStringRows)
{
    struct Row
    {
        const char *why;
        std::string text;
        std::string escaped;
    };
    // CR and LF are escaped one by one, so a pair becomes two escapes and the kind of line end
    // survives the way back. Rows with a NUL give the length explicitly, because the string would
    // otherwise end at that byte.
    const Row rows[] = {
        {"plain text stays", "Next >", "Next >"},
        {"empty stays empty", "", ""},
        {"backslash doubled", "C:\\Temp", "C:\\\\Temp"},
        {"double quote", "say \"hi\"", "say \\\"hi\\\""},
        {"single quote", "it's", "it\\'s"},
        {"backslash before a quote: three backslashes and the quote", "\\\"", "\\\\\\\""},
        {"CR LF pair", "a\r\nb", "a\\r\\nb"},
        {"lone CR", "a\rb", "a\\rb"},
        {"lone LF", "a\nb", "a\\nb"},
        {"LF CR is two line ends", "a\n\rb", "a\\n\\rb"},
        {"CR CR LF", "\r\r\n", "\\r\\r\\n"},
        {"tab, bell and backspace", "\t\a\b", "\\t\\a\\b"},
        {"other control characters and UTF-8 stay", std::string("\x01\xC3\xA4", 3),
         std::string("\x01\xC3\xA4", 3)},
        {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(EscapeLuaString(row.text), row.escaped) << row.why;
}

TEST(LuaStrings, EscapedTextHoldsNoRawLineEnd)
{
    const std::string text = "one\rtwo\nthree\r\nfour\n\r";
    const std::string escaped = EscapeLuaString(text);
    EXPECT_EQ(escaped.find('\r'), std::string::npos);
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    EXPECT_EQ(escaped, "one\\rtwo\\nthree\\r\\nfour\\n\\r");
}

TEST(LuaStrings, UnescapeLuaStringRows)
{
    struct Row
    {
        const char *why;
        std::string escaped;
        std::string text;
    };
    // Unescaping must consume a doubled backslash as one unit. In C:\\temp the pair yields one
    // backslash and the t after it is plain text; replacing escape by escape over the whole text
    // could find \t there and make a tab.
    const Row rows[] = {
        {"one pass from the left: a doubled backslash before t stays a backslash", "C:\\\\temp", "C:\\temp"},
        {"every escape of EscapeLuaString", "\\\\\\\"\\'\\r\\n\\t\\a\\b", "\\\"'\r\n\t\a\b"},
        {"three backslashes and a quote", "\\\\\\\"", "\\\""},
        {"an escape it never writes stays", "\\x41\\0", "\\x41\\0"},
        {"a backslash at the end stays", "end\\", "end\\"},
        {"raw line ends and other bytes stay", std::string("a\r\nb\x01\0", 6), std::string("a\r\nb\x01\0", 6)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(UnescapeLuaString(row.escaped), row.text) << row.why;
}

TEST(LuaStrings, EscapeRoundTripsEveryControlCharacter)
{
    std::vector<std::string> texts;
    for (int c = 0; c < 0x20; ++c) {
        const std::string one(1, static_cast<char>(c));
        texts.push_back(one);
        // A backslash on either side of the control character checks that its own escape does not
        // merge with the neighbouring one.
        texts.push_back("\\" + one);
        texts.push_back(one + "\\");
        texts.push_back("a" + one + "\r\n" + one + "'\"z");
    }
    texts.push_back("\x7F");
    // Text that already looks escaped must have its backslashes doubled again, or unescaping would
    // turn the sequences into real line ends.
    texts.push_back("\\\\r\\n already escaped");
    texts.push_back("\r\r\n\n\r");
    std::string all;
    for (int c = 0; c < 0x80; ++c)
        all += static_cast<char>(c);
    // The whole ASCII range in one text is followed by multi-byte UTF-8 letters, whose bytes must
    // pass through unchanged.
    texts.push_back(all + "Größe");
    for (const std::string &text : texts) {
        const std::string escaped = EscapeLuaString(text);
        EXPECT_EQ(UnescapeLuaString(escaped), text) << escaped;
        // The reverse direction holds for text that the escaper wrote; an unknown escape such as
        // \x41 would come back with its backslash doubled.
        EXPECT_EQ(EscapeLuaString(UnescapeLuaString(escaped)), escaped) << escaped;
    }
}
