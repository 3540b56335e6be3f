#pragma once

#include "platform/Paths.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>

// One file or folder found on the disk: its full path, attributes, size and
// times, and the running values of the checksum and CRC workers.
class CFileInfo
{
public:
    CFileInfo() = default;

    // Fills the record for an existing file or folder; a missing one leaves the
    // record as it was and gives false.
    bool Create(const pm::HostPath &path, int32_t userValue = 0);
    // Fills the record from one entry of a folder listing; `folder` ends with
    // its separator.
    void CreateFromFindData(const struct stat &info, std::string_view name,
                            std::string_view folder, int32_t userValue = 0);

    const std::string &GetFilePath() const { return m_path; }
    // The name with its extension.
    std::string GetFileName() const;
    // "C:" for a Windows-style path; "" on the host.
    std::string GetFileDrive() const;
    // The folder part without the drive, with its trailing separator.
    std::string GetFileDir() const;
    // The name without its extension, and the extension with its dot.
    std::string GetFileTitle() const;
    std::string GetFileExt() const;
    // Drive followed by the folder part.
    std::string GetFolderPath() const;

    int32_t GetUserValue() const { return m_userValue; }
    uint32_t GetAttributes() const { return m_attributes; }
    bool IsDirectory() const;
    uint64_t GetLength() const { return m_size; }
    int64_t GetCreationTime() const { return m_creationTime; }
    int64_t GetLastAccessTime() const { return m_lastAccessTime; }
    int64_t GetLastWriteTime() const { return m_lastWriteTime; }
    // The device and inode of the file the look found, its links followed
    // (one file however its path is spelt); false for a record no look
    // filled.
    bool GetFileId(uint64_t &device, uint64_t &inode) const;

    // Incremental workers: each call reads on from where the last one stopped,
    // up to `target` bytes (0 or more than the file holds: the whole file), and
    // returns the value reached. `reset` starts over. The CRC is final once the
    // whole file was read.
    uint32_t GetChecksum(uint64_t target, bool reset, const std::atomic<int> *abort = nullptr,
                         std::atomic<int64_t> *progress = nullptr);
    uint32_t GetCRC(uint64_t target, bool reset, const std::atomic<int> *abort = nullptr,
                    std::atomic<int64_t> *progress = nullptr);

private:
    enum class Worker { Checksum, Crc };
    uint32_t runWorker(Worker worker, uint64_t target, bool reset, const std::atomic<int> *abort,
                       std::atomic<int64_t> *progress);

    int32_t m_userValue = 0;
    std::string m_path;
    uint32_t m_attributes = 0xFFFFFFFF;
    uint64_t m_size = 0;
    int64_t m_creationTime = 0;
    int64_t m_lastAccessTime = 0;
    int64_t m_lastWriteTime = 0;
    bool m_looked = false;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    uint32_t m_checksum = 0;
    uint32_t m_crc = 0xFFFFFFFF;
    uint64_t m_crcBytesDone = 0;
    uint64_t m_checksumBytesDone = 0;
};
