/*
 * Describes one file or folder from its stat data, cuts its stored path into drive, folder, title
 * and extension on request, and computes two incremental digests of its content. Both ways of
 * filling a record end in CreateFromFindData, which must run before the digests, since they rely
 * on the path and size it stores. The digests share one reading loop but keep separate values and
 * byte counts in the record, so a later call resumes where the last one stopped. The file is
 * opened anew for each call that has bytes to read.
 */
#include "foundation/files/CFileInfo.h"

#include "foundation/files/FileSystemInfo.h"
#include "platform/HostFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// A record names a file on this machine, or one on the Windows side (a drive
// or network path), whose names "\\" separates: the offset of the path's last
// separator, or npos.
static std::size_t lastSeparator(std::string_view path)
{
    // The separator is chosen by the path's form because a backslash is an ordinary character in a
    // host name: "/a/b\c.txt" has the name "b\c.txt", while "C:\a\b.txt" gives offset 4.
    const bool windows = (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\");
    return path.rfind(windows ? '\\' : '/');
}

// The name after the last separator; its extension from the last dot, dot
// included, and its title before that dot.
static std::string_view nameOf(std::string_view path)
{
    const std::size_t last = lastSeparator(path);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

static std::size_t extensionStart(std::string_view name)
{
    // Without a dot the offset is the name's length, which makes the extension empty and the title
    // the whole name. "a.tar.gz" splits into "a.tar" and ".gz"; ".profile" has an empty title.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name.size() : dot;
}

static const std::array<uint32_t, 256> &crcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight single-bit steps of the reflected CRC-32 are folded into one entry, so the
            // reader takes a byte at a time. For 128, seven shifts leave 1 and the eighth gives
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

bool CFileInfo::Create(const pm::HostPath &path, int32_t userValue)
{
    const std::string &native = path.native();
    struct stat info {};
    if (!pm::lookAtFile(path, info).ok())
        return false;
    std::string_view whole = native;
    // Trailing separators go first, or a folder would get an empty name: "/a/b/" becomes "/a/" and
    // "b". The root keeps its single "/" as the folder part.
    while (whole.size() > 1 && whole.back() == '/')
        whole.remove_suffix(1);
    const std::size_t slash = whole.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : whole.substr(0, slash + 1);
    const std::string_view name =
        slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    CreateFromFindData(info, name, folder, userValue);
    return true;
}

void CFileInfo::CreateFromFindData(const struct stat &info, std::string_view name,
                                   std::string_view folder, int32_t userValue)
{
    m_path = std::string(folder) + std::string(name);
    m_attributes = pm::FileAttributesOf(info, name);
    // Folders report no size, as they do on Windows.
    m_size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    m_lastWriteTime = ConvertFileTime(info.st_mtim);
    // struct stat carries no creation time, so the last write stands in for it.
    m_creationTime = m_lastWriteTime;
    m_lastAccessTime = ConvertFileTime(info.st_atim);
    m_looked = true;
    m_device = static_cast<uint64_t>(info.st_dev);
    m_inode = static_cast<uint64_t>(info.st_ino);
    m_crcBytesDone = 0;
    m_checksumBytesDone = 0;
    m_userValue = userValue;
}

bool CFileInfo::GetFileId(uint64_t &device, uint64_t &inode) const
{
    device = m_device;
    inode = m_inode;
    return m_looked;
}

bool CFileInfo::IsDirectory() const
{
    // The unfilled value 0xFFFFFFFF has every bit set, so the flag test alone would take an empty
    // record for a folder.
    return m_attributes != 0xFFFFFFFF && (m_attributes & pm::kFileAttributeDirectory) != 0;
}

std::string CFileInfo::GetFileName() const
{
    return std::string(nameOf(m_path));
}

std::string CFileInfo::GetFileDrive() const
{
    if (m_path.size() >= 2 && m_path[1] == ':')
        return m_path.substr(0, 2);
    return {};
}

std::string CFileInfo::GetFileDir() const
{
    const std::size_t start = GetFileDrive().size();
    const std::size_t slash = lastSeparator(m_path);
    if (slash == std::string::npos || slash < start)
        return {};
    // For "C:\dir\a.txt" the drive takes 2 characters and the last separator is at 6, giving
    // "\dir\".
    return m_path.substr(start, slash + 1 - start);
}

std::string CFileInfo::GetFileTitle() const
{
    const std::string_view name = nameOf(m_path);
    return std::string(name.substr(0, extensionStart(name)));
}

std::string CFileInfo::GetFileExt() const
{
    const std::string_view name = nameOf(m_path);
    return std::string(name.substr(extensionStart(name)));
}

std::string CFileInfo::GetFolderPath() const
{
    return GetFileDrive() + GetFileDir();
}

uint32_t CFileInfo::GetChecksum(uint64_t target, bool reset, const std::atomic<int> *abort,
                                std::atomic<int64_t> *progress)
{
    return runWorker(Worker::Checksum, target, reset, abort, progress);
}

uint32_t CFileInfo::GetCRC(uint64_t target, bool reset, const std::atomic<int> *abort,
                           std::atomic<int64_t> *progress)
{
    return runWorker(Worker::Crc, target, reset, abort, progress);
}

uint32_t CFileInfo::runWorker(Worker worker, uint64_t target, bool reset,
                              const std::atomic<int> *abort, std::atomic<int64_t> *progress)
{
    const bool crc = worker == Worker::Crc;
    uint32_t &value = crc ? m_crc : m_checksum;
    uint64_t &done = crc ? m_crcBytesDone : m_checksumBytesDone;
    if (reset) {
        value = crc ? 0xFFFFFFFF : 0;
        done = 0;
    }
    // Whole words keep the checksum from being split between calls: 5 becomes 8. The size then
    // caps the result.
    target = (target + 3) / 4 * 4;
    if (target == 0 || target > m_size)
        target = m_size;
    if (crc && m_size == 0 && done == 0)
        return value = 0; // the CRC of no bytes
    if (done >= target)
        return value;

    int fd = -1;
    if (!pm::openRegularFile(pm::HostPath::fromNative(m_path), fd).ok())
        return value;
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const std::size_t blockSize = static_cast<std::size_t>(target < 16384 ? target : 16384);
    std::array<unsigned char, 16384> block{};
    const auto &table = crcTable();
    while (done < target) {
        const ssize_t got = ::pread(fd, block.data(), blockSize, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // An abort drops the block just read without counting it, so a resumed call reads it
        // again.
        if (got <= 0 || (abort && abort->load() != 0))
            break;
        const auto used = static_cast<std::size_t>(got);
        if (crc) {
            for (std::size_t i = 0; i < used; ++i)
                value = table[(value ^ block[i]) & 0xFF] ^ (value >> 8);
        } else {
            // Little-endian words; a last 1 to 3 bytes count as a word with
            // zero high bytes.
            for (std::size_t i = 0; i < used; i += 4) {
                // Bytes 1, 2, 3, 4, 5 add 0x04030201 and 0x00000005; the sum wraps at 32 bits.
                uint32_t word = 0;
                for (std::size_t k = 0; k < 4 && i + k < used; ++k)
                    word |= static_cast<uint32_t>(block[i + k]) << (8 * k);
                value += word;
            }
        }
        if (progress)
            progress->fetch_add(static_cast<int64_t>(used));
        done += used;
    }
    ::close(fd);
    // Only a completed CRC is inverted; a partial one stays raw so that it can be continued. Later
    // calls return early, so it is not inverted twice.
    if (crc && done >= m_size)
        value = ~value;
    return value;
}
