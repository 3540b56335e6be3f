/*
 * Expands a strftime-like format from the fields of a LocalTime, using fixed English names, and
 * computes day numbers. The formatter copies plain characters and replaces each known code in one
 * pass, so inserted text is never scanned again. Field values are not checked against the
 * calendar.
 */
#include "foundation/text/EnglishTime.h"

#include "foundation/text/CrtNumbers.h"

namespace pm {

namespace {

constexpr const char *kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char *kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Pads to two characters but never cuts: 7 gives "07", 123 stays "123".
std::string twoDigits(int value)
{
    const std::string digits = formatInt(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string monthName(int month)
{
    // An out-of-range month gives "?", which the three-letter form also returns whole, since
    // substr stops at the end.
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "?";
}

std::string dayName(int day)
{
    return day >= 0 && day <= 6 ? kDays[day] : "?";
}

} // namespace

std::string formatEnglishTime(const LocalTime &time, std::string_view format)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no code after it and is copied as plain text.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char code = format[++i];
        switch (code) {
        case 'd':
            out += twoDigits(time.day);
            break;
        case 'm':
            out += twoDigits(time.month);
            break;
        case 'y':
            // The second step keeps a negative year's remainder in 0 to 99: -5 becomes 95, while
            // 2025 gives 25.
            out += twoDigits(((time.year % 100) + 100) % 100);
            break;
        case 'Y':
            out += formatInt(time.year);
            break;
        case 'H':
            out += twoDigits(time.hour);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12, and 13 shows as 01.
            out += twoDigits(time.hour % 12 == 0 ? 12 : time.hour % 12);
            break;
        case 'M':
            out += twoDigits(time.minute);
            break;
        case 'S':
            out += twoDigits(time.second);
            break;
        case 'p':
            out += time.hour < 12 ? "AM" : "PM";
            break;
        case 'b':
            out += monthName(time.month).substr(0, 3);
            break;
        case 'B':
            out += monthName(time.month);
            break;
        case 'a':
            out += dayName(time.dayOfWeek).substr(0, 3);
            break;
        case 'A':
            out += dayName(time.dayOfWeek);
            break;
        case '%':
            out += '%';
            break;
        default:
            out += '%';
            out += code;
            break;
        }
    }
    return out;
}

std::uint32_t julianDayNumber(int year, int month, int day)
{
    std::int64_t y = year;
    std::int64_t m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // Starting the year in March puts the leap day last. 29 February 2024 is day 29 of month 14 of
    // 2023 and gives 2460370; 1 March 2024 gives 2460371.
    return static_cast<std::uint32_t>(y / 4 + (153 * m - 457) / 5 + y / 400 + 365 * y + day
                                      - y / 100 + 1721119);
}

} // namespace pm
