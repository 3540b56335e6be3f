#include "desktop/common/core/TextPagination.h"

#include "foundation/text/TextCodec.h"

namespace pm {

namespace {

// Characters as utf8PrefixLength steps over them, so that every count maps to
// a prefix and the pages always move on, even over damaged bytes.
std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += utf8SequenceLength(static_cast<unsigned char>(text[at]));
    return count;
}

} // namespace

std::vector<std::string_view> paginateText(std::string_view text, int pageBottom,
                                           const TextMeasurer &measure)
{
    std::vector<std::string_view> pages;
    while (!text.empty()) {
        const std::size_t left = characterCount(text);
        // The smallest count of characters short of all that reaches the page's
        // bottom; measured heights grow with the count, so a binary search finds
        // what counting up one character at a time would.
        std::size_t low = 1;
        std::size_t high = left; // `left` stands for "none reaches it"
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (measure(text.substr(0, utf8PrefixLength(text, middle))) >= pageBottom)
                high = middle;
            else
                low = middle + 1;
        }
        const std::size_t count = low >= left ? left : (low > 1 ? low - 1 : 1);
        const std::size_t bytes = utf8PrefixLength(text, count);
        pages.push_back(text.substr(0, bytes));
        text.remove_prefix(bytes);
    }
    return pages;
}

} // namespace pm
