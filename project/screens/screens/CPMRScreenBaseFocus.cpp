// The screen's own keyboard handling: which footer button is the default
// button, how Tab passes a group of radio buttons, and how the arrow keys move
// through one.

#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/windows/RadioButtonWindow.h"
#include "project/screens/windows/ScreenWindow.h"

namespace {

// isNavigationId tests these four IDs as one closed range, so they must stay consecutive, with
// kNextId lowest and kHelpId highest.
constexpr int kNextId = 100;
constexpr int kBackId = 101;
constexpr int kCancelId = 102;
constexpr int kHelpId = 103;
// The radio buttons the screens make lie in this range of IDs.
constexpr int kFirstRadioId = 600;
constexpr int kLastRadioId = 635;
// How far Tab looks past the buttons of a radio group.
constexpr int kRadioGroupSteps = 33;

bool isRadioWindow(const pm::ScreenWindow *window)
{
    return window && window->Kind() == pm::WindowKind::RadioButton;
}

bool isNavigationId(int id)
{
    return id >= kNextId && id <= kHelpId;
}

} // namespace

// Works in two passes: the first restyles every button that has a window and notes whether a
// focused navigation button took the default style; only if none did does the second pass pick a
// fallback.
void CPMRScreenBase::UpdateDefaultButton()
{
    const pm::ScreenWindow *focus = m_ParentWindow ? m_ParentWindow->GetFocus() : nullptr;
    bool focusedNavigation = false;
    for (const auto &control : m_Controls) {
        if (control->m_Type != 1)
            continue;
        const auto *button = dynamic_cast<const CPMRCtrlButton *>(control.get());
        pm::ButtonWindow *window = button ? button->GetButtonWindow() : nullptr;
        if (!window)
            continue;
        // A focused button outside IDs 100 to 103 does not become the default; the fallback below
        // then chooses one.
        const bool isDefault = window == focus && isNavigationId(button->m_ID);
        window->SetDefaultButtonStyle(isDefault, true);
        focusedNavigation = focusedNavigation || isDefault;
    }
    if (focusedNavigation)
        return;
    // The order is the preference: with Next disabled and both Cancel and Back usable, Cancel
    // becomes the default.
    for (int id : {kNextId, kCancelId, kBackId, kHelpId}) {
        const auto *button = dynamic_cast<const CPMRCtrlButton *>(FindControlById(id));
        pm::ButtonWindow *window = button ? button->GetButtonWindow() : nullptr;
        if (window && window->IsWindowVisible() && window->IsWindowEnabled()) {
            window->SetDefaultButtonStyle(true, true);
            return;
        }
    }
}

void CPMRScreenBase::TabToNextControl(bool backwards, pm::ScreenWindow *window)
{
    pm::ScreenParentWindow *parent = m_ParentWindow;
    if (!parent || !parent->IsWindow())
        return;
    pm::ScreenWindow *next = parent->GetNextDlgTabItem(window, backwards);
    if (next && isRadioWindow(next)) {
        if (isRadioWindow(window)) {
            // Tab leaves the group: the first tab stop after its buttons.
            pm::ScreenWindow *candidate = next;
            // The step limit ends the search when radio buttons are the only tab stops, where the
            // walk would otherwise circle for good. A null candidate ends it too.
            for (int step = 0; step < kRadioGroupSteps && isRadioWindow(candidate); ++step)
                candidate = parent->GetNextDlgTabItem(candidate, backwards);
            // When no other control was found, next stays the neighbouring radio button.
            if (candidate && !isRadioWindow(candidate))
                next = candidate;
        } else {
            // Tab enters the group at its checked button.
            for (int id = kFirstRadioId; id <= kLastRadioId; ++id) {
                // The lowest checked ID decides, and the scan stops there even if that ID has no
                // window. With nothing checked, the tab stop found above is kept.
                if (!parent->IsDlgButtonChecked(id))
                    continue;
                if (pm::ScreenWindow *checked = parent->GetDlgItem(id))
                    next = checked;
                break;
            }
        }
    }
    if (next) {
        m_FocusWindow = next;
        next->SetFocus();
    }
    UpdateDefaultButton();
}

void CPMRScreenBase::NavigateRadioGroup(int key, pm::ScreenWindow *window)
{
    // Left and Up go back; any other key goes forward.
    const bool backwards = key == pm::VK_LEFT || key == pm::VK_UP;
    pm::ScreenParentWindow *parent = m_ParentWindow;
    if (!parent || !parent->IsWindow())
        return;
    // Neighbours come from the tab order, so at the edge of a group the next window may be no
    // radio button; the method then returns with focus and check unchanged.
    pm::ScreenWindow *next = parent->GetNextDlgTabItem(window, backwards);
    auto *radioWindow =
        isRadioWindow(next) ? dynamic_cast<pm::RadioButtonWindow *>(next) : nullptr;
    auto *model =
        radioWindow ? dynamic_cast<CPMRCtrlRadioButton *>(radioWindow->GetOwner()) : nullptr;
    if (!model)
        return;
    m_FocusWindow = next;
    // The button is checked before the message is built, because the Checked detail is read back
    // from its window. The screen then gets the same message code as for a mouse click.
    model->SetCheck(1);
    next->SetFocus();
    CScreenCtrlMsg message(model->m_ID, kClickMessage);
    message.AddDetail(CScreenCtrlMsgDetail::KindBoolean, "Checked",
                      radioWindow->GetCheck() ? "true" : "false");
    model->NotifyScreen(message);
    UpdateDefaultButton();
}
