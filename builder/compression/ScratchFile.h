#pragma once

#include <string>
#include <string_view>

namespace pm {

// A file of the build's temporary folder that lives only until the setup is
// written: made new in place of what was at its name (never written through
// a link there), this user's alone (0600), and written in place, never
// flushed to the disk nor renamed, since nothing is lost when a build stops
// half-way. Only the finished setup is made durable. A failure deletes what
// was written.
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
    std::string m_Path;
    int m_Fd = -1;
};

// Makes `destination` a scratch copy of `source`; false with `reason` the
// system's description of what failed (the copy deleted).
bool copyToScratch(const std::string &source, const std::string &destination,
                   std::string &reason);

} // namespace pm
