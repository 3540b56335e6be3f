/*
 * Checks how events survive being stored and loaded, in binary archives and in XML, and how they
 * are looked up by name. The archive tests compare exact bytes, first in the plain form and then
 * in the snapshot form that adds bookmarks. The XML tests write under a "Root" element, parse the
 * text again and position the cursor before handing it to the reader. Many of them fill the target
 * object beforehand, so that a value which is replaced can be told from one which is left alone.
 */
#include "foundation/records/BWEvent.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// Lets the expected dumps spell names as text while taking the same hex format as the toHex output
// they are compared with.
std::string hexOf(std::string_view text)
{
    return toHex(text);
}

// A document "<Root>" whose children the test writes.
CXmlDocument newDocument()
{
    // EXPECT is used here because the ASSERT macros of GoogleTest return without a value and so
    // cannot stand in a function that returns a document.
    CXmlDocument doc;
    EXPECT_TRUE(doc.AddElementEx("Root", {}, 0));
    return doc;
}

// A parsed document positioned on "<Root>", ready for a section reader.
CXmlDocument parsed(const std::string &text)
{
    CXmlDocument doc(text);
    EXPECT_TRUE(doc.FindNextElement("Root")) << text;
    return doc;
}

// The line breaks match those the writer produces, so the result can be compared with a whole
// written document.
std::string wrap(const std::string &content)
{
    return "<Root>\r\n" + content + "</Root>\r\n";
}

} // namespace

TEST(BWEvent, ArchiveHoldsArgumentsNameAndScriptOnly)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "x = 1", "a"));
    events.push_back(std::make_unique<CBWEvent>("On Shutdown", "", ""));
    // Bookmarks and caret are set only to show that they leave no trace in the plain form; the
    // reloaded event must have none of them.
    events[0]->m_bookmarks = {5, 12, 40};
    events[0]->m_caretLine = 3;
    events[0]->m_caretColumn = 7;

    pm::MemoryFile file(32768);
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObjectList(events);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    // The list starts with its count of two. The class name is written out for the first event
    // only, and the second has a short reference in its place. Each text follows its length: 01 61
    // is "a", 0A comes before the ten letters of "On Startup", and a lone 00 is an empty text.
    const std::string expected = "02 00 FF FF 01 00 08 00 " + hexOf("CBWEvent")
        + " 01 00 00 00 01 61 0A " + hexOf("On Startup") + " 05 " + hexOf("x = 1")
        + " 01 80 01 00 00 00 00 0B " + hexOf("On Shutdown") + " 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    // A leading value other than 1 is ignored.
    std::string bytes(file.bytes());
    // Count, tag, version and name length take 2 bytes each and "CBWEvent" takes 8, so the leading
    // value fills bytes 16 to 19. Changing byte 18 turns it from 1 into 0x00050001, while all
    // other fields stay as written.
    bytes[18] = '\x05';
    pm::ByteViewStream stream(bytes);
    pm::Archive in(stream, pm::Archive::Load);
    CBWEventList back;
    in.readObjectList(back);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_arguments, "a");
    EXPECT_EQ(back[0]->m_name, "On Startup");
    EXPECT_EQ(back[0]->m_script, "x = 1");
    EXPECT_TRUE(back[0]->m_bookmarks.empty());
    EXPECT_EQ(back[0]->m_caretLine, 0);
    EXPECT_EQ(back[0]->m_caretColumn, 0);
    EXPECT_EQ(back[1]->m_name, "On Shutdown");
}

// The designer's undo snapshots hold the bookmarks too, after the script: a
// count and one line each; the caret stays out of every form.
TEST(BWEvent, ADesignerSnapshotAlsoHoldsTheBookmarks)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "x = 1", "a"));
    events.push_back(std::make_unique<CBWEvent>("On Shutdown", "", ""));
    events[0]->m_bookmarks = {5, 12, 40};
    events[0]->m_caretLine = 3;

    pm::MemoryFile file(32768);
    pm::Archive ar(file, pm::Archive::Store);
    // The flag must be set before writing and again on the reading archive. The bytes carry no
    // sign of it, so a reader without the flag would take the bookmark count for the start of the
    // next object.
    ar.setDesignerSnapshot(true);
    ar.writeObjectList(events);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    // After the first script come the count 03 00 and three values of four bytes, low byte first:
    // 5, 12 and 40 (hex 28). The second event ends with an empty script and a count of zero.
    const std::string expected = "02 00 FF FF 01 00 08 00 " + hexOf("CBWEvent")
        + " 01 00 00 00 01 61 0A " + hexOf("On Startup") + " 05 " + hexOf("x = 1")
        + " 03 00 05 00 00 00 0C 00 00 00 28 00 00 00"
        + " 01 80 01 00 00 00 00 0B " + hexOf("On Shutdown") + " 00 00 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    const std::string bytes(file.bytes());
    pm::ByteViewStream stream(bytes);
    pm::Archive in(stream, pm::Archive::Load);
    in.setDesignerSnapshot(true);
    CBWEventList back;
    in.readObjectList(back);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_script, "x = 1");
    EXPECT_EQ(back[0]->m_bookmarks, (std::vector<std::int32_t>{5, 12, 40}));
    EXPECT_EQ(back[0]->m_caretLine, 0);
    EXPECT_TRUE(back[1]->m_bookmarks.empty());

    // A count the bytes left cannot hold is refused, not reserved.
    std::string damaged = bytes.substr(0, bytes.find(fromHex("03 00 05 00")) + 2);
    pm::ByteViewStream cut(damaged);
    pm::Archive shortIn(cut, pm::Archive::Load);
    shortIn.setDesignerSnapshot(true);
    CBWEventList none;
    shortIn.readObjectList(none);
    EXPECT_FALSE(shortIn.ok());
}

// The whole name has to match, so "On Start" finds nothing, and case is ignored beyond ASCII as
// well, as "äRGER" shows. A failed search returns null, which is why the pointer is checked before
// it is used.
TEST(BWEvent, FindEventIgnoresCase)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "a", ""));
    events.push_back(std::make_unique<CBWEvent>("On STARTUP", "b", ""));
    events.push_back(std::make_unique<CBWEvent>("Ärger", "c", ""));
    ASSERT_NE(FindEvent(events, "on startup"), nullptr);
    EXPECT_EQ(FindEvent(events, "on startup")->m_script, "a") << "the first one wins";
    ASSERT_NE(FindEvent(events, "äRGER"), nullptr);
    EXPECT_EQ(FindEvent(events, "On Start"), nullptr);
}

TEST(BWEvent, XmlFormWithBookmarks)
{
    CBWEvent event("On Startup", "if a < 1 & b then\r\nend", "number e_Code");
    event.m_bookmarks = {5, 12, 40};
    CXmlDocument doc = newDocument();
    ASSERT_TRUE(event.WriteXml(doc));
    // The markup characters in the script are escaped and its line break is kept. The bookmarks
    // are base64 of four bytes each: three values make 12 bytes and thus 16 characters.
    const std::string expected = wrap("<Event>\r\n<Name>On Startup</Name>\r\n"
                                      "<Args>number e_Code</Args>\r\n"
                                      "<Script>if a &lt; 1 &amp; b then\r\nend</Script>\r\n"
                                      "<BookMarks count=\"3\">\r\nBQAAAAwAAAAoAAAA</BookMarks>\r\n"
                                      "</Event>\r\n");
    EXPECT_EQ(doc.GetDocument(), expected);

    CXmlDocument in = parsed(doc.GetDocument());
    // The reader starts with the cursor on the "Event" child, goes into it by itself and comes
    // back out, so a caller can go on to the next sibling.
    ASSERT_TRUE(in.FindNextChildElement("Event"));
    CBWEvent back;
    ASSERT_TRUE(back.ReadXml(in));
    EXPECT_EQ(back.m_name, event.m_name);
    EXPECT_EQ(back.m_arguments, event.m_arguments);
    EXPECT_EQ(back.m_script, event.m_script);
    EXPECT_EQ(back.m_bookmarks, event.m_bookmarks);
    EXPECT_EQ(in.GetChildElementName(), "Event") << "the cursor is back where it was";

    CBWEvent plain("On Shutdown", "", "");
    CXmlDocument other = newDocument();
    ASSERT_TRUE(plain.WriteXml(other));
    EXPECT_NE(other.GetDocument().find("<BookMarks count=\"0\">\r\n</BookMarks>"),
              std::string::npos)
        << other.GetDocument();
    CXmlDocument otherIn = parsed(other.GetDocument());
    ASSERT_TRUE(otherIn.FindNextChildElement("Event"));
    CBWEvent plainBack;
    // The old bookmark must vanish: an element with count 0 empties the list, whereas a missing
    // element leaves it as it was.
    plainBack.m_bookmarks = {1};
    ASSERT_TRUE(plainBack.ReadXml(otherIn));
    EXPECT_TRUE(plainBack.m_bookmarks.empty());
}

TEST(BWEvent, XmlReadingRules)
{
    // Inside the "Event" element itself, its children are read directly.
    CXmlDocument inside = parsed(wrap("<Event>\r\n<Script>s</Script>\r\n<Name>n</Name>\r\n"
                                      "</Event>\r\n"));
    ASSERT_TRUE(inside.FindNextChildElement("Event"));
    // Entering makes "Event" the current element instead of the current child, the second position
    // ReadXml accepts. "Script" stands before "Name" here, so the order of the children does not
    // matter either.
    ASSERT_TRUE(inside.EnterElement());
    CBWEvent direct;
    direct.m_arguments = "kept";
    direct.m_bookmarks = {9};
    ASSERT_TRUE(direct.ReadXml(inside));
    EXPECT_EQ(direct.m_name, "n");
    EXPECT_EQ(direct.m_script, "s");
    EXPECT_EQ(direct.m_arguments, "kept") << "a missing Args keeps the arguments";
    EXPECT_EQ(direct.m_bookmarks, std::vector<std::int32_t>{9}) << "no BookMarks: unchanged";

    // Neither the child nor the element is an "Event" (names have case).
    CXmlDocument wrong = parsed(wrap("<event>\r\n<Name>n</Name>\r\n<Script>s</Script>\r\n"
                                     "</event>\r\n"));
    // The lower-case child is found first, so the failure below comes from the name check in
    // ReadXml and not from a cursor without a child.
    ASSERT_TRUE(wrong.FindNextChildElement("event"));
    CBWEvent none;
    EXPECT_FALSE(none.ReadXml(wrong));

    // Without "Script" the read fails with the name already set, cursor restored.
    CXmlDocument noScript = parsed(wrap("<Event>\r\n<Name>n</Name>\r\n</Event>\r\n"));
    ASSERT_TRUE(noScript.FindNextChildElement("Event"));
    CBWEvent partial;
    EXPECT_FALSE(partial.ReadXml(noScript));
    EXPECT_EQ(partial.m_name, "n");
    EXPECT_EQ(noScript.GetChildElementName(), "Event");
    // Both halves of the cursor are checked: the child is still "Event" and the current element is
    // still "Root".
    EXPECT_EQ(noScript.GetElementNameAt(noScript.GetCurrentPosition()), "Root");
}

TEST(BWEvent, BookmarkCountsNeverOutgrowTheirData)
{
    // The number of values is the smaller of the count and what the data holds. The row with
    // 0x3344 has 10 bytes: two full values and the bytes 44 33, whose missing upper half is taken
    // as zero.
    const struct
    {
        const char *count;
        const char *text;
        std::vector<std::int32_t> values;
        const char *why;
    } rows[] = {
        {"3", "BQAAAAwAAAAoAAAA", {5, 12, 40}, "count and data agree"},
        {"2", "BQAAAAwAAAAoAAAA", {5, 12}, "a smaller count takes the first values"},
        {"-3", "BQAAAAwAAAAoAAAA", {}, "a count below 0 counts as 0"},
        {"1000000000", "BQAAAAwAAAA=", {5, 12}, "a huge count is cut to the data"},
        {"99999999999999", "BQAAAAwAAAA=", {5, 12}, "a count past 32 bits too"},
        {"3", "BQAAAAwAAABEMw==", {5, 12, 0x3344}, "a value held in part keeps its bytes"},
        {"4", "", {}, "no data, no values"},
        {"", "BQAAAA==", {}, "no count attribute counts as 0"},
        {"abc", "BQAAAA==", {}, "a count without digits is 0"},
    };
    for (const auto &row : rows) {
        // An empty count leaves the whole attribute out instead of writing count="".
        std::string attribute = *row.count ? std::string(" count=\"") + row.count + "\"" : "";
        CXmlDocument doc = parsed(wrap("<Event>\r\n<Name>n</Name>\r\n<Script>s</Script>\r\n"
                                       "<BookMarks" + attribute + ">" + row.text
                                       + "</BookMarks>\r\n</Event>\r\n"));
        ASSERT_TRUE(doc.FindNextChildElement("Event"));
        CBWEvent event;
        // The 77 shows that a "BookMarks" element always replaces the list, even when it yields no
        // values.
        event.m_bookmarks = {77};
        ASSERT_TRUE(event.ReadXml(doc)) << row.why;
        EXPECT_EQ(event.m_bookmarks, row.values) << row.why;
    }
}

TEST(BWEvent, EventsSections)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "a = 1", ""));
    events.push_back(std::make_unique<CBWEvent>("On Shutdown", "b = 2", "x"));
    CXmlDocument doc = newDocument();
    ASSERT_TRUE(WriteEventsSection(doc, events));
    CXmlDocument in = parsed(doc.GetDocument());
    CBWEventList back;
    // This entry must be gone after the read, which shows that the section is not appended to the
    // list.
    back.push_back(std::make_unique<CBWEvent>("old", "", ""));
    ASSERT_TRUE(ReadEventsSection(in, back));
    ASSERT_EQ(back.size(), 2u) << "the list is replaced";
    EXPECT_EQ(back[1]->m_name, "On Shutdown");
    EXPECT_EQ(back[1]->m_arguments, "x");
    EXPECT_EQ(back[1]->m_script, "b = 2");

    CXmlDocument missing = parsed(wrap("<Other/>\r\n"));
    EXPECT_TRUE(ReadEventsSection(missing, back)) << "no section is an empty list";
    EXPECT_TRUE(back.empty());

    // The second event lacks its name: the read fails, every element still
    // gives an event, the later ones with empty contents.
    CXmlDocument damaged = parsed(wrap(
        "<Events>\r\n"
        "<Event>\r\n<Name>one</Name>\r\n<Script>1</Script>\r\n</Event>\r\n"
        "<Event>\r\n<Script>2</Script>\r\n</Event>\r\n"
        "<Event>\r\n<Name>three</Name>\r\n<Script>3</Script>\r\n</Event>\r\n"
        "<Event>\r\n<Name>four</Name>\r\n<Script>4</Script>\r\n</Event>\r\n"
        "</Events>\r\n"));
    // The third and fourth events are complete in the text but come back empty, because reading of
    // contents stops at the first failure. The list still gets one entry per element, four here,
    // so callers must check the result and not the size.
    EXPECT_FALSE(ReadEventsSection(damaged, back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0]->m_name, "one");
    EXPECT_EQ(back[1]->m_name, "");
    EXPECT_EQ(back[2]->m_name, "");
    EXPECT_EQ(back[3]->m_script, "");
}
