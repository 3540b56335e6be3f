#pragma once

#include "platform/Paths.h"

#include "project/files/CSetupFileData.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the missing-files dialog does without a window. A scan that added
// files whose sources are not on this machine hands over those entries; the
// author locates one of them, and every entry whose file lies in that folder
// is repaired and leaves the list. When the dialog closes, the entries still
// listed leave the project only when the author confirms it: the caller asks
// and passes the answer to Close.
class MissingFilesRepair
{
public:
    // Re-reads an entry's file information after its source moved (the
    // document's ReadFileVersionInfo); false when that failed.
    using ReadFileInfo = std::function<bool(CSetupFileData &)>;

    static constexpr const char *kLocateTitle = "Locate File";
    static constexpr const char *kNotUpdated = "Could not update file vitals";
    static constexpr const char *kRemoveCaption = "Missing Files";

    // `missing` belongs to the caller; entries are taken off it, never deleted.
    MissingFilesRepair(std::vector<CSetupFileData *> &missing, ReadFileInfo readFileInfo);

    // The lines of the list: every entry's file name, sorted without regard
    // to letter case.
    std::vector<std::string> ListedNames() const;
    bool Done() const { return m_missing.empty(); }

    // The locate dialog starts in the user's home folder, with the selected
    // name preset and as its only filter ("name|name||").
    static std::string StartFolder();
    static std::string LocateFilter(std::string_view fileName);

    // Repairs every entry whose file exists in `folder` (its name, or failing
    // that one that differs only in letter case): its source becomes
    // that folder, its file information is read again, and it leaves the
    // list. Gives the number repaired; `notUpdated` receives the file names
    // whose information could not be read again (they count as found).
    int RepairFrom(const HostPath &folder, std::vector<std::string> *notUpdated = nullptr);
    // The same with the folder of a chosen file.
    int RepairFromChosenFile(const HostPath &path,
                             std::vector<std::string> *notUpdated = nullptr);

    // The question asked before the dialog closes with entries still listed.
    std::string RemoveQuestion() const;
    // Ends the repair with the author's answer: confirmed, the list keeps the
    // entries still missing, which the caller removes from the project;
    // declined, the list is emptied and they stay in the project.
    void Close(bool removeConfirmed);

private:
    std::vector<CSetupFileData *> &m_missing;
    ReadFileInfo m_readFileInfo;
};

} // namespace pm
