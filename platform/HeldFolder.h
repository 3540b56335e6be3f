#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace pm {

// Codes of a folder refused on the way to a file.
// A link another user owns on the way (or at the name written).
constexpr int WriteLinkRefused = -20;
// A folder of another user for a file the program names itself.
constexpr int WriteFolderRefused = -21;
// A link, the user's own too, where the program keeps a folder of its own
// (a project's "Autosave" and "Reports").
constexpr int OwnFolderIsLink = -22;

// The text of a link another user owns, refused: it names the link and where
// it leads.
std::string refusedLinkText(const std::string &link, const std::string &leadsTo);
// The same, naming who owns the link: a read's refusal.
std::string refusedLinkText(const std::string &link, const std::string &leadsTo,
                            unsigned owner);
// The text of a folder another user owns, refused for a file the program
// names itself.
std::string foreignFolderText(const std::string &folder);
// The text of a link found where the program keeps a folder of its own.
std::string ownFolderLinkText(const std::string &link, const std::string &leadsTo);

// A folder of this machine, reached by walking its path from the first name
// and held open (O_PATH) from then on. Every name on the way is opened below
// the folder before it without following a link; a link is followed only
// when the user or root owns it, read from the link that was looked at. A
// link another user owns anywhere on the way is refused (WriteLinkRefused),
// naming it and where it leads. Whatever follows reaches the folder through
// the descriptor (openat, unlinkat, renameat, mkdirat, fdopendir), never by
// its path again, so that a folder renamed or a link put in place meanwhile
// cannot send anything elsewhere.
//
// This is the one way the program reaches a folder to write, make, remove or
// rename something in it.
class HeldFolder
{
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder &&other) noexcept;
    HeldFolder &operator=(HeldFolder &&other) noexcept;
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    // Walks `path` (native; a relative one starts at the working folder,
    // which is walked from the root as well) and holds the folder it leads
    // to. Fails with the system's error number (ENOENT, ENOTDIR, ELOOP...)
    // and a text naming the name that failed, or WriteLinkRefused.
    [[nodiscard]] static Status open(const HostPath &path, HeldFolder &held);
    // As open, making each missing folder on the way with `mode` (less the
    // umask) through the folder above it, held.
    [[nodiscard]] static Status make(const HostPath &path, unsigned mode, HeldFolder &held);
    // As open, for a folder something is read from: a refusal names the
    // link's owner besides the link and where it leads.
    [[nodiscard]] static Status openToRead(const HostPath &path, HeldFolder &held);

    bool isOpen() const { return m_fd >= 0; }
    // The descriptor, for the *at calls only; -1 when nothing is held.
    int fd() const { return m_fd; }
    // The folder's path as the walk found it: every link resolved.
    const HostPath &path() const { return m_path; }
    // What the folder is (fstat of the descriptor).
    Status info(struct stat &info) const;
    // Whether the effective user owns the folder.
    bool isOwn() const;

    // The real folder `name` in this one, never a link, not even the user's
    // own (OwnFolderIsLink, naming the link and where it leads; another
    // user's link is refused as on the way, WriteLinkRefused): for a folder
    // the program keeps for itself below a folder it was given. With
    // `create`, made with `mode` when nothing is there.
    [[nodiscard]] Status child(std::string_view name, HeldFolder &held, bool create = false,
                               unsigned mode = 0777) const;

    // Walks `path` on from this folder as openToRead walks from the root:
    // a relative path's names are looked for here ("..": the folder above
    // this one, its links resolved), an absolute one starts at the root.
    [[nodiscard]] Status openBelow(std::string_view path, HeldFolder &held) const;
    // Opens the folder `relative` below this one (names without "." or
    // "..") in one step when no name on the way is a link, which is all the
    // walk would look at: `held` then holds it and true is returned. False,
    // `held` untouched, when a name is a link, is missing or the system
    // cannot open a way without links: the caller walks the names then.
    bool openBelowWithoutLinks(std::string_view relative, HeldFolder &held) const;
    // Opens the file `name` of the folder with `flags` for reading (or, with
    // O_PATH, to look at it), reached as the walk reaches a folder: a link
    // at the name is followed when the user or root owns it, its text walked
    // on from this folder, and refused when another user does
    // (WriteLinkRefused, naming the link, where it leads and its owner). The
    // file opened is the very one the walk looked at. `where`, when given,
    // is its path as the walk found it (links resolved). `fd` -1 on
    // failure, its code the error number.
    [[nodiscard]] Status openFollowing(std::string_view name, int flags, int &fd,
                                       std::string *where = nullptr) const;
    // What the file `name` of the folder is, reached as openFollowing
    // reaches it (fstat of what it opens): a link at the name the user or
    // root owns followed, another user's refused.
    [[nodiscard]] Status lookFollowing(std::string_view name, struct stat &info) const;
    // Opens the file `name` of the folder with `flags` (O_NOFOLLOW and
    // O_CLOEXEC always added: a link at the name is never opened); `fd` -1
    // on failure, its code the error number.
    [[nodiscard]] Status openFile(std::string_view name, int flags, unsigned mode, int &fd) const;
    // What stands at `name`, not following a link.
    [[nodiscard]] Status stat(std::string_view name, struct stat &info) const;
    // The text of the link `name`.
    [[nodiscard]] Status readLink(std::string_view name, std::string &text) const;
    // Removes the file (or link, or other non-folder) `name`.
    [[nodiscard]] Status remove(std::string_view name) const;
    // Removes the empty folder `name`.
    [[nodiscard]] Status removeFolder(std::string_view name) const;
    // Removes `name` with everything below it; no link in it is followed.
    [[nodiscard]] Status removeTree(std::string_view name) const;
    // Renames `from` to `to` within the folder, replacing what is at `to`
    // unless `noReplace` (EEXIST then).
    [[nodiscard]] Status rename(std::string_view from, std::string_view to,
                                bool noReplace = false) const;
    // Moves `from` of this folder to `to` of `target`.
    [[nodiscard]] Status renameTo(std::string_view from, const HeldFolder &target,
                                  std::string_view to, bool noReplace = false) const;
    // The names in the folder, "." and ".." left out, in byte order.
    [[nodiscard]] Status list(std::vector<std::string> &names) const;
    // Makes the folder `name` with `mode`; EEXIST when something is there.
    [[nodiscard]] Status makeFolder(std::string_view name, unsigned mode) const;
    // Flushes the folder's entries to the disk (after a rename in it).
    void sync() const;

    // The path of `name` in this folder, for messages.
    std::string pathOf(std::string_view name) const;

    // Another descriptor of the same folder.
    [[nodiscard]] Status duplicate(HeldFolder &copy) const;
    void close();

private:
    static Status walk(const HostPath &path, bool create, unsigned mode, HeldFolder &held);
    static Status walkWith(const HostPath &path, bool create, unsigned mode, bool nameOwner,
                           HeldFolder &held);

    int m_fd = -1;
    HostPath m_path;
};

// The folder `folder` of this user's own: walked as HeldFolder::open walks
// it, and owned by the effective user (WriteFolderRefused otherwise), for the
// files the program names itself.
[[nodiscard]] Status holdOwnFolder(const HostPath &folder, HeldFolder &held);

// As HeldFolder::openFollowing, for the name `name` of the folder open on
// `folderFd` (any descriptor of it), whose path with its links resolved is
// `folderPath`: for a caller that holds a folder it lists.
[[nodiscard]] Status openFollowingIn(int folderFd, const std::string &folderPath,
                                     std::string_view name, int flags, int &fd,
                                     std::string *where = nullptr);

// Opens the name `name` of the folder open on `folderFd` with `flags` as it
// stands, a link at it not followed (`here`: its path, for messages). On
// success either `fd` is the file opened (with O_PATH, whatever stands there
// but a link) or, when a link stands there, `link` is it, opened with O_PATH
// for the caller to judge and close, and `info` what fstat says of it. A
// name swapped between a link and a file again and again ends as a loop of
// links would (ELOOP).
[[nodiscard]] Status openNameAsItStands(int folderFd, const std::string &name,
                                        const std::string &here, int flags, int &fd, int &link,
                                        struct stat &info);

// Opens `relative` (names without "." or "..") below the folder open on
// `folderFd` with `flags` (O_CLOEXEC added) only when no name of it is a
// link, its last included; -1 otherwise (errno ELOOP for a link, ENOSYS
// where the system has no such open), as for any failure.
int openWithoutLinks(int folderFd, const std::string &relative, int flags);

// The text of the link open on `linkFd` (opened with O_PATH | O_NOFOLLOW);
// false with errno set when it cannot be read.
bool readOpenLink(int linkFd, std::string &text);
// The link open on `linkFd` (what fstat says of it: `info`; its path for
// messages: `here`) judged as a read's walk judges it: its text read from
// the very link looked at, one another user owns refused (WriteLinkRefused,
// the text naming it, where it leads and its owner), one with no text
// ENOENT. On success `text` is where it leads.
[[nodiscard]] Status judgeLinkToRead(int linkFd, const struct stat &info, const std::string &here,
                                     std::string &text);

// Empties the folder open on `fd` (any descriptor of it), sub-folders and
// all, without following a link and without recursion: each level is opened
// below the one before. The first error number met, 0 when everything went.
int emptyFolder(int fd);

// Paths reached through a folder walked and held as above, for a caller
// that has only the path: the folder of the path is held, then the name in
// it is removed, made or renamed through it. A link at the name itself is
// removed or renamed as it is, never followed.
[[nodiscard]] Status removeFileAt(const HostPath &path);
[[nodiscard]] Status removeTreeAt(const HostPath &path);
[[nodiscard]] Status removeEmptyFolderAt(const HostPath &path);
// Renames within one folder or between two; both folders are walked.
[[nodiscard]] Status renameAt(const HostPath &from, const HostPath &to, bool noReplace = false);
// Makes the folder `path` and every missing folder above it with `mode`.
[[nodiscard]] Status makeFolders(const HostPath &path, unsigned mode = 0777);

} // namespace pm
