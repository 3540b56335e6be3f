#pragma once

#include <string>
#include <string_view>

// The Lua syntax check of scripts: the text is compiled with the Lua 5.1
// library and thrown away, never run. The script editor and the build use the
// same check.
namespace pm {

struct LuaSyntaxResult
{
    enum class Verdict {
        Passed,      // the text compiles
        SyntaxError, // it does not; line and message say where and why
        Failed,      // the check itself could not run; message says why
    };

    Verdict verdict = Verdict::Passed;
    // 1-based line the library names; 0 when it names none.
    int line = 0;
    std::string message;
    // The library's own error text, with the chunk's name in front; empty when
    // the library was not asked.
    std::string libraryText;

    bool passed() const { return verdict == Verdict::Passed; }
};

// Compiles the script under the chunk name "Syntax Check". A text that begins
// with the byte 0x1B (a precompiled chunk) is refused as a syntax error on
// line 1 without reaching the library.
LuaSyntaxResult checkLuaSyntax(std::string_view script);
// The same under the given chunk name, which the library's text then names.
LuaSyntaxResult checkLuaSyntax(std::string_view script, const std::string &chunkName);

// Tells the author: a failure in a "Syntax Error" box reading "Line=N: message",
// a success in a "Status" box only when `showSuccess` is set. Gives passed().
bool reportLuaSyntax(const LuaSyntaxResult &result, bool showSuccess);

} // namespace pm

// Splits the library's error text "[string \"Syntax Check\"]:12: message" into
// the line and the message. The chunk name ends at the first "]" followed by
// ":<digits>:" (a name holding "]" still gives its line), else at the first
// "]" with line 0; the message is the rest after that line's ":", leading
// colons and blanks removed. False, leaving both as they were, when the text
// has no "]" or nothing with ":" after it.
bool ParseSyntaxError(std::string_view errorText, int &line, std::string &message);
