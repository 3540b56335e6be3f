/*
 * Maps control flags and check indexes to themed state numbers and classic frame flags. The
 * functions keep no state, and where several flags are set, the order of the tests decides which
 * one shows.
 */
#include "desktop/screens/editor/core/controls/ThemeStates.h"

namespace pm {

int CheckMarkThemeState(bool pressed, bool checked, bool disabled, bool hot)
{
    // Pressed is tested first and so wins over disabled and hot.
    if (pressed)
        return checked ? 7 : 3;
    if (checked)
        return disabled ? 8 : hot ? 6 : 5;
    return disabled ? 4 : hot ? 2 : 1;
}

std::uint32_t CheckMarkFrameFlags(bool radio, bool pressed, bool checked, bool disabled)
{
    std::uint32_t flags = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (disabled)
        flags |= DFCS_INACTIVE;
    if (pressed)
        flags |= DFCS_PUSHED;
    if (checked)
        flags |= DFCS_CHECKED;
    return flags;
}

int PushButtonThemeState(bool focused, bool hot, bool disabled, bool pressed, bool isDefault)
{
    // Focus comes before disabled: a focused disabled button without the mouse gives 5, not 4.
    if (focused && !hot)
        return PBS_DEFAULTED;
    if (disabled)
        return PBS_DISABLED;
    if (pressed)
        return PBS_PRESSED;
    if (hot)
        return PBS_HOT;
    if (isDefault)
        return PBS_DEFAULTED;
    return PBS_NORMAL;
}

int CheckListThemeState(int check, bool disabled, bool hot)
{
    // Each check value has a block of four states: checked and hot gives 4 + 2 = 6.
    const int base = check == 1 ? 4 : check == 2 ? 8 : 0;
    return base + (disabled ? 4 : hot ? 2 : 1);
}

std::uint32_t CheckListFrameFlags(int check)
{
    if (check == 1)
        return DFCS_BUTTONCHECK | DFCS_CHECKED;
    if (check == 2)
        return DFCS_BUTTONCHECK | DFCS_INACTIVE;
    return DFCS_BUTTONCHECK;
}

TreeCheckLook TreeItemCheckLook(int index, bool hot)
{
    // Disabled indexes 4 to 6 ignore `hot`.
    switch (index) {
    case 2:
        return {DFCS_CHECKED, hot ? 7 : 5};
    case 3:
        return {DFCS_INACTIVE, hot ? 11 : 9};
    case 4:
        return {DFCS_INACTIVE, 4};
    case 5:
        return {DFCS_CHECKED | DFCS_INACTIVE, 8};
    case 6:
        return {DFCS_INACTIVE, 12};
    default:
        return {DFCS_BUTTONCHECK, hot ? 3 : 1};
    }
}

} // namespace pm
