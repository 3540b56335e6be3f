/*
 * Gives the screen model one access point to the services of the project it belongs to. The
 * methods here are the neutral answers that hold when no project is installed, and
 * screenProjectServices falls back to a shared object with them, so callers get a usable reference
 * either way. Installing stores only a pointer: the object must outlive its installation, and
 * nested scopes must end in reverse order.
 */
#include "screens/model/screens/ScreenProjectServices.h"

#include "screens/model/drawing/CBuildTimeImageConverter.h"
#include "screens/model/screens/CPMRScreenBase.h"
#include "screens/model/screens/ScreenFactory.h"

#include <atomic>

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
    return std::string(imageName);
}

std::string ScreenProjectServices::TempFilesFolder() const
{
    return {};
}

void ScreenProjectServices::AddImage(std::string_view, int) {}

const CPMRLanguageMapManager *ScreenProjectServices::LanguageMapManager() const
{
    return nullptr;
}

std::unique_ptr<CPMRScreenBase> ScreenProjectServices::CreateScreenOfType(int type, int flag)
{
    // The leading :: picks the global function; without it the call would find this method and
    // recurse without end.
    return ::CreateScreenOfType(type, flag);
}

std::unique_ptr<CBuildTimeImageConverter> ScreenProjectServices::CreateImageConverter()
{
    return nullptr;
}

namespace {

ScreenProjectServices g_noProject;
std::atomic<ScreenProjectServices *> g_services{nullptr};

} // namespace

ScreenProjectServices &screenProjectServices()
{
    ScreenProjectServices *services = g_services.load();
    return services ? *services : g_noProject;
}

void setScreenProjectServices(ScreenProjectServices *services)
{
    // Null brings back the neutral answers.
    g_services.store(services);
}

ScopedScreenProjectServices::ScopedScreenProjectServices(ScreenProjectServices &services)
    : m_previous(g_services.load())
{
    g_services.store(&services);
}

ScopedScreenProjectServices::~ScopedScreenProjectServices()
{
    g_services.store(m_previous);
}

} // namespace pm
