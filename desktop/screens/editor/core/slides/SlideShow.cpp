/*
 * Holds an ordered list of picture files and shows them one at a time, by hand or from a clock.
 * LoadSlide decodes a file, fits it to the picture area and caches the result under its path;
 * ShowSlide moves the current index, loads and asks for a repaint; Draw paints only what the cache
 * holds. OnClock changes slides and steps the blend between the previous and the current one.
 * Cached pictures are already scaled and placed, so a change of area, border or fit mode has to
 * empty the cache.
 */
#include "desktop/screens/editor/core/slides/SlideShow.h"

#include "desktop/screens/editor/core/slides/CDIBSMemDC.h"
#include "desktop/screens/editor/core/slides/SlidePlacement.h"
#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/files/CFileInfoArray.h"

#include <algorithm>

namespace pm {

namespace {

// The GIF format code: its transparent colour stays transparent.
constexpr int kGifFormat = 21;

} // namespace

SlideShow::SlideShow(std::unique_ptr<SlideShowClock> clock)
    : m_clock(std::move(clock)), m_masks{"*.bmp", "*.jpg", "*.pcx", "*.png", "*.tga", "*.tif",
                                         "*.wmf", "*.apm", "*.emf", "*.psd", "*.pcd", "*.gif"}
{
}

SlideShow::~SlideShow()
{
    // The clock's callback captures this object, so the clock is stopped before the members go
    // away.
    m_running = false;
    if (m_clock)
        m_clock->Stop();
    emptyCache();
}

// The three containers share the same paths as keys and are always emptied together.
void SlideShow::emptyCache()
{
    m_pictures.clear();
    m_placements.clear();
    m_recent.clear();
}

// Cached pictures were resized for the old settings and cannot be reused. Only the current slide
// is loaded again here; the others follow when they are shown.
void SlideShow::refit()
{
    emptyCache();
    if (!m_files.empty() && m_current >= 0)
        LoadSlide(m_current);
}

void SlideShow::recomputePictureArea()
{
    m_pictureArea = m_displayRect;
    if (m_showBorder) {
        m_pictureArea.left += 1;
        m_pictureArea.top += 1;
        m_pictureArea.right -= 1;
        m_pictureArea.bottom -= 1;
    }
}

void SlideShow::RemoveAllImages()
{
    emptyCache();
    m_files.clear();
    m_current = -1;
    m_previous = -1;
}

void SlideShow::SetShowBorder(bool show)
{
    if (show == m_showBorder)
        return;
    m_showBorder = show;
    recomputePictureArea();
    refit();
}

void SlideShow::SetDisplayRect(const Rect &rect)
{
    if (rect == m_displayRect)
        return;
    const Rect before = m_pictureArea;
    m_displayRect = rect;
    recomputePictureArea();
    // A move without a change of size needs a refit too, because cached placements are in the
    // coordinates of the display rectangle, not relative to it.
    if (before.width() != m_pictureArea.width() || before.height() != m_pictureArea.height())
        refit();
    else if (before != m_pictureArea)
        refit();
}

void SlideShow::SetNoEnlarge(bool noEnlarge)
{
    if (noEnlarge == m_noEnlarge)
        return;
    m_noEnlarge = noEnlarge;
    refit();
}

void SlideShow::SetResizeMode(int mode)
{
    // An unknown mode becomes fit, so m_resizeMode holds one of the three known values.
    const int kept = (mode == kSlideStretch || mode == kSlideNatural) ? mode : kSlideFit;
    if (kept == m_resizeMode)
        return;
    m_resizeMode = kept;
    refit();
}

// Returns the place the file took. A negative index, or one past the end, appends. An insertion at
// or before the current slide moves m_current along with its file: with slide 2 current, inserting
// at 1 makes it 3. With no current slide (-1) nothing moves.
int SlideShow::AddImageFile(std::string_view path, int index)
{
    emptyCache();
    if (index < 0 || index > static_cast<int>(m_files.size())) {
        m_files.emplace_back(path);
        return static_cast<int>(m_files.size()) - 1;
    }
    m_files.insert(m_files.begin() + index, std::string(path));
    if (m_current >= index)
        ++m_current;
    return index;
}

void SlideShow::AddFolder(std::string_view folder, bool clear, bool recursive)
{
    const bool wasRunning = m_running;
    m_running = false;
    if (clear)
        RemoveAllImages();
    // Every mask meets the same folders, and each the links its names fit:
    // all are told once, together.
    CFileInfoArray::Notes notes;
    // Each mask is a scan of its own, so the files are listed mask by mask: what "*.bmp" finds
    // comes before what "*.jpg" finds.
    for (const std::string &mask : m_masks) {
        CFileInfoArray found;
        found.SetNoPump(true);
        found.AddDir(pm::HostPath::fromStoredText(folder), mask, recursive, CFileInfoArray::SortNone, false);
        notes.add(found);
        for (const CFileInfo &file : found)
            AddImageFile(file.GetFilePath(), -1);
    }
    notes.tell();
    if (clear && wasRunning)
        m_running = true;
}

bool SlideShow::RemoveImage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return false;
    m_files.erase(m_files.begin() + index);
    emptyCache();
    // The previous index may now stand for another file. With -1, Draw has no slide to blend from.
    m_previous = -1;
    // Keeps the same file current when an earlier one goes: with slide 3 current, removing 1 makes
    // it 2.
    if (index < m_current) {
        --m_current;
    } else if (index == m_current) {
        // The file now at that place (or the new last one) is shown.
        const int count = static_cast<int>(m_files.size());
        // With three files and the last one current, removing index 2 leaves a count of 2, so
        // min(2, 1) selects slide 1. An empty list gives -1.
        m_current = count == 0 ? -1 : std::min(index, count - 1);
        if (m_current >= 0)
            LoadSlide(m_current);
        invalidate();
    }
    return true;
}

std::string SlideShow::GetFileAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return {};
    return m_files[static_cast<std::size_t>(index)];
}

// An index out of range gives an empty path and does nothing, so callers may pass the -1 of
// NextIndex.
void SlideShow::LoadSlide(int index)
{
    const std::string path = GetFileAt(index);
    if (path.empty() || m_pictures.count(path))
        return;
    auto picture = std::make_unique<HeadlessImage>();
    Rect placement;
    // The slides are files a folder scan found: host paths as they stand.
    if (picture->LoadFile(pm::HostPath::fromNative(path), CISImageEx::kFormatAuto, 0)
        == CISImageEx::ResultOk) {
        // The blend in drawPicture takes only 32-bit pixels. A GIF with a transparent colour first
        // tries the conversion that keeps it, and falls back to the plain one if that fails.
        if (picture->BitsPerPixel() != 32) {
            const bool transparentGif =
                picture->GetFormat() == kGifFormat && picture->GetTransparentIndex() >= 0;
            if (!transparentGif || picture->ConvertTo32BitTransparent() != CISImageEx::ResultOk)
                picture->ConvertTo32Bit();
        }
        const Size natural{picture->Width(), picture->Height()};
        placement = PlaceSlide(m_resizeMode, m_pictureArea, natural, m_noEnlarge);
        // Natural mode cuts the picture to the placement from its top-left corner. The other modes
        // resample it, unless the size already matches or the placement is empty.
        if (m_resizeMode == kSlideNatural) {
            picture->Crop({0, 0, placement.width(), placement.height()});
        } else if (placement.width() > 0 && placement.height() > 0 &&
                   (placement.width() != natural.cx || placement.height() != natural.cy)) {
            picture->Resize({placement.width(), placement.height()}, 0, false);
        }
    } else {
        // A file that fails to load is still cached, with an empty placement. It is not read again
        // while the entry stays, and drawPicture skips it through IsLoaded.
        picture->FreeBits();
    }
    m_pictures[path] = std::move(picture);
    m_placements[path] = placement;
    if (std::find(m_recent.begin(), m_recent.end(), path) == m_recent.end())
        m_recent.push_back(path);
    // The order is that of loading, not of last use: a path found in the cache returns early and
    // is not moved. Loading a sixth picture drops the one loaded first.
    while (m_recent.size() > kCacheSize) {
        // A copy, since the string in m_recent is erased before the two maps are searched for it.
        const std::string oldest = m_recent.front();
        m_recent.erase(m_recent.begin());
        m_pictures.erase(oldest);
        m_placements.erase(oldest);
    }
}

// The cache keeps ownership: the pointer is good only until the entry is dropped or the cache is
// emptied. Null when the path is not cached.
const HeadlessImage *SlideShow::CachedPicture(const std::string &path) const
{
    const auto it = m_pictures.find(path);
    return it == m_pictures.end() ? nullptr : it->second.get();
}

std::optional<Rect> SlideShow::CachedPlacement(const std::string &path) const
{
    const auto it = m_placements.find(path);
    if (it == m_placements.end())
        return std::nullopt;
    return it->second;
}

void SlideShow::ShowSlide(int index)
{
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return;
    // Must be taken before m_current changes. Showing the same slide again makes both equal, which
    // Draw treats as no blend.
    m_previous = m_current;
    m_current = index;
    LoadSlide(index);
    invalidate();
    // Sent last, so the sink finds the new index and the loaded picture in place.
    notify(kSlideShown);
}

void SlideShow::SetNotifySink(std::function<void(int, CPMRCtrlBase *)> sink)
{
    m_sink = std::move(sink);
}

void SlideShow::notify(int code)
{
    if (m_sink)
        m_sink(code, m_owner);
}

void SlideShow::invalidate()
{
    if (!m_notifyWindow || !m_notifyWindow->IsWindow())
        return;
    // A parent window repaints only the display rectangle; any other window is repainted whole.
    if (auto *parent = dynamic_cast<ScreenParentWindow *>(m_notifyWindow))
        parent->InvalidateRect(m_displayRect, false);
    else
        m_notifyWindow->Invalidate(false);
}

void SlideShow::Draw(ScreenWindow *, ScreenCanvas &canvas)
{
    const Rect r = m_displayRect;
    if (m_fillBackground) {
        canvas.Rectangle(r, m_showBorder ? m_borderColour : m_backColour, m_backColour);
    } else if (m_showBorder) {
        const Point topLeft{r.left, r.top};
        // The right and bottom edges lie outside the rectangle, so the frame's last pixels are at
        // right - 1 and bottom - 1.
        const Point topRight{r.right - 1, r.top};
        const Point bottomRight{r.right - 1, r.bottom - 1};
        const Point bottomLeft{r.left, r.bottom - 1};
        canvas.Line(topLeft, topRight, m_borderColour);
        canvas.Line(topRight, bottomRight, m_borderColour);
        canvas.Line(bottomRight, bottomLeft, m_borderColour);
        canvas.Line(bottomLeft, topLeft, m_borderColour);
    }
    // A Draw that arrives while pictures are being painted stops after the background and frame.
    if (m_painting)
        return;
    m_painting = true;
    // m_nextBlendAt has a value only while a blend is under way; without one the current slide is
    // painted at full opacity.
    const bool blending =
        m_transitions && m_nextBlendAt.has_value() && m_previous >= 0 && m_previous != m_current;
    // The slide being left goes first; the new one is blended in over it and
    // ends on top.
    if (blending && m_blendOut > 0)
        drawPicture(canvas, m_previous, 255);
    drawPicture(canvas, m_current, blending ? m_blendIn : 255);
    m_painting = false;
}

// Paints from the cache only and does nothing when the slide is missing there. Partial opacity
// needs a DibCanvas and 32-bit pixels; otherwise the slide appears whole once opacity reaches 128,
// halfway through the blend.
void SlideShow::drawPicture(ScreenCanvas &canvas, int index, int opacity)
{
    const std::string path = GetFileAt(index);
    const auto picture = m_pictures.find(path);
    const auto placement = m_placements.find(path);
    if (picture == m_pictures.end() || placement == m_placements.end() ||
        !picture->second->IsLoaded())
        return;
    HeadlessImage &image = *picture->second;
    const Point at = placement->second.topLeft();
    if (opacity >= 255) {
        image.Draw(canvas, at);
        return;
    }
    auto *dib = dynamic_cast<DibCanvas *>(&canvas);
    if (dib && image.BitsPerPixel() == 32) {
        dib->Dib().AlphaBlendRGBAOpacity(image.PixelData(), image.Width(), image.Height(), at,
                                         opacity);
    } else if (opacity >= 128) {
        image.Draw(canvas, at);
    }
}

void SlideShow::Start(bool fromStart)
{
    if (m_running)
        return;
    // Shuffling comes before a slide is chosen, so the index shown refers to the new order.
    if (m_shuffle)
        Shuffle();
    m_running = true;
    ShowSlide(fromStart || m_current < 0 ? 0 : m_current);
    notify(kStarted);
    if (m_clock) {
        // Set before the clock starts, so the first tick already has a time to compare with.
        m_nextSlideAt = m_clock->Now() + m_slideTime;
        m_clock->Start(kBlendIntervalMs, [this](std::uint64_t now) { OnClock(now); });
    }
}

void SlideShow::Stop()
{
    m_running = false;
    // Ends a blend midway: the next Draw paints the current slide in full.
    m_nextBlendAt.reset();
    if (m_clock)
        m_clock->Stop();
}

bool SlideShow::GoToSlide(int index)
{
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return false;
    // The levels are reset before ShowSlide asks for a repaint, so the new slide starts from
    // opacity 0.
    restartBlend();
    ShowSlide(index);
    return true;
}

void SlideShow::restartBlend()
{
    if (!m_transitions)
        return;
    m_blendOut = 255;
    m_blendIn = 0;
    // With no clock nothing would step the blend, so m_nextBlendAt stays as it is.
    if (!m_clock)
        return;
    m_nextBlendAt = m_clock->Now() + kBlendIntervalMs;
    // A stopped show borrows the clock for this one blend; OnClock stops it when the blend is
    // over.
    if (!m_running)
        m_clock->Start(kBlendIntervalMs, [this](std::uint64_t now) { OnClock(now); });
}

int SlideShow::NextIndex() const
{
    const int count = static_cast<int>(m_files.size());
    if (m_current + 1 < count)
        return m_current + 1;
    if (m_loop && count > 0)
        return 0;
    return -1;
}

void SlideShow::Next()
{
    const int next = NextIndex();
    if (next == -1) {
        // Read before Stop clears it: kEnded is sent only when playback was running, not when a
        // user steps past the last slide of a stopped show.
        const bool wasRunning = m_running;
        Stop();
        if (wasRunning)
            notify(kEnded);
        return;
    }
    restartBlend();
    ShowSlide(next);
}

// Before the first slide it wraps to the last with loop. Without loop, or with no files, it stops
// and sends no kEnded.
void SlideShow::Previous()
{
    int previous = m_current - 1;
    if (previous < 0) {
        if (!m_loop || m_files.empty()) {
            Stop();
            return;
        }
        previous = static_cast<int>(m_files.size()) - 1;
    }
    restartBlend();
    ShowSlide(previous);
}

void SlideShow::Random()
{
    if (m_files.empty())
        return;
    restartBlend();
    ShowSlide(static_cast<int>(m_random() % m_files.size()));
}

// Returns the current index after the step, which is unchanged when the step is unknown or could
// not be made.
int SlideShow::Navigate(int step)
{
    const int count = static_cast<int>(m_files.size());
    switch (step) {
    case kFirst:
        GoToSlide(0);
        break;
    case kLast:
        GoToSlide(count < 2 ? 0 : count - 1);
        break;
    case kNext:
        Next();
        break;
    case kPrevious:
        Previous();
        break;
    case kRandom:
        Random();
        break;
    default:
        break;
    }
    return m_current;
}

// Draws files at random from the remaining ones until none is left, so each appears exactly once.
// Cached pictures stay usable, being keyed by path and not by index.
void SlideShow::Shuffle()
{
    std::vector<std::string> remaining = std::move(m_files);
    m_files.clear();
    while (!remaining.empty()) {
        const std::size_t at = m_random() % remaining.size();
        m_files.push_back(std::move(remaining[at]));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

bool SlideShow::BlendStep()
{
    m_blendIn += m_blendStep;
    m_blendOut -= m_blendStep;
    // With a step of 50 the fifth call gives in 250 and out 5 and goes on; the sixth gives 300 and
    // -45, which are set to 255 and 0 to end the blend.
    if (m_blendOut > 0 && m_blendIn <= 254) {
        invalidate();
        return true;
    }
    m_blendOut = 0;
    m_blendIn = 255;
    invalidate();
    return false;
}

void SlideShow::OnClock(std::uint64_t now)
{
    if (m_running && now >= m_nextSlideAt) {
        // Decodes the next picture before Next starts the blend; ShowSlide then finds it in the
        // cache.
        LoadSlide(NextIndex());
        Next();
        // Counted from this tick and not from the time that was due, so a late tick does not make
        // later slides hurry.
        m_nextSlideAt = now + m_slideTime;
        if (m_nextBlendAt)
            m_nextBlendAt = now + kBlendIntervalMs;
    } else if (m_nextBlendAt && now >= *m_nextBlendAt) {
        if (BlendStep())
            m_nextBlendAt = now + kBlendIntervalMs;
        else
            m_nextBlendAt.reset();
    }
    // The clock serves both playback and blending, and may stop only when neither needs it.
    if (!m_running && !m_nextBlendAt && m_clock)
        m_clock->Stop();
}

} // namespace pm
