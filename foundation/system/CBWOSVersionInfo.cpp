/*
 * Turns a version answer into numbers, at most one flag and a name. The default constructor passes
 * the fixed answer through the same naming code; its 10.0 matches no branch, so no flag is set and
 * the name stays "Unknown OS".
 */
#include "foundation/system/CBWOSVersionInfo.h"

CBWOSVersionInfo::CBWOSVersionInfo() : CBWOSVersionInfo(Reported{}) {}

CBWOSVersionInfo::CBWOSVersionInfo(const Reported &reported)
{
    // Without an answer only the flag is set; the numbers and the name keep their member defaults.
    if (!reported.answered) {
        m_flags[Windows95] = true;
        return;
    }
    m_platformId = reported.platformId;
    m_majorVersion = reported.majorVersion;
    m_minorVersion = reported.minorVersion;
    m_buildNumber = reported.buildNumber;
    // On the Windows 95 family the upper 16 bits repeat the version: 0x040A07CE is 4.10 build
    // 1998, and the mask keeps 1998.
    if (m_platformId == 1)
        m_buildNumber &= 0xFFFF;

    const auto name = [this](Version version, const char *text) {
        m_flags[version] = true;
        m_name = text;
    };
    const std::uint32_t major = m_majorVersion;
    const std::uint32_t minor = m_minorVersion;
    if (m_platformId == 1) {
        if (major < 4 || (major == 4 && minor == 0))
            name(Windows95, "Windows 95");
        else if (minor > 10)
            name(WindowsME, "Windows ME");
        else
            name(Windows98, "Windows 98");
    } else if (m_platformId == 2) {
        // Order matters: 5.0 and 5.2 are tested before the branch that takes every other 5.x, such
        // as 5.1.
        if (major == 3)
            name(WindowsNT3, "Windows NT 3");
        else if (major == 4)
            name(WindowsNT4, "Windows NT 4");
        else if (major == 5 && minor == 0)
            name(Windows2000, "Windows 2000");
        else if (major == 5 && minor == 2)
            name(WindowsServer2003, "Windows Server,XP x64");
        else if (major == 5)
            name(WindowsXP, "Windows XP");
        else if (major == 6 && minor == 0)
            reported.workstation ? name(WindowsVista, "Windows Vista")
                                 : name(WindowsServer2008, "Windows Server 2008");
        else if (major == 6 && minor == 1)
            reported.workstation ? name(Windows7, "Windows 7")
                                 : name(WindowsServer2008R2, "Windows Server 2008 R2");
    }
}
