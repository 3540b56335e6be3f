#include "foundation/BWEvent.h"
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
    events[0]->m_bookmarks = {5, 12, 40};
    events[0]->m_caretLine = 3;
    events[0]->m_caretColumn = 7;

    pm::MemoryFile file(32768);
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObjectList(events);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    const std::string expected = "02 00 FF FF 01 00 08 00 " + hexOf("CBWEvent")
        + " 01 00 00 00 01 61 0A " + hexOf("On Startup") + " 05 " + hexOf("x = 1")
        + " 01 80 01 00 00 00 00 0B " + hexOf("On Shutdown") + " 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    // A leading value other than 1 is ignored.
    std::string bytes(file.bytes());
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
    ASSERT_NE(FindEvent(events, "äRGER"), nullptr);
    EXPECT_EQ(FindEvent(events, "On Start"), nullptr);
}
