// Feeds arbitrary files to the text import of the scrolling-text and licence
// pages: every file within the size limit reads, as valid UTF-8 whatever its
// encoding, and reading twice gives the same text.
#include "FuzzSupport.h"

#include "foundation/text/TextCodec.h"
#include "desktop/screens/properties/core/packages/TextImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("import/input.txt", data, size);
    const pm::TextImportResult first = pm::ImportTextFile(path);
    if (size > pm::kTextImportLimit) {
        if (first.ok || first.error.empty())
            std::abort();
        return 0;
    }
    if (!first.ok || !first.error.empty())
        std::abort();
    // Whatever the file's encoding, the text comes out as valid UTF-8.
    if (!pm::isValidUtf8(first.text))
        std::abort();
    const pm::TextImportResult second = pm::ImportTextFile(path);
    if (second.text != first.text)
        std::abort();
    (void)pm::TextImportError(size % 5, path);
    return 0;
}
