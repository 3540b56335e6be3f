/*
 * Finds or makes the "Autosave" folder of a project or of the user folder, names new copies by the
 * clock and deletes old ones. Both hold functions end in holdAutosaveIn, so the same ownership
 * check covers either place. The purge takes a folder already held, so holding comes first. The
 * file name format and kCopyMask belong together: a copy whose name misses the mask would not be
 * purged.
 */
#include "project/storage/AutosaveCopies.h"

#include "foundation/text/MatchWildcard.h"
#include "platform/PathNames.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pm {

namespace {

constexpr std::string_view kAutosaveFolder = "Autosave";
constexpr std::string_view kCopyMask = "autosave_*.pmr";

} // namespace

HostPath autosaveFolderFor(const HostPath &projectPath)
{
    const HostPath folder = projectPath.folder();
    return folder.empty() ? HostPath() : folder / std::string(kAutosaveFolder);
}

std::string autosaveFileName(const Clock &clock)
{
    const LocalTime t = toLocalTime(clock.now());
    char name[64];
    // Year first and zero-padded fields make byte order equal to time order, which the purge
    // relies on: 9 March 2024, 08:05:00 gives "autosave_2024-03-09_08-05-00.pmr".
    std::snprintf(name, sizeof name, "autosave_%04d-%02d-%02d_%02d-%02d-%02d.pmr", t.year,
                  t.month, t.day, t.hour, t.minute, t.second);
    return name;
}

namespace {

// The real folder "Autosave" of the user's own in `parent`, made when nothing
// is there.
Status holdAutosaveIn(const HeldFolder &parent, HeldFolder &held)
{
    HeldFolder autosave;
    if (Status made = parent.child(kAutosaveFolder, autosave, true); !made.ok())
        return made;
    // The copies are the program's own files: only into a folder of the
    // user's own, never one another user made first.
    if (!autosave.isOwn())
        return Status::failure(foreignFolderText(autosave.path().native()), WriteFolderRefused);
    // Handed over only after the ownership check; on a refusal `held` stays closed, as both
    // callers left it.
    held = std::move(autosave);
    return Status::success();
}

} // namespace

Status holdAutosaveFolder(const HostPath &projectPath, HeldFolder &held)
{
    held.close();
    const HostPath projectFolder = projectPath.folder();
    if (projectFolder.empty())
        return Status::failure("The project has no folder.", ENOENT);
    HeldFolder project;
    if (Status opened = HeldFolder::open(projectFolder, project); !opened.ok())
        return opened;
    return holdAutosaveIn(project, held);
}

Status holdUserAutosaveFolder(const HostPath &userFolder, HeldFolder &held)
{
    held.close();
    HeldFolder user;
    if (Status made = HeldFolder::make(userFolder, 0777, user); !made.ok())
        return made;
    return holdAutosaveIn(user, held);
}

bool isAutosaveFolderRefusal(const Status &status)
{
    switch (status.code()) {
    case WriteLinkRefused:
    case WriteFolderRefused:
    case OwnFolderIsLink:
    case ENOTDIR:
        return true;
    default:
        return false;
    }
}

Status purgeAutosaveCopies(const HeldFolder &folder, int purgeLevel)
{
    // Clamped before the subtraction, since a negative count would wrap to a huge unsigned one.
    // Level 3 keeps 2 copies, leaving room for the new one; levels 1, 0 and -5 keep none.
    const std::size_t keep = static_cast<std::size_t>(purgeLevel < 1 ? 1 : purgeLevel) - 1;
    std::vector<std::string> names;
    if (Status listed = folder.list(names); !listed.ok())
        return listed;
    // The list is in byte order: the oldest time stamps first.
    std::vector<std::string> copies;
    for (const std::string &name : names) {
        // A name that cannot be examined is not counted as a copy, so it neither uses up a kept
        // place nor gets deleted.
        struct stat info {};
        if (MatchWildcard(name, kCopyMask) && folder.stat(name, info).ok()
            && !S_ISDIR(info.st_mode))
            copies.push_back(name);
    }
    if (copies.size() <= keep)
        return Status::success();
    Status result;
    for (std::size_t i = 0; i < copies.size() - keep; ++i) {
        // One copy that cannot be removed does not stop the others from going; the first failure
        // is the one reported.
        if (Status removed = folder.remove(copies[i]); !removed.ok() && result.ok())
            result = Status(removed.code(), removed.message());
    }
    return result;
}

} // namespace pm
