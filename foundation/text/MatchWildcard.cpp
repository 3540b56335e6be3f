#include "foundation/text/MatchWildcard.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"

#include <string>
#include <vector>

namespace {

// A byte that is not part of a valid UTF-8 character still has to equal itself
// and nothing else, so it gets a value beyond the Unicode range.
constexpr char32_t kStrayByteBase = 0x110000;

std::vector<char32_t> characters(std::string_view text)
{
    const std::string upper = pm::toUpperCase(text);
    std::vector<char32_t> out;
    out.reserve(upper.size());
    std::size_t pos = 0;
    while (pos < upper.size()) {
        const std::size_t start = pos;
        const char32_t c = pm::decodeUtf8(upper, pos);
        if (c == 0xFFFD && pos - start == 1)
            out.push_back(kStrayByteBase + static_cast<unsigned char>(upper[start]));
        else
            out.push_back(c);
    }
    return out;
}

struct Range
{
    char32_t low;
    char32_t high;
};

struct Element
{
    enum Kind { Literal, AnyOne, AnyRun, Set };
    explicit Element(Kind k) : kind(k) {}

    Kind kind;
    char32_t literal = 0;
    // An unclosed set, which never matches.
    bool broken = false;
    std::vector<Range> ranges;

    bool matches(char32_t c) const
    {
        switch (kind) {
        case Literal:
            return c == literal;
        case AnyOne:
            return true;
        case AnyRun:
            return false;
        case Set:
            if (broken)
                return false;
            for (const Range &r : ranges) {
                if (c >= r.low && c <= r.high)
                    return true;
            }
            return false;
        }
        return false;
    }
};

// Reads the set that starts after "[" at `pos`; leaves `pos` after its "]".
Element parseSet(const std::vector<char32_t> &p, std::size_t &pos)
{
    Element set(Element::Set);
    std::size_t close = pos;
    while (close < p.size() && p[close] != U']')
        ++close;
    if (close == p.size()) {
        // No closing "]": the set never matches, and it takes the rest of the pattern.
        set.broken = true;
        pos = p.size();
        return set;
    }
    std::size_t i = pos;
    const std::size_t first = pos;
    while (i < close) {
        char32_t low = p[i];
        if (low == U'-' && i == first) {
            // "[-x]" is a range from character 0 up to x.
            low = 0;
        } else {
            ++i;
            if (i >= close || p[i] != U'-') {
                set.ranges.push_back({low, low});
                continue;
            }
        }
        ++i; // past the "-"
        if (i >= close)
            break; // "-" right before "]": only the members before it can match
        set.ranges.push_back({low, p[i]});
        ++i;
    }
    pos = close + 1;
    return set;
}

std::vector<Element> compile(const std::vector<char32_t> &p)
{
    std::vector<Element> out;
    std::size_t pos = 0;
    while (pos < p.size()) {
        const char32_t c = p[pos++];
        if (c == U'*') {
            if (out.empty() || out.back().kind != Element::AnyRun)
                out.emplace_back(Element::AnyRun);
        } else if (c == U'?') {
            out.emplace_back(Element::AnyOne);
        } else if (c == U'[') {
            out.push_back(parseSet(p, pos));
        } else {
            Element e(Element::Literal);
            e.literal = c;
            out.push_back(e);
        }
    }
    return out;
}

// Walks name and pattern once; on a mismatch the last "*" takes one more
// character. Each element other than "*" takes exactly one character, so this
// finds a match whenever one exists, without the cost of trying every split.
bool matchElements(const std::vector<char32_t> &name, const std::vector<Element> &pattern)
{
    std::size_t n = 0;
    std::size_t e = 0;
    std::size_t starElement = std::string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (e < pattern.size() && pattern[e].kind == Element::AnyRun) {
            starElement = e++;
            starName = n;
        } else if (e < pattern.size() && pattern[e].matches(name[n])) {
            ++e;
            ++n;
        } else if (starElement != std::string::npos) {
            e = starElement + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (e < pattern.size() && pattern[e].kind == Element::AnyRun)
        ++e;
    return e == pattern.size();
}

} // namespace

bool MatchWildcard(std::string_view name, std::string_view pattern)
{
    const std::vector<char32_t> nameChars = characters(name);
    std::vector<char32_t> patternChars = characters(pattern);
    if (matchElements(nameChars, compile(patternChars)))
        return true;
    const std::size_t size = patternChars.size();
    if (size >= 2 && patternChars[size - 2] == U'.' && patternChars[size - 1] == U'*') {
        patternChars.resize(size - 2);
        return matchElements(nameChars, compile(patternChars));
    }
    return false;
}

std::vector<std::string> MasksWithoutTrailingDotRule(std::string_view mask)
{
    if (mask == "*.*")
        return {"*"};
    if (mask.size() > 2 && mask.substr(mask.size() - 2) == ".*")
        return {std::string(mask), std::string(mask.substr(0, mask.size() - 2))};
    return {std::string(mask)};
}
