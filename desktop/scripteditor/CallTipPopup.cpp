/*
 * Shows one label as either a signature tip or a completion hint; each call replaces the recorded
 * state, the colours and the text, then places the popup.
 */
#include "desktop/scripteditor/CallTipPopup.h"

#include "scripting/assist/CodeScan.h"
#include "desktop/common/interaction/QtText.h"

CallTipPopup::CallTipPopup(QWidget *parent) : QLabel(parent)
{
    // The tool tip flag makes the label a window of its own despite its parent, so move takes
    // screen coordinates.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setMargin(3);
    setTextFormat(Qt::RichText);
}

void CallTipPopup::place(const QPoint &globalPos)
{
    // Fits the label to its new text before it is shown.
    adjustSize();
    move(globalPos);
    show();
    raise();
}

void CallTipPopup::ShowSignature(const std::string &signature, int current, const QPoint &globalPos)
{
    m_signature = signature;
    m_current = current;
    m_completion = false;
    setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"));
    const pm::code::SignatureParts parts = pm::code::splitSignature(signature);
    // The label renders rich text, so each part is escaped before any markup is added.
    QString html = pm::toQString(parts.head).toHtmlEscaped();
    for (std::size_t i = 0; i < parts.arguments.size(); ++i) {
        if (i > 0)
            html += QStringLiteral(", ");
        const QString argument = pm::toQString(parts.arguments[i]).toHtmlEscaped();
        // With current 1, the second argument is bold; with -1, none is.
        html += static_cast<int>(i) == current ? QStringLiteral("<b>%1</b>").arg(argument) : argument;
    }
    html += pm::toQString(parts.tail).toHtmlEscaped();
    setText(html);
    place(globalPos);
}

void CallTipPopup::ShowCompletion(const QString &text, const QPoint &globalPos)
{
    m_signature.clear();
    m_current = -1;
    m_completion = true;
    setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));
    setText(text.toHtmlEscaped());
    place(globalPos);
}
