#pragma once

namespace pm {

// The scroll-bar requests of a scroll bar (the codes of WM_HSCROLL and
// WM_VSCROLL).
enum ScrollRequest : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEndScroll = 8,
};

// One axis of the editor canvas's scroll state: what can be scrolled, the
// visible page given to the bar (0 when no bar is needed) and the position.
// Every position it takes lies in 0 ... content - page.
struct ScrollAxis
{
    int content = 0;
    int page = 0;
    int position = 0;
    // What the bar shows as its maximum: content - 1 with a page, else 0.
    int maximum = 0;
};

// The scroll state of the custom-screen editor canvas without its window:
// the window asks it for the bars' values and for how far to scroll its
// contents.
class ScrollState
{
public:
    static constexpr int kLineStep = 60;

    // Stores the content size; the bars are recomputed by UpdateBars.
    void SetContentSize(int width, int height);
    // Recomputes both bars for a visible size (the client area as it would
    // be without scroll bars). A page that shrinks keeps the position in
    // proportion; a visible size that holds the whole content takes the bar
    // away and scrolls back to 0. Returns how far the window's contents
    // scroll (old position less new) on each axis.
    struct Amount
    {
        int dx = 0;
        int dy = 0;
    };
    Amount UpdateBars(int visibleWidth, int visibleHeight);
    // A scroll-bar request on one axis; `trackPos` is the thumb's position for
    // the thumb requests. Returns the change of the position (the window
    // scrolls its contents by minus the change); 0 for other requests.
    int OnHScroll(int request, int trackPos = 0) { return scroll(m_h, request, trackPos); }
    int OnVScroll(int request, int trackPos = 0) { return scroll(m_v, request, trackPos); }
    // A wheel turn: `wheelLines` is the system's lines per notch (-1 for a
    // page per notch). Returns the vertical change.
    int OnMouseWheel(int delta, int wheelLines);

    const ScrollAxis &Horizontal() const { return m_h; }
    const ScrollAxis &Vertical() const { return m_v; }
    int X() const { return m_h.position; }
    int Y() const { return m_v.position; }

private:
    static int update(ScrollAxis &axis, int visible);
    static int scroll(ScrollAxis &axis, int request, int trackPos);
    static int limit(const ScrollAxis &axis, int position);

    ScrollAxis m_h;
    ScrollAxis m_v;
};

} // namespace pm
