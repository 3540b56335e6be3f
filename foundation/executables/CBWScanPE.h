#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>
#include <vector>

// Turns a dependency walk into the list of files a setup must carry: every
// module found, less the libraries of the negative list (Windows' own, which
// every system has).
class CBWScanPE
{
public:
    CBWScanPE() = default;
    virtual ~CBWScanPE() = default;

    // The caller's list that receives the full paths; set before a scan.
    void SetOutputList(std::vector<std::string> *list) { m_outputList = list; }
    // The INI file whose section "PMR60NegativeList" names the libraries to leave out.
    void SetNegativeListFile(const pm::HostPath &path) { m_negativeListFile = path; }
    void SetUseNegativeList(bool use) { m_useNegativeList = use; }
    const std::vector<std::string> &GetNegativeList() const { return m_negativeList; }

    // Loads the negative list, empties the output list and fills it with the
    // modules the walk finds, the scanned file itself last. Returns 1.
    int ScanFile(const pm::HostPath &path);
    void LoadNegativeList();
    // The section's lines as alternating keys and values, split at the first
    // "=" (every "=" is dropped). 0 when the path or section is empty, the file
    // cannot be read or there is no list; 1 otherwise, also for a missing section.
    static int ReadIniSection(std::vector<std::string> *list, const pm::HostPath &iniPath,
                              std::string_view section);
    bool IsExcluded(std::string_view path) const;
    // 1 when the walk succeeded; 0 after its error was shown.
    int CollectDependencies(const pm::HostPath &path);

private:
    std::vector<std::string> *m_outputList = nullptr;
    pm::HostPath m_negativeListFile;
    bool m_useNegativeList = true;
    std::vector<std::string> m_negativeList;
};
