#pragma once

#include <string>
#include <string_view>

namespace pm {

class SettingsProfile;

// The maker's web pages the Help menu and the About box open.
enum class WebPage { Home, Support, Forum, Site };

// The address of a page: the profile's "WebLinks" section ("HomePage",
// "Support", "UserForum", "WebSite"), else the program's own default.
std::string webPageAddress(const SettingsProfile &profile, WebPage page);
std::string defaultWebPageAddress(WebPage page);

// Opens a web address in the desktop's browser (pm::userInteraction's
// openDocument). Only http and https addresses are opened. When it cannot be
// opened: "Could not open Web page:\n<address>" (caption "Open Error",
// warning). True when it was opened.
bool openWebPage(std::string_view address);

// "Version: " and the four parts of the program's version ("%d.%d.%d.%d");
// "Version: " alone when `version` does not have four numbers.
std::string aboutVersionText(std::string_view version);
std::string aboutVersionText();

} // namespace pm
