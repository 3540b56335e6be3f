// Feeds arbitrary text to the billboard slide list's paste: a text under
// another root gives nothing, and the paths read, copied again, read back
// the same.
#include "FuzzSupport.h"

#include "desktop/screens/properties/core/controls/BillboardSettings.h"
#include "desktop/common/core/CommandLists.h"

#include "foundation/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes the text through read() into paths, writes those paths under the same root and reads them
// into a second list. The two path lists are compared, not the two texts, because the input may be
// laid out differently from what the writer produces. check() aborts on the first difference.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Returns false when the text is refused; paths is assigned only inside the callback, so it keeps
// its earlier content if the callback does not run.
bool read(const std::string &text, std::vector<std::string> &paths)
{
    return pm::readListClipboardText(text, pm::kSlideClipboardRoot, [&](CXmlDocument &doc) {
        paths = pm::ReadSlidePaths(doc);
        return true;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> paths;
    if (!read(text, paths)) {
        check(paths.empty(), "a text that was refused gave paths");
        return 0;
    }
    const std::string again = pm::makeListClipboardText(pm::kSlideClipboardRoot,
                                                        [&](CXmlDocument &doc) {
                                                            pm::WriteSlidePaths(doc, paths);
                                                            return true;
                                                        });
    // A separate, empty list, so that paths left from the first read cannot hide a failed second
    // one.
    std::vector<std::string> back;
    check(read(again, back), "copied paths do not paste back");
    check(back == paths, "copied paths paste back changed");
    return 0;
}
