#pragma once

namespace pm {

// The virtual-key codes the preview's key table names.
enum PreviewVirtualKey : int { VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_KEY_A = 0x41 };

// What the preview's loop does with a key press of the program.
enum class PreviewKeyAction {
    // Passed on as it is.
    Dispatch,
    // The canvas is told to press its default button; the key is passed on
    // too (an edit field that takes Enter gets its line break).
    EnterThenDispatch,
    // The canvas selects the whole text of a focused edit; the key goes no
    // further.
    SelectAll,
    // The canvas fires "On Cancel"; the key goes no further.
    Cancel,
    // Offered to the screen's controls as a mnemonic; passed on when none
    // takes it.
    Mnemonic,
};

// The preview's key table: a key pressed with Alt is a mnemonic; Enter,
// Ctrl+A and Escape have their own actions; everything else is dispatched.
PreviewKeyAction ClassifyPreviewKey(int virtualKey, bool ctrl, bool alt);

// Custom (170) and Custom Progress (175) screens.
bool IsCustomScreenType(int screenType);

// Whether an edit field takes the Enter key itself: only a multi-line field
// on a Custom or Custom Progress screen, where Enter starts a new line. Every
// other field leaves Enter to the screen.
bool EditFieldTakesEnter(int screenType, bool multiline);

// Whether Enter presses the screen's default button: not while the focus is
// in an edit field that takes Enter itself.
bool EnterPressesDefaultButton(int screenType, bool focusInMultilineField);

} // namespace pm
