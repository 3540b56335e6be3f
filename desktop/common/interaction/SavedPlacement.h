#pragma once

#include <QSize>

#include <string>

class QWidget;

namespace pm {

// Sheets and resizable dialogs keep their size and position in the profile
// (pm::windowProfile(), section "Placement") under a placement name.

// Puts `window` where it was saved under `name`, brought back on screen;
// without a saved placement, `defaultSize` centred on the primary screen.
void restorePlacement(QWidget &window, const std::string &name, QSize defaultSize);
// Keeps the window's current placement under `name` (nothing for an empty name).
void savePlacement(const QWidget &window, const std::string &name);

} // namespace pm
