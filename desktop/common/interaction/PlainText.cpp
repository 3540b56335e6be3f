/*
 * Prepares text so that Qt shows it literally: labels are fixed to plain text, tool tips that look
 * like markup are escaped, and direction controls are dropped from strings.
 */
#include "desktop/common/interaction/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace pm {

void showAsPlainText(QLabel &label)
{
    label.setTextFormat(Qt::PlainText);
    label.setOpenExternalLinks(false);
    // Only the link flags are cleared, so a label whose text can be selected stays selectable.
    label.setTextInteractionFlags(label.textInteractionFlags()
                                  & ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
}

QLabel *newPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    showAsPlainText(*label);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Pre-wrap keeps the line breaks and runs of spaces that HTML would otherwise fold.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

QString withoutDirectionControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // LRE, RLE, PDF, LRO, RLO; LRI, RLI, FSI, PDI.
        if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            continue;
        shown.append(c);
    }
    return shown;
}

} // namespace pm
