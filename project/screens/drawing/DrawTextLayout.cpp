/*
 * Splits a text into lines, measures them and places them in a rectangle, without drawing
 * anything. LayoutDrawText cuts the text into raw paragraphs, resolves their mnemonic marks and
 * hands them to addLine, either whole or through breakParagraph. One LineMeasure supplies the
 * widths for both the break decisions and the finished lines, so the two agree on tabs. Positions
 * come last, since they need the final widths.
 */
#include "project/screens/drawing/DrawTextLayout.h"

#include <algorithm>

namespace pm {

namespace {

struct Paragraph
{
    std::string text;
    int underlineAt = -1;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Takes the mnemonic marks out: "&x" shows x underlined, "&&" shows "&", a
// last lone "&" shows nothing.
Paragraph removePrefixes(std::string_view raw)
{
    Paragraph p;
    p.text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            p.text += raw[i];
            continue;
        }
        if (i + 1 >= raw.size())
            break;
        // The first mark wins: "&a&b" shows "ab" with underlineAt 0. The offset is taken before
        // the character is appended, so it points at that character.
        if (raw[i + 1] != '&' && p.underlineAt < 0)
            p.underlineAt = static_cast<int>(p.text.size());
        p.text += raw[i + 1];
        ++i;
    }
    return p;
}

class LineMeasure
{
public:
    LineMeasure(TextMetrics &metrics, const LogFont &font, std::uint32_t flags)
        : m_metrics(metrics), m_font(font), m_expandTabs((flags & DT_EXPANDTABS) != 0)
    {
        // At least 1, because width() divides by it.
        if (m_expandTabs)
            m_tabWidth = std::max(1, 8 * metrics.averageCharWidth(font));
    }

    int width(std::string_view text) const
    {
        if (!m_expandTabs)
            return m_metrics.textWidth(m_font, text);
        int x = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = text.find('\t', start);
            const std::string_view piece = text.substr(start, tab == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : tab - start);
            if (!piece.empty())
                x += m_metrics.textWidth(m_font, piece);
            if (tab == std::string_view::npos)
                return x;
            // Moves to the next stop strictly after x: with stops 48 pixels apart, x = 50 goes to
            // 96, and so does x = 48.
            x = (x / m_tabWidth + 1) * m_tabWidth;
            start = tab + 1;
        }
    }

private:
    TextMetrics &m_metrics;
    const LogFont &m_font;
    bool m_expandTabs;
    int m_tabWidth = 1;
};

void addLine(std::vector<DrawTextLine> &lines, const Paragraph &p, std::size_t start,
             std::size_t end, const LineMeasure &measure)
{
    DrawTextLine line;
    line.text = p.text.substr(start, end - start);
    line.width = measure.width(line.text);
    // The mnemonic belongs to the line whose range from start up to, not including, end holds it,
    // and its offset is made relative to that line.
    if (p.underlineAt >= 0 && static_cast<std::size_t>(p.underlineAt) >= start
        && static_cast<std::size_t>(p.underlineAt) < end)
        line.underlineAt = p.underlineAt - static_cast<int>(start);
    lines.push_back(std::move(line));
}

// Greedy: the range from lineStart to lineEnd grows word by word while it fits. At 10 pixels a
// character and maxWidth 50, "aa bb cc" gives "aa bb" (50) and "cc", because all three words need
// 80.
void breakParagraph(std::vector<DrawTextLine> &lines, const Paragraph &p, int maxWidth,
                    const LineMeasure &measure)
{
    const std::string &t = p.text;
    const std::size_t n = t.size();
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t blanksEnd = [&] {
            while (pos < n && isBlank(t[pos]))
                ++pos;
            return pos;
        }();
        const std::size_t wordStart = pos;
        while (pos < n && !isBlank(t[pos]))
            ++pos;
        const std::size_t wordEnd = pos;
        if (wordStart == wordEnd) {
            // Blanks that end the paragraph stay on its last line.
            lineEnd = blanksEnd;
            break;
        }
        // True just for the paragraph's first word, since a break puts its word on the new line at
        // once. Blanks before that first word therefore stay on the line.
        const bool lineEmpty = lineEnd == lineStart;
        if (lineEmpty
            || measure.width(std::string_view(t).substr(lineStart, wordEnd - lineStart))
                   <= maxWidth) {
            lineEnd = wordEnd;
            continue;
        }
        addLine(lines, p, lineStart, lineEnd, measure);
        lineStart = wordStart;
        lineEnd = wordEnd;
    }
    addLine(lines, p, lineStart, lineEnd, measure);
}

} // namespace

DrawTextResult LayoutDrawText(TextMetrics &metrics, const LogFont &font, std::string_view text,
                              const Rect &rect, std::uint32_t flags)
{
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    const bool wordBreak = (flags & DT_WORDBREAK) != 0 && !singleLine;
    const LineMeasure measure(metrics, font, flags);

    std::vector<std::string_view> raws;
    if (singleLine) {
        raws.push_back(text);
    } else {
        std::size_t start = 0;
        // Runs one step past the last character so that the final piece is pushed too: "a\r\nb"
        // gives "a" and "b", and "a\n" gives "a" and an empty piece.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size()) {
                raws.push_back(text.substr(start));
                break;
            }
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            raws.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }

    DrawTextResult result;
    for (std::string_view raw : raws) {
        const Paragraph p = (flags & DT_NOPREFIX) ? Paragraph{std::string(raw), -1}
                                                  : removePrefixes(raw);
        if (wordBreak)
            breakParagraph(result.lines, p, rect.width(), measure);
        else
            addLine(result.lines, p, 0, p.text.size(), measure);
    }

    const int lh = metrics.lineHeight(font);
    int widest = 0;
    for (const DrawTextLine &line : result.lines)
        widest = std::max(widest, line.width);
    const int height = lh * static_cast<int>(result.lines.size());
    result.height = height;
    result.calcRect = {rect.left, rect.top, rect.left + widest, rect.top + height};

    int y = rect.top;
    if (singleLine && (flags & DT_VCENTER))
        y = rect.top + (rect.height() - lh) / 2;
    else if (singleLine && (flags & DT_BOTTOM))
        y = rect.bottom - lh;
    // With top 10, bottom 50 and a line height of 16, DT_VCENTER gives y = 22 and a height of 28.
    // calcRect is already set and keeps the plain text height.
    if (singleLine && (flags & (DT_VCENTER | DT_BOTTOM)))
        result.height = y + lh - rect.top;
    for (DrawTextLine &line : result.lines) {
        if (flags & DT_CENTER)
            line.x = rect.left + (rect.width() - line.width) / 2;
        else if (flags & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
        line.y = y;
        y += lh;
    }
    return result;
}

} // namespace pm
