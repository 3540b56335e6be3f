#pragma once

#include "platform/Clipboard.h"

#include <QObject>

// The desktop's clipboard as the program's: its plain text, and a change
// count that follows every change, whoever made it. The designer installs
// it for its whole run.
class DesktopClipboard : public QObject, public pm::Clipboard
{
    Q_OBJECT

public:
    explicit DesktopClipboard(QObject *parent = nullptr);

    std::string text() const override;
    void setText(const std::string &text) override;
    unsigned long changeCount() const override { return m_changes; }

signals:
    // The clipboard's content changed (here or in another program).
    void changed();

private:
    void onDataChanged();

    unsigned long m_changes = 0;
};
