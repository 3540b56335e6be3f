#pragma once

#include "desktop/screens/editor/core/slides/SlideShowClock.h"
#include "project/screens/windows/CBWSlideShowCtrl.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pm {

class HeadlessImage;

// The slide show of a billboard: its picture files in showing order, the
// display rectangle and looks, a cache of the last five pictures fitted to
// the picture area, and playback (start, next, previous, random, shuffle,
// loop, blending one slide into the next). Playback runs on the user-interface
// thread from a clock; nothing else touches the control.
class SlideShow final : public CBWSlideShowCtrl
{
public:
    static constexpr std::size_t kCacheSize = 5;
    static constexpr int kBlendIntervalMs = 10;

    // The notifications sent to the owner: playback started, playback reached
    // the end, a slide was shown.
    enum Notification : int { kStarted = 0, kEnded = 2, kSlideShown = 3 };
    // Navigate's steps.
    enum Step : int { kFirst = 0, kLast = 1, kNext = 2, kPrevious = 3, kRandom = 4 };

    // Without a clock the show cannot play, only show slides.
    explicit SlideShow(std::unique_ptr<SlideShowClock> clock = nullptr);
    ~SlideShow() override;

    // CBWSlideShowCtrl
    void RemoveAllImages() override;
    void SetFillBackground(bool fill) override { m_fillBackground = fill; }
    void SetBackColor(Colour colour) override { m_backColour = colour; }
    void SetShowBorder(bool show) override;
    void SetBorderColor(Colour colour) override { m_borderColour = colour; }
    void SetLoop(bool loop) override { m_loop = loop; }
    void SetDisplayRect(const Rect &rect) override;
    Rect GetDisplayRect() const override { return m_displayRect; }
    void SetNoEnlarge(bool noEnlarge) override;
    void SetResizeMode(int mode) override;
    void SetShowTransitions(bool show) override { m_transitions = show; }
    void SetNotifyWindow(ScreenWindow *window) override { m_notifyWindow = window; }
    void SetTimerInterval(unsigned milliseconds) override { m_slideTime = milliseconds; }
    void SetOwnerControl(CPMRCtrlBase *owner) override { m_owner = owner; }
    void SetShuffle(bool shuffle) override { m_shuffle = shuffle; }
    int AddImageFile(std::string_view path, int index) override;
    void ShowSlide(int index) override;
    void Draw(ScreenWindow *window, ScreenCanvas &canvas) override;

    // Files.
    // Adds the pictures of a folder (its picture masks, sub-folders with
    // `recursive`), after removing every file with `clear`.
    void AddFolder(std::string_view folder, bool clear, bool recursive);
    bool RemoveImage(int index);
    std::string GetFileAt(int index) const;
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    int GetCurrentIndex() const { return m_current; }
    int GetPreviousIndex() const { return m_previous; }
    Rect GetPictureArea() const { return m_pictureArea; }

    // Playback.
    void Start(bool fromStart);
    void Stop();
    bool IsRunning() const { return m_running; }
    bool GoToSlide(int index);
    void Next();
    void Previous();
    void Random();
    int Navigate(int step);
    // The slide after the current one; the first again with loop; -1 at the end.
    int NextIndex() const;
    void Shuffle();
    // One step of a blend: true while it goes on.
    bool BlendStep();
    int BlendInLevel() const { return m_blendIn; }
    int BlendOutLevel() const { return m_blendOut; }
    void SetBlendStep(int step) { m_blendStep = step > 0 ? step : 1; }
    // One step of playback at `now` (the clock calls it).
    void OnClock(std::uint64_t now);
    void SetRandomSeed(unsigned seed) { m_random.seed(seed); }
    void SetNotifySink(std::function<void(int code, CPMRCtrlBase *owner)> sink);

    // The cache, oldest first.
    std::vector<std::string> CachedPaths() const { return m_recent; }
    const HeadlessImage *CachedPicture(const std::string &path) const;
    std::optional<Rect> CachedPlacement(const std::string &path) const;
    // Loads a slide into the cache unless it is there.
    void LoadSlide(int index);

private:
    void emptyCache();
    void refit();
    void recomputePictureArea();
    void notify(int code);
    void invalidate();
    void restartBlend();
    void drawPicture(ScreenCanvas &canvas, int index, int opacity);

    std::unique_ptr<SlideShowClock> m_clock;
    std::map<std::string, std::unique_ptr<HeadlessImage>> m_pictures;
    std::map<std::string, Rect> m_placements;
    std::vector<std::string> m_recent;
    std::vector<std::string> m_files;
    std::vector<std::string> m_masks;
    int m_previous = -1;
    int m_current = -1;
    bool m_noEnlarge = false;
    bool m_fillBackground = false;
    Colour m_backColour = 0;
    bool m_showBorder = true;
    Colour m_borderColour = 0;
    bool m_loop = false;
    bool m_shuffle = false;
    bool m_painting = false;
    Rect m_displayRect;
    Rect m_pictureArea;
    int m_resizeMode = 0;
    ScreenWindow *m_notifyWindow = nullptr;
    unsigned m_slideTime = 3000;
    bool m_running = false;
    bool m_transitions = false;
    int m_blendStep = 1;
    int m_blendOut = 255;
    int m_blendIn = 0;
    CPMRCtrlBase *m_owner = nullptr;
    std::uint64_t m_nextSlideAt = 0;
    std::optional<std::uint64_t> m_nextBlendAt;
    std::minstd_rand m_random;
    std::function<void(int, CPMRCtrlBase *)> m_sink;
};

} // namespace pm
