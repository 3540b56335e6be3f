#pragma once

#include <string>
#include <string_view>

// Message ids, default texts and variable names of numbered items carry the
// number with at least two digits after any sign (printf's "%.2d").
namespace pm {

// "%.2d": 1 gives "01", 123 gives "123", -5 gives "-05".
std::string itemNumberText(int number);

// `prefix` + the number as "%.2d" + `suffix`.
std::string numberedText(std::string_view prefix, int number, std::string_view suffix = {});

} // namespace pm
