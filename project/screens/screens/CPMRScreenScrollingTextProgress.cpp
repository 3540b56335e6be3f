/*
 * Lays out a scrolling text between two instruction texts on a progress screen. ResetToDefaults
 * creates the three controls, and CreateScreen looks them up by ID, sets their texts and divides
 * the control area among them. The instruction texts get their measured heights first and are then
 * cut back until the scrolling text has its share.
 */
#include "project/screens/screens/CPMRScreenScrollingTextProgress.h"

#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

#include <algorithm>

namespace {

constexpr const char *kProgressTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char *kBottomMessage = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char *kProgressBodyMessage = "IDS_CTRL_SCROLLTEXT_BODY";
// Between the scrolling text and each instruction text.
constexpr int kProgressGap = 5;

} // namespace

const pm::ArchiveClass &CPMRScreenScrollingTextProgress::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenScrollingTextProgress>(
        "CPMRScreenScrollingTextProgress", CPMRProgressScreenBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenScrollingTextProgress = (CPMRScreenScrollingTextProgress::archiveClass(), true);

CPMRScreenScrollingTextProgress::CPMRScreenScrollingTextProgress()
{
    CPMRScreenScrollingTextProgress::ResetToDefaults();
}

CPMRScreenScrollingTextProgress::~CPMRScreenScrollingTextProgress() = default;

void CPMRScreenScrollingTextProgress::Serialize(pm::Archive &ar)
{
    CPMRProgressScreenBase::Serialize(ar);
    // The same call serves reading and writing, and it has to stay after the base part in both
    // directions.
    ar.serializeRecordVersion();
}

void CPMRScreenScrollingTextProgress::ResetToDefaults()
{
    CPMRProgressScreenBase::ResetToDefaults();
    m_Type = kTypeCode;
    // The append call returns the new control, so its prefix flag can be cleared in the same
    // statement.
    pm::AppendStaticText(*this, kTopInstructionsId, kProgressTopMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kBottomInstructionsId, kBottomMessage, 3, 0).m_bPrefix = 0;
    pm::AppendScrollingText(*this, kScrollingTextId, kProgressBodyMessage, 2);
}

void CPMRScreenScrollingTextProgress::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRProgressScreenBase::GetDefaultMessages(list);
    SetMessageInList(list, kProgressTopMessage, "Performing Actions: ");
    SetMessageInList(list, kBottomMessage, "");
    SetMessageInList(list, kProgressBodyMessage, "");
}

void CPMRScreenScrollingTextProgress::CreateScreen(pm::ScreenParentWindow *parent,
                                                   bool designMode, pm::Rect rect,
                                                   std::uint32_t extra)
{
    CPMRProgressScreenBase::CreateScreen(parent, designMode, rect, extra);
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopInstructionsId);
    auto *bottom = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kBottomInstructionsId);
    auto *body = pm::FindScreenControl<CPMRCtrlScrollingText>(*this, kScrollingTextId);
    // If the window or one of the three controls is missing, no text or rectangle is changed.
    if (!parent || !parent->IsWindow() || !top || !bottom || !body)
        return;
    // Set again at each creation, whatever value the controls hold by then.
    top->m_bPrefix = 0;
    bottom->m_bPrefix = 0;
    // The installation fills the text as it runs; until then it shows the
    // message.
    if (body->GetText().empty())
        body->SetText(pm::ScreenMessageText(*this, kProgressBodyMessage));
    top->SetText(pm::ScreenMessageText(*this, kProgressTopMessage));
    bottom->SetText(pm::ScreenMessageText(*this, kBottomMessage));

    const pm::Rect area = m_ControlArea;
    const int areaHeight = area.height();
    // The fraction is dropped: a height of 201 gives 100.
    const int half = static_cast<int>(areaHeight * 0.5);
    // A text that cannot be measured takes no room.
    auto heightOf = [&](CPMRCtrlStaticText &text) {
        return std::max(0, pm::MeasureStaticText(*this, parent, text, area));
    };
    const int topHeight = heightOf(*top);
    const int bottomHeight = heightOf(*bottom);
    pm::Rect upper = area;
    pm::Rect lower = area;
    // The upper text hangs from the top edge and the lower one stands on the bottom edge, so
    // shrinking moves only their inner edges.
    upper.bottom = area.top + topHeight;
    lower.top = area.bottom - bottomHeight;

    // The scrolling text keeps at least half of the area: the taller text
    // gives up a pixel at a time, both when they are equal, and neither
    // shrinks below nothing.
    const int allowed = areaHeight - half - 2 * kProgressGap;
    // With an area 200 high, 90 is allowed. Texts of 80 and 40 become 50 and 40, as only the
    // taller one shrinks; texts of 60 and 60 both end at 45. The body then has 200 - 90 - 10 =
    // 100. The second condition ends the loop when the allowance is negative, as for a height of
    // 15, where it is -2.
    while (upper.height() + lower.height() > allowed
           && (upper.height() > 0 || lower.height() > 0)) {
        // Both heights are taken before an edge moves. With 61 and 60 only the upper text shrinks
        // in this pass; measuring again after its change would shrink the lower one too.
        const int upperHeight = upper.height();
        const int lowerHeight = lower.height();
        if (upperHeight >= lowerHeight && upperHeight > 0)
            --upper.bottom;
        if (lowerHeight >= upperHeight && lowerHeight > 0)
            ++lower.top;
    }

    top->m_Rect = upper;
    // The body takes what remains between the two texts, less the gap on each side.
    body->m_Rect = {area.left, upper.bottom + kProgressGap, area.right, lower.top - kProgressGap};
    bottom->m_Rect = lower;
}
