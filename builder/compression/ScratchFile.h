#pragma once

#include "platform/HeldFolder.h"

#include <string>
#include <string_view>

namespace pm {

// A file of the build's temporary folder that lives only until the setup is
// written: made new in place of what was at its name (never written through
// a link there), this user's alone (0600), and written in place, never
// flushed to the disk nor renamed, since nothing is lost when a build stops
// half-way. Only the finished setup is made durable. A failure deletes what
// was written. Its folder is walked from the path's first name and held when
// the file is made; the file is made and removed through it.
class ScratchFile
{
public:
    explicit ScratchFile(std::string hostPath) : m_Path(std::move(hostPath)) {}
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    // False with errno set when the file cannot be made.
    bool open();
    bool write(std::string_view bytes);
    // Closes the finished file; false (the file deleted) when it could not
    // be written to the end.
    bool finish();
    // Deletes the file.
    void discard();

    const std::string &path() const { return m_Path; }

private:
    void removeMade();

    std::string m_Path;
    HeldFolder m_Folder;
    std::string m_Name;
    int m_Fd = -1;
};

// Makes the scratch file `path` for writing, a new file only (never one that
// is there, never through a link) that only this user may read (0600),
// through its folder walked and held. The descriptor, or -1 with errno set.
int createScratchFile(const std::string &path);

// Makes `destination` a scratch copy of `source`; false with `reason` the
// system's description of what failed (the copy deleted).
bool copyToScratch(const std::string &source, const std::string &destination,
                   std::string &reason);

} // namespace pm
