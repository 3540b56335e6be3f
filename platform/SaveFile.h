#pragma once

#include "platform/ContentDigest.h"
#include "platform/Paths.h"

#include "platform/Status.h"
#include "platform/WriteTarget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// What a file on disk is, to tell whether it changed since it was last seen:
// its device, file number, size and modification time.
struct FileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// Whether two stamps are of one file of the disk (both there, one device and
// file number), whatever its size and time: two spellings of one path, the
// author's own link the walk followed, and a hard link reach one file.
inline bool isSameFile(const FileStamp &a, const FileStamp &b)
{
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// The stamp of the file at `path` now (links followed); `exists` false when
// nothing is there.
FileStamp fileStampOf(const HostPath &path);
FileStamp fileStampOf(const struct stat &info);

// A file as this program last read or wrote it: what it was on disk and the
// digest of its bytes, so that a file whose time alone changed since
// (touched, or saved again with the same bytes) is told from one that holds
// something else. The bytes themselves are not kept.
struct FileSnapshot
{
    FileStamp stamp;
    // None when the bytes are not known: a file whose stamp changed then
    // counts as changed.
    std::optional<ContentDigest> content;
};

// The regular file at `path` (links followed) read through once for its
// digest, with its stamp from the same descriptor.
[[nodiscard]] Status snapshotFile(const HostPath &path, FileSnapshot &snapshot);

// Whether the file at `path` (links followed) is no longer the one `known`
// saw: its stamp differs and its bytes too (a file of the same stamp, or one
// whose bytes are those known, has not changed). Nothing known, or nothing at
// the path now, is no change: nothing there can be lost.
bool changedSince(const FileSnapshot &known, const HostPath &path);

// Why a save replaced nothing: the file it was to replace is no longer the
// one it expected (SaveOptions::expected).
constexpr int SaveTargetChanged = -23;

// How a save treats the file it writes.
struct SaveOptions
{
    // A file that did not exist gets this mode less the umask (0666 unless a
    // file may hold secrets, as the preferences' signing password does: 0600),
    // once it is complete: until then it is readable by the user alone.
    unsigned newFileMode = 0666;
    // What a link at the path does (see LinkRule): by default the file is one
    // the author chose.
    LinkRule links = LinkRule::FollowOwnLinks;
    // The owner may write the saved file even when the file it replaces was
    // read-only (a project saved again is no longer read-only).
    bool ownerWritable = false;
    // The file the save is to replace, as this program last read or wrote
    // it. When the file at the path is another one by then (another designer
    // or program saved it since), nothing is replaced: the save fails with
    // SaveTargetChanged. The look and the rename are one step for the saves
    // of this machine: every such save takes an exclusive lock (flock) of the
    // file's folder around them, so a save that waited sees the one before.
    // The lock is tried for a short time (LockPatience): one that another
    // program holds longer fails the save, which then replaces nothing.
    const FileSnapshot *expected = nullptr;
    // Receives, on success, what the saved file is once it is in place: its
    // stamp and the digest of the bytes written.
    FileSnapshot *written = nullptr;
    // The folder the path's last name is written in, held already: the path
    // is then only the name's, for messages, and its folder is not walked
    // again (see SaveFile's constructor on a held folder).
    const HeldFolder *folder = nullptr;
    // Receives the save's outcome, its code included, for a caller that
    // reaches the save through a writer that gives back only its text.
    Status *outcome = nullptr;
};

// The one way the program writes a file: the bytes go to a new file beside the
// target, which is flushed and renamed over the target only when everything
// was written. The previous file stays intact until then, and keeps its
// permissions, and its group where this user may give it (keepGroup). A symbolic link at the path is treated as the options'
// LinkRule says: written through to its target only when the user or root
// owns it and the file is one the author chose. The folder is held open from
// the start, so the file is written where it was found.
//
// The new file is named "." + name + ".pmsave-" + ten letters and digits,
// made readable by the user alone (0600) until it is complete, and locked
// for as long as the save runs; a save removes such copies of its
// file that no save holds (left by a save that was killed), when they are
// the user's own.
class SaveFile
{
public:
    explicit SaveFile(const HostPath &path, unsigned newFileMode = 0666);
    SaveFile(const HostPath &path, const SaveOptions &options);
    // The file `name` of `folder`, a folder held already (HeldFolder): it is
    // written through that folder, whatever its path leads to by now.
    SaveFile(const HeldFolder &folder, std::string_view name, const SaveOptions &options = {});
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    Status open();
    Status write(std::string_view bytes);
    // Flushes to the disk and replaces the target. After a failure the target
    // is as it was before.
    Status commit();
    // Drops what was written; the target stays as it was.
    void discard();

    // The file that is replaced (or made), once open() found it.
    std::string targetPath() const { return m_target.path(); }

private:
    Status fail(const char *what, int err);
    Status refuse(const Status &refusal);
    Status finish(Status status);
    void removeLeftCopies();
    // Renames the new file over the target, under the folder's lock when a
    // file is expected there, and only while it is still that file.
    Status replaceTarget();

    std::string m_requested;
    SaveOptions m_options;
    // The folder held that the name is written in, when the save was given one.
    HeldFolder m_in;
    Status m_inStatus;
    std::string m_name;
    WriteTarget m_target;
    // The digest of the bytes written, when the caller asked for it.
    std::optional<ContentDigester> m_digester;
    std::string m_temporary;
    // The mode of the file replaced, which the new one keeps; -1 for a new file.
    int m_keptMode = -1;
    // The group of the file replaced, which the new one keeps where this
    // user may give it (keepGroup).
    std::optional<unsigned> m_keptGroup;
    int m_fd = -1;
    bool m_failed = false;
};

// Writes a whole file through SaveFile.
Status saveFileContents(const HostPath &path, std::string_view bytes,
                        unsigned newFileMode = 0666);
Status saveFileContents(const HostPath &path, std::string_view bytes,
                        const SaveOptions &options);

// Moves a file that cannot be used out of the way and keeps it for the user:
// "<name>.bad", or "<name>.bad2", "<name>.bad3", ... when that name is taken,
// so that a copy kept earlier is never replaced. `aside` receives the new path.
Status setAsideFile(const HostPath &file, std::string *aside = nullptr);

} // namespace pm
