#pragma once

#include <cstdint>

namespace pm {

// Windows' MulDiv: a * b / c with a 64-bit product, rounded to the nearest
// whole number (halves away from zero); -1 when c is 0 or the result does not
// fit in 32 bits. Font sizes and screen metrics depend on this rounding.
constexpr std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Neither magnitude overflows: |product| <= 2^62, |c| <= 2^31.
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > INT32_MAX)
        return -1;
    return negative ? -static_cast<std::int32_t>(quotient) : static_cast<std::int32_t>(quotient);
}

} // namespace pm
