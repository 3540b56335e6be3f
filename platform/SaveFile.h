#pragma once

#include "platform/Paths.h"

#include "platform/Status.h"
#include "platform/WriteTarget.h"

#include <cstdint>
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

// The stamp of the file at `path` now (links followed); `exists` false when
// nothing is there.
FileStamp fileStampOf(const HostPath &path);
FileStamp fileStampOf(const struct stat &info);

// How a save treats the file it writes.
struct SaveOptions
{
    // A file that did not exist gets this mode less the umask (0666 unless a
    // file may hold secrets, as the preferences' signing password does: 0600).
    unsigned newFileMode = 0666;
    // What a link at the path does (see LinkRule): by default the file is one
    // the author chose.
    LinkRule links = LinkRule::FollowOwnLinks;
    // The owner may write the saved file even when the file it replaces was
    // read-only (a project saved again is no longer read-only).
    bool ownerWritable = false;
    // Receives, on success, what the saved file is once it is in place.
    FileStamp *written = nullptr;
};

// The one way the program writes a file: the bytes go to a new file beside the
// target, which is flushed and renamed over the target only when everything
// was written. The previous file stays intact until then, and keeps its
// permissions. A symbolic link at the path is treated as the options'
// LinkRule says: written through to its target only when the user or root
// owns it and the file is one the author chose. The folder is held open from
// the start, so the file is written where it was found.
//
// The new file is named "." + name + ".pmsave-" + ten letters and digits, and
// locked for as long as the save runs; a save removes such copies of its
// file that no save holds (left by a save that was killed), when they are
// the user's own.
class SaveFile
{
public:
    explicit SaveFile(const HostPath &path, unsigned newFileMode = 0666);
    SaveFile(const HostPath &path, const SaveOptions &options);
    // The file `name` of a folder held already: found there (as the options'
    // LinkRule says) with no walk of a path.
    SaveFile(const HeldFolder &folder, std::string_view name, const SaveOptions &options);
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
    void removeLeftCopies();

    std::string m_requested;
    SaveOptions m_options;
    // The folder of a file given by its folder held, and its name there.
    HeldFolder m_in;
    std::string m_inName;
    Status m_inStatus;
    WriteTarget m_target;
    std::string m_temporary;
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
