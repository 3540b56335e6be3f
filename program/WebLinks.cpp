/*
 * Resolves the program's web pages to addresses, opens an address on the desktop and formats the
 * version text. One table ties each page to its settings key and built-in address, and both
 * address lookups go through it. Opening is a separate step that accepts any text and checks the
 * scheme itself.
 */
#include "program/WebLinks.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CaseFold.h"
#include "platform/ProgramVersion.h"
#include "platform/UserInteraction.h"

#include <charconv>
#include <cstdio>

namespace pm {

namespace {

struct PageEntry
{
    WebPage page;
    const char *key;
    const char *address;
};

constexpr PageEntry kPages[] = {
    {WebPage::Home, "HomePage", "https://www.brackwater.example/pellmoor/"},
    {WebPage::Support, "Support", "https://www.brackwater.example/pellmoor/support/"},
    {WebPage::Forum, "UserForum", "https://forum.brackwater.example/pellmoor/"},
    {WebPage::Site, "WebSite", "https://www.brackwater.example/"},
};

const PageEntry &entryOf(WebPage page)
{
    for (const PageEntry &entry : kPages) {
        if (entry.page == page)
            return entry;
    }
    // Reached only for a value without a row in kPages; the returned reference still points at
    // static data.
    return kPages[0];
}

} // namespace

std::string defaultWebPageAddress(WebPage page)
{
    return entryOf(page).address;
}

std::string webPageAddress(const SettingsProfile &profile, WebPage page)
{
    const PageEntry &entry = entryOf(page);
    std::string address = profile.GetProfileString("WebLinks", entry.key, entry.address);
    // An entry that is present but empty also gives the built-in address.
    return address.empty() ? std::string(entry.address) : address;
}

bool openWebPage(std::string_view address)
{
    const bool web = startsWithNoCase(address, "https://") || startsWithNoCase(address, "http://");
    if (web && userInteraction().openWebAddress(address))
        return true;
    userInteraction().showMessage("Could not open Web page:\n" + std::string(address),
                                  "Open Error", MessageIcon::Warning);
    return false;
}

std::string aboutVersionText(std::string_view version)
{
    int parts[4] = {};
    const char *p = version.data();
    const char *end = version.data() + version.size();
    // Each part after the first needs a dot before it: "9.0.1" ends early at the fourth pass and
    // gives the bare label.
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return "Version: ";
            ++p;
        }
        const auto [next, error] = std::from_chars(p, end, parts[i]);
        if (error != std::errc() || parts[i] < 0 || parts[i] > 0xFFFF)
            return "Version: ";
        p = next;
    }
    if (p != end)
        return "Version: ";
    char text[64];
    std::snprintf(text, sizeof text, "Version: %d.%d.%d.%d", parts[0], parts[1], parts[2],
                  parts[3]);
    return text;
}

std::string aboutVersionText()
{
    return aboutVersionText(kProgramVersion);
}

} // namespace pm
