/*
 * Makes a copy of an older project file under a new path and supplies the extension tests and
 * message texts that go with it. copyProjectAsCurrentVersion first checks the names, the source's
 * size and whether both paths mean the same file, and only then starts to write. The size picks
 * one of two routes: a small file is loaded as text, gets a single fresh XML declaration and is
 * saved through CXmlDocument, while a larger one is streamed block by block through SaveFile.
 */
#include "document/SaveAsCurrentVersion.h"

#include "platform/SaveFile.h"
#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/FileCopy.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

bool hasExtension(std::string_view path, std::string_view extension)
{
    const HostPath file = HostPath::fromNative(path);
    std::string_view ext = file.extension();
    // The extension comes with its dot, so ".pm7" is cut to "pm7" before the comparison. The guard
    // is needed because remove_prefix on an empty view is undefined.
    if (!ext.empty())
        ext.remove_prefix(1);
    return equalsNoCase(ext, extension);
}

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Removes every XML declaration at the start of the text, with the blanks and
// the line end after it, so that only the one written in its place remains.
// Returns the line end the file used ("\r\n" unless it has bare "\n" only).
std::string stripDeclarations(std::string &text)
{
    // The line end must be chosen before anything is erased, because the one after the declaration
    // may be the only one in the text.
    const std::string lineEnd =
        text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos ? "\n"
                                                                                        : "\r\n";
    std::size_t start = 0;
    while (true) {
        // Blanks are skipped with a separate index, so leading blanks count as removable only when
        // a declaration follows them. Text without a declaration stays as it is.
        std::size_t at = start;
        while (at < text.size() && isXmlBlank(text[at]))
            ++at;
        // The character after "<?xml" must be a blank or "?", otherwise an instruction such as
        // "<?xml-stylesheet" would be taken for a declaration.
        if (text.compare(at, 5, "<?xml") != 0 || at + 5 >= text.size()
            || !(isXmlBlank(text[at + 5]) || text[at + 5] == '?'))
            break;
        const std::size_t close = text.find("?>", at + 5);
        if (close == std::string::npos)
            break;
        // For "<?xml?>\n<a>" the close is found at 5 and start becomes 7. The next round finds no
        // declaration at 8, and the blank loop below moves start to 8, which leaves "<a>".
        start = close + 2;
    }
    if (start > 0) {
        while (start < text.size() && isXmlBlank(text[start]))
            ++start;
        text.erase(0, start);
    }
    return lineEnd;
}

// The size of the regular file at `path`. A failure is "No such file or
// directory", or the refusal of another user's link on the way.
Status fileSize(const HostPath &path, std::uint64_t &size)
{
    struct stat info {};
    // A refused link keeps its own status so that the caller can report it. Every other failure,
    // and anything that is not a regular file, becomes ENOENT.
    if (const Status looked = lookAtFile(path, info); isRefusedLink(looked))
        return looked;
    else if (!looked.ok() || !S_ISREG(info.st_mode))
        return Status::failure(errorText(ENOENT), ENOENT);
    size = static_cast<std::uint64_t>(info.st_size);
    return Status::success();
}

// Whether writing `target` would land on `source`: the same path once links
// are followed, or another name of the same file.
bool isSameProjectFile(const HostPath &source, const HostPath &target)
{
    std::string resolvedSource, resolvedTarget;
    if (resolveHostPathLinks(source.native(), resolvedSource).ok()
        && resolveHostPathLinks(target.native(), resolvedTarget).ok()
        && resolvedSource == resolvedTarget)
        return true;
    // Also reached when either path could not be resolved. It catches two directory entries for
    // one file, whose resolved paths differ.
    return isSameFile(source.native(), target.native());
}

// Copies the bytes in blocks of 64 KiB, so memory use does not grow with the file. A failed open
// or write ends the loop through status, and the descriptor is closed in one place after it.
Status copyUnchanged(const HostPath &oldPath, const HostPath &newPath)
{
    const std::string &source = oldPath.native();
    int fd = -1;
    if (Status opened = openRegularFile(oldPath, fd); !opened.ok())
        return Status::failure(source + ": " + opened.message(), opened.code());
    SaveFile file(newPath);
    Status status = file.open();
    std::string block(1 << 16, '\0');
    while (status.ok()) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            status = Status::failure(source + ": " + errorText(errno), errno);
            break;
        }
        // A read of zero bytes is the end of the file. Status is still good here, so the copy goes
        // on to be committed.
        if (got == 0)
            break;
        status = file.write(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    ::close(fd);
    // A copy that stopped early is discarded and its first error returned, so a partial file is
    // not committed.
    if (!status.ok()) {
        file.discard();
        return status;
    }
    return file.commit();
}

Status convertText(const HostPath &oldPath, const HostPath &newPath)
{
    std::string text, result;
    int flags = 0;
    if (!CXmlDocument::LoadTextFromFile(oldPath, text, result, flags))
        return Status::failure(oldPath.native() + ": " + result);
    const std::string lineEnd = stripDeclarations(text);
    std::string converted;
    converted.reserve(kXmlDeclaration.size() + lineEnd.size() + text.size());
    converted.append(kXmlDeclaration).append(lineEnd).append(text);

    // The copy keeps the old content as it is: the project loader reports
    // what it cannot read. The declaration makes the writer use Windows-1252.
    CXmlDocument document;
    (void)document.SetDocumentString(std::move(converted));
    document.SetDocumentFlags(0);
    if (!document.SaveFile(newPath))
        return Status::failure(newPath.native() + ": " + document.GetResult());
    return Status::success();
}

} // namespace

bool IsVersion7Project(std::string_view path)
{
    return hasExtension(path, "pm7");
}

bool IsVersion8Project(std::string_view path)
{
    return hasExtension(path, "pm8");
}

std::string previousVersionName(std::string_view path)
{
    if (IsVersion7Project(path))
        return "Pellmoor 7.0";
    if (IsVersion8Project(path))
        return "Pellmoor 8.0";
    return {};
}

std::string previousVersionNotice(std::string_view versionName)
{
    const std::string name(versionName);
    return "The project you are opening was created with " + name
           + ".\r\n\r\nIt is fully compatible with Pellmoor 9, but needs to be saved with the new "
             "extension.\r\n\r\nThe original project file will not be modified.\r\n\r\n";
}

std::string previousVersionRefusal(std::string_view path)
{
    return "Error (-5): Projects from previous versions of Pellmoor must be converted before use "
           "in the current version: "
           + std::string(path);
}

bool isLargeProjectFile(const HostPath &path)
{
    std::uint64_t size = 0;
    // A file whose size cannot be found counts as not large. The limit itself is not large either:
    // exactly 10485760 bytes are still converted.
    return fileSize(path, size).ok() && size > kLargeProjectFileSize;
}

Status copyProjectAsCurrentVersion(const HostPath &oldPath, const HostPath &newPath)
{
    if (oldPath.empty() || newPath.empty())
        return Status::failure("No project file was named.");
    std::uint64_t size = 0;
    if (const Status sized = fileSize(oldPath, size); !sized.ok())
        return Status::failure(oldPath.native() + ": " + sized.message(), sized.code());
    // This has to come before either route opens newPath, since saving there would otherwise
    // replace the original. A missing source has already been reported by the size check above.
    if (isSameProjectFile(oldPath, newPath))
        return Status::failure("The copy cannot replace the original project file: "
                               + newPath.native());
    return size > kLargeProjectFileSize ? copyUnchanged(oldPath, newPath)
                                        : convertText(oldPath, newPath);
}

} // namespace pm
