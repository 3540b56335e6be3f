#include "desktop/designer/sheets/InstalledSheetPages.h"

#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/sheets/SheetPages.h"
#include "document/CDesignDoc.h"
#include "desktop/screens/editor/lists/ScreenSheetPages.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/settings/appearance/CAppearanceBGWindowPage.h"
#include "desktop/settings/appearance/CProjectSkinsPage.h"
#include "desktop/settings/build/CBldSettingsSetupFile.h"
#include "desktop/settings/build/CBuildSettingsCodeSigning.h"
#include "desktop/settings/build/CBuildSettingsDTConstants.h"
#include "desktop/settings/build/CBuildSettingsPrePostBuild.h"
#include "desktop/settings/build/CBuildSettingsResources.h"
#include "desktop/files/core/properties/CFilePackageMapManager.h"
#include "desktop/settings/packages/CPackagesPage.h"
#include "desktop/settings/languages/CLanguageManager.h"
#include "desktop/settings/project/CGenDesignOptions.h"
#include "desktop/settings/project/CGenDesignSessionVariablesPg.h"
#include "desktop/settings/project/CProjSettingsLogsPage.h"
#include "desktop/settings/project/CSystemRequirementsPage.h"
#include "desktop/settings/project/ProjectFilePropertyPages.h"
#include "desktop/settings/resources/dependencies/CDependencyModulesPropPage.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsSheet.h"
#include "desktop/settings/resources/files/CGlobalIncludesScriptFilesPage.h"
#include "desktop/settings/resources/plugins/CPluginsPage.h"
#include "desktop/settings/resources/files/CPrimerFilesPage.h"
#include "desktop/settings/scripts/CScriptPage.h"
#include "desktop/settings/scripts/ScriptPages.h"
#include "desktop/settings/uninstall/CUninstallBasicSettingsPage.h"
#include "desktop/settings/uninstall/CUninstallControlPanelPage.h"
#include "desktop/settings/uninstall/CUninstallLogsPage.h"
#include "desktop/settings/uninstall/CUninstallShortcutPage.h"

#include <QVariant>
#include <QWidget>

namespace pm {

namespace {

// Pages that read the project when first shown and write it back on OK
// themselves: the set only makes them, once the runner has kept what Cancel
// puts back.
class OwnPages final : public SheetPageSet
{
public:
    using Maker = std::function<std::vector<QWidget *>()>;
    explicit OwnPages(Maker make) : m_make(std::move(make)) {}
    std::vector<QWidget *> Pages() override { return m_make(); }

private:
    Maker m_make;
};

// A page with its help topic, for the sheet's F1 and Help.
template <typename Page> QWidget *withHelp(Page *page)
{
    page->setProperty(kPageHelpKeyProperty, QString::fromLatin1(Page::kHelpKey));
    return page;
}

// The Packages page edits the package list in place and the files'
// memberships in a working map that OK writes into the file entries.
class PackagePages final : public SheetPageSet
{
public:
    PackagePages(CDesignDoc &doc, SettingsProfile &profile) : m_doc(doc), m_profile(profile) {}
    void Fill() override
    {
        m_map = std::make_unique<CFilePackageMapManager>();
        m_map->BuildFromFiles(m_doc.m_Content.m_ArchiveFiles, m_doc.m_Content.m_ExternalFiles);
    }
    std::vector<QWidget *> Pages() override
    {
        if (m_map == nullptr)
            Fill();
        return {withHelp(
            new CPackagesPage(m_doc.m_Content, m_doc.Workspace(), *m_map, &m_profile))};
    }
    void WriteBack() override
    {
        if (m_map != nullptr)
            m_map->ApplyToFiles();
    }

private:
    CDesignDoc &m_doc;
    SettingsProfile &m_profile;
    std::unique_ptr<CFilePackageMapManager> m_map;
};

ScreenPageCallbacks propertySheets(CDesignDoc &doc)
{
    ScreenPageCallbacks callbacks;
    callbacks.screenProperties = [&doc](QWidget *parent, CPMRScreenBase &screen,
                                        const std::vector<std::string> &names) {
        return runScreenProperties(parent, doc, screen, names);
    };
    callbacks.themeProperties = [&doc](QWidget *parent, CPMRThemeData &theme,
                                       CPMRScreenBase &sample) {
        return runThemeProperties(parent, doc, theme, &sample);
    };
    return callbacks;
}

// The Screens and Uninstall Screens sheets: the screen lists are edited in
// place (the runner keeps them for Cancel); OK writes back the progress pages'
// show flag and the rows selected. Properties and Edit open the Screen
// Properties sheet, the theme page's Edit the Theme Properties sheet.
class ScreenPages final : public SheetPageSet
{
public:
    ScreenPages(const SheetPageContext &context, bool uninstall)
        : m_pages(context.document, uninstall, context.beforeRow, context.afterRow,
                  propertySheets(context.document))
    {
    }
    std::vector<QWidget *> Pages() override { return m_pages.Pages(); }
    void WriteBack() override { m_pages.WriteBack(); }

private:
    ScreenSheetPages m_pages;
};

// The Build Settings pages edit the configurations in place (the runner keeps
// them for Cancel) and share the configuration shown last; OK makes it the
// one the next opening and the Build command start on.
class BuildSettingsPages final : public SheetPageSet
{
public:
    explicit BuildSettingsPages(const SheetPageContext &context)
        : m_shared{context.document.m_Content.m_BuildConfigs,
                   context.document.m_ConfigTransactions, constantsOf(context.document),
                   context.buildConfig},
          m_lastShown(context.lastShownConfig), m_workspace(context.document.Workspace())
    {
    }
    std::vector<QWidget *> Pages() override
    {
        return {withHelp(new CBldSettingsSetupFile(m_shared)),
                withHelp(new CBuildSettingsDTConstants(m_shared)),
                withHelp(new CBuildSettingsCodeSigning(m_shared)),
                withHelp(new CBuildSettingsResources(m_shared)),
                withHelp(new CBuildSettingsPrePostBuild(m_shared))};
    }
    void WriteBack() override
    {
        if (m_shared.current == nullptr)
            return;
        if (m_lastShown != nullptr)
            *m_lastShown = m_shared.current->m_Name;
        m_workspace.m_CurrentBuildConfig = m_shared.current->m_Name;
    }

private:
    // The document's design-time constants take those of the configuration,
    // then expand the text.
    static BuildSettingsShared::ConstantsExpander constantsOf(CDesignDoc &doc)
    {
        return [&doc](const CBuildConfig &config, const std::string &text) {
            doc.LoadDesignTimeConstants(&config);
            return doc.m_Constants.ExpandVariables(text);
        };
    }

    BuildSettingsShared m_shared;
    std::string *m_lastShown;
    pm::DesignWorkspace &m_workspace;
};

// The script pages of the Actions, Uninstall Actions and Globals sheets: one
// per page of the sheet's table, over the event of the page's title. They
// write back on OK themselves; the set keeps the one change detector they
// share for the run of the sheet.
class ScriptSheetPages final : public SheetPageSet
{
public:
    explicit ScriptSheetPages(const SheetPageContext &context) : m_context(context) {}
    std::vector<QWidget *> Pages() override
    {
        CDesignDoc &doc = m_context.document;
        if (m_context.sheet == SettingsSheet::Globals)
            return {makeGlobalFunctionsScriptPage(m_context).release()};
        std::vector<QWidget *> pages;
        for (const SheetPageInfo &info : sheetLayout(m_context.sheet).pages) {
            CBWEvent *event = sheetEvent(doc, m_context.sheet, info.title);
            pages.push_back(makeEventScriptPage(doc, event, &m_detector));
        }
        return pages;
    }

private:
    SheetPageContext m_context;
    CScriptChangeDetector m_detector;
};

} // namespace

std::unique_ptr<CBWPropertyPage> makeGlobalFunctionsScriptPage(const SheetPageContext &context)
{
    return makeGlobalFunctionsPage(context.document);
}

bool SheetGlobalFunctionsCommand::Available() const
{
    return m_sheets.CanRun(SettingsSheet::Globals);
}

void SheetGlobalFunctionsCommand::EditGlobalFunctions(QWidget *owner)
{
    (void)owner;
    m_sheets.Run(SettingsSheet::Globals, 0);
}

void installSheetPages(SettingsSheetCommands &sheets)
{
    sheets.SetPageFactory(SettingsSheet::ProjectSettings, [](const SheetPageContext &context) {
        CDesignDoc &doc = context.document;
        return std::make_unique<OwnPages>([&doc] {
            CProjectData &data = doc.m_Content.m_ProjectData;
            auto *skins = new CProjectSkinsPage(data);
            skins->SetFileLocator([&doc](std::string_view path) { return doc.HostPathOf(path); });
            return std::vector<QWidget *>{
                withHelp(new CGenDesignSessionVariablesPg(doc.m_Content.m_SessionVars)),
                withHelp(new CAppearanceBGWindowPage(data.m_MainWindowSettings)),
                withHelp(new CSystemRequirementsPage(data.m_SetupRequirements)),
                withHelp(new CProjSettingsLogsPage(data)),
                withHelp(new CGenDesignOptions(data)),
                withHelp(skins),
            };
        });
    });
    sheets.SetPageFactory(SettingsSheet::UninstallSettings, [](const SheetPageContext &context) {
        CDesignDoc &doc = context.document;
        return std::make_unique<OwnPages>([&doc] {
            CUninstallData &uninstall = doc.m_Content.m_UninstallData;
            return std::vector<QWidget *>{
                withHelp(new CUninstallBasicSettingsPage(uninstall)),
                withHelp(new CAppearanceBGWindowPage(uninstall.m_MainWindowSettings,
                                                     &uninstall.m_CreateUninstall)),
                withHelp(new CUninstallControlPanelPage(uninstall)),
                withHelp(new CUninstallShortcutPage(uninstall)),
                withHelp(new CUninstallLogsPage(uninstall)),
            };
        });
    });
    sheets.SetPageFactory(SettingsSheet::Screens, [](const SheetPageContext &context) {
        return std::make_unique<ScreenPages>(context, false);
    });
    sheets.SetPageFactory(SettingsSheet::UninstallScreens, [](const SheetPageContext &context) {
        return std::make_unique<ScreenPages>(context, true);
    });
    sheets.SetPageFactory(SettingsSheet::Packages, [](const SheetPageContext &context) {
        return std::make_unique<PackagePages>(context.document, context.profile);
    });
    sheets.SetPageFactory(SettingsSheet::Languages, [](const SheetPageContext &context) {
        CDesignDoc &doc = context.document;
        return std::make_unique<OwnPages>([&doc] {
            return std::vector<QWidget *>{withHelp(
                new CLanguageManager(doc.m_Content.m_Languages, doc.Workspace().m_LanguageMapManager))};
        });
    });
    sheets.SetPageFactory(SettingsSheet::Resources, [](const SheetPageContext &context) {
        CDesignDoc &doc = context.document;
        SettingsProfile &profile = context.profile;
        return std::make_unique<OwnPages>([&doc, &profile] {
            CProjectData &data = doc.m_Content.m_ProjectData;
            // The script page of the project's global functions, as on the
            // Globals sheet; it carries its own help topic.
            QWidget *functions = makeGlobalFunctionsPage(doc).release();
            auto *modules = new CDependencyModulesPropPage(
                data.m_DependencyModules, &doc.m_Content.m_BuildConfigs, &doc.Workspace().m_Preferences);
            // A module's scripts are edited with the project's actions and names.
            modules->DialogRunners().properties = [modules, &doc](CSetupDependency &module) {
                return runDependencyModuleProperties(modules, module, doc.m_Content.m_BuildConfigs,
                                                     &doc.Workspace().m_Preferences, scriptEditorSetup(doc));
            };
            return std::vector<QWidget *>{
                withHelp(modules),
                withHelp(new CPrimerFilesPage(data.m_PrimerFiles, doc.m_Content.m_BuildConfigs)),
                functions,
                withHelp(new CGlobalIncludesScriptFilesPage(doc, profile)),
                withHelp(new CPluginsPage(data.m_ActionPlugins, doc.Workspace().m_Plugins,
                                          doc.m_Content.m_BuildConfigs)),
            };
        });
    });
    for (SettingsSheet scripts :
         {SettingsSheet::Actions, SettingsSheet::UninstallActions, SettingsSheet::Globals}) {
        sheets.SetPageFactory(scripts, [](const SheetPageContext &context) {
            return std::make_unique<ScriptSheetPages>(context);
        });
    }
    sheets.SetPageFactory(SettingsSheet::BuildSettings, [](const SheetPageContext &context) {
        return std::make_unique<BuildSettingsPages>(context);
    });
    sheets.SetPageFactory(SettingsSheet::ProjectFileProperties,
                          [](const SheetPageContext &context) {
        CDesignDoc &doc = context.document;
        SettingsProfile &profile = context.profile;
        return std::make_unique<OwnPages>([&doc, &profile] {
            CProjectData &data = doc.m_Content.m_ProjectData;
            return std::vector<QWidget *>{
                withHelp(new CProjFilePropsGeneral(data, doc.GetPathName(), profile)),
                withHelp(new CProjFilePropsStats(data, doc.GetPathName())),
            };
        });
    });
}

} // namespace pm
