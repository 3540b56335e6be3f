#include "scripting/conversion/HtmlText.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlDocument.h"

namespace pm {

std::string escapeHtmlText(std::string_view text)
{
    // The XML escape covers &, < and >; HTML 3.2 knows &quot; but not &apos;.
    const std::string escaped = CXmlDocument::EncodeEntities(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string htmlToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t codePoint = decodeUtf8(utf8, pos);
        const int byte = windows1252FromCodePoint(codePoint);
        // The five bytes Windows-1252 leaves undefined stand for C1 controls
        // here; a browser reads them otherwise, so they go as references too.
        if (byte >= 0 && !(codePoint >= 0x80 && codePoint < 0xA0))
            out += static_cast<char>(byte);
        else
            out += "&#" + formatUInt(codePoint) + ";";
    }
    return out;
}

} // namespace pm
