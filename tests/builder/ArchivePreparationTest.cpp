/*
 * Exercises the steps that get a project's files ready for the setup archive: ordering, verifying,
 * expanding folder references, warning of shared destinations, adding up package sizes, computing
 * CRCs and handing paths to the writer. Most tests fill a RecordingBuilder's own project or a
 * loose file list, call one step, and compare the return code, the changed entries and the
 * recorded text. Real files, links and times in a temporary folder supply what the steps read from
 * disk. The last test chains the steps in order, since the sizes rest on verification and the
 * writer works on the ordered list.
 */
#include "tests/builder/SingleSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"
#include "platform/HostFile.h"
#include "tests/support/RecordingBuilder.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CMainWindowSettings.h"
#include "tests/builder/LzmaTestData.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

using pm::test::RecordingBuilder;

// Makes a list entry with just the fields given here; flags such as m_Compress, the destination
// and the condition are set by the caller. The short name is derived from the full one, so the two
// agree.
std::unique_ptr<CSetupFileData> entry(const std::string &name, std::int32_t order = 1000,
                                      std::uint64_t size = 0,
                                      std::vector<std::string> packages = {})
{
    auto e = std::make_unique<CSetupFileData>();
    e->m_FullName = name;
    e->m_FileName = pm::test::fileNameOf(e->m_FullName);
    e->m_InstallOrder = order;
    e->m_Size = size;
    e->m_Packages = std::move(packages);
    return e;
}

// Reduces a list to its full names in list order, so that order and content can be checked in one
// comparison.
std::vector<std::string> names(const CSetupFileDataList &list)
{
    std::vector<std::string> result;
    for (const auto &e : list)
        result.push_back(e->m_FullName);
    return result;
}

TEST(ArchivePreparation, FilesAreOrderedStablyByInstallOrder)
{
    struct Row
    {
        const char *why;
        std::vector<std::pair<std::string, int>> given;
        std::vector<std::string> expected;
    };
    // The smallest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int, so negating it would not give an int constant. Together with 2147483647 it covers both
    // ends of the range, where comparing by subtraction would overflow.
    const Row rows[] = {
        {"equal orders keep their list order",
         {{"A", 5}, {"1", 1}, {"B", 5}, {"3", 3}},
         {"1", "3", "A", "B"}},
        {"the default order keeps the list as it is",
         {{"c", 1000}, {"a", 1000}, {"b", 1000}},
         {"c", "a", "b"}},
        {"a negative order comes before 0",
         {{"zero", 0}, {"minus", -7}, {"big", 2147483647}, {"min", -2147483647 - 1}},
         {"min", "minus", "zero", "big"}},
    };
    for (const Row &row : rows) {
        // A new builder for each row, as the check below expects exactly one recorded line.
        RecordingBuilder builder;
        CSetupFileDataList list;
        for (const auto &[name, order] : row.given)
            list.push_back(entry(name, order));
        EXPECT_EQ(pm::OrderFileList(builder, list), 0) << row.why;
        EXPECT_EQ(names(list), row.expected) << row.why;
        EXPECT_EQ(builder.lines, std::vector<std::string>{"Ordering file list..."}) << row.why;
    }

    RecordingBuilder quiet;
    CSetupFileDataList empty;
    EXPECT_EQ(pm::OrderFileList(quiet, empty), 0);
    EXPECT_TRUE(quiet.lines.empty()) << "an empty list writes no line";

    RecordingBuilder stopped;
    // Cancels at the first chance the step gives. The list is then incomplete: of "first" with
    // order 3 and "second" with order 1 only "first" is left, so a caller has to stop on the 1000
    // and must not go on with the list.
    stopped.cancelAfterPumps = 0;
    CSetupFileDataList list;
    list.push_back(entry("first", 3));
    list.push_back(entry("second", 1));
    EXPECT_EQ(pm::OrderFileList(stopped, list), 1000);
    EXPECT_EQ(names(list), std::vector<std::string>{"first"});
    EXPECT_EQ(stopped.lines.back(), "Error 1000: Build cancelled by user");
}

TEST(ArchivePreparation, EveryMissingFileIsListedAndFailsTheBuild)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("here.txt"), "12345");
    // An empty file is there to show that size 0 does not count as missing.
    pm::test::writeBytes(dir.file("also.txt"), "");
    struct Row
    {
        bool archive;
        int code;
        const char *heading;
    };
    // The flag chooses the heading and the error code, 2051 for archive files and 2052 for
    // external ones; the same code is returned and printed in each line.
    for (const Row &row : {Row{true, 2051, "Verifying archive files..."},
                           Row{false, 2052, "Verifying external files..."}}) {
        RecordingBuilder builder;
        CSetupFileDataList list;
        // Missing and present files alternate, so the check has to go on after the first failure
        // to report all three.
        for (const char *name : {"gone1", "here.txt", "gone2", "also.txt", "gone3"})
            list.push_back(entry(dir.file(name)));
        EXPECT_EQ(pm::VerifyFiles(builder.Context(), builder, list, row.archive), row.code);
        const std::string code = std::to_string(row.code);
        const std::vector<std::string> expected = {
            row.heading,
            "Error " + code + ": File missing: " + dir.file("gone1"),
            "Error " + code + ": File missing: " + dir.file("gone2"),
            "Error " + code + ": File missing: " + dir.file("gone3"),
        };
        EXPECT_EQ(builder.lines, expected);
        std::vector<int> missing;
        for (const auto &e : list)
            missing.push_back(e->m_Missing);
        // The flag is set for each entry in list order, which lets a caller find the missing files
        // without reading the messages.
        EXPECT_EQ(missing, (std::vector<int>{1, 0, 1, 0, 1}));
        // The entry was made with size 0, so the 5 can only come from the bytes "12345" on disk.
        EXPECT_EQ(list[1]->m_Size, 5u) << "the entry is refreshed from its file";
    }
}

// A project may come with symbolic links in its folder (an archive keeps
// them). A source below the project's folder that a link takes out of it is
// packed all the same, and the build says which link and where it leads,
// once for each link; a path the author wrote outside the folder is no link.
TEST(ArchivePreparation, ASourceReachedThroughALinkThatLeadsOutOfTheProjectIsTold)
{
    namespace fs = std::filesystem;
    pm::test::TempDir dir;
    // The project folder is a subfolder of the temporary one, which leaves room beside it for
    // targets that lie outside the project.
    const std::string project = dir.file("proj");
    const std::string elsewhere = dir.file("elsewhere");
    fs::create_directories(project + "/files");
    fs::create_directories(elsewhere);
    pm::test::writeBytes(dir.file("secret.txt"), "secret");
    pm::test::writeBytes(elsewhere + "/a.txt", "a");
    pm::test::writeBytes(elsewhere + "/b.txt", "b");
    pm::test::writeBytes(project + "/real.txt", "real");
    pm::test::writeBytes(project + "/files/one.txt", "one");
    pm::test::writeBytes(project + "/files/two.txt", "two");
    // A relative target is resolved from the folder that holds the link: from proj/files,
    // "../../secret.txt" climbs past proj to the secret.txt beside it, while "../real.txt" below
    // stops inside proj.
    fs::create_symlink("../../secret.txt", project + "/files/readme.txt");
    fs::create_symlink("../real.txt", project + "/files/inside.txt");
    fs::create_symlink(elsewhere, project + "/shared");
    fs::create_symlink(".", project + "/self");
    // A chain of two links: again.txt leads to files/readme.txt, which leads out to secret.txt.
    // The warning names again.txt, the link met first, but the final target.
    fs::create_symlink("files/readme.txt", project + "/again.txt");

    const std::string out = "Warning 7503: Link leads outside the project's folder: ";
    struct Row
    {
        const char *why;
        std::vector<std::string> files;
        std::vector<std::string> told;
        // When false, the builder gets no project path, and without a project folder nothing can
        // be said to lie outside it.
        bool saved = true;
    };
    // The row with four files shows that the answer for one file does not stand for its whole
    // folder: inside.txt comes first and is fine, readme.txt comes last and is told. For a linked
    // folder it is the other way round, as a.txt and b.txt share the one link "shared" and give
    // one warning.
    const Row rows[] = {
        {"a link in the project's folder to a file outside it",
         {project + "/files/readme.txt"},
         {out + project + "/files/readme.txt -> " + dir.file("secret.txt")}},
        {"a link to a file inside it", {project + "/files/inside.txt"}, {}},
        {"files of one folder, the last of them a link out and the first a link inside",
         {project + "/files/inside.txt", project + "/files/one.txt", project + "/files/two.txt",
          project + "/files/readme.txt"},
         {out + project + "/files/readme.txt -> " + dir.file("secret.txt")}},
        {"a link to a folder outside: once, whatever it holds",
         {project + "/shared/a.txt", project + "/shared/b.txt"},
         {out + project + "/shared -> " + elsewhere}},
        {"a link to the project's folder itself", {project + "/self/real.txt"}, {}},
        {"a link to a link that leads out: the first on the way",
         {project + "/again.txt"},
         {out + project + "/again.txt -> " + dir.file("secret.txt")}},
        {"a path written outside the project's folder is no link",
         {dir.file("secret.txt"), elsewhere + "/a.txt"}, {}},
        {"a project never saved has no folder to compare with",
         {project + "/files/readme.txt"}, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Archive and external files are treated alike here, and a warning leaves the result at 0,
        // so the build goes on.
        for (const bool archive : {true, false}) {
            RecordingBuilder builder;
            if (row.saved)
                builder.Context().environment.projectPath =
                    pm::HostPath::fromNative(project + "/app.pmr");
            CSetupFileDataList list;
            for (const std::string &file : row.files)
                list.push_back(entry(file));
            EXPECT_EQ(pm::VerifyFiles(builder.Context(), builder, list, archive), 0);
            // messages() leaves out the progress heading that lines holds, so a row without a
            // warning expects an empty list.
            EXPECT_EQ(builder.messages(), row.told);
            // Each entry takes the size of the file its path leads to, a
            // link's of the file it leads to.
            for (const auto &e : list)
                EXPECT_EQ(e->m_Size, fs::file_size(e->m_FullName)) << e->m_FullName;
        }
    }
}

// A missing file is named as this machine names it: an external file the
// project names relative to its folder, in Windows form, by its host path. A
// file that is a link that leads nowhere (to nothing, round a loop, through
// a file) says so with the reason, and so does a folder reference whose
// folder is such a link, as a link a reference's scan passes over does.
TEST(ArchivePreparation, AMissingFileIsNamedInHostFormWithTheReasonALinkGives)
{
    namespace fs = std::filesystem;
    pm::test::TempDir dir;
    const std::string project = dir.file("proj");
    // T exists but has no "files" folder in it, so the path in the first row fails below an
    // existing folder.
    fs::create_directories(project + "/T");
    pm::test::writeBytes(project + "/plain.txt", "plain");
    // Each link fails with its own error: "dead" points to nothing (ENOENT), loop1 and loop2 point
    // to each other (ELOOP), and "through" tries to pass through the regular file plain.txt
    // (ENOTDIR).
    fs::create_symlink("nothing", project + "/dead");
    fs::create_symlink("loop2", project + "/loop1");
    fs::create_symlink("loop1", project + "/loop2");
    fs::create_symlink("plain.txt/sub", project + "/through");
    const std::string nowhere = " (link leads nowhere: ";
    struct Row
    {
        const char *why;
        bool archive;
        bool reference;
        std::string name; // as the project holds it
        std::string told;
    };
    // The reason is built with errorText from the error number, so the rows do not depend on the
    // system's wording. Only links get "link leads nowhere": plain.txt/sub has the bare reason in
    // brackets, and a folder that simply is not there has none.
    const Row rows[] = {
        {"an external file below the project's folder", false, false, "T\\files\\gone.txt",
         "Error 2052: File missing: " + project + "/T/files/gone.txt"},
        {"an archive file that is a dead link", true, false, project + "/dead",
         "Error 2051: File missing: " + project + "/dead" + nowhere + pm::errorText(ENOENT) + ")"},
        {"a referenced folder that is a dead link", true, true, project + "/dead",
         "Error 2051: File missing: " + project + "/dead/*.*" + nowhere + pm::errorText(ENOENT) +
             ")"},
        {"a referenced folder round a loop of links", true, true, project + "/loop1",
         "Error 2051: File missing: " + project + "/loop1/*.*" + nowhere + pm::errorText(ELOOP) +
             ")"},
        {"an external referenced folder, a link through a file", false, true, "through",
         "Error 2052: File missing: " + project + "/through/*.*" + nowhere +
             pm::errorText(ENOTDIR) + ")"},
        {"a referenced folder below a file", true, true, project + "/plain.txt/sub",
         "Error 2051: File missing: " + project + "/plain.txt/sub/*.* (" +
             pm::errorText(ENOTDIR) + ")"},
        {"a referenced folder that is not there", true, true, project + "/none",
         "Error 2051: File missing: " + project + "/none/*.*"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        RecordingBuilder builder;
        builder.Context().environment.projectPath = pm::HostPath::fromNative(project + "/app.pmr");
        // Built from the project path, so that has to be set first. Names such as "through" or
        // "T\\files\\gone.txt" are relative and are found from the project's folder.
        builder.Context().sourcePaths =
            pm::buildSourcePaths(builder.Context().environment.projectPath, {});
        CSetupFileDataList list;
        auto e = std::make_unique<CSetupFileData>();
        if (row.reference) {
            e->m_FldRef = 1;
            e->m_Source = row.name;
            e->m_FileName = "*.*";
            e->m_FullName = row.name + "\\*.*";
        } else {
            e->m_FullName = row.name;
            e->m_FileName = pm::test::fileNameOf(row.name);
        }
        list.push_back(std::move(e));
        EXPECT_EQ(pm::VerifyFiles(builder.Context(), builder, list, row.archive),
                  row.archive ? 2051 : 2052);
        // Comparing with a list of one also proves that a missing file is told once, and not a
        // second time for its link.
        EXPECT_EQ(builder.messages(), std::vector<std::string>{row.told});
    }
}

// Two files installed to one name (case ignored, as Windows does) are told,
// naming both and where they go: the one installed later replaces the other.
// The same file named twice is one file; files installed under different
// conditions may be meant for different machines.
TEST(ArchivePreparation, TwoFilesInstalledToOneDestinationAreTold)
{
    // One file to install: source is its path on this machine, dest the folder on the target. An
    // external file goes into the other list and also gets a data path.
    struct File
    {
        std::string source;
        std::string dest;
        bool external = false;
        std::string condition = {};
    };
    struct Row
    {
        const char *why;
        std::vector<File> files;
        std::vector<std::string> told;
    };
    // Builds the expected warning. The files appear in list order, and the target is spelt from
    // the later one: "D" with "x" and then "d" with "X" gives "d\\X".
    const auto told = [](const std::string &first, const std::string &second,
                         const std::string &target) {
        return "Warning 7504: File Destination Shared - Two files of the file list install to the "
               "same destination: \"" +
               first + "\" and \"" + second + "\" -> \"" + target + "\"";
    };
    // Destinations are compared in a folded form but printed nearly as written. Folding ignores
    // letter case and the kind of separator, resolves "." and "..", and drops one final dot of a
    // folder: "Sub." equals "Sub", but "Tools.." becomes "Tools." and stays apart from "Tools". A
    // folder's final space is kept. A file's own final dots and spaces go, so "same.txt. " equals
    // "same.txt". Names between percent signs keep their case, so %AppFolder% and %APPFOLDER%
    // differ.
    const Row rows[] = {
        {"two folders' files",
         {{"/p/a/same.txt", "%AppFolder%"}, {"/p/b/same.txt", "%AppFolder%"}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\same.txt")}},
        {"letter case and separators aside",
         {{"/p/a/Same.TXT", "%AppFolder%\\Sub\\"}, {"/p/b/same.txt", "%AppFolder%/sub"}},
         {told("/p/a/Same.TXT", "/p/b/same.txt", "%AppFolder%\\sub\\same.txt")}},
        {"a folder's final dot",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%AppFolder%\\Sub."}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\Sub.\\same.txt")}},
        {"a folder's final space, which a path through it keeps",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%AppFolder%\\Sub "}}, {}},
        {"a folder's two final dots, of which a path through it loses one",
         {{"/p/a/same.txt", "%AppFolder%\\Tools"}, {"/p/b/same.txt", "%AppFolder%\\Tools.."}},
         {}},
        {"a \".\" in the path",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%AppFolder%\\.\\Sub"}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\.\\Sub\\same.txt")}},
        {"a \"..\" in the path",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%AppFolder%\\x\\..\\Sub"}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\x\\..\\Sub\\same.txt")}},
        {"a doubled separator",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%AppFolder%\\\\Sub"}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\\\Sub\\same.txt")}},
        {"a file's own final dot and space",
         {{"/p/a/same.txt", "D"}, {"/p/b/same.txt. ", "D"}},
         {told("/p/a/same.txt", "/p/b/same.txt. ", "D\\same.txt. ")}},
        {"a variable's name in other letters is another variable",
         {{"/p/a/same.txt", "%AppFolder%\\Sub"}, {"/p/b/same.txt", "%APPFOLDER%\\Sub"}}, {}},
        {"an archive file and an external file",
         {{"/p/a/same.txt", "%AppFolder%"}, {"/p/b/same.txt", "%AppFolder%", true}},
         {told("/p/a/same.txt", "/p/b/same.txt", "%AppFolder%\\same.txt")}},
        {"three files, each told with the first",
         {{"/p/a/x", "D"}, {"/p/b/x", "D"}, {"/p/c/X", "d"}},
         {told("/p/a/x", "/p/b/x", "D\\x"), told("/p/a/x", "/p/c/X", "d\\X")}},
        {"other files between the two",
         {{"/p/a/x", "D"}, {"/p/b/y", "D"}, {"/p/c/x", "E"}, {"/p/d/X", "D\\"}},
         {told("/p/a/x", "/p/d/X", "D\\X")}},
        {"the same file twice", {{"/p/a/same.txt", "D"}, {"/p/a/same.txt", "D\\"}}, {}},
        {"two files whose paths here differ only in case",
         {{"/n/data.txt", "D"}, {"/n/DATA.TXT", "D"}},
         {told("/n/data.txt", "/n/DATA.TXT", "D\\DATA.TXT")}},
        {"different destinations", {{"/p/a/same.txt", "D"}, {"/p/b/same.txt", "E"}}, {}},
        {"different conditions",
         {{"/p/a/same.txt", "D", false, "x64"}, {"/p/b/same.txt", "D", false, "x86"}}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        RecordingBuilder builder;
        for (const File &file : row.files) {
            auto e = entry(file.source);
            e->m_Dest = file.dest;
            e->m_RTCond = file.condition;
            e->m_DataPath = file.external ? file.source : std::string();
            (file.external ? builder.Context().project.m_ExternalFiles
                           : builder.Context().project.m_ArchiveFiles)
                .push_back(std::move(e));
        }
        // Reads both lists of the project, which is why an archive file and an external file can
        // be told as a pair.
        pm::TellSharedDestinations(builder.Context(), builder);
        EXPECT_EQ(builder.messages(), row.told);
    }

    // Files a folder reference adds are among them.
    pm::test::TempDir dir;
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    pm::test::writeBytes(dir.file("a/same.txt"), "a");
    pm::test::writeBytes(dir.file("b/same.txt"), "b");
    RecordingBuilder builder;
    // The entry made by hand comes first in the list, so it is the first file named in the
    // expected warning.
    auto byHand = entry(dir.file("a/same.txt"));
    byHand->m_Dest = "%AppFolder%";
    builder.Context().project.m_ArchiveFiles.push_back(std::move(byHand));
    auto reference = std::make_unique<CSetupFileData>();
    // This entry stands for the whole folder b; same.txt is not in the list until the reference
    // has been expanded.
    reference->m_FldRef = 1;
    reference->m_Source = dir.file("b");
    reference->m_FileName = "*.*";
    reference->m_Dest = "%AppFolder%";
    builder.Context().project.m_ArchiveFiles.push_back(std::move(reference));
    // TellSharedDestinations is not called here: the warning comes out of the expansion itself,
    // after the files of the folder have been added.
    EXPECT_EQ(pm::ExpandFolderReferences(builder.Context(), builder), 0);
    EXPECT_EQ(builder.messages(), (std::vector<std::string>{told(dir.file("a/same.txt"),
                                                                 dir.file("b/same.txt"),
                                                                 "%AppFolder%\\same.txt")}));

    // One source is one file however its path is spelt: what the paths
    // reach on this machine is compared, not their text. Two files are two.
    std::filesystem::create_directories(dir.file("files"));
    pm::test::writeBytes(dir.file("files/x"), "x");
    pm::test::writeBytes(dir.file("files/y"), "y");
    // The alias leads to the folder files, so alias/x and files/x are one file. The link a/x is
    // the opposite case: it has the same name but leads to files/y, which is another file.
    std::filesystem::create_directory_symlink(dir.file("files"), dir.file("alias"));
    std::filesystem::create_symlink(dir.file("files/y"), dir.file("a/x"));
    const struct
    {
        const char *why;
        std::string second;
        std::vector<std::string> told;
    } spellings[] = {
        {"\".\" in the path", dir.file("files/./x"), {}},
        {"a doubled separator", dir.file("files//x"), {}},
        {"\"..\" in the path", dir.file("files/../files/x"), {}},
        {"through the author's own link to its folder", dir.file("alias/x"), {}},
        {"another file of its name",
         dir.file("b/x"),
         {told(dir.file("files/x"), dir.file("b/x"), "%AppFolder%\\x")}},
        {"a link to another file",
         dir.file("a/x"),
         {told(dir.file("files/x"), dir.file("a/x"), "%AppFolder%\\x")}},
    };
    // It holds the same byte as files/x, so equal contents do not make two files one source.
    pm::test::writeBytes(dir.file("b/x"), "x");
    for (const auto &row : spellings) {
        SCOPED_TRACE(row.why);
        RecordingBuilder spelt;
        // Both entries go to %AppFolder% under the name x, so the destinations clash in each row
        // and only the identity of the sources decides whether a warning follows.
        for (const std::string &source : {dir.file("files/x"), row.second}) {
            auto e = entry(source);
            e->m_Dest = "%AppFolder%";
            spelt.Context().project.m_ArchiveFiles.push_back(std::move(e));
        }
        pm::TellSharedDestinations(spelt.Context(), spelt);
        EXPECT_EQ(spelt.messages(), row.told);
    }
}

// One place on the installing machine taken by two things is told as two
// files at one destination are: a file at the uninstaller's own program or
// configuration file or a log, two shortcuts of one name (as Windows folds
// it, with its ".lnk") in one folder, a file's shortcut named as the
// uninstall shortcut in the application's Start Menu folder, a file at a
// shortcut's place, the uninstaller's own files at one place.
TEST(ArchivePreparation, OnePlaceTakenByTwoThingsIsTold)
{
    struct Row
    {
        const char *why;
        // Fills the project for one row. It runs after the uninstaller's default places have been
        // set, so a row may replace them.
        std::function<void(pm::ProjectContent &)> add;
        std::vector<std::string> told;
    };
    const std::string shared = "Warning 7504: File Destination Shared - ";
    // Adds an archive file and returns the entry now owned by the list. The reference stays good
    // when more files are added, because the list holds pointers and the entry itself does not
    // move.
    const auto file = [](pm::ProjectContent &project, const std::string &source,
                         const std::string &dest) -> CSetupFileData & {
        auto e = entry(source);
        e->m_Dest = dest;
        project.m_ArchiveFiles.push_back(std::move(e));
        return *project.m_ArchiveFiles.back();
    };
    // Adds a file with a shortcut name but no place for the shortcut; the caller sets a flag such
    // as m_SCDesk or m_SCCust to choose one.
    const auto shortcut = [&](pm::ProjectContent &project, const std::string &source,
                              const std::string &name) -> CSetupFileData & {
        CSetupFileData &e = file(project, source, "%AppFolder%");
        e.m_SCDesc = name;
        return e;
    };
    const Row rows[] = {
        {"a file at the uninstaller's program",
         [&](pm::ProjectContent &p) { file(p, "/p/uninstall.exe", "%AppFolder%"); },
         {shared + "A file of the file list and the uninstaller's program install to the same "
                   "destination: \"/p/uninstall.exe\" -> \"%AppFolder%\\uninstall.exe\""}},
        {"a file at the uninstaller's configuration file, in other letters",
         [&](pm::ProjectContent &p) { file(p, "/p/Uninstall.XML", "%AppFolder%\\uninstall."); },
         {shared + "A file of the file list and the uninstaller's configuration file install to "
                   "the same destination: \"/p/Uninstall.XML\" -> "
                   "\"%AppFolder%\\uninstall.\\Uninstall.XML\""}},
        {"no uninstaller, nothing of its to take",
         [&](pm::ProjectContent &p) {
             // The same file as in the first row, so this switch alone makes the warning go away.
             p.m_UninstallData.m_CreateUninstall = 0;
             file(p, "/p/uninstall.exe", "%AppFolder%");
         },
         {}},
        {"two shortcuts on the desktop",
         [&](pm::ProjectContent &p) {
             // The files themselves install as a.exe and b.exe and do not clash; only the shortcut
             // names do, with letter case ignored.
             shortcut(p, "/p/a.exe", "My App").m_SCDesk = 1;
             shortcut(p, "/p/b.exe", "MY APP").m_SCDesk = 1;
         },
         {shared + "Two shortcuts of the file list take the same name in one folder: "
                   "\"/p/a.exe\" and \"/p/b.exe\" -> \"MY APP\" (Desktop)"}},
        {"two shortcuts in one custom folder, spelt twice",
         [&](pm::ProjectContent &p) {
             CSetupFileData &a = shortcut(p, "/p/a.exe", "My App");
             a.m_SCCust = 1;
             a.m_CustSCPath = "%AppFolder%\\Links";
             CSetupFileData &b = shortcut(p, "/p/b.exe", "my app");
             b.m_SCCust = 1;
             // Differs from "Links" in case, by a final dot and by a closing separator, and still
             // counts as the same folder. The message keeps this later spelling.
             b.m_CustSCPath = "%AppFolder%\\links.\\";
         },
         {shared + "Two shortcuts of the file list take the same name in one folder: "
                   "\"/p/a.exe\" and \"/p/b.exe\" -> \"my app\" (%AppFolder%\\links.\\)"}},
        {"a shortcut's name with a final dot or space is another file with \".lnk\"",
         [&](pm::ProjectContent &p) {
             // The extension is added before names are compared, so the dot or space is no longer
             // at the end: "My App." becomes "My App..lnk", which differs from "My App.lnk".
             shortcut(p, "/p/a.exe", "My App").m_SCDesk = 1;
             shortcut(p, "/p/b.exe", "My App.").m_SCDesk = 1;
             shortcut(p, "/p/c.exe", "My App ").m_SCDesk = 1;
         },
         {}},
        {"a file \"Help.lnk\" beside a shortcut \"Help\" on the desktop",
         [&](pm::ProjectContent &p) {
             // The desktop flag stands for %DesktopFolderCommon%, and "Help" becomes Help.lnk
             // there, which is the path of the file added next.
             shortcut(p, "/p/help.exe", "Help").m_SCDesk = 1;
             file(p, "/p/Help.lnk", "%DesktopFolderCommon%");
         },
         {shared + "The shortcut \"Help\" of \"/p/help.exe\" (Desktop) and the file "
                   "\"/p/Help.lnk\" take the same place: \"%DesktopFolderCommon%\\Help.lnk\""}},
        {"a shortcut in a custom folder beside a file \"Help.lnk\"",
         [&](pm::ProjectContent &p) {
             // Here the file comes before the shortcut, and the message changes its order to
             // match: whichever is earlier in the list is named first.
             file(p, "/p/Help.lnk", "%AppFolder%\\Docs");
             CSetupFileData &e = shortcut(p, "/p/help.exe", "help");
             e.m_SCCust = 1;
             e.m_CustSCPath = "%AppFolder%\\docs";
         },
         {shared + "The file \"/p/Help.lnk\" and the shortcut \"help\" of \"/p/help.exe\" "
                   "(%AppFolder%\\docs) take the same place: \"%AppFolder%\\docs\\help.lnk\""}},
        {"a shortcut in a custom folder that is the program group",
         [&](pm::ProjectContent &p) {
             // The flag m_SCAppFld and the custom path of the second shortcut name the same
             // folder, so a shortcut placed by flag is compared with one placed by path.
             shortcut(p, "/p/a.exe", "App").m_SCAppFld = 1;
             CSetupFileData &e = shortcut(p, "/p/b.exe", "App");
             e.m_SCCust = 1;
             e.m_CustSCPath = "%StartProgramsFolder%\\%AppShortcutFolderName%";
         },
         {shared + "Two shortcuts of the file list take the same name in one folder: "
                   "\"/p/a.exe\" and \"/p/b.exe\" -> \"App\" "
                   "(%StartProgramsFolder%\\%AppShortcutFolderName%)"}},
        {"the uninstaller's program and its configuration file at one path",
         [&](pm::ProjectContent &p) {
             // Moves the configuration file from its default subfolder to the folder of
             // uninstall.exe. With the name Uninstall.EXE the two paths then differ in case only,
             // and no file of the project is needed for the clash.
             p.m_UninstallData.m_UninstallFilesFolder = "%AppFolder%";
             p.m_UninstallData.m_CfgFile = "Uninstall.EXE";
         },
         {shared + "The uninstaller's program and the uninstaller's configuration file take the "
                   "same place: \"%AppFolder%\\Uninstall.EXE\""}},
        {"the install log at a file's path",
         [&](pm::ProjectContent &p) {
             // A log takes a place only when its creation is switched on; the row "logs not
             // written" has the same path and file with 0 here and expects no warning.
             p.m_ProjectData.m_LFCreate = 1;
             p.m_ProjectData.m_LFFilename = "%AppFolder%\\readme.txt";
             file(p, "/p/readme.txt", "%AppFolder%");
         },
         {shared + "A file of the file list and the install log install to the same "
                   "destination: \"/p/readme.txt\" -> \"%AppFolder%\\readme.txt\""}},
        {"the uninstaller's log at the uninstaller's program",
         [&](pm::ProjectContent &p) {
             // The uninstaller's log has its own switch and path, apart from those of the install
             // log in m_ProjectData.
             p.m_UninstallData.m_LFCreate = 1;
             p.m_UninstallData.m_LFFilename = "%AppFolder%\\uninstall.exe";
         },
         {shared + "The uninstaller's program and the uninstaller's log take the same place: "
                   "\"%AppFolder%\\uninstall.exe\""}},
        {"the install and uninstall logs in one file",
         [&](pm::ProjectContent &p) {
             // The one pair that may share a path: both logs are switched on and their names
             // differ in case only, yet nothing is told.
             p.m_ProjectData.m_LFCreate = 1;
             p.m_ProjectData.m_LFFilename = "%TempFolder%\\Sample.log";
             p.m_UninstallData.m_LFCreate = 1;
             p.m_UninstallData.m_LFFilename = "%TempFolder%\\sample.log";
         },
         {}},
        {"logs not written",
         [&](pm::ProjectContent &p) {
             p.m_ProjectData.m_LFCreate = 0;
             p.m_ProjectData.m_LFFilename = "%AppFolder%\\readme.txt";
             file(p, "/p/readme.txt", "%AppFolder%");
         },
         {}},
        {"one name in two folders",
         [&](pm::ProjectContent &p) {
             // The same name is fine when the folders differ, here the desktop and the startup
             // folder.
             shortcut(p, "/p/a.exe", "My App").m_SCDesk = 1;
             shortcut(p, "/p/b.exe", "My App").m_SCStartup = 1;
         },
         {}},
        {"under different conditions",
         [&](pm::ProjectContent &p) {
             shortcut(p, "/p/a.exe", "My App").m_SCDesk = 1;
             // Only b has a condition. An empty condition and "x64" count as different, so the
             // pair is left alone.
             CSetupFileData &b = shortcut(p, "/p/b.exe", "My App");
             b.m_SCDesk = 1;
             b.m_RTCond = "x64";
         },
         {}},
        {"one file's shortcut twice",
         [&](pm::ProjectContent &p) {
             shortcut(p, "/p/a.exe", "My App").m_SCDesk = 1;
             // The same source is listed with two destinations, and both entries put "My App" on
             // the desktop. As both shortcuts belong to one file, they are not told as two things.
             file(p, "/p/a.exe", "%AppFolder%\\Other").m_SCDesc = "My App";
             p.m_ArchiveFiles.back()->m_SCDesk = 1;
         },
         {}},
        {"a file's shortcut named as the uninstall shortcut",
         [&](pm::ProjectContent &p) {
             // The uninstall shortcut belongs to the application's Start Menu folder, so the
             // file's shortcut has to be there too, by m_SCAppFld, to clash with it. The last row
             // puts the same name on the desktop and expects nothing.
             p.m_UninstallData.m_CreateAppFldSC = 1;
             p.m_UninstallData.m_AppFldSCDesc = "Uninstall Sample";
             shortcut(p, "/p/a.exe", "uninstall sample").m_SCAppFld = 1;
         },
         {shared + "A shortcut of the file list and the uninstall shortcut take the same name in "
                   "one folder: \"/p/a.exe\" -> \"uninstall sample\" (Start Menu > AppFolder)"}},
        {"the uninstall shortcut's name on the desktop",
         [&](pm::ProjectContent &p) {
             p.m_UninstallData.m_CreateAppFldSC = 1;
             p.m_UninstallData.m_AppFldSCDesc = "Uninstall Sample";
             shortcut(p, "/p/a.exe", "Uninstall Sample").m_SCDesk = 1;
         },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        RecordingBuilder builder;
        pm::ProjectContent &project = builder.Context().project;
        // Common defaults, set before the row's own changes: the program lies directly in
        // %AppFolder% and the configuration file in its Uninstall subfolder, so the two do not
        // clash unless a row moves them.
        project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\uninstall.exe";
        project.m_UninstallData.m_UninstallFilesFolder = "%AppFolder%\\Uninstall";
        project.m_UninstallData.m_CfgFile = "uninstall.xml";
        row.add(project);
        pm::TellSharedDestinations(builder.Context(), builder);
        EXPECT_EQ(builder.messages(), row.told);
    }
}

TEST(ArchivePreparation, PackageSizesAddTheFilesThatNameThePackage)
{
    RecordingBuilder builder;
    pm::ProjectContent &project = builder.Context().project;
    CPMRPackageList &packages = project.m_Packages;
    // The added space counts in units of 1024 bytes: 10 becomes 10240 in the sum for Core, and 1
    // becomes 1024 for None.
    for (auto [id, addSpace] : {std::pair{"Core", 10}, std::pair{"Docs", 0}, std::pair{"None", 1}}) {
        packages.push_back(std::make_unique<CPMRPackage>());
        packages.back()->m_ID = id;
        packages.back()->m_AddSpace = addSpace;
    }
    CSetupFileDataList &archive = project.m_ArchiveFiles;
    archive.push_back(entry("a", 1000, 1000, {"Core"}));
    // The size is larger than 32 bits can hold, so the sums have to be kept in 64 bits. The file
    // names two packages and counts in full for each of them.
    archive.push_back(entry("b", 1000, 5000000000ULL, {"Docs", "Core"}));
    archive.push_back(entry("c", 1000, 7, {"core"})); // another letter case counts nowhere
    project.m_ExternalFiles.push_back(entry("d", 1000, 2000, {"Core"}));
    EXPECT_EQ(pm::CalculatePackageSizes(builder.Context(), builder), 0);
    // The added space, both archive files of the package and the external file: 5000013240 in all.
    // The 7 bytes of "core" are not in it, because ids are compared with their letter case.
    EXPECT_EQ(packages[0]->m_Size, 10240 + 1000 + 5000000000LL + 2000);
    EXPECT_EQ(packages[1]->m_Size, 5000000000LL);
    // No file names this package, so its size is the added space alone.
    EXPECT_EQ(packages[2]->m_Size, 1024);
    EXPECT_EQ(builder.lines, std::vector<std::string>{"Calculating package sizes..."});
}

TEST(ArchivePreparation, ExternalFilesGetTheirCrcOrFailTheBuild)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("ext.txt"), "external bytes");
    // Sets the access and modification times to a fixed moment, 2023-11-14 22:13:20 UTC, so that
    // the date in the expected message is known beforehand.
    const struct timespec written[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("ext.txt").c_str(), written, 0), 0);
    ::mkdir(dir.file("folder").c_str(), 0755);
    // The size the file verification found.
    const std::uint64_t verified = std::string("external bytes").size();
    struct Row
    {
        const char *why;
        std::string file;
        bool noCrc;
        std::uint64_t size;
        int result;
        std::uint32_t crc;
        std::vector<std::string> lines;
        // The last write the file verification found, when it looked.
        std::optional<std::int64_t> stamp = std::nullopt;
    };
    // The content is 14 bytes long, so the row that claims 9 fails on the size. Stamps count
    // nanoseconds since 1970: 1699999999 seconds plus 250000000 gives 22:13:19.25, three quarters
    // of a second before the file's real time, and that is enough to fail. Rows without a stamp
    // skip this comparison. The path is recorded before the file is read, so it precedes the error
    // line.
    const Row rows[] = {
        {"read", dir.file("ext.txt"), false, verified, 0, pm::test::zipCrc("external bytes"),
         {"Calculating CRC values for external files...", dir.file("ext.txt")}},
        {"the project's own form of the path", dir.path() + "\\ext.txt", false, verified, 0,
         pm::test::zipCrc("external bytes"),
         {"Calculating CRC values for external files...", dir.path() + "\\ext.txt"}},
        {"NoCRC keeps its value and writes no line", dir.file("gone"), true, 0, 0, 0xABCD,
         {"Calculating CRC values for external files..."}},
        {"a file that cannot be read is no silent 0", dir.file("folder"), false, 0, 2052, 0xABCD,
         {"Calculating CRC values for external files...", dir.file("folder"),
          "Error 2052: Could not read file: " + dir.file("folder") + " (" +
              pm::errorText(EISDIR) + ")"}},
        // The setup records the verified size beside this CRC: a file that
        // changed in between would never pass the check on the end user's
        // machine.
        {"a file whose size changed since it was verified", dir.file("ext.txt"), false, 9, 2052,
         0xABCD,
         {"Calculating CRC values for external files...", dir.file("ext.txt"),
          "Error 2052: Could not read file: " + dir.file("ext.txt") +
              " (its size changed during the build: it was 9 bytes, now 14)"}},
        {"measured, unchanged", dir.file("ext.txt"), false, verified, 0,
         pm::test::zipCrc("external bytes"),
         {"Calculating CRC values for external files...", dir.file("ext.txt")},
         std::int64_t(1700000000) * 1000000000},
        // Nor would one written again at its size: the setup records the
        // time of the file that was verified.
        {"a file written since it was verified, at its size", dir.file("ext.txt"), false,
         verified, 2052, 0xABCD,
         {"Calculating CRC values for external files...", dir.file("ext.txt"),
          "Error 2052: Could not read file: " + dir.file("ext.txt") +
              " (it was written during the build: its modification time was 2023-11-14 "
              "22:13:19.250000000 UTC, now 2023-11-14 22:13:20.000000000 UTC)"},
         std::int64_t(1699999999) * 1000000000 + 250000000},
    };
    for (const Row &row : rows) {
        RecordingBuilder builder;
        CSetupFileDataList &external = builder.Context().project.m_ExternalFiles;
        external.push_back(entry(row.file, 1000, row.size));
        external[0]->m_NoCRC = row.noCrc;
        // A marker value: a row that expects 0xABCD again shows that a failed or skipped file
        // keeps the CRC it had, and no half-finished value is stored.
        external[0]->m_CRC = 0xABCD;
        external[0]->m_WriteStamp = row.stamp;
        EXPECT_EQ(pm::CalculateExternalFileCRCs(builder.Context(), builder), row.result) << row.why;
        EXPECT_EQ(external[0]->m_CRC, row.crc) << row.why;
        EXPECT_EQ(builder.lines, row.lines) << row.why;
    }
}

TEST(ArchivePreparation, InitializingTheArchiveGivesTheWriterItsPathsAndLists)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("setup.ico"), "icon");
    struct Row
    {
        const char *why;
        std::int32_t segmentMode;
        std::uint8_t projectVerify;
        std::int32_t platform;
        std::string icon;
        std::uint8_t expectedVerify;
        const char *runtimeFolder;
        std::string expectedIcon;
    };
    // The segment mode overrules the project's own setting in both directions: mode 0 turns
    // verification on where the project has 0, and mode 3 turns it off where the project has 1.
    // The platform picks the runtime folder, 0 for x86 and 1 for x64.
    const Row rows[] = {
        {"one file verifies even when the project does not", 0, 0, 0, dir.file("setup.ico"), 1,
         "/x86/", dir.file("setup.ico")},
        {"segments never verify", 3, 1, 1, dir.file("gone.ico"), 0, "/x64/", ""},
    };
    for (const Row &row : rows) {
        RecordingBuilder builder;
        pm::ProjectContent &project = builder.Context().project;
        CBuildConfig config;
        config.m_SegmentSizeMode = row.segmentMode;
        config.m_Platform = row.platform;
        // The context gets only the address, so config has to live until the archive has been
        // initialized.
        builder.Context().config = &config;
        CMainWindowSettings &window = project.m_ProjectData.m_MainWindowSettings;
        window.m_UseCustomIcon = 1;
        window.m_CustomIcon = row.icon;
        project.m_ProjectData.m_VerifyArchive = row.projectVerify;
        CSetupArchiveWriter writer;
        // The folder is passed with a final slash. The writer's copy of the path has lost it,
        // while the progress line below prints the folder as it was given.
        EXPECT_EQ(pm::test::initializeArchive(builder, &writer, dir.path() + "/"), 0) << row.why;
        // The decision is written back into the builder's project, where later steps can read it.
        EXPECT_EQ(project.m_ProjectData.m_VerifyArchive, row.expectedVerify) << row.why;
        EXPECT_EQ(writer.GetTempFolder(), dir.path()) << row.why;
        EXPECT_EQ(writer.GetArchivePath(), dir.file("BWDATA.ARC")) << row.why;
        EXPECT_EQ(writer.GetConfigFilePath(), dir.file("BWDATA.DAT")) << row.why;
        EXPECT_EQ(writer.GetFileList(), &project.m_ArchiveFiles) << row.why;
        EXPECT_EQ(writer.GetReporter(), &builder) << row.why;
        // A custom icon that does not exist is no error: the writer gets an empty path and the
        // step still returns 0.
        EXPECT_EQ(writer.GetIconPath(), row.expectedIcon) << row.why;
        const std::string folder = row.runtimeFolder;
        for (const auto &[path, name] :
             {std::pair{writer.GetLauncherPath(), "w32wiz.da1"},
              std::pair{writer.GetEnginePath(), "w32wiz.da2"},
              std::pair{writer.GetLuaRuntimePath(), "lua5.1.dll"}})
            EXPECT_NE(path.find(folder + name), std::string::npos) << path;
        EXPECT_EQ(builder.lines, (std::vector<std::string>{
                                     "Initializing archive...",
                                     "> Using temporary build folder: " + dir.path() + "/"}));
    }
    RecordingBuilder builder;
    // Without a writer the step fails with 1010.
    EXPECT_EQ(pm::test::initializeArchive(builder, nullptr, "/tmp"), 1010);
}

// A builder whose own build copy the test fills, as the build does.
using OwnCopyBuilder = RecordingBuilder;

// Tells whether something is at the path, of whatever kind. stat follows links, so a dead link
// counts as not there.
bool exists(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(ArchivePreparation, TheStepsWorkOnTheBuildCopyAndHandItsFilesToTheWriter)
{
    pm::test::TempDir dir;
    ::mkdir(dir.file("src").c_str(), 0755);
    ::mkdir(dir.file("tmp").c_str(), 0755);
    // 3000 equal letters shrink well and five different ones do not, which gives one compressed
    // and one stored file further down.
    pm::test::writeBytes(dir.file("src/late.txt"), std::string(3000, 'l'));
    pm::test::writeBytes(dir.file("src/early.txt"), "early");
    OwnCopyBuilder builder;
    pm::ProjectContent &copy = builder.Context().project;
    // Listed with the higher order first and with size 0, so that both the new order and the sizes
    // have to come from the steps.
    copy.m_ArchiveFiles.push_back(entry(dir.file("src/late.txt"), 9, 0, {"Core"}));
    copy.m_ArchiveFiles.push_back(entry(dir.file("src/early.txt"), 1, 0, {"Core"}));
    for (const auto &e : copy.m_ArchiveFiles)
        e->m_Compress = 1;
    copy.m_Packages.push_back(std::make_unique<CPMRPackage>());
    copy.m_Packages[0]->m_ID = "Core";

    // Verification comes first because it fills in the sizes that CalculatePackageSizes adds up:
    // 3000 and 5 make 3005.
    ASSERT_EQ(pm::VerifyFiles(builder.Context(), builder, copy.m_ArchiveFiles, true), 0);
    ASSERT_EQ(pm::OrderFileList(builder, copy.m_ArchiveFiles), 0);
    EXPECT_EQ(names(copy.m_ArchiveFiles),
              (std::vector<std::string>{dir.file("src/early.txt"), dir.file("src/late.txt")}));
    ASSERT_EQ(pm::CalculatePackageSizes(builder.Context(), builder), 0);
    EXPECT_EQ(copy.m_Packages[0]->m_Size, 3005) << "sizes come from the verified files";

    CSetupArchiveWriter writer;
    writer.SetMemoryBudget(std::uint64_t(1) << 40);
    ASSERT_EQ(pm::test::initializeArchive(builder, &writer, dir.file("tmp")), 0);
    // The writer holds the address of the builder's own list, not a copy, so the builder has to
    // outlive its use and CompressFiles changes the entries seen here.
    EXPECT_EQ(writer.GetFileList(), &copy.m_ArchiveFiles);
    EXPECT_EQ(writer.GetArchivePath(), dir.file("tmp/BWDATA.ARC"));
    const std::string config = writer.GetConfigFilePath();
    EXPECT_EQ(config, dir.file("tmp/BWDATA.DAT"));

    ASSERT_EQ(writer.CompressFiles(CCompressionType(1, 16, 32, 2)), 0);
    std::vector<std::string> dataParts;
    for (const auto &e : copy.m_ArchiveFiles) {
        EXPECT_TRUE(exists(e->m_DataPath)) << e->m_FullName;
        // Both files asked for compression, but the writer may decide to store one as it is. Its
        // data path is then the source itself, so it must be kept out of the list of parts that
        // are expected to be deleted.
        if (e->m_StoreOnly)
            EXPECT_EQ(e->m_DataPath, e->m_FullName) << "stored from the source itself";
        else
            dataParts.push_back(e->m_DataPath);
    }
    EXPECT_EQ(dataParts.size(), 1u) << "five bytes do not shrink";
    // Written after compression, to the path the writer named; that is how DeleteTempFiles can
    // remove it together with the compressed data.
    ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, config), 0);
    EXPECT_TRUE(exists(config));

    // Has to tell its own files from the project's: the compressed part and the configuration file
    // go, while early.txt, whose data path is the source itself, must remain.
    writer.DeleteTempFiles();
    for (const std::string &path : dataParts)
        EXPECT_FALSE(exists(path)) << path;
    EXPECT_FALSE(exists(config));
    EXPECT_TRUE(exists(dir.file("src/early.txt"))) << "the sources stay";

    // Without a writer there is nothing to hand over.
    EXPECT_EQ(pm::test::initializeArchive(builder, nullptr, dir.file("tmp")), 1010);
}

} // namespace
