#include "tests/builder/SingleSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/pipeline/CSetupBuilderBase.h"

#include "BuildTestSupport.h"
#include "fixtures/PeBuilder.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/HostFile.h"
#include "platform/PrivateFolder.h"
#include "platform/pe/PeWriter.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CDependencyFile.h"
#include "project/settings/CPrimerFile.h"
#include "foundation/images/ImageFiles.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/files/CPMRPackage.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "fixtures/ImageFixtures.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/settings/CSetupDependency.h"
#include "project/scripts/CGlobalIncludeLuaFile.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "tests/builder/LzmaTestData.h"
#include "tests/support/RecordingBuilder.h"
#include "support/SetupReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using pm::test::DataKind;
using pm::test::writeRuntimeFiles;
using pm::test::readBytes;
using pm::test::writeBytes;

namespace {

// A builder that keeps its lines and the waits between attempts, and works on
// its own build copy with a configuration given by the test.
class SetupBuilder final : public CSetupBuilderBase
{
public:
    SetupBuilder()
    {
        SetRetryWait([this](int ms) { waits.push_back(ms); });
        for (const pm::BuildStep &step : pm::buildSteps())
            table.push_back(std::string_view(step.name) == "generate the setup executable"
                                ? pm::BuildStep{step.name, &SetupBuilder::generate, step.timed}
                                : step);
        SetSteps(table);
    }
    void WriteLine(std::string_view line) override
    {
        lines.emplace_back(line);
        if (onLine)
            onLine(lines.back());
    }
    bool IsCancelled() override { return cancelled; }
    void UseSettings(CPMR7BuildSettings *settings) { Context().config = settings->m_pBuildConfig; }
    // Runs as each line is written: a test acts at a given moment of the build.
    std::function<void(const std::string &)> onLine;
    // With a code, the build fails right after its files were written.
    int failAfterOutput = 0;

    std::vector<std::string> messages() const { return pm::test::warningsAndErrors(lines); }
    bool logged(const std::string &line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;
    std::vector<int> waits;
    bool cancelled = false;

private:
    static int generate(pm::BuildContext &context, pm::BuildReporter &reporter)
    {
        auto &builder = static_cast<SetupBuilder &>(reporter);
        const int result = pm::GenerateSetupExecutable(context, reporter);
        if (result != 0 || builder.failAfterOutput == 0)
            return result;
        builder.Error("failed after writing", builder.failAfterOutput);
        return builder.failAfterOutput;
    }
    std::vector<pm::BuildStep> table;
};

bool exists(const std::string &path)
{
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// `size` bytes no compression makes smaller, from `seed` (which goes on, so
// that the next bytes differ).
std::string noiseBytes(std::size_t size, std::uint32_t &seed)
{
    std::string bytes(size, '\0');
    for (char &c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

class SetupExecutable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeRuntimeFiles(dir.file("data"));
        for (const char *folder : {"src", "tmp", "out"})
            ::mkdir(dir.file(folder).c_str(), 0755);
        config.m_OutputFolder = dir.file("out");
        config.m_Filename = "setup.exe";
        config.m_Platform = 1; // x64: the engine is never given to UPX
        settings.m_pBuildConfig = &config;
        builder.UseSettings(&settings);
        builder.Context().writer = &writer;
        builder.SetClock(clock);
        writer.SetMemoryBudget(std::uint64_t(1) << 40);
    }

    std::string addEntry(const std::string &name, const std::string &bytes, bool compress)
    {
        const std::string path = dir.file("src/" + name);
        writeBytes(path, bytes);
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = path;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        entry->m_Compress = compress ? 1 : 0;
        builder.Context().project.m_ArchiveFiles.push_back(std::move(entry));
        return path;
    }
    std::string addSupportFile(const std::string &name, const std::string &bytes)
    {
        const std::string path = dir.file("src/" + name);
        writeBytes(path, bytes);
        auto module = std::make_unique<CSetupDependency>(clock);
        module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(path));
        builder.Context().project.m_ProjectData.m_DependencyModules.push_back(std::move(module));
        return path;
    }

    // Everything up to the header part in the temporary archive.
    int prepare(int type, int threads = 2)
    {
        config.m_Compression = CCompressionType(type, 16, 32, threads);
        int result = pm::VerifyFiles(builder.Context(), builder,
                                     builder.Context().project.m_ArchiveFiles, true);
        if (result == 0)
            result = pm::test::initializeArchive(builder, &writer, dir.file("tmp"));
        usePrimers();
        writer.SetImageList(&images);
        if (!icon.empty())
            writer.SetIconPath(icon);
        if (result == 0)
            result = writer.CompressFiles(config.m_Compression);
        if (result == 0)
            result =
                pm::CreateSetupConfigFile(builder.Context(), builder, writer.GetConfigFilePath());
        if (result == 0)
            result = writer.CreateArchive();
        if (result == 0)
            result = pm::WriteArchiveHeader(builder.Context(), builder);
        return result;
    }
    // The primer files given, each registered under its name as the build
    // registers them, for the writer.
    void usePrimers()
    {
        primerNames.ClearHeaderFiles();
        for (const std::string &primer : primers)
            EXPECT_FALSE(primerNames
                             .AddHeaderFile(pm::SetupFileKind::Primer,
                                            pm::HostPath::fromNative(primer),
                                            pm::setupFileName(primer))
                             .taken());
        writer.SetPrimerList(&primerNames);
    }
    std::uint64_t archiveSize() const
    {
        struct stat info{};
        return ::stat(writer.GetArchivePath().c_str(), &info) == 0 ? std::uint64_t(info.st_size)
                                                                   : 0;
    }
    // The generation step and, as the build does after it, putting the files in place.
    int generate()
    {
        int result = pm::WriteSetupExecutable(builder.Context(), builder, archiveSize());
        if (result == 0)
            result = writer.CommitOutput();
        else
            writer.DiscardOutput();
        return result;
    }
    // The setup cut into segments of 60 000 bytes.
    void cutIntoSegments()
    {
        config.m_SegmentSizeMode = 5;
        config.m_CustomSegSize = 60000;
        config.m_CustomSegSizeMode = 0;
    }
    // A whole build of the setup into the output folder; the build's messages
    // name what failed.
    void buildSetup()
    {
        ASSERT_EQ(prepare(0), 0) << ::testing::PrintToString(builder.messages());
        ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
    }
    std::string output(const std::string &name) const { return dir.file("out/" + name); }

    pm::test::TempDir dir;
    CDirectoryManager folders{
        CDirectoryManager::Roots{dir.file("data"), dir.file("user"), dir.file("documents")}};
    pm::ScopedOverride<CDirectoryManager> scope{folders};
    pm::FixedClock clock{1700000000};
    CBuildConfig config;
    CPMR7BuildSettings settings;
    SetupBuilder builder;
    CSetupArchiveWriter writer;
    std::vector<std::string> primers;
    pm::SetupNames primerNames;
    std::vector<std::string> images;
    std::string icon;
};

TEST_F(SetupExecutable, TheLayoutHoldsTheRuntimeHeaderFilesAndDataInOrderForBothCodecs)
{
    const std::string text(20000, 't');
    const std::string entryA = addEntry("a.txt", text + "end", true);
    const std::string entryB = addEntry("b.bin", "stored as it is", false);
    const std::string support = addSupportFile("support.dll", "support bytes");
    icon = dir.file("src/app.ico");
    writeBytes(icon, "icon bytes");
    primers = {dir.file("src/licence.txt")};
    writeBytes(primers[0], "licence");
    images = {dir.file("tmp/BWIMG1.BMP")};

    for (int type : {1, 2}) {
        SCOPED_TRACE(type == 1 ? "LZMA_HIGH" : "LZMA2_LOW");
        writeBytes(images[0], "image bytes"); // the build deletes its converted images
        builder.lines.clear();
        ASSERT_EQ(prepare(type), 0) << ::testing::PrintToString(builder.messages());
        ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
        EXPECT_TRUE(builder.messages().empty()) << ::testing::PrintToString(builder.messages());

        const std::string file = readBytes(output("setup.exe"));
        const pm::test::SetupContents setup = pm::test::readSetup(output("setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        const std::string lua = readBytes(dir.file("data/Data/x64/lua5.1.dll"));
        EXPECT_EQ(file.compare(0, 2, "MZ"), 0);
        EXPECT_FALSE(setup.segmented);
        EXPECT_EQ(setup.compressionType, type);
        EXPECT_EQ(setup.setupSizeField, 0u) << "without signing the field stays 0";
        EXPECT_EQ(setup.setupSizeOffset, setup.launcherSize + 18);
        EXPECT_EQ(setup.engine.compare(0, 2, "MZ"), 0);
        EXPECT_TRUE(setup.luaRuntime == lua) << "the Lua runtime is copied unchanged";

        std::vector<std::string> names;
        for (const auto &header : setup.headerFiles)
            names.push_back(header.name);
        EXPECT_EQ(names, (std::vector<std::string>{"bwsetup.dat", "bwsetup.ico", "BWIMG1.BMP",
                                                   "licence.txt"}));
        EXPECT_EQ(setup.headerFile("bwsetup.ico"), "icon bytes");
        EXPECT_EQ(setup.headerFile("BWIMG1.BMP"), "image bytes");
        EXPECT_EQ(setup.headerFile("licence.txt"), "licence");
        // The first record's bytes, field by field.
        const std::size_t count = setup.launcherSize + 42 + setup.engine.size() + lua.size();
        EXPECT_EQ(pm::test::get32(file, count), 4u);
        const std::string record = file.substr(count + 4, 280);
        EXPECT_EQ(record.substr(0, 12), std::string("bwsetup.dat\0", 12));
        EXPECT_EQ(record.find_first_not_of('\0', 12), 264u);
        EXPECT_EQ(pm::test::get32(record, 264), setup.headerFiles[0].stream.size());
        EXPECT_EQ(pm::test::get32(record, 272),
                  pm::test::crc32Of(setup.headerFiles[0].data));
        EXPECT_EQ(record.substr(276), std::string(4, '\0'));
        // Header streams carry the fixed 16 MB dictionary, whatever the entries use.
        const std::string &stream = setup.headerFiles[1].stream;
        if (type == 1)
            EXPECT_EQ(stream.substr(0, 5), std::string("\x5D\x00\x00\x00\x01", 5));
        else
            EXPECT_EQ(stream.substr(0, 1), "\x18");

        ASSERT_EQ(setup.items.size(), 3u);
        EXPECT_TRUE(setup.items[0].supportFile);
        EXPECT_EQ(setup.items[0].decoded, "support bytes");
        EXPECT_FALSE(setup.items[1].stored);
        EXPECT_EQ(setup.items[1].decoded, text + "end");
        EXPECT_TRUE(setup.items[2].stored);
        EXPECT_EQ(setup.items[2].bytes, "stored as it is");
        EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"setup.exe"});
        EXPECT_TRUE(exists(support) && exists(entryA) && exists(entryB)) << "sources stay";
        // Each entry is logged by its full name (in whichever separator form
        // the build copy holds it).
        EXPECT_EQ(std::count_if(builder.lines.begin(), builder.lines.end(),
                                [](const std::string &line) {
                                    return line.rfind("> Adding file: ", 0) == 0 &&
                                           line.compare(line.size() - 6, 6, "/a.txt") != 0 &&
                                           line.compare(line.size() - 6, 6, "\\a.txt") != 0;
                                }),
                  1)
            << "one other entry";
        writer.DeleteTempFiles();
    }
}

TEST_F(SetupExecutable, AStoredEntryIsReadUnderItsExactName)
{
    // A scanned file may hold "\\" in its name; the folder "a" beside it must
    // not stand in for it, although it has a file of the same size there.
    ::mkdir(dir.file("src/a").c_str(), 0755);
    writeBytes(dir.file("src/a/b.txt"), "the wrong file");
    const std::string entry = addEntry("a\\b.txt", "the right file", false);
    ASSERT_EQ(prepare(1), 0) << ::testing::PrintToString(builder.messages());
    ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
    const pm::test::SetupContents setup = pm::test::readSetup(output("setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    ASSERT_EQ(setup.items.size(), 1u);
    EXPECT_TRUE(setup.items[0].stored);
    EXPECT_EQ(setup.items[0].bytes, "the right file");
    writer.DeleteTempFiles();
}

TEST_F(SetupExecutable, AHeaderFileIsNamedAsTheSetupWillLookItUp)
{
    // bwsetup.dat gives the licence as "...\\src\\notes\\licence.txt"; the
    // runtime looks for "licence.txt".
    primers = {dir.file("src/notes\\licence.txt")};
    writeBytes(primers[0], "licence");
    ASSERT_EQ(prepare(1), 0) << ::testing::PrintToString(builder.messages());
    ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
    const pm::test::SetupContents setup = pm::test::readSetup(output("setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    bool found = false;
    EXPECT_EQ(setup.headerFile("licence.txt", &found), "licence");
    EXPECT_TRUE(found);
    writer.DeleteTempFiles();
}

TEST_F(SetupExecutable, ASignedLauncherLeavesNoSignatureInsideTheSetup)
{
    pm::test::PeRecipe recipe;
    recipe.is64 = true;
    recipe.certificate = std::string(24, 'S');
    writeBytes(dir.file("data/Data/x64/w32wiz.da1"), pm::test::buildPe(recipe));
    // Without a manifest to write and nothing to stamp, no resource is rebuilt:
    // the signature is cleared on its own.
    std::filesystem::remove(dir.file("data/Data/x64/requireadminmanifest.bin"));
    addEntry("one.txt", "one", true);
    ASSERT_EQ(prepare(0), 0);
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>(
                  2, "Warning 7250: Warning: Failed to write permissions manifest to setup. "
                     "Could not read manifest file: " +
                         dir.file("data/Data/x64/requireadminmanifest.bin") +
                         " (No such file or directory)."));
    const std::string file = readBytes(output("setup.exe"));
    std::uint64_t offset = 1, size = 1;
    ASSERT_TRUE(pm::test::certificateTable(file, offset, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(offset, 0u);
    const auto setup = pm::test::readSetup(output("setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_EQ(file.find(std::string(24, 'S')), std::string::npos);
}

TEST_F(SetupExecutable, OnlyAnX86EngineWithoutASkinGoesThroughUpx)
{
    // A stand-in UPX that notes the file it was given and leaves it alone.
    const std::string upx = dir.file("data/Data/upx");
    writeBytes(upx, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/upx-args.txt\"\n");
    ::chmod(upx.c_str(), 0755);
    const std::string skin = dir.file("src/look.skin");
    writeBytes(skin, "skin bytes");
    addEntry("one.txt", "one", true);
    struct Case
    {
        const char *why;
        int platform;
        bool useSkin;
        bool upxRuns;
    };
    const Case cases[] = {
        {"x86 without a skin", 0, false, true},
        {"x86 with a skin", 0, true, false},
        {"x64", 1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(dir.file("data/Data/upx-args.txt"));
        config.m_Platform = c.platform;
        builder.Context().project.m_ProjectData.m_UseSkinFile = c.useSkin ? 1 : 0;
        builder.Context().project.m_ProjectData.m_SkinFilename = skin;
        builder.lines.clear();
        ASSERT_EQ(prepare(0), 0) << ::testing::PrintToString(builder.messages());
        ASSERT_EQ(generate(), 0);
        EXPECT_EQ(builder.logged("> Compressing setup"), c.upxRuns);
        EXPECT_EQ(exists(dir.file("data/Data/upx-args.txt")), c.upxRuns);
        if (c.upxRuns) {
            EXPECT_EQ(readBytes(dir.file("data/Data/upx-args.txt")),
                      "--best\n" + dir.file("tmp/bw_tmp_rtm.tmp") + "\n");
        }
        const auto setup = pm::test::readSetup(output("setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        bool hasSkin = false;
        EXPECT_EQ(setup.headerFile("bwsetup.skin", &hasSkin), c.useSkin ? "skin bytes" : "");
        EXPECT_EQ(hasSkin, c.useSkin);
        EXPECT_TRUE(setup.luaRuntime ==
                    readBytes(dir.file(std::string("data/Data/") +
                                       (c.platform == 1 ? "x64" : "x86") + "/lua5.1.dll")))
            << "the platform's own runtime files";
        EXPECT_FALSE(exists(dir.file("tmp/bw_tmp_rtm.tmp"))) << "the prepared engine is deleted";
        writer.DeleteTempFiles();
    }
}

TEST_F(SetupExecutable, SegmentsAreCutBySizeAndReassembleByTheRecordedLengths)
{
    // Incompressible data so the compressed sizes are near the originals.
    std::string noise(30000, '\0');
    std::uint32_t seed = 7;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    addEntry("one.bin", noise.substr(0, 10000), false);
    addEntry("two.bin", noise.substr(10000, 12000), false);
    addEntry("three.bin", noise.substr(22000, 8000), false);
    config.m_SegmentSizeMode = 5;
    ASSERT_EQ(prepare(3), 0);
    const std::uint64_t header = archiveSize();

    struct Case
    {
        const char *why;
        std::uint64_t segment;
    };
    const Case cases[] = {
        {"the first item ends exactly at S", header + 10000},
        {"the header part alone fills the first file", header},
        {"an item spans several segments", header + 3000},
        {"S larger than everything", header + 40000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        builder.lines.clear();
        ASSERT_EQ(writer.WriteOutput(dir.file("out"), "my.setup.exe", c.segment), 0);
        ASSERT_EQ(writer.CommitOutput(), 0);
        const auto setup = pm::test::readSetup(output("my.setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_TRUE(setup.segmented);
        ASSERT_EQ(setup.items.size(), 3u);
        EXPECT_TRUE(setup.items[0].bytes == noise.substr(0, 10000));
        EXPECT_TRUE(setup.items[1].bytes == noise.substr(10000, 12000));
        EXPECT_TRUE(setup.items[2].bytes == noise.substr(22000, 8000));
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < setup.fileSizes.size(); ++i) {
            EXPECT_LE(setup.fileSizes[i], c.segment) << setup.files[i];
            total += setup.fileSizes[i];
            if (i > 0) {
                EXPECT_EQ(setup.files[i], output("my.setup." + std::to_string(i + 1)));
            }
        }
        EXPECT_EQ(total, header + 30000);
        EXPECT_EQ(setup.fileSizes.front(), std::min<std::uint64_t>(c.segment, header + 30000));
        // Every segment but the last is full.
        for (std::size_t i = 0; i + 1 < setup.fileSizes.size(); ++i)
            EXPECT_EQ(setup.fileSizes[i], c.segment);
        for (const std::string &name : filesIn(dir.file("out")))
            std::filesystem::remove(output(name));
    }
}

// Large files are cut into blocks that several encoders encode into their
// own scratch files; the setup joins them, across segments, into streams that
// decode to the sources, with the same bytes however many encoders ran.
TEST_F(SetupExecutable, BlocksOfSeveralEncodersJoinIntoTheSameSetupForAnyNumberOfThem)
{
    std::vector<std::pair<std::string, std::string>> sources = {
        {"large.bin", pm::test::makeData(DataKind::Mixed, 700000, 3)},
        {"noise.bin", pm::test::makeData(DataKind::Random, 40000, 4)},
        {"text.txt", pm::test::makeData(DataKind::Text, 300000, 5)},
        {"empty.dat", ""},
    };
    for (int i = 0; i < 20; ++i)
        sources.push_back({"small" + std::to_string(i) + ".txt",
                           pm::test::makeData(DataKind::Text, 500 + 700 * i, 10 + i)});
    for (const auto &[name, bytes] : sources)
        addEntry(name, bytes, true);
    // Six blocks of large.bin, three of text.txt.
    writer.SetLzma2BlockBytes(131072);
    config.m_SegmentSizeMode = 5;

    std::vector<std::string> first;
    for (int threads : {1, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " encoders");
        ASSERT_EQ(prepare(3, threads), 0) << ::testing::PrintToString(builder.messages());
        const std::uint64_t header = archiveSize();
        ASSERT_EQ(writer.WriteOutput(dir.file("out"), "setup.exe", header + 100000), 0);
        ASSERT_EQ(writer.CommitOutput(), 0);
        const pm::test::SetupContents setup = pm::test::readSetup(output("setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_GT(setup.files.size(), 2u) << "streams are cut across segments";
        ASSERT_EQ(setup.items.size(), sources.size());
        for (std::size_t n = 0; n < sources.size(); ++n) {
            const pm::test::SetupDataItem &item = setup.items[n];
            EXPECT_TRUE((item.stored ? item.bytes : item.decoded) == sources[n].second)
                << sources[n].first;
            EXPECT_EQ(item.crc, pm::test::crc32Of(sources[n].second)) << sources[n].first;
        }
        EXPECT_TRUE(setup.items[1].stored) << "noise does not shrink";
        EXPECT_FALSE(setup.items[0].stored);

        // bwsetup.dat names the configuration's thread count; the data
        // part must not depend on it.
        std::vector<std::string> data;
        for (const pm::test::SetupDataItem &item : setup.items)
            data.push_back(item.bytes);
        if (first.empty())
            first = data;
        else
            EXPECT_TRUE(data == first) << "the same data part, byte for byte";
        for (const std::string &name : filesIn(dir.file("out")))
            std::filesystem::remove(output(name));
        writer.DeleteTempFiles();
        EXPECT_EQ(filesIn(dir.file("tmp")), std::vector<std::string>{"BWDATA.ARC"})
            << "no scratch file outlives the build's clean-up";
    }
}

TEST_F(SetupExecutable, ASegmentSizeBelowTheHeaderPartIsRaisedWithAWarning)
{
    addEntry("one.txt", std::string(5000, 'x'), true);
    config.m_SegmentSizeMode = 5;
    config.m_CustomSegSize = 100;
    config.m_CustomSegSizeMode = 0;
    ASSERT_EQ(prepare(0), 0);
    const std::uint64_t header = archiveSize();
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>{
                  "Warning 7003: Custom output file segment size smaller than space needed for "
                  "primer file(s) and setup executable. Output file segment size has been "
                  "increased to: " +
                  std::to_string(header) + " bytes"});
    EXPECT_EQ(config.m_SegmentSizeMode, 5);
    EXPECT_EQ(config.m_CustomSegSize, header);
    EXPECT_EQ(config.m_CustomSegSizeMode, 0);
    const auto setup = pm::test::readSetup(output("setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_EQ(setup.fileSizes.front(), header);
    EXPECT_EQ(setup.files.back(), output("setup.2"));
}

TEST(SegmentSize, EachModeGivesItsBytesAndACustomSizeSaturates)
{
    struct Row
    {
        std::int32_t mode;
        std::uint64_t custom;
        std::int32_t unit;
        std::uint64_t bytes;
        const char *why;
    };
    const std::uint64_t max = UINT64_MAX;
    const Row rows[] = {
        {0, 100, 2, 0, "one file"},
        {1, 0, 0, 1457644, "floppy"},
        {2, 0, 0, 681574400, "650 MB"},
        {3, 0, 0, 737148928, "703 MB, not the settings page's 700 MB"},
        {4, 0, 0, 2000000000, "2 GB"},
        {5, 0, 2, 0, "custom 0 is one file"},
        {5, 100, 1, 102400, "KB"},
        {5, 700, 2, 734003200, "MB"},
        {5, 123, 7, 123, "an unknown unit counts bytes"},
        {5, max / 1024 + 1, 1, max, "KB beyond 64 bits saturates"},
        {5, max, 2, max, "MB beyond 64 bits saturates"},
        {6, 100, 0, 0, "unknown mode"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::SegmentSizeBytes(row.mode, row.custom, row.unit), row.bytes)
            << row.why;
}

TEST_F(SetupExecutable, OnlyOldSegmentsThisProgramCouldHaveWrittenAreDeletedAfterSuccess)
{
    addEntry("one.txt", "one", true);
    struct Existing
    {
        const char *name;
        bool deleted;
    };
    const Existing existing[] = {
        {"setup.db", false},    {"setup.js", false}, {"setup.02", false}, {"setup.1", false},
        {"setup.0", false},     {"setup.2", true},   {"setup.100", true},
        {"setup.123456789012345678901234567890", true}, {"Setup.3", false},
        {"setup.2.bak", false}, {"other.2", false},
    };
    for (const Existing &e : existing)
        writeBytes(output(e.name), "old");
    writeBytes(dir.file("target.txt"), "target");
    ::symlink(dir.file("target.txt").c_str(), output("setup.4").c_str());
    ::mkdir(output("setup.5").c_str(), 0755);
    ASSERT_EQ(prepare(0), 0);

    // A failed build deletes nothing of what was there.
    const std::string entry = builder.Context().project.m_ArchiveFiles[0]->m_DataPath;
    const std::string keep = readBytes(entry);
    struct stat measured{};
    ASSERT_EQ(::stat(entry.c_str(), &measured), 0);
    writeBytes(entry, keep + "longer");
    EXPECT_EQ(generate(), 3039);
    for (const Existing &e : existing)
        EXPECT_TRUE(exists(output(e.name))) << e.name;
    // The file as it was measured, its time included.
    writeBytes(entry, keep);
    const struct timespec times[2] = {measured.st_atim, measured.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), times, 0), 0);

    builder.lines.clear();
    ASSERT_EQ(generate(), 0);
    std::vector<std::string> logged;
    for (const Existing &e : existing) {
        EXPECT_EQ(exists(output(e.name)), !e.deleted) << e.name;
        if (e.deleted)
            logged.push_back("> Deleting existing archive segment: " + output(e.name));
    }
    std::vector<std::string> deletions;
    for (const std::string &line : builder.lines)
        if (line.rfind("> Deleting", 0) == 0)
            deletions.push_back(line);
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(deletions, logged);
    EXPECT_TRUE(exists(output("setup.4"))) << "a link is never a segment";
    EXPECT_EQ(readBytes(dir.file("target.txt")), "target");
    EXPECT_TRUE(exists(output("setup.5"))) << "a folder is never a segment";
}

TEST_F(SetupExecutable, AFailedBuildLeavesTheEarlierSetupAndNoPartFiles)
{
    addEntry("one.txt", std::string(4000, 'a'), true);
    addEntry("two.txt", std::string(4000, 'b'), false);
    writeBytes(output("setup.exe"), "earlier setup");
    writeBytes(output("setup.2"), "earlier segment");
    config.m_SegmentSizeMode = 5;
    config.m_CustomSegSize = 1;
    ASSERT_EQ(prepare(0), 0);
    // The stored entry changed size after its length went into bwsetup.dat.
    const std::string stored = builder.Context().project.m_ArchiveFiles[1]->m_DataPath;
    writeBytes(stored, "short");
    EXPECT_EQ(generate(), 3039);
    EXPECT_EQ(builder.messages().back(),
              "Error 3039: Failed to read compressed file: " + stored +
                  " (its size changed during the build: it was 4000 bytes, now 5)");
    EXPECT_EQ(readBytes(output("setup.exe")), "earlier setup");
    EXPECT_EQ(readBytes(output("setup.2")), "earlier segment");
    EXPECT_EQ(filesIn(dir.file("out")), (std::vector<std::string>{"setup.2", "setup.exe"}));
}

// The parts of other builds of the same setup: one that a running build
// holds stops this build and is left alone; those no running build holds
// (of builds that were killed) go; other files of the folder are never
// touched.
TEST_F(SetupExecutable, PartsOfOtherBuildsAreLeftToTheirBuildOrDeletedWhenNoneHoldsThem)
{
    addEntry("one.txt", std::string(4000, 'a'), true);
    writeBytes(output("setup.exe"), "earlier setup");
    ASSERT_EQ(prepare(0), 0);
    const std::vector<std::string> kept = {
        "other.exe.a1b2c3d4e5.part",  // another setup's part
        "setup.exe.backup.part",      // no tag of a build
        "setup.exe.ABCDEFGHIJ.part",  // not one either (capitals)
        "setup.exe.a1b2c3d4e5.claim", // a part being made
    };
    for (const std::string &name : kept)
        writeBytes(output(name), name);
    const std::vector<std::string> stale = {
        "setup.exe.stale00001.part", "setup.2.stale00001.part", // a killed build
        "setup.3.stale00002.part", // a segment whose setup part is gone
    };
    for (const std::string &name : stale)
        writeBytes(output(name), name);

    // A running build holds its setup part locked; its segments go with it.
    writeBytes(output("setup.exe.running001.part"), "being written");
    writeBytes(output("setup.2.running001.part"), "its segment");
    const int held = ::open(output("setup.exe.running001.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    builder.lines.clear();
    EXPECT_EQ(generate(), 3041);
    EXPECT_EQ(builder.messages().back(),
              "Error 3041: Another build is writing the same setup: " + output("setup.exe") +
                  " (" + output("setup.exe.running001.part") + ")");
    EXPECT_EQ(readBytes(output("setup.exe")), "earlier setup");
    EXPECT_EQ(readBytes(output("setup.exe.running001.part")), "being written");
    EXPECT_EQ(readBytes(output("setup.2.running001.part")), "its segment");
    EXPECT_FALSE(exists(output("setup.exe." + writer.GetPartTag() + ".part")));

    // Once it has ended, this build writes the setup.
    ::close(held);
    builder.lines.clear();
    ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.lines);
    EXPECT_TRUE(pm::test::readSetup(output("setup.exe")).ok);
    std::vector<std::string> expected = kept;
    expected.push_back("setup.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(dir.file("out")), expected);
    std::vector<std::string> deleted = stale;
    deleted.insert(deleted.end(), {"setup.exe.running001.part", "setup.2.running001.part"});
    for (const std::string &name : deleted)
        EXPECT_TRUE(builder.logged("> Deleting part of an unfinished build: " + output(name)))
            << name;
}

// The output folder is found once, as the setup starts to be written, and
// held: when its path leads elsewhere later (the folder renamed away and a
// link to another folder of the author's put at its name, as another user
// can in a folder every user may write), the segments, the renaming into
// place and the removal of old segments all stay in the folder found, and
// the other folder's files stay as they were.
TEST_F(SetupExecutable, TheOutputFolderFoundFirstIsTheOneWrittenToTheEnd)
{
    std::uint32_t seed = 5;
    const std::string payload = noiseBytes(200000, seed);
    addEntry("payload.bin", payload, false);
    cutIntoSegments();
    ASSERT_EQ(prepare(0), 0);
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"setup.exe", "the author's other setup"},
        {"setup.2", "its segment"},
        {"setup.9", "an old segment of it"},
    };
    for (const auto &[name, bytes] : kept)
        writeBytes(elsewhere + "/" + name, bytes);
    writeBytes(output("setup.9"), "an old segment here");
    const std::string moved = dir.file("moved");
    bool swapped = false;
    builder.onLine = [&](const std::string &line) {
        if (swapped || !line.starts_with("> Adding file: "))
            return;
        swapped = ::rename(dir.file("out").c_str(), moved.c_str()) == 0 &&
                  ::symlink(elsewhere.c_str(), dir.file("out").c_str()) == 0;
    };
    EXPECT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
    builder.onLine = nullptr;
    ASSERT_TRUE(swapped);
    for (const auto &[name, bytes] : kept)
        EXPECT_EQ(readBytes(elsewhere + "/" + name), bytes) << name;
    EXPECT_EQ(filesIn(elsewhere), (std::vector<std::string>{"setup.2", "setup.9", "setup.exe"}));
    const auto setup = pm::test::readSetup(moved + "/setup.exe");
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_GE(setup.files.size(), 3u) << ::testing::PrintToString(filesIn(moved));
    ASSERT_FALSE(setup.items.empty());
    EXPECT_TRUE(setup.items.back().decoded == payload);
    EXPECT_FALSE(exists(moved + "/setup.9")) << "the old segment of the folder written went";
    for (const std::string &name : filesIn(moved))
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

// The setup and its segments are their author's alone while they are
// written: each part (and the claim before it) is made 0600, so another
// user who watches the output folder can neither read a half-written setup
// nor hold a part's lock and keep the build waiting. Complete, each takes
// the mode of a new file (0666 less the umask): a segment once it is
// closed, the setup as it takes its name.
TEST_F(SetupExecutable, EveryPartIsTheAuthorsAloneUntilItIsComplete)
{
    std::uint32_t seed = 11;
    for (const char *name : {"one.bin", "two.bin", "three.bin"}) {
        addEntry(name, noiseBytes(70000, seed), false);
    }
    cutIntoSegments();
    ASSERT_EQ(prepare(0), 0);
    std::size_t looked = 0;
    std::string notTried;
    builder.onLine = [&](const std::string &line) {
        if (!line.starts_with("> Adding file: "))
            return;
        // The setup's part, and the segment being written: the one of the
        // highest number.
        std::vector<std::string> written;
        std::string newest;
        int newestNumber = 0;
        for (const std::string &name : filesIn(dir.file("out"))) {
            if (!name.ends_with(".part") && !name.ends_with(".claim"))
                continue;
            if (!name.starts_with("setup.exe.")) {
                const int number = std::atoi(name.c_str() + 6);
                if (number <= newestNumber)
                    continue;
                newestNumber = number;
                newest = name;
                continue;
            }
            written.push_back(name);
        }
        if (!newest.empty())
            written.push_back(newest);
        for (const std::string &name : written) {
            ++looked;
            struct stat info{};
            ASSERT_EQ(::stat(output(name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
            std::string why;
            const bool opened = pm::test::anotherUserCanOpen(dir.file("out"), name, why);
            if (why == "cannot become another user")
                notTried = why;
            else
                EXPECT_FALSE(opened) << "another user opened " << name;
        }
    };
    ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
    builder.onLine = nullptr;
    if (!notTried.empty())
        std::printf("not tried as another user: %s\n", notTried.c_str());
    EXPECT_GE(looked, 3u) << "the setup's part and segments were looked at as they were written";
    const std::vector<std::string> written = filesIn(dir.file("out"));
    EXPECT_GE(written.size(), 3u);
    for (const std::string &name : written) {
        struct stat info{};
        ASSERT_EQ(::stat(output(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u) << name;
    }
    writer.DeleteTempFiles();
}

// A rebuilt setup and each of its segments keep the permissions of the file
// they replace: an author's private (0600) or group's (0750) setup stays so.
// A set-user-ID bit does not pass to the new file, and a link at the setup's
// name (the author's own) gives no mode: the setup made in its place gets a
// new file's, and the file the link leads to stays as it was.
TEST_F(SetupExecutable, ARebuiltSetupKeepsTheModeOfTheSetupItReplaces)
{
    std::uint32_t seed = 13;
    for (const char *name : {"one.bin", "two.bin"})
        addEntry(name, noiseBytes(70000, seed), false);
    cutIntoSegments();
    const auto modesIn = [&] {
        std::map<std::string, unsigned> modes;
        for (const std::string &name : filesIn(dir.file("out"))) {
            struct stat info{};
            EXPECT_EQ(::lstat(output(name).c_str(), &info), 0) << name;
            modes[name] = info.st_mode & 07777;
        }
        return modes;
    };
    buildSetup();
    const std::map<std::string, unsigned> made = modesIn();
    ASSERT_GE(made.size(), 3u) << "the setup and its segments";
    for (const auto &[name, mode] : made)
        EXPECT_EQ(mode, 0644u) << name << ": a new file's mode, less the umask";

    const struct
    {
        const char *why;
        mode_t earlier;
        unsigned kept;
    } rows[] = {
        {"the author's alone", 0600, 0600},
        {"the author's group may run it", 0750, 0750},
        {"no one may write it", 0444, 0444},
        {"every user may write it", 0666, 0666},
        {"set-user-ID", 04755, 0755},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        for (const auto &[name, mode] : made)
            ASSERT_EQ(::chmod(output(name).c_str(), row.earlier), 0) << name;
        buildSetup();
        for (const auto &[name, mode] : modesIn())
            EXPECT_EQ(mode, row.kept) << name;
    }

    SCOPED_TRACE("the author's link at the setup's name");
    const std::string elsewhere = dir.file("elsewhere.exe");
    writeBytes(elsewhere, "the author's other setup");
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
    ASSERT_EQ(::unlink(output("setup.exe").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), output("setup.exe").c_str()), 0);
    buildSetup();
    EXPECT_EQ(modesIn()["setup.exe"], 0644u);
    EXPECT_EQ(readBytes(elsewhere), "the author's other setup");
    writer.DeleteTempFiles();
}

// A rebuilt setup and each of its segments keep the group of the file they
// replace, as they keep its mode: a team's 0770 setup stays the team's.
TEST_F(SetupExecutable, ARebuiltSetupKeepsTheGroupOfTheSetupItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file a group it does not belong to";
    constexpr gid_t kTeam = 4242;
    std::uint32_t seed = 17;
    for (const char *name : {"one.bin", "two.bin"})
        addEntry(name, noiseBytes(70000, seed), false);
    cutIntoSegments();
    buildSetup();
    const std::vector<std::string> made = filesIn(dir.file("out"));
    ASSERT_GE(made.size(), 3u) << "the setup and its segments";
    for (const std::string &name : made) {
        ASSERT_EQ(::chown(output(name).c_str(), static_cast<uid_t>(-1), kTeam), 0) << name;
        ASSERT_EQ(::chmod(output(name).c_str(), 0770), 0) << name;
    }
    buildSetup();
    EXPECT_EQ(filesIn(dir.file("out")), made);
    for (const std::string &name : made) {
        struct stat info{};
        ASSERT_EQ(::stat(output(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_gid, kTeam) << name;
        EXPECT_EQ(info.st_uid, 0u) << name << ": the owner is the user who built it";
        EXPECT_EQ(info.st_mode & 07777, 0770u) << name;
    }
    writer.DeleteTempFiles();
}

// A setup file name may take all 255 bytes a name holds: the parts it is
// written under are named with its name cut short (never inside a
// character, a segment's number kept), and the parts a killed build left
// under such names are still known for its and deleted.
TEST_F(SetupExecutable, ASetupNamedUpToTheLongestNameIsWritten)
{
    struct Row
    {
        const char *why;
        std::string name;
    };
    std::string threeBytes;
    for (int i = 0; i < 80; ++i)
        threeBytes += "\xE2\x82\xAC"; // the euro sign
    const Row rows[] = {
        {"239 bytes", std::string(235, 's') + ".exe"},
        {"250 bytes", std::string(246, 's') + ".exe"},
        {"255 bytes, the most a name holds", std::string(251, 's') + ".exe"},
        {"three-byte characters", threeBytes + "\xE2\x82\xAC.exe"},
    };
    std::uint32_t seed = 3;
    const std::string payload = noiseBytes(150000, seed);
    addEntry("payload.bin", payload, false);
    cutIntoSegments();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        std::filesystem::remove_all(dir.file("out"));
        ::mkdir(dir.file("out").c_str(), 0755);
        config.m_Filename = row.name;
        const std::string base = pm::SetupExecutableWriter::SegmentBaseName(row.name);
        const std::vector<std::string> stale = {
            pm::SetupExecutableWriter::PartStem(row.name) + ".stale00001.part",
            pm::SetupExecutableWriter::PartStem(base + ".2") + ".stale00001.part",
            pm::SetupExecutableWriter::PartStem(base + ".3") + ".stale00001.part",
        };
        for (const std::string &name : stale) {
            ASSERT_LE(name.size(), 255u);
            writeBytes(output(name), "a killed build's part");
        }
        builder.lines.clear();
        ASSERT_EQ(prepare(0), 0) << ::testing::PrintToString(builder.messages());
        ASSERT_EQ(generate(), 0) << ::testing::PrintToString(builder.messages());
        const std::vector<std::string> written = filesIn(dir.file("out"));
        ASSERT_GE(written.size(), 3u);
        for (const std::string &name : written) {
            EXPECT_TRUE(name == row.name || pm::SetupExecutableWriter::IsSegmentName(name, base))
                << name;
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        }
        for (const std::string &name : stale)
            EXPECT_TRUE(builder.logged("> Deleting part of an unfinished build: " + output(name)))
                << name;
        const pm::test::SetupContents setup = pm::test::readSetup(output(row.name));
        ASSERT_TRUE(setup.ok) << setup.error;
        ASSERT_FALSE(setup.items.empty());
        EXPECT_TRUE(setup.items.back().decoded == payload);
        writer.DeleteTempFiles();
    }
    // The stem of a part stays whole within the limit, and every cut one
    // fits a part's name.
    EXPECT_EQ(pm::SetupExecutableWriter::PartStem("setup.exe"), "setup.exe");
    EXPECT_EQ(pm::SetupExecutableWriter::PartStem(std::string(238, 'a')), std::string(238, 'a'));
    EXPECT_EQ(pm::SetupExecutableWriter::PartStem(std::string(251, 'a') + ".12"),
              std::string(235, 'a') + ".12");
    EXPECT_EQ(pm::SetupExecutableWriter::PartStem(std::string(100, 'a') + threeBytes),
              std::string(100, 'a') + threeBytes.substr(0, 138));
    // The copy the signing tool signs leaves room for its "<name>.signed".
    EXPECT_EQ(pm::SetupExecutableWriter::SigningCopyName("setup.exe"), "setup.exe");
    EXPECT_EQ(pm::SetupExecutableWriter::SigningCopyName(std::string(251, 's') + ".exe"),
              std::string(244, 's') + ".exe");
    EXPECT_EQ(pm::SetupExecutableWriter::SigningCopyName(threeBytes + threeBytes + ".exe"),
              threeBytes + "\xE2\x82\xAC.exe");
}

// A setup that cannot take its place says why in the system's words.
TEST_F(SetupExecutable, ASetupThatCannotTakeItsPlaceSaysWhy)
{
    addEntry("one.txt", std::string(4000, 'a'), true);
    ASSERT_EQ(prepare(0), 0);
    // A folder holds the setup's name: no file can be renamed over it.
    ASSERT_TRUE(std::filesystem::create_directories(output("setup.exe/kept")));
    builder.lines.clear();
    EXPECT_EQ(generate(), 3020);
    writer.DiscardOutput();
    const std::string part = output("setup.exe." + writer.GetPartTag() + ".part");
    EXPECT_EQ(builder.messages().back(), "Error 3020: Error adding file to archive: " +
                                             output("setup.exe") + " (" + part + ") (" +
                                             pm::errorText(EISDIR) + ")");
    EXPECT_TRUE(exists(output("setup.exe/kept")));
    EXPECT_FALSE(exists(part));
}

TEST_F(SetupExecutable, ACancelWhileWritingStopsWithOneErrorAndLeavesNoFiles)
{
    addEntry("one.bin", std::string(300000, 'c'), false);
    ASSERT_EQ(prepare(0), 0);
    builder.lines.clear();
    builder.cancelled = true;
    EXPECT_EQ(writer.WriteOutput(dir.file("out"), "setup.exe", 0), 1000);
    EXPECT_EQ(builder.messages(), std::vector<std::string>{"Error 1000: Build cancelled by user"});
    writer.DiscardOutput();
    EXPECT_TRUE(filesIn(dir.file("out")).empty());
}

TEST_F(SetupExecutable, AFailedWriteNamesTheFileBeingWritten)
{
    addEntry("one.bin", std::string(200000, 'z'), false);
    ASSERT_EQ(prepare(0), 0);
    // The file size limit makes the data part's writes fail, also for root.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = archiveSize() + 70000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = generate();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 3040);
    const std::string part = output("setup.exe." + writer.GetPartTag() + ".part");
    EXPECT_EQ(builder.messages().back(),
              "Error 3040: Could not write to archive file: " + part + " (" +
                  pm::errorText(EFBIG) + ")");
    EXPECT_FALSE(exists(part));
    EXPECT_FALSE(exists(output("setup.exe")));
}

// Keeps the process's file size limit at `bytes` while it lives: every write
// past it fails with "File too large", also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes) : m_previous(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return m_set; }

private:
    void (*m_previous)(int);
    rlimit m_old{};
    bool m_set = false;
};

// A scratch file of the temporary folder that cannot be written (a full
// disk) is told by its own name and the system's reason, not as the source
// being read. The temporary folder's names are fixed and never followed
// through a link, so no test can point them at /dev/full: a file size limit
// makes their writes fail instead, as a full disk would.
TEST_F(SetupExecutable, AScratchFileThatCannotBeWrittenIsNamedWithTheReason)
{
    const std::string source = addEntry("noise.bin", pm::test::makeData(DataKind::Random, 300000),
                                        true);
    primers = {dir.file("src/licence.bin")};
    writeBytes(primers[0], pm::test::makeData(DataKind::Random, 300000, 2));
    const std::string tooLarge = " (" + pm::errorText(EFBIG) + ")";
    struct Row
    {
        const char *why;
        bool whileCompressing;
        std::uint64_t limit;
        int result;
        std::string message;
    };
    const Row rows[] = {
        {"an encoder's scratch file", true, 65536, 2091,
         "Error 2091: Write error: " + dir.file("tmp/tmp0.tmp") + tooLarge +
             " while compressing " + source},
        {"the temporary archive", false, 100, 3013,
         "Error 3013: Failed to add launcher file to archive header: " +
             dir.file("data/Data/x64/w32wiz.da1") + " (could not write " +
             dir.file("tmp/BWDATA.ARC") + ": " + pm::errorText(EFBIG) + ")"},
        {"the compressed header file", false, 100000, 3019,
         "Error 3019: Error adding primer file to archive header: " + primers[0] +
             " (Write error: " + dir.file("tmp/tempfile.tmp") + ": " + pm::errorText(EFBIG) +
             ")"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        builder.lines.clear();
        config.m_Compression = CCompressionType(1, 16, 32, 2);
        auto &files = builder.Context().project.m_ArchiveFiles;
        ASSERT_EQ(pm::VerifyFiles(builder.Context(), builder, files, true), 0);
        ASSERT_EQ(pm::test::initializeArchive(builder, &writer, dir.file("tmp")), 0);
        usePrimers();
        writer.SetImageList(&images);
        int result = 0;
        if (row.whileCompressing) {
            const FileSizeLimit limit(row.limit);
            ASSERT_TRUE(limit.set());
            result = writer.CompressFiles(config.m_Compression);
        } else {
            ASSERT_EQ(writer.CompressFiles(config.m_Compression), 0);
            ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder,
                                                writer.GetConfigFilePath()),
                      0);
            ASSERT_EQ(writer.CreateArchive(), 0);
            const FileSizeLimit limit(row.limit);
            ASSERT_TRUE(limit.set());
            result = pm::WriteArchiveHeader(builder.Context(), builder);
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(builder.messages(), std::vector<std::string>{row.message});
        writer.DeleteTempFiles();
        EXPECT_FALSE(exists(dir.file("tmp/tempfile.tmp")));
    }
}

TEST_F(SetupExecutable, HeaderNamesAreStoredWholeInWindows1252OrRefused)
{
    ASSERT_EQ(prepare(0), 0);
    const std::string source = dir.file("src/file.txt");
    writeBytes(source, "content");
    struct Case
    {
        std::string name;
        int result;
        std::string stored;
    };
    const Case cases[] = {
        {std::string(255, 'n'), 0, std::string(255, 'n')},
        {std::string(256, 'n'), 1, ""},
        {"caf\xC3\xA9.txt", 0, "caf\xE9.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("tmp/records.bin");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(writer.AddHeaderFile(source, c.name, fd, 0), c.result);
        ::close(fd);
        const std::string bytes = readBytes(path);
        if (c.result != 0) {
            EXPECT_TRUE(bytes.empty()) << "nothing of a refused record is written";
            continue;
        }
        ASSERT_GE(bytes.size(), 280u);
        EXPECT_EQ(bytes.substr(0, c.stored.size()), c.stored);
        EXPECT_EQ(bytes[c.stored.size()], '\0');
    }
}

TEST_F(SetupExecutable, ANameTheSetupCannotHoldIsAnErrorOfItsKind)
{
    struct Case
    {
        bool image;
        std::string name;
        std::string message;
    };
    // Each says why, naming the character that cannot be held by its code:
    // "cafe" with a combining accent looks like a name Windows-1252 holds.
    const std::string held = " cannot be held in the setup's character set (Windows-1252): ";
    const std::string primer = "Error 3019: Error adding primer file to archive header: %s";
    const std::string image = "Error 3018: Error adding image file to archive header: %s";
    const Case cases[] = {
        {false, "\xE6\x97\xA5.txt",
         primer + " (its name \"\xE6\x97\xA5.txt\"" + held + "U+65E5 at the start)"},
        {false, "cafe\xCC\x81.txt",
         primer + " (its name \"cafe\xCC\x81.txt\"" + held + "U+0301 after \"cafe\")"},
        {true, "\xE6\x97\xA5.bmp",
         image + " (its name \"\xE6\x97\xA5.bmp\"" + held + "U+65E5 at the start)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("src/" + c.name);
        writeBytes(path, "bytes");
        primers.clear();
        images.clear();
        (c.image ? images : primers).push_back(path);
        builder.lines.clear();
        EXPECT_EQ(prepare(0), c.image ? 3018 : 3019);
        std::string message = c.message;
        message.replace(message.find("%s"), 2, path);
        EXPECT_EQ(builder.messages(), std::vector<std::string>{message});
    }
}

// The header step registers every header file under its name before it
// writes one: two files the runtime would find under one name end the build
// naming both, and nothing of the header files is written.
TEST_F(SetupExecutable, TwoHeaderFilesUnderOneNameEndTheHeaderStepNamingBoth)
{
    ::mkdir(dir.file("tmp/other").c_str(), 0755);
    images = {dir.file("tmp/BWIMG1.BMP"), dir.file("tmp/other/bwimg1.bmp")};
    writeBytes(images[0], "first");
    writeBytes(images[1], "second");
    EXPECT_EQ(prepare(0), 3016);
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>{
                  "Error 3016: Two files of the setup take the name \"BWIMG1.BMP\": the setup's "
                  "converted image \"" +
                  images[0] + "\" and the setup's converted image \"" + images[1] +
                  "\", and the setup finds each by that name alone, whatever its letter case."});
    EXPECT_FALSE(builder.logged("> Configuration file"));
}

// The launcher that is missing is not found; one that is there but is no file
// to read cannot be added. Each says why, as the engine and the Lua runtime do.
TEST_F(SetupExecutable, ALauncherThatCannotBeReadIsToldWithTheReason)
{
    addEntry("one.txt", "one", true);
    const std::string launcher = dir.file("data/Data/x64/w32wiz.da1");
    const struct
    {
        const char *why;
        std::function<void()> plant;
        std::string message;
    } rows[] = {
        {"missing", [&] { std::filesystem::remove(launcher); },
         "Error 3013: Failed to find launcher file: " + launcher + " (" + pm::errorText(ENOENT) +
             ")"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(launcher.c_str(), 0600), 0); },
         "Error 3013: Failed to add launcher file to archive header: " + launcher +
             " (Not a regular file: a named pipe)"},
        {"a folder", [&] { std::filesystem::create_directory(launcher); },
         "Error 3013: Failed to add launcher file to archive header: " + launcher + " (" +
             pm::errorText(EISDIR) + ")"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        std::filesystem::remove_all(launcher);
        row.plant();
        builder.lines.clear();
        EXPECT_EQ(prepare(0), 3013);
        EXPECT_EQ(builder.messages(), std::vector<std::string>{row.message});
        writer.DeleteTempFiles();
    }
}

TEST_F(SetupExecutable, TheOutputFolderMustBeAHostFolderWithRoomForTheSetup)
{
    addEntry("one.txt", "one", true);
    ASSERT_EQ(prepare(0), 0);

    config.m_OutputFolder = "C:\\Output\\\\\\";
    EXPECT_EQ(pm::WriteSetupExecutable(builder.Context(), builder, archiveSize()), 3031);
    // A folder on a Windows drive is none of this machine's: named as the
    // project wrote it, and made nowhere.
    EXPECT_EQ(builder.messages().back(), "Error 3031: Failed to create output folder: C:\\Output\\");
    EXPECT_FALSE(exists("C:\\Output")) << "never made relative to the working folder";
    EXPECT_FALSE(exists("C:/Output")) << "never made relative to the working folder";
    EXPECT_FALSE(exists("/C:\\Output")) << "nor below the root";
    builder.lines.clear();
    config.m_OutputFolder = "C:\\Output";
    EXPECT_EQ(pm::PreBuildChecks(builder.Context(), builder), 1024);
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>{
                  "Error 1024: Output folder does not exist and cannot be created."});

    // A setup larger than the disk: both numbers with commas.
    builder.lines.clear();
    config.m_OutputFolder = dir.file("out/new/level///");
    builder.Context().project.m_ArchiveFiles[0]->m_CompSize = std::uint64_t(1) << 62;
    EXPECT_EQ(pm::WriteSetupExecutable(builder.Context(), builder, archiveSize()), 3035);
    EXPECT_EQ(config.m_OutputFolder, dir.file("out/new/level/"));
    EXPECT_TRUE(exists(dir.file("out/new/level"))) << "the folder is made before its space is read";
    const std::string message = builder.messages().back();
    const std::string start = "Error 3035: There is not enough free space on the drive: " +
                              dir.file("out/new/level/") + " Required: ";
    ASSERT_EQ(message.substr(0, start.size()), start);
    const std::uint64_t required = (std::uint64_t(1) << 62) + archiveSize();
    std::string grouped = std::to_string(required);
    for (int i = static_cast<int>(grouped.size()) - 3; i > 0; i -= 3)
        grouped.insert(static_cast<std::size_t>(i), ",");
    EXPECT_EQ(message.substr(start.size(), grouped.size() + 20),
              grouped + " bytes - Available: ");
    EXPECT_NE(message.find(',', start.size() + grouped.size() + 20), std::string::npos);
    EXPECT_EQ(message.substr(message.size() - 6), " bytes");
}

TEST_F(SetupExecutable, TheSetupSizeFieldIsWrittenBeforeSigningAndRetried)
{
    addEntry("one.txt", std::string(3000, 'q'), true);
    ASSERT_EQ(prepare(0), 0);
    ASSERT_EQ(pm::WriteSetupExecutable(builder.Context(), builder, archiveSize()), 0);
    config.m_CodeSignSetups = 1;
    const std::string part = writer.GetOutputFiles().front().partPath;
    std::uint64_t offset = 0;
    ASSERT_TRUE(writer.GetSetupSizeOffset(offset));

    // A size that cannot be written (the field lies past the file-size
    // limit): three attempts, then 3023.
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = static_cast<rlim_t>(offset);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int signedResult = pm::SignSetup(builder.Context(), builder);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(signedResult, 3023);
    }
    const std::string retry = "Warning 7005: Failed writing setup size to archive prior to code "
                              "signing (" + std::to_string(EFBIG) + ") attempt ";
    EXPECT_EQ(builder.messages(),
              (std::vector<std::string>{retry + "1 retrying.", retry + "2 retrying.",
                                        retry + "3 retrying.",
                                        "Error 3023: Failed writing setup size to archive prior "
                                        "to code signing (" + std::to_string(EFBIG) + ")."}));
    EXPECT_EQ(builder.waits, (std::vector<int>{100, 100, 100}));

    // The setup gone from its name: its size still goes into the file the
    // build wrote, which the tool cannot be given.
    builder.lines.clear();
    builder.waits.clear();
    const std::string moved = dir.file("moved.exe");
    ASSERT_EQ(::rename(part.c_str(), moved.c_str()), 0);
    EXPECT_EQ(pm::SignSetup(builder.Context(), builder), 4303);
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>{"Error 4303: Code sign output file does not exist: " +
                                       part + " (" + pm::errorText(ENOENT) + ")\r\n"});
    EXPECT_TRUE(builder.waits.empty());
    const auto setup = pm::test::readSetup(moved);
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_EQ(setup.setupSizeField, readBytes(moved).size());
    writer.DiscardOutput();
}

TEST_F(SetupExecutable, ASignedSetupCarriesItsSizeBeforeTheSignature)
{
    using pm::test::haveProgram;
    using pm::test::makeSigningCertificate;
    using pm::test::runProgram;
    if (!haveProgram("osslsigncode"))
        GTEST_SKIP() << "osslsigncode is not installed";
    if (!haveProgram("openssl"))
        GTEST_SKIP() << "openssl is not installed";
    const std::string key = dir.file("key.pem"), certificate = dir.file("cert.pem");
    std::string text;
    ASSERT_EQ(makeSigningCertificate(key, certificate, &text), 0) << text;
    config.m_CodeSignSetups = 1;
    config.m_CodeSignLocation = haveProgram("/usr/bin/osslsigncode") ? "/usr/bin/osslsigncode"
                                                                      : "osslsigncode";
    config.m_CodeSignCertificateFile = certificate;
    config.m_CodeSignPVKFile = key;
    addEntry("one.txt", std::string(3000, 'q'), true);
    config.m_SegmentSizeMode = 5;
    config.m_CustomSegSize = 1;
    config.m_CustomSegSizeMode = 0;
    ASSERT_EQ(prepare(2), 0) << ::testing::PrintToString(builder.messages());
    ASSERT_EQ(pm::WriteSetupExecutable(builder.Context(), builder, archiveSize()), 0);
    const std::string part = writer.GetOutputFiles().front().partPath;
    const std::uint64_t unsignedSize = readBytes(part).size();
    ASSERT_EQ(writer.GetOutputFiles().size(), 2u);
    const std::string segment = readBytes(writer.GetOutputFiles()[1].partPath);
    ASSERT_EQ(pm::SignSetup(builder.Context(), builder), 0)
        << ::testing::PrintToString(builder.lines);
    ASSERT_EQ(writer.CommitOutput(), 0);

    const std::string signedFile = readBytes(output("setup.exe"));
    EXPECT_TRUE(readBytes(output("setup.2")) == segment) << "segments are never signed";
    const auto setup = pm::test::readSetup(output("setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    EXPECT_EQ(setup.setupSizeField, unsignedSize);
    std::uint64_t offset = 0, size = 0;
    ASSERT_TRUE(pm::test::certificateTable(signedFile, offset, size));
    EXPECT_GE(offset, unsignedSize);
    EXPECT_LE(offset, unsignedSize + 7);
    EXPECT_EQ(offset + size, signedFile.size());
    EXPECT_EQ(runProgram("osslsigncode", {"verify", "-CAfile", certificate, "-in",
                                          output("setup.exe")},
                         &text),
              0)
        << text;
}

} // namespace

#include "document/CDesignDoc.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "program/CommandLine.h"
#include "program/UnattendedRun.h"
#include "project/variables/CSessionVar.h"
#include "../document/DocumentFixture.h"
#include "WholeBuildProject.h"
#include "foundation/files/SettingsProfile.h"
#include "program/NewProjectWizard.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "tests/builder/DocumentBuild.h"

#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace {

// A licence screen that loads its English text from the file `file`.
std::unique_ptr<CPMRScreenBase> licenceScreenLoading(const std::string &file)
{
    auto licence = CreateScreenOfType(105, 1);
    licence->m_Name = "Licence";
    licence->GetControlList().clear();
    auto text = std::make_unique<CPMRCtrlScrollingText>();
    text->SetID(400);
    text->m_SpecifyType = 0;
    licence->GetControlList().push_back(std::move(text));
    auto english = std::make_unique<CPMRLanguageFile>();
    english->m_map.m_name = "English";
    english->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_SCROLLTEXT_FILE", file));
    licence->ClearLanguages();
    licence->AddLanguage(std::move(english));
    return licence;
}

// A whole build of a small project: every step runs, the writer included.
class WholeBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = pm::test::newProjectToBuild(fixture, doc);
        ASSERT_NE(config, nullptr);
        settings.m_pBuildConfig = config;
        builder.SetClock(fixture.m_clock);
        readme = fixture.file("readme.txt");
        writeBytes(readme, std::string(5000, 'r'));
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = readme;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        entry->m_Compress = 1;
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }

    // Starts again with a new project saved as "Project.pmr" in `folder`
    // (emptied), its setup going to "Output" there.
    void restartWithProjectIn(const std::string &folder)
    {
        SetUp();
        std::filesystem::remove_all(folder);
        doc->SetPathName(pm::HostPath::fromNative(folder + "/Project.pmr"));
        config->m_OutputFolder = "#PROJECTFILEDIR#\\Output";
    }
    // `building` set to build the project as it stands now.
    void prepareBuild(SetupBuilder &building)
    {
        building.SetClock(fixture.m_clock);
        building.SetInput(pm::makeBuildInput(*doc, config));
    }

    pm::test::DocumentFixture fixture;
    pm::ScopedOverride<CDirectoryManager> scope{fixture.m_folders};
    std::unique_ptr<CDesignDoc> doc;
    CBuildConfig *config = nullptr;
    CPMR7BuildSettings settings;
    SetupBuilder builder;
    std::string readme;
};

TEST_F(WholeBuild, AProjectBuildsIntoASetupThatReadsBack)
{
    writeBytes(fixture.file("out/setup.3"), "old segment");
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << ::testing::PrintToString(builder.lines);
    const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    ASSERT_EQ(setup.items.size(), 1u);
    EXPECT_EQ(setup.items[0].decoded, std::string(5000, 'r'));
    EXPECT_EQ(setup.headerFiles.front().name, "bwsetup.dat");
    EXPECT_EQ(filesIn(fixture.file("out")), std::vector<std::string>{"setup.exe"})
        << "old segments go, no temporary file stays";
    EXPECT_TRUE(builder.logged("> Deleting existing archive segment: " +
                               fixture.file("out/setup.3")));
    EXPECT_EQ(builder.lines.back(), "Build completed successfully - 0 Error(s), 0 Warning(s)");
    // The temporary build folder, its archive included, is gone.
    EXPECT_TRUE(!exists(fixture.file("temp")) || filesIn(fixture.file("temp")).empty());
}

// The build copy is the setup's: the screens see the build running, so no
// editor state of the designer goes into the setup, and every screen keeps
// its texts in every language of the project.
TEST_F(WholeBuild, TheSetupsScreensHaveTheirTextsAndNoEditorState)
{
    if (const CPMRLanguageMap *german = doc->Workspace().m_LanguageMapManager.FindMap(7, CSecondaryIds{1})) {
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(german, copy.get());
        copy->m_default = 0;
        doc->m_Content.m_Languages.push_back(std::move(copy));
    }
    ASSERT_EQ(doc->m_Content.m_Languages.size(), 2u);
    doc->SyncLanguages();
    ASSERT_FALSE(doc->m_Content.m_BeforeScreens.empty());
    for (auto &screen : doc->m_Content.m_BeforeScreens) {
        screen->m_LastEventsTab = 2;
        screen->m_LastPropertyPage = 3;
    }
    // As the Build command and the unattended run do.
    doc->SetBuilding(1);
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << ::testing::PrintToString(builder.lines);
    doc->SetBuilding(0);

    const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    ASSERT_FALSE(setup.screens.empty());
    for (const pm::test::SetupScreen &screen : setup.screens) {
        const std::string where = screen.stage + ": " + screen.name;
        EXPECT_EQ(screen.lastEventsTab, 0) << where;
        EXPECT_EQ(screen.lastPropertyPage, 0) << where;
        ASSERT_EQ(screen.languages.size(), 2u) << where;
        EXPECT_EQ(screen.languages[0].first, "English") << where;
        EXPECT_EQ(screen.languages[1].first, "German") << where;
        EXPECT_FALSE(screen.languages[1].second.empty()) << where;
    }
    EXPECT_EQ(doc->m_Content.m_BeforeScreens.front()->m_LastPropertyPage, 3)
        << "the designer's own screens keep their state";
}

// The runtime finds a screen's, a billboard's or a background window's
// picture in the setup's image list by the name the record carries: every
// list of screens, each kind of image, the theme's and the project's, names
// its file as the list does.
TEST_F(WholeBuild, EveryImageNameOfTheSetupsRecordsIsFoundInItsImageList)
{
    const std::string pictures = fixture.file("Pictures");
    std::filesystem::create_directories(pictures);
    const auto picture = [&](const char *name, int width, int height, auto type) {
        writeBytes(pictures + "/" + name,
                   pm::test::encodedPicture(pm::test::gradientPicture(width, height), type));
        return pictures + "/" + name;
    };
    const std::string side = picture("Side.bmp", 164, 314, ::ImageTypeBmp);
    const std::string body = picture("body.jpg", 100, 80, ::ImageTypeJpeg);
    const std::string fill = picture("Fill.BMP", 60, 40, ::ImageTypeBmp);
    const std::string slide = picture("slide.jpg", 50, 50, ::ImageTypeJpeg);
    const std::string back = picture("back.bmp", 40, 30, ::ImageTypeBmp);

    pm::ProjectContent &project = doc->m_Content;
    ASSERT_EQ(project.m_DuringInstScreenData.m_ShowProgress, 1);
    ASSERT_EQ(project.m_UninstallData.m_CreateUninstall, 1);
    ASSERT_EQ(project.m_UninstallData.m_DuringInstScreenData.m_ShowProgress, 1);
    // Every list gets a screen that wears the theme's banners and one of the
    // author's own images with a billboard.
    for (pm::ScreenPhase phase : pm::kScreenPhases) {
        const bool whileList = phase == pm::ScreenPhase::WhileInstalling ||
                               phase == pm::ScreenPhase::WhileUninstalling;
        CPMRScreenList &screens = project.Screens(phase);
        auto themed = CreateScreenOfType(whileList ? 175 : 100, 1);
        themed->m_Name = "Themed " + std::to_string(int(phase));
        screens.push_back(std::move(themed));
        auto own = CreateScreenOfType(whileList ? 175 : 170, 1);
        own->m_Name = "Own " + std::to_string(int(phase));
        own->SetOverrideProjTheme(1);
        own->SetBannerStyle(1);
        CStyleData style = own->GetStyle();
        style.m_TBIMG.clear();
        style.m_SBIMG = side;
        style.m_BDIMG = int(phase) % 2 == 0 ? body : fill;
        style.m_BDFILL = int(phase) % 2;
        own->SetStyle(style);
        auto show = std::make_unique<CPMRCtrlSlideShow>();
        show->m_ImageFiles = {slide, back};
        own->GetControlList().push_back(std::move(show));
        screens.push_back(std::move(own));
    }
    for (CMainWindowSettings *window : {&project.m_ProjectData.m_MainWindowSettings,
                                        &project.m_UninstallData.m_MainWindowSettings}) {
        window->m_ShowBackGroundWindow = 1;
        window->m_WindowAppearance = 2;
        window->m_ImageFile = back;
    }

    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0)
        << ::testing::PrintToString(builder.lines);
    const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    std::size_t names = setup.windowImages.size();
    std::set<std::string> stages;
    for (const pm::test::SetupScreen &screen : setup.screens) {
        names += screen.images.size();
        if (!screen.images.empty())
            stages.insert(screen.stage);
    }
    EXPECT_EQ(stages.size(), 6u) << "each list of screens names images";
    EXPECT_GE(names, 6u * 6u + 2u);
    EXPECT_EQ(pm::test::imageNamesNotInTheList(setup), std::vector<std::string>{});
}

// A theme from another author may give its screens any size. Screens of no
// width or height leave nothing of a banner to crop to: each banner's error
// says so with the size the theme holds, below 0 too; screens larger than
// any display crop nothing.
TEST_F(WholeBuild, AThemesScreenSizeIsToldWhenNothingIsLeftToCropTo)
{
    struct Row
    {
        int width, height;
        int result;
        const char *size; // as the errors give it
    };
    const Row rows[] = {
        {497, 0, 2057, "497 x 0"},
        {497, -5, 2057, "497 x -5"},
        {-5, 362, 2057, "-5 x 362"},
        {497, 100000, 0, nullptr},
        {100000, 2147483647, 0, nullptr},
        {2147483647, 362, 0, nullptr},
    };
    CPMRThemeManager &themes = doc->Workspace().m_Themes;
    ASSERT_NE(themes.FindTheme("Default"), nullptr);
    const CPMRThemeData original = *themes.FindTheme("Default");
    const std::string folder = fixture.file("themes/Sized");
    // A bitmap's width and height, as its header gives them.
    const auto sizeOf = [](const std::string &bitmap) {
        const auto field = [&](std::size_t at) {
            return bitmap.size() < at + 4 ? -1
                                           : int(std::uint8_t(bitmap[at])) |
                                                 int(std::uint8_t(bitmap[at + 1])) << 8 |
                                                 int(std::uint8_t(bitmap[at + 2])) << 16 |
                                                 int(std::uint8_t(bitmap[at + 3])) << 24;
        };
        return std::to_string(field(18)) + " x " + std::to_string(field(22));
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // The theme "Sized": the Default theme with the row's screen size.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CPMRThemeData theme;
        theme.m_name = "Sized";
        theme.m_folder = folder;
        theme.m_file = folder + "/Sized.xml";
        theme.m_style = original.m_style;
        theme.m_style.m_ScreenW = row.width;
        theme.m_style.m_ScreenH = row.height;
        std::vector<std::string> banners;
        for (const std::string &name : {theme.m_style.m_TBIMG, theme.m_style.m_SBIMG}) {
            ASSERT_FALSE(name.empty());
            std::filesystem::copy_file(original.m_folder + "/" + name, folder + "/" + name);
            banners.push_back(folder + "/" + name);
        }
        ASSERT_TRUE(themes.SaveThemeFile(&theme)) << themes.GetLastError();
        themes.LoadThemes({original.m_folder, fixture.file("themes")});
        ASSERT_NE(themes.FindTheme("Sized"), nullptr);
        doc->m_Content.m_ProjectData.m_ProjectTheme = "Sized";

        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        EXPECT_EQ(pm::test::buildDocument(building, *doc, &settings), row.result);
        if (row.size) {
            std::vector<std::string> expected;
            for (const std::string &banner : banners)
                expected.push_back("Error 2057: Error saving converted image: " + banner +
                                   " :: Cannot crop the image to the screens' size of " +
                                   row.size +
                                   " pixels: a screen must be at least 1 pixel wide and high.");
            EXPECT_EQ(building.messages(), expected);
            continue;
        }
        EXPECT_EQ(building.messages(), std::vector<std::string>{});
        const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        // The banners travel at their own size.
        std::vector<std::string> sizes, expected;
        for (const pm::test::SetupHeaderFile &file : setup.headerFiles)
            if (file.name.rfind("BWIMG", 0) == 0)
                sizes.push_back(sizeOf(file.data));
        for (const std::string &banner : banners)
            expected.push_back(sizeOf(readBytes(banner)));
        EXPECT_EQ(sizes, expected);
    }
}

// Package IDs and session variables whose names differ here but are one
// name once written in Windows-1252: the runtime would take each pair for
// one (the second package's files counted in the first, a text showing the
// first variable's value). The build ends naming both before anything is
// compressed, and no setup is written; one such name alone is only the
// warning that it is written with "?".
TEST_F(WholeBuild, KeysThatBecomeOneInWindows1252EndTheBuildNamingBoth)
{
    const std::string omega = "\u03A9", psi = "\u03A8";
    const auto addPackage = [this](const std::string &id) {
        auto package = std::make_unique<CPMRPackage>();
        package->m_ID = id;
        doc->m_Content.m_Packages.push_back(std::move(package));
    };
    struct Row
    {
        const char *why;
        std::function<void()> change;
        std::string error; // empty: the setup is built
    };
    const Row rows[] = {
        {"two packages",
         [&] {
             addPackage("Pkg" + omega);
             addPackage("Pkg" + psi);
             doc->m_Content.m_ArchiveFiles.front()->m_Packages = {"Pkg" + psi};
         },
         "Error 3011: Package IDs \"Pkg" + omega + "\" and \"Pkg" + psi +
             "\" are both \"Pkg?\" in the setup's character set (Windows-1252), so the setup "
             "could not tell the two packages apart."},
        {"two session variables",
         [&] {
             doc->m_Content.m_SessionVars.SetVariable("%Dir" + omega + "%", "C:\\omega",
                                                      CSessionVar::Custom);
             doc->m_Content.m_SessionVars.SetVariable("%Dir" + psi + "%", "C:\\psi",
                                                      CSessionVar::Custom);
         },
         "Error 3011: Session variables \"%Dir" + omega + "%\" and \"%Dir" + psi +
             "%\" are both \"%Dir?%\" in the setup's character set (Windows-1252), so the "
             "setup could not tell the two variables apart."},
        {"one package", [&] { addPackage("Pkg" + omega); }, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        std::filesystem::remove(fixture.file("out/setup.exe"));
        row.change();
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        const int result = pm::test::buildDocument(building, *doc, &settings);
        if (row.error.empty()) {
            EXPECT_EQ(result, 0) << ::testing::PrintToString(building.messages());
            EXPECT_TRUE(std::filesystem::exists(fixture.file("out/setup.exe")));
            continue;
        }
        EXPECT_EQ(result, 3011);
        EXPECT_EQ(building.messages(), std::vector<std::string>{row.error});
        EXPECT_FALSE(building.logged("Compressing archive files..."));
        EXPECT_FALSE(std::filesystem::exists(fixture.file("out/setup.exe")));
    }
}

// An ID has no upper bound, while the control-identifier constants file
// names the first 32 items of each type. The setup's scripts know every
// control the project's screens place by the constant its screen names it
// by: a button or an edit field beyond the file's items gets its constant in
// the file's scheme, once, after the file's own; a control the file names is
// not named again.
TEST_F(WholeBuild, EveryControlOfTheProjectHasItsConstantInTheSetupsScripts)
{
    auto screen = std::make_unique<CPMRScreenCustom>();
    screen->m_Name = "Many Controls";
    for (const auto &[type, id] : std::vector<std::pair<int, int>>{
             {1, 160}, {1, 125}, {6, 860}, {6, 821}, {1, 2000}, {1, 1160}}) {
        std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
        control->m_ID = id;
        screen->AddControl(std::move(control));
    }
    doc->m_Content.m_AfterScreens.push_back(std::move(screen));
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0)
        << ::testing::PrintToString(builder.messages());
    const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
    ASSERT_TRUE(setup.ok) << setup.error;
    bool found = false;
    const std::string config = setup.headerFile("bwsetup.dat", &found);
    ASSERT_TRUE(found);
    const auto count = [&config](const std::string &text) {
        std::size_t n = 0;
        for (std::size_t at = config.find(text); at != std::string::npos;
             at = config.find(text, at + 1))
            ++n;
        return n;
    };
    for (const char *definition : {"\r\nCTRL_BUTTON_40=160;\r\n", "\r\nCTRL_EDIT_40=860;\r\n",
                                   "\r\nCTRL_BUTTON_1880=2000;\r\n", "\r\nCTRL_BUTTON_05=125;\r\n",
                                   "\r\nCTRL_EDIT_01=821;\r\n"})
        EXPECT_EQ(count(definition), 1u) << definition;
    // A button is named by the file's constant of its ID where there is one
    // (1160 is a package-tree category's), as its screen names it.
    EXPECT_EQ(count("CTRL_BUTTON_1040="), 0u);
    // After the file's last constant.
    EXPECT_LT(config.find("CTRL_CATEGORY_128="), config.find("CTRL_BUTTON_40=160;"));
}

TEST_F(WholeBuild, AFailedBuildKeepsTheEarlierSetup)
{
    writeBytes(fixture.file("out/setup.exe"), "earlier setup");
    // The Lua runtime is missing: the header part cannot be written.
    std::filesystem::remove(fixture.m_dataFolder + "/Data/x64/lua5.1.dll");
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 3013);
    EXPECT_TRUE(builder.logged("Error 3013: Failed to add Lua 5.1 DLL  file to archive header: " +
                               fixture.m_dataFolder + "/Data/x64/lua5.1.dll (" +
                               pm::errorText(ENOENT) + ")"))
        << ::testing::PrintToString(builder.messages());
    EXPECT_EQ(readBytes(fixture.file("out/setup.exe")), "earlier setup");
    EXPECT_EQ(filesIn(fixture.file("out")), std::vector<std::string>{"setup.exe"});
}

TEST_F(WholeBuild, ABuildThatFailsAfterWritingLeavesTheEarlierSetupAndItsSegments)
{
    writeBytes(fixture.file("out/setup.exe"), "earlier setup");
    writeBytes(fixture.file("out/setup.2"), "earlier segment");
    config->m_SegmentSizeMode = 5;
    config->m_CustomSegSize = 1;
    config->m_CustomSegSizeMode = 0;
    builder.failAfterOutput = 4303;
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 4303);
    EXPECT_EQ(readBytes(fixture.file("out/setup.exe")), "earlier setup");
    EXPECT_EQ(readBytes(fixture.file("out/setup.2")), "earlier segment");
    EXPECT_EQ(filesIn(fixture.file("out")), (std::vector<std::string>{"setup.2", "setup.exe"}))
        << "no temporary file stays";
    EXPECT_TRUE(builder.logged("> Setup segment created: setup.2"))
        << "the new setup had a segment of its own";
}

// A project in a folder whose name holds a "\\": each source it names
// through "#PROJECTFILEDIR#\\..." is read from below that very folder, and
// the setup goes into the output folder there; no tree of the name's parts
// appears.
TEST_F(WholeBuild, SourcesBelowAProjectFolderWithABackslashInItsNameArrive)
{
    const std::string project = fixture.file("a\\b");
    const auto put = [&](const std::string &relative, const std::string &bytes) {
        const std::string path = project + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, bytes);
        return path;
    };
    // What a build left: its lines and its setup.
    struct Built
    {
        std::vector<std::string> lines;
        pm::test::SetupContents setup;
        bool logged(const std::string &line) const
        {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        }
        // An archive entry's bytes, by the full name the setup gives it
        // (Windows form).
        std::string item(std::string name) const
        {
            std::replace(name.begin(), name.end(), '/', '\\');
            for (const auto &found : setup.items)
                if (found.name == name)
                    return found.decoded;
            return "(none)";
        }
        std::string header(const std::string &name) const
        {
            for (const auto &found : setup.headerFiles)
                if (found.name == name)
                    return found.data;
            return "(none)";
        }
    };
    const auto archiveEntry = [](CDesignDoc &d, const std::string &fullName) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = fullName;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        d.m_Content.m_ArchiveFiles.push_back(std::move(entry));
    };
    struct Row
    {
        const char *source;
        std::function<void(CDesignDoc &)> add;
        std::function<std::string(const Built &)> arrived;
        std::string expected;
        // The installed plugins the build is given.
        std::function<void(pm::BuildEnvironment &)> environment = {};
    };
    const Row rows[] = {
        {"an archive file",
         [&](CDesignDoc &d) {
             put("files/readme.txt", "archive bytes");
             archiveEntry(d, "#PROJECTFILEDIR#\\files\\readme.txt");
         },
         [&](const Built &b) { return b.item(project + "/files/readme.txt"); }, "archive bytes"},
        {"a file of a folder reference",
         [&](CDesignDoc &d) {
             put("folder/found.txt", "found bytes");
             auto reference = std::make_unique<CSetupFileData>();
             reference->m_FldRef = 1;
             reference->m_Source = "#PROJECTFILEDIR#\\folder";
             reference->m_FileName = "*.*";
             reference->m_FullName = "#PROJECTFILEDIR#\\folder\\*.*";
             d.m_Content.m_ArchiveFiles.push_back(std::move(reference));
         },
         [&](const Built &b) { return b.item(project + "/folder/found.txt"); }, "found bytes"},
        {"an external file, whose checksum is read",
         [&](CDesignDoc &d) {
             put("files/ext.txt", "external bytes");
             auto external = std::make_unique<CSetupFileData>();
             external->m_FullName = "#PROJECTFILEDIR#\\files\\ext.txt";
             external->m_FileName = pm::test::fileNameOf(external->m_FullName);
             d.m_Content.m_ExternalFiles.push_back(std::move(external));
         },
         [&](const Built &b) {
             return b.logged(project + "\\files\\ext.txt") ? std::string("read") : "unread";
         },
         "read"},
        {"a primer file",
         [&](CDesignDoc &d) {
             put("files/primer.txt", "primer bytes");
             auto primer = std::make_unique<CPrimerFile>();
             primer->m_SourcePath = "#PROJECTFILEDIR#\\files\\primer.txt";
             d.m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         [&](const Built &b) { return b.header("primer.txt"); }, "primer bytes"},
        {"a dependency module's support file",
         [&](CDesignDoc &d) {
             put("files/dep.dll", "support bytes");
             auto module = std::make_unique<CSetupDependency>();
             module->m_Name = "Module";
             module->m_SupportFiles.push_back(
                 std::make_unique<CDependencyFile>("#PROJECTFILEDIR#\\files\\dep.dll"));
             d.m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
         },
         [&](const Built &b) { return b.item(project + "/files/dep.dll"); }, "support bytes"},
        {"the custom icon",
         [&](CDesignDoc &d) {
             put("files/app.ico", "icon bytes");
             d.m_Content.m_ProjectData.m_MainWindowSettings.m_UseCustomIcon = 1;
             d.m_Content.m_ProjectData.m_MainWindowSettings.m_CustomIcon =
                 "#PROJECTFILEDIR#\\files\\app.ico";
         },
         [&](const Built &b) { return b.header("bwsetup.ico"); }, "icon bytes"},
        {"a global script",
         [&](CDesignDoc &d) {
             put("scripts/g.lua", "g = 1");
             auto script = std::make_unique<CGlobalIncludeLuaFile>();
             script->m_Filename = "#PROJECTFILEDIR#\\scripts\\g.lua";
             d.m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(script));
         },
         [&](const Built &b) {
             return b.logged("> Script file included: " + project + "/scripts/g.lua")
                        ? std::string("included")
                        : "missing";
         },
         "included"},
        {"the background window's image",
         [&](CDesignDoc &d) {
             put("img/back.bmp", pm::test::encodedPicture(pm::test::gradientPicture(20, 10),
                                                          ::ImageTypeBmp));
             CMainWindowSettings &window = d.m_Content.m_ProjectData.m_MainWindowSettings;
             window.m_ShowBackGroundWindow = 1;
             window.m_WindowAppearance = 2;
             window.m_ImageFile = "#PROJECTFILEDIR#\\img\\back.bmp";
         },
         [&](const Built &b) {
             return b.logged(">> Image: " + project + "\\img\\back.bmp") &&
                            b.header("BWIMG1.BMP").size() > 20 * 10 * 3
                        ? std::string("converted")
                        : "missing";
         },
         "converted"},
        {"the code-signing certificate",
         [&](CDesignDoc &) {
             put("cert/test.cer", "certificate bytes");
             // The tool (outside the project) keeps what the file after "/f" holds.
             const std::string tool = fixture.file("sign.sh");
             writeBytes(tool, "#!/bin/sh\n"
                              "while [ $# -gt 0 ]; do\n"
                              "  [ \"$1\" = /f ] && cat \"$2\" > \"" + fixture.file("seen.cer") +
                              "\"\n"
                              "  shift\n"
                              "done\n"
                              "exit 0\n");
             ::chmod(tool.c_str(), 0755);
             config->m_CodeSignSetups = 1;
             config->m_CodeSigningTool = 0;
             config->m_CodeSignLocation = tool;
             config->m_CodeSignCertificateFile = "#PROJECTFILEDIR#\\cert\\test.cer";
         },
         [&](const Built &) { return readBytes(fixture.file("seen.cer")); }, "certificate bytes"},
        {"a plugin's support file named in its \".deps\"",
         [&](CDesignDoc &d) {
             put("plugins/p.dll", "plugin bytes");
             put("plugins/p.dll.deps", "sub\\s.dll\r\n");
             put("plugins/sub/s.dll", "plugin support bytes");
             auto reference = std::make_unique<CActionPluginInfo>();
             reference->m_RelativePath = "p.dll";
             d.m_Content.m_ProjectData.m_ActionPlugins.push_back(std::move(reference));
         },
         [&](const Built &b) { return b.header("p.dll") + ", " + b.header("s.dll"); },
         "plugin bytes, plugin support bytes",
         [&](pm::BuildEnvironment &environment) {
             auto installed = std::make_unique<CActionPluginInfo>();
             installed->m_RelativePath = "p.dll";
             installed->m_Path = project + "/plugins/p.dll";
             installed->m_Platform = 1;
             environment.installedPlugins.push_back(std::move(installed));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        restartWithProjectIn(project);
        row.add(*doc);
        SetupBuilder building;
        prepareBuild(building);
        if (row.environment)
            row.environment(building.Context().environment);
        // A row that fails leaves the others to show what they show.
        const int result = building.Build(&settings);
        EXPECT_EQ(result, 0) << ::testing::PrintToString(building.messages());
        Built built{building.lines, pm::test::readSetup(project + "/Output/setup.exe")};
        EXPECT_TRUE(built.setup.ok) << built.setup.error;
        if (result == 0 && built.setup.ok) {
            EXPECT_EQ(row.arrived(built), row.expected);
        }
        EXPECT_FALSE(std::filesystem::exists(fixture.file("a"))) << "no tree of the name's parts";
    }
}

// A dependency module's missing support file is named as this machine names
// it: one the project holds relative to its folder, in Windows form, by its
// host path; one on a Windows drive as the project wrote it.
TEST_F(WholeBuild, AMissingSupportFileOfAModuleIsNamedInHostForm)
{
    const std::string project = fixture.file("Project");
    const struct
    {
        const char *stored;
        std::string told;
    } rows[] = {
        {"#PROJECTFILEDIR#\\dep\\gone.dll", project + "/dep/gone.dll"},
        {"C:\\dep\\gone.dll", "C:\\dep\\gone.dll"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored);
        restartWithProjectIn(project);
        auto module = std::make_unique<CSetupDependency>();
        module->m_Name = "Module";
        module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(row.stored));
        doc->m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        EXPECT_EQ(pm::test::buildDocument(building, *doc, &settings), 2090);
        const std::vector<std::string> messages = building.messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            "Error 2090: Dependency file not found: " + row.told),
                  messages.end())
            << ::testing::PrintToString(messages);
    }
}

// The runtime reads the setup, not this machine: every path a record of
// bwsetup.dat carries travels in Windows form, and where the runtime finds a
// file by the path's name (a primer, a plugin, a converted image) the part
// after its last backslash names the header file that holds that file's
// bytes. A rich project: plugins in sub-folders with a support file, global
// scripts of the program, of the project and of the scripts folder, primers,
// a scrolling text from a file, the screens' images, a billboard, background
// windows, a dependency module's support file, archive and external files.
TEST_F(WholeBuild, EveryPathTheRuntimeReadsIsInWindowsFormAndNamesItsFile)
{
    const std::string project = fixture.file("Project");
    restartWithProjectIn(project);
    // Header names and the bytes each must hold.
    std::map<std::string, std::string> headers;
    const auto put = [](const std::string &path, const std::string &bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, bytes);
        return path;
    };
    const auto picture = [&](const std::string &relative, int width) {
        return put(project + "/" + relative,
                   pm::test::encodedPicture(pm::test::gradientPicture(width, 20), ::ImageTypeBmp));
    };
    pm::ProjectContent &content = doc->m_Content;

    // The program's global functions, one of the project and one found in
    // the scripts folder by its name.
    const std::string programFolder = doc->ProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    put(programFolder + "/Includes/Scripts/_PMR70_Global_Functions.lua", "gf = 1");
    put(programFolder + "/Includes/Scripts/extra.lua", "extra = 1");
    put(project + "/scripts/g.lua", "g = 1");
    content.m_GlobalIncludes.AddAutomaticIncludes();
    for (const char *name : {"#PROJECTFILEDIR#\\scripts\\g.lua", "extra.lua"}) {
        auto script = std::make_unique<CGlobalIncludeLuaFile>();
        script->m_Filename = name;
        script->m_BuildConfigs = {"All"};
        content.m_GlobalIncludes.GetFiles().push_back(std::move(script));
    }
    // Primer files, one of them in a sub-folder.
    headers["readme.txt"] = "primer bytes";
    headers["notes.txt"] = "deeper primer bytes";
    put(project + "/primers/readme.txt", headers["readme.txt"]);
    put(project + "/primers/more/notes.txt", headers["notes.txt"]);
    for (const char *path : {"#PROJECTFILEDIR#\\primers\\readme.txt", "primers/more/notes.txt"}) {
        auto primer = std::make_unique<CPrimerFile>();
        primer->m_SourcePath = path;
        content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
    }
    // A dependency module's support file.
    put(project + "/deps/dep.bin", "support bytes");
    auto module = std::make_unique<CSetupDependency>();
    module->m_Name = "Module";
    module->m_SupportFiles.push_back(
        std::make_unique<CDependencyFile>("#PROJECTFILEDIR#\\deps\\dep.bin"));
    content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
    // Plugins in sub-folders of the plugins folder, one with a support file.
    const std::string plugins = fixture.m_dataFolder + "/Includes/Plugins";
    headers["MyPlug.lmd"] = "plugin bytes";
    headers["Second.lmd"] = "second plugin bytes";
    headers["helper.dll"] = "plugin support bytes";
    put(plugins + "/Tools/MyPlug.lmd", headers["MyPlug.lmd"]);
    put(plugins + "/Tools/MyPlug.lmd.deps", "sup\\helper.dll\r\n");
    put(plugins + "/Tools/sup/helper.dll", headers["helper.dll"]);
    put(plugins + "/Other/Second.lmd", headers["Second.lmd"]);
    put(plugins + "/Other/Second.lmd.deps", "");
    for (const char *relative : {"Tools\\MyPlug.lmd", "Other/Second.lmd"}) {
        auto reference = std::make_unique<CActionPluginInfo>();
        reference->m_RelativePath = relative;
        content.m_ProjectData.m_ActionPlugins.push_back(std::move(reference));
    }
    // Images: a screen's own banners and body, a billboard, the background
    // windows; the licence screen's text from a file.
    const std::string side = picture("img/side.bmp", 40);
    picture("img/body.bmp", 30);
    picture("img/slides/one.bmp", 20);
    picture("img/back.bmp", 10);
    auto own = CreateScreenOfType(170, 1);
    own->m_Name = "Own images";
    own->SetOverrideProjTheme(1);
    own->SetBannerStyle(1);
    CStyleData style = own->GetStyle();
    style.m_TBIMG.clear();
    style.m_SBIMG = side;
    style.m_BDIMG = "#PROJECTFILEDIR#\\img\\body.bmp";
    own->SetStyle(style);
    auto show = std::make_unique<CPMRCtrlSlideShow>();
    show->m_ImageFiles = {"img/slides/one.bmp", "#PROJECTFILEDIR#\\img\\back.bmp"};
    own->GetControlList().push_back(std::move(show));
    content.m_BeforeScreens.push_back(std::move(own));
    headers["licence.txt"] = "Terms of use";
    put(project + "/texts/licence.txt", headers["licence.txt"]);
    content.m_BeforeScreens.push_back(
        licenceScreenLoading("#PROJECTFILEDIR#\\texts\\licence.txt"));
    for (CMainWindowSettings *window : {&content.m_ProjectData.m_MainWindowSettings,
                                        &content.m_UninstallData.m_MainWindowSettings}) {
        window->m_ShowBackGroundWindow = 1;
        window->m_WindowAppearance = 2;
        window->m_ImageFile = "img/back.bmp";
    }
    // Files of the lists, the project's recorded folders and its icon.
    put(project + "/files/app.txt", "archive bytes");
    put(project + "/files/ext.txt", "external bytes");
    put(project + "/files/app.ico", "icon bytes");
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FullName = "#PROJECTFILEDIR#\\files\\app.txt";
    entry->m_Source = "#PROJECTFILEDIR#\\files";
    entry->m_FileName = "app.txt";
    content.m_ArchiveFiles.push_back(std::move(entry));
    auto external = std::make_unique<CSetupFileData>();
    external->m_FullName = "files/ext.txt";
    external->m_Source = "files";
    external->m_FileName = "ext.txt";
    content.m_ExternalFiles.push_back(std::move(external));
    content.m_ProjectData.m_MainWindowSettings.m_UseCustomIcon = 1;
    content.m_ProjectData.m_MainWindowSettings.m_CustomIcon = "#PROJECTFILEDIR#\\files\\app.ico";
    content.m_ProjectData.m_BaseFolderArchive = "#PROJECTFILEDIR#\\files";
    content.m_ProjectData.m_BaseFolderExternal = project + "/files";
    content.m_ProjectData.m_SkinFilename = "skins/my.skin";

    SetupBuilder building;
    prepareBuild(building);
    for (const auto &[relative, file] :
         {std::pair{"Tools\\MyPlug.lmd", "/Tools/MyPlug.lmd"},
          std::pair{"Other\\Second.lmd", "/Other/Second.lmd"}}) {
        auto installed = std::make_unique<CActionPluginInfo>();
        installed->m_RelativePath = relative;
        installed->m_Path = plugins + file;
        installed->m_Platform = 1;
        building.Context().environment.installedPlugins.push_back(std::move(installed));
    }
    ASSERT_EQ(building.Build(&settings), 0) << ::testing::PrintToString(building.messages());
    const pm::test::SetupContents setup = pm::test::readSetup(project + "/Output/setup.exe");
    ASSERT_TRUE(setup.ok) << setup.error;

    std::set<std::string> named;
    std::size_t headerPaths = 0;
    for (const pm::test::SetupPathField &path : setup.paths) {
        SCOPED_TRACE(path.where + " = " + path.value);
        EXPECT_EQ(path.value.find('/'), std::string::npos) << "a path of this machine's form";
        if (!path.namesHeaderFile)
            continue;
        ++headerPaths;
        const std::string name = path.value.substr(path.value.rfind('\\') + 1);
        bool found = false;
        const std::string bytes = setup.headerFile(name, &found);
        EXPECT_TRUE(found) << "no header file " << name;
        if (headers.count(name) != 0) {
            EXPECT_EQ(bytes, headers[name]);
        }
        named.insert(name);
    }
    EXPECT_EQ(headerPaths, 2u + 3u + setup.images.size()) << "two plugins, three primers, images";
    EXPECT_GE(setup.images.size(), 5u);
    for (const char *name : {"MyPlug.lmd", "Second.lmd", "readme.txt", "notes.txt", "licence.txt"})
        EXPECT_EQ(named.count(name), 1u) << name;
    // A plugin's support file is found by the plugin, by its name.
    EXPECT_EQ(setup.headerFile("helper.dll"), headers["helper.dll"]);
    // The screens, the billboard and the windows find their pictures.
    EXPECT_EQ(pm::test::imageNamesNotInTheList(setup), std::vector<std::string>{});
    // A support file is made under its name from the data part.
    ASSERT_FALSE(setup.items.empty());
    EXPECT_TRUE(setup.items[0].supportFile);
    EXPECT_TRUE(setup.items[0].name.ends_with("\\deps\\dep.bin")) << setup.items[0].name;
    EXPECT_EQ(setup.items[0].decoded, "support bytes");

    // What the runtime reads of each kind, whole.
    const auto windows = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    const auto value = [&](const std::string &where) {
        for (const pm::test::SetupPathField &path : setup.paths)
            if (path.where == where)
                return path.value;
        return "(no " + where + ")";
    };
    EXPECT_EQ(value("Global script file 1: Filename"), "Constant Definitions");
    EXPECT_EQ(value("Global script file 2: Filename"),
              windows(programFolder + "/Includes/Scripts/_PMR70_Global_Functions.lua"));
    EXPECT_EQ(value("Global script file 3: Filename"), windows(project + "/scripts/g.lua"));
    EXPECT_EQ(value("Global script file 4: Filename"),
              windows(programFolder + "/Includes/Scripts/extra.lua"));
    EXPECT_EQ(value("Plugin 1: Path"), windows(plugins + "/Tools/MyPlug.lmd"));
    EXPECT_EQ(value("Plugin 1: RelativePath"), "Tools\\MyPlug.lmd");
    EXPECT_EQ(value("Plugin 2: RelativePath"), "Other\\Second.lmd");
    EXPECT_EQ(value("External file 1: FullName"), windows(project + "/files/ext.txt"));
    EXPECT_EQ(value("Background window: CustomIcon"), windows(project + "/files/app.ico"));
    EXPECT_EQ(value("Project: BaseFolderArchive"), windows(project + "/files"));
    EXPECT_EQ(value("Project: SkinFilename"), windows(project + "/skins/my.skin"));
}

// The programs a build runs, named below a project folder whose name holds a
// "\\": the file run is the one the build checked and logged, never one at
// the name the "\\" would split into (a look-alike placed there stays unrun).
TEST_F(WholeBuild, ProgramsBelowAProjectFolderWithABackslashAreTheOnesRun)
{
    const std::string project = fixture.file("a\\b");
    const std::string ran = fixture.file("ran.txt");
    const auto script = [&](const std::string &path, const std::string &who) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, "#!/bin/sh\necho " + who + " >> \"" + ran + "\"\nexit 0\n");
        ::chmod(path.c_str(), 0755);
    };
    struct Row
    {
        const char *program;
        std::function<void(CBuildConfig &)> set;
        std::string logged;
    };
    const std::string stored = "#PROJECTFILEDIR#\\scripts\\prog.sh";
    const std::string real = project + "/scripts/prog.sh";
    const Row rows[] = {
        {"the pre-build program",
         [&](CBuildConfig &c) { c.m_PreBuildProg = stored; c.m_PreBuildWait = 1; },
         "Running pre-build program: " + real},
        {"the post-build program",
         [&](CBuildConfig &c) { c.m_PostBuildProg = stored; c.m_PostBuildWait = 1; },
         "Running post-build program: " + real},
        {"the code-signing tool",
         [&](CBuildConfig &c) {
             c.m_CodeSignSetups = 1;
             c.m_CodeSigningTool = 0;
             c.m_CodeSignLocation = stored;
             writeBytes(fixture.file("test.cer"), "certificate");
             c.m_CodeSignCertificateFile = fixture.file("test.cer");
         },
         ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.program);
        restartWithProjectIn(project);
        std::filesystem::remove_all(fixture.file("a"));
        std::filesystem::remove(ran);
        script(real, "right");
        script(fixture.file("a/b/scripts/prog.sh"), "look-alike");
        row.set(*config);
        SetupBuilder building;
        prepareBuild(building);
        EXPECT_EQ(building.Build(&settings), 0) << ::testing::PrintToString(building.messages());
        if (!row.logged.empty()) {
            EXPECT_TRUE(building.logged(row.logged)) << ::testing::PrintToString(building.lines);
        }
        // The signing tool runs once per file it signs; each run is the right one.
        const std::string lines = readBytes(ran);
        EXPECT_NE(lines.find("right"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("look-alike"), std::string::npos) << lines;
    }
}

// A project written elsewhere names its files relative to its own folder.
// Built from another folder, one where another user left look-alikes at the
// same names (and a program that would run as the author), the build takes
// every file and program from the project's folder: the setup is the one a
// build started in the project's folder makes, byte for byte, and nothing
// of the other user's is run or packed.
TEST_F(WholeBuild, RelativePathsStartAtTheProjectsFolderWhereverTheBuildIsStarted)
{
    const std::string project = fixture.file("proj");
    const std::string shared = fixture.file("shared");
    const std::string ran = fixture.file("ran.txt");
    const std::string seen = fixture.file("seen.cer");
    std::string why;
    if (!pm::test::makeOthersFolder(shared, pm::test::OthersFolder::OwnedByAnother, why))
        GTEST_SKIP() << why;
    // Every file of the tree, in both folders; the other user's own theirs.
    const auto plant = [&](const std::string &top, const std::string &who) {
        const auto put = [&](const std::string &relative, const std::string &bytes,
                             bool program = false) {
            const std::string path = top + "/" + relative;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            writeBytes(path, bytes);
            ::chmod(path.c_str(), program ? 0755 : 0644);
        };
        const auto program = [&](const std::string &name, const std::string &extra = "") {
            return "#!/bin/sh\necho " + who + " " + name + " >> \"" + ran + "\"\n" + extra +
                   "exit 0\n";
        };
        put("files/readme.txt", who + " readme");
        put("files/other.txt", who + " other");
        put("refs/found.txt", who + " found");
        put("files/primer.txt", who + " primer");
        put("files/dep.dll", who + " support");
        put("files/app.ico", who + " icon");
        put("scripts/g.lua", "g = '" + who + "'");
        put("img/back.bmp", pm::test::encodedPicture(
                                pm::test::gradientPicture(who == "project" ? 20 : 30, 10),
                                ::ImageTypeBmp));
        put("cert/test.cer", who + " certificate");
        put("files/setup.ico", pm::test::buildIconFile(
                                   {{static_cast<std::uint8_t>(who == "project" ? 16 : 32),
                                     static_cast<std::uint8_t>(who == "project" ? 16 : 32), 32,
                                     false}}));
        put("tools/pre.sh", program("pre"), true);
        put("tools/post.sh", program("post"), true);
        // The signing tool keeps what the file after "/f" holds.
        put("tools/sign.sh",
            program("sign", "while [ $# -gt 0 ]; do\n"
                            "  [ \"$1\" = /f ] && cat \"$2\" > \"" + seen + "\"\n"
                            "  shift\n"
                            "done\n"),
            true);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(top))
            if (who != "project")
                (void)::lchown(entry.path().c_str(), 65534, 65534);
    };
    plant(shared, "planted");

    // Each path as a project written on Windows or here names it: relative,
    // with "\\" or with "/".
    const auto shape = [&](CDesignDoc &d, CBuildConfig &c) {
        const auto archive = [&](const std::string &fullName) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = fullName;
            entry->m_FileName = pm::test::fileNameOf(fullName);
            d.m_Content.m_ArchiveFiles.push_back(std::move(entry));
        };
        archive("files\\readme.txt");
        archive("files/other.txt");
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = "refs";
        reference->m_FileName = "*.*";
        reference->m_FullName = "refs\\*.*";
        d.m_Content.m_ArchiveFiles.push_back(std::move(reference));
        auto primer = std::make_unique<CPrimerFile>();
        primer->m_SourcePath = "files\\primer.txt";
        d.m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
        auto module = std::make_unique<CSetupDependency>();
        module->m_Name = "Module";
        module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>("files\\dep.dll"));
        d.m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
        CMainWindowSettings &window = d.m_Content.m_ProjectData.m_MainWindowSettings;
        window.m_UseCustomIcon = 1;
        window.m_CustomIcon = "files\\app.ico";
        window.m_ShowBackGroundWindow = 1;
        window.m_WindowAppearance = 2;
        window.m_ImageFile = "img/back.bmp";
        auto script = std::make_unique<CGlobalIncludeLuaFile>();
        script->m_Filename = "scripts\\g.lua";
        d.m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(script));
        c.m_OutputFolder = "Output";
        c.m_PreBuildProg = "tools\\pre.sh";
        c.m_PreBuildWait = 1;
        c.m_PostBuildProg = "tools/post.sh";
        c.m_PostBuildWait = 1;
        c.m_CodeSignSetups = 1;
        c.m_CodeSigningTool = 0;
        c.m_CodeSignLocation = "tools\\sign.sh";
        c.m_CodeSignCertificateFile = "cert\\test.cer";
        c.m_UseCustomIcon = 1;
        c.m_CustomIconFile = "files\\setup.ico";
    };
    // A build started in `folder`: its lines and what the signing tool saw.
    struct Built
    {
        int result = -1;
        std::vector<std::string> lines;
        std::string setup;
        std::string ran;
        std::string certificate;
    };
    const auto buildFrom = [&](const std::string &folder) {
        restartWithProjectIn(project);
        plant(project, "project");
        std::filesystem::remove(ran);
        std::filesystem::remove(seen);
        shape(*doc, *config);
        Built built;
        {
            const pm::test::ScopedWorkingDirectory there(folder);
            SetupBuilder building;
            prepareBuild(building);
            building.SetLatestFileTime(fixture.m_clock.now());
            built.result = building.Build(&settings);
            built.lines = building.lines;
        }
        built.setup = readBytes(project + "/Output/setup.exe");
        built.ran = readBytes(ran);
        built.certificate = readBytes(seen);
        return built;
    };

    const Built inProject = buildFrom(project);
    ASSERT_EQ(inProject.result, 0) << ::testing::PrintToString(inProject.lines);
    const Built elsewhere = buildFrom(shared);
    ASSERT_EQ(elsewhere.result, 0) << ::testing::PrintToString(elsewhere.lines);

    EXPECT_FALSE(inProject.setup.empty());
    EXPECT_TRUE(elsewhere.setup == inProject.setup) << "the setups differ";
    // The signing tool runs once for each file it signs.
    EXPECT_EQ(elsewhere.ran.find("planted"), std::string::npos) << elsewhere.ran;
    EXPECT_TRUE(elsewhere.ran.starts_with("project pre\nproject sign\n")) << elsewhere.ran;
    EXPECT_TRUE(elsewhere.ran.ends_with("project sign\nproject post\n")) << elsewhere.ran;
    EXPECT_EQ(elsewhere.certificate, "project certificate");
    EXPECT_TRUE(std::find(elsewhere.lines.begin(), elsewhere.lines.end(),
                          "Running pre-build program: " + project + "/tools/pre.sh") !=
                elsewhere.lines.end())
        << ::testing::PrintToString(elsewhere.lines);
    EXPECT_FALSE(exists(shared + "/Output")) << "no setup in the folder the build started in";

    const pm::test::SetupContents setup = pm::test::readSetup(project + "/Output/setup.exe");
    ASSERT_TRUE(setup.ok) << setup.error;
    std::vector<std::string> packed;
    for (const pm::test::SetupDataItem &item : setup.items)
        packed.push_back(item.decoded);
    for (const char *expected :
         {"project readme", "project other", "project found", "project support"})
        EXPECT_NE(std::find(packed.begin(), packed.end(), expected), packed.end()) << expected;
    EXPECT_EQ(setup.headerFile("primer.txt"), "project primer");
    EXPECT_EQ(setup.headerFile("bwsetup.ico"), "project icon");
    for (const pm::test::SetupHeaderFile &header : setup.headerFiles)
        EXPECT_EQ(header.data.find("planted"), std::string::npos) << header.name;
    for (const std::string &bytes : packed)
        EXPECT_EQ(bytes.find("planted"), std::string::npos) << bytes;
}

// A source that is no regular file never holds the build: a named pipe in a
// referenced folder is no file of it, and a device named as an image or as
// the launcher's icon is that source's own error, given before a byte of it
// is read.
TEST_F(WholeBuild, SourcesThatAreNoRegularFilesNeverHoldTheBuild)
{
    struct Row
    {
        const char *source;
        std::function<void(CDesignDoc &)> add;
        bool builds;
    };
    const Row rows[] = {
        {"a named pipe in a folder reference",
         [&](CDesignDoc &d) {
             std::filesystem::create_directories(fixture.file("files/sub"));
             writeBytes(fixture.file("files/found.txt"), "found bytes");
             ASSERT_EQ(::mkfifo(fixture.file("files/sub/pipe.txt").c_str(), 0600), 0);
             auto reference = std::make_unique<CSetupFileData>();
             reference->m_FldRef = 1;
             reference->m_Source = fixture.file("files");
             reference->m_FileName = "*.*";
             reference->m_Recurse = 1;
             d.m_Content.m_ArchiveFiles.push_back(std::move(reference));
         },
         true},
        {"a device as the launcher's icon",
         [&](CDesignDoc &) {
             config->m_UseCustomIcon = 1;
             config->m_CustomIconFile = "/dev/zero";
         },
         false},
        {"a device as the background window's image",
         [&](CDesignDoc &d) {
             CMainWindowSettings &window = d.m_Content.m_ProjectData.m_MainWindowSettings;
             window.m_ShowBackGroundWindow = 1;
             window.m_WindowAppearance = 2;
             window.m_ImageFile = "/dev/zero";
         },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        SetUp();
        row.add(*doc);
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        const int result = pm::test::buildDocument(building, *doc, &settings);
        if (row.builds) {
            ASSERT_EQ(result, 0) << ::testing::PrintToString(building.messages());
            const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
            ASSERT_TRUE(setup.ok) << setup.error;
            std::vector<std::string> names;
            for (const auto &item : setup.items)
                names.push_back(item.name);
            EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string &name) {
                return name.find("found.txt") != std::string::npos;
            })) << ::testing::PrintToString(names);
            for (const std::string &name : names)
                EXPECT_EQ(name.find("pipe"), std::string::npos) << name;
        } else {
            EXPECT_NE(result, 0);
            const std::vector<std::string> messages = building.messages();
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string &m) {
                return m.find("Not a regular file: a character device") != std::string::npos;
            })) << ::testing::PrintToString(messages);
        }
    }
}

// A manifest that cannot be written is never an error: whether its file is
// missing or cannot be read, the setup is built without one, the same setup
// either way, and a warning names the file and why, once for the launcher and
// once for the engine.
TEST_F(WholeBuild, AManifestThatCannotBeReadIsAWarningWithItsFileAndWhy)
{
    const std::string manifest = fixture.m_dataFolder + "/Data/x64/requireadminmanifest.bin";
    const struct
    {
        const char *why;
        std::function<void()> make;
        const char *reason;
    } rows[] = {
        {"missing", [] {}, "No such file or directory"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(manifest.c_str(), 0600), 0); },
         "Not a regular file: a named pipe"},
        {"a folder", [&] { std::filesystem::create_directory(manifest); }, "Is a directory"},
    };
    std::string withoutManifest;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        std::filesystem::remove(manifest);
        row.make();
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        // The project's files are written again for each row: their times
        // are kept out of the setup.
        building.SetLatestFileTime(fixture.m_clock.now());
        const int result = pm::test::buildDocument(building, *doc, &settings);
        std::filesystem::remove_all(manifest);
        ASSERT_EQ(result, 0) << ::testing::PrintToString(building.messages());
        EXPECT_EQ(building.messages(),
                  std::vector<std::string>(
                      2, "Warning 7250: Warning: Failed to write permissions manifest to setup. "
                         "Could not read manifest file: " +
                             manifest + " (" + row.reason + ")."));
        const std::string setup = readBytes(fixture.file("out/setup.exe"));
        ASSERT_TRUE(pm::test::readSetup(fixture.file("out/setup.exe")).ok);
        if (withoutManifest.empty())
            withoutManifest = setup;
        EXPECT_TRUE(setup == withoutManifest) << "the same setup, without a manifest";
    }
}

// A name of this machine that Windows cannot create, as a file or a folder
// found by a folder reference or as an entry's own name, ends the build with
// error 3011 naming the file and what is wrong with the name, and no setup is
// written. The names Windows takes as they stand build and arrive as they are.
TEST_F(WholeBuild, NamesWindowsCannotCreateEndTheBuildWithTheirReason)
{
    const std::string notAllowed = ", which Windows does not allow in a name";
    const std::string takenOff = ", which Windows takes off the name";
    struct Row
    {
        const char *why;
        std::string path;  // below the folder "names"
        bool byHand;       // an entry of its own, else a file a folder reference finds
        std::string fault; // what the build tells; empty: the setup is built
        const char *kind = "file";
    };
    const Row rows[] = {
        {"a device", "CON", false, "its name \"CON\" is the name of a Windows device (CON)"},
        {"a device with an extension", "aux.txt", false,
         "its name \"aux.txt\" is the name of a Windows device (AUX)"},
        {"a stream of a file", "a:b.txt", false, "its name \"a:b.txt\" holds \":\"" + notAllowed},
        {"a wildcard", "q?.txt", false, "its name \"q?.txt\" holds \"?\"" + notAllowed},
        {"a newline", "new\nline.txt", false,
         "its name \"new\\x0Aline.txt\" holds the control character 0x0A" + notAllowed},
        {"a dot at the end", "trail.", false, "its name \"trail.\" ends in a dot" + takenOff},
        {"a space at the end", "trail ", false, "its name \"trail \" ends in a space" + takenOff},
        {"a backslash", "back\\slash.txt", false,
         "its name \"back\\slash.txt\" holds \"\\\"" + notAllowed},
        {"a folder holding a colon", "a:b/x.txt", false,
         "its folder \"a:b\" holds \":\"" + notAllowed, "folder"},
        {"a device as a folder", "nul/x.txt", false,
         "its folder \"nul\" is the name of a Windows device (NUL)", "folder"},
        {"a folder ending in a space", "sub /x.txt", false,
         "its folder \"sub \" ends in a space" + takenOff, "folder"},
        {"a folder holding a backslash", "back\\slash/x.txt", false,
         "its folder \"back\\slash\" holds \"\\\"" + notAllowed, "folder"},
        {"a deeper folder ending in a dot", "deep/er./x.txt", false,
         "its folder \"er.\" ends in a dot" + takenOff, "folder"},
        {"a device as an entry's name", "LPT1.log", true,
         "its name \"LPT1.log\" is the name of a Windows device (LPT1)"},
        {"a wildcard in an entry's name", "star*.txt", true,
         "its name \"star*.txt\" holds \"*\"" + notAllowed},
        {"a device's name beginning a name", "CONSOLE.txt", false, ""},
        {"a device's name and a digit", "con1.txt", false, ""},
        {"dots inside a name", "a.b.c", false, ""},
        {"spaces inside a name", "name with spaces.txt", false, ""},
        {"a folder with a space inside", "sub dir/x y.txt", false, ""},
        {"a folder named like a device and more", "nul1/AUX1.txt", false, ""},
        {"an entry named like a device and more", "COM10.txt", true, ""},
    };
    const auto windowsForm = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        const std::string folder = fixture.file("names");
        std::filesystem::remove_all(folder);
        std::filesystem::remove(fixture.file("out/setup.exe"));
        const std::string path = folder + "/" + row.path;
        std::filesystem::create_directories(path.substr(0, path.rfind('/')));
        writeBytes(path, "the bytes of " + row.path);
        auto entry = std::make_unique<CSetupFileData>();
        if (row.byHand) {
            entry->m_FullName = path;
            entry->m_FileName = row.path;
            entry->m_Dest = "%AppFolder%";
        } else {
            entry->m_FldRef = 1;
            entry->m_Source = folder;
            entry->m_FileName = "*.*";
            entry->m_Recurse = 1;
            entry->m_Dest = "%AppFolder%\\names";
        }
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        const int result = pm::test::buildDocument(building, *doc, &settings);
        if (!row.fault.empty()) {
            std::string shown = path;
            if (const std::size_t newline = shown.find('\n'); newline != std::string::npos)
                shown.replace(newline, 1, "\\x0A");
            EXPECT_EQ(result, 3011);
            EXPECT_EQ(building.messages(),
                      std::vector<std::string>{"Error 3011: File \"" + shown + "\": " + row.fault +
                                               ", so the setup could not create a " + row.kind +
                                               " of that name."});
            EXPECT_FALSE(std::filesystem::exists(fixture.file("out/setup.exe")));
            continue;
        }
        ASSERT_EQ(result, 0) << ::testing::PrintToString(building.messages());
        EXPECT_EQ(building.messages(), std::vector<std::string>{});
        const auto setup = pm::test::readSetup(fixture.file("out/setup.exe"));
        ASSERT_TRUE(setup.ok) << setup.error;
        const auto item = std::find_if(setup.items.begin(), setup.items.end(),
                                       [&](const auto &i) { return i.name == windowsForm(path); });
        ASSERT_NE(item, setup.items.end()) << windowsForm(path);
        const std::size_t slash = row.path.rfind('/');
        EXPECT_EQ(item->destination,
                  row.byHand ? "%AppFolder%"
                  : slash == std::string::npos
                      ? "%AppFolder%\\names"
                      : "%AppFolder%\\names\\" + windowsForm(row.path.substr(0, slash)) + "\\");
        EXPECT_EQ(item->originalSize, ("the bytes of " + row.path).size());
    }
}

// A file far larger than its kind may hold (15 TB, sparse) named as a
// source the build reads whole is that source's error with the reason; the
// build ends as a failed build does, its temporary folder gone.
TEST_F(WholeBuild, AHugeFileIsItsSourcesErrorAndTheBuildEndsClean)
{
    const std::string huge = fixture.file("huge.bin");
    std::string why;
    if (!pm::test::makeSparseFile(huge, pm::test::kHugeFileSize, why))
        GTEST_SKIP() << why;
    const std::string tooLarge = "File too large: 16492674416640 bytes, more than ";
    const std::string image = "Error 2057: Error saving converted image: " + huge + " :: " +
                              tooLarge + "an image file may hold (536870912 bytes)";
    struct Row
    {
        const char *source;
        std::function<void(CDesignDoc &)> name;
        std::vector<std::string> told;
    };
    // A background window that shows the huge file as its image.
    const auto hugeBackground = [&](CMainWindowSettings &window) {
        window.m_ShowBackGroundWindow = 1;
        window.m_WindowAppearance = 2;
        window.m_ImageFile = huge;
    };
    const Row rows[] = {
        {"the background window's image",
         [&](CDesignDoc &d) { hugeBackground(d.m_Content.m_ProjectData.m_MainWindowSettings); },
         {image}},
        {"the uninstaller's background window's image",
         [&](CDesignDoc &d) { hugeBackground(d.m_Content.m_UninstallData.m_MainWindowSettings); },
         {image}},
        {"a screen's top banner",
         [&](CDesignDoc &d) {
             CPMRScreenList &screens = d.m_Content.Screens(pm::ScreenPhase::BeforeInstalling);
             ASSERT_FALSE(screens.empty());
             CPMRScreenBase &screen = *screens.front();
             screen.SetOverrideProjTheme(1);
             screen.SetBannerStyle(2);
             CStyleData style = screen.GetStyle();
             style.m_TBIMG = huge;
             screen.SetStyle(style);
         },
         {image}},
        {"the launcher's icon",
         [&](CDesignDoc &) {
             config->m_UseCustomIcon = 1;
             config->m_CustomIconFile = huge;
         },
         {"Error 4100: ", tooLarge + "an icon file may hold (16777216 bytes)"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        SetUp();
        row.name(*doc);
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        EXPECT_NE(pm::test::buildDocument(building, *doc, &settings), 0);
        const std::vector<std::string> messages = building.messages();
        const auto told = std::find_if(messages.begin(), messages.end(), [&](const std::string &m) {
            return std::all_of(row.told.begin(), row.told.end(), [&](const std::string &part) {
                return m.find(part) != std::string::npos;
            });
        });
        EXPECT_NE(told, messages.end()) << ::testing::PrintToString(messages);
        ASSERT_FALSE(building.lines.empty());
        EXPECT_EQ(building.lines.back().rfind("Build failed - ", 0), 0u) << building.lines.back();
        EXPECT_FALSE(std::filesystem::exists(fixture.file("out/setup.exe")));
        for (const auto &entry : std::filesystem::directory_iterator(fixture.file("temp")))
            EXPECT_NE(entry.path().filename().string().rfind("_bw_pm_build_", 0), 0u)
                << entry.path();
    }
}

// Every kind of file the build carries into a setup, reached through a link
// another user owns at its last name or at a folder on its way (in a team
// folder, to the author's own file), is not read: the build tells that
// kind's error or warning, naming the link, where it leads and its owner,
// and carries nothing of the file. The same files reached without the link
// build.
TEST_F(WholeBuild, NoKindOfFileTheSetupCarriesIsReadThroughAnotherUsersLink)
{
    const std::string base = std::filesystem::canonical(fixture.file("")).string();
    const std::string home = base + "/home";
    const std::string team = base + "/team";
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    std::filesystem::create_directories(home);
    const std::string picture =
        pm::test::encodedPicture(pm::test::gradientPicture(20, 20), ::ImageTypeBmp);
    const std::string manifest = fixture.m_dataFolder + "/Data/x64/requireadminmanifest.bin";
    const std::string manifestBytes = readBytes(manifest);
    const std::string engine = fixture.m_dataFolder + "/Data/x64/w32wiz.da2";
    const std::string engineBytes = readBytes(engine);
    // A file of the program's own, moved in place, is named where it stands.
    const auto shown = [&](const std::string &own) {
        return std::filesystem::canonical(std::filesystem::path(own).parent_path()).string() +
               "/" + std::filesystem::path(own).filename().string();
    };
    struct Row
    {
        const char *kind;
        // The file's name, and its bytes in the author's folder.
        std::string file;
        std::string bytes;
        // Names the file `path` in the project.
        std::function<void(const std::string &path)> name;
        // What the build tells, before the refusal.
        std::function<std::string(const std::string &path)> told;
        // A warning: the setup is built without the file.
        bool warning = false;
        // A file of the program's own, which the link takes the place of:
        // only at its last name, the folders on its way are the program's.
        std::string own = {};
    };
    const auto licenceScreen = [&](const std::string &path) {
        doc->m_Content.m_BeforeScreens.push_back(licenceScreenLoading(path));
    };
    const Row rows[] = {
        {"an archive file", "readme.txt", "the author's secret",
         [&](const std::string &path) { doc->m_Content.m_ArchiveFiles.front()->m_FullName = path; },
         [](const std::string &path) { return "Error 2051: File missing: " + path; }},
        {"an external file", "external.txt", "the author's secret",
         [&](const std::string &path) {
             auto entry = std::make_unique<CSetupFileData>();
             entry->m_FullName = path;
             entry->m_FileName = "external.txt";
             doc->m_Content.m_ExternalFiles.push_back(std::move(entry));
         },
         [](const std::string &path) { return "Error 2052: File missing: " + path; }},
        {"a primer file", "primer.dll", "the author's secret",
         [&](const std::string &path) {
             auto primer = std::make_unique<CPrimerFile>();
             primer->m_SourcePath = path;
             doc->m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         [](const std::string &path) { return "Error 2050: Primer file not found: " + path; }},
        {"a licence's text", "licence.txt", "the author's secret",
         licenceScreen,
         [](const std::string &path) {
             return "Warning 7010: Screen \"Licence\" uses a scrolling text control with the "
                    "'load from file' option enabled but the file does not exist: \"" +
                    path + "\"";
         },
         true},
        {"a global script", "global.lua", "secret = 1",
         [&](const std::string &path) {
             auto script = std::make_unique<CGlobalIncludeLuaFile>();
             script->m_Filename = path;
             doc->m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(script));
         },
         [](const std::string &path) {
             return "Error 1022: Failed to load global include file: " + path;
         }},
        {"an image", "back.bmp", picture,
         [&](const std::string &path) {
             CMainWindowSettings &window = doc->m_Content.m_ProjectData.m_MainWindowSettings;
             window.m_ShowBackGroundWindow = 1;
             window.m_WindowAppearance = 2;
             window.m_ImageFile = path;
         },
         [](const std::string &path) {
             return "Error 2057: Error saving converted image: " + path + " :: ";
         }},
        {"the setup's icon", "setup.ico", "the author's secret",
         [&](const std::string &path) {
             CMainWindowSettings &window = doc->m_Content.m_ProjectData.m_MainWindowSettings;
             window.m_UseCustomIcon = 1;
             window.m_CustomIcon = path;
         },
         [](const std::string &path) {
             return "Error 3026: Error adding icon file to archive header: " + path;
         }},
        {"the launcher's icon", "launcher.ico", "the author's secret",
         [&](const std::string &path) {
             config->m_UseCustomIcon = 1;
             config->m_CustomIconFile = path;
         },
         [](const std::string &path) {
             return "Error 4100: Failed to resource stamp setup runtime (1) Icon file \"" + path +
                    "\": ";
         }},
        {"the skin", "setup.skin", "the author's secret",
         [&](const std::string &path) {
             doc->m_Content.m_ProjectData.m_UseSkinFile = 1;
             doc->m_Content.m_ProjectData.m_SkinFilename = path;
         },
         [](const std::string &path) {
             return "Error 3026: Error adding skin file to archive header: " + path;
         }},
        {"a dependency module's file", "dep.bin", "the author's secret",
         [&](const std::string &path) {
             auto module = std::make_unique<CSetupDependency>();
             module->m_Name = "Module";
             module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(path));
             doc->m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
         },
         [](const std::string &path) { return "Error 2090: Dependency file not found: " + path; }},
        {"a manifest of the program", "manifest.bin", manifestBytes,
         [&](const std::string &path) {
             std::filesystem::remove(manifest);
             std::filesystem::rename(path, manifest);
         },
         [&](const std::string &) {
             return "Warning 7250: Warning: Failed to write permissions manifest to setup. "
                    "Could not read manifest file: " +
                    manifest + " (";
         },
         true, manifest},
        {"the setup engine", "w32wiz.da2", engineBytes,
         [&](const std::string &path) {
             std::filesystem::remove(engine);
             std::filesystem::rename(path, engine);
         },
         [&](const std::string &) {
             return "Error 3013: Failed to prepare setup engine file: " + engine +
                    " (File copy failed (";
         },
         false, engine},
    };
    for (const Row &row : rows) {
        writeBytes(home + "/" + row.file, row.bytes);
        for (const bool atItsName : {true, false}) {
            if (!row.own.empty() && !atItsName)
                continue;
            SCOPED_TRACE(std::string(row.kind) +
                         (atItsName ? ": the file is the link" : ": a folder on its way"));
            SetUp();
            std::filesystem::remove_all(team);
            std::filesystem::remove(fixture.file("out/setup.exe"));
            std::filesystem::create_directories(team + "/theirs");
            ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
            // The link of the other user, at the file's name or on its way.
            const std::string folder = atItsName ? team + "/theirs" : team + "/theirs/way";
            const std::string path = folder + "/" + row.file;
            const std::string link = atItsName ? path : folder;
            const std::string target = atItsName ? home + "/" + row.file : home;
            std::string why;
            if (!pm::test::makeOthersLink(target, link, why))
                GTEST_SKIP() << why;
            row.name(path);
            SetupBuilder building;
            building.SetClock(fixture.m_clock);
            const int result = pm::test::buildDocument(building, *doc, &settings);
            const std::string refusal = "The link \"" + (row.own.empty() ? link : shown(row.own)) +
                                        "\" to \"" + target + "\" belongs to another user (" +
                                        nobody + ") and is not followed";
            const std::vector<std::string> messages = building.messages();
            const std::string told = row.told(path);
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string &m) {
                return m.starts_with(told) && m.find(refusal) != std::string::npos;
            })) << told << "\n" << refusal << "\n" << ::testing::PrintToString(messages);
            if (!row.warning) {
                EXPECT_NE(result, 0);
                EXPECT_FALSE(std::filesystem::exists(fixture.file("out/setup.exe")));
            } else {
                ASSERT_EQ(result, 0) << ::testing::PrintToString(messages);
                const std::string setup = readBytes(fixture.file("out/setup.exe"));
                EXPECT_EQ(setup.find(row.bytes), std::string::npos) << "nothing of the file";
            }
            if (!row.own.empty()) {
                std::filesystem::remove(row.own);
                writeBytes(row.own, row.bytes);
            }
        }
    }
}

// What a build cannot read is told with the file's name and why: a named
// pipe, a device, a socket or a folder where a file is expected, a link
// loop, a temporary folder named by something that is no folder. Each ends
// the build with that source's error.
TEST_F(WholeBuild, WhatCannotBeReadIsToldWithItsNameAndWhy)
{
    const std::string odd = fixture.file("odd");
    std::filesystem::create_directories(odd + "/folder.ini");
    const std::string pipe = odd + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    writeBytes(odd + "/file", "a file");
    std::filesystem::create_symlink(odd + "/loop-b", odd + "/loop-a");
    std::filesystem::create_symlink(odd + "/loop-a", odd + "/loop-b");
    const std::string socket = odd + "/socket";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(socket.size(), sizeof address.sun_path);
        socket.copy(address.sun_path, socket.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    const std::string data = fixture.m_dataFolder;
    const std::string english = data + "/Languages/English.xml";
    const std::string manifest = data + "/Data/x64/requireadminmanifest.bin";
    const auto becomePipe = [](const std::string &path) {
        std::filesystem::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    };
    pm::test::ScopedEnvironment environment;
    const auto constants = [&](const std::string &path) {
        fixture.m_app.m_unattended = true;
        fixture.m_app.m_constantsFile = pm::HostPath::fromNative(path);
    };
    const auto temporaryFolder = [&](const std::string &path) {
        environment.set("TMPDIR", path);
        doc->Workspace().m_Preferences.m_TempFilesFolder = path;
    };
    const auto source = [&](const std::string &path) {
        doc->m_Content.m_ArchiveFiles.front()->m_FullName = path;
    };
    struct Row
    {
        const char *why;
        std::function<void()> prepare;
        std::string line;
    };
    const std::string cannotReadConstants = "Error 1027: Could not read build constants file: ";
    const std::string noTemporaryFolder =
        "Error 1001: Failed to create the temporary build folder in ";
    const Row rows[] = {
        {"a constants file that is a pipe", [&] { constants(pipe); },
         cannotReadConstants + pipe + " (Not a regular file: a named pipe)"},
        {"a constants file that is a folder", [&] { constants(odd + "/folder.ini"); },
         cannotReadConstants + odd + "/folder.ini (Not a regular file: a folder)"},
        {"a constants file that is a device", [&] { constants("/dev/null"); },
         cannotReadConstants + "/dev/null (Not a regular file: a character device)"},
        {"a constants file that is a socket", [&] { constants(socket); },
         cannotReadConstants + socket + " (Not a regular file: a socket)"},
        {"a constants file in a link loop", [&] { constants(odd + "/loop-a"); },
         cannotReadConstants + odd + "/loop-a (Too many levels of symbolic links)"},
        {"a constants file that is not there", [&] { constants(odd + "/none.ini"); },
         "Error 1026: Could not find unattended build constants file: " + odd + "/none.ini"},
        {"a launcher icon that is a pipe",
         [&] {
             config->m_UseCustomIcon = 1;
             config->m_CustomIconFile = pipe;
         },
         "Error 4100: Failed to resource stamp setup runtime (1) Icon file \"" + pipe +
             "\": Not a regular file: a named pipe"},
        {"the default language's messages file of the program, a pipe since the start",
         [&] {
             becomePipe(english);
             SetUp();
         },
         "Error 2082: Failed to read default messages file: " + english +
             " (Not a regular file: a named pipe)."},
        {"the default language's messages file, a pipe since it was found",
         [&] { becomePipe(english); },
         "Error 2082: Failed to read default messages file: " + english +
             " (Not a regular file: a named pipe)."},
        {"a temporary folder that is a file", [&] { temporaryFolder(odd + "/file"); },
         noTemporaryFolder + odd + "/file (Not a folder: a file)"},
        {"a temporary folder that is a pipe", [&] { temporaryFolder(pipe); },
         noTemporaryFolder + pipe + " (Not a folder: a named pipe)"},
        {"a temporary folder that is a device", [&] { temporaryFolder("/dev/null"); },
         noTemporaryFolder + "/dev/null (Not a folder: a character device)"},
        {"an archive file that is a pipe", [&] { source(pipe); },
         "Error 2091: Error opening input file: " + pipe + " (Not a regular file: a named pipe)"},
        {"an archive file that is a device", [&] { source("/dev/null"); },
         "Error 2091: Error opening input file: /dev/null (Not a regular file: a character "
         "device)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        row.prepare();
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        const int result = pm::test::buildDocument(building, *doc, &settings);
        const std::vector<std::string> messages = building.messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), row.line), 1)
            << ::testing::PrintToString(messages);
        EXPECT_EQ(result, std::atoi(row.line.c_str() + 6)) << "the build ends with the error";
        EXPECT_EQ(building.lines.back(), "Build failed - 1 Error(s), 0 Warning(s)");
        // What the row put in place of the program's files goes again.
        fixture.m_app.m_unattended = false;
        for (const std::string &made : {english, manifest})
            if (std::filesystem::is_fifo(made))
                std::filesystem::remove(made);
        if (!std::filesystem::exists(english))
            std::filesystem::copy_file(PELLMOOR_SOURCE_DIR "/data/Languages/English.xml", english);
        environment.set("TMPDIR", fixture.file("temp"));
    }
}

// A path written on Windows on a drive or a network share names no file
// here: the signing tool, its certificate and key, the launcher's icon and
// the skin are missing wherever the build runs, and their errors name them
// as the project wrote them, as the other errors do.
TEST_F(WholeBuild, ADriveOrNetworkPathOfTheSigningIconOrSkinIsNamedAsWritten)
{
    const std::string tool = fixture.file("tools/signtool");
    const std::string certificate = fixture.file("tools/cert.crt");
    struct Row
    {
        const char *why;
        std::function<void()> prepare;
        std::string line;
    };
    const auto signing = [&] {
        config->m_CodeSignSetups = 1;
        config->m_CodeSigningTool = 0;
        config->m_CodeSignLocation = tool;
        config->m_CodeSignCertificateFile = certificate;
    };
    const Row rows[] = {
        {"the signing tool on a drive",
         [&] {
             signing();
             config->m_CodeSignLocation = "C:\\tools\\sign.exe";
         },
         "Error 4300: Code sign tool executable does not exist: C:\\tools\\sign.exe\r\n"},
        {"the signing tool on a network share",
         [&] {
             signing();
             config->m_CodeSignLocation = "\\\\server\\share\\sign.exe";
         },
         "Error 4300: Code sign tool executable does not exist: "
         "\\\\server\\share\\sign.exe\r\n"},
        {"the certificate on a drive",
         [&] {
             signing();
             config->m_CodeSignCertificateFile = "C:\\certs\\my.pfx";
         },
         "Error 4301: Code signing certificate file does not exist: C:\\certs\\my.pfx\r\n"},
        {"the private key on a drive",
         [&] {
             signing();
             config->m_CodeSigningTool = 1;
             config->m_CodeSignPVKFile = "C:\\keys\\my.pvk";
         },
         "Error 4302: Code sign private key file does not exist: C:\\keys\\my.pvk\r\n"},
        {"the launcher's icon on a drive",
         [&] {
             config->m_UseCustomIcon = 1;
             config->m_CustomIconFile = "C:\\icons\\evil.ico";
         },
         "Error 4100: Failed to resource stamp setup runtime (1) Icon file "
         "\"C:\\icons\\evil.ico\": No such file or directory"},
        {"the skin on a drive",
         [&] {
             doc->m_Content.m_ProjectData.m_UseSkinFile = 1;
             doc->m_Content.m_ProjectData.m_SkinFilename = "C:\\skins\\dark.skin";
         },
         "Error 3026: Error adding skin file to archive header: C:\\skins\\dark.skin"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        std::filesystem::create_directories(fixture.file("tools"));
        writeBytes(tool, "#!/bin/sh\nexit 0\n");
        ::chmod(tool.c_str(), 0755);
        writeBytes(certificate, "a certificate");
        row.prepare();
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        const int result = pm::test::buildDocument(building, *doc, &settings);
        const std::vector<std::string> messages = building.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().starts_with(row.line)) << ::testing::PrintToString(messages);
        EXPECT_EQ(result, std::atoi(row.line.c_str() + 6)) << "the build ends with the error";
    }
}

// A project may come with links in its folder: unpacked, its default output
// folder "Output" may be a link that leads out of it ("Output -> ../dist").
// The author's own link is followed, as for a source, and told as a source's
// is (7503, naming the link and where it leads); the summary names the
// folder the setup went to.
TEST_F(WholeBuild, AnOutputFolderReachedThroughALinkOutOfTheProjectIsToldAndNamed)
{
    const std::string project = fixture.file("unpacked");
    restartWithProjectIn(project);
    std::filesystem::create_directories(project);
    const std::string dist = fixture.file("dist");
    std::filesystem::create_directories(dist);
    std::filesystem::create_symlink("../dist", project + "/Output");
    const std::string resolved = std::filesystem::canonical(dist).string();
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0)
        << ::testing::PrintToString(builder.messages());
    EXPECT_EQ(builder.messages(),
              std::vector<std::string>{"Warning 7503: Link leads outside the project's folder: " +
                                       project + "/Output -> " + resolved});
    EXPECT_TRUE(builder.logged("Output folder: " + resolved))
        << ::testing::PrintToString(builder.lines);
    EXPECT_TRUE(pm::test::readSetup(dist + "/setup.exe").ok);

    // An output folder that is a real folder of the project is no link.
    restartWithProjectIn(project);
    std::filesystem::create_directories(project + "/Output");
    SetupBuilder again;
    again.SetClock(fixture.m_clock);
    ASSERT_EQ(pm::test::buildDocument(again, *doc, &settings), 0);
    EXPECT_TRUE(again.messages().empty()) << ::testing::PrintToString(again.messages());
    EXPECT_TRUE(again.logged("Output folder: " +
                             std::filesystem::canonical(project + "/Output").string()));
}

// The bytes that go into a setup are the bytes whose size and CRC it records.
// A source that changes between the file verification and its compression,
// or between its CRC and the writing of the setup, ends the build with that
// file's error, naming what changed, and leaves no setup behind. Each change
// is made as the build writes the line of its moment.
TEST_F(WholeBuild, ASourceThatChangesDuringTheBuildEndsItWithItsErrorAndNoSetup)
{
    const std::string text = pm::test::makeData(DataKind::Text, 200000, 3);
    const std::string stored = pm::test::makeData(DataKind::Mixed, 100000, 4);
    const std::string noise = pm::test::makeData(DataKind::Random, 300000, 5);
    const std::string archive = fixture.file("archive.txt");
    const std::string storedFile = fixture.file("stored.bin");
    const std::string noiseFile = fixture.file("noise.bin");
    const std::string later = fixture.file("later.txt");
    const auto inPlace = [](const std::string &path, std::uint64_t at, const std::string &bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(at)), ssize_t(bytes.size()));
        ::close(fd);
    };
    const auto sizeChanged = [](int code, const std::string &text, const std::string &path,
                                std::size_t was, std::size_t now) {
        return "Error " + std::to_string(code) + ": " + text + path +
               " (its size changed during the build: it was " + std::to_string(was) +
               " bytes, now " + std::to_string(now) + ")";
    };
    const auto contentsChanged = [](const std::string &path, const std::string &was,
                                    const std::string &now) {
        char crcs[64];
        std::snprintf(crcs, sizeof crcs, "its CRC-32 was %08X, now %08X",
                      unsigned(pm::test::crc32Of(was)), unsigned(pm::test::crc32Of(now)));
        return "Error 3039: Failed to read compressed file: " + path +
               " (its contents changed during the build: " + crcs + ")";
    };
    // Each file's time when the build measures it, and after a row writes it.
    const struct timespec measured[2] = {{1600000000, 0}, {1600000000, 0}};
    const struct timespec rewritten[2] = {{2000000000, 0}, {2000000000, 0}};
    const auto writtenAgain = [](const std::string &text, const std::string &path) {
        return text + path +
               " (it was written during the build: its modification time was 2020-09-13 "
               "12:26:40.000000000 UTC, now 2033-05-18 03:33:20.000000000 UTC)";
    };
    const std::string compressing = "Compressing files...";
    const std::string compressingLater = "> Compressing: " + later;
    const std::string writing = "Adding files to archive...";
    std::string rewrittenNoise = noise;
    rewrittenNoise.replace(100000, 65536, pm::test::makeData(DataKind::Random, 65536, 6));
    std::string rewrittenStored = stored;
    rewrittenStored.replace(0, 1000, std::string(1000, '#'));
    struct Row
    {
        const char *why;
        std::string moment;
        std::function<void()> change;
        std::string message;
    };
    const Row rows[] = {
        {"a compressed file grown before its compression", compressing,
         [&] { writeBytes(archive, text + text.substr(0, 100000)); },
         sizeChanged(2091, "End of file in input file: ", archive, 200000, 300000)},
        {"a compressed file cut short before its compression", compressing,
         [&] { writeBytes(archive, text.substr(0, 80000)); },
         sizeChanged(2091, "End of file in input file: ", archive, 200000, 80000)},
        {"a compressed file replaced by a small one before its compression", compressing,
         [&] {
             std::filesystem::remove(archive);
             writeBytes(archive, std::string(3000, 's'));
         },
         sizeChanged(2091, "End of file in input file: ", archive, 200000, 3000)},
        {"a stored file grown before its CRC", compressing,
         [&] { writeBytes(storedFile, stored + "more"); },
         sizeChanged(2091, "End of file in input file: ", storedFile, 100000, 100004)},
        {"a stored file rewritten with its own size while a later file compresses",
         compressingLater, [&] { inPlace(storedFile, 0, std::string(1000, '#')); },
         contentsChanged(storedFile, stored, rewrittenStored)},
        {"a stored file grown after its CRC", compressingLater,
         [&] { writeBytes(storedFile, stored + "more"); },
         sizeChanged(3039, "Failed to read compressed file: ", storedFile, 100000, 100004)},
        {"a file stored because it did not shrink, rewritten in place", writing,
         [&] { inPlace(noiseFile, 100000, rewrittenNoise.substr(100000, 65536)); },
         contentsChanged(noiseFile, noise, rewrittenNoise)},
        // The setup records the time of the file the build measured beside
        // the size and CRC of the bytes it packs.
        {"a compressed file rewritten with its own size before its compression", compressing,
         [&] {
             inPlace(archive, 0, std::string(1000, '#'));
             ASSERT_EQ(::utimensat(AT_FDCWD, archive.c_str(), rewritten, 0), 0);
         },
         writtenAgain("Error 2091: Read error: ", archive)},
        {"a stored file rewritten with its own size before its CRC", compressing,
         [&] {
             inPlace(storedFile, 0, std::string(1000, '#'));
             ASSERT_EQ(::utimensat(AT_FDCWD, storedFile.c_str(), rewritten, 0), 0);
         },
         writtenAgain("Error 2091: Read error: ", storedFile)},
        {"a stored file written again with its own bytes after its CRC", compressingLater,
         [&] { ASSERT_EQ(::utimensat(AT_FDCWD, storedFile.c_str(), rewritten, 0), 0); },
         writtenAgain("Error 3039: Failed to read compressed file: ", storedFile)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        SetUp();
        writeBytes(archive, text);
        writeBytes(storedFile, stored);
        writeBytes(noiseFile, noise);
        writeBytes(later, pm::test::makeData(DataKind::Text, 50000, 7));
        for (const std::string &path : {archive, storedFile, noiseFile, later})
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), measured, 0), 0);
        for (const auto &[path, compress] : std::vector<std::pair<std::string, bool>>{
                 {archive, true}, {storedFile, false}, {noiseFile, true}, {later, true}}) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = path;
            entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
            entry->m_Compress = compress ? 1 : 0;
            doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        bool changed = false;
        building.onLine = [&](const std::string &line) {
            if (!changed && line == row.moment) {
                changed = true;
                row.change();
            }
        };
        const int result = pm::test::buildDocument(building, *doc, &settings);
        EXPECT_TRUE(changed);
        EXPECT_EQ(building.messages(), std::vector<std::string>{row.message});
        EXPECT_EQ(result, std::atoi(row.message.c_str() + 6)) << "the build ends with the error";
        EXPECT_EQ(building.lines.back(), "Build failed - 1 Error(s), 0 Warning(s)");
        EXPECT_TRUE(filesIn(fixture.file("out")).empty()) << "no setup, no part of one";
        EXPECT_TRUE(!exists(fixture.file("temp")) || filesIn(fixture.file("temp")).empty());
    }
}

// Unattended builds of different projects run side by side, each a run of
// its own process, with one temporary base folder for all. A build's
// temporary folder is its own from start to end: round after round every run
// ends with "Result: 0", and every setup is the very one its project builds
// alone, holding its own files and settings and none of another project's.
TEST_F(WholeBuild, BuildsOfDifferentProjectsSideBySideKeepToTheirOwnFiles)
{
    constexpr int kProjects = 8;
    constexpr int kRounds = 15;
    pm::test::ScopedEnvironment environment;
    environment.set("TMPDIR", fixture.file("temp"));
    environment.set("SOURCE_DATE_EPOCH", "1700000000");
    std::filesystem::create_directories(fixture.file("temp"));
    struct Project
    {
        std::string folder, product;
    };
    std::vector<Project> projects;
    for (int i = 0; i < kProjects; ++i) {
        Project p{fixture.file("p" + std::to_string(i)),
                  "Product " + std::string(1, static_cast<char>('A' + i)) + " of its own"};
        std::filesystem::create_directories(p.folder);
        writeBytes(p.folder + "/readme.txt",
                   "Installed by " + p.product + std::string(3000, static_cast<char>('a' + i)));
        writeBytes(p.folder + "/back.bmp",
                   pm::test::encodedPicture(
                       pm::test::gradientPicture(16 + static_cast<std::uint32_t>(i), 8),
                       ::ImageTypeBmp));
        doc->m_Content.m_ArchiveFiles.front()->m_FullName = p.folder + "/readme.txt";
        CSessionVar *name = doc->m_Content.m_SessionVars.FindVariable("%ProductName%");
        ASSERT_NE(name, nullptr);
        name->m_value = p.product;
        CMainWindowSettings &window = doc->m_Content.m_ProjectData.m_MainWindowSettings;
        window.m_ShowBackGroundWindow = 1;
        window.m_WindowAppearance = 2;
        window.m_ImageFile = p.folder + "/back.bmp";
        config->m_OutputFolder = p.folder + "/out";
        ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(p.folder + "/app.pmr")).ok());
        projects.push_back(p);
    }
    // Starts the unattended run of project `i` in a process of its own, as
    // "pellmoor app.pmr /BUILD /LOG:build.log" runs it.
    const auto start = [&](std::size_t i) {
        std::filesystem::remove(projects[i].folder + "/build.log");
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(pm::runUnattendedBuild(pm::parseCommandLine(
                        {projects[i].folder + "/app.pmr", "/BUILD",
                         "/LOG:" + projects[i].folder + "/build.log"})) == 0
                        ? 0
                        : 1);
        return pid;
    };
    // Waits for every run, two minutes at most: a run that hangs fails.
    const auto finish = [](std::vector<pid_t> pids) {
        std::vector<int> statuses(pids.size(), -1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (std::size_t left = pids.size(); left > 0;) {
            for (std::size_t i = 0; i < pids.size(); ++i) {
                int status = 0;
                if (pids[i] > 0 && ::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                    statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    pids[i] = 0;
                    --left;
                }
            }
            if (left > 0 && std::chrono::steady_clock::now() > deadline) {
                for (pid_t &pid : pids)
                    if (pid > 0) {
                        ::kill(pid, SIGKILL);
                        ::waitpid(pid, nullptr, 0);
                    }
                ADD_FAILURE() << "the runs did not end";
                break;
            }
            if (left > 0)
                ::usleep(10000);
        }
        return statuses;
    };
    // What a setup holds: each header file and each installed file, decoded.
    // The configuration names the converted images by the build's temporary
    // folder, whose number depends on the builds running beside it.
    const auto contents = [](const std::string &setupPath) {
        const pm::test::SetupContents setup = pm::test::readSetup(setupPath);
        std::vector<std::string> parts{setup.ok ? "read" : "unreadable: " + setup.error};
        for (const pm::test::SetupHeaderFile &header : setup.headerFiles) {
            std::string data = header.data;
            const std::string stem = "_bw_pm_build_";
            for (std::size_t at = data.find(stem); at != std::string::npos;
                 at = data.find(stem, at + 1))
                for (std::size_t digit = at + stem.size();
                     digit < data.size() && data[digit] >= '0' && data[digit] <= '9'; ++digit)
                    data[digit] = 'N';
            parts.push_back(header.name + " = " + data);
        }
        for (const pm::test::SetupDataItem &item : setup.items)
            parts.push_back(item.name + " = " + item.decoded);
        return parts;
    };
    // Each project built alone gives the setup every later build must give.
    std::vector<std::vector<std::string>> alone;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        ASSERT_EQ(finish({start(i)}), std::vector<int>{0})
            << readBytes(projects[i].folder + "/build.log");
        const pm::test::SetupContents setup =
            pm::test::readSetup(projects[i].folder + "/out/setup.exe");
        ASSERT_TRUE(setup.ok) << setup.error;
        ASSERT_EQ(setup.items.size(), 1u);
        EXPECT_EQ(setup.items[0].decoded, readBytes(projects[i].folder + "/readme.txt"));
        const std::string configuration = setup.headerFile("bwsetup.dat");
        for (const Project &other : projects)
            EXPECT_EQ(configuration.find(other.product) != std::string::npos,
                      &other == &projects[i])
                << other.product;
        alone.push_back(contents(projects[i].folder + "/out/setup.exe"));
    }
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> pids;
        for (std::size_t i = 0; i < projects.size(); ++i)
            pids.push_back(start(i));
        const std::vector<int> statuses = finish(pids);
        for (std::size_t i = 0; i < projects.size(); ++i) {
            const std::string log = readBytes(projects[i].folder + "/build.log");
            EXPECT_EQ(statuses[i], 0) << log;
            EXPECT_TRUE(log.size() > 11 && log.substr(log.size() - 11) == "Result: 0\r\n") << log;
            const std::vector<std::string> built = contents(projects[i].folder + "/out/setup.exe");
            EXPECT_EQ(built.size(), alone[i].size()) << projects[i].product;
            for (std::size_t n = 0; n < std::min(built.size(), alone[i].size()); ++n)
                EXPECT_TRUE(built[n] == alone[i][n])
                    << projects[i].product << ": " << built[n].substr(0, 40)
                    << " is not what its project builds alone";
        }
    }
    EXPECT_TRUE(filesIn(fixture.file("temp")).empty()) << "no temporary folder stays";
}

// A language's message file is a file of this machine that only the
// designer's memory holds (the project file does not): no setup carries it,
// and the project the wizard made, saved, builds the same setup before and
// after it is opened again.
TEST_F(WholeBuild, ASavedProjectBuildsTheSameSetupWhetherOrNotItWasOpenedAgain)
{
    const std::string folder = fixture.file("made");
    restartWithProjectIn(folder);
    std::filesystem::create_directories(folder);
    CProjectWizardValues values;
    pm::SettingsProfile &profile = doc->Application().Profile();
    pm::loadProjectWizardValues(*doc, profile, values);
    values.m_nPlatform = 1;
    const CPMRLanguageMap *german =
        doc->Workspace().m_LanguageMapManager.FindMap(7, CSecondaryIds{1});
    ASSERT_NE(german, nullptr);
    auto second = std::make_unique<CPMRLanguageMap>();
    CopyLanguageMap(german, second.get());
    second->m_default = 0;
    values.m_Languages.push_back(std::move(second));
    pm::finishProjectWizard(*doc, profile, values, nullptr);
    const pm::HostPath path = pm::HostPath::fromNative(folder + "/Project.pmr");
    ASSERT_TRUE(doc->OnSaveDocument(path).ok());

    // Each build as the Build command makes it, with SOURCE_DATE_EPOCH's
    // limit on the file times it records.
    const auto build = [&](CDesignDoc &document) {
        CBuildConfig *chosen = document.m_Content.m_BuildConfigs.GetConfigs().front().get();
        CPMR7BuildSettings chosenSettings;
        chosenSettings.m_pBuildConfig = chosen;
        SetupBuilder building;
        building.SetClock(fixture.m_clock);
        building.SetLatestFileTime(fixture.m_clock.now());
        building.SetInput(pm::makeBuildInput(document, chosen));
        EXPECT_EQ(building.Build(&chosenSettings), 0) << ::testing::PrintToString(building.lines);
        const auto setup = pm::test::readSetup(folder + "/Output/setup.exe");
        EXPECT_TRUE(setup.ok) << setup.error;
        // No language record names the message file of this machine.
        const std::string configuration = setup.headerFile("bwsetup.dat");
        const std::string languages = fixture.m_dataFolder + "/Languages";
        std::string windowsForm = languages;
        std::replace(windowsForm.begin(), windowsForm.end(), '/', '\\');
        EXPECT_EQ(configuration.find(languages), std::string::npos);
        EXPECT_EQ(configuration.find(windowsForm), std::string::npos);
        return readBytes(folder + "/Output/setup.exe");
    };
    const std::string made = build(*doc);
    auto reopened = fixture.makeDocument();
    // The same designer: its preferences are the same.
    reopened->Workspace().m_Preferences.m_TempFilesFolder = fixture.file("temp");
    ASSERT_TRUE(reopened->OnOpenDocument(path).ok());
    const std::string again = build(*reopened);

    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == again) << "the setups differ: " << made.size() << " and " << again.size()
                               << " bytes";
}

TEST_F(WholeBuild, AProjectWithoutAConfigurationEndsWithAnInternalPointerError)
{
    doc->m_Content.m_BuildConfigs.DeleteAllConfigs();
    CPMR7BuildSettings none;
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &none), 1010);
    EXPECT_TRUE(builder.logged("Error 1010: Error invalide internal pointer"))
        << ::testing::PrintToString(builder.lines);
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, nullptr), 1010);
}

// The names of a folder that start with `prefix`, read by the user running
// the code (another user's child process as well).
std::vector<std::string> namesStartingWith(const std::string &folder, std::string_view prefix)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir))
            if (std::string_view(entry->d_name).starts_with(prefix))
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// Another user of the machine against the build's temporary folder: the
// TempFilesFolder is one they may rename things in (every user may write it,
// a group folder shared with them, a sticky folder of theirs, a name they
// made first). As the build starts writing there they rename its folder away
// and put a folder of their own at its name; once the images are converted
// they put their picture in place of the build's. Such a folder is not used:
// a line names it and why, the build runs in the system's temporary folder,
// where they reach nothing, and each file it makes is the author's alone.
TEST_F(WholeBuild, ATemporaryFolderOthersCouldRenameInIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const uid_t other = pm::test::kAnotherUser;
    const struct passwd *user = ::getpwuid(other);
    const struct group *group = ::getgrgid(other);
    const std::string nobody = user != nullptr ? user->pw_name : "uid " + std::to_string(other);
    const std::string nogroup = group != nullptr ? group->gr_name : "gid " + std::to_string(other);
    struct Row
    {
        const char *why;
        mode_t mode;
        uid_t owner;
        gid_t group;
        std::string reason;
    };
    const Row rows[] = {
        {"every user may write it", 0777, 0, 0,
         " is writable by every user, without the sticky bit"},
        {"a group folder shared with another user", 02770, 0, other,
         " is writable by its group (" + nogroup + "), without the sticky bit"},
        {"a sticky folder of another user", 01777, other, other,
         " belongs to another user (" + nobody + ")"},
        {"a name another user made first", 0777, other, other,
         " belongs to another user (" + nobody + ")"},
    };
    const std::string theirPicture = "their picture";
    const std::string system = pm::systemTempFolder();
    int number = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string project = fixture.file("project" + std::to_string(++number));
        restartWithProjectIn(project);
        std::filesystem::create_directories(project + "/img");
        writeBytes(project + "/img/back.bmp",
                   pm::test::encodedPicture(pm::test::gradientPicture(20, 10), ::ImageTypeBmp));
        CMainWindowSettings &window = doc->m_Content.m_ProjectData.m_MainWindowSettings;
        window.m_ShowBackGroundWindow = 1;
        window.m_WindowAppearance = 2;
        window.m_ImageFile = "#PROJECTFILEDIR#\\img\\back.bmp";
        const std::string shared = fixture.file("shared" + std::to_string(number));
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(::chmod(shared.c_str(), row.mode), 0);
        doc->Workspace().m_Preferences.m_TempFilesFolder = shared;

        SetupBuilder building;
        prepareBuild(building);
        std::string used;
        bool renamed = false;
        bool replaced = false;
        std::vector<std::string> notPrivate;
        std::string why;
        building.onLine = [&](const std::string &line) {
            constexpr std::string_view folderLine = "> Using temporary build folder: ";
            if (line.starts_with(folderLine)) {
                used = line.substr(folderLine.size());
                renamed = pm::test::asAnotherUser(
                    shared,
                    [] {
                        return ::rename("_bw_pm_build_0", "stolen") == 0 &&
                               ::mkdir("_bw_pm_build_0", 0777) == 0 &&
                               ::chmod("_bw_pm_build_0", 0777) == 0;
                    },
                    why);
            } else if (line == "> Configuration file") {
                for (const auto &entry : std::filesystem::directory_iterator(used)) {
                    struct stat info{};
                    if (::lstat(entry.path().c_str(), &info) != 0 ||
                        !S_ISREG(info.st_mode) || (info.st_mode & 07777) != 0600)
                        notPrivate.push_back(entry.path().filename().string());
                }
            } else if (line == "> Images") {
                replaced = pm::test::asAnotherUser(
                    shared,
                    [&theirPicture] {
                        bool any = false;
                        for (const std::string &name :
                             namesStartingWith("_bw_pm_build_0", "BWIMG")) {
                            const std::string path = "_bw_pm_build_0/" + name;
                            writeBytes("_bw_pm_build_0/theirs", theirPicture);
                            any = ::rename("_bw_pm_build_0/theirs", path.c_str()) == 0 || any;
                        }
                        return any;
                    },
                    why);
            }
        };
        EXPECT_EQ(building.Build(&settings), 0) << ::testing::PrintToString(building.messages());
        EXPECT_TRUE(building.logged("> Temporary folder not used: " + shared +
                                    ": other users could rename it or what it holds (" + shared +
                                    row.reason + "). Using " + system + " instead."))
            << ::testing::PrintToString(building.lines);
        EXPECT_TRUE(used.starts_with(system + "/_bw_pm_build_")) << used;
        EXPECT_FALSE(renamed) << "the build's folder was renamed away";
        EXPECT_FALSE(replaced) << "their picture was put in the build's folder";
        EXPECT_TRUE(notPrivate.empty()) << ::testing::PrintToString(notPrivate);
        EXPECT_TRUE(filesIn(shared).empty()) << ::testing::PrintToString(filesIn(shared));
        const auto setup = pm::test::readSetup(project + "/Output/setup.exe");
        ASSERT_TRUE(setup.ok) << setup.error;
        bool image = false;
        for (const auto &header : setup.headerFiles) {
            EXPECT_NE(header.data, theirPicture) << header.name;
            image = image || (header.name == "BWIMG1.BMP" && header.data.size() > 20 * 10 * 3);
        }
        EXPECT_TRUE(image) << "the converted background image";
    }
}

// Signing into an output folder that another user may write, where they put
// a link to a file of the author's at the setup's temporary name while it is
// written: the setup's size goes into the setup the build wrote, never
// through their link, and the tool is never given it; the build fails
// naming it. Without them the setup is signed, in place or by a tool that
// writes a new file of the author's in its place.
TEST_F(WholeBuild, SigningNeverWritesThroughALinkAtTheSetupsName)
{
    struct Row
    {
        const char *why;
        const char *signing; // the tool's last words, on the file "$f"
        bool planted;
    };
    const Row rows[] = {
        {"signed in place", "printf SIGNED >> \"$f\"\n", false},
        {"signed into a new file", "cp \"$f\" \"$f.new\" && printf SIGNED >> \"$f.new\" && "
                                   "mv \"$f.new\" \"$f\"\n",
         false},
        {"a link planted at the setup's name", "printf SIGNED >> \"$f\"\n", true},
    };
    const std::string victim = fixture.file("home/victim.bin");
    const std::string victimBytes(100000, 'v');
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        if (row.planted && ::geteuid() != 0) {
            std::printf("skipped %s: acting as another user needs root\n", row.why);
            continue;
        }
        SetUp();
        std::filesystem::create_directories(fixture.file("home"));
        writeBytes(victim, victimBytes);
        const std::string tool = fixture.file("sign.sh");
        writeBytes(tool, std::string("#!/bin/sh\nfor f; do :; done\n") + row.signing);
        ::chmod(tool.c_str(), 0755);
        writeBytes(fixture.file("test.cer"), "certificate");
        config->m_CodeSignSetups = 1;
        config->m_CodeSigningTool = 0;
        config->m_CodeSignLocation = tool;
        config->m_CodeSignCertificateFile = fixture.file("test.cer");
        const std::string output = fixture.file("public");
        std::filesystem::remove_all(output);
        ASSERT_EQ(::mkdir(output.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(output.c_str(), 0777), 0);
        config->m_OutputFolder = output;

        SetupBuilder building;
        prepareBuild(building);
        std::string part;
        bool linked = false;
        std::string why;
        building.onLine = [&](const std::string &line) {
            if (!row.planted || line != "> Adding file: " + readme)
                return;
            const std::vector<std::string> parts = namesStartingWith(output, "setup.exe.");
            if (parts.size() != 1)
                return;
            part = output + "/" + parts.front();
            linked = pm::test::asAnotherUser(
                output,
                [&] {
                    return ::rename(parts.front().c_str(), "taken.exe") == 0 &&
                           ::symlink(victim.c_str(), parts.front().c_str()) == 0;
                },
                why);
        };
        const int result = building.Build(&settings);
        EXPECT_TRUE(readBytes(victim) == victimBytes) << "the author's file was written";
        if (!row.planted) {
            EXPECT_EQ(result, 0) << ::testing::PrintToString(building.messages());
            const std::string setupBytes = readBytes(output + "/setup.exe");
            ASSERT_GT(setupBytes.size(), 6u);
            EXPECT_EQ(setupBytes.substr(setupBytes.size() - 6), "SIGNED");
            // The setup as it was signed carries its own size.
            writeBytes(fixture.file("unsigned.exe"), setupBytes.substr(0, setupBytes.size() - 6));
            const auto setup = pm::test::readSetup(fixture.file("unsigned.exe"));
            ASSERT_TRUE(setup.ok) << setup.error;
            EXPECT_EQ(setup.setupSizeField, setupBytes.size() - 6);
            EXPECT_EQ(filesIn(output), std::vector<std::string>{"setup.exe"});
            continue;
        }
        ASSERT_TRUE(linked) << why;
        EXPECT_EQ(result, 4303);
        EXPECT_TRUE(building.logged("Error 4303: Code sign output file does not exist: " + part +
                                    " (a link is at its name)\r\n"))
            << ::testing::PrintToString(building.messages());
        EXPECT_EQ(building.lines.back(), "Build failed - 1 Error(s), 0 Warning(s)");
        EXPECT_FALSE(exists(output + "/setup.exe"));
        // The setup the build wrote, where they moved it, carries its own size.
        const auto setup = pm::test::readSetup(output + "/taken.exe");
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_EQ(setup.setupSizeField, readBytes(output + "/taken.exe").size());
    }
}

// The signing tool reads and writes only in the build's own temporary
// folder, whatever it does with the names it is given: a tool that plants a
// link at a name it uses, or swaps the file it signs, as another user
// (nobody) would in an output folder every user may write, cannot reach the
// author's files from there. What it gives back is looked at before it
// becomes the setup: an empty or short file is 4304 and the earlier setup
// stays. A tool that works leaves the setup it was given, signed, in place.
TEST_F(WholeBuild, TheSigningToolWorksOnlyOnACopyInTheBuildsOwnFolder)
{
    struct Row
    {
        const char *why;
        bool osslsigncode; // else a tool that signs in place (SignTool)
        const char *action; // on the setup "$in" (and "$out" for osslsigncode)
        bool asAnotherUser;
        int result;
        const char *told; // after "- 0 (0) (" for 4304
    };
    const Row rows[] = {
        {"writes through a link it plants at its -out name", true,
         "( cd \"$(dirname \"$out\")\" && other ln -s \"$victim\" \"$(basename \"$out\")\" ) && "
         ": > \"$marks/planted\"\n"
         "cat \"$in\" > \"$out\"; printf SIGNED >> \"$out\"\n",
         true, 0, ""},
        {"signs in place while the setup's name is swapped", false,
         "( cd \"$(dirname \"$in\")\" && other sh -c 'mv \"$1\" \"$1.taken\" && ln -s \"$2\" \"$1\"' "
         "sh \"$(basename \"$in\")\" \"$victim\" ) && : > \"$marks/planted\"\n"
         "printf SIGNED >> \"$in\"\n",
         true, 0, ""},
        {"reads the author's secret through a link swapped in at its -in name", true,
         "( cd \"$(dirname \"$in\")\" && other sh -c 'mv \"$1\" \"$1.taken\" && ln -s \"$2\" \"$1\"' "
         "sh \"$(basename \"$in\")\" \"$secret\" ) && : > \"$marks/planted\"\n"
         "cat \"$in\" > \"$out\"; printf SIGNED >> \"$out\"\n",
         true, 0, ""},
        {"ends well leaving an empty -out", true, ": > \"$out\"\n", false, 4304,
         "the signed file is empty: "},
        {"ends well leaving a short -out", true, "head -c 100 \"$in\" > \"$out\"\n", false, 4304,
         "the signed file holds 100 bytes, fewer than the "},
        {"signs into -out", true, "cat \"$in\" > \"$out\"; printf SIGNED >> \"$out\"\n", false, 0,
         ""},
        {"signs in place", false, "printf SIGNED >> \"$in\"\n", false, 0, ""},
    };
    const std::string victim = fixture.file("home/victim.bin");
    const std::string secret = fixture.file("home/secret.txt");
    const std::string victimBytes(100000, 'v');
    const std::string secretBytes = "the author's secret";
    const bool canBeAnother = ::geteuid() == 0 && pm::test::haveProgram("setpriv");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        if (row.asAnotherUser && !canBeAnother) {
            std::printf("skipped %s: acting as another user needs root and setpriv\n", row.why);
            continue;
        }
        SetUp();
        std::filesystem::create_directories(fixture.file("home"));
        writeBytes(victim, victimBytes);
        writeBytes(secret, secretBytes);
        ::chmod(secret.c_str(), 0600);
        const std::string marks = fixture.file("marks");
        std::filesystem::remove_all(marks);
        std::filesystem::create_directories(marks);
        const std::string tool =
            fixture.file(row.osslsigncode ? "tools/osslsigncode" : "tools/signtool");
        std::filesystem::create_directories(fixture.file("tools"));
        writeBytes(tool, "#!/bin/sh\n"
                         "marks='" + marks + "'\n"
                         "victim='" + victim + "'\n"
                         "secret='" + secret + "'\n"
                         "other() { setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\" "
                         "2>/dev/null; }\n"
                         "prev=; in=; out=; last=\n"
                         "for a; do\n"
                         "  [ \"$prev\" = -in ] && in=$a\n"
                         "  [ \"$prev\" = -out ] && out=$a\n"
                         "  prev=$a; last=$a\n"
                         "done\n"
                         "[ -n \"$in\" ] || in=$last\n"
                         "case \"$in\" in\n"
                         "*/setup.exe|*/setup.exe.*.part)\n"
                         "  cp \"$in\" \"$marks/unsigned\"\n" +
                             row.action +
                             "  ;;\n"
                             "*)\n"
                             "  [ -n \"$out\" ] && cat \"$in\" > \"$out\"\n"
                             "  printf SIGNED >> \"${out:-$in}\"\n"
                             "  ;;\n"
                             "esac\n"
                             "exit 0\n");
        ::chmod(tool.c_str(), 0755);
        writeBytes(fixture.file("test.pem"), "certificate");
        writeBytes(fixture.file("key.pem"), "key");
        config->m_CodeSignSetups = 1;
        config->m_CodeSigningTool = 0;
        config->m_CodeSignLocation = tool;
        config->m_CodeSignCertificateFile = fixture.file("test.pem");
        config->m_CodeSignPVKFile = fixture.file("key.pem");
        const std::string output = fixture.file("public");
        std::filesystem::remove_all(output);
        ASSERT_EQ(::mkdir(output.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(output.c_str(), 0777), 0);
        writeBytes(output + "/setup.exe", "the earlier setup");
        config->m_OutputFolder = output;

        SetupBuilder building;
        prepareBuild(building);
        const int result = building.Build(&settings);
        EXPECT_EQ(result, row.result) << ::testing::PrintToString(building.messages());
        EXPECT_TRUE(readBytes(victim) == victimBytes) << "the author's file was written";
        EXPECT_EQ(readBytes(secret), secretBytes);
        EXPECT_FALSE(exists(marks + "/planted")) << "another user put a link where the tool works";
        EXPECT_EQ(filesIn(output), std::vector<std::string>{"setup.exe"});
        const std::string setupBytes = readBytes(output + "/setup.exe");
        if (row.result != 0) {
            EXPECT_EQ(setupBytes, "the earlier setup");
            const std::string start =
                "Error 4304: Execute program error executing code signing tool - 0 (0) (" +
                std::string(row.told);
            const std::vector<std::string> messages = building.messages();
            if (messages.empty()) {
                ADD_FAILURE() << "no error was told";
                continue;
            }
            EXPECT_EQ(messages.back().substr(0, start.size()), start) << messages.back();
            EXPECT_TRUE(messages.back().ends_with("/sign/setup.exe.signed)\r\n"))
                << messages.back();
            continue;
        }
        // The setup as the build wrote it, signed: it carries its own size.
        const std::string unsignedBytes = readBytes(marks + "/unsigned");
        EXPECT_TRUE(setupBytes == unsignedBytes + "SIGNED") << "the setup is the one signed";
        const auto setup = pm::test::readSetup(marks + "/unsigned");
        ASSERT_TRUE(setup.ok) << setup.error;
        EXPECT_EQ(setup.setupSizeField, unsignedBytes.size());
        EXPECT_TRUE(setup.engine.ends_with("SIGNED")) << "the engine is signed too";
    }
}

} // namespace
