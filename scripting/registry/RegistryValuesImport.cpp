/*
 * Walks a registry key depth first and appends script text for the keys and values it meets.
 * ImportRegistryValues writes the heading and the start key, then Walk::visit takes a key's values
 * before its sub-keys, with a sub-key's own line ahead of its contents. Each item passes through
 * Walk::emit, which asks for cancellation, has MakeRegistryLine format the item and reports
 * progress. Text is appended as the walk goes, so a cancelled import leaves what it has already
 * written in the sink.
 */
#include "scripting/registry/RegistryValuesImport.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/LuaStrings.h"
#include "foundation/text/TextCodec.h"
#include "scripting/registry/ScriptSink.h"

#include <cstdio>

namespace pm {

namespace {

// The loop index is cast to the root, so the five roots must be numbered 0 to 4. The leading
// backslash is part of the match and case is not: "\localmachine" gives "HKEY_LOCAL_MACHINE". An
// unknown name gives an empty text, which MakeRegistryLine turns into a comment line.
std::string rootNameOf(std::string_view registryName)
{
    for (int i = 0; i < 5; ++i) {
        const auto root = static_cast<RegistryRoot>(i);
        if (equalsNoCase(registryName, "\\" + std::string(registryRootShortName(root))))
            return std::string(registryRootName(root));
    }
    return {};
}

std::string trimBackslashes(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return std::string(key);
}

// The strings of a multi-string value, joined by "|".
std::string multiStringText(const std::string &data)
{
    std::string text = utf16leToUtf8(data);
    // The list ends with an empty string: the zeros after the last string.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    // With the closing zeros gone, only those between strings remain: "a", 0, "b", 0, 0 ends up as
    // "a|b".
    for (char &c : text) {
        if (c == '\0')
            c = '|';
    }
    return text;
}

std::string hexBytes(std::string_view data)
{
    std::string text;
    char digits[4];
    for (unsigned char byte : data) {
        if (!text.empty())
            text += ' ';
        // Two digits and the terminator fit the buffer because the loop variable is unsigned; a
        // negative char would print as more digits. The bytes 0A and FF give "0A FF".
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

std::string quoted(std::string_view text)
{
    return "\"" + EscapeLuaString(text) + "\"";
}

} // namespace

std::string MakeRegistryLine(const RegistryItem &item, int mode)
{
    const std::string root = rootNameOf(item.registryName);
    const std::string key = trimBackslashes(item.keyName);
    // Mode 1 drops keys and mode 0 drops values. This comes before the root check, so an item that
    // is left out gives no comment line for an unknown root either.
    if (item.isKey ? mode == 1 : mode == 0)
        return {};
    if (root.empty()) {
        return "-- Skipped " + std::string(item.isKey ? "key " : "value ") + quoted(key)
               + ": unknown registry root " + quoted(item.registryName);
    }
    if (item.isKey)
        return "Registry.CreateKey(" + root + ", " + quoted(key) + ");";

    const std::string head = "Registry.SetValue(" + root + ", " + quoted(key) + ", "
                             + quoted(item.valueName) + ", ";
    const RegistryValue &value = item.value;
    switch (value.type) {
    case regtype::String:
        return head + quoted(value.text()) + ", REG_SZ);";
    case regtype::ExpandString:
        return head + quoted(value.text()) + ", REG_EXPAND_SZ);";
    case regtype::Binary:
        return head + "\"" + hexBytes(value.data) + "\", REG_BINARY);";
    case regtype::Dword: {
        std::uint32_t number = 0;
        // The lowest byte comes first, and bytes missing from short data count as zero. The number
        // is written signed: four FF bytes give "-1".
        for (std::size_t i = 0; i < 4 && i < value.data.size(); ++i)
            number |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
        return head + "\"" + std::to_string(static_cast<std::int32_t>(number)) + "\", REG_DWORD);";
    }
    case regtype::MultiString:
        return head + quoted(multiStringText(value.data)) + ", REG_MULTI_SZ);";
    default:
        break;
    }
    return "-- Skipped value " + quoted(item.valueName) + " of " + root + "\\" + EscapeLuaString(key)
           + ": its type (" + std::to_string(value.type) + ") cannot be written by a script";
}

namespace {

// Holds only references, so it must not outlive the arguments of the ImportRegistryValues call
// that builds it.
struct Walk
{
    const RegistrySource &source;
    const RegistryImportRequest &request;
    ScriptSink &sink;
    const std::function<bool()> &cancelled;
    const std::function<void(std::string_view)> &progress;

    bool stop() const { return cancelled && cancelled(); }

    bool emit(const RegistryItem &item)
    {
        if (stop())
            return false;
        // The line end is appended even when the mode leaves the item out and its text is empty.
        sink.AppendText(MakeRegistryLine(item, request.mode) + "\r\n");
        if (progress)
            progress("Importing Registry values...\r\n" + std::string(registryRootName(request.root))
                     + item.keyName);
        return true;
    }

    bool visit(const std::string &keyPath, int depth)
    {
        RegistryItem item;
        item.registryName = "\\" + std::string(registryRootShortName(request.root));
        item.keyName = keyPath;
        item.isKey = false;
        for (const std::string &name : source.ValueNames(request.root, keyPath)) {
            item.valueName = name;
            // A listed value that the source cannot supply becomes a default RegistryValue instead
            // of ending the walk.
            item.value = source.Value(request.root, keyPath, name).value_or(RegistryValue{});
            if (!emit(item))
                return false;
        }
        for (const std::string &sub : source.SubKeys(request.root, keyPath)) {
            // Directly below the root no separator is added: "" and "Software" give "Software",
            // and the next level gives "Software\Wine".
            const std::string path = keyPath.empty() ? sub : keyPath + "\\" + sub;
            RegistryItem key;
            key.registryName = item.registryName;
            key.keyName = path;
            if (!emit(key))
                return false;
            // The depth limit bounds the recursion: keys at depth 512 still list their values and
            // sub-keys, but the walk goes no deeper. A false from any level ends the whole walk.
            if (request.includeSubkeys && depth < 512 && !visit(path, depth + 1))
                return false;
        }
        return true;
    }
};

} // namespace

bool ImportRegistryValues(const RegistrySource &source, const RegistryImportRequest &request,
                          ScriptSink &sink, const std::function<bool()> &cancelled,
                          const std::function<void(std::string_view)> &progress)
{
    sink.AppendText("\r\n-- Values imported from the Registry:\r\n");
    Walk walk{source, request, sink, cancelled, progress};
    // An empty path means the root itself, which gets no line of its own; its values and sub-keys
    // are still visited.
    if (!request.keyPath.empty()) {
        RegistryItem start;
        start.registryName = "\\" + std::string(registryRootShortName(request.root));
        start.keyName = request.keyPath;
        if (!walk.emit(start))
            return false;
    }
    return walk.visit(request.keyPath, 0);
}

} // namespace pm
