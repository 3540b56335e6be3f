/*
 * Walks a relative path from a held root folder one name at a time, resolving symbolic links
 * itself so that the walk cannot leave the root. The names still to walk wait in a queue, and the
 * folders entered are held in a chain that starts with root; a link puts the names of its text at
 * the front of the queue. The result is a held parent folder and a last name, which
 * holdFolderBelow and openFileBelow then enter or open. An empty name means that the held folder
 * is itself the result.
 */
#include "platform/FolderBelow.h"

#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

// Splits at slashes and drops empty names, so "/a//b/" gives "a" and "b". A leading slash is thus
// lost, and callers to whom it matters must test for it themselves.
std::vector<std::string> namesOfPath(std::string_view path)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void prependNames(std::deque<std::string> &pending, const std::vector<std::string> &names)
{
    pending.insert(pending.begin(), names.begin(), names.end());
}

// The names of an absolute link text that follow root's own path, when the
// text begins with it (whole names, "." aside); false otherwise.
bool namesBelowRoot(const std::string &text, const std::string &rootPath,
                    std::vector<std::string> &rest)
{
    // With root "/srv/p", the text "/srv/./p/a/../b" leaves "a", "..", "b", while "/srv/pq" is
    // refused because whole names are compared. A ".." in the rest is kept for the walk, which
    // checks it against the chain.
    std::vector<std::string> names;
    for (std::string &name : namesOfPath(text)) {
        if (name != ".")
            names.push_back(std::move(name));
    }
    const std::vector<std::string> root = namesOfPath(rootPath);
    if (names.size() < root.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        // A ".." before root's last name may climb anywhere: any doubt leads out.
        if (names[i] != root[i])
            return false;
    }
    rest.assign(names.begin() + static_cast<std::ptrdiff_t>(root.size()), names.end());
    return true;
}

Status belowFailure(const std::string &what, int error)
{
    return Status::failure(what + ": " + errorText(error), error);
}

} // namespace

std::string linkLeadsOutText(const std::string &link, const std::string &leadsTo,
                             const std::string &folder)
{
    return "The link \"" + link + "\" to \"" + leadsTo + "\" leads out of \"" + folder +
           "\" and is not followed";
}

namespace {

// locateBelow; a refusal names the link's owner when `nameOwner` (a read's).
Status locate(const HeldFolder &root, std::string_view relative, bool followLast,
              HeldFolder &folder, std::string &name, bool makeMissing, unsigned mode,
              bool nameOwner)
{
    folder.close();
    name.clear();
    const std::string rootPath = root.path().native();
    std::deque<std::string> pending;
    prependNames(pending, namesOfPath(relative));

    // The folders walked so far, each held below the one before; the first
    // is root.
    std::vector<HeldFolder> chain(1);
    if (Status held = root.duplicate(chain.front()); !held.ok())
        return held;

    // The link whose text is being walked, for the message when it leads out.
    std::string link;
    std::string linkText;
    // With no link followed yet, the given path itself climbed out, and the message names that
    // path instead of a link.
    const auto leadsOut = [&]() {
        if (link.empty())
            return Status::failure("\"" + std::string(relative) + "\" leads out of \"" +
                                       rootPath + "\"",
                                   LinkLeadsOut);
        return Status::failure(linkLeadsOutText(link, linkText, rootPath), LinkLeadsOut);
    };

    int links = 0;
    // Each name is looked at again only when it changed meanwhile; this ends
    // a walk that something keeps changing.
    int looks = 0;
    while (!pending.empty()) {
        // Every name taken from the queue counts, "." and ".." included, so a path of more than
        // 4096 names also ends in ELOOP.
        if (++looks > 4096)
            return belowFailure(chain.back().path().native(), ELOOP);
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        // Going up drops the last held folder instead of asking the disk for "..", whose answer
        // changes if the folder is moved. At root itself there is nothing to drop, so the path
        // leads out.
        if (part == "..") {
            if (chain.size() == 1)
                return leadsOut();
            chain.pop_back();
            continue;
        }
        // Judged on the whole queue, with names from link texts in it: for "l/f" with l a link to
        // "d", the queue becomes "d", "f" and only "f" is last.
        const bool last = pending.empty();
        const HeldFolder &here = chain.back();
        struct stat info {};
        if (Status looked = here.stat(part, info); !looked.ok()) {
            if (looked.code() != ENOENT)
                return looked;
            // A missing last name is a result, not an error, so that the caller can create it in
            // the held folder.
            if (last) {
                name = part;
                return here.duplicate(folder);
            }
            if (!makeMissing)
                return looked;
            // EEXIST means that someone else made the name in between. Either way it goes back on
            // the queue and is looked at afresh, as it may be a link or a file by now.
            if (Status made = here.makeFolder(part, mode); !made.ok() && made.code() != EEXIST)
                return made;
            pending.push_front(part);
            continue;
        }
        // With followLast false, a link in last place is not followed but given back as the name
        // itself.
        if (S_ISLNK(info.st_mode) && (followLast || !last)) {
            // The owner and the text both come from the one link looked at.
            const int linkFd = ::openat(here.fd(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (linkFd < 0)
                return belowFailure(here.pathOf(part), errno);
            struct stat about {};
            std::string text;
            const bool isLink = ::fstat(linkFd, &about) == 0 && S_ISLNK(about.st_mode);
            const bool read = isLink && readOpenLink(linkFd, text);
            // Saved before close, which may change errno.
            const int error = errno;
            ::close(linkFd);
            if (!isLink) {
                // Replaced meanwhile: what is there now is looked at.
                pending.push_front(part);
                continue;
            }
            if (!read)
                return belowFailure(here.pathOf(part), error);
            if (!ownedByUserOrRoot(about.st_uid))
                return Status::failure(nameOwner ? refusedLinkText(here.pathOf(part), text,
                                                                   about.st_uid)
                                                 : refusedLinkText(here.pathOf(part), text),
                                       WriteLinkRefused);
            // An empty text leads nowhere and gives ENOENT; too many links, as in a loop of two
            // links naming each other, give ELOOP.
            if (++links > kMostLinksFollowed || text.empty())
                return belowFailure(here.pathOf(part), text.empty() ? ENOENT : ELOOP);
            link = here.pathOf(part);
            linkText = text;
            if (text.front() == '/') {
                std::vector<std::string> rest;
                if (!namesBelowRoot(text, rootPath, rest))
                    return leadsOut();
                // An absolute link starts again from root, so the folders entered so far are
                // dropped. A relative one goes on from the folder that holds the link, and the
                // chain stays as it is.
                chain.resize(1);
                prependNames(pending, rest);
            } else {
                prependNames(pending, namesOfPath(text));
            }
            continue;
        }
        if (last) {
            name = part;
            return here.duplicate(folder);
        }
        // More names follow, so this one has to be a folder.
        if (!S_ISDIR(info.st_mode))
            return belowFailure(here.pathOf(part), ENOTDIR);
        HeldFolder next;
        if (Status entered = here.child(part, next); !entered.ok()) {
            // A link put there meanwhile is looked at as one.
            if (entered.code() != OwnFolderIsLink && entered.code() != WriteLinkRefused)
                return entered;
            pending.push_front(part);
            continue;
        }
        // Growing the vector may move its elements, so `here` must not be used after this.
        chain.push_back(std::move(next));
    }
    // Reached when the queue ends without a last name to give: an empty path, one ending in "." or
    // "..", or a link to root itself. The name stays empty.
    return chain.back().duplicate(folder);
}

} // namespace

// The public form leaves the link's owner out of a refusal; openFileBelow calls locate directly to
// have the owner named.
Status locateBelow(const HeldFolder &root, std::string_view relative, bool followLast,
                   HeldFolder &folder, std::string &name, bool makeMissing, unsigned mode)
{
    return locate(root, relative, followLast, folder, name, makeMissing, mode, false);
}

Status holdFolderBelow(const HeldFolder &root, std::string_view relative, HeldFolder &held,
                       bool makeMissing, unsigned mode)
{
    held.close();
    HeldFolder parent;
    std::string name;
    if (Status located = locateBelow(root, relative, true, parent, name, makeMissing, mode);
        !located.ok())
        return located;
    // The path ended at a folder already held, so there is nothing left to enter or make.
    if (name.empty()) {
        held = std::move(parent);
        return Status::success();
    }
    // The walk makes only the folders on the way; the last one is made here when makeMissing asks
    // for it.
    return parent.child(name, held, makeMissing, mode);
}

Status openFileBelow(const HeldFolder &root, std::string_view relative, int &fd,
                     struct stat &info)
{
    // Stays -1 on every failure; on success the caller owns the descriptor and must close it.
    fd = -1;
    HeldFolder folder;
    std::string name;
    if (Status located = locate(root, relative, true, folder, name, false, 0, true);
        !located.ok())
        return located;
    // The path came out at a folder, which cannot be read as a file.
    if (name.empty())
        return belowFailure(root.path().native(), EISDIR);
    int opened = -1;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    if (Status open = folder.openFile(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, opened);
        !open.ok())
        return open;
    if (::fstat(opened, &info) != 0) {
        const int error = errno;
        ::close(opened);
        return belowFailure(folder.pathOf(name), error);
    }
    // The kind is taken from the opened descriptor, so a file exchanged after the walk looked at
    // it is still judged by what was really opened.
    if (!S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        const std::string kind = fileKindText(info.st_mode);
        ::close(opened);
        return Status::failure(folder.pathOf(name) + ": Not a regular file: " + kind, error);
    }
    // Non-blocking mode was needed only for the open, so it is cleared before the caller reads.
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = opened;
    return Status::success();
}

} // namespace pm
