/*
 * Finds the words in UTF-8 text, tests and changes their case, converts them to and from a
 * dictionary's encoding, and measures how far two words are apart. Text is decoded one character
 * at a time, while the offsets handed out count bytes. Character classes come from small range
 * tests, with case known only for ASCII and Latin-1, so the results do not depend on the locale.
 * No state is kept between calls.
 */
#include "scripting/spelling/SpellingText.h"

#include "foundation/text/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace pm {

namespace {

bool isLetter(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
        return true;
    // Digits also end up here; isWordChar() lets them in separately.
    if (c < 0xC0)
        return false; // controls, Latin-1 punctuation
    if (c == 0xD7 || c == 0xF7)
        return false; // multiplication and division signs
    if (c >= 0x2000 && c <= 0x2BFF)
        return false; // punctuation, symbols, arrows, dingbats
    if (c >= 0x3000 && c <= 0x303F)
        return false; // CJK punctuation
    if (c == 0xFFFD || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF)
        return false;
    // Whatever was not ruled out counts as a letter, so Greek, Cyrillic or Chinese text and
    // combining accents stay inside words without a table.
    return true;
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
bool isWordChar(char32_t c)
{
    return isLetter(c) || isDigit(c);
}
bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == 0x2019;
}
bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xA0;
}
bool endsSentence(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?';
}

bool isLower(char32_t c)
{
    // 0xDF and 0xFF are lower-case but have no capital within Latin-1, which is why toUpper()
    // starts at 0xE0, stops at 0xFE and leaves these two alone.
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}
bool isUpper(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

char32_t toLower(char32_t c)
{
    // Capitals lie 0x20 below their small letters: 0xC9 becomes 0xE9. 0xD7 is left out because it
    // would turn into the division sign 0xF7.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c;
}

char32_t toUpper(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    return c;
}

bool looksLikeAddress(std::string_view piece)
{
    if (piece.find("://") != std::string_view::npos)
        return true;
    if (piece.size() > 4 && (piece.substr(0, 4) == "www." || piece.substr(0, 4) == "WWW."))
        return true;
    const std::size_t at = piece.find('@');
    if (at != std::string_view::npos && at > 0 && piece.find('.', at) != std::string_view::npos)
        return true;
    if (piece.find('\\') != std::string_view::npos)
        return true;
    // A path: a slash with something on both sides, or one that starts the piece.
    const std::size_t slash = piece.find('/');
    // A lone "/" is no address, but "and/or" is taken as one and skipped whole.
    if (slash != std::string_view::npos && piece.size() > 1)
        return true;
    // A drive letter and colon with at least one more byte, as in "C:x".
    return piece.size() > 2 && piece[1] == ':' &&
           ((piece[0] >= 'A' && piece[0] <= 'Z') || (piece[0] >= 'a' && piece[0] <= 'z'));
}

std::optional<std::string> convert(std::string_view bytes, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Four output bytes for each input byte, plus a little: 3 bytes get a buffer of 20. Should
    // that not do, iconv fails and the caller gets nothing rather than a cut word.
    std::string out(bytes.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // The descriptor is closed before this test, so the failure path releases it too.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // Cuts the unused tail: with 20 bytes of room and 17 left, 3 remain.
    out.resize(out.size() - outLeft);
    return out;
}

bool isUtf8Name(const std::string &encoding)
{
    std::string upper;
    for (char c : encoding)
        if (c != '-' && c != '_')
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    // An encoding without a name is treated as UTF-8, and "utf-8", "UTF8" and "utf_8" all match.
    return upper.empty() || upper == "UTF8";
}

// Hunspell's names ("ISO8859-1", "microsoft-cp1251") as iconv knows them.
std::string iconvName(const std::string &encoding)
{
    // "ISO8859-1" keeps its "-1" and becomes "ISO-8859-1"; below, "microsoft-cp1251" becomes
    // "CP1251".
    if (encoding.rfind("ISO8859", 0) == 0)
        return "ISO-8859" + encoding.substr(7);
    if (encoding.rfind("microsoft-cp", 0) == 0)
        return "CP" + encoding.substr(12);
    return encoding;
}

} // namespace

std::vector<SpellingWord> spellingWords(std::string_view text, bool skipAddresses)
{
    std::vector<SpellingWord> words;
    // Stays set until a word, a number or a skipped address uses it up, so quotes or brackets
    // before the first word do not matter.
    bool sentenceStart = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = decodeUtf8(text, next);
        if (isBlank(c)) {
            pos = next;
            continue;
        }
        // A blank-separated piece.
        std::size_t end = pos;
        // The character at pos is known not to be blank, so end moves at least one character and
        // the outer loop always advances.
        while (end < text.size()) {
            std::size_t after = end;
            if (isBlank(decodeUtf8(text, after)))
                break;
            end = after;
        }
        const std::string_view piece = text.substr(pos, end - pos);
        if (skipAddresses && looksLikeAddress(piece)) {
            sentenceStart = false;
            pos = end;
            continue;
        }
        std::size_t at = pos;
        while (at < end) {
            std::size_t after = at;
            const char32_t ch = decodeUtf8(text, after);
            if (!isWordChar(ch)) {
                if (endsSentence(ch))
                    sentenceStart = true;
                at = after;
                continue;
            }
            const std::size_t start = at;
            bool letters = false;
            std::size_t wordEnd = at;
            while (wordEnd < end) {
                std::size_t step = wordEnd;
                const char32_t w = decodeUtf8(text, step);
                if (isWordChar(w)) {
                    letters = letters || isLetter(w);
                    wordEnd = step;
                    continue;
                }
                // An apostrophe between two word characters belongs to the word.
                if (isApostrophe(w) && step < end) {
                    // Only a look ahead: the apostrophe is taken now, the character after it in
                    // the next round. "don't" is one word, "dogs'" ends at the "s", and "'tis"
                    // starts at the "t".
                    std::size_t peek = step;
                    if (isWordChar(decodeUtf8(text, peek))) {
                        wordEnd = step;
                        continue;
                    }
                }
                break;
            }
            // "2024" is not reported but still clears the sentence flag below, whereas "3rd" has
            // letters and is reported.
            if (letters)
                words.push_back({start, wordEnd - start, sentenceStart});
            sentenceStart = false;
            at = wordEnd;
        }
        pos = end;
    }
    return words;
}

bool hasDigit(std::string_view word)
{
    // Testing bytes is enough, since every byte of a multi-byte UTF-8 character is 0x80 or above.
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isAllUpperCase(std::string_view word)
{
    bool upper = false;
    for (std::size_t pos = 0; pos < word.size();) {
        const char32_t c = decodeUtf8(word, pos);
        if (isLower(c))
            return false;
        upper = upper || isUpper(c);
    }
    // "NATO2" passes; "123" does not, having no upper-case letter.
    return upper;
}

bool startsLowerCase(std::string_view word)
{
    std::size_t pos = 0;
    return !word.empty() && isLower(decodeUtf8(word, pos));
}

std::string lowerCased(std::string_view word)
{
    std::string out;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t start = pos;
        const char32_t c = decodeUtf8(word, pos);
        // The original bytes are copied, so damaged input is not replaced by an encoded U+FFFD.
        if (c == 0xFFFD)
            out.append(word.substr(start, pos - start));
        else
            appendUtf8(out, toLower(c));
    }
    return out;
}

std::string capitalized(std::string_view word)
{
    if (word.empty())
        return {};
    std::size_t pos = 0;
    const char32_t c = decodeUtf8(word, pos);
    if (c == 0xFFFD)
        return std::string(word);
    std::string out;
    appendUtf8(out, toUpper(c));
    out.append(word.substr(pos));
    return out;
}

std::optional<std::string> toDictionaryEncoding(std::string_view utf8, const std::string &encoding)
{
    // Checked before the UTF-8 shortcut, which would otherwise hand damaged bytes straight on.
    if (!isValidUtf8(utf8))
        return std::nullopt;
    if (isUtf8Name(encoding))
        return std::string(utf8);
    return convert(utf8, iconvName(encoding).c_str(), "UTF-8");
}

std::optional<std::string> fromDictionaryEncoding(std::string_view bytes,
                                                  const std::string &encoding)
{
    if (isUtf8Name(encoding)) {
        if (!isValidUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    }
    return convert(bytes, "UTF-8", iconvName(encoding).c_str());
}

int wordDistance(std::string_view a, std::string_view b, int limit)
{
    // Decoded first, so that an accented letter counts as one edit and not as two bytes.
    std::u32string x, y;
    for (std::size_t pos = 0; pos < a.size();)
        x.push_back(toLower(decodeUtf8(a, pos)));
    for (std::size_t pos = 0; pos < b.size();)
        y.push_back(toLower(decodeUtf8(b, pos)));
    // Each edit changes the length by at most one, so the gap is a lower bound: "cat" and
    // "catalog" differ by 4, and with limit 2 the answer is 3 at once.
    const int lengthGap = static_cast<int>(x.size()) - static_cast<int>(y.size());
    if (lengthGap > limit || -lengthGap > limit)
        return limit + 1;
    // One row of the edit table is enough: row[j] is the cost of turning the part of x read so far
    // into the first j characters of y. For "cat" and "cut" it goes from 0 1 2 3 to 1 0 1 2, 2 1 1
    // 2 and 3 2 2 1, so the distance is 1.
    std::vector<int> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        int best = row[0];
        for (std::size_t j = 1; j <= y.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const int above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        // Later rows cannot fall below the smallest value of this one, so the limit can no longer
        // be met.
        if (best > limit)
            return limit + 1;
    }
    return std::min(row[y.size()], limit + 1);
}

} // namespace pm
