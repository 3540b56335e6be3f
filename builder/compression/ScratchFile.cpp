#include "builder/compression/ScratchFile.h"

#include "platform/FileCopy.h"
#include "platform/HostFile.h"
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

constexpr std::size_t CopyChunkBytes = std::size_t(1) << 20;

} // namespace

ScratchFile::~ScratchFile()
{
    if (m_Fd >= 0)
        discard();
}

bool ScratchFile::open()
{
    // What an earlier step left at the name goes (a link itself, never what
    // it leads to); the file opened is then the one made here.
    ::unlink(m_Path.c_str());
    m_Fd = createPrivateFile(m_Path);
    return m_Fd >= 0;
}

bool ScratchFile::write(std::string_view bytes)
{
    return m_Fd >= 0 && writeAll(m_Fd, bytes.data(), bytes.size());
}

bool ScratchFile::finish()
{
    if (m_Fd < 0)
        return false;
    const int fd = m_Fd;
    m_Fd = -1;
    if (::close(fd) == 0)
        return true;
    const int error = errno;
    ::unlink(m_Path.c_str());
    errno = error;
    return false;
}

void ScratchFile::discard()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    ::unlink(m_Path.c_str());
}

bool copyToScratch(const std::string &source, const std::string &destination,
                   std::string &reason)
{
    if (isSameFile(source, destination)) {
        reason = "\"" + source + "\" and \"" + destination + "\" are the same file";
        return false;
    }
    int in = -1;
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(source), in);
        !opened.ok()) {
        reason = errorText(opened.code());
        return false;
    }
    ::unlink(destination.c_str());
    ScratchFile out(destination);
    bool ok = out.open();
    int error = ok ? 0 : errno;
    std::vector<char> buffer(ok ? CopyChunkBytes : 0);
    while (ok) {
        const long long got = readUpTo(in, buffer.data(), buffer.size());
        if (got < 0 ||
            (got > 0 && !out.write(std::string_view(buffer.data(), std::size_t(got))))) {
            error = errno;
            ok = false;
        }
        if (got < static_cast<long long>(buffer.size()))
            break;
    }
    ::close(in);
    if (ok && !out.finish()) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        out.discard();
        reason = errorText(error);
    }
    return ok;
}

} // namespace pm
