/*
 * Covers reading, editing and saving text files, and making names that do not collide. CBWTextFile
 * decodes a file's bytes to UTF-8 text, remembers the encoding, byte order mark and line end it
 * found, and uses them again on saving. The tests follow that path from bytes to text to lines and
 * back to bytes, then check the result codes for files that cannot be read or written. The last
 * two tests cover the name makers: CBWUniqueNameGenerator works on a list of taken names, and
 * MakeUniqueTargetName on what exists on disk.
 */
#include "foundation/files/CBWTextFile.h"
#include "foundation/text/CBWUniqueNameGenerator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
using Encoding = CBWTextFile::Encoding;
using LineEnd = CBWTextFile::LineEnd;
using Lines = std::vector<std::string>;

namespace {

// Collects the lines through the public index calls. Even an empty file has a line count of 1, so
// the result holds at least one string.
Lines linesOf(const CBWTextFile &file)
{
    Lines lines;
    for (int i = 0; i < file.GetLineCount(); ++i)
        lines.push_back(file.GetLine(i));
    return lines;
}

// ftruncate extends the file without writing data, so a size of many megabytes costs almost no
// disk space and reads back as zero bytes. The function returns void because the ASSERT macros
// need that.
void makeSparseFile(const std::string &path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

} // namespace

TEST(TextFile, DecodingsLinesAndExactResave)
{
    const struct
    {
        // Rows with embedded zero bytes give an explicit length, as a string built from a plain
        // literal would end at the first zero. In the marked UTF-16 row, 2 bytes of mark and 5
        // units of 2 bytes make 12.
        std::string bytes;
        // The text is UTF-8 whatever the file held: the Windows-1252 byte E9 becomes C3 A9, and 80
        // becomes E2 82 AC. Line ends stay in the text as they were, and the mark does not appear
        // in it.
        std::string text;
        Encoding encoding;
        bool mark;
        LineEnd lineEnd;
        // There is one more line than there are LFs, and a CR is dropped only directly before an
        // LF. "a\r\nb\nc\r\n\r" has three LFs, which gives four lines, the last being the lone CR.
        Lines lines;
        const char *why;
    } rows[] = {
        {"a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n", Encoding::Utf8, false, LineEnd::CrLf,
         {"a", "b", "c", ""}, "three lines ending in CR LF give four"},
        {"a\nb", "a\nb", Encoding::Utf8, false, LineEnd::Lf, {"a", "b"}, "LF file splits at LF"},
        {"a\nb\r\nc", "a\nb\r\nc", Encoding::Utf8, false, LineEnd::Lf, {"a", "b", "c"},
         "every line end splits; the first decides the file's style"},
        {"a\r\nb\nc\r\n\r", "a\r\nb\nc\r\n\r", Encoding::Utf8, false, LineEnd::CrLf,
         {"a", "b", "c", "\r"}, "a LF alone in a CR LF file ends a line too; a lone CR does not"},
        {"one line", "one line", Encoding::Utf8, false, LineEnd::CrLf, {"one line"},
         "no line end: CR LF for Windows"},
        {"\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9", Encoding::Utf8, true, LineEnd::CrLf,
         {"h\xC3\xA9"}, "UTF-8 with its mark"},
        {"h\xC3\xA9", "h\xC3\xA9", Encoding::Utf8, false, LineEnd::CrLf, {"h\xC3\xA9"},
         "valid UTF-8 without a mark"},
        {"caf\xE9\r\n\x80", "caf\xC3\xA9\r\n\xE2\x82\xAC", Encoding::Windows1252, false,
         LineEnd::CrLf, {"caf\xC3\xA9", "\xE2\x82\xAC"}, "invalid UTF-8 is Windows-1252"},
        {std::string("\xFF\xFEh\0\xE9\0\r\0\n\0x\0", 12), "h\xC3\xA9\r\nx", Encoding::Utf16Le,
         true, LineEnd::CrLf, {"h\xC3\xA9", "x"}, "UTF-16 with its mark, read whole"},
        {std::string("<\0?\0x\0m\0l\0", 10), "<?xml", Encoding::Utf16Le, false, LineEnd::CrLf,
         {"<?xml"}, "UTF-16 declaration without a mark"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<a>\xC3\xA9</a>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<a>\xC3\x83\xC2\xA9</a>",
         Encoding::Windows1252, false, LineEnd::Lf,
         {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "<a>\xC3\x83\xC2\xA9</a>"},
         "declared iso-8859-1 is Windows-1252 even when the bytes look like UTF-8"},
        {"<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>",
         "<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>", Encoding::Utf8, false,
         LineEnd::CrLf, {"<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>"},
         "declared UTF-8"},
        {std::string("a\0b\r\nc", 6), std::string("a\0b\r\nc", 6), Encoding::Utf8, false,
         LineEnd::CrLf, {std::string("a\0b", 3), "c"}, "never cut at a NUL byte"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", Encoding::Windows1252,
         false, LineEnd::CrLf, {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
         "undefined Windows-1252 bytes survive"},
        {"", "", Encoding::Utf8, false, LineEnd::CrLf, {""}, "empty file: one empty line"},
    };
    TempDir dir;
    for (const auto &row : rows) {
        const std::string path = dir.file("in.txt");
        writeBytes(path, row.bytes);
        CBWTextFile file;
        ASSERT_EQ(file.Load(pm::HostPath::fromNative(path)), CBWTextFile::ReadOk) << row.why;
        EXPECT_EQ(file.GetText(), row.text) << row.why;
        EXPECT_EQ(file.GetFormat().encoding, row.encoding) << row.why;
        EXPECT_EQ(file.GetFormat().byteOrderMark, row.mark) << row.why;
        EXPECT_EQ(file.GetFormat().lineEnd, row.lineEnd) << row.why;
        EXPECT_EQ(linesOf(file), row.lines) << row.why;
        EXPECT_EQ(file.GetPath(), path);

        // The copy is compared with the original bytes, not with the text, so a lost mark, a
        // changed encoding or a normalised line end would show.
        const std::string copy = dir.file("out.txt");
        ASSERT_EQ(file.Save(pm::HostPath::fromNative(copy)), CBWTextFile::WriteOk) << row.why;
        EXPECT_EQ(readBytes(copy), row.bytes) << "saved as it was read: " << row.why;
        EXPECT_EQ(file.GetPath(), path) << "saving elsewhere keeps the path";
    }
}

TEST(TextFile, DamagedUtf16KeepsItsBytesUntilEdited)
{
    const struct
    {
        // Each row starts with the mark FF FE and holds low bytes first. In the first, 7 bytes
        // leave half a unit after "h" and "i"; in the others, 00 D8 is the unit D800 and 00 DC is
        // DC00, surrogates without their partner.
        std::string bytes;
        const char *why;
    } rows[] = {
        {std::string("\xFF\xFEh\0i\0\x41", 7), "an odd last byte"},
        {std::string("\xFF\xFE\x00\xD8h\0", 6), "a lone high surrogate"},
        {std::string("\xFF\xFEh\0\x00\xDC\r\0\n\0", 10), "a lone low surrogate"},
    };
    TempDir dir;
    for (const auto &row : rows) {
        const std::string path = dir.file("damaged.txt");
        writeBytes(path, row.bytes);
        CBWTextFile file;
        ASSERT_EQ(file.Load(pm::HostPath::fromNative(path)), CBWTextFile::ReadOk) << row.why;
        EXPECT_EQ(file.GetFormat().encoding, Encoding::Utf16Le) << row.why;
        // A broken unit has no valid UTF-8 form, so encoding the decoded text again could not be
        // relied on to give these bytes back. An unedited file must still be saved exactly as it
        // was read.
        ASSERT_EQ(file.Save(pm::HostPath::fromNative(dir.file("same.txt"))), CBWTextFile::WriteOk) << row.why;
        EXPECT_EQ(readBytes(dir.file("same.txt")), row.bytes) << row.why;

        // Once edited, the text is written as it now reads.
        ASSERT_EQ(file.InsertLine("new"), 0);
        ASSERT_EQ(file.Save(pm::HostPath::fromNative(dir.file("edited.txt"))), CBWTextFile::WriteOk) << row.why;
        // A second object reads the edited file. Equal texts show that what was written after the
        // edit decodes to what the first object held.
        CBWTextFile edited;
        ASSERT_EQ(edited.Load(pm::HostPath::fromNative(dir.file("edited.txt"))), CBWTextFile::ReadOk) << row.why;
        EXPECT_EQ(edited.GetText(), file.GetText()) << row.why;
    }
}

TEST(TextFile, ReadCodesLeaveTheTextEmpty)
{
    TempDir dir;
    const std::string atLimit = dir.file("limit.bin");
    // 0xA00000 is 10 * 1024 * 1024 = 10485760 bytes, the largest size still read; the next file is
    // one byte longer.
    makeSparseFile(atLimit, 0xA00000);
    const std::string overLimit = dir.file("over.bin");
    makeSparseFile(overLimit, 0xA00001);
    writeBytes(dir.file("plain.txt"), "x");

    const std::string socketPath = dir.file("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit into the fixed array of the socket address. Being strictly shorter
    // leaves room for the ending zero, which copy() does not add but the zeroed structure
    // supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket's entry in the folder, which is all the test needs; nothing
    // listens or connects.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);

    const struct
    {
        std::string path;
        int code;
        const char *why;
    } rows[] = {
        {dir.file("absent.txt"), CBWTextFile::ReadNotFound, "missing"},
        {dir.file("plain.txt/below"), CBWTextFile::ReadNotFound, "below a regular file"},
        {dir.path(), CBWTextFile::ReadCannotOpen, "a folder"},
        {socketPath, CBWTextFile::ReadCannotOpen, "a socket"},
        {dir.file("fifo"), CBWTextFile::ReadCannotOpen, "a pipe does not hang the read"},
        {overLimit, CBWTextFile::ReadTooLarge, "one byte over 0xA00000"},
    };
    for (const auto &row : rows) {
        CBWTextFile file;
        // Loading a good file first gives the object a text and a path, so the checks below can
        // tell that a failed load clears the one and keeps the other.
        ASSERT_EQ(file.Load(pm::HostPath::fromNative(dir.file("plain.txt"))), CBWTextFile::ReadOk);
        EXPECT_EQ(file.Load(pm::HostPath::fromNative(row.path)), row.code) << row.why;
        EXPECT_EQ(file.GetText(), "") << row.why;
        EXPECT_EQ(file.GetLineCount(), 1) << row.why;
        EXPECT_EQ(file.GetPath(), dir.file("plain.txt")) << "a failed load keeps the path";

        // Unlike Load, which empties the object's text, the static ReadFile leaves the caller's
        // string alone when it fails.
        std::string untouched = "keep";
        EXPECT_EQ(CBWTextFile::ReadFile(pm::HostPath::fromStoredText(row.path), untouched), row.code);
        EXPECT_EQ(untouched, "keep") << row.why;
    }
    ::close(sock);

    std::string text;
    ASSERT_EQ(CBWTextFile::ReadFile(pm::HostPath::fromStoredText(atLimit), text), CBWTextFile::ReadOk) << "exactly 0xA00000";
    EXPECT_EQ(text.size(), 0xA00000u) << "zeros are text too";
}

TEST(TextFile, LineEdits)
{
    CBWTextFile file;
    EXPECT_EQ(file.GetText(), "");
    EXPECT_EQ(file.GetLineCount(), 1) << "a new file holds one empty line";
    EXPECT_TRUE(file.IsEmpty());

    // An index of -1 appends. In an empty text the new line takes the place of the single empty
    // one, so no line end is added.
    EXPECT_EQ(file.InsertLine("first", -1), 0);
    EXPECT_EQ(file.GetText(), "first") << "into an empty text: exactly that line";
    EXPECT_EQ(file.DeleteLine(0), 0);
    EXPECT_EQ(file.GetText(), "");
    EXPECT_EQ(file.GetLineCount(), 1);
    EXPECT_EQ(file.InsertLine("only", 0), 0);
    EXPECT_EQ(file.GetText(), "only") << "before the empty line of an empty text";

    file.SetText("abcd\r\nxyz");
    // The new line goes before the given index and gets the text's own line end, here CR LF.
    EXPECT_EQ(file.InsertLine("mid", 1), 0);
    EXPECT_EQ(file.GetText(), "abcd\r\nmid\r\nxyz");
    EXPECT_EQ(file.InsertLine("end"), 0);
    EXPECT_EQ(file.GetText(), "abcd\r\nmid\r\nxyz\r\nend");
    // The text now has four lines, so 0 to 3 and the special -1 are accepted. Index 4 is refused
    // rather than treated as an append, and a refused edit returns 1 and changes nothing.
    EXPECT_EQ(file.InsertLine("x", 4), 1) << "not below the count";
    EXPECT_EQ(file.InsertLine("x", -2), 1);
    EXPECT_EQ(file.DeleteLine(4), 1);
    EXPECT_EQ(file.DeleteLine(-1), 1);
    // Removes "mid" together with its line end, leaving three lines; that makes index 3 out of
    // range for GetLine below.
    EXPECT_EQ(file.DeleteLine(1), 0);
    EXPECT_EQ(file.GetText(), "abcd\r\nxyz\r\nend");
    EXPECT_EQ(file.GetLine(-1), "");
    EXPECT_EQ(file.GetLine(3), "");

    // A line matches when it contains the searched text, so "bc" is found in "abcd".
    EXPECT_EQ(file.FindLine("bc"), 0);
    EXPECT_EQ(file.FindLine("BC", 0, false), 0);
    EXPECT_EQ(file.FindLine("BC", 0, true), -1);
    EXPECT_EQ(file.FindLine("bc", file.GetLineCount()), -1);
    EXPECT_EQ(file.FindLine("bc", -1), -1);
    EXPECT_EQ(file.FindLine("end", 0, true, 2), -1) << "the end index is not searched";
    EXPECT_EQ(file.FindLine("end", 1, true, -1), 2);

    // A file read with LF keeps LF for its edits and when saved.
    TempDir dir;
    const std::string path = dir.file("unix.txt");
    writeBytes(path, "one\ntwo\n");
    CBWTextFile unix;
    ASSERT_EQ(unix.Load(pm::HostPath::fromNative(path)), 0);
    EXPECT_EQ(unix.DeleteLine(0), 0);
    EXPECT_EQ(unix.InsertLine("three", 1), 0);
    // Without an argument, Save writes to the path the text was loaded from.
    EXPECT_EQ(unix.Save(), CBWTextFile::WriteOk);
    EXPECT_EQ(readBytes(path), "two\nthree\n");
}

TEST(TextFile, SavingKeepsTheFormAndReportsFailures)
{
    TempDir dir;
    const std::string path = dir.file("legacy.txt");
    writeBytes(path, "caf\xE9");
    CBWTextFile file;
    ASSERT_EQ(file.Load(pm::HostPath::fromNative(path)), 0);
    // The added character is three bytes in the UTF-8 text but the single byte 80 in the saved
    // Windows-1252 file.
    file.SetText(file.GetText() + " \xE2\x82\xAC");
    ASSERT_EQ(file.Save(), CBWTextFile::WriteOk);
    EXPECT_EQ(readBytes(path), "caf\xE9 \x80") << "still Windows-1252";

    file.SetText("\xE4\xB8\xAD");
    ASSERT_EQ(file.Save(), CBWTextFile::WriteOk);
    EXPECT_EQ(readBytes(path), "\xE4\xB8\xAD") << "a character 1252 cannot hold: UTF-8, not lost";
    // The switch to UTF-8 is recorded in the object's format, not just applied to that one save.
    EXPECT_EQ(file.GetFormat().encoding, Encoding::Utf8);

    writeBytes(dir.file("plain"), "x");
    EXPECT_EQ(file.Save(pm::HostPath::fromNative(dir.file("plain/below"))), CBWTextFile::WriteFailed);
    EXPECT_EQ(CBWTextFile::WriteFile(pm::HostPath::fromNative(dir.path()), "x"), CBWTextFile::WriteFailed) << "a folder";
    EXPECT_EQ(CBWTextFile::WriteFile(pm::HostPath::fromNative(""), "x"), CBWTextFile::WriteFailed);
    CBWTextFile unnamed;
    EXPECT_EQ(unnamed.Save(), CBWTextFile::WriteFailed) << "no path at all";

    const std::string kept = dir.file("kept.txt");
    writeBytes(kept, "old");
    // Without write permission on the folder, no temporary file can be created in it or renamed
    // over the old one, although the old file itself stays writable.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    // Root gets past the permission bits, so the failure is only expected where the folder really
    // refuses writing.
    if (::access(dir.path().c_str(), W_OK) != 0) {
        EXPECT_EQ(CBWTextFile::WriteFile(pm::HostPath::fromNative(kept), "new"), CBWTextFile::WriteFailed);
        EXPECT_EQ(readBytes(kept), "old") << "a failed save leaves the old file";
    }
    // The permission has to come back before the writes below, which need to create entries in
    // this folder again.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);

    EXPECT_EQ(CBWTextFile::WriteFile(pm::HostPath::fromNative(kept), "new\r\n"), CBWTextFile::WriteOk);
    EXPECT_EQ(readBytes(kept), "new\r\n");
    // Asks for UTF-16 with a mark, so C3 A9 in the text becomes FF FE followed by E9 00, four
    // bytes in all.
    CBWTextFile::Format utf16{Encoding::Utf16Le, true, LineEnd::CrLf};
    EXPECT_EQ(CBWTextFile::WriteFile(pm::HostPath::fromNative(kept), "\xC3\xA9", utf16), CBWTextFile::WriteOk);
    EXPECT_EQ(readBytes(kept), std::string("\xFF\xFE\xE9\0", 4));
}

TEST(UniqueNames, CountersInBrackets)
{
    const CBWUniqueNameGenerator brackets;
    // Empty brackets and a width of 2 put the counter straight after the name, padded with a zero:
    // "Page" becomes "Page01".
    const CBWUniqueNameGenerator plain("", "", 2);
    const struct
    {
        const CBWUniqueNameGenerator &generator;
        // A counter already in the name is raised, not followed by a second one: "Item [1]" goes
        // past the taken "Item [2]" to "Item [3]". The huge counter comes out as 2147483648, one
        // above the largest signed 32-bit value.
        const char *base;
        std::vector<std::string> taken;
        const char *result;
        const char *why;
    } rows[] = {
        {brackets, "Item", {}, "Item", "free"},
        {brackets, "Item", {"item"}, "Item [1]", "taken without regard to case"},
        {brackets, "Item [1]", {"Item", "Item [1]", "Item [2]"}, "Item [3]", "counts on"},
        {brackets, "Setup [3]", {"Setup [3]"}, "Setup [4]", "its own counter"},
        {brackets, "[3]", {"[3]"}, "[3] [1]", "digits at the start are no counter"},
        {brackets, "Setup [99999999999]", {"Setup [99999999999]"}, "Setup [2147483648]",
         "a huge counter saturates and still moves on"},
        {plain, "Page05", {"Page05"}, "Page06", "no brackets, width 2"},
        {plain, "Page", {"Page"}, "Page01", "zero-padded"},
        {plain, "2024", {"2024"}, "202401", "all digits: no counter of its own"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.generator.MakeUniqueName(row.base, row.taken), row.result) << row.why;

    EXPECT_TRUE(brackets.IsNameTakenExact("Item", {"Item"}));
    EXPECT_FALSE(brackets.IsNameTakenExact("Item", {"item"}));
    // Case is ignored beyond ASCII too: the accented letters differ in case from the taken name
    // just as the plain "T" does.
    EXPECT_TRUE(brackets.IsNameTaken("\xC3\xA9T\xC3\xA9", {"\xC3\x89t\xC3\x89"}));
}

TEST(UniqueNames, TargetNamesBesideExistingFiles)
{
    TempDir dir;
    const auto at = [&](const char *name) { return dir.file(name); };
    writeBytes(at("report.txt"), "");
    writeBytes(at("report_1.txt"), "");
    writeBytes(at("report_2.txt"), "");
    // Must not draw the count on to 13: the result for "report.txt" is the first gap after _1 and
    // _2, which is _3.
    writeBytes(at("report_12.txt"), "");
    writeBytes(at("README"), "");
    writeBytes(at(".profile"), "");
    writeBytes(at("trail."), "");
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0755), 0);
    // The link's target does not exist, so a check that follows links would call this name free,
    // and a file written there would go through the link.
    ASSERT_EQ(::symlink("nowhere", at("dangling.txt").c_str()), 0);
    // "x\y" is one folder here, and "x/y" none.
    ASSERT_EQ(::mkdir(at("x\\y").c_str(), 0755), 0);
    writeBytes(at("x\\y/report.txt"), "");
    writeBytes(at("x\\y/report_1.txt"), "");

    const struct
    {
        const char *name;
        // The full path expected, since the counter goes into the last part of the path only. An
        // empty result is the refusal given for an existing folder.
        std::string result;
        const char *why;
    } rows[] = {
        {"free.txt", at("free.txt"), "a free path is the result"},
        {"report.txt", at("report_3.txt"), "first free counter"},
        {"report_1.txt", at("report_3.txt"), "its own counter goes on"},
        {"report_12.txt", at("report_12_1.txt"), "two digits are not a counter"},
        {"README", at("README_1"), "no extension, no trailing dot"},
        {".profile", at(".profile_1"), "a leading dot starts the name"},
        {"trail.", at("trail_1"), "an empty extension leaves no dot"},
        {"folder", "", "a folder is never renamed"},
        {"dangling.txt", at("dangling_1.txt"), "a dangling link is taken"},
        {"x\\y/report.txt", at("x\\y/report_2.txt"), "a backslash in a folder's name"},
        {"x\\y/free.txt", at("x\\y/free.txt"), "a free path below such a folder"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(MakeUniqueTargetName(pm::HostPath::fromNative(at(row.name))).native(),
                  row.result)
            << row.why;
    }
}
