#pragma once

#include "platform/Paths.h"

#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

// The one way the program writes a file: the bytes go to a new file beside the
// target (beside the final target when the path is a symbolic link), which is
// flushed and renamed over the target only when everything was written. The
// previous file stays intact until then, and keeps its permissions. A file
// that did not exist gets `newFileMode` less the umask (0666 unless a file may
// hold secrets, as the preferences' signing password does: 0600).
class SaveFile
{
public:
    explicit SaveFile(const HostPath &path, unsigned newFileMode = 0666);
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

    const std::string &targetPath() const { return m_target; }

private:
    Status fail(const char *what, int err);

    std::string m_requested;
    std::string m_target;
    std::string m_temporary;
    unsigned m_newFileMode;
    int m_fd = -1;
    bool m_failed = false;
};

// Writes a whole file through SaveFile.
Status saveFileContents(const HostPath &path, std::string_view bytes,
                        unsigned newFileMode = 0666);

// Moves a file that cannot be used out of the way and keeps it for the user:
// "<name>.bad", or "<name>.bad2", "<name>.bad3", ... when that name is taken,
// so that a copy kept earlier is never replaced. `aside` receives the new path.
Status setAsideFile(const HostPath &file, std::string *aside = nullptr);

} // namespace pm
