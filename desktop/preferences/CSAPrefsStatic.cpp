/*
 * Paints a caption bar in layers: gradient strips first, then the optional constant text at the
 * right, then the caption at the left. Changing either text repaints the bar, whereas the font and
 * colour setters only store their value. Set those first, and let a text change bring them into
 * view.
 */
#include "desktop/preferences/CSAPrefsStatic.h"

#include "desktop/preferences/core/PreferenceRules.h"

#include <QPainter>

CSAPrefsStatic::CSAPrefsStatic(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CaptionBar"));
    m_textColour = palette().color(QPalette::Button);
    setFixedHeight(26);
}

void CSAPrefsStatic::SetConstantText(const QString &text)
{
    m_constantText = text;
    update();
}

void CSAPrefsStatic::SetText(const QString &text)
{
    m_text = text;
    update();
}

QFont CSAPrefsStatic::CaptionFont() const
{
    QFont font = parentWidget() != nullptr ? parentWidget()->font() : this->font();
    // Without a face name the stored height and weight are ignored too, and the parent's font is
    // used unchanged.
    if (m_fontName.isEmpty())
        return font;
    font.setFamily(m_fontName);
    font.setPixelSize(m_fontHeight);
    font.setWeight(static_cast<QFont::Weight>(m_fontWeight));
    return font;
}

void CSAPrefsStatic::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The mask used below drops the alpha byte and passes plain red, green and blue: 0xfff0f0f0
    // becomes 0xf0f0f0.
    const QColor face = palette().color(QPalette::Button);
    // The shading follows the width the bar has now.
    for (const pm::GradientStrip &strip : pm::captionGradient(width(), face.rgb() & 0xffffff))
        painter.fillRect(strip.left, 0, strip.width, height(), QColor::fromRgb(strip.rgb));

    const QRect text = rect().adjusted(5, 0, -5, 0);
    if (!m_constantText.isEmpty()) {
        QFont bold = CaptionFont();
        // The constant text keeps its own size and weight, whatever is set for the caption.
        bold.setPixelSize(18);
        bold.setWeight(QFont::Bold);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::Highlight));
        // The highlight copy lies one pixel right and down as a shadow. It must be drawn first, or
        // it would cover the dark text.
        painter.drawText(text.translated(1, 1), Qt::AlignRight | Qt::AlignVCenter, m_constantText);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, m_constantText);
    }
    painter.setFont(CaptionFont());
    painter.setPen(m_textColour);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
