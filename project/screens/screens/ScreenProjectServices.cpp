/*
 * Answers the screen model when no project has installed its own services. The base class is
 * itself a usable object, so a project's subclass overrides just the methods it needs and inherits
 * these answers for the others. Callers go through screenProjectServices(), which returns the
 * services currently in force, with the instance in defaultService as the fallback.
 */
#include "project/screens/screens/ScreenProjectServices.h"

#include "project/screens/drawing/CBuildTimeImageConverter.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include "platform/SoftAssert.h"

namespace pm {

SessionVariables *ScreenProjectServices::DesignVariables()
{
    return nullptr;
}

int ScreenProjectServices::IsBuilding() const
{
    return 0;
}

std::uint8_t ScreenProjectServices::UserProfile() const
{
    return 1;
}

std::vector<PackageView *> ScreenProjectServices::Packages()
{
    return {};
}

std::string ScreenProjectServices::GetThemeFilePath(std::string_view imageName, int)
{
    // The name is copied without looking for a file, so a result does not prove that the image
    // exists.
    return std::string(imageName);
}

HostPath ScreenProjectServices::ProjectFile(std::string_view path)
{
    return HostPath::fromStoredText(path);
}

std::string ScreenProjectServices::TempFilesFolder() const
{
    return {};
}

void ScreenProjectServices::TellPreviewFolder(std::string_view) {}

std::vector<std::string> ScreenProjectServices::TakePreviewFolderNotices()
{
    return {};
}

void ScreenProjectServices::AddImage(std::string_view, int)
{
    // Without a project the picture would be missing from the setup, unseen.
    const bool hasProject = false;
    PM_CHECK(hasProject, return);
}

const CPMRLanguageMapManager *ScreenProjectServices::LanguageMapManager() const
{
    return nullptr;
}

std::unique_ptr<CPMRScreenBase> ScreenProjectServices::CreateScreenOfType(int type, int flag)
{
    // The leading :: selects the global factory function; without it the name would find this
    // method and call itself without end.
    return ::CreateScreenOfType(type, flag);
}

std::unique_ptr<CBuildTimeImageConverter> ScreenProjectServices::CreateImageConverter()
{
    return nullptr;
}

template <>
ScreenProjectServices &defaultService<ScreenProjectServices>()
{
    static ScreenProjectServices noProject;
    return noProject;
}

ScreenProjectServices &screenProjectServices()
{
    return Replaceable<ScreenProjectServices>::current();
}

} // namespace pm
