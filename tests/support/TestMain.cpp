// Runs a test program inside a private folder: HOME, the XDG folders, TMPDIR,
// WINEPREFIX and FONTCONFIG_FILE all point below it, and it is removed at the
// end (kept when a test failed, or when PELLMOOR_KEEP_TEST_FILES is set).
// A failed check of the program (PM_CHECK) fails the running test.

#include "platform/SoftAssert.h"
#include "support/SandboxFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string makeSandbox()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pellmoor-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("cannot create the test sandbox");
        std::exit(2);
    }
    return pattern;
}

void isolate(const std::string &root)
{
    namespace fs = std::filesystem;
    for (const auto &f : pm::test::kSandboxFolders) {
        const std::string path = root + "/" + f.folder;
        fs::create_directories(path);
        ::setenv(f.variable, path.c_str(), 1);
    }
    // An empty font configuration until a test installs fixture fonts.
    const std::string fontsConf = root + "/fonts.conf";
    if (FILE *conf = std::fopen(fontsConf.c_str(), "w")) {
        std::fprintf(conf, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s/home/.cache/fontconfig"
                           "</cachedir></fontconfig>\n", root.c_str());
        std::fclose(conf);
    }
    ::setenv("FONTCONFIG_FILE", fontsConf.c_str(), 1);
    ::unsetenv("PELLMOOR_DATA");
}

// A check that fails means a fault of the program or of the test's wiring
// (a service a default answers where the program installs a real one).
class FailingSoftAssert final : public pm::SoftAssertReport
{
public:
    void failed(const char *condition, const char *file, int line) override
    {
        pm::SoftAssertReport::failed(condition, file, line);
        ADD_FAILURE_AT(file, line) << "check failed: " << condition;
    }
};

// A skipped test counts as passed in ctest's summary: the tests this program
// skipped, each with its reason, go to a file of the folder the suite's runner
// names (PELLMOOR_SKIPPED_TESTS), which ./test.sh lists after the summary.
class SkippedTests final : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        const ::testing::TestResult &result = *test.result();
        if (!result.Skipped())
            return;
        std::string why;
        for (int i = 0; i < result.total_part_count(); ++i) {
            const ::testing::TestPartResult &part = result.GetTestPartResult(i);
            if (part.skipped() && part.message() && *part.message())
                why = part.message();
        }
        // The reason alone, without the trace of the scopes it was given in.
        why = why.substr(0, why.find("\nGoogle Test trace:"));
        std::replace(why.begin(), why.end(), '\n', ' ');
        m_lines += std::string(test.test_suite_name()) + "." + test.name() +
                   (why.empty() ? std::string() : ": " + why) + "\n";
    }

    // Writes the list to `folder`, in a file of this run of the program.
    void writeTo(const std::string &folder, const char *program) const
    {
        if (m_lines.empty() || folder.empty())
            return;
        const std::string name = std::filesystem::path(program).filename().string();
        const std::string path = folder + "/" + name + "." + std::to_string(::getpid());
        if (FILE *file = std::fopen(path.c_str(), "w")) {
            std::istringstream lines(m_lines);
            for (std::string line; std::getline(lines, line);)
                std::fprintf(file, "%s  %s\n", name.c_str(), line.c_str());
            std::fclose(file);
        }
    }

private:
    std::string m_lines;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char *skippedFolder = std::getenv("PELLMOOR_SKIPPED_TESTS");
    const std::string skippedTo = skippedFolder ? skippedFolder : "";
    auto *skipped = new SkippedTests; // the listeners own it
    ::testing::UnitTest::GetInstance()->listeners().Append(skipped);
    // The folders and files the tests make are writable by no one else,
    // whatever the umask they were started with: the program keeps its
    // temporary files out of folders another user could rename things in.
    ::umask(022);
    const std::string root = makeSandbox();
    isolate(root);
    FailingSoftAssert failing;
    const pm::ScopedOverride<pm::SoftAssertReport> checks(failing);
    const int result = RUN_ALL_TESTS();
    skipped->writeTo(skippedTo, argv[0]);
    const bool keep = result != 0 || std::getenv("PELLMOOR_KEEP_TEST_FILES");
    if (keep) {
        std::fprintf(stderr, "test sandbox kept in %s\n", root.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    return result;
}
