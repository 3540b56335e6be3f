#pragma once

#include "platform/UserInteraction.h"
#include "desktop/common/interaction/EventPump.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace pm {

// The desktop program's answers to the core's questions: message boxes with
// the core's captions, yes/no questions, the file dialog, and progress,
// cancel and responsiveness through the working window that is up (if any).
// Installed for the run with ScopedUserInteraction.
class QtUserInteraction final : public UserInteraction
{
public:
    // The window the message boxes and dialogs belong to (the main window);
    // without one they belong to the active window.
    void setParentWindow(QWidget *window) { m_parent = window; }
    // Where progress goes when no working window is up (the status bar).
    void setProgressSink(std::function<void(const QString &text)> sink) { m_progressSink = std::move(sink); }
    // What takes input while the core works without a working window (during
    // a build: Stop Build, help, the pane toggles); nothing by default.
    void setResponsiveTargets(EventPump pump) { m_pump = std::move(pump); }

    void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) override;
    bool askOkCancel(std::string_view text, std::string_view caption, MessageIcon icon) override;
    // "Description|masks|...||" filters, converted for the file dialog.
    HostPath chooseFile(std::string_view caption, const HostPath &startPath,
                        std::string_view filter, bool forSaving) override;
    void setProgress(std::string_view text, std::int64_t done, std::int64_t total) override;
    // True once the user confirmed Cancel in the working window that is up.
    bool isCancelled() override;
    // The working window's pump when one is up; otherwise the windows repaint
    // and only the responsive targets take input.
    void stayResponsive() override;
    bool openDocument(const HostPath &path) override;
    int openDocumentWithCode(const HostPath &path) override;
    bool openWebAddress(std::string_view address) override;

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_parent;
    std::function<void(const QString &)> m_progressSink;
    EventPump m_pump;
};

} // namespace pm
