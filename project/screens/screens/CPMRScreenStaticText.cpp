/*
 * Shows a heading with a body text below it. ResetToDefaults creates both static texts, and
 * CreateScreen finds them by id, refreshes their wording and divides m_ControlArea between them.
 * The heading gets the height its text needs, and the body takes what is left.
 */
#include "project/screens/screens/CPMRScreenStaticText.h"

#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include <algorithm>

namespace {

constexpr const char *kStaticBodyMessage = "IDS_CTRL_STATICTEXT_BODY";
constexpr const char *kHeadingMessage = "IDS_CTRL_HEADINGTEXT_BODY";

} // namespace

const pm::ArchiveClass &CPMRScreenStaticText::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenStaticText>("CPMRScreenStaticText",
                                                    CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenStaticText = (CPMRScreenStaticText::archiveClass(), true);

CPMRScreenStaticText::CPMRScreenStaticText()
{
    CPMRScreenStaticText::ResetToDefaults();
}

CPMRScreenStaticText::~CPMRScreenStaticText() = default;

void CPMRScreenStaticText::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    // The body comes first in the control list and in the tab order although it is drawn below the
    // heading. Ampersands in both texts are shown as typed.
    pm::AppendStaticText(*this, kBodyId, kStaticBodyMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kHeadingId, kHeadingMessage, 2, 1).m_bPrefix = 0;
}

void CPMRScreenStaticText::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kStaticBodyMessage, "Your text goes here.");
    SetMessageInList(list, kHeadingMessage, "Title");
}

void CPMRScreenStaticText::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                        pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    auto *body = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kBodyId);
    auto *heading = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kHeadingId);
    // The base has already run here; without a live window or with either text gone, the
    // rectangles stay as they were.
    if (!parent || !parent->IsWindow() || !body || !heading)
        return;
    body->m_bPrefix = 0;
    heading->m_bPrefix = 0;
    // The texts are set before measuring, because MeasureStaticText measures the text the control
    // holds at that moment.
    body->SetText(pm::ScreenMessageText(*this, kStaticBodyMessage));
    heading->SetText(pm::ScreenMessageText(*this, kHeadingMessage));

    const pm::Rect area = m_ControlArea;
    // A hidden heading gives up its room and the gap, so the body fills the area.
    if (!heading->m_Visible) {
        heading->m_Rect = {};
        body->m_Rect = area;
        return;
    }
    const int height = pm::MeasureStaticText(*this, parent, *heading, area);
    // A long heading is cut at the area's bottom. In an area starting at 10, a heading 30 high
    // spans 10 to 40 and the body starts at 45.
    heading->m_Rect = {area.left, area.top, area.right, std::min(area.top + height, area.bottom)};
    body->m_Rect = {area.left, heading->m_Rect.bottom + kHeadingGap, area.right, area.bottom};
}
