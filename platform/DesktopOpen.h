#pragma once

#include <string>
#include <string_view>

namespace pm {

// Opens a document with the desktop's chosen program (xdg-open), waiting for
// the opener while the windows stay responsive. Gives 0 when it was opened,
// else the code the Windows shell gives for the same failure: 2 for a missing
// file, 31 when no program is there to open it, 1 for any other failure.
// `target` is a host path as it stands or a web address; nothing in it is
// converted.
int openWithDesktop(std::string_view target);

} // namespace pm
