#pragma once

#include "platform/PathNames.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <string_view>

// Checking, shortening, splitting and creating the paths an author types or
// picks. Target paths (the default) follow the Windows rules: "X:\..." drive
// paths, "\\server\..." network paths, "%Variable%\..." in front. Host paths
// (pm::PathStyle::Host) follow this machine's: "/" is the root, and "/" or "\"
// separate. Lengths and positions count characters, not bytes. None of these
// functions changes the process's current folder.

// Codes of ValidateFolderPath.
enum { FOLDER_PATH_VALID = 0, FOLDER_PATH_ENDS_WITH_SEPARATOR = 1, FOLDER_PATH_TOO_SHORT = 2,
       FOLDER_PATH_INVALID = 3 };

// A destination folder as the author typed it. Host paths must be absolute
// ("/" alone is the root) or begin with a variable when variables are allowed.
int ValidateFolderPath(std::string_view path, bool allowVariables, bool rejectRoot,
                       pm::PathStyle style = pm::PathStyle::Target);

// Codes of ValidatePathName.
enum { PATH_NAME_VALID = 0, PATH_NAME_EMPTY = 1, PATH_NAME_ONE_CHARACTER = 2,
       PATH_NAME_INVALID = 3, PATH_NAME_MISSING = 4, PATH_NAME_FORBIDDEN_CHARACTER = 5 };

// A full file path. Existence of a target path is looked up in the Wine prefix.
int ValidatePathName(std::string_view path, bool allowVariables, bool mustExist,
                     pm::PathStyle style = pm::PathStyle::Target);

// False when the name holds \ / : * ? " < > or |.
bool IsValidFileName(std::string_view name);

// True when some level of the (target) path is not a short 8.3 name.
bool IsLongFileNamePath(std::string_view path);
// True when the (target) path is a drive or network path fit for short names.
bool IsValidShortPath(std::string_view path, bool allowLongNames);

// A copy shortened for display to at most `maxLength` characters where it can
// be, dropping folders from the end: C:\a\b\c\...\file.txt, ..., C:\...\file.txt.
// The root stays: "X:", "\\server", a leading "%Variable%", or "/" on the host.
std::string CompactPath(std::string_view path, int maxLength,
                        pm::PathStyle style = pm::PathStyle::Target);

// The text before the last separator ("" without one; "/" for a file in the host root).
std::string GetPathFolder(std::string_view path, pm::PathStyle style = pm::PathStyle::Target);
// The text up to and including the last separator; the path itself without one.
std::string GetPathFolderWithSlash(std::string_view path,
                                   pm::PathStyle style = pm::PathStyle::Target);

// Creates every missing level of an absolute host folder path (a Windows drive
// or network path has no meaning here and gives false). True when all exist.
bool CreateDriveFolderPath(std::string_view path);

void TrimRightChar(std::string &text, char c);
void TrimLeftChar(std::string &text, char c);
// Removes leading and trailing "\" and "/".
void TrimSlashes(std::string &text);

// True when the file exists and its owner may not write it.
bool IsFileReadOnly(std::string_view path);

// The folder of the program's own file, without a trailing separator.
std::string GetModuleFolder();

// True when the text begins with "http", "ftp" or "mailto", ignoring case.
bool IsUrl(std::string_view text);

namespace pm {
// Creates every missing level of an absolute host folder path without changing
// the current folder; succeeds when every level exists afterwards. Blanks around
// the path and trailing separators do not count. A path that is not absolute, or
// that begins with two backslashes (a Windows network path), fails. The levels
// it makes get `mode` less the umask (0700: folders only their owner may see).
Status createFolderLevels(const HostPath &folder, unsigned mode = 0777);
// The program's own file, from /proc/self/exe; "" when it cannot be read.
std::string executablePath();
} // namespace pm
