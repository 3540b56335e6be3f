#pragma once

#include "builder/BuildCodes.h"
#include "project/files/CSetupFileData.h"
#include "platform/Paths.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class CFileInfo;
class CFileInfoArray;
namespace pm {
class BuildReporter;
struct BuildContext;
}

// Turns each folder reference of a build copy's file list into one ordinary
// entry per file found in its folder at build time, each with the reference's
// install properties.
class CBuildTimeFolderRefExpander
{
public:
    CBuildTimeFolderRefExpander() = default;
    virtual ~CBuildTimeFolderRefExpander() = default;

    // 0, 1000 (cancelled) or 1010 (no list or build).
    int ExpandFolderReferences(CSetupFileDataList *list, pm::BuildReporter *build);
    // The build's own output folder: a reference whose files take it in
    // leaves out everything in it, the setups of earlier builds and their
    // parts, and the first such reference says so.
    void SetOutputFolder(pm::HostPath folder) { m_OutputFolder = std::move(folder); }
    // The build whose project names the folders; none: a folder's "\\" all
    // separate.
    void SetContext(const pm::BuildContext *context) { m_Context = context; }
    // Whether the list is the archive list, whose files' full names are host
    // paths (an external list's name its files as the project does); the
    // archive list by default.
    void SetArchive(bool archive) { m_Archive = archive; }
    // The error a folder of a reference that cannot be read ends the build
    // with: the list's code for a file that is missing or cannot be read.
    void SetUnreadFolderCode(int code) { m_UnreadFolderCode = code; }
    // The host folder a reference names.
    pm::HostPath SourceFolder(const CSetupFileData &reference) const;
    std::unique_ptr<CSetupFileData> GetNewFileEntry(const CFileInfo &file,
                                                    const CSetupFileData &reference);
    // Fill `files` with the reference's files. 0; 1000 when the build was
    // stopped during the scan; or, once each folder of the reference that
    // could not be opened or read was reported as an error naming it and the
    // reason, the unread-folder code (its files would be missing). A link
    // that leads nowhere is a warning naming it and why.
    int FindMatchingFiles(CFileInfoArray &files, const CSetupFileData &reference);
    int FindNonMatchingFiles(CFileInfoArray &files, const CSetupFileData &reference);
    // Size, attributes, times and version of the entry's file; false, with
    // nothing changed, when there is no file.
    static bool ReadFileFacts(CSetupFileData &entry);

private:
    // Lets the build's stop end a scan between two entries, and has it leave
    // out the output folder.
    void WatchStop(CFileInfoArray &files) const;
    // What one scan of a reference's folder came to: 0, 1000 when stopped,
    // or the unread-folder code once each folder it could not read was told;
    // the links it passed over are told as warnings.
    int ScanResult(const CFileInfoArray &files);
    // The file of this machine an entry of the list stands for.
    pm::HostPath ListFile(const CSetupFileData &entry) const;
    // True when the reference's files take in the output folder.
    bool TakesInOutputFolder(const CSetupFileData &reference) const;
    // Warns, once per build, that the output folder's files are left out.
    void TellOutputFolderLeftOut();

    pm::BuildReporter *m_Build = nullptr;
    const pm::BuildContext *m_Context = nullptr;
    pm::HostPath m_OutputFolder;
    int m_UnreadFolderCode = pm::build_codes::kArchiveFileMissing;
    bool m_Archive = true;
    bool m_OutputFolderTold = false;
    // The links that lead nowhere, told once each.
    std::unordered_set<std::string> m_ToldLinks;
    // The links that lead out, told once each.
    std::unordered_set<std::string> m_ToldOutsideLinks;
};
