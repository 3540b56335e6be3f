#pragma once

#include "platform/Clock.h"
#include "platform/HeldFolder.h"
#include "platform/Paths.h"
#include "platform/Status.h"
#include "platform/WriteTarget.h"
#include "reports/ReportSelection.h"
#include "project/screens/screens/ScreenListXml.h"

#include "foundation/records/BWEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDesignDoc;
class CSetupFileData;
class CPMRScreenBase;

namespace pm {
class OutputSink;
}

// Writes the HTML project report: one page that lists what the project holds
// (files, session variables, screens, scripts, packages, languages, uninstall
// settings, resources, build configurations), each section when the
// selection asks for it. The run shows "Creating report..." and can be
// cancelled through pm::userInteraction(); it tells what it does to the
// Output pane through the sink it is given. Every text of the project is
// escaped; the page is Windows-1252 as it declares. Nothing is written until
// the whole page is made, and the file is replaced through pm::SaveFile, so a
// cancelled or failed run leaves an older report of that name as it was.
//
// Made for one report: set the path and the selection, call CreateReport once.
class CSetupReporter
{
public:
    // The fragments every labelled line of the report is made of.
    enum FragmentKind : int {
        FirstLine = 0,     // "<p><b>label</b>  value<br>"
        Line = 1,          // "<b>label</b>  value<br>"
        LastLine = 2,      // "<b>label</b>  value</p>"
        OneLine = 3,       // "<p><b>label</b>  value</p>"
        Paragraph = 4,     // "<p>value</p>"
        Heading2 = 5,      // "<h2>value</h2>"
        Heading3 = 6,
        Heading4 = 7,
        CodeBlock = 8,     // "<b>label</b>" and the value in "<pre><code>"
        CodeParagraph = 9, // the same inside a paragraph
    };

    // Reads `doc`, changes nothing in it; the report date comes from `clock`.
    CSetupReporter(const CDesignDoc &doc, pm::OutputSink &output,
                   const pm::Clock &clock = pm::systemClock());
    virtual ~CSetupReporter();
    CSetupReporter(const CSetupReporter &) = delete;
    CSetupReporter &operator=(const CSetupReporter &) = delete;

    // Writes the whole report to m_ReportPath (its folders made as needed,
    // the project's own "Reports" only as a real folder: see
    // pm::holdReportFolder).
    // True when the file was written; false when the run was cancelled or the
    // file could not be written (LastError() then says why; the Output pane
    // has the lines).
    [[nodiscard]] bool CreateReport();
    const pm::Status &LastError() const { return m_lastError; }

    // One fragment: the label as it stands (the program's own text), the value
    // escaped. An unknown kind gives "".
    static std::string FormatFragment(std::string_view label, std::string_view value, int kind);
    // Every "/r/n" of the text (those four characters) as "<br>".
    static std::string ConvertLineBreaks(std::string_view text);

    // The file to write, and what a link at its name does: the report at its
    // own name is written there, never through a link found there.
    pm::HostPath m_ReportPath;
    pm::LinkRule m_ReportLinks = pm::LinkRule::FollowOwnLinks;
    pm::ReportSelection m_Selection;

private:
    void AddOutputLine(std::string_view text);
    void FlushText();
    // Lets the windows work; true once the author asked to stop.
    bool PumpAndCheckCancel();
    void Append(std::string_view label, std::string_view value, int kind);

    bool WriteHeader();
    bool WriteFilesSection();
    bool WriteFileEntry(const CSetupFileData &entry, bool isArchive);
    bool WriteScreensSection();
    bool WriteActionsSection();
    void WriteScreenPhase(const char *heading, int headingKind, const char *outputLine,
                          const char *emptyText, const CPMRScreenList &screens, bool listed,
                          int mode);
    void WriteScreenList(const CPMRScreenList &screens, int mode);
    void WriteScreen(const CPMRScreenBase &screen, int mode);
    bool WriteEvent(const CBWEvent &event);
    bool WriteSessionVariablesSection();
    bool WritePackagesSection();
    bool WriteLanguagesSection();
    bool WriteUninstallSection();
    bool WriteResourcesSection();
    void WriteDependencies();
    void WritePrimerFiles();
    void WriteGlobalFunctions();
    void WriteScriptFiles();
    void WritePlugins();
    bool WriteBuildConfigurationsSection();
    bool WriteReportFile();

    const CDesignDoc &m_doc;
    pm::OutputSink &m_output;
    const pm::Clock &m_clock;
    // The text made since the last flush, and the page made so far.
    std::string m_text;
    std::string m_document;
    bool m_cancelled = false;
    pm::Status m_lastError;
    // The folder the report is written in, held, or why it is not.
    pm::HeldFolder m_folder;
    pm::Status m_folderStatus;
};
