/*
 * Checks how an Archive stores text as UTF-8 without a codec and as Windows-1252 with one. Text
 * goes into a MemoryFile and its bytes are compared; to read it back, the file is rewound and a
 * second archive opened with the same codec setting. Characters the code page lacks are written as
 * question marks and reported.
 */
#include "foundation/text/ArchiveWindows1252.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

using namespace pm;
using pm::test::toHex;

TEST(ArchiveTextModes, Utf8ModeKeepsEveryCharacter)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    // Grüße takes 7 bytes, € takes 3, 日本 takes 6 and the spaces 2. That makes 18, or 0x12, for 10
    // characters.
    ar << "Grüße € 日本";
    ASSERT_TRUE(ar.ok());
    // The prefix counts the UTF-8 bytes.
    EXPECT_EQ(toHex(file.bytes().substr(0, 1)), "12");
    EXPECT_TRUE(ar.textWarnings().empty());
    file.seekToBegin();
    Archive back(file, Archive::Load);
    std::string text;
    back >> text;
    EXPECT_EQ(text, "Grüße € 日本");
}

TEST(ArchiveTextModes, Windows1252ModeWritesSetupBytes)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    ar.setTextCodec(&windows1252ArchiveCodec());
    // C2 81 is U+0081 in UTF-8. Windows-1252 assigns no character to the byte 0x81, yet it has to
    // come back unchanged.
    ar << "Grüße €" << std::string("\xC2\x81", 2);
    ASSERT_TRUE(ar.ok());
    EXPECT_EQ(toHex(file.bytes()), "07 47 72 FC DF 65 20 80 01 81")
        << "the prefix counts the Windows-1252 bytes; U+0081 is the byte 0x81";
    EXPECT_TRUE(ar.textWarnings().empty());

    file.seekToBegin();
    Archive back(file, Archive::Load);
    back.setTextCodec(&windows1252ArchiveCodec());
    std::string text;
    std::string undefinedByte;
    back >> text >> undefinedByte;
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(text, "Grüße €");
    EXPECT_EQ(undefinedByte, "\xC2\x81");
}

TEST(ArchiveTextModes, UnmappableCharactersGoToTheWarningSinkWithTheItem)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    ar.setTextCodec(&windows1252ArchiveCodec());
    {
        Archive::ItemScope item(ar, "Screen \"Welcome\"");
        ar << "Hello 日本";
    }
    ar << "Ωmega";
    ASSERT_TRUE(ar.ok());
    // Each lost character becomes one 3F, so the first prefix counts 6 + 2 bytes. Such a loss
    // gives a warning and leaves the archive ok.
    EXPECT_EQ(toHex(file.bytes()), "08 48 65 6C 6C 6F 20 3F 3F 05 3F 6D 65 67 61");
    ASSERT_EQ(ar.textWarnings().size(), 2u);
    const ArchiveTextWarning &first = ar.textWarnings()[0];
    EXPECT_EQ(first.item, "Screen \"Welcome\"");
    EXPECT_EQ(first.text, "Hello 日本");
    EXPECT_EQ(first.unmappable, 2u);
    EXPECT_NE(first.message().find("Welcome"), std::string::npos) << first.message();
    EXPECT_NE(first.message().find("Hello 日本"), std::string::npos) << first.message();
    EXPECT_EQ(ar.textWarnings()[1].item, "") << "the scope ended";

    std::vector<std::string> reported;
    MemoryFile other;
    Archive withSink(other, Archive::Store);
    withSink.setTextCodec(&windows1252ArchiveCodec());
    // With a sink set, warnings go there and the archive's own list stays empty. The sink has to
    // be in place before the write.
    withSink.setWarningSink([&](const ArchiveTextWarning &w) { reported.push_back(w.message()); });
    Archive::ItemScope item(withSink, "Font \"Tahoma\"");
    withSink << "Ωmega";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(withSink.textWarnings().empty());
    EXPECT_EQ(reported[0], "Font \"Tahoma\": 1 character of \"Ωmega\" cannot be held in the "
                           "setup's character set (Windows-1252) and was written as \"?\": "
                           "U+03A9 at the start.");
}
