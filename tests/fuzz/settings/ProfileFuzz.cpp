// Feeds arbitrary bytes to the settings profile "AppData.ini": the INI reader
// (encodings, sections, keys, quotes, a file it cannot read set aside), the
// values the program takes from it without a window (the preferences folder,
// the recent files, window placements brought back on the screens), and a
// change written back, which must read back as written.
#include "FuzzSupport.h"

#include "foundation/files/IniDocument.h"
#include "foundation/files/SettingsProfile.h"
#include "project/preferences/CPreferences.h"
#include "project/shell/RecentFileList.h"
#include "desktop/common/core/WindowPlacement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string folder = pm::fuzz::privateFolder() + "/profile";
    pm::fuzz::emptyFolder(folder);
    const std::string path = pm::fuzz::writeInput("profile/AppData.ini", data, size);

    // Every section and entry as the reader sees them; placements as the
    // windows take them, on two screens side by side.
    pm::IniDocument ini;
    if (ini.load(pm::HostPath::fromStoredText(path)).ok()) {
        const std::vector<pm::ScreenRect> screens{{0, 0, 1920, 1040}, {1920, -200, 1280, 1024}};
        for (const std::string &section : ini.sectionNames()) {
            for (const std::string &line : ini.sectionLines(section)) {
                const std::size_t equals = line.find('=');
                const std::string key = line.substr(0, equals);
                (void)ini.rawValue(section, key);
                const auto value = ini.value(section, key);
                if (!value)
                    continue;
                if (const auto placement = pm::parsePlacement(*value)) {
                    (void)pm::keptOnScreen(*placement, screens);
                    (void)pm::formatPlacement(*placement);
                }
            }
        }
    }

    pm::IniSettingsProfile profile(path);
    (void)profile.load();
    (void)pm::resolveStoredHostPath(profile.GetProfileString("Preferences", "FolderLocation"));
    (void)profile.GetProfileInt("Preferences", "FilterOn", 0);
    (void)profile.GetProfileInt("SubmitErrors", "Enable", 0);
    (void)pm::RecentFileList::ExistingFiles(profile);
    pm::RecentFileList recent(profile);
    recent.Load();
    recent.Add(folder + "/Project.pmr");

    // A value the program writes comes back as written.
    const std::string written = folder + "/Preferences";
    if (profile.WriteProfileString("Preferences", "FolderLocation", written)
        && profile.lastWriteStatus().ok()) {
        pm::IniSettingsProfile reread(path);
        if (reread.load().ok()
            && reread.GetProfileString("Preferences", "FolderLocation") != written) {
            std::fprintf(stderr, "a written profile value does not read back\n");
            std::abort();
        }
    }
    return 0;
}
