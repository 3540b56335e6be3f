#include "program/crash/CrashHandler.h"

#include "program/crash/CrashRecords.h"
#include "program/crash/CrashReport.h"
#include "platform/HeldFiles.h"
#include "platform/HostFile.h"
#include "platform/ProgramVersion.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pm {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kFrames = 64;

// Everything the handler uses is made before it can run.
struct HandlerState
{
    int fd = -1;
    std::uintptr_t codeStart = 0;
    char header[1024] = {};      // Product and Version lines
    std::size_t headerSize = 0;
    char system[512] = {};       // the Operating System line
    std::size_t systemSize = 0;
    struct sigaction previous[kSignalCount] = {};
};

HandlerState g_state;
std::atomic<bool> g_installed{false};
std::atomic<int> g_entered{0};
// A stack of its own, so that a stack overflow can still be recorded.
alignas(16) char g_alternateStack[64 * 1024];

// Writes the whole text; what cannot be written is given up on.
void put(int fd, const char *text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void put(int fd, const char *text) { put(fd, text, std::strlen(text)); }

void putHex(int fd, std::uint64_t value)
{
    char digits[2 + 16];
    char *end = digits + sizeof digits;
    char *p = end;
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    *--p = 'x';
    *--p = '0';
    put(fd, p, static_cast<std::size_t>(end - p));
}

void putDecimal(int fd, long value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value)
                                       : static_cast<unsigned long>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    put(fd, p, static_cast<std::size_t>(end - p));
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    }
    return "signal";
}

std::uintptr_t instructionAddress(const void *context)
{
    if (context == nullptr)
        return 0;
    const auto *user = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.pc);
#else
    (void)user;
    return 0;
#endif
}

void writeRecord(int signal, const siginfo_t *info, void *context)
{
    const int fd = g_state.fd;
    const std::uint32_t code = exceptionCodeForSignal(signal, info ? info->si_code : 0);
    const char *name = exceptionName(code);
    const std::uintptr_t address = instructionAddress(context);
    const std::uintptr_t codeAddress
        = address >= g_state.codeStart ? address - g_state.codeStart : address;

    put(fd, g_state.header, g_state.headerSize);
    put(fd, "Exception: ");
    put(fd, name != nullptr ? name : "Unknown exception");
    put(fd, " (");
    putHex(fd, code);
    put(fd, ")\r\nAddress: ");
    putHex(fd, address);
    put(fd, "\r\nCode Address: ");
    putHex(fd, codeAddress);
    put(fd, "\r\n");
    put(fd, g_state.system, g_state.systemSize);
    put(fd, "Signal: ");
    put(fd, signalName(signal));
    put(fd, " (");
    putDecimal(fd, signal);
    put(fd, "), code ");
    putDecimal(fd, info ? info->si_code : 0);
    if (info != nullptr && signal != SIGABRT) {
        put(fd, ", fault address ");
        putHex(fd, reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    put(fd, "\r\nBacktrace:\r\n");
    void *frames[kFrames];
    const int count = ::backtrace(frames, kFrames);
    if (count > 0)
        ::backtrace_symbols_fd(frames, count, fd);
    put(fd, kCrashRecordEnd);
    put(fd, "\r\n");
    ::fsync(fd);
}

void onCrash(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    // Only the first crash of the process is recorded (another thread's, or
    // one inside this handler, goes straight to the former action).
    if (g_entered.exchange(1) == 0 && g_state.fd >= 0)
        writeRecord(signal, info, context);

    // The action the signal had before: the default ends the process, a
    // sanitizer's handler reports and ends it.
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] != signal)
            continue;
        struct sigaction previous = g_state.previous[i];
        if (previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;
        ::sigaction(signal, &previous, nullptr);
    }
    // A fault happens again when the handler returns; a signal that was sent
    // (abort, kill) is sent again, and arrives once the handler returns.
    if (info == nullptr || info->si_code <= 0)
        ::raise(signal);
    errno = savedErrno;
}

int findCodeStart(dl_phdr_info *info, size_t, void *data)
{
    // The first object is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0) {
            *static_cast<std::uintptr_t *>(data) = info->dlpi_addr + header.p_vaddr;
            break;
        }
    }
    return 1;
}

void copyLine(char *target, std::size_t room, std::size_t &size, const std::string &text)
{
    size = std::min(text.size(), room);
    std::memcpy(target, text.data(), size);
}

} // namespace

std::uint32_t exceptionCodeForSignal(int signal, int signalCode)
{
    switch (signal) {
    case SIGSEGV:
        return 0xC0000005;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    case SIGABRT:
        // What an abort gives on Windows; it has no name of its own.
        return 0x40000015;
    }
    return 0;
}

ScopedCrashHandler::ScopedCrashHandler(const HostPath &folder)
{
    if (g_installed.exchange(true)) {
        m_status = Status::failure("The crash handler is already installed.");
        return;
    }
    m_path = crashRecordPath(folder, static_cast<long>(::getpid()));
    // The record goes into the user's own folder, held: made when missing,
    // reached by no link another user planted on the way, and written at its
    // own name (what stands there is a leftover of a process that had this
    // number, or a link, and is replaced, never written through).
    const std::string name(m_path.fileName());
    int fd = -1;
    Status opened = HeldFolder::make(folder, 0777, m_folder);
    if (opened.ok() && !m_folder.isOwn())
        opened = Status::failure(foreignFolderText(m_folder.path().native()), WriteFolderRefused);
    if (opened.ok()) {
        (void)m_folder.remove(name);
        opened = createFileIn(m_folder, name, FileWriting::Write, fd);
    }
    if (!opened.ok()) {
        m_status = Status::failure("Cannot open the crash record \"" + m_path.native()
                                   + "\": " + opened.message());
        m_path = {};
        m_folder.close();
        g_installed = false;
        return;
    }
    g_state.fd = fd;
    g_entered = 0;

    // The stack walker loads what it needs on its first use: here, not in the handler.
    void *frames[4];
    (void)::backtrace(frames, 4);
    g_state.codeStart = 0;
    ::dl_iterate_phdr(findCodeStart, &g_state.codeStart);

    const std::string header = std::string("Product: Pellmoor 9\r\nVersion: ")
                               + kProgramVersion + "\r\n";
    copyLine(g_state.header, sizeof g_state.header, g_state.headerSize, header);
    utsname names{};
    std::string system = "Operating System: ";
    if (::uname(&names) == 0)
        system += std::string(names.sysname) + " " + names.release + " " + names.machine;
    system += "\r\n";
    copyLine(g_state.system, sizeof g_state.system, g_state.systemSize, system);

    // A stack of the handler's own unless one is set already (a sanitizer's).
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = g_alternateStack;
        own.ss_size = sizeof g_alternateStack;
        (void)::sigaltstack(&own, nullptr);
    }
    struct sigaction action{};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_state.previous[i]);
}

std::unique_ptr<ScopedCrashHandler> installCrashHandler(const SettingsProfile &profile,
                                                        const HostPath &userFolder)
{
    if (!crashReportSettings(profile).enabled)
        return nullptr;
    auto handler = std::make_unique<ScopedCrashHandler>(crashRecordFolder(userFolder));
    if (!handler->status().ok()) {
        std::fprintf(stderr, "%s\n", handler->status().message().c_str());
        return nullptr;
    }
    return handler;
}

ScopedCrashHandler::~ScopedCrashHandler()
{
    if (m_path.empty())
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
    ::close(g_state.fd);
    g_state.fd = -1;
    // Nothing crashed: the empty record goes.
    (void)m_folder.remove(m_path.fileName());
    g_installed = false;
}

} // namespace pm
