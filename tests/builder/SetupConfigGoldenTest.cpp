// The setup configuration file of a small project, byte for byte: a licence
// screen with a top banner and a scrolling text loaded from a file, fonts of
// the background window and of three screens, two languages with the default
// listed second, and one stored archive file. The steps that fill the build
// copy run for real; the clock is fixed.
//
// The expected bytes are tests/builder/golden/bwsetup.dat (how it was made:
// tests/builder/golden/README.md). After a deliberate change of the file's
// content, run this program once with PELLMOOR_UPDATE_GOLDEN=1 to write it
// again, and review the difference before committing it.
#include "tests/builder/SingleSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/pipeline/CSetupBuilderBase.h"
#include "fixtures/ImageFixtures.h"
#include "platform/SaveFile.h"
#include "foundation/images/ImageFiles.h"
#include "project/build/CCompressionType.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/HexBytes.h"
#include "tests/support/TestSupport.h"

#include "tests/support/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

// The folder every host path of the golden file starts with.
constexpr const char *GoldenRoot = "/golden";

std::string goldenPath()
{
    return PELLMOOR_TEST_DATA "/golden/bwsetup.dat";
}

std::string windowsForm(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

using GoldenBuilder = pm::test::RecordingBuilder;

void setFonts(CPMRScreenBase &screen, std::array<const char *, 5> faces)
{
    CStyleData style = screen.GetStyle();
    style.m_CstFnts = 1;
    for (int i = 0; i < 5; ++i) {
        CBWFont &font = style.GetFont(i + 1);
        font.m_faceName = faces[i];
        font.m_weight = 400;
        font.m_italic = 0;
        font.m_charSet = 0;
    }
    screen.SetStyle(style);
}

std::unique_ptr<CPMRLanguageFile> table(const char *language,
                                        std::vector<std::pair<std::string, std::string>> messages)
{
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_name = language;
    for (auto &[id, text] : messages)
        file->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
    return file;
}

// Every host path the file holds starts a string with the test's folder (in
// host or Windows form). They are written with the golden root in its place,
// their length bytes adjusted, so the bytes do not depend on the sandbox.
std::string withGoldenRoot(std::string bytes, const std::string &folder)
{
    for (const auto &[from, to] : {std::pair{folder, std::string(GoldenRoot)},
                                   std::pair{windowsForm(folder), windowsForm(GoldenRoot)}}) {
        const int shrink = int(from.size()) - int(to.size());
        for (std::size_t at = bytes.find(from); at != std::string::npos;
             at = bytes.find(from, at + to.size())) {
            const int length = at > 0 ? static_cast<unsigned char>(bytes[at - 1]) : 0;
            if (length == 0xFF || length < int(from.size())) {
                ADD_FAILURE() << "the test folder does not start a short string at " << at;
                return bytes;
            }
            bytes[at - 1] = static_cast<char>(length - shrink);
            bytes.replace(at, from.size(), to);
        }
    }
    return bytes;
}

// A Windows-1252 string as the archive writes one below 255 bytes.
std::string shortString(const std::string &text)
{
    return std::string(1, static_cast<char>(text.size())) + text;
}

TEST(SetupConfigGolden, ASmallProjectGivesTheSameBytesEveryTime)
{
    pm::test::TempDir dir;
    const std::string root = dir.path();
    std::filesystem::create_directories(root + "/fonts");
    std::filesystem::create_directories(root + "/app");
    std::filesystem::create_directories(root + "/temp");
    for (const char *face : {"Face A", "Face B", "Face C", "Face D", "Face E", "Face F"})
        pm::test::writeBytes(root + "/fonts/" + face + ".ttf", pm::test::makeTrueTypeFont({face}));
    pm::test::useFontFolder(root + "/fonts");
    pm::test::writeBytes(root + "/licence.txt", "Terms of use");
    pm::test::writeBytes(root + "/app/readme.txt", "Read me first");
    pm::test::writeBytes(root + "/banner.jpg", pm::test::encodedPicture(
                                                   pm::test::gradientPicture(80, 40),
                                                   ::ImageTypeJpeg));
    pm::test::writeBytes(root + "/english.xml",
                         "<PMR70Messages><Language><Name>English</Name><Default>0</Default>"
                         "<Primary>9</Primary><Secondary></Secondary></Language><Messages>"
                         "<IDS_NEXT>Next</IDS_NEXT></Messages></PMR70Messages>");

    GoldenBuilder builder;
    const pm::FixedClock clock(1700000000);
    builder.SetClock(clock);

    // The licence screen: a top banner and its scrolling text read from a file.
    auto licence = CreateScreenOfType(105, 0);
    ASSERT_NE(licence, nullptr);
    licence->m_Name = "License Agreement";
    licence->SetBannerStyle(2);
    CStyleData style = licence->GetStyle();
    style.m_TBIMG = root + "/banner.jpg";
    style.m_ScreenW = 497;
    style.m_ScreenH = 362;
    licence->SetStyle(style);
    setFonts(*licence, {"Face A", "Face B", "Face C", "Face A", "Face B"});
    licence->GetControlList().clear();
    auto text = std::make_unique<CPMRCtrlScrollingText>();
    text->SetID(400);
    text->m_SpecifyType = 0;
    licence->GetControlList().push_back(std::move(text));
    licence->ClearLanguages();
    licence->AddLanguage(table("English", {{"IDS_CTRL_SCROLLTEXT_FILE", root + "/licence.txt"}}));
    builder.Context().project.m_BeforeScreens.push_back(std::move(licence));
    auto finish = CreateScreenOfType(100, 0);
    ASSERT_NE(finish, nullptr);
    finish->m_Name = "Finished";
    setFonts(*finish, {"Face D", "Face D", "Face D", "Face D", "Face D"});
    builder.Context().project.m_AfterScreens.push_back(std::move(finish));
    auto goodbye = CreateScreenOfType(100, 0);
    ASSERT_NE(goodbye, nullptr);
    goodbye->m_Name = "Goodbye";
    setFonts(*goodbye, {"Face F", "Face F", "Face F", "Face F", "Face F"});
    builder.Context().project.m_UninstallData.m_AfterScreens.push_back(std::move(goodbye));

    CMainWindowSettings &window = builder.Context().project.m_ProjectData.m_MainWindowSettings;
    window.m_ShowBackGroundWindow = 1;
    window.m_Headline = "Welcome";
    window.m_HeadingFont.m_faceName = "Face E";
    window.m_HeadingFont.m_weight = 400;

    auto german = std::make_unique<CPMRLanguageMap>();
    german->m_name = "German";
    auto english = std::make_unique<CPMRLanguageMap>();
    english->m_name = "English";
    english->m_default = 1;
    english->m_msgFile = root + "/english.xml";
    builder.Context().project.m_Languages.push_back(std::move(german));
    builder.Context().project.m_Languages.push_back(std::move(english));

    auto readme = std::make_unique<CSetupFileData>();
    readme->m_FullName = root + "/app/readme.txt";
    readme->m_FileName = "readme.txt";
    readme->m_Source = root + "/app";
    readme->m_Ext = ".txt";
    readme->m_Dest = "%AppFolder%\\Docs";
    readme->m_Size = 13;
    readme->m_Compress = 0;
    builder.Context().project.m_ArchiveFiles.push_back(std::move(readme));

    for (const auto &screen : builder.Context().project.m_BeforeScreens)
        pm::AddScrollingTextPrimerFiles(builder.Context(), builder, screen.get(), 0);
    ASSERT_EQ(pm::CollectFonts(builder.Context(), builder), 0);
    ASSERT_EQ(pm::test::buildImageFiles(builder, root + "/temp"), 0);
    ASSERT_EQ(pm::ProcessLanguageModules(builder.Context(), builder), 0);
    CSetupArchiveWriter writer;
    writer.SetReporter(&builder);
    writer.SetTempFolder(root + "/temp");
    writer.SetFileList(&builder.Context().project.m_ArchiveFiles);
    ASSERT_EQ(writer.CompressFiles(CCompressionType(1, 16, 32, 1)), 0);
    ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, root + "/temp/BWDATA.DAT"), 0);

    // The build copy keeps its host paths; only the file has the Windows form.
    ASSERT_EQ(builder.Context().outputs.images.m_images.size(), 1u);
    EXPECT_EQ(builder.Context().outputs.images.m_images[0]->m_target, root + "/temp/BWIMG1.JPG");
    EXPECT_EQ(builder.Context().project.m_ArchiveFiles[0]->m_FullName, root + "/app/readme.txt");
    ASSERT_EQ(builder.Context().project.m_ProjectData.m_PrimerFiles.size(), 1u);
    EXPECT_EQ(builder.Context().project.m_ProjectData.m_PrimerFiles[0]->m_SourcePath, root + "/licence.txt");

    const std::string bytes =
        withGoldenRoot(pm::test::readBytes(root + "/temp/BWDATA.DAT"), root);
    if (std::getenv("PELLMOOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(goldenPath()), bytes).ok()) << goldenPath();
        GTEST_SKIP() << "wrote " << goldenPath();
    }

    // A few fields read from the bytes without the archive's reader.
    const auto at = [&](const std::string &text) { return bytes.find(text); };
    const auto none = std::string::npos;
    // The paths of files, primer files and images, and a screen's own image
    // names, reach the setup in Windows form only, and none names the sandbox.
    for (const char *hostForm :
         {"/golden/app", "/golden/licence.txt", "/golden/temp", "/golden/banner.jpg"})
        EXPECT_EQ(at(hostForm), none) << hostForm;
    EXPECT_EQ(at(root), none);
    EXPECT_EQ(at(windowsForm(root)), none);
    EXPECT_NE(at(shortString("\\golden\\app\\readme.txt")), none);
    EXPECT_NE(at(shortString("\\golden\\app")), none);
    EXPECT_NE(at(shortString("\\golden\\licence.txt")), none) << "the primer file";
    // The image: its source, and a target ending in the converted file's name;
    // the screen names it as the list does, before and after its body image.
    EXPECT_NE(at(shortString("\\golden\\banner.jpg") + shortString("\\golden\\temp\\BWIMG1.JPG") +
                 pm::test::fromHex("01 00 00 00")),
              none);
    EXPECT_NE(at(shortString("\\golden\\banner.jpg") + shortString("") + shortString("")), none)
        << "the screen's top banner";
    // The licence screen reads its text where the launcher unpacks it.
    EXPECT_NE(at(shortString("%TempLaunchFolder%\\licence.txt")), none);
    // Target paths stay as the author wrote them.
    EXPECT_NE(at(shortString("%AppFolder%\\Docs")), none);
    // Fonts (their last mentions: the screens name them too): the headline's,
    // then the screens' third, first and second font of the installer, then
    // those of the uninstaller.
    std::vector<std::size_t> faces;
    for (const char *face : {"Face E", "Face C", "Face A", "Face B", "Face D", "Face F"})
        faces.push_back(bytes.rfind(shortString(face)));
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_NE(faces[i], none) << i;
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
    // Languages: the default first, then the other with the default's texts.
    // (the last mentions: the licence screen has an English table of its own)
    const std::size_t englishTable = bytes.rfind(shortString("English") + shortString(""));
    const std::size_t germanTable = bytes.rfind(shortString("German") + shortString(""));
    EXPECT_NE(englishTable, none);
    EXPECT_LT(englishTable, germanTable);
    EXPECT_LT(faces.back(), englishTable);
    // Items 14 and 15: the marker and the build time, twice, close the file.
    ASSERT_GE(bytes.size(), 24u);
    const std::string time = pm::test::fromHex("0A 00 00 80 00 F1 53 65 00 00 00 00");
    EXPECT_EQ(pm::test::toHex(bytes.substr(bytes.size() - 24)), pm::test::toHex(time + time));

    const std::string golden = pm::test::readBytes(goldenPath());
    ASSERT_FALSE(golden.empty()) << goldenPath();
    EXPECT_EQ(bytes.size(), golden.size());
    if (bytes != golden) {
        std::size_t first = 0;
        while (first < bytes.size() && first < golden.size() && bytes[first] == golden[first])
            ++first;
        ADD_FAILURE() << "the configuration file differs from " << goldenPath()
                      << " from byte " << first << " on: "
                      << pm::test::toHex(bytes.substr(first, 32)) << " instead of "
                      << pm::test::toHex(golden.substr(first, 32));
    }
}

} // namespace
