#pragma once

#include <string>
#include <string_view>

// Taking paths apart and putting them together, without touching the disk.
//
// Target paths name places on the end user's Windows machine: the backslash is
// their one separator, "X:\" and "\\server\share\" are their roots, and they are
// kept verbatim. Host paths name files on this machine: "/" is the root and the
// one separator; "\" is an ordinary character of a host file name. A path read
// from a project or data file may have been written on Windows: toNativePath
// (HostFile.h) converts it once, where it comes in, before any of these see it.
namespace pm {

enum class PathStyle { Target, Host };

inline bool isPathSeparator(char c, PathStyle style)
{
    return style == PathStyle::Host ? c == '/' : c == '\\';
}

// Offset of the first or last separator, or npos.
std::size_t findFirstSeparator(std::string_view path, PathStyle style);
std::size_t findLastSeparator(std::string_view path, PathStyle style);

// The name after the last separator ("setup.exe" of "C:\x\setup.exe").
std::string_view fileNamePart(std::string_view path, PathStyle style);
// The file name's extension from its last dot, dot included (".exe"); empty without a dot.
std::string_view fileExtensionPart(std::string_view path, PathStyle style);
// The file name without its extension ("setup").
std::string_view fileTitlePart(std::string_view path, PathStyle style);

// The text before the last separator, "" when there is none. A host path whose
// only separator leads gives the root "/".
std::string_view folderPart(std::string_view path, PathStyle style);
// The text up to and including the last separator; the path itself without one.
std::string_view folderPartWithSeparator(std::string_view path, PathStyle style);

// The root a path starts with: "X:\" (or "X:" alone), "\\server\share\" for a
// target path, "/" for an absolute host path; "" for a relative path.
std::string_view pathRoot(std::string_view path, PathStyle style);
// Host: begins with a separator. Target: a drive path "X:\..." or a network path "\\...".
bool isAbsolutePath(std::string_view path, PathStyle style);

// `folder` and `name` with exactly one separator between them ("\" for target
// paths, "/" for host paths); either part may be empty.
std::string joinPath(std::string_view folder, std::string_view name, PathStyle style);

// Removes every trailing separator, except that a host root stays "/".
std::string withoutTrailingSeparators(std::string_view path, PathStyle style);

// A host path with "/" separators, no empty or "." components, ".." folded into
// its parent (never above the root; kept at the front of a relative path), and no
// trailing separator. "" stays "", "/" stays "/", and a relative path that folds
// away entirely gives ".". Links are not looked at.
std::string normaliseHostPath(std::string_view path);
// Whether `path` is normal as it stands: no empty, "." or ".." name and no
// separator at its end ("/" alone aside); normaliseHostPath gives it back.
bool isNormalHostPath(std::string_view path);
// Whether the normal path `path` is the normal `folder` or lies below it, by
// whole names.
bool isWithinNormalHostPath(std::string_view path, std::string_view folder);

// `path` taken relative to `baseFolder` unless it is absolute, then normalised.
std::string combineHostPath(std::string_view baseFolder, std::string_view path);

} // namespace pm
