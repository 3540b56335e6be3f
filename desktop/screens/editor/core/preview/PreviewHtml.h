#pragma once

#include <string>
#include <string_view>

namespace pm {

// The text a scrolling text's HTML view receives once its blank page is
// complete: the text itself when it holds "<HTML" in any letter case, else
// the text between "<html>" and "</html>" lines.
std::string WrapPreviewHtml(std::string_view text);

} // namespace pm
