#include "document/Project.h"

#include "foundation/records/BWEvent.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Heard
{
    explicit Heard(pm::Project &project)
        : subscription(project.changes(), [this](unsigned changes) { notices.push_back(changes); })
    {
    }
    std::vector<unsigned> notices;
    pm::DocumentSubscription subscription;
};

} // namespace

// An edit's end is one undo step, the modified flag and one notice naming the
// parts it touched; edits opened inside it join it.
TEST(Project, AnEditIsOneStepOneFlagAndOneNotice)
{
    pm::Project project;
    project.StartHistory();
    Heard heard(project);
    {
        auto edit = project.edit(pm::PackagesChanged, "Packages");
        edit.packages();
        {
            auto inner = project.edit(pm::LanguagesChanged, "Languages");
            inner.languages();
        }
        EXPECT_TRUE(heard.notices.empty()) << "nothing is told before the outer edit ends";
        EXPECT_EQ(project.GetUndoSnapshotCount(), 1u);
    }
    ASSERT_EQ(heard.notices.size(), 1u);
    EXPECT_EQ(heard.notices[0], pm::PackagesChanged | pm::LanguagesChanged | pm::HistoryChanged
                                    | pm::ModifiedChanged);
    EXPECT_EQ(project.GetUndoSnapshotCount(), 2u);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.lastEditName(), "Packages");

    heard.notices.clear();
    project.recordChange(pm::ArchiveFilesChanged, "Add Files");
    ASSERT_EQ(heard.notices.size(), 1u);
    EXPECT_EQ(heard.notices[0], pm::ArchiveFilesChanged | pm::HistoryChanged)
        << "an already modified project is not told so again";
    EXPECT_EQ(project.GetUndoSnapshotCount(), 3u);
}

// An edit gives what it named; a part it did not name is a fault of the
// caller, still given and added to the notice.
TEST(Project, APartTheEditDidNotNameIsAFaultButStillTold)
{
    pm::Project project;
    Heard heard(project);
    pm::test::RecordedChecks checks;
    {
        auto edit = project.edit(pm::PackagesChanged, "Packages");
        edit.screens(pm::ScreenPhase::AfterUninstalling);
        EXPECT_EQ(edit.parts(), pm::PackagesChanged | pm::UninstallChanged);
    }
    EXPECT_EQ(checks.conditions.size(), 1u);
    ASSERT_EQ(heard.notices.size(), 1u);
    EXPECT_NE(heard.notices[0] & pm::UninstallChanged, 0u);
}

// Undo and Redo put the content back whole: also what the binary image leaves
// out (the privilege level, the runtime modules, the uninstall log's detail,
// the scripts' bookmarks), which the snapshots carry beside it.
TEST(Project, UndoAndRedoPutBackWhatTheImageLeavesOut)
{
    pm::Project project;
    project.StartHistory();
    const auto bookmarks = [&project](bool uninstall) {
        const CBWEvent *event = uninstall
                                    ? project.content().m_UninstallData.FindEvent("On Startup")
                                    : project.content().m_ProjectData.FindEvent("On Startup");
        return event != nullptr ? event->m_bookmarks : std::vector<std::int32_t>{-1};
    };
    {
        auto edit = project.edit(pm::ProjectDataChanged | pm::UninstallChanged, "Settings");
        edit.projectData().m_ProjFileNotes = "one";
        edit.projectData().m_UserPrivilegeLevel = 0;
        edit.projectData().m_RuntimeModules = {"DAO"};
        edit.projectData().FindEvent("On Startup")->m_bookmarks = {2};
        edit.uninstall().m_LFActionDetailLevel = 2;
        edit.uninstall().FindEvent("On Startup")->m_bookmarks = {0, 4};
    }
    project.edit(pm::ProjectDataChanged, "Notes").projectData().m_ProjFileNotes = "two";
    {
        auto edit = project.edit(pm::ProjectDataChanged | pm::UninstallChanged, "Settings");
        edit.projectData().m_UserPrivilegeLevel = 1;
        edit.projectData().m_RuntimeModules.clear();
        edit.projectData().FindEvent("On Startup")->m_bookmarks.clear();
        edit.uninstall().m_LFActionDetailLevel = 0;
    }
    const auto expectState = [&](const char *notes, int level, std::vector<std::string> modules,
                                 int detail, std::vector<std::int32_t> marks) {
        const pm::ProjectContent &content = project.content();
        EXPECT_EQ(content.m_ProjectData.m_ProjFileNotes, notes);
        EXPECT_EQ(content.m_ProjectData.m_UserPrivilegeLevel, level);
        EXPECT_EQ(content.m_ProjectData.m_RuntimeModules, modules);
        EXPECT_EQ(content.m_UninstallData.m_LFActionDetailLevel, detail);
        EXPECT_EQ(bookmarks(false), marks);
        EXPECT_EQ(bookmarks(true), (std::vector<std::int32_t>{0, 4})) << "untouched since";
    };
    ASSERT_TRUE(project.Undo()) << project.LastRestoreStatus().message();
    expectState("two", 0, {"DAO"}, 2, {2});
    ASSERT_TRUE(project.Undo());
    expectState("one", 0, {"DAO"}, 2, {2});
    ASSERT_TRUE(project.Redo());
    ASSERT_TRUE(project.Redo());
    expectState("two", 1, {}, 0, {});
}

// The snapshots' own fields stay out of the binary image a build copies (and
// so of the setup configuration file): its bytes are as they were, and the
// build copy has a fresh record's values.
TEST(Project, TheBuildCopyHoldsNothingOfTheSnapshotsOwn)
{
    const auto image = [](pm::ProjectContent &content) {
        pm::MemoryFile file(32768);
        pm::Archive store(file, pm::Archive::Store);
        content.Serialize(store);
        EXPECT_TRUE(store.ok());
        return std::string(file.bytes());
    };
    pm::ProjectContent content;
    const std::string before = image(content);
    content.m_ProjectData.m_UserPrivilegeLevel = 0;
    content.m_ProjectData.m_RuntimeModules = {"DAO"};
    content.m_ProjectData.FindEvent("On Startup")->m_bookmarks = {2};
    content.m_UninstallData.m_LFActionDetailLevel = 2;
    content.m_UninstallData.FindEvent("On Startup")->m_bookmarks = {1};
    EXPECT_TRUE(image(content) == before) << "the image is byte for byte as it was";

    pm::ProjectContent copy;
    ASSERT_TRUE(content.CopyTo(copy));
    EXPECT_EQ(copy.m_ProjectData.m_UserPrivilegeLevel, 2);
    EXPECT_TRUE(copy.m_ProjectData.m_RuntimeModules.empty());
    EXPECT_EQ(copy.m_UninstallData.m_LFActionDetailLevel, 1);
    EXPECT_TRUE(copy.m_ProjectData.FindEvent("On Startup")->m_bookmarks.empty());
    EXPECT_TRUE(copy.m_UninstallData.FindEvent("On Startup")->m_bookmarks.empty());
}

// Each part of the content has a section, a change bit and a place in the
// image of its own; every screen list belongs to one part, and an edit of a
// phase's screens names that part.
TEST(Project, EveryPartHasItsOwnSectionBitAndImagePlace)
{
    const auto parts = pm::ProjectContent::Parts();
    std::vector<std::string> names;
    std::vector<bool> placed(parts.size(), false);
    unsigned bits = 0;
    for (const pm::ProjectContent::Part &part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_EQ(std::count(names.begin(), names.end(), part.name), 0);
        names.emplace_back(part.name);
        ASSERT_LT(part.imagePosition, parts.size());
        EXPECT_FALSE(placed[part.imagePosition]);
        placed[part.imagePosition] = true;
        EXPECT_EQ(bits & part.change, 0u);
        bits |= part.change;
        EXPECT_EQ(&pm::ProjectContent::PartOf(part.change), &part);
    }
    EXPECT_EQ(bits, pm::AllProjectParts);

    pm::Project project;
    project.StartHistory();
    for (pm::ScreenPhase phase : pm::kScreenPhases) {
        const pm::ProjectContent::Part &owner = pm::ProjectContent::PartOf(phase);
        EXPECT_EQ(std::count(owner.phases.begin(), owner.phases.end(), phase), 1);
        Heard heard(project);
        {
            auto edit = project.edit(owner.change, "Screens");
            EXPECT_EQ(&edit.screens(phase), &project.content().Screens(phase));
        }
        ASSERT_EQ(heard.notices.size(), 1u);
        EXPECT_EQ(heard.notices[0] & pm::AllProjectParts, owner.change);
    }
}

// Clearing empties every part the table lists, screen lists included.
TEST(Project, ClearingEmptiesEveryPart)
{
    pm::ProjectContent content;
    content.m_ArchiveFiles.push_back(std::make_unique<CSetupFileData>());
    content.m_Packages.push_back(std::make_unique<CPMRPackage>());
    content.m_Languages.push_back(std::make_unique<CPMRLanguageMap>());
    content.m_DuringInstScreenData.m_ShowProgress = 0;
    content.Clear();
    EXPECT_TRUE(content.m_ArchiveFiles.empty());
    EXPECT_TRUE(content.m_Packages.empty());
    EXPECT_TRUE(content.m_Languages.empty());
    EXPECT_NE(content.m_DuringInstScreenData.m_ShowProgress, 0);
}
