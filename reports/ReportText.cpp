/*
 * Turns flags, name lists and Unix times into report texts; both date forms convert to local time
 * before formatting.
 */
#include "reports/ReportText.h"

#include "foundation/text/EnglishTime.h"
#include "platform/Clock.h"

namespace pm {

const char *yesNo(std::int64_t flag)
{
    return flag != 0 ? "Yes" : "No";
}

std::string joinNames(const std::vector<std::string> &items, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before each item but the first, so an empty list gives an empty
        // string.
        if (i != 0)
            out += separator;
        out += items[i];
    }
    return out;
}

std::string reportDate(std::int64_t unixSeconds)
{
    return formatEnglishTime(toLocalTime(unixSeconds), "%d-%b-%y  %I:%M:%S %p");
}

std::string reportLongDate(std::int64_t unixSeconds)
{
    return formatEnglishTime(toLocalTime(unixSeconds), "%A, %B %d, %Y - %H:%M:%S");
}

} // namespace pm
