/*
 * Loads a template into one text, edits that text in place and writes it out. Marker and row calls
 * search the text anew each time and keep no positions, so they can be mixed freely once the
 * template is loaded. Loading replaces the whole text, so anything filled in before it is lost.
 * Loading and writing are also offered as static functions that work on text of the caller's.
 */
#include "reports/CHTMLProjectReportGenerator.h"

#include "foundation/files/FileSystemInfo.h"
#include "platform/SaveFile.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Replaces every occurrence of `marker` (ignoring case) by `value`, each search
// starting after the value inserted last, so that it always ends.
void replaceAll(std::string &text, const std::string &marker, std::string_view value)
{
    // An empty marker names nothing to replace, and searching for it could go on without end.
    if (marker.empty())
        return;
    std::size_t from = 0;
    for (std::size_t at; (at = pm::findNoCase(text, marker, from)) != std::string::npos;) {
        text.replace(at, marker.size(), value);
        // With a match at 5 and a value of 4 characters the search resumes at 9, past whatever the
        // value holds.
        from = at + value.size();
    }
}

// Both the reading of a row template and the placing of rows build the opening here, so they look
// for the same block.
std::string repeatOpening(std::string_view name)
{
    return "<!--*REPEAT:" + std::string(name) + "=";
}

// Owns the descriptor for one scope, so each early return of the loader closes it. A failed open
// shows only as a negative fd().
class ReadFile
{
public:
    // Only a regular file is opened, never waiting on a pipe in its place.
    explicit ReadFile(const std::string &path)
    {
        (void)pm::openRegularFile(pm::HostPath::fromNative(path), m_fd);
    }
    ~ReadFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    ReadFile(const ReadFile &) = delete;
    ReadFile &operator=(const ReadFile &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace

int CHTMLProjectReportGenerator::LoadTemplate(const std::string &path, std::string &text)
{
    const std::string &native = path;
    pm::FileStatus status;
    if (native.empty() || !GetFileStatus(native, status))
        return NotFound;
    ReadFile file(native);
    if (file.fd() < 0)
        return CannotOpen;
    // Asks the open descriptor and not the path, so type and size belong to the very file that is
    // read, even if the name is given to another file meanwhile.
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return CannotOpen;
    // Refuses an oversized file before any of it is read.
    if (static_cast<std::uint64_t>(info.st_size) > kMaxTemplateSize)
        return TooLarge;
    std::string read;
    std::uint64_t total = 0;
    char chunk[1024];
    for (;;) {
        const long long got = pm::readUpTo(file.fd(), chunk, sizeof chunk);
        if (got < 0)
            return CannotOpen;
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        // A file that grew while it was read is held to the same limit.
        if (total > kMaxTemplateSize)
            return TooLarge;
        const auto length = static_cast<std::size_t>(got);
        // A piece of 1024 bytes with a zero at offset 10 adds 10 bytes, and the next piece is
        // added again from its start. The total above counts the full 1024.
        const auto *zero = static_cast<const char *>(std::memchr(chunk, 0, length));
        read.append(chunk, zero ? static_cast<std::size_t>(zero - chunk) : length);
    }
    text = std::move(read);
    return Loaded;
}

bool CHTMLProjectReportGenerator::LoadTemplateFile()
{
    return LoadTemplate(m_TemplatePath, m_Text) == Loaded;
}

int CHTMLProjectReportGenerator::WriteTextFile(const std::string &path, std::string_view text)
{
    if (path.empty())
        return 1;
    return pm::saveFileContents(pm::HostPath::fromNative(path), text).ok() ? 0 : 1;
}

bool CHTMLProjectReportGenerator::Save()
{
    return WriteTextFile(m_OutputPath, m_Text) == 0;
}

bool CHTMLProjectReportGenerator::OpenReport()
{
    // Without a successful save an older file of that name could be shown as the new report.
    if (!Save())
        return false;
    return pm::userInteraction().openDocument(pm::HostPath::fromNative(m_OutputPath));
}

void CHTMLProjectReportGenerator::ReplaceMarker(std::string_view name, std::string_view value)
{
    replaceAll(m_Text, "<!--*" + std::string(name) + "*-->", value);
}

std::string CHTMLProjectReportGenerator::GetRepeatBlock(std::string_view name) const
{
    const std::string opening = repeatOpening(name);
    const std::size_t at = m_Text.find(opening);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + opening.size();
    // The search starts at the opening itself. An opening of 17 characters at 100 with the end
    // mark at 150 gives the 33 characters from 117. A name that itself contains the end mark would
    // put the end before the start, which the next test turns into an empty result.
    const std::size_t end = m_Text.find("*-->", at);
    if (end == std::string::npos || end < start)
        return {};
    return m_Text.substr(start, end - start);
}

void CHTMLProjectReportGenerator::AddRepeatRow(std::string row, const RowValues &values,
                                               std::string_view name)
{
    // Each key is searched in the whole row, so a value put in earlier that contains a later key's
    // placeholder gets that filled as well.
    for (const auto &[key, value] : values)
        replaceAll(row, "*" + key + "*", value);
    const std::size_t at = m_Text.find(repeatOpening(name));
    // Going in before the opening pushes the block onwards, so rows appear in the order of the
    // calls. With no such block each row goes to the very start, and later rows stand before
    // earlier ones.
    m_Text.insert(at == std::string::npos ? 0 : at, row);
}
