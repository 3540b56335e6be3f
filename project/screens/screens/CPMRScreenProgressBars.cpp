/*
 * Stacks instructions, four labels and two progress bars from top to bottom, all described by the
 * kStack table. ResetToDefaults, GetDefaultMessages and CreateScreen walk that table, and
 * CreateScreen keeps parallel arrays with the same indexes. Its layout goes in stages: measure the
 * heights, place everything with the full gaps, shrink the gaps if the stack is too tall, and as a
 * last resort fill the area from the bottom up and let the upper controls collapse. The control
 * rectangles are written only at the end.
 */
#include "project/screens/screens/CPMRScreenProgressBars.h"

#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// One row of the stack. Its position in kStack is also its index in the default texts and in the
// layout arrays, so reordering rows means reordering kTexts too.
struct StackedControl
{
    int id;
    const char *messageId;
    bool isBar;
    // Above the control, from the one before it.
    int gap;
};

// From the top of the control area down, in the order they are appended.
constexpr std::array<StackedControl, 7> kStack = {{
    {203, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", false, 0},
    {211, "IDS_CTRL_STATICTEXT_LABEL_01", false, 30},
    {212, "IDS_CTRL_STATICTEXT_LABEL_02", false, 5},
    {900, "IDS_CTRL_PROGRESS_BAR_01", true, 5},
    {213, "IDS_CTRL_STATICTEXT_LABEL_03", false, 10},
    {214, "IDS_CTRL_STATICTEXT_LABEL_04", false, 5},
    {901, "IDS_CTRL_PROGRESS_BAR_02", true, 5},
}};
constexpr std::size_t kCount = kStack.size();
// A gap is never reduced below this.
constexpr int kSmallestGap = 5;
// The text a height is measured with when there is none.
constexpr const char *kMeasureText = "||";
// A bar is this much higher than a line of its font.
constexpr int kBarPadding = 4;

// The vertical extent of one control during layout; equal top and bottom mean that it takes no
// room.
struct Span
{
    int top = 0;
    int bottom = 0;
};

} // namespace

const pm::ArchiveClass &CPMRScreenProgressBars::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenProgressBars>("CPMRScreenProgressBars",
                                                      CPMRProgressScreenBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenProgressBars = (CPMRScreenProgressBars::archiveClass(), true);

CPMRScreenProgressBars::CPMRScreenProgressBars()
{
    CPMRScreenProgressBars::ResetToDefaults();
}

CPMRScreenProgressBars::~CPMRScreenProgressBars() = default;

void CPMRScreenProgressBars::Serialize(pm::Archive &ar)
{
    CPMRProgressScreenBase::Serialize(ar);
    // No fields of this class follow, but the version is part of the record and must be both
    // written and read to keep the archive in step.
    ar.serializeRecordVersion();
}

void CPMRScreenProgressBars::ResetToDefaults()
{
    CPMRProgressScreenBase::ResetToDefaults();
    m_Type = kTypeCode;
    // Labels and bars share one counter, so the tab order follows the stack from 1 to 7.
    int tabOrder = 1;
    for (const StackedControl &row : kStack) {
        if (row.isBar) {
            pm::AppendProgressBar(*this, row.id, row.messageId, tabOrder++);
            continue;
        }
        CPMRCtrlStaticText &text = pm::AppendStaticText(*this, row.id, row.messageId,
                                                        tabOrder++, 0);
        // Only the instructions lose the prefix handling; the labels keep the setting they were
        // created with.
        if (row.id == kStack.front().id)
            text.m_bPrefix = 0;
    }
}

void CPMRScreenProgressBars::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRProgressScreenBase::GetDefaultMessages(list);
    // One text per kStack row, in the same order. A row added without a text here would still
    // compile and leave a null pointer at the end.
    static constexpr const char *kTexts[kCount] = {
        "Please wait while setup actions are performed on your system.",
        "Progress One",
        "Performing Actions...",
        "",
        "Progress Two",
        "Performing Actions...",
        "",
    };
    for (std::size_t i = 0; i < kCount; ++i)
        SetMessageInList(list, kStack[i].messageId, kTexts[i]);
}

void CPMRScreenProgressBars::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                          pm::Rect rect, std::uint32_t extra)
{
    CPMRProgressScreenBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent || !parent->IsWindow())
        return;
    std::array<CPMRCtrlBase *, kCount> controls{};
    for (std::size_t i = 0; i < kCount; ++i) {
        controls[i] = kStack[i].isBar
                          ? static_cast<CPMRCtrlBase *>(
                                pm::FindScreenControl<CPMRCtrlProgressBar>(*this, kStack[i].id))
                          : pm::FindScreenControl<CPMRCtrlStaticText>(*this, kStack[i].id);
        // One missing control stops the whole layout before any text or rectangle has been
        // changed.
        if (!controls[i])
            return;
    }

    const pm::Rect area = m_ControlArea;
    const int top = area.top;
    const int bottom = area.bottom;
    std::array<int, kCount> heights{};
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string text = pm::ScreenMessageText(*this, kStack[i].messageId);
        controls[i]->SetText(text);
        if (kStack[i].isBar) {
            auto *bar = static_cast<CPMRCtrlProgressBar *>(controls[i]);
            // A bar is measured with the sample text, so its message has no effect on its height:
            // a line of 13 gives 17.
            heights[i] = pm::MeasureTextHeight(parent, bar->GetFont(this), kMeasureText, area)
                         + kBarPadding;
        } else {
            auto *label = static_cast<CPMRCtrlStaticText *>(controls[i]);
            // An empty label still gets the height of one line, so the controls below it do not
            // jump when a text appears later.
            heights[i] = pm::MeasureTextHeight(parent, label->GetFont(this),
                                               text.empty() ? kMeasureText : text, area);
        }
    }
    static_cast<CPMRCtrlStaticText *>(controls[0])->m_bPrefix = 0;

    // First pass from the top. A hidden control takes no room, but the gap
    // below the instructions stays.
    std::array<Span, kCount> spans{};
    // The loop below starts at 1, so the instructions get their height without a visibility test.
    spans[0] = {top, top + heights[0]};
    int y = spans[0].bottom;
    // With labels 13 high, bars 17 high and top at 0, the instructions end at 13, the first label
    // spans 43 to 56 and the last bar ends at 159.
    for (std::size_t i = 1; i < kCount; ++i) {
        if (controls[i]->m_Visible) {
            spans[i].top = y + kStack[i].gap;
            spans[i].bottom = spans[i].top + heights[i];
            y = spans[i].bottom;
        } else {
            spans[i] = {y, y};
            // If the first label is hidden, its gap of 30 still moves y, from 13 to 43 in that
            // example, so the next label starts at 48.
            if (i == 1)
                y += kStack[i].gap;
        }
    }

    if (y - top > bottom - top) {
        std::array<int, kCount> gaps{};
        std::array<int, kCount> passHeights{};
        for (std::size_t i = 0; i < kCount; ++i) {
            gaps[i] = kStack[i].gap;
            passHeights[i] = spans[i].bottom - spans[i].top;
        }
        // Hidden controls add no height here, but their gaps do count in fits().
        const int heightSum = std::accumulate(passHeights.begin(), passHeights.end(), 0);
        auto fits = [&] {
            return heightSum + std::accumulate(gaps.begin(), gaps.end(), 0) <= bottom - top;
        };
        auto canShrink = [&] {
            return std::any_of(gaps.begin(), gaps.end(), [](int g) { return g > kSmallestGap; });
        };
        // Each round takes one pixel from every gap above the minimum. With heights of 99 in an
        // area of 140, the gaps 30 and 10 first drop to 25 and 5, then the larger alone drops to
        // 16, where 99 + 41 fits.
        while (!fits() && canShrink()) {
            for (int &gap : gaps) {
                if (gap > kSmallestGap)
                    --gap;
            }
        }
        // The loop also ends when no gap can shrink further, so the fit has to be tested again.
        if (fits()) {
            // Every gap applies now, whether the control is shown or not.
            int next = spans[0].bottom;
            for (std::size_t i = 1; i < kCount; ++i) {
                spans[i].top = next + gaps[i];
                spans[i].bottom = spans[i].top + passHeights[i];
                next = spans[i].bottom;
            }
        } else {
            // From the bottom up: the lowest controls keep their places and
            // the upper ones give way at the top.
            std::size_t collapseFrom = kCount;
            int nextTop = bottom;
            // In an area of 120 with all gaps at 5, the last bar spans 103 to 120 and the first
            // label 9 to 22, which leaves the instructions 0 to 4 of their 13 pixels.
            for (std::size_t i = kCount; i-- > 0;) {
                // The last control has no gap below it; the test also keeps gaps[i + 1] within the
                // array.
                spans[i].bottom = i + 1 == kCount ? bottom : nextTop - gaps[i + 1];
                spans[i].top = i == 0 ? top : spans[i].bottom - passHeights[i];
                // Index 0 gets top as its upper edge, so this condition is met there at the latest
                // and collapseFrom is set whenever the loop ends.
                if (spans[i].top <= top) {
                    spans[i].top = top;
                    // The gap may already have pushed the lower edge above the area; raising it to
                    // top prevents a negative height.
                    spans[i].bottom = std::max(spans[i].bottom, top);
                    collapseFrom = i;
                    break;
                }
                nextTop = spans[i].top;
            }
            // Everything above the control that reached the top becomes an empty span there.
            for (std::size_t i = 0; i < collapseFrom; ++i)
                spans[i] = {top, top};
        }
    }

    for (std::size_t i = 0; i < kCount; ++i) {
        controls[i]->m_Rect = {area.left, spans[i].top, area.right,
                               std::min(spans[i].bottom, bottom)};
        // The comparison is strict: a control that starts exactly at the bottom edge is not
        // hidden, it just has no height.
        if (controls[i]->m_Visible && spans[i].top > bottom)
            controls[i]->SetVisible(false);
    }
}
