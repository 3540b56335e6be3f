/*
 * Prepares text for HTML pages in two independent steps: markup characters are escaped first, then
 * the finished page is turned into Windows-1252 bytes.
 */
#include "reports/HtmlReportText.h"

#include "foundation/text/TextCodec.h"

#include <cstdint>

namespace pm {

// Works in one pass over the input, so the "&" of a reference just added is never escaped again.
std::string escapeHtmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string htmlToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        // Must advance `pos`, as nothing else does on this path. U+20AC becomes the single byte
        // 0x80, while U+4E2D has no byte and becomes "&#20013;".
        const char32_t codePoint = decodeUtf8(utf8, pos);
        const int byte = windows1252FromCodePoint(codePoint);
        // The five bytes Windows-1252 leaves undefined stand for C1 controls
        // here; a browser reads them otherwise, so they go as references too.
        if (byte >= 0 && !(codePoint >= 0x80 && codePoint < 0xA0))
            out += static_cast<char>(byte);
        else
            out += "&#" + std::to_string(static_cast<std::uint32_t>(codePoint)) + ";";
    }
    return out;
}

} // namespace pm
