/*
 * Runs real shell scripts through CBWExecute and checks what comes back: the result of the call,
 * the exit code, the output and whether the process is gone. Each test writes its scripts into a
 * temporary folder of its own and starts them with Execute, ExecuteToStrings or RunProcess, where
 * a receiver or a callback can ask for a stop. Result and exit code are kept apart: a program that
 * fails or is killed by itself still gives result 0, while one that could not start or was stopped
 * gives an errno value or one of the class's own codes.
 */
#include "foundation/process/CBWExecute.h"

#include "platform/UserInteraction.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using pm::test::TempDir;

namespace {

// Writes body as a /bin/sh script and returns its path. The mode set afterwards includes the
// execute bit, without which the file could not be started as a program.
std::string script(const TempDir &dir, const std::string &name, const std::string &body)
{
    const std::string path = dir.file(name);
    pm::test::writeBytes(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

bool isGone(int pid)
{
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still exists, so ESRCH shows that it was reaped too. The test for pid > 0
    // comes first because kill takes 0 and negative numbers as process groups.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Keeps every chunk; can cancel, or refuse a chunk, once some output came.
class Collector : public CBWExecute::CRedirectReceiver
{
public:
    bool OnStdout(std::string_view text) override
    {
        // A refused chunk is kept as well, which is why the refusal test finds exactly one.
        stdoutChunks.emplace_back(text);
        return !refuseOutput;
    }
    bool OnStderr(std::string_view text) override
    {
        stderrText.append(text);
        return true;
    }
    // cancelOnOutput waits for the first chunk, so the program is known to be running when the
    // cancel comes.
    bool IsCancelled() override { return cancelled || (cancelOnOutput && !stdoutChunks.empty()); }
    void PumpMessages() override { ++pumps; }

    // Where one chunk ends depends on how the pipe happened to be read, so tests compare the
    // joined text.
    std::string joined() const
    {
        std::string all;
        for (const auto &chunk : stdoutChunks)
            all += chunk;
        return all;
    }

    std::vector<std::string> stdoutChunks;
    std::string stderrText;
    bool cancelled = false;
    bool cancelOnOutput = false;
    bool refuseOutput = false;
    int pumps = 0;
};

pm::HostPath host(const std::string &native)
{
    return pm::HostPath::fromNative(native);
}

} // namespace

TEST(Execute, OutputArrivesInChunksAndTheExitCodeComesBack)
{
    TempDir dir;
    // printf pads an empty string to 10000 blanks and tr turns them into x. With "tail" that makes
    // 10004 bytes, more than two chunks of 4096 (8192) can carry, hence at least three chunks
    // below.
    const std::string path = script(dir, "tool.sh",
                                    "printf '%10000s' '' | tr ' ' x\n"
                                    "echo 'warning: w' >&2\n"
                                    "printf tail\n"
                                    "exit 3");
    Collector collector;
    int exitCode = -1;
    int pid = 0;
    EXPECT_EQ(CBWExecute::Execute(collector, host(path), {}, {}, &exitCode, &pid), 0);
    EXPECT_EQ(exitCode, 3);
    EXPECT_GT(pid, 0);
    EXPECT_EQ(collector.joined(), std::string(10000, 'x') + "tail");
    for (const auto &chunk : collector.stdoutChunks)
        EXPECT_LE(chunk.size(), 4096u);
    EXPECT_GE(collector.stdoutChunks.size(), 3u);
    EXPECT_EQ(collector.stderrText, "warning: w\n");
    EXPECT_TRUE(isGone(pid));
}

TEST(Execute, ResultsAndExitCodes)
{
    TempDir dir;
    // The pwd row compares its output with this path, so symbolic links in the temporary folder's
    // path are resolved first.
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    // The whole table is built before the first row runs, so a row may name a script by dir.file()
    // that another row has written, as those with ok.sh and args.sh do.
    const struct
    {
        std::string program;
        std::string arguments;
        // A slash and 259 letters make the 260 characters that are refused as InvalidParameter,
        // where a shorter path that does not exist gives ENOENT.
        std::string workingFolder;
        int result;
        // A program ended by a signal gives 128 plus the signal's number, so 128 + 9 = 137 for
        // SIGKILL. Rows that start nothing expect 0, which the loop also sets beforehand.
        int exitCode;
        std::string output;
        const char *why;
    } rows[] = {
        {script(dir, "ok.sh", "echo ok"), "", "", 0, 0, "ok\n", "plain success"},
        {script(dir, "fail.sh", "exit 7"), "", "", 0, 7, "",
         "a failing program is a run that went through"},
        {script(dir, "killed.sh", "kill -9 $$"), "", "", 0, 128 + SIGKILL, "",
         "killed by a signal"},
        {script(dir, "args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done"), "one  two", "",
         0, 0, "[one][two]", "arguments are split into words"},
        {dir.file("args.sh"), R"("a b" c\"d "e""f" g\\"h i" C:\dir\)", "", 0, 0,
         R"([a b][c"d][e"f][g\h i][C:\dir\])",
         "quotes, doubled quotes and backslashes follow the Windows rules"},
        {script(dir, "pwd.sh", "pwd"), "", folder, 0, 0, folder + "\n", "working folder"},
        {script(dir, "stdin.sh", "cat; echo done"), "", "", 0, 0, "done\n",
         "standard input is empty"},
        {dir.file("missing.sh"), "", "", ENOENT, 0, "", "missing program: file not found (2)"},
        {dir.file("ok.sh"), "", dir.file("nowhere"), ENOENT, 0, "", "missing working folder"},
        {dir.file("ok.sh"), "", "/" + std::string(259, 'f'), CBWExecute::InvalidParameter, 0, "",
         "working folder of 260 characters"},
        {dir.file("ok.sh"), std::string(32768, 'a'), "", CBWExecute::InsufficientBuffer, 0, "",
         "command line longer than its buffer"},
    };
    for (const auto &row : rows) {
        std::string out;
        int exitCode = 0;
        EXPECT_EQ(CBWExecute::ExecuteToStrings(&out, nullptr, host(row.program), row.arguments,
                                               host(row.workingFolder), &exitCode),
                  row.result)
            << row.why;
        EXPECT_EQ(exitCode, row.exitCode) << row.why;
        EXPECT_EQ(out, row.output) << row.why;
    }
}

TEST(Execute, CancelEndsTheProgramAndGivesCancelled)
{
    TempDir dir;
    // Touched before the script prints anything, so a missing marker shows that the program never
    // ran.
    const std::string marker = dir.file("started");
    const std::string path =
        script(dir, "slow.sh", "touch '" + marker + "'\necho started\nsleep 30");

    Collector before;
    before.cancelled = true;
    EXPECT_EQ(CBWExecute::Execute(before, host(path)), CBWExecute::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing starts after a cancel";

    Collector during;
    // The script sleeps for 30 seconds after its first line, so it cannot end by itself before the
    // cancel reaches it.
    during.cancelOnOutput = true;
    int exitCode = 0;
    int pid = 0;
    EXPECT_EQ(
        CBWExecute::Execute(during, host(path), {}, {}, &exitCode, &pid), CBWExecute::Cancelled);
    // SIGTERM is 15, so this is 143: the program died of the signal and did not reach an exit of
    // its own.
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_EQ(during.joined(), "started\n");
    EXPECT_TRUE(isGone(pid)) << "the cancelled program is reaped";

    Collector refusing;
    // Returning false from OnStdout ends the run with the same result as a cancel.
    refusing.refuseOutput = true;
    EXPECT_EQ(
        CBWExecute::Execute(refusing, host(path), {}, {}, &exitCode, &pid), CBWExecute::Cancelled);
    EXPECT_EQ(refusing.stdoutChunks.size(), 1u) << "nothing is handed over after a refusal";
    EXPECT_TRUE(isGone(pid));
}

TEST(Execute, RunProcessWaitsOrLetsTheProgramRunOn)
{
    TempDir dir;
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);

    // The short sleep keeps the program alive long enough for the wait to call the interaction at
    // least once.
    const std::string waited = script(dir, "waited.sh", "sleep 0.3; exit 4");
    int exitCode = -1;
    int pid = 0;
    EXPECT_EQ(CBWExecute::RunProcess(host(waited), {}, {}, true, 1, &exitCode, &pid), 0);
    EXPECT_EQ(exitCode, 4);
    EXPECT_TRUE(isGone(pid));
    EXPECT_GT(interaction.responsiveCalls, 0) << "the windows stay responsive while waiting";

    // A program let run on writes into /dev/null: it holds none of our
    // descriptors open after we end.
    const std::string marker = dir.file("ran");
    // Inside $( ) the shell's $$ is still the script's own pid, so readlink reports the script's
    // three descriptors and not the pipe of the substitution.
    const std::string free =
        script(dir, "free.sh",
               "all=\"$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\"\n"
               "echo \"$all\" > '" + marker + "'");
    // Set back so that the 0 expected below must come from the call; without waiting there is no
    // exit status to report yet.
    exitCode = -1;
    EXPECT_EQ(CBWExecute::RunProcess(host(free), {}, {}, false, 1, &exitCode, &pid), 0);
    EXPECT_EQ(exitCode, 0);
    // The program runs on its own and is reaped in the background when it ends.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Looks every 10 ms for at most a minute. Once the process is gone its marker is complete, so
    // the file is read only after this loop.
    while (!isGone(pid) && std::chrono::steady_clock::now() < guard)
        ::usleep(10000);
    EXPECT_TRUE(isGone(pid));
    EXPECT_EQ(pm::test::readBytes(marker), "/dev/null\n/dev/null\n/dev/null\n");

    EXPECT_EQ(CBWExecute::RunProcess(host(dir.file("missing")), {}, {}, true, 1), ENOENT);
}

// A build that is stopped does not wait for its program: the program and
// what it started (here a member that ignores SIGTERM) end at once, and
// nothing starts once the stop was asked.
TEST(Execute, AStopEndsTheProgramWaitedForWithItsGroup)
{
    TempDir dir;
    namespace fs = std::filesystem;
    // Left alone, the program ends by itself after a minute.
    const std::string program =
        script(dir, "long.sh",
               "(trap '' TERM; sleep 60) &\n"
               "touch '" + dir.file("started") + "'\n"
               "sleep 60\n"
               "touch '" + dir.file("finished") + "'");
    int exitCode = -1;
    int pid = 0;
    // The script makes this file after starting its background member, so the stop comes when the
    // group has both.
    const auto startedStops = [&] { return fs::exists(dir.file("started")); };
    EXPECT_EQ(CBWExecute::RunProcess(host(program), {}, {}, true, 1, &exitCode, &pid, startedStops),
              CBWExecute::Cancelled);
    EXPECT_FALSE(fs::exists(dir.file("finished"))) << "the program was not waited for";
    // The script itself does not ignore SIGTERM and dies of it (143), while its background member
    // does and would sleep on for a minute if nothing stronger followed.
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_TRUE(isGone(pid)) << "the program is reaped";
    // The pid serves as the group's number too, so the program has to be started as the leader of
    // a group of its own.
    EXPECT_TRUE(pm::test::processGroupEnds(pid)) << "no member of its group runs on";

    const std::string marker = dir.file("ran");
    const std::string never = script(dir, "never.sh", "touch '" + marker + "'");
    // The stop is looked at before the start in both modes, even where nobody would wait for the
    // program.
    for (const bool wait : {true, false}) {
        pid = 0;
        EXPECT_EQ(CBWExecute::RunProcess(host(never), {}, {}, wait, 1, nullptr, &pid,
                                         [] { return true; }),
                  CBWExecute::Cancelled);
        EXPECT_EQ(pid, 0) << "nothing started";
    }
    EXPECT_FALSE(fs::exists(marker));
}

// An argument vector reaches the program word for word, whatever blanks and
// quotes a word holds; the text form splits by the Windows rules instead.
TEST(Execute, ArgumentVectorsArriveWordForWord)
{
    TempDir dir;
    // The blank in the script's name is deliberate: the program is the first word of the vector
    // and must stay whole like the others.
    const std::string path = script(dir, "echo args.sh", "for a in \"$@\"; do echo \"[$a]\"; done");
    struct Case
    {
        const char *why;
        std::vector<std::string> words; // after the program
        int result;
        std::string output;
    };
    const Case cases[] = {
        {"plain words", {"a", "b"}, 0, "[a]\n[b]\n"},
        {"blanks and quotes stay inside a word", {"pass word", "say \"hi\"", ""}, 0,
         "[pass word]\n[say \"hi\"]\n[]\n"},
        {"no arguments", {}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> command{path};
        command.insert(command.end(), c.words.begin(), c.words.end());
        Collector collector;
        int exitCode = -1;
        EXPECT_EQ(CBWExecute::Execute(collector, command, {}, &exitCode), c.result);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(collector.joined(), c.output);
    }
    Collector collector;
    // A vector without a first word names no program. The type is spelled out to choose this form
    // of Execute over the one that takes a HostPath.
    EXPECT_EQ(CBWExecute::Execute(collector, std::vector<std::string>{}),
              CBWExecute::InvalidParameter);
    // The program is passed in, but the result holds only the argument words.
    EXPECT_EQ(CBWExecute::SplitArguments(path, "/p \"pass word\" x"),
              (std::vector<std::string>{"/p", "pass word", "x"}));
}

TEST(Execute, ProgramsAndWorkingFoldersWhoseNamesHoldABackslashAreUsedAsTheyStand)
{
    // "x\y" is one folder here; "x/y" holds another program of the same name.
    TempDir dir;
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    std::filesystem::create_directories(dir.file("x\\y"));
    std::filesystem::create_directories(dir.file("x/y"));
    const std::string folder = std::filesystem::canonical(dir.file("x\\y")).string();
    pm::test::writeBytes(folder + "/tool.sh", "#!/bin/sh\necho right; pwd\n");
    // Because this script exists too, a backslash turned into a slash would show as the output
    // "wrong" and not merely as a missing file.
    pm::test::writeBytes(dir.file("x/y/tool.sh"), "#!/bin/sh\necho wrong\n");
    ::chmod((folder + "/tool.sh").c_str(), 0755);
    ::chmod(dir.file("x/y/tool.sh").c_str(), 0755);
    const pm::HostPath program = host(folder + "/tool.sh");

    const struct
    {
        const char *how;
        // Holds the call itself, so both forms of starting the program go through the same checks.
        std::function<int(std::string &)> run;
    } rows[] = {
        {"a program and its folder",
         [&](std::string &out) {
             return CBWExecute::ExecuteToStrings(&out, nullptr, program, {}, host(folder));
         }},
        {"words with the program first",
         [&](std::string &out) {
             CBWExecute::CStringReceiver receiver(&out, nullptr);
             return CBWExecute::Execute(receiver, {program.native()}, host(folder));
         }},
    };
    for (const auto &row : rows) {
        std::string out;
        EXPECT_EQ(row.run(out), 0) << row.how;
        // The second line comes from pwd and shows that the working folder kept its backslash as
        // well.
        EXPECT_EQ(out, "right\n" + folder + "\n") << row.how;
    }
    int exitCode = -1;
    // RunProcess hands back no output, so result and exit code are what can be checked here.
    EXPECT_EQ(CBWExecute::RunProcess(program, {}, host(folder), true, 1, &exitCode), 0);
    EXPECT_EQ(exitCode, 0);
}
