#include "support/TestSupport.h"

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
#include <sys/stat.h>
#include <unistd.h>

namespace pm::test {

ScopedEnv::ScopedEnv(const char *name, const char *value) : m_name(name)
{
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
    while (!m_changes.empty())
        m_changes.pop_back();
}

void ScopedEnvironment::set(const char *name, const char *value)
{
    m_changes.push_back(std::make_unique<ScopedEnv>(name, value));
}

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

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string &folder)
    : m_previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
}

bool makeOthersFolder(const std::string &path, OthersFolder kind, std::string &why)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    // nobody's user and group: never the user running the tests.
    constexpr uid_t kAnotherUser = 65534;
    const bool made = kind == OthersFolder::OwnedByAnother
                          ? ::chown(path.c_str(), kAnotherUser, kAnotherUser) == 0
                          : ::chmod(path.c_str(), 0777) == 0;
    if (!made)
        why = "cannot give " + path + " away: " + std::strerror(errno);
    return made;
}

bool giveToAnotherUser(const std::string &path, std::string &why)
{
    constexpr uid_t kAnotherUser = 65534;
    if (::lchown(path.c_str(), kAnotherUser, kAnotherUser) == 0)
        return true;
    why = "cannot give " + path + " away: " + std::strerror(errno);
    return false;
}

bool makeOthersLink(const std::string &target, const std::string &link, std::string &why)
{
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

const std::string &sandboxRoot()
{
    static const std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp");
    }();
    return root;
}

TempDir::TempDir()
{
    std::string pattern = sandboxRoot() + "/case-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test folder under " + sandboxRoot());
    m_path = pattern;
}

TempDir::~TempDir()
{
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
    while (processGroupRuns(group)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + path);
}

bool makeSparseFile(const std::string &path, std::uint64_t size, std::string &why)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create test file " + path);
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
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
    return {
        {cjk.substr(0, 240) + ".txt", "80 characters of three bytes"},
        {cjk, "252 bytes"},
        {std::string(255, 'n'), "the longest name a folder holds"},
    };
}

std::string makeDeepFolders(const std::string &top, int levels, std::size_t nameLength,
                            const std::string &fileName, std::string_view bytes)
{
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = top;
    const std::string name(nameLength, 'd');
    for (int level = 0; level < levels && folder >= 0; ++level) {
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
    const bool written = ::write(file, bytes.data(), bytes.size()) ==
                         static_cast<ssize_t>(bytes.size());
    ::close(file);
    return written ? path : std::string();
}

} // namespace pm::test
