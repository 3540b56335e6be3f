/*
 * Builds small zip archives with libzip in a temporary folder, runs the listing, read-into-memory
 * and extract-to-folder classes on them, and compares status codes, messages, bytes and files on
 * disk with what is expected. makeZip writes the archives, withDeclaredSize turns a good one into
 * one that lies about its entry's size, and filesBelow shows what an extraction left behind. Each
 * test makes its own TempDir, so the tests share no files and can run in any order. Many cases are
 * table rows run by one loop, with a text in the row that names the failing case.
 */
#include "foundation/zip/CBWUnzipFiles.h"
#include "foundation/zip/CBWUnzipMemToMem.h"
#include "foundation/zip/CBWUnzipToMemory.h"
#include "foundation/zip/CBWZipDir.h"
#include "foundation/zip/ZipReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

namespace {

pm::HostPath host(const std::string &native)
{
    return pm::HostPath::fromNative(native);
}

// One entry for makeZip. The data of a Link is the path it points to, and the data of a Folder is
// ignored. Kind comes last with a default, so a plain file can be written as just {name, data}.
struct Item
{
    enum Kind { File, Folder, Link };
    std::string name;
    std::string data;
    Kind kind = File;
};

// Writes a zip archive with libzip, entries in the order given.
void makeZip(const std::string &path, const std::vector<Item> &items,
             const char *password = nullptr)
{
    // An ASSERT here leaves only makeZip, not the test that called it, so after a failure the test
    // runs on and tends to report further errors. The first failure is the one to look at.
    int error = 0;
    // ZIP_TRUNCATE discards an archive already at this path. The table of hostile entries relies
    // on it, as it writes the same file name again for each row.
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const Item &item : items) {
        zip_int64_t index = -1;
        if (item.kind == Item::Folder) {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer owned by the caller. libzip reads it only in
            // zip_close, so the strings in items must stay alive and unchanged until then.
            zip_source_t *source
                = zip_source_buffer(archive, item.data.data(), item.data.size(), 0);
            index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << item.name << ": " << zip_strerror(archive);
        // Unix keeps the file mode in the upper 16 bits of the external attributes. S_IFLNK | 0777
        // is 0xA1FF, so the value stored is 0xA1FF0000, and this alone makes the entry a link
        // instead of a file that holds a path.
        if (item.kind == Item::Link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        if (password) {
            ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                              ZIP_EM_AES_256, password),
                      0);
        }
    }
    // The archive is written to disk only here, so a bad source or password setting may show up at
    // this point and not where it was added.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// Every regular file below `folder`, relative to it, sorted.
std::vector<std::string> filesBelow(const std::string &folder)
{
    std::vector<std::string> files;
    // A folder that does not exist gives an empty list, because the iterator below would throw on
    // it.
    if (!fs::exists(folder))
        return files;
    // The iterator does not descend into folder links, while is_directory() does follow them. A
    // link to a folder is therefore neither listed nor entered, and a test must look at the link's
    // target separately. A link to a file is listed.
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    // The iterator's order is unspecified, so sorting is what lets callers compare against a fixed
    // list.
    std::sort(files.begin(), files.end());
    return files;
}

// Sets the uncompressed size of the only entry in both of its headers.
std::string withDeclaredSize(std::string zip, std::uint32_t size)
{
    // Overwrites four bytes, lowest first, at a fixed distance from the first match of the
    // signature: size 10 becomes 0a 00 00 00. Only the first match is patched, hence the limit to
    // archives with one entry. The compressed data and its checksum stay as they were, so the
    // entry still unpacks to its real length.
    auto patch = [&zip, size](const char *signature, std::size_t field) {
        const std::size_t at = zip.find(std::string(signature, 4));
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i)
            zip[at + field + static_cast<std::size_t>(i)]
                = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    // The local header, in front of the data, holds the size at offset 22. The central directory's
    // header has it at 24, and both must agree or the archive would be inconsistent in another way
    // than intended.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return zip;
}

} // namespace

// One CBWZipDir is read again with different patterns, which also shows that each read replaces
// the entries of the one before: five, then two, then five again, then none.
TEST(ZipListing, ListsMatchingEntriesInArchiveOrder)
{
    TempDir dir;
    makeZip(dir.file("a.zip"), {{"Images/", "", Item::Folder},
                                {"Images/Logo.PNG", "png bytes"},
                                {"readme", "text"},
                                {"banner.png", std::string(1000, 'b')},
                                {"notes.txt", "n"}});
    CBWZipDir directory;
    ASSERT_TRUE(directory.ReadDirectory(host(dir.file("a.zip")), "*.*").ok());
    std::vector<std::string> names;
    for (const auto &entry : directory.GetEntries())
        names.push_back(entry->GetFileName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Images/", "Images/Logo.PNG", "readme", "banner.png",
                                        "notes.txt"}))
        << "*.* matches a name without a dot, as on Windows";

    // The pattern ignores case, as Logo.PNG matches *.png, and the star spans the slash in
    // Images/Logo.PNG. The quotes around the pattern are not part of it.
    ASSERT_TRUE(directory.ReadDirectory(host(dir.file("a.zip")), "\"*.png\"").ok());
    ASSERT_EQ(directory.GetEntries().size(), 2u)
        << "quoted; the whole name with its folder is matched";
    EXPECT_EQ(directory.GetEntries()[1]->GetUncompressedSize(), 1000u);
    EXPECT_TRUE(directory.GetEntries()[0]->GetFileName() == "Images/Logo.PNG");

    ASSERT_TRUE(directory.ReadDirectory(host(dir.file("a.zip")), "*").ok());
    const CBWZipEntryInfo *found = directory.FindEntry("images/logo.png");
    ASSERT_NE(found, nullptr) << "found without regard to case";
    EXPECT_EQ(found->GetFileName(), "Images/Logo.PNG");
    EXPECT_TRUE(directory.GetEntries()[0]->IsFolder());
    ASSERT_NE(directory.FindEntryMatching("*.txt"), nullptr);
    EXPECT_EQ(directory.FindEntryMatching("*.txt")->GetFileName(), "notes.txt");
    EXPECT_EQ(directory.FindEntry("missing"), nullptr);

    auto first = CBWZipDir::GetFirstEntryInfo(host(dir.file("a.zip")), "\"banner.png\"");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetUncompressedSize(), 1000u);
    EXPECT_EQ(CBWZipDir::GetFirstEntryInfo(host(dir.file("a.zip")), "*.exe"), nullptr);

    // The object still holds the five entries of the last read, so an empty list here means that a
    // read without a match clears them.
    ASSERT_TRUE(directory.ReadDirectory(host(dir.file("a.zip")), "*.exe").ok())
        << "no match is no error";
    EXPECT_TRUE(directory.GetEntries().empty());
}

// Failures to open an archive pass on libzip's own error number, both as the status code and
// inside the message.
TEST(ZipListing, MissingAndDamagedArchivesGiveLibzipNumbers)
{
    TempDir dir;
    writeBytes(dir.file("garbage.zip"), std::string(300, 'x'));
    makeZip(dir.file("good.zip"), {{"a.txt", "a"}});
    std::string good = readBytes(dir.file("good.zip"));
    // The record that ends a zip without a comment is 22 bytes long. Cutting 10 leaves 12 of them,
    // too few for libzip to find the directory, although the entry's data is complete.
    writeBytes(dir.file("cut.zip"), good.substr(0, good.size() - 10));
    fs::create_directory(dir.file("folder.zip"));

    struct Row
    {
        const char *file;
        int code;
        const char *why;
    };
    const Row rows[] = {
        {"missing.zip", ZIP_ER_NOENT, "no such file"},
        {"garbage.zip", ZIP_ER_NOZIP, "not a zip archive"},
        {"cut.zip", ZIP_ER_NOZIP, "end of the directory cut off"},
        {"folder.zip", ZIP_ER_OPEN, "a folder"},
    };
    for (const Row &row : rows) {
        CBWZipDir directory;
        // Fills the object first, so that the empty list checked below proves the failed read
        // dropped the old entries.
        ASSERT_TRUE(directory.ReadDirectory(host(dir.file("good.zip")), "*").ok());
        const pm::Status status = directory.ReadDirectory(host(dir.file(row.file)), "*");
        EXPECT_EQ(status.code(), row.code) << row.why << ": " << status.message();
        EXPECT_NE(status.message().find("(libzip error " + std::to_string(row.code) + ")"),
                  std::string::npos)
            << status.message();
        EXPECT_NE(status.message().find(row.file), std::string::npos) << "names the archive";
        EXPECT_TRUE(directory.GetEntries().empty()) << row.why;
    }
}

// An archive reached through another user's link is not read: the reader's
// own error tells the refusal, naming the link.
TEST(ZipListing, AnArchiveReachedThroughAnotherUsersLinkIsNotRead)
{
    TempDir dir;
    fs::create_directories(dir.file("author"));
    makeZip(dir.file("author/a.zip"), {{"a.txt", "a"}});
    std::string why;
    // Where such a link can't be set up, the test is skipped with the reason in why instead of
    // failing.
    if (!pm::test::makeOthersLink(dir.file("author"), dir.file("shared"), why))
        GTEST_SKIP() << why;
    CBWZipDir directory;
    const pm::Status status = directory.ReadDirectory(host(dir.file("shared/a.zip")), "*");
    EXPECT_EQ(status.code(), ZIP_ER_OPEN) << status.message();
    EXPECT_NE(status.message().find("Cannot open the zip archive \"" + dir.file("shared/a.zip")),
              std::string::npos)
        << status.message();
    // The message must give the link itself as well as the archive's path, since the link is a
    // folder further up that path.
    EXPECT_NE(status.message().find("(The link \"" + dir.file("shared") + "\""), std::string::npos)
        << status.message();
    EXPECT_TRUE(directory.GetEntries().empty());
}

// Covers the size given by the caller, the limit and the size declared in the archive, each of
// which can refuse an entry on its own. A refusal must leave the caller's string as it was.
TEST(ZipToMemory, KeepsEveryByteAndRefusesWhatDoesNotFit)
{
    TempDir dir;
    // The length is given because the text has zero bytes from index 8 on. Without it the string
    // would end there, with 8 bytes instead of 16.
    const std::string image("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Zero bytes pack to almost nothing, so the small archive gives no hint of the 2 MB inside.
    const std::string bomb(2 * 1024 * 1024, '\0');
    makeZip(dir.file("a.zip"), {{"logo[1].png", image}, {"bomb.bin", bomb}, {"small.txt", "abc"}});
    makeZip(dir.file("one.zip"), {{"x.txt", std::string(100, 'x')}});
    writeBytes(dir.file("lying.zip"), withDeclaredSize(readBytes(dir.file("one.zip")), 10));

    CBWUnzipToMemory unzip;
    std::string result = "untouched";
    // Read as a pattern, [1] would stand for the single character 1 and fit logo1.png, but not
    // this entry. The size 100 is only an upper bound: the result has the entry's 16 bytes.
    ASSERT_TRUE(
        unzip.ExtractEntryToString(host(dir.file("a.zip")), "\"logo[1].png\"", 100, result).ok())
        << "an exact name wins over its reading as a pattern";
    EXPECT_TRUE(result == image) << "bytes after a zero byte are kept";

    struct Row
    {
        const char *archive;
        const char *entry;
        // The most bytes the caller has room for. An entry above it gives ZipBufferTooSmall, as
        // with 3 bytes against 2, while crossing the limit gives ZipEntryTooLarge.
        std::uint64_t size;
        std::uint64_t limit;
        int code;
        const char *why;
    };
    const Row rows[] = {
        {"a.zip", "bomb.bin", 4 * 1024 * 1024, 1024 * 1024, pm::ZipEntryTooLarge,
         "2 MB entry against a 1 MB limit"},
        {"a.zip", "bomb.bin", 2 * 1024 * 1024, 1024 * 1024, pm::ZipEntryTooLarge,
         "size asked for above the limit"},
        {"a.zip", "small.txt", 2, 1024, pm::ZipBufferTooSmall, "more than the room made"},
        {"a.zip", "none.txt", 10, 1024, pm::ZipNoSuchEntry, "no such entry"},
        {"lying.zip", "x.txt", 100, 1024, pm::ZipEntryDamaged, "data longer than declared"},
        {"missing.zip", "x.txt", 100, 1024, ZIP_ER_NOENT, "no archive"},
    };
    for (const Row &row : rows) {
        // Set again for each row, so a row that wrongly writes the string can't hide behind an
        // earlier value.
        result = "untouched";
        const pm::Status status = unzip.ExtractEntryToString(host(dir.file(row.archive)), row.entry,
                                                             row.size, result, row.limit);
        EXPECT_EQ(status.code(), row.code) << row.why << ": " << status.message();
        EXPECT_EQ(result, "untouched") << row.why;
    }

    std::string buffer(8, '-');
    // Starts at a value no call here should give, so the checks below show that the call has set
    // it, to 3 on success and to 0 on failure.
    std::size_t written = 99;
    // Only the entry's 3 bytes are written. No zero byte is added and the other 5 keep their
    // dashes, so a caller must go by written to find the end.
    ASSERT_TRUE(unzip.ExtractEntry(host(dir.file("a.zip")), "SMALL.TXT", buffer, written).ok());
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(buffer, "abc-----");
    EXPECT_EQ(unzip.ExtractEntry(host(dir.file("a.zip")), "bomb.bin", buffer, written).code(),
              pm::ZipBufferTooSmall);
    EXPECT_EQ(written, 0u);

    CBWUnzipMemToMem memory;
    const std::string whole = readBytes(dir.file("one.zip"));
    std::string out(200, '\0');
    ASSERT_TRUE(memory.Extract(whole, out, written).ok());
    EXPECT_EQ(out.substr(0, written), std::string(100, 'x'));
    // The first 50 bytes hold the start of the entry but not the directory at the archive's end,
    // so there is nothing to find the entry by.
    EXPECT_FALSE(memory.Extract(whole.substr(0, 50), out, written).ok());
}

// No password and a wrong one give different libzip codes, so a caller can tell whether to ask for
// one or to ask again.
TEST(ZipToMemory, PasswordProtectedEntries)
{
    TempDir dir;
    makeZip(dir.file("secret.zip"), {{"s.txt", "secret"}}, "letmein");
    CBWUnzipToMemory unzip;
    std::string buffer(16, '\0');
    std::size_t written = 0;
    EXPECT_EQ(unzip.ExtractEntry(host(dir.file("secret.zip")), "s.txt", buffer, written).code(),
              ZIP_ER_NOPASSWD);
    EXPECT_EQ(
        unzip.ExtractEntry(host(dir.file("secret.zip")), "s.txt", buffer, written, "wrong").code(),
        ZIP_ER_WRONGPASSWD);
    ASSERT_TRUE(
        unzip.ExtractEntry(host(dir.file("secret.zip")), "s.txt", buffer, written, "letmein").ok());
    EXPECT_EQ(buffer.substr(0, written), "secret");
}

// One bad entry must stop the extraction as a whole. Each row puts the harmless ok.txt first, so
// code that checked and wrote entry by entry would leave that file behind and fail the test.
TEST(ZipExtraction, HostileEntriesRefuseTheWholeExtraction)
{
    TempDir dir;
    fs::create_directories(dir.file("dest/inside"));
    fs::create_directories(dir.file("elsewhere"));
    // The target is relative to dest, so dest/away leads to the elsewhere folder beside it. The
    // row with away/evil.txt has no dots in its name and goes wrong only through this link.
    fs::create_directory_symlink("../elsewhere", dir.file("dest/away"));

    struct Row
    {
        std::vector<Item> items;
        // The rows with 0 are about names or links and must fail with those codes, not with a size
        // error. Only the last row sets a limit that its entry exceeds.
        std::uint64_t limit;
        int code;
        const char *why;
    };
    const Row rows[] = {
        {{{"ok.txt", "fine"}, {"../evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "parent folder"},
        {{{"ok.txt", "fine"}, {"a/../../evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "folded parent"},
        {{{"ok.txt", "fine"}, {"..\\evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "Windows separator"},
        {{{"ok.txt", "fine"}, {dir.file("evil.txt"), "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "absolute"},
        {{{"ok.txt", "fine"}, {"C:\\evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "a Windows drive, which no folder here holds"},
        {{{"ok.txt", "fine"}, {"\\\\server\\share\\evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "a network path"},
        {{{"ok.txt", "fine"}, {"away/evil.txt", "x"}},
         0,
         pm::ZipEntryOutsideFolder,
         "through a link in the folder"},
        {{{"ok.txt", "fine"}, {"link", "/etc/passwd", Item::Link}},
         0,
         pm::ZipEntryIsLink,
         "a link entry"},
        {{{"ok.txt", "fine"}, {"bomb.bin", std::string(2 * 1024 * 1024, '\0')}},
         1024 * 1024,
         pm::ZipEntryTooLarge,
         "2 MB entry against a 1 MB limit"},
    };
    for (const Row &row : rows) {
        makeZip(dir.file("hostile.zip"), row.items);
        CBWUnzipFiles unzip;
        unzip.SetArchivePath(host(dir.file("hostile.zip")));
        unzip.SetDestination(host(dir.file("dest")));
        unzip.SetSizeLimit(row.limit);
        unzip.AddEntry("*");
        const pm::Status status = unzip.Run();
        EXPECT_EQ(status.code(), row.code) << row.why << ": " << status.message();
        EXPECT_NE(status.message().find("nothing was extracted"), std::string::npos)
            << status.message();
        EXPECT_TRUE(filesBelow(dir.file("dest")).empty()) << row.why << ": nothing written";
        // filesBelow does not look through dest/away, so a file written by way of the link would
        // show only here.
        EXPECT_TRUE(filesBelow(dir.file("elsewhere")).empty()) << row.why;
        // The names with parent folders and the absolute one all lead to this path beside dest if
        // they are followed.
        EXPECT_FALSE(fs::exists(dir.file("evil.txt"))) << row.why;
        EXPECT_TRUE(unzip.GetProcessedFiles().empty());
    }
}

// An entry is written at its name: a link found there (the author's own,
// leading to another file of the folder) is replaced, never written through,
// and a folder link on the way is followed only inside the folder.
TEST(ZipExtraction, AnEntryIsWrittenAtItsNameNeverThroughALinkThere)
{
    TempDir dir;
    fs::create_directories(dir.file("dest/real-docs"));
    writeBytes(dir.file("dest/kept.txt"), "kept");
    fs::create_symlink("kept.txt", dir.file("dest/report.txt"));
    fs::create_directory_symlink("real-docs", dir.file("dest/docs"));
    makeZip(dir.file("a.zip"), {{"report.txt", "new report"}, {"docs/readme.txt", "readme"}});

    CBWUnzipFiles unzip;
    unzip.SetArchivePath(host(dir.file("a.zip")));
    unzip.SetDestination(host(dir.file("dest")));
    unzip.AddEntry("*");
    ASSERT_TRUE(unzip.Run().ok());
    EXPECT_EQ(readBytes(dir.file("dest/kept.txt")), "kept") << "the link's file stays as it was";
    EXPECT_FALSE(fs::is_symlink(dir.file("dest/report.txt")));
    EXPECT_EQ(readBytes(dir.file("dest/report.txt")), "new report");
    EXPECT_EQ(readBytes(dir.file("dest/real-docs/readme.txt")), "readme");
    // The files are reported by the entry's name, docs/readme.txt, and not by the folder real-docs
    // that the link leads to.
    EXPECT_EQ(unzip.GetProcessedFiles(),
              (std::vector<std::string>{"report.txt", "docs/readme.txt"}));
}

// The destination is walked from its first name: another user's link on the
// way is refused, naming it, and nothing lands where it leads.
TEST(ZipExtraction, ADestinationReachedThroughAnotherUsersLinkIsRefused)
{
    TempDir dir;
    fs::create_directories(dir.file("author"));
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("author"), dir.file("shared"), why))
        GTEST_SKIP() << why;
    makeZip(dir.file("a.zip"), {{"report.txt", "new report"}});
    CBWUnzipFiles unzip;
    unzip.SetArchivePath(host(dir.file("a.zip")));
    unzip.SetDestination(host(dir.file("shared/dist")));
    unzip.AddEntry("*");
    const pm::Status status = unzip.Run();
    EXPECT_EQ(status.code(), pm::ZipWriteFailed);
    EXPECT_NE(status.message().find("\"" + dir.file("shared") + "\""), std::string::npos)
        << status.message();
    EXPECT_TRUE(filesBelow(dir.file("author")).empty());
    // filesBelow lists no folders, so an empty dist created through the link would pass the check
    // above and needs its own.
    EXPECT_FALSE(fs::exists(dir.file("author/dist")));
}

TEST(ZipExtraction, AnExtractionWithoutALimitStillHasOne)
{
    CBWUnzipFiles unzip;
    // The shift is done in 64 bits because 4 << 30 is 4294967296, which does not fit a 32-bit int.
    EXPECT_EQ(unzip.GetSizeLimit(), std::uint64_t(4) << 30);
    unzip.SetSizeLimit(0);
    unzip.Reset();
    EXPECT_EQ(unzip.GetSizeLimit(), std::uint64_t(4) << 30) << "a reset brings it back";
}

// Each row extracts the same archive into a folder that already has a report.txt, and differs only
// in how that clash is settled.
TEST(ZipExtraction, OverwriteModesAndProcessedFiles)
{
    TempDir dir;
    makeZip(dir.file("a.zip"), {{"docs/", "", Item::Folder},
                                {"docs/readme.txt", "new readme"},
                                {"report.txt", "new report"},
                                {"skip.bin", "not wanted"}});
    struct Row
    {
        int mode;
        bool alwaysOverwriteReport;
        const char *report;
        // The text expected in report_2.txt, or null where no such file may appear.
        const char *renamed;
        std::vector<std::string> processed;
        const char *why;
    };
    const Row rows[] = {
        {0, false, "old report", nullptr, {"docs/readme.txt"}, "never overwrite"},
        {1, false, "new report", nullptr, {"docs/readme.txt", "report.txt"}, "overwrite"},
        {2, false, "old report", "new report", {"docs/readme.txt", "report_2.txt"}, "rename"},
        {2,
         true,
         "new report",
         nullptr,
         {"docs/readme.txt", "report.txt"},
         "rename, but always overwrite"},
    };
    for (const Row &row : rows) {
        // The row's index in the table names the folder, dest0 to dest3, so no row sees another's
        // files. This needs row to be a reference into rows; a copy would make the subtraction
        // meaningless.
        const std::string dest = dir.file("dest" + std::to_string(&row - rows));
        fs::create_directories(dest);
        writeBytes(dest + "/report.txt", "old report");
        // With report_1.txt taken, renaming has to go on to the next free number, report_2.txt.
        writeBytes(dest + "/report_1.txt", "taken");
        CBWUnzipFiles unzip;
        unzip.SetArchivePath(host(dir.file("a.zip")));
        unzip.SetDestination(host(dest));
        unzip.SetOverwriteMode(row.mode);
        // The two trailing separators give empty parts, which must not select anything: skip.bin
        // stays out.
        unzip.AddEntries("docs/*|report.txt||", "|");
        // The name differs in case from the entry and still applies, and it takes precedence over
        // the rename mode of that row.
        if (row.alwaysOverwriteReport)
            unzip.AddAlwaysOverwriteName("REPORT.TXT");
        ASSERT_TRUE(unzip.Run().ok()) << row.why;
        // The list holds only files that were written, under their final names: the docs/ entry
        // and a skipped report.txt are missing, and a renamed one appears as report_2.txt.
        EXPECT_EQ(unzip.GetProcessedFiles(), row.processed) << row.why;
        EXPECT_EQ(readBytes(dest + "/report.txt"), row.report) << row.why;
        EXPECT_EQ(readBytes(dest + "/docs/readme.txt"), "new readme") << row.why;
        EXPECT_FALSE(fs::exists(dest + "/skip.bin")) << row.why;
        if (row.renamed)
            EXPECT_EQ(readBytes(dest + "/report_2.txt"), row.renamed) << row.why;
        else
            EXPECT_FALSE(fs::exists(dest + "/report_2.txt")) << row.why;
    }
}

// A run that fails or is cancelled must leave the old file whole, and the same object must be
// usable for the next run.
TEST(ZipExtraction, DamagedDataAndCancellationLeaveNoPartialFile)
{
    TempDir dir;
    makeZip(dir.file("one.zip"), {{"x.txt", std::string(100, 'x')}});
    writeBytes(dir.file("lying.zip"), withDeclaredSize(readBytes(dir.file("one.zip")), 10));
    fs::create_directories(dir.file("dest"));
    writeBytes(dir.file("dest/x.txt"), "previous");

    CBWUnzipFiles unzip;
    unzip.SetArchivePath(host(dir.file("lying.zip")));
    unzip.SetDestination(host(dir.file("dest")));
    // This selection stays in place for the later runs, which change only the archive and the
    // cancel flag. No overwrite mode is set, and the default replaces an existing file, as the
    // last run shows.
    unzip.AddEntry("x.txt");
    EXPECT_EQ(unzip.Run().code(), pm::ZipEntryDamaged);
    EXPECT_EQ(readBytes(dir.file("dest/x.txt")), "previous") << "the old file is kept";
    EXPECT_EQ(filesBelow(dir.file("dest")), std::vector<std::string>{"x.txt"})
        << "no temporary left";

    // Any run started while the flag is 1 stops with ZipCancelled. The object keeps a pointer to
    // it, so setting it back to 0 is enough to let the next run through.
    std::atomic<int> cancel{1};
    unzip.SetArchivePath(host(dir.file("one.zip")));
    unzip.SetCancelFlag(&cancel);
    EXPECT_EQ(unzip.Run().code(), pm::ZipCancelled);
    EXPECT_EQ(readBytes(dir.file("dest/x.txt")), "previous");
    cancel = 0;
    ASSERT_TRUE(unzip.Run().ok());
    EXPECT_EQ(readBytes(dir.file("dest/x.txt")), std::string(100, 'x'));

    EXPECT_TRUE(CBWUnzipFiles::TestArchive(host(dir.file("one.zip"))));
    EXPECT_FALSE(CBWUnzipFiles::TestArchive(host(dir.file("lying.zip"))));
    EXPECT_FALSE(CBWUnzipFiles::TestArchive(host(dir.file("missing.zip"))));
}

// On this platform a backslash is an ordinary character in a file name, but in an entry's name it
// separates folders. The test checks that the two rules are not mixed up in any of the ways an
// archive is used.
TEST(ZipExtraction, AnArchiveAndAFolderWhoseNamesHoldABackslashAreUsedAsTheyStand)
{
    // "x\y" is one folder here; "x/y" holds other files of the same names.
    TempDir dir;
    fs::create_directories(dir.file("x\\y"));
    fs::create_directories(dir.file("x/y"));
    const std::string folder = dir.file("x\\y");
    fs::create_directories(folder + "/dest");
    // The entry docs\readme.txt has to come out as readme.txt inside docs, even though the
    // backslash in the archive's own path must stay.
    makeZip(folder + "/a.zip", {{"docs/", "", Item::Folder},
                                {"docs\\readme.txt", "readme"},
                                {"report.txt", "report"}});
    // A decoy at the path that results if the backslash is turned into a slash. It has one .txt
    // entry where the real archive has two, so the listing's count tells which was opened.
    makeZip(dir.file("x/y/a.zip"), {{"other.txt", "other"}});
    writeBytes(folder + "/dest/report.txt", "old report");

    const struct
    {
        const char *what;
        // Does the work and returns its outcome as text, so that four different uses fit one
        // table. The lambdas capture by reference and run only in the loop below, while folder is
        // still alive.
        std::function<std::string()> read;
        std::string expected;
    } rows[] = {
        {"a listing",
            [&] {
                CBWZipDir directory;
                EXPECT_TRUE(directory.ReadDirectory(host(folder + "/a.zip"), "*.txt").ok());
                return std::to_string(directory.GetEntries().size());
            },
            "2"},
        {"an entry read into memory",
            [&] {
                std::string bytes;
                EXPECT_TRUE(
                    CBWUnzipToMemory()
                        .ExtractEntryToString(host(folder + "/a.zip"), "report.txt", 100, bytes)
                        .ok());
                return bytes;
            },
            "report"},
        {"a test of every entry",
            [&] {
                return std::string(CBWUnzipFiles::TestArchive(host(folder + "/a.zip")) ? "ok" : "");
            },
            "ok"},
        {"an extraction that renames",
            [&] {
                CBWUnzipFiles unzip;
                unzip.SetArchivePath(host(folder + "/a.zip"));
                unzip.SetDestination(host(folder + "/dest"));
                // dest already has a report.txt, so the new one must become report_1.txt and the
                // old one must stay.
                unzip.SetOverwriteMode(CBWUnzipFiles::RenameNew);
                unzip.AddEntry("*");
                EXPECT_TRUE(unzip.Run().ok());
                std::string processed;
                for (const std::string& name : unzip.GetProcessedFiles())
                    processed += name + ";";
                return processed;
            },
            "docs/readme.txt;report_1.txt;"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.read(), row.expected) << row.what;
    EXPECT_EQ(filesBelow(folder + "/dest"),
              (std::vector<std::string>{"docs/readme.txt", "report.txt", "report_1.txt"}));
    EXPECT_EQ(readBytes(folder + "/dest/report_1.txt"), "report");
    // Nothing but the decoy archive may be here; an extraction that changed the backslash would
    // have left its files in x/y/dest.
    EXPECT_EQ(filesBelow(dir.file("x/y")), std::vector<std::string>{"a.zip"});
}
