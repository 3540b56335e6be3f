#include "foundation/text/LuaStrings.h"

#include <gtest/gtest.h>

TEST(LuaStrings, EscapeLuaStringRows)
{
    struct Row
    {
        const char *why;
        std::string text;
        std::string escaped;
    };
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
