// libFuzzer entry for zip listing and reading: any bytes may come in; a broken
// property aborts like a crash.
#include "foundation/text/MatchWildcard.h"
#include "foundation/zip/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The size limit handed to readEntry, 1 MiB, keeps one input from unpacking without bound; the
// entry limit does the same for a listing that declares a huge count.
constexpr std::uint64_t kLimit = 1024 * 1024;
constexpr std::uint64_t kMostEntries = 256;

// Callers pass the condition that must not hold, while the text states the property as it should
// be.
void brokenIf(bool broken, const char *what)
{
    if (broken) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    pm::ZipReader reader;
    if (!reader.openMemory(bytes).ok())
        return 0;
    const std::uint64_t count = reader.entryCount();
    for (std::uint64_t i = 0; i < count && i < kMostEntries; ++i) {
        pm::ZipEntry entry;
        if (!reader.entry(i, entry).ok())
            continue;
        (void)MatchWildcard(entry.name, "*.*");
        // A known text is put in before the read, so a failed read that wrote part of an entry
        // shows.
        std::string content = "unchanged";
        const pm::Status status = reader.readEntry(entry, kLimit, content);
        if (status.ok())
            brokenIf(content.size() != entry.size, "an entry read whole has its declared size");
        else
            brokenIf(content != "unchanged", "a failed read leaves the result alone");
        // This stands outside the branch above, so an entry declared larger than the limit is also
        // a fault when its read succeeds.
        brokenIf(entry.size > kLimit && status.code() != pm::ZipEntryTooLarge,
                 "an entry above the limit is refused as too large");
    }
    pm::ZipEntry found;
    (void)reader.findEntry("\"*.png\"", found);
    return 0;
}
