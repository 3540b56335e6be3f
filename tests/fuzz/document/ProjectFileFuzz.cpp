// Feeds arbitrary bytes to the project file reader as a ".pmr" file: a project
// that opens is saved, and what was saved must open again.
#include "FuzzDocument.h"
#include "FuzzSupport.h"

#include "document/CDesignDoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CDesignDoc &doc = pm::fuzz::fuzzDocument();
    const std::string folder = pm::fuzz::privateFolder() + "/project";
    pm::fuzz::emptyFolder(folder);
    const std::string path = pm::fuzz::writeInput("project/Fuzz.pmr", data, size);
    if (!doc.OnOpenDocument(pm::HostPath::fromNative(path)).ok())
        return 0;
    const std::string saved = folder + "/Saved.pmr";
    if (!doc.OnSaveDocument(pm::HostPath::fromNative(saved)).ok()) {
        std::fprintf(stderr, "a project that opened cannot be saved\n");
        std::abort();
    }
    if (!doc.OnOpenDocument(pm::HostPath::fromNative(saved)).ok()) {
        std::fprintf(stderr, "a saved project does not open again\n");
        std::abort();
    }
    return 0;
}
