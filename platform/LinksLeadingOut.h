#pragma once

#include "platform/Paths.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace pm {

// A symbolic link on the way to a file that takes the way out of the folder
// the file lies in by its names.
struct LinkLeadingOut
{
    std::string link;   // the link, as the path names it
    std::string target; // where it leads, every link followed
};

// The links that lead out of one folder, on the ways to the files below it.
// Each folder on a way is looked at once and remembered, with where it lies,
// so that the files of a tree, however deep, cost one look at each of its
// folders, and a link one walk of its own text from the folder that holds it.
class LinksLeadingOut
{
public:
    explicit LinksLeadingOut(HostPath folder);
    ~LinksLeadingOut();
    LinksLeadingOut(const LinksLeadingOut &) = delete;
    LinksLeadingOut &operator=(const LinksLeadingOut &) = delete;

    // The first symbolic link on `path`'s way below the folder (the path
    // lying within the folder by its names) that leads outside it, links
    // followed on both sides (pm::isPathInside): a link to the folder itself
    // or to anything in it does not, nor one that leads nowhere (it leads to
    // no file). Nothing when `path` does not lie within the folder by its
    // names, or when no link on its way leads out.
    std::optional<LinkLeadingOut> find(const HostPath &path);

private:
    // What the name at `prefix` (below the folder) is on the way: the link
    // that leads out there, nothing, or the end of the way (`ends`: the name
    // is not there, or leads nowhere). `above` is where the folder that
    // holds it lies, its links resolved; `place` gets where the name leads.
    // `seen`, when given, is what lstat found at `prefix` already.
    std::optional<LinkLeadingOut> look(const std::string &prefix, const std::string &above,
                                       bool &ends, std::string &place,
                                       const struct stat *seen = nullptr);
    // What the file `whole` (its folder the last one found, its name after
    // `nameAt`) itself is, its links not followed; false when nothing is there.
    bool lookAtFile(const std::string &whole, std::size_t nameAt, struct stat &info);
    // The folder's links followed, worked out on first need; empty when it
    // cannot be.
    const std::string &resolvedBase();

    struct Step
    {
        std::optional<LinkLeadingOut> out;
        // The way ends at this folder or above it: nothing below is a file.
        bool ends = false;
        // Where the folder lies, its links resolved; empty once the way ends
        // or leads out.
        std::string place;
    };

    // The way to `folder` (normal, below the folder), each folder on it not
    // looked at before looked at now.
    Step wayTo(std::string folder);

    std::string m_base;
    std::optional<std::string> m_resolvedBase;
    // Each folder looked at, by its path: the first link out on its way.
    std::unordered_map<std::string, Step> m_folders;
    // The folder of the file found last, and its way.
    std::optional<std::string> m_lastFolder;
    Step m_lastStep;
    // The files of that folder looked at so far, and the folder held once a
    // second one comes: its files' names are then looked at in it.
    std::size_t m_filesInLastFolder = 0;
    int m_lastFolderFd = -1;
};

// The same, for one path.
std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder);

} // namespace pm
