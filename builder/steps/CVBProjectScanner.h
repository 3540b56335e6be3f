#pragma once

#include "project/files/CSetupFileData.h"

#include <string>
#include <string_view>
#include <vector>

class CBWIniFile;

namespace pm {

// Where the scan puts what it finds: the file list the author sees, the
// missing-files question and the refresh of the views. The desktop program
// answers with its file-list view; DocumentFileTarget answers without one.
class VBScanTarget
{
public:
    virtual ~VBScanTarget() = default;
    // A new entry of the archive list for the file; null when the list
    // already holds it.
    virtual CSetupFileData *AddFile(const std::string &path) = 0;
    // Takes the entry out of the archive list and deletes it.
    virtual void RemoveFile(CSetupFileData *entry) = 0;
    virtual void UpdateAllViews() {}
    // Offers the entries whose source files are missing (the missing-files
    // dialog, pm::MissingFilesRepair): the entries still in the list when it
    // returns are removed from the project afterwards, so the dialog leaves
    // there only those the author agreed to remove. An unattended run takes
    // the user interaction's default.
    virtual void ShowMissingFiles(std::vector<CSetupFileData *> &) {}
};

// Adds straight to a file list, skipping a path the list already names
// (letter case ignored).
class DocumentFileTarget : public VBScanTarget
{
public:
    explicit DocumentFileTarget(CSetupFileDataList &list) : m_list(list) {}
    CSetupFileData *AddFile(const std::string &path) override;
    void RemoveFile(CSetupFileData *entry) override;

private:
    CSetupFileDataList &m_list;
};

} // namespace pm

// Finds every file a Visual Basic 5.0 or 6.0 program needs on the target
// machine: the type libraries and controls its project file references, what
// those depend on by the Visual Basic dependency data, and the Visual Basic
// runtime.
class CVBProjectScanner
{
public:
    CVBProjectScanner() = default;
    virtual ~CVBProjectScanner() = default;

    // True when the scan ran to its end; false when the data file is
    // missing or the project text is empty.
    bool Scan();
    std::string ReadProjectText() const;
    void LoadDoNotRedistributeList();
    bool IsDoNotRedistribute(std::string_view fileName) const;
    void ParseReferences(const std::string &text);
    void ParseObjects(const std::string &text);
    void CollectUses(const std::string &iniFile, const std::string &section);
    std::string GetDestination(const std::string &iniFile, const std::string &section);
    std::string MapDestination(const std::string &iniFile, const std::string &section);
    bool HasReplaceValue(const std::string &iniFile, const std::string &section) const;
    CSetupFileData *AddFileToProject(const std::string &localFolder, const std::string &destination,
                                     bool registerFile, const std::string &path);
    CSetupFileData *AddFile(const std::string &path);

    // Set by the caller.
    std::int32_t m_Version = -1;
    std::string m_ProjectPath;
    std::string m_DataFile;
    pm::VBScanTarget *m_Target = nullptr;

    // Filled by the scan.
    std::vector<std::string> m_WorkList;
    std::string m_SystemFolder;
    std::string m_WindowsFolder;
    std::vector<std::string> m_ExclusionList;
    std::string m_MissingControls;
    std::string m_RuntimeName;

protected:
    // The registered file of a type library key ("TypeLib\{id}\ver\lcid\Win32")
    // as a host path; false when it is not registered.
    virtual bool ReadTypeLibPath(const std::string &key, std::string &path) const;
    // A machine value under HKEY_LOCAL_MACHINE, as a host path.
    virtual bool ReadMachinePath(const std::string &key, const std::string &value,
                                 std::string &path) const;
    virtual std::string GetSpecialFolder(int csidl) const;

private:
    void ParseLines(const std::string &text, std::string_view marker, bool isObject);
    void AppendToWorkList(const std::string &path);
    void ProcessEntry(const std::string &entry);
    std::string CommonFilesFolder() const;
    std::string DaoFolder() const;
    std::string ReadIni(const std::string &iniFile, const std::string &section,
                        const std::string &key, const std::string &defaultValue) const;

    std::vector<std::string> m_SearchList;
    std::vector<CSetupFileData *> m_MissingFiles;
};
