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
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, [this] { Flush(); });
}

void CHistoryEdit::SetAllowFocus(bool allow)
{
    m_bAllowFocus = allow ? 1 : 0;
    setFocusPolicy(allow ? Qt::StrongFocus : Qt::NoFocus);
}

void CHistoryEdit::writeAtEnd(QTextCursor &cursor, const QString &text)
{
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CHistoryEdit::pumpIf(bool pump)
{
    // The log's own pump lets every event through, as the build expects.
    if (pump)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CHistoryEdit::Flush()
{
    m_writeTimer.stop();
    if (m_waiting.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    writeAtEnd(cursor, m_waiting);
    m_waiting.clear();
    m_sinceWrite.start();
}

void CHistoryEdit::AppendLine(const QString &text, bool pump)
{
    if (m_gatherings == 0) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        writeAtEnd(cursor, text + QLatin1Char('\n'));
        pumpIf(pump);
        return;
    }
    m_waiting += text;
    m_waiting += QLatin1Char('\n');
    // The first line shows at once; one that follows sooner waits, with those
    // after it, until the interval is up: written by the next line then, or by
    // the timer when none comes.
    const qint64 since = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : kWriteIntervalMs;
    if (since >= kWriteIntervalMs)
        Flush();
    else if (!m_writeTimer.isActive())
        m_writeTimer.start(int(kWriteIntervalMs - since));
    pumpIf(pump);
}

void CHistoryEdit::AppendLine(std::string_view text, bool pump)
{
    AppendLine(pm::toQString(text), pump);
}

void CHistoryEdit::ReplaceLastLine(const QString &text, bool pump)
{
    // The line written last may still be waiting.
    Flush();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextBlock last = document()->lastBlock();
    // After AppendLine the last block is the empty one behind the line break:
    // the line written last is the block before it.
    if (last.text().isEmpty() && last.previous().isValid())
        last = last.previous();
    cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    writeAtEnd(cursor, text + QLatin1Char('\n'));
    pumpIf(pump);
}

void CHistoryEdit::ReplaceLastLine(std::string_view text, bool pump)
{
    ReplaceLastLine(pm::toQString(text), pump);
}

CHistoryEdit::Gathering::Gathering(CHistoryEdit *log) : m_log(log)
{
    if (m_log)
        ++m_log->m_gatherings;
}

CHistoryEdit::Gathering::~Gathering()
{
    if (!m_log)
        return;
    if (--m_log->m_gatherings != 0)
        return;
    m_log->Flush();
    // The next build's first line shows at once.
    m_log->m_sinceWrite.invalidate();
}
