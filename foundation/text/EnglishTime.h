#pragma once

#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace pm {

// Formats a local time the way the C library's strftime does in the "C"
// locale, with English month and day names from our own table whatever the
// desktop's language: %d %m %y %Y %H %I %M %S %p %b %B %a %A and %%. Any other
// "%x" is copied as it stands.
std::string formatEnglishTime(const LocalTime &time, std::string_view format);

} // namespace pm
