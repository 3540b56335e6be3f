#include "project/screens/screens/CPMRScreenListBox.h"

#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

namespace {

constexpr const char *kListTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char *kBottomMessage = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
// The screen's list has a message of its own, without an item number.
constexpr const char *kListMessage = "IDS_CTRL_LISTBOX";

} // namespace

const pm::ArchiveClass &CPMRScreenListBox::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenListBox>("CPMRScreenListBox",
                                                 CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenListBox = (CPMRScreenListBox::archiveClass(), true);

CPMRScreenListBox::CPMRScreenListBox()
{
    CPMRScreenListBox::ResetToDefaults();
}

CPMRScreenListBox::~CPMRScreenListBox() = default;

void CPMRScreenListBox::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    m_ParentWindow = nullptr;
    // Ampersands are shown as typed. The list comes before the bottom text in
    // the tab order, after it in the list.
    pm::AppendStaticText(*this, kTopTextId, kListTopMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kBottomTextId, kBottomMessage, 3, 0).m_bPrefix = 0;
    auto list = std::make_unique<CPMRCtrlListBox>();
    list->m_ID = kListId;
    list->m_TabOrder = 2;
    list->m_Sorted = 0;
    list->SetItemsFromText(pm::ScreenMessageText(*this, kListMessage));
    m_Controls.push_back(std::move(list));
}

void CPMRScreenListBox::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kListTopMessage, "Please select one of the following options:");
    SetMessageInList(list, kBottomMessage, "");
    SetMessageInList(list, kListMessage, "");
}

void CPMRScreenListBox::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                     pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    layOut(parent);
}

void CPMRScreenListBox::layOut(pm::ScreenWindow *window)
{
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopTextId);
    auto *bottom = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kBottomTextId);
    auto *list = pm::FindScreenControl<CPMRCtrlListBox>(*this, kListId);
    if (!top || !bottom || !list)
        return;
    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    list->SetItemsFromText(message(kListMessage));
    top->SetText(message(kListTopMessage));
    bottom->SetText(message(kBottomMessage));

    const pm::Rect b = m_ControlArea;
    const int areaHeight = b.height();
    const int half = areaHeight / 2;
    int hT = pm::MeasureStaticText(*this, window, *top, b);
    int hU = pm::MeasureStaticText(*this, window, *bottom, b);
    // At least half the area and 10 pixels stay for the list: the taller text
    // gives way first, both together when they are equally tall. Texts that
    // have no height left stop giving way.
    if (hT + hU + half + 10 > areaHeight) {
        while (hT + hU > areaHeight - half - 10 && (hT > 0 || hU > 0)) {
            if (hT > hU) {
                --hT;
            } else if (hU > hT) {
                --hU;
            } else {
                --hT;
                --hU;
            }
        }
    }
    top->m_Rect = {b.left, b.top, b.right, b.top + hT};
    bottom->m_Rect = {b.left, b.bottom - hU, b.right, b.bottom};
    list->m_Rect = {b.left, top->m_Rect.bottom + 5, b.right, bottom->m_Rect.top - 5};
}
