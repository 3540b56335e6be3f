// The custom-screen editor's command tables and the Settings page's texts.
#include "desktop/screens/editor/core/custom/CustomPageTables.h"
#include "desktop/screens/editor/core/custom/EditorGeometry.h"

#include <gtest/gtest.h>

using namespace pm;

// Checks the editor's lookup tables and text helpers as plain functions, with no screen or window.
// Command numbers lead to tool names and control types, and a command's enabling depends on two
// flags, a selection and a pasteable clipboard. The remaining tests cover the position labels, the
// help keys and the wrapping of plain text as HTML.
TEST(CustomEditorCommands, PaletteCommandsNameTheirTools)
{
    struct Row
    {
        int command;
        const char *tool;
        int addType;
    };
    const Row rows[] = {
        {33092, "Bitmap", 0},          {33093, "CheckBox", 10},     {33094, "ComboBox", 4},
        {33097, "Edit", 6},            {33098, "GroupBox", 12},     {33100, "Line", 0},
        {33101, "ListBox", 11},        {33105, "ProgressBar", 7},   {33106, "PushButton", 1},
        {33107, "RadioButtonGroup", 0}, {33108, "RadioButton", 5},  {33109, "ScrollableText", 3},
        {33110, "SelectionTree", 8},   {33111, "Text", 2},          {33129, "Billboard", 13},
        {33113, "VolumeSelectCombo", 0}, {33114, "", 0},            {33091, "", 0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(PaletteToolForCommand(row.command), row.tool) << row.command;
        EXPECT_EQ(ControlTypeForAddCommand(row.command), row.addType) << row.command;
        // A command without a tool yields an empty name, so there is nothing to look up by name.
        if (*row.tool) {
            EXPECT_EQ(ControlTypeFromToolName(row.tool), row.addType) << row.tool;
        }
    }
    // These are the twelve commands whose add type above is not 0. The array comparison fixes
    // their order too.
    const std::array<int, 12> palette = {33129, 33106, 33093, 33094, 33097, 33098,
                                         33101, 33105, 33108, 33109, 33110, 33111};
    EXPECT_EQ(PaletteCommands(), palette);
}

// The three columns are the flag pairs (false, false), (true, false) and (false, true). Insert
// commands need an empty selection, 33122 needs pasteable text, and 33119 stays off in these three
// states.
TEST(CustomEditorCommands, ContextMenuEnabling)
{
    struct Row
    {
        int command;
        bool none;        // nothing selected, clipboard empty
        bool selected;    // a control selected
        bool pasteable;   // nothing selected, the editor's text on the clipboard
    };
    const Row rows[] = {
        {33106, true, false, true},  {33100, true, false, true},  {33129, true, false, true},
        {33114, false, true, false}, {33115, false, true, false}, {33116, false, true, false},
        {33117, false, true, false}, {33118, false, true, false}, {33120, false, true, false},
        {33121, false, true, false}, {33123, false, true, false}, {33122, false, false, true},
        {33119, false, false, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(IsEditorCommandEnabled(row.command, false, false), row.none) << row.command;
        EXPECT_EQ(IsEditorCommandEnabled(row.command, true, false), row.selected) << row.command;
        EXPECT_EQ(IsEditorCommandEnabled(row.command, false, true), row.pasteable)
            << row.command;
    }
}

// Labels show position and size, not the right and bottom edges: 10 to 100 gives W 90, and 20 to
// 45 gives H 25.
TEST(CustomSettingsPage, PositionLabelsAndHelp)
{
    using Labels = std::array<std::string, 4>;
    EXPECT_EQ(PositionLabels(std::nullopt, false), (Labels{"X: ", "Y: ", "W: ", "H: "}));
    EXPECT_EQ(PositionLabels(Rect{10, 20, 100, 45}, false),
              (Labels{"X: 10", "Y: 20", "W: 90", "H: 25"}));
    // A live rectangle in canvas coordinates shows control coordinates.
    const Rect area = ComputeEditorFrame(497, 362).area;
    // Moving the rectangle by the area's corner makes canvas coordinates; the live flag takes that
    // corner off again, so the labels match the ones above.
    EXPECT_EQ(PositionLabels(Rect{10, 20, 100, 45}.offsetBy(area.topLeft()), true),
              (Labels{"X: 10", "Y: 20", "W: 90", "H: 25"}));
    EXPECT_EQ(CustomPageHelpKey(170), "CUSTOM_SCREEN_PROPERTIES");
    EXPECT_EQ(CustomPageHelpKey(175), "CUSTOM_PROGRESS_SCREEN_PROPERTIES");
}

// Text that contains an html tag in upper or lower case, even after other words or with
// attributes, is returned unchanged. Anything else is wrapped, the empty text included.
TEST(CustomEditorHtml, PlainTextIsWrapped)
{
    EXPECT_EQ(WrapScrollingHtml("Hello"), "<html>\r\nHello\r\n</html>");
    EXPECT_EQ(WrapScrollingHtml("<Html><body>x</body></Html>"), "<Html><body>x</body></Html>");
    EXPECT_EQ(WrapScrollingHtml("a <HTML lang=en>"), "a <HTML lang=en>");
    EXPECT_EQ(WrapScrollingHtml(""), "<html>\r\n\r\n</html>");
}
