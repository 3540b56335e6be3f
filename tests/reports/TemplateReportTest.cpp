// The template report engine: loading limits, markers, repeat blocks, the
// project-file markers and saving.
#include "../document/DocumentFixture.h"
#include "document/CDesignDoc.h"
#include "reports/CPMR60ProjectReport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Generator = CHTMLProjectReportGenerator;

// A failed load returns its own code and leaves the caller's text alone; only a successful one
// replaces it. Each row holds a path, the code expected for it and the length of the text
// afterwards.
TEST(TemplateReport, LoadGivesItsCodeAndReplacesTheTextOnlyWhenLoaded)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("exact"), std::string(Generator::kMaxTemplateSize, 'a'));
    // The limit itself still loads, so these two files pin the boundary to a single byte.
    pm::test::writeBytes(dir.file("over"), std::string(Generator::kMaxTemplateSize + 1, 'a'));
    // A zero byte cuts off the rest of its 1024-byte piece only.
    std::string zeroed(3000, 'x');
    zeroed[10] = '\0';
    // The pieces run from 0 to 1023, 1024 to 2047 and 2048 to 2999. The zero at 10 leaves 10 bytes
    // of the first, while the second gives all 1024 and the last 952, so 1986 bytes remain.
    zeroed[2048] = 'y';
    pm::test::writeBytes(dir.file("zeroed"), zeroed);
    fs::create_directories(dir.file("folder"));
    const struct
    {
        std::string path;
        int code;
        std::size_t size;
    } rows[] = {
        {dir.file("exact"), Generator::Loaded, Generator::kMaxTemplateSize},
        {dir.file("over"), Generator::TooLarge, 5},
        {dir.file("missing"), Generator::NotFound, 5},
        {"", Generator::NotFound, 5},
        {dir.file("folder"), Generator::CannotOpen, 5},
        {dir.file("zeroed"), Generator::Loaded, 10 + 1024 + (3000 - 2048)},
    };
    for (const auto &row : rows) {
        // Five characters, the size the failing rows expect, since those loads must not touch the
        // text.
        std::string text = "kept!";
        EXPECT_EQ(Generator::LoadTemplate(row.path, text), row.code) << row.path;
        EXPECT_EQ(text.size(), row.size) << row.path;
    }
}

// Each match is replaced whatever its case, and inserted text is not searched again. A value
// holding its own marker therefore goes in once per match instead of expanding without end.
TEST(TemplateReport, MarkersMatchIgnoringCaseAndAValueHoldingItsMarkerGoesInOnce)
{
    Generator report;
    report.m_Text = "<!--*TITLE*--> and <!--*title*--> and <!--*Other*-->";
    report.ReplaceMarker("Title", "<!--*TITLE*-->!");
    EXPECT_EQ(report.m_Text, "<!--*TITLE*-->! and <!--*TITLE*-->! and <!--*Other*-->");
    report.ReplaceMarker("Absent", "x");
    EXPECT_EQ(report.m_Text, "<!--*TITLE*-->! and <!--*TITLE*-->! and <!--*Other*-->");
    // An empty value is still a replacement: the marker disappears and the text around it stays.
    report.ReplaceMarker("other", "");
    EXPECT_EQ(report.m_Text, "<!--*TITLE*-->! and <!--*TITLE*-->! and ");
}

// A row is inserted directly before its block and the block itself stays, so the next row lands
// behind the earlier ones. Block names are matched with their case, the field names inside a row
// without it.
TEST(TemplateReport, RowsGoInFrontOfTheirBlockInTheOrderAdded)
{
    Generator report;
    report.m_Text = "<table><!--*REPEAT:FILES=<tr><td>*name*</td><td>*SIZE*</td></tr>*--></table>"
                    "<!--*REPEAT:files=x*--><!--*repeat:FILES=y*-->";
    const std::string row = report.GetRepeatBlock("FILES");
    EXPECT_EQ(row, "<tr><td>*name*</td><td>*SIZE*</td></tr>");
    // Lower case finds the second block, which shows that FILES and files are two different
    // blocks.
    EXPECT_EQ(report.GetRepeatBlock("files"), "x");
    EXPECT_EQ(report.GetRepeatBlock("NONE"), "");
    report.AddRepeatRow(row, {{"NAME", "a"}, {"size", "1"}}, "FILES");
    report.AddRepeatRow(row, {{"NAME", "*NAME*"}, {"size", "2"}}, "FILES");
    // No size is given here, so its marker stays in the finished row as it was.
    report.AddRepeatRow(row, {{"NAME", "c"}}, "FILES");
    EXPECT_EQ(report.m_Text,
              "<table><tr><td>a</td><td>1</td></tr><tr><td>*NAME*</td><td>2</td></tr>"
              "<tr><td>c</td><td>*SIZE*</td></tr>"
              "<!--*REPEAT:FILES=<tr><td>*name*</td><td>*SIZE*</td></tr>*--></table>"
              "<!--*REPEAT:files=x*--><!--*repeat:FILES=y*-->");
    // With no block of that name, the row goes to the very start of the text. Searching backwards
    // from position 0 can only match there, so the check is a plain "starts with".
    report.AddRepeatRow("first", {}, "NONE");
    EXPECT_EQ(report.m_Text.rfind("first<table>", 0), 0u);
}

// The same markers are filled for a document without a path, for one with a file on disk and for
// one whose file has gone. The four values taken from the file change between these cases; the
// description, author, company and notes do not.
TEST(TemplateReport, ProjectFileMarkersAreEscapedAndSizesPrintInFull)
{
    pm::test::DocumentFixture fixture;
    auto doc = fixture.makeDocument();
    const std::string markers = "<!--*PROJ_FILE_NAME*-->|<!--*PROJ_FILE_SIZE*-->|"
                                "<!--*PROJ_FILE_CREATED*-->|<!--*PROJ_FILE_MODIFIED*-->|"
                                "<!--*PROJ_FILE_DESC*-->|<!--*proj_file_author*-->|"
                                "<!--*PROJ_FILE_COMPANY*-->|<!--*PROJ_FILE_NOTES*-->";
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "<b>Desc</b>";
    doc->m_Content.m_ProjectData.m_ProjFileAuthor = "A & B";
    doc->m_Content.m_ProjectData.m_ProjFileCompany = "\"Co\"";
    // Escaping turns the angle brackets into entities, so the inserted note no longer reads as a
    // marker.
    doc->m_Content.m_ProjectData.m_ProjFileNotes = "<!--*PROJ_FILE_NOTES*-->";

    CPMR60ProjectReport unsaved(*doc);
    unsaved.m_Text = markers;
    unsaved.FillProjectFileMarkers();
    EXPECT_EQ(unsaved.m_Text, "Unsaved Project|Unsaved Project|Unsaved Project|Unsaved Project|"
                              "&lt;b&gt;Desc&lt;/b&gt;|A &amp; B|&quot;Co&quot;|"
                              "&lt;!--*PROJ_FILE_NOTES*--&gt;");

    // A sparse file of 5 GB: the size is all of its 64 bits.
    const std::string project = fixture.file("big<1>.pmr");
    const int fd = ::open(project.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The length is set without writing data. 5368709120 is 5 times 1024 cubed; cut to 32 bits it
    // would print as 1073741824.
    const bool sized = ::ftruncate(fd, 5368709120LL) == 0;
    ::close(fd);
    if (!sized)
        GTEST_SKIP() << "the file system holds no 5 GB file";
    // Access time comes first, modification time second. The report must print the second for both
    // dates: 1600000000 is 12:26:40 on 13 September 2020 in UTC, while the first falls in 2023.
    const struct timespec times[2] = {{1700000000, 0}, {1600000000, 0}};
    // This has to follow the resizing, which sets the modification time itself.
    ASSERT_EQ(::utimensat(AT_FDCWD, project.c_str(), times, 0), 0);
    doc->SetPathName(pm::HostPath::fromNative(project));
    CPMR60ProjectReport saved(*doc);
    saved.m_Text = markers;
    saved.FillProjectFileMarkers();
    EXPECT_EQ(saved.m_Text, "" + fixture.file("big&lt;1&gt;.pmr") + "|5368709120|"
                            "Sunday, September 13, 2020 - 12:26:40|"
                            "Sunday, September 13, 2020 - 12:26:40|"
                            "&lt;b&gt;Desc&lt;/b&gt;|A &amp; B|&quot;Co&quot;|"
                            "&lt;!--*PROJ_FILE_NOTES*--&gt;");
    fs::remove(project);
    // The document still has its path but nothing is there any more, which gives a different word
    // from a project that was never saved.
    CPMR60ProjectReport gone(*doc);
    gone.m_Text = "<!--*PROJ_FILE_SIZE*-->";
    gone.FillProjectFileMarkers();
    EXPECT_EQ(gone.m_Text, "Unknown");
}

// OpenReport first saves the text to the output path and then hands that path to the desktop, so
// it can fail at either step.
TEST(TemplateReport, SavingKeepsTheOldFileWhenItFailsAndOpenShowsTheFile)
{
    pm::test::DocumentFixture fixture;
    auto doc = fixture.makeDocument();
    CPMR60ProjectReport report(*doc);
    report.m_TemplatePath = fixture.file("t.htm");
    pm::test::writeBytes(report.m_TemplatePath, "<p><!--*PROJ_FILE_DESC*--></p>");
    ASSERT_TRUE(report.LoadTemplateFile());
    report.FillProjectFileMarkers();
    report.m_OutputPath = fixture.file("out.htm");
    pm::test::writeBytes(report.m_OutputPath, "old");
    ASSERT_TRUE(report.OpenReport());
    // The description is empty in this document, so only the paragraph around the marker is left,
    // and it has replaced the old contents.
    EXPECT_EQ(pm::test::readBytes(report.m_OutputPath), "<p></p>");
    EXPECT_EQ(fixture.m_ui.openedDocuments, std::vector<std::string>{report.m_OutputPath});
    fixture.m_ui.openSucceeds = false;
    EXPECT_FALSE(report.OpenReport()) << "saved, but the desktop could not show it";
    fixture.m_ui.openSucceeds = true;

    pm::test::writeBytes(fixture.file("plain"), "x");
    // A regular file stands where a folder is needed, so nothing can be created below it.
    report.m_OutputPath = fixture.file("plain") + "/out.htm";
    EXPECT_FALSE(report.Save());
    EXPECT_EQ(Generator::WriteTextFile(report.m_OutputPath, "y"), 1);
    EXPECT_FALSE(report.OpenReport());
    // Two calls reached the desktop, the refused one included. The third stopped at the failed
    // save and never asked for the file to be shown.
    EXPECT_EQ(fixture.m_ui.openedDocuments.size(), 2u);
    EXPECT_EQ(pm::test::readBytes(fixture.file("plain")), "x");
}

// A path that exists is returned as given, then the name is tried below the images folder, and a
// name found in neither place comes back unchanged.
TEST(TemplateReport, ImagePathsFallBackToTheProgramsImagesFolder)
{
    pm::test::DocumentFixture fixture;
    auto doc = fixture.makeDocument();
    CPMR60ProjectReport report(*doc);
    fs::create_directories(doc->ProgramFolder() + "/Images");
    pm::test::writeBytes(doc->ProgramFolder() + "/Images/logo.png", "png");
    pm::test::writeBytes(fixture.file("here.png"), "png");
    EXPECT_EQ(report.GetImagePath(fixture.file("here.png")), fixture.file("here.png"));
    EXPECT_EQ(report.GetImagePath("logo.png"), doc->ProgramFolder() + "/Images/logo.png");
    EXPECT_EQ(report.GetImagePath("none.png"), "none.png");
    fs::create_directories(doc->ProgramFolder() + "/Images/sub");
    pm::test::writeBytes(doc->ProgramFolder() + "/Images/sub/deep.png", "png");
    // The file is found although the disk has a forward slash here, yet the returned path keeps
    // the caller's backslash.
    EXPECT_EQ(report.GetImagePath("sub\\deep.png"), doc->ProgramFolder() + "/Images/sub\\deep.png")
        << "below the images folder either separator separates";
    // Any nonzero number counts as true, not just 1.
    EXPECT_EQ(CPMR60ProjectReport::GetBoolText(2), "TRUE");
    EXPECT_EQ(CPMR60ProjectReport::GetBoolText(0), "FALSE");
}

// On POSIX systems a backslash is an ordinary character in a file name. Only the image name may
// have it read as a separator; the folder in front must be used exactly as it stands.
TEST(TemplateReport, ADataFolderWhoseNameHoldsABackslashKeepsItsImagesAndTheReport)
{
    pm::test::DocumentFixture fixture("da\\ta");
    auto doc = fixture.makeDocument();
    CPMR60ProjectReport report(*doc);
    fs::create_directories(doc->ProgramFolder() + "/Images");
    pm::test::writeBytes(doc->ProgramFolder() + "/Images/logo.png", "png");
    EXPECT_EQ(report.GetImagePath("logo.png"), doc->ProgramFolder() + "/Images/logo.png");

    fs::create_directories(fixture.file("out\\put"));
    EXPECT_EQ(Generator::WriteTextFile(fixture.file("out\\put/report.htm"), "y"), 0);
    EXPECT_EQ(pm::test::readBytes(fixture.file("out\\put/report.htm")), "y");
}

} // namespace
