/*
 * Turns the document's text into a table of element records linked by 32-bit indexes.
 * ParseDocument clears the table, parses the whole text under record 0 and then judges the root;
 * parseElements takes any range of the text and any record to parse under. It reads one token at a
 * time, keeps the open elements on a stack and repairs missing end tags through closeUnended
 * instead of giving up. linkAfter and detachElement edit the same links and keep the same ring:
 * the next links end in 0, while the first child's previous link names the last child.
 */
#include "foundation/xml/XmlDocument.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlScanner.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

using pm::xml::readToken;
using pm::xml::Token;

// An element that is open while parsing.
struct CXmlDocument::StackEntry
{
    // Index of the element's record. The name is not stored here but read again from the text, one
    // byte after the record's start.
    uint32_t record = 0;
    uint32_t nameLength = 0;
    // Last child so far, 0 when there is none. While the element is open this is the true end of
    // the list, and the first child's previous link may be stale.
    uint32_t lastChild = 0;
};

namespace {

// Counts the names of the open elements deeper than the top 64, so that an end
// tag that matches nothing costs the same on a stack of 100,000 levels as on a
// shallow one. Shallow documents never touch it.
class DeepOpenNames
{
public:
    // The caller compares this many top entries itself; only entries below them are counted. With
    // 100 entries on the stack, the 36 at the bottom are.
    static constexpr std::size_t kShallow = 64;

    explicit DeepOpenNames(bool ignoreCase) : m_ignoreCase(ignoreCase) {}

    // Brings the counts up to date with the stack; `lowWater` is the smallest
    // stack size since the last call, below which entries may have changed.
    template <class Stack, class NameOf>
    void sync(const Stack &stack, std::size_t lowWater, NameOf nameOf)
    {
        // m_keys[i] belongs to stack[i], so a key is known to be current only below lowWater.
        // Stopping 64 short of it also keeps the index from reaching into the entries the caller
        // scans: a lowWater of 90 leaves at most 26 keys.
        while (m_keys.size() > 0 && m_keys.size() + kShallow > lowWater) {
            auto it = m_counts.find(m_keys.back());
            // A count is erased when it drops to zero, because contains tests only for presence.
            if (it != m_counts.end() && --it->second == 0)
                m_counts.erase(it);
            m_keys.pop_back();
        }
        while (m_keys.size() + kShallow < stack.size()) {
            m_keys.push_back(key(nameOf(stack[m_keys.size()])));
            ++m_counts[m_keys.back()];
        }
    }
    std::size_t indexed() const { return m_keys.size(); }
    bool contains(std::string_view name) const
    {
        // Tells only that some counted entry has the name, not which one; the caller walks down to
        // find it.
        return !m_keys.empty() && m_counts.find(key(name)) != m_counts.end();
    }

private:
    std::string key(std::string_view name) const
    {
        return m_ignoreCase ? pm::toUpperCase(name) : std::string(name);
    }

    bool m_ignoreCase;
    std::vector<std::string> m_keys;
    std::unordered_map<std::string, std::size_t> m_counts;
};

} // namespace

// Returns the table to its state before a parse: only record 0 in use, an empty free list and no
// indexes or saved positions that name old records.
void CXmlDocument::resetForParse()
{
    dropChildIndexes();
    RewindDocument();
    m_namedPositions.clear();
    // takeRecord hands out records past m_recordsUsed without clearing them, so all used ones are
    // zeroed here, before the count drops to 1.
    for (uint32_t i = 1; i < m_recordsUsed; ++i)
        rec(i) = XmlElementRecord();
    m_recordsUsed = 1;
    // Asks for room by text size, one record per 64 bytes plus 8: a text of 6,400 bytes asks for
    // 108.
    m_table.grow(m_text.size() / 64 + 8, m_recordsUsed);
    m_freeHead = 0;
    m_freeCount = 0;
    rec(0) = XmlElementRecord();
    // Parsing stops at the first NUL byte, even when the string goes on after it.
    const void *nul = std::memchr(m_text.data(), '\0', m_text.size());
    m_textEnd = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - m_text.data())
                    : m_text.size();
}

bool CXmlDocument::ParseDocument()
{
    // A message already present when the parse starts is set aside, since parsing resets the
    // result; it is put back below in front of the new one, joined by a comma.
    std::string kept = std::move(m_result);
    setResult(ResultOk, 0, {});
    resetForParse();
    uint32_t root = 0;
    // Records hold offsets and lengths in 32 bits, so the size is checked before any of them is
    // written.
    if (m_text.size() > kMaxTextSize) {
        setResult(ResultTooLarge, 0,
                  "Document larger than " + std::to_string(kMaxTextSize) + " bytes");
        rec(0).flags |= kRecordNotWellFormed;
        m_textEnd = 0;
    } else if (m_text.empty()) {
        setResult(ResultEmptyDocument, 0, "Empty document");
    } else {
        root = parseElements(0, 0, m_textEnd);
        rec(0).length = static_cast<uint32_t>(m_text.size());
        if (!root)
            setResult(ResultNoRootElement, 0, "No root element");
        else if (rec(root).next)
            setResult(ResultRootHasSibling, rec(rec(root).next).start, "Root element has sibling");
    }
    if (!kept.empty())
        m_result = m_result.empty() ? kept : kept + ", " + m_result;
    RewindDocument();
    // A second element at the top level makes the parse fail even when every tag is matched.
    return !(rec(0).flags & kRecordNotWellFormed) && root && !rec(root).next;
}

uint32_t CXmlDocument::takeRecord()
{
    // Free records are chained through their next field. Index 0 is the document itself, so it can
    // serve as the end of the chain.
    if (m_freeHead) {
        const uint32_t index = m_freeHead;
        // The link must be read before the record is cleared.
        m_freeHead = rec(index).next;
        --m_freeCount;
        rec(index) = XmlElementRecord();
        return index;
    }
    if (m_recordsUsed >= m_table.capacity())
        m_table.grow(0, m_recordsUsed);
    // Records past the ones in use are zero: fresh from growing, or cleared
    // when a parse starts over.
    return m_recordsUsed++;
}

// Links an element as a child of `parent` directly after `before`, or as the first child when
// `before` is 0. A nonzero `before` must already be a child of `parent`, since the ring is
// repaired through the parent's first child.
void CXmlDocument::linkAfter(uint32_t parent, uint32_t before, uint32_t element)
{
    dropChildIndexes();
    XmlElementRecord &e = rec(element);
    e.parent = parent;
    if (before == 0) {
        const uint32_t first = rec(parent).firstChild;
        e.flags |= kRecordFirstChild;
        if (first) {
            e.next = first;
            // The old first child holds the link to the last child; it is copied before being
            // overwritten. Putting C in front of A and B gives C.previous = B and A.previous = C.
            e.previous = rec(first).previous;
            rec(first).previous = element;
            rec(first).flags &= ~kRecordFirstChild;
        } else {
            e.next = 0;
            // An only child is its own last child, so it points to itself.
            e.previous = element;
        }
        rec(parent).firstChild = element;
        return;
    }
    const uint32_t after = rec(before).next;
    e.flags &= ~kRecordFirstChild;
    e.next = after;
    e.previous = before;
    rec(before).next = element;
    if (after)
        rec(after).previous = element;
    else
        rec(rec(parent).firstChild).previous = element;
}

// Takes an element out of its parent's list. Its own children stay attached and the record is not
// put on the free list.
void CXmlDocument::detachElement(uint32_t element)
{
    dropChildIndexes();
    const uint32_t parent = rec(element).parent;
    const uint32_t first = rec(parent).firstChild;
    const uint32_t next = rec(element).next;
    if (element == first) {
        rec(parent).firstChild = next;
        if (next) {
            // The new first child inherits the link to the last one. If only it remains, that link
            // already names it: with A and B, A.previous is B, so B then points to itself.
            rec(next).previous = rec(element).previous;
            rec(next).flags |= kRecordFirstChild;
        }
    } else {
        const uint32_t previous = rec(element).previous;
        rec(previous).next = next;
        if (next)
            rec(next).previous = previous;
        else
            rec(first).previous = previous;
    }
    XmlElementRecord &e = rec(element);
    // Left as a ring of one. The parent field keeps its old value until linkAfter sets it.
    e.next = 0;
    e.previous = element;
    e.flags &= ~kRecordFirstChild;
}

// Closes the open elements from `fromDepth` up as "not ended", all at once:
// each keeps only its start tag and its children follow it as siblings, so the
// whole run becomes one list under the element below `fromDepth`. Every moved
// child is touched once, however deep the run.
void CXmlDocument::closeUnended(std::vector<StackEntry> &stack, std::size_t fromDepth,
                                uint32_t under)
{
    // `fromDepth` must be at least 1, as the entry below it receives the children. With a open, b
    // inside it and c inside b, an end tag for a leaves b and c as siblings under a.
    StackEntry &target = stack[fromDepth - 1];
    const uint32_t finalParent = target.record;
    rec(under).flags |= kRecordNotWellFormed;
    bool errorInside = false;
    uint32_t tail = target.lastChild;
    for (std::size_t d = fromDepth; d < stack.size(); ++d) {
        const uint32_t element = stack[d].record;
        XmlElementRecord &e = rec(element);
        // An unended element shrinks to its start tag and no longer covers the bad markup, so the
        // error mark moves to the element that does.
        if (e.flags & kRecordError) {
            errorInside = true;
            e.flags &= ~kRecordError;
        }
        e.flags |= kRecordNoEndTag;
        e.length = e.startTagLength;
        e.endTagLength = 0;
        const uint32_t first = e.firstChild;
        if (!first)
            continue;
        // The next open element is the last child of this one, so at each step the element being
        // handled ends the list built so far, and its children can be hooked on after it.
        const uint32_t last = stack[d].lastChild;
        e.firstChild = 0;
        e.next = first;
        rec(first).previous = element;
        rec(first).flags &= ~kRecordFirstChild;
        for (uint32_t c = first;; c = rec(c).next) {
            rec(c).parent = finalParent;
            if (c == last)
                break;
        }
        tail = last;
    }
    // The caller closes the ring from this value, so it must name the end of the joined list.
    target.lastChild = tail;
    if (errorInside)
        rec(finalParent).flags |= kRecordError;
    stack.resize(fromDepth);
}

// Parses the range and appends its elements after any children `under` already has. Returns the
// first new element, or 0 if there is none. Problems are recorded and parsing goes on behind them.
uint32_t CXmlDocument::parseElements(uint32_t under, std::size_t from, std::size_t end)
{
    dropChildIndexes();
    setResult(ResultOk, 0, {});
    const char *text = m_text.data();
    // The record parsed under sits at the bottom of the stack and is never
    // closed by an end tag. Each entry keeps its last child, so appending
    // needs no walk; the first child's link to the last is set on closing.
    std::vector<StackEntry> stack;
    stack.reserve(8);
    stack.push_back({under, 0, lastChild(under)});
    DeepOpenNames deepNames((m_flags & DocIgnoreCase) != 0);
    auto nameOfEntry = [&](const StackEntry &entry) {
        if (entry.nameLength == 0)
            return std::string_view();
        return std::string_view(text + rec(entry.record).start + 1, entry.nameLength);
    };
    // Only the first problem is reported; later ones still set flags on the records.
    auto reportOnce = [&](ResultKind kind, std::size_t offset, std::string message) {
        if (m_result.empty())
            setResult(kind, offset, std::move(message));
    };
    auto closeRing = [&](const StackEntry &entry) {
        if (entry.lastChild)
            rec(rec(entry.record).firstChild).previous = entry.lastChild;
    };
    uint32_t first = 0;
    // Smallest stack size since deepNames was last synced. Starting at 0 means nothing is taken as
    // indexed.
    std::size_t lowWater = 0;
    std::size_t pos = from;
    Token token;
    while (pos < end) {
        if (text[pos] != '<') {
            // Mostly a line break between two tags: look a few bytes ahead
            // before asking memchr.
            std::size_t ahead = pos + 1;
            const std::size_t near = std::min(end, pos + 8);
            while (ahead < near && text[ahead] != '<')
                ++ahead;
            if (ahead < near) {
                pos = ahead;
            } else {
                const void *lt = std::memchr(text + pos, '<', end - pos);
                if (!lt)
                    break;
                pos = static_cast<std::size_t>(static_cast<const char *>(lt) - text);
            }
        }
        readToken(text, pos, end, token);
        // A token read at a "<" is at least one byte long, even a malformed one, so the loop moves
        // forward each time.
        pos = token.start + token.length;
        if (token.problem) {
            rec(under).flags |= kRecordNotWellFormed;
            rec(stack.back().record).flags |= kRecordError;
            reportOnce(token.unterminated ? ResultUnterminatedMarkup : ResultIncorrectMarkup,
                       token.start, pm::xml::tokenProblem(token));
            continue;
        }
        if (token.type == pm::xml::TokenStartTag) {
            // takeRecord may grow the table, so it runs before a reference to a record is bound.
            const uint32_t element = takeRecord();
            StackEntry &parent = stack.back();
            XmlElementRecord &e = rec(element);
            e.start = static_cast<uint32_t>(token.start);
            e.startTagLength = static_cast<uint32_t>(token.length);
            e.parent = parent.record;
            if (parent.lastChild) {
                e.previous = parent.lastChild;
                rec(parent.lastChild).next = element;
            } else {
                e.previous = element;
                e.flags |= kRecordFirstChild;
                rec(parent.record).firstChild = element;
            }
            parent.lastChild = element;
            if (!first)
                first = element;
            // An empty-element tag is complete at once and is never pushed; other elements get
            // their length when they are closed.
            if (token.emptyElement)
                e.length = static_cast<uint32_t>(token.length);
            else
                stack.push_back({element, static_cast<uint32_t>(token.nameLength), 0});
            continue;
        }
        if (token.type != pm::xml::TokenEndTag)
            continue;

        const std::string_view name(text + token.nameStart, token.nameLength);
        // Index of the stack entry this tag closes. The stack size stands for no match; index 0 is
        // never a match.
        std::size_t depth = stack.size();
        if (stack.size() > 1 && namesEqual(nameOfEntry(stack.back()), name)) {
            depth = stack.size() - 1;
        } else if (stack.size() > 1) {
            deepNames.sync(stack, lowWater, nameOfEntry);
            lowWater = stack.size();
            const std::size_t shallowFloor = std::max<std::size_t>(deepNames.indexed(), 1);
            // The top entry has already been compared, so the scan starts one below it and covers
            // at most 63 entries once the stack is deep.
            for (std::size_t k = stack.size() - 1; k-- > shallowFloor;) {
                if (namesEqual(nameOfEntry(stack[k]), name)) {
                    depth = k;
                    break;
                }
            }
            if (depth == stack.size() && deepNames.contains(name)) {
                for (std::size_t k = shallowFloor; k-- > 1;) {
                    if (namesEqual(nameOfEntry(stack[k]), name)) {
                        depth = k;
                        break;
                    }
                }
            }
        }
        // A stray end tag closes nothing; the innermost open element is marked and stays open.
        if (depth == stack.size()) {
            rec(under).flags |= kRecordNotWellFormed;
            rec(stack.back().record).flags |= kRecordError;
            reportOnce(ResultNoStartTag, token.start,
                       "No start tag for end tag '" + std::string(name) + "' at offset " +
                           std::to_string(token.start));
            continue;
        }
        // The match is not on top, so everything above it lacks an end tag. After closeUnended the
        // match itself is on top and closes normally.
        if (depth + 1 < stack.size()) {
            const StackEntry &innermost = stack.back();
            reportOnce(ResultEndTagMismatch, token.start + 1,
                       "End tag '" + std::string(name) + "' at offset " +
                       std::to_string(token.start + 1) + " does not match start tag '" +
                       std::string(nameOfEntry(innermost)) + "' at offset " +
                       std::to_string(rec(innermost.record).start));
            closeUnended(stack, depth + 1, under);
        }
        const StackEntry &closing = stack.back();
        closeRing(closing);
        XmlElementRecord &e = rec(closing.record);
        // Measured from the start of the start tag to the end of the end tag: a start at 0 with a
        // 4-byte end tag at 4 gives 8.
        e.length = static_cast<uint32_t>(token.start + token.length - e.start);
        e.endTagLength = static_cast<uint32_t>(token.length);
        stack.pop_back();
        // Also accounts for entries dropped by closeUnended, since this pop always follows it.
        lowWater = std::min(lowWater, stack.size());
    }
    if (stack.size() > 1) {
        const StackEntry &innermost = stack.back();
        reportOnce(ResultElementNotEnded, rec(innermost.record).start,
                   "Element '" + std::string(nameOfEntry(innermost)) + "' at offset " +
                       std::to_string(rec(innermost.record).start) + " not ended");
        closeUnended(stack, 1, under);
    }
    // The bottom entry is never popped, so its ring is closed here.
    closeRing(stack.front());
    return first;
}
