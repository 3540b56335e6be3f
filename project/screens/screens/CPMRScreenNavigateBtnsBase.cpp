/*
 * Gives a screen its four footer buttons, driven by the kButtons table of IDs, messages and tab
 * positions. ResetToDefaults creates the buttons, and CreateScreen sizes and places them in
 * m_FooterRect once the base layout has run, with one common width taken from the widest text. A
 * click arrives in OnCtrlMessage, which passes the matching event name to RunButtonEvent; that
 * runs the script and may close the parent window. Messages then continue to the base class.
 */
#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include <algorithm>

namespace {

// One footer button; the row's id is the key by which the other methods find its message.
struct NavigationButton
{
    int id;
    const char *messageId;
    const char *defaultText;
    int tabOrder;
};

// In the order the buttons are appended. Next and Cancel come before the
// type's own controls in the tab order, Help and Back after them.
constexpr NavigationButton kButtons[] = {
    {CPMRScreenNavigateBtnsBase::kHelpId, "IDS_CTRL_BUTTON_HELP", "Help", 75},
    {CPMRScreenNavigateBtnsBase::kBackId, "IDS_CTRL_BUTTON_BACK", "< Back", 76},
    {CPMRScreenNavigateBtnsBase::kNextId, "IDS_CTRL_BUTTON_NEXT", "Next >", -10},
    {CPMRScreenNavigateBtnsBase::kCancelId, "IDS_CTRL_BUTTON_CANCEL", "Cancel", -9},
};

// Returns null for an ID that is not one of the four footer buttons.
const NavigationButton *findButtonRow(int id)
{
    for (const NavigationButton &row : kButtons) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

const pm::ArchiveClass &CPMRScreenNavigateBtnsBase::archiveClass()
{
    // Never stored on its own: every navigation screen is of a type of its own.
    static const pm::ArchiveClass cls("CPMRScreenNavigateBtnsBase", 1, true, nullptr,
                                      &CPMRScreenBase::archiveClass());
    return cls;
}

CPMRScreenNavigateBtnsBase::CPMRScreenNavigateBtnsBase()
{
    // The constructor of a derived screen runs its own reset afterwards, which calls this one
    // again, so the buttons are built more than once during construction.
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
}

CPMRScreenNavigateBtnsBase::~CPMRScreenNavigateBtnsBase() = default;

const char *CPMRScreenNavigateBtnsBase::ButtonMessageId(int id)
{
    const NavigationButton *row = findButtonRow(id);
    return row ? row->messageId : "";
}

void CPMRScreenNavigateBtnsBase::ResetToDefaults()
{
    CPMRScreenBase::ResetToDefaults();
    for (const NavigationButton &row : kButtons) {
        auto button = std::make_unique<CPMRCtrlButton>();
        button->m_ID = row.id;
        button->SetText(ButtonText(row.id));
        button->m_Visible = 1;
        button->m_Enabled = 1;
        button->m_FTButton = 1;
        button->m_TabOrder = row.tabOrder;
        m_Controls.push_back(std::move(button));
    }
}

void CPMRScreenNavigateBtnsBase::SetDefaultEvents()
{
    AddEventIfMissing("On Preload", "", "");
    AddEventIfMissing("On Back", "", "Screen.Back();");
    AddEventIfMissing("On Next", "", "Screen.Next();");
    AddEventIfMissing("On Cancel", "", kConfirmAbortScript);
    AddEventIfMissing("On Help", "", "");
    AddEventIfMissing("On Ctrl Message", kCtrlMessageArguments, "");
    // This list repeats the names added above. Keep the two in step, or a newly added event would
    // be dropped again here.
    RemoveEventsNotInList(
        {"On Preload", "On Back", "On Next", "On Cancel", "On Help", "On Ctrl Message"});
}

void CPMRScreenNavigateBtnsBase::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenBase::GetDefaultMessages(list);
    for (int id : {kNextId, kBackId, kCancelId, kHelpId}) {
        // The row is used without a null check because each of these four IDs has an entry in
        // kButtons; an ID added here needs one too.
        const NavigationButton *row = findButtonRow(id);
        SetMessageInList(list, row->messageId, row->defaultText);
    }
}

CPMRCtrlButton *CPMRScreenNavigateBtnsBase::FindButton(int id) const
{
    // The cast also yields null when the control with this ID is not a button, so callers have one
    // test for both cases.
    return dynamic_cast<CPMRCtrlButton *>(FindControlById(id));
}

std::string CPMRScreenNavigateBtnsBase::ButtonText(int id) const
{
    return ExpandDesignVariables(m_LanguageManager.GetMessage(ButtonMessageId(id)));
}

int CPMRScreenNavigateBtnsBase::MeasureButton(pm::ScreenParentWindow *parent, int id)
{
    CPMRCtrlButton *button = FindButton(id);
    if (!parent || !button)
        return 0;
    // Every text is measured in a footer-wide rectangle of its own, so that a
    // long text never wraps at the width of a shorter one measured before it.
    pm::Rect rect = m_FooterRect;
    // The call narrows rect to the measured text, which is why the width is read from rect
    // afterwards while the return value only tells whether measuring worked.
    const int height = CScreenCrtrMeasure().CalcTextRect(parent, button->GetFont(this).logFont(),
                                                         rect, ButtonText(id), 0);
    if (height <= 0)
        return 0;
    // A text 38 wide with a border of 1 asks for 38 + 2 + 20 = 60, which CreateScreen then raises
    // to kMinButtonWidth.
    return rect.width() + 2 * pm::GetSystemMetrics(pm::SM_CYBORDER) + 20;
}

int CPMRScreenNavigateBtnsBase::GetButtonWidth(pm::ScreenParentWindow *parent)
{
    if (!parent)
        return 0;
    int widest = 0;
    for (int id : {kCancelId, kNextId, kBackId, kHelpId})
        widest = std::max(widest, MeasureButton(parent, id));
    return widest;
}

void CPMRScreenNavigateBtnsBase::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                              pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenBase::CreateScreen(parent, designMode, rect, extra);
    // Without a live parent window nothing can be measured, so the buttons keep their earlier
    // places and texts.
    if (!parent || !parent->IsWindow())
        return;

    const pm::Rect &footer = m_FooterRect;
    // The 60 covers both margins and three gaps. A footer 500 wide allows 110 per button: Help
    // then spans 15 to 125 and Back starts at 135, so they stay 10 apart.
    const int maxWidth = (footer.width() - 60) / 4;
    int width = GetButtonWidth(parent);
    // Short texts get the usual width even in a narrow footer.
    width = width < kMinButtonWidth ? kMinButtonWidth : std::min(width, maxWidth);
    // Centres the buttons vertically: a footer from 300 to 350 gives 300 + 12 = 312 as top and 337
    // as bottom.
    const int top = footer.top + (footer.height() - kButtonHeight) / 2;
    const int bottom = top + kButtonHeight;

    // Places are counted leftwards from the right edge, Cancel first, while Help alone hangs on
    // the left edge.
    const int cancelRight = footer.right - kFooterMargin;
    const int nextRight = cancelRight - width - kButtonGap;
    const int backRight = nextRight - width - kButtonGap;
    const int helpLeft = footer.left + kFooterMargin;
    const struct
    {
        int id;
        pm::Rect rect;
    } places[] = {
        {kCancelId, {cancelRight - width, top, cancelRight, bottom}},
        {kNextId, {nextRight - width, top, nextRight, bottom}},
        {kBackId, {backRight - width, top, backRight, bottom}},
        {kHelpId, {helpLeft, top, helpLeft + width, bottom}},
    };
    for (const auto &place : places) {
        // A missing button is skipped and leaves its place empty; the others do not move up.
        if (CPMRCtrlButton *button = FindButton(place.id)) {
            button->m_Rect = place.rect;
            button->SetText(ButtonText(place.id));
        }
    }
}

void CPMRScreenNavigateBtnsBase::RunButtonEvent(std::string_view eventName, bool closeParent)
{
    const CBWEvent *event = FindEvent(eventName);
    // Without the event nothing runs and the parent window stays open, even if closeParent is set.
    if (!event)
        return;
    RunScreenEventScript(event->m_script, m_Name + " > " + event->m_name, "");
    // The window is tested only after the script has run, since the script itself may already have
    // closed it.
    if (closeParent && m_ParentWindow && m_ParentWindow->IsWindow())
        m_ParentWindow->Close();
}

void CPMRScreenNavigateBtnsBase::OnCtrlMessage(CScreenCtrlMsg *message)
{
    if (message) {
        const bool click = message->m_MsgID == kClickMessage;
        switch (message->m_CtrlID) {
        case kNextId:
        case kBackId:
            // Other messages of Next and Back reach "On Ctrl Message".
            if (click) {
                // The message is marked before the script runs, so the mark is already set when
                // the base class receives it below.
                message->m_Handled = 1;
                RunButtonEvent(message->m_CtrlID == kNextId ? "On Next" : "On Back", true);
            }
            break;
        case kCancelId:
            // Unlike Next and Back, Cancel and Help mark each of their messages as handled, not
            // just clicks.
            message->m_Handled = 1;
            if (click)
                RunButtonEvent("On Cancel", true);
            break;
        case kHelpId:
            message->m_Handled = 1;
            if (click)
                RunButtonEvent("On Help", false);
            break;
        default:
            break;
        }
    }
    // Reached for every message, including null and those already handled, and only after the
    // button's own event has finished.
    CPMRScreenBase::OnCtrlMessage(message);
}
