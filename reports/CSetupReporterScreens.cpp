// The report's Screens and Actions sections: the screens of the six phases,
// and the event scripts of the project, of every screen and of the uninstaller.
#include "reports/CSetupReporter.h"

#include "document/CDesignDoc.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace {

// Name of the event that both event loops in WriteActionsSection pass over, so its script does not
// appear among the actions. The project's event of that name is written by WriteGlobalFunctions
// under Resources, which compares against its own constant, so the two texts must stay equal.
constexpr const char *kGlobalFunctionsTitle = "Global Functions";

// What the report says of one phase's screens: the heading, the line of the
// output pane and the text when there are none.
struct PhaseTexts
{
    // Kind handed to Append with the heading. It is stored per entry because the level is not the
    // same throughout the action table.
    int headingKind;
    const char *heading;
    const char *outputLine;
    const char *emptyText;
};

// The Screens section's texts, in phase order.
constexpr PhaseTexts kScreenTexts[] = {
    {CSetupReporter::Heading3, "Before Installing Screens",
     "Generating before installing screens...", "No Before Installing Screens."},
    {CSetupReporter::Heading3, "While Installing Screen", "Generating while installing screen...",
     "No While Installing Screen."},
    {CSetupReporter::Heading3, "After Installing Screens", "Generating after installing screens...",
     "No After Installing Screens."},
    {CSetupReporter::Heading3, "Before Uninstalling Screens",
     "Generating before uninstalling screens...", "No Before Uninstalling Screens."},
    {CSetupReporter::Heading3, "While Uninstalling Screen",
     "Generating while uninstalling screen...", "No While Uninstalling Screen."},
    {CSetupReporter::Heading3, "After Uninstalling Screens",
     "Generating after uninstalling screens...", "No After Uninstalling Screens."},
};

// The Actions section's texts, in phase order.
constexpr PhaseTexts kActionTexts[] = {
    {CSetupReporter::Heading4, "Before Installing Screen Actions",
     "Generating before installing screen actions...", "No Before Installing Screen actions."},
    {CSetupReporter::Heading4, "While Installing Screen Actions",
     "Generating while installing screen actions...", "No While Installing Screen Actions."},
    {CSetupReporter::Heading4, "After Installing Screen Actions",
     "Generating after installing screen actions...", "No After Installing Screen Actions."},
    {CSetupReporter::Heading3, "Before Uninstalling Screen Actions",
     "Generating before uninstalling screen actions...", "No Before Uninstalling Screen Actions."},
    {CSetupReporter::Heading3, "While Uninstalling Screen Actions",
     "Generating while uninstalling screen actions...", "No While Uninstalling Screen Actions."},
    {CSetupReporter::Heading3, "After Uninstalling Screen Actions",
     "Generating after uninstalling screen actions...", "No After Uninstalling Screens."},
};

// Whether the phase's screens are listed: a while phase's only when it shows
// its progress.
bool listed(const pm::ProjectContent &content, pm::ScreenPhase phase)
{
    // An empty phase is answered first, so the progress flags below matter only when there are
    // screens to show.
    if (content.Screens(phase).empty())
        return false;
    // The two while phases read separate flags: installation from the content itself,
    // uninstallation from the uninstall data. Hiding progress in one therefore leaves the other
    // listed.
    if (phase == pm::ScreenPhase::WhileInstalling)
        return content.m_DuringInstScreenData.m_ShowProgress != 0;
    if (phase == pm::ScreenPhase::WhileUninstalling)
        return content.m_UninstallData.m_DuringInstScreenData.m_ShowProgress != 0;
    return true;
}

} // namespace

// The heading and the output line are written whatever `listed` says; only the body depends on it.
// A while phase with screens but no progress shown therefore reads just like an empty one. `mode`
// is passed through untouched to WriteScreen.
void CSetupReporter::WriteScreenPhase(const char *heading, int headingKind,
                                      const char *outputLine, const char *emptyText,
                                      const CPMRScreenList &screens, bool listed, int mode)
{
    Append({}, heading, headingKind);
    AddOutputLine(outputLine);
    if (listed)
        WriteScreenList(screens, mode);
    else
        Append({}, emptyText, Paragraph);
}

void CSetupReporter::WriteScreenList(const CPMRScreenList &screens, int mode)
{
    for (const auto &screen : screens) {
        // Null entries are skipped here, which is what lets WriteScreen take a reference.
        if (screen)
            WriteScreen(*screen, mode);
    }
}

// Serves both sections. Mode 0, used by the Screens section, gives the ID and the type and stops;
// any other value, 1 from the Actions section, gives the ID followed by the screen's events. A
// screen without events leaves just its ID line there.
void CSetupReporter::WriteScreen(const CPMRScreenBase &screen, int mode)
{
    Append("Screen ID:", screen.m_Name, FirstLine);
    if (mode == 0) {
        Append("Screen type:", screen.GetScreenTypeName(), Line);
        return;
    }
    for (const auto &event : screen.m_Events) {
        if (event)
            WriteEvent(*event);
    }
}

// Shared by project, screen and uninstall events. It has no failure path, and the callers here
// ignore the result.
bool CSetupReporter::WriteEvent(const CBWEvent &event)
{
    Append("Event ID:", event.m_name, FirstLine);
    Append("Event action script:", event.m_script, CodeBlock);
    return true;
}

bool CSetupReporter::WriteScreensSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    Append({}, "Screens", Heading2);
    for (pm::ScreenPhase phase : pm::kScreenPhases) {
        // The phase's numeric value is the index into the table, so the order of the enumeration
        // and of the six entries must match, and a new phase needs an entry in both tables.
        const PhaseTexts &texts = kScreenTexts[static_cast<std::size_t>(phase)];
        WriteScreenPhase(texts.heading, texts.headingKind, texts.outputLine, texts.emptyText,
                         content.Screens(phase), listed(content, phase), 0);
    }
    return true;
}

bool CSetupReporter::WriteActionsSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    const CUninstallData &uninstall = content.m_UninstallData;
    Append({}, "Actions", Heading2);

    Append({}, "Project Event Actions", Heading3);
    AddOutputLine("Generating project event actions...");
    for (const auto &event : content.m_ProjectData.m_Events) {
        // Null events are skipped before the name is read; the order of the two tests matters.
        if (event && event->m_name != kGlobalFunctionsTitle)
            WriteEvent(*event);
    }

    Append({}, "Screen Event Actions", Heading3);
    AddOutputLine("Generating screen event actions...");
    for (pm::ScreenPhase phase : pm::kScreenPhases) {
        const PhaseTexts &texts = kActionTexts[static_cast<std::size_t>(phase)];
        // Uses the same `listed` rule as the Screens section, so both agree on which phases have
        // content. For example, a while-installing phase with two screens and m_ShowProgress 0
        // gives its heading and "No While Installing Screen Actions.", and neither screen's
        // scripts appear.
        WriteScreenPhase(texts.heading, texts.headingKind, texts.outputLine, texts.emptyText,
                         content.Screens(phase), listed(content, phase), 1);
    }

    Append({}, "Uninstall Event Actions", Heading3);
    AddOutputLine("Generating uinstall event actions...");
    for (const auto &event : uninstall.m_Events) {
        if (event && event->m_name != kGlobalFunctionsTitle)
            WriteEvent(*event);
    }
    return true;
}
