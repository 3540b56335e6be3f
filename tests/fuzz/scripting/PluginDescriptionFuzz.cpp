// Feeds arbitrary bytes to the description file of action plugins
// ("_plugin_template.xml" beside the libraries): the plugins folder is scanned
// with the input in a plugin's folder (no library is ever loaded), the
// actions the descriptions carry are read, and the same bytes are read as a
// project's "ActionPlugins" section.
#include "FuzzSupport.h"

#include "foundation/xml/XmlDocument.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "platform/PluginLoader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Libraries are never opened here: every plugin answers from its description.
class NoLibraries final : public pm::PluginLoader
{
public:
    std::unique_ptr<pm::PluginLibrary> load(const pm::HostPath &) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string plugins = pm::fuzz::privateFolder() + "/plugins";
    static const bool placed = [] {
        const std::uint8_t library[] = {'M', 'Z', 0x90, 0};
        pm::fuzz::writeInput("plugins/Fuzz/Fuzz.lmd", library, sizeof library);
        pm::fuzz::writeInput("plugins/Fuzz/Help/Help.lmd", library, sizeof library);
        pm::fuzz::writeInput("plugins/Other.lmd", library, sizeof library);
        return true;
    }();
    (void)placed;
    pm::fuzz::writeInput("plugins/Fuzz/_plugin_template.xml", data, size);

    NoLibraries loader;
    CActionPluginManager installed(CActionPluginInfo::kRequiredSdkLevel, plugins, &loader);
    installed.ScanPluginFolder();
    CActionPluginList references;
    for (const char *path : {"Fuzz\\Fuzz.lmd", "Fuzz/Help/Help.lmd", "Other.lmd", "..\\x.lmd"}) {
        (void)installed.GetMissingReason(path);
        auto reference = std::make_unique<CActionPluginInfo>();
        reference->m_RelativePath = path;
        references.push_back(std::move(reference));
    }
    CActionTemplateManager actions;
    (void)actions.LoadPluginActions(references, installed);
    (void)actions.GetTextReport();

    CXmlDocument doc;
    if (doc.SetDocument(std::string(reinterpret_cast<const char *>(data), size))) {
        doc.RewindDocument();
        if (doc.FindNextElement()) {
            CActionPluginList read;
            (void)ReadActionPluginsSection(doc, read, &installed.GetPlugins());
            CXmlDocument written;
            if (written.AddElementEx("Project"))
                (void)WriteActionPluginsSection(written, read);
        }
    }
    return 0;
}
