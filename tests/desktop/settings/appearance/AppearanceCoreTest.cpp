/*
 * Checks the rules behind the settings pages without making a window: which background controls
 * are enabled, how a preview picture is scaled, how a colour depth is worded and which uninstall
 * fields are open. Each rule is a function from plain values to a result, so tables and loops of
 * cases suffice and the tests share no state. Only the preview test chains two calls, passing the
 * scale from ComputeScale on to previewDrawSize.
 */
#include "desktop/settings/core/appearance/BackgroundWindowRules.h"
#include "desktop/settings/core/appearance/ImagePreviewRules.h"
#include "desktop/settings/core/uninstall/UninstallPageRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pm::BackgroundWindowStates;
using pm::BackgroundWindowSwitches;
using pm::ControlState;

constexpr ControlState On = ControlState::Enabled;
constexpr ControlState Off = ControlState::Disabled;
// Expected when no appearance is chosen (-1): the rules then ask for no change to the three
// background controls.
constexpr ControlState Kept = ControlState::Unchanged;

TEST(BackgroundWindowRules, EnabledStatesFollowShowAppearanceShadowsAndAvailability)
{
    struct Case
    {
        const char *what;
        // In order: page available, window shown, appearance (0 solid, 1 gradient, 2 image), then
        // the shadows of headline, sub heading and footer.
        BackgroundWindowSwitches in;
        // The box depends on availability alone, while the groups and texts need availability and
        // a shown window. A shadow colour needs both of these and its own shadow switch.
        bool showBox, groups;
        ControlState solid, gradient, image;
        bool texts, headlineShadow, subShadow, footerShadow;
    };
    const std::vector<Case> cases = {
        {"shown, solid colour", {true, true, 0, false, false, false},
         true, true, On, Off, Off, true, false, false, false},
        {"shown, gradient, headline shadow", {true, true, 1, true, false, false},
         true, true, Off, On, Off, true, true, false, false},
        {"shown, image, all shadows", {true, true, 2, true, true, true},
         true, true, Off, Off, On, true, true, true, true},
        {"shown, no appearance chosen", {true, true, -1, false, true, false},
         true, true, Kept, Kept, Kept, true, false, true, false},
        {"not shown: everything off, the box on", {true, false, 0, true, true, true},
         true, false, Off, Off, Off, false, false, false, false},
        {"no uninstaller, shown with shadows: nothing to edit", {false, true, 2, true, true, true},
         false, false, Off, Off, Off, false, false, false, false},
        {"no uninstaller, not shown", {false, false, 1, true, false, false},
         false, false, Off, Off, Off, false, false, false, false},
    };
    for (const Case &c : cases) {
        const BackgroundWindowStates s = pm::backgroundWindowStates(c.in);
        EXPECT_EQ(s.showBox, c.showBox) << c.what;
        EXPECT_EQ(s.styleAndAppearance, c.groups) << c.what;
        EXPECT_EQ(s.solidColour, c.solid) << c.what;
        EXPECT_EQ(s.gradientColours, c.gradient) << c.what;
        EXPECT_EQ(s.imageFile, c.image) << c.what;
        EXPECT_EQ(s.texts, c.texts) << c.what;
        EXPECT_EQ(s.headlineShadowColour, c.headlineShadow) << c.what;
        EXPECT_EQ(s.subHeadingShadowColour, c.subShadow) << c.what;
        EXPECT_EQ(s.footerShadowColour, c.footerShadow) << c.what;
    }
}

// The scale is a percentage, with 0 for natural size. For 100 x 50 in a 71 x 58 frame it is 71 *
// 100 / 100 = 71, and the height 50 * 0.71 = 35.5 is drawn as 36. For 50 x 116 it is 58 * 100 /
// 116 = 50, drawn 25 x 58. An image with a side of 0 keeps its natural size even where the other
// side exceeds the frame.
TEST(ImagePreviewRules, ScaleAndDrawSize)
{
    struct Case
    {
        int frameW, frameH, imageW, imageH, scale, drawW, drawH;
    };
    const std::vector<Case> cases = {
        {71, 58, 100, 50, 71, 71, 36},  // too wide: the width decides
        {71, 58, 40, 30, 0, 40, 30},    // fits: natural size
        {71, 58, 71, 58, 0, 71, 58},    // exactly fits
        {71, 58, 50, 116, 50, 25, 58},  // too high: the height decides
        {71, 58, 0, 500, 0, 0, 500},    // no width: natural size
        {71, 58, 300, 0, 0, 300, 0},    // no height: natural size
    };
    for (const Case &c : cases) {
        const int scale = pm::ComputeScale(c.frameW, c.frameH, c.imageW, c.imageH);
        EXPECT_EQ(scale, c.scale) << c.imageW << " x " << c.imageH;
        const pm::PreviewSize size = pm::previewDrawSize(c.imageW, c.imageH, scale);
        EXPECT_EQ(size.width, c.drawW) << c.imageW << " x " << c.imageH;
        EXPECT_EQ(size.height, c.drawH) << c.imageW << " x " << c.imageH;
    }
}

// Depths outside the named ones fall back to "Unknown" and not to a near neighbour: 15 is not read
// as 16.
TEST(ImagePreviewRules, ColourDepthTexts)
{
    const std::vector<std::pair<int, const char *>> cases = {
        {0, "Unknown"}, {1, "1 bit (Monochrome)"}, {4, "4 bit (16 Colors)"},
        {8, "8 bit (256 Colors)"}, {16, "16 bit (65536 Colors)"}, {24, "24 bit (16M Colors)"},
        {32, "32 bit (4 Billion Colors)"}, {15, "Unknown"}, {64, "Unknown"},
    };
    for (const auto &[bits, text] : cases)
        EXPECT_EQ(pm::colourDepthText(bits), text) << bits;
}

// Goes through every combination of the flags. Each level needs the one above it, so customIcon is
// on in just one of eight cases, with create, pageSwitch and custom all true.
TEST(UninstallPageRules, EnablingMatrix)
{
    for (bool create : {false, true}) {
        for (bool silent : {false, true}) {
            const pm::UninstallSettingsStates s = pm::uninstallSettingsStates(create, silent);
            EXPECT_EQ(s.fields, create);
            EXPECT_EQ(s.startSilent, create && silent);
        }
        for (bool pageSwitch : {false, true}) {
            for (bool custom : {false, true}) {
                const pm::SwitchedPageStates s =
                    pm::switchedPageStates(create, pageSwitch, custom);
                EXPECT_EQ(s.pageSwitch, create);
                EXPECT_EQ(s.controls, create && pageSwitch);
                EXPECT_EQ(s.customIcon, create && pageSwitch && custom)
                    << create << pageSwitch << custom;
            }
        }
    }
}

} // namespace
