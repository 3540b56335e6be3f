// The placeholder runtime files of the build tree's data folder are what every
// build made from a build tree puts into its setup: they must be Windows
// images of the width of their folder that the build's own steps can change.

#include "builder/executable/CManifestInjection.h"
#include "foundation/text/TextCodec.h"
#include "platform/ChildProcess.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/VersionResource.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the placeholder files in the build tree and the tool mkplaceholders that writes such
// files. The first test parses each runtime file as it stands, the second puts each manifest into
// a copy of the launcher, and the last two run the tool in temporary folders. The files under this
// path serve as the reference: tests read, copy or compare them but never write to them, since
// other tests and builds use the same folder. The path ends with a slash, so folder names are
// appended directly.
const std::string kData = std::string(PELLMOOR_BINARY_DIR) + "/data/Data/";
constexpr std::uint16_t kMachineX86 = 0x014C;
constexpr std::uint16_t kMachineX64 = 0x8664;
constexpr std::uint16_t kDllFlag = 0x2000;
constexpr std::uint32_t kManifestType = 24;

// The FileDescription text of a version resource, empty when there is none.
std::string fileDescription(const pm::PeFile &pe)
{
    pm::ByteView data;
    if (!pe.findResource(pm::PeVersionResourceType, 1, data).ok())
        return {};
    pm::VersionResource version;
    if (!pm::parseVersionResource(data, version).ok())
        return {};
    // A version resource nests its texts: a block of string tables, a table for a language, then
    // the entries with key and value. The first FileDescription met is taken, whichever table
    // holds it.
    for (const pm::VersionBlock &block : version.blocks)
        for (const pm::VersionBlock &table : block.children)
            for (const pm::VersionBlock &text : table.children)
                if (text.keyUtf16 == pm::asciiKeyUtf16("FileDescription"))
                    return pm::utf16leToUtf8(text.value);
    // A missing resource, one that cannot be parsed and one without this entry all give the same
    // empty text, so a check for a non-empty description covers all three.
    return {};
}

TEST(Placeholders, EachRuntimeFileIsAnImageOfItsFoldersWidth)
{
    const struct
    {
        const char *file;
        bool dll;
        const char *description;
    } files[] = {
        {"w32wiz.da1", false, "Pellmoor placeholder setup launcher"},
        {"w32wiz.da2", false, "Pellmoor placeholder setup engine"},
        {"lua5.1.dll", true, "Pellmoor placeholder Lua 5.1 runtime"},
    };
    for (const auto &[folder, is64] : {std::pair{"x86", false}, std::pair{"x64", true}}) {
        for (const auto &f : files) {
            const std::string path = kData + folder + "/" + f.file;
            const std::string bytes = pm::test::readBytes(path);
            pm::PeFile pe;
            // Fatal, because the checks after it would read an image that was never parsed.
            ASSERT_TRUE(pe.read(pm::ByteView(bytes.data(), bytes.size())).ok()) << path;
            EXPECT_EQ(pe.is64Bit(), is64) << path;
            EXPECT_EQ(pe.machine(), is64 ? kMachineX64 : kMachineX86) << path;
            EXPECT_EQ((pe.characteristics() & kDllFlag) != 0, f.dll) << path;
            // The description carries the width too, so a file put into the wrong folder is
            // noticed: x64/lua5.1.dll must say "Pellmoor placeholder Lua 5.1 runtime (x64)".
            EXPECT_EQ(fileDescription(pe),
                      std::string(f.description) + (is64 ? " (x64)" : " (x86)"))
                << path;
        }
    }
}

TEST(Placeholders, TheBuildCanGiveTheLauncherEachManifest)
{
    pm::test::TempDir dir;
    for (const char *folder : {"x86", "x64"}) {
        for (const char *manifest :
             {"invokermanifest.bin", "highestavailablemanifest.bin", "requireadminmanifest.bin"}) {
            const std::string launcher = dir.file("launcher");
            // All six passes use the same file name. Without overwriting, the second copy would
            // throw; with it, each manifest goes into a fresh launcher and not into one that
            // already holds the manifest before.
            std::filesystem::copy_file(kData + folder + "/w32wiz.da1", launcher,
                                       std::filesystem::copy_options::overwrite_existing);
            const std::string manifestPath = kData + folder + "/" + manifest;
            CManifestInjection injection;
            ASSERT_TRUE(injection.InjectManifest(launcher, manifestPath)) << manifestPath;

            const std::string bytes = pm::test::readBytes(launcher);
            pm::PeFile pe;
            ASSERT_TRUE(pe.read(pm::ByteView(bytes.data(), bytes.size())).ok());
            pm::ByteView data;
            // Windows looks for a program's own manifest under this type with the id 1.
            ASSERT_TRUE(pe.findResource(kManifestType, 1, data).ok()) << manifestPath;
            // Resource data has no terminating zero, so the length must be given.
            const std::string text(reinterpret_cast<const char *>(data.data()), data.size());
            // Equal to the last byte: padding counted into the resource's size would fail here.
            EXPECT_EQ(text, pm::test::readBytes(manifestPath));
            EXPECT_NE(text.find("requestedExecutionLevel"), std::string::npos);
            // The version information stays.
            EXPECT_FALSE(fileDescription(pe).empty()) << manifestPath;
        }
    }
}

struct ToolRun
{
    int status = -1;
    std::string err;
};

// Runs mkplaceholders with `args` in `folder` and waits for its end.
ToolRun runMakePlaceholders(const std::vector<std::string> &args, const std::string &folder)
{
    ToolRun run;
    pm::ChildProcess child;
    EXPECT_EQ(child.start(PELLMOOR_MKPLACEHOLDERS, args, folder, true), 0);
    // Both conditions are needed. The tool can end while its last words are still in the pipe, and
    // it can close its output before its exit code is known.
    while (!child.finished() || !child.outputClosed()) {
        // Each pass empties both streams, though only the error text is kept: a tool blocked on a
        // full pipe would never end, and neither would this loop.
        child.waitForActivity(100);
        (void)child.readAvailable(pm::ChildProcess::Stream::Output,
                                  [](std::string_view) { return true; });
        (void)child.readAvailable(pm::ChildProcess::Stream::Error, [&](std::string_view chunk) {
            run.err += chunk;
            return true;
        });
    }
    run.status = child.exitCode();
    return run;
}

TEST(Placeholders, AnOptionOrNoFolderGivesTheUsageAndWritesNothing)
{
    // The empty list is the call without a folder. "--force" alone lacks one as well, and the last
    // two cases pair a folder with an unknown option and with a second folder.
    const std::vector<std::string> cases[] = {{}, {"--help"}, {"-h"}, {"--force"},
                                              {"--verbose", "data"}, {"data", "more"}};
    for (const std::vector<std::string> &args : cases) {
        pm::test::TempDir dir;
        // The temporary folder is also the working folder, so a relative "data" created by mistake
        // would appear in it and fail the emptiness check.
        const ToolRun run = runMakePlaceholders(args, dir.path());
        // Calling front() on an empty list is undefined, so the case without arguments gets a name
        // of its own.
        const std::string named = args.empty() ? "(none)" : args.front();
        EXPECT_NE(run.status, 0) << named;
        EXPECT_NE(run.err.find("usage: mkplaceholders"), std::string::npos) << named;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << named;
    }
}

TEST(Placeholders, RealRuntimeFilesAreKeptUnlessForced)
{
    pm::test::TempDir dir;
    const std::string x64 = dir.file("data/Data/x64/");
    std::filesystem::create_directories(x64);
    // Begins like a Windows program without being a placeholder: those two letters alone must not
    // get a file replaced.
    const std::string realEngine = "MZ a real engine";
    const std::string realManifest = "<assembly>the author's own</assembly>";
    pm::test::writeBytes(x64 + "w32wiz.da2", realEngine);
    pm::test::writeBytes(x64 + "requireadminmanifest.bin", realManifest);
    // A placeholder of an earlier run is ours to write again.
    const std::string oldPlaceholder = pm::test::readBytes(kData + "x64/w32wiz.da1") + "older";
    // The added text makes the file differ from today's placeholder, so the comparison after the
    // run proves that it was written anew.
    pm::test::writeBytes(x64 + "w32wiz.da1", oldPlaceholder);

    ToolRun run = runMakePlaceholders({dir.file("data")}, dir.path());
    // Keeping a file is no failure: the exit code stays 0 and the error output names each file
    // kept.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pm::test::readBytes(x64 + "w32wiz.da2"), realEngine);
    EXPECT_EQ(pm::test::readBytes(x64 + "requireadminmanifest.bin"), realManifest);
    EXPECT_NE(run.err.find(x64 + "w32wiz.da2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(x64 + "requireadminmanifest.bin"), std::string::npos) << run.err;
    EXPECT_EQ(pm::test::readBytes(x64 + "w32wiz.da1"), pm::test::readBytes(kData + "x64/w32wiz.da1"));
    // The x86 folder did not exist before the run, so the tool also creates what is missing.
    EXPECT_EQ(pm::test::readBytes(dir.file("data/Data/x86/lua5.1.dll")),
              pm::test::readBytes(kData + "x86/lua5.1.dll"));

    // Runs over the same folder, where the two kept files still stand, and now both must give way
    // to the placeholders.
    run = runMakePlaceholders({"--force", dir.file("data")}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pm::test::readBytes(x64 + "w32wiz.da2"), pm::test::readBytes(kData + "x64/w32wiz.da2"));
    EXPECT_EQ(pm::test::readBytes(x64 + "requireadminmanifest.bin"),
              pm::test::readBytes(kData + "x64/requireadminmanifest.bin"));
}

} // namespace
