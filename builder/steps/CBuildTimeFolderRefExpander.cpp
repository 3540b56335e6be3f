#include "builder/steps/CBuildTimeFolderRefExpander.h"
#include "builder/BuildCodes.h"

#include "builder/BuildContext.h"
#include "builder/BuildReporter.h"
#include "builder/BuildSteps.h"

#include "foundation/executables/SelfRegisteringFile.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/CFileInfo.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/files/CFileMask.h"
#include "foundation/fonts/FontFileName.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/WindowsFileNames.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/SaveFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace codes = pm::build_codes;

namespace {

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// `path` (a host folder with its trailing "/") with the part that lies in
// `folder` replaced by `replacement`; the sub-folders below it follow with
// "\", the target's separator. Whole components only.
std::string replaceFolder(const std::string &path, const std::string &folder,
                          const std::string &replacement)
{
    std::string rest;
    if (!GetPathBelowFolder(withoutTrailingSeparators(folder), path, rest))
        return replacement;
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
        rest.erase(rest.begin());
    for (char &c : rest)
        if (c == '/')
            c = '\\';
    if (rest.empty())
        return replacement;
    std::string result = withoutTrailingSeparators(replacement);
    return result + "\\" + rest;
}

// The folders of `path` (a host folder) below `folder`, as this machine names
// them: a "\\" inside one is part of its name.
std::vector<std::string> subFoldersBelow(const std::string &path, const std::string &folder)
{
    std::vector<std::string> names;
    std::string rest;
    if (!GetPathBelowFolder(withoutTrailingSeparators(folder), path, rest))
        return names;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        if (end > start)
            names.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The name a path ends with, as Windows compares names.
std::string foldedName(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\");
    return pm::windowsFoldedPath(last == std::string_view::npos ? path : path.substr(last + 1));
}

// One file of the disk under one name: the same file that the list names by
// another spelling of its path is in the list already, while another name of
// it (a link or hard link called otherwise) installs a file of its own.
std::string reachedKey(const pm::FileStamp &reached, std::string_view path)
{
    return std::to_string(reached.device) + ':' + std::to_string(reached.inode) + ':' +
           foldedName(path);
}

// The file the scan's look found (its size and time left out: one file).
pm::FileStamp reachedOf(const CFileInfo &file)
{
    pm::FileStamp reached;
    reached.exists = file.GetFileId(reached.device, reached.inode);
    return reached;
}

// A path the list holds: as messages name it, and the file it reaches.
struct Held
{
    std::string shown;
    pm::FileStamp reached;
};

} // namespace

pm::HostPath CBuildTimeFolderRefExpander::SourceFolder(const CSetupFileData &reference) const
{
    // The reference's folder as the project names it, its constants expanded.
    if (m_Context != nullptr)
        return m_Context->SourcePath(pm::StoredPath(reference.m_Source));
    return pm::StoredPathResolver().resolve(pm::StoredPath(reference.m_Source));
}

pm::HostPath CBuildTimeFolderRefExpander::ListFile(const CSetupFileData &entry) const
{
    if (m_Context != nullptr)
        return pm::EntryFile(*m_Context, entry, m_Archive);
    return pm::HostPath::fromNative(entry.m_DataPath.empty() ? entry.m_FullName
                                                             : entry.m_DataPath);
}

int CBuildTimeFolderRefExpander::ExpandFolderReferences(CSetupFileDataList *list,
                                                        pm::BuildReporter *build)
{
    m_Build = build;
    if (list == nullptr || build == nullptr)
        return codes::kInvalidInternalPointer;
    // Every full name already in the list as Windows compares names, folded
    // once: a look-up per found file instead of a walk of the list. With a
    // folder reference in the list, its files are looked at once too: a file
    // it names by another spelling than a reference reaches it (the author's
    // own link, a hard link, "ref/./app.exe") is that file.
    const bool expands = std::any_of(list->begin(), list->end(),
                                     [](const auto &entry) { return entry->m_FldRef != 0; });
    std::unordered_map<std::string, Held> names;
    std::unordered_set<std::string> listFiles;
    for (const auto &entry : *list) {
        const pm::FileStamp reached = expands && entry->m_FldRef == 0
                                          ? pm::fileStampOf(ListFile(*entry))
                                          : pm::FileStamp();
        names.try_emplace(pm::windowsFoldedPath(entry->m_FullName),
                          Held{entry->m_FullName, reached});
        if (reached.exists)
            listFiles.insert(reachedKey(reached, entry->m_FullName));
    }

    // The expanded list is built once, in the list's order: each entry moves
    // over as it is met, a reference's files take its place. (Inserting each
    // found file in front of the entries after it would move all of them for
    // every file.)
    CSetupFileDataList expanded;
    expanded.reserve(list->size());
    int result = 0;
    std::size_t index = 0;
    while (index < list->size() && result == 0) {
        std::unique_ptr<CSetupFileData> &slot = (*list)[index++];
        if (slot->m_FldRef == 0) {
            expanded.push_back(std::move(slot));
            continue;
        }
        const std::unique_ptr<CSetupFileData> reference = std::move(slot);
        build->AddLine("> Expanding folder reference: " +
                       withoutTrailingSeparators(reference->m_Source) + "\\" +
                       reference->m_FileName);
        CFileInfoArray files;
        result = reference->m_MatchMode == 0 ? FindMatchingFiles(files, *reference)
                                             : FindNonMatchingFiles(files, *reference);
        if (result == codes::kBuildCancelled)
            build->Error("Build cancelled by user", codes::kBuildCancelled);
        if (result != 0)
            break;
        // The setup of an earlier build never goes into the next one, whether
        // the reference's folder holds the output folder or a link inside it
        // leads there.
        if (TakesInOutputFolder(*reference))
            TellOutputFolderLeftOut();
        for (int i = 0; i < files.GetSize() && result == 0; ++i) {
            const CFileInfo &file = files[i];
            const std::string key = pm::windowsFoldedPath(file.GetFilePath());
            const pm::FileStamp reached = reachedOf(file);
            // The file itself under a path of the list (one that cannot be
            // looked at is its path), or another file whose path is one with
            // it as Windows compares names.
            const auto named = names.find(key);
            const bool another = named != names.end() && reached.exists &&
                                 named->second.reached.exists &&
                                 !pm::isSameFile(reached, named->second.reached);
            const bool same =
                (named != names.end() && !another) ||
                (reached.exists && listFiles.count(reachedKey(reached, file.GetFilePath())) != 0);
            std::unique_ptr<CSetupFileData> entry = GetNewFileEntry(file, *reference);
            if (same || another) {
                if (entry != nullptr) {
                    const std::string skipped = entry->m_Source + entry->m_FileName;
                    build->Warning(same ? "File Skipped - Folder reference source file already "
                                          "exists in file list: \"" + skipped + "\""
                                        : "File Skipped - Folder reference source file takes the "
                                          "name of another file as Windows compares names: \"" +
                                              skipped + "\" and \"" + named->second.shown + "\"",
                                   codes::kFolderReferenceFileInList);
                }
            } else if (entry != nullptr) {
                names.try_emplace(key, Held{entry->m_Source + entry->m_FileName, reached});
                build->AddLine(">> File added: " + withoutTrailingSeparators(entry->m_Source) +
                               "\\" + entry->m_FileName);
                expanded.push_back(std::move(entry));
            }
            build->PumpMessages();
            if (build->IsCancelled()) {
                result = codes::kBuildCancelled;
                build->Error("Build cancelled by user", codes::kBuildCancelled);
            }
        }
        build->PumpMessages();
        if (result == 0 && build->IsCancelled()) {
            result = codes::kBuildCancelled;
            build->Error("Build cancelled by user", codes::kBuildCancelled);
        }
    }
    // A stopped expansion leaves the entries it did not reach where they were.
    for (; index < list->size(); ++index)
        expanded.push_back(std::move((*list)[index]));
    *list = std::move(expanded);
    return result;
}

bool CBuildTimeFolderRefExpander::TakesInOutputFolder(const CSetupFileData &reference) const
{
    if (m_OutputFolder.empty())
        return false;
    const std::string folder = withoutTrailingSeparators(SourceFolder(reference).native());
    std::string output, source;
    if (!pm::resolveHostPathLinks(m_OutputFolder.native(), output).ok() ||
        !pm::resolveHostPathLinks(folder, source).ok())
        return false;
    return output == source || (reference.m_Recurse != 0 && pm::isPathInside(output, source));
}

void CBuildTimeFolderRefExpander::TellOutputFolderLeftOut()
{
    if (m_OutputFolderTold || m_Build == nullptr)
        return;
    m_OutputFolderTold = true;
    m_Build->Warning("Folder references leave out the build's own output folder: " +
                         m_OutputFolder.native(),
                     codes::kFolderReferenceOutputFolder);
}

void CBuildTimeFolderRefExpander::WatchStop(CFileInfoArray &files) const
{
    if (m_Build != nullptr)
        files.SetStopQuery([build = m_Build] { return build->IsCancelled(); });
    // The scan leaves out the output folder, wherever links lead, and keeps
    // the links that lead out of the referenced folder; each folder is placed
    // once, from the one above it.
    files.SetLeftOutFolder(m_OutputFolder);
    files.SetTellLinksFollowedOut(true);
}

int CBuildTimeFolderRefExpander::ScanResult(const CFileInfoArray &files)
{
    if (files.WasAborted())
        return codes::kBuildCancelled;
    if (files.GetLeftOutCount() > 0)
        TellOutputFolderLeftOut();
    // A link that leads out of the referenced folder is followed, and told
    // once, whatever it holds.
    for (const CFileInfoArray::LinkLeadingOut &out : files.GetLinksFollowedOut())
        if (m_Build != nullptr && m_ToldOutsideLinks.insert(out.path).second)
            m_Build->Warning("Link leads outside the referenced folder: " + out.path + " -> " +
                                 out.leadsTo,
                             codes::kLinkLeadsOutside);
    // A folder left unread would send the setup out without its files.
    for (const CFileInfoArray::UnreadFolder &folder : files.GetUnreadFolders())
        if (m_Build != nullptr)
            m_Build->Error(CFileInfoArray::UnreadFolderText(folder), m_UnreadFolderCode);
    // A link that leads nowhere has no file to take: the build goes on, and
    // says so once for each, whichever of the reference's masks met it.
    for (const CFileInfoArray::SkippedLink &link : files.GetSkippedLinks())
        if (m_Build != nullptr && m_ToldLinks.insert(link.path).second)
            m_Build->Warning(CFileInfoArray::SkippedLinkText(link),
                             pm::build_codes::kFolderReferenceLinkSkipped);
    // Nor has a link another user owns: its entries are not the author's to
    // give.
    for (const CFileInfoArray::SkippedLink &link : files.GetRefusedLinks())
        if (m_Build != nullptr && m_ToldLinks.insert(link.path).second)
            m_Build->Warning(CFileInfoArray::RefusedLinkText(link),
                             pm::build_codes::kFolderReferenceOthersLinkSkipped);
    return files.GetUnreadFolders().empty() ? 0 : m_UnreadFolderCode;
}

int CBuildTimeFolderRefExpander::FindMatchingFiles(CFileInfoArray &files,
                                                   const CSetupFileData &reference)
{
    const CFileMask masks(reference.m_FileName);
    WatchStop(files);
    for (int i = 0; i < masks.GetCount(); ++i) {
        files.AddDir(SourceFolder(reference), masks.GetAt(i), reference.m_Recurse != 0, 0, false);
        if (const int result = ScanResult(files); result != 0)
            return result;
    }
    return 0;
}

int CBuildTimeFolderRefExpander::FindNonMatchingFiles(CFileInfoArray &files,
                                                      const CSetupFileData &reference)
{
    const CFileMask masks(reference.m_FileName);
    CFileInfoArray all;
    WatchStop(all);
    all.AddDir(SourceFolder(reference), "*.*", reference.m_Recurse != 0, 0, false);
    if (const int result = ScanResult(all); result != 0)
        return result;
    for (int i = 0; i < all.GetSize(); ++i) {
        bool matched = false;
        for (int m = 0; m < masks.GetCount() && !matched; ++m)
            matched = MatchWildcard(all[i].GetFileName(), masks.GetAt(m));
        if (!matched)
            files.AddFileInfo(all[i], 0);
    }
    return 0;
}

std::unique_ptr<CSetupFileData> CBuildTimeFolderRefExpander::GetNewFileEntry(
    const CFileInfo &file, const CSetupFileData &reference)
{
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FullName = file.GetFilePath();
    // The file the build reads, as the scan found it: a host path.
    entry->m_DataPath = entry->m_FullName;
    entry->m_FileName = file.GetFileName();
    const std::size_t slash = entry->m_FullName.find_last_of('/');
    entry->m_Source = slash == std::string::npos ? "" : entry->m_FullName.substr(0, slash + 1);
    entry->m_Ext = file.GetFileExt();
    if (!entry->m_Ext.empty() && entry->m_Ext.front() != '.')
        entry->m_Ext.insert(entry->m_Ext.begin(), '.');
    const std::string folder = SourceFolder(reference).native();
    entry->m_RTSource = replaceFolder(entry->m_Source, folder, reference.m_RTSource);
    entry->m_Dest = replaceFolder(entry->m_Source, folder, reference.m_Dest);
    entry->m_DestSubFolders = subFoldersBelow(entry->m_Source, folder);
    entry->m_Desc = reference.m_Desc;
    entry->m_Overwrite = reference.m_Overwrite;
    entry->m_Compress = reference.m_Compress;
    entry->m_SupInUse = reference.m_SupInUse;
    entry->m_Protect = reference.m_Protect;
    entry->m_Backup = reference.m_Backup;
    entry->m_NoCRC = reference.m_NoCRC;
    entry->m_UseOrigAttr = reference.m_UseOrigAttr;
    entry->m_NoRemove = reference.m_NoRemove;
    entry->m_Shared = reference.m_Shared;
    entry->m_InstallOrder = reference.m_InstallOrder;
    entry->m_OS = reference.m_OS;
    entry->m_RTCond = reference.m_RTCond;
    entry->m_BuildConfigs = reference.m_BuildConfigs;
    entry->m_Packages = reference.m_Packages;
    entry->m_Notes = reference.m_Notes;

    // The file's times are taken before anything here reads the file (which
    // may move its access time).
    ReadFileFacts(*entry);
    const std::string extension = pm::toUpperCase(
        entry->m_Ext.empty() ? std::string() : entry->m_Ext.substr(1));
    if (reference.m_RegTTF != 0 && extension == "TTF") {
        const std::string face = GetFontNameFromFile(entry->m_FullName);
        if (face != "Unknown") {
            entry->m_RegTTF = 1;
            entry->m_TTFName = face;
            entry->m_Dest = "%FontsFolder%";
            entry->m_DestSubFolders.clear();
        }
    }
    if (reference.m_RegOCX != 0 && (extension == "OCX" || extension == "DLL")) {
        unsigned error = 0;
        entry->m_RegOCX = IsSelfRegisteringFile(entry->m_FullName, error) ? 1 : 0;
    }
    if (reference.m_RegTLB != 0)
        entry->m_RegTLB = extension == "TLB" ? 1 : 0;
    return entry;
}

bool CBuildTimeFolderRefExpander::ReadFileFacts(CSetupFileData &entry)
{
    return entry.ReadFileFacts(entry.m_FullName, true);
}
