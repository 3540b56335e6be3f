#include "builder/BuildReporter.h"

namespace pm {

namespace {

void putEscaped(std::string &out, unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace

std::string lineShown(std::string_view text)
{
    // The blank lines the program's own texts put before or after a line
    // ("\r\nBuild Summary:") stay.
    std::size_t first = 0;
    while (text.substr(first, 2) == "\r\n")
        first += 2;
    std::size_t last = text.size();
    while (last >= first + 2 && text.substr(last - 2, 2) == "\r\n")
        last -= 2;
    std::string shown(text.substr(0, first));
    shown.reserve(text.size());
    // Ordinary bytes go over in runs, between the controls shown escaped.
    std::size_t run = first;
    for (std::size_t i = first; i < last; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F)
            continue;
        const bool control = (byte < 0x20 && byte != '\t') || byte == 0x7F;
        // U+0080 to U+009F: the controls a terminal may take for its own.
        const bool wide = byte == 0xC2 && i + 1 < last &&
                          static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                          static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (!control && !wide)
            continue;
        shown.append(text.substr(run, i - run));
        putEscaped(shown, byte);
        if (wide)
            putEscaped(shown, static_cast<unsigned char>(text[++i]));
        run = i + 1;
    }
    shown.append(text.substr(run));
    return shown;
}

} // namespace pm
