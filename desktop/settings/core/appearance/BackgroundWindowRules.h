#pragma once

#include <cstdint>

namespace pm {

// What the background window page's enabled states depend on.
struct BackgroundWindowSwitches
{
    // The page may be edited at all: always in the project's settings; in the
    // uninstaller's, only while the project makes an uninstaller.
    bool available = true;
    bool show = false;
    // 0 solid colour, 1 gradient, 2 image; any other value leaves the five
    // background controls as they were.
    std::int32_t appearance = -1;
    bool headlineShadow = false;
    bool subHeadingShadow = false;
    bool footerShadow = false;
};

// A control's state: on, off, or left as it is.
enum class ControlState { Enabled, Disabled, Unchanged };

// The enabled states of the page's controls.
struct BackgroundWindowStates
{
    bool showBox = true;
    // The window style and appearance groups with their radio buttons.
    bool styleAndAppearance = false;
    ControlState solidColour = ControlState::Disabled;
    // Both gradient colour pickers.
    ControlState gradientColours = ControlState::Disabled;
    // The image file edit and its browse button.
    ControlState imageFile = ControlState::Disabled;
    // The text group and every text control but the shadow colour pickers.
    bool texts = false;
    bool headlineShadowColour = false;
    bool subHeadingShadowColour = false;
    bool footerShadowColour = false;
};

// The shadow colour pickers follow the page's availability as well as their
// check box: a switched-off uninstaller leaves nothing on its page to edit.
BackgroundWindowStates backgroundWindowStates(const BackgroundWindowSwitches &switches);

} // namespace pm
