/*
 * Works out which controls of the background window settings are shown or enabled from a few
 * switches, without touching a widget.
 */
#include "desktop/settings/core/appearance/BackgroundWindowRules.h"

namespace pm {

namespace {

ControlState stateOf(bool enabled)
{
    return enabled ? ControlState::Enabled : ControlState::Disabled;
}

} // namespace

BackgroundWindowStates backgroundWindowStates(const BackgroundWindowSwitches &switches)
{
    BackgroundWindowStates states;
    states.showBox = switches.available;
    // With the window switched off only showBox is set; the other states keep the defaults of
    // BackgroundWindowStates.
    if (!switches.show)
        return states;
    const bool on = switches.available;
    states.styleAndAppearance = on;
    // Only the chosen appearance's state is set: appearance 1 with available false gives
    // gradientColours Disabled and leaves the other two at their defaults.
    switch (switches.appearance) {
    case 0:
        states.solidColour = stateOf(on);
        break;
    case 1:
        states.gradientColours = stateOf(on);
        break;
    case 2:
        states.imageFile = stateOf(on);
        break;
    default:
        // An appearance outside 0 to 2, such as 3, marks all three as Unchanged; the states below
        // are still worked out.
        states.solidColour = ControlState::Unchanged;
        states.gradientColours = ControlState::Unchanged;
        states.imageFile = ControlState::Unchanged;
        break;
    }
    states.texts = on;
    states.headlineShadowColour = on && switches.headlineShadow;
    states.subHeadingShadowColour = on && switches.subHeadingShadow;
    states.footerShadowColour = on && switches.footerShadow;
    return states;
}

} // namespace pm
