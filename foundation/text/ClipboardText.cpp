#include "foundation/text/ClipboardText.h"

#include "foundation/text/CaseFold.h"
#include "platform/Clipboard.h"

namespace {

// How far into the text a pasteable item's root element may start.
constexpr std::size_t kRootWindow = 72;
constexpr std::size_t kLongestPrefix = 1024;

} // namespace

void SetClipboardText(std::string_view text, bool emptyFirst)
{
    // A text clipboard holds one text: it is replaced whether asked to or not.
    (void)emptyFirst;
    pm::clipboard().setText(std::string(text));
}

std::string GetClipboardText()
{
    return pm::clipboard().text();
}

std::string GetClipboardTextPrefix(std::size_t maxLength)
{
    if (maxLength > kLongestPrefix)
        return {};
    std::string text = pm::clipboard().text();
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

bool IsXmlTextOf(std::string_view text, std::string_view rootName)
{
    const std::string window = pm::toUpperCase(text.substr(0, kRootWindow));
    const std::string tag = pm::toUpperCase("<" + std::string(rootName) + ">");
    return window.find(tag) != std::string::npos;
}

bool IsClipboardXmlOf(std::string_view rootName)
{
    return IsXmlTextOf(GetClipboardTextPrefix(kRootWindow), rootName);
}
