#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the Screen Properties sheet gives a screen type: its attributes page
// (navigation buttons, or the progress screens' Cancel only) and the help
// topics of its pages. A type outside the table gets neither a settings nor an
// attributes page, and "SCREEN_EVENTS" for its actions.
enum class AttributesKind { None, NavigationButtons, Progress };
struct ScreenTypePages
{
    AttributesKind attributes = AttributesKind::None;
    std::string settingsTopic;
    std::string attributesTopic;
    std::string actionsTopic = "SCREEN_EVENTS";
};
ScreenTypePages screenTypePages(int screenType);

// The banner radios (0 top, 1 side, 2 none) and the screen's banner style
// (2 top, 1 side, 0 none) map to each other; anything else gives -1.
int bannerStyleOfChoice(int choice);
int bannerChoiceOfStyle(int bannerStyle);

// The screen ID check of the Attributes page when it is left.
enum class ScreenIdCheck { Accepted, Empty, TooLong, Duplicate };
// Refused: an empty ID; an ID over 255 characters; an ID that another screen
// of the phase has (`names` holds the phase's IDs, the edited screen's own
// among them; an empty list switches the check off). The ID the page started
// with is always accepted (exact comparison), except when it was empty.
ScreenIdCheck checkScreenId(std::string_view id, std::string_view initialId,
                            const std::vector<std::string> &names);
// The message and caption of a refusal ("" for Accepted).
std::string screenIdMessage(ScreenIdCheck check);
std::string screenIdCaption(ScreenIdCheck check);

constexpr std::size_t kScreenIdLimit = 255;

} // namespace pm
