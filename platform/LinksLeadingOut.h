#pragma once

#include "platform/Paths.h"

#include <optional>
#include <string>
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
// Each folder on a way is looked at once and remembered, so that the files
// of a tree, however deep, cost one look at each of its folders.
class LinksLeadingOut
{
public:
    explicit LinksLeadingOut(HostPath folder);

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
    // is not there, or leads nowhere).
    std::optional<LinkLeadingOut> look(const std::string &prefix, bool &ends);
    // The folder's links followed, worked out on first need; empty when it
    // cannot be.
    const std::string &resolvedBase();

    struct Step
    {
        std::optional<LinkLeadingOut> out;
        // The way ends at this folder or above it: nothing below is a file.
        bool ends = false;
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
};

// The same, for one path.
std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder);

} // namespace pm
