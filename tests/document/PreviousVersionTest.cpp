/*
 * Checks how a project of an earlier version becomes a current one, and how projects are found
 * again for opening. The conversion tests write real files into a temporary folder, run the copy
 * and compare bytes, so encoding, line endings and an untouched source are seen directly. One test
 * drives the whole command through a scripted Save dialog and reads back the messages it recorded.
 * The recent-file tests check the list both in memory and in its settings profile, since a second
 * list loaded from that profile has to match the first.
 */
#include "DocumentFixture.h"

#include "foundation/files/SettingsProfile.h"
#include "document/CDesignDoc.h"
#include "document/SaveAsCurrentVersion.h"
#include "desktop/projectfiles/core/ProjectFileQuestions.h"
#include "project/shell/ProjectImportManager.h"
#include "project/shell/RecentFileList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

// Holds no line ending, because the copy's ending depends on the old file: the expected texts add
// "\r\n" where a declaration is newly put first, and "\n" where the replaced one was followed by
// "\n".
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

// A file of the test's own folder, as the system names it.
pm::HostPath at(const std::string &path)
{
    return pm::HostPath::fromNative(path);
}

// Answers the Save dialog with a path of the test's choosing.
class SavingInteraction : public pm::RecordingInteraction
{
public:
    pm::HostPath chooseFile(std::string_view caption, const pm::HostPath &startPath,
                            std::string_view, bool forSaving) override
    {
        // The call is recorded before the answer is given, so a cancelled dialog still leaves its
        // caption and start path to check.
        chooseCalls.push_back({std::string(caption), startPath.native(), forSaving});
        return pm::HostPath::fromNative(answer);
    }

    struct Call
    {
        std::string caption;
        std::string startPath;
        bool forSaving;
    };
    // Empty until a test sets it, and an empty path is what the command takes as Cancel.
    std::string answer;
    std::vector<Call> chooseCalls;
};

TEST(PreviousVersion, TheExtensionNamesTheVersion)
{
    const struct
    {
        const char *path;
        const char *version;
        const char *why;
    } cases[] = {
        {"/p/setup.pm7", "Pellmoor 7.0", "version 7"},
        {"/p/setup.PM8", "Pellmoor 8.0", "the extension ignores case"},
        {"/p/setup.pmr", "", "the current version"},
        {"/p.pm7/setup", "", "a dot in a folder is no extension"},
        {"/p/setup.pm7.bak", "", "only the last extension counts"},
        {"/p/pm8", "", "no extension at all"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The name and the two yes/no checks must agree. A row with an empty version expects both
        // checks to be false, so a path of the current version is never taken for an old one.
        EXPECT_EQ(pm::previousVersionName(c.path), c.version);
        EXPECT_EQ(pm::IsVersion7Project(c.path), std::string(c.version) == "Pellmoor 7.0");
        EXPECT_EQ(pm::IsVersion8Project(c.path), std::string(c.version) == "Pellmoor 8.0");
    }
}

// The copy is decoded by what the old file says of itself and always written
// as Windows-1252 under one iso-8859-1 declaration.
TEST(PreviousVersion, TheCopyHasExactlyOneDeclarationAndKeepsEveryCharacter)
{
    // Three characters with three different fates: C3 A9 (é) becomes the single byte E9, E2 82 AC
    // (€) becomes 80, and C4 89 is U+0109, which Windows-1252 lacks, so it is written as the
    // decimal reference &#265;.
    const std::string body = "<PMR7Project><Name>Caf\xC3\xA9 \xE2\x82\xAC \xC4\x89</Name></PMR7Project>";
    const std::string written1252 = "<PMR7Project><Name>Caf\xE9 \x80 &#265;</Name></PMR7Project>";
    // The UTF-16 row passes its length, 18, because the text holds zero bytes and would otherwise
    // end at the first one: 2 bytes of mark plus 8 characters of 2 bytes each. The row whose
    // declaration is already the expected one has 80 for the euro sign, which shows that text
    // declared iso-8859-1 is read as Windows-1252.
    const struct
    {
        const char *why;
        std::string old;
        std::string copy;
    } cases[] = {
        {"no declaration: one is put first", body, kDeclaration + "\r\n" + written1252},
        {"a UTF-8 declaration is replaced, not kept beside the new one",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body + "\n",
         kDeclaration + "\n" + written1252 + "\n"},
        {"a UTF-8 byte-order mark is read, not copied", "\xEF\xBB\xBF" + body,
         kDeclaration + "\r\n" + written1252},
        {"an iso-8859-1 project stays byte for byte",
         kDeclaration + "\r\n<PMR7Project><Name>Caf\xE9 \x80</Name></PMR7Project>\r\n",
         kDeclaration + "\r\n<PMR7Project><Name>Caf\xE9 \x80</Name></PMR7Project>\r\n"},
        {"a declaration in another form and case is replaced",
         "  <?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?>\r\n<A>\xE9</A>",
         kDeclaration + "\r\n<A>\xE9</A>"},
        {"two declarations leave one",
         "<?xml version=\"1.0\"?>\r\n" + kDeclaration + "\r\n<A/>", kDeclaration + "\r\n<A/>"},
        {"UTF-16LE with its mark is decoded",
         std::string("\xFF\xFE<\0A\0>\0\xE9\0<\0/\0A\0>\0", 18), kDeclaration + "\r\n<A>\xE9</A>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // A new folder for each row, so a copy written by an earlier row cannot pass for this
        // one's result.
        TempDir dir;
        writeBytes(dir.file("old.pm7"), c.old);
        const pm::Status copied =
            pm::copyProjectAsCurrentVersion(at(dir.file("old.pm7")), at(dir.file("new.pmr")));
        ASSERT_TRUE(copied.ok()) << copied.message();
        EXPECT_EQ(readBytes(dir.file("new.pmr")), c.copy);
        EXPECT_EQ(readBytes(dir.file("old.pm7")), c.old) << "the old file is only read";
    }
}

TEST(PreviousVersion, ACopyOntoTheOldFileIsRefusedAndTheOldFileStays)
{
    TempDir dir;
    const std::string old = dir.file("old.pm7");
    // One byte over the limit puts the file among the large ones, which are copied without
    // conversion. Opening the target for writing before noticing that it is the source would empty
    // the only copy of the project.
    const std::string content(pm::kLargeProjectFileSize + 1, 'x');
    writeBytes(old, content);
    // The symbolic link has its own path but resolves to the old file. The hard link below
    // resolves to itself, so comparing resolved paths would miss it; only the identity of the file
    // on disk shows that both are one.
    ASSERT_EQ(::symlink(old.c_str(), dir.file("link.pmr").c_str()), 0);
    ASSERT_EQ(::link(old.c_str(), dir.file("hard.pmr").c_str()), 0);
    // The folder must exist, since the system walks through "sub" before ".." leads back out of
    // it.
    fs::create_directory(dir.file("sub"));

    const struct
    {
        std::string target;
        const char *why;
    } cases[] = {
        {old, "the same path"},
        {dir.path() + "/sub/../old.pm7", "the same file by another spelling"},
        {dir.file("link.pmr"), "a link to the old file"},
        {dir.file("hard.pmr"), "another name of the same file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(pm::copyProjectAsCurrentVersion(at(old), at(c.target)).ok());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both very large strings on a
        // failure. The rows share one old file, so it is checked after each of them.
        EXPECT_TRUE(readBytes(old) == content);
    }
}

TEST(PreviousVersion, ALargeProjectIsCopiedUnchangedAndOverAnOlderCopy)
{
    TempDir dir;
    // A smaller file with this UTF-8 declaration would get the iso-8859-1 one instead. Finding it
    // unchanged in the copy therefore proves that the large file was not converted.
    std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A>";
    content.resize(pm::kLargeProjectFileSize + 1, ' ');
    writeBytes(dir.file("big.pm8"), content);
    writeBytes(dir.file("big.pmr"), "an older copy");
    // Guards the premise of the test: if the file did not count as large, the comparisons below
    // would be about the converting path.
    ASSERT_TRUE(pm::isLargeProjectFile(at(dir.file("big.pm8"))));

    ASSERT_TRUE(
        pm::copyProjectAsCurrentVersion(at(dir.file("big.pm8")), at(dir.file("big.pmr"))).ok());
    EXPECT_TRUE(readBytes(dir.file("big.pmr")) == content);
    EXPECT_TRUE(readBytes(dir.file("big.pm8")) == content);
}

TEST(PreviousVersion, AFailedWriteKeepsThePreviousCopy)
{
    TempDir dir;
    // This character stands in text, where a numeric reference can replace it. The conversion
    // itself can succeed, which leaves the unwritable target as the cause of the failure.
    writeBytes(dir.file("old.pm7"), "<A>\xC4\x89</A>");
    writeBytes(dir.file("file"), "a file, not a folder");
    // A folder below a regular file cannot be written, also by root.
    EXPECT_FALSE(
        pm::copyProjectAsCurrentVersion(at(dir.file("old.pm7")), at(dir.file("file/new.pmr"))).ok());
    // A character Windows-1252 lacks cannot stand in an element name: refused,
    // and the copy already there stays.
    writeBytes(dir.file("old.pm7"), "<A\xC4\x89/>");
    // Known content in the target shows whether a refused conversion had already truncated or
    // replaced it.
    writeBytes(dir.file("new.pmr"), "previous");
    EXPECT_FALSE(pm::copyProjectAsCurrentVersion(at(dir.file("old.pm7")), at(dir.file("new.pmr"))).ok());
    EXPECT_EQ(readBytes(dir.file("new.pmr")), "previous");
    EXPECT_FALSE(
        pm::copyProjectAsCurrentVersion(at(dir.file("missing.pm7")), at(dir.file("new.pmr"))).ok());
}

TEST(PreviousVersion, TheCopyGoesIntoAFolderWhoseNameHoldsABackslash)
{
    TempDir dir;
    // On this system a backslash is an ordinary character in a name, so this is one folder and not
    // "b" inside "a". Treating it as a separator anywhere on the way would make the copy miss the
    // folder.
    fs::create_directory(dir.file("a\\b"));
    writeBytes(dir.file("a\\b/old.pm7"), "<A/>");
    const pm::Status copied =
        pm::copyProjectAsCurrentVersion(at(dir.file("a\\b/old.pm7")), at(dir.file("a\\b/new.pmr")));
    ASSERT_TRUE(copied.ok()) << copied.message();
    EXPECT_EQ(readBytes(dir.file("a\\b/new.pmr")), kDeclaration + "\r\n<A/>");
}

TEST(PreviousVersion, TheCommandAsksForTheNameAndReportsFailures)
{
    pm::test::DocumentFixture f;
    auto doc = f.makeDocument();
    SavingInteraction ui;
    // The command is not handed the interaction and reaches it through this scope. Declaring ui
    // first means it is destroyed after the scope that refers to it.
    pm::ScopedUserInteraction scope(ui);
    fs::create_directory(f.file("projects"));
    const std::string old = f.file("projects/Setup.pm7");
    writeBytes(old, "<A/>");
    // A leftover value, so that the check after Cancel proves the command clears the path and does
    // not merely leave it alone.
    pm::HostPath newPath = pm::HostPath::fromNative("stale");

    // Cancel in the Save dialog: nothing copied, nothing said.
    EXPECT_FALSE(pm::SaveAsCurrentVersion(pm::HostPath::fromNative(old), newPath, doc.get()));
    EXPECT_EQ(newPath.native(), "");
    ASSERT_EQ(ui.chooseCalls.size(), 1u);
    // The dialog starts from the old path without its extension, so accepting the proposed name
    // does not point back at the old file.
    EXPECT_EQ(ui.chooseCalls[0].startPath, f.file("projects/Setup"));
    EXPECT_TRUE(ui.chooseCalls[0].forSaving);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc->m_LuaCheckPending, 0);

    // A name without extension gets the project extension; the scripts are
    // checked once the copy is open.
    ui.answer = f.file("projects/Converted");
    EXPECT_TRUE(pm::SaveAsCurrentVersion(pm::HostPath::fromNative(old), newPath, doc.get()));
    EXPECT_EQ(newPath.native(), f.file("projects/Converted.pmr"));
    EXPECT_EQ(readBytes(newPath.native()), kDeclaration + "\r\n<A/>");
    EXPECT_EQ(doc->m_LuaCheckPending, 1);
    EXPECT_TRUE(ui.messages.empty());

    // The old file chosen as the target: refused with the error.
    ui.answer = old;
    // The chosen name already has an extension, so none is added. With ".pmr" appended the target
    // would be a new file and the copy would succeed instead of being refused.
    EXPECT_FALSE(pm::SaveAsCurrentVersion(pm::HostPath::fromNative(old), newPath, doc.get()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].icon, pm::MessageIcon::Error);
    EXPECT_EQ(readBytes(old), "<A/>");

    // No old path at all.
    EXPECT_FALSE(pm::SaveAsCurrentVersion(pm::HostPath(), newPath, doc.get()));
    // Messages pile up over the whole test, so the expected sizes are running totals: one after
    // the refusal, two here, three after the large file.
    EXPECT_EQ(ui.messages.size(), 2u);

    // A large file is announced before it is copied.
    writeBytes(old, std::string(pm::kLargeProjectFileSize + 1, ' '));
    ui.answer = f.file("projects/Large.pmr");
    // The command also has to work without a document, in which case there is nowhere to note the
    // pending script check.
    EXPECT_TRUE(pm::SaveAsCurrentVersion(pm::HostPath::fromNative(old), newPath, nullptr));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text, "Please be patient. The project file being imported is very large.");
    EXPECT_EQ(ui.messages[2].caption, "Warning");
}

TEST(RecentFiles, TheListKeepsSixteenNewestFirstWithoutDoubles)
{
    pm::IniSettingsProfile profile;
    pm::RecentFileList list(profile);
    // Eighteen additions leave 18 down to 3, as 1 and 2 fall off the end. Adding 10 again only
    // moves it: 10, then 18 to 11, then 9 to 3, which is still sixteen entries with 3 at index 15.
    for (int i = 1; i <= 18; ++i)
        list.Add("/p/" + std::to_string(i) + ".pmr");
    list.Add("/p/10.pmr");
    ASSERT_EQ(list.GetCount(), pm::RecentFileList::kSize);
    EXPECT_EQ(list.Get(0), "/p/10.pmr");
    EXPECT_EQ(list.Get(1), "/p/18.pmr");
    EXPECT_EQ(list.Get(15), "/p/3.pmr") << "moving a listed path drops nothing";
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), "/p/10.pmr");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File16"), "/p/3.pmr");

    // Removing from the middle moves the rest up and leaves no old last entry.
    EXPECT_TRUE(list.Remove(0));
    // Fifteen entries remain after the first removal, so index 15 is now out of range and nothing
    // is removed.
    EXPECT_FALSE(list.Remove(15));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), "/p/18.pmr");
    // The freed entry must be blanked in the profile. Otherwise the path that moved up to File15
    // would still stand in File16 and be loaded twice.
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File16"), "");

    pm::RecentFileList again(profile);
    again.Load();
    EXPECT_EQ(again.Paths(), list.Paths());
}

TEST(RecentFiles, TheStartUpListShowsExistingFilesUpToTheFirstEmptyEntry)
{
    TempDir dir;
    writeBytes(dir.file("a.pmr"), "");
    writeBytes(dir.file("c.pmr"), "");
    writeBytes(dir.file("e.pmr"), "");
    pm::IniSettingsProfile profile;
    profile.WriteProfileString("Recent File List", "File1", dir.file("a.pmr"));
    profile.WriteProfileString("Recent File List", "File2", dir.file("deleted.pmr"));
    profile.WriteProfileString("Recent File List", "File3", dir.file("c.pmr"));
    // File4 is left unwritten on purpose. The missing file in File2 is merely skipped, but the gap
    // at File4 ends the reading, so File5 is not listed although its file exists.
    profile.WriteProfileString("Recent File List", "File5", dir.file("e.pmr"));
    EXPECT_EQ(pm::RecentFileList::ExistingFiles(profile),
              (std::vector<std::string>{dir.file("a.pmr"), dir.file("c.pmr")}));
}

// A project the list named through the author's links gives way to the path
// of its file when that path is added: the list holds each file once. An
// entry that reaches nothing, another file, or the earlier version's project
// beside its converted copy stays where it was.
TEST(RecentFiles, AnEntryThatLeadsToTheAddedFileGivesWay)
{
    TempDir dir;
    fs::create_directories(dir.file("projects/app"));
    const std::string project = dir.file("projects/app/App.pmr");
    writeBytes(project, "");
    // An existing file in the same linked folder that differs only in its extension. It shows that
    // entries are matched by the file they reach, not by folder or base name.
    writeBytes(dir.file("projects/app/App.pm7"), "");
    writeBytes(dir.file("other.pmr"), "");
    // The link targets are relative, and the system resolves them from the folder that holds the
    // link, so they lead into this temporary folder.
    fs::create_directory_symlink("projects/app", dir.file("work"));
    fs::create_symlink("projects/app/App.pmr", dir.file("Linked.pmr"));
    const struct
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
        const char *why;
    } rows[] = {
        {{dir.file("other.pmr"), dir.file("work/App.pmr")},
         {project, dir.file("other.pmr")},
         "named through a linked folder on its way"},
        {{dir.file("Linked.pmr"), dir.file("other.pmr")},
         {project, dir.file("other.pmr")},
         "named through a link at its own name"},
        {{dir.file("work/App.pmr"), dir.file("Linked.pmr"), project},
         {project},
         "every name of the file at once, the path itself among them"},
        {{dir.file("gone.pmr"), dir.file("work/gone.pmr"), dir.file("work/App.pm7")},
         {project, dir.file("gone.pmr"), dir.file("work/gone.pmr"), dir.file("work/App.pm7")},
         "missing files and the earlier version's project stay"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::IniSettingsProfile profile;
        // The entries are written straight into the profile because Add would already drop the
        // second name of a file, and the row with three names of one file could not be built that
        // way.
        for (std::size_t i = 0; i < row.before.size(); ++i)
            profile.WriteProfileString("Recent File List", "File" + std::to_string(i + 1),
                                       row.before[i]);
        pm::RecentFileList list(profile);
        list.Load();
        EXPECT_TRUE(list.Add(project));
        EXPECT_EQ(list.Paths(), row.after);
        pm::RecentFileList again(profile);
        again.Load();
        // In the row that shrinks from three entries to one, File2 and File3 must be cleared in
        // the profile too, or the dropped names would return with the next Load.
        EXPECT_EQ(again.Paths(), row.after) << "as the profile keeps it";
        // The result tells whether the list changed: the path is already first here and nothing
        // else leads to its file, so there is nothing to do.
        EXPECT_FALSE(list.Add(project)) << "added again, the list stays";
    }
}

TEST(OpenFilter, OffersWhatOpensAndNothingElse)
{
    CProjectImportManager importers;
    const std::string filter = importers.GetOpenFilter();
    // The text alternates descriptions and patterns separated by "|", and a doubled "|" ends it.
    // The order is part of the check, with the current version's projects first.
    EXPECT_EQ(filter, "Project Files (*.pmr)|*.pmr|Pellmoor 8.0 Projects (*.pm8)|*.pm8|"
                      "Pellmoor 7.0 Projects (*.pm7)|*.pm7|All Files (*.*)|*.*||");
    EXPECT_FALSE(importers.HasImporterFor("/p/x.pm6"));
}

} // namespace
