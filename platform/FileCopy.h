#pragma once

#include "platform/Status.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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

// True when both paths exist and name the same file (device and inode).
bool isSameFile(const std::string &a, const std::string &b);

} // namespace pm
