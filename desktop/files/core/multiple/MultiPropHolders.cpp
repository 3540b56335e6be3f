/*
 * Moves field values between a selection of entries and one set of holders: FillHolders collects
 * them, and after the holders are edited ApplyHolders writes them back. Both take one kind of
 * entry per call, files or folder references, and pass over the rest. Applying runs the general
 * fields first, because the shortcut and registration steps read the full path those fields may
 * have changed. The checks that need the disk go through MultiPropChecks, and the path helpers at
 * the end test a planned change without touching an entry.
 */
#include "desktop/files/core/multiple/MultiPropHolders.h"

#include "foundation/executables/SelfRegisteringFile.h"
#include "foundation/fonts/FontFileName.h"
#include "foundation/text/CaseFold.h"
#include "project/preferences/CPreferences.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/files/core/properties/EntryChecks.h"

#include <unordered_set>

namespace pm {

namespace {

int bitState(std::uint32_t bits, std::uint32_t bit)
{
    return (bits & bit) ? 1 : 0;
}

// The preferences' ignored libraries for the registration test; the paths
// given are host paths already.
class IgnoredLibraries final : public SelfRegistrationSettings
{
public:
    // Keeps a reference, so the preferences must outlive this object.
    explicit IgnoredLibraries(const CPreferences &preferences) : m_preferences(preferences) {}
    pm::HostPath expandDesignTimeConstants(std::string_view path) override
    {
        return pm::HostPath::fromNative(path);
    }
    std::vector<std::string> ignoredLibraries() override { return m_preferences.m_IgnoreDLLs; }

private:
    const CPreferences &m_preferences;
};

void fillGeneral(MultiPropHolders &h, const CSetupFileData &e)
{
    h.m_FileName.AddValue(e.m_FileName);
    if (e.m_FldRef) {
        h.m_Recurse.AddValue(e.m_Recurse ? 1 : 0);
        // The first folder reference sets the rule and a differing one turns it into 2. From then
        // on entries with 0 or 1 always differ from it, so it stays 2: rules 0, 0, 1 end as 2.
        if (h.m_nMatchMode == -1)
            h.m_nMatchMode = e.m_MatchMode;
        else if (h.m_nMatchMode != e.m_MatchMode)
            h.m_nMatchMode = 2;
    }
    h.m_Source.AddValue(e.m_Source);
    h.m_Desc.AddValue(e.m_Desc);
    h.m_RTSource.AddValue(e.m_RTSource);
    h.m_Dest.AddValue(e.m_Dest);
    h.m_Overwrite.AddValue(e.m_Overwrite);
}

void fillShortcuts(MultiPropHolders &h, const CSetupFileData &e)
{
    h.m_SCDesk.AddValue(e.m_SCDesk ? 1 : 0);
    h.m_SCStartup.AddValue(e.m_SCStartup ? 1 : 0);
    h.m_SCQLaunch.AddValue(e.m_SCQLaunch ? 1 : 0);
    h.m_SCStartRoot.AddValue(e.m_SCStartRoot ? 1 : 0);
    h.m_SCStartProgs.AddValue(e.m_SCStartProgs ? 1 : 0);
    h.m_SCAppFld.AddValue(e.m_SCAppFld ? 1 : 0);
    h.m_SCCust.AddValue(e.m_SCCust ? 1 : 0);
    h.m_CustSCPath.AddValue(e.m_CustSCPath);
    h.m_SCWork.AddValue(e.m_SCWork);
    h.m_SCArgs.AddValue(e.m_SCArgs);
    h.m_IcoShowMd.AddValue(e.m_IcoShowMd);
}

void fillAdvanced(MultiPropHolders &h, const CSetupFileData &e)
{
    h.m_Compress.AddValue(e.m_Compress ? 1 : 0);
    h.m_SupInUse.AddValue(e.m_SupInUse ? 1 : 0);
    h.m_Protect.AddValue(e.m_Protect ? 1 : 0);
    h.m_Backup.AddValue(e.m_Backup ? 1 : 0);
    h.m_NoCRC.AddValue(e.m_NoCRC ? 1 : 0);
    h.m_UseOrigAttr.AddValue(e.m_UseOrigAttr ? 1 : 0);
    // The four boxes share the one m_Attr word, each collecting its own bit as 1 or 0. They are
    // collected even from entries that use their original attributes.
    h.m_AttrReadOnly.AddValue(bitState(e.m_Attr, CSetupFileData::AttrReadOnly));
    h.m_AttrArchive.AddValue(bitState(e.m_Attr, CSetupFileData::AttrArchive));
    h.m_AttrHidden.AddValue(bitState(e.m_Attr, CSetupFileData::AttrHidden));
    h.m_AttrSystem.AddValue(bitState(e.m_Attr, CSetupFileData::AttrSystem));
    h.m_NoRemove.AddValue(e.m_NoRemove ? 1 : 0);
    h.m_Shared.AddValue(e.m_Shared ? 1 : 0);
    h.m_RegOCX.AddValue(e.m_RegOCX ? 1 : 0);
    h.m_RegTLB.AddValue(e.m_RegTLB ? 1 : 0);
    h.m_RegTTF.AddValue(e.m_RegTTF ? 1 : 0);
    h.m_InstallOrder.AddValue(e.m_InstallOrder);
}

void applyGeneral(MultiPropHolders &h, CSetupFileData &e)
{
    h.m_FileName.ModifyValue(e.m_FileName);
    if (e.m_FldRef) {
        h.m_Recurse.ApplyTo(e.m_Recurse);
        // The values -1 (nothing collected) and 2 (mixed) match neither case, so each entry then
        // keeps its own rule.
        if (h.m_nMatchMode == 0 || h.m_nMatchMode == 1)
            e.m_MatchMode = static_cast<std::uint8_t>(h.m_nMatchMode);
    }
    h.m_Source.ModifyValue(e.m_Source);
    // The full path follows a new folder or name; an entry whose folder and
    // name stay keeps its path as it is.
    if (h.m_Source.m_nMode != CMultiPropString::Keep
        || h.m_FileName.m_nMode != CMultiPropString::Keep)
        e.m_FullName = JoinSourcePath(e.m_Source, e.m_FileName);
    h.m_Desc.ModifyValue(e.m_Desc);
    h.m_RTSource.ModifyValue(e.m_RTSource);
    h.m_Dest.ModifyValue(e.m_Dest);
    h.m_Overwrite.ApplyTo(e.m_Overwrite);
}

void applyShortcuts(MultiPropHolders &h, CSetupFileData &e, MultiPropChecks &checks)
{
    h.m_SCDesk.ApplyTo(e.m_SCDesk);
    h.m_SCStartup.ApplyTo(e.m_SCStartup);
    h.m_SCQLaunch.ApplyTo(e.m_SCQLaunch);
    h.m_SCStartRoot.ApplyTo(e.m_SCStartRoot);
    h.m_SCStartProgs.ApplyTo(e.m_SCStartProgs);
    h.m_SCAppFld.ApplyTo(e.m_SCAppFld);
    h.m_SCCust.ApplyTo(e.m_SCCust);
    h.m_CustSCPath.ModifyValue(e.m_CustSCPath);
    // Asked after the boxes above are applied, so the entry already has its new flags, and
    // m_FullName already follows a changed folder or name. A description that is already there is
    // never overwritten.
    if (e.HasShortcuts() && e.m_SCDesc.empty())
        e.m_SCDesc = checks.VersionDescription(checks.ExpandConstants(e.m_FullName));
    h.m_SCWork.ModifyValue(e.m_SCWork);
    h.m_SCArgs.ModifyValue(e.m_SCArgs);
    h.m_IcoShowMd.ApplyTo(e.m_IcoShowMd);
}

void applyAdvanced(MultiPropHolders &h, CSetupFileData &e, MultiPropChecks &checks,
                   MultiPropLostRegistrations &lost)
{
    const bool file = e.m_FldRef == 0;
    h.m_Compress.ApplyTo(e.m_Compress);
    h.m_SupInUse.ApplyTo(e.m_SupInUse);
    h.m_Protect.ApplyTo(e.m_Protect);
    h.m_Backup.ApplyTo(e.m_Backup);
    h.m_NoCRC.ApplyTo(e.m_NoCRC);
    h.m_UseOrigAttr.ApplyTo(e.m_UseOrigAttr);
    // Gets the holder of the option, not the entry's own flag, so the decision is the same for
    // every entry of the selection.
    ApplyAttributes(e, h.m_UseOrigAttr, h.m_AttrReadOnly, h.m_AttrArchive, h.m_AttrHidden,
                    h.m_AttrSystem);
    h.m_NoRemove.ApplyTo(e.m_NoRemove);
    h.m_Shared.ApplyTo(e.m_Shared);
    h.m_RegOCX.ApplyTo(e.m_RegOCX);
    // Tested after ApplyTo, so a flag that was set before and is merely kept is checked again too,
    // against the path the entry has now. The order of the conditions spares folder references and
    // entries without the flag the look at the file.
    if (file && e.m_RegOCX && !checks.IsSelfRegistering(checks.ExpandConstants(e.m_FullName))) {
        e.m_RegOCX = 0;
        lost.com.push_back(e.m_FullName);
    }
    h.m_RegTLB.ApplyTo(e.m_RegTLB);
    h.m_RegTTF.ApplyTo(e.m_RegTTF);
    // The same recheck for fonts: "Unknown" is how FontName reports that the file has no usable
    // name, and the flag is then cleared and the path noted for the caller.
    if (file && e.m_RegTTF
        && checks.FontName(checks.ExpandConstants(e.m_FullName)) == "Unknown") {
        e.m_RegTTF = 0;
        lost.fonts.push_back(e.m_FullName);
    }
    h.m_InstallOrder.ModifyValue(e.m_InstallOrder);
}

} // namespace

int ClassifySelection(const std::vector<CSetupFileData *> &entries)
{
    int files = 0;
    int references = 0;
    for (const CSetupFileData *entry : entries) {
        if (!entry)
            continue;
        (entry->m_FldRef ? references : files)++;
        // Only whether each count is zero matters, so the walk can end once both kinds have been
        // met.
        if (files && references)
            return 2;
    }
    return references ? 1 : 0;
}

std::vector<CMultiPropCheckbox *> MultiPropHolders::ShortcutLocations()
{
    // The pointers lead into this object: they are valid only while it lives, and a copy of the
    // holders needs its own call.
    return {&m_SCDesk,      &m_SCStartup,    &m_SCQLaunch, &m_SCStartRoot,
            &m_SCStartProgs, &m_SCAppFld, &m_SCCust};
}

DiskMultiPropChecks::DiskMultiPropChecks(const CPreferences &preferences,
                                         std::function<std::string(std::string_view)> expand)
    : m_preferences(preferences), m_expand(std::move(expand))
{
}

std::string DiskMultiPropChecks::ExpandConstants(std::string_view path)
{
    // Calling an empty std::function would throw, so without an expander the stored text is
    // converted directly.
    return m_expand ? m_expand(path) : pm::HostPath::fromStoredText(path).native();
}

std::string DiskMultiPropChecks::VersionDescription(std::string_view path)
{
    return GetFileDescriptionFromVersionInfo(pm::HostPath::fromNative(path));
}

bool DiskMultiPropChecks::IsSelfRegistering(std::string_view path)
{
    // Declared before the scope that refers to it: locals are destroyed in reverse order, so the
    // override ends while the settings object still exists.
    IgnoredLibraries libraries(m_preferences);
    const ScopedOverride<SelfRegistrationSettings> scope(libraries);
    unsigned error = 0;
    return IsSelfRegisteringFile(path, error);
}

std::string DiskMultiPropChecks::FontName(std::string_view path)
{
    return GetFontNameFromFile(path);
}

int FillHolders(MultiPropHolders &holders, const std::vector<CSetupFileData *> &entries,
                bool folderReferences)
{
    int count = 0;
    for (const CSetupFileData *entry : entries) {
        // Comparing with != 0 turns m_FldRef into a bool that can be matched with the wanted kind.
        // For 3 files, 2 folder references and a null, asking for folder references collects 2.
        // The holders are not emptied first, so a second call adds to what they have.
        if (!entry || (entry->m_FldRef != 0) != folderReferences)
            continue;
        fillGeneral(holders, *entry);
        if (!folderReferences)
            fillShortcuts(holders, *entry);
        fillAdvanced(holders, *entry);
        holders.m_OS.AddCondition(entry->m_OS);
        holders.m_BuildConfigs.AddValues(entry->m_BuildConfigs);
        holders.m_RTCond.AddValue(entry->m_RTCond);
        holders.m_Packages.AddValues(entry->m_Packages);
        ++count;
    }
    return count;
}

std::vector<CSetupFileData *> ApplyHolders(MultiPropHolders &holders,
                                           const std::vector<CSetupFileData *> &entries,
                                           bool folderReferences, MultiPropChecks &checks,
                                           MultiPropLostRegistrations &lost)
{
    std::vector<CSetupFileData *> changed;
    for (CSetupFileData *entry : entries) {
        if (!entry || (entry->m_FldRef != 0) != folderReferences)
            continue;
        // Must come before the next two steps, which hand m_FullName to the checks; run later,
        // they would examine the file at the old path.
        applyGeneral(holders, *entry);
        if (!folderReferences)
            applyShortcuts(holders, *entry, checks);
        applyAdvanced(holders, *entry, checks, lost);
        holders.m_OS.ApplyTo(entry->m_OS);
        holders.m_BuildConfigs.ApplyTo(entry->m_BuildConfigs);
        holders.m_RTCond.ModifyValue(entry->m_RTCond);
        holders.m_Packages.ApplyTo(entry->m_Packages);
        // Every entry of the kind is listed, even when all holders keep its values, so the result
        // tells which entries were handled rather than which ones differ.
        changed.push_back(entry);
    }
    return changed;
}

void ApplyAttributes(CSetupFileData &entry, const CMultiPropCheckbox &useOriginal,
                     const CMultiPropCheckbox &readOnly, const CMultiPropCheckbox &archive,
                     const CMultiPropCheckbox &hidden, const CMultiPropCheckbox &system)
{
    // Files that install with their own attributes keep the bits they have,
    // ready for when the author turns the option off again.
    if (useOriginal.m_nState != CMultiPropCheckbox::Off
        && useOriginal.m_nState != CMultiPropCheckbox::Mixed)
        return;
    // Reached for Off and for Mixed. With Mixed, the boxes also act on entries whose own
    // m_UseOrigAttr is set, since that flag is not looked at here.
    readOnly.ApplyToBit(entry.m_Attr, CSetupFileData::AttrReadOnly);
    archive.ApplyToBit(entry.m_Attr, CSetupFileData::AttrArchive);
    hidden.ApplyToBit(entry.m_Attr, CSetupFileData::AttrHidden);
    system.ApplyToBit(entry.m_Attr, CSetupFileData::AttrSystem);
}

std::string JoinSourcePath(std::string_view folder, std::string_view name)
{
    // The slash is chosen only when the folder has a slash and no backslash: "/home/a" with
    // "b.txt" gives "/home/a/b.txt", while "C:\data", "C:/x\y" and a bare "data" take a backslash.
    const bool host = folder.find('/') != std::string_view::npos
                      && folder.find('\\') == std::string_view::npos;
    const char separator = host ? '/' : '\\';
    std::string path = RemoveTrailingBackslashes(folder);
    // The empty test comes first because back() on an empty string is undefined. The second test
    // avoids a doubled separator when the folder still ends in one.
    if (path.empty() || path.back() != separator)
        path += separator;
    return path + std::string(name);
}

EntryCheck CheckModifiedValues(const CMultiPropString &holder,
                               const std::function<EntryCheck(std::string_view)> &check)
{
    if (holder.m_nMode == CMultiPropString::Keep)
        return {};
    // Runs over the distinct values, so a value shared by many entries is checked once. With
    // nothing collected the loop does not run and the result is a pass.
    for (const std::string &value : holder.m_Originals) {
        EntryCheck verdict = check(holder.GetModifiedValue(value));
        if (!verdict)
            return verdict;
    }
    return {};
}

std::string FindDuplicatePath(std::string_view folder, const CMultiPropString &names,
                              const std::vector<CSetupFileData *> &selected,
                              const CSetupFileDataList &list,
                              const std::function<std::string(std::string_view)> &expand)
{
    // Expanding comes before lower-casing, so the expander sees constants as they were written,
    // and two spellings of one path meet in the same key. The expander is called without a test,
    // so it must not be empty.
    auto key = [&](const std::string &path) { return toLowerCase(expand(path)); };
    // Each entry of the list is asked whether it is selected once: a look-up,
    // not a walk of the selection.
    const std::unordered_set<const CSetupFileData *> chosen(selected.begin(), selected.end());
    // Holds the present paths of the files that stay behind. Selected files are left out, so one
    // that keeps its place does not clash with itself.
    std::unordered_set<std::string> others;
    for (const auto &entry : list) {
        if (entry->m_FldRef)
            continue;
        if (chosen.count(entry.get()) == 0)
            others.insert(key(entry->m_FullName));
    }
    std::unordered_set<std::string> moved;
    for (const CSetupFileData *entry : selected) {
        if (!entry || entry->m_FldRef)
            continue;
        const std::string path = JoinSourcePath(folder, names.GetModifiedValue(entry->m_FileName));
        const std::string k = key(path);
        // The insert fails when an earlier selected file already took the key: "a.txt" and "A.TXT"
        // from two folders, both moved to "C:\z", clash at the second, and "C:\z\A.TXT" is
        // returned. The caller gets the path with its constants unexpanded, not the key.
        if (others.count(k) || !moved.insert(k).second)
            return path;
    }
    return {};
}

} // namespace pm
