#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A hot key of the script editor: a modifier byte (1 Shift, 2 Ctrl, 4 Alt)
// and a Windows virtual-key code, optionally followed by a second modifier
// byte and key that complete a two-key chord.
struct HotKey
{
    std::uint8_t modifiers = 0;
    std::uint8_t key = 0;
    std::uint8_t modifiers2 = 0;
    std::uint8_t key2 = 0;

    bool operator==(const HotKey &) const = default;
};

namespace hotkeymod {
constexpr std::uint8_t Shift = 1;
constexpr std::uint8_t Ctrl = 2;
constexpr std::uint8_t Alt = 4;
} // namespace hotkeymod

// The editor's table of hot keys and the commands they run
// (scripting/settings/EditorCommands.h). Its bytes are what the settings
// file keeps (docs/formats/editor-hotkeys.md): six bytes per entry.
class HotKeyTable
{
public:
    struct Entry
    {
        HotKey key;
        std::uint16_t command = 0;
    };

    // The keys every editor starts with.
    static HotKeyTable Defaults();
    // Whole entries only; a short tail is dropped.
    static HotKeyTable FromBytes(std::string_view bytes);
    std::string ToBytes() const;

    // Binds the key to the command, replacing what the key ran before.
    void Register(const HotKey &key, std::uint16_t command);
    void Unregister(const HotKey &key);
    // Removes the first key of the command, when it has one.
    void UnregisterFirstKeyOf(std::uint16_t command);
    // The keys of a command, in table order.
    std::vector<HotKey> KeysFor(std::uint16_t command) const;
    // The command of a single key (no chord).
    std::optional<std::uint16_t> CommandFor(std::uint8_t modifiers, std::uint8_t key) const;
    // The command of a chord; none when no entry has that chord.
    std::optional<std::uint16_t> CommandFor(const HotKey &chord) const;
    bool StartsChord(std::uint8_t modifiers, std::uint8_t key) const;

    const std::vector<Entry> &Entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
};

// "Ctrl+Shift+F2" for a hot key (both keys of a chord, joined with ", ").
std::string describeHotKey(const HotKey &key);

} // namespace pm
