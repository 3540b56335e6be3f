/*
 * Builds, shows and lays out a screen of push buttons that each have a label to the right. The
 * create, reset and show hooks handle one index at a time and find its controls again by base id
 * plus index. placeItems estimates the height of the rows, lets placeRows set their rectangles,
 * runs a second, tighter pass on overflow, and hides the rows that still end too low. One button
 * size serves all rows and goes to both the archive and the XML form.
 */
#include "project/screens/screens/CPMRScreenButtons.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/controls/ItemNumberText.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

const pm::MultiItemScreen::Shape kButtonsShape = {
    CPMRScreenButtons::kTypeCode,
    CPMRScreenButtons::kItemLimit,
    CPMRScreenButtons::kEntries,
    "NumButtons",
    "Button",
    true,
    false,
    "",
    "",
};

bool isWindow(pm::ScreenWindow *window)
{
    return window && window->IsWindow();
}

} // namespace

// The parent given here is CPMRScreenNavigateBtnsBase, although the direct C++ base is
// MultiItemScreen.
const pm::ArchiveClass &CPMRScreenButtons::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenButtons>("CPMRScreenButtons",
                                                 CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenButtons = (CPMRScreenButtons::archiveClass(), true);

CPMRScreenButtons::CPMRScreenButtons() : MultiItemScreen(kButtonsShape)
{
    // The entries must exist before InitItemMessageIds runs, because it dereferences them
    // unchecked.
    for (int index = 0; index < kEntries; ++index)
        m_ItemInfo.push_back(std::make_unique<CButtonTextInfo>());
    CPMRScreenButtons::ResetToDefaults();
}

CPMRScreenButtons::~CPMRScreenButtons() = default;

void CPMRScreenButtons::ResetToDefaults()
{
    // The header gives the same 30 and 60 as initial values; change both places together.
    m_Height = 30;
    m_Width = 60;
    MultiItemScreen::ResetToDefaults();
}

void CPMRScreenButtons::InitItemMessageIds()
{
    // Numbers in the ids count from one, so index 0 has IDS_CTRL_BUTTON_1. They must match those
    // in itemMessages: createItemControls takes its ids from there, showItemControls from here.
    for (int index = 0; index < kItemLimit; ++index) {
        CButtonTextInfo &info = *m_ItemInfo[static_cast<std::size_t>(index)];
        info.m_ButtonText = pm::numberedText("IDS_CTRL_BUTTON_", index + 1);
        info.m_StaticText = pm::numberedText("IDS_CTRL_STATICTEXT_LABEL_", index + 1);
    }
}

CPMRCtrlButton *CPMRScreenButtons::button(int index) const
{
    return itemControl<CPMRCtrlButton>(kButtonBaseId, index);
}

CPMRCtrlStaticText *CPMRScreenButtons::label(int index) const
{
    return itemControl<CPMRCtrlStaticText>(kLabelBaseId, index);
}

pm::MultiItemScreen::MessagePairs CPMRScreenButtons::itemMessages(int index, bool) const
{
    const int number = index + 1;
    // Callers pick by position: entry 0 belongs to the button, entry 1 to the label.
    return {{pm::numberedText("IDS_CTRL_BUTTON_", number), pm::numberedText("Button ", number)},
            {pm::numberedText("IDS_CTRL_STATICTEXT_LABEL_", number),
             pm::numberedText("Use this text to describe what happens when you click on button ",
                              number, ".")}};
}

void CPMRScreenButtons::createItemControls(int index)
{
    const MessagePairs ids = itemMessages(index, false);
    auto push = std::make_unique<CPMRCtrlButton>();
    // button() and label() look controls up by base plus index, so index 2 must get 123 here and
    // 213 for its label.
    push->m_ID = kButtonBaseId + index;
    push->m_Visible = 0;
    push->m_Enabled = 0;
    push->SetText(messageText(ids[0].first));
    appendItemControl(std::move(push));

    appendItemLabel(kLabelBaseId + index, ids[1].first);
}

void CPMRScreenButtons::resetItemControls(int index)
{
    resetItemText(button(index), itemMessages(index, false)[0].first);
}

void CPMRScreenButtons::showItemControls(int index)
{
    const CButtonTextInfo &info = *m_ItemInfo[static_cast<std::size_t>(index)];
    showItemText(button(index), info.m_ButtonText);
    showItemText(label(index), info.m_StaticText);
}

int CPMRScreenButtons::GetButtonsHeight(pm::ScreenWindow *parent) const
{
    if (m_ItemCount <= 0 || !isWindow(parent))
        return 0;
    // Three buttons of height 30 give 105. Labels taller than a button are not counted, so
    // placeItems still has to check the rows once they are placed.
    return (m_Height + 5) * m_ItemCount;
}

int CPMRScreenButtons::GetMaxLabelHeight(pm::ScreenWindow *parent)
{
    if (m_ItemCount <= 0 || !parent)
        return 0;
    const pm::Rect &a = m_ControlArea;
    // Begins 5 pixels right of the button, as the label does in placeRows, so both measure at the
    // same width unless the button is cut to a narrow area.
    const pm::Rect rect{a.left + m_Width + 5, a.top, a.right, a.bottom};
    int tallest = 0;
    for (int index : GetListedItems()) {
        if (CPMRCtrlStaticText *text = label(index))
            tallest = std::max(tallest, staticTextHeight(*text, rect));
    }
    return tallest;
}

bool CPMRScreenButtons::ShrinkTopText(pm::Rect &top, int span) const
{
    if (top.height() <= 0)
        return false;
    const int room = m_ControlArea.bottom - m_ControlArea.top;
    do {
        // At least one pixel goes even if the text would already fit, and the sum must stay below
        // the room, not equal it: room 200, span 150 and height 80 end at height 49.
        --top.bottom;
        if (top.height() + span < room)
            return true;
    } while (top.height() > 0);
    return false;
}

void CPMRScreenButtons::placeRows(const pm::Rect &a, int y, int rowHeight, bool wideMeasure)
{
    const int border = pm::GetSystemMetrics(pm::SM_CYBORDER);
    for (int index : GetListedItems()) {
        CPMRCtrlButton *push = button(index);
        CPMRCtrlStaticText *text = label(index);
        // An incomplete row takes no space, as y stays where it is.
        if (!push || !text)
            continue;
        const pm::Rect buttonRect{a.left, y + 5, a.left + std::min(m_Width, a.right - a.left),
                                  y + 5 + std::min(m_Height, a.bottom - a.top)};
        pm::Rect labelRect{buttonRect.right + 5, 0, a.right, 0};
        const pm::Rect measureRect = wideMeasure ? pm::Rect{a.left, 0, a.right, 0} : labelRect;
        const int th = staticTextHeight(*text, measureRect);
        const int j = buttonRect.height();
        // A text lower than the button is centred on it.
        labelRect.top = th < j ? y + 5 + (j / 2 - th / 2) : y + 5 + border;
        const int height = wideMeasure ? std::min(th, rowHeight) : rowHeight;
        labelRect.bottom = std::min(labelRect.top + height, a.bottom);
        push->m_Rect = buttonRect;
        text->m_Rect = labelRect;
        // The lower of the two edges starts the next row. With y 0, button and row height 30 and
        // text height 16, the label begins at 12. It ends at 42 in the first pass, so the next row
        // counts from 42; with wideMeasure it ends at 28 and the button's 35 decides.
        y = std::max(buttonRect.bottom, labelRect.bottom);
    }
}

void CPMRScreenButtons::placeItems(Frame &frame)
{
    const pm::Rect &a = frame.area;
    const int itemsHeight = GetButtonsHeight(m_pScreenWnd);
    // In an area from 0 to 200 with three buttons of height 30, a top text ending below 95 is cut
    // to 85, and the first button starts at 100.
    if (frame.top.bottom > a.bottom - itemsHeight)
        frame.top.bottom = std::max(a.bottom - itemsHeight - 10, a.top);
    int rowHeight = std::max(m_Height, GetMaxLabelHeight(m_pScreenWnd));
    placeRows(a, frame.top.bottom + 10, rowHeight, false);

    const std::vector<int> listed = GetListedItems();
    auto lowerBottom = [&](int index) {
        CPMRCtrlButton *push = button(index);
        CPMRCtrlStaticText *text = label(index);
        return std::max(push ? push->m_Rect.bottom : 0, text ? text->m_Rect.bottom : 0);
    };
    // Up to five rows that do not fit are fitted; six never are.
    if (!listed.empty() && m_ItemCount <= 5 && lowerBottom(listed.back()) > a.bottom) {
        const int first = listed.front();
        const int last = listed.back();
        if (IsItemIndex(first) && IsItemIndex(last)) {
            const int firstTop = button(first) ? button(first)->m_Rect.top : 0;
            // The top text gives way first, and frame.top is changed in place even when that is
            // not enough.
            bool fits = ShrinkTopText(frame.top, lowerBottom(last) - firstTop + 10);
            const int border = pm::GetSystemMetrics(pm::SM_CYBORDER);
            // Stops at m_Height, since the buttons keep their size. Five rows in an area 200 high
            // with a border of 1 go from 40 down to 33, as (33 + 1 + 5) * 5 is 195.
            while (rowHeight > m_Height && !fits) {
                --rowHeight;
                fits = (rowHeight + border + 5) * m_ItemCount < a.bottom - a.top;
            }
        }
        placeRows(a, frame.top.bottom == a.top ? a.top : frame.top.bottom + 5, rowHeight, true);
    }

    if (CPMRCtrlStaticText *top = topText())
        top->m_Rect = frame.top;
    bool allFit = true;
    for (int index : listed) {
        CPMRCtrlButton *push = button(index);
        CPMRCtrlStaticText *text = label(index);
        if (!push || !text)
            continue;
        // placeRows has already cut the label to the area, so the button's bottom decides. A
        // button ending exactly on a.bottom still fits.
        if (push->m_Rect.bottom > a.bottom || text->m_Rect.bottom > a.bottom) {
            push->m_Visible = 0;
            text->m_Visible = 0;
            allFit = false;
        }
    }
    // Without its last row's button and label there is no place for it.
    if (!listed.empty() && (!button(listed.back()) || !label(listed.back()))) {
        if (CPMRCtrlStaticText *bottom = bottomText())
            bottom->m_Visible = 0;
        return;
    }
    placeBottomText(frame, allFit, listed.empty() ? a.top : lowerBottom(listed.back()), 0);
}

void CPMRScreenButtons::serializeTypeFields(pm::Archive &ar)
{
    // The values are told apart only by their order, so reading and writing must both keep height
    // before width.
    if (ar.isStoring())
        ar << m_Height << m_Width;
    else
        ar >> m_Height >> m_Width;
}

void CPMRScreenButtons::loadTypeFields(CXmlDocument &doc)
{
    ReadXmlInt(doc, "Height", m_Height);
    ReadXmlInt(doc, "Width", m_Width);
}

void CPMRScreenButtons::saveTypeFields(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "Height", m_Height);
    WriteXmlInt(doc, "Width", m_Width);
}
