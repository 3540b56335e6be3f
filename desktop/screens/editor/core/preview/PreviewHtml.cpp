/*
 * Completes a text to an HTML page, searching an upper-cased copy so that the returned text keeps
 * its own letter case.
 */
#include "desktop/screens/editor/core/preview/PreviewHtml.h"

#include "foundation/text/CaseFold.h"

namespace pm {

std::string WrapPreviewHtml(std::string_view text)
{
    if (toUpperCase(text).find("<HTML") != std::string::npos)
        return std::string(text);
    return "<html>\r\n" + std::string(text) + "\r\n</html>";
}

} // namespace pm
