#pragma once

#include "foundation/records/BWEvent.h"
#include "platform/Status.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/screens/screens/ScreenListXml.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The two scripts of one dependency module.
struct DependencyModuleScripts
{
    std::string name;
    std::string detectScript;
    std::string installScript;
};

// What the Lua conversion check reads of a project, and nothing more: the
// project document gives this view of itself. Scripts hold their lines
// separated by CR LF.
class LuaConversionProject
{
public:
    using ScreenPhase = pm::ScreenPhase;

    virtual ~LuaConversionProject() = default;

    // The project file's host path; "" while the project is unsaved.
    virtual std::string GetPathName() const = 0;
    // The project's events, "Global Functions" among them, and the uninstall's.
    virtual const CBWEventList &GetProjectEvents() const = 0;
    virtual const CBWEventList &GetUninstallEvents() const = 0;
    // The screens of a phase; null when the phase has no list.
    virtual const CPMRScreenList *GetScreens(ScreenPhase phase) const = 0;
    virtual std::vector<DependencyModuleScripts> GetDependencyModules() const = 0;
    // The project's action plugin references, in project order.
    virtual const CActionPluginList &GetActionPlugins() const = 0;
};

// Where a finished report goes: written whole, then shown.
class ReportSink
{
public:
    virtual ~ReportSink() = default;
    virtual Status write(const std::string &hostPath, std::string_view bytes) = 0;
    virtual void open(const std::string &hostPath) = 0;
};

// Writes through the save helper at the report's own name, only into a
// folder the user owns (a failed write leaves an older file whole and is
// told), and shows the file through the user interaction.
class FileReportSink final : public ReportSink
{
public:
    Status write(const std::string &hostPath, std::string_view bytes) override;
    void open(const std::string &hostPath) override;
};

} // namespace pm
