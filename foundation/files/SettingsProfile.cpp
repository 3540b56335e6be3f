#include "foundation/files/SettingsProfile.h"

#include "foundation/text/CrtNumbers.h"

namespace pm {

IniSettingsProfile::IniSettingsProfile(std::string hostPath) : m_path(std::move(hostPath)) {}

Status IniSettingsProfile::load()
{
    if (m_path.empty())
        return {};
    return m_document.load(m_path);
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
    if (section.empty() || key.empty() || !IniDocument::isSafeEntry(section, key, value)
        || !m_document.canHold(section) || !m_document.canHold(key) || !m_document.canHold(value))
        return false;
    if (auto stored = m_document.rawValue(section, key); stored && *stored == value)
        return true;
    m_document.setValue(section, key, value);
    if (m_path.empty())
        return true;
    m_lastWrite = m_document.save(m_path);
    return m_lastWrite.ok();
}

bool IniSettingsProfile::WriteProfileInt(std::string_view section, std::string_view key, int value)
{
    return WriteProfileString(section, key, formatInt(value));
}

} // namespace pm
