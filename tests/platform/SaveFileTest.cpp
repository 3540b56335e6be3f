#include "platform/FileLocks.h"
#include "platform/HeldFolder.h"
#include "platform/Replaceable.h"
#include "platform/SaveFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <vector>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using pm::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::size_t entriesIn(const std::string &folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(SaveFile, ReplacesTheTargetAndKeepsItsMode)
{
    TempDir dir;
    const std::string target = dir.file("project.pmr");
    pm::test::writeBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "new contents").ok());
    EXPECT_EQ(pm::test::readBytes(target), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file left behind";
}

TEST(SaveFile, ANewFileGetsTheModeAskedForAndAnExistingOneKeepsItsOwn)
{
    struct Row
    {
        unsigned newFileMode;
        int existingMode;  // -1: no file before
        unsigned expected;
        const char *why;
    };
    const mode_t mask = ::umask(022);
    const Row rows[] = {
        {0666, -1, 0644, "the usual new file, less the umask"},
        {0600, -1, 0600, "a file that may hold secrets is the user's alone"},
        {0600, 0644, 0644, "an existing file keeps the mode its owner gave it"},
    };
    for (const Row &row : rows) {
        TempDir dir;
        const std::string target = dir.file("Preferences.xml");
        if (row.existingMode >= 0) {
            pm::test::writeBytes(target, "old");
            ::chmod(target.c_str(), static_cast<mode_t>(row.existingMode));
        }
        ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "<Preferences/>", row.newFileMode).ok());
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, row.expected) << row.why;
    }
    ::umask(mask);
}

TEST(SaveFile, WritesThroughASymbolicLinkToItsTarget)
{
    TempDir dir;
    fs::create_directory(dir.file("real"));
    pm::test::writeBytes(dir.file("real/p.pmr"), "old");
    fs::create_symlink("real/p.pmr", dir.file("link.pmr"));
    ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("link.pmr")), "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.pmr")));
    EXPECT_EQ(pm::test::readBytes(dir.file("real/p.pmr")), "new");
}

TEST(SaveFile, DiscardedSaveLeavesTheOldFile)
{
    TempDir dir;
    const std::string target = dir.file("p.pmr");
    pm::test::writeBytes(target, "precious");
    {
        pm::SaveFile file(pm::HostPath::fromStoredText(target));
        ASSERT_TRUE(file.open().ok());
        ASSERT_TRUE(file.write("half").ok());
        // Going out of scope without commit, as an error path would.
    }
    EXPECT_EQ(pm::test::readBytes(target), "precious");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(SaveFile, FailuresNameTheFileAndKeepTheOldOne)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    // A folder below a regular file cannot be created, even by root.
    const pm::Status below = pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("plain/child.pmr")), "data");
    EXPECT_FALSE(below.ok());
    EXPECT_NE(below.message().find("plain/child.pmr"), std::string::npos) << below.message();

    fs::create_directory(dir.file("folder"));
    const pm::Status folder = pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("folder")), "data");
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

TEST(SaveFile, RenameFailureLeavesTargetIntact)
{
    TempDir dir;
    // A non-empty folder where the file should go: rename must fail.
    fs::create_directories(dir.file("target/inner"));
    pm::SaveFile file(pm::HostPath::fromStoredText(dir.file("target")));
    const pm::Status opened = file.open();
    EXPECT_FALSE(opened.ok()) << "saving over a folder is refused at once";
    EXPECT_TRUE(fs::is_directory(dir.file("target/inner")));
}

TEST(SaveFile, NamesUpToTheLimitAreSaved)
{
    for (const auto &row : pm::test::namesAtTheLengthLimit()) {
        TempDir dir;
        const std::string target = dir.file(row.name);
        pm::test::writeBytes(target, "old");
        ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "new").ok()) << row.why;
        EXPECT_EQ(pm::test::readBytes(target), "new") << row.why;
        EXPECT_EQ(entriesIn(dir.path()), 1u) << row.why;
    }
}

TEST(SaveFile, EveryFileSetAsideKeepsACopyOfItsOwn)
{
    TempDir dir;
    const std::string target = dir.file("Preferences.xml");
    const char *versions[] = {"first damage", "second damage", "third damage"};
    const char *names[] = {"Preferences.xml.bad", "Preferences.xml.bad2", "Preferences.xml.bad3"};
    for (int i = 0; i < 3; ++i) {
        pm::test::writeBytes(target, versions[i]);
        std::string aside;
        ASSERT_TRUE(pm::setAsideFile(pm::HostPath::fromNative(target), &aside).ok()) << versions[i];
        EXPECT_EQ(aside, dir.file(names[i]));
        EXPECT_FALSE(fs::exists(target)) << "the name is free for a sound file";
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pm::test::readBytes(dir.file(names[i])), versions[i]) << "never replaced";

    const pm::Status missing = pm::setAsideFile(pm::HostPath::fromNative(dir.file("none.xml")));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find(dir.file("none.xml")), std::string::npos);
}

namespace {

pm::HostPath host(const std::string &path)
{
    return pm::HostPath::fromNative(path);
}

// The names below `folder` that a save of `file` writes its new bytes under.
std::vector<std::string> saveCopiesOf(const std::string &folder, const std::string &file)
{
    std::vector<std::string> copies;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("." + file + ".pmsave-", 0) == 0)
            copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

} // namespace

// A link another user planted where the program saves (a report, a log, an
// export in a shared folder) is refused with a message naming it: the
// author's file it leads to stays as it was, and nothing is made there.
TEST(SaveFile, ALinkAnotherUserPlantedIsNeverWrittenThrough)
{
    struct Row
    {
        const char *why;
        const char *saved;   // the name saved to, in the shared folder
        const char *refused; // the link the message names
        const char *leadsTo; // below the author's home
    };
    const Row rows[] = {
        {"a link of theirs to the author's file", "report.htm", "report.htm", "secret.txt"},
        {"the author's own link to a link of theirs", "mine.htm", "theirs.htm", "secret.txt"},
        {"a link of theirs to a file the author has not made yet", "report.htm", "report.htm",
         "new.txt"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        pm::test::makeSecretBesideSharedFolder(dir.file("home"), dir.file("shared"));
        std::string why;
        const std::string leadsTo = dir.file("home/") + row.leadsTo;
        if (!pm::test::makeOthersLink(leadsTo, dir.file("shared/") + row.refused, why))
            GTEST_SKIP() << why;
        if (std::string(row.saved) != row.refused)
            fs::create_symlink(row.refused, dir.file("shared/") + row.saved);

        const pm::Status saved =
            pm::saveFileContents(host(dir.file("shared/") + row.saved), "planted bytes");
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.message(), "The link \"" + dir.file("shared/") + row.refused + "\" to \""
                                       + leadsTo
                                       + "\" belongs to another user and is not followed");
        EXPECT_EQ(pm::test::readBytes(dir.file("home/secret.txt")), pm::test::kAuthorsSecret);
        EXPECT_FALSE(fs::exists(dir.file("home/new.txt")));
        EXPECT_TRUE(fs::is_symlink(dir.file("shared/") + row.refused)) << "the link stays";
        EXPECT_EQ(entriesIn(dir.file("home")), 1u) << "no copy left beside the author's file";
    }
}

// A file the program names itself (an autosave copy, the report at its own
// name) is written at its name: a link found there, whoever made it, is
// replaced and what it leads to stays as it was; and it goes only into a
// folder the user owns.
TEST(SaveFile, AFileAtItsOwnNameReplacesALinkThereAndGoesOnlyIntoTheUsersFolder)
{
    enum Plant { TheirLink, OwnLink, LinkToNothing, TheirFolder, TheirFolderLink };
    struct Row
    {
        const char *why;
        Plant plant;
        int code; // 0: written at its name
    };
    const Row rows[] = {
        {"a link of another user at the name", TheirLink, 0},
        {"a link that came with a project from another author", OwnLink, 0},
        {"a link to a file not made yet", LinkToNothing, 0},
        {"a folder another user made first", TheirFolder, pm::WriteFolderRefused},
        {"a link of another user in place of the folder", TheirFolderLink, pm::WriteLinkRefused},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        pm::test::makeSecretBesideSharedFolder(dir.file("home"), dir.file("shared"));
        const std::string folder = dir.file("shared/Autosave");
        const std::string copy = folder + "/autosave_2024-05-06_07-08-09.pmr";
        std::string why;
        bool planted = true;
        switch (row.plant) {
        case TheirLink:
            fs::create_directory(folder);
            planted = pm::test::makeOthersLink(dir.file("home/secret.txt"), copy, why);
            break;
        case OwnLink:
            fs::create_directory(folder);
            fs::create_symlink(dir.file("home/secret.txt"), copy);
            break;
        case LinkToNothing:
            fs::create_directory(folder);
            fs::create_symlink(dir.file("home/new.txt"), copy);
            break;
        case TheirFolder:
            planted = pm::test::makeOthersFolder(folder, pm::test::OthersFolder::OwnedByAnother,
                                                 why);
            break;
        case TheirFolderLink:
            planted = pm::test::makeOthersLink(dir.file("home"), folder, why);
            break;
        }
        if (!planted)
            GTEST_SKIP() << why;

        const pm::Status saved = pm::saveFileContents(
            host(copy), "<DocumentData/>", pm::SaveOptions{.links = pm::LinkRule::AtItsName});
        EXPECT_EQ(saved.code(), row.code) << saved.message();
        EXPECT_EQ(pm::test::readBytes(dir.file("home/secret.txt")), pm::test::kAuthorsSecret);
        EXPECT_FALSE(fs::exists(dir.file("home/new.txt")));
        EXPECT_FALSE(fs::exists(dir.file("home/autosave_2024-05-06_07-08-09.pmr")));
        if (row.code == 0) {
            EXPECT_FALSE(fs::is_symlink(copy));
            EXPECT_EQ(pm::test::readBytes(copy), "<DocumentData/>");
        } else if (row.plant == TheirFolder) {
            EXPECT_EQ(saved.message(), "The folder \"" + folder
                                           + "\" belongs to another user: nothing is written "
                                             "there");
            EXPECT_EQ(entriesIn(folder), 0u);
        } else {
            EXPECT_EQ(saved.message(), "The link \"" + folder + "\" to \"" + dir.file("home")
                                           + "\" belongs to another user and is not followed");
        }
    }
}

// A save killed before it completes leaves its copy beside the file; the
// next save of that file removes it. A copy a save in progress holds, one of
// another user and one of another file stay.
TEST(SaveFile, CopiesLeftByAKilledSaveAreRemovedByTheNextSaveOfThatFile)
{
    TempDir dir;
    const std::string target = dir.file("p.pmr");
    pm::test::writeBytes(target, "old");
    for (int kill = 0; kill < 2; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pm::SaveFile file(host(target));
            if (!file.open().ok() || !file.write("half of a project").ok())
                ::_exit(2);
            ::raise(SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child's save was killed";
        // The second killed save removed what the first one left.
        ASSERT_EQ(saveCopiesOf(dir.path(), "p.pmr").size(), 1u) << "what a killed save leaves";
    }

    const std::string theirs = dir.file(".p.pmr.pmsave-another0us");
    const std::string otherFile = dir.file(".q.pmr.pmsave-0123456789");
    pm::test::writeBytes(theirs, "another user's copy");
    pm::test::writeBytes(otherFile, "a copy of another file");
    std::string why;
    const bool foreign = pm::test::giveToAnotherUser(theirs, why);

    pm::SaveFile inProgress(host(target));
    ASSERT_TRUE(inProgress.open().ok());
    ASSERT_TRUE(inProgress.write("the save in progress").ok());
    const std::vector<std::string> held = saveCopiesOf(dir.path(), "p.pmr");
    EXPECT_EQ(held.size(), foreign ? 2u : 1u) << "the killed saves' copies are gone";

    ASSERT_TRUE(pm::saveFileContents(host(target), "a second save").ok());
    EXPECT_EQ(saveCopiesOf(dir.path(), "p.pmr"), held) << "a held copy is no left copy";
    ASSERT_TRUE(inProgress.commit().ok());
    EXPECT_EQ(pm::test::readBytes(target), "the save in progress");
    EXPECT_EQ(pm::test::readBytes(otherFile), "a copy of another file");
    if (foreign) {
        EXPECT_EQ(pm::test::readBytes(theirs), "another user's copy");
    }
}

namespace {

// The file at `path` as a save would know it after reading it.
pm::FileSnapshot snapshotOf(const std::string &path)
{
    pm::FileSnapshot snapshot;
    EXPECT_TRUE(pm::snapshotFile(host(path), snapshot).ok()) << path;
    return snapshot;
}

// Moves the file's modification time on by a second, as "touch" does.
void touchLater(const std::string &path)
{
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The names of the copies saves are writing beside `name` in `folder`.
std::size_t copiesBeingWritten(const std::string &folder, const std::string &name)
{
    std::size_t copies = 0;
    for (const auto &entry : fs::directory_iterator(folder))
        copies += entry.path().filename().string().starts_with("." + name + ".pmsave-") ? 1 : 0;
    return copies;
}

} // namespace

// A save that expects the file it replaces replaces it only while it is
// still that file: one whose time alone changed (touched, or saved again
// with the same bytes) still is; one with other bytes is not, and stays as
// it is (SaveTargetChanged, told through the outcome too); one removed since
// holds nothing to lose. What the save wrote is handed back: its stamp and
// the digest of its bytes.
TEST(SaveFile, ASaveThatExpectsAFileReplacesItOnlyWhileItIsStillThatFile)
{
    enum Change { None, Touched, SameBytesSavedAgain, OtherBytesSameSize, OtherSize, Removed };
    const struct
    {
        const char *why;
        Change change;
        bool replaced;
    } rows[] = {
        {"unchanged", None, true},
        {"touched: the time alone changed", Touched, true},
        {"the same bytes saved again by another program", SameBytesSavedAgain, true},
        {"other bytes of the same size", OtherBytesSameSize, false},
        {"other bytes", OtherSize, false},
        {"removed since", Removed, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const std::string target = dir.file("project.pmr");
        pm::test::writeBytes(target, "as read here");
        const pm::FileSnapshot known = snapshotOf(target);
        switch (row.change) {
        case None:
            break;
        case Touched:
            touchLater(target);
            break;
        case SameBytesSavedAgain:
            ASSERT_TRUE(pm::saveFileContents(host(target), "as read here").ok());
            touchLater(target);
            break;
        case OtherBytesSameSize:
            pm::test::writeBytes(target, "as SAVED els");
            touchLater(target);
            break;
        case OtherSize:
            ASSERT_TRUE(pm::saveFileContents(host(target), "another designer's").ok());
            break;
        case Removed:
            fs::remove(target);
            break;
        }
        EXPECT_EQ(pm::changedSince(known, host(target)), !row.replaced);
        const std::string before = fs::exists(target) ? pm::test::readBytes(target) : "";

        pm::FileSnapshot written;
        pm::Status outcome(-99, "not set");
        pm::SaveOptions options;
        options.expected = &known;
        options.written = &written;
        options.outcome = &outcome;
        const pm::Status saved = pm::saveFileContents(host(target), "this designer's", options);
        EXPECT_EQ(saved.ok(), row.replaced) << saved.message();
        EXPECT_EQ(outcome.code(), saved.code());
        if (row.replaced) {
            EXPECT_EQ(pm::test::readBytes(target), "this designer's");
            ASSERT_TRUE(written.content);
            EXPECT_EQ(*written.content, pm::digestOf("this designer's"));
            EXPECT_EQ(written.stamp, pm::fileStampOf(host(target)));
        } else {
            EXPECT_EQ(saved.code(), pm::SaveTargetChanged);
            EXPECT_EQ(saved.message(), "\"" + target
                                           + "\" has changed on disk since it was last read or "
                                             "written here");
            EXPECT_EQ(pm::test::readBytes(target), before);
        }
        EXPECT_EQ(copiesBeingWritten(dir.path(), "project.pmr"), 0u);
    }
}

// Two saves of one file at the same moment, each expecting the file as it
// read it: the look and the rename are one step under the folder's lock, so
// the one that renames second sees the first one's file and replaces
// nothing. The lock is held here until both have passed every earlier step,
// so that both reach the rename together.
TEST(SaveFile, OfTwoSavesAtTheSameMomentTheSecondSeesTheFirst)
{
    TempDir dir;
    const std::string target = dir.file("shared.pmr");
    pm::test::writeBytes(target, "as both read it");
    const pm::FileSnapshot known = snapshotOf(target);

    // Both saves wait here for the lock however long the other takes to
    // write its copy.
    pm::LockPatience patient{std::chrono::minutes(1)};
    const pm::ScopedOverride<pm::LockPatience> waiting(patient);
    const int lock = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::array<pm::Status, 2> results;
    std::array<std::atomic<bool>, 2> done{};
    std::vector<std::thread> designers;
    for (int i = 0; i < 2; ++i) {
        designers.emplace_back([&, i] {
            pm::SaveOptions options;
            options.expected = &known;
            results[i] = pm::saveFileContents(host(target), i == 0 ? "first's" : "second's",
                                              options);
            done[i] = true;
        });
    }
    // Both have written their copies (or, without the lock, finished).
    while (copiesBeingWritten(dir.path(), "shared.pmr") < 2 && !(done[0] && done[1]))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::close(lock);
    for (std::thread &designer : designers)
        designer.join();

    const int saved = (results[0].ok() ? 1 : 0) + (results[1].ok() ? 1 : 0);
    ASSERT_EQ(saved, 1) << results[0].message() << " / " << results[1].message();
    const int winner = results[0].ok() ? 0 : 1;
    EXPECT_EQ(results[1 - winner].code(), pm::SaveTargetChanged);
    EXPECT_EQ(pm::test::readBytes(target), winner == 0 ? "first's" : "second's");
    EXPECT_EQ(copiesBeingWritten(dir.path(), "shared.pmr"), 0u);
}

// The copy a save writes is its user's alone from its first moment until it
// is complete: another user who watches the folder cannot open it (to read
// what it holds so far, or to hold its lock and keep the save waiting). It
// gets its final mode once complete: the mode of the file it replaces, or
// the mode asked for less the umask.
TEST(SaveFile, TheCopyIsTheUsersAloneUntilItIsComplete)
{
    struct Row
    {
        const char *why;
        int existingMode; // -1: no file before
        unsigned newFileMode;
        unsigned expected;
    };
    const Row rows[] = {
        {"a new file", -1, 0666, 0644},
        {"a new file of the owner alone", -1, 0600, 0600},
        {"a file every user may read", 0644, 0666, 0644},
        {"a file its group may write", 0664, 0666, 0664},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0) << "a home folder others may read";
        const std::string target = dir.file("project.pmr");
        if (row.existingMode >= 0) {
            pm::test::writeBytes(target, "the earlier project");
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(row.existingMode)), 0);
        }
        pm::SaveFile file(host(target), row.newFileMode);
        ASSERT_TRUE(file.open().ok());
        ASSERT_TRUE(file.write("the author's unfinished project").ok());
        const std::vector<std::string> copies = saveCopiesOf(dir.path(), "project.pmr");
        ASSERT_EQ(copies.size(), 1u);
        struct stat copy {};
        ASSERT_EQ(::stat(dir.file(copies[0]).c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 07777, 0600u);
        std::string why;
        const std::string name = copies[0];
        const bool opened = pm::test::anotherUserCanOpen(dir.path(), name, why);
        if (why == "cannot become another user")
            std::printf("not tried as another user: %s\n", why.c_str());
        else
            EXPECT_FALSE(opened) << "another user opened the copy being written";

        ASSERT_TRUE(file.commit().ok());
        struct stat saved {};
        ASSERT_EQ(::stat(target.c_str(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, row.expected);
        EXPECT_EQ(pm::test::readBytes(target), "the author's unfinished project");
    }
}

// A file a team shares (a 0660 project of the team's group) stays the team's
// when one of them saves it: the saved file keeps the group of the file it
// replaces where the user may give that group (root any; another user a
// group it belongs to), and is otherwise its user's own group, saved all the
// same. Its owner is the user who saved it.
TEST(SaveFile, ASavedFileKeepsTheGroupOfTheFileItReplacesWhereTheUserMayGiveIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file a group of another user's";
    constexpr unsigned kUser = pm::test::kAnotherUser;
    constexpr unsigned kTeam = 4242;
    constexpr unsigned kOtherTeam = 4343;
    struct Row
    {
        const char *why;
        bool asRoot;
        unsigned existingOwner;
        unsigned existingGroup;
        unsigned keptGroup;
    };
    const Row rows[] = {
        {"root saves a file of any group", true, 0, kTeam, kTeam},
        {"a member saves their own file of the team's group", false, kUser, kTeam, kTeam},
        {"a member saves a teammate's file of the team's group", false, 4001, kTeam, kTeam},
        {"a group the user is not in is not theirs to give", false, kUser, kOtherTeam, kUser},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const std::string team = dir.file("team");
        ASSERT_EQ(::mkdir(team.c_str(), 0770), 0);
        ASSERT_EQ(::chown(team.c_str(), kUser, kTeam), 0);
        const std::string target = team + "/App.pmr";
        pm::test::writeBytes(target, "the team's project");
        ASSERT_EQ(::chown(target.c_str(), row.existingOwner, row.existingGroup), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0660), 0);
        const auto save = [&] {
            const pm::Status saved = pm::saveFileContents(host(target), "saved again");
            return saved.ok() ? std::string() : saved.message();
        };
        std::string failure;
        if (row.asRoot) {
            failure = save();
        } else {
            std::string why;
            if (!pm::test::runAsOrdinaryUser({team}, save, failure, why, {kTeam}))
                GTEST_SKIP() << why;
        }
        EXPECT_EQ(failure, "");
        struct stat saved {};
        ASSERT_EQ(::stat(target.c_str(), &saved), 0);
        EXPECT_EQ(pm::test::readBytes(target), "saved again");
        EXPECT_EQ(saved.st_gid, row.keptGroup);
        EXPECT_EQ(saved.st_uid, row.asRoot ? 0u : kUser) << "the owner is the user who saved";
        EXPECT_EQ(saved.st_mode & 07777, 0660u);
    }
}

// Another user who may read the project's folder holds a lock of it (flock
// -s on the folder) as a save looks and replaces. The save tries the lock
// for a short time and then fails, naming the folder: the file saved before
// stays as it was, and no copy is left. Once the other user lets go, the
// save goes through.
TEST(SaveFile, AFolderLockAnotherUserHoldsFailsTheSaveAndKeepsThePreviousFile)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0) << "a home folder others may read";
    const std::string target = dir.file("project.pmr");
    pm::test::writeBytes(target, "the saved project");
    const pm::FileSnapshot known = snapshotOf(target);
    pm::LockPatience brief{std::chrono::milliseconds(100)};
    const pm::ScopedOverride<pm::LockPatience> impatient(brief);
    pm::SaveOptions options;
    options.expected = &known;
    {
        const pm::test::LockOfAnotherUser theirs(dir.path(), ".", true);
        if (!theirs.held())
            GTEST_SKIP() << theirs.why();
        const pm::Status saved = pm::saveFileContents(host(target), "the new project", options);
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.message(), "Cannot replace \"" + target + "\": \"" + dir.path()
                                       + "\" is held by another program: its lock was not "
                                         "released in time");
        EXPECT_EQ(pm::test::readBytes(target), "the saved project");
        EXPECT_EQ(saveCopiesOf(dir.path(), "project.pmr"), std::vector<std::string>());
    }
    ASSERT_TRUE(pm::saveFileContents(host(target), "the new project", options).ok());
    EXPECT_EQ(pm::test::readBytes(target), "the new project");
}

// A save on a folder held writes into that folder whatever its path leads to
// by then: a folder renamed away and a link put at its name send nothing
// through the link.
TEST(SaveFile, ASaveOnAHeldFolderWritesThereWhateverItsPathLeadsToNow)
{
    TempDir dir;
    fs::create_directories(dir.file("Autosave"));
    fs::create_directories(dir.file("elsewhere"));
    pm::HeldFolder held;
    ASSERT_TRUE(pm::HeldFolder::open(host(dir.file("Autosave")), held).ok());
    fs::rename(dir.file("Autosave"), dir.file("Autosave.moved"));
    fs::create_symlink(dir.file("elsewhere"), dir.file("Autosave"));

    pm::SaveFile file(held, "copy.pmr", pm::SaveOptions{.links = pm::LinkRule::AtItsName});
    ASSERT_TRUE(file.open().ok());
    ASSERT_TRUE(file.write("the copy").ok());
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(pm::test::readBytes(dir.file("Autosave.moved/copy.pmr")), "the copy");
    EXPECT_EQ(entriesIn(dir.file("elsewhere")), 0u);

    // The same through a writer that takes a path: the options carry the folder.
    pm::SaveOptions options;
    options.folder = &held;
    ASSERT_TRUE(pm::saveFileContents(host(dir.file("Autosave/second.pmr")), "second", options)
                    .ok());
    EXPECT_EQ(pm::test::readBytes(dir.file("Autosave.moved/second.pmr")), "second");
    EXPECT_EQ(entriesIn(dir.file("elsewhere")), 0u);
}

namespace {

std::string hexOf(const pm::ContentDigest &digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest.sha256) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

} // namespace

// A save keeps what it wrote, and an open what it read, as the SHA-256 digest
// of the bytes with their count: the published examples give the published
// digests however the bytes come in pieces, and a digest taken midway leaves
// the digester to go on.
TEST(ContentDigest, TheDigestOfBytesIsTheirSha256WhateverThePieces)
{
    const std::string million(1000000, 'a');
    const struct
    {
        std::string bytes;
        const char *sha256;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes.size());
        const pm::ContentDigest whole = pm::digestOf(row.bytes);
        EXPECT_EQ(hexOf(whole), row.sha256);
        EXPECT_EQ(whole.size, row.bytes.size());
        for (const std::size_t piece : {std::size_t(1), std::size_t(65), std::size_t(4096)}) {
            pm::ContentDigester digester;
            for (std::size_t at = 0; at < row.bytes.size(); at += piece) {
                digester.add(std::string_view(row.bytes).substr(at, piece));
                if (at == piece) {
                    EXPECT_EQ(digester.digest(), pm::digestOf(row.bytes.substr(0, 2 * piece)));
                }
            }
            EXPECT_EQ(digester.digest(), whole) << "pieces of " << piece;
        }
    }
}

// A file is digested from where it stands to its end, block by block, and a
// snapshot keeps the digest of the file with its stamp, not the bytes.
TEST(ContentDigest, AFileIsDigestedAsItIsReadAndASnapshotKeepsTheDigestOnly)
{
    TempDir dir;
    const std::string path = dir.file("project.pmr");
    std::string bytes;
    for (int i = 0; i < 50000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    pm::test::writeBytes(path, bytes);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    pm::ContentDigest read;
    ASSERT_TRUE(pm::digestFile(fd, read));
    EXPECT_EQ(read, pm::digestOf(bytes));
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);
    ASSERT_TRUE(pm::digestFile(fd, read));
    EXPECT_EQ(read, pm::digestOf(bytes.substr(5)));
    ::close(fd);

    pm::FileSnapshot snapshot;
    ASSERT_TRUE(pm::snapshotFile(pm::HostPath::fromNative(path), snapshot).ok());
    ASSERT_TRUE(snapshot.content);
    EXPECT_EQ(*snapshot.content, pm::digestOf(bytes));
    EXPECT_EQ(snapshot.stamp, pm::fileStampOf(pm::HostPath::fromNative(path)));
}
