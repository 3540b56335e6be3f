/*
 * Drives one input through decoding, parsing, walking, editing, searching and saving. The helpers
 * share a thread-local pointer to the first failed property; exerciseXmlDocument clears it at the
 * start and turns it into the returned string at the end, so a failed check does not stop the run.
 * Edits go to a copy whose spans are compared with a fresh parse, while the first document goes on
 * to the path searches.
 */
#include "XmlExercise.h"

#include "foundation/xml/XmlDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The first property that did not hold.
thread_local const char *t_broken = nullptr;

// Keeps the condition's own text as the report. The condition is evaluated even after an earlier
// failure, so calls with effects, such as EnterElement, may stand inside it.
#define CHECK_PROPERTY(condition)                                               \
    do {                                                                        \
        if (!(condition) && !t_broken)                                          \
            t_broken = #condition;                                              \
    } while (0)

struct Span
{
    std::size_t offset;
    std::size_t length;
};

// Visits every element in document order through the cursor alone.
std::vector<Span> walk(CXmlDocument &doc, std::size_t budget)
{
    std::vector<Span> spans;
    const std::string &text = doc.GetDocument();
    doc.RewindDocument();
    // Each turn either finds and enters an element or leaves one, so n elements take 2n+1 turns:
    // <a><b/></a> needs five, the last failing to leave. The budget bounds turns, not elements.
    while (budget-- > 0) {
        if (doc.FindNextElement()) {
            XmlNodeSpan span;
            CHECK_PROPERTY(doc.GetNodeSpan(span));
            CHECK_PROPERTY(span.offset < text.size() && span.offset + span.length <= text.size());
            // The range is tested again because the failed check above does not stop the walk, and
            // the index must stay inside the text.
            CHECK_PROPERTY(span.offset < text.size() && text[span.offset] == '<');
            CHECK_PROPERTY(span.contentOffset >= span.offset &&
                    span.contentOffset + span.contentLength <= span.offset + span.length);
            spans.push_back({span.offset, span.length});
            (void)doc.GetNodeName();
            (void)doc.GetText();
            const std::string first = doc.GetAttributeNameByIndex(0);
            if (!first.empty())
                (void)doc.GetAttribute(first);
            // The current span is already pushed, so paths are built for the first 63 elements
            // only.
            if (spans.size() < 64)
                (void)doc.BuildElementPath(doc.GetCurrentPosition());
            doc.RewindChildren();
            CHECK_PROPERTY(doc.EnterElement());
        } else if (!doc.LeaveElement()) {
            break;
        }
    }
    return spans;
}

// Steps from node to node without entering or leaving, until the type is 0 or the budget is spent.
// A node need not start with "<", so only its end is checked against the text.
void walkNodes(CXmlDocument &doc, std::size_t budget)
{
    doc.RewindDocument();
    while (budget-- > 0) {
        const int type = doc.FindNextNode(0);
        if (type == 0)
            break;
        XmlNodeSpan span;
        CHECK_PROPERTY(doc.GetNodeSpan(span));
        CHECK_PROPERTY(span.offset + span.length <= doc.GetDocument().size());
        (void)doc.GetNodeName();
        (void)doc.GetText();
        if (type == CXmlDocument::NodeProcessingInstruction)
            (void)doc.GetAttribute("encoding");
    }
}

// Changes the document it is given, so the caller passes a copy. The values hold quotes, markup
// characters and "]]>" to exercise escaping. Results of the edits are ignored; the caller judges
// the text they leave.
void edit(CXmlDocument &doc)
{
    doc.RewindDocument();
    if (!doc.FindNextElement())
        return;
    doc.AddElementEx("Fuzz", "a<b&c]]>", CXmlDocument::AddAsChild);
    doc.SetChildAttribute("k", "v'\"<");
    doc.AddElementEx("Data", "x", CXmlDocument::AddAsChild | CXmlDocument::AddAsCData);
    doc.AddMarkupEx("<M a=\"1\"><N/>text</M>", CXmlDocument::AddAsChild);
    doc.RewindChildren();
    if (doc.FindNextChildElement()) {
        doc.SetChildAttribute("seen", "1");
        doc.DeleteChildElement();
    }
    // A path can only name a root whose name holds no path syntax.
    const std::string root = doc.GetElementNameAt(doc.GetCurrentPosition());
    if (root.find_first_of(" =/[]*") == std::string::npos)
        doc.SetTextByPath("/" + root + "/Made/Path", "t&t");
    // Starts again from the root, so the search does not depend on where SetTextByPath left the
    // cursor.
    doc.RewindDocument();
    doc.FindNextElement();
    if (doc.FindNextChildElement("Fuzz")) {
        doc.EnterElement();
        doc.ReplaceContentMarkup("<P><Q/></P>");
        doc.LeaveElement();
    }
}

// Searches with fixed paths and with the input's first line as a path, and
// adds a slice of the input as a fragment.
void searchAndGraft(CXmlDocument doc, std::string_view input)
{
    static const char *const kPaths[] = {"*", "//*", "/*/*", "*[2]", "*[@id]", "//*[@a='1']",
                                         "*[*]", "a/b[3]/c", "//x/y", "/", "[", "a[@"};
    // Without a newline, find gives npos and the minimum caps the path at 64 bytes; "a/b\nrest"
    // gives "a/b".
    const std::string_view line = input.substr(0, std::min(input.find('\n'), std::size_t(64)));
    for (int round = 0; round < 2; ++round) {
        for (const char *path : kPaths) {
            doc.RewindDocument();
            doc.FindNextElement(round ? line : path);
            doc.FindNextChildElement(round ? line : path);
            doc.FindPreviousChildElement(round ? line : path);
        }
    }
    (void)CXmlDocument::DecodeEntities(input);
    (void)CXmlDocument::EncodeEntities(input, CXmlDocument::AddKeepReferences |
                                                  CXmlDocument::AddEscapeQuotes);
    // The first call, without a buffer, gives the size to allocate; the second must not report
    // more than that.
    std::vector<unsigned char> buffer(CXmlDocument::Base64ToBytes(input, nullptr, 0));
    CHECK_PROPERTY(CXmlDocument::Base64ToBytes(input, buffer.data(), buffer.size()) <=
                   buffer.size());
    doc.RewindDocument();
    if (doc.FindNextElement()) {
        // Half the size never exceeds the size, so substr cannot throw, even on empty input.
        doc.AddMarkupEx(input.substr(input.size() / 2), CXmlDocument::AddAsChild);
        doc.SetTextByPath(line, "x");
        walk(doc, 100000);
        walkNodes(doc, 100000);
    }
}

} // namespace

std::string exerciseXmlDocument(std::string_view input)
{
    t_broken = nullptr;
    std::string bytes(input);
    std::string text, result;
    // The input picks its own case mode by the lowest bit of its last byte: ending in ">" (0x3E)
    // leaves the flag off, ending in "a" (0x61) sets it.
    int flags = !input.empty() && (input.back() & 1) ? CXmlDocument::DocIgnoreCase : 0;
    // Bytes that cannot be decoded break no property, hence the empty result.
    if (!CXmlDocument::DecodeFileBytes(std::move(bytes), text, result, flags))
        return {};
    CXmlDocument doc;
    doc.SetDocumentFlags(flags);
    const bool wellFormed = doc.SetDocumentString(text);
    // A parse that reports failure must also leave a message.
    CHECK_PROPERTY(!doc.GetResult().empty() || wellFormed);

    walk(doc, 100000);
    walkNodes(doc, 100000);
    CXmlDocument copy(doc);
    edit(copy);
    const std::vector<Span> edited = walk(copy, 200000);
    walkNodes(copy, 200000);
    if (wellFormed) {
        CXmlDocument fresh;
        fresh.SetDocumentFlags(flags);
        CHECK_PROPERTY(fresh.SetDocument(copy.GetDocument()));
        CHECK_PROPERTY(fresh.GetElementCount() == copy.GetElementCount());
        // Uses the same budget as the edited copy's walk, so it does not cut one list shorter than
        // the other.
        const std::vector<Span> parsed = walk(fresh, 200000);
        CHECK_PROPERTY(parsed.size() == edited.size());
        for (std::size_t i = 0; i < parsed.size(); ++i)
            CHECK_PROPERTY(parsed[i].offset == edited[i].offset &&
                           parsed[i].length == edited[i].length);
    }

    searchAndGraft(doc, text);

    std::string saved;
    if (CXmlDocument::EncodeFileBytes(copy.GetDocument(), flags, saved, result)) {
        const std::string &edit = copy.GetDocument();
        // A declared encoding or Windows-1252 may not hold every character, so the text is
        // compared only without them.
        const bool unicode = CXmlDocument::GetDeclaredEncoding(edit).empty() &&
                             !(flags & CXmlDocument::DocWindows1252);
        // The bytes 3C 00 are also "<" in UTF-16LE, so a NUL in second place makes the encoding
        // ambiguous.
        const bool leadingNul = edit.size() > 1 && edit[1] == '\0';
        // Without a byte order mark, the opening "<" is the clue to UTF-16; an empty text counts
        // as lacking it.
        const bool markless = (flags & CXmlDocument::DocUtf16leNoMark) && edit.substr(0, 1) != "<";
        std::string reread;
        int reflags = 0;
        // Decoding stands first in the condition, so the saved bytes are read back even when the
        // comparison is skipped.
        if (CXmlDocument::DecodeFileBytes(std::move(saved), reread, result, reflags) && unicode &&
            !leadingNul && !markless && !(flags & CXmlDocument::DocUtf8Mark))
            CHECK_PROPERTY(reread == edit);
    }
    return t_broken ? t_broken : std::string();
}
