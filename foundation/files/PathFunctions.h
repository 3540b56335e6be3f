#pragma once

#include "platform/PathNames.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <string_view>

// Checking, shortening, splitting and creating the paths an author types or
// picks. Target paths follow the Windows rules: "X:\..." drive paths,
// "\\server\..." network paths, "%Variable%\..." in front. Host paths follow
// this machine's: "/" is the root and the one separator. Lengths and positions
// count characters, not bytes. None of these functions changes the process's
// current folder.

// Codes of ValidateFolderPath.
enum { FOLDER_PATH_VALID = 0, FOLDER_PATH_ENDS_WITH_SEPARATOR = 1, FOLDER_PATH_TOO_SHORT = 2,
       FOLDER_PATH_INVALID = 3 };

// A destination folder on the installing machine as the author typed it. The
// text stays text: it may begin with a variable.
int ValidateFolderPath(std::string_view path, bool allowVariables, bool rejectRoot);
// A folder of this machine as the author typed it: absolute ("/" alone is the
// root), or beginning with a variable when variables are allowed.
int ValidateHostFolderPath(std::string_view path, bool allowVariables, bool rejectRoot);

// Codes of ValidatePathName.
enum { PATH_NAME_VALID = 0, PATH_NAME_EMPTY = 1, PATH_NAME_ONE_CHARACTER = 2,
       PATH_NAME_INVALID = 3, PATH_NAME_MISSING = 4, PATH_NAME_FORBIDDEN_CHARACTER = 5 };

// A full file path on the installing machine as the author typed it; its
// existence is looked up in the Wine prefix.
int ValidatePathName(std::string_view path, bool allowVariables, bool mustExist);
// A full file path of this machine as the author typed it; existence is looked
// up as the text stands ("\" is part of a name).
int ValidateHostPathName(std::string_view path, bool allowVariables, bool mustExist);

// False when the name holds \ / : * ? " < > or |.
bool IsValidFileName(std::string_view name);

// True when some level of the (target) path is not a short 8.3 name.
bool IsLongFileNamePath(std::string_view path);
// True when the (target) path is a drive or network path fit for short names.
bool IsValidShortPath(std::string_view path, bool allowLongNames);

// A copy shortened for display to at most `maxLength` characters where it can
// be, dropping folders from the end: C:\a\b\c\...\file.txt, ..., C:\...\file.txt.
// The root stays: "X:", "\\server", a leading "%Variable%", or "/" on the host.
std::string CompactPath(const pm::TargetPath &path, int maxLength);
std::string CompactPath(const pm::HostPath &path, int maxLength);

// The text before the last separator ("" without one; "/" for a file in the host root).
std::string GetPathFolder(const pm::TargetPath &path);
std::string GetPathFolder(const pm::HostPath &path);
// The text up to and including the last separator; the path itself without one.
std::string GetPathFolderWithSlash(const pm::TargetPath &path);
std::string GetPathFolderWithSlash(const pm::HostPath &path);

// Creates every missing level of a folder a data file or setting stores as
// text, "\" or "/" between its levels (a Windows drive or network path has no
// meaning here and gives false). True when all exist.
bool CreateDriveFolderPath(std::string_view path);

void TrimRightChar(std::string &text, char c);
void TrimLeftChar(std::string &text, char c);
// Removes leading and trailing "\" and "/".
void TrimSlashes(std::string &text);

// True when the file exists and its owner may not write it.
bool IsFileReadOnly(const pm::HostPath &path);

// The folder of the program's own file, without a trailing separator.
pm::HostPath GetModuleFolder();

// True when the text begins with "http", "ftp" or "mailto", ignoring case.
bool IsUrl(std::string_view text);

namespace pm {
// Creates every missing level of an absolute host folder path without changing
// the current folder; succeeds when every level exists afterwards. Blanks around
// the path and trailing separators do not count. A path that is not absolute, or
// that begins with two backslashes or two slashes (a Windows network path, as
// written or with its separators turned), fails. The levels
// it makes get `mode` less the umask (0700: folders only their owner may see).
Status createFolderLevels(const HostPath &folder, unsigned mode = 0777);
// The program's own file, from /proc/self/exe; "" when it cannot be read.
std::string executablePath();
// What the message of a failed read of `path` adds when the file lies
// behind a link another user owns: " (<the refusal, naming the link and
// its owner>)"; nothing for any other failure. For readers whose own
// result does not carry the reason (a document, an image, a code).
std::string refusedReadNote(const HostPath &path);
} // namespace pm
