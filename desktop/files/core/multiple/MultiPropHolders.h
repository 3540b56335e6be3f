#pragma once

#include "desktop/files/core/multiple/CMultiPropBuildConfigs.h"
#include "desktop/files/core/multiple/CMultiPropCheckbox.h"
#include "desktop/files/core/multiple/CMultiPropCombo.h"
#include "desktop/files/core/multiple/CMultiPropInstallOrder.h"
#include "desktop/files/core/multiple/CMultiPropOS.h"
#include "desktop/files/core/multiple/CMultiPropPackages.h"
#include "desktop/files/core/multiple/CMultiPropString.h"
#include "project/files/CSetupFileData.h"
#include "desktop/files/core/properties/EntryChecks.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPreferences;

namespace pm {

// What the selection holds: 0 files only (or nothing), 1 folder references
// only, 2 both. Missing entries are passed over.
int ClassifySelection(const std::vector<CSetupFileData *> &entries);

// The value holders of every field the pages for several entries edit. The
// pages change them; the entries change only when they are applied.
struct MultiPropHolders
{
    // General.
    CMultiPropString m_FileName; // the masks of folder references
    CMultiPropString m_Source;
    CMultiPropString m_Desc;
    CMultiPropString m_RTSource;
    CMultiPropString m_Dest;
    CMultiPropCombo m_Overwrite;
    // Folder references only: subfolders, and the mask rule (0 matching,
    // 1 not matching, 2 each keeps its own; -1 before anything is collected).
    CMultiPropCheckbox m_Recurse;
    int m_nMatchMode = -1;
    // Shortcuts (files only).
    CMultiPropCheckbox m_SCDesk;
    CMultiPropCheckbox m_SCStartup;
    CMultiPropCheckbox m_SCQLaunch;
    CMultiPropCheckbox m_SCStartRoot;
    CMultiPropCheckbox m_SCStartProgs;
    CMultiPropCheckbox m_SCAppFld;
    CMultiPropCheckbox m_SCCust;
    CMultiPropString m_CustSCPath;
    CMultiPropString m_SCWork;
    CMultiPropString m_SCArgs;
    CMultiPropCombo m_IcoShowMd;
    // Advanced.
    CMultiPropCheckbox m_Compress;
    CMultiPropCheckbox m_SupInUse;
    CMultiPropCheckbox m_Protect;
    CMultiPropCheckbox m_Backup;
    CMultiPropCheckbox m_NoCRC;
    CMultiPropCheckbox m_UseOrigAttr;
    CMultiPropCheckbox m_AttrReadOnly;
    CMultiPropCheckbox m_AttrArchive;
    CMultiPropCheckbox m_AttrHidden;
    CMultiPropCheckbox m_AttrSystem;
    CMultiPropCheckbox m_NoRemove;
    CMultiPropCheckbox m_Shared;
    CMultiPropCheckbox m_RegOCX;
    CMultiPropCheckbox m_RegTLB;
    CMultiPropCheckbox m_RegTTF;
    CMultiPropInstallOrder m_InstallOrder;
    // Conditions and packages.
    CMultiPropOS m_OS;
    CMultiPropBuildConfigs m_BuildConfigs;
    CMultiPropString m_RTCond;
    CMultiPropPackages m_Packages;

    // The seven shortcut locations, in the order of the page.
    std::vector<CMultiPropCheckbox *> ShortcutLocations();
};

// What applying the holders asks of the project and of the files on disk.
class MultiPropChecks
{
public:
    virtual ~MultiPropChecks() = default;
    // The host path a path of the project names, its design-time constants
    // expanded; the checks below take what this gives.
    virtual std::string ExpandConstants(std::string_view path) = 0;
    // The description a shortcut takes from the file's version resource.
    virtual std::string VersionDescription(std::string_view path) = 0;
    // The library exports its registration entry (read as data, never loaded).
    virtual bool IsSelfRegistering(std::string_view path) = 0;
    // The font's name, "Unknown" when the file is no TrueType font.
    virtual std::string FontName(std::string_view path) = 0;
};

// The checks over the files on disk, the preferences' ignored libraries and
// the project's way from a stored path to a host path (without one, the path
// is read with either separator).
class DiskMultiPropChecks : public MultiPropChecks
{
public:
    DiskMultiPropChecks(const CPreferences &preferences,
                        std::function<std::string(std::string_view)> expand);
    std::string ExpandConstants(std::string_view path) override;
    std::string VersionDescription(std::string_view path) override;
    bool IsSelfRegistering(std::string_view path) override;
    std::string FontName(std::string_view path) override;

private:
    const CPreferences &m_preferences;
    std::function<std::string(std::string_view)> m_expand;
};

// The files whose registration flags applying turned off.
struct MultiPropLostRegistrations
{
    std::vector<std::string> fonts;
    std::vector<std::string> com;
};

// Collects every selected entry of the kind (folder references or files), in
// list order, into the holders; the others are passed over. Returns how many
// were collected.
int FillHolders(MultiPropHolders &holders, const std::vector<CSetupFileData *> &entries,
                bool folderReferences);

// Applies the holders to every selected entry of the kind, in list order
// (the order renumbering follows), and rechecks the registration flags of the
// files that end up with them set. Returns the entries changed.
std::vector<CSetupFileData *> ApplyHolders(MultiPropHolders &holders,
                                           const std::vector<CSetupFileData *> &entries,
                                           bool folderReferences, MultiPropChecks &checks,
                                           MultiPropLostRegistrations &lost);

// The attribute boxes: with every entry using its original attributes the
// bits stay; otherwise each bit is set, cleared or kept by its box.
void ApplyAttributes(CSetupFileData &entry, const CMultiPropCheckbox &useOriginal,
                     const CMultiPropCheckbox &readOnly, const CMultiPropCheckbox &archive,
                     const CMultiPropCheckbox &hidden, const CMultiPropCheckbox &system);

// The verdict on the values a changed field would get: the first refused one,
// or a pass (also when the field keeps each entry's own value).
EntryCheck CheckModifiedValues(const CMultiPropString &holder,
                               const std::function<EntryCheck(std::string_view)> &check);

// A file's full path from its folder and name, with the folder's own separator.
std::string JoinSourcePath(std::string_view folder, std::string_view name);

// The path two files would share if the selected files moved to `folder`
// (with their names as the name holder changes them), among themselves or
// with another file of `list`; "" when every path stays distinct. Paths
// compare with the constants expanded and without regard to case.
std::string FindDuplicatePath(std::string_view folder, const CMultiPropString &names,
                              const std::vector<CSetupFileData *> &selected,
                              const CSetupFileDataList &list,
                              const std::function<std::string(std::string_view)> &expand);

} // namespace pm
