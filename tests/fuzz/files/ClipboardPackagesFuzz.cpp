// Feeds arbitrary text to the paste of packages: text that is refused leaves
// no package; a package that is read is copied again as the Copy command
// writes it and must read back with the same values.
#include "FuzzSupport.h"

#include "desktop/settings/core/packages/PackageRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CPMRPackageList packages;
    if (!ReadClipboardPackages(text, packages).ok()) {
        if (!packages.empty())
            std::abort();
        return 0;
    }
    for (const auto &package : packages) {
        (void)PastedPackageId(package->m_ID, packages);
        CPMRPackageList again;
        const bool same = ReadClipboardPackages(WriteClipboardPackage(*package), again).ok()
                          && again.size() == 1 && again[0]->m_ID == package->m_ID
                          && again[0]->m_Install == package->m_Install
                          && again[0]->m_Enabled == package->m_Enabled
                          && again[0]->m_AddSpace == package->m_AddSpace;
        if (!same) {
            std::fprintf(stderr, "a copied package does not paste back\n");
            std::abort();
        }
    }
    return 0;
}
