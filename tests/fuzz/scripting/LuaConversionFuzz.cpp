// Feeds arbitrary bytes to the Lua 5.0 conversion check and its reports: the
// input, cut at its NUL bytes, gives the scripts of a project's events and of
// a dependency module, an event's name, a module's name and an action
// plugin's path; the plain-text and the HTML report are made and written.
#include "FuzzSupport.h"

#include "scripting/conversion/CPMRHTMLLua50ToLua51Checker.h"
#include "scripting/conversion/CPMRLua50ToLua51Checker.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Presents the split input as a project, so that the plain and the HTML checker can run over the
// same data without a project file. The entry point cuts the input into parts, FuzzProject spreads
// them over events, modules and plugins, and MemorySink takes the reports in place of the disk.
// Project, clock and sink are declared before the checkers that receive their addresses or
// references, and so outlive them.
class FuzzProject final : public pm::LuaConversionProject
{
public:
    explicit FuzzProject(const std::vector<std::string> &parts)
    {
        // A missing part reads as empty, so short input still fills the whole project. Parts 0 to
        // 6 are used, 1 and 2 twice; later ones reach the checkers only through CheckScript(),
        // which gets the uncut input.
        const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
        m_events.push_back(std::make_unique<CBWEvent>("Global Functions", part(0), ""));
        m_events.push_back(std::make_unique<CBWEvent>(part(1), part(2), ""));
        m_uninstall.push_back(std::make_unique<CBWEvent>("On Startup", part(3), ""));
        m_modules.push_back({part(4), part(5), part(2)});
        auto plugin = std::make_unique<CActionPluginInfo>();
        plugin->m_RelativePath = part(6);
        plugin->m_Name = part(1);
        m_plugins.push_back(std::move(plugin));
    }

    std::string GetPathName() const override { return "/projects/Fuzz Project.pmr"; }
    const CBWEventList &GetProjectEvents() const override { return m_events; }
    const CBWEventList &GetUninstallEvents() const override { return m_uninstall; }
    const CPMRScreenList *GetScreens(ScreenPhase) const override { return nullptr; }
    std::vector<pm::DependencyModuleScripts> GetDependencyModules() const override
    {
        return m_modules;
    }
    const CActionPluginList &GetActionPlugins() const override { return m_plugins; }

private:
    CBWEventList m_events;
    CBWEventList m_uninstall;
    std::vector<pm::DependencyModuleScripts> m_modules;
    CActionPluginList m_plugins;
};

// Keeps only the last report written, as each write replaces the bytes before it, and reports
// success whatever the path.
class MemorySink final : public pm::ReportSink
{
public:
    pm::Status write(const std::string &, std::string_view bytes) override
    {
        m_bytes = bytes;
        return pm::Status::success();
    }
    void open(const std::string &) override {}

    std::string m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)pm::fuzz::privateFolder();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> parts;
    // "a", NUL, "b" gives two parts and empty input gives one empty part. At the last part nul is
    // npos, and substr() cuts the oversized count to what is left.
    for (std::size_t from = 0;;) {
        const std::size_t nul = input.find('\0', from);
        parts.emplace_back(input.substr(from, nul - from));
        if (nul == std::string_view::npos)
            break;
        from = nul + 1;
    }
    const FuzzProject project(parts);
    // A fixed time keeps the clock from making two runs of the same input differ.
    static const pm::FixedClock clock(1700000000);
    MemorySink sink;
    CPMRLua50ToLua51Checker plain(&project, clock, &sink);
    plain.CheckProject();
    (void)plain.WriteReport(true);
    (void)plain.CheckScript(input);
    CPMRHTMLLua50ToLua51Checker html(&project, clock, &sink);
    html.CheckProject();
    (void)html.WriteReport(true);
    (void)html.CheckScript(input);
    return 0;
}
