/*
 * Checks that CXmlDocument can change XML text in place while its table of elements and its cursor
 * stay in step with that text. Tables of small edits compare the whole text afterwards, and most
 * tests then compare the element spans with those of a new document parsed from the same text. Two
 * tests with fixed seeds do the same over long runs of random edits and print the history when
 * they fail. Some helpers walk the document they are given and so move its cursor, while nodesOf
 * walks a copy; code after a helper of the first kind has to place the cursor anew.
 */
#include "foundation/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// With this flag a new element goes inside the current element; without it, beside the current
// element as a sibling.
constexpr int kChild = CXmlDocument::AddAsChild;

// Every element span in document order, read through the cursor.
std::vector<std::pair<std::size_t, std::size_t>> spansOf(CXmlDocument &doc)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    // The walk starts from the top and ends outside the root, so the caller's cursor position is
    // lost.
    doc.RewindDocument();
    while (true) {
        // Each element found is entered at once, so a parent is listed before its children. When a
        // level has no further element, the walk goes up and continues with the next sibling of
        // the parent.
        if (doc.FindNextElement()) {
            XmlNodeSpan span;
            doc.GetNodeSpan(span);
            spans.emplace_back(span.offset, span.length);
            // Entering while a child is current would land on that child. With the child cleared,
            // the cursor stands before the first one and the next search starts there.
            doc.RewindChildren();
            doc.EnterElement();
        } else if (!doc.LeaveElement()) {
            // LeaveElement fails at the level of the document, which means that every open level
            // has been finished.
            break;
        }
    }
    return spans;
}

// After edits the table must agree with what a fresh parse of the text finds.
void expectTableMatchesText(CXmlDocument &doc)
{
    // The new document shares only the text with the edited one, so an offset or length that an
    // edit failed to move shows up as a difference in the spans.
    CXmlDocument fresh(doc.GetDocument());
    EXPECT_EQ(spansOf(doc), spansOf(fresh)) << doc.GetDocument();
    // The count is compared as well because a removed element that is still counted would not
    // appear in the walk above.
    EXPECT_EQ(doc.GetElementCount(), fresh.GetElementCount());
}

} // namespace

// Compares the exact text the writer leaves, line breaks included, so a change in layout fails
// here even if the result is still good XML. The table is checked for refused edits too, since a
// refusal must leave it as it was.
TEST(XmlEdit, WriterLayout)
{
    struct Row
    {
        const char *why;
        const char *start; // the document before the edit
        // Returns true when the edit went as the row expects. A row that expects a refusal negates
        // the result of the call.
        std::function<bool(CXmlDocument &)> edit;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"root in a new document", "",
         [](CXmlDocument &d) { return d.AddElementEx("Root"); }, "<Root/>\r\n"},
        {"first child opens an empty root", "<Root/>\r\n",
         [](CXmlDocument &d) {
             // The root has to be made current first, because a child is added to the current
             // element.
             d.FindNextElement();
             return d.AddElementEx("A", "x", kChild);
         },
         "<Root>\r\n<A>x</A>\r\n</Root>\r\n"},
        {"second child after the first", "<Root>\r\n<A>x</A>\r\n</Root>\r\n",
         [](CXmlDocument &d) {
             // The order of these two calls decides the place: the new element goes after the
             // current child, here A.
             d.FindNextElement();
             d.FindNextChildElement("A");
             return d.AddElementEx("B", "", kChild);
         },
         "<Root>\r\n<A>x</A>\r\n<B/>\r\n</Root>\r\n"},
        {"no current child appends at the end", "<R>\r\n<A/>\r\n</R>\r\n",
         [](CXmlDocument &d) {
             // No child is made current here, and the new element then goes behind the last one.
             d.FindNextElement();
             return d.AddElementEx("B", "", kChild);
         },
         "<R>\r\n<A/>\r\n<B/>\r\n</R>\r\n"},
        {"before the first child", "<R>\r\n<A/>\r\n</R>\r\n",
         [](CXmlDocument &d) {
             // With AddBefore and no current child the place is the start of the content, so the
             // result is the mirror image of the row above.
             d.FindNextElement();
             return d.AddElementEx("B", "", kChild | CXmlDocument::AddBefore);
         },
         "<R>\r\n<B/>\r\n<A/>\r\n</R>\r\n"},
        {"start tag followed by its end tag", "<R></R>",
         [](CXmlDocument &d) {
             // The line break goes between the two tags only. Nothing is added after "</R>",
             // because the starting text had no break there.
             d.FindNextElement();
             return d.AddElementEx("A", "", kChild);
         },
         "<R>\r\n<A/>\r\n</R>"},
        {"escaped text", "<R/>",
         [](CXmlDocument &d) {
             // Quotation marks and apostrophes stay as they are in element text; only "<", "&" and
             // ">" are replaced. Attribute values are treated differently, as the Attributes test
             // shows.
             d.FindNextElement();
             return d.AddElementEx("A", "a<b&c>d \"'", kChild);
         },
         "<R>\r\n<A>a&lt;b&amp;c&gt;d \"'</A>\r\n</R>"},
        {"references kept with flag 8", "<R/>",
         [](CXmlDocument &d) {
             // "&amp;" and "&#65;" are whole references and stay. The lone "&" and the "&x"
             // without a semicolon are not, so their "&" is escaped.
             d.FindNextElement();
             return d.AddElementEx("A", "&amp; &#65; & &x",
                                   kChild | CXmlDocument::AddKeepReferences);
         },
         "<R>\r\n<A>&amp; &#65; &amp; &amp;x</A>\r\n</R>"},
        {"CDATA text", "<R/>",
         [](CXmlDocument &d) {
             // The text holds "]]>", which would end the section early. It is split so that the
             // first section ends with "]]" and the second begins with ">", and a reader joins the
             // two again.
             d.FindNextElement();
             return d.AddElementEx("A", "<x>]]>y", kChild | CXmlDocument::AddAsCData);
         },
         "<R>\r\n<A><![CDATA[<x>]]]]><![CDATA[>y]]></A>\r\n</R>"},
        {"space before the slash", "<R/>",
         [](CXmlDocument &d) {
             d.FindNextElement();
             return d.AddElementEx("A", "", kChild | CXmlDocument::AddSpaceBeforeSlash);
         },
         "<R>\r\n<A />\r\n</R>"},
        {"element without end tag, then a child in it", "<R/>",
         [](CXmlDocument &d) {
             // The element starts as "<A>" alone. Entering it and adding a child makes the writer
             // supply "</A>", since the content now needs an end.
             d.FindNextElement();
             d.AddElementEx("A", "", kChild | CXmlDocument::AddNoEndTag);
             d.EnterElement();
             return d.AddElementEx("B", "", kChild);
         },
         "<R>\r\n<A>\r\n<B/>\r\n</A>\r\n</R>"},
        {"sibling after the root", "<R/>\r\n",
         [](CXmlDocument &d) {
             // Without the child flag the new element goes after the root, at the level of the
             // document. The writer does not insist on a single root.
             d.FindNextElement();
             return d.AddElementEx("S");
         },
         "<R/>\r\n<S/>\r\n"},
        {"declaration before the root", "<R/>\r\n",
         [](CXmlDocument &d) {
             // The declaration goes before the current element, on a line of its own.
             d.FindNextElement();
             return d.InsertNodeBefore(CXmlDocument::NodeProcessingInstruction,
                                       "xml version=\"1.0\" encoding=\"iso-8859-1\"");
         },
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<R/>\r\n"},
        {"comment after the root", "<R/>\r\n",
         [](CXmlDocument &d) {
             d.FindNextElement();
             return d.AddNodeOfType(CXmlDocument::NodeComment, " c ");
         },
         "<R/>\r\n<!-- c -->\r\n"},
        {"text node inside an empty element", "<R/>",
         [](CXmlDocument &d) {
             // Text is put directly between the tags without line breaks, because a break would
             // become part of the text. The empty-element tag is opened into a start tag and an
             // end tag for it.
             d.FindNextElement();
             d.EnterElement();
             return d.AddNodeOfType(CXmlDocument::NodeText, "a<b");
         },
         "<R>a&lt;b</R>"},
        {"CDATA with its terminator is refused", "<R/>",
         [](CXmlDocument &d) {
             // A CDATA node is refused where element text with AddAsCData would be split in two: a
             // single node cannot hold its own terminator.
             d.FindNextElement();
             d.EnterElement();
             return !d.AddNodeOfType(CXmlDocument::NodeCData, "a]]>b");
         },
         "<R/>"},
        {"a comment may not end early", "<R/>",
         [](CXmlDocument &d) {
             // Both calls have to fail. A lone end tag is a kind of node that can be found in
             // damaged text but not added.
             d.FindNextElement();
             return !d.AddNodeOfType(CXmlDocument::NodeComment, "a-->b") &&
                    !d.AddNodeOfType(CXmlDocument::NodeLoneEndTag, "x");
         },
         "<R/>"},
        {"child needs a current element", "<R/>",
         [](CXmlDocument &d) { return !d.AddElementEx("A", "", kChild); }, "<R/>"},
        {"no text for an element without end tag", "<R/>",
         [](CXmlDocument &d) {
             // Text needs an end tag behind it, which contradicts the flag, so the call fails and
             // writes nothing.
             d.FindNextElement();
             return !d.AddElementEx("A", "t", kChild | CXmlDocument::AddNoEndTag);
         },
         "<R/>"},
        {"integer text", "<R/>",
         [](CXmlDocument &d) {
             d.FindNextElement();
             return d.AddChildElementInt("N", -42);
         },
         "<R>\r\n<N>-42</N>\r\n</R>"},
    };
    for (const Row &row : rows) {
        CXmlDocument doc(row.start);
        EXPECT_TRUE(row.edit(doc)) << row.why;
        EXPECT_EQ(doc.GetDocument(), row.expected) << row.why;
        expectTableMatchesText(doc);
    }
}

// Follows the cursor through a series of additions. Adding a child leaves the parent current and
// makes the new element the current child; adding a sibling makes the new element itself current.
TEST(XmlEdit, CursorAfterAdding)
{
    CXmlDocument doc;
    doc.AddElementEx("Root");
    EXPECT_EQ(doc.GetNodeName(), "Root");
    doc.AddChildElement("A", "1");
    EXPECT_EQ(doc.GetNodeName(), "Root");
    EXPECT_EQ(doc.GetChildElementName(), "A");
    EXPECT_EQ(doc.GetChildText(), "1");
    // Entering turns the child A into the current element, so the next addition goes beside A and
    // not into it.
    doc.EnterElement();
    doc.AddElement("B", "2");
    EXPECT_EQ(doc.GetNodeName(), "B");
    EXPECT_EQ(doc.GetElementNameAt(doc.GetParentPosition()), "Root");
    EXPECT_TRUE(doc.GetDocument().find("<A>1</A>\r\n<B>2</B>\r\n") != std::string::npos);
    EXPECT_TRUE(doc.GetDocumentFlags() & CXmlDocument::DocModified);
}

TEST(XmlEdit, Attributes)
{
    CXmlDocument doc("<a/>");
    doc.FindNextElement();
    ASSERT_TRUE(doc.SetAttribute("x", "1"));
    EXPECT_EQ(doc.GetDocument(), "<a x=\"1\"/>");
    // Setting an attribute that exists replaces its value and does not add a second one. Both
    // kinds of quotes are escaped, and reading the value gives the original text back.
    ASSERT_TRUE(doc.SetAttribute("x", "it's <\"&\">"));
    EXPECT_EQ(doc.GetDocument(), "<a x=\"it&apos;s &lt;&quot;&amp;&quot;&gt;\"/>");
    EXPECT_EQ(doc.GetAttribute("x"), "it's <\"&\">");
    expectTableMatchesText(doc);

    // The three attributes cover a value without quotes, a value in single quotes and a name
    // without a value.
    CXmlDocument bare("<r><a x=abc y='q' z>t</a><b/></r>");
    bare.FindNextElement();
    bare.FindNextChildElement("a");
    EXPECT_EQ(bare.GetChildAttribute("x"), "abc");
    // A name without a value reads as an empty text, just as an attribute that is not there does,
    // so this call cannot tell the two apart.
    EXPECT_EQ(bare.GetChildAttribute("z"), "");
    ASSERT_TRUE(bare.SetChildAttribute("x", "d"));
    ASSERT_TRUE(bare.SetChildAttribute("z", "v"));
    ASSERT_TRUE(bare.SetChildAttributeInt("n", 7));
    // A value that is written anew gets double quotes, "y" keeps its single quotes because it was
    // not touched, and a new name goes to the end of the start tag.
    EXPECT_EQ(bare.GetDocument(), "<r><a x=\"d\" y='q' z=\"v\" n=\"7\">t</a><b/></r>");
    EXPECT_EQ(bare.GetChildText(), "t");
    expectTableMatchesText(bare);

    // The table check above has moved the cursor, so the element has to be found again from the
    // start.
    bare.RewindDocument();
    bare.FindNextElement();
    bare.FindNextChildElement("a");
    bare.EnterElement();
    // The index counts from 0 in the order of the text, and an index past the last attribute gives
    // an empty name.
    EXPECT_EQ(bare.GetAttributeNameByIndex(0), "x");
    EXPECT_EQ(bare.GetAttributeNameByIndex(3), "n");
    EXPECT_EQ(bare.GetAttributeNameByIndex(4), "");
    XmlAttributeSpan span;
    ASSERT_TRUE(bare.FindAttributeSpan("y", span));
    // The span begins with the blank before the name, so cutting it out leaves no double blank
    // behind. The span of the value leaves out the quotes.
    EXPECT_EQ(bare.GetDocument().substr(span.offset, span.length), " y='q'");
    EXPECT_EQ(bare.GetDocument().substr(span.valueOffset, span.valueLength), "q");
    ASSERT_TRUE(bare.DeleteAttributeAt(bare.GetCurrentPosition(), "y"));
    EXPECT_FALSE(bare.DeleteAttributeAt(bare.GetCurrentPosition(), "y"));
    EXPECT_EQ(bare.GetDocument(), "<r><a x=\"d\" z=\"v\" n=\"7\">t</a><b/></r>");
    expectTableMatchesText(bare);

    // A reference to character 0 and one with an unknown name stay in the value as they are
    // written; neither is dropped nor reported.
    CXmlDocument decoded("<a v='&lt;&#65;&#x42;&#x263A;&#0;&bogus;'/>");
    decoded.FindNextElement();
    EXPECT_EQ(decoded.GetAttribute("v"), "<AB\xE2\x98\xBA&#0;&bogus;");
    EXPECT_EQ(decoded.GetAttribute("V"), "");
    // The flag takes effect on a document that is already parsed: the same lookup failed one line
    // earlier.
    decoded.SetDocumentFlags(CXmlDocument::DocIgnoreCase);
    EXPECT_EQ(decoded.GetAttribute("V"), "<AB\xE2\x98\xBA&#0;&bogus;");

    CXmlDocument pi("<?xml version=\"1.0\"?><r/>");
    ASSERT_EQ(pi.FindNextNode(CXmlDocument::NodeProcessingInstruction),
              CXmlDocument::NodeProcessingInstruction);
    // Position 0 belongs to no element. With a processing instruction current, it makes the call
    // edit that instruction, and the new attribute goes in before "?>".
    ASSERT_TRUE(pi.SetAttributeAt(0, "encoding", "iso-8859-1"));
    EXPECT_EQ(pi.GetDocument(), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r/>");
    // The text of an instruction is all that stands between its delimiters, the target "xml"
    // included.
    EXPECT_EQ(pi.GetText(), "xml version=\"1.0\" encoding=\"iso-8859-1\"");
    expectTableMatchesText(pi);

    CXmlDocument none("<r/>");
    EXPECT_FALSE(none.SetAttribute("x", "1")) << "no current element";
}

TEST(XmlEdit, ReadingText)
{
    struct Row
    {
        const char *why;
        const char *text;
        std::string expected;
    };
    // Comments and instructions are left out, and the pieces of text around them are joined. Blank
    // text counts when it is the only content, so "<e>  </e>" gives two spaces, but blanks between
    // a comment and a CDATA section are skipped.
    const std::vector<Row> rows = {
        {"text around a comment", "<e>x<!--c-->y</e>", "xy"},
        {"blanks only", "<e>  </e>", "  "},
        {"only an empty child", "<e><c/></e>", ""},
        {"empty-element tag", "<e/>", ""},
        {"entities", "<e>a &lt; b &amp;&amp; c&#x41;</e>", "a < b && cA"},
        {"CDATA joins the text", "<e>a<![CDATA[<b>]]>c<?p?></e>", "a<b>c"},
        {"blank text between markup is skipped", "<e><!--c-->  <![CDATA[x]]></e>", "x"},
    };
    for (const Row &row : rows) {
        CXmlDocument doc(row.text);
        doc.FindNextElement();
        EXPECT_EQ(doc.GetText(), row.expected) << row.why;
    }
    CXmlDocument doc("<r><a>1</a>\r\n<b>2</b>\r\n</r>");
    // Position 0 names no element and gives an empty text, not an error.
    EXPECT_EQ(doc.GetTextAt(0), "");
    doc.FindNextElement();
    doc.FindNextChildElement("a");
    // The markup of a child takes in the line break after it, so the content of the parent is the
    // markup of its children one after another.
    EXPECT_EQ(doc.GetChildMarkup(), "<a>1</a>\r\n");
    EXPECT_EQ(doc.GetContentMarkupAt(doc.GetCurrentPosition()), "<a>1</a>\r\n<b>2</b>\r\n");
    EXPECT_EQ(doc.GetContentMarkupAt(0), "");
    doc.EnterElement();
    // Each call moves the cursor on and searches after the element found last, so the second call
    // finds no further "b".
    EXPECT_EQ(doc.FindNextElementText("b"), "2");
    EXPECT_EQ(doc.FindNextElementText("b"), "");
}

TEST(XmlEdit, ReplacingText)
{
    CXmlDocument doc("<r><a/><b>old</b><c>x</c><d><e/></d></r>");
    doc.FindNextElement();
    doc.FindNextChildElement("a");
    // The replacements go from front to back and change the length of the text each time. The
    // later ones can only hit the right place if the offsets behind the first have been moved.
    ASSERT_TRUE(doc.ReplaceTextAt(doc.GetChildPosition(), "1<2"));
    doc.FindNextChildElement("b");
    ASSERT_TRUE(doc.ReplaceTextAt(doc.GetChildPosition(), "new", CXmlDocument::AddAsCData));
    doc.FindNextChildElement("c");
    ASSERT_TRUE(doc.ReplaceTextIntAt(doc.GetChildPosition(), 12));
    doc.FindNextChildElement("d");
    // Replacing the text here would wipe out the child element, so the call refuses and the markup
    // stays as it is.
    EXPECT_FALSE(doc.ReplaceTextAt(doc.GetChildPosition(), "x")) << "has child elements";
    EXPECT_FALSE(doc.ReplaceTextAt(0, "x"));
    EXPECT_EQ(doc.GetDocument(),
              "<r><a>1&lt;2</a><b><![CDATA[new]]></b><c>12</c><d><e/></d></r>");
    expectTableMatchesText(doc);

    CXmlDocument node("<r>old<!--c--></r>");
    node.FindNextElement();
    node.EnterElement();
    ASSERT_EQ(node.FindNextNode(CXmlDocument::NodeComment), CXmlDocument::NodeComment);
    // The current node is a comment, so the call replaces what stands inside the comment and
    // leaves the text "old" of the parent alone.
    ASSERT_TRUE(node.ReplaceTextAt(node.GetCurrentPosition(), "changed"));
    EXPECT_EQ(node.GetDocument(), "<r>old<!--changed--></r>");
    EXPECT_EQ(node.GetText(), "changed");
}

TEST(XmlEdit, SetTextByPath)
{
    CXmlDocument doc;
    // The document is empty, so each step of the path is created, and only the last one gets the
    // text.
    ASSERT_TRUE(doc.SetTextByPath("/Root/Settings/Name", "a&b"));
    EXPECT_EQ(doc.GetDocument(),
              "<Root>\r\n<Settings>\r\n<Name>a&amp;b</Name>\r\n</Settings>\r\n</Root>\r\n");
    // The path exists by now, so its text is replaced and no second element is added.
    ASSERT_TRUE(doc.SetTextByPath("/Root/Settings/Name", "c"));
    ASSERT_TRUE(doc.SetTextByPath("/Root/Other", "d"));
    EXPECT_EQ(doc.GetDocument(), "<Root>\r\n<Settings>\r\n<Name>c</Name>\r\n</Settings>\r\n"
                                 "<Other>d</Other>\r\n</Root>\r\n");
    // A missing step is created from its plain name; one with a predicate would not say what to
    // create, so the call fails.
    EXPECT_FALSE(doc.SetTextByPath("/Root/List/Item[2]", "x")) << "a missing step with [";
    EXPECT_FALSE(doc.SetTextByPath("Missing", "x"));
    // Puts the cursor inside the root, before its first child, so that the relative path below is
    // searched among the root's children.
    doc.RewindDocument();
    doc.FindNextElement();
    doc.EnterElement();
    ASSERT_TRUE(doc.SetTextByPath("Other", "e"));
    // The call leaves the cursor on the element it has set, so the text can be read back directly.
    EXPECT_EQ(doc.GetText(), "e");
    expectTableMatchesText(doc);
}

TEST(XmlEdit, Removing)
{
    CXmlDocument doc("<r>\r\n<a><x/></a>\r\n<b/>\r\n<c/>\r\n</r>");
    doc.FindNextElement();
    doc.FindNextChildElement("a");
    doc.EnterElement();
    doc.FindNextChildElement("x");
    // This position lies inside "a", which is deleted further down. The saved name has to become
    // invalid then, because the records of removed elements are used again and it could end up on
    // another element.
    ASSERT_TRUE(doc.SaveNamedPosition("inside"));
    doc.LeaveElement();
    doc.LeaveElement();
    doc.FindNextChildElement("b");
    ASSERT_TRUE(doc.DeleteChildElement());
    EXPECT_EQ(doc.GetChildElementName(), "a") << "the previous sibling becomes the child";
    doc.EnterElement();
    ASSERT_TRUE(doc.DeleteElement());
    // With no sibling before it there is no element left to stand on, but the cursor remains
    // inside "r", which is why leaving it later makes "r" current.
    EXPECT_EQ(doc.GetCurrentPosition(), 0) << "it was the first";
    // Both removals took the line break after the element with them, so no empty lines are left.
    EXPECT_EQ(doc.GetDocument(), "<r>\r\n<c/>\r\n</r>");
    EXPECT_FALSE(doc.RestoreNamedPosition("inside")) << "it pointed into the removed element";
    EXPECT_EQ(doc.GetElementCount(), 2);
    expectTableMatchesText(doc);

    // Released records are used again.
    doc.LeaveElement();
    doc.AddElementEx("n", "1", kChild);
    doc.AddElementEx("m", "2", kChild);
    // The four are "r", "c", "n" and "m"; elements that were removed do not count.
    EXPECT_EQ(doc.GetElementCount(), 4);
    expectTableMatchesText(doc);

    CXmlDocument nodes("<r>a<!--c--></x><!--d--></r>");
    // The end tag without a start makes the parse report failure, but the document can still be
    // walked and edited.
    EXPECT_FALSE(nodes.ParseDocument());
    nodes.FindNextElement();
    nodes.EnterElement();
    ASSERT_EQ(nodes.FindNextNode(CXmlDocument::NodeLoneEndTag), CXmlDocument::NodeLoneEndTag);
    ASSERT_TRUE(nodes.DeleteCurrentNode());
    EXPECT_EQ(nodes.GetNodeType(), CXmlDocument::NodeComment) << "the node before it";
    EXPECT_EQ(nodes.GetText(), "c");
    // The cursor steps back to the node before the deleted one each time, so repeated calls delete
    // towards the front.
    ASSERT_TRUE(nodes.DeleteCurrentNode());
    EXPECT_EQ(nodes.GetNodeType(), CXmlDocument::NodeText);
    EXPECT_EQ(nodes.GetDocument(), "<r>a<!--d--></r>");
    // Without the lone end tag the same text parses without an error.
    EXPECT_TRUE(CXmlDocument(nodes.GetDocument()).ParseDocument());
}

TEST(XmlEdit, MarkupFragments)
{
    CXmlDocument doc("<r><old/></r>");
    doc.FindNextElement();
    // The new content is parsed into the table at once: "r", "a", "b" and "c" give the count of 4
    // below.
    ASSERT_TRUE(doc.ReplaceContentMarkup("<a x='1'><b/></a><c>t</c>"));
    EXPECT_EQ(doc.GetDocument(), "<r><a x='1'><b/></a><c>t</c></r>");
    // The search for "c" has to begin before the first of the new children.
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindNextChildElement("c"));
    EXPECT_EQ(doc.GetChildText(), "t");
    EXPECT_EQ(doc.GetElementCount(), 4);
    expectTableMatchesText(doc);

    // False tells that the fragment is not well-formed, not that it was refused: the text is put
    // in all the same, as the next lines show. A caller that needs the old content has to keep it.
    EXPECT_FALSE(doc.ReplaceContentMarkup("<a><b></a>"));
    EXPECT_EQ(doc.GetDocument(), "<r><a><b></a></r>");
    EXPECT_EQ(doc.GetElementCount(), 3);

    CXmlDocument add("<r/>");
    add.FindNextElement();
    // The blanks around the fragment are dropped and the writer sets its own line breaks, as it
    // does for a single new element.
    ASSERT_TRUE(add.AddMarkupEx("  <a>1</a>  ", kChild));
    EXPECT_EQ(add.GetDocument(), "<r>\r\n<a>1</a>\r\n</r>");
    EXPECT_EQ(add.GetChildText(), "1");
    ASSERT_TRUE(add.AddMarkupEx("<b/>x<c/>", kChild));
    // The fragment holds two elements, and the first of them becomes the current child. That
    // decides where the next fragment goes: between "<b/>" and "x".
    EXPECT_EQ(add.GetChildElementName(), "b");
    EXPECT_EQ(add.GetDocument(), "<r>\r\n<a>1</a>\r\n<b/>x<c/>\r\n</r>");
    EXPECT_FALSE(add.AddMarkupEx("<d><e></d>", kChild));
    EXPECT_EQ(add.GetDocument(), "<r>\r\n<a>1</a>\r\n<b/><d><e></d>x<c/>\r\n</r>")
        << "after the current child, whole and without line breaks";
    // "r", "a", "b", "c", "d" and "e": the elements of the damaged fragment are in the table too.
    EXPECT_EQ(add.GetElementCount(), 6);
}

TEST(XmlEdit, EscapingHelpers)
{
    struct Row
    {
        std::string text;
        int flags;
        std::string encoded;
    };
    // "&;" has no name between its two marks, so it is no reference, and its "&" is escaped even
    // when references are kept. Without that flag each "&" is escaped, so text that is already
    // encoded gets encoded a second time.
    const std::vector<Row> encode = {
        {"a<b>c&d", 0, "a&lt;b&gt;c&amp;d"},
        {"'\"", 0, "'\""},
        {"'\"", CXmlDocument::AddEscapeQuotes, "&apos;&quot;"},
        {"&amp; &#12; &x_1.-; &;", CXmlDocument::AddKeepReferences,
         "&amp; &#12; &x_1.-; &amp;;"},
        {"&amp;", 0, "&amp;amp;"},
        {"\xE2\x82\xAC&", 0, "\xE2\x82\xAC&amp;"},
    };
    for (const Row &row : encode)
        EXPECT_EQ(CXmlDocument::EncodeEntities(row.text, row.flags), row.encoded) << row.text;

    // A number is decoded only if it stands for a character. 1114111 is 0x10FFFF, the last one,
    // and is decoded; 0x110000, 0 and the surrogate 0xD800 are left as written. So is a reference
    // without its semicolon.
    const std::vector<std::pair<std::string, std::string>> decode = {
        {"&lt;&amp;&gt;&apos;&quot;", "<&>'\""},
        {"&#65;&#x41;&#x1F600;", "AA\xF0\x9F\x98\x80"},
        {"&#0; &#xD800; &#x110000; &#1114111; &#12345678;",
         "&#0; &#xD800; &#x110000; \xF4\x8F\xBF\xBF &#12345678;"},
        {"&#65 &#; &#xG; & &unknown; &", "&#65 &#; &#xG; & &unknown; &"},
        {"no references", "no references"},
    };
    for (const auto &[text, decoded] : decode)
        EXPECT_EQ(CXmlDocument::DecodeEntities(text), decoded) << text;

    // The second "]]>" stands at the very end, so the last section holds nothing but ">".
    EXPECT_EQ(CXmlDocument::WrapInCdata("a]]>b]]>"),
              "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
}

// The text starts with a line break. A further one follows each full line and a group with
// padding, which is why three bytes give "AQID" with nothing after it while two bytes give "AQI="
// and a break.
TEST(XmlEdit, Base64Helpers)
{
    const unsigned char three[] = {1, 2, 3};
    EXPECT_EQ(CXmlDocument::BytesToBase64(three, 3), "\r\nAQID");
    EXPECT_EQ(CXmlDocument::BytesToBase64(three, 2), "\r\nAQI=\r\n");
    EXPECT_EQ(CXmlDocument::BytesToBase64(three, 0), "\r\n");
    // 48 bytes make 16 groups of four characters, one full line of 64. The 49th byte starts a
    // second line with a padded group.
    std::vector<unsigned char> many(49, 0xFF);
    EXPECT_EQ(CXmlDocument::BytesToBase64(many.data(), 48),
              "\r\n" + std::string(64, '/') + "\r\n");
    EXPECT_EQ(CXmlDocument::BytesToBase64(many.data(), 49),
              "\r\n" + std::string(64, '/') + "\r\n/w==\r\n");

    const std::string text = "\r\nAQI=\r\n";
    // Without a buffer the call returns an upper bound and not the real length: 8 characters give
    // 8 / 4 * 3 + 3 = 9, though only 2 bytes are in the text.
    EXPECT_EQ(CXmlDocument::Base64ToBytes(text, nullptr, 0), (text.size() / 4) * 3 + 3);
    unsigned char out[8] = {};
    EXPECT_EQ(CXmlDocument::Base64ToBytes(text, out, sizeof out), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    // The first three bytes would fit in the buffer of 5, but the result is 0 and not a partial
    // length.
    EXPECT_EQ(CXmlDocument::Base64ToBytes("AQIDBAUG", out, 5), 0u)
        << "the second group does not fit";
    // "AQID" is a whole group and gives 3 bytes. The two characters after it do not make a group,
    // and no error tells of them.
    EXPECT_EQ(CXmlDocument::Base64ToBytes("AQIDBA", out, 8), 3u)
        << "an incomplete group is dropped";
    const std::string round = CXmlDocument::BytesToBase64(many.data(), 49);
    // The buffer is sized by the upper bound, so the bytes that count are those given by the
    // result of the second call.
    std::vector<unsigned char> back(CXmlDocument::Base64ToBytes(round, nullptr, 0));
    EXPECT_EQ(CXmlDocument::Base64ToBytes(round, back.data(), back.size()), 49u);
}

TEST(XmlEdit, ManyChildrenStayCheap)
{
    // Appending costs the records after the insertion point, so a writer that
    // adds element after element never rescans the table.
    CXmlDocument doc;
    doc.AddElementEx("Root");
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(doc.AddChildElementInt("Item", i));
    // The root counts as well, so there is one element more than the loop adds.
    EXPECT_EQ(doc.GetElementCount(), 100001);
    doc.RewindChildren();
    // The index in a path counts from 1 while the loop counts from 0, so item 100000 holds 99999.
    ASSERT_TRUE(doc.FindNextChildElement("Item[100000]"));
    EXPECT_EQ(doc.GetChildText(), "99999");
    CXmlDocument fresh(doc.GetDocument());
    EXPECT_EQ(fresh.GetElementCount(), 100001);
}

// --- the cursor's node across edits ------------------------------------------

namespace {

// A node as its place in the text, so that nodes of two documents can be compared without regard
// to the records behind them.
struct NodeAt
{
    int type;
    std::size_t offset;
    std::size_t length;
    bool operator==(const NodeAt &) const = default;
};

// GoogleTest prints a node through this operator when a comparison fails. A node of type 8 at
// offset 3 with 9 characters reads "8@3+9".
std::ostream &operator<<(std::ostream &out, const NodeAt &node)
{
    return out << node.type << "@" << node.offset << "+" << node.length;
}

// Every node and element in document order, found level by level from the text.
void collectNodes(CXmlDocument &doc, std::vector<NodeAt> &nodes, int depth = 0)
{
    // Type 0 asks for a node of any kind, and the result is 0 when the level has no more nodes,
    // which ends the loop.
    while (int type = doc.FindNextNode(0)) {
        XmlNodeSpan span;
        doc.GetNodeSpan(span);
        nodes.push_back({type, span.offset, span.length});
        // Leaving is tied to an entry that worked, so the cursor comes back to the element and the
        // next search goes on behind it. The limit on the depth keeps the recursion bounded.
        if (type == CXmlDocument::NodeElement && depth < 64 && doc.EnterElement()) {
            collectNodes(doc, nodes, depth + 1);
            doc.LeaveElement();
        }
    }
}

std::vector<NodeAt> nodesOf(const CXmlDocument &doc)
{
    // The walk uses a copy, so the cursor of the caller's document stays on its node. The random
    // tests depend on this between their steps.
    CXmlDocument walker(doc);
    walker.RewindDocument();
    std::vector<NodeAt> nodes;
    collectNodes(walker, nodes);
    return nodes;
}

// Whether `node` stands in the text as a fresh parse finds it: the same node,
// or, for text, part of a text the parse reads as one (an added text joins the
// text beside it).
bool foundIn(const std::vector<NodeAt> &nodes, const NodeAt &node)
{
    // Blank text counts as text because blanks that an edit puts beside other text are read as one
    // text by a new parse.
    const auto isText = [](int type) {
        return type == CXmlDocument::NodeText || type == CXmlDocument::NodeWhitespace;
    };
    return std::any_of(nodes.begin(), nodes.end(), [&](const NodeAt &n) {
        if (!isText(node.type))
            return n == node;
        // The node has to lie wholly inside the text of the parse. A text at 8 with 4 characters
        // fits into one at 3 with 9, since both end at 12.
        return isText(n.type) && n.offset <= node.offset &&
               node.offset + node.length <= n.offset + n.length;
    });
}

// The current node of `doc`, if a node other than an element is current.
bool currentNode(const CXmlDocument &doc, NodeAt &node)
{
    // The comparison relies on the other kinds of node having higher values than an element. When
    // the result is false, `node` is left as the caller set it.
    XmlNodeSpan span;
    if (doc.GetNodeType() <= CXmlDocument::NodeElement || !doc.GetNodeSpan(span))
        return false;
    node = {doc.GetNodeType(), span.offset, span.length};
    return true;
}

} // namespace

// The cursor remembers where its node stands in the text, so an edit in front of the node has to
// move that offset. Deleting the node afterwards is the stronger proof: with an old offset the
// wrong characters would be cut out.
TEST(XmlEdit, EditsBeforeTheCurrentNodeMoveIt)
{
    struct Row
    {
        const char *why;
        const char *start;
        std::function<void(CXmlDocument &)> edit;
        std::string afterDelete; // the document once the current node is deleted
    };
    auto commentAfterB = [](CXmlDocument &d) {
        d.FindNextElement("r");
        d.EnterElement();
        d.FindNextNode(CXmlDocument::NodeComment);
    };
    const std::vector<Row> rows = {
        {"a longer text in an earlier element", "<r><a>x</a><b/><!--c--></r>",
         [&](CXmlDocument &d) {
             commentAfterB(d);
             // While the comment is current, the current position is still that of "<b/>" before
             // it. "<a>" was parsed just before "<b/>", so its position is one less.
             ASSERT_TRUE(d.ReplaceTextAt(d.GetCurrentPosition() - 1, "a longer text"));
         },
         "<r><a>a longer text</a><b/></r>"},
        {"a shorter text in an earlier element", "<r><a>a long text</a><b/><!--c--></r>",
         [&](CXmlDocument &d) {
             commentAfterB(d);
             // An empty text makes the document shorter, so the comment has to move towards the
             // front.
             ASSERT_TRUE(d.ReplaceTextAt(d.GetCurrentPosition() - 1, ""));
         },
         "<r><a></a><b/></r>"},
        {"a fragment without an element added before it", "<r>text<![CDATA[d]]></r>",
         [](CXmlDocument &d) {
             d.FindNextElement("r");
             d.EnterElement();
             d.FindNextNode(CXmlDocument::NodeCData);
             // Takes the cursor back to the start of the parent and then finds the section again,
             // so that it is current with no element before it. The fragment then goes in at the
             // start of the content, in front of "text".
             d.SetCursor(d.GetParentPosition(), 0, 0);
             d.FindNextNode(CXmlDocument::NodeCData);
             // A lone text fragment inserts and reports that it held no element.
             EXPECT_FALSE(d.AddMarkupEx("more ", CXmlDocument::AddBefore));
         },
         "<r>more text</r>"},
        {"a child removed inside the element before a lone end tag", "<r><a><x/></a></q></r>",
         [](CXmlDocument &d) {
             d.FindNextElement("r");
             d.EnterElement();
             d.FindNextElement("a");
             d.FindNextChildElement("x");
             d.FindNextNode(CXmlDocument::NodeLoneEndTag);
             d.SetCursor(d.GetParentPosition(), d.GetCurrentPosition(), 0);
             d.FindNextChildElement("x");
             d.FindNextNode(CXmlDocument::NodeLoneEndTag);
         },
         "<r><a><x/></a></r>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CXmlDocument doc(row.start);
        row.edit(doc);
        NodeAt node{};
        // The steps below use the node and would mean nothing without one, so the row ends here if
        // the edit lost it.
        ASSERT_TRUE(currentNode(doc, node));
        const std::vector<NodeAt> fresh = nodesOf(CXmlDocument(doc.GetDocument()));
        EXPECT_TRUE(foundIn(fresh, node)) << node << " in " << doc.GetDocument();
        ASSERT_TRUE(doc.DeleteCurrentNode());
        EXPECT_EQ(doc.GetDocument(), row.afterDelete);
    }
}

TEST(XmlEdit, DeletingAnAddedNodeTakesItsLineBreak)
{
    const struct
    {
        int type;
        const char *text;
    } rows[] = {
        {CXmlDocument::NodeComment, "note"},
        {CXmlDocument::NodeProcessingInstruction, "pi a=\"1\""},
    };
    for (const auto &row : rows) {
        const std::string start = "<r>\r\n<a/>\r\n</r>\r\n";
        CXmlDocument doc(start);
        doc.FindNextElement("r");
        doc.EnterElement();
        doc.FindNextElement("a");
        ASSERT_TRUE(doc.AddNodeOfType(row.type, row.text));
        // Makes sure that something was added. Otherwise the comparison with the starting text
        // below would also hold if both calls did nothing.
        EXPECT_NE(doc.GetDocument(), start);
        ASSERT_TRUE(doc.DeleteCurrentNode());
        EXPECT_EQ(doc.GetDocument(), start) << row.text;
    }
}

namespace {

// A document from random parts; some are damaged on purpose.
std::string randomDocument(std::mt19937 &random)
{
    // Start and end tags are drawn one by one, so many documents have tags without a partner, and
    // some parts open a comment or a tag that nothing closes.
    static const char *const kParts[] = {
        "<a>", "</a>", "<b x=\"1\">", "</b>", "<c/>", "<d y='2'/>", "text", " ", "\r\n",
        "<!--note-->", "<?pi k=\"v\"?>", "<![CDATA[<raw>]]>", "&amp;", "</lone>", "<e>t</e>",
        "<f><g/>g</f>", "<", "&", "<!--", "<h",
    };
    std::uniform_int_distribution<std::size_t> part(0, std::size(kParts) - 1);
    std::string text = "<r>";
    // Between 0 and 11 parts; with none the document is just "<r></r>".
    const std::size_t count = random() % 12;
    for (std::size_t i = 0; i < count; ++i)
        text += kParts[part(random)];
    text += "</r>";
    // One document in four is cut off. The length is drawn from 0 up to the full size, and the + 1
    // makes the full size possible.
    if (random() % 4 == 0)
        text.resize(random() % (text.size() + 1));
    return text;
}

// One random edit or step of the cursor; gives what it did, for the failure text.
std::string randomEdit(CXmlDocument &doc, std::mt19937 &random)
{
    static const char *const kTexts[] = {"", "x", "a longer text than before", "<&>"};
    static const char *const kFragments[] = {"<n/>", "<n>t</n><m/>", "plain text", "<!--f-->",
                                             "<broken", "</x>"};
    // The text and the flags are drawn on each step, also when the chosen edit has no use for
    // them.
    const char *text = kTexts[random() % std::size(kTexts)];
    const int where = random() % 2 ? CXmlDocument::AddAsChild : 0;
    const int before = random() % 3 == 0 ? CXmlDocument::AddBefore : 0;
    // An element somewhere in the document, through the text's own walk.
    const std::vector<NodeAt> nodes = nodesOf(doc);
    // Stays 0 when the document has no element. The edits below then get a position without an
    // element and have to cope with it.
    int element = 0;
    if (!nodes.empty()) {
        // A copy does the search, so the cursor of the tested document does not move. The loop
        // stops early if there are fewer elements than drawn and keeps the last one found, which
        // is one of the first four.
        CXmlDocument finder(doc);
        finder.RewindDocument();
        const std::size_t pick = random() % 4;
        for (std::size_t i = 0; i <= pick && finder.FindNextElement("//*"); ++i)
            element = finder.GetCurrentPosition();
    }
    // Cases 0 to 14 move the cursor or try an edit, and the one value left rewinds. The result of
    // each call goes into the text, so the history shows which edits were refused.
    switch (random() % 16) {
    case 0:
        return "next node " + std::to_string(doc.FindNextNode(0));
    case 1:
        return "next element " + std::to_string(doc.FindNextElement());
    case 2:
        return "enter " + std::to_string(doc.EnterElement());
    case 3:
        return "leave " + std::to_string(doc.LeaveElement());
    case 4:
        return "replace text at " + std::to_string(element) + " " +
               std::to_string(doc.ReplaceTextAt(element, text));
    case 5:
        return "replace current text " + std::to_string(doc.ReplaceTextAt(doc.GetCurrentPosition(), text));
    case 6:
        return "add element " + std::to_string(doc.AddElementEx("e", text, where | before));
    case 7:
        return "add comment " + std::to_string(doc.AddNodeOfType(CXmlDocument::NodeComment, "k", before));
    case 8:
        return "add text " + std::to_string(doc.AddNodeOfType(CXmlDocument::NodeText, text, before));
    case 9:
        return "add markup " +
               std::to_string(doc.AddMarkupEx(kFragments[random() % std::size(kFragments)],
                                              where | before));
    case 10:
        return "set attribute at " + std::to_string(element) + " " +
               std::to_string(doc.SetAttributeAt(element, "k", text));
    case 11:
        return "delete attribute at " + std::to_string(element) + " " +
               std::to_string(doc.DeleteAttributeAt(element, "x"));
    case 12:
        return "delete node " + std::to_string(doc.DeleteCurrentNode());
    case 13:
        return "delete child " + std::to_string(doc.DeleteChildElement());
    case 14:
        return "replace content " + std::to_string(doc.ReplaceContentMarkup("<p/>q"));
    default:
        doc.RewindDocument();
        return "rewind";
    }
}

} // namespace

// The markup of a node with delimiters begins with its opening one wherever
// it stands, damaged text or not (an unended one may lack the closing one).
bool delimited(const std::string &text, const NodeAt &node)
{
    const struct
    {
        int type;
        std::string_view open;
    } kinds[] = {
        {CXmlDocument::NodeComment, "<!--"},
        {CXmlDocument::NodeProcessingInstruction, "<?"},
        {CXmlDocument::NodeCData, "<![CDATA["},
        {CXmlDocument::NodeLoneEndTag, "</"},
    };
    // A node that reaches past the end of the text is a failure in itself, and the test has to
    // come first because substr throws when the offset lies beyond the end.
    if (node.offset + node.length > text.size())
        return false;
    const std::string_view markup = std::string_view(text).substr(node.offset, node.length);
    for (const auto &kind : kinds) {
        if (kind.type == node.type)
            return markup.starts_with(kind.open);
    }
    // Kinds that are not in the table, such as text, have no opening mark to compare.
    return true;
}

// Applies 30 random steps to each of 400 documents and checks the cursor's node and the whole list
// of nodes after each step. What can be asked depends on the text: in a damaged document the
// current node only has to begin with its opening mark.
TEST(XmlEdit, RandomEditsAgreeWithAFreshParse)
{
    // The fixed seed gives the same rounds on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        const std::string start = randomDocument(random);
        CXmlDocument doc;
        // Damaged text can read differently once edited (an added "-->" ends an
        // open comment); while the text stays well-formed it must read the same
        // as a fresh parse of it.
        bool wellFormed = doc.SetDocument(start);
        std::string history = "start: " + start;
        for (int step = 0; step < 30; ++step) {
            history += "\n" + randomEdit(doc, random) + " -> " + doc.GetDocument();
            NodeAt node{};
            const bool hasNode = currentNode(doc, node);
            ASSERT_TRUE(!hasNode || delimited(doc.GetDocument(), node))
                << "current node " << node << "\n" << history;
            CXmlDocument fresh;
            // Once the text has been damaged the flag stays false for the rest of the round, even
            // if a later edit makes it well-formed again. The steps still go on, with the check of
            // the opening mark alone.
            wellFormed = fresh.SetDocument(doc.GetDocument()) && wellFormed;
            if (!wellFormed)
                continue;
            const std::vector<NodeAt> freshNodes = nodesOf(fresh);
            ASSERT_TRUE(!hasNode || foundIn(freshNodes, node))
                << "current node " << node << "\n" << history;
            // Both lists come from walks of copies, so the next step starts from the cursor that
            // this one left.
            ASSERT_EQ(nodesOf(doc), freshNodes) << history;
        }
    }
}

// --- finding children by name across edits -----------------------------------

namespace {

// The child a search by name from the first child finds, with the name alone
// and as "name[1]" (a path with a predicate, which walks the children).
std::pair<int, int> childFoundBothWays(CXmlDocument &doc, const std::string &name)
{
    // Rewinds before each search, since a search goes on from the current child. A position of 0
    // stands for a child that was not found, so two misses count as equal. The cursor is left on
    // the result of the second search.
    doc.RewindChildren();
    const int byName = doc.FindNextChildElement(name) ? doc.GetChildPosition() : 0;
    doc.RewindChildren();
    const int byWalk = doc.FindNextChildElement(name + "[1]") ? doc.GetChildPosition() : 0;
    return {byName, byWalk};
}

std::string childTextNamed(CXmlDocument &doc, const std::string &name)
{
    // The child found stays the current child, and the tests below go on from there to delete it
    // or to search further. The text "(none)" tells a missing child from one with an empty text.
    doc.RewindChildren();
    return doc.FindNextChildElement(name) ? doc.GetChildText() : "(none)";
}

} // namespace

TEST(XmlEdit, ChildrenByNameFollowInsertRemoveAndRename)
{
    // The names run from "k0" to "k11", so "k1" is also the beginning of "k10" and "k11". The
    // second "k10" at the end makes a name that occurs twice.
    std::string text = "<r>";
    for (int i = 0; i < 12; ++i)
        text += "<k" + std::to_string(i) + ">" + std::to_string(i) + "</k" + std::to_string(i)
                + ">";
    text += "<k10>second</k10></r>";
    CXmlDocument doc(text);
    ASSERT_TRUE(doc.FindNextElement("r"));
    EXPECT_EQ(childTextNamed(doc, "k10"), "10") << "the first of a name wins";
    // Goes on from the child that the line above left current, so it finds the second one of that
    // name.
    ASSERT_TRUE(doc.FindNextChildElement("k10"));
    EXPECT_EQ(doc.GetChildText(), "second") << "the search goes on after the child found";
    EXPECT_EQ(childTextNamed(doc, "k1"), "1") << "no prefix of a longer name";
    EXPECT_EQ(childTextNamed(doc, "k12"), "(none)");
    EXPECT_EQ(childTextNamed(doc, "k"), "(none)");

    // Insert: an earlier child of the name is the one found now.
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindNextChildElement("k3"));
    // The new child goes in front of "k3", which places it before both older children of the same
    // name.
    ASSERT_TRUE(doc.AddElementEx("k10", "inserted", kChild | CXmlDocument::AddBefore));
    EXPECT_EQ(childTextNamed(doc, "k10"), "inserted");
    EXPECT_EQ(childTextNamed(doc, "k11"), "11");

    // Remove: the next of the name is found again.
    ASSERT_EQ(childTextNamed(doc, "k10"), "inserted");
    // Deletes the child that the search in the line above has just found.
    ASSERT_TRUE(doc.DeleteChildElement());
    ASSERT_EQ(childTextNamed(doc, "k10"), "10");
    ASSERT_TRUE(doc.DeleteChildElement());
    EXPECT_EQ(childTextNamed(doc, "k10"), "second");

    // Rename: the content written anew with one name changed.
    std::string content;
    for (int i = 0; i < 12; ++i) {
        // Only the eighth child gets another name, and the second "k10" is not written again, so
        // the search below has to forget the old names.
        const std::string name = i == 7 ? "renamed" : "k" + std::to_string(i);
        content += "<" + name + ">" + std::to_string(i) + "</" + name + ">";
    }
    ASSERT_TRUE(doc.ReplaceContentMarkup(content));
    EXPECT_EQ(childTextNamed(doc, "k7"), "(none)");
    EXPECT_EQ(childTextNamed(doc, "renamed"), "7");
    EXPECT_EQ(childTextNamed(doc, "k10"), "10");
    expectTableMatchesText(doc);

    // Names that ignore case are compared as before.
    CXmlDocument anyCase(text);
    // The flag is added to those already set, so the others keep their values.
    anyCase.SetDocumentFlags(anyCase.GetDocumentFlags() | CXmlDocument::DocIgnoreCase);
    ASSERT_TRUE(anyCase.FindNextElement("r"));
    EXPECT_EQ(childTextNamed(anyCase, "K10"), "10");
}

// The search by plain name and the walk with "[1]" must find the same child after each random
// edit. An answer that is out of date in one of them shows up as two different positions.
TEST(XmlEdit, ChildrenByNameAgreeWithAWalkThroughRandomEdits)
{
    // There are few names, so most parents hold some of them more than once, and "ab" begins with
    // another name of the list.
    static const char *const kNames[] = {"a", "b", "c", "d", "e", "ab"};
    std::mt19937 random(20261215);
    auto name = [&] { return std::string(kNames[random() % std::size(kNames)]); };
    for (int round = 0; round < 40; ++round) {
        // Many parents, so that lookups go from one to another.
        std::string text = "<r>";
        for (int p = 0; p < 6; ++p) {
            text += "<p>";
            // The limit is drawn anew on each pass, so the number of children varies: at least 5,
            // because the limit is never lower, and at most 24.
            for (int i = 0; i < 5 + static_cast<int>(random() % 20); ++i)
                text += "<" + name() + "/>";
            text += "</p>";
        }
        text += "</r>";
        CXmlDocument doc(text);
        std::string history = text;
        for (int step = 0; step < 40; ++step) {
            // The searches of the step before have moved the cursor, so each step starts from the
            // root and picks its parent anew.
            doc.RewindDocument();
            ASSERT_TRUE(doc.FindNextElement("r"));
            doc.RewindChildren();
            const int parent = 1 + static_cast<int>(random() % 6);
            ASSERT_TRUE(doc.FindNextChildElement("p[" + std::to_string(parent) + "]"));
            ASSERT_TRUE(doc.EnterElement());
            doc.RewindChildren();
            // Takes one to eight steps forward, so the edit can hit a place other than the first
            // child.
            for (int i = static_cast<int>(random() % 8); i >= 0; --i)
                doc.FindNextChildElement();
            const int before = random() % 2 ? CXmlDocument::AddBefore : 0;
            switch (random() % 5) {
            case 0:
                history += "\ninsert " + std::to_string(doc.AddElementEx(name(), "t", kChild | before));
                break;
            case 1:
                history += "\nremove " + std::to_string(doc.DeleteChildElement());
                break;
            case 2: {
                const std::string renamed = "<" + name() + "/>";
                // A rename is a removal followed by an insertion. If there was no child to remove,
                // nothing is added, so the step has no effect.
                const bool removed = doc.DeleteChildElement();
                history += "\nrename " + std::to_string(removed && doc.AddMarkupEx(renamed, kChild));
                break;
            }
            case 3:
                history += "\ntext " + std::to_string(doc.ReplaceTextAt(doc.GetChildPosition(),
                                                                         "a longer text"));
                break;
            default:
                history += "\nlook only";
                break;
            }
            // All six names are searched after each step, also those the edit did not touch,
            // because an insertion or removal moves the children behind it.
            for (const char *wanted : kNames) {
                const auto [byName, byWalk] = childFoundBothWays(doc, wanted);
                ASSERT_EQ(byName, byWalk) << wanted << "\n" << history << "\n"
                                          << doc.GetDocument();
            }
        }
        // Checked once for each round and not after each step, as it parses the whole text again.
        expectTableMatchesText(doc);
    }
}
