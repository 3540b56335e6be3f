// The report's Screens and Actions sections: the screens of the six phases,
// and the event scripts of the project, of every screen and of the uninstaller.
#include "reports/CSetupReporter.h"

#include "document/CDesignDoc.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace {

constexpr const char *kGlobalFunctionsTitle = "Global Functions";

bool hasScreens(const CPMRScreenList &list)
{
    return !list.empty();
}

} // namespace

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
        if (screen)
            WriteScreen(*screen, mode);
    }
}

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

bool CSetupReporter::WriteEvent(const CBWEvent &event)
{
    Append("Event ID:", event.m_name, FirstLine);
    Append("Event action script:", event.m_script, CodeBlock);
    return true;
}

bool CSetupReporter::WriteScreensSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    const CUninstallData &uninstall = content.m_UninstallData;
    const auto &during = content.m_DuringInstScreenData;
    const auto &uninstallDuring = uninstall.m_DuringInstScreenData;
    Append({}, "Screens", Heading2);
    WriteScreenPhase("Before Installing Screens", Heading3,
                     "Generating before installing screens...", "No Before Installing Screens.",
                     content.m_BeforeScreens, hasScreens(content.m_BeforeScreens), 0);
    WriteScreenPhase("While Installing Screen", Heading3, "Generating while installing screen...",
                     "No While Installing Screen.", during.m_Screens,
                     during.m_ShowProgress && hasScreens(during.m_Screens), 0);
    WriteScreenPhase("After Installing Screens", Heading3,
                     "Generating after installing screens...", "No After Installing Screens.",
                     content.m_AfterScreens, hasScreens(content.m_AfterScreens), 0);
    WriteScreenPhase("Before Uninstalling Screens", Heading3,
                     "Generating before uninstalling screens...",
                     "No Before Uninstalling Screens.", uninstall.m_BeforeScreens,
                     hasScreens(uninstall.m_BeforeScreens), 0);
    WriteScreenPhase("While Uninstalling Screen", Heading3,
                     "Generating while uninstalling screen...", "No While Uninstalling Screen.",
                     uninstallDuring.m_Screens,
                     uninstallDuring.m_ShowProgress && hasScreens(uninstallDuring.m_Screens), 0);
    WriteScreenPhase("After Uninstalling Screens", Heading3,
                     "Generating after uninstalling screens...", "No After Uninstalling Screens.",
                     uninstall.m_AfterScreens, hasScreens(uninstall.m_AfterScreens), 0);
    return true;
}

bool CSetupReporter::WriteActionsSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    const CUninstallData &uninstall = content.m_UninstallData;
    const auto &during = content.m_DuringInstScreenData;
    const auto &uninstallDuring = uninstall.m_DuringInstScreenData;
    Append({}, "Actions", Heading2);

    Append({}, "Project Event Actions", Heading3);
    AddOutputLine("Generating project event actions...");
    for (const auto &event : content.m_ProjectData.m_Events) {
        if (event && event->m_name != kGlobalFunctionsTitle)
            WriteEvent(*event);
    }

    Append({}, "Screen Event Actions", Heading3);
    AddOutputLine("Generating screen event actions...");
    WriteScreenPhase("Before Installing Screen Actions", Heading4,
                     "Generating before installing screen actions...",
                     "No Before Installing Screen actions.", content.m_BeforeScreens,
                     hasScreens(content.m_BeforeScreens), 1);
    WriteScreenPhase("While Installing Screen Actions", Heading4,
                     "Generating while installing screen actions...",
                     "No While Installing Screen Actions.", during.m_Screens,
                     during.m_ShowProgress && hasScreens(during.m_Screens), 1);
    WriteScreenPhase("After Installing Screen Actions", Heading4,
                     "Generating after installing screen actions...",
                     "No After Installing Screen Actions.", content.m_AfterScreens,
                     hasScreens(content.m_AfterScreens), 1);
    WriteScreenPhase("Before Uninstalling Screen Actions", Heading3,
                     "Generating before uninstalling screen actions...",
                     "No Before Uninstalling Screen Actions.", uninstall.m_BeforeScreens,
                     hasScreens(uninstall.m_BeforeScreens), 1);
    WriteScreenPhase("While Uninstalling Screen Actions", Heading3,
                     "Generating while uninstalling screen actions...",
                     "No While Uninstalling Screen Actions.", uninstallDuring.m_Screens,
                     uninstallDuring.m_ShowProgress && hasScreens(uninstallDuring.m_Screens), 1);
    WriteScreenPhase("After Uninstalling Screen Actions", Heading3,
                     "Generating after uninstalling screen actions...",
                     "No After Uninstalling Screens.", uninstall.m_AfterScreens,
                     hasScreens(uninstall.m_AfterScreens), 1);

    Append({}, "Uninstall Event Actions", Heading3);
    AddOutputLine("Generating uinstall event actions...");
    for (const auto &event : uninstall.m_Events) {
        if (event && event->m_name != kGlobalFunctionsTitle)
            WriteEvent(*event);
    }
    return true;
}
