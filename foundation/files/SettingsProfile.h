#pragma once

#include "foundation/files/IniDocument.h"
#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

// The program's settings profile ("AppData.ini" in the user folder): named
// values in sections such as "Preferences", "Defaults" and "Directories". A
// missing key gives the caller's default.
class SettingsProfile
{
public:
    virtual ~SettingsProfile() = default;
    virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue = {}) const = 0;
    virtual int GetProfileInt(std::string_view section, std::string_view key,
                              int defaultValue) const = 0;
    // Both give false when the value could not be stored.
    virtual bool WriteProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) = 0;
    virtual bool WriteProfileInt(std::string_view section, std::string_view key, int value) = 0;
};

// The profile kept in one INI file. Values live in memory; the file is written
// through the save helper when a value really changes, keeping every other line
// as it was. An empty path keeps the profile in memory only (tests, and a
// program whose user folder could not be made).
class IniSettingsProfile final : public SettingsProfile
{
public:
    explicit IniSettingsProfile(std::string hostPath = {});

    // Reads the file; a missing file is an empty profile. A file that cannot be
    // read (larger than the text files' limit, say) is set aside as
    // "<name>.bad" (".bad2", ... when taken) and the profile starts empty; when
    // it cannot be moved, it stays untouched and the run's values stay in
    // memory. Either way the result says what happened.
    [[nodiscard]] Status load();
    const std::string &path() const { return m_path; }
    // The reason the last write failed, if any.
    const Status &lastWriteStatus() const { return m_lastWrite; }

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue = {}) const override;
    int GetProfileInt(std::string_view section, std::string_view key,
                      int defaultValue) const override;
    bool WriteProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;

private:
    std::string m_path;
    IniDocument m_document;
    Status m_lastWrite;
    bool m_keepFile = false;
};

} // namespace pm
