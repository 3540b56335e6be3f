#include "foundation/zip/CBWUnzipFiles.h"

#include "foundation/text/CBWDelimitedString.h"
#include "foundation/text/CBWUniqueNameGenerator.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/SaveFile.h"
#include "foundation/zip/ZipReader.h"
#include "platform/PathContainment.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

pm::Status createFolder(const pm::HostPath &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder.native(), error);
    if (error)
        return pm::Status::failure("Cannot create the folder \"" + folder.native()
                                       + "\": " + error.message(),
                                   pm::ZipWriteFailed);
    return pm::Status::success();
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
    if (pm::Status s = createFolder(m_destination); !s.ok())
        return s;

    const std::string &destination = m_destination.native();
    const std::string base = pm::normaliseHostPath(destination);
    const std::size_t prefix = base.size() + (base.back() == '/' ? 0 : 1);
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
        pm::HostPath target = pm::HostPath::fromNative(pm::combineHostPath(
            destination, pm::HostPath::fromStoredText(entry.name).native()));
        if (entry.isFolder) {
            if (pm::Status s = createFolder(target); !s.ok())
                return s;
            continue;
        }
        if (pm::Status s = createFolder(target.folder()); !s.ok())
            return s;

        struct stat existing {};
        if (::stat(target.c_str(), &existing) == 0) {
            if (m_overwriteMode == NeverOverwrite)
                continue;
            if (m_overwriteMode == RenameNew && !IsAlwaysOverwritten(entry.name)) {
                pm::HostPath unique = MakeUniqueTargetName(target);
                if (unique.empty())
                    return pm::Status::failure("Cannot extract \"" + entry.name + "\": \""
                                                   + target.native() + "\" is a folder",
                                               pm::ZipWriteFailed);
                target = std::move(unique);
            }
        }

        // Write failures carry the system's text under one code of ours, so
        // they are never taken for libzip's numbers.
        auto writeFailure = [](const pm::Status &s) {
            return s.ok() ? s : pm::Status::failure(s.message(), pm::ZipWriteFailed);
        };
        pm::SaveFile file(target);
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
        const std::string &written = target.native();
        m_processedFiles.push_back(written.size() > prefix ? written.substr(prefix) : written);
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
