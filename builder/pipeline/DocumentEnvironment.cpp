// Where a build meets the open project: the one file of the builder that
// knows the document.

#include "builder/pipeline/BuildContext.h"

#include "document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

namespace {

// A copy of the variables as the binary image holds them.
template <class Variables>
std::unique_ptr<Variables> copyVariables(CSessionVariableManager &source)
{
    MemoryFile image(4096);
    {
        Archive store(image, Archive::Store);
        source.Serialize(store);
    }
    image.seekToBegin();
    auto copy = std::make_unique<Variables>();
    Archive load(image, Archive::Load);
    copy->Serialize(load);
    return copy;
}

} // namespace

void takeDocumentEnvironment(CDesignDoc &document, BuildEnvironment &environment)
{
    if (const CPreferences *prefs = document.preferences()) {
        environment.tempFilesFolder = prefs->m_TempFilesFolder;
        environment.noUpx = prefs->m_NoUPX != 0;
        environment.suppressStampErrors = prefs->m_SupressResourceStampError != 0;
        environment.preferenceExcludedFonts.clear();
        prefs->GetExcludedFonts(environment.preferenceExcludedFonts);
    }
    environment.projectPath = document.GetPathName();
    environment.programFolder = document.ProgramFolder();
    environment.privilegeLevel = document.m_Content.m_ProjectData.m_UserPrivilegeLevel;
    const DesignApplication &application = document.Application();
    environment.unattendedConstantsFile =
        application.m_unattended ? application.m_constantsFile : std::string();
    environment.sessionVariables =
        copyVariables<CSessionVariableManager>(document.m_Content.m_SessionVars);
    environment.designConstants = copyVariables<CBuiltInConstExpander>(document.m_Constants);
    environment.installedPlugins = &document.Workspace().m_Plugins;

    CDesignDoc *doc = &document;
    environment.applyProjectTheme = [doc] { doc->ApplyProjectTheme(); };
    environment.copyProject = [doc](ProjectContent &copy) {
        return doc->m_Content.CopyTo(copy);
    };
    // The build reads its files' facts with the constants of its start; the
    // document's own are left as the Build command set them.
    environment.readFileVersionInfo = document.FileFactsReader();
    environment.themeFilePath = [doc](std::string_view name, int overrideProjectTheme) {
        return doc->GetThemeFilePath(name, overrideProjectTheme);
    };
    environment.stopRequested = [doc] { return doc->IsBuilding() == 0; };
}

} // namespace pm
