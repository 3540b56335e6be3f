#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <string_view>

// The build log of the Output pane and of the publish wizard: a read-only
// text to which lines are appended, with no limit on its length. Appending
// can pump the events so the log repaints while the build runs.
class CHistoryEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CHistoryEdit(QWidget *parent = nullptr);

    // Adds the line and a line break at the end and scrolls to it.
    void AppendLine(const QString &text, bool pump = false);
    void AppendLine(std::string_view text, bool pump = false);
    // Replaces the line written last (with its line break) by this one.
    void ReplaceLastLine(const QString &text, bool pump = false);
    void ReplaceLastLine(std::string_view text, bool pump = false);
    // Whether the log may take the keyboard focus (the publish wizard's may).
    void SetAllowFocus(bool allow);

    // 0: the log does not take the keyboard focus.
    int m_bAllowFocus = 0;

private:
    void writeAtEnd(QTextCursor &cursor, const QString &text, bool pump);
};
