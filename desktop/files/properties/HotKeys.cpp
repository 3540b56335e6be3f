/*
 * Converts between a Qt key sequence and a packed 16-bit hot key, with the Windows virtual-key
 * code in the low byte and the modifier flags in the high byte. Letters and function keys are
 * computed from their ranges, and the remaining keys come from two tables, one for the main keys
 * and one for the keypad. Both directions use the same tables, so a row added there serves both.
 * Zero and the empty sequence stand for no hot key, and are also the result for a key that cannot
 * be converted.
 */
#include "desktop/files/properties/HotKeys.h"

#include <iterator>

namespace pm {
namespace {

// One pairing of a Qt key and a virtual-key code, searched by qtKey when packing and by virtualKey
// when unpacking.
struct KeyRow
{
    int qtKey;
    std::uint8_t virtualKey;
    // Sets HotKeyExtended when packing; unpacking does not read it.
    bool extended;
};

// Qt's key and the Windows virtual-key code. Where several Qt keys give one
// code (a digit and the symbol Shift makes of it), the first row is the one a
// stored hot key shows as.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, 0x08, false},
    {Qt::Key_Tab, 0x09, false},
    {Qt::Key_Return, 0x0D, false},
    {Qt::Key_Enter, 0x0D, false},
    {Qt::Key_Pause, 0x13, false},
    {Qt::Key_CapsLock, 0x14, false},
    {Qt::Key_Escape, 0x1B, false},
    {Qt::Key_Space, 0x20, false},
    {Qt::Key_PageUp, 0x21, true},
    {Qt::Key_PageDown, 0x22, true},
    {Qt::Key_End, 0x23, true},
    {Qt::Key_Home, 0x24, true},
    {Qt::Key_Left, 0x25, true},
    {Qt::Key_Up, 0x26, true},
    {Qt::Key_Right, 0x27, true},
    {Qt::Key_Down, 0x28, true},
    {Qt::Key_Print, 0x2C, true},
    {Qt::Key_Insert, 0x2D, true},
    {Qt::Key_Delete, 0x2E, true},
    {Qt::Key_Help, 0x2F, false},
    {Qt::Key_0, 0x30, false},
    {Qt::Key_ParenRight, 0x30, false},
    {Qt::Key_1, 0x31, false},
    {Qt::Key_Exclam, 0x31, false},
    {Qt::Key_2, 0x32, false},
    {Qt::Key_At, 0x32, false},
    {Qt::Key_3, 0x33, false},
    {Qt::Key_NumberSign, 0x33, false},
    {Qt::Key_4, 0x34, false},
    {Qt::Key_Dollar, 0x34, false},
    {Qt::Key_5, 0x35, false},
    {Qt::Key_Percent, 0x35, false},
    {Qt::Key_6, 0x36, false},
    {Qt::Key_AsciiCircum, 0x36, false},
    {Qt::Key_7, 0x37, false},
    {Qt::Key_Ampersand, 0x37, false},
    {Qt::Key_8, 0x38, false},
    {Qt::Key_Asterisk, 0x38, false},
    {Qt::Key_9, 0x39, false},
    {Qt::Key_ParenLeft, 0x39, false},
    {Qt::Key_Semicolon, 0xBA, false},
    {Qt::Key_Colon, 0xBA, false},
    {Qt::Key_Equal, 0xBB, false},
    {Qt::Key_Plus, 0xBB, false},
    {Qt::Key_Comma, 0xBC, false},
    {Qt::Key_Less, 0xBC, false},
    {Qt::Key_Minus, 0xBD, false},
    {Qt::Key_Underscore, 0xBD, false},
    {Qt::Key_Period, 0xBE, false},
    {Qt::Key_Greater, 0xBE, false},
    {Qt::Key_Slash, 0xBF, false},
    {Qt::Key_Question, 0xBF, false},
    {Qt::Key_QuoteLeft, 0xC0, false},
    {Qt::Key_AsciiTilde, 0xC0, false},
    {Qt::Key_BracketLeft, 0xDB, false},
    {Qt::Key_BraceLeft, 0xDB, false},
    {Qt::Key_Backslash, 0xDC, false},
    {Qt::Key_Bar, 0xDC, false},
    {Qt::Key_BracketRight, 0xDD, false},
    {Qt::Key_BraceRight, 0xDD, false},
    {Qt::Key_Apostrophe, 0xDE, false},
    {Qt::Key_QuoteDbl, 0xDE, false},
    {Qt::Key_NumLock, 0x90, true},
    {Qt::Key_ScrollLock, 0x91, false},
};

// The keypad's keys, which Qt tells apart by a modifier.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_0, 0x60, false},     {Qt::Key_1, 0x61, false},     {Qt::Key_2, 0x62, false},
    {Qt::Key_3, 0x63, false},     {Qt::Key_4, 0x64, false},     {Qt::Key_5, 0x65, false},
    {Qt::Key_6, 0x66, false},     {Qt::Key_7, 0x67, false},     {Qt::Key_8, 0x68, false},
    {Qt::Key_9, 0x69, false},     {Qt::Key_Asterisk, 0x6A, false}, {Qt::Key_Plus, 0x6B, false},
    {Qt::Key_Minus, 0x6D, false}, {Qt::Key_Period, 0x6E, false}, {Qt::Key_Slash, 0x6F, true},
};

// Finds the code for a Qt key, and returns false with both outputs untouched if there is none. The
// keypad flag picks the table: Key_5 gives 0x35 from the main keys but 0x65 from the keypad.
bool lookUpKey(int key, bool keypad, std::uint8_t &virtualKey, bool &extended)
{
    if (!keypad) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            // Virtual-key codes for letters equal their uppercase ASCII codes, so Key_C gives 'A'
            // + 2, which is 'C'.
            virtualKey = static_cast<std::uint8_t>('A' + (key - Qt::Key_A));
            extended = false;
            return true;
        }
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
            // The function keys are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
            virtualKey = static_cast<std::uint8_t>(0x70 + (key - Qt::Key_F1));
            extended = false;
            return true;
        }
    }
    const KeyRow *first = keypad ? std::begin(kKeypad) : std::begin(kKeys);
    const KeyRow *last = keypad ? std::end(kKeypad) : std::end(kKeys);
    for (const KeyRow *row = first; row != last; ++row) {
        if (row->qtKey == key) {
            virtualKey = row->virtualKey;
            extended = row->extended;
            return true;
        }
    }
    return false;
}

} // namespace

// Packs the first key combination of the sequence; later combinations are ignored, since a hot key
// holds one.
std::uint16_t hotKeyFromSequence(const QKeySequence &sequence)
{
    if (sequence.isEmpty())
        return 0;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    std::uint8_t virtualKey = 0;
    bool extended = false;
    if (!lookUpKey(combination.key(), modifiers.testFlag(Qt::KeypadModifier), virtualKey,
                   extended)) {
        // Without a known key the modifiers are dropped too, so the result is 0 and not a value
        // made of flags alone.
        return 0;
    }
    // Shift, Control and Alt are carried over. Other modifiers, such as Meta, have no flag here
    // and are lost.
    std::uint8_t flags = extended ? HotKeyExtended : 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= HotKeyShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= HotKeyControl;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= HotKeyAlt;
    // The flags move up to the high byte and the key stays below: for Ctrl+F5 the low byte is 0x74
    // and the high byte is HotKeyControl.
    return static_cast<std::uint16_t>(flags << 8 | virtualKey);
}

// The reverse of hotKeyFromSequence. A zero key byte gives an empty sequence even when modifier
// flags are set.
QKeySequence sequenceFromHotKey(std::uint16_t hotKey)
{
    const std::uint8_t virtualKey = hotKey & 0xFF;
    const std::uint8_t flags = static_cast<std::uint8_t>(hotKey >> 8);
    if (virtualKey == 0)
        return {};
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        key = Qt::Key_A + (virtualKey - 'A');
    } else if (virtualKey >= 0x70 && virtualKey <= 0x87) {
        // The range 0x70 to 0x87 covers 24 codes, F1 to F24, so 0x74 gives F5.
        key = Qt::Key_F1 + (virtualKey - 0x70);
    } else {
        // The search stops at the first match, so row order matters: 0x31 comes back as Key_1 and
        // not Key_Exclam, and 0x0D as Key_Return and not Key_Enter.
        for (const KeyRow &row : kKeys) {
            if (row.virtualKey == virtualKey) {
                key = row.qtKey;
                break;
            }
        }
        if (key == 0) {
            for (const KeyRow &row : kKeypad) {
                if (row.virtualKey == virtualKey) {
                    key = row.qtKey;
                    // Without this modifier, keypad 5 (0x65) would turn into the main-row 5 and be
                    // packed again as 0x35.
                    modifiers |= Qt::KeypadModifier;
                    break;
                }
            }
        }
    }
    if (key == 0)
        return {};
    // HotKeyExtended is not carried into the sequence; hotKeyFromSequence takes it from the key's
    // table row again.
    if (flags & HotKeyShift)
        modifiers |= Qt::ShiftModifier;
    if (flags & HotKeyControl)
        modifiers |= Qt::ControlModifier;
    if (flags & HotKeyAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

} // namespace pm
