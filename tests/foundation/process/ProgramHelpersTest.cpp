#include "foundation/system/CBWShellOpenPDF.h"
#include "foundation/fonts/FontFileName.h"
#include "foundation/process/ProgramHelpers.h"

#include "platform/DesktopOpen.h"
#include "platform/UserInteraction.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

std::string script(const std::string &path, const std::string &body)
{
    writeBytes(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

std::string be16(std::uint32_t v)
{
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string be32(std::uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

struct NameRecord
{
    std::uint32_t platform, encoding, language, nameId;
    std::string bytes;
};

// A TrueType file with a 4-byte "head" table and a "name" table holding the
// given records. Offsets, for patching: the table count at 4, the name table's
// offset at 36, the name table at 48, name record i at 54 + 12 i.
std::string makeFont(const std::vector<NameRecord> &records)
{
    std::string storage;
    std::string recordBytes;
    for (const NameRecord &r : records) {
        recordBytes += be16(r.platform) + be16(r.encoding) + be16(r.language) + be16(r.nameId)
                       + be16(static_cast<std::uint32_t>(r.bytes.size()))
                       + be16(static_cast<std::uint32_t>(storage.size()));
        storage += r.bytes;
    }
    const auto count = static_cast<std::uint32_t>(records.size());
    const std::string nameTable =
        be16(0) + be16(count) + be16(6 + 12 * count) + recordBytes + storage;
    return be32(0x00010000) + be16(2) + be16(32) + be16(1) + be16(0)
           + "head" + be32(0) + be32(44) + be32(4)
           + "name" + be32(0) + be32(48) + be32(static_cast<std::uint32_t>(nameTable.size()))
           + std::string(4, '\0') + nameTable;
}

std::string patched(std::string bytes, std::size_t at, const std::string &with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

const NameRecord WindowsName{3, 1, 0x409, 4, std::string("\0W\0i\0n", 6)};
const NameRecord MacFamily{1, 0, 0, 1, "Family"};
const NameRecord MacFullName{1, 0, 0, 4, "Caf\x8E Sans \xDB"};

// Puts a folder first on PATH for the lifetime of a test.
class PathPrefix
{
public:
    explicit PathPrefix(const std::string &folder)
    {
        const char *old = std::getenv("PATH");
        m_old = old ? old : "";
        ::setenv("PATH", (folder + ":" + m_old).c_str(), 1);
    }
    ~PathPrefix() { ::setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

} // namespace

TEST(FontFile, NameComesFromTheMacintoshFullNameRecord)
{
    TempDir dir;
    const std::string good = makeFont({WindowsName, MacFamily, MacFullName});
    const std::size_t fullNameRecord = 54 + 12 * 2;
    const struct
    {
        const char *name;
        std::string bytes;
        const char *expected;
    } rows[] = {
        {"good.ttf", good, "Caf\xC3\xA9 Sans \xE2\x82\xAC (TrueType)"},
        {"windows-only.ttf", makeFont({WindowsName, MacFamily}), "Unknown"},
        {"not-a-font.txt", "hello world, this is not a font at all", "Unknown"},
        {"empty.ttf", "", "Unknown"},
        {"table-outside.ttf", patched(good, 36, be32(0x7FFFFFF0)), "Unknown"},
        {"string-outside.ttf", patched(good, fullNameRecord + 8, be16(0xFFFF)), "Unknown"},
        {"records-outside.ttf", patched(makeFont({WindowsName}), 48 + 2, be16(0xFFFF)), "Unknown"},
        {"tables-outside.ttf", patched(makeFont({WindowsName}), 4, be16(0xFFFF)), "Unknown"},
        {"cut-in-string.ttf", good.substr(0, good.size() - 3), "Unknown"},
        {"zero-in-name.ttf", makeFont({{1, 0, 0, 4, std::string("Ab\0cd", 5)}}), "Ab (TrueType)"},
    };
    for (const auto &row : rows) {
        writeBytes(dir.file(row.name), row.bytes);
        EXPECT_EQ(GetFontNameFromFile(dir.file(row.name)), row.expected) << row.name;
    }
    EXPECT_EQ(GetFontNameFromFile(dir.file("missing.ttf")), "Unknown");
    EXPECT_EQ(GetFontNameFromFile(dir.path()), "Unknown");
}

TEST(ShellOpen, DesktopOpenerCodesBecomeShellCodesAndTexts)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("bin"));
    const std::string opener = script(dir.file("bin/xdg-open"),
                                      "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                      "read code < \"$0.code\"\n"
                                      "exit $code");
    const std::string document = dir.file("manual.pdf");
    writeBytes(document, "%PDF-1.4");
    PathPrefix path(dir.file("bin"));
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);

    const struct
    {
        int exitCode;
        int shellCode;
        const char *shellText;
        const char *pdfText;
    } rows[] = {
        {0, 0, nullptr, ""},
        {2, 2, "The specified file was not found.", "The specified file was not found."},
        {3, 31, "There is no application associated with the given file name extension.",
         "Windows cannot find a PDF file viewer on your system.\r\n"},
        {4, 31, "There is no application associated with the given file name extension.",
         "Windows cannot find a PDF file viewer on your system.\r\n"},
        {1, 1, "Unknown Error", "Unknown"},
        {9, 1, "Unknown Error", "Unknown"},
    };
    for (const auto &row : rows) {
        writeBytes(opener + ".code", std::to_string(row.exitCode) + "\n");
        EXPECT_EQ(pm::openWithDesktop(document), row.shellCode) << row.exitCode;
        EXPECT_EQ(readBytes(opener + ".args"), document + "\n");
        if (row.shellText) {
            EXPECT_EQ(GetShellExecuteErrorText(row.shellCode), row.shellText);
        }

        CBWShellOpenPDF pdf;
        EXPECT_EQ(pdf.Open(document, "", false), row.exitCode == 0);
        EXPECT_EQ(pdf.GetLastErrorText().rfind(row.pdfText, 0), 0u) << pdf.GetLastErrorText();
    }
    EXPECT_TRUE(interaction.messages.empty()) << "errors were not to be shown";
    EXPECT_EQ(GetShellExecuteErrorText(33), "Unknown Error");

    CBWShellOpenPDF pdf;
    EXPECT_FALSE(pdf.Open(dir.file("missing.pdf"), "", true));
    EXPECT_EQ(pdf.GetLastErrorText(), "File not found: " + dir.file("missing.pdf"));
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].caption, "Error");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
    EXPECT_EQ(interaction.messages[0].text,
              "Failed to open PDF Document:\r\n\r\nFile not found: " + dir.file("missing.pdf"));

    writeBytes(opener + ".code", "3\n");
    EXPECT_FALSE(pdf.Open(document, "The Manual", true));
    ASSERT_EQ(interaction.messages.size(), 2u);
    EXPECT_EQ(
        interaction.messages[1].text.rfind("Failed to open The Manual:\r\n\r\nWindows cannot", 0),
        0u);

    // No opener at all: nothing is there to open the document.
    std::filesystem::remove(opener);
    const char *oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", dir.file("bin").c_str(), 1);
    EXPECT_EQ(pm::openWithDesktop(document), 31);
    ::setenv("PATH", saved.c_str(), 1);
}

TEST(RunProgram, StartsWaitsAndRefusesLongCommandLines)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("with space"));
    const std::string marker = dir.file("ran");
    const std::string program = script(dir.file("with space/tool.sh"),
                                       "echo $# > '" + marker + "'\nexit 5");
    int exitCode = -1;
    ASSERT_TRUE(RunProgram(program, "", "", true, &exitCode));
    EXPECT_EQ(exitCode, 5);
    EXPECT_EQ(readBytes(marker), "0\n") << "no arguments: the program path alone";

    ASSERT_TRUE(RunProgram(program, "a b", dir.path(), true));
    EXPECT_EQ(readBytes(marker), "2\n");

    EXPECT_FALSE(RunProgram(dir.file("missing"), "", "", true));

    std::filesystem::remove(marker);
    // "\"program\" arguments" with its terminator must fit in 500 bytes.
    const std::string fits(500 - 1 - 3 - program.size(), 'x');
    EXPECT_TRUE(RunProgram(program, fits, "", true));
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    EXPECT_FALSE(RunProgram(program, fits + "x", "", true));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a refused command line starts nothing";
}
