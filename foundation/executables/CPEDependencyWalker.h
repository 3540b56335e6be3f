#pragma once

#include "foundation/executables/CPEModuleNode.h"
#include "platform/Paths.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Follows a PE file's imported libraries, and theirs in turn, reading every file
// as data. A library is looked for, without regard to case, in the scanned
// file's folder, then in the Wine prefix's system folder for the importing
// image's width, then in its Windows folder; never on the host's PATH.
class CPEDependencyWalker
{
public:
    enum Result {
        NoError = 0,
        FileNotFound = 1,
        NotPEFile = 2,
        GeneralFailure = 3,
    };

    CPEDependencyWalker() = default;
    virtual ~CPEDependencyWalker() = default;
    CPEDependencyWalker(const CPEDependencyWalker &) = delete;
    CPEDependencyWalker &operator=(const CPEDependencyWalker &) = delete;

    // Walks the file and gives the result, which GetResult() keeps.
    int Scan(const pm::HostPath &path);
    // The node after `node`; the newest when given none.
    CPEModuleNode *GetNext(CPEModuleNode *node) const;
    // The module whose file name (or full path, with `byPath`) equals `text`
    // without regard to case.
    CPEModuleNode *FindModule(std::string_view text, bool byPath) const;
    void Clear();

    // Where Windows would find the library `name` for the module at
    // `modulePath`: beside it, then in the system and Windows folders of the
    // Wine prefix. "" when none of them holds it.
    std::string LocateLibrary(const pm::HostPath &modulePath, const std::string &name,
                              bool sixtyFourBitImage);

    int GetModuleCount() const { return m_moduleCount; }
    int GetResult() const { return m_result; }
    // "No error", "File not found", "Not a PE file", "General failure", or "<Error ?\?\?>".
    static const char *GetErrorText(int result);

private:
    int ScanModule(const std::string &hostPath);
    std::string FindLibrary(const std::string &name, bool sixtyFourBitImage);
    const std::vector<std::string> &FilesIn(const std::string &folder);

    std::unique_ptr<CPEModuleNode> m_first;
    int m_moduleCount = 0;
    int m_result = GeneralFailure;
    // The scanned file's folder, and each folder's files, listed once per scan.
    std::string m_scanFolder;
    std::map<std::string, std::vector<std::string>> m_listings;
};
