#include "builder/pipeline/BuildContext.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

void BuildContext::Clear()
{
    project.Clear();
    outputs.setupLanguages.clear();
    outputs.images.RemoveAll();
    outputs.convertedImages.clear();
}

void BuildEnvironment::ForgetProject()
{
    preferenceExcludedFonts.clear();
    tempFilesFolder.clear();
    noUpx = false;
    suppressStampErrors = false;
    projectPath.clear();
    programFolder.clear();
    privilegeLevel.reset();
    unattendedConstantsFile.clear();
    sessionVariables.reset();
    designConstants.reset();
    installedPlugins = nullptr;
    applyProjectTheme = nullptr;
    copyProject = nullptr;
    readFileVersionInfo = nullptr;
    themeFilePath = nullptr;
    stopRequested = nullptr;
}

void BuildContext::UseConfiguration(const CBuildConfig *chosen)
{
    configCopy.reset();
    config = nullptr;
    if (chosen == nullptr)
        return;
    // The copy is what the project file's binary image holds of it.
    MemoryFile image(4096);
    {
        Archive store(image, Archive::Store);
        const_cast<CBuildConfig *>(chosen)->Serialize(store);
    }
    image.seekToBegin();
    configCopy = std::make_unique<CBuildConfig>(nullptr);
    Archive load(image, Archive::Load);
    configCopy->Serialize(load);
    config = configCopy.get();
}

} // namespace pm
