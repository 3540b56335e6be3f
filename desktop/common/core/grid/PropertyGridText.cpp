/*
 * Turns values of grid items into the texts shown for them, and typed texts back into values.
 * Colours and numbers are read leniently: reading stops at the first unfit character and large
 * values stop at a cap, so bad input gives a number and not an error. Of the Lua text functions,
 * multiLineEditorText opens a value for editing and multiLineItemValue builds the new value from
 * the edited text. The functions share no state and can be called in any order.
 */
#include "desktop/common/core/grid/PropertyGridText.h"

#include "foundation/records/BWFont.h"
#include "foundation/text/LuaStrings.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace pm {

// Red sits in the lowest byte and is printed first, so 0x00336699 gives "#996633". Bits above the
// low 24 are dropped.
std::string formatGridColor(std::uint32_t color)
{
    // The "#", six digits and the closing null fill the 8 bytes exactly; the masks keep each part
    // to two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF),
                  static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::uint32_t parseGridColor(std::string_view text)
{
    std::size_t start = 0;
    // A leading tab is not skipped here, so it ends the digit loop at once and the result is 0.
    while (start < text.size() && (text[start] == '#' || text[start] == ' '))
        ++start;
    std::size_t end = text.size();
    while (end > start && isWhite(text[end - 1]))
        --end;
    // Read as an unsigned 32-bit number: too many digits stop at its end.
    std::uint64_t n = 0;
    for (std::size_t i = start; i < end; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        // The cap keeps n * 16 from overflowing however long the text is. Nine digits such as
        // "123456789" reach it and read as white.
        n = std::min<std::uint64_t>(n * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFu);
    }
    // "#FF8000" gives n = 0xFF8000 and so 0x000080FF. Short input fills from the right: "F00" is
    // 0x000F00, a dark green.
    const std::uint32_t red = (n >> 16) & 0xFF;
    const std::uint32_t green = (n >> 8) & 0xFF;
    const std::uint32_t blue = n & 0xFF;
    return red | (green << 8) | (blue << 16);
}

std::string fontValueText(const CBWFont &font, int pixelsPerInch)
{
    return font.m_faceName + "; " +
           std::to_string(FontHeightToPoints(font.m_height, pixelsPerInch)) + "pt";
}

std::int32_t clampGridNumber(std::int64_t value, std::int32_t minimum, std::int32_t maximum)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    if (minimum != 0 || maximum != 0) {
        // The maximum is tested last, so it wins when the limits are crossed: 7 with limits 10 and
        // 5 becomes 10, then 5.
        if (value < minimum)
            value = minimum;
        if (value > maximum)
            value = maximum;
    }
    // This matters when there are no limits; it makes the narrowing cast lossless.
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

std::int64_t parseGridNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i]))
        ++i;
    bool negative = false;
    // One sign at most is taken: in "--5" the second "-" ends the number, which is 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // One more than the largest 32-bit value, so that "-2147483648" can be read in full. The
    // return line takes the extra one off positive numbers.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = std::min<std::int64_t>(n * 10 + (text[i] - '0'), limit);
    return negative ? -n : std::min<std::int64_t>(n, limit - 1);
}

std::string formatGridNumber(std::int32_t number)
{
    return std::to_string(number);
}

std::string fileReferenceValue(std::string_view reference)
{
    return "SessionVar.Expand(\"" + EscapeLuaString(reference) + "\")";
}

std::string multiLineEditorText(std::string_view value, bool luaText)
{
    std::string text(value);
    if (luaText) {
        text = UnescapeLuaString(value);
        // A lone quote stays as it is, while a pair of quotes with nothing between becomes an
        // empty text.
        if (text.size() > 1) {
            if (text.front() == '"')
                text.erase(0, 1);
            if (!text.empty() && text.back() == '"')
                text.pop_back();
        }
    }
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a CR on its own stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines += text[i];
    }
    return lines;
}

std::string multiLineItemValue(std::string_view editorText)
{
    // The editor's lines end in LF; the value keeps Windows line ends.
    std::string text;
    text.reserve(editorText.size() + 16);
    for (std::size_t i = 0; i < editorText.size(); ++i) {
        // An LF that already follows a CR gets no second one, so text with mixed line ends comes
        // out uniform.
        if (editorText[i] == '\n' && (i == 0 || editorText[i - 1] != '\r'))
            text += '\r';
        text += editorText[i];
    }
    // Escaping comes after the line ends are completed, so the added CRs are escaped too, and
    // before the outer quotes are put on, which must stay unescaped.
    return "\"" + EscapeLuaString(text) + "\"";
}

std::string insertedGridText(std::string_view text, bool luaText)
{
    return luaText ? EscapeLuaString(text) : std::string(text);
}

// An insertion that is switched off gives None, just as an unknown key or a lower-case letter
// does.
InplaceEditCommand inplaceEditCommandOfKey(char key, const InplaceEditSwitches &switches)
{
    switch (key) {
    case 'C':
        return InplaceEditCommand::Copy;
    case 'X':
        return InplaceEditCommand::Cut;
    case 'V':
        return InplaceEditCommand::Paste;
    case 'A':
        return InplaceEditCommand::SelectAll;
    case 'B':
        return switches.insertVariable ? InplaceEditCommand::InsertVariable
                                       : InplaceEditCommand::None;
    case 'D':
        return switches.insertFolderPath ? InplaceEditCommand::InsertFolderPath
                                         : InplaceEditCommand::None;
    case 'I':
        return switches.insertFilePath ? InplaceEditCommand::InsertFilePath
                                       : InplaceEditCommand::None;
    default:
        return InplaceEditCommand::None;
    }
}

bool inplaceEditHasInsertMenu(const InplaceEditSwitches &switches)
{
    return switches.insertVariable || switches.insertFilePath || switches.insertFolderPath;
}

} // namespace pm
