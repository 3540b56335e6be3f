/*
 * Converts a file through an import library loaded for that one call, reporting a failed load or a
 * missing entry point through the callbacks and returning 0.
 */
#include "project/shell/CImporterInfo.h"

#include "platform/PluginLoader.h"
#include "project/shell/CProjectImporterInterface.h"

int CImporterInfo::ConvertFile(const std::string &inputPath, const std::string &outputPath,
                               CProjectImporterInterface &callbacks,
                               pm::PluginLoader &loader) const
{
    // This local pointer owns the library until the function returns, so it outlives the call to
    // convert.
    std::unique_ptr<pm::PluginLibrary> library = loader.load(m_LibraryPath);
    if (!library) {
        callbacks.Error("Could not load DLL: " + m_LibraryPath.native());
        return 0;
    }
    void *function = library->function(PMR7IMP_CONVERT_FILE_NAME);
    const auto convert = reinterpret_cast<pmr7imp_ConvertFileFunction>(function);
    if (!convert) {
        callbacks.Error("Invalid import DLL: " + m_LibraryPath.native());
        return 0;
    }
    return convert(inputPath.c_str(), outputPath.c_str(), callbacks.Host());
}
