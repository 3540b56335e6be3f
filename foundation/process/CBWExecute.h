#pragma once

#include "platform/Paths.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Runs a console program with its standard output and standard error led to a
// receiver, while the windows stay responsive and the user can cancel. The
// build engine shows its tools' output this way. Results are Windows error
// numbers where Windows has one for the case (0 success, 1223 cancelled, 87
// invalid parameter, 122 insufficient buffer), else the system's error number
// (2 for a program that does not exist).
class CBWExecute
{
public:
    static constexpr int Cancelled = 1223;
    static constexpr int InvalidParameter = 87;
    static constexpr int InsufficientBuffer = 122;

    // Where the output goes. Chunks are handed over as they arrive, at most
    // 4096 bytes each, not split into lines.
    class CRedirectReceiver
    {
    public:
        virtual ~CRedirectReceiver();
        // A chunk of standard output; false asks that the run end.
        virtual bool OnStdout(std::string_view text) = 0;
        // The same for standard error.
        virtual bool OnStderr(std::string_view text) = 0;
        // True once the user has cancelled.
        virtual bool IsCancelled() = 0;
        // Keeps the windows alive while the program runs.
        virtual void PumpMessages() = 0;
    };

    // Appends the output to the strings it was given (either may be none, and
    // that stream's output is then dropped); never cancels.
    class CStringReceiver : public CRedirectReceiver
    {
    public:
        CStringReceiver(std::string *standardOutput, std::string *standardError)
            : m_stdout(standardOutput), m_stderr(standardError)
        {
        }
        bool OnStdout(std::string_view text) override;
        bool OnStderr(std::string_view text) override;
        bool IsCancelled() override { return false; }
        void PumpMessages() override;

    private:
        std::string *m_stdout;
        std::string *m_stderr;
    };

    // Runs `program` with `arguments` (one Windows-style argument text, split by
    // the Windows rules) in `workingFolder` (the current folder when empty) and
    // waits for it. Gives 0 when the run went through; the program's own exit
    // code (128 + the signal when a signal ended it) goes to *exitCode. A
    // cancel or a receiver that asks to stop ends the program's process group
    // and gives 1223.
    [[nodiscard]] static int Execute(CRedirectReceiver &receiver, const pm::HostPath &program,
                                     std::string_view arguments = {},
                                     const pm::HostPath &workingFolder = {},
                                     int *exitCode = nullptr, int *processId = nullptr);
    // The same with the program and its arguments as separate words (the
    // program first, as its host path), handed over as they are: nothing is
    // joined into one text and split again, so a word keeps its blanks and quotes.
    [[nodiscard]] static int Execute(CRedirectReceiver &receiver,
                                     const std::vector<std::string> &commandWords,
                                     const pm::HostPath &workingFolder = {},
                                     int *exitCode = nullptr, int *processId = nullptr);
    // The words a program gets from an argument text, split by the Windows
    // rules behind the program's name, as Execute splits them.
    static std::vector<std::string> SplitArguments(std::string_view program,
                                                   std::string_view arguments);
    [[nodiscard]] static int ExecuteToStrings(std::string *standardOutput,
                                              std::string *standardError,
                                              const pm::HostPath &program,
                                              std::string_view arguments = {},
                                              const pm::HostPath &workingFolder = {},
                                              int *exitCode = nullptr, int *processId = nullptr);

    // Asked while a program is waited for (about every 100 ms), in place of
    // keeping the windows responsive: true once the run is to stop.
    using StopQuery = std::function<bool()>;

    // Starts a program without capturing its output and, when asked, waits for
    // it while the windows stay responsive. The window state is kept for the
    // callers' sake; programs here have no window to show. A program waited
    // for writes where we write; one that is not waited for writes into
    // /dev/null, holds none of our descriptors and is reaped in the background
    // when it ends. With a
    // `stopped` query, nothing starts once it answers true, and a program
    // waited for is ended with its process group when it does: both give 1223.
    [[nodiscard]] static int RunProcess(const pm::HostPath &program, std::string_view arguments,
                                        const pm::HostPath &workingFolder, bool wait, int showState,
                                        int *exitCode = nullptr, int *processId = nullptr,
                                        const StopQuery &stopped = {});

    static void PumpMessages();
};
