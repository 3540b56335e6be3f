/*
 * Tests how packages are named, copied through the clipboard, described in the tree and restored
 * by undo. The naming tests turn a list of taken ids into packages and ask for the next free one.
 * The clipboard tests write a package as text, read it back, and feed in foreign text that must be
 * refused. The undo tests pair the package list with the map of file memberships, since both have
 * to move together: a checkpoint is taken once at the start and again after each change.
 */
#include "desktop/files/core/properties/CFilePackageMapManager.h"
#include "desktop/settings/core/packages/PackageRules.h"

#include <gtest/gtest.h>

namespace {

// Only the ids are set; other fields keep their defaults, as the naming rules here depend on the
// id.
CPMRPackageList packagesNamed(const std::vector<std::string> &ids)
{
    CPMRPackageList list;
    for (const std::string &id : ids) {
        list.push_back(std::make_unique<CPMRPackage>());
        list.back()->m_ID = id;
    }
    return list;
}

TEST(PackageRules, NewPackagesAreNumberedFromPackage01)
{
    struct Case
    {
        std::vector<std::string> taken;
        std::string expected;
    };
    // The lowest free number wins, so a gap is filled: with 01, 02 and 04 taken the answer is 03.
    // Letter case is ignored, and numbers are padded to two digits, so 09 is followed by 10.
    const Case cases[] = {
        {{}, "Package01"},
        {{"Package01"}, "Package02"},
        {{"package01", "PACKAGE02"}, "Package03"},
        {{"Package02"}, "Package01"},
        {{"Package01", "Package02", "Package04"}, "Package03"},
        {{"Package01", "Package02", "Package03", "Package04", "Package05", "Package06",
          "Package07", "Package08", "Package09"},
         "Package10"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NewPackageId(packagesNamed(c.taken)), c.expected) << c.expected;
}

TEST(PackageRules, APastedIdThatIsTakenGetsACounter)
{
    struct Case
    {
        std::string id;
        std::vector<std::string> taken;
        std::string expected;
    };
    // A counter already on the pasted id is replaced, not extended: "Tools [1]" becomes "Tools
    // [2]" and not "Tools [1] [1]".
    const Case cases[] = {
        {"Tools", {}, "Tools"},
        {"Tools", {"Tools"}, "Tools [1]"},
        {"Tools", {"tools"}, "Tools [1]"},
        {"Tools", {"Tools", "Tools [1]"}, "Tools [2]"},
        {"Tools [1]", {"Tools", "Tools [1]"}, "Tools [2]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PastedPackageId(c.id, packagesNamed(c.taken)), c.expected) << c.id;
}

TEST(PackageRules, ClipboardTextCarriesThePackage)
{
    CPMRPackage package;
    package.m_ID = "Docs & <Help>";
    package.m_Install = 0;
    package.m_Enabled = 1;
    package.m_AddSpace = 32767;
    const std::string text = WriteClipboardPackage(package);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("<PMR7_CB_PACKAGES>"), std::string::npos);

    CPMRPackageList read;
    ASSERT_TRUE(ReadClipboardPackages(text, read).ok());
    ASSERT_EQ(read.size(), 1u);
    // The id holds an ampersand and angle brackets, so it survives only if it is escaped on
    // writing and decoded on reading.
    EXPECT_EQ(read[0]->m_ID, package.m_ID);
    EXPECT_EQ(read[0]->m_Install, 0);
    EXPECT_EQ(read[0]->m_Enabled, 1);
    EXPECT_EQ(read[0]->m_AddSpace, 32767);
}

TEST(PackageRules, ClipboardTextFromElsewhereIsRefusedInTheProgramsWords)
{
    const std::string texts[] = {
        "",
        "not xml at all <",
        "<PMR7_CB_FILES><FileData/></PMR7_CB_FILES>",
        "<PMR7_CB_PACKAGES></PMR7_CB_PACKAGES>",
        "<PMR7_CB_PACKAGES><Package><Install>1</Install></Package></PMR7_CB_PACKAGES>",
    };
    for (const std::string &text : texts) {
        // Starts with an entry in the list to show that a failed read empties it and leaves no old
        // packages to paste.
        CPMRPackageList read = packagesNamed({"left over"});
        const pm::Status status = ReadClipboardPackages(text, read);
        EXPECT_FALSE(status.ok()) << text;
        EXPECT_NE(status.message().find("The packages on the clipboard cannot be pasted"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(read.empty()) << text;
    }
}

TEST(PackageRules, TreeTextsAndTips)
{
    CSetupFileData entry;
    entry.m_Dest = "%AppFolder%\\Docs";
    entry.m_FileName = "*.txt";
    entry.m_Source = "C:\\Source\\Docs";
    EXPECT_EQ(PackageFileItemText(entry, false), "(Archive) %AppFolder%\\Docs\\*.txt");
    EXPECT_EQ(PackageFileItemText(entry, true), "(External) %AppFolder%\\Docs\\*.txt");
    EXPECT_EQ(PackageFileTip(entry),
              "*.txt\nSource: C:\\Source\\Docs\nDestination: %AppFolder%\\Docs");
    entry.m_FldRef = 1;
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // text starts.
    EXPECT_EQ(PackageFileTip(entry).rfind("Folder Reference\nMask: *.txt\n", 0), 0u);

    CPMRPackage package;
    package.m_ID = "Core";
    package.m_Install = 1;
    package.m_Enabled = 0;
    EXPECT_EQ(PackageTip(package).rfind("Core\nDisplay Name: ", 0), 0u);
    EXPECT_NE(PackageTip(package).find("\nInstall: true\nEnabled: false\nDescription:\n"),
              std::string::npos);

    EXPECT_EQ(FitTip("abcdef", 7), "abcdef");
    // The result stays one character below the limit: 6 characters fit in 7, while 7 are cut to
    // three letters and three dots. A limit of 3 leaves room for two dots alone.
    EXPECT_EQ(FitTip("abcdefg", 7), "abc...");
    EXPECT_EQ(FitTip("abcdefg", 3), "..");
}

TEST(PackageRules, UndoingARemovalBringsTheFilesMembershipsBack)
{
    CSetupFileDataList archive;
    archive.push_back(std::make_unique<CSetupFileData>());
    archive.back()->m_Packages = {"Core", "Docs"};
    CSetupFileDataList external;
    CFilePackageMapManager map;
    ASSERT_TRUE(map.BuildFromFiles(archive, external));

    CPMRPackageList packages = packagesNamed({"Core", "Docs"});
    // The history calls this to capture the map and gets back a function that restores it. The
    // snapshot is held by value in that function, while the map is held by reference and must
    // outlive the history, which its earlier declaration ensures.
    PackagePageHistory history(packages, [&map] {
        return [&map, kept = map.Snapshot()] { map.Restore(kept); };
    });
    // The first checkpoint records the starting state, so there is nothing to undo yet.
    history.Checkpoint();
    EXPECT_FALSE(history.CanUndo());

    // Removing "Docs".
    map.RemovePackage("Docs");
    packages.erase(packages.begin() + 1);
    history.Checkpoint();
    // Renaming "Core".
    map.RenamePackage("Core", "Main");
    packages[0]->m_ID = "Main";
    history.Checkpoint();

    // Goes back over the rename: the package and the file's membership both return to "Core", and
    // "Docs" stays removed.
    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0]->m_ID, "Core");
    EXPECT_EQ(*map.FindEntry(archive[0].get()), (std::vector<std::string>{"Core"}));

    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(*map.FindEntry(archive[0].get()), (std::vector<std::string>{"Core", "Docs"}));
    EXPECT_FALSE(history.CanUndo());

    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(packages[0]->m_ID, "Main");
    EXPECT_EQ(*map.FindEntry(archive[0].get()), (std::vector<std::string>{"Main"}));
    // Writes the map's memberships into the file entries, which is where the next line reads them.
    map.ApplyToFiles();
    EXPECT_EQ(archive[0]->m_Packages, (std::vector<std::string>{"Main"}));
}

TEST(PackageRules, TheHistoryKeepsTwentyFiveLevels)
{
    CPMRPackageList packages;
    // An empty function is accepted when there is no further state to restore with the packages.
    PackagePageHistory history(packages, {});
    for (int i = 0; i < 30; ++i) {
        packages.push_back(std::make_unique<CPMRPackage>());
        history.Checkpoint();
    }
    int undone = 0;
    while (history.Undo())
        ++undone;
    // The 30 checkpoints hold 1 to 30 packages and the newest 25 are kept, those with 6 to 30.
    // From the newest there are 24 steps back, ending at 6 packages.
    EXPECT_EQ(undone, 24);
    EXPECT_EQ(packages.size(), 6u);
}

TEST(PackageRules, ACopyReadsBackThroughItsStoredForm)
{
    CPMRPackage package;
    package.m_ID = "Core";
    package.m_AddSpace = 12;
    std::unique_ptr<CPMRPackage> copy = CopyPackage(package);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_ID, "Core");
    EXPECT_EQ(copy->m_AddSpace, 12);
}

} // namespace
