#pragma once

#include <array>
#include <cstdint>
#include <string>

// The Windows version "the system" has. The program reports the same fixed
// version on every host (NT family, 10.0 build 19045, workstation), so nothing a
// build writes depends on the machine it runs on.
class CBWOSVersionInfo
{
public:
    enum Version {
        Windows95,
        Windows98,
        WindowsME,
        WindowsNT3,
        WindowsNT4,
        Windows2000,
        WindowsXP,
        WindowsServer2003, // also XP x64 (5.2)
        WindowsVista,
        WindowsServer2008,
        Windows7,
        WindowsServer2008R2,
        VersionCount
    };

    // What a version question answers.
    struct Reported
    {
        bool answered = true;
        std::uint32_t platformId = 2; // 1 the Windows 95 family, 2 the NT family
        std::uint32_t majorVersion = 10;
        std::uint32_t minorVersion = 0;
        std::uint32_t buildNumber = 19045;
        bool workstation = true;
    };

    // The fixed version.
    CBWOSVersionInfo();
    // Names a given answer; used for the fixed one and by tests.
    explicit CBWOSVersionInfo(const Reported &reported);
    virtual ~CBWOSVersionInfo() = default;

    bool Is(Version version) const { return m_flags[version]; }
    std::uint32_t GetPlatformId() const { return m_platformId; }
    std::uint32_t GetMajorVersion() const { return m_majorVersion; }
    std::uint32_t GetMinorVersion() const { return m_minorVersion; }
    std::uint32_t GetBuildNumber() const { return m_buildNumber; }
    const std::string &GetName() const { return m_name; }

private:
    std::array<bool, VersionCount> m_flags{};
    std::uint32_t m_platformId = 1;
    std::uint32_t m_majorVersion = 0;
    std::uint32_t m_minorVersion = 0;
    std::uint32_t m_buildNumber = 0;
    std::string m_name = "Unknown OS";
};
