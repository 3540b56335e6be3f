/*
 * Judges the numbers typed into two text fields, and the install orders they would lead to, before
 * anything is written. Texts become doubles, so a number or sum beyond 32 bits can still be
 * compared with the limits instead of wrapping. CheckInstallOrderFields tests the typed numbers
 * first, then the outermost results, and stops at the first failure with its message and field.
 * ParseInstallOrderText reads the same notation, but bounds the number and refuses nothing.
 */
#include "desktop/files/core/multiple/InstallOrderChecks.h"

#include "desktop/files/core/multiple/CMultiPropInstallOrder.h"

#include <algorithm>
#include <limits>

namespace pm {

namespace {

constexpr double kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kMin = std::numeric_limits<std::int32_t>::min();

bool isNumeric(std::string_view text)
{
    // At most one sign is dropped, and all_of holds for no characters, so "" and "-" pass and
    // count as 0, while "+-5" and " 5" fail.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text's value; only called on numeric texts, so never out of a double's reach.
double valueOf(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

InstallOrderCheck fail(std::string message, InstallOrderField field)
{
    return {false, std::move(message), field};
}

// A number the author typed.
InstallOrderCheck checkRange(double x, InstallOrderField field)
{
    if (x < kMin)
        return fail("Please enter a value above -2147483648.", field);
    if (x > kMax)
        return fail("Please enter a value below 2147483647.", field);
    return {};
}

// A number the change would write.
InstallOrderCheck checkResult(double x, InstallOrderField field)
{
    if (x < kMin)
        return fail("Minimum value exceeded by operation!\r\n"
                    "Result(s) of operation must not exceed -2147483648.",
                    field);
    if (x > kMax)
        return fail("Maximum value exceeded by operation!\r\n"
                    "Result(s) of operation must not exceed 2147483647.",
                    field);
    return {};
}

} // namespace

std::int32_t ParseInstallOrderText(std::string_view text)
{
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Clamped while still a double, because casting a double outside the 32-bit range is
    // undefined: "99999999999" gives 2147483647. Reading stops at the first other character, so
    // "12abc" gives 12.
    const double value = std::clamp(valueOf(text.substr(0, end)), kMin, kMax);
    return static_cast<std::int32_t>(value);
}

InstallOrderCheck CheckInstallOrderFields(int mode, std::string_view first,
                                          std::string_view second,
                                          const CMultiPropInstallOrder &holder,
                                          InstallOrderField lastEdited)
{
    using F = InstallOrderField;
    if (mode == CMultiPropInstallOrder::Keep)
        return {};
    if (!isNumeric(first))
        return fail("Please enter a numeric value.", F::First);
    const double a = valueOf(first);
    if (InstallOrderCheck check = checkRange(a, F::First); !check.valid)
        return check;
    const double smallest = holder.GetSmallest();
    const double largest = holder.GetLargest();
    switch (mode) {
    // The typed number may be negative, so either end can leave the range: adding 10 to a largest
    // order of 2147483640 gives 2147483650, while adding -10 may push the smallest below the
    // minimum.
    case CMultiPropInstallOrder::Add:
        if (InstallOrderCheck check = checkResult(largest + a, F::First); !check.valid)
            return check;
        return checkResult(smallest + a, F::First);
    case CMultiPropInstallOrder::Subtract:
        if (InstallOrderCheck check = checkResult(smallest - a, F::First); !check.valid)
            return check;
        return checkResult(largest - a, F::First);
    case CMultiPropInstallOrder::Renumber: {
        if (!isNumeric(second))
            return fail("Please enter a numeric value.", F::Second);
        const double step = valueOf(second);
        if (InstallOrderCheck check = checkRange(step, F::Second); !check.valid)
            return check;
        // The last of n entries gets first + (n - 1) * step: 10 with step 5 and 3 entries ends at
        // 20. The others lie between the first, already in range, and the last, so one test covers
        // them. The max keeps an empty holder at 0 steps.
        const double steps = std::max(holder.GetCount() - 1, 0);
        return checkResult(a + steps * step, lastEdited);
    }
    default:
        return {};
    }
}

} // namespace pm
