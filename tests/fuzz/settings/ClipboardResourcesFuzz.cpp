// Feeds arbitrary text to the paste of the Resources pages' lists (dependency
// modules, primer files, global script files): text that is refused leaves no
// record; every record that is read is copied again as Copy writes it and must
// paste back with the same fields.
#include "FuzzSupport.h"

#include "desktop/settings/core/resources/ResourceListRules.h"
#include "desktop/settings/resources/files/ScriptFilesClipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The message on stderr names the property that did not hold. std::abort then ends the process,
// which libFuzzer reports as a crash and keeps the input for.
void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    CSetupDependencyList modules;
    // An ok read may give no modules at all. Only a failed read that still left modules in the
    // list is a fault, so the list doubles as proof that a refusal is complete.
    if (!pm::readClipboardDependencies(text, modules).ok() && !modules.empty())
        fail("refused modules were kept");
    // Modules are copied one by one, so the text pasted back describes a single record and exactly
    // one must return.
    for (const auto &module : modules) {
        CSetupDependencyList again;
        // The order of these conditions matters: the size is tested before again[0] is touched, so
        // a paste that gives no record ends in fail() and does not index an empty list.
        if (!pm::readClipboardDependencies(pm::writeClipboardDependencies({module.get()}), again)
                 .ok()
            || again.size() != 1 || again[0]->m_Name != module->m_Name
            || again[0]->m_DetectScript != module->m_DetectScript
            || again[0]->m_BuildConfigs != module->m_BuildConfigs)
            fail("a copied module does not paste back");
    }

    // The same text goes to the second reader whatever the first made of it.
    CPrimerFileList files;
    if (!pm::readClipboardPrimerFiles(text, files).ok() && !files.empty())
        fail("refused primer files were kept");
    for (const auto &file : files) {
        CPrimerFileList again;
        if (!pm::readClipboardPrimerFiles(pm::writeClipboardPrimerFiles({file.get()}), again).ok()
            || again.size() != 1 || again[0]->m_SourcePath != file->m_SourcePath
            || again[0]->m_DeleteOnExit != file->m_DeleteOnExit
            || again[0]->m_BuildConfigs != file->m_BuildConfigs)
            fail("a copied primer file does not paste back");
    }

    // Script files follow the same pattern: m_Filename, m_BWReq and m_BuildConfigs are what a copy
    // has to keep.
    std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> scripts;
    if (!pm::readClipboardScriptFiles(text, scripts).ok() && !scripts.empty())
        fail("refused script files were kept");
    for (const auto &script : scripts) {
        std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> again;
        if (!pm::readClipboardScriptFiles(pm::writeClipboardScriptFiles({script.get()}), again)
                 .ok()
            || again.size() != 1 || again[0]->m_Filename != script->m_Filename
            || again[0]->m_BWReq != script->m_BWReq
            || again[0]->m_BuildConfigs != script->m_BuildConfigs)
            fail("a copied script file does not paste back");
    }
    return 0;
}
