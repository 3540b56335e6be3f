#pragma once

#include "project/files/CSetupFileData.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the add-files memory asks of the open project.
class AddFilesProject
{
public:
    virtual ~AddFilesProject() = default;
    // Fills the design-time constants again before a list is learnt.
    virtual void RefillDesignTimeConstants() = 0;
    // `text` with the design-time constants expanded.
    virtual std::string ExpandDesignTimeConstants(std::string_view text) const = 0;
    // The "Archive" list's base folder, or with `external` the "External" list's.
    virtual std::string GetBaseFolder(bool external) const = 0;
    // Whether the folder lies in the machine's Windows or System folder, and
    // its "%SystemFolder%"/"%WindowsFolder%" form.
    virtual bool IsInWindowsOrSystemFolder(std::string_view folder) const = 0;
    virtual std::string MapToFolderVariable(std::string_view folder) const = 0;
};

// One source folder known to the current add operation.
class CAFTPData
{
public:
    std::string m_SourceFolder; // constants expanded, no trailing separator
    std::string m_RuntimeFolder;
    // The names of the files known there, upper-cased by the one case rule so
    // that each is found at once whatever its case.
    std::unordered_set<std::string> m_Names;
    std::string m_Destination;
};

// The memory of a file list's add operations: which files of which folders
// the list already holds, and the destination and runtime folder a new file
// from a folder receives. Folders and names compare without regard to case
// (and folders whichever separator they are written with);
// both are found by their upper-cased form, so learning a list of n files and
// asking about n more takes time in proportion to n.
class CAddFilesToProjectManager
{
public:
    explicit CAddFilesToProjectManager(AddFilesProject &project, bool archive = true)
        : m_project(project), m_archive(archive ? 1 : 0)
    {
    }

    void SetArchive(bool archive) { m_archive = archive ? 1 : 0; }
    bool IsArchive() const { return m_archive != 0; }

    // Forgets every folder; with a list, learns every entry of it.
    void Initialize(const CSetupFileDataList *list);
    // 1 when the path's folder and name are known already (outputs untouched);
    // 0 after recording the name and giving the destination and runtime
    // folder of a new file there; 0 with nothing given for a path without a
    // separator. Both "/" and "\" separate.
    int QueryAddFile(std::string_view path, std::string &destination, std::string &runtimeFolder);
    // Forgets the first matching name in the folder's record.
    void RemoveFile(std::string_view folder, std::string_view name);

    const std::vector<std::unique_ptr<CAFTPData>> &GetFolders() const { return m_folders; }

private:
    CAFTPData *FindFolder(std::string_view folder) const;
    std::string GetSourceFolder(const CSetupFileData &entry) const;
    void LearnEntry(const CSetupFileData &entry);
    CAFTPData &AddFolder(std::string folder);

    AddFilesProject &m_project;
    int m_archive;
    // In the order they became known; m_byFolder finds them by upper-cased folder.
    std::vector<std::unique_ptr<CAFTPData>> m_folders;
    std::unordered_map<std::string, CAFTPData *> m_byFolder;
};

// A folder without its trailing "/" or "\" separators (the root "/" stays).
std::string withoutTrailingSlashes(std::string_view folder);
// A destination below a folder variable in the target's form: every "/" of
// the part taken from a host path becomes "\".
std::string toTargetSeparators(std::string_view path);
