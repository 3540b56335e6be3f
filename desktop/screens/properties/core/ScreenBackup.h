#pragma once

#include "platform/MemoryFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CPMRScreenBase;
class CStyleData;

namespace pm {

// A screen as it was, kept in its archive form, so that a cancelled edit
// puts it back: everything the screen's Serialize covers (type, name, banner,
// controls with their item lists and package trees, events, message tables,
// style, a custom screen's records).
class ScreenBackup
{
public:
    explicit ScreenBackup(CPMRScreenBase &screen);

    // Clears the screen and reads it back from the backup; false (the
    // screen then holds what could be read) when the backup cannot be read.
    bool Restore();
    CPMRScreenBase &Screen() const { return m_screen; }

private:
    // What the events' archive form leaves out: the script editor's
    // bookmarks and caret, put back by event after the screen is read.
    struct EventMarks
    {
        std::string name;
        std::vector<std::int32_t> bookmarks;
        std::int32_t caretLine = 0;
        std::int32_t caretColumn = 0;
    };

    CPMRScreenBase &m_screen;
    MemoryFile m_image{32768};
    std::vector<EventMarks> m_marks;
};

// The same for a style on its own (a theme's).
class StyleBackup
{
public:
    explicit StyleBackup(const CStyleData &style);
    // Gives `style` the kept values.
    bool RestoreInto(CStyleData &style);

private:
    MemoryFile m_image{32768};
};

} // namespace pm
