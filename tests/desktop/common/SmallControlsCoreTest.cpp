/*
 * Checks the plain calculations behind the small controls, without opening a window. The arrow
 * tests compare the lines to draw and the clickable area with numbers worked out by hand. The tool
 * test passes the list of installed programs as a function, so its choice does not depend on the
 * machine.
 */
#include "desktop/common/core/NetworkSettings.h"
#include "desktop/common/core/PopupMenuArrow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Turns each line into {x1, x2, y}, because the test library can compare and print nested vectors
// of int.
std::vector<std::vector<int>> asRows(const std::vector<pm::ArrowLine> &lines)
{
    std::vector<std::vector<int>> rows;
    for (const pm::ArrowLine &line : lines)
        rows.push_back({line.x1, line.x2, line.y});
    return rows;
}

} // namespace

// x2 is one past the last pixel: {65, 74, 12} covers x 65 to 73, nine pixels. The down arrow loses
// one pixel at each end per line.
TEST(PopupMenuArrow, TheTwoArrowsOfAButton80By30)
{
    // Down: area from x 65, rows 5..25; centre 5 + (20 - 5) / 2 = 12; 9, 7, 5, 3, 1 pixels.
    EXPECT_EQ(asRows(pm::popupMenuArrow(80, 30, 15, true, false)),
              (std::vector<std::vector<int>>{
                  {65, 74, 12}, {66, 73, 13}, {67, 72, 14}, {68, 71, 15}, {69, 70, 16}}));
    // Right: from x 70, first row 5 + (20 - 9) / 2 = 10; lengths 1, 2, 3, 4, 5, 4, 3, 2, 1.
    EXPECT_EQ(asRows(pm::popupMenuArrow(80, 30, 15, false, false)),
              (std::vector<std::vector<int>>{{70, 71, 10},
                                             {70, 72, 11},
                                             {70, 73, 12},
                                             {70, 74, 13},
                                             {70, 75, 14},
                                             {70, 74, 15},
                                             {70, 73, 16},
                                             {70, 72, 17},
                                             {70, 71, 18}}));
    // Pressed: one pixel right and down.
    EXPECT_EQ(asRows(pm::popupMenuArrow(80, 30, 15, true, true)).front(),
              (std::vector<int>{66, 75, 13}));
}

// The area takes in x 65 to 79 of a button 80 wide: 65 is the first pixel inside, 64 and 80 lie
// outside.
TEST(PopupMenuArrow, TheArrowAreaIsTheRightmost15Pixels)
{
    EXPECT_TRUE(pm::inPopupMenuArrow(80 - 14, 80, 15)) << "14 pixels from the right edge";
    EXPECT_TRUE(pm::inPopupMenuArrow(80 - 15, 80, 15));
    EXPECT_FALSE(pm::inPopupMenuArrow(80 - 16, 80, 15)) << "16 pixels from it";
    EXPECT_FALSE(pm::inPopupMenuArrow(80, 80, 15)) << "outside the button";
}

TEST(NetworkSettings, TheDesktopsOwnToolFirstThenTheConnectionEditor)
{
    struct Row
    {
        const char *desktop;
        std::set<std::string> installed;
        const char *program;    // "" for none
    };
    // The desktop may be a list with colons. XFCE passes over GNOME's tool, and KDE takes
    // systemsettings before systemsettings5.
    const Row rows[] = {
        {"GNOME", {"gnome-control-center", "nm-connection-editor"}, "gnome-control-center"},
        {"ubuntu:GNOME", {"gnome-control-center"}, "gnome-control-center"},
        {"KDE", {"systemsettings5", "gnome-control-center"}, "systemsettings5"},
        {"KDE", {"systemsettings", "systemsettings5"}, "systemsettings"},
        {"XFCE", {"gnome-control-center", "nm-connection-editor"}, "nm-connection-editor"},
        {"GNOME", {"nm-connection-editor"}, "nm-connection-editor"},
        {"", {"gnome-control-center"}, ""},
        {"KDE", {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.desktop);
        const auto tool = pm::findNetworkSettingsTool(
            row.desktop,
            [&](const std::string &program) { return row.installed.count(program) > 0; });
        // No tool at all counts as the empty name, so both outcomes share one comparison.
        EXPECT_EQ(tool ? tool->program : std::string(), row.program);
    }
    const auto gnome
        = pm::findNetworkSettingsTool("GNOME", [](const std::string &) { return true; });
    // Stops before the result is dereferenced.
    ASSERT_TRUE(gnome);
    EXPECT_EQ(gnome->arguments, std::vector<std::string>{"network"});
}
