#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <string_view>

// The build log of the Output pane and of the publish wizard: a read-only
// text to which lines are appended, with no limit on its length. Appending
// can pump the events so the log repaints while the build runs.
//
// A build writes a few lines a file, far more than anyone can read: while a
// build holds a Gathering on the log, its lines are gathered and written into
// the log a few times a second, so the log is painted no more often than that
// however fast lines come (the pump still runs after every line, so Stop Build
// is heard). Every line arrives, in the order written; the Gathering's end
// writes those still waiting.
class CHistoryEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Gathered lines wait no longer than this before they are written.
    static constexpr int kWriteIntervalMs = 100;

    explicit CHistoryEdit(QWidget *parent = nullptr);

    // Adds the line and a line break at the end and scrolls to it.
    void AppendLine(const QString &text, bool pump = false);
    void AppendLine(std::string_view text, bool pump = false);
    // Replaces the line written last (with its line break) by this one.
    void ReplaceLastLine(const QString &text, bool pump = false);
    void ReplaceLastLine(std::string_view text, bool pump = false);
    // Whether the log may take the keyboard focus (the publish wizard's may).
    void SetAllowFocus(bool allow);

    // Writes the gathered lines into the log now and scrolls to the end.
    void Flush();
    // Lines appended but not yet written into the log.
    bool HasWaitingLines() const { return !m_waiting.isEmpty(); }

    // Lines appended to `log` while this lives are gathered; its end writes
    // them all. The log may go away meanwhile.
    class Gathering
    {
    public:
        explicit Gathering(CHistoryEdit *log);
        ~Gathering();
        Gathering(const Gathering &) = delete;
        Gathering &operator=(const Gathering &) = delete;

    private:
        QPointer<CHistoryEdit> m_log;
    };

    // 0: the log does not take the keyboard focus.
    int m_bAllowFocus = 0;

private:
    void writeAtEnd(QTextCursor &cursor, const QString &text);
    void pumpIf(bool pump);

    // Gatherings held on the log.
    int m_gatherings = 0;
    // The gathered lines, each with its line break.
    QString m_waiting;
    // Since the log was last written while gathering.
    QElapsedTimer m_sinceWrite;
    // Writes lines that came after the last write once their time is up.
    QTimer m_writeTimer;
};
