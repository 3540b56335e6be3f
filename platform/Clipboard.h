#pragma once

#include "platform/Replaceable.h"

#include <string>

namespace pm {

// The system clipboard as text. The designer installs one over the desktop's
// clipboard for its whole run; the default keeps the text in memory, so an
// unattended run and the tests never touch the desktop.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // The clipboard's text; empty when it holds none.
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
    // Counts every change of the clipboard's content, whoever made it, so
    // that a window can tell it changed since it last looked.
    virtual unsigned long changeCount() const = 0;
};

// The clipboard in use: the installed one, else the in-memory default.
Clipboard &clipboard();

// Text kept in memory (the default, and a test's clipboard).
class MemoryClipboard : public Clipboard
{
public:
    std::string text() const override { return m_text; }
    void setText(const std::string &text) override
    {
        m_text = text;
        ++m_changes;
    }
    unsigned long changeCount() const override { return m_changes; }

private:
    std::string m_text;
    unsigned long m_changes = 0;
};

template <>
Clipboard &defaultService<Clipboard>();

using ScopedClipboard = ScopedOverride<Clipboard>;

} // namespace pm
