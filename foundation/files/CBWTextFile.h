#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include "foundation/text/CBWDelimitedString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole text file held in memory twice: as one UTF-8 string and as its lines.
// The text is the master; every line edit rebuilds it and splits it again. The
// file's encoding and line-end style are kept, so saving writes the file the
// way it was read.
class CBWTextFile
{
public:
    enum ReadCode {
        ReadOk = 0,
        ReadNotFound = 1,
        ReadCannotOpen = 2,
        ReadTooLarge = 3,
    };
    enum WriteCode {
        WriteOk = 0,
        WriteFailed = 1,
    };
    enum class Encoding { Utf8, Utf16Le, Windows1252 };
    enum class LineEnd { CrLf, Lf };

    // How the file's bytes stand for the text.
    struct Format
    {
        Encoding encoding = Encoding::Utf8;
        bool byteOrderMark = false;
        LineEnd lineEnd = LineEnd::CrLf;

        bool operator==(const Format &) const = default;
    };

    // Larger files are refused; a file of exactly this size is read.
    static constexpr uint64_t kMaxFileSize = 0xA00000;

    CBWTextFile();
    virtual ~CBWTextFile() = default;

    // Reads and decodes a whole file: a byte-order mark or an XML declaration
    // names the encoding; otherwise valid UTF-8 is UTF-8 and anything else
    // Windows-1252. `text` is left alone unless the result is ReadOk.
    [[nodiscard]] static int ReadFile(const pm::HostPath &path, std::string &text,
                                      Format *format = nullptr);
    // As ReadFile, with why a file could not be read: the system's text and
    // code (ENOENT when nothing is there), what stands there when it is no
    // regular file, or for one over the limit "File too large: ..." with its
    // size (EFBIG).
    [[nodiscard]] static pm::Status Read(const pm::HostPath &path, std::string &text,
                                         Format *format = nullptr);
    // Decodes a whole file's bytes, read elsewhere, as ReadFile does.
    static std::string Decode(std::string_view bytes, Format *format = nullptr);
    // Saves the text's bytes (UTF-8), or the text in the given form; WriteFailed
    // when any step of the save fails, and the previous file then stays.
    [[nodiscard]] static int WriteFile(const pm::HostPath &path, std::string_view text);
    [[nodiscard]] static int WriteFile(const pm::HostPath &path, std::string_view text,
                                       const Format &format);

    // Reads the file; on success its path and form are kept, on failure the text is "".
    int Load(const pm::HostPath &path);
    // Writes to the loaded file, or to `path`.
    [[nodiscard]] int Save();
    [[nodiscard]] int Save(const pm::HostPath &path);

    std::string GetText() const { return m_text; }
    void SetText(std::string_view text);
    bool IsEmpty() const { return m_text.empty(); }
    const std::string &GetPath() const { return m_path; }
    const Format &GetFormat() const { return m_format; }
    // Changes how the text is split into lines and saved.
    void SetFormat(const Format &format);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // "" for an index outside the lines.
    std::string GetLine(int index) const
    {
        return index >= 0 && index < GetLineCount() ? m_lines[static_cast<std::size_t>(index)]
                                                    : std::string();
    }
    // Index of the first line from `start` up to, not including, `end` (-1: all)
    // that contains `text`; -1 when none does or `start` is outside the lines.
    int FindLine(std::string_view text, int start = 0, bool caseSensitive = true,
                 int end = -1) const;
    // Inserts before the line at `index`, or appends for -1. 1 when the index
    // is out of range.
    int InsertLine(std::string_view text, int index = -1);
    int DeleteLine(int index);

private:
    const char *lineBreak() const;
    // The file's bytes; `found` tells whether anything stood at the path.
    static pm::Status readBytes(const pm::HostPath &path, std::string &bytes, bool &found);
    static pm::Status read(const pm::HostPath &path, std::string &text, Format *format,
                           bool &found);
    // The code of ReadFile for a read's status.
    static int readCode(const pm::Status &read, bool found);

    std::string m_path;
    std::string m_text;
    // The lines without their ends, and the end each one had ("\r\n", "\n",
    // or "" for the last): a file with mixed line ends is split at every one
    // and, unedited, saved byte for byte as it was read.
    std::vector<std::string> m_lines;
    std::vector<std::string> m_endings;
    // The text again from the lines and their ends.
    void joinLines();
    // The file's bytes when the text read from them gives other bytes back,
    // written instead while the text is unedited.
    std::string m_readBytes;
    bool m_unedited = false;
    Format m_format;
};
