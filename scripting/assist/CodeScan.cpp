/*
 * Finds words, call ends and arguments in script text by walking over its bytes, without a parser.
 * The scans that count parentheses or commas call skipStringOrComment at each position they reach
 * and jump to the index it returns, so quoted or commented text never changes their depth.
 * wordRangeAt joins wordStart and wordEnd, while argumentIndex and splitSignature share
 * topLevelCommas. Nothing is kept between calls.
 */
#include "scripting/assist/CodeScan.h"

#include <cstddef>

namespace pm::code {

namespace {

bool isLetterOrUnderscore(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

int len(std::string_view text)
{
    return static_cast<int>(text.size());
}

// The level of a long bracket "[==[" that opens at i (the number of "="),
// or -1 when none opens there.
int longBracketLevel(std::string_view text, int i)
{
    if (i >= len(text) || text[i] != '[')
        return -1;
    int j = i + 1;
    while (j < len(text) && text[j] == '=')
        ++j;
    // For "[==[" at i = 0, j stops at 3, so the level is 3 - 0 - 1 = 2; "[1]" gives -1 because no
    // second "[" follows.
    return j < len(text) && text[j] == '[' ? j - i - 1 : -1;
}

// Past the long bracket of `level` that closes after `from`; the text's end
// when it is not closed.
int pastLongBracket(std::string_view text, int from, int level)
{
    // The closing bracket must carry the same number of "=", so a "]]" inside "[==[ ... ]==]" does
    // not end it.
    const std::string closing = "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
    const std::size_t at = text.find(closing, static_cast<std::size_t>(from));
    return at == std::string_view::npos ? len(text) : static_cast<int>(at + closing.size());
}

} // namespace

// i must be below the text's length. When a string or comment begins at i, the result is greater
// than i, so a caller that jumps there always moves forward.
int skipStringOrComment(std::string_view text, int i)
{
    const int n = len(text);
    const char c = text[i];
    if (c == '"' || c == '\'') {
        int j = i + 1;
        while (j < n) {
            // An escape takes two characters, so an escaped quote does not close the string. A
            // backslash as the last character moves j to n + 1, and the return after the loop
            // still gives n.
            if (text[j] == '\\')
                j += 2;
            else if (text[j] == c)
                return j + 1;
            else if (text[j] == '\n')
                return j;
            else
                ++j;
        }
        return n;
    }
    if (c == '[') {
        const int level = longBracketLevel(text, i);
        return level < 0 ? i : pastLongBracket(text, i + level + 2, level);
    }
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
        const int level = longBracketLevel(text, i + 2);
        if (level >= 0)
            return pastLongBracket(text, i + 2 + level + 2, level);
        // The newline is left for the caller to read; only the comment before it is skipped.
        const std::size_t eol = text.find('\n', static_cast<std::size_t>(i));
        return eol == std::string_view::npos ? n : static_cast<int>(eol);
    }
    return i;
}

namespace {

std::string trimmed(std::string_view text)
{
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return std::string(text.substr(a, b - a));
}

} // namespace

bool isWordChar(unsigned char c)
{
    return isLetterOrUnderscore(c) || (c >= '0' && c <= '9') || c == '.';
}

int wordEnd(std::string_view line, int p)
{
    if (line.empty())
        return 0;
    if (p >= len(line))
        return p;
    // The added blank ends a word that runs to the line's end, at index len(line). With "a.b.c"
    // and p = 0, the second dot ends the word at 3.
    const std::string padded = std::string(line) + ' ';
    int dots = 0;
    for (int i = p + 1; i < len(padded); ++i) {
        const auto c = static_cast<unsigned char>(padded[i]);
        if (c == '.' && ++dots == 2)
            return i;
        if (!isWordChar(c))
            return i;
    }
    return len(line);
}

int wordStart(std::string_view line, int p)
{
    if (p > len(line))
        return -1;
    if (line.empty())
        return 0;
    int start = 0;
    int dots = 0;
    for (int i = p - 1; i >= 0; --i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!isWordChar(c)) {
            start = i + 1;
            break;
        }
        if (c == '.') {
            // From the end of "a.b.c" the dots at 3 and 1 are met, so start becomes 2 and the word
            // is "b.c".
            if ((i > 0 && line[i - 1] == '.') || ++dots == 2) {
                start = i + 1;
                break;
            }
        }
    }
    // Leading digits and dots are dropped, so "12ab" begins at 2. When no letter or "_" is found,
    // start reaches p and the word is empty.
    while (start < p && !isLetterOrUnderscore(static_cast<unsigned char>(line[start])))
        ++start;
    return start;
}

int closingParenthesis(std::string_view line, int p)
{
    int depth = 0;
    // Until a "(" is met, a ")" is ignored. "f(g(1))" with p = 0 goes down to depth 2 and returns
    // 6.
    bool opened = false;
    for (int i = p + 1; i < len(line);) {
        const int past = skipStringOrComment(line, i);
        if (past != i) {
            i = past;
            continue;
        }
        if (line[i] == '(') {
            ++depth;
            opened = true;
        } else if (line[i] == ')' && opened && --depth == 0) {
            return i;
        }
        ++i;
    }
    return len(line);
}

WordRange wordRangeAt(std::string_view line, int caret)
{
    WordRange range;
    if (line.empty() || caret <= 0) {
        range.start = range.end = caret < 0 ? 0 : caret;
        return range;
    }
    // wordEnd does not test the character it starts from, so a caret directly in front of a word
    // takes in that word: "a b" with the caret at 2 gives 2 to 3.
    range.end = wordEnd(line, caret - 1);
    range.start = wordStart(line, caret);
    // A caret past the line's end makes wordStart return -1; the range then becomes empty.
    if (range.start < 0 || range.start > range.end)
        range.start = range.end;
    return range;
}

// Unlike wordStart, this scan has no limit on dots, so "a.b.c" comes back whole. The start column
// is written even when no word is found.
std::string wordBeforeCaret(std::string_view line, int caret, int *wordStartColumn)
{
    int c = (caret > len(line) ? len(line) : caret) - 1;
    if (c >= 0 && line[c] == '(')
        --c;
    while (c >= 0 && line[c] == ' ')
        --c;
    const int end = c + 1;
    while (c >= 0 && isWordChar(static_cast<unsigned char>(line[c])))
        --c;
    if (wordStartColumn)
        *wordStartColumn = c + 1;
    return end > c + 1 ? std::string(line.substr(c + 1, end - c - 1)) : std::string();
}

namespace {

// The commas of one level of a call's arguments from `from` on, strings,
// comments and nested brackets skipped; `close` receives where the ")" that
// ends the level stands (the text's length when it has none).
std::vector<int> topLevelCommas(std::string_view text, int from, int &close)
{
    // For "a, f(b, c), d)" from 0 the result is {1, 10} and close is 13; the comma at 6 lies at
    // depth 1.
    std::vector<int> commas;
    int depth = 0;
    for (int i = from; i < len(text);) {
        const int past = skipStringOrComment(text, i);
        if (past != i) {
            i = past;
            continue;
        }
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ')') {
            // Only ")" ends the level; a "}" or "]" at depth 0 is passed over.
            close = i;
            return commas;
        } else if (c == ',' && depth == 0) {
            commas.push_back(i);
        }
        ++i;
    }
    close = len(text);
    return commas;
}

} // namespace

int argumentIndex(const std::vector<std::string> &lines, int tipColumn)
{
    if (lines.empty())
        return 0;
    // The call's arguments begin behind its "(": the one nearest before the
    // tip's column, else the line's first.
    const std::string &first = lines.front();
    int from = tipColumn;
    std::size_t open = std::string::npos;
    if (tipColumn > 0 && !first.empty())
        open = first.rfind('(', static_cast<std::size_t>(tipColumn - 1));
    if (open == std::string::npos)
        open = first.find('(');
    if (open != std::string::npos)
        from = static_cast<int>(open) + 1;
    std::string text = from < len(first) ? first.substr(static_cast<std::size_t>(from)) : std::string();
    // The newline put between the lines ends a "--" comment on its own line, so commas on the next
    // line still count.
    for (std::size_t l = 1; l < lines.size(); ++l)
        text += '\n' + lines[l];

    int close = 0;
    const std::vector<int> commas = topLevelCommas(text, 0, close);
    // The caret is behind the call's ")".
    if (close < len(text))
        return -1;
    // The commas passed give the argument's index from 0: "f(a, b" has one comma, so the caret is
    // in argument 1.
    return static_cast<int>(commas.size());
}

std::string cutTooltip(std::string_view text)
{
    if (text.size() <= 128)
        return std::string(text);
    return std::string(text.substr(0, 125)) + "...";
}

CaretPosition caretAfterInsert(int line, int column, std::string_view text)
{
    int pieces = 1;
    std::size_t lastStart = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2)) {
        ++pieces;
        lastStart = at + 2;
    }
    CaretPosition caret;
    caret.line = line + pieces - 1;
    caret.column = pieces == 1 ? column + len(text) : len(text) - static_cast<int>(lastStart);
    return caret;
}

SignatureParts splitSignature(std::string_view signature)
{
    SignatureParts parts;
    const std::size_t open = signature.find('(');
    if (open == std::string_view::npos) {
        parts.head = std::string(signature);
        return parts;
    }
    parts.head = std::string(signature.substr(0, open + 1));
    int close = 0;
    int argStart = static_cast<int>(open) + 1;
    // topLevelCommas runs once, before the first pass, so close is already set when the last
    // argument is cut below.
    for (int comma : topLevelCommas(signature, argStart, close)) {
        parts.arguments.push_back(trimmed(signature.substr(argStart, comma - argStart)));
        argStart = comma + 1;
    }
    const std::string last = trimmed(signature.substr(argStart, close - argStart));
    // "f()" gives no arguments, but "f(a,)" gives "a" and an empty one.
    if (!last.empty() || !parts.arguments.empty())
        parts.arguments.push_back(last);
    parts.tail = std::string(signature.substr(close));
    return parts;
}

} // namespace pm::code
