// Runs the built program as its own process, the way a build server calls it:
// the statuses, the lines on standard output and in the log, and what the run
// leaves in the output folder. Each test's runs get a home, XDG folders, TMPDIR
// and Wine prefix of the test's own (what one test's runs write there, such as
// the preferences and the profile, no other test sees), a data folder with
// stub tools, a fixed build time and no display.

#include "fixtures/ImageFixtures.h"
#include "fixtures/PeBuilder.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/images/ImageFiles.h"
#include "platform/ChildProcess.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "document/CDesignDoc.h"
#include "project/build/CBuildConfig.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/scripts/CGlobalIncludeLuaFile.h"
#include "project/settings/CPrimerFile.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/shell/DesignApplication.h"
#include "support/SetupReader.h"
#include "support/SandboxFolders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(PELLMOOR_BINARY_DIR) + "/app/pellmoor";

struct RunOutput
{
    int status = -1;
    std::string out;
    std::string err;
};

// A copy of the build tree's data folder with stub tools in place of the
// ones a real build machine has: UPX that leaves the file as it is.
std::string makeDataFolder(const std::string &root)
{
    const std::string data = root + "/data";
    fs::copy(std::string(PELLMOOR_BINARY_DIR) + "/data", data, fs::copy_options::recursive);
    const std::string upx = data + "/Data/upx";
    pm::test::writeBytes(upx, "#!/bin/sh\nexit 0\n");
    ::chmod(upx.c_str(), 0755);
    return data;
}

// Lines separated by CR LF; a text that does not end with CR LF leaves its
// rest as a last line.
// Bytes that no codec makes smaller, the same on every run.
std::string noise(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char &c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// The names of the regular files of a folder, sorted.
std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> crlfLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_data = new std::string(makeDataFolder(pm::test::sandboxRoot()));
        // The runs start as a shell starts a program in the foreground, with
        // the stop signals at their default action, whatever the starter of
        // these tests ignored (nohup, a background job): a program keeps a
        // stop signal ignored that its starter ignored.
        for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
            struct sigaction usual{};
            usual.sa_handler = SIG_DFL;
            sigemptyset(&usual.sa_mask);
            ::sigaction(kStopSignals[i], &usual, &s_stopActions[i]);
        }
    }
    static void TearDownTestSuite()
    {
        for (std::size_t i = 0; i < kStopSignals.size(); ++i)
            ::sigaction(kStopSignals[i], &s_stopActions[i], nullptr);
        delete s_data;
        s_data = nullptr;
    }

    void SetUp() override
    {
        setEnv("PELLMOOR_DATA", s_data->c_str());
        setEnv("SOURCE_DATE_EPOCH", "1700000000");
        setEnv("TZ", "UTC");
        setEnv("DISPLAY", nullptr);
        setEnv("WAYLAND_DISPLAY", nullptr);
        for (const auto &f : pm::test::kSandboxFolders) {
            fs::create_directories(dir.file(f.folder));
            setEnv(f.variable, dir.file(f.folder).c_str());
        }
    }

    // Sets (or removes, given nullptr) a variable until the test ends.
    void setEnv(const char *name, const char *value) { m_environment.set(name, value); }

    static std::string sampleFolder() { return std::string(PELLMOOR_SOURCE_DIR) + "/samples"; }
    // Builds the copy of the sample in "samples" with its output folder set
    // through a constants file, as ./run.sh does.
    RunOutput buildSampleInto(const std::string &output) const
    {
        pm::test::writeBytes(dir.file("constants.ini"),
                             "[Constants]\r\n#OUTPUTDIR#=" + output + "\r\n");
        return run({dir.file("samples/Sample.pmr"), "/BUILD", "/STDOUT",
                    "/CONST:" + dir.file("constants.ini")});
    }

    // Runs the program in the test's folder.
    RunOutput run(const std::vector<std::string> &args) const
    {
        pm::ChildProcess child;
        return finish(child, args);
    }
    // Runs the program started in `folder`.
    RunOutput runIn(const std::string &folder, const std::vector<std::string> &args) const
    {
        pm::ChildProcess child;
        const int started = child.start(kProgram, args, folder, true);
        EXPECT_EQ(started, 0) << kProgram;
        if (started != 0)
            return {};
        return finish(child);
    }
    // Starts the program in the test's folder (unless it runs already) and
    // waits for its end, adding what it writes to `soFar`.
    RunOutput finish(pm::ChildProcess &child, const std::vector<std::string> &args = {},
                     RunOutput soFar = {}) const
    {
        RunOutput result = std::move(soFar);
        if (!child.started()) {
            const int started = child.start(kProgram, args, dir.path(), true);
            EXPECT_EQ(started, 0) << kProgram;
            if (started != 0)
                return result;
        }
        auto drain = [&] {
            (void)child.readAvailable(pm::ChildProcess::Stream::Output, [&](std::string_view c) {
                result.out += c;
                return true;
            });
            (void)child.readAvailable(pm::ChildProcess::Stream::Error, [&](std::string_view c) {
                result.err += c;
                return true;
            });
        };
        while (!child.finished() || !child.outputClosed()) {
            child.waitForActivity(100);
            drain();
        }
        drain();
        result.status = child.exitCode();
        // A failed check of the program (a service it forgot to install, ...)
        // fails every run, whatever else the run did.
        EXPECT_EQ(result.err.find("pellmoor: assertion"), std::string::npos) << result.err;
        return result;
    }

    // A project saved with the program's own writer. `change` shapes it
    // before it is saved; its files lie in "files/" beside it.
    std::string makeProject(const std::string &name,
                            const std::function<void(CDesignDoc &, const std::string &)> &change)
    {
        pm::HeadlessInteraction quiet(true);
        pm::ScopedUserInteraction scope(quiet);
        pm::HeadlessApplication app;
        const std::string user = dir.file("maker");
        CDirectoryManager folders(CDirectoryManager::Roots{*s_data, user, user});
        pm::FixedClock clock(1700000000);
        CDesignDoc doc(CDesignDoc::Environment{app, folders, clock});
        doc.OnNewDocument();
        const std::string project = dir.file(name);
        const std::string files = dir.file("files");
        fs::create_directories(files);
        change(doc, files);
        EXPECT_TRUE(doc.OnSaveDocument(pm::HostPath::fromNative(project)).ok()) << project;
        return project;
    }

    // An archive file of the project; `source` is its folder as the project
    // names it.
    static void addFile(CDesignDoc &doc, const std::string &source, const std::string &name)
    {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = name;
        entry->m_Source = source;
        entry->m_FullName = source + (source.find('\\') != std::string::npos ? "\\" : "/") + name;
        entry->m_Ext = name.substr(name.rfind('.') + 1);
        entry->m_Dest = "%AppFolder%";
        doc.m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }

    // One archive file and one configuration whose setup goes to "out/".
    std::string makeSimpleProject(const std::string &name, const std::string &fileName,
                                  bool fileExists)
    {
        return makeProject(name, [&](CDesignDoc &doc, const std::string &files) {
            if (fileExists)
                pm::test::writeBytes(files + "/" + fileName, "installed text\r\n");
            addFile(doc, files, fileName);
            for (const auto &config : doc.m_Content.m_BuildConfigs.GetConfigs()) {
                config->m_OutputFolder = dir.file("out");
                config->m_Platform = 1;
            }
        });
    }

    // A project whose build stops while its setup is signed, with the setup
    // written but not in place: the stub signing tool says "signing" (and its
    // process id in "signing.pid") and waits for "release", two minutes at
    // most.
    std::string makeProjectThatWaitsWhileSigning(bool ignoresTerm = false)
    {
        const std::string tool = dir.file("sign.sh");
        pm::test::writeBytes(tool, std::string("#!/bin/sh\n") +
                                   (ignoresTerm ? "trap '' TERM\n" : "") +
                                   "for a; do last=$a; done\n"
                                   "case \"$last\" in */setup.exe|*/setup.exe.*.part)\n"
                                   "  echo $$ > signing.pid\n"
                                   "  : > signing\n"
                                   "  n=0\n"
                                   "  while [ ! -e release ] && [ $n -lt 2400 ]; do\n"
                                   "    sleep 0.05; n=$((n+1))\n"
                                   "  done;;\n"
                                   "esac\n"
                                   "exit 0\n");
        ::chmod(tool.c_str(), 0755);
        pm::test::writeBytes(dir.file("test.cer"), "certificate");
        return makeProject("app.pmr", [&](CDesignDoc &doc, const std::string &files) {
            pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
            addFile(doc, files, "readme.txt");
            CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
            config.m_OutputFolder = dir.file("out");
            config.m_Platform = 1;
            config.m_CodeSignSetups = 1;
            config.m_CodeSignLocation = tool;
            config.m_CodeSigningTool = 0;
            config.m_CodeSignCertificateFile = dir.file("test.cer");
        });
    }
    // Waits (two minutes at most) until the build's signing tool runs,
    // keeping what the build writes meanwhile.
    bool waitUntilSigning(pm::ChildProcess &build, RunOutput *output = nullptr) const
    {
        RunOutput ignored;
        RunOutput &kept = output != nullptr ? *output : ignored;
        const auto keep = [&](std::string &into) {
            return [&into](std::string_view chunk) {
                into += chunk;
                return true;
            };
        };
        for (int i = 0; i < 2400 && !fs::exists(dir.file("signing")) && !build.finished(); ++i) {
            build.waitForActivity(50);
            (void)build.readAvailable(pm::ChildProcess::Stream::Output, keep(kept.out));
            (void)build.readAvailable(pm::ChildProcess::Stream::Error, keep(kept.err));
        }
        return fs::exists(dir.file("signing"));
    }
    // The temporary build folders in the test's TMPDIR.
    static std::vector<std::string> tempBuildFolders()
    {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(std::getenv("TMPDIR"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("_bw_pm_build_", 0) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }

    // A program that a build waits for: it starts a member of its process
    // group that ignores SIGTERM, writes its process id (its group's) to
    // "<name>.pid", says "<name>.started", and ends by itself after two
    // minutes, saying "<name>.finished". `ignoresTerm`: it ignores SIGTERM too.
    std::string waitingProgram(const std::string &name, bool ignoresTerm = false) const
    {
        const std::string path = dir.file(name + ".sh");
        const std::string marker = dir.file(name);
        pm::test::writeBytes(path, std::string("#!/bin/sh\n") +
                                       (ignoresTerm ? "trap '' TERM\n" : "") +
                                       "(trap '' TERM; sleep 130) &\n"
                                       "echo $$ > '" + marker + ".pid'\n"
                                       ": > '" + marker + ".started'\n"
                                       "n=0\n"
                                       "while [ $n -lt 2400 ]; do sleep 0.05; n=$((n+1)); done\n"
                                       ": > '" + marker + ".finished'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // The process group of a waiting program that started; 0 when it did not.
    int programGroup(const std::string &name) const
    {
        if (!fs::exists(dir.file(name + ".pid")))
            return 0;
        return std::atoi(pm::test::readBytes(dir.file(name + ".pid")).c_str());
    }
    // Keeps what a running build writes until `reached` holds, the build ends
    // or `seconds` pass; gives whether `reached` held.
    static bool keepUntil(pm::ChildProcess &build, RunOutput &kept,
                          const std::function<bool()> &reached, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            (void)build.readAvailable(pm::ChildProcess::Stream::Output, [&](std::string_view c) {
                kept.out += c;
                return true;
            });
            (void)build.readAvailable(pm::ChildProcess::Stream::Error, [&](std::string_view c) {
                kept.err += c;
                return true;
            });
            if (reached())
                return true;
            // What ends the wait may have come after the look above.
            if ((build.finished() && build.outputClosed()) ||
                std::chrono::steady_clock::now() >= deadline)
                return reached();
            build.waitForActivity(50);
        }
    }
    // Waits, `seconds` at most, for the build to end and gives what it wrote;
    // a build still running then is killed, and the status says so (-1).
    RunOutput endWithin(pm::ChildProcess &build, RunOutput soFar, int seconds) const
    {
        if (!keepUntil(build, soFar, [&] { return build.finished() && build.outputClosed(); },
                       seconds)) {
            ::kill(build.pid(), SIGKILL);
            RunOutput killed = finish(build, {}, std::move(soFar));
            killed.status = -1;
            return killed;
        }
        return finish(build, {}, std::move(soFar));
    }

    // The sample project and its files in `folder` (relative to the test's
    // folder), the project under `name`.
    std::string copySample(const std::string &folder, const std::string &name = "Sample.pmr")
    {
        fs::create_directories(dir.file(folder));
        fs::copy(sampleFolder() + "/Sample.pmr", dir.file(folder + "/" + name));
        fs::copy(sampleFolder() + "/files", dir.file(folder + "/files"),
                 fs::copy_options::recursive);
        return dir.file(folder + "/" + name);
    }

    // Starts the program in the test's folder as a starter does that shapes
    // the new process first: `shape` runs in it before the program does (only
    // calls that are safe between fork and exec). What the program writes
    // goes to files that waitForked reads.
    pid_t startForked(const std::vector<std::string> &args,
                      const std::function<void()> &shape,
                      const std::string &standardOutput = {}) const
    {
        const std::string out =
            standardOutput.empty() ? dir.file("forked.out") : standardOutput;
        const std::string err = dir.file("forked.err");
        std::vector<std::string> words = {kProgram};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string folder = dir.path();
        const pid_t pid = ::fork();
        if (pid == 0) {
            shape();
            const int outFd = standardOutput.empty()
                                  ? ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                  : ::open(out.c_str(), O_WRONLY);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
                ::chdir(folder.c_str()) != 0)
                ::_exit(127);
            ::execv(kProgram.c_str(), argv.data());
            ::_exit(127);
        }
        EXPECT_GT(pid, 0);
        return pid;
    }
    // Waits for the end of a program startForked started.
    RunOutput waitForked(pid_t pid) const
    {
        RunOutput result;
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
            return result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = pm::test::readBytes(dir.file("forked.out"));
        result.err = pm::test::readBytes(dir.file("forked.err"));
        return result;
    }

    // Runs the program as a starter does that held the stop signals back
    // (blocked) and sent `signal` before the program began: it is there,
    // waiting, at the program's first moment.
    RunOutput runWithStopWaiting(const std::vector<std::string> &args, int signal) const
    {
        return waitForked(startForked(args, [signal] {
            sigset_t stops;
            sigemptyset(&stops);
            for (const int stop : {SIGTERM, SIGINT, SIGHUP})
                sigaddset(&stops, stop);
            ::sigprocmask(SIG_BLOCK, &stops, nullptr);
            ::kill(::getpid(), signal);
        }));
    }

    // A program that says "<name>.started" (its process id, its group's, in
    // "<name>.pid") and waits until the file "release" is there, two minutes
    // at most; then it says "<name>.finished". `first` runs before all that.
    std::string releasedProgram(const std::string &name, const std::string &first = "") const
    {
        const std::string path = dir.file(name + ".sh");
        const std::string marker = dir.file(name);
        pm::test::writeBytes(path, "#!/bin/sh\n" + first +
                                       "echo $$ > '" + marker + ".pid'\n"
                                       ": > '" + marker + ".started'\n"
                                       "n=0\n"
                                       "while [ ! -e '" + dir.file("release") +
                                       "' ] && [ $n -lt 2400 ]; do sleep 0.05; n=$((n+1)); done\n"
                                       ": > '" + marker + ".finished'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    pm::test::TempDir dir;
    pm::test::ScopedEnvironment m_environment;
    static std::string *s_data;
    static constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};
    static std::array<struct sigaction, 3> s_stopActions;
};

std::string *EndToEnd::s_data = nullptr;
std::array<struct sigaction, 3> EndToEnd::s_stopActions{};

const std::string kNoProject = "Error (-4): Unattended build failed.  No project file was given.";
const std::string kCannotOpen = "Error (-4): Unattended build failed.  Could not open project file: ";
const std::string kOlderVersion = "Error (-5): Projects from previous versions of Pellmoor must be "
                                  "converted before use in the current version: ";
const std::string kNoConfig =
    "Error (-3): Unattended build failed.  Could not find build configuration: ";

TEST_F(EndToEnd, RunsThatStopBeforeABuildEndWithTheirStatusAndText)
{
    const std::string damaged = dir.file("damaged.pmr");
    pm::test::writeBytes(damaged, "<?xml version=\"1.0\"?><NotAProject>");
    pm::test::writeBytes(dir.file("old.PM8"), "not read at all");
    const std::string sample = makeSimpleProject("app.pmr", "readme.txt", true);

    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string text;
        const char *why;
    } rows[] = {
        {{"/BUILD", "/STDOUT"}, 252, kNoProject, "no project: nothing is built"},
        {{"missing.pmr", "/BUILD", "/STDOUT"}, 252,
         kCannotOpen + dir.file("missing.pmr") + " (No such file or directory)",
         "a relative path is shown joined to the working folder, with the system's reason"},
        {{damaged, "/BUILD", "/STDOUT"}, 252,
         kCannotOpen + damaged + " (Invalid XML file: 34 bytes, Element 'NotAProject' at offset "
                                 "21 not ended.)",
         "a file that is no project: what the XML document found, and where"},
        {{"old.PM8", "/build", "/stdout"}, 251, kOlderVersion + dir.file("old.PM8"),
         "an older project, known by its name in any case"},
        {{"app.pmr", "/BUILD", "/STDOUT", "/CONFIG:NoSuch"}, 253, kNoConfig + "NoSuch",
         "the configuration's name as typed"},
    };
    for (const auto &row : rows) {
        const RunOutput r = run(row.args);
        EXPECT_EQ(r.status, row.status) << row.why;
        const int result = row.status - 256;
        EXPECT_EQ(r.out, row.text + "\r\nResult: " + std::to_string(result) + "\r\n") << row.why;
        // Only a missing project is also told as the designer tells it.
        const std::string notice =
            "warning (Notice): Failed to find project file: " + dir.file("missing.pmr") + "\n";
        EXPECT_EQ(r.err.find(notice) != std::string::npos, row.args.front() == "missing.pmr")
            << row.why << ": " << r.err;
    }
    // The stopped runs built nothing.
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

// A path typed by the user is a host path: a "\\" in it is part of a
// folder's name.
TEST_F(EndToEnd, AProjectPathIsTakenAsTheUserTypedIt)
{
    const std::string made = makeSimpleProject("app.pmr", "readme.txt", true);
    fs::create_directories(dir.file("we\\ird"));
    fs::copy(made, dir.file("we\\ird/app.pmr"));
    const RunOutput r = run({"we\\ird/app.pmr", "/BUILD", "/STDOUT"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Project file: " + dir.file("we\\ird/app.pmr") + "\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok);
}

// A project written elsewhere names its files, its programs and its output
// folder relative to its own folder. Built from a shared folder where
// another user left look-alikes at those names, the run takes every one from
// the project's folder: the same setup as a run started there, no program of
// the other user's run, none of their files packed.
TEST_F(EndToEnd, AProjectsRelativePathsAreTakenInItsFolderWhereverTheRunStarts)
{
    const std::string folder = dir.file("proj");
    const std::string shared = dir.file("shared");
    const std::string ran = dir.file("ran.txt");
    std::string why;
    if (!pm::test::makeOthersFolder(shared, pm::test::OthersFolder::OwnedByAnother, why))
        GTEST_SKIP() << why;
    const auto plant = [&](const std::string &top, const std::string &who) {
        const auto put = [&](const std::string &relative, const std::string &bytes,
                             mode_t mode = 0644) {
            const std::string path = top + "/" + relative;
            fs::create_directories(fs::path(path).parent_path());
            pm::test::writeBytes(path, bytes);
            ::chmod(path.c_str(), mode);
        };
        const auto program = [&](const std::string &name) {
            return "#!/bin/sh\necho " + who + " " + name + " >> '" + ran + "'\nexit 0\n";
        };
        put("files/readme.txt", who + " readme\r\n");
        put("refs/found.txt", who + " found\r\n");
        put("cert/test.cer", who + " certificate");
        const std::uint8_t side = who == "project" ? 16 : 32;
        put("files/setup.ico", pm::test::buildIconFile({{side, side, 32, false}}));
        put("tools/pre.sh", program("pre"), 0755);
        put("tools/sign.sh", program("sign"), 0755);
        if (who != "project")
            for (const auto &entry : fs::recursive_directory_iterator(top))
                (void)::lchown(entry.path().c_str(), 65534, 65534);
    };
    plant(shared, "planted");
    plant(folder, "project");
    const std::string project = makeProject("proj/app.pmr", [&](CDesignDoc &doc,
                                                                 const std::string &) {
        addFile(doc, "files", "readme.txt");
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = "refs";
        reference->m_FileName = "*.*";
        reference->m_FullName = "refs\\*.*";
        reference->m_Dest = "%AppFolder%";
        doc.m_Content.m_ArchiveFiles.push_back(std::move(reference));
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = "out";
        config.m_Platform = 1;
        config.m_PreBuildProg = "tools\\pre.sh";
        config.m_PreBuildWait = 1;
        config.m_CodeSignSetups = 1;
        config.m_CodeSigningTool = 0;
        config.m_CodeSignLocation = "tools\\sign.sh";
        config.m_CodeSignCertificateFile = "cert\\test.cer";
        config.m_UseCustomIcon = 1;
        config.m_CustomIconFile = "files\\setup.ico";
    });
    ASSERT_EQ(project, folder + "/app.pmr");

    const RunOutput inFolder = runIn(folder, {project, "/BUILD", "/STDOUT"});
    ASSERT_EQ(inFolder.status, 0) << inFolder.out << inFolder.err;
    const std::string first = pm::test::readBytes(folder + "/out/setup.exe");
    fs::remove(ran);
    const RunOutput fromShared = runIn(shared, {project, "/BUILD", "/STDOUT"});
    ASSERT_EQ(fromShared.status, 0) << fromShared.out << fromShared.err;

    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(pm::test::readBytes(folder + "/out/setup.exe") == first) << "the setups differ";
    EXPECT_FALSE(fs::exists(shared + "/out")) << "nothing is written where the run started";
    const std::string programs = pm::test::readBytes(ran);
    EXPECT_EQ(programs.find("planted"), std::string::npos) << programs;
    EXPECT_TRUE(programs.starts_with("project pre\nproject sign\n")) << programs;
    EXPECT_NE(fromShared.out.find("Running pre-build program: " + folder + "/tools/pre.sh\r\n"),
              std::string::npos)
        << fromShared.out;
    const pm::test::SetupContents setup = pm::test::readSetup(folder + "/out/setup.exe");
    ASSERT_TRUE(setup.ok) << setup.error;
    std::vector<std::string> installed;
    for (const pm::test::SetupDataItem &item : setup.items) {
        if (!item.supportFile)
            installed.push_back(item.decoded);
    }
    EXPECT_EQ(installed, (std::vector<std::string>{"project readme\r\n", "project found\r\n"}));
}

// The project's path is taken once, without "." and "..": the files its
// folder references find and its primer files are recorded below the same
// folder, and the setup is the same bytes, wherever the run starts and
// however the command line names the project. A ".." after a link leads
// where the system takes it.
TEST_F(EndToEnd, AProjectNamedWithDotsBuildsTheSameSetupAsFromItsFolder)
{
    const std::string folder = dir.file("x");
    fs::create_directories(folder + "/refs");
    fs::create_directories(folder + "/prim");
    const std::string project = makeProject("x/app.pmr", [&](CDesignDoc &doc, const std::string &) {
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = "refs";
        reference->m_FileName = "*.*";
        reference->m_FullName = "refs\\*.*";
        reference->m_Dest = "%AppFolder%";
        doc.m_Content.m_ArchiveFiles.push_back(std::move(reference));
        auto primer = std::make_unique<CPrimerFile>();
        primer->m_SourcePath = "prim\\p.txt";
        doc.m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = "out";
        config.m_Platform = 1;
    });
    ASSERT_EQ(project, folder + "/app.pmr");
    pm::test::writeBytes(folder + "/refs/r.txt", "found\r\n");
    pm::test::writeBytes(folder + "/prim/p.txt", "primer\r\n");
    fs::create_directories(dir.file("sub/deeper"));
    // "link/.." is the folder the link leads into's parent: "x" itself.
    fs::create_directories(folder + "/inside");
    fs::create_directory_symlink(folder + "/inside", dir.file("sub/link"));

    const RunOutput inFolder = runIn(folder, {"app.pmr", "/BUILD", "/STDOUT"});
    ASSERT_EQ(inFolder.status, 0) << inFolder.out << inFolder.err;
    const std::string first = pm::test::readBytes(folder + "/out/setup.exe");
    ASSERT_FALSE(first.empty());
    const struct
    {
        std::string start;
        std::string named;
    } rows[] = {
        {dir.file("sub"), "../x/app.pmr"},
        {dir.file("sub/deeper"), "../../x/./app.pmr"},
        {folder, "./app.pmr"},
        {folder, "refs/../app.pmr"},
        {dir.file("sub"), dir.file("sub") + "/../x//app.pmr"},
        {dir.file("sub"), "link/../app.pmr"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.named);
        fs::remove(folder + "/out/setup.exe");
        const RunOutput r = runIn(row.start, {row.named, "/BUILD", "/STDOUT"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Project file: " + project + "\r\n"), std::string::npos) << r.out;
        EXPECT_TRUE(pm::test::readBytes(folder + "/out/setup.exe") == first)
            << "the setups differ";
    }
}

// A project reached through the author's own links starts its relative
// paths at the folder of the file the links lead to, as the system takes a
// ".." there: named through a linked folder, from inside that folder, by a
// link at the project file's own name or with a ".." after a link, it takes
// the same sources and licence text and writes the same setup into the same
// output folder. A file at the place the name's text would fold to is not
// taken.
TEST_F(EndToEnd, AProjectReachedThroughTheAuthorsLinksBuildsFromTheFolderItLiesIn)
{
    const std::string projects = dir.file("projects");
    const std::string folder = projects + "/app";
    fs::create_directories(folder);
    fs::create_directories(projects + "/shared");
    fs::create_directories(projects + "/legal");
    fs::create_directories(dir.file("shared"));
    pm::test::writeBytes(projects + "/shared/common.dll", "current common\r\n");
    pm::test::writeBytes(projects + "/legal/License.txt", "the terms\r\n");
    // An older copy where "work/.." would lead as text.
    pm::test::writeBytes(dir.file("shared/common.dll"), "older common\r\n");
    const std::string project =
        makeProject("projects/app/App.pmr", [&](CDesignDoc &doc, const std::string &) {
            addFile(doc, "#PROJECTFILEDIR#\\..\\shared", "common.dll");
            // The licence screen of a new project loads its text from the file.
            bool named = false;
            for (const auto &screen : doc.m_Content.m_BeforeScreens) {
                auto *text = dynamic_cast<CPMRCtrlScrollingText *>(screen->FindControlById(400));
                if (screen->m_Name != "License Agreement" || text == nullptr)
                    continue;
                text->m_SpecifyType = 0;
                for (const auto &table : screen->GetLanguages()) {
                    for (const auto &message : table->m_messages) {
                        if (message->m_id == "IDS_CTRL_SCROLLTEXT_FILE") {
                            message->m_text = "..\\legal\\License.txt";
                            named = true;
                        }
                    }
                }
            }
            ASSERT_TRUE(named);
            CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
            config.m_OutputFolder = "#PROJECTFILEDIR#\\..\\releases";
            config.m_Platform = 1;
        });
    ASSERT_EQ(project, folder + "/App.pmr");
    fs::create_directory_symlink("projects/app", dir.file("work"));
    fs::create_symlink("projects/app/App.pmr", dir.file("App.pmr"));
    const std::string setup = projects + "/releases/setup.exe";

    // As the author builds it from inside the folder: cd ~/work.
    const RunOutput inFolder = runIn(dir.file("work"), {"App.pmr", "/BUILD", "/STDOUT"});
    ASSERT_EQ(inFolder.status, 0) << inFolder.out << inFolder.err;
    const std::string first = pm::test::readBytes(setup);
    ASSERT_FALSE(first.empty());
    const pm::test::SetupContents contents = pm::test::readSetup(setup);
    ASSERT_TRUE(contents.ok) << contents.error;
    std::vector<std::string> installed;
    for (const pm::test::SetupDataItem &item : contents.items) {
        if (!item.supportFile)
            installed.push_back(item.decoded);
    }
    EXPECT_EQ(installed, std::vector<std::string>{"current common\r\n"});
    ASSERT_EQ(contents.primers.size(), 1u) << "the licence text is carried\n" << inFolder.out;
    std::string licence = projects + "/legal/License.txt";
    std::replace(licence.begin(), licence.end(), '/', '\\');
    EXPECT_EQ(contents.primers[0].path, licence);
    EXPECT_EQ(inFolder.out.find("\nWarning"), std::string::npos) << inFolder.out;

    const struct
    {
        std::string start;
        std::string named;
    } rows[] = {
        {dir.path(), dir.file("work/App.pmr")},
        {dir.path(), "work/App.pmr"},
        {dir.path(), dir.file("App.pmr")},
        {dir.path(), "App.pmr"},
        {dir.path(), dir.file("work/../app/App.pmr")},
        {dir.file("work"), "../app/App.pmr"},
        {dir.file("shared"), "../work/./App.pmr"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.start + ": " + row.named);
        fs::remove(setup);
        const RunOutput r = runIn(row.start, {row.named, "/BUILD", "/STDOUT"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("\nWarning"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Project file: " + project + "\r\n"), std::string::npos) << r.out;
        EXPECT_TRUE(pm::test::readBytes(setup) == first) << "the setups differ";
        EXPECT_FALSE(fs::exists(dir.file("releases"))) << "no setup beside the link";
    }
}

// A project written on Windows names files on a drive or a network share: no
// file of this machine. Built from a folder where another user left files at
// the names such a path would take there (below a folder "C:", or the whole
// text as one name), the run ends as it does from the project's own folder:
// the same error naming the path as the project wrote it, nothing of theirs
// run or packed.
TEST_F(EndToEnd, AWindowsDriveOrNetworkPathIsMissingWhereverTheRunStarts)
{
    const std::string shared = dir.file("shared");
    const std::string ran = dir.file("ran.txt");
    std::string why;
    if (!pm::test::makeOthersFolder(shared, pm::test::OthersFolder::OwnedByAnother, why))
        GTEST_SKIP() << why;
    for (const std::string written : {"C:\\files\\readme.txt", "C:\\tools\\pre.sh",
                                      "C:\\scripts\\x.lua", "server\\share\\readme.txt"}) {
        std::string slashed = written;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        for (const std::string &name : {slashed, written}) {
            const std::string path = shared + "/" + name;
            fs::create_directories(fs::path(path).parent_path());
            pm::test::writeBytes(path, "#!/bin/sh\necho planted >> '" + ran + "'\nexit 0\n");
            ::chmod(path.c_str(), 0755);
        }
    }
    for (const auto &entry : fs::recursive_directory_iterator(shared))
        (void)::lchown(entry.path().c_str(), 65534, 65534);
    fs::create_directories(dir.file("proj"));

    const auto withFiles = [](CDesignDoc &doc, const std::vector<std::string> &paths) {
        for (const std::string &path : paths) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FileName = "readme.txt";
            entry->m_FullName = path;
            entry->m_Ext = "txt";
            entry->m_Dest = "%AppFolder%";
            doc.m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
    };
    struct Row
    {
        const char *name;
        std::function<void(CDesignDoc &, CBuildConfig &)> change;
        int result;
        std::vector<std::string> errors;
    };
    const Row rows[] = {
        {"files.pmr",
         [&](CDesignDoc &doc, CBuildConfig &) {
             withFiles(doc, {"C:\\files\\readme.txt", "\\\\server\\share\\readme.txt"});
         },
         2051,
         {"Error 2051: File missing: C:\\files\\readme.txt",
          "Error 2051: File missing: \\\\server\\share\\readme.txt"}},
        {"program.pmr",
         [&](CDesignDoc &doc, CBuildConfig &config) {
             withFiles(doc, {"C:\\files\\readme.txt"});
             config.m_PreBuildProg = "C:\\tools\\pre.sh";
             config.m_PreBuildWait = 1;
         },
         2001,
         {"Error 2001: Run before build program \"C:\\tools\\pre.sh\" could not be started "
          "(No such file or directory)."}},
        {"include.pmr",
         [&](CDesignDoc &doc, CBuildConfig &) {
             auto file = std::make_unique<CGlobalIncludeLuaFile>();
             file->m_Filename = "C:\\scripts\\x.lua";
             doc.m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(file));
         },
         1022, {"Error 1022: Failed to load global include file: C:\\scripts\\x.lua"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string project =
            makeProject(std::string("proj/") + row.name, [&](CDesignDoc &doc, const std::string &) {
                CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
                config.m_OutputFolder = "out";
                config.m_Platform = 1;
                row.change(doc, config);
            });
        std::vector<std::string> errors[2];
        int status[2] = {-1, -1};
        const std::string folders[2] = {dir.file("proj"), shared};
        for (int i = 0; i < 2; ++i) {
            const RunOutput r = runIn(folders[i], {project, "/BUILD", "/STDOUT"});
            status[i] = r.status;
            for (const std::string &line : crlfLines(r.out))
                if (line.starts_with("Error "))
                    errors[i].push_back(line);
            EXPECT_EQ(r.status, row.result & 0xFF) << r.out;
            const std::vector<std::string> lines = crlfLines(r.out);
            ASSERT_FALSE(lines.empty()) << r.err;
            EXPECT_EQ(lines.back(), "Result: " + std::to_string(row.result)) << r.out;
        }
        EXPECT_EQ(errors[0], row.errors);
        EXPECT_EQ(errors[1], errors[0]) << "the same from the project's folder and elsewhere";
        EXPECT_EQ(status[1], status[0]);
    }
    EXPECT_FALSE(fs::exists(ran)) << pm::test::readBytes(ran);
    EXPECT_FALSE(fs::exists(dir.file("proj/out/setup.exe")));
    EXPECT_FALSE(fs::exists(shared + "/out"));
}

// Every path typed on the command line is a host path as it stands, from the
// check that it is there to the read: a "\\" in a constants file's name too.
TEST_F(EndToEnd, AConstantsFileIsReadUnderTheNameAsTyped)
{
    copySample("samples");
    pm::test::writeBytes(dir.file("c\\1.ini"),
                         "[Constants]\r\n#OUTPUTDIR#=" + dir.file("elsewhere") + "\r\n");
    const RunOutput r = run({"samples/Sample.pmr", "/BUILD", "/STDOUT", "/CONST:c\\1.ini"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("> Constant set: #OUTPUTDIR# = " + dir.file("elsewhere") + "\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(pm::test::readSetup(dir.file("elsewhere/setup.exe")).ok);
    EXPECT_FALSE(fs::exists(dir.file("samples/Output")));
}

// The project's own folder is a host path: "#PROJECTFILEDIR#\files\..." lies
// below it whatever characters its name holds.
TEST_F(EndToEnd, AProjectInAFolderWithABackslashBuildsFromAndIntoIt)
{
    copySample("a\\b", "my\\proj.pmr");
    const RunOutput r = run({"a\\b/my\\proj.pmr", "/BUILD", "/STDOUT"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(pm::test::readSetup(dir.file("a\\b/Output/setup.exe")).ok) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("a"))) << "no tree of the name's parts";
}

// A pipe or a device is no empty project: the run says why and builds nothing.
TEST_F(EndToEnd, WhatIsNoRegularFileIsNoProject)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe.pmr").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero.pmr"));
    const struct
    {
        std::string path;
        const char *why;
    } rows[] = {
        {dir.file("pipe.pmr"), "Not a regular file: a named pipe"},
        {"/dev/zero", "Not a regular file: a character device"},
        {dir.file("zero.pmr"), "Not a regular file: a character device"},
    };
    for (const auto &row : rows) {
        const RunOutput r = run({row.path, "/BUILD", "/STDOUT"});
        EXPECT_EQ(r.status, 252) << row.path << r.out;
        EXPECT_EQ(r.out, kCannotOpen + row.path + " (" + row.why + ")\r\nResult: -4\r\n");
    }
    const std::string home = std::getenv("HOME");
    EXPECT_FALSE(fs::exists(home + "/Pellmoor 9/Output/setup.exe")) << "nothing was built";
}

// Every file below a folder, with its bytes: what a look-alike folder holds.
std::vector<std::string> treeOf(const std::string &folder)
{
    std::vector<std::string> found;
    if (!fs::exists(folder))
        return found;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).string() +
                        (entry.is_regular_file() ? " = " + pm::test::readBytes(entry.path().string())
                                                 : std::string("/")));
    std::sort(found.begin(), found.end());
    return found;
}

// The folders the environment names are host paths: a "\" in one is part of
// its name. The run reads, writes and sets aside its files there, and never
// touches the folder the name would split into.
TEST_F(EndToEnd, FoldersTheEnvironmentNamesAreTakenAsTheyStand)
{
    const std::string damaged = "<PMRListFilters><Filter>";
    const std::string settings = "/Brackwater/Pellmoor/9.0";
    struct Row
    {
        const char *variable;
        std::string folder;    // with its "\"
        std::string lookAlike; // the name split at the "\"
        // The user's settings folder when the variable names it; empty otherwise.
        std::string user;
    };
    const Row rows[] = {
        {"TMPDIR", dir.file("t\\mp"), dir.file("t/mp"), ""},
        {"XDG_DATA_HOME", dir.file("x\\dh"), dir.file("x/dh"), settings},
        {"HOME", dir.file("h\\ome"), dir.file("h/ome"), "/.local/share" + settings},
        {"PELLMOOR_DATA", dir.file("d\\ata"), dir.file("d/ata"), ""},
    };
    const std::string project = copySample("sample");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.variable);
        SetUp();
        fs::remove_all(dir.file("sample/Output"));
        if (std::string(row.variable) == "PELLMOOR_DATA")
            fs::copy(*s_data, row.folder, fs::copy_options::recursive);
        else
            fs::create_directories(row.folder);
        if (std::string(row.variable) == "HOME")
            setEnv("XDG_DATA_HOME", nullptr);
        setEnv(row.variable, row.folder.c_str());
        // The look-alike holds what a build would find, read or move there.
        fs::create_directories(row.lookAlike + row.user);
        pm::test::writeBytes(row.lookAlike + "/keep.txt", "another program's file");
        if (!row.user.empty()) {
            fs::create_directories(row.folder + row.user);
            pm::test::writeBytes(row.folder + row.user + "/_filters.xml", damaged);
            pm::test::writeBytes(row.lookAlike + row.user + "/_filters.xml", damaged);
        }
        const std::vector<std::string> before = treeOf(row.lookAlike);

        const RunOutput r = run({project, "/BUILD", "/STDOUT"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(pm::test::readSetup(dir.file("sample/Output/setup.exe")).ok) << r.out;
        EXPECT_EQ(treeOf(row.lookAlike), before) << "the look-alike stays as it was";
        if (!row.user.empty()) {
            const std::string user = row.folder + row.user;
            EXPECT_NE(r.err.find("Failed to initialize user filters: " + user + "/_filters.xml"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(pm::test::readBytes(user + "/_filters.xml.bad"), damaged)
                << "the damaged file is set aside under its own name";
            EXPECT_TRUE(fs::exists(user + "/AppData.ini"));
        }
        if (std::string(row.variable) == "TMPDIR") {
            for (const auto &entry : fs::directory_iterator(row.folder))
                EXPECT_NE(entry.path().filename().string().rfind("_bw_pm_build_", 0), 0u)
                    << "the temporary build folder is gone";
        }
    }
}

// The theme folders the environment and the preferences name are host
// folders: a "\" in their names is part of them. The project's theme there
// gives the setup its banners, also to a screen that took the theme's style
// over (its banners named by their full paths, as the Style page names
// them); a look-alike theme at the name the "\" would split into is never
// read.
TEST_F(EndToEnd, AThemeInAFolderNamedWithABackslashIsReadWhereItIs)
{
    const std::string user = "/Brackwater/Pellmoor/9.0";
    struct Row
    {
        const char *where;
        std::string themes;    // the folder the program takes the theme from, with its "\"
        std::string lookAlike; // the same name split at the "\"
        std::function<void()> set;
    };
    const Row rows[] = {
        {"XDG_DATA_HOME", dir.file("x\\dh") + user + "/Themes", dir.file("x/dh") + user + "/Themes",
         [&] { setEnv("XDG_DATA_HOME", dir.file("x\\dh").c_str()); }},
        {"HOME without XDG_DATA_HOME", dir.file("h\\ome/.local/share") + user + "/Themes",
         dir.file("h/ome/.local/share") + user + "/Themes",
         [&] {
             setEnv("XDG_DATA_HOME", nullptr);
             setEnv("HOME", dir.file("h\\ome").c_str());
         }},
        {"AdditionalThemesFolder", dir.file("a\\dd"), dir.file("a/dd"),
         [&] {
             const std::string settings = std::string(std::getenv("XDG_DATA_HOME")) + user;
             fs::create_directories(settings);
             pm::test::writeBytes(settings + "/Preferences.xml",
                                  "<Preferences><Folders><AdditionalThemesFolder>" +
                                      dir.file("a\\dd") +
                                      "</AdditionalThemesFolder></Folders></Preferences>");
         }},
    };
    // A theme "Mine" whose banners are pictures `width` pixels wide (the side
    // banner half as wide).
    const auto writeTheme = [](const std::string &folder, std::uint32_t width) {
        fs::create_directories(folder);
        pm::test::writeBytes(folder + "/top_banner.bmp",
                             pm::test::encodedPicture(pm::test::gradientPicture(width, 20),
                                                      ::ImageTypeBmp));
        pm::test::writeBytes(folder + "/side_banner.bmp",
                             pm::test::encodedPicture(pm::test::gradientPicture(width / 2, 40),
                                                      ::ImageTypeBmp));
        CPMRThemeData theme;
        theme.m_name = "Mine";
        theme.m_folder = folder;
        theme.m_file = folder + "/Mine.xml";
        theme.m_style.m_TBIMG = "top_banner.bmp";
        theme.m_style.m_SBIMG = "side_banner.bmp";
        CPMRThemeManager themes;
        EXPECT_TRUE(themes.SaveThemeFile(&theme)) << themes.GetLastError();
    };
    const std::string project = copySample("sample");
    std::string sample = pm::test::readBytes(project);
    const std::string defaultTheme = "<ProjectTheme>Default</ProjectTheme>";
    ASSERT_NE(sample.find(defaultTheme), std::string::npos);
    sample.replace(sample.find(defaultTheme), defaultTheme.size(),
                   "<ProjectTheme>Mine</ProjectTheme>");
    const std::string follows = "<OverrideProjTheme>0</OverrideProjTheme>";
    ASSERT_NE(sample.find(follows), std::string::npos);
    sample.replace(sample.find(follows), follows.size(), "<OverrideProjTheme>1</OverrideProjTheme>");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.where);
        SetUp();
        fs::remove_all(dir.file("sample/Output"));
        row.set();
        // The first screen took the theme's style over: its banners are the
        // theme's files by their full paths.
        std::string text = sample;
        for (const std::string name : {"top_banner.bmp", "side_banner.bmp"}) {
            const std::size_t at = text.find(">" + name + "<");
            ASSERT_NE(at, std::string::npos) << name;
            text.replace(at + 1, name.size(), row.themes + "/Mine/" + name);
        }
        pm::test::writeBytes(project, text);
        writeTheme(row.themes + "/Mine", 40);
        writeTheme(row.lookAlike + "/Mine", 30);

        const RunOutput r = run({project, "/BUILD", "/STDOUT"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
        EXPECT_NE(r.out.find(">> Image: " + row.themes + "/Mine/top_banner.bmp\r\n"),
                  std::string::npos)
            << r.out;
        const pm::test::SetupContents setup = pm::test::readSetup(dir.file("sample/Output/setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        // The first screen's top banner, then its side banner: the theme's
        // pictures, not the look-alike's.
        for (const auto &[name, width] : {std::pair<std::string, std::uint32_t>{"BWIMG1.BMP", 40},
                                          {"BWIMG2.BMP", 20}}) {
            bool found = false;
            const std::string banner = setup.headerFile(name, &found);
            ASSERT_TRUE(found) << name << "\n" << r.out;
            ASSERT_GE(banner.size(), 26u) << name;
            EXPECT_EQ(std::uint8_t(banner[18]) | std::uint8_t(banner[19]) << 8 |
                          std::uint8_t(banner[20]) << 16 | std::uint8_t(banner[21]) << 24,
                      width)
                << name;
        }
        fs::remove_all(row.themes);
        fs::remove_all(row.lookAlike);
    }
}

// A folder or a file whose size says nothing (a file of /proc) is no
// project either: the run says why, or reads it as it is, and never takes it
// for a new empty project.
TEST_F(EndToEnd, AFolderOrAPseudoFileIsNoEmptyProject)
{
    fs::create_directories(dir.file("folder.pmr"));
    const RunOutput folder = run({dir.file("folder.pmr"), "/BUILD", "/STDOUT"});
    EXPECT_EQ(folder.status, 252) << folder.out;
    EXPECT_EQ(folder.out, kCannotOpen + dir.file("folder.pmr") +
                              " (Not a regular file: a folder)\r\nResult: -4\r\n");

    const RunOutput pseudo = run({"/proc/self/status", "/BUILD", "/STDOUT"});
    EXPECT_NE(pseudo.status, 0) << pseudo.out;
    EXPECT_EQ(pseudo.out.find("Build completed successfully"), std::string::npos) << pseudo.out;
    const std::string home = std::getenv("HOME");
    EXPECT_FALSE(fs::exists(home + "/Pellmoor 9/Output/setup.exe")) << "nothing was built";
}

// SOURCE_DATE_EPOCH freezes what the setup records, not the clock the log's
// elapsed time is measured with.
TEST_F(EndToEnd, TheTotalBuildTimeMovesWhileTheRecordedTimeIsFrozen)
{
    const std::string wait = dir.file("wait.sh");
    pm::test::writeBytes(wait, "#!/bin/sh\nsleep 1.2\nexit 0\n");
    ::chmod(wait.c_str(), 0755);
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc, const std::string &files) {
        pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
        addFile(doc, files, "readme.txt");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
        config.m_PreBuildProg = wait;
        config.m_PreBuildWait = 1;
    });
    const RunOutput r = run({project, "/BUILD", "/STDOUT"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::size_t at = r.out.find("Total build time: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string span = r.out.substr(at + 18, 8);
    EXPECT_GE(span, "00:00:01") << span;
    EXPECT_LT(span, "00:10:00") << span;
}

TEST_F(EndToEnd, NothingReachesStandardOutputWithoutTheSwitch)
{
    const std::string project = makeSimpleProject("app.pmr", "gone.txt", false);
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"/BUILD"}, {"missing.pmr", "/BUILD"}, {"old.pm7", "/BUILD"},
             {project, "/BUILD", "/CONFIG:NoSuch"}, {project, "/BUILD"}}) {
        const RunOutput r = run(args);
        EXPECT_NE(r.status, 0) << args.front();
        EXPECT_EQ(r.out, "") << args.front();
    }
}

TEST_F(EndToEnd, ABuildErrorEndsWithItsCodeAndKeepsTheEarlierSetup)
{
    const std::string project = makeSimpleProject("app.pmr", "gone.txt", false);
    fs::create_directories(dir.file("out"));
    pm::test::writeBytes(dir.file("out/setup.exe"), "the setup of an earlier build");

    // The configuration is found in any case.
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/CONFIG:dEFAULT"});
    EXPECT_NE(r.out.find("> Using build configuration: Default\r\n"), std::string::npos) << r.out;
    // 2051: an archive file is missing; the status is its low 8 bits.
    EXPECT_EQ(r.status, 2051 & 0xFF);
    const std::vector<std::string> lines = crlfLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Result: 2051");
    EXPECT_NE(r.out.find("Error 2051: File missing: " + dir.file("files/gone.txt")),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Build failed - 1 Error(s), 0 Warning(s)\r\n"), std::string::npos);
    EXPECT_EQ(pm::test::readBytes(dir.file("out/setup.exe")), "the setup of an earlier build");
}

TEST_F(EndToEnd, AProjectWithoutConfigurationsFailsWithoutOne)
{
    const std::string project = makeProject("bare.pmr", [](CDesignDoc &doc, const std::string &) {
        doc.m_Content.m_BuildConfigs.DeleteAllConfigs();
    });
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/CONFIG:"});
    EXPECT_EQ(r.status, 242);
    EXPECT_NE(r.out.find("> Build configuration not specified\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 1010");
}

TEST_F(EndToEnd, TheLogIsAppendedToAndNeverGetsTheStopTexts)
{
    const std::string project = makeSimpleProject("app.pmr", "gone.txt", false);
    pm::test::writeBytes(dir.file("build.log"), "kept from before\r\n");

    // A relative log path is taken in the working folder.
    const RunOutput first = run({project, "/BUILD", "/LOG:build.log"});
    EXPECT_EQ(first.status, 2051 & 0xFF);
    EXPECT_EQ(first.out, "");
    // The stop texts go to standard output only; the log gets the result.
    for (const std::vector<std::string> &stop : std::vector<std::vector<std::string>>{
             {project, "/BUILD", "/STDOUT", "/CONFIG:NoSuch", "/LOG:build.log"},
             {"old.pm7", "/BUILD", "/STDOUT", "/LOG:build.log"},
             {"missing.pmr", "/BUILD", "/STDOUT", "/LOG:build.log"}})
        EXPECT_NE(run(stop).out.find("Error ("), std::string::npos);

    const std::string log = pm::test::readBytes(dir.file("build.log"));
    const std::vector<std::string> lines = crlfLines(log);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "kept from before");
    EXPECT_EQ(lines[1], "Starting build...");
    EXPECT_EQ(lines[2], "14-Nov-23  10:13:20 PM") << "the build time is SOURCE_DATE_EPOCH's";
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"Result: 2051", "Result: -3", "Result: -5", "Result: -4"}));
    EXPECT_EQ(log.find("Error ("), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    EXPECT_EQ(log.find("\r\r"), std::string::npos);

    // A log that cannot be opened is given up quietly; the run goes on.
    fs::create_directories(dir.file("folder.log"));
    const RunOutput third = run({project, "/BUILD", "/STDOUT", "/LOG:folder.log"});
    EXPECT_EQ(third.status, 2051 & 0xFF);
    EXPECT_EQ(crlfLines(third.out).back(), "Result: 2051");
}

// The log is opened once, at the run's first line, and held: moved aside
// while the build runs (a rotation), it keeps getting the lines, and a build
// stopped (SIGTERM) or killed (SIGKILL) leaves in it every line it wrote.
TEST_F(EndToEnd, ALogMovedAsideKeepsEveryLineOfAStoppedOrKilledBuild)
{
    const std::string project = makeProjectThatWaitsWhileSigning();
    const std::string log = dir.file("build.log");
    const std::string moved = dir.file("build.log.1");
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "stopped" : "killed");
        for (const std::string &file : {dir.file("signing"), log, moved})
            fs::remove(file);
        pm::ChildProcess build;
        ASSERT_EQ(build.start(kProgram, {project, "/BUILD", "/STDOUT", "/LOG:" + log}, dir.path(),
                              true),
                  0);
        RunOutput before;
        ASSERT_TRUE(waitUntilSigning(build, &before)) << before.out;
        ASSERT_EQ(::rename(log.c_str(), moved.c_str()), 0);
        pm::test::writeBytes(log, "put at its name\r\n");
        ASSERT_EQ(::kill(build.pid(), signal), 0);
        const RunOutput r = finish(build, {}, std::move(before));
        EXPECT_EQ(pm::test::readBytes(log), "put at its name\r\n");
        const std::string kept = pm::test::readBytes(moved);
        EXPECT_EQ(kept, r.out) << "every line the build wrote";
        const std::vector<std::string> lines = crlfLines(kept);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Starting build...");
        if (signal == SIGTERM) {
            EXPECT_EQ(r.status, 1000 & 0xFF) << r.out << r.err;
            EXPECT_EQ(lines.back(), "Result: 1000");
        } else {
            EXPECT_EQ(r.status, 128 + SIGKILL) << r.out << r.err;
            EXPECT_EQ(kept.find("Result: "), std::string::npos);
            // The stub signing tool runs in a group of its own: it ends too.
            const int stub = std::atoi(pm::test::readBytes(dir.file("signing.pid")).c_str());
            ASSERT_GT(stub, 0);
            ::kill(stub, SIGKILL);
        }
    }
}

// Standard output that takes no line (a full device) is told once on
// standard error, as a log that cannot be written is, and in the log; the
// build goes on and its log gets every line.
TEST_F(EndToEnd, StandardOutputThatTakesNoLineIsToldOnceAndTheBuildGoesOn)
{
    const std::string full = "/dev/full";
    const int probe = ::open(full.c_str(), O_WRONLY);
    if (probe < 0)
        GTEST_SKIP() << full << " cannot be opened here";
    ::close(probe);
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const RunOutput r = waitForked(
        startForked({project, "/BUILD", "/STDOUT", "/LOG:build.log"}, [] {}, full));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string told =
        "The build log is not written: standard output (" + pm::errorText(ENOSPC) + ")";
    EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << "told once";
    const std::vector<std::string> log = crlfLines(pm::test::readBytes(dir.file("build.log")));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Starting build...");
    EXPECT_EQ(log[1], "> " + told);
    EXPECT_EQ(log.back(), "Result: 0");
}

// Only a regular file is a log: a FIFO without a reader would hold the build
// for ever, one with a reader is no file either. The run says so and goes on.
TEST_F(EndToEnd, ALogThatIsNoRegularFileIsToldAndTheBuildGoesOn)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string fifo = dir.file("log.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:" + fifo});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string told =
        "The build log is not written: " + fifo + " (" + pm::errorText(ENXIO) + ")";
    EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("> " + told + "\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
    // It is told once, not at every line of the build.
    EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << r.err;
}

// A log that opens but takes no line (every write to it fails) is told as one
// that cannot be opened is: once, with the file and the reason.
TEST_F(EndToEnd, ALogWhoseWritesFailIsToldOnceAndTheBuildGoesOn)
{
    const std::string log = "/proc/version";
    const int probe = ::open(log.c_str(), O_WRONLY | O_APPEND);
    if (probe < 0)
        GTEST_SKIP() << log << " cannot be opened for writing here (only root can)";
    ::close(probe);
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:" + log});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string told = "The build log is not written: " + log + " (" + pm::errorText(EIO) + ")";
    EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << r.err;
    const std::vector<std::string> lines = crlfLines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Starting build...");
    EXPECT_EQ(lines[1], "> " + told);
    EXPECT_EQ(lines.back(), "Result: 0");
}

// The log the author named: a link another user planted in a shared folder
// is refused, told once, and the author's file it leads to stays as it was;
// a link of the author's own is written through to its file.
TEST_F(EndToEnd, ALogAtALinkAnotherUserPlantedIsRefusedAndTheFileItLeadsToKept)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    fs::create_directories(dir.file("home"));
    const std::string secret = dir.file("home/secret.txt");
    pm::test::writeBytes(secret, "the author's secret\n");
    pm::test::makeSharedFolder(dir.file("shared"));
    const std::string planted = dir.file("shared/build.log");
    std::string why;
    if (!pm::test::makeOthersLink(secret, planted, why))
        GTEST_SKIP() << why;

    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:" + planted});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(pm::test::readBytes(secret), "the author's secret\n");
    const std::string told = "The build log is not written: " + planted + " (The link \""
                             + planted + "\" to \"" + secret
                             + "\" belongs to another user and is not followed)";
    EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << "told once";
    EXPECT_NE(r.out.find("> " + told + "\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");

    const std::string own = dir.file("shared/mine.log");
    fs::create_symlink(dir.file("home/build.log"), own);
    const RunOutput o = run({project, "/BUILD", "/LOG:" + own});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(fs::is_symlink(own));
    EXPECT_EQ(crlfLines(pm::test::readBytes(dir.file("home/build.log"))).back(), "Result: 0");
}

// The log the author named must be the author's own file with no other
// name: a file another user made first at its name (in a folder every user
// may write, where they would read every line) and a second name (hard
// link) of another of the author's files are not written, told once as a
// log that cannot be written; the build goes on. A log the run makes is
// made and kept as before.
TEST_F(EndToEnd, ALogThatIsNotTheAuthorsOwnFileOrHasASecondNameIsNotWritten)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string secret = pm::test::makeSecretBesideSharedFolder(dir.file("home"),
                                                                      dir.file("shared"));
    const std::string theirs = dir.file("shared/build.log");
    pm::test::writeBytes(theirs, "");
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    std::string why;
    if (!pm::test::giveToAnotherUser(theirs, why))
        GTEST_SKIP() << why;
    const std::string second = dir.file("shared/linked.log");
    ASSERT_EQ(::link(secret.c_str(), second.c_str()), 0);
    struct Row
    {
        const char *why;
        std::string log;
        std::string reason;
        std::string bytes; // what the file holds before and after
    };
    const Row rows[] = {
        {"another user's file at the log's name", theirs, "it belongs to another user", ""},
        {"a second name of the author's secret", second, "it is a file with 2 names (hard links)",
         pm::test::kAuthorsSecret},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:" + row.log});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(pm::test::readBytes(row.log), row.bytes);
        const std::string told =
            "The build log is not written: " + row.log + " (" + row.reason + ")";
        EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << "told once";
        EXPECT_NE(r.out.find("> " + told + "\r\n"), std::string::npos) << r.out;
        EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
    }
    EXPECT_EQ(pm::test::readBytes(secret), pm::test::kAuthorsSecret);

    // The author's own log: made by the first run with the mode of a new
    // file, appended to by the next.
    const std::string own = dir.file("home/build.log");
    for (int i = 0; i < 2; ++i) {
        const RunOutput r = run({project, "/BUILD", "/LOG:" + own});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
    const std::vector<std::string> lines = crlfLines(pm::test::readBytes(own));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Result: 0"), 2);
    struct stat info {};
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A file's name may hold a line break: the log and standard output show it
// as "\x0A" in its line, so that it never writes a line of its own (a
// "Result: 0" before the build's real result).
TEST_F(EndToEnd, ANameWithALineBreakStaysInItsLine)
{
    const std::string name = "a\nResult: 0\n.txt";
    const std::string project = makeSimpleProject("app.pmr", name, false);
    const std::string log = dir.file("build.log");
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:" + log});
    EXPECT_EQ(r.status, 2051 & 0xFF) << r.out << r.err;
    for (const std::string &text : {r.out, pm::test::readBytes(log)}) {
        const std::vector<std::string> lines = crlfLines(text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string &line) {
                                    return line.starts_with("Result: ");
                                }),
                  1)
            << text;
        EXPECT_EQ(lines.back(), "Result: 2051");
        EXPECT_NE(text.find("Error 2051: File missing: " + dir.file("files") +
                            "/a\\x0AResult: 0\\x0A.txt"),
                  std::string::npos)
            << text;
        for (const std::string &line : lines)
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

// In a folder others may write (without the sticky bit, and with it where
// the system does not protect links, as here), another user's link on the
// way to a file the author named: the log through "logs -> <author>/logs",
// the output folder "dist -> <author>/dist". The log is told once and not
// written; the build ends naming the link and where it leads, before
// anything is written to the output folder; the author's files stay as
// they were.
TEST_F(EndToEnd, AnotherUsersLinkOnTheWayToTheLogOrTheOutputFolderIsRefused)
{
    struct Row
    {
        const char *why;
        mode_t mode;
    };
    const Row rows[] = {
        {"a folder every user may write", 0777},
        {"a sticky folder every user may write", 01777},
    };
    const std::string author = dir.file("author");
    int number = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string shared = dir.file("shared" + std::to_string(++number));
        fs::create_directories(shared);
        ASSERT_EQ(::chmod(shared.c_str(), row.mode), 0);
        fs::remove_all(author);
        fs::create_directories(author + "/logs");
        fs::create_directories(author + "/dist");
        pm::test::writeBytes(author + "/logs/build.log", "the author's log\n");
        pm::test::writeBytes(author + "/dist/setup.exe", "the author's setup");
        pm::test::writeBytes(author + "/dist/setup.2", "the author's segment");
        std::string why;
        if (!pm::test::makeOthersLink(author + "/logs", shared + "/logs", why) ||
            !pm::test::makeOthersLink(author + "/dist", shared + "/dist", why))
            GTEST_SKIP() << why;

        // The log.
        const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
        const std::string log = shared + "/logs/build.log";
        const RunOutput logged = run({project, "/BUILD", "/STDOUT", "/LOG:" + log});
        EXPECT_EQ(logged.status, 0) << logged.out << logged.err;
        const std::string told = "The build log is not written: " + log + " (The link \"" +
                                 shared + "/logs\" to \"" + author +
                                 "/logs\" belongs to another user and is not followed)";
        EXPECT_NE(logged.err.find("pellmoor: " + told + "\n"), std::string::npos) << logged.err;
        EXPECT_EQ(logged.err.find(told, logged.err.find(told) + 1), std::string::npos)
            << "told once";
        EXPECT_EQ(pm::test::readBytes(author + "/logs/build.log"), "the author's log\n");

        // The output folder.
        const std::string toShared =
            makeProject("dist.pmr", [&](CDesignDoc &doc, const std::string &files) {
                pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
                addFile(doc, files, "readme.txt");
                for (const auto &config : doc.m_Content.m_BuildConfigs.GetConfigs()) {
                    config->m_OutputFolder = shared + "/dist";
                    config->m_Platform = 1;
                }
            });
        const RunOutput built = run({toShared, "/BUILD", "/STDOUT"});
        EXPECT_EQ(built.status, 3031 & 0xFF) << built.out << built.err;
        EXPECT_NE(built.out.find("Error 3031: Failed to create output folder: " + shared +
                                 "/dist/ (The link \"" + shared + "/dist\" to \"" + author +
                                 "/dist\" belongs to another user and is not followed)\r\n"),
                  std::string::npos)
            << built.out;
        EXPECT_EQ(crlfLines(built.out).back(), "Result: 3031");
        EXPECT_TRUE(pm::test::readBytes(author + "/dist/setup.exe") == "the author's setup");
        EXPECT_TRUE(pm::test::readBytes(author + "/dist/setup.2") == "the author's segment");
        EXPECT_EQ(filesIn(author + "/dist"), (std::vector<std::string>{"setup.2", "setup.exe"}));
    }
}

// A data folder the team shares (2770): another member replaces the
// default theme's description and a language's messages file by links to the
// author's private copies. Neither is read: the run tells each link and its
// owner, goes on as without them, and the setup carries nothing of the
// author's private files.
TEST_F(EndToEnd, ADataFolderFileReachedThroughAnotherUsersLinkIsToldAndNotRead)
{
    const std::string base = fs::canonical(dir.path()).string();
    const std::string data = base + "/G/data";
    const std::string home = base + "/home/private";
    fs::create_directories(home);
    fs::create_directories(base + "/G");
    fs::copy(*s_data, data, fs::copy_options::recursive);
    const std::string marker = "the author's private copy";
    const std::string theme = data + "/Themes/Default/Default.xml";
    const std::string german = data + "/Languages/German.xml";
    pm::test::writeBytes(home + "/Default.xml", pm::test::readBytes(theme) + "<!-- " + marker +
                                                    " -->");
    pm::test::writeBytes(home + "/German.xml", pm::test::readBytes(german) + "<!-- " + marker +
                                                   " -->");
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod((base + "/G").c_str(), 02770), 0);
    fs::remove(theme);
    fs::remove(german);
    std::string why;
    if (!pm::test::makeOthersLink(home + "/Default.xml", theme, why) ||
        !pm::test::makeOthersLink(home + "/German.xml", german, why))
        GTEST_SKIP() << why;
    setEnv("PELLMOOR_DATA", data.c_str());
    const std::string project = copySample("sample");
    const RunOutput r = run({project, "/BUILD", "/STDOUT"});
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    for (const auto &[link, target] : {std::pair{theme, home + "/Default.xml"},
                                       std::pair{german, home + "/German.xml"}})
        EXPECT_NE(r.out.find("Skipped a link: " + link + " (The link \"" + link + "\" to \"" +
                             target + "\" belongs to another user (" + nobody +
                             ") and is not followed)"),
                  std::string::npos)
            << r.out << r.err;
    EXPECT_EQ(r.out.find(marker), std::string::npos);
    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("sample/Output/setup.exe"));
    for (const pm::test::SetupDataItem &item : setup.items)
        EXPECT_EQ(item.decoded.find(marker), std::string::npos);
}

// In a team folder (2770), another member replaces the author's project by a
// link to the author's private project (its folder 0700). Named on the
// command line in its folder, it is not opened: the run ends as for a
// project that cannot be opened, naming the link and its owner, and nothing
// is built into the team's folder. The author's own link there is opened and
// built as the project it leads to, into that project's own output folder.
TEST_F(EndToEnd, AProjectReachedThroughAnotherUsersLinkIsNeitherOpenedNorBuilt)
{
    const std::string home = fs::canonical(dir.path()).string() + "/home";
    const std::string team = fs::canonical(dir.path()).string() + "/G";
    fs::create_directories(home + "/private");
    fs::create_directories(team + "/p");
    const std::string secret = makeProject("home/private/Secret.pmr", [&](CDesignDoc &doc,
                                                                         const std::string &files) {
        pm::test::writeBytes(files + "/plans.txt", "the author's private plans");
        addFile(doc, files, "plans.txt");
        for (const auto &config : doc.m_Content.m_BuildConfigs.GetConfigs()) {
            config->m_OutputFolder = "Output";
            config->m_Platform = 1;
        }
    });
    ASSERT_EQ(::chmod((home + "/private").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
    ASSERT_EQ(::chmod((team + "/p").c_str(), 02770), 0);
    std::string why;
    if (!pm::test::makeOthersLink(secret, team + "/p/Team.pmr", why))
        GTEST_SKIP() << why;
    const RunOutput r = runIn(team + "/p", {"Team.pmr", "/BUILD", "/STDOUT"});
    EXPECT_EQ(r.status, 252) << r.out << r.err;
    const std::string refusal = "The link \"" + team + "/p/Team.pmr\" to \"" + secret +
                                "\" belongs to another user (" +
                                pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
    EXPECT_NE(r.out.find("Error (-4): Unattended build failed.  Could not open project file: " +
                         team + "/p/Team.pmr (" + refusal + ")\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: -4");
    EXPECT_EQ(r.out.find("plans"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(team + "/p/Output"));

    fs::remove(team + "/p/Team.pmr");
    fs::create_symlink(secret, team + "/p/Team.pmr");
    const RunOutput own = runIn(team + "/p", {"Team.pmr", "/BUILD", "/STDOUT"});
    EXPECT_EQ(own.status, 0) << own.out << own.err;
    EXPECT_TRUE(fs::exists(home + "/private/Output/setup.exe"));
    EXPECT_FALSE(fs::exists(team + "/p/Output"));
}

// In a team folder (2770: its group may write it), another member puts a
// link to the author's secret where the project lists the team's readme, and
// a link to the author's keys into a folder the project references. The
// build reads neither: the file's error names the link and its owner, the
// reference's scan passes the link over with a warning naming it, and the
// setup carries nothing of the author's. The author's own link is followed.
TEST_F(EndToEnd, NothingIsCarriedIntoTheSetupThroughAnotherUsersLinkInATeamFolder)
{
    const std::string home = fs::canonical(dir.path()).string() + "/home";
    const std::string team = fs::canonical(dir.path()).string() + "/G";
    fs::create_directories(home + "/.ssh");
    fs::create_directories(team + "/assets");
    fs::create_directories(team + "/ref");
    pm::test::writeBytes(home + "/secret.txt", pm::test::kAuthorsSecret);
    pm::test::writeBytes(home + "/.ssh/id_rsa", "the author's key");
    ASSERT_EQ(::chmod((home + "/secret.txt").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((home + "/.ssh/id_rsa").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((home + "/.ssh").c_str(), 0700), 0);
    pm::test::writeBytes(team + "/assets/readme.txt", "the team's readme");
    pm::test::writeBytes(team + "/ref/doc.txt", "the team's doc");
    ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
    const std::string project =
        makeProject("G/app.pmr", [&](CDesignDoc &doc, const std::string &) {
        addFile(doc, team + "/assets", "readme.txt");
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = team + "\\ref";
        reference->m_FileName = "*.*";
        reference->m_Dest = "%AppFolder%\\ref";
        doc.m_Content.m_ArchiveFiles.push_back(std::move(reference));
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = team + "/out";
        config.m_Platform = 1;
    });
    const auto carried = [&] {
        std::vector<std::string> bytes;
        const pm::test::SetupContents setup = pm::test::readSetup(team + "/out/setup.exe");
        EXPECT_TRUE(setup.ok) << setup.error;
        for (const pm::test::SetupDataItem &item : setup.items)
            if (!item.supportFile)
                bytes.push_back(item.decoded);
        return bytes;
    };
    const std::vector<std::string> teams = {"the team's readme", "the team's doc"};
    const RunOutput before = run({project, "/BUILD", "/STDOUT"});
    ASSERT_EQ(before.status, 0) << before.out << before.err;
    EXPECT_EQ(carried(), teams);

    // The other member's doing.
    fs::remove(team + "/assets/readme.txt");
    std::string why;
    if (!pm::test::makeOthersLink(home + "/secret.txt", team + "/assets/readme.txt", why) ||
        !pm::test::makeOthersLink(home + "/.ssh", team + "/ref/keys", why))
        GTEST_SKIP() << why;
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    const std::string keys = "Warning 7502: Skipped a link: " + team + "/ref/keys (The link \"" +
                             team + "/ref/keys\" to \"" + home +
                             "/.ssh\" belongs to another user (" + nobody +
                             ") and is not followed)\r\n";
    const RunOutput r = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(r.status, 2051 & 0xFF) << r.out << r.err;
    EXPECT_NE(r.out.find("Error 2051: File missing: " + team +
                         "/assets/readme.txt (The link \"" + team +
                         "/assets/readme.txt\" to \"" + home +
                         "/secret.txt\" belongs to another user (" + nobody +
                         ") and is not followed)\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 2051");
    EXPECT_EQ(carried(), teams) << "the last good setup stays";

    // Without the file's link the build goes on; the reference's scan passes
    // the keys' link over and tells it.
    fs::remove(team + "/assets/readme.txt");
    pm::test::writeBytes(team + "/assets/readme.txt", "the team's readme");
    const RunOutput again = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find(keys), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("/ref/keys\\"), std::string::npos) << again.out;
    EXPECT_EQ(carried(), teams);

    // The author's own link is followed, and told where it leads out.
    fs::remove(team + "/assets/readme.txt");
    fs::create_symlink(home + "/secret.txt", team + "/assets/readme.txt");
    const RunOutput own = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(own.status, 0) << own.out << own.err;
    EXPECT_NE(own.out.find("Warning 7503: Link leads outside the project's folder: " + team +
                           "/assets/readme.txt -> " + home + "/secret.txt\r\n"),
              std::string::npos)
        << own.out;
    EXPECT_EQ(carried(), (std::vector<std::string>{pm::test::kAuthorsSecret, "the team's doc"}));
}

// The run keeps the project it opened first in the designer's recent list,
// in the user folder; the preferences it only reads: it writes none.
TEST_F(EndToEnd, TheRunKeepsTheDesignersSettingsInTheUserFolder)
{
    const std::string project = makeSimpleProject("app.pmr", "gone.txt", false);
    (void)run({project, "/BUILD"});
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const std::string user = std::string(dataHome) + "/Brackwater/Pellmoor/9.0";
    // The author's settings are read, none written but the recent list.
    EXPECT_FALSE(fs::exists(user + "/Preferences.xml"));
    EXPECT_FALSE(fs::exists(user + "/_filters.xml"));
    const std::string profile = pm::test::readBytes(user + "/AppData.ini");
    EXPECT_NE(profile.find("File1=" + project), std::string::npos) << profile;
}

// While the author chose no temporary-files folder, each build takes the
// system's temporary folder of its own run: a build server that gives each
// job a TMPDIR of its own builds each job there, and never makes an earlier
// job's folder again. Preferences.xml stays unwritten.
TEST_F(EndToEnd, EachBuildTakesTheTemporaryFolderOfItsOwnRun)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Brackwater/Pellmoor/9.0";
    for (const char *job : {"job1", "job2"}) {
        SCOPED_TRACE(job);
        const std::string tmp = dir.file(job);
        fs::create_directories(tmp);
        setEnv("TMPDIR", tmp.c_str());
        const RunOutput r = run({project, "/BUILD", "/STDOUT"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("> Using temporary build folder: " + tmp + "/_bw_pm_build_"),
                  std::string::npos)
            << r.out;
        EXPECT_FALSE(fs::exists(user + "/Preferences.xml"));
        // The job's folder goes with the job.
        fs::remove_all(tmp);
    }
    EXPECT_FALSE(fs::exists(dir.file("job1")));
}

// A recent entry that named the project through the author's links gives way
// to the path of its file once a build opened it under that name: the
// designer's list holds the project once, first. An entry of a file that is
// gone stays.
TEST_F(EndToEnd, ARecentEntryNamedThroughTheAuthorsLinksGivesWayToTheFilesPath)
{
    fs::create_directories(dir.file("projects/app"));
    const std::string project = makeSimpleProject("projects/app/App.pmr", "readme.txt", true);
    const std::string other = makeSimpleProject("other.pmr", "readme.txt", true);
    fs::create_directory_symlink("projects/app", dir.file("work"));
    fs::create_symlink("projects/app/App.pmr", dir.file("Linked.pmr"));
    const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Brackwater/Pellmoor/9.0";
    fs::create_directories(user);
    for (const std::string &named : {dir.file("work/App.pmr"), dir.file("Linked.pmr")}) {
        SCOPED_TRACE(named);
        pm::test::writeBytes(user + "/AppData.ini",
                             "[Recent File List]\r\nFile1=" + named + "\r\nFile2=" + other +
                                 "\r\nFile3=" + dir.file("gone.pmr") + "\r\n");
        const RunOutput r = run({named, "/BUILD", "/STDOUT"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        pm::IniSettingsProfile profile(user + "/AppData.ini");
        ASSERT_TRUE(profile.load().ok());
        const auto entry = [&](int i) {
            return profile.GetProfileString("Recent File List", "File" + std::to_string(i));
        };
        EXPECT_EQ(entry(1), project);
        EXPECT_EQ(entry(2), other);
        EXPECT_EQ(entry(3), dir.file("gone.pmr"));
        EXPECT_EQ(entry(4), "");
    }
}

TEST_F(EndToEnd, RegistryInitReadsNothingAndBuildsNothing)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/REGISTRYINIT", "/LOG:build.log"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.file("build.log")));
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST_F(EndToEnd, ABuiltSetupCarriesTheProjectsFilesInOrder)
{
    const std::string text = "A text that the setup installs.\r\n";
    const std::string bigText = std::string(20000, 'x') + "\r\n";
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc, const std::string &files) {
        pm::test::writeBytes(files + "/small.txt", text);
        pm::test::writeBytes(files + "/big.txt", bigText);
        // Named as projects name their files: through the project's folder, with "\\".
        addFile(doc, "#PROJECTFILEDIR#\\files", "small.txt");
        addFile(doc, files, "big.txt");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
    });
    pm::test::writeBytes(dir.file("out.log"), "");
    const RunOutput r = run({project, "/BUILD", "/STDOUT", "/LOG:out.log"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> lines = crlfLines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Build completed successfully - 0 Error(s), 0 Warning(s)");
    EXPECT_EQ(lines.back(), "Result: 0");
    EXPECT_EQ(pm::test::readBytes(dir.file("out.log")), r.out) << "the log has every line";
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});

    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_FALSE(setup.segmented);
    EXPECT_EQ(setup.luaRuntime, pm::test::readBytes(*s_data + "/Data/x64/lua5.1.dll"));
    bool found = false;
    (void)setup.headerFile("bwsetup.dat", &found);
    EXPECT_TRUE(found);
    std::vector<std::string> installed;
    for (const pm::test::SetupDataItem &item : setup.items) {
        if (!item.supportFile)
            installed.push_back(item.decoded);
    }
    EXPECT_EQ(installed, (std::vector<std::string>{text, bigText}));
}

// Every entry of a built setup, read back by the tests' own reader, gives
// the bytes of its source: the size and CRC-32 bwsetup.dat records and the
// bytes its stream decodes to, for each compression type, with files that
// compress, files stored from the start and files stored because they did
// not shrink.
TEST_F(EndToEnd, EveryEntryOfASetupDecodesToItsSourceForEveryCompressionType)
{
    std::string text;
    for (int line = 0; text.size() < 300000; ++line)
        text += "Line " + std::to_string(line) + " of a text the setup installs.\r\n";
    std::string mixed = noise(40000, 11) + std::string(60000, '\0') + text.substr(0, 90000);
    struct Source
    {
        const char *name;
        std::string bytes;
        bool compress;
        bool noCrc;
    };
    const std::vector<Source> sources = {
        {"text.txt", text, true, false},
        {"noise.bin", noise(100000, 12), true, false},
        {"empty.dat", "", true, false},
        {"stored.txt", text.substr(0, 50000), false, false},
        {"nocrc.bin", mixed.substr(0, 7000), false, true},
        {"zeros.bin", std::string(200000, '\0'), true, false},
        {"mixed.bin", mixed, true, false},
    };
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE("compression type " + std::to_string(type));
        const std::string out = dir.file("out" + std::to_string(type));
        const std::string project =
            makeProject("app" + std::to_string(type) + ".pmr",
                        [&](CDesignDoc &doc, const std::string &files) {
                            for (const Source &source : sources) {
                                pm::test::writeBytes(files + "/" + source.name, source.bytes);
                                addFile(doc, files, source.name);
                                CSetupFileData &entry = *doc.m_Content.m_ArchiveFiles.back();
                                entry.m_Compress = source.compress ? 1 : 0;
                                entry.m_NoCRC = source.noCrc ? 1 : 0;
                            }
                            CBuildConfig &config =
                                *doc.m_Content.m_BuildConfigs.GetConfigs().front();
                            config.m_OutputFolder = out;
                            config.m_Platform = 1;
                            config.m_Compression = CCompressionType(type, 20, 64, 4);
                        });
        const RunOutput r = run({project, "/BUILD", "/STDOUT"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const pm::test::SetupContents setup = pm::test::readSetup(out + "/setup.exe");
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_EQ(setup.compressionType, type);
        std::vector<const pm::test::SetupDataItem *> entries;
        for (const pm::test::SetupDataItem &item : setup.items)
            if (!item.supportFile)
                entries.push_back(&item);
        ASSERT_EQ(entries.size(), sources.size());
        for (std::size_t n = 0; n < sources.size(); ++n) {
            const Source &source = sources[n];
            const pm::test::SetupDataItem &item = *entries[n];
            SCOPED_TRACE(source.name);
            EXPECT_EQ(item.name.substr(item.name.size() - std::string(source.name).size()),
                      source.name);
            EXPECT_EQ(item.originalSize, source.bytes.size());
            EXPECT_EQ(item.crc, source.noCrc ? 0u : pm::test::crc32Of(source.bytes));
            EXPECT_TRUE(item.decoded == source.bytes) << item.decoded.size() << " bytes";
            // What did not shrink travels as it is; what shrank, compressed.
            EXPECT_EQ(item.stored, !source.compress || item.size == source.bytes.size());
            if (!item.stored) {
                EXPECT_LT(item.size, source.bytes.size());
            }
        }
    }
}

TEST_F(EndToEnd, TheSampleBuildsWhereItsConstantsFileSays)
{
    // The sample as ./run.sh builds it, from a copy beside this test.
    copySample("samples");
    const RunOutput r = buildSampleInto(dir.file("sample-output"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("> Constant set: #OUTPUTDIR# = " + dir.file("sample-output") + "\r\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("> Target platform: 64-bit (x64)\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("samples/Output")));

    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("sample-output/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    std::vector<std::string> installed;
    for (const pm::test::SetupDataItem &item : setup.items) {
        if (!item.supportFile)
            installed.push_back(item.decoded);
    }
    // "Default" leaves out the notes that only "Full" installs.
    EXPECT_EQ(installed,
              (std::vector<std::string>{pm::test::readBytes(dir.file("samples/files/readme.txt")),
                                        pm::test::readBytes(dir.file("samples/files/license.txt"))}));
}

TEST_F(EndToEnd, EveryScreenOfTheSetupCarriesItsTextsInBothLanguages)
{
    copySample("samples");
    const RunOutput r = buildSampleInto(dir.file("out"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;

    // Each message of the project file, one a line, is a screen's.
    std::size_t inProject = 0;
    for (const std::string &line : crlfLines(pm::test::readBytes(sampleFolder() + "/Sample.pmr")))
        inProject += line.rfind("<IDS_", 0) == 0 ? 1 : 0;
    ASSERT_GT(inProject, 0u);

    std::size_t inSetup = 0;
    ASSERT_FALSE(setup.screens.empty());
    for (const pm::test::SetupScreen &screen : setup.screens) {
        const std::string where = screen.stage + ": " + screen.name;
        ASSERT_EQ(screen.languages.size(), 2u) << where;
        EXPECT_EQ(screen.languages[0].first, "English") << where;
        EXPECT_EQ(screen.languages[1].first, "German") << where;
        EXPECT_FALSE(screen.languages[0].second.empty()) << where;
        EXPECT_EQ(screen.languages[0].second.size(), screen.languages[1].second.size()) << where;
        for (const auto &language : screen.languages)
            inSetup += language.second.size();
    }
    EXPECT_EQ(inSetup, inProject) << "every message of every screen reaches the setup";
}

// The sample's setup as its runtime reads it: every picture a screen or a
// background window names is found in the image list under that name, and
// the progress screens shown while installing and uninstalling are in that
// mode, with its "On Progress" event.
TEST_F(EndToEnd, TheSamplesSetupFindsItsImagesAndShowsProgressWhileInstalling)
{
    copySample("samples");
    const RunOutput r = buildSampleInto(dir.file("out"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;

    std::size_t names = 0;
    for (const pm::test::SetupScreen &screen : setup.screens)
        names += screen.images.size();
    EXPECT_GE(names, setup.screens.size()) << "each screen shows its theme's banner";
    EXPECT_EQ(pm::test::imageNamesNotInTheList(setup), std::vector<std::string>{});

    std::vector<std::string> whileScreens;
    for (const pm::test::SetupScreen &screen : setup.screens) {
        if (screen.stage != "While installing" && screen.stage != "While uninstalling")
            continue;
        std::string events;
        for (const auto &[event, script] : screen.scripts)
            events += " " + event;
        whileScreens.push_back(screen.stage + ": " + screen.name + " mode " +
                               std::to_string(screen.whileInstallingMode) + ":" + events);
    }
    EXPECT_EQ(whileScreens,
              (std::vector<std::string>{
                  "While installing: Installing mode 1: On Preload On Progress On Cancel",
                  "While uninstalling: Uninstalling mode 1: On Preload On Progress On Cancel"}));
}

// The sample names its files and its output folder through
// "#PROJECTFILEDIR#\\...": every host path the build logs is in host form,
// and the summary finds the setup to give its size.
TEST_F(EndToEnd, TheSummaryNamesTheOutputInHostFormWithItsSize)
{
    copySample("samples");
    const RunOutput r = run({dir.file("samples/Sample.pmr"), "/BUILD", "/STDOUT"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string setup = dir.file("samples/Output/setup.exe");
    const std::uint64_t size = fs::file_size(setup);
    EXPECT_NE(r.out.find("\r\nOutput folder: " + dir.file("samples/Output") + "\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\r\n> setup.exe - " + std::to_string(size / 1024) + " KB (" +
                         std::to_string(size) + " bytes)\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("> Archive File Excluded: " + dir.file("samples/files\\notes.txt")),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(dir.path() + "/samples\\"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(*s_data + "\\"), std::string::npos) << r.out;
}

TEST_F(EndToEnd, ASplitSetupIsWholeAgainFromItsSegments)
{
    const std::string payload = noise(96 * 1024, 7);
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc, const std::string &files) {
        pm::test::writeBytes(files + "/payload.bin", payload);
        addFile(doc, files, "payload.bin");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
        config.m_SegmentSizeMode = CBuildConfig::SegmentsCustom;
        config.m_CustomSegSize = 40;
        config.m_CustomSegSizeMode = CBuildConfig::UnitKB;
    });
    const RunOutput r = run({project, "/BUILD", "/STDOUT"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_TRUE(setup.segmented);
    EXPECT_GE(setup.files.size(), 3u);
    for (std::size_t i = 0; i < setup.fileSizes.size(); ++i)
        EXPECT_LE(setup.fileSizes[i], 40u * 1024) << setup.files[i];
    ASSERT_FALSE(setup.items.empty());
    EXPECT_EQ(setup.items.back().decoded, payload);
    for (const std::string &file : filesIn(dir.file("out")))
        EXPECT_EQ(file.find(".part"), std::string::npos) << file;
}

TEST_F(EndToEnd, AFailedBuildLeavesTheSetupOfTheLastGoodOne)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    // The setup records the file's times, access time included, and reading
    // the file to compress it may move that (relatime): both builds start
    // from the same times.
    const auto fixTimes = [&] {
        const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("files/readme.txt").c_str(), times, 0), 0);
    };
    fixTimes();
    ASSERT_EQ(run({project, "/BUILD"}).status, 0);
    const std::string good = pm::test::readBytes(dir.file("out/setup.exe"));
    ASSERT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok);

    // The same build again makes the same bytes: the build time is fixed.
    fixTimes();
    ASSERT_EQ(run({project, "/BUILD"}).status, 0);
    EXPECT_TRUE(pm::test::readBytes(dir.file("out/setup.exe")) == good);

    fs::remove(dir.file("files/readme.txt"));
    const RunOutput failed = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(failed.status, 2051 & 0xFF);
    EXPECT_TRUE(pm::test::readBytes(dir.file("out/setup.exe")) == good);
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});
}

// Two builds of one project at once: the second finds the first writing the
// setup and stops with its error, leaving the first one's files alone; the
// first puts its own setup in place.
TEST_F(EndToEnd, ASecondBuildOfTheSameSetupLeavesTheFirstOneAlone)
{
    const std::string project = makeProjectThatWaitsWhileSigning();
    fs::create_directories(dir.file("out"));
    pm::test::writeBytes(dir.file("out/setup.exe"), "the setup of an earlier build");

    pm::ChildProcess first;
    ASSERT_EQ(first.start(kProgram, {project, "/BUILD", "/LOG:first.log"}, dir.path(), true), 0);
    ASSERT_TRUE(waitUntilSigning(first)) << pm::test::readBytes(dir.file("first.log"));

    const RunOutput second = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(second.status, 3041 & 0xFF);
    EXPECT_NE(second.out.find("Error 3041: Another build is writing the same setup: " +
                              dir.file("out/setup.exe") + " ("),
              std::string::npos)
        << second.out;
    EXPECT_EQ(pm::test::readBytes(dir.file("out/setup.exe")), "the setup of an earlier build");

    pm::test::writeBytes(dir.file("release"), "");
    const RunOutput done = finish(first);
    EXPECT_EQ(done.status, 0) << pm::test::readBytes(dir.file("first.log"));
    EXPECT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok) << "the first build's setup";
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});
}

// With SOURCE_DATE_EPOCH the same sources build the same bytes, even after
// they were copied (new times) and read by a build (a new access time).
TEST_F(EndToEnd, TheSameSourcesBuildTheSameBytesWhateverTheirTimes)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    ASSERT_EQ(run({project, "/BUILD"}).status, 0);
    const std::string first = pm::test::readBytes(dir.file("out/setup.exe"));

    // A fresh copy of the sources, with times of now.
    fs::remove(dir.file("files/readme.txt"));
    pm::test::writeBytes(dir.file("files/readme.txt"), "installed text\r\n");
    const struct timespec later[2] = {{1900000000, 0}, {1900000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("files/readme.txt").c_str(), later, 0), 0);
    ASSERT_EQ(run({project, "/BUILD"}).status, 0);
    EXPECT_TRUE(pm::test::readBytes(dir.file("out/setup.exe")) == first);
}

// Sources older than SOURCE_DATE_EPOCH: their access time is the one each
// read moves (the build's own included), so the setup records the
// modification time in its place and three builds give the same bytes.
TEST_F(EndToEnd, ReadingTheSourcesBetweenBuildsChangesNoByte)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string source = dir.file("files/readme.txt");
    const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), old, 0), 0);
    std::vector<std::string> setups;
    for (const std::int64_t readAt : {std::int64_t(1800000000), std::int64_t(1650000000), std::int64_t(0)}) {
        ASSERT_EQ(run({project, "/BUILD"}).status, 0);
        setups.push_back(pm::test::readBytes(dir.file("out/setup.exe")));
        // Read, and the access time set as a read may set it (whatever the
        // mount's own rule): the modification time stays.
        (void)pm::test::readBytes(source);
        const struct timespec read[2] = {{readAt, 0}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), read, 0), 0);
    }
    EXPECT_TRUE(setups[1] == setups[0]);
    EXPECT_TRUE(setups[2] == setups[0]);
}

// `pellmoor ... /STDOUT | head -1`: the reader goes away; the build goes on,
// and its log gets every line.
TEST_F(EndToEnd, AReaderOfStandardOutputThatGoesAwayLeavesTheBuildToItsLog)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    pm::ChildProcess shell;
    ASSERT_EQ(shell.start("/bin/bash",
                          {"-c", "\"$@\" | head -c 1 >/dev/null; echo \"status ${PIPESTATUS[0]}\"",
                           "bash", kProgram, project, "/BUILD", "/STDOUT", "/LOG:build.log"},
                          dir.path(), true),
              0);
    const RunOutput r = finish(shell);
    EXPECT_EQ(r.out, "status 0\n") << r.err;
    const std::vector<std::string> log = crlfLines(pm::test::readBytes(dir.file("build.log")));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Build completed successfully - 0 Error(s), 0 Warning(s)");
    EXPECT_EQ(log.back(), "Result: 0");
    EXPECT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok);
}

// A first stop signal asks for the cancel; a second one, of any kind, ends
// the process at once (here while the cancel still waits for a program that
// ignores SIGTERM: the signing tool, or the program before the build), and
// the program's process group with it.
TEST_F(EndToEnd, ASecondStopSignalEndsTheRunAtOnce)
{
    const std::string signing = makeProjectThatWaitsWhileSigning(true);
    const std::string waiting = waitingProgram("early", true);
    const std::string before = makeProject("before.pmr", [&](CDesignDoc &doc, const std::string &) {
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_PreBuildProg = waiting;
        config.m_PreBuildWait = 1;
    });
    const struct
    {
        const char *why;
        const std::string &project;
        const char *started;
        const char *pidFile;
        int first, second;
    } rows[] = {
        {"signing", signing, "signing", "signing.pid", SIGTERM, SIGINT},
        {"signing", signing, "signing", "signing.pid", SIGINT, SIGHUP},
        {"signing", signing, "signing", "signing.pid", SIGHUP, SIGHUP},
        {"before the build", before, "early.started", "early.pid", SIGTERM, SIGTERM},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        SCOPED_TRACE(row.first);
        SCOPED_TRACE(row.second);
        for (const char *marker : {"signing", "signing.pid", "early.started", "early.pid"})
            fs::remove(dir.file(marker));
        pm::ChildProcess build;
        ASSERT_EQ(build.start(kProgram, {row.project, "/BUILD", "/STDOUT"}, dir.path(), true), 0);
        RunOutput before;
        ASSERT_TRUE(keepUntil(build, before, [&] { return fs::exists(dir.file(row.started)); },
                              120))
            << before.out;
        ASSERT_EQ(::kill(build.pid(), row.first), 0);
        const std::string told = std::string("> Stop requested by ") +
                                 (row.first == SIGTERM  ? "SIGTERM"
                                  : row.first == SIGINT ? "SIGINT"
                                                        : "SIGHUP");
        ASSERT_TRUE(keepUntil(build, before, [&] { return before.out.find(told) != std::string::npos; },
                              120))
            << before.out;
        ASSERT_EQ(::kill(build.pid(), row.second), 0);
        const RunOutput r = finish(build, {}, std::move(before));
        EXPECT_EQ(r.status, 128 + row.second) << r.out << r.err;
        EXPECT_EQ(r.out.find("Result: "), std::string::npos) << "ended before the cancel did";
        // The program, in a group of its own, ended with the run.
        const int group = std::atoi(pm::test::readBytes(dir.file(row.pidFile)).c_str());
        ASSERT_GT(group, 0);
        EXPECT_TRUE(pm::test::processGroupEnds(group)) << "the program runs on";
        ::kill(-group, SIGKILL);
    }
}

// The stop signals are the unattended run's from its first moment: a stop
// that came before anything of it ran ends the build as a cancel does, with
// its last lines and the cancel's result. Any other run leaves the signals to
// the system: the same stop ends it as the signal does.
TEST_F(EndToEnd, AStopInTheFirstMomentsEndsTheBuildAsACancelDoes)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    for (const auto &[signal, name] : std::vector<std::pair<int, std::string>>{
             {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        const RunOutput r = runWithStopWaiting({project, "/BUILD", "/STDOUT"}, signal);
        EXPECT_EQ(r.status, 1000 & 0xFF) << r.out << r.err;
        const std::vector<std::string> lines = crlfLines(r.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "> Stop requested by " + name),
                  lines.end())
            << r.out;
        ASSERT_GE(lines.size(), 4u) << r.out;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"Error 1000: Build cancelled by user", "",
                                            "Build failed - 1 Error(s), 0 Warning(s)",
                                            "Result: 1000"}))
            << r.out;
        EXPECT_FALSE(fs::exists(dir.file("out/setup.exe")));
        EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});
    }
    const RunOutput version = runWithStopWaiting({"--version"}, SIGTERM);
    EXPECT_EQ(version.status, 128 + SIGTERM) << version.out << version.err;
}

// A stop signal the program's starter ignored (nohup's SIGHUP, the SIGINT of
// a background job) stays ignored for the whole run, as it does for every
// program; the stop signals it did not ignore still stop the build.
TEST_F(EndToEnd, AStopSignalItsStarterIgnoredStaysIgnored)
{
    const std::string before = releasedProgram("before");
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc,
                                                           const std::string &files) {
        pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
        addFile(doc, files, "readme.txt");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
        config.m_PreBuildProg = before;
        config.m_PreBuildWait = 1;
    });
    const struct
    {
        int ignored;
        int sent;
        int result;
    } rows[] = {
        {SIGHUP, SIGHUP, 0},
        {SIGINT, SIGINT, 0},
        {SIGHUP, SIGTERM, 1000},
        {SIGINT, SIGHUP, 1000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ignored);
        SCOPED_TRACE(row.sent);
        for (const char *marker : {"before.started", "before.pid", "before.finished", "release"})
            fs::remove(dir.file(marker));
        const int ignored = row.ignored;
        const pid_t build = startForked({project, "/BUILD", "/STDOUT"}, [ignored] {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(ignored, &ignore, nullptr);
        });
        ASSERT_GT(build, 0);
        for (int i = 0; i < 2400 && !fs::exists(dir.file("before.started")); ++i)
            ::usleep(50000);
        EXPECT_TRUE(fs::exists(dir.file("before.started")));
        // The signal comes while the build waits for its program; the program
        // ends by itself once it has come.
        EXPECT_EQ(::kill(build, row.sent), 0);
        pm::test::writeBytes(dir.file("release"), "");
        const RunOutput r = waitForked(build);
        EXPECT_EQ(r.status, row.result & 0xFF) << r.out << r.err;
        ASSERT_FALSE(crlfLines(r.out).empty()) << r.err;
        EXPECT_EQ(crlfLines(r.out).back(), "Result: " + std::to_string(row.result));
        EXPECT_EQ(r.out.find("> Stop requested by ") == std::string::npos, row.result == 0)
            << r.out;
        if (const int group = programGroup("before"); group > 0) {
            EXPECT_TRUE(pm::test::processGroupEnds(group));
        }
    }
}

// What the programs before and after the build write, on standard output and
// standard error, goes into the build's lines: into its log, and onto
// standard output only with "/STDOUT".
TEST_F(EndToEnd, TheProgramsBeforeAndAfterTheBuildWriteIntoTheBuildsLines)
{
    const auto script = [&](const std::string &name, const std::string &body) {
        const std::string path = dir.file(name);
        pm::test::writeBytes(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    };
    const std::string before = script("before.sh", "printf 'before says\\nbefore again\\n'\n"
                                                   "echo 'before complains' >&2\n");
    // The last line of a program's output needs no line end.
    const std::string after = script("after.sh", "printf 'after says'\nexit 5\n");
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc,
                                                           const std::string &files) {
        pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
        addFile(doc, files, "readme.txt");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
        config.m_PreBuildProg = before;
        config.m_PreBuildWait = 1;
        config.m_PostBuildProg = after;
        config.m_PostBuildWait = 1;
    });
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "/STDOUT" : "no /STDOUT");
        fs::remove(dir.file("build.log"));
        std::vector<std::string> args = {project, "/BUILD", "/LOG:build.log"};
        if (echo)
            args.emplace_back("/STDOUT");
        const RunOutput r = run(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::string logText = pm::test::readBytes(dir.file("build.log"));
        EXPECT_EQ(r.out, echo ? logText : std::string()) << "standard output";
        const std::vector<std::string> log = crlfLines(logText);
        const auto at = [&](const std::string &line) {
            return std::find(log.begin(), log.end(), line) - log.begin();
        };
        const auto ranBefore = at("Running pre-build program: " + before);
        const auto ranAfter = at("Running post-build program: " + after);
        ASSERT_LT(ranAfter, static_cast<std::ptrdiff_t>(log.size())) << logText;
        for (const char *line : {"before says", "before again", "before complains"}) {
            SCOPED_TRACE(line);
            EXPECT_GT(at(line), ranBefore) << logText;
            EXPECT_LT(at(line), ranAfter) << logText;
        }
        EXPECT_EQ(at("after says"), ranAfter + 1) << logText;
        EXPECT_EQ(log.back(), "Result: 0");
    }
}

// A program after the build that the build does not wait for runs on with
// none of the build's descriptors: whoever reads the build's output sees it
// end when the build ends, while that program still runs.
TEST_F(EndToEnd, AProgramTheBuildDoesNotWaitForKeepsNoneOfItsDescriptors)
{
    const std::string after = releasedProgram(
        "after", "fds=\"$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\"\n"
                 "echo \"$fds\" > '" + dir.file("after.fds") + "'\n");
    struct Release
    {
        std::string file;
        ~Release() { pm::test::writeBytes(file, ""); }
    } release{dir.file("release")};
    const std::string project = makeProject("app.pmr", [&](CDesignDoc &doc,
                                                           const std::string &files) {
        pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
        addFile(doc, files, "readme.txt");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
        config.m_PostBuildProg = after;
        config.m_PostBuildWait = 0;
    });
    pm::ChildProcess build;
    ASSERT_EQ(build.start(kProgram, {project, "/BUILD", "/STDOUT"}, dir.path(), true), 0);
    RunOutput r;
    for (int i = 0; i < 2400 && !fs::exists(dir.file("after.started")); ++i) {
        build.waitForActivity(50);
        (void)build.readAvailable(pm::ChildProcess::Stream::Output, [&](std::string_view c) {
            r.out += c;
            return true;
        });
        (void)build.readAvailable(pm::ChildProcess::Stream::Error, [&](std::string_view c) {
            r.err += c;
            return true;
        });
    }
    ASSERT_TRUE(fs::exists(dir.file("after.started"))) << r.out << r.err;
    ASSERT_EQ(pm::test::readBytes(dir.file("after.fds")), "/dev/null\n/dev/null\n/dev/null\n");
    EXPECT_TRUE(keepUntil(build, r, [&] { return build.finished() && build.outputClosed(); }, 120))
        << "the build's output stays open while its program runs";
    EXPECT_FALSE(fs::exists(dir.file("after.finished")));
    r = finish(build, {}, std::move(r));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_FALSE(crlfLines(r.out).empty());
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
    pm::test::writeBytes(dir.file("release"), "");
    if (const int group = programGroup("after"); group > 0) {
        EXPECT_TRUE(pm::test::processGroupEnds(group));
    }
}

// A write past the file-size limit (ulimit -f) is a failed write like any
// other: the signal it raises never ends the program. A scratch file of the
// build is that build's error, with the file and the reason; the log is told
// once and the build goes on without it. The program runs with the signal at
// its default action, as a shell starts it.
TEST_F(EndToEnd, AWritePastTheFileSizeLimitIsAFailedWrite)
{
    constexpr rlim_t kLimit = 1 << 20;
    const std::string big = makeProject("big.pmr", [&](CDesignDoc &doc, const std::string &files) {
        // Bytes no codec makes smaller: the compressed copy passes the limit.
        pm::test::writeBytes(files + "/big.bin", noise(4 * kLimit, 75));
        addFile(doc, files, "big.bin");
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
    });
    const std::string small = makeSimpleProject("small.pmr", "readme.txt", true);
    // A log that has reached the limit takes no more lines.
    const std::string log = dir.file("build.log");
    pm::test::writeBytes(log, "");
    ASSERT_EQ(::truncate(log.c_str(), kLimit), 0);
    const auto limited = [] {
        struct sigaction usual{};
        usual.sa_handler = SIG_DFL;
        sigemptyset(&usual.sa_mask);
        ::sigaction(SIGXFSZ, &usual, nullptr);
        const struct rlimit limit = {kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
    };
    const std::string tooLarge = pm::errorText(EFBIG);

    {
        SCOPED_TRACE("a scratch file");
        const RunOutput r = waitForked(startForked({big, "/BUILD", "/STDOUT"}, limited));
        EXPECT_NE(r.status, 128 + SIGXFSZ) << r.out << r.err;
        const std::vector<std::string> lines = crlfLines(r.out);
        ASSERT_FALSE(lines.empty()) << r.err;
        // The error names the scratch file in the build's temporary folder.
        const auto error = std::find_if(lines.begin(), lines.end(), [&](const std::string &line) {
            return line.rfind("Error ", 0) == 0 &&
                   line.find("(" + tooLarge + ")") != std::string::npos &&
                   line.find("/_bw_pm_build_") != std::string::npos;
        });
        EXPECT_NE(error, lines.end()) << r.out;
        EXPECT_EQ(lines.back().rfind("Result: ", 0), 0u) << r.out;
        EXPECT_NE(lines.back(), "Result: 0");
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(dir.file("out/setup.exe")));
    }
    {
        SCOPED_TRACE("the log");
        const RunOutput r =
            waitForked(startForked({small, "/BUILD", "/STDOUT", "/LOG:" + log}, limited));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::string told = "The build log is not written: " + log + " (" + tooLarge + ")";
        EXPECT_NE(r.err.find("pellmoor: " + told + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(told, r.err.find(told) + 1), std::string::npos) << r.err;
        ASSERT_FALSE(crlfLines(r.out).empty()) << r.err;
        EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
        EXPECT_EQ(fs::file_size(log), kLimit);
        EXPECT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok);
    }
}

// The folders a build keeps open stay well inside the descriptors it may
// open: a project of 600 folders of two files each builds under a limit of
// 128 (ulimit -n 128), every file carried.
TEST_F(EndToEnd, AProjectOfManyFoldersBuildsUnderALowLimitOfOpenFiles)
{
    constexpr int kFolders = 600;
    constexpr rlim_t kOpenFiles = 128;
    std::vector<std::string> carried;
    const std::string project = makeProject("many.pmr", [&](CDesignDoc &doc,
                                                            const std::string &files) {
        for (int i = 0; i < kFolders; ++i) {
            const std::string folder = files + "/folder" + std::to_string(i);
            fs::create_directories(folder);
            for (const char *name : {"a.txt", "b.txt"}) {
                carried.push_back(std::string(name) + " of folder " + std::to_string(i) + "\r\n");
                pm::test::writeBytes(folder + "/" + name, carried.back());
                addFile(doc, folder, name);
            }
        }
        CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
        config.m_OutputFolder = dir.file("out");
        config.m_Platform = 1;
    });
    const RunOutput r = waitForked(startForked({project, "/BUILD", "/STDOUT"}, [] {
        struct rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(126);
        limit.rlim_cur = kOpenFiles;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(126);
    }));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_FALSE(crlfLines(r.out).empty()) << r.err;
    EXPECT_EQ(crlfLines(r.out).back(), "Result: 0");
    const pm::test::SetupContents setup = pm::test::readSetup(dir.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    std::vector<std::string> installed;
    for (const pm::test::SetupDataItem &item : setup.items) {
        if (!item.supportFile)
            installed.push_back(item.decoded);
    }
    EXPECT_EQ(installed, carried);
}

// Settings the run cannot use are set aside; the run says so once, with the
// name each one is kept under, on standard error and in the log.
TEST_F(EndToEnd, DamagedSettingsAreToldOnceWithTheNameTheyAreKeptUnder)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Brackwater/Pellmoor/9.0";
    fs::create_directories(user);
    // Larger than any text file the program reads.
    pm::test::writeBytes(user + "/AppData.ini", std::string(10 * 1024 * 1024 + 1, 'x'));
    pm::test::writeBytes(user + "/Preferences.xml", "<Preferences><AddingFiles>");
    const RunOutput r = run({project, "/BUILD", "/LOG:build.log"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string log = pm::test::readBytes(dir.file("build.log"));
    const auto count = [](const std::string &text, const std::string &part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    const std::string profile = "it is kept as \"" + user + "/AppData.ini.bad\"";
    const std::string preferences = "Could not parse preferences file.  Using default settings.  "
                                    "The damaged file is kept as \"" + user +
                                    "/Preferences.xml.bad\".";
    EXPECT_EQ(count(r.err, profile), 1u) << r.err;
    EXPECT_EQ(count(log, profile), 1u) << log;
    EXPECT_EQ(count(r.err, preferences), 1u) << r.err;
    EXPECT_EQ(count(log, "> " + preferences + "\r\n"), 1u) << log;
    EXPECT_TRUE(fs::exists(user + "/AppData.ini.bad"));
    EXPECT_TRUE(fs::exists(user + "/Preferences.xml.bad"));
}

// A settings file far larger than any the program reads (15 TB, sparse)
// never ends a start: the preferences are set aside as damaged ones are, and
// the desktop's user-dirs.dirs, not the program's to move, is no answer, as a
// damaged one is not. The next start goes on as well.
TEST_F(EndToEnd, AHugeSettingsFileIsSetAsideOrPassedOverAndTheRunGoesOn)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Brackwater/Pellmoor/9.0";
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    struct Row
    {
        std::string file;
        std::string keptAs; // where the file is afterwards
        std::string told;   // on standard error at the first start
    };
    const Row rows[] = {
        {user + "/Preferences.xml", user + "/Preferences.xml.bad",
         "Using default settings.  The damaged file is kept as \"" + user +
             "/Preferences.xml.bad\"."},
        {config + "/user-dirs.dirs", config + "/user-dirs.dirs", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        fs::create_directories(fs::path(row.file).parent_path());
        std::string why;
        if (!pm::test::makeSparseFile(row.file, pm::test::kHugeFileSize, why))
            GTEST_SKIP() << why;
        for (int start = 0; start < 2; ++start) {
            fs::remove_all(dir.file("out"));
            const RunOutput r = run({project, "/BUILD", "/STDOUT"});
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_TRUE(pm::test::readSetup(dir.file("out/setup.exe")).ok) << r.out;
            EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});
            if (start == 0 && !row.told.empty()) {
                EXPECT_NE(r.err.find(row.told), std::string::npos) << r.err;
            }
            if (start == 1) {
                EXPECT_EQ(r.err.find("kept as"), std::string::npos) << r.err;
            }
        }
        EXPECT_EQ(fs::file_size(row.keptAs), pm::test::kHugeFileSize);
        fs::remove(row.keptAs);
    }
}

// A runner's timeout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP)
// stops the build as the Stop command does: no temporary folder or part is
// left, the earlier setup stays, and the run ends with the cancel code.
TEST_F(EndToEnd, AStopSignalEndsTheBuildAsACancelDoes)
{
    const std::string project = makeProjectThatWaitsWhileSigning();
    fs::create_directories(dir.file("out"));
    pm::test::writeBytes(dir.file("out/setup.exe"), "the setup of an earlier build");
    ASSERT_TRUE(tempBuildFolders().empty());
    for (const auto &[signal, name] : std::vector<std::pair<int, std::string>>{
             {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        fs::remove(dir.file("signing"));
        pm::ChildProcess build;
        ASSERT_EQ(build.start(kProgram, {project, "/BUILD", "/STDOUT"}, dir.path(), true), 0);
        RunOutput before;
        ASSERT_TRUE(waitUntilSigning(build, &before)) << before.out;
        ASSERT_EQ(::kill(build.pid(), signal), 0);
        const RunOutput r = finish(build, {}, std::move(before));
        EXPECT_EQ(r.status, 1000 & 0xFF) << r.out << r.err;
        EXPECT_NE(r.out.find("> Stop requested by " + name + "\r\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Error 1000: Build cancelled by user\r\n"), std::string::npos)
            << r.out;
        ASSERT_FALSE(crlfLines(r.out).empty());
        EXPECT_EQ(crlfLines(r.out).back(), "Result: 1000");
        EXPECT_EQ(pm::test::readBytes(dir.file("out/setup.exe")), "the setup of an earlier build");
        EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});
        EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});
    }
}

// A stop ends the build within moments whatever step it is in: the program
// the build waits for, before or after the build, ends with its process
// group; long scans and long reads look at the stop between their entries
// and blocks. Each row's project also waits for a program after the build, so
// that a step that ends before the signal comes still meets the stop there.
// The build gets a generous deadline: one that misses it is killed and fails.
TEST_F(EndToEnd, AStopEndsTheBuildInWhateverStepItIs)
{
    // Sources that take minutes to read whole; sparse, they take no room.
    const std::string big = dir.file("big");
    fs::create_directories(big);
    const auto sparse = [](const std::string &path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(::ftruncate(fd, off_t(256) << 30), 0) << path;
        ::close(fd);
    };
    sparse(big + "/primer.bin");
    sparse(big + "/external.bin");

    // A scan that takes long: many masks over many files, each mask a scan.
    const std::string many = dir.file("many");
    fs::create_directories(many);
    for (int i = 0; i < 20000; ++i)
        pm::test::writeBytes(many + "/f" + std::to_string(i) + ".txt", "");
    std::string masks = "*.none";
    for (int i = 0; i < 4000; ++i)
        masks += "|m" + std::to_string(i) + ".x";

    // Links that lead twice to the next level, twenty levels deep: 2^20
    // folders, each entered through every way down.
    const std::string fan = dir.file("fan");
    for (int level = 0; level <= 20; ++level) {
        const std::string folder = fan + "/level" + std::to_string(level);
        fs::create_directories(folder);
        pm::test::writeBytes(folder + "/f.txt", "f");
        if (level < 20)
            for (const char *link : {"a", "b"})
                fs::create_directory_symlink(fan + "/level" + std::to_string(level + 1),
                                             folder + "/" + link);
    }

    // An installed plugin whose support file is large.
    const std::string plugin = *s_data + "/Includes/Plugins/Stopping";
    struct Removed
    {
        std::string folder;
        ~Removed() { fs::remove_all(folder); }
    } pluginRemoved{plugin};
    fs::create_directories(plugin);
    pm::test::writeBytes(plugin + "/stopping.lmd", "MZ");
    pm::test::writeBytes(plugin + "/_plugin_template.xml",
                         "<PluginTemplates><Plugin><File>stopping.lmd</File><Name>Stopping</Name>"
                         "<SDKVersion>2</SDKVersion><Platform>x64</Platform></Plugin>"
                         "</PluginTemplates>");
    pm::test::writeBytes(plugin + "/stopping.lmd.deps", "support.bin");
    sparse(plugin + "/support.bin");

    const std::string late = waitingProgram("late");
    const std::string early = waitingProgram("early");
    const auto folderReference = [](CDesignDoc &doc, const std::string &folder,
                                    const std::string &masks) {
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = folder;
        reference->m_FileName = masks;
        reference->m_Recurse = 1;
        reference->m_Dest = "%AppFolder%";
        doc.m_Content.m_ArchiveFiles.push_back(std::move(reference));
    };
    const auto startedMarker = [&](const std::string &name) {
        return [this, name] { return fs::exists(dir.file(name + ".started")); };
    };
    struct Row
    {
        const char *why;
        std::function<void(CDesignDoc &, CBuildConfig &)> shape;
        // The build is stopped once this line is on standard output, or (when
        // empty) once the program after the build started.
        std::string line;
        bool before = false;
    };
    const Row rows[] = {
        {"a program waited for before the build",
         [&](CDesignDoc &, CBuildConfig &config) {
             config.m_PreBuildProg = early;
             config.m_PreBuildWait = 1;
         },
         "", true},
        {"a program waited for after the build", {}, ""},
        {"a folder reference with many masks over many files",
         [&](CDesignDoc &doc, CBuildConfig &) { folderReference(doc, many, masks); },
         "> Expanding folder reference: " + many + "\\" + masks},
        {"a folder reference over links fanning out twenty levels deep",
         [&](CDesignDoc &doc, CBuildConfig &) {
             folderReference(doc, fan + "/level0", "*.txt");
         },
         "> Expanding folder reference: " + fan + "/level0\\*.txt"},
        {"a large primer file",
         [&](CDesignDoc &doc, CBuildConfig &) {
             auto primer = std::make_unique<CPrimerFile>();
             primer->m_SourcePath = big + "/primer.bin";
             doc.m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         "> Primer file: " + big + "/primer.bin"},
        {"a plugin's large support file",
         [&](CDesignDoc &doc, CBuildConfig &) {
             auto reference = std::make_unique<CActionPluginInfo>();
             reference->m_RelativePath = "Stopping\\stopping.lmd";
             doc.m_Content.m_ProjectData.m_ActionPlugins.push_back(std::move(reference));
         },
         "> Primer file: " + plugin + "/support.bin"},
        {"the CRC of a large external file",
         [&](CDesignDoc &doc, CBuildConfig &) {
             auto entry = std::make_unique<CSetupFileData>();
             entry->m_FileName = "external.bin";
             entry->m_Source = big;
             entry->m_FullName = big + "/external.bin";
             entry->m_Ext = "bin";
             entry->m_Dest = "%SrcDrive%";
             doc.m_Content.m_ExternalFiles.push_back(std::move(entry));
         },
         "Calculating CRC values for external files...\r\n" + big + "/external.bin\r\n"},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string out = dir.file("out" + std::to_string(++n));
        for (const char *name : {"early", "late"})
            for (const char *kind : {".pid", ".started", ".finished"})
                fs::remove(dir.file(std::string(name) + kind));
        const std::string project =
            makeProject("stop" + std::to_string(n) + ".pmr", [&](CDesignDoc &doc,
                                                                 const std::string &files) {
                pm::test::writeBytes(files + "/readme.txt", "installed text\r\n");
                addFile(doc, files, "readme.txt");
                CBuildConfig &config = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
                config.m_OutputFolder = out;
                config.m_Platform = 1;
                config.m_PostBuildProg = late;
                config.m_PostBuildWait = 1;
                if (row.shape)
                    row.shape(doc, config);
            });
        pm::ChildProcess build;
        ASSERT_EQ(build.start(kProgram, {project, "/BUILD", "/STDOUT"}, dir.path(), true), 0);
        RunOutput before;
        const std::function<bool()> reached =
            !row.line.empty()
                ? std::function<bool()>([&] { return before.out.find(row.line) != std::string::npos; })
                : startedMarker(row.before ? "early" : "late");
        const bool inStep = keepUntil(build, before, reached, 120);
        EXPECT_TRUE(inStep) << before.out << before.err;
        ASSERT_EQ(::kill(build.pid(), SIGTERM), 0);
        const RunOutput r = endWithin(build, std::move(before), 45);
        EXPECT_NE(r.status, -1) << "still running 45 s after SIGTERM:\n" << r.out;
        EXPECT_EQ(r.status, 1000 & 0xFF) << r.out << r.err;
        EXPECT_NE(r.out.find("Error 1000: Build cancelled by user\r\n"), std::string::npos)
            << r.out;
        ASSERT_FALSE(crlfLines(r.out).empty());
        EXPECT_EQ(crlfLines(r.out).back(), "Result: 1000");
        EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});
        // No program the build started runs on, nor anything those started.
        for (const char *name : {"early", "late"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(fs::exists(dir.file(std::string(name) + ".finished")))
                << "the build waited for its program to end by itself";
            if (const int group = programGroup(name); group > 0) {
                EXPECT_TRUE(pm::test::processGroupEnds(group));
                ::kill(-group, SIGKILL);
            }
        }
        if (!row.line.empty()) {
            EXPECT_FALSE(fs::exists(dir.file("late.started"))) << "stopped in its step";
        }
        if (row.line.empty() && !row.before) {
            // The program after the build runs once the setup is complete:
            // the setup stays whole in its place; the build says it stopped.
            EXPECT_TRUE(pm::test::readSetup(out + "/setup.exe").ok);
            EXPECT_EQ(filesIn(out), std::vector<std::string>{"setup.exe"});
            EXPECT_EQ(r.out.find("Build Summary:"), std::string::npos) << r.out;
        }
    }
}

// A build killed outright (SIGKILL, a power cut) cleans up nothing: the next
// build removes the temporary folder and the parts no running build holds.
TEST_F(EndToEnd, WhatAKilledBuildLeftIsRemovedByTheNextOne)
{
    const std::string project = makeProjectThatWaitsWhileSigning();
    pm::ChildProcess killed;
    ASSERT_EQ(killed.start(kProgram, {project, "/BUILD"}, dir.path(), true), 0);
    ASSERT_TRUE(waitUntilSigning(killed));
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    (void)finish(killed);
    // The stub signing tool runs in a group of its own: it ends too.
    const int stub = std::atoi(pm::test::readBytes(dir.file("signing.pid")).c_str());
    ASSERT_GT(stub, 0);
    ::kill(stub, SIGKILL);
    const std::vector<std::string> left = tempBuildFolders();
    ASSERT_EQ(left.size(), 1u);
    std::vector<std::string> parts;
    for (const std::string &name : filesIn(dir.file("out")))
        if (name.size() > 5 && name.substr(name.size() - 5) == ".part")
            parts.push_back(dir.file("out/" + name));
    ASSERT_EQ(parts.size(), 1u);

    pm::test::writeBytes(dir.file("release"), "");
    const RunOutput next = run({project, "/BUILD", "/STDOUT"});
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("> Removed the temporary folder of an unfinished build: " +
                            left.front() + "\r\n"),
              std::string::npos)
        << next.out;
    EXPECT_NE(next.out.find("> Deleting part of an unfinished build: " + parts.front() + "\r\n"),
              std::string::npos)
        << next.out;
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});
    EXPECT_EQ(tempBuildFolders(), std::vector<std::string>{});

    // Alone, it took the folder a build into a clean temporary folder takes:
    // its setup has the same bytes.
    const std::string afterKill = pm::test::readBytes(dir.file("out/setup.exe"));
    const RunOutput clean = run({project, "/BUILD"});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_TRUE(pm::test::readBytes(dir.file("out/setup.exe")) == afterKill);
}

TEST_F(EndToEnd, WithoutADisplayOnlyTheDesignerRefusesToStart)
{
    setEnv("QT_QPA_PLATFORM", nullptr);
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    const RunOutput designer = run({project});
    const RunOutput build = run({project, "/BUILD"});
    // A platform that cannot exist: any Qt object made on the way would end the run.
    setEnv("QT_QPA_PLATFORM", "none");
    const RunOutput noPlatform = run({project, "/BUILD", "/STDOUT"});
    const RunOutput registryInit = run({"/REGISTRYINIT"});

    EXPECT_NE(designer.status, 0);
    EXPECT_NE(designer.err.find("The Pellmoor designer needs a display"), std::string::npos)
        << designer.err;
    EXPECT_EQ(build.status, 0) << "the unattended build needs no display: " << build.err;
    EXPECT_EQ(noPlatform.status, 0) << noPlatform.out << noPlatform.err;
    EXPECT_EQ(crlfLines(noPlatform.out).back(), "Result: 0");
    EXPECT_EQ(registryInit.status, 0) << registryInit.err;
    EXPECT_EQ(registryInit.out, "");
}

// "/?" shows how the program is called and does nothing else, with or
// without a project named beside it; the text tells what a project named
// without /BUILD does.
TEST_F(EndToEnd, HelpShowsTheUsageAndOpensNothing)
{
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{
             {"/?"}, {"/?", project}, {project, "--help"}, {"-h"}}) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const RunOutput r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Usage: pellmoor [project.pmr]\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("without /BUILD: the designer opens with this project"),
                  std::string::npos)
            << r.out;
    }
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

// An option the program does not know is said to be unknown on standard
// error and ends the run with the usage status: no project of that name is
// opened, and a build asked for beside it does not run. "--version" names the
// program and does nothing else.
TEST_F(EndToEnd, AnUnknownOptionIsToldAndNothingRuns)
{
    // Without a display a designer started by mistake ends at once, told apart.
    setEnv("QT_QPA_PLATFORM", nullptr);
    const std::string project = makeSimpleProject("app.pmr", "readme.txt", true);
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"--frobnicate"}, {project, "/BUILD", "/STDOUT", "--frobnicate"}}) {
        SCOPED_TRACE(args.back());
        const RunOutput r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "pellmoor: unknown option \"--frobnicate\"; \"pellmoor --help\" "
                         "shows the options.\n");
    }
    EXPECT_FALSE(fs::exists(dir.file("out")));

    const RunOutput version = run({"--version", project, "/BUILD"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("Pellmoor ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

} // namespace
