#pragma once

#include "platform/HeldFolder.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <sys/stat.h>

namespace pm {

// What a write does with a symbolic link at the name it writes. Every writer
// of the program follows one of these rules.
enum class LinkRule {
    // The very file the author chose to write (the project on Save and Save
    // As, a report, an export or a log the author named): a link the user or
    // root owns is written through to the file it leads to; a link another
    // user owns is refused, and what it leads to stays as it was.
    FollowOwnLinks,
    // A file the program names itself (an autosave copy, the report at its
    // own name): written at its name and only into a folder the user owns; a
    // link found at the name is replaced, never written through.
    AtItsName,
    // A file at a name the program was given below a folder it holds (an
    // entry extracted from an archive): written at its name, in any folder
    // the user may write; a link found at the name is replaced, never
    // written through.
    ReplaceLinks,
};

// Where a write of a path lands under a LinkRule: the folder that holds the
// file, walked from the path's first name and held open (HeldFolder), and
// the file's name in it. Whatever follows reaches the file through that
// folder (openat, renameat), so that a folder renamed or a link put in place
// meanwhile cannot send the bytes elsewhere.
class WriteTarget
{
public:
    WriteTarget() = default;
    ~WriteTarget();
    WriteTarget(WriteTarget &&other) noexcept;
    WriteTarget &operator=(WriteTarget &&other) noexcept;
    WriteTarget(const WriteTarget &) = delete;
    WriteTarget &operator=(const WriteTarget &) = delete;

    // Finds where a write of `path` (native) lands. A link another user owns
    // anywhere on the way or at the name fails with WriteLinkRefused, a
    // folder of another user for a file the program names with
    // WriteFolderRefused, each naming the link or the folder; anything else
    // with the system's error number and its text.
    [[nodiscard]] Status locate(const HostPath &path, LinkRule rule);
    // As locate, for the file `name` of a folder held already.
    [[nodiscard]] Status locateIn(const HeldFolder &folder, std::string_view name,
                                  LinkRule rule);

    // The folder, open for the *at calls only (O_PATH); -1 before a
    // successful locate.
    int folder() const { return m_folder.fd(); }
    const HeldFolder &heldFolder() const { return m_folder; }
    const std::string &folderPath() const { return m_folderPath; }
    const std::string &name() const { return m_name; }
    // The file the write makes or replaces.
    std::string path() const;
    // The link the path named, when the write goes through it or replaces
    // it; "" when the path named no link.
    const std::string &link() const { return m_link; }
    // What that link said when it was looked at ("" when the path named no
    // link): read from the very link whose owner was checked.
    const std::string &linkText() const { return m_linkText; }
    // Whether something stands at the name (a link is not followed), and what.
    bool exists() const { return m_exists; }
    const struct stat &existing() const { return m_existing; }
    bool isLink() const { return m_exists && S_ISLNK(m_existing.st_mode); }

    void close();

private:
    // Looks at the name in the folder held; `next` receives the path to
    // look at next when an own link at the name is followed.
    Status atName(LinkRule rule, std::string &next, bool &done);

    HeldFolder m_folder;
    std::string m_folderPath;
    std::string m_name;
    std::string m_link;
    std::string m_linkText;
    bool m_exists = false;
    struct stat m_existing {};
};

// Whether the program may put files it names itself into `folder`: the
// user's own folder, not reached through a link another user owns. The
// failures are those of WriteTarget::locate under LinkRule::AtItsName. A
// caller that goes on to use the folder holds it (holdOwnFolder) instead.
[[nodiscard]] Status checkOwnFolder(const HostPath &folder);

// Opens a file to append to as `rule` says, made when it is not there (the
// user's alone at first, then `newFileMode` less the umask). Only a regular
// file of the user's own with no other name (hard link) is opened, and the
// open never waits (a named pipe without a reader would hold it for ever):
// `fd` is then blocking, close-on-exec and in append mode. A failure leaves
// `fd` at -1; its message is the reason alone (the system's text, "not a
// regular file", "it belongs to another user", "it is a file with 2 names
// (hard links)", or the link or folder refused as WriteTarget::locate tells
// it).
[[nodiscard]] Status openForAppending(const HostPath &path, LinkRule rule, unsigned newFileMode,
                                      int &fd);

} // namespace pm
