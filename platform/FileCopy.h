#pragma once

#include "platform/HeldFolder.h"
#include "platform/Status.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace pm {

// Size of the blocks a copy reads and writes.
constexpr std::size_t CopyBlockSize = 8192;

// Codes of copyFileReplacing beyond the system's error numbers.
constexpr int CopySameFile = -2;
constexpr int CopyAborted = -3;

// Copies a file's bytes, permissions and times onto `target`. The copy is
// written beside the target (beside the final target of a symbolic link the
// user or root owns; a link another user owns is refused, WriteLinkRefused,
// as LinkRule::FollowOwnLinks says) and renamed over it only when it is
// complete, so the old target stays as it was
// until then and a failed or aborted copy leaves no partial file. After each
// block `onBlock` receives the number of bytes read (fewer than CopyBlockSize
// for the last one) and returns false to abort. A source and target that are
// the same file are refused (CopySameFile) without touching either. With
// `stamp`, the copy gets that time as its access and write time instead of
// the source's. Both paths are taken as the disk names them ("\\" is part of a
// name): a path from a project is converted with toNativePath before.
[[nodiscard]] Status copyFileReplacing(const std::string &source, const std::string &target,
                                       const std::function<bool(std::size_t)> &onBlock = {},
                                       const std::optional<timespec> &stamp = std::nullopt);

// How a copy is made: `onBlock` and `stamp` as copyFileReplacing takes them;
// with `ownerWritable` the owner may write the copy whatever the source
// allowed (a file copied out of a read-only folder becomes the author's to
// change).
struct CopyOptions
{
    std::function<bool(std::size_t)> onBlock;
    std::optional<timespec> stamp;
    bool ownerWritable = false;
};

[[nodiscard]] Status copyFileReplacing(const std::string &source, const std::string &target,
                                       const CopyOptions &options);

// Copies the regular file open on `sourceFd` (`sourceInfo` what fstat says of
// it, `sourceText` its path for messages) onto the name `name` of the folder
// `folder` holds, as copyFileReplacing copies: written beside the name and
// renamed over it once complete. Whatever stands at the name is replaced,
// never written through: a link there is not followed. The same file as the
// source is refused (CopySameFile), a folder at the name too (EISDIR).
[[nodiscard]] Status copyOpenFileInto(int sourceFd, const struct stat &sourceInfo,
                                      const std::string &sourceText, const HeldFolder &folder,
                                      std::string_view name, const CopyOptions &options = {});

// True when both paths exist and name the same file (device and inode).
bool isSameFile(const std::string &a, const std::string &b);

} // namespace pm
