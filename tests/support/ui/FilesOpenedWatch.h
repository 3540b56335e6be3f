#pragma once

// Files that no one may open while a test runs, and which of them were opened.
//
// A window that opens a file it lists waits for good where another user puts a
// named pipe in the file's place between the window's look at the file and its
// open. The watch catches the open itself, every time: each file is held under
// a write lease, so that an open of it (from any thread) waits until the
// holder lets go, and the holder is told at once. The watch notes the file and
// lets the opener through straight away, so a test that catches an open never
// hangs.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pm::test {

class FilesOpenedWatch
{
public:
    FilesOpenedWatch()
    {
        // A broken lease is told with SIGIO, which would end the test.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGIO, &ignore, &m_sigio);
        m_thread = std::thread([this] { run(); });
    }

    ~FilesOpenedWatch()
    {
        m_stop = true;
        m_thread.join();
        for (const Watched &file : m_files) {
            fcntl(file.fd, F_SETLEASE, F_UNLCK);
            close(file.fd);
        }
        sigaction(SIGIO, &m_sigio, nullptr);
    }

    FilesOpenedWatch(const FilesOpenedWatch &) = delete;
    FilesOpenedWatch &operator=(const FilesOpenedWatch &) = delete;

    // Makes the file `path` holding `bytes` and watches it from now on. False,
    // with the reason, when it cannot be made or the system grants no lease on
    // it (a file system without leases).
    bool watch(const std::string &path, std::string_view bytes, std::string &why)
    {
        const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made < 0 || write(made, bytes.data(), bytes.size()) !=
                            static_cast<ssize_t>(bytes.size())) {
            why = path + ": " + std::strerror(errno);
            if (made >= 0)
                close(made);
            return false;
        }
        close(made);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            why = path + ": no lease: " + std::strerror(errno);
            if (fd >= 0)
                close(fd);
            return false;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_files.push_back({path, fd, false});
        return true;
    }

    // The files watched that were opened so far.
    std::vector<std::string> opened() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> paths;
        for (const Watched &file : m_files) {
            if (file.opened)
                paths.push_back(file.path);
        }
        return paths;
    }

private:
    struct Watched
    {
        std::string path;
        int fd;
        bool opened;
    };

    void run()
    {
        while (!m_stop) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                for (Watched &file : m_files) {
                    // A lease being broken reads as what it is broken down to.
                    if (!file.opened && fcntl(file.fd, F_GETLEASE) != F_WRLCK) {
                        file.opened = true;
                        fcntl(file.fd, F_SETLEASE, F_UNLCK);
                    }
                }
            }
            // Polled, never waited on: the opener waits only this long.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Watched> m_files;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    struct sigaction m_sigio = {};
};

} // namespace pm::test
