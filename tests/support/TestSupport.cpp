/*
 * Gives the tests scoped changes of process state, files and folders with awkward properties, and
 * ways to act as user 65534. The scoped types save the old value in their constructor and write it
 * back in their destructor. Work for another user runs in a forked child that gives up its groups,
 * then its group, then its user, and leaves through _exit; the parent learns the outcome from a
 * pipe or the exit status. What the machine may not permit mostly comes back as false with a
 * reason in `why`, while plain file trouble in several helpers throws std::runtime_error.
 */
#include "support/TestSupport.h"

#include "platform/HostFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <thread>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pm::test {

ScopedEnv::ScopedEnv(const char *name, const char *value) : m_name(name)
{
    // getenv points into the environment itself, so the old value is copied before setenv can
    // replace it. m_had keeps a variable that was set to an empty text apart from one that was not
    // set at all.
    const char *old = std::getenv(name);
    m_had = old != nullptr;
    if (old)
        m_previous = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        ::setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    // A vector does not promise the order in which it destroys its elements, so they are popped
    // from the back. With a variable at "1" set to "2" and then "3", the pops restore "2" and then
    // "1"; the other order would end at "2".
    while (!m_changes.empty())
        m_changes.pop_back();
}

void ScopedEnvironment::set(const char *name, const char *value)
{
    m_changes.push_back(std::make_unique<ScopedEnv>(name, value));
}

// tzset follows each change of TZ, here and in the destructor, because the C library keeps the
// zone it has read and localtime_r need not look at the variable again.
ScopedTimeZone::ScopedTimeZone(const char *zone)
{
    const char *tz = std::getenv("TZ");
    m_had = tz != nullptr;
    if (tz)
        m_previous = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_had)
        ::setenv("TZ", m_previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// The old folder is read before the change. When the change throws, the destructor does not run,
// and the process is still where it was.
ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string &folder)
    : m_previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    // The error_code form keeps the destructor from throwing when the previous folder no longer
    // exists.
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
}

bool makeOthersFolder(const std::string &path, OthersFolder kind, std::string &why)
{
    // mkdir fails on a name that is already taken, so an existing folder is reported and never
    // given away or opened.
    if (::mkdir(path.c_str(), 0700) != 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    // The mode is set by chmod and not by mkdir, whose mode the umask would cut.
    const bool made = kind == OthersFolder::OwnedByAnother
                          ? ::chown(path.c_str(), kAnotherUser, kAnotherUser) == 0
                          : ::chmod(path.c_str(), 0777) == 0;
    if (!made)
        why = "cannot give " + path + " away: " + std::strerror(errno);
    return made;
}

namespace {

// Lets others search each folder above `path` (not `path` itself, whose
// mode is the test's) that is this process's and does not let them yet; puts
// the modes back at its end.
class OpenedToOthers
{
public:
    explicit OpenedToOthers(const std::string &path)
    {
        // Finds the folder above `path`, with or without a trailing slash: "/t/case/in/" becomes
        // "/t/case/in" and then "/t/case". Without the first step the slash alone would be
        // dropped, and the mode of `path` itself would be changed.
        std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
        if (!folder.has_filename() && folder.has_relative_path())
            folder = folder.parent_path();
        if (folder.has_relative_path())
            folder = folder.parent_path();
        for (;;) {
            struct stat info {};
            if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                (info.st_mode & S_IXOTH) == 0) {
                // A closed folder of another owner is left alone, even for root. On this early
                // return the folders opened so far are in m_changed, and the destructor still
                // closes them.
                if (info.st_uid != ::geteuid() ||
                    ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH) != 0) {
                    m_why = folder.string() + " cannot be searched by other users";
                    return;
                }
                // The mask drops the file type and keeps the permission, set-id and sticky bits: a
                // folder of mode 0700 is opened as 0701 and recorded as 0700.
                m_changed.emplace_back(folder.string(), info.st_mode & 07777);
            }
            // The root folder has no relative part, so the walk ends after looking at it. A
            // relative path ends the same way, once its parent is empty.
            if (!folder.has_relative_path())
                break;
            folder = folder.parent_path();
        }
    }
    ~OpenedToOthers()
    {
        for (auto it = m_changed.rbegin(); it != m_changed.rend(); ++it)
            ::chmod(it->first.c_str(), it->second);
    }
    // A copy would put the modes back a second time, perhaps while the original still needs them
    // open.
    OpenedToOthers(const OpenedToOthers &) = delete;
    OpenedToOthers &operator=(const OpenedToOthers &) = delete;
    const std::string &why() const { return m_why; }

private:
    std::vector<std::pair<std::string, mode_t>> m_changed;
    std::string m_why;
};

} // namespace

bool runAsOrdinaryUser(const std::vector<std::string> &reach,
                       const std::function<std::string()> &work, std::string &output,
                       std::string &why, const std::vector<unsigned> &groups)
{
    // Without root there is no user to change to: `reach` and `groups` go unused here.
    if (::geteuid() != 0) {
        output = work();
        return true;
    }
    // These live until the function returns, so the folders stay open for the child's whole life.
    // Where two paths share a folder, the second object finds it open and records nothing, so each
    // mode is put back by the object that changed it.
    std::vector<std::unique_ptr<OpenedToOthers>> opened;
    for (const std::string &folder : reach) {
        opened.push_back(std::make_unique<OpenedToOthers>(folder));
        if (!opened.back()->why().empty()) {
            why = opened.back()->why();
            return false;
        }
    }
    int channel[2];
    // Close-on-exec keeps the write end out of programs that `work` starts; one that outlived the
    // child would otherwise hold the read loop below open.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        why = std::string("no pipe to the child: ") + std::strerror(errno);
        return false;
    }
    // Made before the fork: the child only changes its user.
    const std::vector<gid_t> belongsTo(groups.begin(), groups.end());
    // Empties the stdio buffers first, as the child gets a copy of them and could print the same
    // text again.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        why = std::string("cannot fork: ") + std::strerror(errno);
        ::close(channel[0]);
        ::close(channel[1]);
        return false;
    }
    // nobody's user and group: never root, never the user running the tests.
    constexpr uid_t kOrdinaryUser = 65534;
    if (child == 0) {
        ::close(channel[0]);
        // The order matters: after setuid the process may no longer change its groups. setgroups
        // also drops the groups inherited from root.
        if (::setgroups(belongsTo.size(), belongsTo.data()) != 0 || ::setgid(kOrdinaryUser) != 0 ||
            ::setuid(kOrdinaryUser) != 0 || ::geteuid() != kOrdinaryUser)
            ::_exit(3);
        // Only the returned text reaches the parent: a test assertion that fails inside `work` is
        // recorded in the child's memory and lost. _exit skips destructors, so the child neither
        // restores folder modes nor removes test folders.
        const std::string told = work();
        std::size_t written = 0;
        // A write may take only part of the text, so the loop goes on from what was taken.
        while (written < told.size()) {
            const ssize_t put = ::write(channel[1], told.data() + written, told.size() - written);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                ::_exit(4);
            written += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    output.clear();
    char buffer[4096];
    // Reads to the end before waiting: a child with more text than the pipe holds blocks in write
    // until someone reads, and waiting first would hang both. The end is seen only because the
    // parent closed its own write end above.
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that ended badly fails the test here, yet the function returns true, since false
    // tells the caller to skip.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child running as user " << kOrdinaryUser << " ended with status " << status;
    return true;
}

bool asAnotherUser(const std::string &folder, const std::function<bool()> &act, std::string &why)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    // The exit status carries the result: 0 when `act` answered true, 1 when false, 2 when the
    // folder could not be entered, 3 when the user could not be changed.
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(2);
        const gid_t group = kAnotherUser;
        if (::setgroups(1, &group) != 0 || ::setgid(kAnotherUser) != 0 ||
            ::setuid(kAnotherUser) != 0)
            ::_exit(3);
        ::_exit(act() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    // A child killed by a signal has no exit status and falls to the last branch, like an `act`
    // that answered false.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        why = "cannot enter " + folder;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        why = "cannot become another user";
    else
        why = "what the other user did failed";
    return false;
}

bool anotherUserCanOpen(const std::string &folder, const std::string &name, std::string &why)
{
    return asAnotherUser(
        folder,
        [&name] {
            // O_NONBLOCK makes the open of a named pipe return at once instead of waiting for a
            // writer. The name is relative to the folder the child has entered.
            const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        },
        why);
}

LockOfAnotherUser::LockOfAnotherUser(const std::string &folder, const std::string &name,
                                     bool shared, int seconds)
{
    // `ready` brings the child's one letter to the parent. Nothing is ever written to `stop`:
    // closing its write end is the signal to let go.
    int ready[2];
    int stop[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        m_why = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    if (::pipe2(stop, O_CLOEXEC) != 0) {
        m_why = std::string("no pipe: ") + std::strerror(errno);
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        m_why = std::string("fork: ") + std::strerror(errno);
        for (const int fd : {ready[0], ready[1], stop[0], stop[1]})
            ::close(fd);
        return;
    }
    if (child == 0) {
        // Only what is safe after a fork: the reason travels as one letter.
        ::close(ready[0]);
        ::close(stop[1]);
        char told = 'y';
        const gid_t group = kAnotherUser;
        if (::chdir(folder.c_str()) != 0)
            told = 'c';
        else if (::setgroups(1, &group) != 0 || ::setgid(kAnotherUser) != 0 ||
                 ::setuid(kAnotherUser) != 0)
            told = 'u';
        int fd = -1;
        if (told == 'y' && (fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            told = 'o';
        // flock waits while someone holds a conflicting lock, and the constructor waits with it
        // for the letter.
        if (told == 'y' && ::flock(fd, shared ? LOCK_SH : LOCK_EX) != 0)
            told = 'l';
        (void)!::write(ready[1], &told, 1);
        if (told == 'y') {
            // The parent's close of the write end wakes this poll as a hang-up, which works only
            // because the child closed its own copy. The lock goes when the child exits.
            pollfd wait{stop[0], POLLIN, 0};
            (void)::poll(&wait, 1, seconds * 1000);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    // Kept also when the lock fails, so that the destructor always reaps the child.
    m_child = child;
    m_stop = stop[1];
    char told = 0;
    ssize_t got = 0;
    // A child that died before writing gives an end of file: `told` stays 0 and the last reason
    // below is used.
    while ((got = ::read(ready[0], &told, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    m_held = got == 1 && told == 'y';
    if (!m_held)
        m_why = told == 'c'   ? "the other user cannot enter " + folder
                : told == 'u' ? std::string("cannot become another user")
                : told == 'o' ? "the other user cannot open " + name
                : told == 'l' ? "the other user cannot lock " + name
                              : std::string("the other user's child ended early");
}

LockOfAnotherUser::~LockOfAnotherUser()
{
    // Closing comes before waiting; the other way round the wait would last until the child's poll
    // times out. Once the destructor returns, the child has ended and its lock is gone.
    if (m_stop >= 0)
        ::close(m_stop);
    if (m_child > 0) {
        int status = 0;
        while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool giveToAnotherUser(const std::string &path, std::string &why)
{
    if (::lchown(path.c_str(), kAnotherUser, kAnotherUser) == 0)
        return true;
    why = "cannot give " + path + " away: " + std::strerror(errno);
    return false;
}

bool makeOthersLink(const std::string &target, const std::string &link, std::string &why)
{
    // symlink does not look at its target, so a link that leads nowhere can be made too.
    if (::symlink(target.c_str(), link.c_str()) != 0) {
        why = link + ": " + std::strerror(errno);
        return false;
    }
    return giveToAnotherUser(link, why);
}

void makeSharedFolder(const std::string &path)
{
    std::filesystem::create_directories(path);
    // chmod: the umask would take the others' rights from mkdir's mode.
    if (::chmod(path.c_str(), 01777) != 0)
        throw std::runtime_error("cannot share " + path + ": " + std::strerror(errno));
}

std::string makeSecretBesideSharedFolder(const std::string &home, const std::string &shared)
{
    std::filesystem::create_directories(home);
    const std::string secret = home + "/secret.txt";
    writeBytes(secret, kAuthorsSecret);
    makeSharedFolder(shared);
    return secret;
}

bool linkPrivateFileIntoTeamFolder(const std::string &root, const std::string &name,
                                   std::string_view bytes, LinkedPrivateFile &made,
                                   std::string &why)
{
    const std::string home = root + "/home/private";
    std::filesystem::create_directories(home);
    made.privateFile = home + "/" + name;
    writeBytes(made.privateFile, bytes);
    // Set explicitly, as create_directories leaves the mode to the umask.
    if (::chmod(home.c_str(), 0700) != 0)
        throw std::runtime_error("cannot close " + home + ": " + std::strerror(errno));
    const std::string team = root + "/team";
    makeSharedFolder(team);
    made.othersLink = team + "/" + name;
    made.ownLink = team + "/Mine-" + name;
    std::filesystem::create_symlink(made.privateFile, made.ownLink);
    // Must stay word for word in step with the program's message. It is filled in before the link
    // is given away, so `made` is complete even when the result is false.
    made.refusal = "The link \"" + made.othersLink + "\" to \"" + made.privateFile +
                   "\" belongs to another user (" + pm::ownerName(kAnotherUser) +
                   ") and is not followed";
    return makeOthersLink(made.privateFile, made.othersLink, why);
}

std::vector<std::string> makeOtherProjectsAutosaveCopies(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    const std::vector<std::string> names = {
        "autosave_2020-01-01_10-00-00.pmr", "autosave_2020-01-01_10-10-00.pmr",
        "autosave_2020-01-01_10-20-00.pmr", "autosave_2020-01-01_10-30-00.pmr"};
    for (const std::string &name : names)
        writeBytes(folder + "/" + name, kOtherProjectsCopy);
    return names;
}

const std::string &sandboxRoot()
{
    // TMPDIR is read at the first call only; a test that changes it later does not move the root.
    static const std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp");
    }();
    return root;
}

TempDir::TempDir()
{
    // mkdtemp replaces the X letters in place, so `pattern` then holds the real path. The folder
    // has mode 0700, which is why another user needs it opened first.
    std::string pattern = sandboxRoot() + "/case-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test folder under " + sandboxRoot());
    m_path = pattern;
}

TempDir::~TempDir()
{
    // There is no current test outside a running one, and the folder is then removed. Only
    // failures recorded before this point keep it.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test && test->result()->Failed()) {
        std::fprintf(stderr, "test files kept in %s\n", m_path.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

bool processGroupRuns(int group)
{
    DIR *proc = ::opendir("/proc");
    if (proc == nullptr)
        return false;
    bool runs = false;
    while (const dirent *entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        int pid = 0;
        // Takes only names that are digits to the end: "42" passes, while "self" and "4x" stop the
        // parse early and are skipped.
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ptr !=
            name.data() + name.size())
            continue;
        // A process that ends between the open and the read fails the read
        // (ESRCH): it runs no more.
        const int fd = ::open(("/proc/" + name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char bytes[4096];
        const ssize_t got = ::read(fd, bytes, sizeof bytes - 1);
        ::close(fd);
        if (got <= 0)
            continue;
        const std::string stat(bytes, static_cast<std::size_t>(got));
        // "pid (name) state ppid pgrp ...": the name may hold blanks and ")".
        const std::size_t close = stat.rfind(')');
        char state = 0;
        long parent = 0, processGroup = 0;
        if (close != std::string::npos &&
            std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &parent,
                        &processGroup) == 3 &&
            processGroup == group && state != 'Z') {
            runs = true;
            break;
        }
    }
    ::closedir(proc);
    return runs;
}

bool processGroupEnds(int group, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The group is looked at before the clock, so even a limit of 0 seconds gets one look. The
    // steady clock is not moved by changes of the system time.
    while (processGroupRuns(group)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string readBytes(const std::string &path)
{
    // A file that cannot be opened reads as an empty text, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check covers a missing folder
    // too.
    if (!out)
        throw std::runtime_error("cannot write test file " + path);
}

bool makeSparseFile(const std::string &path, std::uint64_t size, std::string &why)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create test file " + path);
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    // Saved at once, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!sized)
        why = "the test's file system cannot hold a sparse file of " + std::to_string(size) +
              " bytes: " + std::strerror(err);
    return sized;
}

std::vector<LongName> namesAtTheLengthLimit()
{
    std::string cjk;
    for (int i = 0; i < 84; ++i)
        cjk += "\xE6\xBC\xA2"; // three bytes a character
    // The cut at 240 bytes is a multiple of three, so it splits no character; with ".txt" that
    // name has 244 bytes.
    return {
        {cjk.substr(0, 240) + ".txt", "80 characters of three bytes"},
        {cjk, "252 bytes"},
        {std::string(255, 'n'), "the longest name a folder holds"},
    };
}

std::string makeDeepFolders(const std::string &top, int levels, std::size_t nameLength,
                            const std::string &fileName, std::string_view bytes)
{
    // Only one folder is held open at a time, and each step names just the next one. For example,
    // 20 levels of 250 letters add 20 * 251 = 5020 bytes to `top`, beyond Linux's limit of 4096
    // for one path.
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = top;
    const std::string name(nameLength, 'd');
    for (int level = 0; level < levels && folder >= 0; ++level) {
        // A folder that already exists counts as a failure: `inner` becomes -1, which ends the
        // loop and gives "".
        const int inner = ::mkdirat(folder, name.c_str(), 0755) == 0
                              ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        ::close(folder);
        folder = inner;
        path += "/" + name;
    }
    if (folder < 0)
        return {};
    const int file = ::openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                              0644);
    ::close(folder);
    if (file < 0)
        return {};
    // A write that takes only part of the bytes counts as failed.
    const bool written = ::write(file, bytes.data(), bytes.size()) ==
                         static_cast<ssize_t>(bytes.size());
    ::close(file);
    return written ? path : std::string();
}

} // namespace pm::test
