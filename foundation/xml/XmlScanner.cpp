/*
 * Splits XML text into tokens, attributes and path steps without copying or changing the text.
 * readToken looks at the characters after a "<" and hands over to one reader per kind of markup,
 * which sets the token's length and, on trouble, a problem label; callers go on at start plus
 * length. AttributeScanner then walks the inside of one tag, and seekAttribute drives it by name.
 * Results are offsets or views into the caller's buffer, which must stay alive and unchanged while
 * they are used.
 */
#include "foundation/xml/XmlScanner.h"

#include "foundation/text/CaseFold.h"

#include <cstring>

namespace pm::xml {

namespace {

constexpr std::size_t npos = std::string::npos;

// Returns an index into the whole text, not one relative to `from`. An empty or reversed range
// gives npos, which keeps the unsigned length below from wrapping.
std::size_t findChar(const char *text, std::size_t from, std::size_t end, char c)
{
    if (from >= end)
        return npos;
    const void *hit = std::memchr(text + from, c, end - from);
    return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - text) : npos;
}

// A terminator such as "-->" is recognised at a ">" whose preceding
// characters complete it; all of it must lie at or after `from`.
std::size_t findTerminator(const char *text, std::size_t from, std::size_t end,
                           std::string_view terminator)
{
    // Number of characters before the ">". The search starts that far in, so the opener's own
    // characters cannot complete the terminator: a comment at 0 has its opener up to 3, and the
    // first ">" considered is at 6.
    const std::size_t lead = terminator.size() - 1;
    std::size_t search = from + lead;
    while (true) {
        const std::size_t gt = findChar(text, search, end, '>');
        if (gt == npos)
            return npos;
        if (std::memcmp(text + gt - lead, terminator.data(), lead) == 0)
            return gt;
        search = gt + 1;
    }
}

// Characters that end a tag name, as a table: the scanner's hottest test.
struct NameEndTable
{
    // Only blanks, "/" and ">" end a name; a "=", a quote or a "<" does not.
    bool ends[256] = {};
    constexpr NameEndTable()
    {
        for (unsigned char c : {' ', '\t', '\n', '\r', '/', '>'})
            ends[c] = true;
    }
};
constexpr NameEndTable kNameEnd;

std::size_t scanName(const char *text, std::size_t i, std::size_t end)
{
    // The cast is needed because bytes of 0x80 and above may be negative as char and would index
    // before the table.
    while (i < end && !kNameEnd.ends[static_cast<unsigned char>(text[i])])
        ++i;
    return i;
}

bool startsStartTag(unsigned char c)
{
    // The last test admits the lowercase letters and everything above them, including all bytes of
    // multi-byte UTF-8 characters. Digits, "-" and "." fail and lead to a malformed token.
    return (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x61;
}

// `last` is the index of the token's final character, hence the added one.
void finish(Token &token, std::size_t last)
{
    token.length = last + 1 - token.start;
}

// The token takes all the rest of the range, so nothing after it is parsed. The label is kept as a
// pointer and must outlive the token; callers pass string literals.
void unterminated(Token &token, const char *label, std::size_t end)
{
    token.problem = label;
    token.unterminated = true;
    token.length = end - token.start;
}

// An error token ends at the next ">" (included) or before the next "<".
void readMalformed(const char *text, std::size_t pos, std::size_t end, Token &token,
                   const char *problem)
{
    token.type = TokenMalformed;
    token.problem = problem;
    // Starting behind the first character keeps the token at least one character long, so a "<"
    // followed by another "<" still moves the reader on.
    for (std::size_t i = pos + 1; i < end; ++i) {
        if (text[i] == '>') {
            finish(token, i);
            return;
        }
        if (text[i] == '<') {
            token.length = i - pos;
            return;
        }
    }
    // Replaces the label given by the caller, as the lack of an end is now the problem.
    unterminated(token, "tag", end);
}

// Finds the end of a start tag and whether it is an empty-element tag. Attributes are stepped over
// here but not recorded; AttributeScanner reads them later from the same range.
void readStartTag(const char *text, std::size_t pos, std::size_t end, Token &token)
{
    token.type = TokenStartTag;
    std::size_t i = scanName(text, pos + 1, end);
    token.nameStart = pos + 1;
    token.nameLength = i - token.nameStart;
    const std::size_t nameEnd = i;
    // The common shapes first: "<Name>" and "<Name/>".
    if (i < end && text[i] == '>') {
        finish(token, i);
        return;
    }
    if (i + 1 < end && text[i] == '/' && text[i + 1] == '>') {
        token.emptyElement = true;
        finish(token, i + 1);
        return;
    }
    // A quote opens a value only after "=", blanks allowed in between; a ">"
    // inside a value does not end the tag.
    bool afterEquals = false;
    // Index just after the latest closing quote, which lets the "/" test below recognise a slash
    // directly behind a quoted value.
    std::size_t quoteEnd = npos;
    while (i < end) {
        const char c = text[i];
        if (c == '>') {
            // "/>" makes an empty-element tag when the "/" follows the name,
            // a blank or a closing quote; otherwise it belongs to a bare value.
            if (i > nameEnd && text[i - 1] == '/') {
                // In a tag reading a x=b/ the slash follows the bare value b, so it is part of the
                // value and the element stays open. After x="b" the slash stands at quoteEnd and
                // closes the element.
                const std::size_t slash = i - 1;
                token.emptyElement = slash == nameEnd || isXmlSpace(text[slash - 1]) ||
                                     slash == quoteEnd;
            }
            finish(token, i);
            return;
        }
        if ((c == '"' || c == '\'') && afterEquals) {
            // The other kind of quote may appear inside a value, so only the opening one is
            // searched for. If it never closes, the tag runs to the end of the range.
            const std::size_t close = findChar(text, i + 1, end, c);
            if (close == npos)
                break;
            i = close + 1;
            quoteEnd = i;
            afterEquals = false;
            continue;
        }
        // Blanks leave the flag alone, so a value may stand apart from its "="; any other
        // character clears it.
        if (c == '=')
            afterEquals = true;
        else if (!isXmlSpace(c))
            afterEquals = false;
        ++i;
    }
    unterminated(token, "Element tag", end);
}

// Reads a document type with its nested declarations. `nested` counts each "<" still open inside,
// and only a ">" at count 0 ends the token: with one element declaration inside, its ">" brings
// the count from 1 to 0 and the next one ends it.
void readDocType(const char *text, std::size_t pos, std::size_t end, Token &token)
{
    token.type = TokenDeclaration;
    std::size_t nested = 0;
    for (std::size_t i = pos + 2; i < end; ++i) {
        const char c = text[i];
        if (c == '<') {
            if (i + 3 < end && text[i + 1] == '!' && text[i + 2] == '-' && text[i + 3] == '-') {
                const std::size_t close = findTerminator(text, i + 4, end, "-->");
                if (close == npos)
                    break;
                // Lands on the comment's ">", and the loop steps past it. It must not be counted,
                // because the comment's "<" was not.
                i = close;
                continue;
            }
            ++nested;
        } else if (c == '>') {
            if (nested == 0) {
                finish(token, i);
                return;
            }
            --nested;
        } else if ((c == '"' || c == '\'') && nested > 0) {
            // Inside a nested declaration a quoted value may hold "<" or ">", which must not
            // change the count.
            const std::size_t close = findChar(text, i + 1, end, c);
            if (close == npos)
                break;
            i = close;
        }
    }
    unterminated(token, "Doctype", end);
}

// Reads a single declaration standing by itself. It has no nesting, so the first ">" outside
// quotes ends it.
void readDeclaration(const char *text, std::size_t pos, std::size_t end, Token &token)
{
    token.type = TokenDeclaration;
    for (std::size_t i = pos + 2; i < end; ++i) {
        const char c = text[i];
        if (c == '>') {
            finish(token, i);
            return;
        }
        if (c == '"' || c == '\'') {
            const std::size_t close = findChar(text, i + 1, end, c);
            if (close == npos)
                break;
            i = close;
        }
    }
    unterminated(token, "Doctype", end);
}

// Reads markup that runs to a fixed terminator, whatever lies between. The terminator must lie
// wholly behind the first `openerLength` characters.
void readDelimited(const char *text, std::size_t pos, std::size_t end, Token &token, int type,
                   std::size_t openerLength, std::string_view terminator, const char *label)
{
    token.type = type;
    const std::size_t close = findTerminator(text, pos + openerLength, end, terminator);
    if (close == npos)
        unterminated(token, label, end);
    else
        finish(token, close);
}

// Reads up to the next "<", or through the next ">" if that comes first, so ab>cd becomes two
// tokens, ab> and cd. A run is whitespace only if it reaches a "<" or the end with nothing but
// blanks.
void readText(const char *text, std::size_t pos, std::size_t end, Token &token)
{
    std::size_t i = pos;
    token.type = TokenWhitespace;
    while (i < end && isXmlSpace(text[i]))
        ++i;
    if (i < end && text[i] != '<')
        token.type = TokenText;
    for (; i < end; ++i) {
        if (text[i] == '<')
            break;
        if (text[i] == '>') {
            finish(token, i);
            return;
        }
    }
    token.length = i - pos;
}

} // namespace

// Reads the one token that starts at `pos`. Every field is reset first, so callers can reuse one
// Token in a loop. At or past `end` the type is TokenEnd with length 0; otherwise the length is at
// least 1, and going on at start plus length always advances.
void readToken(const char *text, std::size_t pos, std::size_t end, Token &token)
{
    token.type = TokenEnd;
    token.start = pos;
    token.length = 0;
    token.nameStart = pos;
    token.nameLength = 0;
    token.emptyElement = false;
    token.problem = nullptr;
    token.unterminated = false;
    if (pos >= end)
        return;
    if (text[pos] != '<') {
        readText(text, pos, end, token);
        return;
    }
    // A "<" as the last character gives 0, which matches no kind of markup and ends up as an
    // unterminated tag.
    const unsigned char c1 = pos + 1 < end ? static_cast<unsigned char>(text[pos + 1]) : 0;
    if (startsStartTag(c1)) {
        readStartTag(text, pos, end, token);
    } else if (c1 == '/') {
        token.type = TokenEndTag;
        token.nameStart = pos + 2;
        // The name cannot hold a ">", so the first one is at or after its end.
        const std::size_t i = scanName(text, pos + 2, end);
        token.nameLength = i - token.nameStart;
        // Anything between the name and the ">" is skipped, so blanks after the name do no harm.
        const std::size_t gt = i < end && text[i] == '>' ? i : findChar(text, i, end, '>');
        if (gt == npos)
            unterminated(token, "Element end tag", end);
        else
            finish(token, gt);
    } else if (c1 == '?') {
        token.nameStart = pos + 2;
        std::size_t i = pos + 2;
        while (i < end && !endsName(text[i]))
            ++i;
        token.nameLength = i - token.nameStart;
        readDelimited(text, pos, end, token, TokenProcessingInstruction, 2, "?>",
                      "Processing instruction");
        // The name scan is bounded by the range and not by the token, so a name reaching past the
        // token's end is cut back to it.
        if (token.nameStart + token.nameLength > token.start + token.length)
            token.nameLength = token.start + token.length - token.nameStart;
    } else if (c1 == '!') {
        // Positions past the end read as NUL, which fits none of the cases, so a cut-off opener
        // goes to readMalformed.
        const char c2 = pos + 2 < end ? text[pos + 2] : '\0';
        const char c3 = pos + 3 < end ? text[pos + 3] : '\0';
        if (c2 == '-') {
            if (c3 == '-')
                readDelimited(text, pos, end, token, TokenComment, 4, "-->", "Comment");
            else
                readMalformed(text, pos, end, token, "comment tag");
        } else if (c2 == '[') {
            if (c3 == 'C')
                readDelimited(text, pos, end, token, TokenCData, 4, "]]>", "CDATA Section");
            else
                readMalformed(text, pos, end, token, "tag");
        } else if (c2 == 'D') {
            readDocType(text, pos, end, token);
        } else if (c2 == 'E' || c2 == 'A' || c2 == 'N') {
            readDeclaration(text, pos, end, token);
        } else {
            readMalformed(text, pos, end, token, "! tag");
        }
    } else {
        readMalformed(text, pos, end, token, "tag name character");
    }
}

// Builds the message for a token with a problem, and an empty string for one without. At offset 12
// it reads "Comment at offset 12 unterminated" or "Incorrect tag name character at offset 12".
std::string tokenProblem(const Token &token)
{
    if (!token.problem)
        return {};
    const std::string offset = std::to_string(token.start);
    if (token.unterminated)
        return std::string(token.problem) + " at offset " + offset + " unterminated";
    return "Incorrect " + std::string(token.problem) + " at offset " + offset;
}

// `pos` must be at the tag's name. The constructor steps over it, so the first call of next starts
// at the blanks behind the name.
AttributeScanner::AttributeScanner(const char *text, std::size_t pos, std::size_t limit)
    : m_text(text), m_pos(pos), m_limit(limit)
{
    m_nameStart = m_pos;
    while (m_pos < m_limit) {
        const char c = m_text[m_pos];
        if (isXmlSpace(c) || c == '=' || c == '>' || c == '/' || c == '?')
            break;
        ++m_pos;
    }
    m_nameEnd = m_pos;
    // Starts at the name's end and moves on with each attribute or stray quoted value, so after a
    // full scan it marks where the last one ended.
    m_lastEnd = m_pos;
}

void AttributeScanner::skipSpace()
{
    while (m_pos < m_limit && isXmlSpace(m_text[m_pos]))
        ++m_pos;
}

// Moves to the next attribute and returns false at the end of the tag or range. Malformed parts
// are stepped over, never reported.
bool AttributeScanner::next()
{
    while (true) {
        // Set anew on each turn, so blanks in front of a skipped stray part are not counted as
        // belonging to the attribute after it.
        m_blankStart = m_pos;
        skipSpace();
        if (m_pos >= m_limit)
            return false;
        const char c = m_text[m_pos];
        if (c == '/' || c == '>' || c == '?')
            return false;
        if (c == '"' || c == '\'' || c == '=') {
            // A stray value or "=" without a name: step over it.
            if (c == '=') {
                ++m_pos;
                continue;
            }
            // An unclosed stray quote uses up the rest of the range.
            const void *close = std::memchr(m_text + m_pos + 1, c, m_limit - m_pos - 1);
            m_pos = close ? static_cast<std::size_t>(static_cast<const char *>(close) - m_text) + 1
                          : m_limit;
            m_lastEnd = m_pos;
            continue;
        }
        // The character here is none of those that stop the loop below, so a name has at least one
        // character and the scan advances.
        m_attrStart = m_pos;
        while (m_pos < m_limit) {
            const char d = m_text[m_pos];
            if (isXmlSpace(d) || d == '=' || d == '>' || d == '/' || d == '?')
                break;
            ++m_pos;
        }
        m_attrLength = m_pos - m_attrStart;
        m_attrEnd = m_pos;
        m_hasValue = false;
        // Blanks are skipped only to look for a "=". Without one the position returns here, so
        // that the blanks count as the gap before the next attribute.
        const std::size_t afterName = m_pos;
        skipSpace();
        if (m_pos < m_limit && m_text[m_pos] == '=') {
            ++m_pos;
            skipSpace();
            m_hasValue = true;
            m_valueMarkupStart = m_pos;
            const char q = m_pos < m_limit ? m_text[m_pos] : '\0';
            if (q == '"' || q == '\'') {
                m_valueStart = m_pos + 1;
                const void *close =
                    std::memchr(m_text + m_valueStart, q, m_limit - m_valueStart);
                if (close) {
                    const auto at =
                        static_cast<std::size_t>(static_cast<const char *>(close) - m_text);
                    m_valueLength = at - m_valueStart;
                    m_pos = at + 1;
                } else {
                    // With no closing quote the value takes the rest of the range.
                    m_valueLength = m_limit - m_valueStart;
                    m_pos = m_limit;
                }
            } else {
                // A bare value ends at a blank or ">" and keeps a "/", in agreement with
                // readStartTag: x=b/ has the value b/.
                m_valueStart = m_pos;
                while (m_pos < m_limit && !isXmlSpace(m_text[m_pos]) && m_text[m_pos] != '>')
                    ++m_pos;
                m_valueLength = m_pos - m_valueStart;
            }
            m_valueMarkupEnd = m_pos;
            m_attrEnd = m_pos;
        } else {
            m_pos = afterName;
            // An attribute without "=" gets an empty value placed at the end of its name, so the
            // offsets stay valid.
            m_valueStart = m_valueMarkupStart = m_valueMarkupEnd = m_attrEnd;
            m_valueLength = 0;
        }
        m_lastEnd = m_attrEnd;
        return true;
    }
}

// Leaves the scanner on the match, so the caller can read the name and value offsets from it. The
// scan goes on from the scanner's current place, and of duplicate names the first one wins.
bool seekAttribute(AttributeScanner &scanner, const char *text, std::string_view name,
                   bool ignoreCase)
{
    while (scanner.next()) {
        const std::string_view found(text + scanner.attributeNameStart(),
                                     scanner.attributeNameLength());
        if (ignoreCase ? pm::equalsNoCase(found, name) : found == name)
            return true;
    }
    return false;
}

// Reads one step of a path and moves `pos` past the "/" behind it. Returns true if there was such
// a "/", even with nothing after it. For a[b='x/y']/c the name is a, the predicate is b='x/y', and
// `pos` is 11, at the c.
bool readPathStep(std::string_view path, std::size_t &pos, std::string_view &name,
                  std::string_view &predicate, bool &hasPredicate)
{
    const std::size_t nameStart = pos;
    while (pos < path.size()) {
        const char c = path[pos];
        if (c == ' ' || c == '=' || c == '/' || c == '[' || c == ']')
            break;
        ++pos;
    }
    name = path.substr(nameStart, pos - nameStart);
    predicate = {};
    hasPredicate = false;
    if (pos < path.size() && path[pos] == '[') {
        const std::size_t predicateStart = ++pos;
        // Inside quotes a "]" or "/" is part of the predicate. An unclosed quote or bracket lets
        // the predicate run to the end of the path.
        char quote = 0;
        while (pos < path.size()) {
            const char c = path[pos];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ']') {
                break;
            }
            ++pos;
        }
        predicate = path.substr(predicateStart, pos - predicateStart);
        // Kept apart from the view, because empty brackets give an empty predicate that is still
        // present.
        hasPredicate = true;
    }
    // Whatever stands between the step and the next "/" is ignored.
    while (pos < path.size() && path[pos] != '/')
        ++pos;
    if (pos < path.size()) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace pm::xml
