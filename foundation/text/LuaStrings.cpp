/*
 * Converts text to and from the escaped form used inside a Lua string literal. Both functions read
 * the input once from left to right and append to a new string, so a backslash that was just
 * written is never taken for input.
 */
#include "foundation/text/LuaStrings.h"

std::string EscapeLuaString(std::string_view text)
{
    std::string out;
    // The extra eighth is only a guess at the number of escapes; the string grows if there are
    // more.
    out.reserve(text.size() + text.size() / 8 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\r':
            // A Lua string may hold no raw line end, so a CR without its LF
            // is escaped too; the pair stays one escape pair.
            out += "\\r";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += "\\n";
                // Skips the LF just written, which the loop would otherwise escape a second time.
                ++i;
            }
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string UnescapeLuaString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char plain = 0;
        switch (text[i + 1]) {
        case '\\':
            plain = '\\';
            break;
        case '"':
            plain = '"';
            break;
        case '\'':
            plain = '\'';
            break;
        case 'r':
            plain = '\r';
            break;
        case 'n':
            plain = '\n';
            break;
        case 't':
            plain = '\t';
            break;
        case 'a':
            plain = '\a';
            break;
        case 'b':
            plain = '\b';
            break;
        default:
            // Keeps the backslash and leaves the next character to the following round, which
            // copies it as it is.
            out += c;
            continue;
        }
        out += plain;
        // Steps over the escaped character so it cannot start another escape: two backslashes and
        // an "n" give one backslash and "n", not a line feed.
        ++i;
    }
    return out;
}
