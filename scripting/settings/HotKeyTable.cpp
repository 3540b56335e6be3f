/*
 * Keeps an ordered list of key bindings, fills it from built-in defaults or from stored bytes, and
 * answers which command a key runs and which keys a command has. Lookups scan the list from the
 * front, so order decides between entries with the same key and also which key of a command counts
 * as its first. A single key is stored with a zero second half; a nonzero second key marks a
 * chord. The same key codes are turned into readable names for display.
 */
#include "scripting/settings/HotKeyTable.h"

#include "scripting/settings/EditorCommands.h"

#include <algorithm>

namespace pm {

namespace {

using namespace editorcmd;
using namespace hotkeymod;

// Windows virtual-key codes of the keys the defaults use.
constexpr std::uint8_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20,
                       kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                       kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                       kF2 = 0x71;

// Four bytes for the two halves of the key, then two for the command, low byte first.
constexpr std::size_t kEntrySize = 6;

struct DefaultKey
{
    std::uint8_t modifiers;
    std::uint8_t key;
    std::uint16_t command;
};

// Letters are given as capitals because their virtual-key codes equal the capitals' ASCII codes.
// Order matters for a command with several keys: Cut lists Ctrl+X before Shift+Del, so
// UnregisterFirstKeyOf takes Ctrl+X away and leaves the other.
constexpr DefaultKey kDefaults[] = {
    {Ctrl, 'A', SelectAll},       {Ctrl, 'Z', Undo},          {Ctrl, 'Y', Redo},
    {Ctrl, 'X', Cut},             {Shift, kDelete, Cut},      {Ctrl, 'C', Copy},
    {Ctrl, kInsert, Copy},        {Ctrl, 'V', Paste},         {Shift, kInsert, Paste},
    {0, kDelete, DeleteForward},  {0, kBack, DeleteBack},     {Shift, kBack, DeleteBack},
    {Ctrl, kBack, DeleteWordLeft}, {Ctrl, kDelete, DeleteWordRight},
    {0, kReturn, NewLine},        {Shift, kReturn, NewLine},  {0, kTab, Tab},
    {Shift, kTab, BackTab},       {0, kLeft, Left},           {0, kRight, Right},
    {0, kUp, Up},                 {0, kDown, Down},           {0, kHome, Home},
    {0, kEnd, End},               {0, kPrior, PageUp},        {0, kNext, PageDown},
    {Ctrl, kHome, DocumentStart}, {Ctrl, kEnd, DocumentEnd},  {Ctrl, kLeft, WordLeft},
    {Ctrl, kRight, WordRight},    {Shift, kLeft, SelectLeft}, {Shift, kRight, SelectRight},
    {Shift, kUp, SelectUp},       {Shift, kDown, SelectDown}, {Shift, kHome, SelectHome},
    {Shift, kEnd, SelectEnd},     {Shift, kPrior, SelectPageUp},
    {Shift, kNext, SelectPageDown}, {Ctrl | Shift, kHome, SelectDocumentStart},
    {Ctrl | Shift, kEnd, SelectDocumentEnd}, {Ctrl | Shift, kLeft, SelectWordLeft},
    {Ctrl | Shift, kRight, SelectWordRight}, {0, kInsert, ToggleOverwrite},
    {0, kEscape, Cancel},         {Ctrl, 'F', Find},          {Ctrl, 'H', Replace},
    {Ctrl | Shift, 'U', UpperCase}, {Ctrl, 'U', LowerCase},   {Ctrl, kF2, ToggleBookmark},
    {0, kF2, NextBookmark},       {Shift, kF2, PreviousBookmark},
    {Ctrl | Shift, kF2, ClearBookmarks}, {Ctrl | Shift, 'R', RecordMacro},
    {Ctrl, kSpace, CodeList},     {Ctrl | Shift, kSpace, CodeTip},
};

} // namespace

HotKeyTable HotKeyTable::Defaults()
{
    HotKeyTable table;
    for (const DefaultKey &d : kDefaults)
        table.m_entries.push_back({{d.modifiers, d.key, 0, 0}, d.command});
    return table;
}

HotKeyTable HotKeyTable::FromBytes(std::string_view bytes)
{
    HotKeyTable table;
    // Testing the entry's end keeps byte() inside the input: 13 bytes give two entries and the
    // last byte is ignored. Repeated keys are kept as they come; CommandFor then answers with the
    // earliest.
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
        // For example, the bytes 2, 65, 0, 0, 137, 0 become Ctrl+A running command 137, SelectAll.
        table.m_entries.push_back(
            {{byte(0), byte(1), byte(2), byte(3)}, static_cast<std::uint16_t>(byte(4) | byte(5) << 8)});
    }
    return table;
}

std::string HotKeyTable::ToBytes() const
{
    std::string bytes;
    bytes.reserve(m_entries.size() * kEntrySize);
    for (const Entry &e : m_entries) {
        bytes += static_cast<char>(e.key.modifiers);
        bytes += static_cast<char>(e.key.key);
        bytes += static_cast<char>(e.key.modifiers2);
        bytes += static_cast<char>(e.key.key2);
        bytes += static_cast<char>(e.command & 0xFF);
        bytes += static_cast<char>(e.command >> 8);
    }
    return bytes;
}

void HotKeyTable::Register(const HotKey &key, std::uint16_t command)
{
    // Removing first leaves one entry for the key and moves a rebound key to the end of the table.
    // A single key and a chord that starts with it compare as different keys, so binding one
    // leaves the other in place.
    Unregister(key);
    m_entries.push_back({key, command});
}

void HotKeyTable::Unregister(const HotKey &key)
{
    std::erase_if(m_entries, [&](const Entry &e) { return e.key == key; });
}

void HotKeyTable::UnregisterFirstKeyOf(std::uint16_t command)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.command == command; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

std::vector<HotKey> HotKeyTable::KeysFor(std::uint16_t command) const
{
    std::vector<HotKey> keys;
    for (const Entry &e : m_entries) {
        if (e.command == command)
            keys.push_back(e.key);
    }
    return keys;
}

std::optional<std::uint16_t> HotKeyTable::CommandFor(std::uint8_t modifiers, std::uint8_t key) const
{
    // The zero second half must match as well, so a chord that merely starts with this key is not
    // found here; StartsChord answers that.
    return CommandFor(HotKey{modifiers, key, 0, 0});
}

std::optional<std::uint16_t> HotKeyTable::CommandFor(const HotKey &chord) const
{
    for (const Entry &e : m_entries) {
        if (e.key == chord)
            return e.command;
    }
    return std::nullopt;
}

bool HotKeyTable::StartsChord(std::uint8_t modifiers, std::uint8_t key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) {
        // Modifiers must match exactly: a chord starting with Ctrl+K is not started by
        // Ctrl+Shift+K.
        return e.key.key2 != 0 && e.key.modifiers == modifiers && e.key.key == key;
    });
}

namespace {

std::string keyName(std::uint8_t modifiers, std::uint8_t key)
{
    std::string text;
    if (modifiers & Ctrl)
        text += "Ctrl+";
    if (modifiers & Alt)
        text += "Alt+";
    if (modifiers & Shift)
        text += "Shift+";
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return text + static_cast<char>(key);
    // The codes 0x70 to 0x87 are F1 to F24: 0x71 - 0x6F is 2, which gives "F2".
    if (key >= 0x70 && key <= 0x87)
        return text + "F" + std::to_string(key - 0x6F);
    switch (key) {
    case kBack: return text + "Backspace";
    case kTab: return text + "Tab";
    case kReturn: return text + "Enter";
    case kEscape: return text + "Esc";
    case kSpace: return text + "Space";
    case kPrior: return text + "PgUp";
    case kNext: return text + "PgDn";
    case kEnd: return text + "End";
    case kHome: return text + "Home";
    case kLeft: return text + "Left";
    case kUp: return text + "Up";
    case kRight: return text + "Right";
    case kDown: return text + "Down";
    case kInsert: return text + "Ins";
    case kDelete: return text + "Del";
    default: break;
    }
    // A key without a name above is shown by its number, as in "Ctrl+#186".
    return text + "#" + std::to_string(key);
}

} // namespace

std::string describeHotKey(const HotKey &key)
{
    std::string text = keyName(key.modifiers, key.key);
    // The second key alone decides whether there is a chord; a second modifier byte without a key
    // is not shown.
    if (key.key2 != 0)
        text += ", " + keyName(key.modifiers2, key.key2);
    return text;
}

} // namespace pm
