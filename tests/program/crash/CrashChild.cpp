// A program that crashes on purpose, for the crash handler's tests:
//     crash_record_child <profile> <user folder> segv|abort|ill
// installs the handler as the designer does (when the profile enables it) and
// then crashes the way it was asked to.

#include "program/crash/CrashHandler.h"
#include "foundation/files/SettingsProfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    pm::IniSettingsProfile profile(argv[1]);
    if (!profile.load().ok())
        return 3;
    const auto handler = pm::installCrashHandler(profile, pm::HostPath::fromNative(argv[2]));
    if (std::strcmp(argv[3], "segv") == 0) {
        // The address comes through a volatile, so the compiler cannot tell it.
        volatile std::uintptr_t address = 16;
        *reinterpret_cast<volatile int *>(address) = 1;
    } else if (std::strcmp(argv[3], "abort") == 0) {
        std::abort();
    } else if (std::strcmp(argv[3], "ill") == 0) {
        __builtin_trap();
    }
    return 0;
}
