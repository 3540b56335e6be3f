#pragma once

#include "platform/Paths.h"
#include "platform/Replaceable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pm {

enum class MessageIcon { None, Information, Warning, Error, Question };

// How the core asks or tells the user something. The desktop program answers
// with windows; an unattended run and the tests answer at once with the default
// and send the text to the log, so the core never blocks and needs no display.
class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // A message box with a caption ("Error", "Notice", "Warning", ...).
    virtual void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
    // A yes/no question; a non-interactive answerer returns `defaultAnswer`.
    virtual bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) = 0;
    // A question answered with OK or Cancel, with its icon; true for OK. An
    // answerer without buttons of its own answers it as a yes/no question whose
    // default is Cancel, so a run that cannot ask takes Cancel.
    virtual bool askOkCancel(std::string_view text, std::string_view caption, MessageIcon icon)
    {
        (void)icon;
        return askYesNo(text, caption, false);
    }
    // A file to open or save, starting at `startPath` (a folder, or a file
    // name to propose); empty when none was chosen (always, headless).
    virtual HostPath chooseFile(std::string_view caption, const HostPath &startPath,
                                std::string_view filter, bool forSaving) = 0;
    // Progress of long work; total 0 means unknown.
    virtual void setProgress(std::string_view text, std::int64_t done, std::int64_t total) = 0;
    // Polled by long work; true once the user asked to stop.
    virtual bool isCancelled() = 0;
    // Lets the windows stay responsive during long work on this thread.
    virtual void stayResponsive() = 0;
    // Shows a finished document (a report) or a folder in the desktop's
    // program for it: the desktop's answerer calls pm::openWithDesktop
    // (platform/DesktopOpen.h); an unattended run opens nothing. True when it
    // was opened.
    virtual bool openDocument(const HostPath &path)
    {
        (void)path;
        return false;
    }
    // Opens as openDocument does and says why it failed: 0 when it was
    // opened, else the Windows shell's code for the failure (those of
    // pm::openWithDesktop), which GetShellExecuteErrorText words.
    virtual int openDocumentWithCode(const HostPath &path)
    {
        return openDocument(path) ? 0 : 1;
    }
    // Shows a web address ("https://...") in the desktop's browser, the same
    // way as a document. True when it was opened.
    virtual bool openWebAddress(std::string_view address)
    {
        (void)address;
        return false;
    }
};

// The answerer the core talks to; a headless one unless a scope installed another.
UserInteraction &userInteraction();

// Answers every question with its default and writes each text as one line to
// standard error (or to nothing, when quiet). Cancellation is requested with cancel().
class HeadlessInteraction : public UserInteraction
{
public:
    explicit HeadlessInteraction(bool quiet = false) : m_quiet(quiet) {}

    void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) override;
    HostPath chooseFile(std::string_view caption, const HostPath &startPath,
                        std::string_view filter, bool forSaving) override;
    void setProgress(std::string_view text, std::int64_t done, std::int64_t total) override;
    bool isCancelled() override { return m_cancelled; }
    void stayResponsive() override {}

    void cancel() { m_cancelled = true; }

private:
    bool m_quiet;
    bool m_cancelled = false;
};

// The answers of another answerer, with its own way of staying responsive:
// long work run from a window (a build) keeps the program's questions but
// lets only that window's controls take input meanwhile.
class PumpingInteraction : public UserInteraction
{
public:
    PumpingInteraction(UserInteraction &outer, std::function<void()> pump)
        : m_outer(outer), m_pump(std::move(pump))
    {
    }

    void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) override
    {
        m_outer.showMessage(text, caption, icon);
    }
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) override
    {
        return m_outer.askYesNo(text, caption, defaultAnswer);
    }
    bool askOkCancel(std::string_view text, std::string_view caption, MessageIcon icon) override
    {
        return m_outer.askOkCancel(text, caption, icon);
    }
    HostPath chooseFile(std::string_view caption, const HostPath &startPath,
                        std::string_view filter, bool forSaving) override
    {
        return m_outer.chooseFile(caption, startPath, filter, forSaving);
    }
    void setProgress(std::string_view text, std::int64_t done, std::int64_t total) override
    {
        m_outer.setProgress(text, done, total);
    }
    bool isCancelled() override { return m_outer.isCancelled(); }
    void stayResponsive() override
    {
        if (m_pump)
            m_pump();
    }
    bool openDocument(const HostPath &path) override { return m_outer.openDocument(path); }
    int openDocumentWithCode(const HostPath &path) override
    {
        return m_outer.openDocumentWithCode(path);
    }
    bool openWebAddress(std::string_view address) override
    {
        return m_outer.openWebAddress(address);
    }

private:
    UserInteraction &m_outer;
    std::function<void()> m_pump;
};

template <>
UserInteraction &defaultService<UserInteraction>();

// Replaces the answerer for a scope (the desktop program's windows, a test's
// recorder); see Replaceable.h.
using ScopedUserInteraction = ScopedOverride<UserInteraction>;

} // namespace pm
