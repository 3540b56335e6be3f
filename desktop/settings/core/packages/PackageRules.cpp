/*
 * Supports the packages page with unique IDs, clipboard XML, deep copies, display texts and undo
 * history. Copies and history snapshots both go through the archive serialization, while the
 * clipboard uses the XML form. PackagePageHistory keeps the present state as the last entry of
 * m_undo, so a checkpoint belongs after a change, and one more is needed for the starting state.
 * Undo and Redo move snapshots between the two queues and then load whatever is last in m_undo.
 */
#include "desktop/settings/core/packages/PackageRules.h"

#include "foundation/text/CBWUniqueNameGenerator.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

std::vector<std::string> PackageIds(const CPMRPackageList &packages)
{
    std::vector<std::string> ids;
    ids.reserve(packages.size());
    for (const auto &package : packages)
        ids.push_back(package->m_ID);
    return ids;
}

std::string NewPackageId(const CPMRPackageList &packages)
{
    return CBWUniqueNameGenerator("", "", 2).MakeUniqueName("Package01", PackageIds(packages));
}

std::string PastedPackageId(std::string_view id, const CPMRPackageList &packages)
{
    return CBWUniqueNameGenerator().MakeUniqueName(id, PackageIds(packages));
}

// The root element written here is the one ReadClipboardPackages looks for. An empty string means
// that the root or the package could not be written.
std::string WriteClipboardPackage(const CPMRPackage &package)
{
    CXmlDocument doc;
    if (!doc.AddElementEx(kClipboardPackagesRoot) || package.WriteXml(doc) == 0)
        return {};
    return doc.GetDocument();
}

pm::Status ReadClipboardPackages(std::string_view text, CPMRPackageList &packages)
{
    // Cleared at the start and again on refusal, so the caller never gets earlier or partly read
    // packages along with a failure.
    packages.clear();
    const auto refuse = [&packages](const std::string &why) {
        packages.clear();
        return pm::Status::failure("The packages on the clipboard cannot be pasted: " + why);
    };
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return refuse(doc.GetResult().empty() ? std::string("the text is not valid XML.")
                                              : doc.GetResult());
    doc.RewindDocument();
    if (!doc.FindNextElement()
        || doc.GetElementNameAt(doc.GetCurrentPosition()) != kClipboardPackagesRoot)
        return refuse("the text holds no copied packages.");
    while (doc.FindNextChildElement("Package")) {
        auto package = std::make_unique<CPMRPackage>();
        // A package that cannot be read is dropped while the others are kept; the paste is refused
        // only when none remains.
        if (package->ReadXml(doc) != 0)
            packages.push_back(std::move(package));
    }
    if (packages.empty())
        return refuse("the text holds no copied packages.");
    return pm::Status::success();
}

// Copies by storing the package into memory and loading it into a new object, so whatever
// Serialize covers is copied. Null when either direction fails.
std::unique_ptr<CPMRPackage> CopyPackage(CPMRPackage &package)
{
    pm::MemoryFile file(8192);
    {
        // The inner scope ends the storing archive before the file is rewound and read.
        pm::Archive store(file, pm::Archive::Store);
        package.Serialize(store);
        if (!store.ok())
            return nullptr;
    }
    file.seekToBegin();
    auto copy = std::make_unique<CPMRPackage>();
    pm::Archive load(file, pm::Archive::Load);
    copy->Serialize(load);
    if (!load.ok())
        return nullptr;
    return copy;
}

std::string PackageFileItemText(const CSetupFileData &entry, bool external)
{
    return std::string(external ? "(External) " : "(Archive) ") + entry.m_Dest + "\\"
           + entry.m_FileName;
}

std::string PackageTip(CPMRPackage &package)
{
    CStaticLanguageManager &messages = package.GetLanguageManager();
    return package.m_ID + "\nDisplay Name: " + messages.GetMessage("IDS_PACKAGE_NAME")
           + "\nInstall: " + (package.m_Install != 0 ? "true" : "false")
           + "\nEnabled: " + (package.m_Enabled != 0 ? "true" : "false")
           + "\nDescription:\n" + messages.GetMessage("IDS_PACKAGE_DESCRIPTION");
}

std::string PackageFileTip(const CSetupFileData &entry)
{
    std::string tip;
    if (entry.m_FldRef != 0)
        tip = "Folder Reference\nMask: ";
    return tip + entry.m_FileName + "\nSource: " + entry.m_Source + "\nDestination: "
           + entry.m_Dest;
}

// `capacity` counts the terminating null as well. A 12-character tip with capacity 10 has room for
// 9, so 6 characters and "..." remain; with capacity 3 the result is just "..".
std::string FitTip(std::string tip, std::size_t capacity)
{
    if (capacity == 0)
        return {};
    if (tip.size() + 1 <= capacity)
        return tip;
    const std::size_t room = capacity - 1;
    if (room < 3)
        return std::string(room, '.');
    tip.resize(room - 3);
    return tip + "...";
}

void PackagePageHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

PackagePageHistory::Snapshot PackagePageHistory::take() const
{
    Snapshot snapshot;
    pm::MemoryFile file(32768);
    pm::Archive store(file, pm::Archive::Store);
    store.writeObjectList(m_packages);
    if (store.ok())
        snapshot.packages = std::string(file.bytes());
    // The capture callback is optional. What it returns is kept with the bytes, to be called when
    // this snapshot is loaded.
    if (m_capture)
        snapshot.restoreMemberships = m_capture();
    return snapshot;
}

bool PackagePageHistory::load(const Snapshot &snapshot)
{
    pm::MemoryFile file(snapshot.packages);
    // The list is emptied and read anew, so package pointers held from before a load must not be
    // used afterwards.
    m_packages.clear();
    pm::Archive load(file, pm::Archive::Load);
    load.readObjectList(m_packages);
    // Runs after the packages are back, and also when reading them failed; the return value
    // reflects the reading alone.
    if (snapshot.restoreMemberships)
        snapshot.restoreMemberships();
    return load.ok();
}

bool PackagePageHistory::Checkpoint()
{
    Snapshot snapshot = take();
    // A new change ends the line of undone states, which no longer follow from the present one.
    m_redo.clear();
    m_undo.push_back(std::move(snapshot));
    // The oldest snapshots go first. The present state counts towards kMaxLevels, so there is one
    // step fewer to go back.
    while (m_undo.size() > kMaxLevels)
        m_undo.pop_front();
    return true;
}

bool PackagePageHistory::Undo()
{
    if (!CanUndo())
        return false;
    // With A, B, C in m_undo, this moves C to m_redo and B is loaded; a second Undo puts B before
    // C and loads A. The back is read again after the pop, so CanUndo must require at least two
    // snapshots.
    m_redo.push_front(std::move(m_undo.back()));
    m_undo.pop_back();
    return load(m_undo.back());
}

bool PackagePageHistory::Redo()
{
    if (!CanRedo())
        return false;
    // The front of m_redo is the state undone last, so redoing repeats the changes in their first
    // order.
    m_undo.push_back(std::move(m_redo.front()));
    m_redo.pop_front();
    while (m_undo.size() > kMaxLevels)
        m_undo.pop_front();
    return load(m_undo.back());
}
