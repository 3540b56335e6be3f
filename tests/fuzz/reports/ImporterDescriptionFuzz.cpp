// Feeds arbitrary bytes to an importer description file of the importers
// folder: the folder is read (no library is ever loaded), the Open filter is
// built and an importer is chosen for a few files.
#include "FuzzSupport.h"

#include "project/shell/ProjectImportManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string folder = pm::fuzz::privateFolder() + "/Importers";
    static const bool placed = [] {
        const std::uint8_t library[] = {0x7F, 'E', 'L', 'F'};
        pm::fuzz::writeInput("Importers/abc.so", library, sizeof library);
        pm::fuzz::writeInput("Importers/sub/def.so", library, sizeof library);
        pm::fuzz::writeInput("outside.so", library, sizeof library);
        for (const char *name : {"in.abc", "in.ABC", "in.def", "in.pmr", "in."})
            pm::fuzz::writeInput(name, library, sizeof library);
        return true;
    }();
    (void)placed;
    pm::fuzz::writeInput("Importers/fuzz.xml", data, size);

    CProjectImportManager importers;
    (void)importers.LoadImporters(folder);
    (void)importers.GetOpenFilter();
    for (const char *name : {"in.abc", "in.ABC", "in.def", "in.pmr", "in.", "missing.abc"})
        (void)importers.HasImporterFor(pm::fuzz::privateFolder() + "/" + name);
    return 0;
}
