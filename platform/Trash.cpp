/*
 * Moves a file into the desktop's trash by renaming it between two held folders, after writing a
 * note that records where it came from. Both public overloads end in moveHeldToTrash; the one
 * taking a path first makes it absolute and opens the folder it lies in. The note in "info" comes
 * before the file in "files", under the same entry name, and is removed again when the rename
 * fails. Failures found along the way are worded by trashFailure, which keeps the error code for
 * the caller.
 */
#include "platform/Trash.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace pm {

namespace {

// The path as the trash note stores it: bytes outside the unreserved URL
// characters and "/" written as %XX.
std::string escapedPath(const std::string &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // Without the unsigned type, a byte above 0x7F could be negative and index outside hex. A
        // space (0x20) becomes "%20", and "%" itself becomes "%25", so the note decodes back to
        // the exact bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9')
            || std::string_view("/-_.!~*'()").find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

// Joins a relative path to the current folder: "a.txt" in "/home/u" gives "/home/u/a.txt". When
// the current folder cannot be found, the path comes back as given.
std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::string cwd;
    if (!currentFolder(cwd))
        return path;
    return cwd + "/" + path;
}

std::string localDeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // The text takes 19 characters and its terminator, as in "2024-05-01T09:30:00", in local time
    // with no zone.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

Status trashFailure(const std::string &path, const std::string &why, int err)
{
    return Status::failure("Cannot move \"" + path + "\" to the trash: " + why, err);
}

// The trash's "files" and "info" folders, held: the trash walked and made
// as every folder written in is, the user's own, and its two folders real
// ones in it.
Status holdTrash(HeldFolder &files, HeldFolder &info)
{
    HeldFolder trash;
    if (Status made = HeldFolder::make(HostPath::fromNative(trashFolder()), 0700, trash);
        !made.ok())
        return made;
    // Checked before the two folders are made, so that nothing is created inside a trash of
    // another user.
    if (!trash.isOwn())
        return Status::failure(foreignFolderText(trash.path().native()), WriteFolderRefused);
    if (Status held = trash.child("files", files, true, 0700); !held.ok())
        return held;
    return trash.child("info", info, true, 0700);
}

// Moves `name` of `folder`, whose original path the note keeps as `shown`.
Status moveHeldToTrash(const HeldFolder &folder, std::string_view name, const std::string &shown)
{
    // Looked at first, so that a missing file fails before any trash folder or note is made.
    struct stat there {};
    if (Status looked = folder.stat(name, there); !looked.ok())
        return trashFailure(shown, errorText(looked.code()), looked.code());
    HeldFolder files, info;
    if (Status held = holdTrash(files, info); !held.ok())
        return trashFailure(shown, held.message(), held.code());

    const std::string note = "[Trash Info]\nPath=" + escapedPath(shown)
                             + "\nDeletionDate=" + localDeletionDate() + "\n";
    // The first try keeps the plain name, later ones add a number from 2 on: "a.txt", "a.txt.2",
    // up to "a.txt.9999". A name counts as taken when either its note or its file exists.
    for (int number = 1; number < 10000; ++number) {
        const std::string entry =
            number == 1 ? std::string(name) : std::string(name) + "." + std::to_string(number);
        const std::string noteName = entry + ".trashinfo";
        // The note is created first and exclusively: it reserves the name.
        int fd = -1;
        if (Status made = info.openFile(noteName, O_WRONLY | O_CREAT | O_EXCL, 0600, fd);
            !made.ok()) {
            if (made.code() == EEXIST)
                continue;
            return trashFailure(shown, made.message(), made.code());
        }
        const bool written =
            ::write(fd, note.data(), note.size()) == static_cast<ssize_t>(note.size());
        // Kept before close, which may set errno itself.
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            const int err = !written ? writeError : errno;
            (void)info.remove(noteName);
            return trashFailure(shown, errorText(err), err);
        }
        // Never over a file the trash holds under that name.
        const Status moved = folder.renameTo(name, files, entry, true);
        if (moved.ok())
            return Status::success();
        (void)info.remove(noteName);
        // A file without a note can hold this name. The note just made is already gone, so the
        // next number starts afresh with both names.
        if (moved.code() == EEXIST)
            continue;
        return trashFailure(shown, errorText(moved.code()), moved.code());
    }
    return trashFailure(shown, "too many files of that name in the trash", EEXIST);
}

} // namespace

std::string trashFolder()
{
    // An XDG_DATA_HOME that is unset, empty or relative is passed over for the folder under HOME.
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return std::string(data) + "/Trash";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/Trash";
}

Status moveToTrash(const HeldFolder &folder, std::string_view name)
{
    return moveHeldToTrash(folder, name, folder.pathOf(name));
}

Status moveToTrash(const std::string &hostPath)
{
    // The note needs the absolute path, since a relative one would mean nothing once the current
    // folder is another.
    const std::string path = absolutePath(hostPath);
    const HostPath host = HostPath::fromNative(path);
    const std::string name(host.fileName());
    HeldFolder folder;
    if (Status held = HeldFolder::open(host.folder(), folder); !held.ok())
        return trashFailure(hostPath, held.message(), held.code());
    return moveHeldToTrash(folder, name, path);
}

} // namespace pm
