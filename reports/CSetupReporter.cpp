/*
 * Builds the project report as one page in memory and writes it in a single step at the end.
 * CreateReport runs the header and the selected sections, which append fragments to a pending
 * text; flushing moves that text to the end of the page. Between sections it lets the interface
 * work and looks for a cancel request, which stays in force once seen. Only a run that gets
 * through all of this reaches the writer, which converts the page and saves it in the folder held
 * since the start. The page and the cancel flag are not reset, so an object serves one run.
 */
#include "reports/CSetupReporter.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CBWTextFile.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/SaveFile.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "project/shell/OutputSink.h"
#include "scripting/conversion/HtmlText.h"
#include "reports/ReportText.h"


// The document, the sink and the clock are kept as references and must outlive the reporter.
CSetupReporter::CSetupReporter(const CDesignDoc &doc, pm::OutputSink &output,
                               const pm::Clock &clock)
    : m_doc(doc), m_output(output), m_clock(clock)
{
}

CSetupReporter::~CSetupReporter() = default;

// Paragraph and heading kinds ignore the label. FirstLine opens a paragraph that later Line
// fragments continue, so the kinds depend on the order in which they are appended.
std::string CSetupReporter::FormatFragment(std::string_view label, std::string_view value,
                                           int kind)
{
    const std::string l(label);
    const std::string v = pm::escapeHtmlText(value);
    switch (kind) {
    case FirstLine: return "<p><b>" + l + "</b>  " + v + "<br>\r\n";
    case Line: return "<b>" + l + "</b>  " + v + "<br>\r\n";
    case LastLine: return "<b>" + l + "</b>  " + v + "</p>\r\n";
    case OneLine: return "<p><b>" + l + "</b>  " + v + "</p>\r\n";
    case Paragraph: return "<p>" + v + "</p>\r\n";
    case Heading2: return "<h2>" + v + "</h2>\r\n\r\n";
    case Heading3: return "<h3>" + v + "</h3>\r\n\r\n";
    case Heading4: return "<h4>" + v + "</h4>\r\n\r\n";
    case CodeBlock: return "<b>" + l + "</b>\r\n<pre><code>" + v + "</code></pre>\r\n";
    case CodeParagraph:
        return "<p><b>" + l + "</b>\r\n<pre><code>" + v + "</code></pre></p>\r\n";
    default: return {};
    }
}

std::string CSetupReporter::ConvertLineBreaks(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    // For "a/r/nb" the match is at 1: "a" and a break go out, the search resumes at 5, and the "b"
    // left over is added after the loop.
    for (std::size_t at; (at = text.find("/r/n", from)) != std::string_view::npos; from = at + 4)
        out.append(text.substr(from, at - from)).append("<br>");
    out.append(text.substr(from));
    return out;
}

void CSetupReporter::AddOutputLine(std::string_view text)
{
    m_output.AddLine(text);
}

// Clearing the pending text keeps it from being added twice; with nothing pending the call changes
// nothing.
void CSetupReporter::FlushText()
{
    m_document += m_text;
    m_text.clear();
}

// The flag is only ever set here, never cleared, so later calls go on answering true whatever the
// interface then says.
bool CSetupReporter::PumpAndCheckCancel()
{
    pm::UserInteraction &ui = pm::userInteraction();
    ui.stayResponsive();
    if (ui.isCancelled())
        m_cancelled = true;
    return m_cancelled;
}

void CSetupReporter::Append(std::string_view label, std::string_view value, int kind)
{
    m_text += FormatFragment(label, value, kind);
}

bool CSetupReporter::CreateReport()
{
    pm::UserInteraction &ui = pm::userInteraction();
    ui.setProgress("Creating report...", 0, 0);
    m_lastError = pm::Status::success();

    // The report's folder is held from here to the write: made where it is
    // missing, each level through the one above it held, and the project's
    // own "Reports" only as a real folder, never through a link.
    m_folderStatus =
        pm::holdReportFolder(m_ReportPath, m_doc.GetPathName(), true, m_folder);
    // A folder that could not be held does not stop the run at this point. Its status is kept, and
    // the writer reports it in place of opening the file.
    AddOutputLine("Initializing project report...");

    bool result = false;
    if (!PumpAndCheckCancel()) {
        WriteHeader();
        FlushText();
        using Writer = bool (CSetupReporter::*)();
        // The order of the rows is the order of the sections on the page. A new section needs a
        // row here and a writer of the same signature.
        const struct
        {
            bool selected;
            Writer writer;
        } sections[] = {
            {m_Selection.Files, &CSetupReporter::WriteFilesSection},
            {m_Selection.Session_Variables, &CSetupReporter::WriteSessionVariablesSection},
            {m_Selection.Screens, &CSetupReporter::WriteScreensSection},
            {m_Selection.Actions, &CSetupReporter::WriteActionsSection},
            {m_Selection.Packages, &CSetupReporter::WritePackagesSection},
            {m_Selection.Languages, &CSetupReporter::WriteLanguagesSection},
            {m_Selection.Uninstall_Settings, &CSetupReporter::WriteUninstallSection},
            {m_Selection.Resources, &CSetupReporter::WriteResourcesSection},
            {m_Selection.Build_Configurations, &CSetupReporter::WriteBuildConfigurationsSection},
        };
        // Starts true so that a run with nothing selected still writes a page with the header
        // alone.
        bool goOn = true;
        for (const auto &section : sections) {
            if (PumpAndCheckCancel())
                break;
            if (section.selected)
                goOn = (this->*section.writer)();
            // Runs before the test below, so the pending text is empty again whichever way the
            // section ended.
            FlushText();
            if (!goOn)
                break;
        }
        // The last look for a cancel request. The writer does not ask again, so a request made
        // after this no longer stops the report.
        if (goOn && !PumpAndCheckCancel())
            result = WriteReportFile();
    }
    // Sections set the same flag when they pump, so a cancel noticed inside one of them ends up
    // here too.
    if (m_cancelled) {
        AddOutputLine("Report generation cancelled.");
        m_lastError = pm::Status::failure("Report generation cancelled.");
        result = false;
    }
    // Reached after success, failure and cancel alike, as there is no earlier return; a new one
    // would leave the progress text standing.
    ui.setProgress({}, 0, 0);
    return result;
}

bool CSetupReporter::WriteHeader()
{
    const CProjectData &project = m_doc.m_Content.m_ProjectData;
    AddOutputLine("Generating report header...");
    m_text += "<html><head>\r\n";
    // The character set declared here has to agree with the conversion done in WriteReportFile.
    m_text += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n";
    m_text += "<title>Pellmoor 9 Project Report</title>\r\n";
    std::string style;
    const pm::HostPath styleFile =
        pm::HostPath::fromNative(m_doc.ProgramFolder()).normalised() / "Data/report_style.css";
    // The style text goes into the head as it stands, neither escaped nor wrapped. If it cannot be
    // read the report goes on without it.
    if (CBWTextFile::ReadFile(styleFile, style) == CBWTextFile::ReadOk)
        m_text += style;
    m_text += "</head>\r\n";
    m_text += "<body>\r\n";
    m_text += "<h1>Pellmoor 9 Project Report</h1>\r\n\r\n";
    Append({}, "Report Details", Heading2);
    Append("Report Date:", pm::reportDate(m_clock.now()), FirstLine);
    // A project without a saved version shows the one it was created with.
    Append("Pellmoor build:",
           project.m_ProjFileSavedVer.empty() ? project.m_ProjFileCreatedVer
                                              : project.m_ProjFileSavedVer,
           Line);
    const std::string path = m_doc.GetPathName();
    Append("Project filename:", path.empty() ? std::string("Unsaved project") : path, Line);
    Append("Project title:", project.m_ProjFileDesc, Line);
    Append("Company:", project.m_ProjFileCompany, Line);
    Append("Author:", project.m_ProjFileAuthor, Line);
    pm::FileStatus status;
    // A project never saved and a file whose status cannot be read both give "Unknown" for the
    // three times.
    if (!path.empty() && GetFileStatus(path, status)) {
        Append("Created:", pm::reportLongDate(status.creationTime), Line);
        Append("Modified:", pm::reportLongDate(status.lastWriteTime), Line);
        Append("Accessed:", pm::reportLongDate(status.lastAccessTime), Line);
    } else {
        Append("Created:", "Unknown", Line);
        Append("Modified:", "Unknown", Line);
        Append("Accessed:", "Unknown", Line);
    }
    const pm::ProjectContent &content = m_doc.m_Content;
    Append("Total archive files:", std::to_string(content.m_ArchiveFiles.size()), Line);
    Append("Total external files:", std::to_string(content.m_ExternalFiles.size()), Line);
    Append("Total primer files:", std::to_string(project.m_PrimerFiles.size()), Line);
    return true;
}

bool CSetupReporter::WriteReportFile()
{
    m_text += "</body></html>";
    FlushText();
    AddOutputLine("Writing project report file:   " + m_ReportPath.native());
    // The whole page is converted before the file is opened, so no conversion work falls between
    // open and commit.
    const std::string bytes = pm::htmlToWindows1252(m_document);
    pm::SaveFile file(m_folder, m_ReportPath.fileName(), pm::SaveOptions{.links = m_ReportLinks});
    // Starts from the folder's status, and each step runs only if the one before it succeeded. The
    // first failure is therefore the one that is reported and kept.
    pm::Status status = m_folderStatus;
    if (status.ok())
        status = file.open();
    if (status.ok())
        status = file.write(bytes);
    if (status.ok())
        status = file.commit();
    if (!status.ok()) {
        // Also reached when the file was never opened, because the folder itself had failed.
        file.discard();
        AddOutputLine("Error writing project report file: " + m_ReportPath.native());
        if (!status.message().empty())
            AddOutputLine(status.message());
        m_lastError = status;
        return false;
    }
    AddOutputLine("Project report generated successfully.");
    return true;
}
