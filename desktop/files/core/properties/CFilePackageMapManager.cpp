/*
 * Keeps an editable list of package memberships apart from the file entries they came from.
 * BuildFromFiles copies the memberships in, the package operations change only the copies, and
 * ApplyToFiles writes them back. Records point to entries without owning them, so the entries must
 * outlive the records and any snapshot. One entry may have several records; the later one wins,
 * which makes the order of m_records matter.
 */
#include "desktop/files/core/properties/CFilePackageMapManager.h"

#include <algorithm>
#include <new>

void CFilePackageMapManager::addRecords(const CSetupFileDataList &list)
{
    for (const std::unique_ptr<CSetupFileData> &entry : list) {
        if (entry && !entry->m_Packages.empty())
            m_records.push_back(
                std::make_unique<CFilePackageMap>(entry.get(), entry->m_Packages));
    }
}

bool CFilePackageMapManager::BuildFromFiles(const CSetupFileDataList &archive,
                                            const CSetupFileDataList &external)
{
    try {
        // Records are appended to those already there, so building twice without clearing gives an
        // entry two records.
        addRecords(archive);
        addRecords(external);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void CFilePackageMapManager::RemovePackage(std::string_view id)
{
    for (const std::unique_ptr<CFilePackageMap> &record : m_records) {
        std::vector<std::string> &ids = record->m_PackageIDs;
        const auto found = std::find(ids.begin(), ids.end(), id);
        // A record whose list becomes empty stays, so that ApplyToFiles can empty the entry's list
        // too; dropping it would leave the old membership in the entry.
        if (found != ids.end())
            ids.erase(found);
    }
}

void CFilePackageMapManager::RenamePackage(std::string_view oldId, std::string_view newId)
{
    for (const std::unique_ptr<CFilePackageMap> &record : m_records) {
        std::vector<std::string> &ids = record->m_PackageIDs;
        const auto found = std::find(ids.begin(), ids.end(), oldId);
        if (found != ids.end())
            *found = std::string(newId);
    }
}

bool CFilePackageMapManager::CopyPackageMembership(std::string_view sourceId,
                                                   std::string_view newId)
{
    try {
        // The copies are gathered apart because growing m_records inside the loop would invalidate
        // its iterators. For a record {A, B}, copying A to C adds a later record {A, B, C}, and
        // that is the list the entry finally gets.
        std::vector<std::unique_ptr<CFilePackageMap>> added;
        for (const std::unique_ptr<CFilePackageMap> &record : m_records) {
            const std::vector<std::string> &ids = record->m_PackageIDs;
            if (std::find(ids.begin(), ids.end(), sourceId) == ids.end())
                continue;
            auto copy = std::make_unique<CFilePackageMap>(*record);
            copy->m_PackageIDs.emplace_back(newId);
            added.push_back(std::move(copy));
        }
        // Reserving first makes this the last step that can run out of memory: the moves below
        // need none, so a failure leaves m_records as it was.
        m_records.reserve(m_records.size() + added.size());
        for (std::unique_ptr<CFilePackageMap> &record : added)
            m_records.push_back(std::move(record));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void CFilePackageMapManager::ApplyToFiles() const
{
    for (const std::unique_ptr<CFilePackageMap> &record : m_records) {
        if (record->m_pFileData)
            record->m_pFileData->m_Packages = record->m_PackageIDs;
    }
}

std::vector<CFilePackageMap> CFilePackageMapManager::Snapshot() const
{
    std::vector<CFilePackageMap> copy;
    copy.reserve(m_records.size());
    for (const std::unique_ptr<CFilePackageMap> &record : m_records)
        copy.push_back(*record);
    return copy;
}

void CFilePackageMapManager::Restore(const std::vector<CFilePackageMap> &records)
{
    // Builds new record objects, so pointers obtained from FindEntry or Records before this call
    // no longer hold.
    m_records.clear();
    for (const CFilePackageMap &record : records)
        m_records.push_back(std::make_unique<CFilePackageMap>(record));
}

const std::vector<std::string> *CFilePackageMapManager::FindEntry(const CSetupFileData *entry) const
{
    // Searched from the back, so the first match is the record that ApplyToFiles would write last.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if ((*it)->m_pFileData == entry)
            return &(*it)->m_PackageIDs;
    }
    return nullptr;
}
