// The repair of file entries whose sources are missing: one located folder
// repairs every entry found there; the rest leave the project only when the
// author confirms it.
#include "project/files/MissingFilesRepair.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class MissingFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Five entries; three of their files lie in "found", one elsewhere.
        for (const char *name : {"a.ocx", "B.dll", "c.dll", "d.dll", "e.tlb"}) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FileName = name;
            entry->m_Source = "C:\\Windows\\System32\\";
            entry->m_FullName = std::string("C:\\Windows\\System32\\") + name;
            missing.push_back(entry.get());
            entries.push_back(std::move(entry));
        }
        fs::create_directories(dir.file("found"));
        fs::create_directories(dir.file("other"));
        for (const char *name : {"a.ocx", "c.dll", "e.tlb"})
            pm::test::writeBytes(dir.file("found/") + name, "MZ");
        pm::test::writeBytes(dir.file("other/d.dll"), "MZ");
    }

    std::vector<std::string> missingNames() const
    {
        std::vector<std::string> names;
        for (const CSetupFileData *entry : missing)
            names.push_back(entry->m_FileName);
        return names;
    }

    pm::test::TempDir dir;
    std::vector<std::unique_ptr<CSetupFileData>> entries;
    std::vector<CSetupFileData *> missing;
    std::vector<std::string> reread;
    pm::MissingFilesRepair repair{missing, [this](CSetupFileData &entry) {
                                      reread.push_back(entry.m_FileName);
                                      return entry.m_FileName != "c.dll";
                                  }};
};

TEST_F(MissingFiles, OneFolderRepairsEveryEntryFoundThere)
{
    EXPECT_EQ(repair.ListedNames(),
              (std::vector<std::string>{"a.ocx", "B.dll", "c.dll", "d.dll", "e.tlb"}));
    std::vector<std::string> notUpdated;
    // The author picked e.tlb; a.ocx and c.dll lie beside it.
    EXPECT_EQ(repair.RepairFromChosenFile(pm::HostPath::fromNative(dir.file("found/e.tlb")), &notUpdated), 3);
    EXPECT_EQ(missingNames(), (std::vector<std::string>{"B.dll", "d.dll"}));
    EXPECT_EQ(reread, (std::vector<std::string>{"a.ocx", "c.dll", "e.tlb"}));
    // A failed re-read is told, and the entry still counts as found.
    EXPECT_EQ(notUpdated, (std::vector<std::string>{"c.dll"}));
    EXPECT_EQ(entries[0]->m_Source, dir.file("found/"));
    EXPECT_EQ(entries[0]->m_FullName, dir.file("found/a.ocx"));
    EXPECT_EQ(entries[1]->m_FullName, "C:\\Windows\\System32\\B.dll");
    EXPECT_FALSE(repair.Done());

    // A folder that holds none of them changes nothing.
    EXPECT_EQ(repair.RepairFrom(pm::HostPath::fromNative(dir.file("found"))), 0);
    EXPECT_EQ(repair.RepairFrom(pm::HostPath::fromNative(dir.file("other") + "/"), &notUpdated), 1);
    EXPECT_EQ(missingNames(), (std::vector<std::string>{"B.dll"}));
    EXPECT_EQ(entries[3]->m_FullName, dir.file("other/d.dll"));
}

TEST_F(MissingFiles, ClosingRemovesTheRestOnlyWhenTheAuthorConfirms)
{
    struct Case
    {
        bool confirmed;
        std::vector<std::string> toRemove;
    };
    const Case cases[] = {{false, {}}, {true, {"B.dll", "d.dll"}}};
    for (const Case &c : cases) {
        std::vector<CSetupFileData *> list;
        for (const auto &entry : entries)
            list.push_back(entry.get());
        pm::MissingFilesRepair closing(list, {});
        ASSERT_EQ(closing.RepairFrom(pm::HostPath::fromNative(dir.file("found"))), 3);
        EXPECT_EQ(closing.RemoveQuestion(),
                  "These files could not be found:\n\nB.dll\nd.dll\n\nRemove them from the "
                  "project?");
        closing.Close(c.confirmed);
        std::vector<std::string> left;
        for (const CSetupFileData *entry : list)
            left.push_back(entry->m_FileName);
        EXPECT_EQ(left, c.toRemove) << c.confirmed;
    }
}

TEST_F(MissingFiles, LocatingTheLastFileEndsTheRepair)
{
    // Windows names ignore letter case: "B.dll" is found as "b.dll".
    pm::test::writeBytes(dir.file("found/b.dll"), "MZ");
    pm::test::writeBytes(dir.file("found/d.dll"), "MZ");
    EXPECT_EQ(repair.RepairFrom(pm::HostPath::fromNative(dir.file("found"))), 5);
    EXPECT_TRUE(repair.Done());
    EXPECT_TRUE(repair.ListedNames().empty());
    EXPECT_EQ(entries[1]->m_FileName, "B.dll");
    EXPECT_EQ(entries[1]->m_FullName, dir.file("found/b.dll"));
}

TEST(MissingFilesDialog, StartsInTheHomeFolderWithTheSelectedNameAsFilter)
{
    pm::test::ScopedEnv home("HOME", "/home/author");
    EXPECT_EQ(pm::MissingFilesRepair::StartFolder(), "/home/author");
    EXPECT_EQ(pm::MissingFilesRepair::LocateFilter("msvbvm60.dll"),
              "msvbvm60.dll|msvbvm60.dll||");
}

} // namespace

// The folder the author picks is this machine's: a "\" in its name is part of
// it, not a separator.
TEST_F(MissingFiles, AFolderWhoseNameHoldsABackslashIsSearchedAsItStands)
{
    std::filesystem::create_directories(dir.file("a\\b"));
    pm::test::writeBytes(dir.file("a\\b/B.dll"), "MZ");
    pm::test::writeBytes(dir.file("a\\b/d.dll"), "MZ");
    EXPECT_EQ(repair.RepairFromChosenFile(pm::HostPath::fromNative(dir.file("a\\b/B.dll"))), 2);
    EXPECT_EQ(entries[1]->m_FullName, dir.file("a\\b/B.dll"));
}
