#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The custom-screen editor's command tables and the Settings page's texts,
// without a window.
namespace pm {

// The commands of the editor's palette and context menu.
enum CustomEditorCommand : int {
    kCmdFirstTool = 33092,
    kCmdLastTool = 33113,
    kCmdBillboardTool = 33129,
    kCmdBringForward = 33114,
    kCmdBringToFront = 33115,
    kCmdSendBackward = 33116,
    kCmdSendToBack = 33117,
    kCmdProperties = 33118,
    kCmdCut = 33120,
    kCmdCopy = 33121,
    kCmdPaste = 33122,
    kCmdDelete = 33123,
};

// The palette tool a command names ("Bitmap" for 33092 ... "Billboard" for
// 33129); empty for any other command.
std::string_view PaletteToolForCommand(int command);
// The text the palette and the context menu's Add submenu show for a tool
// ("&Push Button", "Static Te&xt"); the tool's name for a tool that inserts
// nothing, empty for any other command.
std::string_view PaletteCommandText(int command);
// The Insert palette ("DLGEDITORADD") and the context menu's Add submenu, in
// their order: the twelve tools that insert a control.
const std::array<int, 12> &PaletteCommands();
// The control type a context-menu Add command inserts; 0 for the tools that
// insert nothing and for any other command.
int ControlTypeForAddCommand(int command);
// Whether the context menu enables a command: the tools with no control
// selected; the order commands, Properties, Cut, Copy and Delete with one;
// Paste when the clipboard holds the editor's text.
bool IsEditorCommandEnabled(int command, bool controlSelected, bool canPaste);

// The Settings page's position labels, in the order X, Y, W, H: "X: %d" with
// the left edge, "Y: %d" with the top, "W: %d" with the width, "H: %d" with
// the height; "X: ", "Y: ", "W: ", "H: " without a rectangle. With
// `frameCorrection` the rectangle is a live one in canvas coordinates and
// the simulated dialog's frame and caption are taken off first.
std::array<std::string, 4> PositionLabels(const std::optional<Rect> &rect, bool frameCorrection);

// The Settings page's help topic for a screen type.
std::string_view CustomPageHelpKey(int screenType);

// The text a scrolling-text control loads into its browser: a text that holds
// "<html" in any letter case stands; any other is wrapped in "<html>" and
// "</html>".
std::string WrapScrollingHtml(std::string_view text);

} // namespace pm
