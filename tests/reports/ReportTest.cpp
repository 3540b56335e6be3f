// The HTML project report: the fixture project's page against its golden
// files, the page read back as HTML, the sample's report, cancel and write
// failures that leave an older report as it was.
#include "HtmlChecker.h"
#include "ReportFixtureProject.h"

#include "../document/DocumentFixture.h"
#include "document/CDesignDoc.h"
#include "fixtures/ImageFixtures.h"
#include "foundation/images/ImageFiles.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "reports/CSetupReporter.h"
#include "reports/ReportSelection.h"
#include "scripting/conversion/HtmlText.h"
#include "support/RecordingOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;
using pm::test::RecordingOutput;

// Golden files are read from this folder and, in update mode, written back to it.
const std::string kGoldenFolder = std::string(PELLMOOR_TEST_DATA) + "/golden";

// What one run left behind. The bytes are whatever stands at the path afterwards, so after a
// cancelled run they are those of the older report, and they are empty when no file is there.
struct ReportRun
{
    bool result = false;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReportTest : public ::testing::Test
{
protected:
    // Copies the style sheet in before the document is made. The sheet is looked up when a report
    // runs, not here: a test that removes the copy afterwards gets a page without a style element.
    ReportTest()
    {
        fs::create_directories(fixture.m_dataFolder + "/Data");
        fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/report_style.css",
                      fixture.m_dataFolder + "/Data/report_style.css",
                      fs::copy_options::overwrite_existing);
        doc = fixture.makeDocument();
    }

    // Runs a fresh reporter on the current document and reads the file back whether or not the run
    // succeeded, so a test can see both the result and what happened to an older report. The
    // fixture's clock is handed over so that the report date is the same on every run.
    ReportRun run(const pm::ReportSelection &selection, const std::string &path)
    {
        RecordingOutput output;
        CSetupReporter reporter(*doc, output, fixture.m_clock);
        reporter.m_ReportPath = pm::HostPath::fromNative(path);
        reporter.m_Selection = selection;
        ReportRun made;
        made.result = reporter.CreateReport();
        made.lines = output.lines;
        if (fs::exists(path))
            made.bytes = pm::test::readBytes(path);
        return made;
    }

    // Declared before doc, so the document is destroyed first, while the fixture it was made from
    // still exists.
    DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc;
};

// Compares a page byte for byte with its golden file, or rewrites that file when the environment
// variable is set.
void expectMatchesGoldenText(const std::string &bytes, const std::string &name)
{
    const std::string golden = kGoldenFolder + "/" + name;
    // Only the variable's presence counts, so an empty value or "0" also switches to writing.
    // Nothing is compared in that mode, so read the difference in the golden files before keeping
    // them.
    if (std::getenv("PELLMOOR_UPDATE_GOLDEN")) {
        pm::test::writeBytes(golden, bytes);
        return;
    }
    // ASSERT_TRUE leaves this helper only: the test that called it is marked as failed but goes on
    // with its other checks.
    ASSERT_TRUE(fs::exists(golden)) << golden << " (PELLMOOR_UPDATE_GOLDEN=1 writes it)";
    // Compared as a single truth value, so a difference prints this hint instead of two whole
    // pages.
    EXPECT_TRUE(pm::test::readBytes(golden) == bytes)
        << "the report differs from " << golden << " (PELLMOOR_UPDATE_GOLDEN=1 rewrites it)";
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Sorted because a directory iterator gives its entries in no fixed order. Subfolders are listed
// too, so an exact comparison also reveals a leftover temporary file or a folder made by mistake.
std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes the full report twice, with and without the verbose properties, and checks each page in
// several ways: against its golden file, by its structure and by its decoded text. The last two do
// not depend on the golden files, so they still catch bad escaping after those have been
// rewritten.
TEST_F(ReportTest, FixtureReportMatchesItsGoldenFilesAndReadsAsHtmlWithTheProjectAsText)
{
    pm::test::fillReportFixtureProject(*doc);
    const struct
    {
        bool verbose;
        const char *golden;
    } rows[] = {{true, "fixture-verbose.htm"}, {false, "fixture-brief.htm"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.golden);
        pm::ReportSelection selection = pm::ReportSelection::everything();
        selection.Verbose_File_Properties = row.verbose;
        const ReportRun made = run(selection, fixture.file(std::string("out/") + row.golden));
        ASSERT_TRUE(made.result);
        expectMatchesGoldenText(made.bytes, row.golden);

        const pm::test::HtmlCheck html = pm::test::checkReportHtml(made.bytes);
        EXPECT_TRUE(html.problems.empty()) << ::testing::PrintToString(html.problems);
        // What the project holds reads as text, never as markup.
        for (const char *text :
             {"Widget <Installer> & \"Friends\"", "<b>Bold</b> & <script>alert(\"x\")</script>",
              "-- </code></pre><script>x</script>", "function f() return 1 < 2 end",
              "/src/docs<&>", "Actions\\<Zip>.lmd", "1.<2>", "Runtime <X>"}) {
            // Searching the decoded text is what proves the escaping. Were "<b>Bold</b>" left raw,
            // the checker would take the tags as elements and the text would hold just "Bold".
            EXPECT_TRUE(contains(html.text, text)) << text;
        }
        // Windows-1252 where it can, references where it cannot.
        EXPECT_TRUE(contains(made.bytes, "J\xFCrgen \x80 &#26085;&#26412;"));
        EXPECT_TRUE(contains(made.bytes, "charset=windows-1252"));
        // A second style element would mean that something besides the style sheet opened one.
        EXPECT_EQ(std::count(html.elements.begin(), html.elements.end(), "style"), 1);
        // Comparing the two truth values checks both directions: the label must be there in the
        // verbose report and absent from the brief one.
        EXPECT_EQ(contains(made.bytes, "<b>Overwrite:</b>"), row.verbose);
    }
}

// Takes the first position of each heading and requires it to lie after the one before, so the
// list below is the expected order of the page. The second half makes a report with no section
// selected.
TEST_F(ReportTest, SectionsComeInTheirOrderAndOnlyWhenSelected)
{
    pm::test::fillReportFixtureProject(*doc);
    const std::vector<std::string> order = {
        "<h2>Report Details</h2>",     "<h2>Files</h2>",     "<h2>Session Variables</h2>",
        "<h2>Screens</h2>",            "<h2>Actions</h2>",   "<h2>Packages</h2>",
        "<h2>Languages</h2>",          "<h2>Uninstall Settings</h2>", "<h2>Resources</h2>",
        "<h2>Build Configurations</h2>"};
    const ReportRun all = run(pm::ReportSelection::everything(), fixture.file("all.htm"));
    std::size_t last = 0;
    for (const std::string &heading : order) {
        const std::size_t at = all.bytes.find(heading);
        // A missing heading gives npos, the largest size_t, which would pass the comparison below
        // and spoil the ones after it, so the test stops here.
        ASSERT_NE(at, std::string::npos) << heading;
        EXPECT_GT(at, last) << heading;
        last = at;
    }
    // Nothing selected: the head, the title and the details, then the end.
    const ReportRun none = run(pm::ReportSelection{}, fixture.file("none.htm"));
    ASSERT_TRUE(none.result);
    EXPECT_FALSE(contains(none.bytes, "<h2>Files</h2>"));
    // The total and the end of the page are matched as one string, which shows that nothing is
    // written between the details and the end. The 1 is the single primer file of the fixture
    // project.
    EXPECT_TRUE(contains(none.bytes, "<b>Total primer files:</b>  1<br>\r\n</body></html>"));
    // The whole list is compared, so a line announcing a section that was not selected would fail
    // here.
    EXPECT_EQ(none.lines, (std::vector<std::string>{
                              "Initializing project report...", "Generating report header...",
                              "Writing project report file:   " + fixture.file("none.htm"),
                              "Project report generated successfully."}));
}

TEST_F(ReportTest, HeaderOfASavedProjectShowsItsPathAndFileTimes)
{
    pm::test::fillReportFixtureProject(*doc);
    const std::string project = fixture.file("My & Project.pmr");
    // The content is no real project. The file is named through SetPathName and not opened, so
    // only its path and times matter.
    pm::test::writeBytes(project, "<x/>");
    // In UTC, 1700000000 is 14 November 2023, 22:13:20, and 1600000000 is 13 September 2020,
    // 12:26:40. Being years apart, they show at once when the report confuses access with write.
    const struct timespec times[2] = {{1700000000, 0}, {1600000000, 0}}; // access, write
    ASSERT_EQ(::utimensat(AT_FDCWD, project.c_str(), times, 0), 0);
    doc->SetPathName(pm::HostPath::fromNative(project));
    const ReportRun made = run(pm::ReportSelection{}, fixture.file("saved.htm"));
    EXPECT_TRUE(contains(made.bytes, "<b>Project filename:</b>  " +
                                         pm::escapeHtmlText(project) + "<br>\r\n"));
    // The created time is expected to equal the write time set above, not the moment at which this
    // test made the file.
    for (const char *line : {"<b>Created:</b>  Sunday, September 13, 2020 - 12:26:40<br>",
                             "<b>Modified:</b>  Sunday, September 13, 2020 - 12:26:40<br>",
                             "<b>Accessed:</b>  Tuesday, November 14, 2023 - 22:13:20<br>"})
        EXPECT_TRUE(contains(made.bytes, line)) << line;
    // This date comes from the fixture's clock, so it has nothing to do with the file times above
    // or the machine's own time. 22:13:20 is shown here in 12-hour form.
    EXPECT_TRUE(contains(made.bytes, "<b>Report Date:</b>  14-Nov-23  10:13:20 PM<br>"));
}

// A project written elsewhere names its files relative to its own folder.
// Opened in the designer started in a shared folder where another user left
// look-alikes at those names, the document sees the project's own: the file
// list's status and facts, the screens' pictures and text files, the report;
// and saving it again keeps every path as written.
TEST_F(ReportTest, AProjectOpenedFromAnotherFolderShowsAndReportsItsOwnFiles)
{
    const std::string folder = fixture.file("proj");
    const std::string shared = fixture.file("shared");
    std::string why;
    // Setting up a folder that belongs to someone else may not be possible for the user running
    // the tests. The test is then skipped with the reason instead of failing.
    if (!pm::test::makeOthersFolder(shared, pm::test::OthersFolder::OwnedByAnother, why))
        GTEST_SKIP() << why;
    // Plants the same relative names in both trees, with contents that tell them apart. The
    // project gets text files of 11 and 12 bytes, the shared folder 97 and 98, and the other text
    // files carry the word passed in `who`. The slide picture is planted in the project alone, so
    // finding it means that the project's folder was searched.
    const auto plant = [&](const std::string &top, const std::string &who, std::size_t size) {
        const auto put = [&](const std::string &relative, const std::string &bytes) {
            const std::string path = top + "/" + relative;
            fs::create_directories(fs::path(path).parent_path());
            pm::test::writeBytes(path, bytes);
        };
        put("files/readme.txt", std::string(size, 'r'));
        put("files/other.txt", std::string(size + 1, 'o'));
        put("refs/found.txt", who);
        put("files/licence.txt", who + " licence");
        if (who == "project")
            put("img/slide.bmp", "a picture only the project has");
        put("img/top.bmp", pm::test::encodedPicture(
                               pm::test::gradientPicture(static_cast<std::uint32_t>(size), 8),
                               ::ImageTypeBmp));
        // lchown changes a link itself and not what it leads to. Its result is ignored, so a file
        // whose owner cannot be changed keeps the present one.
        if (who != "project")
            for (const auto &entry : fs::recursive_directory_iterator(top))
                (void)::lchown(entry.path().c_str(), 65534, 65534);
    };
    plant(folder, "project", 11);
    plant(shared, "planted", 97);

    const std::string project = folder + "/Project.pmr";
    doc->OnNewDocument();
    // Adds an archive entry with the paths exactly as given. The calls below mix backslashes and
    // slashes, since both have to lead to the files and both have to survive saving unchanged.
    const auto add = [&](const std::string &source, const std::string &name,
                         const std::string &fullName, int folderReference) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_Source = source;
        entry->m_FileName = name;
        entry->m_FullName = fullName;
        entry->m_FldRef = static_cast<std::uint8_t>(folderReference);
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    };
    add("files", "readme.txt", "files\\readme.txt", 0);
    add("files", "other.txt", "files/other.txt", 0);
    add("refs", "*.*", "refs\\*.*", 1);
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(project)).ok());
    const std::string saved = pm::test::readBytes(project);
    // The document that wrote the project is gone before the next one opens it, so what follows
    // rests on the saved file and not on anything still in memory.
    doc.reset();

    // From here on, a relative name resolved against the working directory would find a
    // look-alike. The directory is entered before the second document is made, so that document
    // starts out there too.
    const pm::test::ScopedWorkingDirectory there(shared);
    doc = fixture.makeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(project)).ok());
    // The file list's status: each row's file found, with its size.
    const std::vector<std::uint64_t> sizes = {11, 12, 0};
    ASSERT_EQ(doc->m_Content.m_ArchiveFiles.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        CSetupFileData &entry = *doc->m_Content.m_ArchiveFiles[i];
        SCOPED_TRACE(entry.m_FullName);
        // Has to succeed for the folder reference as well, although that row names a folder and a
        // pattern rather than one file.
        EXPECT_TRUE(doc->ReadFileVersionInfo(entry));
        if (entry.m_FldRef == 0) {
            EXPECT_EQ(entry.m_Size, sizes[i]);
        }
    }
    // The screens' pictures and text files, as the preview reads them.
    pm::ScreenProjectServices &services = pm::screenProjectServices();
    // The same picture is asked for with each kind of slash, and both answers must be the path in
    // the project's folder. The look-alike img/top.bmp exists in the working directory, so its
    // presence alone proves nothing.
    EXPECT_EQ(services.GetThemeFilePath("img/top.bmp", 1), folder + "/img/top.bmp");
    EXPECT_EQ(services.GetThemeFilePath("img\\top.bmp", 1), folder + "/img/top.bmp");
    for (const char *licence : {"files\\licence.txt", "files/licence.txt"}) {
        std::string text;
        EXPECT_EQ(ReadTextFileToString(licence, text), kTextFileRead) << licence;
        // The planted file would read "planted licence", so the text tells which of the two was
        // opened.
        EXPECT_EQ(text, "project licence") << licence;
    }
    CPMRCtrlSlideShow billboard;
    // The planted slide.bmp holds plain words instead of a bitmap, so success here means that the
    // files were found, not that they could be decoded.
    billboard.m_ImageFiles = {"img/slide.bmp", "img\\slide.bmp"};
    EXPECT_TRUE(billboard.CollectImages()) << "the billboard's pictures are there";
    // The report gives the sizes the list shows.
    pm::ReportSelection files;
    files.Files = true;
    const ReportRun made = run(files, fixture.file("report.htm"));
    ASSERT_TRUE(made.result);
    EXPECT_TRUE(contains(made.bytes, "<b>File size:</b>  11 bytes<br>")) << made.bytes;
    EXPECT_TRUE(contains(made.bytes, "<b>File size:</b>  12 bytes<br>")) << made.bytes;
    // 97 bytes is the size of the look-alike readme.txt in the shared folder.
    EXPECT_FALSE(contains(made.bytes, "97 bytes")) << made.bytes;

    // Saved again, the project keeps its paths as they were written.
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(project)).ok());
    // Both saved versions are searched for each path, so a failure tells whether the first save
    // changed it or the one after reopening.
    const std::string again = pm::test::readBytes(project);
    for (const char *path : {"<FullName>files\\readme.txt</FullName>",
                             "<FullName>files/other.txt</FullName>", "<Source>refs</Source>"}) {
        EXPECT_TRUE(contains(saved, path)) << path;
        EXPECT_TRUE(contains(again, path)) << path;
    }
    // Saving again must not have put a project file into the working directory under its bare
    // name.
    EXPECT_FALSE(fs::exists(shared + "/Project.pmr"));
}

TEST_F(ReportTest, WithoutTheStyleSheetTheHeadHoldsTheCharsetAndTitleOnly)
{
    // Undoes the copy made by the test class's constructor, after the document already exists.
    fs::remove(fixture.m_dataFolder + "/Data/report_style.css");
    const ReportRun made = run(pm::ReportSelection{}, fixture.file("plain.htm"));
    ASSERT_TRUE(made.result);
    // A backward search that starts at position 0 can match only there, so this checks that the
    // page begins with exactly this text. With no style element between title and end of head, a
    // missing sheet leaves no trace.
    EXPECT_EQ(made.bytes.rfind("<html><head>\r\n<meta http-equiv=\"Content-Type\" "
                               "content=\"text/html; charset=windows-1252\">\r\n"
                               "<title>Pellmoor 9 Project Report</title>\r\n</head>\r\n<body>\r\n",
                               0),
              0u);
    // The document of this test was not saved or opened from a file, so there is no path to show
    // and no file to take times from.
    EXPECT_TRUE(contains(made.bytes, "<b>Project filename:</b>  Unsaved project<br>"));
    EXPECT_TRUE(contains(made.bytes, "<b>Created:</b>  Unknown<br>"));
}

TEST_F(ReportTest, TheSamplesReportIsWholeAndReadsAsHtml)
{
    const std::string sample = std::string(PELLMOOR_SOURCE_DIR) + "/samples/Sample.pmr";
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(sample)).ok());
    const ReportRun made =
        run(pm::ReportSelection::everything(), fixture.file("Reports/Sample.htm"));
    ASSERT_TRUE(made.result);
    const pm::test::HtmlCheck html = pm::test::checkReportHtml(made.bytes);
    EXPECT_TRUE(html.problems.empty()) << ::testing::PrintToString(html.problems);
    EXPECT_TRUE(contains(made.bytes, "<h2>Build Configurations</h2>"));
    const std::size_t entries = doc->m_Content.m_ArchiveFiles.size() +
                                doc->m_Content.m_ExternalFiles.size();
    // Keeps the comparison below from passing as 0 == 0 if the sample held no files.
    EXPECT_GT(entries, 0u);
    // Each archive or external entry is announced by one output line that starts with "> ", so the
    // number of such lines shows that no entry was left out or taken twice.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                  made.lines.begin(), made.lines.end(),
                  [](const std::string &line) { return line.rfind("> ", 0) == 0; })),
              entries);
    EXPECT_EQ(made.lines.back(), "Project report generated successfully.");
}

// A cancel at any point of the run leaves no new file and the old report as it was.
TEST_F(ReportTest, CancelAtAnyPointKeepsTheOldReport)
{
    pm::test::fillReportFixtureProject(*doc);
    const std::string folder = fixture.file("reports");
    const std::string path = folder + "/Report.htm";
    fs::create_directories(folder);
    // The fixture's run polls 14 times: before the header, before each of the
    // nine sections, after each of the three file entries and before writing.
    for (int polls = 0; polls < 14; ++polls) {
        SCOPED_TRACE(polls);
        // Written anew for each round, so damage done in one round cannot be mistaken for the work
        // of the next.
        pm::test::writeBytes(path, "old report");
        pm::RecordingInteraction ui;
        // The number is how many polls pass before one answers with cancel: 0 cancels at the very
        // first, 13 at the last one before writing.
        ui.cancelAfterPolls = polls;
        pm::ScopedUserInteraction scope(ui);
        const ReportRun made = run(pm::ReportSelection::everything(), path);
        EXPECT_FALSE(made.result);
        EXPECT_EQ(made.bytes, "old report");
        // The old report has to be the only file in the folder, so a partly written temporary file
        // left behind would also fail here.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Report.htm"});
        // Calling back() on an empty list is undefined, so the test stops first if there are no
        // lines.
        ASSERT_FALSE(made.lines.empty());
        EXPECT_EQ(made.lines.back(), "Report generation cancelled.");
        EXPECT_EQ(ui.progressTexts.front(), "Creating report...");
    }
    pm::RecordingInteraction ui;
    // One more than the last round: all 14 polls pass and the report is finished. This pins the
    // count from the other side, since a poll added to the reporter would cancel this run and fail
    // the test.
    ui.cancelAfterPolls = 14;
    pm::ScopedUserInteraction scope(ui);
    EXPECT_TRUE(run(pm::ReportSelection::everything(), path).result);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Report.htm"});
}

TEST_F(ReportTest, CancelDuringFilesStopsAfterTheEntryInProgress)
{
    pm::test::fillReportFixtureProject(*doc);
    const std::string path = fixture.file("Report.htm");
    pm::test::writeBytes(path, "old report");
    pm::RecordingInteraction ui;
    // Polls: before the header, before Files, after the first entry.
    ui.cancelAfterPolls = 2;
    pm::ScopedUserInteraction scope(ui);
    const ReportRun made = run(pm::ReportSelection::everything(), path);
    EXPECT_FALSE(made.result);
    EXPECT_EQ(made.bytes, "old report");
    // The external listing is still announced after the cancel, but neither the second archive
    // entry nor any external one is listed, and no later section begins.
    const std::vector<std::string> expected = {
        "Initializing project report...", "Generating report header...",
        "Generating archive file listing...", "> /src/data & more/big<1>.dat",
        "Generating external file listing...", "Report generation cancelled."};
    EXPECT_EQ(made.lines, expected);
}

// On this platform a backslash is an ordinary character in a file name. Treating it as a separator
// would create a folder "a" holding a "b", which the last check rules out.
TEST_F(ReportTest, AReportFolderWhoseNameHoldsABackslashIsKeptAsItStands)
{
    const std::string path = fixture.file("a\\b/Reports/App_Report.htm");
    const ReportRun made = run(pm::ReportSelection{}, path);
    EXPECT_TRUE(made.result);
    EXPECT_FALSE(made.bytes.empty()) << "written into the folder named \"a\\b\"";
    EXPECT_FALSE(fs::exists(fixture.file("a/b"))) << "no folder \"b\" inside \"a\"";
}

TEST_F(ReportTest, AReportThatCannotBeWrittenIsReportedAndTheRunEnds)
{
    // A regular file stands where the report's folder would have to be, so the write fails
    // whatever rights the user running the tests has.
    const std::string blocker = fixture.file("plain-file");
    pm::test::writeBytes(blocker, "x");
    const std::string path = blocker + "/Report.htm";
    RecordingOutput output;
    CSetupReporter reporter(*doc, output, fixture.m_clock);
    reporter.m_ReportPath = pm::HostPath::fromNative(path);
    EXPECT_FALSE(reporter.CreateReport());
    EXPECT_FALSE(reporter.LastError().message().empty());
    // The two checks below count from the end of the list and need at least three lines; a shorter
    // list would make the index wrap round.
    ASSERT_GE(output.lines.size(), 3u);
    // Counting from the end keeps these checks independent of how many lines the run printed
    // earlier. The very last line is left unchecked.
    EXPECT_EQ(output.lines[output.lines.size() - 3], "Writing project report file:   " + path);
    EXPECT_EQ(output.lines[output.lines.size() - 2], "Error writing project report file: " + path);
    EXPECT_EQ(pm::test::readBytes(blocker), "x");
}

// What the dialog's check and the report's run make of a report at `path`
// of the document's project, written as `rule` says.
struct TargetOutcome
{
    pm::ReportTargetCheck check;
    bool written = false;
    std::string error;
};

// Asks for the check's verdict and then runs the reporter with the same path and rule, whatever
// the verdict was. A refused name is therefore really tried, which shows that the run refuses it
// by itself and does not lean on the dialog.
TargetOutcome tryReport(const CDesignDoc &doc, const std::string &path, pm::LinkRule rule)
{
    TargetOutcome outcome;
    outcome.check = pm::checkReportTarget(path, rule, doc.GetPathName());
    RecordingOutput output;
    CSetupReporter reporter(doc, output);
    reporter.m_ReportPath = pm::HostPath::fromNative(path);
    reporter.m_ReportLinks = rule;
    outcome.written = reporter.CreateReport();
    outcome.error = reporter.LastError().message();
    return outcome;
}

// A project folder shipped with "Reports -> ../otherproj/Reports" (an
// archive keeps links; unpacked, the link is the user's own): no report goes
// there, neither over the other project's report at the proposed name nor at
// a name free there. The dialog's check refuses both, naming the link and
// where it leads and asking for another name; the report's run writes
// nothing there. A name outside the link is written as ever.
TEST_F(ReportTest, AReportsFolderThatIsALinkIsNotFollowed)
{
    const std::string others = fixture.file("work/otherproj/Reports");
    fs::create_directories(others);
    pm::test::writeBytes(others + "/App_Report.htm", "the other project's report");
    fs::create_directories(fixture.file("work/proj"));
    const std::string link = fixture.file("work/proj/Reports");
    // A relative link target counts from the folder that holds the link: from work/proj this leads
    // to work/otherproj/Reports.
    fs::create_symlink("../otherproj/Reports", link);
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(fixture.file("work/proj/App.pmr"))).ok());
    const std::string proposed = pm::defaultReportPath(doc->GetPathName(), "");
    // The proposed path goes through the link. Without this the loop below would not test the
    // default name, hence the hard stop.
    ASSERT_EQ(proposed, link + "/App_Report.htm");
    const std::string why =
        "\"" + link + "\" is a link to \"../otherproj/Reports\", not a folder: it is not followed";

    // The three names stand for a report that exists beyond the link, a free name there, and a
    // folder that would first have to be made.
    for (const std::string &name : {proposed, link + "/Free.htm", link + "/new/Deeper.htm"}) {
        SCOPED_TRACE(name);
        const TargetOutcome outcome = tryReport(*doc, name, pm::reportLinkRule(name, proposed));
        EXPECT_EQ(outcome.check.kind, pm::ReportTargetCheck::Refused);
        // The dialog's text is the reporter's error with a request for another name added, so the
        // two wordings have to change together.
        EXPECT_EQ(outcome.check.text, why + ". Please choose another name for the report.");
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.error, why);
    }
    // Covers all three attempts at once: neither Free.htm nor the folder "new" may have appeared
    // beside the old report.
    EXPECT_EQ(filesIn(others), std::vector<std::string>{"App_Report.htm"});
    EXPECT_EQ(pm::test::readBytes(others + "/App_Report.htm"), "the other project's report");
    EXPECT_TRUE(fs::is_symlink(link));

    // Reports2 is an ordinary folder name beside the link, so this run shows that the refusal is
    // tied to the link and not to the project.
    const std::string elsewhere = fixture.file("work/proj/Reports2/App_Report.htm");
    const TargetOutcome written = tryReport(*doc, elsewhere, pm::LinkRule::FollowOwnLinks);
    EXPECT_EQ(written.check.kind, pm::ReportTargetCheck::Free);
    EXPECT_TRUE(written.written) << written.error;
    EXPECT_TRUE(fs::is_regular_file(elsewhere));
}

// A report saved as a file through another user's link on the way (their
// folder "dist" that leads to the author's) is refused naming the link and
// where it leads: the author's files stay as they were and no folder is made
// there. The report at its own name of a project opened through the author's
// own link before goes beside the file that link led to, as the project's
// folder is that file's.
TEST_F(ReportTest, AReportThroughALinkOfAnotherUserOnTheWayIsRefusedAndMakesNothingThere)
{
    pm::test::makeSecretBesideSharedFolder(fixture.file("home"), fixture.file("shared"));
    const std::string dist = fixture.file("home/dist");
    fs::create_directories(dist);
    pm::test::writeBytes(dist + "/report.htm", "the author's report");
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(dist + "/App.pmr"), false).ok());
    // The project is opened through the author's own link, which another
    // user then replaces by a link of theirs to the same folder.
    fs::create_symlink(dist, fixture.file("shared/dist"));
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(fixture.file("shared/dist/App.pmr")))
                    .ok());
    // Removing a symbolic link deletes the link itself; the folder it leads to keeps its files.
    fs::remove(fixture.file("shared/dist"));
    std::string why;
    // Creating a link owned by another user may not be possible here, in which case the test is
    // skipped with the reason.
    if (!pm::test::makeOthersLink(dist, fixture.file("shared/dist"), why))
        GTEST_SKIP() << why;
    const std::string refusal = "The link \"" + fixture.file("shared/dist") + "\" to \"" + dist
                                + "\" belongs to another user and is not followed";
    // Both the check and the run must refuse the name with the same wording, except that the
    // dialog's text also asks for another name.
    const auto expectRefused = [&](const std::string &name, pm::LinkRule rule) {
        SCOPED_TRACE(name);
        const TargetOutcome outcome = tryReport(*doc, name, rule);
        EXPECT_EQ(outcome.check.kind, pm::ReportTargetCheck::Refused);
        EXPECT_EQ(outcome.check.text, refusal + ". Please choose another name for the report.");
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.error, refusal);
    };
    expectRefused(fixture.file("shared/dist/report.htm"), pm::LinkRule::FollowOwnLinks);
    expectRefused(fixture.file("shared/dist/new/report.htm"), pm::LinkRule::FollowOwnLinks);

    // Has to come before the report below, which creates a Reports folder in this same place. Here
    // the list proves that the refused runs made neither a file nor the folder "new".
    EXPECT_EQ(filesIn(dist), (std::vector<std::string>{"App.pmr", "report.htm"}));
    EXPECT_EQ(pm::test::readBytes(dist + "/report.htm"), "the author's report");

    // The report at its own name goes beside the project file the open
    // reached, whatever the link leads to since.
    const std::string proposed = pm::defaultReportPath(doc->GetPathName(), "");
    // The document was opened as shared/dist/App.pmr, yet the proposal lies in home/dist: the path
    // it keeps is that of the file the link led to at the time. The other user's link is not on
    // this way, so the report is written.
    EXPECT_EQ(proposed, dist + "/Reports/App_Report.htm");
    const TargetOutcome own = tryReport(*doc, proposed, pm::LinkRule::AtItsName);
    EXPECT_TRUE(own.written) << own.error;
    EXPECT_TRUE(fs::is_regular_file(proposed));
}

TEST(ReportFragments, EachKindEscapesTheValueAndKeepsTheLabel)
{
    // The label goes into the page as it is, with its raw quote, while the value is escaped; text
    // from a project therefore belongs in the value. Paragraphs and headings drop the label, and a
    // number that is no kind, such as 10 or -1, gives an empty string.
    const struct
    {
        int kind;
        const char *expected;
    } rows[] = {
        {CSetupReporter::FirstLine, "<p><b>L \"q\":</b>  a&lt;b&gt;&amp;&quot;<br>\r\n"},
        {CSetupReporter::Line, "<b>L \"q\":</b>  a&lt;b&gt;&amp;&quot;<br>\r\n"},
        {CSetupReporter::LastLine, "<b>L \"q\":</b>  a&lt;b&gt;&amp;&quot;</p>\r\n"},
        {CSetupReporter::OneLine, "<p><b>L \"q\":</b>  a&lt;b&gt;&amp;&quot;</p>\r\n"},
        {CSetupReporter::Paragraph, "<p>a&lt;b&gt;&amp;&quot;</p>\r\n"},
        {CSetupReporter::Heading2, "<h2>a&lt;b&gt;&amp;&quot;</h2>\r\n\r\n"},
        {CSetupReporter::Heading3, "<h3>a&lt;b&gt;&amp;&quot;</h3>\r\n\r\n"},
        {CSetupReporter::Heading4, "<h4>a&lt;b&gt;&amp;&quot;</h4>\r\n\r\n"},
        {CSetupReporter::CodeBlock,
         "<b>L \"q\":</b>\r\n<pre><code>a&lt;b&gt;&amp;&quot;</code></pre>\r\n"},
        {CSetupReporter::CodeParagraph,
         "<p><b>L \"q\":</b>\r\n<pre><code>a&lt;b&gt;&amp;&quot;</code></pre></p>\r\n"},
        {10, ""},
        {-1, ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CSetupReporter::FormatFragment("L \"q\":", "a<b>&\"", row.kind), row.expected)
            << row.kind;
    // The marks replaced here are spelt with forward slashes, "/r/n". The real line break between
    // b and c is left alone.
    EXPECT_EQ(CSetupReporter::ConvertLineBreaks("a/r/nb\r\nc/r/n"), "a<br>b\r\nc<br>");
}

TEST(ReportText, TheCharsetHoldsWhatWindows1252CanAndReferencesTheRest)
{
    // A character the charset has becomes one byte, so the euro sign turns from three bytes into
    // 80. Others become a decimal reference to their code point: E6 97 A5 is U+65E5, which is
    // 26085. A byte that is not valid UTF-8 turns into a reference to U+FFFD, 65533, and the text
    // after it goes on.
    const struct
    {
        const char *utf8;
        const char *bytes;
    } rows[] = {
        {"plain", "plain"},
        {"\xC3\xBC\xE2\x82\xAC", "\xFC\x80"},                // ü €
        {"\xE6\x97\xA5", "&#26085;"},                        // 日
        {"\xF0\x9F\x98\x80", "&#128512;"},                   // an emoji
        {"\xC2\x81", "&#129;"},                              // a C1 control
        {"a\xFFz", "a&#65533;z"},                            // a damaged byte
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::htmlToWindows1252(row.utf8), row.bytes) << row.utf8;
}

} // namespace

namespace {

TEST(ReportDialogHelpers, TreeStatesMakeTheSelection)
{
    constexpr int U = pm::ItemUnchecked, C = pm::ItemChecked, P = pm::ItemPartlyChecked;
    // Lists the switches in the order of the tree's items, because the comparison goes by
    // position. Resources stand before the uninstall settings here, the reverse of their order on
    // the page.
    const auto flags = [](const pm::ReportSelection &s) {
        return std::vector<bool>{s.Full_Report, s.Files, s.File_Properties,
                                 s.Verbose_File_Properties, s.Session_Variables, s.Screens,
                                 s.Actions, s.Packages, s.Languages, s.Resources,
                                 s.Uninstall_Settings, s.Build_Configurations};
    };
    // Unchecking an item switches off what lies below it, even where those items are still
    // checked: with Files unchecked both property switches go off, while the session variables
    // stay on. A partly checked parent counts as selected, but a partly checked leaf, such as item
    // 9 in the last row, does not.
    const struct
    {
        const char *why;
        std::array<int, 12> states;
        std::vector<bool> expected;
    } rows[] = {
        {"all checked", {C, C, C, C, C, C, C, C, C, C, C, C}, std::vector<bool>(12, true)},
        {"full report unchecked", {U, C, C, C, C, C, C, C, C, C, C, C},
         std::vector<bool>(12, false)},
        {"only the verbose properties", {P, P, U, C, U, U, U, U, U, U, U, U},
         {true, true, false, true, false, false, false, false, false, false, false, false}},
        {"files unchecked", {P, U, C, C, C, U, U, U, U, U, U, C},
         {true, false, false, false, true, false, false, false, false, false, false, true}},
        {"a stored partly checked leaf", {P, U, U, U, U, U, U, U, U, P, U, U},
         {true, false, false, false, false, false, false, false, false, false, false, false}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(flags(pm::readReportSelection(row.states)), row.expected) << row.why;
    // The shown text and the key of this item differ, so one cannot stand in for the other. The
    // index also ties the table to the order used above.
    EXPECT_STREQ(pm::kReportItems[5].text, "Screen List");
    EXPECT_STREQ(pm::kReportItems[5].key, "Screens");
}

TEST(ReportDialogHelpers, TheProposedFileFollowsTheSavedProject)
{
    // A saved project decides the place, and the last used folder "/last" is ignored: App.pmr
    // gives Reports/App_Report.htm beside it.
    EXPECT_EQ(pm::defaultReportPath("/work/App.pmr", "/last"), "/work/Reports/App_Report.htm");
    // Without a project path the last folder is used with a plain file name, and its trailing
    // slash is not doubled.
    EXPECT_EQ(pm::defaultReportPath("", "/last/"), "/last/Report.htm");
    EXPECT_EQ(pm::defaultReportFolder("/home/me/Pellmoor 9/Projects"),
              "/home/me/Pellmoor 9/Projects/Project Reports");
}

} // namespace
