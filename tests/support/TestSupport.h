#pragma once

#include "platform/SoftAssert.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// The folder every test of this program may write in (the isolated TMPDIR).
const std::string &sandboxRoot();

// The tests of a program share one process: whatever a test changes in it
// (environment, time zone, working folder) it changes for a scope, and the
// scope's end puts it back, also when a failed assertion ends the test early.

// Sets one environment variable (or removes it, given nullptr) for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value);
    ScopedEnv(const char *name, const std::string &value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_previous;
};

// Any number of variables set (or removed, given nullptr) for one scope; its end
// puts them back in the reverse order, so a variable set twice ends as it began.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

    void set(const char *name, const char *value);
    void set(const char *name, const std::string &value) { set(name, value.c_str()); }

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_changes;
};

// Sets the process's time zone (TZ) for one scope, as a test of local dates
// needs it, and restores the previous one.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone = "UTC");
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool m_had = false;
    std::string m_previous;
};

// Makes `folder` the working folder for one scope.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory(const std::string &folder);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory &) = delete;
    ScopedWorkingDirectory &operator=(const ScopedWorkingDirectory &) = delete;

private:
    std::string m_previous;
};

// A fresh folder for one test. It is removed afterwards unless the test failed,
// in which case its path is printed so the files can be looked at.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

std::string readBytes(const std::string &path);
void writeBytes(const std::string &path, std::string_view bytes);

// 15 TB: far more than any file the program reads whole, or memory holds.
constexpr std::uint64_t kHugeFileSize = 15ull << 40;
// Makes a sparse file of `size` bytes that takes no room on disk, as
// "truncate -s" does; false with the reason when the file system cannot hold
// a file of that size (the caller skips).
bool makeSparseFile(const std::string &path, std::uint64_t size, std::string &why);
// True while a process of the process group `group` runs (is not a zombie
// waiting for its parent).
bool processGroupRuns(int group);
// Waits, `seconds` at most, until no process of the group runs; true when
// none does. The group's end follows its kill at once: the wait only guards
// against a hang.
bool processGroupEnds(int group, int seconds = 30);

// What another user may have left at a name in a shared temporary folder.
enum class OthersFolder {
    OwnedByAnother, // a folder of another user (root gives one away; no one else can)
    WritableByAll,  // a folder of this user that every user may write (mode 0777)
};
// Makes the folder `path` as `kind` says; false with the reason when this
// process cannot (the caller skips).
bool makeOthersFolder(const std::string &path, OthersFolder kind, std::string &why);
// Gives what stands at `path` (a link itself, not what it leads to) to another
// user: nobody's user and group (65534), never the user running the tests.
// False with the reason when this process cannot (only root can; the caller
// skips).
bool giveToAnotherUser(const std::string &path, std::string &why);
// Makes a symbolic link at `link` to `target` that another user owns, as one
// planted in a shared folder; false with the reason when this process cannot.
bool makeOthersLink(const std::string &target, const std::string &link, std::string &why);
// Makes a folder that every user may write in, with the sticky bit (mode
// 1777), as the system's temporary folder is.
void makeSharedFolder(const std::string &path);
// What a test of another user's doing starts from: the author's folder
// `home`, holding "secret.txt" with kAuthorsSecret, and `shared`, a folder
// every user may write in (makeSharedFolder). The secret's path.
inline constexpr const char *kAuthorsSecret = "the author's secret";
std::string makeSecretBesideSharedFolder(const std::string &home, const std::string &shared);
// What a test of an import through another user's link starts from: the
// author's private folder "<root>/home/private" (mode 0700) holding `name`
// with `bytes`, and the team folder "<root>/team" (makeSharedFolder) holding
// `name`, a link to that file another user planted, and "Mine-<name>", the
// author's own link to it.
struct LinkedPrivateFile
{
    std::string privateFile;
    std::string othersLink;
    std::string ownLink;
    // What a read of othersLink is refused with: the link, where it leads
    // and its owner.
    std::string refusal;
};
// False with the reason when this process cannot give a link away (the
// caller skips).
bool linkPrivateFileIntoTeamFolder(const std::string &root, const std::string &name,
                                   std::string_view bytes, LinkedPrivateFile &made,
                                   std::string &why);
// The user's autosave copies of another project in `folder` (made), as the
// Documents folder keeps them: four "autosave_*.pmr" holding
// kOtherProjectsCopy. Their names, oldest first.
inline constexpr const char *kOtherProjectsCopy = "a copy of the other project";
std::vector<std::string> makeOtherProjectsAutosaveCopies(const std::string &folder);

// The part of a path after its last "/" or "\\": the name a file entry of a
// test's project gives the file the setup makes.
inline std::string fileNameOf(const std::string &path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

// Runs `work` as an ordinary user of the machine and returns what it
// returned: in this process when it is not root's; otherwise in a forked
// child that becomes nobody (65534), for whom permissions hold as they do
// for any user but root. Each of `reach` (a file or folder of the sandbox
// the child must get to) has every folder above it opened to others for
// search while the child runs; its own mode stays as the test made it.
// False with the reason when that cannot be done (the caller skips); a child
// that dies or fails to change its user fails the test. The child belongs to
// nobody's group and to each of `groups` besides.
bool runAsOrdinaryUser(const std::vector<std::string> &reach,
                       const std::function<std::string()> &work, std::string &output,
                       std::string &why, const std::vector<unsigned> &groups = {});

// The user (and group) the tests plant things as: nobody's, never the user
// running the tests.
constexpr unsigned kAnotherUser = 65534;
// Runs `act` in a child process that is another user (kAnotherUser, its
// group its only one), working in `folder`: entered before the child gives
// up this user, so that a folder it could not reach by its path is still
// its own working folder. True when `act` answered true; false with `why`
// when the child could not become that user (the caller skips) or `act`
// failed.
bool asAnotherUser(const std::string &folder, const std::function<bool()> &act, std::string &why);
// Whether another user (as asAnotherUser) can open the file `name` of
// `folder` for reading; false with `why` when the child could not become
// that user.
bool anotherUserCanOpen(const std::string &folder, const std::string &name, std::string &why);

// A lock (flock) that another user (kAnotherUser) holds on the file or
// folder `name` of `folder` for one scope, as a user who may read it can
// take one: a child process enters `folder`, becomes that user, opens the
// name for reading and locks it (shared or exclusive). It lets go at the
// scope's end, or after `seconds` at the most, so that a wait for it
// without limit ends all the same. `held()` false with `why()` when the
// child could not become that user, open the name or lock it (a test of
// root's skips; any other fails).
class LockOfAnotherUser
{
public:
    LockOfAnotherUser(const std::string &folder, const std::string &name, bool shared,
                      int seconds = 20);
    ~LockOfAnotherUser();
    LockOfAnotherUser(const LockOfAnotherUser &) = delete;
    LockOfAnotherUser &operator=(const LockOfAnotherUser &) = delete;

    bool held() const { return m_held; }
    const std::string &why() const { return m_why; }

private:
    int m_child = -1;
    int m_stop = -1;
    bool m_held = false;
    std::string m_why;
};

// File names at the 255-byte limit a folder holds, each with why it is there:
// 80 three-byte characters with an extension, 252 bytes of them, 255 letters.
struct LongName
{
    std::string name;
    const char *why;
};
std::vector<LongName> namesAtTheLengthLimit();

// Makes `levels` folders below `top`, each inside the one before, named with
// `nameLength` letters "d", one at a time through the folder above, so that the
// deepest path may be longer than a path the system opens (PATH_MAX); puts a
// file `fileName` holding `bytes` in the deepest. Returns the deepest folder's
// path ("" when a step failed).
std::string makeDeepFolders(const std::string &top, int levels, std::size_t nameLength,
                            const std::string &fileName, std::string_view bytes);

// Keeps the program's failed checks (PM_CHECK) for one scope instead of
// failing the test: for a test that expects one.
class RecordedChecks final : public SoftAssertReport
{
public:
    RecordedChecks() = default;
    RecordedChecks(const RecordedChecks &) = delete;
    RecordedChecks &operator=(const RecordedChecks &) = delete;

    void failed(const char *condition, const char *, int) override
    {
        conditions.emplace_back(condition);
    }
    std::vector<std::string> conditions;

private:
    ScopedOverride<SoftAssertReport> m_scope{*this};
};

} // namespace pm::test
