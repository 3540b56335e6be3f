// Feeds arbitrary bytes to the executable reader: classification, headers,
// imports, exports, resources and the version resource.
#include "platform/pe/ExecutableKind.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/VersionResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pm::ByteView file(data, size);
    (void)pm::classifyExecutable(file);

    // The version resource is its own small format: read it straight from the
    // input too, so the fuzzer reaches its tree without building a PE around it.
    pm::VersionResource version;
    (void)pm::parseVersionResource(file, version);

    pm::PeFile pe;
    if (!pe.read(file).ok())
        return 0;
    (void)pe.importedModuleNames();
    std::vector<pm::PeImportedModule> imports;
    (void)pe.readImports(imports);
    pm::PeExportTable exports;
    (void)pe.readExports(exports);
    pm::ByteView resource;
    if (pe.findResource(16, 1, resource).ok())
        (void)pm::parseVersionResource(resource, version);
    std::vector<pm::PeResource> resources;
    (void)pe.readResources(resources);
    for (unsigned i = 0; i < pm::PeDirectoryCount; ++i)
        (void)pe.rvaToOffset(pe.dataDirectory(i).address);
    return 0;
}
