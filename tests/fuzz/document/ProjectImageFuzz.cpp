// Feeds arbitrary bytes to the reader of the document's binary image (what
// undo snapshots and the build copy are made of): an image that loads is
// stored again, and that must load again.
#include "FuzzDocument.h"

#include "document/CDesignDoc.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CDesignDoc &doc = pm::fuzz::fuzzDocument();
    doc.DeleteContents();
    {
        pm::MemoryFile file(std::string_view(reinterpret_cast<const char *>(data), size));
        pm::Archive ar(file, pm::Archive::Load);
        doc.Serialize(ar);
        if (!ar.ok())
            return 0;
    }
    pm::MemoryFile stored;
    {
        pm::Archive ar(stored, pm::Archive::Store);
        doc.Serialize(ar);
        if (!ar.ok())
            std::abort();
    }
    doc.DeleteContents();
    pm::MemoryFile again(stored.bytes());
    pm::Archive ar(again, pm::Archive::Load);
    doc.Serialize(ar);
    if (!ar.ok()) {
        std::fprintf(stderr, "a stored image does not load again\n");
        std::abort();
    }
    return 0;
}
