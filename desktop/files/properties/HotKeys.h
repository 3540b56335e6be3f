#pragma once

#include <QKeySequence>

#include <cstdint>

// A shortcut's hot key as the project stores it: the Windows virtual-key code
// in the low byte and the modifier flags in the high byte (1 Shift, 2 Ctrl,
// 4 Alt, 8 an extended key such as the arrows or Home). One table maps the
// keys both ways.
namespace pm {

enum HotKeyModifier : std::uint8_t {
    HotKeyShift = 0x01,
    HotKeyControl = 0x02,
    HotKeyAlt = 0x04,
    HotKeyExtended = 0x08,
};

// The stored hot key of the first key combination of `sequence`; 0 for an
// empty sequence or a key Windows has no virtual-key code for.
std::uint16_t hotKeyFromSequence(const QKeySequence &sequence);
// The key combination of a stored hot key; empty for 0 or an unknown code.
QKeySequence sequenceFromHotKey(std::uint16_t hotKey);

} // namespace pm
