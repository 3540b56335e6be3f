/*
 * Words the reasons a build gives when a source file changed under it, and decides for one of
 * them, the write time, whether it applies. The size and CRC-32 texts only format values handed to
 * them, while writtenSince compares two stamps itself and fills in the reason through
 * writeTimeChangedText, which renders both by stampText. No state is kept between calls.
 */
#include "builder/compression/SourceChange.h"

#include <cstdio>
#include <ctime>

namespace pm {

std::string sizeChangedText(std::uint64_t was, std::uint64_t now)
{
    return "its size changed during the build: it was " + std::to_string(was) + " bytes, now " +
           std::to_string(now);
}

std::string contentsChangedText(std::uint32_t was, std::uint32_t now)
{
    char text[96];
    std::snprintf(text, sizeof text,
                  "its contents changed during the build: its CRC-32 was %08X, now %08X",
                  static_cast<unsigned>(was), static_cast<unsigned>(now));
    return text;
}

namespace {

// "2024-05-01 10:00:07.250000000 UTC"
std::string stampText(std::int64_t stamp)
{
    constexpr std::int64_t kBillion = 1000000000;
    // Division truncates toward zero, so a stamp before 1970 leaves a negative remainder;
    // borrowing one second keeps the fraction in 0 to 999999999. A stamp of -1 gives 0 s and -1
    // ns, then -1 s and 999999999 ns, shown as 1969-12-31 23:59:59.999999999 UTC.
    std::int64_t seconds = stamp / kBillion;
    std::int64_t nanoseconds = stamp % kBillion;
    if (nanoseconds < 0) {
        nanoseconds += kBillion;
        --seconds;
    }
    const time_t when = static_cast<time_t>(seconds);
    struct tm fields {};
    char date[64] = "";
    if (::gmtime_r(&when, &fields) == nullptr ||
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &fields) == 0)
        return std::to_string(stamp) + " ns since 1970";
    char text[96];
    std::snprintf(text, sizeof text, "%s.%09lld UTC", date,
                  static_cast<long long>(nanoseconds));
    return text;
}

} // namespace

std::string writeTimeChangedText(std::int64_t was, std::int64_t now)
{
    return "it was written during the build: its modification time was " + stampText(was) +
           ", now " + stampText(now);
}

bool writtenSince(const std::optional<std::int64_t> &measured, std::int64_t now,
                  std::string &reason)
{
    // Without a measured stamp there is nothing to compare, and `reason` keeps what it held. A
    // stamp that moved back counts as a change too.
    if (!measured.has_value() || *measured == now)
        return false;
    reason = writeTimeChangedText(*measured, now);
    return true;
}

} // namespace pm
