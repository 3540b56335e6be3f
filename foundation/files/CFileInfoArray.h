#pragma once

#include "platform/HeldFolder.h"
#include "platform/Paths.h"

#include "foundation/files/CFileInfo.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Files found by scanning folders: each folder's entries are taken in name
// order (byte order), its sub-folders before its own files, and every record is
// placed where the sort code asks.
class CFileInfoArray
{
public:
    // Where AddFileInfo places a new record; any other code appends.
    enum SortCode {
        SortNone = 0,
        SortBySizeAscending = 2,
        SortBySizeDescending = 3,
        SortByPathAscending = 4,
        SortByPathDescending = 5,
    };
    // Longest text shown in the progress sinks.
    static constexpr int kDisplayLength = 47;

    using TextSink = std::function<void(const std::string &)>;

    CFileInfoArray() = default;
    virtual ~CFileInfoArray() = default;

    // Adds the files of `folder` that fit `pattern` (MatchWildcard), and with
    // `recurse` those of every sub-folder (each one entered whatever its name,
    // and through every link of the user's or root's that leads to it); with
    // `includeFolders` each sub-folder's own record comes before its
    // contents. Only a loop is cut: a link back into a folder being scanned,
    // which would never end.
    // The folder given is walked from its first name and held; everything
    // below is reached through the folder that holds it, a link followed as
    // the walk follows one. The folder given, reached through a link another
    // user owns, is a folder that cannot be read, the reason naming the link,
    // where it leads and its owner; a link among the entries that another
    // user owns, or whose way passes one, is neither entered nor listed (what
    // it leads to is not the author's to give) and is kept in GetRefusedLinks.
    // Files are regular files (links followed): a named pipe, a device or a
    // socket in the folder is no file to read and is left out.
    // A folder that cannot be opened or read adds nothing and is kept, with
    // the reason, in GetUnreadFolders: one that cannot be listed, and one
    // that can be listed but not entered; a `folder` that is not there at all
    // is no such folder, only an empty scan. A link that cannot be followed
    // is kept where it could have been taken (its name fits the pattern, or
    // sub-folders are entered), and the scan goes on: one that leads nowhere
    // (to nothing, or round a loop of links) in GetSkippedLinks, one that
    // leads where this user may not look in GetUnreadFolders, as a link.
    // Stops after the entry at which `abort` is non-zero (or, when asked, the
    // user cancels or the stop query answers true). Returns the number of
    // records added.
    int AddDir(const pm::HostPath &folder, std::string_view pattern, bool recurse, int sortCode,
               bool includeFolders, const std::atomic<int> *abort = nullptr,
               std::atomic<long> *counter = nullptr);
    // Adds the record of one file, an empty one when it is missing; returns its index.
    int AddFile(const pm::HostPath &path, int sortCode);
    // Inserts a copy where the sort code asks, before equal records; returns its index.
    virtual int AddFileInfo(const CFileInfo &info, int sortCode);
    // Lets the windows stay responsive, unless pumping is off.
    void PumpMessages();

    // Texts of the folder being scanned and of the file being added, shortened for display.
    void SetFolderWindow(TextSink sink) { m_folderWindow = std::move(sink); }
    void SetFileWindow(TextSink sink) { m_fileWindow = std::move(sink); }
    // Off for scans away from the user's thread: no pumping and no cancel polling.
    void SetNoPump(bool noPump) { m_noPump = noPump; }
    // Lets the user's cancel request stop a scan as the abort flag does.
    void SetAbortOnCancel(bool abortOnCancel) { m_abortOnCancel = abortOnCancel; }
    // Asked after every entry, as the abort flag is read: true stops the scan
    // (a build that is stopped).
    void SetStopQuery(std::function<bool()> stopped) { m_stopQuery = std::move(stopped); }
    // With `stayInside`, AddDir takes nothing that a link leads to outside
    // the folder it was given: such a link is neither entered nor listed,
    // and is kept in GetLinksLeadingOut instead (a copy takes only what lies
    // in its folder), as is one whose name fits that leads out to a device
    // or a named pipe.
    void SetStayInside(bool stayInside) { m_stayInside = stayInside; }
    // AddDir takes nothing that lies in `folder` once links are followed (a
    // build's own output folder, whose setups never go into the next one):
    // neither the files in it or below it nor, where folders are taken, its
    // folders. Each folder's place is worked out once, from the folder above
    // it, so the scan takes time in step with what it finds, however deep.
    // An empty path, or one that cannot be resolved, leaves nothing out.
    void SetLeftOutFolder(pm::HostPath folder) { m_leftOutFolder = std::move(folder); }
    // How many files and folders the last AddDir left out so.
    int GetLeftOutCount() const { return m_leftOutCount; }
    // With `tell`, AddDir takes what a link leads to outside the folder it
    // was given, as any entry, and keeps the link in GetLinksFollowedOut:
    // the first link on the way out, where it is taken (a folder entered, a
    // file the pattern fits). Each folder's place is worked out from the one
    // above it, so this costs no more than the scan, however deep.
    void SetTellLinksFollowedOut(bool tell) { m_tellLinksOut = tell; }
    // True when the last AddDir stopped early.
    bool WasAborted() const { return m_aborted; }

    // A folder a scan could not open or read, and why.
    struct UnreadFolder
    {
        // Without its trailing separator.
        std::string path;
        // The system's text ("Permission denied", "File name too long").
        std::string reason;
        // A link in a folder that could be read, which this user may not
        // follow to where it leads.
        bool link = false;
    };
    // The folders the last AddDir could not open or read, in scan order;
    // their files are missing from the records.
    const std::vector<UnreadFolder> &GetUnreadFolders() const { return m_unreadFolders; }
    // One line for each: "Could not read folder: <path> (<reason>)", or for a
    // link "Could not follow link: <path> (<reason>)".
    static std::string UnreadFolderText(const UnreadFolder &folder);
    // A link a scan passed over because it leads nowhere, and why.
    struct SkippedLink
    {
        std::string path;
        // The system's text ("No such file or directory", "Too many levels
        // of symbolic links").
        std::string reason;
    };
    // The links the last AddDir passed over, in scan order.
    const std::vector<SkippedLink> &GetSkippedLinks() const { return m_skippedLinks; }
    // One line for each: "Skipped a link that leads nowhere: <path> (<reason>)".
    static std::string SkippedLinkText(const SkippedLink &link);
    // The links of other users the last AddDir passed over, each with the
    // refusal (the link refused, where it leads and its owner), in scan order.
    const std::vector<SkippedLink> &GetRefusedLinks() const { return m_refusedLinks; }
    // One line for each: "Skipped a link: <path> (<refusal>)".
    static std::string RefusedLinkText(const SkippedLink &link);
    // Shows the user the folders the last AddDir could not read and the
    // links it passed over, one line each, as one warning, when there were
    // any: for the scans whose caller has no report of its own.
    // The links that lead out of a folder the scan stays inside, and the
    // links of other users it refused, are told too.
    void TellUnreadFolders() const;

    // A link a scan that stays inside its folder passed over because it
    // leads out of it, and the text it holds.
    struct LinkLeadingOut
    {
        std::string path;
        std::string leadsTo;
    };
    // The links the last AddDir passed over so, in scan order.
    const std::vector<LinkLeadingOut> &GetLinksLeadingOut() const { return m_linksLeadingOut; }
    // One line for each: "Skipped a link that leads out of the folder: <path>
    // (to <where it leads>)".
    static std::string LinkLeadingOutText(const LinkLeadingOut &link);
    // The links the last AddDir followed out of its folder, in scan order,
    // each with where it leads, every link followed.
    const std::vector<LinkLeadingOut> &GetLinksFollowedOut() const { return m_linksFollowedOut; }
    // The same as TellUnreadFolders for what several scans gathered.
    static void Tell(const std::vector<UnreadFolder> &folders,
                     const std::vector<SkippedLink> &links,
                     const std::vector<LinkLeadingOut> &leadingOut = {},
                     const std::vector<SkippedLink> &refused = {});

    // What several scans of one search left out, each once (every mask of a
    // search meets the same folders and links): told together as one
    // warning.
    struct Notes
    {
        std::vector<UnreadFolder> unread;
        std::vector<SkippedLink> skipped;
        std::vector<LinkLeadingOut> leadingOut;
        std::vector<SkippedLink> refused;

        void add(const CFileInfoArray &scan);
        void tell() const { Tell(unread, skipped, leadingOut, refused); }
    };

    int GetSize() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    const CFileInfo &GetAt(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    CFileInfo &operator[](int index) { return m_records[static_cast<std::size_t>(index)]; }
    const CFileInfo &operator[](int index) const { return GetAt(index); }
    void RemoveAt(int index);
    void RemoveAll() { m_records.clear(); }
    std::vector<CFileInfo>::const_iterator begin() const { return m_records.begin(); }
    std::vector<CFileInfo>::const_iterator end() const { return m_records.end(); }

private:
    struct FolderId
    {
        dev_t device;
        ino_t inode;
    };
    struct ScanState
    {
        std::string pattern;
        bool recurse;
        int sortCode;
        bool includeFolders;
        std::atomic<long> *counter;
        std::vector<FolderId> openFolders;
        // The folder AddDir was given, without its trailing separator.
        std::string top;
        // `top` with its links followed, as the walk found it.
        std::string resolvedTop;
        // The folders on the way down held open.
        int heldFolders = 0;
        // The folder left out, its links followed; empty when none is.
        std::string leftOut;
        // The folder scanned, its links followed, when the links that lead
        // out of it are told; empty otherwise.
        std::string topPlace;
    };
    // Scans `folder` (its path, with its trailing separator), which `held`
    // holds; the folder is let go once the scan holds as many as it may.
    // `top`: the folder the caller named, which may simply not be there.
    // `resolved`: the folder with its links followed.
    int scanFolder(pm::HeldFolder &held, const std::string &folder, const std::string &resolved,
                   ScanState &state, bool top);
    // Scans the sub-folder `name` of the folder `parent` holds (null: it is
    // let go, the sub-folder is walked to by `place`, its path with its links
    // resolved), taken only when it is the folder `seen` its listing saw.
    int enterFolder(const pm::HeldFolder *parent, const std::string &name,
                    const struct stat &seen, const std::string &folder, const std::string &place,
                    ScanState &state);
    // Whether `path` (resolved) lies in the folder left out, or is it.
    static bool liesIn(const std::string &resolved, const std::string &folder);
    // Records one file or folder found by the scan and counts it.
    void addFound(const struct stat &info, const std::string &name, const std::string &folder,
                  const ScanState &state);
    bool shouldStop();

    std::vector<CFileInfo> m_records;
    TextSink m_folderWindow;
    TextSink m_fileWindow;
    bool m_noPump = false;
    bool m_abortOnCancel = false;
    bool m_aborted = false;
    std::vector<UnreadFolder> m_unreadFolders;
    std::vector<SkippedLink> m_skippedLinks;
    std::vector<SkippedLink> m_refusedLinks;
    std::vector<LinkLeadingOut> m_linksLeadingOut;
    std::vector<LinkLeadingOut> m_linksFollowedOut;
    bool m_stayInside = false;
    bool m_tellLinksOut = false;
    pm::HostPath m_leftOutFolder;
    int m_leftOutCount = 0;
    const std::atomic<int> *m_abort = nullptr;
    std::function<bool()> m_stopQuery;
};
