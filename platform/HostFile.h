#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct stat;

namespace pm {

// A path from a project, a data file or a Windows form may use "\\" between
// folders; this turns it into the native form once, where it comes in. Paths
// found on disk are native already ("\\" is part of a name) and are never
// passed through here. A path on a Windows drive or network share is
// unreachable here (HostPath::unreachable).
std::string toNativePath(std::string_view hostPath);

// The C library's text for an error number, first line only.
std::string errorText(int errorNumber);

// Whether a file of `owner` is one only this user and root can change:
// theirs to trust, where another user's could be swapped or redirected.
bool ownedByUserOrRoot(unsigned owner);

// The name of the user `uid` ("nobody"), or "uid <n>" when the system knows
// none.
std::string ownerName(unsigned uid);

// True when the native path names a folder (or a link to one), reached as
// lookAtFile reaches it.
bool isFolder(const std::string &nativePath);

// The process's current folder; false (errno set) when it cannot be told.
bool currentFolder(std::string &folder);

// Ten random letters and digits, for names of temporary files beside a target.
std::string randomNameSuffix();

// The name of a temporary file beside the file `name`: "." + name + "." + tag +
// "-" + ten random letters and digits. A long name is cut short (never inside a
// character) so that the whole stays within the 255 bytes a file name may hold.
std::string temporaryNameBeside(std::string_view name, std::string_view tag);
// The longest beginning of `name` of at most `room` bytes that ends between
// two characters (UTF-8): what stays of a name cut short.
std::string_view namePrefixWithin(std::string_view name, std::size_t room);
// Whether `candidate` is a name temporaryNameBeside gives for `name` and `tag`.
bool isTemporaryNameBeside(std::string_view candidate, std::string_view name,
                           std::string_view tag);

// What stands at a path that is no regular file, for messages: "a folder",
// "a named pipe", "a character device", "a block device", "a socket".
std::string fileKindText(unsigned int mode);

// Opens a file of this machine for reading without waiting on it: the open
// cannot block on a named pipe or a device, and anything that is not a
// regular file (links followed) is refused before a byte is read. On success
// `fd` is the descriptor (close-on-exec, its reads blocking again) and `info`,
// when given, what fstat says of it. A failure leaves `fd` at -1 and errno set;
// its code is the error number (EISDIR for a folder, EINVAL for a pipe, a
// device or a socket) and its message the system's text or "Not a regular
// file: a named pipe" and the like. Every reader of a file by its path
// opens it here. The file is reached by the walk (ReadWalk.h): a link
// another user owns anywhere on its way is EACCES, the message naming the
// link, where it leads and its owner; so it is for lookAtFile, pathExists
// and isFolder.
Status openRegularFile(const HostPath &path, int &fd, struct stat *info = nullptr);

// The most a file of one kind is read whole with, and the kind as the message
// names it ("an image file") when a file holds more.
struct ReadLimit
{
    std::uint64_t bytes;
    std::string_view kind;
};

// What each kind of file read whole may hold: each reader passes the one of
// what it reads, so that no file can ask for more memory than its kind needs.
// Decoded images are at most 256 MiB; a file twice that is no image of ours.
inline constexpr ReadLimit kImageFileLimit{512ull << 20, "an image file"};
inline constexpr ReadLimit kIconFileLimit{16ull << 20, "an icon file"};
inline constexpr ReadLimit kExecutableFileLimit{256ull << 20, "an executable"};
inline constexpr ReadLimit kManifestFileLimit{1ull << 20, "a manifest"};
inline constexpr ReadLimit kFontFileLimit{256ull << 20, "a font file"};
// The program's own settings files and those of the desktop it reads.
inline constexpr ReadLimit kSettingsFileLimit{16ull << 20, "a settings file"};
// Text read whole as one string: the text file's limit (0xA00000 bytes).
inline constexpr ReadLimit kTextFileLimit{0xA00000, "a text file"};
// Registry exports and the Wine prefix's registry files.
inline constexpr ReadLimit kRegistryFileLimit{256ull << 20, "a registry file"};

// Reads a whole regular file in one piece, opened as openRegularFile does; the
// path is native (a "\\" belongs to the name). A file larger than `limit`,
// or one that grows past it while it is read, is refused before its bytes are
// held (EFBIG, "File too large: ..."); a buffer the memory cannot give is
// ENOMEM. The file is read in blocks; `stopRequested`, when given, is asked
// before each one, and true ends the read (ECANCELED). Nothing is held twice:
// the buffer has the file's size from the start. Otherwise the message is the
// system's text for the error, or why what stands there is no regular file.
// `bytes` changes only on success.
Status readWholeFile(const HostPath &path, std::string &bytes, const ReadLimit &limit,
                     const std::function<bool()> &stopRequested = {});
// The same for a file already open on `fd` (from its start), `info` what
// fstat says of it; `fd` is closed in any case. Only a regular file is read.
Status readWholeOpenFile(int fd, const struct stat &info, std::string &bytes,
                         const ReadLimit &limit,
                         const std::function<bool()> &stopRequested = {});

// The message of a file refused as larger than `limit`: its size when known
// (`size` 0 when the file grew past the limit while it was read).
std::string fileTooLargeText(std::uint64_t size, const ReadLimit &limit);

// What stands at the native path, links followed (stat), with the system's
// text and error number when nothing can be looked at there, reached by the
// walk as openRegularFile reaches a file. `noLink`, when given, tells
// whether the look found that no name of the path is a link (false when it
// did not find out).
Status lookAtFile(const HostPath &path, struct stat &info, bool *noLink = nullptr);

// Whether a failed open or look of the ones above was a link another user
// owns on the file's way, refused: its message names the link, where it
// leads and its owner.
bool isRefusedLink(const Status &status);
// What a source's own error adds for such a refusal: " (<its message>)";
// nothing for any other failure.
std::string refusedLinkNote(const Status &status);

// True when something is found at the native path (links followed); false for
// an empty path.
bool pathExists(const HostPath &path);

// Writes every byte, going on after interrupted and partial writes; false
// with errno set on failure (EIO when the file takes nothing).
bool writeAll(int fd, const void *data, std::size_t count);

// Reads up to `count` bytes, fewer only at the end of the file; -1 with errno
// set on failure.
long long readUpTo(int fd, void *data, std::size_t count);

} // namespace pm
