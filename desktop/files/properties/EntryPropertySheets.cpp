/*
 * Moves the values of one setup entry into the pages of a Properties sheet and back again. Each
 * constructor creates its pages, copies the entry into their public members and adds them to the
 * sheet; WriteBack later copies those members into an entry. The file sheet and the folder
 * reference sheet share the helpers for the Advanced flags and for the Conditions, Packages and
 * Notes pages. The sheets keep no reference to the entry, so edits stay in the pages until
 * WriteBack is called. A field added to a page needs a line in both directions, or it is either
 * not shown or not saved.
 */
#include "desktop/files/properties/EntryPropertySheets.h"

#include "document/CDesignDoc.h"
#include "project/files/CSetupFileData.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/properties/CFilePropAdvanced.h"
#include "desktop/files/properties/CFilePropConditions.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/files/properties/CFilePropNotes.h"
#include "desktop/files/properties/CFilePropPackages.h"
#include "desktop/files/properties/CFilePropShortcut.h"
#include "desktop/files/properties/CFolderPropInfo.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

namespace {

using Flag = CEntryAdvancedPage::Flag;

// The entry's flags in the order of the Advanced page's boxes (the four
// attribute bits come from Attr).
struct FlagMember
{
    Flag flag;
    // A pointer to member, so that one loop can reach a different field of whichever entry it is
    // given.
    std::uint8_t CSetupFileData::*member;
};

// Both fillAdvanced and writeAdvanced walk this table, so a flag listed here is loaded and saved
// alike. A flag left out would not be carried in either direction.
constexpr FlagMember kFlagMembers[] = {
    {Flag::Compress, &CSetupFileData::m_Compress},
    {Flag::SupInUse, &CSetupFileData::m_SupInUse},
    {Flag::Protect, &CSetupFileData::m_Protect},
    {Flag::Backup, &CSetupFileData::m_Backup},
    {Flag::NoCRC, &CSetupFileData::m_NoCRC},
    {Flag::UseOrigAttr, &CSetupFileData::m_UseOrigAttr},
    {Flag::NoRemove, &CSetupFileData::m_NoRemove},
    {Flag::Shared, &CSetupFileData::m_Shared},
    {Flag::RegOCX, &CSetupFileData::m_RegOCX},
    {Flag::RegTLB, &CSetupFileData::m_RegTLB},
    {Flag::RegTTF, &CSetupFileData::m_RegTTF},
};

// Takes the base page type so that the file sheet and the folder reference sheet can both use it.
// Any non-zero flag byte counts as ticked.
void fillAdvanced(CEntryAdvancedPage &page, const CSetupFileData &entry, bool external)
{
    for (const FlagMember &f : kFlagMembers)
        page.m_bFlags[f.flag] = entry.*f.member != 0;
    page.SetAttributeBits(entry.m_Attr);
    page.m_nInstallOrder = entry.m_InstallOrder;
    page.m_bExternal = external;
}

// The reverse of fillAdvanced. Flags come back as exactly 0 or 1, so a stored 5 is written as 1.
// The external state is not written, since it is an input to the page and not a value of the
// entry.
void writeAdvanced(const CEntryAdvancedPage &page, CSetupFileData &entry)
{
    for (const FlagMember &f : kFlagMembers)
        entry.*f.member = page.m_bFlags[f.flag] ? 1 : 0;
    entry.m_Attr = page.AttributeBits();
    entry.m_InstallOrder = page.m_nInstallOrder;
}

// Conditions, Packages and Notes, as every entry sheet has them.
void addCommonPages(CBWResizePropSheet &sheet, const CSetupFileData &entry, CDesignView *view,
                    bool folderReference, CFilePropConditions *&conditions,
                    CFilePropPackages *&packages, CFilePropNotes *&notes)
{
    // The sheet is the parent of the three pages, and the reference parameters hand the pointers
    // back for WriteBack to read. Each page has its values before AddPage receives it.
    CDesignDoc *doc = view ? view->GetDocument() : nullptr;
    conditions = new CFilePropConditions(&sheet);
    conditions->m_bFolderReference = folderReference;
    // This points into the open document and is not a copy, so the document must outlive the page.
    // It is null when there is no view or no document; the package list below follows the same
    // rule.
    conditions->m_pConfigManager = doc ? &doc->m_Content.m_BuildConfigs : nullptr;
    conditions->m_BuildConfigs = entry.m_BuildConfigs;
    conditions->m_OSCondition = entry.m_OS;
    conditions->m_strScriptCondition = entry.m_RTCond;
    // The help key is asked of the page itself, after m_bFolderReference has been set. The Notes
    // page differs: its key is chosen here from the same flag.
    sheet.AddPage(conditions, QStringLiteral("Conditions"), conditions->HelpKey());

    packages = new CFilePropPackages(&sheet);
    packages->m_bFolderReference = folderReference;
    packages->m_pPackages = doc ? &doc->m_Content.m_Packages : nullptr;
    packages->m_Memberships = entry.m_Packages;
    sheet.AddPage(packages, QStringLiteral("Packages"), packages->HelpKey());

    notes = new CFilePropNotes(&sheet);
    notes->m_bFolderReference = folderReference;
    notes->m_strNotes = entry.m_Notes;
    sheet.AddPage(notes, QStringLiteral("Notes"),
                  folderReference ? "FOLDER_REF_PROP_NOTES" : "FILE_PROP_NOTES");
}

// Reads the pages' members and not their widgets, so the pages must have taken their fields before
// this is called.
void writeCommonPages(const CFilePropConditions &conditions, const CFilePropPackages &packages,
                      const CFilePropNotes &notes, CSetupFileData &entry)
{
    entry.m_BuildConfigs = conditions.m_BuildConfigs;
    entry.m_OS = conditions.m_OSCondition;
    entry.m_RTCond = conditions.m_strScriptCondition;
    entry.m_Packages = packages.m_Memberships;
    entry.m_Notes = notes.m_strNotes;
}

} // namespace

// Fills the pages from the entry, which is only read here and need not outlive the constructor.
CFilePropertiesSheet::CFilePropertiesSheet(const CSetupFileData &entry, CDesignView *view,
                                           bool external, QWidget *parent)
    : CBWResizePropSheet(QStringLiteral("Properties"), parent)
{
    setObjectName(QStringLiteral("FileProperties"));
    setWindowTitle(QStringLiteral("%1 Properties").arg(pm::toQString(entry.m_FileName)));
    SetPlacementName("Properties");

    m_pInfo = new CFilePropInfo(this);
    m_pInfo->m_pView = view;
    m_pInfo->m_bExternal = external;
    m_pInfo->m_strFileName = entry.m_FileName;
    m_pInfo->m_strLocalFolder = entry.m_Source;
    // Starts equal to m_strLocalFolder, but WriteBack saves only the other one, so this copy does
    // not reach the entry.
    m_pInfo->m_strInitialLocalFolder = entry.m_Source;
    m_pInfo->m_strDescription = entry.m_Desc;
    m_pInfo->m_strRuntimeFolder = entry.m_RTSource;
    m_pInfo->m_strDestination = entry.m_Dest;
    m_pInfo->m_nOverwrite = entry.m_Overwrite;
    AddPage(m_pInfo, QStringLiteral("General"), "FILE_PROP_GENERAL");

    m_pShortcut = new CFilePropShortcut(this);
    // The rows must follow the Location enum, from Desktop at 0 to Custom at 6, because the loop
    // uses one index for both. A new location needs a row here and in WriteBack, or the loop would
    // run past the end of the table.
    const std::uint8_t CSetupFileData::*locations[] = {
        &CSetupFileData::m_SCDesk,      &CSetupFileData::m_SCStartup,
        &CSetupFileData::m_SCQLaunch,   &CSetupFileData::m_SCStartRoot,
        &CSetupFileData::m_SCStartProgs, &CSetupFileData::m_SCAppFld,
        &CSetupFileData::m_SCCust};
    for (int i = 0; i < CFilePropShortcut::LocationCount; ++i)
        m_pShortcut->m_bLocations[i] = entry.*locations[i] != 0;
    m_pShortcut->m_strCustomPath = entry.m_CustSCPath;
    // A stored description wins. When it is empty, one is proposed from the file's version
    // information, with the path resolved by the document if there is one and otherwise taken from
    // the stored text. WriteBack does not tell a proposal from a typed description, so a proposal
    // still on the page is saved with the entry.
    if (!entry.m_SCDesc.empty())
        m_pShortcut->m_strDescription = entry.m_SCDesc;
    else if (CDesignDoc *doc = view ? view->GetDocument() : nullptr)
        m_pShortcut->m_strDescription =
            GetFileDescriptionFromVersionInfo(doc->HostPathOf(entry.m_FullName));
    else
        m_pShortcut->m_strDescription =
            GetFileDescriptionFromVersionInfo(pm::HostPath::fromStoredText(entry.m_FullName));
    m_pShortcut->m_strComment = entry.m_SCComment;
    m_pShortcut->m_strStartIn = entry.m_SCWork;
    m_pShortcut->m_nRunMode = entry.m_IcoShowMd;
    m_pShortcut->m_strArguments = entry.m_SCArgs;
    m_pShortcut->m_wHotKey = entry.m_IcoHK;
    // Any non-zero value selects the custom icon style, so the page sees only its two documented
    // values, 0 and 1.
    m_pShortcut->m_nIconStyle = entry.m_UseExtIco ? 1 : 0;
    m_pShortcut->m_strIconFile = entry.m_IcoFN;
    m_pShortcut->m_nIconIndex = entry.m_IcoIdx;
    AddPage(m_pShortcut, QStringLiteral("Shortcut"), "FILE_PROP_SHORTCUTS");

    m_pAdvanced = new CFilePropAdvanced(this);
    fillAdvanced(*m_pAdvanced, entry, external);
    m_pAdvanced->m_strFontName = entry.m_TTFName;
    m_pAdvanced->m_strFullName = entry.m_FullName;
    m_pAdvanced->m_pView = view;
    AddPage(m_pAdvanced, QStringLiteral("Advanced"), "FILE_PROP_ADVANCED");

    // The false marks a file and not a folder reference, which also selects the file help key for
    // Notes.
    addCommonPages(*this, entry, view, false, m_pConditions, m_pPackages, m_pNotes);
}

// Copies the page members into the given entry without checking them, so call it once the pages
// have accepted their fields. The entry need not be the object the sheet was built from.
void CFilePropertiesSheet::WriteBack(CSetupFileData &entry) const
{
    entry.m_FileName = m_pInfo->m_strFileName;
    entry.m_Source = m_pInfo->m_strLocalFolder;
    entry.m_Desc = m_pInfo->m_strDescription;
    // For an entry that is not external, the run-time folder already stored stays unchanged.
    if (m_pInfo->m_bExternal)
        entry.m_RTSource = m_pInfo->m_strRuntimeFolder;
    entry.m_Dest = m_pInfo->m_strDestination;
    entry.m_Overwrite = static_cast<std::uint8_t>(m_pInfo->m_nOverwrite);

    // The constructor's table again, in the same order. It is repeated because that one holds
    // pointers to const members, through which nothing can be written.
    std::uint8_t CSetupFileData::*locations[] = {
        &CSetupFileData::m_SCDesk,      &CSetupFileData::m_SCStartup,
        &CSetupFileData::m_SCQLaunch,   &CSetupFileData::m_SCStartRoot,
        &CSetupFileData::m_SCStartProgs, &CSetupFileData::m_SCAppFld,
        &CSetupFileData::m_SCCust};
    for (int i = 0; i < CFilePropShortcut::LocationCount; ++i)
        entry.*locations[i] = m_pShortcut->m_bLocations[i] ? 1 : 0;
    entry.m_CustSCPath = m_pShortcut->m_strCustomPath;
    entry.m_SCDesc = m_pShortcut->m_strDescription;
    entry.m_SCComment = m_pShortcut->m_strComment;
    entry.m_SCWork = m_pShortcut->m_strStartIn;
    entry.m_IcoShowMd = static_cast<std::uint8_t>(m_pShortcut->m_nRunMode);
    entry.m_SCArgs = m_pShortcut->m_strArguments;
    entry.m_IcoHK = m_pShortcut->m_wHotKey;
    entry.m_UseExtIco = static_cast<std::uint8_t>(m_pShortcut->m_nIconStyle);
    entry.m_IcoFN = m_pShortcut->m_strIconFile;
    entry.m_IcoIdx = m_pShortcut->m_nIconIndex;

    writeAdvanced(*m_pAdvanced, entry);
    entry.m_TTFName = m_pAdvanced->m_strFontName;
    writeCommonPages(*m_pConditions, *m_pPackages, *m_pNotes, entry);
    // Must come after m_Source and m_FileName have their new values. Folder "C:/App" and name
    // "tool.exe" give "C:/App/tool.exe".
    entry.m_FullName = entry.m_Source + "/" + entry.m_FileName;
}

// A folder reference uses the same entry type as a file, with some fields read differently, and
// has no Shortcut page.
CFolderReferencePropertiesSheet::CFolderReferencePropertiesSheet(const CSetupFileData &entry,
                                                                 CDesignView *view,
                                                                 bool external, QWidget *parent)
    : CBWResizePropSheet(QStringLiteral("Folder Reference Properties"), parent)
{
    setObjectName(QStringLiteral("FolderReferenceProperties"));
    SetPlacementName("Folder Reference Properties");
    m_pInfo = new CFolderPropInfo(this);
    m_pInfo->m_pView = view;
    m_pInfo->m_bExternal = external;
    m_pInfo->m_strLocalFolder = entry.m_Source;
    m_pInfo->m_bRecurse = entry.m_Recurse != 0;
    // Any non-zero mode becomes 1, so the page opens with one of its two radio buttons ticked and
    // not in its -1 state.
    m_pInfo->m_nMatchMode = entry.m_MatchMode != 0 ? 1 : 0;
    // For a folder reference the entry's file name field holds the masks.
    m_pInfo->m_strMask = entry.m_FileName;
    m_pInfo->m_strDescription = entry.m_Desc;
    m_pInfo->m_strRuntimeFolder = entry.m_RTSource;
    m_pInfo->m_strDestination = entry.m_Dest;
    m_pInfo->m_nOverwrite = entry.m_Overwrite;
    AddPage(m_pInfo, QStringLiteral("General"), "FOLDER_REF_PROP_GENERAL");

    m_pAdvanced = new CFolderPropAdvanced(this);
    fillAdvanced(*m_pAdvanced, entry, external);
    AddPage(m_pAdvanced, QStringLiteral("Advanced"), "FOLDER_REF_PROP_ADVANCED");

    addCommonPages(*this, entry, view, true, m_pConditions, m_pPackages, m_pNotes);
}

// Follows the same rules as the file sheet's WriteBack: the page members must be accepted first,
// and the run-time folder is written only for an external entry.
void CFolderReferencePropertiesSheet::WriteBack(CSetupFileData &entry) const
{
    entry.m_Source = m_pInfo->m_strLocalFolder;
    entry.m_Recurse = m_pInfo->m_bRecurse ? 1 : 0;
    // Only 1 is stored as exclude. Both 0 and the page's -1 for no choice are stored as 0.
    entry.m_MatchMode = m_pInfo->m_nMatchMode == 1 ? 1 : 0;
    entry.m_FileName = m_pInfo->m_strMask;
    entry.m_Desc = m_pInfo->m_strDescription;
    if (m_pInfo->m_bExternal)
        entry.m_RTSource = m_pInfo->m_strRuntimeFolder;
    entry.m_Dest = m_pInfo->m_strDestination;
    entry.m_Overwrite = static_cast<std::uint8_t>(m_pInfo->m_nOverwrite);
    writeAdvanced(*m_pAdvanced, entry);
    writeCommonPages(*m_pConditions, *m_pPackages, *m_pNotes, entry);
    entry.m_FullName = entry.m_Source + "/" + entry.m_FileName;
}
