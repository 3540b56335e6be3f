#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The token reader shared by the XML parser, the node search, the text readers
// and the file writer: one place decides where markup begins and ends.
namespace pm::xml {

enum TokenType : int {
    TokenEnd = -1,       // end of the text (or a NUL byte)
    TokenEndTag = 0,
    TokenStartTag = 1,
    TokenText = 2,
    TokenWhitespace = 4,
    TokenCData = 8,
    TokenProcessingInstruction = 16,
    TokenComment = 32,
    TokenDeclaration = 64,
    TokenMalformed = 0x8000,
};

struct Token
{
    int type = TokenEnd;
    std::size_t start = 0;
    std::size_t length = 0;
    // Name of a start tag, end tag or processing instruction.
    std::size_t nameStart = 0;
    std::size_t nameLength = 0;
    bool emptyElement = false;
    // Set for malformed or unterminated markup: what was wrong, for the result text.
    const char *problem = nullptr;
    bool unterminated = false;
};

inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a tag name.
inline bool endsName(char c)
{
    return isXmlSpace(c) || c == '/' || c == '>';
}

// Reads the token at `pos`; `end` is where the text stops (the first NUL byte
// or the end of the string).
void readToken(const char *text, std::size_t pos, std::size_t end, Token &token);

// The message for a malformed or unterminated token.
std::string tokenProblem(const Token &token);

// Walks the attributes of a start tag or processing instruction. `pos` starts
// right after "<" (or "<?"), `limit` is the end of the tag.
class AttributeScanner
{
public:
    AttributeScanner(const char *text, std::size_t pos, std::size_t limit);

    // The tag name, read by the constructor.
    std::size_t nameStart() const { return m_nameStart; }
    std::size_t nameEnd() const { return m_nameEnd; }

    // Moves to the next attribute; false at the end of the tag.
    bool next();
    std::size_t blankStart() const { return m_blankStart; }
    std::size_t attributeNameStart() const { return m_attrStart; }
    std::size_t attributeNameLength() const { return m_attrLength; }
    bool hasValue() const { return m_hasValue; }
    // The value without its quotes; `valueMarkup*` includes them.
    std::size_t valueStart() const { return m_valueStart; }
    std::size_t valueLength() const { return m_valueLength; }
    std::size_t valueMarkupStart() const { return m_valueMarkupStart; }
    std::size_t valueMarkupEnd() const { return m_valueMarkupEnd; }
    // Just past the attribute (its value, or its name when it has none).
    std::size_t attributeEnd() const { return m_attrEnd; }
    // After the last attribute (or the name): where a new one goes.
    std::size_t lastEnd() const { return m_lastEnd; }

private:
    void skipSpace();

    const char *m_text;
    std::size_t m_pos;
    std::size_t m_limit;
    std::size_t m_nameStart = 0;
    std::size_t m_nameEnd = 0;
    std::size_t m_blankStart = 0;
    std::size_t m_attrStart = 0;
    std::size_t m_attrLength = 0;
    bool m_hasValue = false;
    std::size_t m_valueStart = 0;
    std::size_t m_valueLength = 0;
    std::size_t m_valueMarkupStart = 0;
    std::size_t m_valueMarkupEnd = 0;
    std::size_t m_attrEnd = 0;
    std::size_t m_lastEnd = 0;
};

// Moves the scanner to the first attribute of that name; false when absent.
bool seekAttribute(AttributeScanner &scanner, const char *text, std::string_view name,
                   bool ignoreCase);

// Reads one step of a position path at `pos` (a name or "*", then an optional
// predicate in brackets) and moves past it and the "/" after it; true when
// another step follows.
bool readPathStep(std::string_view path, std::size_t &pos, std::string_view &name,
                  std::string_view &predicate, bool &hasPredicate);

} // namespace pm::xml
