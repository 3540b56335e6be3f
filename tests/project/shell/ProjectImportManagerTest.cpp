// The importers of other project formats: their description files, the Open
// filter, the choice of importer and the import flow with fixture libraries.
#include "platform/SaveFile.h"
#include "platform/PluginLoader.h"
#include "project/shell/ProjectImportManager.h"
#include "support/RecordingInteraction.h"
#include "support/RecordingOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using pm::test::RecordingOutput;
using pm::test::TempDir;
using pm::test::writeBytes;

// The values go in as they are, without escaping. A text such as "DEF & Co" therefore reaches the
// reader with a bare ampersand, and the filter expected below shows that it is accepted.
std::string description(const std::string &extension, const std::string &text,
                        const std::string &library)
{
    return "<PMR7Importer><DLL>" + library + "</DLL><Extension>" + extension +
           "</Extension><Description>" + text + "</Description></PMR7Importer>";
}

// Directory order is unspecified, so the names are sorted before they are compared. Names that
// begin with a dot are listed too, which is how a leftover temporary file would be noticed.
std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The part of the Open filter that does not depend on importers. Entries are pairs of text and
// pattern, each ended by a bar, and importer entries follow directly after it.
constexpr const char *kFixedPart =
    "Project Files (*.pmr)|*.pmr|Pellmoor 8.0 Projects (*.pm8)|*.pm8|"
    "Pellmoor 7.0 Projects (*.pm7)|*.pm7|";

TEST(ProjectImporters, DescriptionsMakeImportersOnlyWithTheirLibraryInsideTheFolder)
{
    TempDir dir;
    const std::string folder = dir.file("Importers");
    fs::create_directories(folder + "/sub");
    // Not a real library, yet its importer is expected in the list. Reading the descriptions must
    // therefore check that the file is there without loading it.
    writeBytes(folder + "/abc.so", "lib");
    writeBytes(folder + "/sub/def.so", "lib");
    writeBytes(dir.file("outside.so"), "lib");
    // The link lies inside the folder but leads out of it, so checking the name alone would let it
    // through.
    fs::create_symlink(dir.file("outside.so"), folder + "/link.so");
    // Only a, b and n are meant to give importers. The others each spoil one thing: the root, a
    // required element, the library's place or kind, the XML, the file's extension or its folder
    // depth. The row b also shows that "XML" in capitals and a backslash in the library path are
    // accepted.
    const struct
    {
        const char *file;
        std::string text;
    } files[] = {
        {"a.xml", description("abc", "ABC Projects", "abc.so")},
        {"b.XML", description("def", "DEF & Co", "sub\\def.so")},
        {"c.xml", "<Other><Extension>x</Extension><Description>x</Description>"
                  "<DLL>abc.so</DLL></Other>"},
        {"d.xml", "<PMR7Importer><Extension>y</Extension><DLL>abc.so</DLL></PMR7Importer>"},
        {"e.xml", "<PMR7Importer><Description>y</Description><DLL>abc.so</DLL></PMR7Importer>"},
        {"f.xml", "<PMR7Importer><Extension>y</Extension><Description>y</Description>"
                  "</PMR7Importer>"},
        {"g.xml", description("gone", "Missing", "missing.so")},
        {"h.xml", description("up", "Outside", "../outside.so")},
        {"i.xml", description("abs", "Absolute", dir.file("outside.so"))},
        {"j.xml", description("lnk", "Link out", "link.so")},
        {"k.xml", description("dir", "A folder", "sub")},
        {"l.xml", "not xml at all <"},
        {"m.txt", description("txt", "Not a description", "abc.so")},
        {"n.xml", description("ABC", "Second ABC", "abc.so")},
        {"sub/o.xml", description("deep", "Too deep", "abc.so")},
    };
    for (const auto &file : files)
        writeBytes(folder + "/" + file.file, file.text);

    CProjectImportManager importers;
    // Passed with a trailing slash, which must not show up doubled in the library path checked
    // below.
    ASSERT_TRUE(importers.LoadImporters(folder + "/"));
    // Importers appear in the order of their description files' names, and each extension keeps
    // the case it was written in. "abc" and "ABC" are therefore separate entries, though they
    // match the same files.
    EXPECT_EQ(importers.GetOpenFilter(), std::string(kFixedPart) +
                                             "ABC Projects (*.abc)|*.abc|"
                                             "DEF & Co (*.def)|*.def|"
                                             "Second ABC (*.ABC)|*.ABC|"
                                             "All Files (*.*)|*.*||");
    ASSERT_EQ(importers.GetImporters().size(), 3u);
    // The stored "sub\def.so" has become a host path with a forward slash.
    EXPECT_EQ(importers.GetImporters()[1]->m_LibraryPath.native(), folder + "/sub/def.so");

    // The extension is matched ignoring case; the first importer loaded wins;
    // a file that is not there has none.
    writeBytes(dir.file("Old.ABC"), "x");
    writeBytes(dir.file("x.Def"), "x");
    writeBytes(dir.file("x.pmr"), "x");
    // Both "abc" and "ABC" fit this file. The description tells which of the two was chosen.
    const CImporterInfo *chosen = importers.FindImporterFor(dir.file("Old.ABC"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_Description, "ABC Projects");
    EXPECT_TRUE(importers.HasImporterFor(dir.file("x.Def")));
    // The file exists, but the product's own format needs no importer and none is listed for it.
    EXPECT_FALSE(importers.HasImporterFor(dir.file("x.pmr")));
    EXPECT_FALSE(importers.HasImporterFor(dir.file("missing.abc")));

    // Loading again starts afresh; a missing folder leaves no importer.
    EXPECT_FALSE(importers.LoadImporters(dir.file("none")));
    // The three importers of the first load are gone although the second one failed.
    EXPECT_TRUE(importers.GetImporters().empty());
    EXPECT_EQ(importers.GetOpenFilter(), std::string(kFixedPart) + "All Files (*.*)|*.*||");
}

// The fixture libraries, each in an importers folder of its own.
struct FlowFixture
{
    // Prepares a complete import around one library: the importers folder with its description, an
    // input file with the matching extension "old", and a host that records what is asked of it.
    explicit FlowFixture(const char *library)
    {
        const std::string folder = dir.file("Importers");
        fs::create_directories(folder);
        // The library is copied in because an importer counts only if its library lies inside the
        // importers folder.
        fs::copy_file(library, folder + "/fixture.so");
        writeBytes(folder + "/fixture.xml", description("old", "Old Projects", "fixture.so"));
        // Fatal assertions cannot be used in a constructor, so a failed setup is reported here and
        // the test goes on.
        EXPECT_TRUE(importers.LoadImporters(folder));
        EXPECT_EQ(importers.GetImporters().size(), 1u);
        fs::create_directories(dir.file("out"));
        // The same text is expected as the result of a successful import, and it differs from the
        // "empty" project the host writes. A test can thus tell a converted file from an untouched
        // template.
        writeBytes(input, "<PMR7Project>converted</PMR7Project>");
        host.programFolder = "/opt/pellmoor";
        // Writes the starting project to the path it is given. Its result decides whether the
        // import goes on; a failure ends in "Failed to save document template".
        host.writeProject = [](const std::string &path) {
            return pm::saveFileContents(pm::HostPath::fromStoredText(path), "<PMR7Project>empty</PMR7Project>");
        };
        // Captures this, so the fixture has to stay where it was built and must not be copied or
        // moved.
        host.setBuilding = [this](int building) { buildingFlags.push_back(building); };
    }

    // Members are set up in this order: the folder must exist before the input and output paths
    // are made from it.
    TempDir dir;
    CProjectImportManager importers;
    CProjectImportManager::ImportHost host;
    std::string input = dir.file("Project.old");
    std::string output = dir.file("out/Project.pmr");
    std::vector<int> buildingFlags;
    RecordingOutput log;
    pm::RecordingInteraction ui;
    // Declared after the recorder it points to, so it is destroyed first and never refers to a
    // recorder that is gone.
    pm::ScopedUserInteraction scope{ui};
};

TEST(ProjectImporters, ASuccessfulImportReplacesTheChosenFileWithTheConvertedProject)
{
    FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
    writeBytes(f.output, "an older project");
    // ImportProject takes the path by reference and can change it, so a copy keeps the fixture's
    // own path for comparison.
    std::string output = f.output;
    ASSERT_TRUE(f.importers.ImportProject(f.input, output, f.host, f.log));
    EXPECT_EQ(output, f.output);
    EXPECT_EQ(pm::test::readBytes(f.output), "<PMR7Project>converted</PMR7Project>");
    // The sole file left is the result, so no temporary file has stayed behind.
    EXPECT_EQ(filesIn(f.dir.file("out")), std::vector<std::string>{"Project.pmr"});
    // The whole log in order. The totals on the last line follow from the messages: one line
    // starts with "WARNING:" and none with "ERROR:", hence 0 and 1.
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{
                               "Starting project conversion...", "Input file: " + f.input,
                               "Output file: " + f.output, "Program folder: /opt/pellmoor",
                               "WARNING: fixture format has no screens", "Converted.", "",
                               "Project import successful.", "0 Errors - 1 Warnings"}));
    EXPECT_EQ(f.log.clears, 1);
    // Set to 1 when the import begins and back to 0 when it ends.
    EXPECT_EQ(f.buildingFlags, (std::vector<int>{1, 0}));
    EXPECT_EQ(f.ui.progressTexts.front(), "Importing project...");
}

TEST(ProjectImporters, FailedImportsDeleteOnlyTheFileTheImporterWorkedOn)
{
    // The middle column holds the lines a library adds between the common start and the common
    // end. A poll count to cancel after is set just for the cancel row.
    const struct
    {
        const char *name;
        const char *library;
        int cancelAfterPolls;
        std::vector<std::string> middle;
        const char *summary;
    } rows[] = {
        {"missing export", PELLMOOR_IMPORTER_NO_EXPORT, -1, {}, "1 Errors - 0 Warnings"},
        {"cancel", PELLMOOR_IMPORTER_CANCELS, 3,
         {"Stopped.", "ERROR: Project conversion cancelled by user."}, "1 Errors - 0 Warnings"},
        {"silent failure", PELLMOOR_IMPORTER_SILENT, -1, {}, "0 Errors - 0 Warnings"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FlowFixture f(row.library);
        f.ui.cancelAfterPolls = row.cancelAfterPolls;
        // A project is already there, so the checks below can show that a failed import leaves it
        // alone.
        writeBytes(f.output, "an older project");
        std::string output = f.output;
        EXPECT_FALSE(f.importers.ImportProject(f.input, output, f.host, f.log));
        EXPECT_EQ(pm::test::readBytes(f.output), "an older project");
        EXPECT_EQ(filesIn(f.dir.file("out")), std::vector<std::string>{"Project.pmr"});
        std::vector<std::string> expected = {"Starting project conversion...",
                                             "Input file: " + f.input,
                                             "Output file: " + f.output};
        // This line holds a path that exists only once the fixture is built, so it cannot stand in
        // the table.
        if (std::string(row.name) == "missing export")
            expected.push_back("ERROR: Invalid import DLL: " + f.dir.file("Importers/fixture.so"));
        expected.insert(expected.end(), row.middle.begin(), row.middle.end());
        expected.insert(expected.end(), {"", "Project import failed."});
        // Two more lines follow the expected ones: the deletion of the temporary file and the
        // totals. For the cancel row that is 3 + 2 + 2 = 7 expected lines and 9 in all.
        ASSERT_EQ(f.log.lines.size(), expected.size() + 2);
        f.log.lines.resize(expected.size() + 2);
        // Leaves out the last two lines, which are checked on their own below.
        EXPECT_EQ(std::vector<std::string>(f.log.lines.begin(), f.log.lines.end() - 2), expected);
        const std::string deleting = f.log.lines[expected.size()];
        // The temporary file lies beside the chosen one, with a dot before the name and a varying
        // end. Just this beginning can be compared, which rfind with position 0 does.
        const std::string temporary = f.dir.file("out/.Project.pmr.");
        EXPECT_EQ(deleting.rfind("Deleting temporary output file: " + temporary, 0), 0u)
            << deleting;
        // A library that fails without a message gives "0 Errors", so the count alone does not
        // tell that an import failed.
        EXPECT_EQ(f.log.lines.back(), row.summary);
        // The flag is set back after a failure too; otherwise the host would go on believing that
        // a build is running.
        EXPECT_EQ(f.buildingFlags, (std::vector<int>{1, 0}));
    }
}

TEST(ProjectImporters, ImportsThatCannotStartSayWhy)
{
    {
        SCOPED_TRACE("no file chosen");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        // An empty path makes the import ask for a file. The recorder gives none, so the import
        // ends before the log is cleared or the building flag is set.
        std::string output;
        EXPECT_FALSE(f.importers.ImportProject(f.input, output, f.host, f.log));
        EXPECT_TRUE(output.empty());
        EXPECT_TRUE(f.log.lines.empty());
        EXPECT_EQ(f.log.clears, 0);
        EXPECT_TRUE(f.buildingFlags.empty());
    }
    {
        SCOPED_TRACE("no importer for the extension");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        writeBytes(f.dir.file("x.xyz"), "x");
        std::string output = f.output;
        EXPECT_FALSE(f.importers.ImportProject(f.dir.file("x.xyz"), output, f.host, f.log));
        // There is no "Starting project conversion..." here: the importer is looked up first, and
        // without one nothing is written. The extension is named without its dot.
        const std::vector<std::string> expected = {
            "ERROR: Failed to find project importer for file extension: xyz", "",
            "Project import failed.", "1 Errors - 0 Warnings"};
        EXPECT_EQ(f.log.lines, expected);
        EXPECT_FALSE(fs::exists(f.output));
    }
    {
        SCOPED_TRACE("the empty project cannot be written");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        writeBytes(f.dir.file("blocker"), "x");
        // "blocker" is a file, so nothing can be created below it and writing the starting project
        // must fail.
        std::string output = f.dir.file("blocker") + "/Project.pmr";
        EXPECT_FALSE(f.importers.ImportProject(f.input, output, f.host, f.log));
        ASSERT_GE(f.log.lines.size(), 4u);
        // Index 3 is the first line after the three that open each conversion. It names the path
        // the author chose, not the temporary one.
        EXPECT_EQ(f.log.lines[3], "ERROR: Failed to save document template: " + output);
        EXPECT_EQ(f.log.lines.back(), "1 Errors - 0 Warnings");
    }
    {
        SCOPED_TRACE("a library that cannot be loaded");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        // Done after the fixture has loaded its importers, so the importer is still listed and the
        // fault shows when the library is opened.
        writeBytes(f.dir.file("Importers/fixture.so"), "not a library");
        std::string output = f.output;
        EXPECT_FALSE(f.importers.ImportProject(f.input, output, f.host, f.log));
        ASSERT_GE(f.log.lines.size(), 4u);
        EXPECT_EQ(f.log.lines[3],
                  "ERROR: Could not load DLL: " + f.dir.file("Importers/fixture.so"));
        EXPECT_FALSE(fs::exists(f.output));
        // By then the starting project had been written, so an empty folder shows that it was
        // deleted again.
        EXPECT_TRUE(filesIn(f.dir.file("out")).empty());
    }
}

// The chosen file is the author's: the import is written, renamed and cleaned
// up in its folder, held. An own link at the chosen name is written through
// to the file it leads to; another user's link on the way is refused, naming
// it, and the author's file it leads to stays as it was.
TEST(ProjectImporters, TheConvertedProjectLandsWhereTheAuthorsChosenPathLeads)
{
    {
        SCOPED_TRACE("the author's own link at the chosen name");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        writeBytes(f.dir.file("out/Real.pmr"), "an older project");
        // A relative target, resolved in the link's own folder, so "Project.pmr" leads to
        // "Real.pmr" beside it.
        fs::create_symlink("Real.pmr", f.output);
        std::string output = f.output;
        ASSERT_TRUE(f.importers.ImportProject(f.input, output, f.host, f.log));
        // Renaming the result onto the chosen name would put a plain file in the link's place. It
        // has to go to the file behind the link.
        EXPECT_TRUE(fs::is_symlink(f.output)) << "the link stays";
        EXPECT_EQ(pm::test::readBytes(f.dir.file("out/Real.pmr")),
                  "<PMR7Project>converted</PMR7Project>");
        EXPECT_EQ(filesIn(f.dir.file("out")), (std::vector<std::string>{"Project.pmr", "Real.pmr"}));
    }
    {
        SCOPED_TRACE("another user's link on the way");
        FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
        fs::create_directories(f.dir.file("author"));
        writeBytes(f.dir.file("author/Project.pmr"), "the author's project");
        std::string why;
        // Skips the test with the helper's reason where a link owned by another user cannot be
        // made.
        if (!pm::test::makeOthersLink(f.dir.file("author"), f.dir.file("shared"), why))
            GTEST_SKIP() << why;
        std::string output = f.dir.file("shared/Project.pmr");
        EXPECT_FALSE(f.importers.ImportProject(f.input, output, f.host, f.log));
        EXPECT_EQ(pm::test::readBytes(f.dir.file("author/Project.pmr")), "the author's project");
        // No temporary file may turn up behind the link either, so the refusal has to come before
        // the first write.
        EXPECT_EQ(filesIn(f.dir.file("author")), std::vector<std::string>{"Project.pmr"});
        ASSERT_GE(f.log.lines.size(), 4u);
        // Compared up to the link's name; the rest of the bracketed reason is left open.
        EXPECT_EQ(f.log.lines[3].rfind("ERROR: Failed to save document template: " + output +
                                           " (The link \"" + f.dir.file("shared") + "\"",
                                       0),
                  0u)
            << f.log.lines[3];
        EXPECT_EQ(f.log.lines.back(), "1 Errors - 0 Warnings");
    }
}

// The chosen name: the input's title with ".pmr", asked through the interaction.
class ChoosingInteraction : public pm::RecordingInteraction
{
public:
    // Records the request and returns the prepared answer, which stays empty unless a test sets
    // it.
    pm::HostPath chooseFile(std::string_view caption, const pm::HostPath &startPath,
                            std::string_view filter, bool forSaving) override
    {
        asked = {std::string(caption), startPath.native(), std::string(filter)};
        saving = forSaving;
        return pm::HostPath::fromNative(answer);
    }
    std::vector<std::string> asked;
    bool saving = false;
    std::string answer;
};

TEST(ProjectImporters, TheAuthorChoosesTheNewProjectFile)
{
    FlowFixture f(PELLMOOR_IMPORTER_CONVERTS);
    ChoosingInteraction ui;
    ui.answer = f.dir.file("out/Chosen");
    // Takes over from the recorder the fixture installed, until the end of this test, so the
    // question reaches the object above.
    pm::ScopedUserInteraction scope(ui);
    std::string output;
    ASSERT_TRUE(f.importers.ImportProject(f.input, output, f.host, f.log));
    // The input "Project.old" gives the suggested name "Project.pmr", with no folder in front.
    const std::vector<std::string> asked = {"Save As Pellmoor 9 Project File", "Project.pmr",
                                            "Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||"};
    EXPECT_EQ(ui.asked, asked);
    EXPECT_TRUE(ui.saving);
    // The answer "Chosen" had no extension, so ".pmr" was added, and the caller gets the completed
    // path back through its argument.
    EXPECT_EQ(output, f.dir.file("out/Chosen.pmr"));
    EXPECT_EQ(pm::test::readBytes(output), "<PMR7Project>converted</PMR7Project>");
}

} // namespace
