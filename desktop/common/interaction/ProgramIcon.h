#pragma once

#include <QIcon>

namespace pm {

// The program's own icon (a setup package receiving its files), drawn from
// its SVG at the sizes window managers ask for; every window shows it.
QIcon programIcon();

} // namespace pm
