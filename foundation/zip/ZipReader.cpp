/*
 * Wraps a libzip archive handle: opens it, lists and finds entries, and streams an entry's data in
 * pieces. Both ways of opening drop the former archive, record the name used in messages and meet
 * in finishOpen, which keeps the handle and sets the password. An entry filled in by entry or
 * findEntry is then passed to readEntry, which takes its index to locate the data and its declared
 * size as the bound.
 */
#include "foundation/zip/ZipReader.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HostFile.h"

#include <zip.h>

#include <cerrno>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

// The class keeps the handle as a void pointer, so its header does not need zip.h.
zip_t *archiveOf(void *handle)
{
    return static_cast<zip_t *>(handle);
}

// The one place a libzip error becomes ours: libzip's number is the code and
// stays in the text, with the system's error where libzip names one.
Status zipFailure(std::string_view doing, std::string_view archive, zip_error_t *error)
{
    const int code = zip_error_code_zip(error);
    std::string message = std::string(doing) + " \"" + std::string(archive)
                          + "\": " + zip_error_strerror(error) + " (libzip error "
                          + std::to_string(code) + ")";
    // A code of 0 becomes ZIP_ER_INTERNAL, so a failure does not carry the number libzip uses for
    // no error.
    return Status::failure(std::move(message), code ? code : ZIP_ER_INTERNAL);
}

Status zipFailure(std::string_view doing, std::string_view archive, int code)
{
    // A bare number is dressed as a zip_error_t to get libzip's text for it. The text is copied
    // into the Status before zip_error_fini releases what the error holds.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Status status = zipFailure(doing, archive, &error);
    zip_error_fini(&error);
    return status;
}

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

std::string_view zipNamePattern(std::string_view names)
{
    // All quotes at either end go, not just one pair, and a text made of quotes alone becomes
    // empty. The result is a view into the caller's text and lives no longer than that.
    while (!names.empty() && names.front() == '"')
        names.remove_prefix(1);
    while (!names.empty() && names.back() == '"')
        names.remove_suffix(1);
    return names;
}

ZipReader::~ZipReader()
{
    close();
}

void ZipReader::close()
{
    // zip_discard closes without writing anything back. Clearing the handle afterwards makes a
    // second close, such as the destructor's, do nothing.
    if (m_archive)
        zip_discard(archiveOf(m_archive));
    m_archive = nullptr;
}

Status ZipReader::finishOpen(void *archive, std::string_view password)
{
    m_archive = archive;
    if (!password.empty()) {
        // libzip wants a null-terminated string, which a view does not promise. Setting the
        // password does not test it; a wrong one shows when an encrypted entry is read.
        const std::string secret(password);
        if (zip_set_default_password(archiveOf(m_archive), secret.c_str()) != 0) {
            // The error belongs to the archive, so the Status is built before close discards it.
            Status failure = zipFailure("Cannot open the zip archive", m_name,
                                        zip_get_error(archiveOf(m_archive)));
            close();
            return failure;
        }
    }
    return Status::success();
}

Status ZipReader::open(const HostPath &path, std::string_view password)
{
    close();
    m_name = path.native();
    // A pipe or a device in the archive's place would keep the reader waiting
    // or reading for ever, and a folder is no archive: only a regular file,
    // the one the platform opened, is handed to the zip library.
    int fd = -1;
    if (const Status regular = openRegularFile(path, fd); !regular.ok()) {
        // A missing file becomes ZIP_ER_NOENT and other refusals ZIP_ER_OPEN, so callers get
        // libzip's numbers here and not errno values.
        const Status failure = zipFailure("Cannot open the zip archive", m_name,
                                          regular.code() == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN);
        return Status::failure(failure.message() + refusedLinkNote(regular), failure.code());
    }
    int code = 0;
    // On success libzip takes over the descriptor; on failure it is still ours and has to be
    // closed below.
    zip_t *archive = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (!archive) {
        ::close(fd);
        return zipFailure("Cannot open the zip archive", m_name, code);
    }
    return finishOpen(archive, password);
}

Status ZipReader::openMemory(std::string_view bytes, std::string_view password)
{
    close();
    m_name = "(in memory)";
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes; it reads them in place and they stay the caller's.
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // An opened archive owns its source, while a failed open leaves the source to be freed
        // here.
        if (source)
            zip_source_free(source);
        Status failure = zipFailure("Cannot open the zip archive", m_name, &error);
        zip_error_fini(&error);
        return failure;
    }
    zip_error_fini(&error);
    return finishOpen(archive, password);
}

std::uint64_t ZipReader::entryCount() const
{
    if (!m_archive)
        return 0;
    const zip_int64_t count = zip_get_num_entries(archiveOf(m_archive), 0);
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

Status ZipReader::entry(std::uint64_t index, ZipEntry &out) const
{
    if (!m_archive)
        return zipFailure("Cannot read the zip archive", m_name, ZIP_ER_INVAL);
    zip_t *archive = archiveOf(m_archive);
    zip_stat_t info;
    zip_stat_init(&info);
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    // Both lookups come before the first write to out, so a failure leaves it as it was.
    if (!name || zip_stat_index(archive, index, 0, &info) != 0)
        return zipFailure("Cannot read the zip archive", m_name, zip_get_error(archive));
    out.index = index;
    out.name = name;
    // A size libzip cannot give counts as 0; readEntry then reports any data it finds as damaged.
    out.size = (info.valid & ZIP_STAT_SIZE) ? info.size : 0;
    out.isFolder = !out.name.empty() && (out.name.back() == '/' || out.name.back() == '\\');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits of the attributes hold the file mode: 0xA1FF0000
    // shifted gives 0xA1FF, and masked with S_IFMT 0xA000, which is S_IFLNK.
    out.isLink = zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
                 && system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
    return Status::success();
}

Status ZipReader::findEntry(std::string_view namePattern, ZipEntry &out) const
{
    const std::string_view pattern = zipNamePattern(namePattern);
    const std::uint64_t count = entryCount();
    bool matched = false;
    ZipEntry candidate;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!entry(i, candidate).ok())
            continue;
        if (equalsNoCase(candidate.name, pattern)) {
            out = std::move(candidate);
            return Status::success();
        }
        // A wildcard hit is only remembered, since a later equal name wins: for the pattern a* and
        // the entries ab and a*, in that order, the second is returned. The hit is copied because
        // candidate is filled anew in the next round.
        if (!matched && MatchWildcard(candidate.name, pattern)) {
            out = candidate;
            matched = true;
        }
    }
    if (matched)
        return Status::success();
    return Status::failure("The zip archive \"" + m_name + "\" holds no entry \""
                               + std::string(pattern) + "\"",
                           ZipNoSuchEntry);
}

Status ZipReader::readEntry(const ZipEntry &entry,
                            const std::function<Status(std::string_view)> &sink,
                            const std::function<bool()> &cancelled)
{
    if (!m_archive)
        return zipFailure("Cannot read the zip archive", m_name, ZIP_ER_INVAL);
    zip_t *archive = archiveOf(m_archive);
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        return zipFailure("Cannot read \"" + entry.name + "\" from the zip archive", m_name,
                          zip_get_error(archive));
    std::string piece(kPieceSize, '\0');
    std::uint64_t total = 0;
    for (;;) {
        // Asked before each read, the first included. Pieces already passed to the sink are not
        // taken back.
        if (cancelled && cancelled())
            return Status::failure("Reading the zip archive \"" + m_name + "\" was cancelled",
                                   ZipCancelled);
        const zip_int64_t got = zip_fread(file.get(), piece.data(), piece.size());
        if (got < 0)
            return zipFailure("Cannot read \"" + entry.name + "\" from the zip archive", m_name,
                              zip_file_get_error(file.get()));
        // Reading goes on to this 0 even once the declared size is reached, so that surplus data
        // is noticed.
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        // Never more than the declared size: a lying header must not turn a
        // small entry into an unbounded one.
        if (total > entry.size)
            break;
        if (Status s = sink(std::string_view(piece.data(), static_cast<std::size_t>(got)));
            !s.ok())
            return s;
    }
    // Catches data that ended early as well as the break above. With 10 bytes declared and a first
    // read of 65536, the loop ends before the sink has received anything.
    if (total != entry.size)
        return Status::failure("The entry \"" + entry.name + "\" of the zip archive \"" + m_name
                                   + "\" is damaged: its data does not have the size it declares ("
                                   + std::to_string(entry.size) + " bytes)",
                               ZipEntryDamaged);
    return Status::success();
}

Status ZipReader::readEntry(const ZipEntry &entry, std::uint64_t limit, std::string &bytes)
{
    if (entry.size > limit)
        return Status::failure("The entry \"" + entry.name + "\" of the zip archive \"" + m_name
                                   + "\" is " + std::to_string(entry.size)
                                   + " bytes, more than the limit of " + std::to_string(limit)
                                   + " bytes",
                               ZipEntryTooLarge);
    // Collected apart from bytes, so a failure midway leaves the caller's string unchanged.
    std::string data;
    try {
        data.reserve(static_cast<std::size_t>(entry.size));
    } catch (const std::bad_alloc &) {
        return zipFailure("Cannot read \"" + entry.name + "\" from the zip archive", m_name,
                          ZIP_ER_MEMORY);
    }
    Status status = readEntry(entry, [&data](std::string_view piece) {
        data.append(piece);
        return Status::success();
    });
    if (status.ok())
        bytes = std::move(data);
    return status;
}

} // namespace pm
