#pragma once

#include "platform/HeldFolder.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pm {

class SettingsProfile;

// The exception code a crash signal stands for (SIGSEGV: 0xC0000005, an
// integer division by zero: 0xC0000094, ...), from the signal and its code.
std::uint32_t exceptionCodeForSignal(int signal, int signalCode);

// Writes a crash record when the program crashes (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT). The record file ("crash-<pid>.txt" in `folder`, the
// user's own, made when missing; never reached through another user's link
// nor written through a link at its name) is opened when the handlers are
// installed, and the handlers use only calls that are safe inside a signal
// handler: they write the prepared lines, the exception, the addresses and
// the stack (backtrace_symbols_fd), end the record with its last line, and
// put back the action the signal had before (the default, or a sanitizer's
// own handler), so that the process ends as it would have without them. No
// window opens inside the crashed process: the next start offers the record
// (CrashRecords.h).
//
// One handler for the process; a second install fails. While it is
// installed, the record file is empty; a normal end removes it.
class ScopedCrashHandler
{
public:
    explicit ScopedCrashHandler(const HostPath &folder);
    ~ScopedCrashHandler();
    ScopedCrashHandler(const ScopedCrashHandler &) = delete;
    ScopedCrashHandler &operator=(const ScopedCrashHandler &) = delete;

    const Status &status() const { return m_status; }
    // The record file that a crash of this process writes.
    const HostPath &recordPath() const { return m_path; }

private:
    Status m_status;
    HostPath m_path;
    // The record's folder, held from the install to the normal end.
    HeldFolder m_folder;
};

// The handler of a run, installed when the profile's "SubmitErrors"/"Enable"
// is set, its records in the user's folder (crashRecordFolder); null when it
// is not set or the record cannot be opened (then a line to standard error).
std::unique_ptr<ScopedCrashHandler> installCrashHandler(const SettingsProfile &profile,
                                                        const HostPath &userFolder);

} // namespace pm
