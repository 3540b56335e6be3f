/*
 * Edits an XML document in place: every change to the document's text ends in splice, which
 * rewrites the single buffer m_text and then patches the offsets and lengths in the element
 * records instead of parsing everything again. The adding calls find their spot from the cursor
 * (m_parent, m_current, m_child and the current node's offset, length and type), insert the
 * markup, and only then take and link a record, because a record linked earlier would be shifted
 * along with its later siblings. Deleting works the other way round: the element is detached and
 * its records released before its text is cut. Links are record numbers, with 0 standing for the
 * document level as a parent and for "none" as a sibling or child.
 */
#include "foundation/xml/XmlDocument.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlScanner.h"

#include <algorithm>
#include <cstring>

using pm::xml::AttributeScanner;
using pm::xml::readToken;
using pm::xml::Token;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A text given to the document ends at its first NUL, as a C string does: the
// bytes after it could not be read back from the file.
std::string_view untilNul(std::string_view text)
{
    // Without a NUL, find returns npos and substr then yields the whole text.
    return text.substr(0, text.find('\0'));
}

} // namespace

// ---------------------------------------------------------------------------
// Splicing the text

void CXmlDocument::updateTextEnd(std::size_t at, std::size_t removed, std::string_view inserted)
{
    // m_textEnd is the offset of the first NUL in m_text, or the text's size when there is none.
    // An edit wholly behind that NUL cannot move it. This must run after m_text has been changed,
    // because the search further down reads the new bytes.
    if (m_textEnd < at)
        return;
    // The old end lies behind the removed bytes, so it only shifts, unless the inserted text
    // brings an earlier NUL. With the end at 20, removing 3 bytes at 5 and inserting 7 gives 24;
    // if the inserted text has a NUL at index 2, the end becomes 7.
    if (m_textEnd >= at + removed) {
        const void *nul = inserted.empty() ? nullptr
                                           : std::memchr(inserted.data(), '\0', inserted.size());
        if (nul)
            m_textEnd = at + static_cast<std::size_t>(static_cast<const char *>(nul) -
                                                      inserted.data());
        else
            m_textEnd = m_textEnd - removed + inserted.size();
        return;
    }
    // The NUL that marked the end was among the removed bytes, so the next one has to be searched
    // for, from the edit onwards.
    const void *nul = std::memchr(m_text.data() + at, '\0', m_text.size() - at);
    m_textEnd = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - m_text.data())
                    : m_text.size();
}

// Replaces `removed` bytes at `at` by `inserted`, then moves every element that
// starts after the point (from `firstAfter` among the children of `container`
// on, and whatever follows `container` and its ancestors) and grows
// `container` and its ancestors. Costs the records after the point, not the
// whole table.
uint32_t CXmlDocument::nextInSubtree(uint32_t element, uint32_t top) const
{
    // Steps through the subtree of top in document order without recursion: down to the first
    // child if there is one, otherwise up until some ancestor has a next sibling. The climb stops
    // at top, so top's own siblings are not visited, and 0 means the walk is over.
    if (rec(element).firstChild)
        return rec(element).firstChild;
    while (element != top && !rec(element).next)
        element = rec(element).parent;
    return element == top ? 0 : rec(element).next;
}

// Resets the record and pushes it on the free list, which is chained through next. The old links
// are gone afterwards, so a caller walking siblings or a subtree must read what it needs first.
void CXmlDocument::freeRecord(uint32_t element)
{
    dropChildIndexes();
    XmlElementRecord &e = rec(element);
    e = XmlElementRecord();
    e.flags = kRecordFree;
    e.next = m_freeHead;
    m_freeHead = element;
    ++m_freeCount;
}

// The records must still describe the old text when this is called, and firstAfter must be the
// first child of container that starts at or after the edit, or 0. The inserted view must not
// point into m_text, since updateTextEnd reads it after the buffer has been rewritten. Only start
// and length are adjusted here; a caller that changes a tag has to correct startTagLength and
// endTagLength itself. On false nothing has changed.
bool CXmlDocument::splice(std::size_t at, std::size_t removed, std::string_view inserted,
                          uint32_t container, uint32_t firstAfter)
{
    if (m_text.size() - removed + inserted.size() > kMaxTextSize)
        return false;
    dropChildIndexes();
    // The current node moves with the text before it; an edit that reaches
    // into it ends it (edits of the node itself go through spliceNode).
    if (m_nodeLength) {
        // An insertion exactly at the node's first byte counts as before it and pushes the node
        // along. An edit starting at or behind the node's end matches neither branch and leaves it
        // alone.
        if (at + removed <= m_nodeOffset) {
            m_nodeOffset = m_nodeOffset - removed + inserted.size();
        } else if (at < m_nodeOffset + m_nodeLength) {
            clearNode();
            m_nodeType = m_current ? NodeElement : 0;
        }
    }
    m_text.replace(at, removed, inserted.data(), inserted.size());
    updateTextEnd(at, removed, inserted);
    m_flags |= DocModified;
    // When text shrinks the difference wraps around, and adding it modulo 2^32 still moves offsets
    // back. Removing 3 bytes gives 4294967293, and a start of 10 plus that is 7.
    const uint32_t delta = static_cast<uint32_t>(inserted.size() - removed);
    auto shiftSubtree = [this, delta](uint32_t top) {
        for (uint32_t x = top; x; x = nextInSubtree(x, top))
            rec(x).start += delta;
    };
    for (uint32_t s = firstAfter; s; s = rec(s).next)
        shiftSubtree(s);
    // Every ancestor contains the edit, so its length changes while its start stays; the siblings
    // behind each ancestor move as a whole. The loop ends at record 0, whose length is therefore
    // set separately below.
    for (uint32_t a = container; a; a = rec(a).parent) {
        rec(a).length += delta;
        for (uint32_t s = rec(a).next; s; s = rec(s).next)
            shiftSubtree(s);
    }
    rec(0).length = static_cast<uint32_t>(m_text.size());
    return true;
}

// Edits inside the current non-element node while keeping it current. Setting m_nodeLength to 0
// hides the node from splice, which would otherwise clear it; the offset is put back afterwards
// and the length corrected by the size difference, or restored unchanged when the splice is
// refused.
bool CXmlDocument::spliceNode(std::size_t at, std::size_t removed, std::string_view inserted)
{
    const std::size_t offset = m_nodeOffset;
    const std::size_t length = m_nodeLength;
    m_nodeLength = 0;
    // The current node lies behind m_current and before the next element, so that next element is
    // the first to move. Without a current element the node precedes all children of m_parent.
    const uint32_t firstAfter = m_current ? rec(m_current).next : rec(m_parent).firstChild;
    const bool done = splice(at, removed, inserted, m_parent, firstAfter);
    m_nodeOffset = offset;
    m_nodeLength = done ? length - removed + inserted.size() : length;
    return done;
}

// Collects the record numbers before freeing any of them, because nextInSubtree needs the links
// that freeRecord wipes. The element must already be unlinked from its siblings, or their links
// would lead to a freed record.
void CXmlDocument::releaseSubtree(uint32_t element)
{
    std::vector<uint32_t> released;
    for (uint32_t x = element; x; x = nextInSubtree(x, element))
        released.push_back(x);
    for (uint32_t r : released)
        freeRecord(r);
}

// Frees the records below an element but leaves the text as it is; the caller has to replace the
// content next, so that records and text agree again.
void CXmlDocument::releaseChildren(uint32_t element)
{
    dropChildIndexes();
    uint32_t c = rec(element).firstChild;
    rec(element).firstChild = 0;
    while (c) {
        const uint32_t next = rec(c).next;
        releaseSubtree(c);
        c = next;
    }
}

// ---------------------------------------------------------------------------
// Where new markup goes

bool CXmlDocument::insertMarkup(uint32_t parent, uint32_t elementBefore, bool hasReference,
                                std::size_t referenceStart, std::size_t referenceEnd, int flags,
                                std::string_view markup, std::size_t &markupStart)
{
    // Works in one of two ways. A parent written as an empty tag, or without an end tag, is opened
    // up and given an end tag; any other parent, and the document level, receives the markup at a
    // point next to the reference or at an edge of its content. markupStart reports where the
    // markup itself begins, behind any line break put before it. No record is created here.
    const bool before = (flags & AddBefore) != 0;
    const bool lineBreaks = !(flags & AddNoLineBreaks);
    bool emptyTag = false, noEndTag = false, emptyContent = false;
    if (parent) {
        const XmlElementRecord &p = rec(parent);
        noEndTag = (p.flags & kRecordNoEndTag) != 0;
        emptyTag = !noEndTag && p.endTagLength == 0;
        emptyContent = contentStart(parent) == contentEnd(parent);
    }
    // A parent with no content gets a break before the markup as well, so that it does not share a
    // line with the start tag. Elsewhere only the break after the markup is written.
    const bool frontBreak = lineBreaks && emptyContent;
    std::string insert;
    insert.reserve(markup.size() + 16);
    if (frontBreak)
        insert += kLineBreak;
    insert += markup;
    if (lineBreaks)
        insert += kLineBreak;

    if (emptyTag || noEndTag) {
        // The parent gets an end tag around the new content.
        const std::string name(nameOf(parent));
        XmlElementRecord &p = rec(parent);
        std::size_t at;
        if (emptyTag) {
            // Only the slash is replaced, and the tag's old '>' ends up closing the new end tag.
            // Adding <b/> to <a/> at offset 0 replaces the byte at 2 and gives <a>, a break, <b/>,
            // a break, </a>. markupStart is then 2 + 1 + 2 = 5, and the start tag shrinks from 4
            // bytes to 3.
            at = std::size_t(p.start) + p.startTagLength - 2;
            insert = ">" + insert + "</" + name;
            if (!splice(at, 1, insert, parent, 0))
                return false;
            markupStart = at + 1 + (frontBreak ? 2 : 0);
            rec(parent).startTagLength -= 1;
        } else {
            at = std::size_t(p.start) + p.startTagLength;
            insert += "</" + name + ">";
            if (!splice(at, 0, insert, parent, 0))
                return false;
            markupStart = at + (frontBreak ? 2 : 0);
            rec(parent).flags &= ~kRecordNoEndTag;
        }
        // An end tag is the name plus the three characters "</" and ">".
        rec(parent).endTagLength = static_cast<uint32_t>(name.size() + 3);
        return true;
    }

    std::size_t point;
    if (hasReference)
        point = before ? referenceStart : referenceEnd;
    else
        point = before ? contentStart(parent) : contentEnd(parent);
    // Moves the point past white space when markup or the end of the text follows, so the new
    // markup starts after the existing line break and indentation. If other text follows, the
    // point stays, as the white space belongs to that text. After <a/> at 0 with a two-byte break
    // and then <b/>, the point goes from 4 to 6.
    if (!(flags & (AddNoLineBreaks | AddReplaceContent))) {
        std::size_t p = point;
        while (p < m_textEnd && pm::xml::isXmlSpace(m_text[p]))
            ++p;
        if (p == m_textEnd || m_text[p] == '<')
            point = p;
    }
    const uint32_t firstAfter = elementBefore ? rec(elementBefore).next : rec(parent).firstChild;
    if (!splice(point, 0, insert, parent, firstAfter))
        return false;
    markupStart = point + (frontBreak ? 2 : 0);
    return true;
}

// Builds the markup for a node, and reports through ok whether it may be written. Empty text and
// types without a case fail. A string can come back even then, so callers must test ok first. Only
// text and white space are entity-encoded; the other types are written as given, which is why
// their terminators are refused.
std::string CXmlDocument::nodeMarkup(int type, std::string_view text, bool &ok) const
{
    ok = !text.empty();
    switch (type) {
    case NodeElement:
        return "<" + std::string(text) + "/>";
    case NodeText:
    case NodeWhitespace:
        return EncodeEntities(text, 0);
    case NodeCData:
        // A terminator inside would end the section early.
        ok = ok && text.find("]]>") == std::string_view::npos;
        return "<![CDATA[" + std::string(text) + "]]>";
    case NodeProcessingInstruction:
        ok = ok && text.find("?>") == std::string_view::npos;
        return "<?" + std::string(text) + "?>";
    case NodeComment:
        ok = ok && text.find("-->") == std::string_view::npos;
        return "<!--" + std::string(text) + "-->";
    case NodeDocType:
        return std::string(text);
    default:
        ok = false;
        return {};
    }
}

// ---------------------------------------------------------------------------
// Adding

bool CXmlDocument::insertAtCursor(int flags, std::string_view markup, uint32_t &parent,
                                  uint32_t &elementBefore, std::size_t &markupStart)
{
    // Turns the cursor into a place to insert. As a child, the parent is m_current and the
    // reference m_child; otherwise they are m_parent and m_current. elementBefore is the sibling
    // the new element will be linked after, with 0 making it the first child. With no reference,
    // the new markup goes to the front or the back of the parent's content.
    const bool asChild = (flags & AddAsChild) != 0;
    parent = asChild ? m_current : m_parent;
    const uint32_t reference = asChild ? m_child : m_current;
    const bool before = (flags & AddBefore) != 0;
    elementBefore = reference ? (before ? previousSibling(reference) : reference)
                              : (before ? 0 : lastChild(parent));
    std::size_t referenceStart = 0, referenceEnd = 0;
    if (reference) {
        referenceStart = rec(reference).start;
        referenceEnd = referenceStart + rec(reference).length;
    }
    return insertMarkup(parent, elementBefore, reference != 0, referenceStart, referenceEnd, flags,
                        markup, markupStart);
}

// Adding a sibling moves m_current to it and clears m_child, which belonged to the previous
// current element. Adding a child leaves m_current in place.
void CXmlDocument::makeAddedCurrent(bool asChild, uint32_t element)
{
    if (asChild) {
        m_child = element;
    } else {
        m_current = element;
        m_child = 0;
    }
    clearNode();
    m_nodeType = NodeElement;
}

bool CXmlDocument::IsXmlName(std::string_view name)
{
    // Bytes from 0x80 up are accepted without decoding, so names with UTF-8 letters pass. The
    // parameter is unsigned because a plain char may be signed, and such bytes would then compare
    // as negative.
    const auto startsName = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    if (name.empty() || !startsName(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

// Writes a new element and describes it in a record using lengths worked out from the name,
// without parsing. Text together with AddNoEndTag is refused, as there would be no end tag to
// close it.
bool CXmlDocument::AddElementEx(std::string_view name, std::string_view text, int flags)
{
    const bool asChild = (flags & AddAsChild) != 0;
    text = untilNul(text);
    // A name that is not one would be written raw and break the document.
    if (!IsXmlName(name) || (asChild && !m_current) || ((flags & AddNoEndTag) && !text.empty()))
        return false;
    std::string markup = "<" + std::string(name);
    // For the name "item", <item> takes 6 bytes, </item> 7, <item/> 7 and <item /> 8. An
    // endTagLength of 0 without kRecordNoEndTag is how the other methods recognise an empty tag,
    // so the two must be set consistently.
    uint32_t startTagLength, endTagLength = 0, recordFlags = 0;
    if (!text.empty()) {
        markup += '>';
        markup += (flags & AddAsCData) ? WrapInCdata(text) : EncodeEntities(text, flags);
        markup += "</" + std::string(name) + ">";
        startTagLength = static_cast<uint32_t>(name.size() + 2);
        endTagLength = static_cast<uint32_t>(name.size() + 3);
    } else if (flags & AddNoEndTag) {
        markup += '>';
        startTagLength = static_cast<uint32_t>(name.size() + 2);
        recordFlags = kRecordNoEndTag;
    } else if (flags & AddSpaceBeforeSlash) {
        markup += " />";
        startTagLength = static_cast<uint32_t>(name.size() + 4);
    } else {
        markup += "/>";
        startTagLength = static_cast<uint32_t>(name.size() + 3);
    }
    uint32_t parent = 0, elementBefore = 0;
    std::size_t markupStart = 0;
    if (!insertAtCursor(flags, markup, parent, elementBefore, markupStart))
        return false;
    // The record is taken only after the text went in, so a refused insertion leaves no unused
    // record behind.
    const uint32_t element = takeRecord();
    XmlElementRecord &e = rec(element);
    e.start = static_cast<uint32_t>(markupStart);
    e.length = static_cast<uint32_t>(markup.size());
    e.startTagLength = startTagLength;
    e.endTagLength = endTagLength;
    e.flags = recordFlags;
    linkAfter(parent, elementBefore, element);
    makeAddedCurrent(asChild, element);
    return true;
}

bool CXmlDocument::AddElement(std::string_view name, std::string_view text, int flags)
{
    return AddElementEx(name, text, flags & ~AddAsChild);
}

bool CXmlDocument::AddChildElement(std::string_view name, std::string_view text, int flags)
{
    return AddElementEx(name, text, flags | AddAsChild);
}

bool CXmlDocument::AddElementIntEx(std::string_view name, int value, int flags)
{
    return AddElementEx(name, pm::formatInt(value), flags);
}

bool CXmlDocument::AddChildElementInt(std::string_view name, int value, int flags)
{
    return AddElementEx(name, pm::formatInt(value), flags | AddAsChild);
}

bool CXmlDocument::AddNodeOfType(int type, std::string_view text, int flags)
{
    text = untilNul(text);
    bool ok = false;
    const std::string markup = nodeMarkup(type, text, ok);
    if (!ok)
        return false;
    // A line break written around these would become part of the parent's character data.
    if (type == NodeElement || type == NodeText || type == NodeWhitespace || type == NodeCData)
        flags |= AddNoLineBreaks;
    flags &= ~(AddAsChild | AddReplaceContent);
    const bool before = (flags & AddBefore) != 0;
    const uint32_t parent = m_parent;
    uint32_t elementBefore;
    bool hasReference = true;
    std::size_t referenceStart = 0, referenceEnd = 0;
    // A current non-element node is the reference in preference to the element. It lies behind
    // m_current, so m_current is the preceding element whether the new node goes before or after
    // it; with an element as reference, "before" needs the previous sibling instead.
    if (m_nodeLength && m_nodeType > NodeElement) {
        referenceStart = m_nodeOffset;
        referenceEnd = m_nodeOffset + m_nodeLength;
        elementBefore = m_current;
    } else if (m_current) {
        referenceStart = rec(m_current).start;
        referenceEnd = referenceStart + rec(m_current).length;
        elementBefore = before ? previousSibling(m_current) : m_current;
    } else {
        hasReference = false;
        elementBefore = before ? 0 : lastChild(parent);
    }
    std::size_t markupStart = 0;
    if (!insertMarkup(parent, elementBefore, hasReference, referenceStart, referenceEnd, flags,
                      markup, markupStart))
        return false;
    m_child = 0;
    if (type == NodeElement) {
        const uint32_t element = takeRecord();
        XmlElementRecord &e = rec(element);
        e.start = static_cast<uint32_t>(markupStart);
        e.length = e.startTagLength = static_cast<uint32_t>(markup.size());
        linkAfter(parent, elementBefore, element);
        m_current = element;
        clearNode();
        m_nodeType = NodeElement;
        return true;
    }
    // Nodes other than elements get no record. They are known only by offset, length and type,
    // together with the rule that m_current is the element preceding them.
    m_current = elementBefore;
    m_nodeOffset = markupStart;
    m_nodeLength = markup.size();
    m_nodeType = type;
    return true;
}

bool CXmlDocument::InsertNodeBefore(int type, std::string_view text)
{
    return AddNodeOfType(type, text, AddBefore);
}

// ---------------------------------------------------------------------------
// Changing and removing

bool CXmlDocument::SetAttributeAt(int position, std::string_view name, std::string_view value)
{
    // Looks the name up in the tag and then makes the smallest edit: replaces an existing value,
    // gives a value to a bare name, or appends a new attribute after the last one. Any quotes in
    // the value are escaped, because it is written between double quotes.
    value = untilNul(value);
    std::size_t scanStart = 0, limit = 0;
    if (!IsXmlName(name) || !attributeTarget(position, scanStart, limit))
        return false;
    const bool onNode = m_nodeType == NodeProcessingInstruction;
    const std::string quoted = "\"" + EncodeEntities(value, AddEscapeQuotes) + "\"";
    AttributeScanner scanner(m_text.data(), scanStart, limit);
    std::size_t at, removed = 0;
    std::string insert;
    if (pm::xml::seekAttribute(scanner, m_text.data(), name, (m_flags & DocIgnoreCase) != 0)) {
        if (scanner.hasValue()) {
            at = scanner.valueMarkupStart();
            removed = scanner.valueMarkupEnd() - at;
            insert = quoted;
        } else {
            at = scanner.attributeEnd();
            insert = "=" + quoted;
        }
    } else {
        // Runs the scanner to the end of the attributes so that lastEnd gives the place behind the
        // last one, ahead of the characters that close the tag.
        while (scanner.next()) {
        }
        at = scanner.lastEnd();
        insert = " " + std::string(name) + "=" + quoted;
    }
    const uint32_t delta = static_cast<uint32_t>(insert.size() - removed);
    // A processing instruction has no record whose lengths could be corrected; spliceNode adjusts
    // m_nodeLength instead.
    if (onNode) {
        return spliceNode(at, removed, insert);
    }
    const uint32_t element = static_cast<uint32_t>(position);
    // The start tag precedes all content, so every child of the element moves. splice changes the
    // element's total length, and startTagLength has to follow separately.
    if (!splice(at, removed, insert, element, rec(element).firstChild))
        return false;
    rec(element).startTagLength += delta;
    return true;
}

bool CXmlDocument::SetAttributeIntAt(int position, std::string_view name, int value)
{
    return SetAttributeAt(position, name, pm::formatInt(value));
}

bool CXmlDocument::SetAttribute(std::string_view name, std::string_view value)
{
    return SetAttributeAt(static_cast<int>(m_current), name, value);
}

bool CXmlDocument::SetChildAttribute(std::string_view name, std::string_view value)
{
    return SetAttributeAt(static_cast<int>(m_child), name, value);
}

bool CXmlDocument::SetChildAttributeInt(std::string_view name, int value)
{
    return SetAttributeAt(static_cast<int>(m_child), name, pm::formatInt(value));
}

bool CXmlDocument::DeleteAttributeAt(int position, std::string_view name)
{
    std::size_t scanStart = 0, limit = 0;
    if (name.empty() || !attributeTarget(position, scanStart, limit))
        return false;
    const bool onNode = m_nodeType == NodeProcessingInstruction;
    AttributeScanner scanner(m_text.data(), scanStart, limit);
    if (!pm::xml::seekAttribute(scanner, m_text.data(), name, (m_flags & DocIgnoreCase) != 0))
        return false;
    // The cut begins at the blank before the attribute, so removing x from <a x="1" y="2"/> leaves
    // <a y="2"/> with one space.
    const std::size_t at = scanner.blankStart();
    const std::size_t removed = scanner.attributeEnd() - at;
    if (onNode) {
        return spliceNode(at, removed, {});
    }
    const uint32_t element = static_cast<uint32_t>(position);
    if (!splice(at, removed, {}, element, rec(element).firstChild))
        return false;
    rec(element).startTagLength -= static_cast<uint32_t>(removed);
    return true;
}

// Puts `content` between the element's tags, giving it an end tag when it has
// none. The element has no children (the caller released them).
bool CXmlDocument::replaceElementContent(uint32_t element, std::string_view content)
{
    // The three branches match the three ways an element can be written. With the content x, <a/>
    // becomes <a>x</a>: the slash is replaced, and the old '>' closes the end tag. Passing 0 as
    // firstAfter is right only because no children are left.
    const std::string name(nameOf(element));
    const XmlElementRecord &e = rec(element);
    if (e.flags & kRecordNoEndTag) {
        const std::size_t at = std::size_t(e.start) + e.startTagLength;
        if (!splice(at, 0, std::string(content) + "</" + name + ">", element, 0))
            return false;
        rec(element).flags &= ~kRecordNoEndTag;
    } else if (e.endTagLength == 0) {
        const std::size_t slash = std::size_t(e.start) + e.startTagLength - 2;
        if (!splice(slash, 1, ">" + std::string(content) + "</" + name, element, 0))
            return false;
        rec(element).startTagLength -= 1;
    } else {
        const std::size_t begin = contentStart(element);
        if (!splice(begin, contentEnd(element) - begin, content, element, 0))
            return false;
        return true;
    }
    rec(element).endTagLength = static_cast<uint32_t>(name.size() + 3);
    return true;
}

// Replaces the current non-element node if position names the current element, otherwise the text
// of the element at position. An element with children is refused, since their records would no
// longer match the text. Emptying a node this way fails, because nodeMarkup rejects empty text,
// while an element may be given empty text.
bool CXmlDocument::ReplaceTextAt(int position, std::string_view text, int flags)
{
    text = untilNul(text);
    if (m_nodeLength && m_nodeType > NodeElement && position == static_cast<int>(m_current)) {
        bool ok = false;
        const std::string markup = nodeMarkup(m_nodeType, text, ok);
        if (!ok)
            return false;
        return spliceNode(m_nodeOffset, m_nodeLength, markup);
    }
    if (!isElement(position))
        return false;
    const uint32_t element = static_cast<uint32_t>(position);
    if (rec(element).firstChild)
        return false;
    const std::string content =
        (flags & AddAsCData) ? WrapInCdata(text) : EncodeEntities(text, flags);
    if (!replaceElementContent(element, content))
        return false;
    // The content is now encoded text or CDATA, so an earlier error mark on it no longer applies.
    rec(element).flags &= ~kRecordError;
    return true;
}

bool CXmlDocument::ReplaceTextIntAt(int position, int value)
{
    return ReplaceTextAt(position, pm::formatInt(value), 0);
}

// A path with exactly one leading slash is followed from the document level, and missing steps are
// created; any other path is only searched for with FindNextElement. If only a exists, "/a/b/c"
// adds b and c and gives c the text.
bool CXmlDocument::SetTextByPath(std::string_view path, std::string_view text, int flags)
{
    const bool absolute = !path.empty() && path[0] == '/' && (path.size() < 2 || path[1] != '/');
    if (!absolute) {
        if (!FindNextElement(path))
            return false;
        return ReplaceTextAt(static_cast<int>(m_current), text, flags);
    }
    uint32_t parent = 0;
    uint32_t candidate = rec(0).firstChild;
    std::size_t pos = 1;
    while (true) {
        // Kept because readPathStep advances pos, and creating elements has to begin with the step
        // that was not found.
        const std::size_t stepStart = pos;
        Step step;
        const bool more =
            pm::xml::readPathStep(path, pos, step.name, step.predicate, step.hasPredicate);
        bool failed = false;
        const uint32_t found = matchStep(step, candidate, failed);
        if (!found) {
            // Create this step and every one after it.
            const std::string_view rest = path.substr(stepStart);
            // A step with a predicate can be matched but not created, so this is checked before
            // anything is added.
            if (rest.find('[') != std::string_view::npos)
                return false;
            std::size_t p = 0;
            // The bound includes rest.size(), so a trailing slash yields an empty last name and is
            // refused. After a normal last step p is size + 1, which ends the loop.
            while (p <= rest.size()) {
                std::size_t slash = rest.find('/', p);
                if (slash == std::string_view::npos)
                    slash = rest.size();
                const std::string_view name = rest.substr(p, slash - p);
                if (name.empty() || name == "*")
                    return false;
                SetCursor(static_cast<int>(parent ? rec(parent).parent : 0),
                          static_cast<int>(parent), 0);
                if (parent) {
                    // Placing the cursor on the last child makes AddElementEx append. With no
                    // children it is 0, which insertAtCursor treats as the end of the parent's
                    // content. At document level m_current plays the same part.
                    m_child = lastChild(parent);
                    if (!AddElementEx(name, {}, AddAsChild))
                        return false;
                    parent = m_child;
                } else {
                    m_current = lastChild(0);
                    if (!AddElementEx(name, {}, 0))
                        return false;
                    parent = m_current;
                }
                p = slash + 1;
            }
            break;
        }
        parent = found;
        candidate = rec(found).firstChild;
        if (!more)
            break;
    }
    if (!parent)
        return false;
    SetCursor(static_cast<int>(rec(parent).parent), static_cast<int>(parent), 0);
    return ReplaceTextAt(static_cast<int>(parent), text, flags);
}

void CXmlDocument::deleteElementAt(uint32_t element)
{
    const XmlElementRecord &e = rec(element);
    const std::size_t start = e.start;
    std::size_t end = start + e.length;
    // Trailing white space goes with the element when markup or the end of the text follows, so no
    // blank line remains. If text follows, the white space is kept.
    std::size_t p = end;
    while (p < m_textEnd && pm::xml::isXmlSpace(m_text[p]))
        ++p;
    if (p == m_textEnd || m_text[p] == '<')
        end = p;
    // The parent and the previous sibling are read before detaching, and firstAfter after it, so
    // that the removed element is no longer in the chain splice walks. The result of splice can be
    // ignored because a pure removal does not make the text longer.
    const uint32_t parent = e.parent;
    const uint32_t previous = previousSibling(element);
    detachElement(element);
    const uint32_t firstAfter = previous ? rec(previous).next : rec(parent).firstChild;
    releaseSubtree(element);
    (void)splice(start, end - start, {}, parent, firstAfter);
    dropReleasedNamedPositions();
}

bool CXmlDocument::DeleteElement()
{
    if (!m_current || m_nodeType != NodeElement)
        return false;
    // Found before the deletion, while the record still has its links. The cursor falls back to
    // this sibling, or to 0, the place before the first child.
    const uint32_t previous = previousSibling(m_current);
    deleteElementAt(m_current);
    m_current = previous;
    m_child = 0;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    return true;
}

bool CXmlDocument::DeleteChildElement()
{
    if (!m_child)
        return false;
    const uint32_t previous = previousSibling(m_child);
    deleteElementAt(m_child);
    m_child = previous;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    return true;
}

// True when the content of `parent` at its own level holds a lone end tag or
// malformed markup.
bool CXmlDocument::levelHasMalformed(uint32_t parent) const
{
    std::size_t pos = contentStart(parent);
    const std::size_t limit = std::min(contentEnd(parent), m_textEnd);
    uint32_t nextElement = rec(parent).firstChild;
    Token token;
    while (pos < limit) {
        readToken(m_text.data(), pos, limit, token);
        if (token.type == pm::xml::TokenEnd)
            break;
        if (token.problem || token.type == pm::xml::TokenEndTag)
            return true;
        pos = token.start + token.length;
        if (token.type == pm::xml::TokenStartTag && nextElement) {
            // Skips the whole element by its record, so errors deeper down do not count for this
            // level. The maximum keeps pos from moving backwards. This relies on the records
            // already matching the text.
            pos = std::max(pos, std::size_t(rec(nextElement).start) + rec(nextElement).length);
            nextElement = rec(nextElement).next;
        }
    }
    return false;
}

bool CXmlDocument::DeleteCurrentNode()
{
    if (!(m_nodeLength && m_nodeType > NodeElement))
        return DeleteElement();
    const std::size_t start = m_nodeOffset;
    // As with an element, the line break an add wrote after the node goes too.
    std::size_t end = start + m_nodeLength;
    std::size_t p = end;
    while (p < m_textEnd && pm::xml::isXmlSpace(m_text[p]))
        ++p;
    if (p == m_textEnd || m_text[p] == '<')
        end = p;
    // Read before the splice, which clears the current node because the cut covers it.
    const bool loneEndTag = m_nodeType == NodeLoneEndTag;
    const uint32_t firstAfter = m_current ? rec(m_current).next : rec(m_parent).firstChild;
    if (!splice(start, end - start, {}, m_parent, firstAfter))
        return false;
    if (loneEndTag && !levelHasMalformed(m_parent))
        rec(m_parent).flags &= ~kRecordError;
    // The node before it, if one lies between the current element and it.
    std::size_t pos = m_current ? std::size_t(rec(m_current).start) + rec(m_current).length
                                : contentStart(m_parent);
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    Token token;
    // Nodes have no links to the one before, so the stretch between the preceding element and the
    // cut is read again and the last token found becomes current. If there is none, the cursor
    // stays on the element.
    while (pos < start) {
        readToken(m_text.data(), pos, std::min(start, m_textEnd), token);
        if (token.type == pm::xml::TokenEnd || token.type == pm::xml::TokenStartTag)
            break;
        m_nodeOffset = token.start;
        m_nodeLength = token.length;
        m_nodeType = token.type == pm::xml::TokenEndTag ? NodeLoneEndTag : token.type;
        pos = token.start + token.length;
    }
    return true;
}

// Gives the elements parsed under `temporary` to `parent`, after `elementBefore`.
void CXmlDocument::adoptFragment(uint32_t temporary, uint32_t parent, uint32_t elementBefore)
{
    uint32_t c = rec(temporary).firstChild;
    rec(temporary).firstChild = 0;
    uint32_t before = elementBefore;
    while (c) {
        // Read first, because linking c after its new sibling changes its next. The first-child
        // mark is dropped as it described the place under the temporary parent.
        const uint32_t next = rec(c).next;
        rec(c).flags &= ~kRecordFirstChild;
        linkAfter(parent, before, c);
        before = c;
        c = next;
    }
}

bool CXmlDocument::ReplaceContentMarkup(std::string_view markup)
{
    if (!m_current || (m_nodeLength && m_nodeType > NodeElement))
        return false;
    const uint32_t element = m_current;
    releaseChildren(element);
    dropReleasedNamedPositions();
    // An own copy, so that the content stays intact while m_text is rewritten, even if the markup
    // is a view into it.
    const std::string content(markup);
    if (!replaceElementContent(element, content))
        return false;
    // Read after the replacement, since opening an empty tag shortens the start tag by one byte.
    // Only the new content is parsed, under a temporary record whose children are then handed to
    // the element.
    const std::size_t begin = contentStart(element);
    const uint32_t temporary = takeRecord();
    rec(temporary).start = static_cast<uint32_t>(begin);
    parseElements(temporary, begin, std::min(begin + content.size(), m_textEnd));
    const bool wellFormed = !(rec(temporary).flags & kRecordNotWellFormed);
    adoptFragment(temporary, element, 0);
    freeRecord(temporary);
    if (wellFormed)
        rec(element).flags &= ~kRecordError;
    else
        rec(element).flags |= kRecordError;
    m_child = 0;
    clearNode();
    m_nodeType = NodeElement;
    // False here means the markup was not well formed; it has still been written, and the element
    // carries kRecordError.
    return wellFormed;
}

bool CXmlDocument::AddMarkupEx(std::string_view markup, int flags)
{
    const bool asChild = (flags & AddAsChild) != 0;
    if (markup.empty() || (asChild && !m_current))
        return false;
    // The markup is parsed as a document of its own first. Well-formed markup is cut down to the
    // span from its first to its last top-level element; otherwise all of it is inserted as it
    // stands, without line breaks. If no element was found, the text still goes in, but the result
    // is false and no record is added.
    CXmlDocument fragment;
    fragment.m_flags = m_flags & DocIgnoreCase;
    fragment.m_text.assign(markup);
    fragment.resetForParse();
    const uint32_t first = fragment.parseElements(0, 0, fragment.m_textEnd);
    const bool wellFormed = first && !(fragment.rec(0).flags & kRecordNotWellFormed);
    std::string_view inserted = markup;
    std::size_t from = 0;
    if (wellFormed) {
        const uint32_t last = fragment.lastChild(0);
        from = fragment.rec(first).start;
        inserted = markup.substr(from, std::size_t(fragment.rec(last).start) +
                                           fragment.rec(last).length - from);
    } else {
        flags |= AddNoLineBreaks;
    }
    uint32_t parent = 0, elementBefore = 0;
    std::size_t markupStart = 0;
    if (!insertAtCursor(flags, inserted, parent, elementBefore, markupStart))
        return false;
    if (!first)
        return false;

    // Copy the fragment's records in, renumbered and moved to where the text went.
    const uint32_t count = fragment.m_recordsUsed;
    std::vector<uint32_t> index(count, 0);
    for (uint32_t i = 1; i < count; ++i)
        index[i] = takeRecord();
    // Converts fragment offsets to document offsets. If the first element starts at 2 in the
    // markup and lands at 50, the shift is 48. A negative difference wraps and still adds up
    // correctly.
    const uint32_t shift = static_cast<uint32_t>(markupStart - from);
    const uint32_t temporary = takeRecord();
    for (uint32_t i = 1; i < count; ++i) {
        XmlElementRecord r = fragment.rec(i);
        r.start += shift;
        // Record 0 of the fragment is its document level, so top-level elements go under the
        // temporary record until adoptFragment links them to the real parent. For the other links
        // 0 means none and stays 0.
        r.parent = r.parent ? index[r.parent] : temporary;
        r.firstChild = r.firstChild ? index[r.firstChild] : 0;
        r.next = r.next ? index[r.next] : 0;
        r.previous = r.previous ? index[r.previous] : 0;
        rec(index[i]) = r;
    }
    rec(temporary).firstChild = index[first];
    adoptFragment(temporary, parent, elementBefore);
    freeRecord(temporary);
    makeAddedCurrent(asChild, index[first]);
    return wellFormed;
}
