#pragma once

#include "platform/SaveFile.h"
#include "platform/Paths.h"

#include "platform/Status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Offsets and lengths of one node or element in the document text.
struct XmlNodeSpan
{
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t contentOffset = 0;
    std::size_t contentLength = 0;
};

// Where an attribute stands in the text: the whole attribute with the blanks
// before it, and its value without quotes.
struct XmlAttributeSpan
{
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t valueOffset = 0;
    std::size_t valueLength = 0;
};

// One element of the table: offsets into the document text and tree links.
// Positions are record indexes; record 0 stands for the document itself.
struct XmlElementRecord
{
    uint32_t start = 0;          // offset of the element's "<"
    uint32_t length = 0;         // through the end tag, or the start tag alone
    uint32_t startTagLength = 0;
    uint32_t endTagLength = 0;   // 0 = no end tag
    uint32_t flags = 0;
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t next = 0;           // next sibling; next free record when free
    uint32_t previous = 0;       // the first child names the last child here
};

// The element records, in segments of 65,536 so that growing a large table
// never copies more than one segment.
class CXmlElementTable
{
public:
    static constexpr uint32_t kSegmentBits = 16;
    static constexpr uint32_t kSegmentSize = 1u << kSegmentBits;

    XmlElementRecord &at(uint32_t index)
    {
        return m_segments[index >> kSegmentBits][index & (kSegmentSize - 1)];
    }
    const XmlElementRecord &at(uint32_t index) const
    {
        return m_segments[index >> kSegmentBits][index & (kSegmentSize - 1)];
    }
    std::size_t capacity() const { return m_capacity; }
    // Grows to `wanted` records (0: half as many again as `used`), never past
    // the end of the segment after the current last one.
    void grow(std::size_t wanted, std::size_t used);
    void clear();

private:
    std::vector<std::vector<XmlElementRecord>> m_segments;
    std::size_t m_capacity = 0;
};

// The program's XML document: the whole text in one UTF-8 string, a table of
// element records indexing into it, and a cursor of three positions (the
// parent, the current element and the current child). Parsing never throws: the
// first problem goes to the result text and everything that could be read stays
// navigable. Reading names, texts and attributes re-scans the text; editing
// splices it and shifts the records that follow. A search for a child by its
// plain name from the first child (how readers look up their fields) goes
// through an index of that element's children by name, made on first use for
// the few elements searched last and dropped by every edit.
class CXmlDocument
{
public:
    // Node types; bits, so that a search can ask for several.
    enum NodeType : int {
        NodeElement = 1,
        NodeText = 2,
        NodeWhitespace = 4,
        NodeCData = 8,
        NodeProcessingInstruction = 16,
        NodeComment = 32,
        NodeDocType = 64,
        NodeLoneEndTag = 128,
        NodeMalformed = 0x8000,
    };

    // Flags of the adding and text-setting operations.
    enum AddFlags : int {
        AddAsCData = 1,
        AddNoLineBreaks = 2,
        AddSpaceBeforeSlash = 4,
        AddKeepReferences = 8,
        AddNoEndTag = 0x10,
        AddEscapeQuotes = 0x100,
        AddReplaceContent = 0x1000,
        AddBefore = 0x2000,
        AddAsChild = 0x4000,
    };

    // Document flags: how the file was stored (and is stored again), edits,
    // and how names compare.
    enum DocumentFlags : int {
        DocUtf16le = 1,          // UTF-16LE with its byte-order mark
        DocModified = 2,
        DocUtf8Mark = 4,         // UTF-8 with its byte-order mark
        DocIgnoreCase = 8,       // element and attribute names ignore case
        DocUtf16leNoMark = 16,   // UTF-16LE without a byte-order mark
        DocWindows1252 = 32,     // undeclared 8-bit text that was not UTF-8
    };

    // Record flags.
    static constexpr uint32_t kRecordFree = 0x20000;
    static constexpr uint32_t kRecordFirstChild = 0x80000;
    static constexpr uint32_t kRecordNoEndTag = 0x100000;
    static constexpr uint32_t kRecordError = 0x200000;
    static constexpr uint32_t kRecordNotWellFormed = 0x800000;

    // What the result text reports, as a number: the first problem of the
    // last parse, or how the last file operation ended.
    enum ResultKind : int {
        ResultOk = 0,
        ResultFileError,         // the file could not be read, decoded or written
        ResultTooLarge,          // the text is larger than kMaxTextSize
        ResultEmptyDocument,
        ResultNoRootElement,
        ResultRootHasSibling,    // offset: the second top-level element
        ResultIncorrectMarkup,   // offset: the tag, comment, declaration or section
        ResultUnterminatedMarkup,
        ResultNoStartTag,        // offset: the end tag
        ResultEndTagMismatch,    // offset: the end tag's name
        ResultElementNotEnded,   // offset: the element's start tag
    };

    // The text may not grow past this many bytes; offsets are 32-bit.
    static constexpr std::size_t kMaxTextSize = 0xFFFFFF00u;

    CXmlDocument();
    explicit CXmlDocument(std::string_view text);
    CXmlDocument(const CXmlDocument &other);
    CXmlDocument &operator=(const CXmlDocument &other);
    // A document moved from is left empty, as a new one.
    CXmlDocument(CXmlDocument &&other) noexcept;
    CXmlDocument &operator=(CXmlDocument &&other) noexcept;
    ~CXmlDocument();

    // Document
    bool SetDocument(std::string_view text);
    bool SetDocumentString(std::string text);
    bool ParseDocument();
    const std::string &GetDocument() const { return m_text; }
    const std::string &GetResult() const { return m_result; }
    // The result as numbers: its kind and the byte offset in the document
    // text that it names (0 when it names none).
    ResultKind GetResultKind() const { return m_resultKind; }
    std::size_t GetResultOffset() const { return m_resultOffset; }
    int GetDocumentFlags() const { return m_flags; }
    void SetDocumentFlags(int flags) { m_flags = flags; }

    // Cursor
    void RewindDocument();
    int RewindChildren();
    void SetCursor(int parent, int current, int child);
    int GetParentPosition() const { return static_cast<int>(m_parent); }
    int GetCurrentPosition() const { return static_cast<int>(m_current); }
    int GetChildPosition() const { return static_cast<int>(m_child); }
    int GetNodeType() const { return m_nodeType; }
    bool FindNextElement(std::string_view path = {});
    bool FindNextChildElement(std::string_view path = {});
    bool FindPreviousElement(std::string_view name = {});
    bool FindPreviousChildElement(std::string_view name = {});
    bool EnterElement();
    bool LeaveElement();
    int FindNextNode(int typeMask = 0);
    std::string GetNodeName() const;
    std::string GetElementNameAt(int position) const;
    std::string GetChildElementName() const;
    bool SaveNamedPosition(std::string_view name);
    bool RestoreNamedPosition(std::string_view name);
    int GetElementCount() const;
    std::string BuildElementPath(int position) const;
    bool GetNodeSpan(XmlNodeSpan &span) const;

    // Reading
    std::string GetTextAt(int position) const;
    std::string GetText() const;
    std::string GetChildText() const;
    std::string GetAttributeAt(int position, std::string_view name) const;
    std::string GetAttribute(std::string_view name) const;
    std::string GetChildAttribute(std::string_view name) const;
    std::string GetAttributeNameByIndex(int index) const;
    bool FindAttributeSpan(std::string_view name, XmlAttributeSpan &span) const;
    std::string GetMarkupAt(int position) const;
    std::string GetChildMarkup() const;
    std::string GetContentMarkupAt(int position) const;
    std::string FindNextElementText(std::string_view name);

    // Adding
    bool AddElementEx(std::string_view name, std::string_view text = {}, int flags = 0);
    bool AddElement(std::string_view name, std::string_view text = {}, int flags = 0);
    bool AddChildElement(std::string_view name, std::string_view text = {}, int flags = 0);
    bool AddElementIntEx(std::string_view name, int value, int flags = 0);
    bool AddChildElementInt(std::string_view name, int value, int flags = 0);
    bool AddNodeOfType(int type, std::string_view text, int flags = 0);
    bool InsertNodeBefore(int type, std::string_view text);

    // Changing and removing
    bool SetAttributeAt(int position, std::string_view name, std::string_view value);
    bool SetAttributeIntAt(int position, std::string_view name, int value);
    bool SetAttribute(std::string_view name, std::string_view value);
    bool SetChildAttribute(std::string_view name, std::string_view value);
    bool SetChildAttributeInt(std::string_view name, int value);
    bool DeleteAttributeAt(int position, std::string_view name);
    bool ReplaceTextAt(int position, std::string_view text, int flags = 0);
    bool ReplaceTextIntAt(int position, int value);
    bool SetTextByPath(std::string_view path, std::string_view text, int flags = 0);
    bool DeleteElement();
    bool DeleteChildElement();
    bool DeleteCurrentNode();
    bool ReplaceContentMarkup(std::string_view markup);
    bool AddMarkupEx(std::string_view markup, int flags = 0);

    // True when `name` can name an element or attribute: a letter, "_", ":" or
    // a byte from 0x80 up first, then also digits, "-" and ".".
    static bool IsXmlName(std::string_view name);

    // Escaping and Base64 text
    static std::string EncodeEntities(std::string_view text, int flags = 0);
    static std::string DecodeEntities(std::string_view text);
    static std::string WrapInCdata(std::string_view text);
    static std::string BytesToBase64(const unsigned char *bytes, std::size_t length);
    // With size 0 the room needed; otherwise the bytes written, or 0 when the
    // next group does not fit.
    static std::size_t Base64ToBytes(std::string_view text, unsigned char *buffer,
                                     std::size_t size);

    // Files
    // `digest`, when given, receives the digest of the bytes read.
    bool LoadFile(const pm::HostPath &path, pm::ContentDigest *digest = nullptr);
    bool SaveFile(const pm::HostPath &path);
    // Saves as pm::SaveFile does with these options (the link rule, the mode).
    bool SaveFile(const pm::HostPath &path, const pm::SaveOptions &options);
    static bool LoadTextFromFile(const pm::HostPath &path, std::string &text, std::string &result,
                                 int &flags, pm::ContentDigest *digest = nullptr);
    static bool StoreTextToFile(const pm::HostPath &path, const std::string &text,
                                std::string &result, int flags,
                                const pm::SaveOptions &options = {});
    // The in-memory halves of loading and saving: file bytes to the document
    // text and back, with the same flags and result texts.
    static bool DecodeFileBytes(std::string &&bytes, std::string &text, std::string &result,
                                int &flags);
    static bool EncodeFileBytes(const std::string &text, int flags, std::string &bytes,
                                std::string &result);
    static std::string GetDeclaredEncoding(std::string_view text);

private:
    struct NamedPosition
    {
        std::string name;
        uint32_t position = 0;
        int flags = 0;
    };
    struct StackEntry;
    // The first child of each name of one element, by the name's hash: open
    // addressing over a power-of-two table, element 0 marking an empty slot.
    struct ChildIndex
    {
        struct Slot
        {
            uint32_t element = 0;
            uint32_t hash = 0;
        };
        uint32_t parent = 0;
        std::vector<Slot> buckets;
    };
    static constexpr std::size_t kChildIndexes = 4;
    // One step of a position path: a name (or "*") and an optional predicate.
    struct Step
    {
        std::string_view name;
        std::string_view predicate;
        bool hasPredicate = false;
    };

    XmlElementRecord &rec(uint32_t index) { return m_table.at(index); }
    const XmlElementRecord &rec(uint32_t index) const { return m_table.at(index); }
    bool isElement(int position) const;
    uint32_t lastChild(uint32_t parent) const;
    uint32_t previousSibling(uint32_t element) const;
    std::string_view nameOf(uint32_t element) const;
    // nameOf(element) == name, without reading the whole name.
    bool nameIs(uint32_t element, std::string_view name) const;
    bool namesEqual(std::string_view a, std::string_view b) const;
    std::size_t contentStart(uint32_t element) const;
    std::size_t contentEnd(uint32_t element) const;
    void clearNode();
    // The flags, cursor, node and record counters of another document.
    void copyPositions(const CXmlDocument &other);
    void updateTextEnd(std::size_t at, std::size_t removed, std::string_view inserted);

    // Parsing
    void resetForParse();
    uint32_t takeRecord();
    uint32_t parseElements(uint32_t under, std::size_t from, std::size_t end);
    void closeUnended(std::vector<StackEntry> &stack, std::size_t fromDepth, uint32_t under);

    // Navigation
    // The first child of `parent` named exactly `name` (not empty, no path),
    // through the index of its children when it has more than a few.
    uint32_t firstChildNamed(uint32_t parent, std::string_view name);
    const ChildIndex &childIndexOf(uint32_t parent);
    // Every edit of the text or the tree calls this: the indexes describe
    // children and names that may have changed.
    void dropChildIndexes();
    uint32_t searchPath(std::string_view path, uint32_t base, uint32_t reference) const;
    uint32_t matchStep(const Step &step, uint32_t candidate, bool &failed) const;
    bool stepMatches(const Step &step, uint32_t element) const;
    bool predicateHolds(const Step &step, uint32_t element) const;

    // Editing
    bool splice(std::size_t at, std::size_t removed, std::string_view inserted,
                uint32_t container, uint32_t firstAfter);
    // A splice within the current node's own markup, which keeps the node.
    bool spliceNode(std::size_t at, std::size_t removed, std::string_view inserted);
    void linkAfter(uint32_t parent, uint32_t before, uint32_t element);
    void detachElement(uint32_t element);
    // The element after `element` in document order without leaving `top`'s
    // subtree; 0 after the last.
    uint32_t nextInSubtree(uint32_t element, uint32_t top) const;
    // Puts one record back on the free list.
    void freeRecord(uint32_t element);
    void releaseSubtree(uint32_t element);
    void releaseChildren(uint32_t element);
    void dropReleasedNamedPositions();
    bool insertMarkup(uint32_t parent, uint32_t elementBefore, bool hasReference,
                      std::size_t referenceStart, std::size_t referenceEnd, int flags,
                      std::string_view markup, std::size_t &markupStart);
    // Inserts after the current element (the current child with AddAsChild),
    // or before it with AddBefore; gives the parent and the element it follows.
    bool insertAtCursor(int flags, std::string_view markup, uint32_t &parent,
                        uint32_t &elementBefore, std::size_t &markupStart);
    // A just-added element becomes the current child (AddAsChild) or element.
    void makeAddedCurrent(bool asChild, uint32_t element);
    bool attributeTarget(int position, std::size_t &scanStart, std::size_t &limit) const;
    bool replaceElementContent(uint32_t element, std::string_view content);
    void adoptFragment(uint32_t temporary, uint32_t parent, uint32_t elementBefore);
    void deleteElementAt(uint32_t element);
    bool levelHasMalformed(uint32_t parent) const;
    std::string nodeMarkup(int type, std::string_view text, bool &ok) const;
    void setResult(ResultKind kind, std::size_t offset, std::string text);

    std::string m_text;
    std::string m_result;
    ResultKind m_resultKind = ResultOk;
    std::size_t m_resultOffset = 0;
    uint32_t m_parent = 0;
    uint32_t m_current = 0;
    uint32_t m_child = 0;
    uint32_t m_recordsUsed = 0;
    uint32_t m_freeHead = 0;
    uint32_t m_freeCount = 0;
    int m_nodeType = 0;
    std::size_t m_nodeOffset = 0;
    std::size_t m_nodeLength = 0;
    int m_flags = 0;
    // Where parsing stops: the first NUL byte, or the end of the text.
    std::size_t m_textEnd = 0;
    // Seven buckets; empty while no position was ever saved.
    std::vector<std::vector<NamedPosition>> m_namedPositions;
    CXmlElementTable m_table;
    // The elements searched by name last; the oldest gives way.
    std::array<ChildIndex, kChildIndexes> m_childIndexes;
    std::size_t m_nextChildIndex = 0;
};

namespace pm {

// Why `doc` could not be loaded from `path`, in the words the open commands
// show: "<path>: <result text>", with the result's kind as the code and its
// byte offset. Success when the last load left no problem.
Status xmlLoadStatus(const CXmlDocument &doc, std::string_view path);
// A file that parsed but is not the document wanted: its top element is not
// `element`.
Status xmlNotTheDocument(std::string_view path, std::string_view element);

} // namespace pm
