#pragma once

#include "platform/Archive.h"

namespace pm {

// The text mode of the setup configuration file: strings are Windows-1252
// bytes, the only text the setup runtime reads. A character that Windows-1252
// cannot hold is written as "?" and reported through the archive's warning
// sink with the item's name. Reading maps every byte back, the five undefined
// ones included, so nothing read is lost.
const ArchiveTextCodec &windows1252ArchiveCodec();

} // namespace pm
