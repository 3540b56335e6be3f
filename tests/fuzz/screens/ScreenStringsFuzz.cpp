// Feeds arbitrary text to the import of a screen's strings: a file that is
// refused reads no table; a table that is read merges into a screen without
// changing how many messages its tables hold.
#include "FuzzSupport.h"

#include "desktop/screens/editor/core/gallery/ScreenStrings.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    pm::ScreenStringsFile file;
    if (!pm::ReadScreenStrings(text, "strings.xml", file).ok()) {
        if (file.table)
            std::abort();
        return 0;
    }
    if (!file.table)
        std::abort();
    auto screen = CreateScreenOfType(100, 0);
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map = CPMRLanguageMap();
    table->m_map.m_primary = file.table->m_map.m_primary;
    table->m_map.m_secondary = file.table->m_map.m_secondary;
    for (const auto &message : file.table->m_messages) {
        auto own = std::make_unique<CPMRMessageID>();
        own->m_id = message->m_id;
        table->m_messages.push_back(std::move(own));
    }
    const std::size_t count = table->m_messages.size();
    CPMRLanguageFile *kept = table.get();
    screen->AddLanguage(std::move(table));
    (void)pm::IsOtherScreenType(file, *screen);
    (void)pm::MergeScreenStrings(*screen, *file.table);
    if (kept->m_messages.size() != count)
        std::abort();
    return 0;
}
