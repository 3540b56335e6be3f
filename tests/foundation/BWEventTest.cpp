/*
 * Checks how an event list is kept in a binary archive and in an XML document, and pins the rules
 * each form follows. The archive test compares exact bytes and then loads them back. The XML tests
 * write an events section, look for pieces of its text and read it through a second document. Both
 * forms keep name, arguments and script, while bookmarks travel in the XML but not in the archive.
 * XML reading depends on the cursor, so a test moves it to the parent element before it reads a
 * section or an event.
 */
#include "foundation/BWEvent.h"
#include "foundation/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

std::string hexOf(std::string_view text)
{
    return toHex(text);
}

} // namespace

TEST(BWEvent, ArchiveHoldsArgumentsNameAndScriptOnly)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "x = 1", "a"));
    events.push_back(std::make_unique<CBWEvent>("On Shutdown", "", ""));
    // These three fields are set so that they would show up as extra bytes if the archive stored
    // them; the loaded event has to come back with its defaults.
    events[0]->m_bookmarks = {5, 12, 40};
    events[0]->m_caretLine = 3;
    events[0]->m_caretColumn = 7;

    pm::MemoryFile file(32768);
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObjectList(events);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    // Two bytes of object count, then a new-class tag with schema 1 and the 8-character class
    // name. Each record is a 32-bit 1 followed by arguments, name and script, with a length byte
    // before each string. The second object refers back to the class as 01 80 instead of repeating
    // its name.
    const std::string expected = "02 00 FF FF 01 00 08 00 " + hexOf("CBWEvent")
        + " 01 00 00 00 01 61 0A " + hexOf("On Startup") + " 05 " + hexOf("x = 1")
        + " 01 80 01 00 00 00 00 0B " + hexOf("On Shutdown") + " 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    // A leading value other than 1 is ignored.
    std::string bytes(file.bytes());
    // The first record's 32-bit value starts at offset 16, after 2 + 2 + 2 + 2 + 8 bytes, so
    // changing byte 18 turns 1 into 0x00050001.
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

TEST(BWEvent, FindEventIgnoresCase)
{
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Startup", "a", ""));
    events.push_back(std::make_unique<CBWEvent>("On STARTUP", "b", ""));
    events.push_back(std::make_unique<CBWEvent>("Ärger", "c", ""));
    ASSERT_NE(FindEvent(events, "on startup"), nullptr);
    EXPECT_EQ(FindEvent(events, "on startup")->m_script, "a") << "the first one wins";
    // Case folding reaches beyond ASCII, since Ä has to match ä. The next line shows that the
    // whole name must match and a prefix is not enough.
    ASSERT_NE(FindEvent(events, "äRGER"), nullptr);
    EXPECT_EQ(FindEvent(events, "On Start"), nullptr);
}

TEST(BWEvent, XmlHoldsNameArgumentsScriptAndBookmarks)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElement("Root"));
    CBWEventList events;
    events.push_back(std::make_unique<CBWEvent>("On Next", "if a < b & c then\r\nend", "x"));
    events[0]->m_bookmarks = {5, 12, 40};
    events.push_back(std::make_unique<CBWEvent>("On Back", "", ""));
    ASSERT_TRUE(WriteEventsSection(doc, events));

    const std::string &text = doc.GetDocument();
    EXPECT_NE(text.find("<Script>if a &lt; b &amp; c then"), std::string::npos) << text;
    // 05 00 00 00 0C 00 00 00 28 00 00 00 in Base64, with the count.
    EXPECT_NE(text.find("<BookMarks count=\"3\">\r\nBQAAAAwAAAAoAAAA</BookMarks>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<BookMarks count=\"0\">\r\n</BookMarks>"), std::string::npos) << text;

    CXmlDocument in(text);
    in.FindNextElement("Root");
    CBWEventList back;
    // The list starts with an entry, and the size of 2 below shows that reading replaces old
    // entries instead of appending to them.
    back.push_back(std::make_unique<CBWEvent>("stale", "", ""));
    ASSERT_TRUE(ReadEventsSection(in, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_name, "On Next");
    EXPECT_EQ(back[0]->m_arguments, "x");
    EXPECT_EQ(back[0]->m_script, "if a < b & c then\r\nend");
    EXPECT_EQ(back[0]->m_bookmarks, (std::vector<std::int32_t>{5, 12, 40}));
    EXPECT_EQ(back[1]->m_name, "On Back");
    EXPECT_TRUE(back[1]->m_bookmarks.empty());
}

TEST(BWEvent, XmlReadingRules)
{
    struct Row
    {
        const char *why;
        const char *xml;
        bool ok;
        const char *name;
        const char *arguments;
        std::vector<std::int32_t> bookmarks;
    };
    // A failed read undoes nothing: without Script the name is already N, but without Name even
    // the Args that are present stay unread. A count of 1000000000 would mean 4000000000 bytes,
    // while the data decodes to 8 bytes, so two values result.
    const Row rows[] = {
        {"missing Args keeps the arguments", "<Event><Name>N</Name><Script>s</Script></Event>",
         true, "N", "old", {7}},
        {"missing Name fails before the rest is read",
         "<Event><Args>a</Args><Script>s</Script></Event>", false, "", "old", {7}},
        {"missing Script fails", "<Event><Name>N</Name></Event>", false, "N", "old", {7}},
        {"a negative count reads as none",
         "<Event><Name>N</Name><Script>s</Script><BookMarks count=\"-4\">BQAAAA==</BookMarks>"
         "</Event>",
         true, "N", "old", {}},
        {"a count beyond the data is cut to the values it holds",
         "<Event><Name>N</Name><Script>s</Script><BookMarks count=\"1000000000\">"
         "BQAAAAwAAAA=</BookMarks></Event>",
         true, "N", "old", {5, 12}},
        {"a count below the data reads that many",
         "<Event><Name>N</Name><Script>s</Script><BookMarks count=\"1\">BQAAAAwAAAA=</BookMarks>"
         "</Event>",
         true, "N", "old", {5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CXmlDocument doc(std::string("<Root>") + row.xml + "</Root>");
        doc.FindNextElement("Root");
        doc.FindNextChildElement("Event");
        // The old arguments and the bookmark 7 let a field that was never touched be told from one
        // that was read as empty; that is how {7} and {} differ in the rows.
        CBWEvent event("", "", "old");
        event.m_bookmarks = {7};
        EXPECT_EQ(event.ReadXml(doc), row.ok);
        EXPECT_EQ(event.m_name, row.name);
        EXPECT_EQ(event.m_arguments, row.arguments);
        EXPECT_EQ(event.m_bookmarks, row.bookmarks);
        // Failed or not, the cursor is back on the event, one level up.
        EXPECT_EQ(doc.GetChildElementName(), "Event");
    }
}

TEST(BWEvent, EventsSectionReportsTheFirstFailedRead)
{
    CXmlDocument doc("<Root><Events><Event><Name>A</Name><Script>1</Script></Event>"
                     "<Event><Script>2</Script></Event>"
                     "<Event><Name>C</Name><Script>3</Script></Event></Events></Root>");
    doc.FindNextElement("Root");
    CBWEventList events;
    // The second event has no Name, so the read fails there. The third is complete in the XML, yet
    // its object is made and left unfilled, which gives a list of 3 with an empty last name.
    EXPECT_FALSE(ReadEventsSection(doc, events));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->m_name, "A");
    EXPECT_EQ(events[2]->m_name, "") << "objects after a failed read keep their defaults";
}
