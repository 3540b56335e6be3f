/*
 * Maps the editor's command numbers to tool names, menu texts and control types, decides which
 * commands are enabled, and builds the label, help and HTML texts of the settings page. The
 * lookups scan or index two constant tables: one names tools by position, the other lists the
 * commands that insert a control. Nothing is kept between calls that a caller could change, so
 * their order does not matter.
 */
#include "desktop/screens/editor/core/custom/CustomPageTables.h"

#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pm {

namespace {

// Indexed by command minus kCmdFirstTool, so order and count must match the range 33092 to 33113:
// 33106 gives index 14, "PushButton".
constexpr std::array<std::string_view, 22> kToolNames = {
    "Bitmap",        "CheckBox",       "ComboBox",        "DirectoryCombo", "DirectoryList",
    "Edit",          "GroupBox",       "Icon",            "Line",           "ListBox",
    "ListView",      "MaskedEdit",     "PathEdit",        "ProgressBar",    "PushButton",
    "RadioButtonGroup", "RadioButton", "ScrollableText",  "SelectionTree",  "Text",
    "VolumeCostList", "VolumeSelectCombo",
};

struct AddRow
{
    int command;
    int type;
    std::string_view text;
};

// PaletteCommands copies this row order, and the types have to agree with those
// ControlTypeFromToolName gives for the same tools.
constexpr std::array<AddRow, 12> kAddRows = {{
    {33129, 13, "&Billboard"},
    {33106, 1, "&Push Button"},
    {33093, 10, "&Check Box"},
    {33094, 4, "C&ombo Box"},
    {33097, 6, "&Edit Field"},
    {33098, 12, "&Group Box"},
    {33101, 11, "&List Box"},
    {33105, 7, "P&rogress Bar"},
    {33108, 5, "R&adio Button"},
    {33109, 3, "&Scrolling Text"},
    {33110, 8, "Select Package &Tree"},
    {33111, 2, "Static Te&xt"},
}};

bool isTool(int command)
{
    return (command >= kCmdFirstTool && command <= kCmdLastTool) || command == kCmdBillboardTool;
}

std::string label(const char *prefix, const std::optional<int> &value)
{
    return value ? prefix + std::to_string(*value) : std::string(prefix);
}

} // namespace

std::string_view PaletteToolForCommand(int command)
{
    // 33129 lies outside the contiguous range, so it is answered before the range check would
    // reject it.
    if (command == kCmdBillboardTool)
        return "Billboard";
    if (command < kCmdFirstTool || command > kCmdLastTool)
        return {};
    return kToolNames[static_cast<std::size_t>(command - kCmdFirstTool)];
}

std::string_view PaletteCommandText(int command)
{
    for (const AddRow &row : kAddRows) {
        if (row.command == command)
            return row.text;
    }
    return PaletteToolForCommand(command);
}

const std::array<int, 12> &PaletteCommands()
{
    static const std::array<int, 12> commands = [] {
        std::array<int, 12> list{};
        for (std::size_t i = 0; i < kAddRows.size(); ++i)
            list[i] = kAddRows[i].command;
        return list;
    }();
    return commands;
}

int ControlTypeForAddCommand(int command)
{
    for (const AddRow &row : kAddRows) {
        if (row.command == command)
            return row.type;
    }
    return 0;
}

bool IsEditorCommandEnabled(int command, bool controlSelected, bool canPaste)
{
    if (isTool(command))
        return !controlSelected;
    switch (command) {
    case kCmdBringForward:
    case kCmdBringToFront:
    case kCmdSendBackward:
    case kCmdSendToBack:
    case kCmdProperties:
    case kCmdCut:
    case kCmdCopy:
    case kCmdDelete:
        return controlSelected;
    case kCmdPaste:
        return canPaste;
    default:
        return false;
    }
}

std::array<std::string, 4> PositionLabels(const std::optional<Rect> &rect, bool frameCorrection)
{
    if (!rect)
        return {"X: ", "Y: ", "W: ", "H: "};
    Rect r = *rect;
    // Takes off the same corner that ComputeEditorFrame puts before the area. Opposite edges shift
    // equally, so W and H do not depend on the correction.
    if (frameCorrection) {
        const DialogFrameMetrics &f = kDialogFrame;
        r = {r.left - f.frameX, r.top - f.frameY - f.caption, r.right - f.frameX,
             r.bottom - f.frameY - f.caption};
    }
    return {label("X: ", r.left), label("Y: ", r.top), label("W: ", r.width()),
            label("H: ", r.height())};
}

std::string_view CustomPageHelpKey(int screenType)
{
    return screenType == 175 ? "CUSTOM_PROGRESS_SCREEN_PROPERTIES" : "CUSTOM_SCREEN_PROPERTIES";
}

std::string WrapScrollingHtml(std::string_view text)
{
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The tag is sought without its closing bracket, so one with attributes counts too, wherever
    // it stands. The caller's text is returned in its own letter case, not as the upper-case copy.
    if (upper.find("<HTML") != std::string::npos)
        return std::string(text);
    return "<html>\r\n" + std::string(text) + "\r\n</html>";
}

} // namespace pm
