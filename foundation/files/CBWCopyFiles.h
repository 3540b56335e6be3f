#pragma once

#include "foundation/files/CFileInfoArray.h"
#include "platform/HeldFolder.h"
#include "platform/Paths.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <string>
#include <time.h>
#include <vector>

// Copies (or moves) one file, or every file of a folder whose name matches a
// pattern with "*" or "?" (optionally in every sub-folder), into a destination
// folder or onto one destination file. The caller sets the fields, calls Run
// once and reads the failed paths afterwards; every step is reported as a line
// to OnLog. A folder of the source that cannot be read fails the copy, named
// among the failed paths; without m_continueOnError nothing is copied then.
//
// A copy by a pattern takes only what lies in the source folder: a link that
// leads out of it is neither entered nor copied, and is told; the copies land
// only inside the destination folder, held open from the start (a link there
// that leads out of it is not followed), and each file is read and written
// through the folders held, never again by its path.
//
// The source and destination must be absolute host paths. A copy replaces its
// target only once it is complete, so an abort or a failure never leaves a
// partial file; a source and target that are the same file are never touched;
// a move deletes a source only after its copy succeeded.
class CBWCopyFiles
{
public:
    // Results of Run.
    enum {
        CopyDone = 0,
        CopyInvalidSource = 1,
        CopyInvalidDestination = 2,
        CopyNoSourceFiles = 3,
        CopyNoDestinationFolder = 4,
        CopyFailed = 5,
    };

    using TextSink = std::function<void(const std::string &)>;
    using PositionSink = std::function<void(int percent)>;

    CBWCopyFiles() = default;
    virtual ~CBWCopyFiles();

    int Run();
    // Receives every report line; does nothing here.
    virtual void OnLog(std::string line);
    void SetExcludeList(const std::vector<std::string> &list) { m_excludeList = list; }

    // Set by the caller. Without a mask the source is one file; with one, the
    // folder whose files (by name) are copied. A destination that ends with
    // "/" must be a folder.
    pm::HostPath m_source;
    std::string m_mask;
    pm::HostPath m_destination;
    bool m_recurse = false;
    bool m_overwrite = false;
    bool m_move = false;
    bool m_continueOnError = false;
    bool m_includeHiddenSystem = true;
    PositionSink m_progressBar;   // 0 to 100: percent of the bytes done
    TextSink m_sourceWindow;      // the file being copied
    TextSink m_destinationWindow; // its target
    const std::atomic<int> *m_abort = nullptr;
    int m_displayLength = 50;
    bool m_stampWithStartTime = false;
    // The owner may write every copy, whatever its source allowed.
    bool m_ownerWritable = false;
    // The destination folder, held already by the caller (not owned; null:
    // m_destination is walked and held when the copy starts). m_destination
    // still names it in the reports.
    const pm::HeldFolder *m_destinationFolder = nullptr;
    // Full host paths or wildcard patterns of them, of files to leave out.
    std::vector<std::string> m_excludeList;

    // Kept by the operation.
    std::string m_failedPaths;
    CFileInfoArray m_files;
    bool m_destinationIsFile = false;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_doneBytes = 0;
    timespec m_startTime{};

private:
    // The source as one text, its mask included, as reports show it.
    std::string sourceText() const;
    bool validateSource();
    bool checkDestination();
    bool validateDestination();
    void buildFileList();
    // Logs each folder the scan could not read and lists it among the failed
    // paths; true when there was one.
    bool tellUnreadFolders();
    bool copyList();
    // Copies the file of the record `path` to `relative` below the
    // destination folder held.
    bool copyFile(const std::string &path, const std::string &relative,
                  const std::string &target);
    // Copies the one source file onto the destination file.
    bool copySingleFile(const std::string &source, const std::string &target);
    // The copy itself, of a source open on `sourceFd`.
    bool copyOpen(int sourceFd, const struct stat &info, const std::string &source,
                  const pm::HeldFolder &folder, const std::string &name,
                  const std::string &target, bool stamp);
    // Removes the moved source `relative` (and its emptied folder).
    bool removeMovedSource(const std::string &relative);
    bool aborted() const { return m_abort && m_abort->load() != 0; }
    void showProgress();
    void addFailedPath(const std::string &path);

    // The source's folder without its trailing separator.
    std::string m_sourceFolder;
    // The source's folder and the destination folder, held while the files
    // are copied.
    pm::HeldFolder m_sourceHeld;
    pm::HeldFolder m_destinationHeld;
};
