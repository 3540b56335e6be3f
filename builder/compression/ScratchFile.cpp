/*
 * Makes, fills and deletes temporary files through a held folder, so that later steps act on the
 * folder reached at the start even if its path changes meaning. A ScratchFile goes from open
 * through write to finish, which keeps the file; discard, a failed close or destruction before
 * finish deletes it. Failures leave their cause in errno, which copyToScratch turns into text.
 */
#include "builder/compression/ScratchFile.h"

#include "platform/FileCopy.h"
#include "platform/HeldFiles.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

constexpr std::size_t CopyChunkBytes = std::size_t(1) << 20;

// The folder of `path` walked and held, and the name in it; false with errno
// set when the folder cannot be reached.
bool holdFolderOf(const std::string &path, HeldFolder &folder, std::string &name)
{
    // "/tmp/a/b" gives folder "/tmp/a" and name "b", "/b" gives "/" and "b", and a bare "b" gives
    // ".".
    const std::size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent =
        slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash);
    if (const Status held = HeldFolder::open(HostPath::fromNative(parent), folder); !held.ok()) {
        errno = held.code();
        return false;
    }
    return true;
}

} // namespace

// Unlike ScratchFile::open it removes nothing first, so a name already taken is a failure. The
// caller owns the descriptor.
int createScratchFile(const std::string &path)
{
    HeldFolder folder;
    std::string name;
    if (!holdFolderOf(path, folder, name))
        return -1;
    int fd = -1;
    if (const Status made = createFileIn(folder, name, FileWriting::Write, fd); !made.ok()) {
        errno = made.code();
        return -1;
    }
    return fd;
}

ScratchFile::~ScratchFile()
{
    // After finish the descriptor is -1, so a finished file stays.
    if (m_Fd >= 0)
        discard();
}

bool ScratchFile::open()
{
    if (!holdFolderOf(m_Path, m_Folder, m_Name))
        return false;
    // What an earlier step left at the name goes (a link itself, never what
    // it leads to); the file opened is then the one made here.
    (void)m_Folder.remove(m_Name);
    if (const Status made = createFileIn(m_Folder, m_Name, FileWriting::Write, m_Fd);
        !made.ok()) {
        errno = made.code();
        return false;
    }
    return true;
}

bool ScratchFile::write(std::string_view bytes)
{
    return m_Fd >= 0 && writeAll(m_Fd, bytes.data(), bytes.size());
}

// The folder is not open when open was never called or could not reach it; there is then nothing
// to remove.
void ScratchFile::removeMade()
{
    if (m_Folder.isOpen())
        (void)m_Folder.remove(m_Name);
}

bool ScratchFile::finish()
{
    if (m_Fd < 0)
        return false;
    const int fd = m_Fd;
    // Cleared before closing, so that neither discard nor the destructor closes the number again,
    // which may by then belong to another file.
    m_Fd = -1;
    if (::close(fd) == 0)
        return true;
    // Removing the file may change errno, and the caller needs the reason the close failed.
    const int error = errno;
    removeMade();
    errno = error;
    return false;
}

// Deletes the file even after a successful finish, and may be called again.
void ScratchFile::discard()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    removeMade();
}

bool copyToScratch(const std::string &source, const std::string &destination,
                   std::string &reason)
{
    // Has to come before out.open(), which removes what is at the destination and would delete the
    // source.
    if (isSameFile(source, destination)) {
        reason = "\"" + source + "\" and \"" + destination + "\" are the same file";
        return false;
    }
    int in = -1;
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(source), in);
        !opened.ok()) {
        // The system's text, or the link another user owns that was refused.
        reason = opened.message();
        return false;
    }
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
        // A short read is taken as the end. A 2.5 MiB file takes reads of 1, 1 and 0.5 MiB; one of
        // exactly 2 MiB needs a third that returns 0.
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
