/*
 * Pins down how CXmlDocument parses text and how its cursor moves over the result. The parser
 * keeps the whole text, makes elements reachable even when it meets errors, and reports one result
 * text, kind and offset. The cursor is a parent, a current element and a child; EnterElement and
 * LeaveElement shift it by one level. A search goes on from where the last one stopped, so
 * repeating it needs a rewind first, unless the path is absolute. Node searches and named
 * positions work on the same cursor.
 */
#include "foundation/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names of the children of the current element, in order.
std::vector<std::string> childNames(CXmlDocument &doc)
{
    std::vector<std::string> names;
    // Rewinds first, so the list does not depend on the child selected before. Afterwards the
    // child search is used up, and callers have to rewind again before the next one.
    doc.RewindChildren();
    while (doc.FindNextChildElement())
        names.push_back(doc.GetChildElementName());
    return names;
}

using Names = std::vector<std::string>;

} // namespace

TEST(XmlParse, ResultTextsAndOffsets)
{
    struct Row
    {
        const char *why;
        std::string text;
        bool wellFormed;
        std::string result;
        CXmlDocument::ResultKind kind;
        std::size_t offset;
    };
    using K = CXmlDocument;
    // A mismatch points at the slash of the end tag, one past where the tag begins; an end tag
    // without any start tag points at its '<'. The first error wins, except that a missing root
    // replaces it. The bare value in x=abc/ takes in the slash, so 'a' stays open until the end
    // tag of 'r', which begins at 13, exposes it. The parser stops at a NUL and so finds 'r'
    // unended.
    const std::vector<Row> rows = {
        {"empty text", "", false, "Empty document", K::ResultEmptyDocument, 0},
        {"only a comment", "<!-- c -->", false, "No root element", K::ResultNoRootElement, 0},
        {"two top-level elements", "<a/><b/>", false, "Root element has sibling",
         K::ResultRootHasSibling, 4},
        {"mismatched end tag", "<r><a></r>", false,
         "End tag 'r' at offset 7 does not match start tag 'a' at offset 3",
         K::ResultEndTagMismatch, 7},
        {"start tag alone", "<r>", false, "Element 'r' at offset 0 not ended",
         K::ResultElementNotEnded, 0},
        {"end tag first", "</x><r/>", false, "No start tag for end tag 'x' at offset 0",
         K::ResultNoStartTag, 0},
        {"name starting with a digit", "<r><1a/></r>", false,
         "Incorrect tag name character at offset 3", K::ResultIncorrectMarkup, 3},
        {"no root replaces the first error", "<1a/>", false, "No root element",
         K::ResultNoRootElement, 0},
        {"half a comment opener", "<r><!-x></r>", false, "Incorrect comment tag at offset 3",
         K::ResultIncorrectMarkup, 3},
        {"unknown declaration", "<r><!q></r>", false, "Incorrect ! tag at offset 3",
         K::ResultIncorrectMarkup, 3},
        {"bracket without CDATA", "<r><![x></r>", false, "Incorrect tag at offset 3",
         K::ResultIncorrectMarkup, 3},
        {"comment never closed", "<r><!-- abc</r>", false, "Comment at offset 3 unterminated",
         K::ResultUnterminatedMarkup, 3},
        {"start tag never closed", "<r><a x='1", false, "Element tag at offset 3 unterminated",
         K::ResultUnterminatedMarkup, 3},
        {"end tag never closed", "<r></r", false, "Element end tag at offset 3 unterminated",
         K::ResultUnterminatedMarkup, 3},
        {"CDATA never closed", "<r><![CDATA[x</r>", false,
         "CDATA Section at offset 3 unterminated", K::ResultUnterminatedMarkup, 3},
        {"instruction never closed", "<r><?pi x</r>", false,
         "Processing instruction at offset 3 unterminated", K::ResultUnterminatedMarkup, 3},
        {"DOCTYPE never closed", "<r><!DOCTYPE r [<!ENTITY x 'y'></r>", false,
         "Doctype at offset 3 unterminated", K::ResultUnterminatedMarkup, 3},
        {"lone < at the end", "<r></r><", false, "tag at offset 7 unterminated",
         K::ResultUnterminatedMarkup, 7},
        {"only the first error counts", "<r><1/><2/></x></r>", false,
         "Incorrect tag name character at offset 3", K::ResultIncorrectMarkup, 3},
        {"offsets count UTF-8 bytes", "<r>\xC3\xA9</x></r>", false,
         "No start tag for end tag 'x' at offset 5", K::ResultNoStartTag, 5},
        {"'>' in a single-quoted value", "<r a='>'/>", true, "", K::ResultOk, 0},
        {"quoted value then />", "<r><a x=\"abc\"/></r>", true, "", K::ResultOk, 0},
        {"bare value runs into />", "<r><a x=abc/></r>", false,
         "End tag 'r' at offset 14 does not match start tag 'a' at offset 3",
         K::ResultEndTagMismatch, 14},
        {"DOCTYPE with subset", "<!DOCTYPE r [<!ENTITY e \"x>y\"><!-- > -->]><r/>", true, "",
         K::ResultOk, 0},
        {"declaration, PI, comment, CDATA",
         "<?xml version=\"1.0\"?><r><?p?><!--c--><![CDATA[<x>]]>t</r>", true, "", K::ResultOk, 0},
        {"a NUL ends the text", std::string("<r>\0</r>", 8), false,
         "Element 'r' at offset 0 not ended", K::ResultElementNotEnded, 0},
    };
    for (const Row &row : rows) {
        CXmlDocument doc;
        EXPECT_EQ(doc.SetDocument(row.text), row.wellFormed) << row.why;
        EXPECT_EQ(doc.GetResult(), row.result) << row.why;
        EXPECT_EQ(doc.GetResultKind(), row.kind) << row.why;
        EXPECT_EQ(doc.GetResultOffset(), row.offset) << row.why;
        EXPECT_EQ(doc.GetDocument(), row.text) << row.why << ": the text is kept whole";
    }
}

TEST(XmlParse, NamesIgnoreCaseOnlyWhenAsked)
{
    CXmlDocument exact;
    EXPECT_FALSE(exact.SetDocument("<R></r>"));
    CXmlDocument folded;
    // Set before SetDocument, because the tags are matched during the parse. Folding goes beyond
    // ASCII: C3 A9 and C3 89 are the small and the capital form of one accented letter.
    folded.SetDocumentFlags(CXmlDocument::DocIgnoreCase);
    EXPECT_TRUE(folded.SetDocument("<R><\xC3\xA9/></r>"));
    folded.FindNextElement();
    EXPECT_TRUE(folded.FindNextChildElement("\xC3\x89"));
}

TEST(XmlParse, UnendedElementsKeepTheirStartTagAndLoseTheirChildren)
{
    CXmlDocument doc("<r><a><b/><c>t</c></r>");
    EXPECT_EQ(doc.GetResult(),
              "End tag 'r' at offset 19 does not match start tag 'a' at offset 3");
    ASSERT_TRUE(doc.FindNextElement("r"));
    // As 'a' is never ended, b and c, written inside it, are listed after it as children of r.
    EXPECT_EQ(childNames(doc), (Names{"a", "b", "c"}));
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindNextChildElement("a"));
    EXPECT_EQ(doc.GetChildMarkup(), "<a>");
    doc.EnterElement();
    EXPECT_TRUE(childNames(doc).empty());
    XmlNodeSpan span;
    ASSERT_TRUE(doc.GetNodeSpan(span));
    EXPECT_EQ(span.offset, 3u);
    // The span covers just the start tag, the 3 bytes from offset 3 on, so it does not reach over
    // b and c, which now belong to r.
    EXPECT_EQ(span.length, 3u);
    EXPECT_EQ(span.contentLength, 0u);
    doc.LeaveElement();
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindNextChildElement("c"));
    EXPECT_EQ(doc.GetChildText(), "t");
}

TEST(XmlParse, ElementsAroundErrorsStayReachable)
{
    // The stray end tag makes the parse fail, yet r can still be found; a failed parse does not
    // mean an empty document.
    CXmlDocument doc("</x><r><y/></r>");
    ASSERT_TRUE(doc.FindNextElement());
    EXPECT_EQ(doc.GetNodeName(), "r");
    EXPECT_EQ(childNames(doc), (Names{"y"}));

    CXmlDocument siblings("<a/><b/>");
    ASSERT_TRUE(siblings.FindNextElement());
    EXPECT_EQ(siblings.GetNodeName(), "a");
    ASSERT_TRUE(siblings.FindNextElement());
    EXPECT_EQ(siblings.GetNodeName(), "b");
    EXPECT_EQ(siblings.GetElementCount(), 2);
}

TEST(XmlParse, PathsAndPredicates)
{
    const char *text = "<a><b id='1'/><c><d/><b id='x&amp;y'/></c><b id=\"3\"><e/></b></a>";
    struct Row
    {
        const char *why;
        const char *path;
        bool child; // FindNextChildElement from the root, else FindNextElement at the top
        bool found;
        // The index is left out for the first of a name: /a/b is the first b and /a/b[2] the
        // second.
        std::string element; // BuildElementPath of the result
    };
    // In b[2] only elements named b count, so the c between them is passed over. The predicate
    // b[e] asks for a child e, which just the second b has. A value matches both as written and
    // decoded, so either spelling of the ampersand finds the same element. In b/e the first step
    // settles on the first b, and when that has no e the search fails without trying the second.
    const std::vector<Row> rows = {
        {"plain name", "b", true, true, "/a/b"},
        {"second of a name", "b[2]", true, true, "/a/b[2]"},
        {"past the last of a name", "b[3]", true, false, ""},
        {"any element", "*", true, true, "/a/b"},
        {"attribute exists", "b[@id]", true, true, "/a/b"},
        {"attribute value in quotes", "b[@id='3']", true, true, "/a/b[2]"},
        {"attribute value bare", "b[@id=3]", true, true, "/a/b[2]"},
        {"attribute missing", "b[@no]", true, false, ""},
        {"child predicate", "b[e]", true, true, "/a/b[2]"},
        {"relative steps", "c/b", true, true, "/a/c/b"},
        {"entity-decoded value", "c/b[@id='x&y']", true, true, "/a/c/b"},
        {"encoded value matches too", "c/b[@id='x&amp;y']", true, true, "/a/c/b"},
        {"absolute path", "/a/c/d", false, true, "/a/c/d"},
        {"absolute path, wrong root", "/x/c", false, false, ""},
        {"descendants", "//d", true, true, "/a/c/d"},
        {"descendant with predicate", "//b[@id='3']", true, true, "/a/b[2]"},
        {"no further steps after //", "//c/d", true, false, ""},
        {"failing step below does not backtrack", "b/e", true, false, ""},
    };
    for (const Row &row : rows) {
        // A new document for each row: searches go on from the cursor, so one row's hit would
        // change where the next begins.
        CXmlDocument doc(text);
        bool found;
        if (row.child) {
            found = doc.FindNextChildElement(row.path);
        } else {
            found = doc.FindNextElement(row.path);
        }
        EXPECT_EQ(found, row.found) << row.why;
        if (!found)
            continue;
        const int position = row.child ? doc.GetChildPosition() : doc.GetCurrentPosition();
        EXPECT_EQ(doc.BuildElementPath(position), row.element) << row.why;
    }
}

TEST(XmlParse, NumberedPredicateThatRunsOutLeavesTheCursor)
{
    CXmlDocument doc("<a><b/><c/><b/></a>");
    ASSERT_TRUE(doc.FindNextChildElement("b[2]"));
    EXPECT_EQ(doc.BuildElementPath(doc.GetChildPosition()), "/a/b[2]");
    CXmlDocument fresh("<a><b/><c/><b/></a>");
    // Only two b exist, so the count runs out. The search has made the root current, but no child
    // is selected, so the next child search starts from the first child.
    EXPECT_FALSE(fresh.FindNextChildElement("b[3]"));
    EXPECT_EQ(fresh.GetNodeName(), "a");
    EXPECT_EQ(fresh.GetChildPosition(), 0);
}

TEST(XmlParse, AbsolutePathFromAnywhere)
{
    CXmlDocument doc("<a><b><x/></b><c>1</c></a>");
    doc.FindNextElement();
    doc.FindNextChildElement("b");
    doc.EnterElement();
    doc.FindNextChildElement("x");
    // A leading slash starts at the document level, so the cursor deep inside b neither limits the
    // search nor has to be rewound. The parent is set as well, to a.
    ASSERT_TRUE(doc.FindNextElement("/a/c"));
    EXPECT_EQ(doc.GetText(), "1");
    EXPECT_EQ(doc.GetElementNameAt(doc.GetParentPosition()), "a");
}

TEST(XmlParse, DescendantSearchWalksInDocumentOrder)
{
    CXmlDocument doc("<r><a><x n='1'/></a><x n='2'><x n='3'/></x></r>");
    ASSERT_TRUE(doc.FindNextElement());
    std::vector<std::string> seen;
    // Each call goes on from the last hit, first into its own children: x 3 lies within x 2 and
    // comes after it. The hit counts as the child at whatever depth it was found, so
    // GetChildAttribute reads it.
    while (doc.FindNextChildElement("//x"))
        seen.push_back(doc.GetChildAttribute("n"));
    EXPECT_EQ(seen, (Names{"1", "2", "3"}));
}

TEST(XmlParse, CursorMoves)
{
    CXmlDocument doc("<r><a/><b><c/></b><a/></r>");
    EXPECT_FALSE(doc.EnterElement()) << "nothing current";
    EXPECT_FALSE(doc.LeaveElement()) << "at the document level";
    ASSERT_TRUE(doc.FindNextElement());
    ASSERT_TRUE(doc.FindNextChildElement("b"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetNodeName(), "b");
    ASSERT_TRUE(doc.FindNextChildElement());
    EXPECT_EQ(doc.GetChildElementName(), "c");
    // LeaveElement turns the element left into the current child, so b is selected again and the
    // backward search starts from it.
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetNodeName(), "r");
    EXPECT_EQ(doc.GetChildElementName(), "b");
    ASSERT_TRUE(doc.FindPreviousChildElement("a"));
    EXPECT_EQ(doc.BuildElementPath(doc.GetChildPosition()), "/r/a");
    EXPECT_FALSE(doc.FindPreviousChildElement("a"));
    // With no child selected, a backward search begins at the last child, which is the second a.
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindPreviousChildElement());
    EXPECT_EQ(doc.BuildElementPath(doc.GetChildPosition()), "/r/a[2]");
    EXPECT_EQ(doc.GetElementCount(), 5);
}

TEST(XmlParse, NamedPositions)
{
    CXmlDocument doc("<r><a><x/></a><b/></r>");
    EXPECT_FALSE(doc.SaveNamedPosition(""));
    doc.FindNextElement();
    doc.FindNextChildElement("a");
    ASSERT_TRUE(doc.SaveNamedPosition("child"));
    doc.EnterElement();
    // The first call makes a current. The second, with no child chosen, opens a as the parent with
    // nothing current yet, which is what "parent" records.
    doc.EnterElement();
    ASSERT_TRUE(doc.SaveNamedPosition("parent"));
    ASSERT_TRUE(doc.FindNextElement("x"));
    ASSERT_TRUE(doc.SaveNamedPosition("current"));
    doc.RewindDocument();

    ASSERT_TRUE(doc.RestoreNamedPosition("child"));
    EXPECT_EQ(doc.GetNodeName(), "r");
    EXPECT_EQ(doc.GetChildElementName(), "a");
    ASSERT_TRUE(doc.RestoreNamedPosition("current"));
    EXPECT_EQ(doc.GetNodeName(), "x");
    EXPECT_EQ(doc.GetChildPosition(), 0);
    ASSERT_TRUE(doc.RestoreNamedPosition("parent"));
    EXPECT_EQ(doc.GetCurrentPosition(), 0);
    ASSERT_TRUE(doc.FindNextElement());
    EXPECT_EQ(doc.GetNodeName(), "x");
    EXPECT_FALSE(doc.RestoreNamedPosition("Child")) << "names compare exactly";

    // Saving under a name again replaces the entry.
    doc.RewindDocument();
    doc.FindNextElement();
    ASSERT_TRUE(doc.SaveNamedPosition("child"));
    doc.RewindDocument();
    doc.RestoreNamedPosition("child");
    EXPECT_EQ(doc.GetNodeName(), "r");
    EXPECT_EQ(doc.GetChildPosition(), 0);

    // A copy carries them; a parse drops them.
    CXmlDocument copy(doc);
    EXPECT_TRUE(copy.RestoreNamedPosition("current"));
    // Named positions refer to elements of one parse, so a new parse discards them even when the
    // text is the same.
    doc.ParseDocument();
    EXPECT_FALSE(doc.RestoreNamedPosition("current"));
}

TEST(XmlParse, NodeSearch)
{
    CXmlDocument doc("<r>x &amp; y<!--c--><?pi a='1'?><![CDATA[d<]]><e/></z> </r>");
    ASSERT_TRUE(doc.FindNextElement());
    doc.RewindChildren();
    // With no child selected, this opens r itself, so that the node search begins with the first
    // node inside it.
    ASSERT_TRUE(doc.EnterElement());
    struct Step
    {
        int type;
        std::string name;
        std::string text;
    };
    const std::vector<Step> expected = {
        {CXmlDocument::NodeText, "#text", "x & y"},
        {CXmlDocument::NodeComment, "#comment", "c"},
        {CXmlDocument::NodeProcessingInstruction, "pi", "pi a='1'"},
        {CXmlDocument::NodeCData, "#cdata-section", "d<"},
        {CXmlDocument::NodeElement, "e", ""},
        {CXmlDocument::NodeLoneEndTag, "z", "z"},
        {CXmlDocument::NodeWhitespace, "#text", " "},
    };
    // A mask of 0 accepts all the types in the table, and each call goes on behind the node found
    // before. Text has its entities decoded, and the text of an instruction includes its name.
    for (const Step &step : expected) {
        ASSERT_EQ(doc.FindNextNode(0), step.type) << step.name;
        EXPECT_EQ(doc.GetNodeName(), step.name);
        EXPECT_EQ(doc.GetText(), step.text) << step.name;
        if (step.type == CXmlDocument::NodeProcessingInstruction) {
            EXPECT_EQ(doc.GetAttribute("a"), "1");
        }
        if (step.type == CXmlDocument::NodeComment) {
            XmlNodeSpan span;
            ASSERT_TRUE(doc.GetNodeSpan(span));
            // The comment is 8 bytes long: 4 for the opening, 1 of content and 3 for the close.
            EXPECT_EQ(span.length, 8u);
            EXPECT_EQ(span.contentOffset, span.offset + 4);
            EXPECT_EQ(span.contentLength, 1u);
        }
    }
    EXPECT_EQ(doc.FindNextNode(0), 0) << "the parent's own end tag ends the search";

    // A mask skips what it does not ask for, elements included.
    doc.SetCursor(0, 1, 0);
    // The cursor was put back on element 1, the root, with no child, so the nodes are walked from
    // the start again.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.FindNextNode(CXmlDocument::NodeLoneEndTag | CXmlDocument::NodeComment),
              CXmlDocument::NodeComment);
    EXPECT_EQ(doc.FindNextNode(CXmlDocument::NodeLoneEndTag), CXmlDocument::NodeLoneEndTag);
    EXPECT_EQ(doc.GetNodeName(), "z");
    // A lone end tag is no element and has no position of its own, so the current position stays
    // at the element before it.
    EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "e") << "the element passed";

    CXmlDocument declared("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                          "<!DOCTYPE project SYSTEM \"x\"><project/>");
    EXPECT_EQ(declared.FindNextNode(CXmlDocument::NodeProcessingInstruction),
              CXmlDocument::NodeProcessingInstruction);
    EXPECT_EQ(declared.GetAttributeAt(0, "encoding"), "iso-8859-1");
    EXPECT_EQ(declared.FindNextNode(CXmlDocument::NodeDocType), CXmlDocument::NodeDocType);
    EXPECT_EQ(declared.GetNodeName(), "project");

    CXmlDocument empty("<r/>");
    empty.FindNextElement();
    empty.EnterElement();
    EXPECT_EQ(empty.FindNextNode(0), 0) << "an empty element has no nodes";
}

TEST(XmlParse, CopiesAreIndependent)
{
    CXmlDocument doc("<r><a>1</a></r>");
    doc.FindNextElement();
    doc.FindNextChildElement("a");
    CXmlDocument copy = doc;
    EXPECT_EQ(copy.GetChildText(), "1") << "the cursor travels with the copy";
    // AddElementEx makes the new b the child in the copy, and the assignment further down carries
    // that selection over.
    copy.AddElementEx("b", "2", CXmlDocument::AddAsChild);
    EXPECT_EQ(doc.GetDocument(), "<r><a>1</a></r>");
    EXPECT_EQ(copy.GetElementCount(), 3);
    EXPECT_EQ(doc.GetElementCount(), 2);
    doc = copy;
    EXPECT_EQ(doc.GetChildText(), "2");

    CXmlDocument moved = std::move(copy);
    EXPECT_EQ(moved.GetChildText(), "2");
    // The language would allow a moved-from object any valid state; here callers may rely on an
    // empty document that can be filled again.
    EXPECT_EQ(copy.GetDocument(), "");
    EXPECT_EQ(copy.GetResult(), "Empty document") << "left as a new document";
    EXPECT_TRUE(copy.AddElementEx("fresh"));
    doc = std::move(moved);
    EXPECT_EQ(doc.GetElementCount(), 3);
}
