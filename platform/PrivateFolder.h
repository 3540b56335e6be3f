#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The system's temporary folder: $TMPDIR, else /tmp, without a trailing
// separator. Every user of the machine shares it.
std::string systemTempFolder();

// Where the folder `folder` lies once every link on its way is resolved
// (`resolved`), and whether another user could rename it, or anything in it,
// away: `shared` names the first folder on the way (the folder itself
// included) that another user owns (root aside) or that its group or every
// user may write without the sticky bit, or a link on the way that another
// user owns. A folder its group may write is refused even where the group
// seems to hold only this user: who else is in it cannot be known from here
// (other accounts whose own group it is, directories that are not listed).
// `error` is the error number when the folder cannot be reached.
struct FolderChain
{
    std::string resolved;
    std::string shared;
    int error = 0;
};
FolderChain examineFolderChain(std::string_view folder);

// The folder that this user's temporary files go to in place of `preferred`,
// an existing folder: `preferred` itself, its links resolved, unless another
// user could rename it or what it holds (examineFolderChain); else the
// system's temporary folder on the same terms; else this user's own
// "Brackwater/Pellmoor/9.0/Temp" of $XDG_CACHE_HOME (by default ~/.cache),
// its missing levels made 0700. `notice` says, naming each folder, why one
// was not used and which one is, and stays empty when `preferred` is used.
// A failure names `preferred` when it cannot be reached, or the last folder
// tried and why. With `preferredTold` the caller has told already why
// `preferred` is not used: the notice leaves that out.
Status unsharedTemporaryFolder(const HostPath &preferred, HostPath &folder, std::string &notice,
                               bool preferredTold = false);

// Creates the file `path` of one of this user's private folders for writing:
// a new file only (never one that is there, never through a link) that only
// this user may read (0600). The descriptor, or -1 with errno set.
int createPrivateFile(const std::string &path);

// True when the folder at `path`, never reached through a link, is the very
// folder open on `fd`: a folder removed meanwhile, and one made again under
// its name, is another folder.
bool isFolderAt(int fd, const std::string &path);

class HeldFolder;

// The folder `folder` as a place of this user's own to keep files in: walked
// from its first name as HeldFolder::make walks it (its missing levels made
// with mode 0700 through the folder above; a link another user owns on the
// way refused, naming it), owned by the effective user and writable by no
// one else (no group or other write bit; an access list's writers are held
// back by the group bits). A failure names the folder and why it is refused.
[[nodiscard]] Status holdOwnPrivateFolder(const HostPath &folder, HeldFolder &held);

// A folder in a temporary folder that only this user can write: owned by the
// effective user, a real folder and not a link, writable by no group and no
// other user. It is held open, so that what is removed in it is removed
// relative to the folder itself and never through a link. Closing it leaves
// the folder on disk.
class PrivateFolder
{
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder &&other) noexcept;
    PrivateFolder &operator=(PrivateFolder &&other) noexcept;
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    // Takes "<parent>/<name>": made with mode 0700 when free, else the folder
    // there when it is this user's own. A link, a file or a folder another
    // user owns or can write stays as it is, and this user's own
    // "<name>-XXXXXX" of `parent` is taken instead, made when there is none.
    // A `parent` that another user could rename things in is not used: the
    // folder is taken in unsharedTemporaryFolder's folder instead, and
    // `notice` (when given) says so; else it is left empty. `parent` must
    // exist; a failure names the folder and the reason.
    static Status take(const HostPath &parent, std::string_view name, PrivateFolder &taken,
                       std::string *notice = nullptr);

    // Every folder of `parent` that take() may give for `name` and that is
    // this user's own, open, in the order of their names.
    static std::vector<PrivateFolder> ownFolders(const HostPath &parent, std::string_view name);

    bool isOpen() const { return m_fd >= 0; }
    const HostPath &path() const { return m_path; }

    // Removes the entries that are no sub-folders and whose names `matches`
    // accepts; a link is removed itself, never what it leads to.
    void removeFiles(const std::function<bool(std::string_view name)> &matches);

    // Removes the folder with everything in it, while it is still the folder
    // at its name; no link in it is followed. Closes it either way.
    Status remove();

    void close();

private:
    // Opens `path` when it is this user's own private folder.
    static bool openOwn(const std::string &path, PrivateFolder &opened);

    HostPath m_path;
    int m_fd = -1;
};

} // namespace pm
