/*
 * Holds the fixed rules behind the screen property pages as plain functions without any window. A
 * table keyed by screen type decides the kind of attributes page and the help topics, two small
 * mappings translate between banner radios and banner styles, and the screen ID check returns a
 * code. That code is turned into a message and a caption by separate functions, so the check
 * itself can be used without showing anything.
 */
#include "desktop/screens/properties/core/ScreenPageRules.h"

#include <algorithm>
#include <map>

namespace pm {

namespace {

// One screen type's entry: `stem` is used only to build the actions topic, while the two other
// topics are stored in full because their endings vary.
struct TypeRow
{
    const char *stem;
    bool progress;
    const char *attributes;
    const char *settings;
};

// Settings topics that do not follow "<stem>_PROPERTIES", and the attributes
// topics, by type.
const std::map<int, TypeRow> &typeRows()
{
    // Built once, at the first call, and shared afterwards; the keys are the screen type numbers.
    static const std::map<int, TypeRow> rows{
        {100, {"STATIC_TEXT", false, "STATIC_TEXT_ATTRIBUTES", "STATIC_TEXT_PROPERTIES"}},
        {105, {"SCROLLING_TEXT", false, "SCROLLING_TEXT_ATTRIBUTES",
               "SCROLLING_TEXT_PROPERTIES"}},
        {110, {"SELECT_INSTALL_FOLDER", false, "SELECT_INSTALL_FOLDER_ATTRIBUTES",
               "SELECT_INSTALL_FOLDER_PROPERTIES"}},
        {115, {"SELECT_SHORTCUT_FOLDER", false, "SELECT_SHORTCUT_FOLDER_ATTRIBUTES",
               "SELECT_SHORTCUT_FOLDER_PROPERTIES"}},
        {120, {"EDIT_FIELD", false, "EDIT_FIELD_ATTRIBUTES", "EDIT_FIELD_SCREEN_PROPERTIES"}},
        {125, {"LICENSE_AGREEMENT", false, "LICENSE_AGREEMENT_ATTRIBUTES",
               "LICENSE_AGREEMENT_PROPERTIES"}},
        {130, {"PROGRESS_BARS", true, "PROGRESS_BARS_ATTRIBUTES", "PROGRESS_BARS_PROPERTIES"}},
        {135, {"RADIO_BUTTONS", false, "RADIO_BUTTONS_ATTRIBUTES",
               "RADIO_BUTTONS_SCREEN_PROPERTIES"}},
        {140, {"COMBO_BOXES", false, "COMBO_BOXES_ATTRIBUTES",
               "COMBO_BOXES_SCREEN_PROPERTIES"}},
        {145, {"SELECT_PACKAGES", false, "SELECT_PACKAGES_ATTRIBUTES",
               "SELECT_PACKAGES_SCREEN_PROPERTIES"}},
        {150, {"CHECK_BOXES", false, "CHECK_BOXES_ATTRIBUTES", "CHECK_BOXES_SCREEN_PROPERTIES"}},
        {155, {"SCROLLING_TEXT_PROGRESS", true, "SCROLLING_TEXT_PROGRESS_ATTRIBUTES",
               "SCROLLING_TEXT_PROGRESS_PROPERTIES"}},
        {160, {"LIST_BOX", false, "LIST_BOX_ATTRIBUTES", "LIST_BOX_SCREEN_PROPERTIES"}},
        {165, {"BUTTONS", false, "BUTTONS_ATTRIBUTES", "BUTTONS_SCREEN_PROPERTIES"}},
        {170, {"CUSTOM", false, "CUSTOM_ATTRIBUTES", "CUSTOM_SCREEN_PROPERTIES"}},
        // The Custom Progress attributes page has a topic of its own.
        {175, {"CUSTOM_PROGRESS", true, "CUSTOM_PROGRESS_ATTRIBUTES",
               "CUSTOM_PROGRESS_SCREEN_PROPERTIES"}},
    };
    return rows;
}

} // namespace

ScreenTypePages screenTypePages(int screenType)
{
    ScreenTypePages pages;
    const auto found = typeRows().find(screenType);
    // An unknown type returns the struct's own defaults: no attributes page, empty topics and
    // "SCREEN_EVENTS" for the actions.
    if (found == typeRows().end())
        return pages;
    const TypeRow &row = found->second;
    pages.attributes = row.progress ? AttributesKind::Progress
                                    : AttributesKind::NavigationButtons;
    pages.settingsTopic = row.settings;
    pages.attributesTopic = row.attributes;
    // For type 120 this gives "EDIT_FIELD_ACTIONS", while its settings topic comes straight from
    // the table as "EDIT_FIELD_SCREEN_PROPERTIES".
    pages.actionsTopic = std::string(row.stem) + "_ACTIONS";
    return pages;
}

int bannerStyleOfChoice(int choice)
{
    switch (choice) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    default: return -1;
    }
}

// The inverse of bannerStyleOfChoice, so a change in one needs the same change in the other:
// choice 0 becomes style 2, and style 2 becomes choice 0 again.
int bannerChoiceOfStyle(int bannerStyle)
{
    switch (bannerStyle) {
    case 2: return 0;
    case 1: return 1;
    case 0: return 2;
    default: return -1;
    }
}

ScreenIdCheck checkScreenId(std::string_view id, std::string_view initialId,
                            const std::vector<std::string> &names)
{
    if (id.empty())
        return ScreenIdCheck::Empty;
    // The limit itself is allowed: 255 passes and 256 is refused. size() counts char units, so a
    // character stored in several bytes counts several times.
    if (id.size() > kScreenIdLimit)
        return ScreenIdCheck::TooLong;
    // The edited screen's own ID is among `names`, so without this step an unchanged ID would be
    // reported as a duplicate. It follows the length test, so an unchanged ID that is too long is
    // still refused.
    if (!initialId.empty() && id == initialId)
        return ScreenIdCheck::Accepted;
    if (std::find(names.begin(), names.end(), id) != names.end())
        return ScreenIdCheck::Duplicate;
    return ScreenIdCheck::Accepted;
}

// The switch has no default, which lets a compiler warn when a new result is added without a text.
// Accepted leaves the switch and gives an empty string.
std::string screenIdMessage(ScreenIdCheck check)
{
    switch (check) {
    case ScreenIdCheck::Empty: return "You must specify a screen ID.";
    case ScreenIdCheck::TooLong: return "Please enter no more than 255 characters.";
    case ScreenIdCheck::Duplicate:
        return "That Screen ID has already been used during this screen stage.";
    case ScreenIdCheck::Accepted: break;
    }
    return {};
}

// Must cover the same results as screenIdMessage, since the two texts belong to one message box.
std::string screenIdCaption(ScreenIdCheck check)
{
    switch (check) {
    case ScreenIdCheck::Empty: return "Enter Screen ID";
    case ScreenIdCheck::TooLong: return "Notice";
    case ScreenIdCheck::Duplicate: return "Duplicate Screen ID";
    case ScreenIdCheck::Accepted: break;
    }
    return {};
}

} // namespace pm
