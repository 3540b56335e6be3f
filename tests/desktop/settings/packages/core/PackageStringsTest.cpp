/*
 * Exercises the export of a package's texts for one language to an XML file and their import back.
 * Most tests use a fixture with a temporary folder, scripted answers to the questions that are
 * asked, and a package with English and German tables. They check the outcome returned, the
 * messages shown and what is left on disk or in the package. Export must leave the old file whole
 * when it fails or is declined; import must leave the package unchanged unless it succeeds. Byte
 * images of the serialized package, taken before and after, prove the latter.
 */
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/settings/core/packages/PackageStrings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using pm::test::readBytes;
using pm::test::writeBytes;

constexpr const char *kName = "IDS_PACKAGE_NAME";
constexpr const char *kDescription = "IDS_PACKAGE_DESCRIPTION";

// The name goes in first and the description second; a later test relies on that order when it
// reads message 1.
void addTable(CPMRPackage &package, const char *language, int primary, const char *name,
              const char *description)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = language;
    table->m_map.m_primary = primary;
    table->m_map.m_secondary = {1};
    table->m_messages.push_back(std::make_unique<CPMRMessageID>(kName, name));
    table->m_messages.push_back(std::make_unique<CPMRMessageID>(kDescription, description));
    package.m_Languages.push_back(std::move(table));
}

// "Docs" in English and German.
std::unique_ptr<CPMRPackage> docsPackage()
{
    auto package = std::make_unique<CPMRPackage>();
    package->m_ID = "Docs";
    // The texts hold markup characters, quotes and the UTF-8 bytes of U+263A, so escaping and
    // character conversion are both put to work.
    addTable(*package, "English", 9, "Documents & <Help>", "Manuals \xE2\x98\xBA and \"notes\"");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the c
    // of "cher" is one.
    addTable(*package, "German", 7, "Dokumente", "Handb\xC3\xBC" "cher");
    return package;
}

// Serializes the package so that two states can be compared byte for byte, including parts a test
// does not name.
std::string image(CPMRPackage &package)
{
    pm::MemoryFile file(8192);
    {
        // The inner block ends the archive before the bytes are read, so nothing it still buffers
        // can be missing from the image.
        pm::Archive store(file, pm::Archive::Store);
        package.Serialize(store);
    }
    return std::string(file.bytes());
}

// A missing message gives "(none)", so a test fails with a readable difference instead of
// following a null pointer.
std::string text(const CPMRPackage &package, std::size_t table, const char *id)
{
    const CPMRMessageID *message = package.m_Languages[table]->FindMessage(id);
    return message != nullptr ? message->m_text : "(none)";
}

// Files may not grow past a few bytes while it lives: a write fails as it
// would on a full disk, even for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit
        // fails with EFBIG, which the code under test can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // The handler comes back after the limit, so no write can meet the lowered limit while the
        // default action is in force.
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would put the limit and the handler back a second time, possibly while the original
    // is still meant to hold them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

// Counts what is directly in the folder, so a leftover temporary file shows up as a second entry.
int filesIn(const std::string &folder)
{
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder))
        ++files;
    return files;
}

struct StringsFixture
{
    pm::test::TempDir dir;
    pm::test::ScriptedAnswers ui;
    // Declared after ui because it refers to it: members are destroyed in reverse, so the scope
    // ends while the answers still exist.
    pm::ScopedUserInteraction scope{ui};
    std::unique_ptr<CPMRPackage> package = docsPackage();
};

TEST(PackageStrings, TheExportNamesItsPackageAndLanguage)
{
    auto package = docsPackage();
    EXPECT_EQ(ExportedStringsFileName(*package, *package->m_Languages[1]), "Docs_German.xml");
    // The two trailing slashes are dropped before the folder name is added, leaving a single
    // separator.
    EXPECT_EQ(
        DefaultExportedStringsFolder(pm::HostPath::fromNative("/home/me/Projects//")).native(),
        "/home/me/Projects/Exported Package Strings");
    const std::string written = WritePackageStrings(*package, *package->m_Languages[0]);
    // The backward search from position 0 ties the match to the start of the text, so nothing may
    // precede the XML declaration.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                            "<ExportedPackageData>",
                            0),
              0u)
        << written;
    EXPECT_NE(written.find("<PackageID>Docs</PackageID>"), std::string::npos);
    EXPECT_NE(written.find("<PMR70Messages>"), std::string::npos);
    EXPECT_NE(written.find("Documents &amp; &lt;Help&gt;"), std::string::npos) << written;
}

TEST(PackageStrings, ExportedStringsImportBackIntoTheirLanguageOnly)
{
    StringsFixture f;
    const std::string path = f.dir.file("Docs_English.xml");
    ASSERT_EQ(ExportPackageStrings(*f.package, *f.package->m_Languages[0], path),
              ExportOutcome::Saved);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Messages exported successfully.");
    EXPECT_EQ(f.ui.messages[0].caption, "Status");
    EXPECT_EQ(f.ui.messages[0].icon, pm::MessageIcon::Information);
    // The file is 8-bit: a character Windows-1252 lacks is a reference.
    EXPECT_NE(readBytes(path).find("&#9786;"), std::string::npos);

    // A second package with altered texts receives the import, so the values checked below can
    // only have come from the file.
    auto translated = docsPackage();
    translated->m_Languages[0]->FindMessage(kName)->m_text = "changed";
    translated->m_Languages[0]->FindMessage(kDescription)->m_text = "changed too";
    // German is changed too, to show that importing the English file leaves it alone.
    translated->m_Languages[1]->FindMessage(kName)->m_text = "Deutsch";
    EXPECT_EQ(ImportPackageStrings(*translated, path), ImportOutcome::Imported);
    EXPECT_EQ(text(*translated, 0, kName), "Documents & <Help>");
    EXPECT_EQ(text(*translated, 0, kDescription), "Manuals \xE2\x98\xBA and \"notes\"");
    EXPECT_EQ(text(*translated, 1, kName), "Deutsch") << "German is not in the file";
    EXPECT_TRUE(f.ui.questions.empty()) << "the same package asks nothing";
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[1].text, "Messages imported successfully.");
    EXPECT_EQ(f.ui.messages[1].caption, "Status");
}

// The chosen file is this machine's own path: a "\" in a folder's name is no separator.
TEST(PackageStrings, AnExportIntoAFolderWhoseNameHoldsABackslashReadsBack)
{
    StringsFixture f;
    // On a POSIX system the backslash is an ordinary character, so this makes one folder named
    // my\strings and not two nested ones.
    std::filesystem::create_directories(f.dir.file("my\\strings"));
    const std::string path = f.dir.file("my\\strings/Docs_English.xml");
    ASSERT_EQ(ExportPackageStrings(*f.package, *f.package->m_Languages[0], path),
              ExportOutcome::Saved);
    EXPECT_TRUE(std::filesystem::exists(path));
    auto translated = docsPackage();
    EXPECT_EQ(ImportPackageStrings(*translated, path), ImportOutcome::Imported);
}

TEST(PackageStrings, AFailedExportKeepsTheOldFileAndSaysSo)
{
    StringsFixture f;
    const std::string path = f.dir.file("Docs_English.xml");
    writeBytes(path, "old");
    {
        // The XML declaration line and the root tag alone take 66 bytes, so an export cannot fit
        // into 64. The block lifts the limit before the files are examined.
        const FileSizeLimit limit(64);
        EXPECT_EQ(ExportPackageStrings(*f.package, *f.package->m_Languages[0], path),
                  ExportOutcome::Failed);
    }
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(filesIn(f.dir.path()), 1) << "no temporary file is left";
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Failed to save file: " + path);
    EXPECT_EQ(f.ui.messages[0].caption, "Error");
}

TEST(PackageStrings, AReadOnlyFileIsReplacedOnlyWhenTheAuthorAgrees)
{
    StringsFixture f;
    const std::string path = f.dir.file("Docs_English.xml");
    writeBytes(path, "old");
    // Replaces the whole permission set, which takes the owner's write permission away.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);

    f.ui.answers = {false};
    EXPECT_EQ(ExportPackageStrings(*f.package, *f.package->m_Languages[0], path),
              ExportOutcome::Declined);
    // Declining leaves the old content, and the check on messages below shows that it is not
    // reported as an error.
    EXPECT_EQ(readBytes(path), "old");
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].text,
              "The file " + path + " is read-only.  Do you want to replace it?");
    EXPECT_EQ(f.ui.questions[0].caption, "Read-Only File");
    EXPECT_TRUE(f.ui.messages.empty());

    f.ui.answers = {true};
    EXPECT_EQ(ExportPackageStrings(*f.package, *f.package->m_Languages[0], path),
              ExportOutcome::Saved);
    EXPECT_NE(readBytes(path).find("<PackageID>Docs</PackageID>"), std::string::npos);
    // The replacement is writable by its owner, so the read-only state does not carry over to the
    // new file.
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(filesIn(f.dir.path()), 1);
}

TEST(PackageStrings, ImportsThatCannotBeMadeLeaveThePackageAsItWas)
{
    // A messages element without the export wrapper around it, used below both as a file in its
    // own right and as a contrast to the wrapped French one.
    const std::string english =
        "<PMR70Messages><Language><Name>English</Name><Primary>9</Primary>"
        "<Secondary>1</Secondary></Language><Messages><IDS_PACKAGE_NAME>new</IDS_PACKAGE_NAME>"
        "</Messages></PMR70Messages>";
    const std::string french =
        "<PMR70Messages><Language><Name>French</Name><Primary>12</Primary>"
        "<Secondary>1</Secondary></Language><Messages><IDS_PACKAGE_NAME>nouveau"
        "</IDS_PACKAGE_NAME></Messages></PMR70Messages>";
    struct Case
    {
        const char *why;
        const char *content; // null: no file
        const char *message; // followed by the path unless it names the language
        bool withPath;
    };
    const std::string exportedFrench = "<ExportedPackageData><PackageID>Docs</PackageID>"
                                       + french + "</ExportedPackageData>";
    const std::string plainEnglish = english;
    const std::string noMessages =
        "<ExportedPackageData><PackageID>Docs</PackageID></ExportedPackageData>";
    const std::string noLanguage = "<ExportedPackageData><PMR70Messages><Messages/>"
                                   "</PMR70Messages></ExportedPackageData>";
    const Case cases[] = {
        {"no such file", nullptr, "Failed to load language file: ", true},
        {"not XML", "<ExportedPackageData><PackageID>", "Failed to load language file: ", true},
        {"no messages", noMessages.c_str(), "Invalid language file: ", true},
        {"messages without their language", noLanguage.c_str(), "Invalid language file: ",
         true},
        {"a messages file is not an export", plainEnglish.c_str(), "Invalid language file: ",
         true},
        {"a language the package lacks", exportedFrench.c_str(),
         "Cannot import messages. Your project does not include support for: French", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StringsFixture f;
        const std::string path = f.dir.file("strings.xml");
        // A null content leaves the path without a file, which is the case of a file that does not
        // exist.
        if (c.content != nullptr)
            writeBytes(path, c.content);
        // Taken before the import, so a change made ahead of the failure would show even in a
        // field the test does not look at.
        const std::string before = image(*f.package);
        EXPECT_EQ(ImportPackageStrings(*f.package, path), ImportOutcome::Failed);
        EXPECT_EQ(image(*f.package), before);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // The language case ends with the language's name, while the others end with the path of
        // the file.
        EXPECT_EQ(f.ui.messages[0].text, c.withPath ? c.message + path : c.message);
        EXPECT_EQ(f.ui.messages[0].caption, "Error");
        // A file that cannot be imported is refused outright, without first asking about its
        // package id.
        EXPECT_TRUE(f.ui.questions.empty());
    }
}

TEST(PackageStrings, StringsOfAnotherPackageIdAskFirstAndOnlyKnownIdsChange)
{
    // The id is "docs" against the package's "Docs", and IDS_UNKNOWN is a message the package does
    // not have.
    const std::string file =
        "<ExportedPackageData><PackageID>docs</PackageID><PMR70Messages><Language>"
        "<Name>German</Name><Primary>7</Primary><Secondary>1</Secondary></Language><Messages>"
        "<IDS_PACKAGE_NAME>Unterlagen</IDS_PACKAGE_NAME><IDS_UNKNOWN>extra</IDS_UNKNOWN>"
        "</Messages></PMR70Messages></ExportedPackageData>";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        StringsFixture f;
        const std::string path = f.dir.file("strings.xml");
        writeBytes(path, file);
        // One scripted answer per run: the first declines the import, the second accepts it.
        f.ui.answers = {yes};
        const std::string before = image(*f.package);
        EXPECT_EQ(ImportPackageStrings(*f.package, path),
                  yes ? ImportOutcome::Imported : ImportOutcome::Declined);
        ASSERT_EQ(f.ui.questions.size(), 1u) << "the ID differs in letter case only";
        EXPECT_EQ(f.ui.questions[0].caption, "Wrong Package ID");
        EXPECT_EQ(f.ui.questions[0].text,
                  "The strings that you are importing were originally exported from a "
                  "different screen package ID.  Are you sure that you want to import these "
                  "strings?");
        if (!yes) {
            // The question comes before any text is changed, so declining leaves the image
            // identical.
            EXPECT_EQ(image(*f.package), before);
            EXPECT_TRUE(f.ui.messages.empty());
            continue;
        }
        EXPECT_EQ(text(*f.package, 1, kName), "Unterlagen");
        // The file has no description, and the existing one is kept instead of being emptied.
        EXPECT_EQ(text(*f.package, 1, kDescription), "Handb\xC3\xBC" "cher");
        // The two messages from the start are still the only ones, so IDS_UNKNOWN was passed over.
        EXPECT_EQ(f.package->m_Languages[1]->m_messages.size(), 2u) << "nothing is added";
        EXPECT_EQ(text(*f.package, 0, kName), "Documents & <Help>");
    }
}

TEST(PackageStrings, TheReaderTakesOnlyTheRootsMessages)
{
    // The messages element sits one level too deep, under Other, and must not be found there.
    CXmlDocument doc("<ExportedPackageData><Other><PMR70Messages/></Other></ExportedPackageData>");
    ImportedPackageStrings strings;
    EXPECT_FALSE(ReadPackageStrings(doc, strings).ok());
    // The root element is recognised even though the read fails for want of messages, so this flag
    // alone does not mean that there is something to import.
    EXPECT_TRUE(strings.exported);
    EXPECT_TRUE(strings.messages.m_messages.empty());

    auto package = docsPackage();
    CXmlDocument written(WritePackageStrings(*package, *package->m_Languages[1]));
    // The same result object is used again, and the successful read fills in the id, the language
    // and the messages.
    ASSERT_TRUE(ReadPackageStrings(written, strings).ok());
    EXPECT_EQ(strings.packageId, "Docs");
    EXPECT_EQ(strings.messages.m_map.m_name, "German");
    EXPECT_EQ(strings.messages.m_map.m_primary, 7);
    // Stops the test here if the count is wrong, as the next line reads index 1.
    ASSERT_EQ(strings.messages.m_messages.size(), 2u);
    EXPECT_EQ(strings.messages.m_messages[1]->m_text, "Handb\xC3\xBC" "cher");
}

} // namespace
