#pragma once

// The one crossing between the core's UTF-8 strings and Qt's QString. Every
// window converts through these two, never through QString's implicit casts.

#include <QString>

#include <string>
#include <string_view>

namespace pm {

QString toQString(std::string_view utf8);
std::string toUtf8(const QString &text);

// A path made whole against the working folder when it is relative, "." and
// ".." folded ("" stays ""); the folder of the file it names. Text only:
// nothing on disk is looked at, so a link on the way is neither followed nor
// read.
QString wholePath(const QString &path);
QString folderOfPath(const QString &path);

} // namespace pm
