/*
 * Holds one name and its value as two strings of its own, filled from the views handed in, so a
 * pair outlives the buffer it was split from. Neither text is trimmed or checked here.
 */
#pragma once

#include <string>
#include <string_view>

// One name=value line of an INI section.
class CBWIniNameValuePair
{
public:
    CBWIniNameValuePair(std::string_view name, std::string_view value)
        : m_name(name), m_value(value)
    {
    }
    CBWIniNameValuePair(const CBWIniNameValuePair &) = default;
    CBWIniNameValuePair &operator=(const CBWIniNameValuePair &) = default;
    virtual ~CBWIniNameValuePair();

    const std::string &GetName() const { return m_name; }
    const std::string &GetValue() const { return m_value; }
    void SetName(std::string_view name) { m_name = name; }
    void SetValue(std::string_view value) { m_value = value; }

private:
    std::string m_name;
    std::string m_value;
};
