/*
 * Keeps the settings in an in-memory INI document and saves that document whenever a write changes
 * a value. Reads are answered from memory alone. load() also decides whether later writes may
 * reach the file: a failed load whose file could not be moved sets a flag that
 * WriteProfileString() obeys.
 */
#include "foundation/files/SettingsProfile.h"

#include "platform/SaveFile.h"
#include "foundation/text/CrtNumbers.h"

namespace pm {

IniSettingsProfile::IniSettingsProfile(std::string hostPath) : m_path(std::move(hostPath)) {}

Status IniSettingsProfile::load()
{
    // Each load decides afresh, so an earlier failure does not keep blocking saves.
    m_keepFile = false;
    if (m_path.empty())
        return {};
    const Status loaded = m_document.load(HostPath::fromNative(m_path));
    if (loaded.ok())
        return loaded;
    // The user's profile is never replaced by an empty one: it is set aside,
    // and should that fail, this run keeps its settings in memory only.
    m_document.parse({});
    std::string aside;
    if (const Status moved = setAsideFile(HostPath::fromNative(m_path), &aside); moved.ok())
        return Status::failure(loaded.message() + "; it is kept as \"" + aside + "\"",
                               loaded.code());
    // From here on WriteProfileString() still changes the document and gives true, but leaves the
    // unreadable file alone.
    m_keepFile = true;
    return Status::failure(loaded.message() + "; the settings of this run are not saved",
                           loaded.code());
}

std::string IniSettingsProfile::GetProfileString(std::string_view section, std::string_view key,
                                                 std::string_view defaultValue) const
{
    if (auto value = m_document.value(section, key))
        return *value;
    return std::string(defaultValue);
}

int IniSettingsProfile::GetProfileInt(std::string_view section, std::string_view key,
                                      int defaultValue) const
{
    // Windows reads the leading number of the text, so "12px" is 12 and "x" is 0.
    if (auto value = m_document.value(section, key))
        return crtAtoi(*value);
    return defaultValue;
}

bool IniSettingsProfile::WriteProfileString(std::string_view section, std::string_view key,
                                            std::string_view value)
{
    // Refused entries leave both the document and the file unchanged.
    if (section.empty() || key.empty() || !IniDocument::isSafeEntry(section, key, value)
        || !m_document.canHold(section) || !m_document.canHold(key) || !m_document.canHold(value))
        return false;
    if (auto stored = m_document.rawValue(section, key); stored && *stored == value)
        return true;
    // Memory changes before the save, so after a false result from save() the new value is still
    // what the getters return.
    m_document.setValue(section, key, value);
    if (m_path.empty() || m_keepFile)
        return true;
    m_lastWrite = m_document.save(HostPath::fromNative(m_path));
    return m_lastWrite.ok();
}

bool IniSettingsProfile::WriteProfileInt(std::string_view section, std::string_view key, int value)
{
    // Going through the string form gives numbers the same checks and the same skipping of
    // unchanged values.
    return WriteProfileString(section, key, formatInt(value));
}

} // namespace pm
