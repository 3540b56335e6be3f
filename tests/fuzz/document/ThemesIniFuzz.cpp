// Feeds arbitrary bytes to the skin file's style list: as a skin file (its
// "Themes.ini" resource, when the bytes are an executable that has one) and
// as the "Themes.ini" text itself.
#include "project/content/CProjectData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> names;
    std::string text;
    if (CProjectData::ThemesIniText(pm::ByteView(data, size), text))
        CProjectData::ParseThemesIni(text, names);
    CProjectData::ParseThemesIni(
        std::string_view(reinterpret_cast<const char *>(data), size), names);
    return 0;
}
