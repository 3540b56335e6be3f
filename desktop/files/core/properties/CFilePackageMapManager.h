#pragma once

#include "project/files/CSetupFileData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One file entry's package memberships as they are being edited.
class CFilePackageMap
{
public:
    CFilePackageMap() = default;
    CFilePackageMap(CSetupFileData *entry, std::vector<std::string> packageIds)
        : m_pFileData(entry), m_PackageIDs(std::move(packageIds))
    {
    }

    // Not owned.
    CSetupFileData *m_pFileData = nullptr;
    std::vector<std::string> m_PackageIDs;
};

// A working copy of which file entries belong to which packages, kept while the
// packages are edited: removing a package, giving it a new ID or copying it
// changes the copy, and only `ApplyToFiles` (the edit was accepted) writes the
// memberships into the entries. IDs are compared exactly (case counts).
class CFilePackageMapManager
{
public:
    // Appends a record for every entry of the archive list, then of the
    // external list, that belongs to at least one package. False when memory
    // runs out (the records appended before stay).
    bool BuildFromFiles(const CSetupFileDataList &archive, const CSetupFileDataList &external);
    // Removes the first occurrence of the ID from every record.
    void RemovePackage(std::string_view id);
    // Replaces the first occurrence of the old ID by the new one, in place.
    void RenamePackage(std::string_view oldId, std::string_view newId);
    // For every record that holds the source ID, appends a new record for the
    // same entry with the new ID added at the end of its list. False, with no
    // record added, when memory runs out.
    bool CopyPackageMembership(std::string_view sourceId, std::string_view newId);
    // Writes each record's list into its entry, in order: of several records
    // of one entry the last decides.
    void ApplyToFiles() const;

    const std::vector<std::unique_ptr<CFilePackageMap>> &Records() const { return m_records; }
    // A copy of every record, for an undo history, and the way back to it.
    std::vector<CFilePackageMap> Snapshot() const;
    void Restore(const std::vector<CFilePackageMap> &records);
    // The package IDs the entry holds in the working copy (the last record of
    // the entry decides, as when applied); null when no record names it.
    const std::vector<std::string> *FindEntry(const CSetupFileData *entry) const;

private:
    void addRecords(const CSetupFileDataList &list);

    std::vector<std::unique_ptr<CFilePackageMap>> m_records;
};
