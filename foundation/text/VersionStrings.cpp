/*
 * Splits a dotted version text into numbers and compares two such texts part by part, from the
 * left. CompareVersionStrings relies on ParseVersionString leaving unread slots alone, so its
 * arrays start out as zeros.
 */
#include "foundation/text/VersionStrings.h"

#include "foundation/text/CrtNumbers.h"

#include <algorithm>

bool IsDecimalNumberText(std::string_view text)
{
    if (text.empty())
        return false;
    const char first = text.front();
    if (!pm::isDecimalDigit(first) && first != '+' && first != '-' && first != '.')
        return false;
    int dots = first == '.' ? 1 : 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '.')
            ++dots;
        else if (!pm::isDecimalDigit(text[i]))
            return false;
    }
    // The last test also refuses a lone dot.
    return dots <= 1 && text.back() != '.';
}

int ParseVersionString(std::string_view text, VersionParts &parts)
{
    if (!text.empty() && (text.front() == 'V' || text.front() == 'v'))
        text.remove_prefix(1);
    int count = 0;
    while (count < kMaxVersionParts) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // A caller that does not clear parts first finds old values where a part is no number.
        if (IsDecimalNumberText(part))
            parts[static_cast<std::size_t>(count)] = pm::crtAtoi(part);
        ++count;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    // An empty text still counts as one part, and 1. as two.
    return count;
}

int CompareVersionStrings(std::string_view first, std::string_view second)
{
    VersionParts a{};
    VersionParts b{};
    const int countA = ParseVersionString(first, a);
    const int countB = ParseVersionString(second, b);
    const int count = std::min(std::max(countA, countB), kMaxVersionParts);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Parts compare as numbers, not as text, so 1.10 is higher than 1.9.
        if (a[index] != b[index])
            return a[index] > b[index] ? 1 : -1;
    }
    return 0;
}
