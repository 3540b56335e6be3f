#include "project/storage/AutosaveCopies.h"

#include "foundation/files/CFileInfoArray.h"
#include "platform/PathNames.h"

#include <cstdio>
#include <filesystem>

namespace pm {

HostPath autosaveFolderFor(const HostPath &projectPath)
{
    const HostPath folder = projectPath.folder();
    return folder.empty() ? HostPath() : folder / "Autosave";
}

std::string autosaveFileName(const Clock &clock)
{
    const LocalTime t = toLocalTime(clock.now());
    char name[64];
    std::snprintf(name, sizeof name, "autosave_%04d-%02d-%02d_%02d-%02d-%02d.pmr", t.year,
                  t.month, t.day, t.hour, t.minute, t.second);
    return name;
}

void purgeAutosaveCopies(const HostPath &folder, int purgeLevel)
{
    const std::size_t keep = static_cast<std::size_t>(purgeLevel < 1 ? 1 : purgeLevel) - 1;
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(folder, "autosave_*.pmr", false, CFileInfoArray::SortByPathAscending, false);
    const std::size_t count = static_cast<std::size_t>(files.GetSize());
    if (count <= keep)
        return;
    for (std::size_t i = 0; i < count - keep; ++i) {
        std::error_code ec;
        std::filesystem::remove(files[static_cast<int>(i)].GetFilePath(), ec);
    }
}

} // namespace pm
