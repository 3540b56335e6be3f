/*
 * Turns a number into at least two digits, padding the magnitude before the sign goes in front,
 * and joins it between a prefix and a suffix.
 */
#include "project/screens/controls/ItemNumberText.h"

#include "foundation/text/CrtNumbers.h"

namespace pm {

std::string itemNumberText(int number)
{
    // Negating as unsigned keeps the lowest int defined: -2147483648 gives 2147483648.
    const unsigned magnitude =
        number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    std::string digits = formatUInt(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

std::string numberedText(std::string_view prefix, int number, std::string_view suffix)
{
    std::string text(prefix);
    text += itemNumberText(number);
    text += suffix;
    return text;
}

} // namespace pm
