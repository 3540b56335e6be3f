#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace pm {

// How far down the page the first characters of a text reach when laid out
// across the page's width (word-wrapped, tabs expanded): the printer's font
// measures them; the tests give a grid of their own.
using TextMeasurer = std::function<int(std::string_view text)>;

// Splits a UTF-8 text into printed pages, each page a part of the text, in
// order and without a character lost or repeated: a page takes the most
// characters whose measured bottom stays above `pageBottom`, never fewer than
// one, and the last page whatever is left. A break may fall inside a word;
// the rest of the word begins the next page. An empty text gives no page.
std::vector<std::string_view> paginateText(std::string_view text, int pageBottom,
                                           const TextMeasurer &measure);

} // namespace pm
