/*
 * Builds the property pages that edit scripts: one for a single event, one for the project's
 * global functions and one with the events of a screen in tabs. They take their editor
 * configuration from scriptEditorSetup, which mostly collects pointers into the document's
 * workspace, so the document must outlive the pages. The two single-script pages also go through
 * configure, which binds the event and copies its text into the page.
 */
#include "desktop/settings/scripts/ScriptPages.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/records/BWEvent.h"
#include "project/screens/controls/ControlConstants.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/settings/scripts/CScriptMultiTabsPage.h"
#include "desktop/settings/scripts/CScriptPage.h"

namespace pm {

namespace {

// The scripts' constants ("_constants.xml"), read once like the controls'.
const ControlConstants &scriptConstants()
{
    // The lambda runs on the first call only, so a change to the file is not seen until the
    // program restarts. The load result is dropped, so a failed load is not reported to the
    // caller.
    static const ControlConstants constants = [] {
        ControlConstants table;
        (void)table.LoadFile(pm::HostPath::fromNative(CDirectoryManager::GetFile(20)));
        return table;
    }();
    return constants;
}

// The Global Functions page with the detector it asks on Cancel.
class GlobalFunctionsPage final : public CScriptPage
{
public:
    GlobalFunctionsPage(std::int32_t line, std::int32_t column) : CScriptPage(line, column)
    {
        // The detector is a member of the page, so the two share one lifetime and the sheet has
        // none to supply.
        SetChangeDetector(&m_detector);
    }

private:
    CScriptChangeDetector m_detector;
};

// Shared by both single-script pages. The event may be null: panel and page are still given it,
// but the script text then stays as the page was constructed.
void configure(CScriptPage &page, CDesignDoc &doc, CBWEvent *event)
{
    page.Panel().SetSetup(scriptEditorSetup(doc));
    page.Panel().SetEvent(event);
    page.SetPreferences(&doc.Workspace().m_Preferences);
    page.SetTargetEvent(event);
    if (event != nullptr)
        page.m_strScriptText = event->m_script;
}

} // namespace

ScriptEditorSetup scriptEditorSetup(CDesignDoc &doc)
{
    ScriptEditorSetup setup;
    setup.definitions = &doc.Workspace().m_ActionTemplates.GetTemplates();
    // Captures the document by reference; the callback must not be called once the document is
    // gone.
    setup.actionHelp = [&doc](const std::string &name) {
        ShowActionHelp(doc.Workspace().m_Help, doc.Workspace().m_ActionTemplates, doc.Workspace().m_Plugins, name);
    };
    setup.names.constants = &scriptConstants();
    setup.names.controlIds = &ControlConstants::Shared();
    doc.GetGlobalVariableNames(setup.names.globalVariables);
    // A separator is added only when the folder lacks one: "/home/u" and "/home/u/" both give
    // "/home/u/_codeprefs.xml". An empty folder leaves preferencesPath unset.
    const std::string user = CDirectoryManager::GetFolder(5);
    if (!user.empty())
        setup.preferencesPath = user + (user.back() == '/' ? "" : "/") + "_codeprefs.xml";
    setup.doubleClickEdits = &doc.Workspace().m_Preferences.m_DoubleClickEditsAction;
    // Joined without a separator, so the folder has to end in one already.
    const std::string data = CDirectoryManager::GetFolder(0);
    if (!data.empty())
        setup.wizardPicturePath = data + "Data/aw.jpi";
    setup.codeTemplatesPath = CDirectoryManager::GetFile(11);
    // Asked anew at each call, so the list follows the edit services' current state, while
    // fileReferences below is fetched once, when the setup is made.
    setup.variableNames = [] {
        std::vector<std::string> names;
        editServices().GetVariableNames(names);
        return names;
    };
    setup.fileReferences = editServices().FileReferences();
    return setup;
}

CScriptPage *makeEventScriptPage(CDesignDoc &doc, CBWEvent *event,
                                 CScriptChangeDetector *detector)
{
    // The caret position goes in through the constructor, so the event is tested here as well as
    // in configure.
    auto *page = event != nullptr ? new CScriptPage(event->m_caretLine, event->m_caretColumn)
                                  : new CScriptPage(0, 0);
    configure(*page, doc, event);
    page->SetChangeDetector(detector);
    return page;
}

std::unique_ptr<CScriptPage> makeGlobalFunctionsPage(CDesignDoc &doc)
{
    CBWEvent *event = doc.m_Content.m_ProjectData.FindEvent("Global Functions");
    // A project without this event still gets a page, with the caret at 0, 0.
    auto page = std::make_unique<GlobalFunctionsPage>(event ? event->m_caretLine : 0,
                                                      event ? event->m_caretColumn : 0);
    configure(*page, doc, event);
    page->Panel().SetShowEventVariables(false);
    page->Panel().SetCaption("Global functions:");
    page->m_strHelpKey = "GLOBAL_FUNCTIONS";
    page->setProperty("helpKey", QStringLiteral("GLOBAL_FUNCTIONS"));
    return page;
}

CBWPropertyPage *makeScreenActionsPage(CDesignDoc &doc, CPMRScreenBase &screen, int *selectedTab)
{
    auto *page = new CScriptMultiTabsPage;
    page->SetEventList(&screen.m_Events);
    page->SetSetup(scriptEditorSetup(doc));
    page->SetPreferences(&doc.Workspace().m_Preferences);
    // Must come before the next call, which takes a raw pointer from the screen's smart pointer.
    // The screen keeps ownership.
    screen.BuildActionEditorObjects();
    page->SetControlList(screen.m_ActionEditorObjects.get());
    // The current tab is copied in first; the same address then becomes the target for later tab
    // changes. With null the page keeps its own default tab.
    if (selectedTab != nullptr)
        page->m_nSelectedTab = *selectedTab;
    page->SetSelectedTabTarget(selectedTab);
    page->m_strHelpKey = screen.GetHelpTopic();
    return page;
}

} // namespace pm
