/*
 * Checks how pictures become the image files of a setup, first one at a time through the
 * converter, then through the whole build step. Pictures writes the sources into a temporary
 * folder, and the converter tests compare its output with them in size, pixels or bytes. The kind
 * number given with a source decides the crop: kinds 1 to 4 are cut to the screen size, 5 stays
 * whole. For the step, screen() makes screens, SetupImages holds the project they go into, and
 * buildImageFiles collects their images into a list and then converts that list. The screens must
 * therefore be in the project before the step runs.
 */
#include "tests/builder/SingleSteps.h"
#include "tests/support/RecordingBuilder.h"

#include "builder/steps/SetupImageConverter.h"
#include "fixtures/ImageFixtures.h"
#include "foundation/images/ImageFiles.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "platform/HostFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pm::test::RecordingBuilder;
namespace fs = std::filesystem;

// Source pictures of every kind the converter meets, written once per folder.
struct Pictures
{
    // The sizes are chosen around the 497 x 362 screen that the tests convert for, so changing one
    // can move a picture from the cropped to the uncropped case, or back.
    explicit Pictures(const std::string &folder)
        : jpeg(folder + "/photo.jpg"), png(folder + "/logo.png"), grey(folder + "/grey.bmp"),
          wideBanner(folder + "/wide.bmp"), tallBanner(folder + "/tall.bmp"),
          bigJpeg(folder + "/big.jpg"), huge(folder + "/huge.bmp"), broken(folder + "/broken.bmp")
    {
        // 40 x 30 fits the screen, so there is nothing to crop and the JPEG can be copied
        // unchanged.
        pm::test::writeBytes(jpeg, pm::test::encodedPicture(pm::test::gradientPicture(40, 30),
                                                            ::ImageTypeJpeg));
        // Larger than the screen both ways, so a crop has to cut columns as well as rows.
        pm::test::writeBytes(png, pm::test::encodedPicture(pm::test::gradientPicture(900, 700),
                                                           ::ImageTypePng));
        pm::test::writeBytes(grey, pm::test::encodedPicture(pm::test::greyPicture(20, 10),
                                                            ::ImageTypeBmp8));
        // Too wide by 600 - 497 = 103 columns but only 58 rows high, so only the width is cut.
        pm::test::writeBytes(wideBanner, pm::test::encodedPicture(
                                             pm::test::gradientPicture(600, 58), ::ImageTypeBmp));
        // Too tall by 600 - 362 = 238 rows but only 164 columns wide, so only the height is cut.
        pm::test::writeBytes(tallBanner, pm::test::encodedPicture(
                                             pm::test::gradientPicture(164, 600), ::ImageTypeBmp));
        pm::test::writeBytes(bigJpeg, pm::test::encodedPicture(pm::test::gradientPicture(600, 400),
                                                               ::ImageTypeJpeg));
        // Exceeds 497 x 362 in both directions, so that a kind which is not cropped can be told
        // from one that is.
        pm::test::writeBytes(huge, pm::test::encodedPicture(pm::test::gradientPicture(600, 500),
                                                            ::ImageTypeBmp));
        // Starts with the two letters that mark a bitmap, but no valid header follows: the file is
        // found, and fails only when it is loaded.
        pm::test::writeBytes(broken, "BM not really a bitmap");
    }
    // Only paths are kept here. The files live in the folder the caller passes in, so each test
    // declares that folder before its Pictures.
    std::string jpeg, png, grey, wideBanner, tallBanner, bigJpeg, huge, broken;
};

// Loads a picture for comparison. A failed load is recorded with its path and the image is
// returned all the same, because gtest's ASSERT macros cannot be used in a function that returns a
// value.
pm::HeadlessImage loaded(const std::string &path)
{
    pm::HeadlessImage image;
    EXPECT_EQ(image.LoadFile(pm::HostPath::fromNative(path), 22, 0), 0) << path;
    return image;
}

// The part of the source a cropped image must show.
std::vector<std::uint8_t> sourcePart(const std::string &path, const pm::Rect &rect)
{
    // Cropping a freshly loaded source gives the expected pixels without going through the
    // converter. The comparison is exact, so it suits only results saved without loss, such as
    // bitmaps.
    pm::HeadlessImage image = loaded(path);
    EXPECT_EQ(image.Crop(rect), 0);
    return image.Pixels().pixels;
}

// Each row is converted into a folder of its own, so numbering starts at 1 again and the expected
// names do not depend on the order of the rows.
TEST(SetupImageConverter, ConvertsCropsAndNamesImagesForTheSetup)
{
    pm::test::TempDir sources;
    const Pictures pictures(sources.path());
    struct Row
    {
        const char *why;
        std::string source;
        int kind;
        bool converted;
        const char *name;  // file name of the result
        int width, height; // of the result
        // Left, top, right and bottom, the last two exclusive: {103, 0, 600, 58} is 600 - 103 =
        // 497 columns wide and 58 rows high.
        pm::Rect keeps;    // the source part the result shows (empty: the whole)
        bool sameBytes;    // copied byte for byte
    };
    const Row rows[] = {
        {"a 24-bit JPEG within the screen is copied as it is", pictures.jpeg, 3, true,
         "BWIMG1.JPG", 40, 30, {}, true},
        {"a PNG becomes a bitmap, cropped top-left", pictures.png, 3, true, "BWIMG1.BMP", 497,
         362, {0, 0, 497, 362}, false},
        {"an 8-bit bitmap becomes a 24-bit one", pictures.grey, 4, true, "BWIMG1.BMP", 20, 10,
         {}, false},
        {"a top banner keeps its right-most part", pictures.wideBanner, 1, true, "BWIMG1.BMP",
         497, 58, {103, 0, 600, 58}, false},
        {"a side banner keeps its top rows", pictures.tallBanner, 2, true, "BWIMG1.BMP", 164, 362,
         {0, 0, 164, 362}, false},
        {"a cropped JPEG is saved again as JPEG", pictures.bigJpeg, 4, true, "BWIMG1.JPG", 497,
         362, {}, false},
        {"a background image is never cropped", pictures.huge, 5, true, "BWIMG1.BMP", 600, 500,
         {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir out;
        // The folder is given with a trailing backslash here and without one in other tests. Both
        // must lead to the same file path, which the check of the output against out.file() shows.
        pm::SetupImageConverter converter(out.path() + "\\");
        // Starts with a wrong value so that a conversion which leaves the output unset is noticed.
        std::string output = "stale";
        // An ASSERT, since the checks below would read a file that does not exist; a failure here
        // ends the remaining rows as well.
        ASSERT_TRUE(converter.Convert(row.source, output, row.kind, 497, 362))
            << converter.GetLastError();
        EXPECT_EQ(output, out.file(row.name));
        pm::HeadlessImage result = loaded(output);
        EXPECT_EQ(result.Width(), row.width);
        EXPECT_EQ(result.Height(), row.height);
        // Holds for all the rows, so the 8-bit source must have been raised to 24 bits on the way.
        EXPECT_EQ(result.BitsPerPixel(), 24);
        if (row.sameBytes) {
            EXPECT_EQ(pm::test::readBytes(output), pm::test::readBytes(row.source));
        }
        // A right edge of 0 marks a row without a rectangle. The cropped JPEG is such a row: it is
        // compressed again with loss, so its pixels need not equal those of the source.
        if (row.keeps.right != 0) {
            EXPECT_EQ(result.Pixels().pixels, sourcePart(row.source, row.keeps));
        }
    }
}

TEST(SetupImageConverter, FailuresGiveTheirReasonAndLeaveNoFile)
{
    pm::test::TempDir sources;
    const Pictures pictures(sources.path());
    // The second and third rows differ in what is at the path, nothing or a folder, and must give
    // the same reason: a folder does not count as a file.
    const struct
    {
        std::string source;
        std::string text;
    } rows[] = {
        {"", "Source path is empty."},
        {sources.file("missing.png"), "File not found."},
        {sources.path(), "File not found."},
        {pictures.broken, "Failed to load image. Code "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        pm::test::TempDir out;
        pm::SetupImageConverter converter(out.path());
        std::string output = "stale";
        EXPECT_FALSE(converter.Convert(row.source, output, 1, 497, 362));
        // A failure must clear the output, so a caller cannot go on with the path of an earlier
        // conversion.
        EXPECT_EQ(output, "");
        // Only the beginning is compared, because the text for the broken bitmap goes on with a
        // code that the row leaves open.
        EXPECT_EQ(converter.GetLastError().substr(0, row.text.size()), row.text);
        EXPECT_TRUE(fs::is_empty(out.path()));
    }
}

// Screens of no width or height leave nothing of an image to crop to: the
// reason names that size, as the theme holds it. An image that is never
// cropped still converts.
TEST(SetupImageConverter, ScreensOfNoSizeNameTheSizeTheImageWasCroppedTo)
{
    pm::test::TempDir sources;
    const Pictures pictures(sources.path());
    const struct
    {
        int kind, width, height;
        const char *text; // empty: converted
    } rows[] = {
        {1, 497, 0, "Cannot crop the image to the screens' size of 497 x 0 pixels: a screen "
                    "must be at least 1 pixel wide and high."},
        {2, 0, 362, "Cannot crop the image to the screens' size of 0 x 362 pixels: a screen "
                    "must be at least 1 pixel wide and high."},
        {3, 0, 0, "Cannot crop the image to the screens' size of 0 x 0 pixels: a screen must "
                  "be at least 1 pixel wide and high."},
        {4, 497, 0, "Cannot crop the image to the screens' size of 497 x 0 pixels: a screen "
                    "must be at least 1 pixel wide and high."},
        {5, 0, 0, ""},
        // A size below 0 is named as the theme holds it.
        {1, 497, -5, "Cannot crop the image to the screens' size of 497 x -5 pixels: a screen "
                     "must be at least 1 pixel wide and high."},
        {2, -5, 362, "Cannot crop the image to the screens' size of -5 x 362 pixels: a screen "
                     "must be at least 1 pixel wide and high."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kind);
        pm::test::TempDir out;
        pm::SetupImageConverter converter(out.path());
        std::string output;
        // An empty text in the row stands for success, so this compares the result with "no reason
        // expected". With success the last error must be empty too.
        EXPECT_EQ(converter.Convert(pictures.wideBanner, output, row.kind, row.width, row.height),
                  *row.text == 0);
        EXPECT_EQ(converter.GetLastError(), row.text);
        EXPECT_EQ(fs::is_empty(out.path()), *row.text != 0);
    }
}

// A converted image that cannot be written (a full disk under the
// temporary folder) is told by its own name and the system's reason. A file
// size limit makes the write fail as a full disk would, also for root.
TEST(SetupImageConverter, AConvertedImageThatCannotBeWrittenIsNamedWithTheReason)
{
    // The sources have to be written before the limit is set: the wide bitmap alone has 600 * 58 *
    // 3 = 104400 bytes of pixels, which is already over the 100000 allowed below.
    pm::test::TempDir sources;
    const Pictures pictures(sources.path());
    pm::test::TempDir out;
    pm::SetupImageConverter converter(out.path());
    std::string output;
    bool converted = true;
    {
        // Going over the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with EFBIG instead, which is the error the converter has
        // to report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards without special rights.
        rlimit small = old;
        small.rlim_cur = 100000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // About 540 000 bytes of 24-bit pixels.
        converted = converter.Convert(pictures.png, output, 1, 497, 362);
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Put back only after the limit is lifted, so that no write can meet the limit with the
        // default action in force.
        std::signal(SIGXFSZ, previous);
    }
    // Checked after the old limit is back, so that output written by a failing check is not itself
    // held to 100000 bytes.
    EXPECT_FALSE(converted);
    EXPECT_EQ(converter.GetLastError(),
              "Cannot write \"" + out.file("BWIMG1.BMP") + "\": " + pm::errorText(EFBIG));
    // The write fails after the name was chosen and part of the data may be on disk, so the
    // converter has to remove its unfinished file.
    EXPECT_TRUE(fs::is_empty(out.path()));
}

// Names are taken by the first free number for each extension. With BWIMG1 to BWIMG3.BMP occupied,
// the bitmaps get 4 and 5, while the JPEG gets 1, since only BWIMG4.JPG is there.
TEST(SetupImageConverter, NamesAreClaimedWithoutTouchingWhatIsThere)
{
    pm::test::TempDir sources;
    const Pictures pictures(sources.path());
    pm::test::TempDir out;
    // A link in the way, even one to another file, is never written through.
    pm::test::writeBytes(sources.file("victim"), "keep me");
    ASSERT_EQ(::symlink(sources.file("victim").c_str(), out.file("BWIMG1.BMP").c_str()), 0);
    // This link leads nowhere. A test for existence that follows links would call the name free,
    // and opening it for writing would create the file "nowhere"; the check further down shows
    // that this does not happen.
    ASSERT_EQ(::symlink(sources.file("nowhere").c_str(), out.file("BWIMG2.BMP").c_str()), 0);
    // A folder occupies the name as well, although it can never be opened as a file.
    fs::create_directory(out.file("BWIMG3.BMP"));
    pm::test::writeBytes(out.file("BWIMG4.JPG"), "other");
    pm::SetupImageConverter converter(out.path());
    std::string first, second, jpeg;
    ASSERT_TRUE(converter.Convert(pictures.grey, first, 3, 497, 362));
    ASSERT_TRUE(converter.Convert(pictures.grey, second, 3, 497, 362));
    ASSERT_TRUE(converter.Convert(pictures.jpeg, jpeg, 3, 497, 362));
    EXPECT_EQ(first, out.file("BWIMG4.BMP"));
    EXPECT_EQ(second, out.file("BWIMG5.BMP"));
    EXPECT_EQ(jpeg, out.file("BWIMG1.JPG"));
    EXPECT_EQ(pm::test::readBytes(sources.file("victim")), "keep me");
    EXPECT_FALSE(fs::exists(sources.file("nowhere")));

    // No output folder: the files go to the user's own folder of the
    // system's temporary folder, which every user shares; a link planted at
    // its name is neither followed nor removed.
    pm::test::TempDir shared;
    // Set before the conversion, because the temporary folder is looked up through TMPDIR; the
    // fallback thus lands in a folder the test can inspect.
    const pm::test::ScopedEnv tmp("TMPDIR", shared.path());
    pm::SetupImageConverter homeless(out.file("no such folder"));
    std::string fallback;
    ASSERT_TRUE(homeless.Convert(pictures.grey, fallback, 3, 497, 362));
    EXPECT_EQ(fallback, shared.file("pmr_converted_images/BWIMG1.BMP"));
    struct stat info {};
    // lstat looks at the entry itself and not at what a link leads to. The mask drops the file
    // type and leaves the permission bits, which must give access to the owner alone.
    ASSERT_EQ(::lstat(shared.file("pmr_converted_images").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // Frees the name for the link planted next. The same converter is used again, so it must find
    // its folder anew for this conversion and not rely on the one it made before.
    fs::remove_all(shared.file("pmr_converted_images"));

    ASSERT_EQ(::symlink(sources.path().c_str(), shared.file("pmr_converted_images").c_str()), 0);
    ASSERT_TRUE(homeless.Convert(pictures.grey, fallback, 3, 497, 362));
    // The file must be in another folder directly below the temporary one: same grandparent,
    // different parent.
    EXPECT_EQ(fs::path(fallback).parent_path().parent_path(), shared.path());
    EXPECT_NE(fs::path(fallback).parent_path(), shared.file("pmr_converted_images"));
    // The link leads to the sources folder, so a converter that followed it would have left its
    // file here.
    EXPECT_FALSE(fs::exists(sources.file("BWIMG1.BMP")));
    EXPECT_TRUE(fs::is_symlink(shared.file("pmr_converted_images")));
}

// Makes a screen with its three image paths. The banner value picks which banner is shown: 0 none,
// 1 the side image, 2 the top image. The body image is collected as kind 3, or as kind 4 when fill
// is 1.
std::unique_ptr<CPMRScreenBase> screen(const char *name, int banner, std::string top,
                                       std::string side, std::string body, int fill = 0)
{
    auto s = std::make_unique<CPMRScreenCustom>();
    s->m_Name = name;
    s->SetBannerStyle(banner);
    // This is a copy, so the changed paths reach the screen only through SetStyle below.
    CStyleData style = s->GetStyle();
    style.m_TBIMG = std::move(top);
    style.m_SBIMG = std::move(side);
    style.m_BDIMG = std::move(body);
    style.m_BDFILL = fill;
    s->SetStyle(style);
    return s;
}

// A builder with its build copy's screen lists, background windows and image
// list at hand.
struct SetupImages
{
    using Stage = pm::ScreenPhase;
    CPMRScreenList &list(Stage stage) { return builder.Context().project.Screens(stage); }
    // (file name of the source, kind, file name of the converted file)
    std::vector<std::string> listed() const
    {
        std::vector<std::string> result;
        for (const auto &image : images.m_images)
            result.push_back(fs::path(image->m_source).filename().string() + " " +
                             std::to_string(image->m_kind) + " " +
                             fs::path(image->m_target).filename().string());
        return result;
    }
    // Must stay the first data member. Members are initialised in the order they are declared, and
    // the references below are bound to parts of this builder. A copy of the struct would still
    // refer to the builder of the original.
    RecordingBuilder builder;
    CMainWindowSettings &window = builder.Context().project.m_ProjectData.m_MainWindowSettings;
    CUninstallData &uninstall = builder.Context().project.m_UninstallData;
    CDuringInstallingScreenData &during = builder.Context().project.m_DuringInstScreenData;
    CImageInfoList &images = builder.Context().outputs.images;
};

TEST(SetupImages, ScreensAndWindowsGiveTheSetupItsConvertedImages)
{
    pm::test::TempDir sources;
    const Pictures p(sources.path());
    const std::string missing = sources.file("missing.bmp");
    using Stage = SetupImages::Stage;
    struct Row
    {
        const char *why;
        // A function and not a ready project, because the screens are held by unique_ptr and can
        // be moved into a list only once; it fills the fresh SetupImages made for its row.
        std::function<void(SetupImages &)> arrange;
        int result;
        // Complete and in order: one message too many fails the row just as a missing one does.
        std::vector<std::string> messages;
        std::vector<std::string> images;
    };
    const Row rows[] = {
        {"one file per kind; the same file twice as banner is one image",
         [&](SetupImages &s) {
             s.list(Stage::BeforeInstalling).push_back(
                 screen("Welcome", 2, p.wideBanner, "", p.wideBanner));
             // The same source with the same kind as on "Welcome", so it adds no entry. The body
             // of "Welcome" is the same file too, but as kind 3 it gets an entry and a converted
             // file of its own.
             s.list(Stage::AfterInstalling).push_back(screen("Done", 2, p.wideBanner, "", ""));
             s.list(Stage::AfterInstalling).push_back(screen("Side", 1, "", p.tallBanner, p.jpeg, 1));
         },
         0,
         {},
         {"wide.bmp 1 BWIMG1.BMP", "wide.bmp 3 BWIMG2.BMP", "tall.bmp 2 BWIMG3.BMP",
          "photo.jpg 4 BWIMG1.JPG"}},
        {"a missing image is an error where the banner style shows it",
         [&](SetupImages &s) {
             // The missing banner is reported while collecting but stays in the list, so
             // converting reports it a second time with 2057. The missing body of "Body" is
             // reported once and not listed, and "Plain" gives no message, as its style shows no
             // banner. None of this changes the result from 0.
             s.list(Stage::BeforeInstalling).push_back(screen("Top", 2, missing, "", ""));
             s.list(Stage::BeforeInstalling).push_back(screen("Plain", 0, missing, "", ""));
             s.list(Stage::AfterInstalling).push_back(screen("Body", 0, "", "", missing));
         },
         0,
         {"Error 2053: Image file not found (screen: Top): " + missing,
          "Error 2053: Image file not found (screen: Body): " + missing,
          "Error 2057: Error saving converted image: " + missing + " :: File not found."},
         {"missing.bmp 1 "}},
        {"a banner style without its image is a warning",
         [&](SetupImages &s) {
             // The missing body of this screen passes collecting without a message and comes to
             // light only in the conversion, hence the 2057 after both warnings.
             s.list(Stage::BeforeInstalling).push_back(screen("Top", 2, "", "", missing));
             s.list(Stage::BeforeInstalling).push_back(screen("Side", 1, "", "", ""));
         },
         0,
         {"Warning 7000: Screen \"Top\" uses top banner style but no image file specified",
          "Warning 7001: Screen \"Side\" uses side banner style but no image file specified",
          "Error 2057: Error saving converted image: " + missing + " :: File not found."},
         {"missing.bmp 3 "}},
        {"screens not shown give no images",
         [&](SetupImages &s) {
             // Hiding the progress takes out the screens shown while installing; switching off the
             // uninstall takes out those before and after uninstalling.
             s.during.m_ShowProgress = 0;
             s.uninstall.m_CreateUninstall = 0;
             s.list(Stage::WhileInstalling).push_back(screen("A", 2, p.wideBanner, "", ""));
             s.list(Stage::BeforeUninstalling).push_back(screen("B", 2, p.wideBanner, "", ""));
             s.list(Stage::AfterUninstalling).push_back(screen("C", 2, p.wideBanner, "", ""));
         },
         0,
         {},
         {}},
        {"uninstall screens and slide shows are collected when shown",
         [&](SetupImages &s) {
             s.uninstall.m_DuringInstScreenData.m_ShowProgress = 0;
             s.list(Stage::WhileUninstalling).push_back(screen("A", 0, "", "", p.png));
             // Listed last although its screen is shown first: the uninstall stages are collected
             // from the last to the first. Its name is BWIMG2.BMP because the slide show already
             // took BWIMG1.BMP.
             s.list(Stage::BeforeUninstalling).push_back(screen("B", 0, "", "", p.grey));
             auto show = std::make_unique<CPMRCtrlSlideShow>();
             // Slides are collected as kind 5, thus uncropped. The missing slide gives no message,
             // and neither it nor grey.bmp after it is listed with kind 5; the grey.bmp in the
             // expected list comes from the body of screen "B".
             show->m_ImageFiles = {p.huge, p.jpeg, missing, p.grey};
             auto shown = screen("C", 0, "", "", "");
             shown->GetControlList().push_back(std::move(show));
             s.list(Stage::AfterUninstalling).push_back(std::move(shown));
         },
         0,
         {},
         {"huge.bmp 5 BWIMG1.BMP", "photo.jpg 5 BWIMG1.JPG", "grey.bmp 3 BWIMG2.BMP"}},
        {"missing background images end the step before converting",
         [&](SetupImages &s) {
             // Both backgrounds are looked at before the step gives up, so one build reports both.
             // The banner collected earlier stays in the list, but without a converted name, as
             // converting never began.
             s.window.m_ShowBackGroundWindow = 1;
             s.window.m_WindowAppearance = 2;
             s.window.m_ImageFile = missing;
             s.uninstall.m_MainWindowSettings.m_ShowBackGroundWindow = 1;
             s.uninstall.m_MainWindowSettings.m_WindowAppearance = 2;
             s.list(Stage::BeforeInstalling).push_back(screen("Top", 2, p.wideBanner, "", ""));
         },
         2054,
         {"Error 2054: Background image was not found: " + missing,
          "Error 2054: Uninstall Background image was not found: "},
         {"wide.bmp 1 "}},
        {"a background image is collected uncropped",
         [&](SetupImages &s) {
             s.window.m_ShowBackGroundWindow = 1;
             s.window.m_WindowAppearance = 2;
             s.window.m_ImageFile = p.huge;
         },
         0,
         {},
         {"huge.bmp 5 BWIMG1.BMP"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir temp;
        // Files of an earlier build go; other files stay.
        pm::test::writeBytes(temp.file("BWIMG7.jpg"), "old");
        pm::test::writeBytes(temp.file("bwimg1.BMP"), "old");
        pm::test::writeBytes(temp.file("logo.bmp"), "mine");
        SetupImages setup;
        row.arrange(setup);
        RecordingBuilder &builder = setup.builder;
        EXPECT_EQ(pm::test::buildImageFiles(builder, temp.path()), row.result);
        EXPECT_EQ(builder.messages(), row.messages);
        EXPECT_EQ(setup.listed(), row.images);
        // Expected of the row that ends with 2054 too, since old files are deleted before
        // collecting starts.
        EXPECT_FALSE(fs::exists(temp.file("BWIMG7.jpg")));
        EXPECT_TRUE(fs::exists(temp.file("logo.bmp")));
        // An image that fails to convert leaves the result at 0, so the label must be there in the
        // rows with error 2057 and be absent only where collecting ended the step.
        const bool converting = std::find(builder.lines.begin(), builder.lines.end(),
                                          "> Converting images...") != builder.lines.end();
        EXPECT_EQ(converting, row.result == 0);
    }
}

TEST(SetupImages, LabelsAndTheCancelEndTheStep)
{
    pm::test::TempDir sources;
    const Pictures p(sources.path());
    pm::test::TempDir temp;
    SetupImages setup;
    using Stage = SetupImages::Stage;
    setup.list(Stage::BeforeInstalling).push_back(screen("A", 2, p.wideBanner, "", ""));
    RecordingBuilder &builder = setup.builder;
    ASSERT_EQ(pm::test::buildImageFiles(builder, temp.path()), 0);
    // All lines the builder wrote, in order. The label of a stage appears even when it has no
    // screens, and the uninstall stages run backwards.
    const std::vector<std::string> expected = {
        "Building graphic image files into setup...",
        "> Deleting temporary image files from previous builds...",
        "> Collecting images from Before Installing Screens",
        "> Collecting images from During Installiation Screens",
        "> Collecting images from After Installing Screens",
        "> Collecting images from After Uninstalling Screens",
        "> Collecting images from During Uninstalliation Screens",
        "> Collecting images from Before Uninstalling Screens",
        "> Collecting other images",
        "> Converting images...",
        ">> Image: " + p.wideBanner,
    };
    EXPECT_EQ(builder.lines, expected);

    int width = 0, height = 0;
    // A null pointer in place of something to collect from gives the code 1010.
    EXPECT_EQ(pm::CollectImages(builder.Context(), builder, nullptr, "None", width, height), 1010);
    // Cancels at three different moments of the step. Each must end with 1000 and a single
    // message, so the cancel may not be reported again on the way out.
    for (int pumps : {0, 1, 2}) {
        SCOPED_TRACE(pumps);
        SetupImages again;
        again.list(Stage::BeforeInstalling).push_back(screen("A", 2, p.wideBanner, "", ""));
        RecordingBuilder &stopped = again.builder;
        stopped.cancelAfterPumps = pumps;
        EXPECT_EQ(pm::test::buildImageFiles(stopped, temp.path()), 1000);
        EXPECT_EQ(stopped.messages(),
                  (std::vector<std::string>{"Error 1000: Build cancelled by user"}));
    }
}

// A source too large to be an image is refused with its size before a byte
// of it is held; a large one is read in blocks between which a stop is looked
// at, and a stop there ends the step without an error of the image's own and
// without a converted file.
TEST(SetupImages, AHugeSourceIsRefusedAndALongReadLooksAtTheStop)
{
    pm::test::TempDir sources;
    const std::string huge = sources.file("huge.bmp");
    std::string why;
    // A sparse file has the full size without taking up the disk space for it. Where the file
    // system cannot make one, the skip leaves the whole test, including the parts below that do
    // not need this file.
    if (!pm::test::makeSparseFile(huge, pm::test::kHugeFileSize, why))
        GTEST_SKIP() << why;
    {
        pm::test::TempDir temp;
        SetupImages setup;
        setup.window.m_ShowBackGroundWindow = 1;
        setup.window.m_WindowAppearance = 2;
        setup.window.m_ImageFile = huge;
        // The refusal is an error of this one image, so the step itself still ends with 0.
        EXPECT_EQ(pm::test::buildImageFiles(setup.builder, temp.path()), 0);
        EXPECT_EQ(setup.builder.messages(),
                  (std::vector<std::string>{
                      "Error 2057: Error saving converted image: " + huge +
                      " :: File too large: 16492674416640 bytes, more than an image file may "
                      "hold (536870912 bytes)"}));
        EXPECT_TRUE(fs::is_empty(temp.path()));
    }

    // Over 4 MiB: more than one block.
    const std::string large = sources.file("large.bmp");
    // 1400 * 1100 * 3 = 4620000 bytes of pixels, against 4194304 in 4 MiB.
    pm::test::writeBytes(large, pm::test::encodedPicture(pm::test::gradientPicture(1400, 1100),
                                                         ::ImageTypeBmp));
    ASSERT_GT(fs::file_size(large), 4u << 20);
    pm::test::TempDir out;
    pm::SetupImageConverter converter(out.path());
    int asked = 0;
    // Answers yes at the second ask only. The count staying at 2 shows that the converter
    // remembers the stop and does not ask again on its way out.
    converter.SetStopCheck([&asked] { return ++asked == 2; });
    std::string output = "stale";
    EXPECT_FALSE(converter.Convert(large, output, 5, 497, 362));
    EXPECT_TRUE(converter.Stopped());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::is_empty(out.path()));

    // Once the file is read whole (two blocks and its end: three asks), the
    // stop is looked at between the rows of its decoding as well.
    asked = 0;
    // The first three asks belong to the reading, so the sixth falls into the decoding. Reaching
    // it also shows that the stop of the previous conversion does not carry over into this one.
    converter.SetStopCheck([&asked] { return ++asked == 6; });
    EXPECT_FALSE(converter.Convert(large, output, 5, 497, 362));
    EXPECT_TRUE(converter.Stopped());
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(converter.GetLastError(), pm::errorText(ECANCELED));
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::is_empty(out.path()));

    // The stop comes while the image is read.
    struct StoppedWhileReading : RecordingBuilder
    {
        void WriteLine(std::string_view line) override
        {
            RecordingBuilder::WriteLine(line);
            // Keeps the flag once it is set, since later lines that do not match would otherwise
            // clear it.
            cancelled = cancelled || line.starts_with(">> Image: ");
        }
    };
    pm::test::TempDir temp;
    StoppedWhileReading stopped;
    stopped.Context().project.Screens(SetupImages::Stage::BeforeInstalling)
        .push_back(screen("A", 0, "", "", large));
    EXPECT_EQ(pm::test::buildImageFiles(stopped, temp.path()), 1000);
    // Only the cancel is reported. The stopped image must not add an error 2057 of its own.
    EXPECT_EQ(stopped.messages(),
              (std::vector<std::string>{"Error 1000: Build cancelled by user"}));
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

} // namespace
