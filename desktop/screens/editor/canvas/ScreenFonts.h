#pragma once

#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <QColor>
#include <QFont>

#include <string>
#include <string_view>

namespace pm {

// The desktop's family for a font family of a screen: a Windows family
// becomes its metric-compatible free substitute (Arial → Liberation Sans,
// "MS Shell Dlg" → Liberation Sans, Times New Roman → Liberation Serif, ...),
// and fontconfig's substitutes and matching pick the installed family. The
// name stored in the project stays as the author wrote it.
std::string ResolveFontFamily(std::string_view family);

// The Qt font of a logical font at 96 pixels per inch: a negative height is
// the characters' height, a positive one the cell's, 0 the default.
QFont ToQFont(const LogFont &font);

// A colour value 0x00BBGGRR as a Qt colour and back.
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor &colour);

} // namespace pm
