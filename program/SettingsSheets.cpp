#include "program/SettingsSheets.h"

#include "program/SettingsPages.h"

#include "document/CDesignDoc.h"
#include "foundation/records/BWEvent.h"
#include "foundation/text/CaseFold.h"
#include "platform/Archive.h"
#include "platform/SoftAssert.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pm {

namespace {

constexpr std::uint32_t kSilver = 0x00C0C0C0;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kNoMask = 0xFFFFFFFF;

using S = SettingsSheet;
// The sheets without their pages: those are declared with their commands
// (`settingsPages()`).
constexpr std::array<SheetLayout, kSettingsSheetCount> kSheets = {{
    {S::ProjectSettings, "Project Settings", "", false, false, 568, kSilver, {}},
    {S::UninstallSettings, "Uninstall Settings", "", false, false, 669, kWhite, {}},
    {S::Screens, "Screens", "ScreenManager", false, false, 569, kWhite, {}},
    {S::UninstallScreens, "Uninstall Screens", "UninstallScreenManager", false, false, 676,
     kWhite, {}},
    {S::Actions, "Actions", "InstallationEvents", true, true, 304, kWhite, {}},
    {S::UninstallActions, "Uninstall Actions", "UninstallEvents", true, true, 304, kWhite, {}},
    {S::Resources, "Resources", "ResourcesDialog", false, true, 671, kWhite, {}},
    {S::Globals, "Globals", "GlobalsScreen", false, true, 282, kNoMask, {}},
    {S::Packages, "Packages", "", false, false, 598, kWhite, {}},
    {S::Languages, "Languages", "", false, false, 661, kWhite, {}},
    {S::BuildSettings, "Build Settings", "", false, false, 660, kSilver, {}},
    {S::ProjectFileProperties, "Project File Properties", "ProjFileProps", true, true, 667,
     kNoMask, {}},
}};

// A list of owned objects in its binary form.
template <class List>
SheetSnapshot::Part objectListPart(std::string name, List &list)
{
    return {std::move(name),
            [&list](Archive &ar) {
                if (ar.isStoring())
                    ar.writeObjectList(list);
                else
                    ar.readObjectList(list);
            },
            [&list] { list.clear(); }};
}

// A whole part of the project, emptied and in its binary form as the
// project's table of parts has it.
SheetSnapshot::Part contentPart(std::string name, ProjectContent &content, unsigned change)
{
    const ProjectContent::Part &part = ProjectContent::PartOf(change);
    return {std::move(name), [&content, &part](Archive &ar) { part.serialize(content, ar); },
            [&content, &part] { part.clear(content); }};
}

// The uninstall's screen lists, which are the uninstall part's own, and the
// project's packages.
void addUninstallScreenParts(SheetSnapshot &snapshot, CUninstallData &uninstall,
                             ProjectContent &content)
{
    snapshot.add(objectListPart("before", uninstall.m_BeforeScreens));
    snapshot.add(objectListPart("after", uninstall.m_AfterScreens));
    CDuringInstallingScreenData &during = uninstall.m_DuringInstScreenData;
    snapshot.add({"while", [&during](Archive &ar) { during.Serialize(ar); },
                  [&during] { during.Reset(); }});
    // The package trees of the screens open the project's packages for
    // editing: Cancel puts them back too.
    snapshot.add(contentPart("packages", content, PackagesChanged));
}

// The screens of every phase: the uninstall's lists are the uninstall part's.
constexpr unsigned kEveryScreen =
    BeforeScreensChanged | WhileInstallingChanged | AfterScreensChanged | UninstallChanged;
// The parts whose items name the build configurations they belong to: a
// configuration renamed or removed reaches them on OK (the files, the primer
// files, dependency modules and plugins of the project data, the global
// script files).
constexpr unsigned kConfigurationNameLists =
    ArchiveFilesChanged | ExternalFilesChanged | ProjectDataChanged | GlobalScriptsChanged;

std::vector<std::string> pluginNames(const CActionPluginList &plugins)
{
    std::vector<std::string> names;
    for (const auto &plugin : plugins)
        names.push_back(plugin->m_Name);
    return names;
}

} // namespace

// The sheets with their declared pages.
static const std::array<SheetLayout, kSettingsSheetCount> &sheetLayoutTable()
{
    struct Layouts
    {
        std::array<std::vector<SheetPageInfo>, kSettingsSheetCount> pages;
        std::array<SheetLayout, kSettingsSheetCount> sheets;
    };
    static const Layouts table = [] {
        Layouts t;
        for (const SettingsPageDeclaration &page : settingsPages())
            t.pages[static_cast<std::size_t>(page.sheet)].push_back(page.tab);
        t.sheets = kSheets;
        for (std::size_t i = 0; i < t.sheets.size(); ++i)
            t.sheets[i].pages = t.pages[i];
        return t;
    }();
    return table.sheets;
}

std::span<const SheetLayout> sheetLayouts()
{
    return sheetLayoutTable();
}

const SheetLayout &sheetLayout(SettingsSheet sheet)
{
    return sheetLayoutTable()[static_cast<std::size_t>(sheet)];
}

bool SheetSnapshot::take()
{
    m_file = std::make_unique<MemoryFile>(32768);
    Archive store(*m_file, Archive::Store);
    store.setDesignerSnapshot(true);
    for (Part &part : m_parts) {
        part.serialize(store);
        if (!store.ok())
            return false;
    }
    return true;
}

bool SheetSnapshot::restore()
{
    if (!m_file)
        return false;
    m_file->seekToBegin();
    Archive load(*m_file, Archive::Load);
    load.setDesignerSnapshot(true);
    for (Part &part : m_parts) {
        part.clear();
        part.serialize(load);
    }
    return load.ok();
}

unsigned sheetParts(SettingsSheet sheet)
{
    switch (sheet) {
    case S::ProjectSettings:
        // The session variables, and the window, requirements, logs, options
        // and skin of the project data.
        return SessionVariablesChanged | ProjectDataChanged;
    case S::UninstallSettings:
    case S::UninstallActions:
        return UninstallChanged;
    case S::Screens:
        // The theme's name is the project data's; the theme chosen reaches
        // the uninstall screens too; the screens' package trees edit the
        // packages.
        return BeforeScreensChanged | WhileInstallingChanged | AfterScreensChanged
               | ProjectDataChanged | UninstallChanged | PackagesChanged;
    case S::UninstallScreens:
        return UninstallChanged | PackagesChanged;
    case S::Actions:
    case S::Globals:
    case S::ProjectFileProperties:
        return ProjectDataChanged;
    case S::Resources:
        // Dependency modules, primer files, plugins, runtime modules and the
        // global functions are the project data's.
        return ProjectDataChanged | GlobalScriptsChanged;
    case S::Packages:
        // The files' package map is written back into the file entries.
        return PackagesChanged | ArchiveFilesChanged | ExternalFilesChanged;
    case S::Languages:
        // Every screen and package is brought into line with the languages.
        return LanguagesChanged | kEveryScreen | PackagesChanged;
    case S::BuildSettings:
        return BuildConfigsChanged | kConfigurationNameLists;
    }
    return AllProjectParts;
}

SheetSection makeSheetSection(SettingsSheet sheet, CDesignDoc &doc)
{
    SheetSection section;
    section.parts = sheetParts(sheet);
    section.what = sheetLayout(sheet).caption;
    ProjectContent &project = doc.m_Content;
    switch (sheet) {
    case S::ProjectSettings: {
        section.snapshot.add(contentPart("session variables", project, SessionVariablesChanged));
        break;
    }
    case S::UninstallSettings: {
        // The Settings page switches the uninstall on and off while the sheet
        // is open; Cancel puts the switch back.
        auto kept = std::make_shared<std::int32_t>(0);
        CUninstallData &uninstall = project.m_UninstallData;
        section.keepValues = [kept, &uninstall] { *kept = uninstall.m_CreateUninstall; };
        section.restoreValues = [kept, &uninstall] { uninstall.m_CreateUninstall = *kept; };
        break;
    }
    case S::Screens: {
        section.snapshot.add(contentPart("before", project, BeforeScreensChanged));
        section.snapshot.add(contentPart("after", project, AfterScreensChanged));
        section.snapshot.add(contentPart("while", project, WhileInstallingChanged));
        // The package trees of the screens open the project's packages for
        // editing: Cancel puts them back too.
        section.snapshot.add(contentPart("packages", project, PackagesChanged));
        auto theme = std::make_shared<std::string>();
        CProjectData &data = project.m_ProjectData;
        section.keepValues = [theme, &data, &doc] {
            *theme = data.m_ProjectTheme;
            doc.Workspace().m_Themes.UpdateScreenThemes(false, "");
        };
        // The Theme page applies the theme it leaves to every screen of the
        // project, the uninstall screens too, which this sheet does not keep:
        // Cancel gives them the project theme back.
        section.restoreValues = [theme, &data, &doc] {
            data.m_ProjectTheme = *theme;
            doc.Workspace().m_Themes.UpdateScreenThemes(false, "");
        };
        section.refresh = [&doc] { doc.Workspace().m_Themes.UpdateScreenThemes(false, ""); };
        break;
    }
    case S::UninstallScreens: {
        addUninstallScreenParts(section.snapshot, project.m_UninstallData, project);
        break;
    }
    case S::Actions:
    case S::UninstallActions:
    case S::Globals:
    case S::ProjectFileProperties:
        break;
    case S::Resources: {
        CProjectData &data = project.m_ProjectData;
        section.snapshot.add(contentPart("global script files", project, GlobalScriptsChanged));
        section.snapshot.add(objectListPart("action plugins", data.m_ActionPlugins));
        section.snapshot.add(objectListPart("primer files", data.m_PrimerFiles));
        section.snapshot.add({"runtime modules",
                              [&data](Archive &ar) {
                                  if (ar.isStoring())
                                      ar.writeStringList(data.m_RuntimeModules);
                                  else
                                      ar.readStringList(data.m_RuntimeModules);
                              },
                              [&data] { data.m_RuntimeModules.clear(); }});
        section.snapshot.add(objectListPart("dependency modules", data.m_DependencyModules));
        auto kept = std::make_shared<std::vector<std::string>>();
        section.keepValues = [kept, &data] { *kept = pluginNames(data.m_ActionPlugins); };
        // A plugin added or taken away brings its actions or takes them away.
        section.refresh = [kept, &data, &doc] {
            const std::vector<std::string> now = pluginNames(data.m_ActionPlugins);
            const bool same = now.size() == kept->size()
                              && std::all_of(now.begin(), now.end(), [&](const std::string &n) {
                                     return std::find(kept->begin(), kept->end(), n)
                                            != kept->end();
                                 });
            if (!same)
                doc.Workspace().m_ActionTemplates.LoadPluginActions(data.m_ActionPlugins, doc.Workspace().m_Plugins);
        };
        break;
    }
    case S::Packages:
        section.snapshot.add(contentPart("packages", project, PackagesChanged));
        break;
    case S::Languages:
        section.snapshot.add(contentPart("languages", project, LanguagesChanged));
        section.refresh = [&doc] { doc.SyncLanguages(); };
        break;
    case S::BuildSettings: {
        section.snapshot.add(contentPart("build configurations", project, BuildConfigsChanged));
        // The pages record renames and removals; they reach the items'
        // configuration lists only on OK.
        section.keepValues = [&doc] { doc.m_ConfigTransactions.Clear(); };
        section.restoreValues = [&doc] { doc.m_ConfigTransactions.Clear(); };
        section.refresh = [&doc] { doc.m_ConfigTransactions.Commit(doc); };
        break;
    }
    }
    return section;
}

SheetOutcome runSettingsSheet(CDesignDoc &doc, SheetSection &section,
                              const std::function<bool()> &runSheet,
                              const std::function<void()> &writeBack)
{
    if (!section.snapshot.empty() && !section.snapshot.take())
        return SheetOutcome::NotShown;
    if (section.keepValues)
        section.keepValues();
    if (!runSheet()) {
        // The kept form was written a moment ago in memory: it reads back.
        const bool restored = section.snapshot.empty() || section.snapshot.restore();
        PM_CHECK(restored, (void)0);
        if (section.restoreValues)
            section.restoreValues();
        return SheetOutcome::Cancelled;
    }
    {
        // The pages and refreshes write into the parts the edit names; its
        // end takes the checkpoint, marks the project and tells the windows.
        const Project::Edit edit = doc.Project().edit(section.parts, section.what);
        if (writeBack)
            writeBack();
        if (section.refresh)
            section.refresh();
    }
    return SheetOutcome::Accepted;
}

CBuildConfig *buildSettingsStartConfig(const CBuildConfigManager &configs,
                                       std::string_view lastShown)
{
    if (configs.GetConfigs().empty())
        return nullptr;
    if (!lastShown.empty()) {
        if (CBuildConfig *found = configs.FindConfig(lastShown))
            return found;
    }
    return configs.GetConfigs().front().get();
}

CBWEvent *sheetEvent(CDesignDoc &doc, SettingsSheet sheet, std::string_view title)
{
    if (sheet == S::UninstallActions)
        return doc.m_Content.m_UninstallData.FindEvent(title);
    return doc.m_Content.m_ProjectData.FindEvent(title);
}

} // namespace pm
