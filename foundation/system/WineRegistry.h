#pragma once

#include "foundation/text/CaseFold.h"
#include "platform/Status.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Registry root keys in the order the program numbers them everywhere.
enum class RegistryRoot : int {
    ClassesRoot = 0,
    CurrentConfig = 1,
    CurrentUser = 2,
    LocalMachine = 3,
    Users = 4,
};

// Value types as Windows numbers them.
namespace regtype {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t String = 1;
constexpr std::uint32_t ExpandString = 2;
constexpr std::uint32_t Binary = 3;
constexpr std::uint32_t Dword = 4;
constexpr std::uint32_t Link = 6;
constexpr std::uint32_t MultiString = 7;
constexpr std::uint32_t Qword = 11;
} // namespace regtype

// One value as Windows keeps it: strings are UTF-16LE with their terminating
// zero, a dword is four bytes, low byte first.
struct RegistryValue
{
    std::uint32_t type = regtype::None;
    std::string data;

    bool isString() const;
    // The text of a string value in UTF-8, without the terminating zeros.
    std::string text() const;
};

// One hive read from a Wine text registry file (system.reg, user.reg): keys and
// value names ignore case, key paths are separated by single backslashes and
// have no leading or trailing one. The program only ever reads the registry.
class WineRegistry
{
public:
    // Reads a file that begins with "WINE REGISTRY Version 2". Lines the reader
    // does not understand are skipped, as Wine does.
    Status loadFile(std::string_view hostPath);
    Status parse(std::string_view text, std::string_view sourceName);

    bool empty() const { return m_keys.empty(); }
    // "win32", "win64" or "" as the file's "#arch=" line says.
    const std::string &architecture() const { return m_architecture; }

    // Symbolic link keys ("SymbolicLinkValue" of type 6 pointing into the same
    // hive, such as CurrentControlSet) are followed.
    bool hasKey(std::string_view keyPath) const;
    // Null when the key or the value is missing. "" names the default value.
    const RegistryValue *findValue(std::string_view keyPath, std::string_view valueName) const;
    // The names of a key's direct sub-keys as the file spells them, in the
    // order of their upper-cased names; "" lists the top-level keys.
    std::vector<std::string> subKeyNames(std::string_view keyPath) const;
    // The names of a key's values ("" is the default value), case ignored in
    // their order.
    std::vector<std::string> valueNames(std::string_view keyPath) const;

private:
    struct Key
    {
        // The last part of the key's path as the file spells it.
        std::string name;
        std::map<std::string, RegistryValue, LessNoCase> values;
    };

    // `resolved`, when given, receives the upper-cased path of the key found.
    const Key *findKey(std::string_view keyPath, std::string *resolved = nullptr) const;
    const Key *findExactKey(const std::string &normalisedPath) const;

    // Upper-cased key path -> key.
    std::map<std::string, Key> m_keys;
    std::string m_architecture;
};

// A key path with single backslashes and no separators at either end.
std::string normaliseRegistryKeyPath(std::string_view keyPath);

} // namespace pm
