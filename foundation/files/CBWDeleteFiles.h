#pragma once

#include "foundation/files/CFileInfoArray.h"
#include "platform/HeldFolder.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Deletes one file, or every file of a folder whose name matches a pattern
// with "*" or "?" (optionally in every sub-folder), directly or into the
// desktop's trash. The caller sets the fields, calls Run once and reads the
// failed paths afterwards; every step is reported as a line to OnLog.
//
// The source must be an absolute host path. The source folder is held open
// once it is scanned, and every file is deleted through it, never again by its
// path: files found through a linked folder that lies outside the source
// folder are left alone, and so is whatever a folder renamed or replaced by a
// link meanwhile now leads to. A folder of the source
// that cannot be read fails the delete, named among the failed paths; without
// m_continueOnError nothing is deleted then.
class CBWDeleteFiles
{
public:
    // Results of Run.
    enum { DeleteDone = 0, DeleteInvalidSource = 1, DeleteFailed = 2 };

    using TextSink = std::function<void(const std::string &)>;
    using PositionSink = std::function<void(int percent)>;

    CBWDeleteFiles() = default;
    virtual ~CBWDeleteFiles();

    // `pump`: whether the windows are kept responsive while it works.
    int Run(int pump);
    // Receives every report line; does nothing here.
    virtual void OnLog(std::string line);

    // Set by the caller. Without a mask the source is one file; with one, the
    // folder whose files (by name) are deleted.
    pm::HostPath m_source;
    std::string m_mask;
    bool m_recurse = false;
    bool m_continueOnError = false;
    bool m_includeHiddenSystem = true;
    bool m_removeEmptiedFolders = true;
    PositionSink m_progressBar; // 0 to 100: percent of the files done
    TextSink m_fileWindow;      // the file being deleted; "Done" or "Error" at the end
    const std::atomic<int> *m_abort = nullptr;
    int m_displayLength = 50;
    // Into the desktop's trash instead of deleting for good.
    bool m_recycleBin = false;

    // Kept by the operation.
    std::string m_failedPaths;
    CFileInfoArray m_files;
    std::uint32_t m_totalFiles = 0;
    std::uint32_t m_doneFiles = 0;
    bool m_pump = false;

private:
    // The source as one text, its mask included, as reports show it.
    std::string sourceText() const;
    bool validateSource();
    bool deleteList();
    // The path of a record below the source folder.
    std::string relativeOf(const std::string &path) const;
    // The folder that holds the record's file, held, and its name there.
    pm::Status locate(const std::string &path, pm::HeldFolder &folder, std::string &name) const;
    // Removes the folder `relative` below the source folder when it is empty.
    void removeEmptiedFolder(const std::string &relative) const;

    std::string m_sourceFolder;
    // The source folder of a delete by a pattern, held while files are
    // deleted: the folder scanned is the folder files are deleted from.
    pm::HeldFolder m_sourceHeld;
};
