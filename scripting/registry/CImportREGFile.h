#pragma once

#include "scripting/registry/CREGImportDelimitedString.h"

#include <functional>
#include <string>
#include <string_view>

namespace pm {
class ScriptSink;
}

// Turns a registry export (".reg") into script lines: one
// "Registry.SetValue(...)" per value and one "Registry.CreateKey(...)" per key
// without values, inserted at the caret of the script. Nothing is written to
// any registry. Deletions ("[-key]" sections and "name"=- entries) are never
// turned into writes: each gives a comment line and is counted.
class CImportREGFile
{
public:
    explicit CImportREGFile(pm::ScriptSink &sink) : m_sink(sink) {}
    virtual ~CImportREGFile() = default;

    // Polled between lines (the working window pumps its messages there);
    // true stops the import with "Operation cancelled by user".
    std::function<bool()> m_Cancelled;
    // The working window's text while the import runs.
    std::function<void(std::string_view)> m_Progress;

    // True when the whole file was processed; false with the error text set.
    bool ImportFile(const std::string &path);
    // The same for a file's bytes; `name` stands for its path in the lines.
    bool ImportBytes(std::string_view bytes, const std::string &name);
    std::string GetErrorText() const { return m_error; }
    // Deletion sections and entries met (and skipped).
    int GetSkippedDeletions() const { return m_skippedDeletions; }

    // Processes the section whose header is at `lineIndex`; false when cancelled.
    virtual bool ProcessSection(int lineIndex);
    // Writes one entry's line ("" entry: the key itself); true.
    virtual bool WriteEntry(const std::string &root, const std::string &subkey,
                            const std::string &entry);
    // The type word (REG_SZ, REG_DWORD, ...) and the value text of an entry's data.
    virtual void ParseValue(const std::string &data, std::string &type, std::string &value);

private:
    void begin();
    bool importLines(const std::string &path);
    bool cancelled();
    void progress(std::string_view text);

    pm::ScriptSink &m_sink;
    CREGImportDelimitedString m_lines;
    std::string m_error;
    bool m_failed = false;
    bool m_wroteInSection = false;
    // hex(2) and hex(7) data are 16-bit characters unless the file is REGEDIT4.
    bool m_wideStrings = true;
    int m_skippedDeletions = 0;
};

// The value of the hexadecimal digits (at most four) at the start of a text.
unsigned ParseHexDigits(std::string_view text);
