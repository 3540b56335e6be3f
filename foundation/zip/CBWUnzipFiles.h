#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Extracts the entries of a zip archive that match a list of names or
// patterns into a folder, with overwrite modes, progress and cancellation.
//
// Before anything is written every matching entry is checked: an entry whose
// name would leave the folder ("..", an absolute name, a symbolic link on the
// way), an entry that is itself a symbolic link, or one declaring a size above
// the limit refuses the whole extraction. Links are never created. The folder
// is held from then on and every entry written below it, through it: a link
// met on the way is followed only inside the folder, and a link at an
// entry's own name is replaced, never written through.
class CBWUnzipFiles
{
public:
    enum OverwriteMode : int {
        NeverOverwrite = 0,
        Overwrite = 1,
        RenameNew = 2,   // the extracted file gets the next free name_N
    };

    CBWUnzipFiles();
    virtual ~CBWUnzipFiles() = default;
    CBWUnzipFiles(const CBWUnzipFiles &) = delete;
    CBWUnzipFiles &operator=(const CBWUnzipFiles &) = delete;

    // Empties the entry list, the paths, the password and the always-overwrite
    // names; overwrite mode 1, no size limit, no progress, no cancel flag.
    void Reset();

    void SetArchivePath(const pm::HostPath &path) { m_archivePath = path; }
    const pm::HostPath &GetArchivePath() const { return m_archivePath; }
    // The folder the entries land in; it is created when missing.
    void SetDestination(const pm::HostPath &folder) { m_destination = folder; }
    const pm::HostPath &GetDestination() const { return m_destination; }
    // Empty: the archive is opened without a password.
    void SetPassword(std::string_view password) { m_password = password; }
    void SetOverwriteMode(int mode) { m_overwriteMode = mode; }
    // Entries declaring more bytes than this are refused; 0 means no limit.
    // Without a call the limit is kDefaultSizeLimit, so no caller extracts a
    // bomb by forgetting it.
    static constexpr std::uint64_t kDefaultSizeLimit = std::uint64_t(4) << 30;
    void SetSizeLimit(std::uint64_t bytes) { m_sizeLimit = bytes; }
    std::uint64_t GetSizeLimit() const { return m_sizeLimit; }
    // Progress goes to the user-interaction interface, one step per entry.
    void SetShowProgress(bool show) { m_showProgress = show; }
    // Non-zero stops the extraction between entries and between pieces of one.
    void SetCancelFlag(const std::atomic<int> *flag) { m_cancelFlag = flag; }

    void AddEntry(std::string_view nameOrPattern) { m_entries.emplace_back(nameOrPattern); }
    // Adds the non-empty items of a delimited text, untrimmed.
    void AddEntries(std::string_view text, std::string_view delimiter);
    void RemoveAllEntries() { m_entries.clear(); }
    // In rename mode these entry names (without regard to case) are overwritten instead.
    void AddAlwaysOverwriteName(std::string_view name) { m_alwaysOverwrite.emplace_back(name); }

    // Extracts every entry matching the list. Failures carry libzip's number
    // (see ZipReader) or one of pm::ZipErrorCode.
    [[nodiscard]] pm::Status Run();
    // The files written by the last run, relative to the destination, with
    // the new name of a renamed one.
    const std::vector<std::string> &GetProcessedFiles() const { return m_processedFiles; }

    // Reads every entry and checks its data; true when all is sound.
    static bool TestArchive(const pm::HostPath &archivePath);

private:
    bool IsCancelled() const;
    bool IsAlwaysOverwritten(std::string_view entryName) const;

    pm::HostPath m_archivePath;
    pm::HostPath m_destination;
    std::string m_password;
    int m_overwriteMode = Overwrite;
    std::uint64_t m_sizeLimit = kDefaultSizeLimit;
    bool m_showProgress = false;
    const std::atomic<int> *m_cancelFlag = nullptr;
    std::vector<std::string> m_entries;
    std::vector<std::string> m_alwaysOverwrite;
    std::vector<std::string> m_processedFiles;
};
