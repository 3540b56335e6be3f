// The readers of the document: texts, attributes and markup at a position.

#include "foundation/xml/XmlDocument.h"

#include "foundation/xml/XmlScanner.h"

#include <algorithm>

using pm::xml::AttributeScanner;
using pm::xml::readToken;
using pm::xml::Token;

namespace {

// Delimiter lengths of a node's markup around its text.
void delimitersOf(int type, std::size_t &open, std::size_t &close)
{
    // Types without a case keep 0 and 0, so innerOf would return their markup whole.
    open = close = 0;
    switch (type) {
    case CXmlDocument::NodeComment:
        open = 4;
        close = 3;
        break;
    case CXmlDocument::NodeProcessingInstruction:
        open = close = 2;
        break;
    case CXmlDocument::NodeCData:
        open = 9;
        close = 3;
        break;
    case CXmlDocument::NodeLoneEndTag:
        open = 2;
        close = 1;
        break;
    default:
        break;
    }
}

std::string_view innerOf(std::string_view markup, std::size_t open, std::size_t close)
{
    // Lengths are unsigned, so the subtraction below would wrap on markup shorter than its
    // delimiters. An empty CDATA section has 12 characters, exactly 9 + 3, and gives an empty
    // view.
    if (markup.size() <= open + close)
        return {};
    return markup.substr(open, markup.size() - open - close);
}

} // namespace

// Returns the text of the current non-element node when `position` is the current one, otherwise
// the text of the element at `position`. An empty result can mean no such element, child elements
// inside, no end tag or simply no content.
std::string CXmlDocument::GetTextAt(int position) const
{
    if (m_nodeLength && m_nodeType > NodeElement && position == static_cast<int>(m_current)) {
        const std::string_view markup =
            std::string_view(m_text).substr(m_nodeOffset, m_nodeLength);
        std::size_t open = 0, close = 0;
        delimitersOf(m_nodeType, open, close);
        // Entities are decoded in plain text only; in comments, CDATA sections and processing
        // instructions an ampersand stands for itself.
        if (m_nodeType == NodeText)
            return DecodeEntities(markup);
        return std::string(innerOf(markup, open, close));
    }
    if (!isElement(position))
        return {};
    const uint32_t element = static_cast<uint32_t>(position);
    const XmlElementRecord &r = rec(element);
    // An empty-element tag and an element closed as unended both have an end tag length of 0, so
    // neither has content to read.
    if (r.firstChild || r.endTagLength == 0)
        return {};
    const std::size_t begin = contentStart(element);
    const std::size_t end = std::min(contentEnd(element), m_textEnd);
    if (begin >= end)
        return {};
    const std::string_view content = std::string_view(m_text).substr(begin, end - begin);
    // Without a "<" the content is one run of text, blanks included, and needs no tokens.
    if (content.find('<') == std::string_view::npos)
        return DecodeEntities(content);
    std::string text;
    Token token;
    // Mixed content: text is decoded and CDATA is copied as it stands, while comments, processing
    // instructions and tokens made only of blanks are left out.
    for (std::size_t pos = begin; pos < end; pos = token.start + token.length) {
        readToken(m_text.data(), pos, end, token);
        if (token.type == pm::xml::TokenEnd)
            break;
        const std::string_view markup =
            std::string_view(m_text).substr(token.start, token.length);
        if (token.type == pm::xml::TokenText)
            text += DecodeEntities(markup);
        else if (token.type == pm::xml::TokenCData && !token.problem)
            text += innerOf(markup, 9, 3);
    }
    return text;
}

std::string CXmlDocument::GetText() const
{
    return GetTextAt(static_cast<int>(m_current));
}

std::string CXmlDocument::GetChildText() const
{
    return GetTextAt(static_cast<int>(m_child));
}

// Gives the range for an AttributeScanner. It starts at the tag or target name, which the
// scanner's constructor steps over, and ends just past the closing ">". While a node other than an
// element or processing instruction is current, no position has attributes.
bool CXmlDocument::attributeTarget(int position, std::size_t &scanStart, std::size_t &limit) const
{
    if (m_nodeType == NodeProcessingInstruction && m_nodeLength &&
        position == static_cast<int>(m_current)) {
        // Skips the two opening characters of the instruction.
        scanStart = m_nodeOffset + 2;
        limit = m_nodeOffset + m_nodeLength;
        return true;
    }
    if (m_nodeType != NodeElement || !isElement(position))
        return false;
    const XmlElementRecord &r = rec(static_cast<uint32_t>(position));
    scanStart = std::size_t(r.start) + 1;
    limit = std::size_t(r.start) + r.startTagLength;
    return true;
}

// A missing attribute and one with an empty value both give an empty string; FindAttributeSpan can
// tell them apart.
std::string CXmlDocument::GetAttributeAt(int position, std::string_view name) const
{
    std::size_t scanStart = 0, limit = 0;
    if (name.empty() || !attributeTarget(position, scanStart, limit))
        return {};
    AttributeScanner scanner(m_text.data(), scanStart, limit);
    if (!pm::xml::seekAttribute(scanner, m_text.data(), name, (m_flags & DocIgnoreCase) != 0))
        return {};
    return DecodeEntities(std::string_view(m_text).substr(scanner.valueStart(),
                                                          scanner.valueLength()));
}

std::string CXmlDocument::GetAttribute(std::string_view name) const
{
    return GetAttributeAt(static_cast<int>(m_current), name);
}

std::string CXmlDocument::GetChildAttribute(std::string_view name) const
{
    return GetAttributeAt(static_cast<int>(m_child), name);
}

// Indexes count from 0 in written order. Each call scans from the start of the tag, so listing the
// attributes one by one rescans the earlier ones.
std::string CXmlDocument::GetAttributeNameByIndex(int index) const
{
    std::size_t scanStart = 0, limit = 0;
    if (index < 0 || !attributeTarget(static_cast<int>(m_current), scanStart, limit))
        return {};
    AttributeScanner scanner(m_text.data(), scanStart, limit);
    for (int i = 0; scanner.next(); ++i) {
        if (i == index)
            return m_text.substr(scanner.attributeNameStart(), scanner.attributeNameLength());
    }
    return {};
}

// Finds where an attribute of the current element lies in the text. Offsets count from the start
// of the document.
bool CXmlDocument::FindAttributeSpan(std::string_view name, XmlAttributeSpan &span) const
{
    if (!m_current || name.empty())
        return false;
    const XmlElementRecord &r = rec(m_current);
    AttributeScanner scanner(m_text.data(), std::size_t(r.start) + 1,
                             std::size_t(r.start) + r.startTagLength);
    if (!pm::xml::seekAttribute(scanner, m_text.data(), name, (m_flags & DocIgnoreCase) != 0))
        return false;
    // The span begins at the blanks before the name, so cutting it out leaves no doubled gap. In a
    // tag at offset 0 reading a x="1" y="2", y has offset 8 and length 6, and its value is at 12
    // with length 1, without the quotes.
    span.offset = scanner.blankStart();
    span.length = scanner.attributeEnd() - scanner.blankStart();
    span.valueOffset = scanner.valueStart();
    span.valueLength = scanner.valueLength();
    return true;
}

// Returns the element's markup unchanged, from its start tag to its end, plus the blanks that
// follow under the condition below.
std::string CXmlDocument::GetMarkupAt(int position) const
{
    if (!isElement(position))
        return {};
    const XmlElementRecord &r = rec(static_cast<uint32_t>(position));
    std::size_t end = std::size_t(r.start) + r.length;
    std::size_t p = end;
    while (p < m_textEnd && pm::xml::isXmlSpace(m_text[p]))
        ++p;
    // Trailing blanks are taken along only when markup or the end of the text follows. Before
    // other characters they belong to that text and are left out.
    if (p == m_textEnd || m_text[p] == '<')
        end = p;
    return m_text.substr(r.start, end - r.start);
}

std::string CXmlDocument::GetChildMarkup() const
{
    return GetMarkupAt(static_cast<int>(m_child));
}

// Returns the raw content between the tags: nested markup stays and entities are not decoded,
// unlike in GetTextAt.
std::string CXmlDocument::GetContentMarkupAt(int position) const
{
    if (!isElement(position))
        return {};
    const uint32_t element = static_cast<uint32_t>(position);
    const std::size_t begin = contentStart(element);
    const std::size_t end = contentEnd(element);
    return begin < end ? m_text.substr(begin, end - begin) : std::string();
}

// Moves the current position as FindNextElement does. An empty result does not tell whether
// nothing was found or the element found has no text.
std::string CXmlDocument::FindNextElementText(std::string_view name)
{
    if (!FindNextElement(name))
        return {};
    return GetText();
}
