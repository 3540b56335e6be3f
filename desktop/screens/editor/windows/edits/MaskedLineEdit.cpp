/*
 * Routes typing, pasting and deleting through the mask model while a mask is set, and otherwise
 * leaves them to QLineEdit. With a mask the model holds the text and the line shows a copy,
 * written back after each change. setText does not emit textEdited, so the masked paths call
 * onUserEdit themselves.
 */
#include "desktop/screens/editor/windows/edits/MaskedLineEdit.h"

#include "desktop/common/interaction/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace pm {

MaskedLineEdit::MaskedLineEdit(QWidget *parent) : QLineEdit(parent)
{
    QObject::connect(this, &QLineEdit::textEdited, this, [this] {
        // Masked changes are reported where they are made; the test keeps them from being reported
        // here as well.
        if (!m_mask.HasMask() && onUserEdit)
            onUserEdit();
    });
}

void MaskedLineEdit::ShowMaskedText()
{
    // setText moves the caret to the end, so it is saved first and then limited to the new length.
    const int caret = cursorPosition();
    setText(toQString(m_mask.DisplayText()));
    setCursorPosition(std::min(caret, static_cast<int>(text().size())));
}

void MaskedLineEdit::typeText(const QString &typed)
{
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    bool changed = false;
    for (const char32_t ch : typed.toStdU32String()) {
        const int next = m_mask.Type(caret, ch);
        // A refused character is skipped and the next one is tried at the same caret, so a paste
        // keeps the characters that fit.
        if (next < 0)
            continue;
        caret = next;
        changed = true;
    }
    if (!changed)
        return;
    setText(toQString(m_mask.DisplayText()));
    setCursorPosition(caret);
    // One report for the whole input, however many characters were pasted.
    if (onUserEdit)
        onUserEdit();
}

void MaskedLineEdit::keyPressEvent(QKeyEvent *event)
{
    // A read-only line also goes to QLineEdit, which refuses edits but still handles moving and
    // copying.
    if (!m_mask.HasMask() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const int caret = event->key() == Qt::Key_Backspace ? m_mask.Backspace(cursorPosition())
                                                            : m_mask.Delete(cursorPosition());
        setText(toQString(m_mask.DisplayText()));
        setCursorPosition(event->key() == Qt::Key_Backspace ? caret : cursorPosition());
        if (onUserEdit)
            onUserEdit();
        return;
    }
    // These keys move the caret or belong to the dialog, and leave the model as it is.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Control combinations are not text for the mask and go on to QLineEdit.
    if (!typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & Qt::ControlModifier)) {
        typeText(typed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (selectAllOnFocus)
        selectAll();
}

} // namespace pm
