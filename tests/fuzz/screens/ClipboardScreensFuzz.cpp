// Feeds arbitrary text to the paste of screens: text that is refused leaves
// no screen; every screen read is copied again as the Copy command writes it
// and must paste back with its type and Name.
#include "FuzzSupport.h"

#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CPMRScreenList screens;
    if (!pm::ReadClipboardScreens(text, screens).ok()) {
        if (!screens.empty())
            std::abort();
        return 0;
    }
    pm::ScreenListModel list(screens);
    list.StartHistory();
    list.SelectAll();
    const std::string copied = list.CopyText();
    CPMRScreenList again;
    bool same = pm::ReadClipboardScreens(copied, again).ok() && again.size() == screens.size();
    for (std::size_t i = 0; same && i < screens.size(); ++i)
        same = again[i]->m_Type == screens[i]->m_Type && again[i]->m_Name == screens[i]->m_Name;
    if (!same) {
        std::fprintf(stderr, "copied screens do not paste back\n");
        std::abort();
    }
    // Pasting into the list itself names every pasted screen anew.
    const std::size_t count = screens.size();
    if (list.Paste(copied) != static_cast<int>(count) || screens.size() != 2 * count)
        std::abort();
    return 0;
}
