#include "desktop/common/controls/CHistoryEdit.h"

#include "desktop/common/interaction/QtText.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>

CHistoryEdit::CHistoryEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // No limit: a long build keeps every line.
    setMaximumBlockCount(0);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A read-only log still paints on the window colour.
    setBackgroundRole(QPalette::Base);
    SetAllowFocus(false);
}

void CHistoryEdit::SetAllowFocus(bool allow)
{
    m_bAllowFocus = allow ? 1 : 0;
    setFocusPolicy(allow ? Qt::StrongFocus : Qt::NoFocus);
}

void CHistoryEdit::writeAtEnd(QTextCursor &cursor, const QString &text, bool pump)
{
    cursor.insertText(text + QLatin1Char('\n'));
    setTextCursor(cursor);
    ensureCursorVisible();
    // The log's own pump lets every event through, as the build expects.
    if (pump)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CHistoryEdit::AppendLine(const QString &text, bool pump)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    writeAtEnd(cursor, text, pump);
}

void CHistoryEdit::AppendLine(std::string_view text, bool pump)
{
    AppendLine(pm::toQString(text), pump);
}

void CHistoryEdit::ReplaceLastLine(const QString &text, bool pump)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextBlock last = document()->lastBlock();
    // After AppendLine the last block is the empty one behind the line break:
    // the line written last is the block before it.
    if (last.text().isEmpty() && last.previous().isValid())
        last = last.previous();
    cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    writeAtEnd(cursor, text, pump);
}

void CHistoryEdit::ReplaceLastLine(std::string_view text, bool pump)
{
    ReplaceLastLine(pm::toQString(text), pump);
}
