// The billboard's slide show and its drawing memory, without a window.

#include "desktop/screens/editor/core/slides/CDIBSMemDC.h"
#include "desktop/screens/editor/core/slides/SlidePlacement.h"
#include "desktop/screens/editor/core/slides/SlideShow.h"

#include "FakeCanvas.h"
#include "support/TestSupport.h"

#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/windows/ScreenWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace pm;

// Rectangles are given as left, top, right and bottom. Fitting takes the smaller of the two
// ratios: 100 x 50 in 200 x 200 gives min(2, 4) = 2, so 200 x 100 from y 50 to 150. A 400 x 400
// picture in an area of 100 x 50 gets 0.125, so 50 x 50, centred from x 35 to 85. With no width
// there is no ratio to take, and the scale 1 leaves a height of 50.
TEST(SlidePlacement, FitStretchAndNaturalSize)
{
    struct Row
    {
        const char *why;
        int mode;
        Rect area;
        Size picture;
        bool noEnlarge;
        Rect placed;
    };
    const Row rows[] = {
        {"no-enlarge keeps a small picture, centred", kSlideFit, {0, 0, 200, 200}, {100, 50},
         true, {50, 75, 150, 125}},
        {"fitting enlarges it", kSlideFit, {0, 0, 200, 200}, {100, 50}, false, {0, 50, 200, 150}},
        {"fitting shrinks a large one", kSlideFit, {10, 10, 110, 60}, {400, 400}, true,
         {35, 10, 85, 60}},
        {"a picture without a side keeps scale 1", kSlideFit, {0, 0, 200, 200}, {0, 50}, false,
         {100, 75, 100, 125}},
        {"stretch fills the area", kSlideStretch, {0, 0, 200, 100}, {10, 10}, false,
         {0, 0, 200, 100}},
        {"natural size is cut to the area", kSlideNatural, {0, 0, 200, 100}, {300, 300}, false,
         {0, 0, 200, 100}},
        {"natural size from the top-left corner", kSlideNatural, {5, 5, 205, 105}, {50, 20},
         false, {5, 5, 55, 25}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PlaceSlide(row.mode, row.area, row.picture, row.noEnlarge), row.placed)
            << row.why;
}

TEST(CDIBSMemDC, RowLengthsAndTransfers)
{
    // A row takes three bytes a pixel, rounded up to a multiple of four: 3 pixels need 9 and get
    // 12, 4 need exactly 12, and 5 need 15 and get 16.
    EXPECT_EQ(CDIBSMemDC::RowLength(3), 12);
    EXPECT_EQ(CDIBSMemDC::RowLength(4), 12);
    EXPECT_EQ(CDIBSMemDC::RowLength(5), 16);

    // Left equals right, so there is no width and no valid memory behind it. Drawing to it still
    // succeeds, but null pixels are refused even then.
    CDIBSMemDC none(Rect{10, 10, 10, 20});
    EXPECT_FALSE(none.IsValid());
    std::uint8_t triple[3] = {1, 2, 3};
    EXPECT_TRUE(none.DrawRGB(triple, 1, 1, {10, 10})) << "nothing to do is success";
    EXPECT_FALSE(none.DrawRGB(nullptr, 1, 1, {10, 10}));

    // Covers x 10 to 12 and y 10 to 11, as the right and bottom edges are outside. Points are
    // given in these coordinates, not from 0.
    CDIBSMemDC dib(Rect{10, 10, 13, 12});
    dib.Fill(rgb(100, 100, 100));
    EXPECT_EQ(dib.RowBytes(), 12);
    const std::uint8_t pixels[] = {
        255, 0, 0, 0,      // alpha 0: unchanged
        0, 255, 0, 255,    // alpha 255: replaced
        200, 200, 200, 128 // half way
    };
    ASSERT_TRUE(dib.AlphaBlendRGBA(pixels, 3, 1, {10, 10}));
    EXPECT_EQ(dib.PixelAt({10, 10}), rgb(100, 100, 100));
    EXPECT_EQ(dib.PixelAt({11, 10}), rgb(0, 255, 0));
    // Alpha 128 moves the grey 100 about half of the way to 200: 100 + 100 * 128 / 255 is 150 when
    // cut.
    EXPECT_EQ(dib.PixelAt({12, 10}), rgb(150, 150, 150));
    // Uses row 11, which the blend above has not touched, so that the grey of the fill is still
    // there to compare with. The same row then takes the pixels at opacity 128, where even the one
    // with full alpha covers the grey by about half.
    EXPECT_TRUE(dib.AlphaBlendRGBAOpacity(pixels, 3, 1, {10, 11}, 0));
    EXPECT_EQ(dib.PixelAt({11, 11}), rgb(100, 100, 100)) << "opacity 0 draws nothing";
    ASSERT_TRUE(dib.AlphaBlendRGBAOpacity(pixels, 3, 1, {10, 11}, 128));
    EXPECT_EQ(dib.PixelAt({11, 11}), rgb(50, 176, 50));

    // Only the part inside the covered rectangle takes part.
    const std::uint8_t red[] = {255, 0, 0, 255, 0, 0};
    // The second of the two pixels would fall on x 13, just past the right edge. It is cut off,
    // and the call still succeeds.
    ASSERT_TRUE(dib.DrawRGB(red, 2, 1, {12, 11}));
    EXPECT_EQ(dib.PixelAt({12, 11}), rgb(255, 0, 0));
    std::uint8_t out[6] = {};
    ASSERT_TRUE(dib.CopyToRGB(out, 2, 1, {11, 11}));
    // The copy starts at x 11, so bytes 3 to 5 are the pixel at x 12, which was just drawn red.
    // The array started as zeros, so the 255 can only come from the copy.
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[4], 0);
}

// A clock the test moves by hand.
struct HandClock : SlideShowClock
{
    std::uint64_t Now() const override { return now; }
    // Keeps the tick for advanceTo to call. Nothing runs on its own, so the tests don't depend on
    // real time.
    void Start(int interval, std::function<void(std::uint64_t)> tick) override
    {
        running = true;
        this->interval = interval;
        step = std::move(tick);
    }
    // Clears the flag but keeps the function, as a tick may stop the clock and must not be
    // destroyed while it is running.
    void Stop() override { running = false; }
    // Moves in steps of the interval and cuts the last one at the target, so with an interval of
    // 50 going from 1000 to 1120 ticks at 1050, 1100 and 1120. The running flag is read again
    // before each step, because a tick may stop the clock. The interval must be above 0, or the
    // time would never move on.
    void advanceTo(std::uint64_t time)
    {
        while (running && now < time) {
            now = std::min(time, now + static_cast<std::uint64_t>(interval));
            step(now);
        }
        // A stopped clock still jumps to the target time, just without ticks.
        now = time;
    }
    // Starts at 1000, so the times in the playback test are 1000 plus multiples of the interval.
    std::uint64_t now = 1000;
    bool running = false;
    int interval = 0;
    std::function<void(std::uint64_t)> step;
};

// Picture files of one colour each, in a folder of the test.
struct Pictures
{
    explicit Pictures(int count, Size size = {100, 50})
    {
        for (int i = 0; i < count; ++i) {
            HeadlessImage image;
            image.Create(size.cx, size.cy, 24);
            // Gives each picture its own colour. The values stay within 0 to 255 up to i = 6, so
            // more than seven pictures would need another formula.
            image.Fill(rgb(40 * i, 255 - 40 * i, 128));
            const std::string path = dir.file("slide" + std::to_string(i) + ".png");
            EXPECT_EQ(image.SaveFile(pm::HostPath::fromNative(path), CISImageEx::kFormatAuto), 0);
            paths.push_back(path);
        }
    }
    // The position -1 appends, so slide i of an empty show is paths[i].
    void addTo(SlideShow &show) const
    {
        for (const std::string &path : paths)
            show.AddImageFile(path, -1);
    }
    // Holds the files, which the show reads again when a slide is refitted. A Pictures object
    // therefore has to outlive the show that uses it.
    test::TempDir dir;
    std::vector<std::string> paths;
};

TEST(SlideShow, TheCacheHoldsTheLastFivePictures)
{
    const Pictures pictures(6);
    SlideShow show;
    show.SetShowBorder(false);
    show.SetDisplayRect({0, 0, 200, 200});
    pictures.addTo(show);
    // Shows six slides for a cache of five, so the last one pushes out slide 0, the one shown
    // longest ago.
    for (int i = 0; i < 6; ++i)
        show.ShowSlide(i);
    const std::vector<std::string> cached = show.CachedPaths();
    ASSERT_EQ(cached.size(), 5u);
    EXPECT_EQ(std::count(cached.begin(), cached.end(), pictures.paths[0]), 0)
        << "the first picture has left the cache";
    EXPECT_EQ(show.CachedPicture(pictures.paths[0]), nullptr);
    ASSERT_NE(show.CachedPicture(pictures.paths[5]), nullptr);
    // 100 x 50 in 200 x 200 is doubled to 200 x 100. The cached picture is the fitted one and has
    // 32 bits, although the file was saved with 24.
    EXPECT_EQ(show.CachedPicture(pictures.paths[5])->Width(), 200) << "fitted to the area";
    EXPECT_EQ(show.CachedPicture(pictures.paths[5])->BitsPerPixel(), 32);
    EXPECT_EQ(show.CachedPlacement(pictures.paths[5]), (Rect{0, 50, 200, 150}));
}

TEST(SlideShow, TheDisplayRectangleAndTheBorderRefitThePictures)
{
    const Pictures pictures(2);
    SlideShow show;
    show.SetDisplayRect({0, 0, 202, 202});
    EXPECT_EQ(show.GetPictureArea(), (Rect{1, 1, 201, 201})) << "the border takes one pixel";
    pictures.addTo(show);
    show.ShowSlide(0);
    const HeadlessImage *loaded = show.CachedPicture(pictures.paths[0]);
    ASSERT_NE(loaded, nullptr);
    show.SetDisplayRect({0, 0, 202, 202});
    // Compares addresses: a reload would have made a new picture. The pointer isn't used after the
    // next change of the rectangle, which loads the picture anew.
    EXPECT_EQ(show.CachedPicture(pictures.paths[0]), loaded) << "the same rectangle loads nothing";
    show.SetDisplayRect({0, 0, 402, 402});
    ASSERT_NE(show.CachedPicture(pictures.paths[0]), nullptr) << "the current slide is reloaded";
    // The border takes one pixel on each side, so 402 leaves 400. Turning it off refits the
    // current slide at once, to the full 402.
    EXPECT_EQ(show.CachedPicture(pictures.paths[0])->Width(), 400);
    show.SetShowBorder(false);
    EXPECT_EQ(show.CachedPicture(pictures.paths[0])->Width(), 402);

    std::vector<int> notes;
    // Set after the first slide was shown, so the list starts empty and records only what follows.
    show.SetNotifySink([&](int code, CPMRCtrlBase *) { notes.push_back(code); });
    show.ShowSlide(2);
    EXPECT_EQ(show.GetCurrentIndex(), 0) << "an index equal to the count changes nothing";
    EXPECT_TRUE(notes.empty());
    show.ShowSlide(1);
    EXPECT_EQ(notes, (std::vector<int>{SlideShow::kSlideShown}));
}

// The clock starts at 1000 with an interval of 3000, so slide 1 is due at 4000, slide 2 at 7000
// and the end at 10000. The check at 3999 shows that nothing moves early.
TEST(SlideShow, PlaybackStepsThroughTheSlidesAndStopsAtTheEnd)
{
    const Pictures pictures(3, {8, 8});
    auto clock = std::make_unique<HandClock>();
    // Taken before the clock is moved into the show. The move hands over the pointer and leaves
    // the object where it is, so the reference is good for as long as the show lives.
    HandClock &hand = *clock;
    SlideShow show(std::move(clock));
    show.SetDisplayRect({0, 0, 50, 50});
    show.SetTimerInterval(3000);
    pictures.addTo(show);
    std::vector<int> notes;
    show.SetNotifySink([&](int code, CPMRCtrlBase *) { notes.push_back(code); });

    show.Start(true);
    EXPECT_TRUE(show.IsRunning());
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    hand.advanceTo(3999);
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    hand.advanceTo(4000);
    EXPECT_EQ(show.GetCurrentIndex(), 1);
    hand.advanceTo(7000);
    EXPECT_EQ(show.GetCurrentIndex(), 2);
    hand.advanceTo(10000);
    EXPECT_FALSE(show.IsRunning()) << "without loop the show ends after the last slide";
    EXPECT_FALSE(hand.running);
    // The code 3 comes three times, once for each slide shown. The 0 follows the first of them,
    // from Start, and the 2 closes the list when the show ends.
    EXPECT_EQ(notes, (std::vector<int>{3, 0, 3, 3, 2}));

    show.SetLoop(true);
    EXPECT_EQ(show.NextIndex(), 0);
    // With false the show goes on from the current slide, which is still the last one, so the next
    // tick has to wrap round to slide 0.
    show.Start(false);
    hand.advanceTo(hand.now + 3000);
    EXPECT_EQ(show.GetCurrentIndex(), 0) << "with loop the first slide follows the last";
    show.Stop();

    EXPECT_EQ(show.Navigate(SlideShow::kLast), 2);
    EXPECT_EQ(show.Navigate(SlideShow::kPrevious), 1);
    EXPECT_EQ(show.Navigate(SlideShow::kFirst), 0);
    EXPECT_EQ(show.Navigate(SlideShow::kPrevious), 2) << "with loop, before the first is the last";
    show.SetRandomSeed(7);
    // The test asks for a valid index and not a certain one, as the exact number depends on the
    // generator behind the seed.
    const int random = show.Navigate(SlideShow::kRandom);
    EXPECT_GE(random, 0);
    EXPECT_LT(random, 3);
    // The valid indexes are 0 to 2, so 3 is refused.
    EXPECT_FALSE(show.GoToSlide(3));
}

TEST(SlideShow, ShuffleKeepsTheSameFiles)
{
    SlideShow show;
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        // None of these files exists on disk. Adding and shuffling work on the paths alone.
        files.push_back("picture" + std::to_string(i) + ".png");
        show.AddImageFile(files.back(), -1);
    }
    // A fixed seed keeps the order the same on every run. With a changing one the shuffle could by
    // chance return the original order and fail the check that it differs.
    show.SetRandomSeed(42);
    show.Shuffle();
    std::vector<std::string> after;
    for (int i = 0; i < show.GetFileCount(); ++i)
        after.push_back(show.GetFileAt(i));
    EXPECT_NE(after, files);
    std::sort(after.begin(), after.end());
    std::vector<std::string> sorted = files;
    // The original list needs sorting too, as text order puts picture10 before picture2.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(after, sorted);
}

// A canvas with pixels, as the buffered canvas of the screens gives one.
struct PixelCanvas : test::FakeCanvas, DibCanvas
{
    // Starts in opaque white, so a pixel that no slide has covered can be told from the red and
    // blue ones.
    explicit PixelCanvas(const Rect &rect) : dib(rect) { dib.Fill(0xFFFFFF); }
    CDIBSMemDC &Dib() override { return dib; }
    void DrawImage(const CISImageEx &image, Point topLeft) override
    {
        FakeCanvas::DrawImage(image, topLeft);
        // The cast to HeadlessImage throws for any other kind of image. The blend reads four bytes
        // a pixel, so the image must have 32 bits, as the pictures in the show's cache do.
        auto &headless = const_cast<HeadlessImage &>(dynamic_cast<const HeadlessImage &>(image));
        dib.AlphaBlendRGBA(headless.PixelData(), headless.Width(), headless.Height(), topLeft);
    }
    CDIBSMemDC dib;
};

TEST(SlideShow, ABlendEndsWithTheNewSlideOnTop)
{
    test::TempDir dir;
    std::vector<std::string> paths;
    for (Colour colour : {rgb(255, 0, 0), rgb(0, 0, 255)}) {
        HeadlessImage image;
        image.Create(20, 20, 24);
        image.Fill(colour);
        paths.push_back(dir.file("c" + std::to_string(paths.size()) + ".png"));
        ASSERT_EQ(image.SaveFile(pm::HostPath::fromNative(paths.back()), CISImageEx::kFormatAuto), 0);
    }
    auto clock = std::make_unique<HandClock>();
    HandClock &hand = *clock;
    SlideShow show(std::move(clock));
    show.SetShowBorder(false);
    show.SetResizeMode(kSlideStretch);
    show.SetDisplayRect({0, 0, 20, 20});
    show.SetShowTransitions(true);
    // Each step raises the new slide by 51, so five steps reach 255.
    show.SetBlendStep(51);
    for (const std::string &path : paths)
        show.AddImageFile(path, -1);
    show.ShowSlide(0);
    // Playback was never started, so the clock runs for the blend alone and has to stop with it.
    ASSERT_TRUE(show.GoToSlide(1));

    PixelCanvas during({0, 0, 20, 20});
    hand.advanceTo(hand.now + 20);  // two steps: in 102 of 255
    show.Draw(nullptr, during);
    // The lowest byte of a colour is red, the old slide, and the third byte is blue, the new one.
    // In the middle of the blend both must be above 0.
    const Colour middle = during.dib.PixelAt({5, 5});
    EXPECT_GT(middle & 0xFF, 0u) << "the old slide still shows through";
    EXPECT_GT((middle >> 16) & 0xFF, 0u) << "the new slide is on its way in";

    // Three steps are still missing, and the time given covers more than that, so the level must
    // stop at 255 and not run past it.
    hand.advanceTo(hand.now + 100);
    EXPECT_EQ(show.BlendInLevel(), 255);
    PixelCanvas after({0, 0, 20, 20});
    show.Draw(nullptr, after);
    EXPECT_EQ(after.dib.PixelAt({5, 5}), rgb(0, 0, 255)) << "the blend ends with the new slide";
    EXPECT_FALSE(hand.running) << "the clock stops when nothing plays";
}

} // namespace
