#pragma once

// The one crossing between the core's UTF-8 strings and Qt's QString. Every
// window converts through these two, never through QString's implicit casts.

#include <QString>

#include <string>
#include <string_view>

namespace pm {

QString toQString(std::string_view utf8);
std::string toUtf8(const QString &text);

} // namespace pm
