/*
 * Gives a plain-text field word wrap, Ctrl+A and an interactive spelling check, which EditSpelling
 * carries out.
 */
#include "ui/common/controls/CSpellCheckEdit.h"

#include "ui/common/controls/EditSpelling.h"

#include <QKeyEvent>
#include <QTextCursor>

CSpellCheckEdit::CSpellCheckEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_spelling(std::make_unique<pm::EditSpelling>(*this))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

CSpellCheckEdit::~CSpellCheckEdit() = default;

void CSpellCheckEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        selectAll();
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CSpellCheckEdit::CheckSpelling()
{
    const QString before = toPlainText();
    QString corrected;
    // Cancelled or unavailable: the text stays as it was.
    if (!m_spelling->check(before, corrected))
        return;
    if (corrected == before) {
        m_spelling->showComplete();
        return;
    }
    // Replacing the text through a cursor keeps the undo history, which setPlainText would clear,
    // so the author can undo the corrections.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(corrected);
}
