#include "platform/pe/CMappedFile.h"
#include "platform/HostFile.h"


#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CMappedFile::CMappedFile(std::string_view hostPath)
{
    // Only a regular file is mapped: a named pipe in its place cannot stall the caller.
    struct stat info
    {};
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(hostPath), m_fd, &info);
        !opened.ok()) {
        m_errorNumber = opened.code();
        return;
    }
    // An empty file cannot be mapped; executables never reach 4 GB.
    if (info.st_size <= 0 || static_cast<std::uint64_t>(info.st_size) > UINT32_MAX) {
        m_errorNumber = info.st_size <= 0 ? EINVAL : EFBIG;
        ::close(m_fd);
        m_fd = -1;
        m_state = MappingFailed;
        return;
    }
    void *view =
        ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (view == MAP_FAILED) {
        m_errorNumber = errno;
        ::close(m_fd);
        m_fd = -1;
        m_state = ViewFailed;
        return;
    }
    // The view stays valid once the file is closed.
    ::close(m_fd);
    m_fd = -1;
    m_view = static_cast<const std::uint8_t *>(view);
    m_size = static_cast<std::uint32_t>(info.st_size);
    m_state = Mapped;
}

CMappedFile::~CMappedFile()
{
    Close();
}

void CMappedFile::Close()
{
    if (m_view)
        ::munmap(const_cast<std::uint8_t *>(m_view), m_size);
    if (m_fd >= 0)
        ::close(m_fd);
    m_view = nullptr;
    m_size = 0;
    m_fd = -1;
    m_state = NotOpened;
}
