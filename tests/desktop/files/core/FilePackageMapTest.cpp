/*
 * Follows package membership from the file entries into the manager's records and back.
 * BuildFromFiles makes a record for each entry that has packages, the remove, rename and copy
 * calls change records only, and ApplyToFiles writes them to the entries in record order. An entry
 * may have more than one record after a copy, and then the later one decides. The entries belong
 * to the lists, which have to outlive the manager's use of them.
 */
#include "desktop/files/core/properties/CFilePackageMapManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

// Returns a plain pointer to the entry, which the list owns. It stays valid when the list grows,
// since growing moves the owning pointers and not the entries.
CSetupFileData *addEntry(CSetupFileDataList &list, Ids packages)
{
    list.push_back(std::make_unique<CSetupFileData>());
    list.back()->m_Packages = std::move(packages);
    return list.back().get();
}

TEST(FilePackageMap, EntriesWithoutPackagesGetNoRecordAndAreNeverTouched)
{
    CSetupFileDataList archive, external;
    CSetupFileData *none = addEntry(archive, {});
    CSetupFileData *inA = addEntry(archive, {"A"});
    CSetupFileData *inB = addEntry(external, {"B"});
    CFilePackageMapManager manager;
    ASSERT_TRUE(manager.BuildFromFiles(archive, external));
    // Three entries give two records, those of the archive list before those of the external one.
    ASSERT_EQ(manager.Records().size(), 2u);
    EXPECT_EQ(manager.Records()[0]->m_pFileData, inA);
    EXPECT_EQ(manager.Records()[1]->m_pFileData, inB);
    manager.RemovePackage("A");
    // Written after the build. ApplyToFiles would overwrite it if the entry without packages had a
    // record.
    none->m_Packages = {"untouched"};
    manager.ApplyToFiles();
    EXPECT_EQ(none->m_Packages, Ids{"untouched"});
    EXPECT_EQ(inA->m_Packages, Ids{});
}

TEST(FilePackageMap, ChangesReachTheEntriesOnlyWhenApplied)
{
    // Remove, rename, copy: each row is a list of steps and what the entry holds after.
    struct Row
    {
        const char *name;
        Ids start;
        void (*steps)(CFilePackageMapManager &);
        // The packages after ApplyToFiles. Removing "A" from A, B, A takes one occurrence per call
        // and leaves B, A.
        Ids applied;
    };
    const Row rows[] = {
        {"remove then rename", {"A", "B"},
         [](CFilePackageMapManager &m) {
             m.RemovePackage("A");
             m.RenamePackage("B", "C");
         },
         {"C"}},
        {"copy appends, last record wins", {"A"},
         [](CFilePackageMapManager &m) { ASSERT_TRUE(m.CopyPackageMembership("A", "D")); },
         {"A", "D"}},
        {"remove takes the first of two", {"A", "B", "A"},
         [](CFilePackageMapManager &m) { m.RemovePackage("A"); }, {"B", "A"}},
        {"rename keeps the place", {"A", "B", "C"},
         [](CFilePackageMapManager &m) { m.RenamePackage("B", "X"); }, {"A", "X", "C"}},
        {"IDs compare exactly", {"A"},
         [](CFilePackageMapManager &m) {
             m.RemovePackage("a");
             // Copying from an ID that no record holds counts as success and adds nothing, so the
             // entry still ends with "A" alone.
             EXPECT_TRUE(m.CopyPackageMembership("a", "Z"));
         },
         {"A"}},
    };
    for (const Row &row : rows) {
        CSetupFileDataList archive, external;
        CSetupFileData *entry = addEntry(archive, row.start);
        CFilePackageMapManager manager;
        ASSERT_TRUE(manager.BuildFromFiles(archive, external));
        row.steps(manager);
        // Until the changes are applied the entry must read as it did at the start; a user who
        // cancels loses nothing.
        EXPECT_EQ(entry->m_Packages, row.start) << row.name;
        manager.ApplyToFiles();
        EXPECT_EQ(entry->m_Packages, row.applied) << row.name;
    }
}

TEST(FilePackageMap, CopyAddsRecordsAfterTheWalkAndTheLastRecordOfAnEntryWins)
{
    CSetupFileDataList archive, external;
    CSetupFileData *first = addEntry(archive, {"A"});
    CSetupFileData *second = addEntry(external, {"B", "A"});
    CFilePackageMapManager manager;
    ASSERT_TRUE(manager.BuildFromFiles(archive, external));
    ASSERT_TRUE(manager.CopyPackageMembership("A", "D"));
    // The two original records plus a copy for each one that held "A". The copies stand at the end
    // in the order of their originals.
    ASSERT_EQ(manager.Records().size(), 4u);
    EXPECT_EQ(manager.Records()[2]->m_pFileData, first);
    EXPECT_EQ(manager.Records()[3]->m_pFileData, second);
    // A later change of the original record is overruled by the copy after it.
    manager.Records()[0]->m_PackageIDs = {"lost"};
    manager.ApplyToFiles();
    EXPECT_EQ(first->m_Packages, (Ids{"A", "D"}));
    EXPECT_EQ(second->m_Packages, (Ids{"B", "A", "D"}));
}

} // namespace
