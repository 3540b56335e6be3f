// The text import of the scrolling-text and licence pages: the size limit,
// the four error texts, and files read whole in their encoding.

#include "desktop/screens/properties/core/packages/TextImport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pm;
using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

TEST(TextImport, TheLimitIsTenMegabytes)
{
    TempDir dir;
    const std::string exact = dir.file("exact.txt");
    // The limit is inclusive: a file of exactly kTextImportLimit bytes is read whole, and one more
    // byte gets it refused with no text at all.
    writeBytes(exact, std::string(kTextImportLimit, 'a'));
    const TextImportResult read = ImportTextFile(exact);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text.size(), kTextImportLimit);

    const std::string over = dir.file("over.txt");
    writeBytes(over, std::string(kTextImportLimit + 1, 'a'));
    const TextImportResult refused = ImportTextFile(over);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.text.empty());
    EXPECT_EQ(refused.error, "Error: The specified file: '" + over + "' is to large to read.");
}

TEST(TextImport, FailuresGiveTheirTexts)
{
    TempDir dir;
    const std::string missing = dir.file("missing.txt");
    EXPECT_EQ(ImportTextFile(missing).error,
              "Error: The specified file: '" + missing + "' could not be found.");
    // A folder is there but cannot be read as a file.
    EXPECT_EQ(ImportTextFile(dir.path()).error,
              "Error: The specified file: '" + dir.path() + "' could not be opened.");

    struct Case
    {
        // Codes 4 and -1 share the same ending, so a negative code also gives a complete message.
        int code;
        const char *ending;
    };
    const Case cases[] = {{1, "could not be found."},
                          {2, "could not be opened."},
                          {3, "is to large to read."},
                          {4, "could not be read."},
                          {-1, "could not be read."}};
    for (const Case &c : cases) {
        // The path contains "%s" and has to come out unchanged: it is inserted as plain text and
        // must not be treated as part of a format string.
        EXPECT_EQ(TextImportError(c.code, "C:\\a%s.txt"),
                  std::string("Error: The specified file: 'C:\\a%s.txt' ") + c.ending);
    }
}

TEST(TextImport, FilesAreReadWholeInTheirEncoding)
{
    using namespace std::string_literals;
    struct Case
    {
        const char *name;
        // Held as std::string because some cases contain zero bytes. Together with the s suffix
        // the full length is kept, where a plain C string would end at the first zero.
        std::string bytes;
        std::string text;
    };
    // Some literals are split before a letter because a hex escape takes in all the hex digits
    // that follow it: "\x9F" directly followed by e would be read as one escape.
    const Case cases[] = {
        {"plain", "Hello\r\nWorld", "Hello\r\nWorld"},
        {"utf8 with mark", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"utf8", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"windows-1252", "Gr\xFC\xDF" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"utf16 with mark", "\xFF\xFEH\0i\0\xFC\0"s, "Hi\xC3\xBC"},
        {"utf16 without mark", "L\0i\0c\0e\0n\0c\0e\0"s, "Licence"},
        {"utf16 with a zero character", "\xFF\xFE" "a\0\0\0b\0"s, "a\0b"s},
        {"zero byte inside 8-bit text", "first\0second line"s, "first\0second line"s},
        {"empty", "", ""},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".txt");
        writeBytes(path, c.bytes);
        const TextImportResult read = ImportTextFile(path);
        ASSERT_TRUE(read.ok) << read.error;
        // The result is UTF-8 without a mark, whatever the file's encoding. Line breaks and zero
        // characters are kept, so "first\0second line" is not cut short and not taken for UTF-16.
        EXPECT_EQ(read.text, c.text);
    }
}

} // namespace
