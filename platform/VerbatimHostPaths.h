#pragma once

#include <string>
#include <string_view>

namespace pm {

// Host paths whose "\" belong to names: a path the user typed (a project, a
// constants file), or the folder of a project that lies in such a folder.
// While an object of this class lives, toNativePath (HostFile.h) keeps its
// path as it stands wherever a path begins with it as whole components (the
// path itself, or the path followed by "\" or "/"); only what follows is
// converted. So "#PROJECTFILEDIR#\files\a.txt" of a project in "/home/u/a\b"
// expands to a file below that very folder. A path without "\" needs no such
// care and is not kept. Objects may live on any thread; the longest path
// that fits wins.
class ScopedVerbatimHostPath
{
public:
    explicit ScopedVerbatimHostPath(std::string_view hostPath);
    ~ScopedVerbatimHostPath();
    ScopedVerbatimHostPath(const ScopedVerbatimHostPath &) = delete;
    ScopedVerbatimHostPath &operator=(const ScopedVerbatimHostPath &) = delete;

private:
    std::string m_path;
};

// The length of the longest path kept verbatim that `path` begins with as
// whole components; 0 when there is none.
std::size_t verbatimHostPrefix(std::string_view path);

} // namespace pm
