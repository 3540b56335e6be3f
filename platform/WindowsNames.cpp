#include "platform/WindowsNames.h"

namespace pm {

namespace {

// What Windows takes for a separator, a drive, a stream or a wildcard.
constexpr std::string_view kNotInAName = "<>:\"/\\|?*";

// The names Windows keeps for its devices, the console's own two among them;
// ¹, ² and ³ count as digits there. COM0 and LPT0 are no devices.
constexpr std::string_view kDevices[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$",
    "COM1", "COM2", "COM3", "COM4", "COM5",   "COM6",    "COM7", "COM8", "COM9",
    "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",   "LPT6",    "LPT7", "LPT8", "LPT9",
    "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3",
};

bool isControl(unsigned char c)
{
    return c < 0x20;
}

std::string hexByte(unsigned char c)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[c >> 4], digits[c & 0x0F]};
}

std::string quoted(std::string_view name)
{
    return "\"" + windowsNameShown(name) + "\"";
}

// Whether two texts are equal but for the case of the letters A to Z: the
// devices' names are ASCII (and the superscript digits, which have no case).
bool equalsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// The device a name opens on Windows, whatever its extension: the part
// before its first dot, without the spaces that end it, compared without
// regard to case. Empty when it names none.
std::string_view deviceOf(std::string_view name)
{
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (const std::string_view device : kDevices)
        if (equalsAsciiNoCase(base, device))
            return device;
    return {};
}

} // namespace

bool isRefusedInWindowsNames(char c)
{
    return isControl(static_cast<unsigned char>(c)) ||
           kNotInAName.find(c) != std::string_view::npos;
}

std::string windowsRefusedCharacter(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte))
            return "holds the control character 0x" + hexByte(byte) +
                   ", which Windows does not allow in a name";
        if (kNotInAName.find(c) != std::string_view::npos)
            return "holds \"" + std::string(1, c) + "\", which Windows does not allow in a name";
    }
    return {};
}

namespace {

// What no name may be, however Windows makes it: a character it refuses, or
// a device's name.
std::string characterOrDeviceFault(std::string_view name, std::string_view shown)
{
    if (std::string refused = windowsRefusedCharacter(name); !refused.empty())
        return quoted(shown) + " " + refused;
    if (const std::string_view device = deviceOf(name); !device.empty())
        return quoted(shown) + " is the name of a Windows device (" + std::string(device) + ")";
    return {};
}

std::string lengthFault(std::string_view name, std::string_view shown)
{
    if (const std::size_t length = windowsCharacterCount(name); length > kWindowsLongestName)
        return quoted(shown) + " is " + std::to_string(length) +
               " characters long, and Windows takes at most " +
               std::to_string(kWindowsLongestName) + " in a name";
    return {};
}

} // namespace

std::string windowsNameFault(std::string_view name)
{
    if (std::string fault = characterOrDeviceFault(name, name); !fault.empty())
        return fault;
    if (!name.empty() && name.back() == '.')
        return quoted(name) + " ends in a dot, which Windows takes off the name";
    if (!name.empty() && name.back() == ' ')
        return quoted(name) + " ends in a space, which Windows takes off the name";
    return lengthFault(name, name);
}

std::string_view windowsMadeName(std::string_view name)
{
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    return name;
}

std::string_view windowsFolderName(std::string_view name)
{
    if (name.find_first_not_of('.') == std::string_view::npos)
        return name;
    if (name.back() == '.')
        name.remove_suffix(1);
    return name;
}

std::string windowsFolderEndFault(std::string_view name, std::string_view shown)
{
    if (shown.empty())
        shown = name;
    const std::string_view made = windowsMadeName(name);
    if (made.empty() || windowsFolderName(name) == made)
        return {};
    return quoted(shown) + " ends in " + quoted(name.substr(made.size())) +
           ": Windows makes the folder without it, but a path through the folder loses only "
           "a single final dot";
}

std::string windowsFolderNameFault(std::string_view name, std::string_view shown)
{
    if (std::string fault = windowsMadeNameFault(name, shown); !fault.empty())
        return fault;
    return windowsFolderEndFault(name, shown);
}

std::string windowsMadeNameFault(std::string_view name, std::string_view shown)
{
    if (shown.empty())
        shown = name;
    if (std::string fault = characterOrDeviceFault(name, shown); !fault.empty())
        return fault;
    const std::string_view made = windowsMadeName(name);
    if (made.empty() && !name.empty())
        return quoted(shown) + " is only dots and spaces, which Windows takes off the end of a "
                               "name, leaving none";
    return lengthFault(made, shown);
}

std::string windowsShortcutNameFault(std::string_view name, std::string_view shown)
{
    if (shown.empty())
        shown = name;
    // The file ends in ".lnk": no dot or space ends it, and its part before
    // the first dot is the name's own.
    const std::string file = std::string(name) + ".lnk";
    if (std::string fault = characterOrDeviceFault(file, shown); !fault.empty())
        return fault;
    return lengthFault(file, std::string(shown) + ".lnk");
}

std::size_t windowsCharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A continuation byte adds nothing; a four-byte character is two.
        if ((byte & 0xC0) != 0x80)
            ++count;
        if (byte >= 0xF0)
            ++count;
    }
    return count;
}

std::string windowsNameShown(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (isControl(static_cast<unsigned char>(c)))
            shown += "\\x" + hexByte(static_cast<unsigned char>(c));
        else
            shown += c;
    }
    return shown;
}

} // namespace pm
