#pragma once

#include <cstdint>

namespace pm {

// The parts of the visual style's "BUTTON" class and of its "PROGRESS" class.
enum ThemePart : int {
    BP_PUSHBUTTON = 1,
    BP_RADIOBUTTON = 2,
    BP_CHECKBOX = 3,
    PP_BAR = 1,
    PP_CHUNK = 3,
};

// The push button's states; the check box and radio button states are
// 1 to 4 unchecked, 5 to 8 checked, 9 to 12 mixed, each as normal, hot,
// pressed and disabled.
enum PushButtonState : int { PBS_NORMAL = 1, PBS_HOT, PBS_PRESSED, PBS_DISABLED, PBS_DEFAULTED };

// The classic look's drawing flags of a button part.
enum FrameControlFlags : std::uint32_t {
    DFCS_BUTTONCHECK = 0x0000,
    DFCS_BUTTONRADIO = 0x0004,
    DFCS_BUTTONPUSH = 0x0010,
    DFCS_INACTIVE = 0x0100,
    DFCS_PUSHED = 0x0200,
    DFCS_CHECKED = 0x0400,
};

// The check box's and the radio button's themed state: pressed gives 7 or 3,
// else checked 8 (disabled), 6 (hot) or 5, unchecked 4, 2 or 1.
int CheckMarkThemeState(bool pressed, bool checked, bool disabled, bool hot);
// Their classic flags: the check or radio kind, inactive when disabled, pushed
// when pressed, checked.
std::uint32_t CheckMarkFrameFlags(bool radio, bool pressed, bool checked, bool disabled);

// The push button's themed state: focused without the mouse over it is
// defaulted (5); otherwise disabled 4, pressed 3, hot 2, the default button
// 5, else 1.
int PushButtonThemeState(bool focused, bool hot, bool disabled, bool pressed, bool isDefault);

// A check-list item's check: 0 unchecked, 1 checked, 2 the third state (an
// inactive check): themed states 1 to 12, classic flags.
int CheckListThemeState(int check, bool disabled, bool hot);
std::uint32_t CheckListFrameFlags(int check);

// A package tree item's look by its check-state index 1 to 6.
struct TreeCheckLook
{
    std::uint32_t frameFlags = 0;
    int themeState = 0;

    bool operator==(const TreeCheckLook &) const = default;
};
TreeCheckLook TreeItemCheckLook(int index, bool hot);

} // namespace pm
