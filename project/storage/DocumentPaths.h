#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>
#include <vector>

// Helpers the document's path questions share.

// The pieces of `text` between `delimiter`s, blanks trimmed at both ends of
// each; an empty text gives no piece, a trailing delimiter a last empty one.
void SplitString(std::string_view text, char delimiter, std::vector<std::string> &list);

// Whether `folder` is `path` itself or one of its parent folders, by whole
// components ("C:\ab" is not in "C:\a"). Target paths compare ignoring case;
// host paths exactly, as the disk does.
bool IsPathInFolder(const pm::TargetPath &path, const pm::TargetPath &folder);
bool IsPathInFolder(const pm::HostPath &path, const pm::HostPath &folder);

// `path` with `folder` replaced by `variable` ("%SystemFolder%\drivers\x.sys");
// the variable alone when the path is not in the folder. Below a host folder
// the rest keeps its "/" separators.
std::string ReplaceFolderWithVariable(const pm::TargetPath &path, const pm::TargetPath &folder,
                                      std::string_view variable);
std::string ReplaceFolderWithVariable(const pm::HostPath &path, const pm::HostPath &folder,
                                      std::string_view variable);

// The text after the last ".", lower case; "" without a dot.
std::string GetLowerCaseExtension(std::string_view fileName);

// The file's "FileDescription", else its "ProductName", else its name without
// folder and last extension; at most 260 characters.
std::string GetFileDescriptionFromVersionInfo(const pm::HostPath &file);

// The checks of a path typed by the author. `names` are the variable and
// constant names that make any path acceptable; with `fullPath` it must be
// absolute: a drive, a network share or an absolute host path. Returns 0 or
// the code of the first failed check (1 empty, 2 too short, 3 malformed,
// 4 missing, 5 invalid characters) with its text in `error`.
int ValidatePathText(std::string_view path, const std::vector<std::string> &names,
                     bool mustExist, bool variables, bool fullPath, std::string &error);
