/*
 * Sorts key presses into preview actions and decides, by screen type, whether Enter belongs to a
 * multi-line field or to the default button. The two Enter rules are exact opposites, so one of
 * them holds for any screen.
 */
#include "desktop/screens/editor/core/preview/PreviewKeys.h"

namespace pm {

PreviewKeyAction ClassifyPreviewKey(int virtualKey, bool ctrl, bool alt)
{
    // Tested before the switch, so Alt+Enter and Alt+Escape count as mnemonics.
    if (alt)
        return PreviewKeyAction::Mnemonic;
    switch (virtualKey) {
    case VK_RETURN:
        return PreviewKeyAction::EnterThenDispatch;
    case VK_ESCAPE:
        return PreviewKeyAction::Cancel;
    case VK_KEY_A:
        return ctrl ? PreviewKeyAction::SelectAll : PreviewKeyAction::Dispatch;
    default:
        return PreviewKeyAction::Dispatch;
    }
}

bool IsCustomScreenType(int screenType)
{
    return screenType == 170 || screenType == 175;
}

bool EditFieldTakesEnter(int screenType, bool multiline)
{
    return multiline && IsCustomScreenType(screenType);
}

bool EnterPressesDefaultButton(int screenType, bool focusInMultilineField)
{
    return !EditFieldTakesEnter(screenType, focusInMultilineField);
}

} // namespace pm
