/*
 * Holds an XML text with its table of element records and moves a cursor over it by path, by name,
 * by sibling or node by node. Text comes in through SetDocument or SetDocumentString, which clear
 * the last result and hand over to ParseDocument. The path searches go from the Find methods to
 * searchPath and on to matchStep, while a plain child name can take the shorter way through
 * firstChildNamed. Records, cursor and saved positions are all indexes into one table, so they are
 * copied, moved and dropped together. The cursor stands on a node that is no element just when
 * m_nodeLength is not 0 and m_nodeType is above NodeElement.
 */
#include "foundation/xml/XmlDocument.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlScanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

using pm::xml::readToken;
using pm::xml::Token;

namespace {

// The size m_namedPositions gets at the first save; bucketOf must stay below it.
constexpr std::size_t kBucketCount = 7;

// Children walked before a search by name turns to the element's index: short
// lists are searched as they stand.
constexpr std::size_t kChildrenBeforeIndex = 4;

// FNV-1a over the bytes, taken as unsigned so that the sign of char does not change the hash. Two
// names can share a hash, so the index compares the names as well.
uint32_t hashName(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// A path that is one plain name: no steps, predicates or wildcard.
bool isPlainName(std::string_view path)
{
    // An empty path and "*" match any element, which an index by name cannot answer; they are left
    // to searchPath.
    if (path.empty() || path == "*")
        return false;
    for (char c : path) {
        if (c == ' ' || c == '=' || c == '/' || c == '[' || c == ']')
            return false;
    }
    return true;
}

// Adds the bytes as signed values, wrapping at 32 bits: "ab" gives 97 + 98 = 195, and 195 % 7 is
// bucket 6. "ba" lands in the same bucket, so the callers still compare names.
std::size_t bucketOf(std::string_view name)
{
    uint32_t sum = 0;
    for (char c : name)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return sum % kBucketCount;
}

} // namespace

// One call may stop short of `wanted`, so a caller that needs more has to call again, as the copy
// assignment does. Growing resizes a segment, which can move its records: a reference got from
// rec() before the call must not be used after it.
void CXmlElementTable::grow(std::size_t wanted, std::size_t used)
{
    // The `used + 1` matters for tiny tables: with 1 record in use, half as many again is still 1,
    // and the table would not grow.
    if (wanted == 0)
        wanted = std::max(used + used / 2, used + 1);
    if (wanted <= m_capacity)
        return;
    const std::size_t lastSegment = m_capacity == 0 ? 0 : (m_capacity - 1) >> kSegmentBits;
    // With a capacity of 100 the last segment is 0, so the limit is 2 * 65,536 = 131,072 records.
    wanted = std::min(wanted, (lastSegment + 2) << kSegmentBits);
    while (m_capacity < wanted) {
        // A capacity that is a multiple of the segment size gives the index of a segment not made
        // yet; otherwise this is the last one, partly filled. Segments before the last are thus
        // full, which at() relies on when it splits an index by shift and mask.
        const std::size_t segment = m_capacity >> kSegmentBits;
        if (segment == m_segments.size())
            m_segments.emplace_back();
        // From 65,000 to 70,000 records takes two rounds: the first fills segment 0 to 65,536, the
        // second makes segment 1 with 4,464.
        const std::size_t segmentEnd =
            std::min(wanted, static_cast<std::size_t>(segment + 1) << kSegmentBits);
        m_segments[segment].resize(segmentEnd - (segment << kSegmentBits));
        m_capacity = segmentEnd;
    }
}

void CXmlElementTable::clear()
{
    m_segments.clear();
    m_capacity = 0;
}

CXmlDocument::CXmlDocument()
{
    // Even a new document goes through a parse, of an empty text, so it starts in the same state
    // as one given an empty text later.
    SetDocument({});
}

CXmlDocument::CXmlDocument(std::string_view text)
{
    SetDocument(text);
}

// These are indexes and offsets that mean something only beside the same text and table; both
// assignments bring those over as well. The child indexes are left out, since they can be made
// again.
void CXmlDocument::copyPositions(const CXmlDocument &other)
{
    m_flags = other.m_flags;
    m_parent = other.m_parent;
    m_current = other.m_current;
    m_child = other.m_child;
    m_recordsUsed = other.m_recordsUsed;
    m_freeHead = other.m_freeHead;
    m_freeCount = other.m_freeCount;
    m_nodeType = other.m_nodeType;
    m_nodeOffset = other.m_nodeOffset;
    m_nodeLength = other.m_nodeLength;
    m_textEnd = other.m_textEnd;
}

CXmlDocument::CXmlDocument(const CXmlDocument &other)
{
    *this = other;
}

CXmlDocument &CXmlDocument::operator=(const CXmlDocument &other)
{
    if (this == &other)
        return *this;
    // The indexes name records of the old table; the same numbers will stand for other elements
    // once the records are replaced.
    dropChildIndexes();
    m_text = other.m_text;
    m_result = other.m_result;
    m_resultKind = other.m_resultKind;
    m_resultOffset = other.m_resultOffset;
    copyPositions(other);
    m_namedPositions = other.m_namedPositions;
    // The copy's table holds just the records in use.
    m_table.clear();
    // At least 8 records, so that a small document has some room to grow. The loop is needed
    // because one grow() ends at the latest with the segment after the last.
    const std::size_t wanted = std::max<std::size_t>(m_recordsUsed, 8);
    while (m_table.capacity() < wanted)
        m_table.grow(wanted, m_table.capacity());
    // Free records are copied too, each to its own index, so the free list, the tree links and the
    // saved positions hold without translation.
    for (uint32_t i = 0; i < m_recordsUsed; ++i)
        rec(i) = other.rec(i);
    return *this;
}

CXmlDocument::CXmlDocument(CXmlDocument &&other) noexcept
{
    *this = std::move(other);
}

CXmlDocument &CXmlDocument::operator=(CXmlDocument &&other) noexcept
{
    if (this == &other)
        return *this;
    dropChildIndexes();
    // The source loses its table below, so its indexes would point at records that are gone.
    other.dropChildIndexes();
    m_text = std::move(other.m_text);
    m_result = std::move(other.m_result);
    m_resultKind = other.m_resultKind;
    m_resultOffset = other.m_resultOffset;
    copyPositions(other);
    m_namedPositions = std::move(other.m_namedPositions);
    m_table = std::move(other.m_table);
    // Moving the table takes its segments but leaves its capacity, a plain number, as it was.
    // clear() brings the two into step again before the empty text is parsed into this table.
    other.m_table.clear();
    other.m_recordsUsed = 0;
    other.m_flags = 0;
    other.SetDocument({});
    return *this;
}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::setResult(ResultKind kind, std::size_t offset, std::string text)
{
    m_resultKind = kind;
    m_resultOffset = offset;
    m_result = std::move(text);
}

bool CXmlDocument::SetDocument(std::string_view text)
{
    // A view with a null pointer counts as an empty text, whatever length it claims.
    m_text.assign(text.data() ? text : std::string_view());
    setResult(ResultOk, 0, {});
    return ParseDocument();
}

bool CXmlDocument::SetDocumentString(std::string text)
{
    m_text = std::move(text);
    setResult(ResultOk, 0, {});
    return ParseDocument();
}

// The check for positions that callers hand in: 0 (the document), negative numbers, indexes past
// the table's used part and released records are refused. rec() itself checks nothing.
bool CXmlDocument::isElement(int position) const
{
    return position > 0 && static_cast<uint32_t>(position) < m_recordsUsed &&
           !(rec(static_cast<uint32_t>(position)).flags & kRecordFree);
}

// Takes constant time, since the first child's `previous` leads straight to the last child.
uint32_t CXmlDocument::lastChild(uint32_t parent) const
{
    const uint32_t first = rec(parent).firstChild;
    return first ? rec(first).previous : 0;
}

// The flag has to be tested first: the first child's `previous` names the last child, so a walk
// backwards without the test would go round for ever.
uint32_t CXmlDocument::previousSibling(uint32_t element) const
{
    const XmlElementRecord &r = rec(element);
    return (r.flags & kRecordFirstChild) ? 0 : r.previous;
}

// The view points into m_text and lasts only until the text changes. The name begins just after
// the "<" and is cut off at the end of the start tag or of the text.
std::string_view CXmlDocument::nameOf(uint32_t element) const
{
    if (element == 0)
        return {};
    const XmlElementRecord &r = rec(element);
    const std::size_t begin = std::size_t(r.start) + 1;
    const std::size_t limit = std::min(std::size_t(r.start) + r.startTagLength, m_text.size());
    std::size_t end = begin;
    while (end < limit && !pm::xml::endsName(m_text[end]))
        ++end;
    return begin < end ? std::string_view(m_text).substr(begin, end - begin) : std::string_view();
}

bool CXmlDocument::namesEqual(std::string_view a, std::string_view b) const
{
    if (m_flags & DocIgnoreCase)
        return pm::equalsNoCase(a, b);
    return a == b;
}

std::size_t CXmlDocument::contentStart(uint32_t element) const
{
    if (element == 0)
        return 0;
    const XmlElementRecord &r = rec(element);
    return std::size_t(r.start) + r.startTagLength;
}

// An element at offset 0 with 9 characters, 3 of them start tag and 4 end tag, has its content
// from 3 up to 5. Without an end tag the content ends where the element ends.
std::size_t CXmlDocument::contentEnd(uint32_t element) const
{
    if (element == 0)
        return m_textEnd;
    const XmlElementRecord &r = rec(element);
    return std::size_t(r.start) + r.length - r.endTagLength;
}

// Leaves m_nodeType alone; each caller sets it to fit the position it moves to.
void CXmlDocument::clearNode()
{
    m_nodeOffset = 0;
    m_nodeLength = 0;
}

void CXmlDocument::RewindDocument()
{
    m_parent = m_current = m_child = 0;
    clearNode();
    m_nodeType = 0;
}

// Keeps the parent and the current element, so the next child search begins at the first child
// again.
int CXmlDocument::RewindChildren()
{
    m_child = 0;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    return static_cast<int>(m_current);
}

// Each position is checked by itself: one that names no element becomes 0, and the others keep
// their values.
void CXmlDocument::SetCursor(int parent, int current, int child)
{
    m_parent = isElement(parent) ? static_cast<uint32_t>(parent) : 0;
    m_current = isElement(current) ? static_cast<uint32_t>(current) : 0;
    m_child = isElement(child) ? static_cast<uint32_t>(child) : 0;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
}

bool CXmlDocument::stepMatches(const Step &step, uint32_t element) const
{
    if (step.name.empty() || step.name == "*")
        return true;
    return nameIs(element, step.name);
}

bool CXmlDocument::nameIs(uint32_t element, std::string_view name) const
{
    // Comparing without case needs the whole name, and record 0 has none; both go through nameOf.
    if ((m_flags & DocIgnoreCase) || element == 0)
        return namesEqual(nameOf(element), name);
    // Readers look their fields up by name among many siblings: compare in
    // place and stop at the first differing character.
    const XmlElementRecord &r = rec(element);
    const std::size_t begin = std::size_t(r.start) + 1;
    const std::size_t limit = std::min(std::size_t(r.start) + r.startTagLength, m_text.size());
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (begin > limit || limit - begin < name.size()
        || std::string_view(m_text).substr(begin, name.size()) != name)
        return false;
    // So far only the beginning matches: "Item" also begins "Items". The name has to end here too,
    // at a character that ends names or at the end of the tag.
    const std::size_t end = begin + name.size();
    if (end != limit && !pm::xml::endsName(m_text[end]))
        return false;
    // A name that holds a character no element name can hold matches nothing.
    for (const char c : name) {
        if (pm::xml::endsName(c))
            return false;
    }
    return true;
}

// Handles the predicates that are not numbers: "@id" asks for an attribute, "@id=7" or "@id='7'"
// for its value, and a bare name for a child element of that name.
bool CXmlDocument::predicateHolds(const Step &step, uint32_t element) const
{
    std::string_view p = step.predicate;
    if (!p.empty() && p.front() == '@') {
        p.remove_prefix(1);
        const std::size_t equals = p.find('=');
        // Without "=" the position is npos, and substr then takes the whole rest as the
        // attribute's name.
        const std::string_view attribute = p.substr(0, equals);
        const XmlElementRecord &r = rec(element);
        pm::xml::AttributeScanner scanner(m_text.data(), std::size_t(r.start) + 1,
                                          std::size_t(r.start) + r.startTagLength);
        if (!pm::xml::seekAttribute(scanner, m_text.data(), attribute,
                                    (m_flags & DocIgnoreCase) != 0))
            return false;
        if (equals == std::string_view::npos)
            return true;
        std::string_view wanted = p.substr(equals + 1);
        // Quotes are optional. A quoted value ends at the next quote of the same kind, or at the
        // end of the predicate when there is none.
        if (!wanted.empty() && (wanted.front() == '\'' || wanted.front() == '"')) {
            const char quote = wanted.front();
            wanted.remove_prefix(1);
            wanted = wanted.substr(0, wanted.find(quote));
        }
        const std::string_view value =
            std::string_view(m_text).substr(scanner.valueStart(), scanner.valueLength());
        // Both sides are decoded, so a character written as a reference equals the same character
        // written plainly.
        return DecodeEntities(value) == DecodeEntities(wanted);
    }
    for (uint32_t c = rec(element).firstChild; c; c = rec(c).next) {
        if (nameIs(c, p))
            return true;
    }
    return false;
}

// The first element from `candidate` on among its siblings that matches the
// step. A numbered predicate that runs out of siblings fails the whole search.
uint32_t CXmlDocument::matchStep(const Step &step, uint32_t candidate, bool &failed) const
{
    for (uint32_t c = candidate; c; c = rec(c).next) {
        if (!stepMatches(step, c))
            continue;
        if (!step.hasPredicate)
            return c;
        // A predicate that begins with a digit is a number, and what follows the digits is
        // ignored.
        if (!step.predicate.empty() && pm::isDecimalDigit(step.predicate.front())) {
            std::size_t wanted = 0;
            for (char d : step.predicate) {
                if (!pm::isDecimalDigit(d))
                    break;
                // Capped at each digit, so a long number cannot overflow into a small one that
                // would match.
                wanted = std::min<std::size_t>(wanted * 10 + std::size_t(d - '0'), 0xFFFFFFFFu);
            }
            // `c` is already match 1, so "Item[3]" moves on twice. Counting starts at `candidate`,
            // not at the first sibling: in a search that continues after an element, "[2]" means
            // the second match after it.
            uint32_t match = c;
            for (std::size_t count = 1; match && count < wanted; ++count) {
                do
                    match = rec(match).next;
                while (match && !stepMatches(step, match));
            }
            // Counting starts at 1, so "[0]" finds nothing.
            if (wanted == 0 || !match)
                failed = true;
            return failed ? 0 : match;
        }
        if (predicateHolds(step, c))
            return c;
    }
    return 0;
}

// `reference` is the element to continue after; when it is 0 the search begins at the first child
// of `base`. Gives 0 when nothing matches and leaves the cursor to the caller.
uint32_t CXmlDocument::searchPath(std::string_view path, uint32_t base, uint32_t reference) const
{
    // Without records there is not even record 0, which the lines below read.
    if (m_recordsUsed == 0)
        return 0;
    if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        std::size_t pos = 2;
        Step step;
        // A search through all levels takes a single step; a path with more after it, such as
        // "//a/b", finds nothing.
        if (pm::xml::readPathStep(path, pos, step.name, step.predicate, step.hasPredicate))
            return 0;
        // Document order, starting below and after the reference.
        auto following = [&](uint32_t x) -> uint32_t {
            // Children first, then the next sibling, then the next sibling of the nearest ancestor
            // that has one. The climb ends only at the document record, so the walk also goes on
            // past `base` to the end of the document.
            if (rec(x).firstChild)
                return rec(x).firstChild;
            while (x != 0) {
                if (rec(x).next)
                    return rec(x).next;
                x = rec(x).parent;
            }
            return 0;
        };
        uint32_t c = reference ? following(reference) : rec(base).firstChild;
        for (; c; c = following(c)) {
            if (!stepMatches(step, c))
                continue;
            if (!step.hasPredicate)
                return c;
            if (!step.predicate.empty() && pm::isDecimalDigit(step.predicate.front())) {
                bool failed = false;
                // The number counts among the siblings of the first match only: "//Item[2]" gives
                // 0 when that first Item has no second one beside it, even if another parent has
                // two.
                return matchStep(step, c, failed);
            }
            if (predicateHolds(step, c))
                return c;
        }
        return 0;
    }
    uint32_t candidate;
    std::size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        // A leading "/" starts at the top level, whatever `base` and `reference` are.
        candidate = rec(0).firstChild;
        pos = 1;
    } else {
        candidate = reference ? rec(reference).next : rec(base).firstChild;
    }
    while (true) {
        Step step;
        const bool more =
            pm::xml::readPathStep(path, pos, step.name, step.predicate, step.hasPredicate);
        bool failed = false;
        const uint32_t found = matchStep(step, candidate, failed);
        if (!found || !more)
            return found;
        // The search goes down from the first match alone and never comes back: with two A
        // elements of which only the second holds a B, "A/B" finds nothing, while "A[B]/B" finds
        // it.
        candidate = rec(found).firstChild;
    }
}

// Parent 0 marks an entry as unused; the buckets keep their memory for the next index. A lookup
// must therefore never ask for parent 0, and FindNextChildElement makes sure of a current element
// first.
void CXmlDocument::dropChildIndexes()
{
    for (ChildIndex &index : m_childIndexes)
        index.parent = 0;
}

// The reference returned lasts only until an edit or until a later call gives the entry to another
// parent.
const CXmlDocument::ChildIndex &CXmlDocument::childIndexOf(uint32_t parent)
{
    for (const ChildIndex &index : m_childIndexes) {
        if (index.parent == parent)
            return index;
    }
    ChildIndex &index = m_childIndexes[m_nextChildIndex];
    // Entries are replaced in turn, by when they were made and not by when they were last used.
    m_nextChildIndex = (m_nextChildIndex + 1) % kChildIndexes;
    std::size_t children = 0;
    for (uint32_t c = rec(parent).firstChild; c; c = rec(c).next)
        ++children;
    // At least twice as many slots as children, so empty slots remain and each probe comes to an
    // end; a power of two lets a mask replace the division. 20 children need 40 slots and get 64.
    std::size_t size = 16;
    while (size < 2 * children)
        size *= 2;
    index.parent = parent;
    index.buckets.assign(size, ChildIndex::Slot{});
    const std::size_t mask = size - 1;
    for (uint32_t c = rec(parent).firstChild; c; c = rec(c).next) {
        const std::string_view name = nameOf(c);
        // An element without a name is left out: isPlainName refuses the empty name, so it is not
        // looked up here.
        if (name.empty())
            continue;
        const uint32_t hash = hashName(name);
        std::size_t i = hash & mask;
        // The first child of a name wins, as a search from the first child finds it.
        while (index.buckets[i].element
               && !(index.buckets[i].hash == hash && nameOf(index.buckets[i].element) == name))
            i = (i + 1) & mask;
        // A taken slot here holds an earlier child of the same name, which stays.
        if (!index.buckets[i].element)
            index.buckets[i] = {c, hash};
    }
    return index;
}

// Compares names exactly, so it may be used only while DocIgnoreCase is off.
uint32_t CXmlDocument::firstChildNamed(uint32_t parent, std::string_view name)
{
    uint32_t c = rec(parent).firstChild;
    for (std::size_t walked = 0; c && walked < kChildrenBeforeIndex; ++walked, c = rec(c).next) {
        if (nameIs(c, name))
            return c;
    }
    // The list ended within the first few children, and all of them were compared.
    if (!c)
        return 0;
    // None of the first children has the name: the index names the first
    // that has it, if any.
    const ChildIndex &index = childIndexOf(parent);
    const uint32_t hash = hashName(name);
    const std::size_t mask = index.buckets.size() - 1;
    // Has no end condition of its own: it relies on the empty slots childIndexOf leaves.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const ChildIndex::Slot &slot = index.buckets[i];
        if (!slot.element)
            return 0;
        if (slot.hash == hash && nameOf(slot.element) == name)
            return slot.element;
    }
}

// On failure the cursor stays where it was, so a loop over siblings ends on the last one found.
bool CXmlDocument::FindNextElement(std::string_view path)
{
    const uint32_t found = searchPath(path, m_parent, m_current);
    if (!found)
        return false;
    m_current = found;
    // Taken from the record, since a path of several steps can end on another level than it began.
    m_parent = rec(found).parent;
    m_child = 0;
    clearNode();
    m_nodeType = NodeElement;
    return true;
}

bool CXmlDocument::FindNextChildElement(std::string_view path)
{
    // Without a current element the first child of the parent becomes current. That move stays
    // even if the search for the child then fails.
    if (!m_current)
        FindNextElement({});
    if (!m_current)
        return false;
    // The index knows only the first child of each name, so it serves only a search that starts
    // from the first child. One that continues after a child needs searchPath.
    const bool byIndex = m_child == 0 && !(m_flags & DocIgnoreCase) && isPlainName(path);
    const uint32_t found =
        byIndex ? firstChildNamed(m_current, path) : searchPath(path, m_current, m_child);
    if (!found)
        return false;
    m_child = found;
    // A path can lead deeper or start from the top, so the current element becomes the parent of
    // what was found; for a top-level element that is 0.
    m_current = rec(found).parent;
    m_parent = m_current ? rec(m_current).parent : 0;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    return true;
}

// Takes a name or "*" and no path. Without a current element it starts from the parent's last
// child.
bool CXmlDocument::FindPreviousElement(std::string_view name)
{
    const Step step{name, {}, false};
    uint32_t c = m_current ? previousSibling(m_current) : lastChild(m_parent);
    for (; c; c = previousSibling(c)) {
        if (stepMatches(step, c)) {
            m_current = c;
            m_parent = rec(c).parent;
            m_child = 0;
            clearNode();
            m_nodeType = NodeElement;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindPreviousChildElement(std::string_view name)
{
    if (!m_current)
        FindNextElement({});
    if (!m_current)
        return false;
    const Step step{name, {}, false};
    // Only siblings are walked, so the current element and the parent stay as they are.
    uint32_t c = m_child ? previousSibling(m_child) : lastChild(m_current);
    for (; c; c = previousSibling(c)) {
        if (stepMatches(step, c)) {
            m_child = c;
            clearNode();
            m_nodeType = NodeElement;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::EnterElement()
{
    if (!m_current || m_nodeType != NodeElement)
        return false;
    // Each position moves up one role, and the order keeps a value from being overwritten before
    // it is passed on. Without a current child the cursor stands before the first element of the
    // new level.
    m_parent = m_current;
    m_current = m_child;
    m_child = 0;
    clearNode();
    m_nodeType = m_current ? NodeElement : 0;
    return true;
}

bool CXmlDocument::LeaveElement()
{
    if (!m_parent)
        return false;
    // Undoes EnterElement: the element just left becomes the current child, so
    // FindNextChildElement goes on after it.
    m_child = m_current;
    m_current = m_parent;
    m_parent = rec(m_parent).parent;
    clearNode();
    m_nodeType = NodeElement;
    return true;
}

// Scans the text of one level from the cursor on and keeps the records in step: each start tag met
// belongs to `nextElement`. Gives the type found, or 0 at the end of the level with the cursor
// unchanged.
int CXmlDocument::FindNextNode(int typeMask)
{
    std::size_t pos;
    uint32_t nextElement;
    // The last element before the scan position. It becomes m_current beside a node that is no
    // element, so the next call knows which element comes next: in text, B, text, the second text
    // is found with B current.
    uint32_t passed = m_current;
    if (m_nodeLength && m_nodeType > NodeElement) {
        pos = m_nodeOffset + m_nodeLength;
        nextElement = m_current ? rec(m_current).next : rec(m_parent).firstChild;
    } else if (m_current) {
        pos = std::size_t(rec(m_current).start) + rec(m_current).length;
        nextElement = rec(m_current).next;
    } else {
        if (m_parent && rec(m_parent).length == rec(m_parent).startTagLength)
            return 0;
        pos = contentStart(m_parent);
        nextElement = rec(m_parent).firstChild;
    }
    const std::size_t limit = m_parent ? contentEnd(m_parent) : m_textEnd;
    Token token;
    while (true) {
        readToken(m_text.data(), pos, m_textEnd, token);
        if (token.type == pm::xml::TokenEnd || token.start >= limit)
            return 0;
        if (token.type == pm::xml::TokenStartTag) {
            const uint32_t element = nextElement;
            if (!element)
                return 0;
            if (typeMask == 0 || (typeMask & NodeElement)) {
                m_current = element;
                m_child = 0;
                clearNode();
                m_nodeType = NodeElement;
                return NodeElement;
            }
            passed = element;
            nextElement = rec(element).next;
            // Jumps over the whole element with its content. Going at least one character past the
            // tag's start keeps the loop moving forward.
            pos = std::max(token.start + 1,
                           std::size_t(rec(element).start) + rec(element).length);
            continue;
        }
        // An end tag met on this level closes no element of it. The other token types are used as
        // node types directly, so the values of the two enums have to agree.
        const int type = token.type == pm::xml::TokenEndTag ? NodeLoneEndTag : token.type;
        if (typeMask == 0 || (typeMask & type)) {
            m_current = passed;
            m_child = 0;
            m_nodeOffset = token.start;
            m_nodeLength = token.length;
            m_nodeType = type;
            return type;
        }
        pos = token.start + token.length;
    }
}

std::string CXmlDocument::GetNodeName() const
{
    if (m_nodeLength && m_nodeType > NodeElement) {
        switch (m_nodeType) {
        case NodeText:
        case NodeWhitespace:
            return "#text";
        case NodeCData:
            return "#cdata-section";
        case NodeComment:
            return "#comment";
        case NodeProcessingInstruction:
        case NodeLoneEndTag: {
            Token token;
            // Only the offset and length of the node are kept; reading the token again at that
            // offset gives its name.
            readToken(m_text.data(), m_nodeOffset, m_textEnd, token);
            return m_text.substr(token.nameStart, token.nameLength);
        }
        case NodeDocType: {
            // The word after the keyword: "<!DOCTYPE name" gives "name".
            std::size_t i = m_nodeOffset + 2;
            const std::size_t end = m_nodeOffset + m_nodeLength;
            while (i < end && !pm::xml::isXmlSpace(m_text[i]) && m_text[i] != '>')
                ++i;
            while (i < end && pm::xml::isXmlSpace(m_text[i]))
                ++i;
            const std::size_t wordStart = i;
            // The name can also run straight into the "[" that opens the internal subset.
            while (i < end && !pm::xml::isXmlSpace(m_text[i]) && m_text[i] != '>' &&
                   m_text[i] != '[')
                ++i;
            return m_text.substr(wordStart, i - wordStart);
        }
        default:
            return {};
        }
    }
    return std::string(nameOf(m_current));
}

std::string CXmlDocument::GetElementNameAt(int position) const
{
    if (!isElement(position))
        return {};
    return std::string(nameOf(static_cast<uint32_t>(position)));
}

std::string CXmlDocument::GetChildElementName() const
{
    return GetElementNameAt(static_cast<int>(m_child));
}

// Saves one position, the deepest that is set, and which role it had; the levels above follow from
// the parent links on restoring. A place on a text or comment is not kept, only the elements.
bool CXmlDocument::SaveNamedPosition(std::string_view name)
{
    if (name.empty())
        return false;
    if (m_namedPositions.empty())
        m_namedPositions.resize(kBucketCount);
    NamedPosition entry;
    entry.name = std::string(name);
    if (m_child) {
        entry.position = m_child;
        entry.flags = 2;
    } else if (m_current) {
        entry.position = m_current;
        entry.flags = 1;
    } else {
        entry.position = m_parent;
    }
    auto &bucket = m_namedPositions[bucketOf(name)];
    // Saving under a name already in use replaces the old position.
    for (NamedPosition &existing : bucket) {
        if (existing.name == name) {
            existing = std::move(entry);
            return true;
        }
    }
    bucket.push_back(std::move(entry));
    return true;
}

// Does not check that the record is still in use; it relies on dropReleasedNamedPositions having
// removed the entries of released elements. An unknown name leaves the cursor as it was.
bool CXmlDocument::RestoreNamedPosition(std::string_view name)
{
    if (name.empty() || m_namedPositions.empty())
        return false;
    for (const NamedPosition &entry : m_namedPositions[bucketOf(name)]) {
        if (entry.name != name)
            continue;
        if (entry.flags & 2) {
            m_child = entry.position;
            m_current = rec(m_child).parent;
            m_parent = m_current ? rec(m_current).parent : 0;
        } else if (entry.flags & 1) {
            m_current = entry.position;
            m_parent = rec(m_current).parent;
            m_child = 0;
        } else {
            m_parent = entry.position;
            m_current = m_child = 0;
        }
        clearNode();
        m_nodeType = m_current ? NodeElement : 0;
        return true;
    }
    return false;
}

// Recognizes a released element by its free mark, so it has to run before the record is used for a
// new element. Position 0, the document itself, stays.
void CXmlDocument::dropReleasedNamedPositions()
{
    for (auto &bucket : m_namedPositions) {
        bucket.erase(std::remove_if(bucket.begin(), bucket.end(),
                                    [this](const NamedPosition &entry) {
                                        return entry.position != 0 &&
                                               (rec(entry.position).flags & kRecordFree);
                                    }),
                     bucket.end());
    }
}

int CXmlDocument::GetElementCount() const
{
    if (m_recordsUsed == 0)
        return 0;
    // Record 0 and the free records are no elements: 10 records used with 3 free make 6.
    return static_cast<int>(m_recordsUsed - 1 - m_freeCount);
}

std::string CXmlDocument::BuildElementPath(int position) const
{
    if (!isElement(position))
        return {};
    std::vector<uint32_t> chain;
    // Collected from the element up to the top, then written in reverse.
    for (uint32_t e = static_cast<uint32_t>(position); e; e = rec(e).parent)
        chain.push_back(e);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string_view name = nameOf(*it);
        std::size_t index = 1;
        // Counts the earlier siblings of the same name. The first gets no number, since a step
        // without one finds the first match: "/Root/Item", then "/Root/Item[2]".
        for (uint32_t s = previousSibling(*it); s; s = previousSibling(s)) {
            if (namesEqual(nameOf(s), name))
                ++index;
        }
        path += '/';
        path += name;
        if (index > 1)
            path += "[" + std::to_string(index) + "]";
    }
    return path;
}

bool CXmlDocument::GetNodeSpan(XmlNodeSpan &span) const
{
    if (m_nodeLength && m_nodeType > NodeElement) {
        // How many characters open and close each kind of node. Kinds not listed, such as text,
        // keep 0, so their content is the whole node.
        std::size_t open = 0, close = 0;
        switch (m_nodeType) {
        case NodeComment:
            open = 4;
            close = 3;
            break;
        case NodeProcessingInstruction:
            open = close = 2;
            break;
        case NodeCData:
            open = 9;
            close = 3;
            break;
        case NodeLoneEndTag:
            open = 2;
            close = 1;
            break;
        default:
            break;
        }
        span.offset = m_nodeOffset;
        span.length = m_nodeLength;
        span.contentOffset = m_nodeOffset + std::min(open, m_nodeLength);
        // Comparing before subtracting keeps the unsigned length from wrapping: a comment of 12
        // characters has 12 - 4 - 3 = 5 of content, one cut off at 6 has 0.
        span.contentLength = m_nodeLength > open + close ? m_nodeLength - open - close : 0;
        return true;
    }
    // `span` is left untouched when the cursor stands on nothing.
    if (!m_current)
        return false;
    const XmlElementRecord &r = rec(m_current);
    span.offset = r.start;
    span.length = r.length;
    span.contentOffset = contentStart(m_current);
    span.contentLength = contentEnd(m_current) - span.contentOffset;
    return true;
}
