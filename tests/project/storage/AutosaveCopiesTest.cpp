#include "project/storage/AutosaveCopies.h"

#include "platform/HeldFolder.h"
#include "platform/SaveFile.h"
#include "platform/WriteTarget.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pm::test::TempDir;
using pm::test::readBytes;
using pm::test::writeBytes;
namespace fs = std::filesystem;

pm::HostPath host(const std::string &path)
{
    return pm::HostPath::fromNative(path);
}

std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The "Autosave" folder beside a project is used only when it is a real
// folder of the user's own, made when nothing is there. A link at its name,
// the user's own too (an archive from another author unpacked gives one),
// is not followed and is named with where it leads; what is no folder is
// named with what it is; another user's folder, and another user's link on
// the way to the project, are refused. The copies of another project that
// such a link leads to stay as they are.
TEST(Autosave, TheFolderIsUsedOnlyWhenItIsARealFolderOfTheUsersOwn)
{
    enum Plant {
        Nothing,
        RealFolder,
        OwnLink,
        TheirLink,
        NamedPipe,
        PlainFile,
        TheirFolder,
        TheirLinkOnTheWay
    };
    const struct
    {
        const char *why;
        Plant plant;
        int code;
    } rows[] = {
        {"nothing there yet: the folder is made", Nothing, 0},
        {"the user's own folder", RealFolder, 0},
        {"a link shipped in the project, the user's own once unpacked", OwnLink,
         pm::OwnFolderIsLink},
        {"another user's link at the name", TheirLink, pm::WriteLinkRefused},
        {"a named pipe shipped at the name", NamedPipe, ENOTDIR},
        {"a file at the name", PlainFile, ENOTDIR},
        {"a folder another user made first", TheirFolder, pm::WriteFolderRefused},
        {"another user's link on the way to the project", TheirLinkOnTheWay,
         pm::WriteLinkRefused},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const std::string documents = dir.file("home/Documents/Autosave");
        const std::vector<std::string> others = pm::test::makeOtherProjectsAutosaveCopies(documents);
        fs::create_directories(dir.file("home/unpacked/proj"));
        std::string project = dir.file("home/unpacked/proj/Setup.pmr");
        const std::string folder = dir.file("home/unpacked/proj/Autosave");
        std::string why;
        bool planted = true;
        switch (row.plant) {
        case Nothing:
            break;
        case RealFolder:
            fs::create_directory(folder);
            break;
        case OwnLink:
            fs::create_symlink("../../Documents/Autosave", folder);
            break;
        case TheirLink:
            planted = pm::test::makeOthersLink("../../Documents/Autosave", folder, why);
            break;
        case NamedPipe:
            ASSERT_EQ(::mkfifo(folder.c_str(), 0600), 0);
            break;
        case PlainFile:
            writeBytes(folder, "not a folder");
            break;
        case TheirFolder:
            planted = pm::test::makeOthersFolder(folder, pm::test::OthersFolder::OwnedByAnother,
                                                 why);
            break;
        case TheirLinkOnTheWay:
            pm::test::makeSharedFolder(dir.file("shared"));
            planted = pm::test::makeOthersLink(dir.file("home/unpacked/proj"),
                                               dir.file("shared/proj"), why);
            project = dir.file("shared/proj/Setup.pmr");
            break;
        }
        if (!planted)
            GTEST_SKIP() << why;

        pm::HeldFolder held;
        const pm::Status status = pm::holdAutosaveFolder(host(project), held);
        EXPECT_EQ(status.code(), row.code) << status.message();
        EXPECT_EQ(held.isOpen(), row.code == 0);
        EXPECT_EQ(pm::isAutosaveFolderRefusal(status), row.code != 0);
        switch (row.plant) {
        case Nothing:
        case RealFolder:
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
            break;
        case OwnLink:
            EXPECT_EQ(status.message(), "\"" + folder
                                            + "\" is a link to \"../../Documents/Autosave\", "
                                              "not a folder: it is not followed");
            break;
        case TheirLink:
            EXPECT_EQ(status.message(), "The link \"" + folder
                                            + "\" to \"../../Documents/Autosave\" belongs to "
                                              "another user and is not followed");
            break;
        case NamedPipe:
            EXPECT_EQ(status.message(), folder + ": Not a folder: a named pipe");
            break;
        case PlainFile:
            EXPECT_EQ(status.message(), folder + ": Not a folder: a file");
            break;
        case TheirFolder:
            EXPECT_EQ(status.message(), "The folder \"" + folder
                                            + "\" belongs to another user: nothing is written "
                                              "there");
            break;
        case TheirLinkOnTheWay:
            EXPECT_EQ(status.message(), "The link \"" + dir.file("shared/proj") + "\" to \""
                                            + dir.file("home/unpacked/proj")
                                            + "\" belongs to another user and is not followed");
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder))) << "nothing made there";
            break;
        }
        EXPECT_EQ(namesIn(documents), others);
    }
}

// The author's own "Autosave" in a team folder (writable by its group) may
// be renamed away by another member and a link put at its name once it was
// looked at. Held from then on, the folder the purge lists and removes in and
// the copy is written to is the one looked at: the copies the link leads to
// stay as they are and nothing of this project goes there.
TEST(Autosave, AFolderSwappedForALinkAfterItIsHeldChangesNothingWhereTheLinkLeads)
{
    TempDir dir;
    const std::string team = dir.file("team");
    ASSERT_EQ(::mkdir(team.c_str(), 0700), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(team.c_str(), 0, pm::test::kAnotherUser), 0);
    }
    ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
    const std::string folder = team + "/Autosave";
    fs::create_directory(folder);
    const std::vector<std::string> own = {"autosave_2024-01-01_09-00-00.pmr",
                                          "autosave_2024-01-01_09-10-00.pmr",
                                          "autosave_2024-01-01_09-20-00.pmr"};
    for (const std::string &name : own)
        writeBytes(folder + "/" + name, "a copy of this project");
    const std::string documents = dir.file("home/Documents/Autosave");
    const std::vector<std::string> others = pm::test::makeOtherProjectsAutosaveCopies(documents);

    pm::HeldFolder held;
    ASSERT_TRUE(pm::holdAutosaveFolder(host(team + "/Setup.pmr"), held).ok());
    // Another member swaps it now, between the look and the purge.
    fs::rename(folder, team + "/Autosave.kept");
    std::string why;
    if (!pm::test::makeOthersLink(documents, folder, why))
        fs::create_symlink(documents, folder);

    ASSERT_TRUE(pm::purgeAutosaveCopies(held, 2).ok());
    const std::string next = "autosave_2024-01-01_09-30-00.pmr";
    pm::SaveFile copy(held, next, pm::SaveOptions{.links = pm::LinkRule::AtItsName});
    ASSERT_TRUE(copy.open().ok());
    ASSERT_TRUE(copy.write("the newest copy").ok());
    ASSERT_TRUE(copy.commit().ok());

    EXPECT_EQ(namesIn(documents), others) << "nothing deleted or written where the link leads";
    for (const std::string &name : others)
        EXPECT_EQ(readBytes(documents + "/" + name), pm::test::kOtherProjectsCopy);
    EXPECT_EQ(namesIn(team + "/Autosave.kept"), (std::vector<std::string>{own[2], next}));
    EXPECT_TRUE(fs::is_symlink(folder)) << "the link stays as it was put";
}

} // namespace
