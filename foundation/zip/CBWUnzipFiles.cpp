#include "foundation/zip/CBWUnzipFiles.h"

#include "foundation/text/CBWDelimitedString.h"
#include "foundation/text/CBWUniqueNameGenerator.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/SaveFile.h"
#include "foundation/zip/ZipReader.h"
#include "platform/FolderBelow.h"
#include "platform/HeldFolder.h"
#include "platform/PathContainment.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>
#include <system_error>

namespace {

// A folder that cannot be made or reached, under the code of a failed write.
pm::Status writeFailure(const pm::Status &s)
{
    return s.ok() ? s : pm::Status::failure(s.message(), pm::ZipWriteFailed);
}

} // namespace

CBWUnzipFiles::CBWUnzipFiles()
{
    Reset();
}

void CBWUnzipFiles::Reset()
{
    m_entries.clear();
    m_archivePath = {};
    m_password.clear();
    m_destination = {};
    m_alwaysOverwrite.clear();
    m_overwriteMode = Overwrite;
    m_sizeLimit = kDefaultSizeLimit;
    m_showProgress = false;
    m_cancelFlag = nullptr;
}

void CBWUnzipFiles::AddEntries(std::string_view text, std::string_view delimiter)
{
    const CBWDelimitedString items(text, delimiter, false, false);
    for (const std::string &item : items.GetItems())
        m_entries.push_back(item);
}

bool CBWUnzipFiles::IsCancelled() const
{
    return m_cancelFlag && m_cancelFlag->load() != 0;
}

bool CBWUnzipFiles::IsAlwaysOverwritten(std::string_view entryName) const
{
    for (const std::string &name : m_alwaysOverwrite) {
        if (pm::equalsNoCase(name, entryName))
            return true;
    }
    return false;
}

pm::Status CBWUnzipFiles::Run()
{
    m_processedFiles.clear();
    if (m_destination.empty())
        return pm::Status::failure("No folder was given to extract the zip archive \""
                                       + m_archivePath.native() + "\" to",
                                   pm::ZipWriteFailed);
    pm::ZipReader reader;
    if (pm::Status s = reader.open(m_archivePath, m_password); !s.ok())
        return s;

    // Every entry is looked at before the first byte is written, so a hostile
    // archive leaves nothing behind.
    std::vector<pm::ZipEntry> chosen;
    std::uint64_t totalBytes = 0;
    const std::uint64_t count = reader.entryCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        pm::ZipEntry entry;
        if (pm::Status s = reader.entry(i, entry); !s.ok())
            return s;
        bool wanted = false;
        for (const std::string &wantedName : m_entries) {
            const std::string_view pattern = pm::zipNamePattern(wantedName);
            wanted = wanted || pm::equalsNoCase(entry.name, pattern)
                || MatchWildcard(entry.name, pattern);
        }
        if (!wanted)
            continue;
        const std::string where
            = "The entry \"" + entry.name + "\" of the zip archive \"" + m_archivePath.native()
              + "\"";
        if (entry.isLink)
            return pm::Status::failure(where + " is a symbolic link, which is never extracted; "
                                               "nothing was extracted",
                                       pm::ZipEntryIsLink);
        // A name written on Windows is converted here, once, so that the check
        // and the write below see the same path.
        if (!pm::isPathInside(pm::HostPath::fromStoredText(entry.name).native(),
                              m_destination.native()))
            return pm::Status::failure(where + " would be written outside the folder \""
                                           + m_destination.native() + "\"; nothing was extracted",
                                       pm::ZipEntryOutsideFolder);
        if (m_sizeLimit != 0 && entry.size > m_sizeLimit)
            return pm::Status::failure(
                where + " is " + std::to_string(entry.size) + " bytes, more than the limit of "
                    + std::to_string(m_sizeLimit) + " bytes; nothing was extracted",
                pm::ZipEntryTooLarge);
        totalBytes += entry.size;
        chosen.push_back(std::move(entry));
    }
    if (chosen.empty())
        return pm::Status::success();
    // The folder is held from here on: every entry is written below it,
    // through it, and never through a link that leads out of it.
    pm::HeldFolder destination;
    if (pm::Status s = pm::HeldFolder::make(m_destination, 0777, destination); !s.ok())
        return pm::Status::failure("Cannot create the folder \"" + m_destination.native()
                                       + "\": " + s.message(),
                                   pm::ZipWriteFailed);

    const pm::Status cancelled(
        pm::ZipCancelled,
        "Extracting the zip archive \"" + m_archivePath.native() + "\" was cancelled");
    std::uint64_t doneBytes = 0;
    for (const pm::ZipEntry &entry : chosen) {
        if (IsCancelled())
            return cancelled;
        if (m_showProgress)
            pm::userInteraction().setProgress(entry.name, static_cast<std::int64_t>(doneBytes),
                                              static_cast<std::int64_t>(totalBytes));
        // Folded as a name below the folder ("a/../b" is "b"): every name
        // leading out was refused above.
        const std::string relative =
            pm::normaliseHostPath(pm::HostPath::fromStoredText(entry.name).native());
        if (entry.isFolder) {
            pm::HeldFolder made;
            if (pm::Status s = pm::holdFolderBelow(destination, relative, made, true); !s.ok())
                return writeFailure(s);
            continue;
        }
        // The entry's folders are made below the destination; a link at its
        // own name is replaced, never written through.
        pm::HeldFolder folder;
        std::string name;
        if (pm::Status s = pm::locateBelow(destination, relative, false, folder, name, true);
            !s.ok())
            return writeFailure(s);
        if (name.empty())
            return pm::Status::failure("Cannot extract \"" + entry.name + "\": \""
                                           + m_destination.native() + "\" is a folder",
                                       pm::ZipWriteFailed);

        struct stat existing {};
        if (folder.stat(name, existing).ok()) {
            if (m_overwriteMode == NeverOverwrite)
                continue;
            if (m_overwriteMode == RenameNew && !IsAlwaysOverwritten(entry.name)) {
                const pm::HostPath unique =
                    MakeUniqueTargetName(pm::HostPath::fromNative(folder.pathOf(name)));
                if (unique.empty())
                    return pm::Status::failure("Cannot extract \"" + entry.name + "\": \""
                                                   + folder.pathOf(name) + "\" is a folder",
                                               pm::ZipWriteFailed);
                name = std::string(unique.fileName());
            }
        }

        // Write failures carry the system's text under one code of ours, so
        // they are never taken for libzip's numbers.
        pm::SaveFile file(folder, name, pm::SaveOptions{.links = pm::LinkRule::ReplaceLinks});
        if (pm::Status s = file.open(); !s.ok())
            return writeFailure(s);
        pm::Status status = reader.readEntry(
            entry, [&](std::string_view piece) { return writeFailure(file.write(piece)); },
            [this] { return IsCancelled(); });
        if (status.ok())
            status = writeFailure(file.commit());
        if (!status.ok()) {
            file.discard();
            return status.code() == pm::ZipCancelled ? cancelled : status;
        }
        const std::size_t slash = relative.rfind('/');
        m_processedFiles.push_back(slash == std::string::npos
                                       ? name
                                       : relative.substr(0, slash + 1) + name);
        doneBytes += entry.size;
    }
    if (m_showProgress)
        pm::userInteraction().setProgress({}, static_cast<std::int64_t>(totalBytes),
                                          static_cast<std::int64_t>(totalBytes));
    return pm::Status::success();
}

bool CBWUnzipFiles::TestArchive(const pm::HostPath &archivePath)
{
    pm::ZipReader reader;
    if (!reader.open(archivePath).ok())
        return false;
    const std::uint64_t count = reader.entryCount();
    auto discard = [](std::string_view) { return pm::Status::success(); };
    for (std::uint64_t i = 0; i < count; ++i) {
        pm::ZipEntry entry;
        if (!reader.entry(i, entry).ok() || !reader.readEntry(entry, discard).ok())
            return false;
    }
    return true;
}
