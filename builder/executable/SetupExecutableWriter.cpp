// The setup executable: the header part in the temporary archive, then the
// output files with the data part and its segments. The layout is a wire
// format read by the launcher and the runtime engine
// (docs/formats/setup-executable.md).

#include "builder/executable/SetupExecutableWriter.h"
#include "builder/BuildCodes.h"
#include "builder/SetupNames.h"

#include "builder/compression/ArchiveCompressor.h"
#include "builder/compression/BuildTimeline.h"
#include "builder/compression/SourceChange.h"
#include "foundation/files/FileSystemInfo.h"

#include "builder/executable/CManifestInjection.h"
#include "builder/executable/CodeSigning.h"
#include "builder/executable/ResourceEditing.h"
#include "builder/executable/ResourceStamping.h"
#include "builder/executable/UpxCompression.h"
#include "builder/BuildReporter.h"
#include "builder/executable/CSetupBuilderReceiver.h"
#include "foundation/text/TextCodec.h"
#include "platform/FileLocks.h"
#include "platform/HeldFiles.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "platform/RuntimePath.h"
#include "platform/pe/PeWriter.h"
#include "project/build/CBuildConfig.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace codes = pm::build_codes;

namespace {

constexpr int NoBufferCode = codes::kInvalidInternalPointer;
constexpr int OpenOutputCode = codes::kArchiveOpenFailed;
constexpr int RuntimeCode = codes::kSetupRuntimeFailed;
constexpr int HeaderFieldCode = codes::kHeaderFieldFailed;
constexpr int FileCountCode = codes::kFileCountTokenFailed;
constexpr int ConfigRecordCode = codes::kConfigRecordFailed;
constexpr int ImageRecordCode = codes::kImageRecordFailed;
constexpr int PrimerRecordCode = codes::kPrimerRecordFailed;
constexpr int CopyOutputCode = codes::kAddFileToArchiveFailed;
constexpr int IconSkinRecordCode = codes::kIconSkinRecordFailed;
constexpr int NoOutputCode = codes::kNoOutputFile;
constexpr int OpenSourceCode = codes::kCompressedFileOpenFailed;
constexpr int SeekSourceCode = codes::kCompressedFileSeekFailed;
constexpr int ReadSourceCode = codes::kCompressedFileReadFailed;
constexpr int WriteOutputCode = codes::kArchiveWriteFailed;
constexpr int OutputTakenCode = codes::kSetupWrittenByAnotherBuild;
constexpr int ManifestWarningCode = codes::kManifestWriteFailed;

constexpr std::size_t ArchiveChunkBytes = 32768;
// A whole file's copy asks for the stop once in this many chunks (1 MB).
constexpr unsigned StopCheckChunks = 32;
constexpr std::size_t DataChunkBytes = 65536;
constexpr std::size_t HeaderRecordBytes = 280;
constexpr std::size_t HeaderNameBytes = 264;
constexpr std::size_t LongestHeaderName = 255;
// The most a file name of this machine holds, and what a part's name adds to
// its stem: "." + the tag's ten letters and digits + ".claim" (".part" is
// shorter).
constexpr std::size_t LongestFileName = 255;
constexpr std::size_t PartNameEnding = 1 + 10 + 6;
// What a finished setup and its segments are made with, less the umask,
// where they replace no file of the author's.
constexpr unsigned OutputFileMode = 0666;
constexpr std::array<unsigned char, 16> DataMarker = {0xE0, 0xE0, 0xE1, 0xE1, 0xE2, 0xE2,
                                                      0xE3, 0xE3, 0xE4, 0xE4, 0xE5, 0xE5,
                                                      0xE6, 0xE6, 0xE7, 0xE7};
// The header files' own settings, whatever the configuration's are: 16 MB
// dictionary, word size 32, 2 threads.
constexpr int HeaderDictionaryCode = 24;
constexpr int HeaderWordSize = 32;
constexpr int HeaderThreads = 2;

// The size of a regular file named exactly as given.
bool exactFileSize(const std::string &path, std::uint64_t &size)
{
    struct stat info{};
    if (!pm::lookAtFile(pm::HostPath::fromNative(path), info).ok() || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// The bytes of an executable that signing keeps: all of them, less a
// certificate table it carries (signing again replaces that one). 1 when it
// cannot be read: a signed file is never empty.
std::uint64_t unsignedSize(const std::string &path)
{
    std::string bytes;
    if (!pm::readWholeFile(pm::HostPath::fromNative(path), bytes, pm::kExecutableFileLimit).ok())
        return 1;
    (void)pm::dropCertificateTable(bytes);
    return std::max<std::uint64_t>(bytes.size(), 1);
}

// Copies the whole file open on `in` (from its start) to the end of the file
// open on `out`; false with errno set.
bool copyOpenFile(int in, int out)
{
    std::vector<unsigned char> buffer(ArchiveChunkBytes);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(in, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!pm::writeAll(out, buffer.data(), static_cast<std::size_t>(got)))
            return false;
        at += got;
    }
}

void putLe(unsigned char *out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Takes the exclusive lock that shows a build holding a file; waits only for
// another build's look at it, which is brief: the file is this user's alone
// (0600) from its first moment, so no other user can open it to hold its
// lock. A file system without locks counts as held: the build still writes
// only its own parts, the others merely cannot see it running.
bool lockHeld(int fd)
{
    if (::flock(fd, LOCK_EX) == 0)
        return true;
    return errno == ENOLCK || errno == EOPNOTSUPP;
}

// The tag of a part's name: ten letters and digits.
bool isPartTag(std::string_view tag)
{
    return tag.size() == 10 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The tag of "<fileName>.<tag>.part" (the setup's part; `setup` true) or of
// "<base>.<n>.<tag>.part" (a segment's); "" for any other name.
std::string partTagOf(std::string_view name, const std::string &fileName, const std::string &base,
                      bool &setup)
{
    constexpr std::string_view suffix = ".part";
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return {};
    const std::string_view stem = name.substr(0, name.size() - suffix.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || !isPartTag(stem.substr(dot + 1)))
        return {};
    // The stem is the file's name, cut short as PartStem cuts a long one.
    const std::string target(stem.substr(0, dot));
    setup = target == pm::SetupExecutableWriter::PartStem(fileName);
    if (!setup) {
        const std::size_t number = target.rfind('.');
        if (number == std::string::npos)
            return {};
        const std::string segment = base + target.substr(number);
        if (!pm::SetupExecutableWriter::IsSegmentName(segment, base) ||
            pm::SetupExecutableWriter::PartStem(segment) != target)
            return {};
    }
    return std::string(stem.substr(dot + 1));
}

// Whether another build holds the part open on `fd` (or, when this user
// cannot open it, `info`: another user's part is theirs alone until it is
// complete, and the system's list of locks tells). A part whose lock cannot
// be told counts as held: it is left to its build.
bool partHeld(int fd, const struct stat &info)
{
    if (fd >= 0)
        return ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    bool known = false;
    const bool locked = pm::isLockedByAnyProcess(info, known);
    return locked || !known;
}

// Flushes an output file to the disk and closes it; false with errno set when
// either failed (the file is closed all the same).
bool closeDurably(int fd)
{
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    errno = error;
    return error == 0;
}

std::string joinFolder(const std::string &folder, const std::string &name)
{
    std::string path = folder;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path + "/" + name;
}

} // namespace

namespace pm {

SetupExecutableWriter::SetupExecutableWriter(const SetupArchiveInputs &inputs,
                                             ArchiveCompressor &compressor)
    : m_Inputs(inputs), m_Compressor(compressor), m_PartTag(randomNameSuffix())
{
}

SetupExecutableWriter::~SetupExecutableWriter()
{
    ReleaseOutput();
}

bool SetupExecutableWriter::PumpAndPoll(int &result)
{
    return pumpAndPoll(*m_Inputs.reporter, result);
}

void SetupExecutableWriter::DeleteHeaderTempFiles()
{
    if (m_Inputs.imageList)
        for (const std::string &image : *m_Inputs.imageList)
            removeTempFile(m_Inputs, image);
    removeTempFile(m_Inputs, m_Inputs.configFilePath);
}

int SetupExecutableWriter::HeaderStep(int code, const std::string &text)
{
    m_Inputs.reporter->Error(text, code);
    return code;
}

int SetupExecutableWriter::HeaderFailure(int code, const std::string &text)
{
    return HeaderStep(code, m_LastFailure.empty() ? text : text + " (" + m_LastFailure + ")");
}

int SetupExecutableWriter::CreateArchive()
{
    if (m_Inputs.archivePath.empty())
        return 1;
    const std::string &path = m_Inputs.archivePath;
    removeTempFile(m_Inputs, path);
    // A new file of this user's alone, never one found at the name.
    int fd = -1;
    if (!createTempFile(m_Inputs, path, FileWriting::Write, fd).ok())
        return 1;
    ::close(fd);
    m_HasSetupSizeOffset = false;
    m_SetupSizeOffset = 0;
    return 0;
}

int SetupExecutableWriter::AppendFileToArchive(const std::string &path)
{
    m_LastFailure.clear();
    int in = -1;
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(path), in);
        !opened.ok()) {
        m_LastFailure = opened.message();
        return 1;
    }
    int out = -1;
    if (const Status opened = openTempFile(m_Inputs, m_Inputs.archivePath,
                                           FileWriting::Append, out);
        !opened.ok()) {
        ArchiveFailed(opened.code());
        ::close(in);
        return 1;
    }
    std::vector<unsigned char> buffer(ArchiveChunkBytes);
    int result = 0;
    for (;;) {
        const long long got = pm::readUpTo(in, buffer.data(), buffer.size());
        if (got < 0) {
            m_LastFailure = pm::errorText(errno);
            result = 1;
            break;
        }
        if (got > 0 && !pm::writeAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            ArchiveFailed(errno);
            result = 1;
            break;
        }
        if (got < static_cast<long long>(buffer.size()))
            break;
    }
    ::close(in);
    if (::close(out) != 0 && result == 0) {
        ArchiveFailed(errno);
        result = 1;
    }
    return result;
}

int SetupExecutableWriter::AppendBytesToArchive(const void *bytes, std::size_t count,
                                                std::uint64_t *offset)
{
    m_LastFailure.clear();
    if (offset != nullptr)
        *offset = 0;
    int out = -1;
    if (const Status opened = openTempFile(m_Inputs, m_Inputs.archivePath, FileWriting::Write, out);
        !opened.ok()) {
        ArchiveFailed(opened.code());
        return 1;
    }
    const off_t end = ::lseek(out, 0, SEEK_END);
    bool ok = end >= 0;
    if (ok && offset != nullptr)
        *offset = static_cast<std::uint64_t>(end);
    ok = ok && pm::writeAll(out, bytes, count);
    if (!ok)
        ArchiveFailed(errno);
    if (::close(out) != 0 && ok) {
        ArchiveFailed(errno);
        ok = false;
    }
    return ok ? 0 : 1;
}

void SetupExecutableWriter::ArchiveFailed(int error)
{
    m_LastFailure = "could not write " + m_Inputs.archivePath + ": " + pm::errorText(error);
}

int SetupExecutableWriter::CopyFileInto(const std::string &path, int fd, const std::string &fdPath)
{
    m_LastFailure.clear();
    if (fd < 0)
        return 1;
    int in = -1;
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(path), in);
        !opened.ok()) {
        m_LastFailure = "could not open " + path + ": " + opened.message();
        return 1;
    }
    std::vector<unsigned char> buffer(ArchiveChunkBytes);
    int result = 0;
    for (unsigned chunk = 1;; ++chunk) {
        // A large file is copied to its end only while the build goes on.
        if (chunk % StopCheckChunks == 0 && m_Inputs.reporter != nullptr && !PumpAndPoll(result))
            break;
        const long long got = pm::readUpTo(in, buffer.data(), buffer.size());
        if (got < 0) {
            m_LastFailure = "could not read " + path + ": " + pm::errorText(errno);
            result = 1;
            break;
        }
        if (got > 0 && !pm::writeAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
            // The file being written is named, never a fixed word.
            m_Inputs.reporter->Error("Could not write to archive file: " + fdPath + " (" +
                                 pm::errorText(errno) + ")",
                             WriteOutputCode);
            result = 1;
            break;
        }
        if (got < static_cast<long long>(buffer.size()))
            break;
    }
    ::close(in);
    return result;
}

int SetupExecutableWriter::AddHeaderFile(const std::string &source, const std::string &name,
                                         int archiveFd, int type)
{
    m_LastFailure.clear();
    if (archiveFd < 0)
        return 1;
    // The runtime reads the name as Windows-1252 in a 264-byte field: a name
    // it could not hold whole is refused, never cut or replaced.
    std::size_t unmappable = 0;
    const std::string stored = pm::utf8ToWindows1252(name, &unmappable);
    if (unmappable != 0) {
        m_LastFailure = "its name \"" + name +
                        "\" cannot be held in the setup's character set (Windows-1252): " +
                        pm::windows1252UnmappableText(name);
        return 1;
    }
    if (stored.empty()) {
        m_LastFailure = "it has no name";
        return 1;
    }
    if (stored.size() > LongestHeaderName) {
        m_LastFailure = "its name is " + std::to_string(stored.size()) +
                        " bytes long, more than the " + std::to_string(LongestHeaderName) +
                        " the setup holds";
        return 1;
    }

    const std::string compressed = m_Inputs.tempFolder + "/tempfile.tmp";
    removeTempFile(m_Inputs, compressed);
    const CCompressionType settings(type, HeaderDictionaryCode, HeaderWordSize, HeaderThreads);
    if (const int code = m_Compressor.CompressFile(source, compressed, settings);
        code != LzmaNoError) {
        removeTempFile(m_Inputs, compressed);
        if (code != LzmaCancelled) {
            // The file that could not be read or written, and why (a full
            // disk under the temporary folder).
            m_LastFailure = m_Compressor.GetLastFailure();
            return 1;
        }
        int result = 0;
        (void)PumpAndPoll(result);
        return result != 0 ? result : codes::kBuildCancelled;
    }
    std::array<unsigned char, HeaderRecordBytes> record{};
    std::memcpy(record.data(), stored.data(), stored.size());
    putLe(record.data() + HeaderNameBytes, m_Compressor.GetLastCompressedSize(), 8);
    putLe(record.data() + HeaderNameBytes + 8, m_Compressor.GetLastCRC(), 4);
    int result = 0;
    if (!pm::writeAll(archiveFd, record.data(), record.size())) {
        m_Inputs.reporter->Error("Could not write to Header info file. (" + m_Inputs.archivePath +
                                     ": " + pm::errorText(errno) + ")",
                                 WriteOutputCode);
        result = 1;
    } else {
        result = CopyFileInto(compressed, archiveFd, m_Inputs.archivePath);
    }
    removeTempFile(m_Inputs, compressed);
    return result;
}

int SetupExecutableWriter::WriteArchiveHeader()
{
    if (m_Inputs.reporter == nullptr || m_HeaderOptions.config == nullptr)
        return NoBufferCode;
    pm::BuildReporter &reporter = *m_Inputs.reporter;
    const TimelinePhase phase(m_Inputs.timeline, "header");
    const CBuildConfig &config = *m_HeaderOptions.config;
    const SetupHeaderOptions &options = m_HeaderOptions;
    const int type = config.m_Compression.GetType();
    int result = 0;

    const std::size_t images = m_Inputs.imageList != nullptr ? m_Inputs.imageList->size() : 0;
    // Every header file lands in one folder of the runtime, which finds it by
    // its name alone: each is registered under its name before anything is
    // written, and a name two files would take ends the build naming both.
    std::vector<SetupHeaderFile> primers;
    {
        SetupNames written;
        std::vector<SetupNames::Result> results;
        results.push_back(written.AddOwnHeaderFile(HostPath::fromNative(m_Inputs.configFilePath),
                                                   "bwsetup.dat", "configuration file"));
        if (!m_Inputs.iconPath.empty())
            results.push_back(written.AddOwnHeaderFile(HostPath::fromNative(m_Inputs.iconPath),
                                                       "bwsetup.ico", "icon"));
        for (std::size_t i = 0; i < images; ++i) {
            const std::string &image = (*m_Inputs.imageList)[i];
            results.push_back(written.AddOwnHeaderFile(HostPath::fromNative(image),
                                                       setupFileName(image), "converted image"));
        }
        if (options.useSkinFile)
            results.push_back(written.AddOwnHeaderFile(HostPath::fromNative(options.skinFile),
                                                       "bwsetup.skin", "skin"));
        if (m_Inputs.names != nullptr)
            for (const SetupHeaderFile &file : m_Inputs.names->HeaderFiles()) {
                const SetupNames::Result added = written.AddHeaderFile(
                    file.kind, HostPath::fromNative(file.source), file.name, file.owner);
                results.push_back(added);
                // The same file twice is carried once.
                if (added.outcome == SetupNames::Outcome::Added)
                    primers.push_back(file);
            }
        for (const SetupNames::Result &added : results)
            if (added.taken())
                return HeaderStep(codes::kSetupNameTaken, added.error);
    }
    const std::uint32_t count =
        static_cast<std::uint32_t>(1 + (m_Inputs.iconPath.empty() ? 0 : 1) + images +
                                   (options.useSkinFile ? 1 : 0) + primers.size());

    // The launcher, alone in the archive while it is stamped.
    // A launcher that is there but is no file to read (a folder, a named
    // pipe) is told as one that could not be added, with why.
    struct stat launcher{};
    const Status looked =
        pm::lookAtFile(pm::HostPath::fromNative(m_Inputs.launcherPath), launcher);
    if (looked.code() == ENOENT || looked.code() == ENOTDIR)
        return HeaderStep(RuntimeCode, "Failed to find launcher file: " + m_Inputs.launcherPath +
                                           " (" + looked.message() + ")");
    if (pm::isRefusedLink(looked))
        return HeaderFailure(RuntimeCode, "Failed to add launcher file to archive header: " +
                                              m_Inputs.launcherPath + " (" + looked.message() +
                                              ")");
    if (AppendFileToArchive(m_Inputs.launcherPath) != 0)
        return HeaderFailure(RuntimeCode, "Failed to add launcher file to archive header: " +
                                              m_Inputs.launcherPath);
    // A signed launcher's signature would lie stale inside the setup that
    // grows behind it. A launcher that is no PE file keeps its bytes: the
    // manifest and stamping steps below say what is wrong with it.
    (void)pm::clearExecutableSignature(pm::HostPath::fromNative(m_Inputs.archivePath));
    reporter.AddLine("> Launcher manifest");
    CManifestInjection injection;
    // A manifest that cannot be written, whether its file is missing or
    // cannot be read, leaves the setup without one: a warning that says why.
    const auto manifestNotWritten = [&](const std::string &manifest) {
        const std::string why =
            manifest.empty() ? "No manifest file for privilege level " +
                                   std::to_string(options.privilegeLevel)
                             : injection.m_FailureText;
        reporter.Warning("Warning: Failed to write permissions manifest to setup. " + why + ".",
                         ManifestWarningCode);
    };
    const std::string launcherManifest = pm::getManifestFile(
        config.m_CollectLaunchUserInfo != 0, config.m_Platform, options.privilegeLevel);
    if (!injection.InjectManifest(m_Inputs.archivePath, launcherManifest))
        manifestNotWritten(launcherManifest);
    reporter.AddLine("> Writing version information");
    if ((result = pm::stampSetupResources(
             m_Inputs.archivePath,
             pm::ResourceStampSettings::fromConfig(config, options.suppressStampErrors),
             reporter)) != 0)
        return result;
    if (config.m_CodeSignSetups != 0)
        reporter.AddLine("> Code signing Launcher");
    if (AppendBytesToArchive(DataMarker.data(), DataMarker.size()) != 0)
        return HeaderFailure(HeaderFieldCode,
                             "Could not add the data marker to the archive header");
    if (!PumpAndPoll(result))
        return result;

    // The engine is prepared in a temporary copy, which never outlives this step.
    reporter.AddLine("> Setup engine");
    const std::string engine = m_Inputs.tempFolder + "/bw_tmp_rtm.tmp";
    removeTempFile(m_Inputs, engine);
    const auto engineFailed = [&](int code) {
        removeTempFile(m_Inputs, engine);
        return code;
    };
    std::string copyMessage;
    if (!m_Compressor.CopyFileTo(m_Inputs.enginePath, engine, copyMessage))
        return engineFailed(
            HeaderStep(RuntimeCode, "Failed to prepare setup engine file: " + m_Inputs.enginePath +
                                        " (" + copyMessage + ")"));
    reporter.AddLine("> Setup manifest");
    const std::string engineManifest =
        pm::getManifestFile(false, config.m_Platform, options.privilegeLevel);
    if (!injection.InjectManifest(engine, engineManifest))
        manifestNotWritten(engineManifest);
    CSetupBuilderReceiver receiver(&reporter);
    if (config.m_Platform != 1 && !options.useSkinFile && !options.noUpx) {
        reporter.AddLine("> Compressing setup");
        if ((result = pm::compressWithUpx(pm::HostPath::fromNative(options.dataFolder),
                                           pm::HostPath::fromNative(engine), reporter, receiver)) != 0)
            return engineFailed(result);
    }
    if (config.m_CodeSignSetups != 0) {
        reporter.AddLine("> Code signing setup runtime");
        // Signed where it was prepared, in the build's own folder, by its
        // name there; what the tool gives back keeps at least the engine's
        // bytes before a signature it carried.
        pm::HeldFolder own;
        const pm::HeldFolder *folder = nullptr;
        std::string name;
        if (const Status held = tempFileFolder(m_Inputs, engine, own, folder, name); !held.ok())
            return engineFailed(HeaderStep(RuntimeCode, "Failed to open setup executable: " +
                                                            engine + " (" + held.message() + ")"));
        if ((result = pm::codeSign(pm::CodeSignSettings::fromConfig(config), *folder, name,
                                   unsignedSize(engine), reporter, receiver)) != 0)
            return engineFailed(result);
    }
    // The engine is used as it was prepared: opening it only proves it is
    // still there and writable.
    if (int fd = -1; openTempFile(m_Inputs, engine, FileWriting::ReadWrite, fd).ok())
        ::close(fd);
    else
        return engineFailed(HeaderStep(RuntimeCode, "Failed to open setup executable: " + engine +
                                                        " (" + pm::errorText(errno) + ")"));

    const unsigned char segmented = config.m_SegmentSizeMode != 0 ? 1 : 0;
    if (AppendBytesToArchive(&segmented, 1) != 0)
        return engineFailed(HeaderFailure(
            HeaderFieldCode, "Could not add the multi-segment indicator to the archive header"));
    const unsigned char typeByte = static_cast<unsigned char>(type);
    if (AppendBytesToArchive(&typeByte, 1) != 0)
        return engineFailed(
            HeaderFailure(HeaderFieldCode,
                          "Could not add the compression type indicator to the archive header"));
    const unsigned char zeros[8] = {};
    if (AppendBytesToArchive(zeros, sizeof zeros, &m_SetupSizeOffset) != 0)
        return engineFailed(HeaderFailure(
            HeaderFieldCode, "Could not add the setup engine size to the archive header"));
    m_HasSetupSizeOffset = true;
    std::uint64_t engineSize = 0;
    unsigned char size[8];
    exactFileSize(engine, engineSize);
    putLe(size, engineSize, 8);
    if (AppendBytesToArchive(size, sizeof size) != 0)
        return engineFailed(HeaderFailure(
            HeaderFieldCode, "Could not add the setup engine size to the archive header"));
    const int engineAppended = AppendFileToArchive(engine);
    removeTempFile(m_Inputs, engine);
    if (engineAppended != 0)
        return HeaderFailure(RuntimeCode, "Failed to add setup engine file to archive header: " +
                                              m_Inputs.enginePath);
    if (!PumpAndPoll(result))
        return result;

    std::uint64_t luaSize = 0;
    exactFileSize(m_Inputs.luaRuntimePath, luaSize);
    putLe(size, luaSize, 8);
    if (AppendBytesToArchive(size, sizeof size) != 0)
        return HeaderFailure(HeaderFieldCode,
                             "Could not add the lua dll file size to the archive header");
    if (!PumpAndPoll(result))
        return result;
    if (AppendFileToArchive(m_Inputs.luaRuntimePath) != 0)
        return HeaderFailure(RuntimeCode, "Failed to add Lua 5.1 DLL  file to archive header: " +
                                              m_Inputs.luaRuntimePath);
    unsigned char countBytes[4];
    putLe(countBytes, count, 4);
    if (AppendBytesToArchive(countBytes, sizeof countBytes) != 0)
        return HeaderFailure(FileCountCode, "Error adding file number token to archive header");
    if (!PumpAndPoll(result))
        return result;

    int fd = -1;
    if (!openTempFile(m_Inputs, m_Inputs.archivePath, FileWriting::Append, fd).ok())
        return NoOutputCode;
    // A header file that the stop ended is told as the stop, not as its error.
    const auto headerFileFailed = [&](int added, int code, const std::string &text) {
        return added == codes::kBuildCancelled ? added : HeaderFailure(code, text);
    };
    do {
        reporter.AddLine("> Configuration file");
        const int added = AddHeaderFile(m_Inputs.configFilePath, "bwsetup.dat", fd, type);
        removeTempFile(m_Inputs, m_Inputs.configFilePath);
        if (added != 0) {
            result = headerFileFailed(added, ConfigRecordCode,
                                      "Error adding config file to archive header: " +
                                          m_Inputs.configFilePath);
            break;
        }
        if (!PumpAndPoll(result))
            break;
        if (!m_Inputs.iconPath.empty()) {
            reporter.AddLine("> Setup icon");
            if (const int icon = AddHeaderFile(m_Inputs.iconPath, "bwsetup.ico", fd, type);
                icon != 0) {
                result = headerFileFailed(icon, IconSkinRecordCode,
                                          "Error adding icon file to archive header: " +
                                              pm::shownHostPath(m_Inputs.iconPath));
                break;
            }
            if (!PumpAndPoll(result))
                break;
        }
        reporter.AddLine("> Images");
        for (std::size_t i = 0; i < images && result == 0; ++i) {
            const std::string &image = (*m_Inputs.imageList)[i];
            const std::string name = setupFileName(image);
            const int added = AddHeaderFile(image, name, fd, type);
            removeTempFile(m_Inputs, image);
            if (added != 0)
                result = headerFileFailed(added, ImageRecordCode,
                                          "Error adding image file to archive header: " + image);
        }
        if (result != 0 || !PumpAndPoll(result))
            break;
        if (options.useSkinFile) {
            reporter.AddLine("> Skin file");
            if (const int skin = AddHeaderFile(options.skinFile, "bwsetup.skin", fd, type);
                skin != 0) {
                result = headerFileFailed(skin, IconSkinRecordCode,
                                          "Error adding skin file to archive header: " +
                                              pm::shownHostPath(options.skinFile));
                break;
            }
            if (!PumpAndPoll(result))
                break;
        }
        for (std::size_t i = 0; i < primers.size() && result == 0; ++i) {
            const std::string &primer = primers[i].source;
            reporter.AddLine("> Primer file: " + primer);
            if (const int added = AddHeaderFile(primer, primers[i].name, fd, type); added != 0) {
                result = headerFileFailed(added, PrimerRecordCode,
                                          "Error adding primer file to archive header: " + primer);
                break;
            }
            PumpAndPoll(result);
        }
    } while (false);
    if (::close(fd) != 0 && result == 0)
        result = HeaderStep(WriteOutputCode,
                            "Could not write to archive file: " + m_Inputs.archivePath + " (" +
                                pm::errorText(errno) + ")");
    return result;
}

bool SetupExecutableWriter::GetSetupSizeOffset(std::uint64_t &offset) const
{
    offset = m_SetupSizeOffset;
    return m_HasSetupSizeOffset;
}

std::string SetupExecutableWriter::PartStem(const std::string &name)
{
    constexpr std::size_t room = LongestFileName - PartNameEnding;
    if (name.size() <= room)
        return name;
    // A segment's number stays: each segment's part keeps a name of its own.
    std::string_view end;
    if (const std::size_t dot = name.rfind('.');
        dot != std::string::npos && dot + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        end = std::string_view(name).substr(dot);
    const std::string_view head = std::string_view(name).substr(0, name.size() - end.size());
    const std::size_t keep = room > end.size() ? room - end.size() : 0;
    return std::string(pm::namePrefixWithin(head, keep)) + std::string(end);
}

std::string SetupExecutableWriter::PartName(const std::string &name, const char *ending) const
{
    return PartStem(name) + "." + m_PartTag + ending;
}

std::string SetupExecutableWriter::SigningCopyName(const std::string &name)
{
    constexpr std::string_view signedEnding = ".signed";
    constexpr std::size_t room = LongestFileName - signedEnding.size();
    if (name.size() <= room)
        return name;
    const std::string extension(pm::HostPath::fromNative(name).extension());
    const std::size_t keep = room > extension.size() ? room - extension.size() : 0;
    return std::string(pm::namePrefixWithin(name, keep)) + extension;
}

std::string SetupExecutableWriter::SegmentBaseName(const std::string &fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool SetupExecutableWriter::IsSegmentName(const std::string &name, const std::string &base)
{
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    const std::string_view number = std::string_view(name).substr(base.size() + 1);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Numbers start at 2 and are written without leading zeros.
    return number[0] != '0' && number != "1";
}

bool SetupExecutableWriter::CloseLastPart(int fd)
{
    // A complete segment gets its final mode now; the setup's part gets it
    // as it takes its name: it is written to until then.
    if (m_OutputFiles.size() > 1) {
        if (const int error = pm::setReplacingFileMode(fd, m_Output, m_OutputFiles.back().name,
                                                       OutputFileMode);
            error != 0) {
            ::close(fd);
            errno = error;
            return false;
        }
    }
    return closeDurably(fd);
}

bool SetupExecutableWriter::MakeLockedFile(const std::string &name, int &fd, int &lock)
{
    fd = -1;
    lock = -1;
    if (const Status made = createFileIn(m_Output, name, FileWriting::ReadWrite, fd);
        !made.ok()) {
        errno = made.code();
        return false;
    }
    lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock >= 0 && lockHeld(lock))
        return true;
    const int error = errno;
    if (lock >= 0)
        ::close(lock);
    ::close(fd);
    fd = -1;
    lock = -1;
    (void)m_Output.remove(name);
    errno = error;
    return false;
}

bool SetupExecutableWriter::MakeLockedPart(const std::string &name, int &fd, int &lock)
{
    // Locked before it has its name, so that the part shows its build
    // running for as long as it exists (its segments follow it).
    const std::string claim = PartName(name, ".claim");
    if (!MakeLockedFile(claim, fd, lock))
        return false;
    const Status renamed = m_Output.rename(claim, PartName(name, ".part"));
    if (renamed.ok())
        return true;
    const int error = renamed.code();
    ::close(lock);
    ::close(fd);
    fd = -1;
    lock = -1;
    (void)m_Output.remove(claim);
    errno = error;
    return false;
}

int SetupExecutableWriter::OpenOutputPart(const std::string &name, int &fd)
{
    if (fd >= 0) {
        const std::string &previous = m_OutputFiles.back().partPath;
        const bool closed = CloseLastPart(fd);
        fd = -1;
        if (!closed) {
            m_Inputs.reporter->Error("Could not write to archive file: " + previous + " (" +
                                         pm::errorText(errno) + ")",
                                     WriteOutputCode);
            return WriteOutputCode;
        }
    }
    fd = -1;
    // A name of this build's own, made by this open alone, in the folder
    // held: no other build writes into it, and this build renames nothing but
    // its own.
    const std::string part = PartName(name, ".part");
    if (m_OutputFiles.empty()) {
        int lock = -1;
        if (!MakeLockedPart(name, fd, lock))
            return OpenOutputCode;
        ReleaseOutput();
        m_OutputLocks.push_back(lock);
    } else if (const Status made = createFileIn(m_Output, part, FileWriting::Write, fd);
               !made.ok()) {
        errno = made.code();
        return OpenOutputCode;
    }
    m_OutputFiles.push_back({joinFolder(m_OutputFolder, part), joinFolder(m_OutputFolder, name),
                             part, name});
    return 0;
}

bool SetupExecutableWriter::Holds(const struct stat &file) const
{
    return std::any_of(m_OutputLocks.begin(), m_OutputLocks.end(), [&file](int lock) {
        struct stat held{};
        return ::fstat(lock, &held) == 0 && held.st_dev == file.st_dev &&
               held.st_ino == file.st_ino;
    });
}

void SetupExecutableWriter::ReleaseOutput()
{
    for (const int lock : m_OutputLocks)
        ::close(lock);
    m_OutputLocks.clear();
}

std::string SetupExecutableWriter::FindOtherBuild(const std::string &fileName)
{
    struct Parts
    {
        std::string setup;
        std::vector<std::string> all;
    };
    std::map<std::string, Parts> others;
    std::vector<std::string> names;
    if (!m_Output.list(names).ok())
        return {};
    for (const std::string &name : names) {
        bool setup = false;
        const std::string tag = partTagOf(name, fileName, m_SegmentBase, setup);
        if (tag.empty() || tag == m_PartTag)
            continue;
        struct stat info{};
        // A link is never followed, and is no part.
        if (!m_Output.stat(name, info).ok() || !S_ISREG(info.st_mode))
            continue;
        Parts &parts = others[tag];
        if (setup)
            parts.setup = name;
        parts.all.push_back(name);
    }
    for (const auto &[tag, parts] : others) {
        if (!parts.setup.empty()) {
            int fd = -1;
            struct stat info{};
            const Status opened = m_Output.openFile(parts.setup, O_RDONLY | O_NONBLOCK, 0, fd);
            if (opened.ok() ||
                (opened.code() == EACCES && m_Output.stat(parts.setup, info).ok())) {
                const bool held = partHeld(fd, info);
                if (fd >= 0)
                    ::close(fd);
                if (held)
                    return joinFolder(m_OutputFolder, parts.setup);
            }
        }
        // No build holds the tag's setup part (or it is gone): the build
        // that wrote these ended without cleaning up.
        for (const std::string &name : parts.all) {
            m_Inputs.reporter->AddLine("> Deleting part of an unfinished build: " +
                                       joinFolder(m_OutputFolder, name));
            (void)m_Output.remove(name);
        }
    }
    return {};
}

int SetupExecutableWriter::AppendFileRange(const std::string &path, int fd,
                                           const std::string &fdPath, std::uint64_t offset,
                                           std::uint64_t length)
{
    if (fd < 0)
        return NoOutputCode;
    int in = -1;
    std::uint64_t size = 0;
    if (const int result = OpenItemFile(path, in, size); result != 0)
        return result;
    const int result = AppendOpenRange(in, path, fd, fdPath, offset, length, size);
    ::close(in);
    return result;
}

int SetupExecutableWriter::OpenItemFile(const std::string &path, int &in, std::uint64_t &size)
{
    struct stat info{};
    if (const pm::Status opened = pm::openRegularFile(pm::HostPath::fromNative(path), in, &info);
        !opened.ok()) {
        m_Inputs.reporter->Error("Could not open compressed file for reading: " + path + " (" +
                                     opened.message() + ")",
                                 OpenSourceCode);
        return OpenSourceCode;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

int SetupExecutableWriter::AppendOpenRange(int in, const std::string &path, int fd,
                                           const std::string &fdPath, std::uint64_t offset,
                                           std::uint64_t length, std::uint64_t fileSize,
                                           std::uint32_t *crc)
{
    if (fd < 0)
        return NoOutputCode;
    int result = 0;
    if (m_CopyBuffer.size() != DataChunkBytes)
        m_CopyBuffer.resize(DataChunkBytes);
    BuildTimeline::Lane *lane = m_Inputs.timeline ? &m_Inputs.timeline->buildThread() : nullptr;
    while (length > 0 && result == 0) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, DataChunkBytes));
        long long got = 0;
        int readError = 0;
        {
            const TimelineScope reading(lane, BuildTimeline::Reading);
            while (got < static_cast<long long>(chunk)) {
                const ssize_t part =
                    ::pread(in, m_CopyBuffer.data() + got, chunk - static_cast<std::size_t>(got),
                            static_cast<off_t>(offset) + got);
                if (part < 0 && errno == EINTR)
                    continue;
                if (part < 0)
                    readError = errno;
                if (part <= 0)
                    break;
                got += part;
            }
        }
        if (got != static_cast<long long>(chunk)) {
            // Cut short: the file shrank since it was measured, or the
            // system could not read it.
            struct stat now{};
            std::string reason;
            if (readError != 0)
                reason = pm::errorText(readError);
            else if (::fstat(in, &now) == 0)
                reason = sizeChangedText(fileSize, static_cast<std::uint64_t>(now.st_size));
            m_Inputs.reporter->Error("Failed to read compressed file: " + path +
                                         (reason.empty() ? "" : " (" + reason + ")"),
                                     ReadSourceCode);
            result = ReadSourceCode;
            break;
        }
        if (crc != nullptr)
            *crc = static_cast<std::uint32_t>(
                ::crc32(*crc, m_CopyBuffer.data(), static_cast<uInt>(chunk)));
        bool written;
        {
            const TimelineScope writing(lane, BuildTimeline::Writing);
            written = pm::writeAll(fd, m_CopyBuffer.data(), chunk);
        }
        if (!written) {
            m_Inputs.reporter->Error("Could not write to archive file: " + fdPath + " (" +
                                 pm::errorText(errno) + ")",
                             WriteOutputCode);
            result = WriteOutputCode;
            break;
        }
        offset += chunk;
        length -= chunk;
        PumpAndPoll(result);
    }
    return result;
}

int SetupExecutableWriter::OpenScratch(const ArchiveCompressor::DataRange &range, int &in)
{
    for (const auto &[path, open] : m_OpenScratch)
        if (path == range.path) {
            in = open;
            return 0;
        }
    struct stat info{};
    if (!pm::openRegularFile(pm::HostPath::fromNative(range.path), in, &info).ok() ||
        static_cast<std::uint64_t>(info.st_size) != range.fileSize) {
        if (in >= 0)
            ::close(in);
        in = -1;
        m_Inputs.reporter->Error("Failed to read compressed file: " + range.path,
                                 ReadSourceCode);
        return ReadSourceCode;
    }
    m_OpenScratch.emplace_back(range.path, in);
    return 0;
}

void SetupExecutableWriter::CloseScratch()
{
    for (const auto &open : m_OpenScratch)
        ::close(open.second);
    m_OpenScratch.clear();
}

int SetupExecutableWriter::PlaceItem(const std::vector<ArchiveCompressor::DataRange> &ranges,
                                     int &fd, std::uint64_t &current, std::uint64_t segmentSize,
                                     const std::string &base, int &segment)
{
    // The runtime cuts the data part by the sizes bwsetup.dat records, and
    // checks a file by the CRC-32 it records: a file of another size than
    // it was written or measured with would shift every later item, and
    // one whose bytes changed would not be the file the setup describes.
    // The encoders' scratch files are opened and checked once per output;
    // any other file is opened once for its item and read through that one
    // handle, into as many segments as it spans.
    std::vector<int> inputs(ranges.size(), -1);
    std::vector<bool> own(ranges.size(), false);
    const auto closeOwn = [&] {
        for (std::size_t r = 0; r < ranges.size(); ++r)
            if (own[r] && inputs[r] >= 0)
                ::close(inputs[r]);
    };
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const ArchiveCompressor::DataRange &range = ranges[r];
        if (range.scratch) {
            if (const int result = OpenScratch(range, inputs[r]); result != 0) {
                closeOwn();
                return result;
            }
            if (range.offset + range.length > range.fileSize) {
                closeOwn();
                m_Inputs.reporter->Error("Failed to read compressed file: " + range.path,
                                         ReadSourceCode);
                return ReadSourceCode;
            }
            continue;
        }
        std::uint64_t onDisk = 0;
        if (const int result = OpenItemFile(range.path, inputs[r], onDisk); result != 0) {
            closeOwn();
            return result;
        }
        own[r] = true;
        if (onDisk != range.fileSize || range.offset + range.length > onDisk) {
            closeOwn();
            m_Inputs.reporter->Error("Failed to read compressed file: " + range.path + " (" +
                                         sizeChangedText(range.fileSize, onDisk) + ")",
                                     ReadSourceCode);
            return ReadSourceCode;
        }
    }
    int result = 0;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const ArchiveCompressor::DataRange &range = ranges[r];
        std::uint64_t offset = range.offset;
        std::uint64_t rest = range.length;
        std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
        while (result == 0 && rest > 0) {
            if (segmentSize != 0 && current >= segmentSize) {
                ++segment;
                const std::string name = base + "." + std::to_string(segment);
                m_Inputs.reporter->AddSegmentCreated(name);
                if ((result = OpenOutputPart(name, fd)) != 0)
                    break;
                current = 0;
            }
            const std::uint64_t chunk =
                segmentSize == 0 ? rest : std::min(rest, segmentSize - current);
            result = AppendOpenRange(inputs[r], range.path, fd, m_OutputFiles.back().partPath,
                                     offset, chunk, range.fileSize,
                                     range.checkCrc ? &crc : nullptr);
            current += chunk;
            offset += chunk;
            rest -= chunk;
            if (result == 0 && rest > 0)
                PumpAndPoll(result);
        }
        // What went into the setup must be the bytes whose CRC it records,
        // read from the file whose time it records.
        if (result == 0 && range.checkCrc && crc != range.crc) {
            m_Inputs.reporter->Error("Failed to read compressed file: " + range.path + " (" +
                                         contentsChangedText(range.crc, crc) + ")",
                                     ReadSourceCode);
            result = ReadSourceCode;
        }
        struct stat after{};
        std::string reason;
        if (result == 0 && !range.scratch && range.writeStamp &&
            ::fstat(inputs[r], &after) == 0 &&
            writtenSince(range.writeStamp, pm::FileWriteStamp(after), reason)) {
            m_Inputs.reporter->Error(
                "Failed to read compressed file: " + range.path + " (" + reason + ")",
                ReadSourceCode);
            result = ReadSourceCode;
        }
        if (result != 0)
            break;
    }
    closeOwn();
    return result;
}

int SetupExecutableWriter::WriteOutput(const std::string &outputFolder,
                                       const std::string &fileName, std::uint64_t segmentSize)
{
    HeldFolder folder;
    if (const Status held = HeldFolder::open(HostPath::fromNative(outputFolder), folder);
        !held.ok()) {
        if (m_Inputs.reporter == nullptr)
            return NoBufferCode;
        m_Inputs.reporter->Error("Error adding file to archive: " +
                                     joinFolder(outputFolder, fileName) + " (" +
                                     m_Inputs.archivePath + ") (" + held.message() + ")",
                                 CopyOutputCode);
        return CopyOutputCode;
    }
    return WriteOutput(folder, outputFolder, fileName, segmentSize);
}

int SetupExecutableWriter::WriteOutput(const HeldFolder &folder, const std::string &outputFolder,
                                       const std::string &fileName, std::uint64_t segmentSize)
{
    if (m_Inputs.reporter == nullptr)
        return NoBufferCode;
    pm::BuildReporter &reporter = *m_Inputs.reporter;
    const TimelinePhase phase(m_Inputs.timeline, "output");
    reporter.AddLine("Adding files to archive...");
    int result = 0;
    if (m_Inputs.dependencyList != nullptr)
        for (std::size_t i = 0; i < m_Inputs.dependencyList->size(); ++i)
            if (!PumpAndPoll(result))
                return result;

    DiscardOutput();
    m_OutputCommitted = false;
    m_OutputFolder = outputFolder;
    m_Output.close();
    if (const Status held = folder.duplicate(m_Output); !held.ok()) {
        reporter.Error("Error adding file to archive: " + joinFolder(outputFolder, fileName) +
                           " (" + m_Inputs.archivePath + ") (" + held.message() + ")",
                       CopyOutputCode);
        return CopyOutputCode;
    }
    m_SegmentBase = SegmentBaseName(fileName);
    const std::string outputPath = joinFolder(outputFolder, fileName);
    reporter.AddLine("> Adding archive header");
    reporter.AddSegmentCreated(fileName);

    // The setup is written beside its target and takes its place only when
    // the whole build succeeded: a failed build leaves the earlier setup.
    int fd = -1;
    if (OpenOutputPart(fileName, fd) != 0) {
        const int error = errno;
        reporter.Error("Error adding file to archive: " + outputPath + " (" + m_Inputs.archivePath +
                          ") (" + pm::errorText(error) + ")",
                      CopyOutputCode);
        return CopyOutputCode;
    }
    // The lock shows this build running to the others; one that found
    // another build writing the same setup leaves it to that build.
    if (const std::string other = FindOtherBuild(fileName); !other.empty()) {
        ::close(fd);
        reporter.Error("Another build is writing the same setup: " + outputPath + " (" + other +
                          ")",
                      OutputTakenCode);
        return OutputTakenCode;
    }
    if (const int copied = CopyFileInto(m_Inputs.archivePath, fd, m_OutputFiles.back().partPath);
        copied != 0) {
        const int error = errno;
        ::close(fd);
        if (copied == codes::kBuildCancelled)
            return copied;
        reporter.Error("Error adding file to archive: " + outputPath + " (" + m_Inputs.archivePath +
                          ") (" + pm::errorText(error) + ")",
                      CopyOutputCode);
        return CopyOutputCode;
    }
    // The header part, as it was copied: the data part begins after it.
    struct stat copied{};
    std::uint64_t current = ::fstat(fd, &copied) == 0 ? std::uint64_t(copied.st_size) : 0;
    if (current == 0)
        exactFileSize(m_Inputs.archivePath, current);
    m_DataPartOffset = current;
    int segment = 1;

    if (m_Inputs.dependencyList != nullptr) {
        for (const auto &module : *m_Inputs.dependencyList) {
            for (const auto &support : module->m_SupportFiles) {
                if (result != 0)
                    break;
                reporter.StepProgress();
                reporter.AddLine("> Adding dependency file: " + support->m_File);
                // A module's support file is named as its data file names it;
                // archive entries below are host paths already (a stored
                // entry's data is the author's own file, read by its exact name).
                const std::string &path = support->m_DataPath;
                result = PlaceItem({{path, 0, support->m_ArchiveSize, support->m_ArchiveSize}},
                                   fd, current, segmentSize, m_SegmentBase, segment);
                if (result == 0)
                    PumpAndPoll(result);
            }
            if (result != 0 || !PumpAndPoll(result))
                break;
        }
    }
    if (m_Inputs.fileList != nullptr) {
        for (std::size_t n = 0; n < m_Inputs.fileList->size(); ++n) {
            if (result != 0)
                break;
            const auto &entry = (*m_Inputs.fileList)[n];
            reporter.StepProgress();
            reporter.AddLine("> Adding file: " + entry->m_FullName);
            result = PlaceItem(m_Compressor.EntryData(n), fd, current, segmentSize,
                               m_SegmentBase, segment);
            if (result == 0)
                PumpAndPoll(result);
        }
    }
    CloseScratch();
    // The setup and its segments are the build's result: on the disk before
    // they take their names.
    if (fd >= 0 && !CloseLastPart(fd) && result == 0) {
        reporter.Error("Could not write to archive file: " + m_OutputFiles.back().partPath + " (" +
                          pm::errorText(errno) + ")",
                      WriteOutputCode);
        result = WriteOutputCode;
    }
    return result;
}

int SetupExecutableWriter::WriteSetupSize(std::uint64_t *written)
{
    // Through the setup's own descriptor, held since the file was made: what
    // may be at the part's name by now (a link another user put there in a
    // folder others may write) is never written to.
    if (m_OutputFiles.empty() || m_OutputLocks.empty())
        return ENOENT;
    const int fd = m_OutputLocks.front();
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return errno;
    unsigned char size[8];
    putLe(size, static_cast<std::uint64_t>(info.st_size), 8);
    int error = 0;
    errno = 0;
    if (::pwrite(fd, size, sizeof size, static_cast<off_t>(m_SetupSizeOffset)) !=
        static_cast<ssize_t>(sizeof size))
        error = errno != 0 ? errno : EIO;
    if (error == 0 && written != nullptr)
        *written = static_cast<std::uint64_t>(info.st_size);
    return error;
}

std::string SetupExecutableWriter::WhyNotHeld(const std::string &name) const
{
    struct stat named{};
    if (const Status looked = m_Output.stat(name, named); !looked.ok())
        return pm::errorText(looked.code());
    if (S_ISLNK(named.st_mode))
        return "a link is at its name";
    return Holds(named) ? std::string() : "another file is at its name";
}

bool SetupExecutableWriter::OutputFileSize(const std::string &name, std::uint64_t &size) const
{
    struct stat info{};
    if (!m_Output.isOpen() || !m_Output.stat(name, info).ok())
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

int SetupExecutableWriter::SignOutput(const CodeSignSettings &settings,
                                      CBWExecute::CRedirectReceiver &receiver)
{
    if (!settings.codeSignSetups)
        return 0;
    if (m_Inputs.reporter == nullptr || m_OutputFiles.empty() || m_OutputLocks.empty())
        return NoBufferCode;
    pm::BuildReporter &reporter = *m_Inputs.reporter;
    const SetupOutputFile setup = m_OutputFiles.front();
    // The tool reads and writes only in a folder of the build's own
    // temporary folder: no one else can put a link at a name it uses there,
    // nor swap the file it signs.
    HeldFolder walked;
    const HeldFolder *temp = &m_Inputs.tempHeld;
    if (!temp->isOpen()) {
        if (const Status held = HeldFolder::open(HostPath::fromNative(m_Inputs.tempFolder), walked);
            !held.ok()) {
            reporter.Error("Could not write to archive file: " + m_Inputs.tempFolder + " (" +
                               held.message() + ")",
                           WriteOutputCode);
            return WriteOutputCode;
        }
        temp = &walked;
    }
    constexpr std::string_view signingFolder = "sign";
    (void)temp->removeTree(signingFolder);
    HeldFolder signing;
    int copy = -1;
    // The copy's name leaves room for the name the tool gives the signed file.
    const std::string copyName = SigningCopyName(setup.name);
    Status made = temp->child(signingFolder, signing, true, 0700);
    if (made.ok())
        made = createFileIn(signing, copyName, FileWriting::Write, copy);
    const std::string copyPath = temp->pathOf(signingFolder) + "/" + copyName;
    // The copy is of the file this build wrote and holds, whatever is at the
    // part's name by now.
    if (made.ok() && (!copyOpenFile(m_OutputLocks.front(), copy) || !closeDurably(copy)))
        made = Status::failure(pm::errorText(errno), errno);
    else if (copy >= 0)
        copy = -1;
    if (copy >= 0)
        ::close(copy);
    if (!made.ok()) {
        reporter.Error("Could not write to archive file: " + copyPath + " (" + made.message() + ")",
                       WriteOutputCode);
        return WriteOutputCode;
    }
    int signedFd = -1;
    if (const int result = pm::codeSign(settings, signing, copyName, m_DataPartOffset, reporter,
                                        receiver, &signedFd);
        result != 0)
        return result;

    // The signed setup comes in as the setup did: a new file of the output
    // folder, locked from the start, written whole and then renamed over the
    // setup's part, whose lock it takes over.
    const std::string claim = PartName(setup.name, ".claim");
    const std::string claimPath = joinFolder(m_OutputFolder, claim);
    int fd = -1;
    int lock = -1;
    if (!MakeLockedFile(claim, fd, lock)) {
        const int error = errno;
        ::close(signedFd);
        reporter.Error("Error adding file to archive: " + setup.path + " (" + claimPath + ") (" +
                           pm::errorText(error) + ")",
                       CopyOutputCode);
        return CopyOutputCode;
    }
    bool written = copyOpenFile(signedFd, fd);
    int error = written ? 0 : errno;
    ::close(signedFd);
    if (!closeDurably(fd) && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::close(lock);
        (void)m_Output.remove(claim);
        reporter.Error("Could not write to archive file: " + claimPath + " (" +
                           pm::errorText(error) + ")",
                       WriteOutputCode);
        return WriteOutputCode;
    }
    if (const Status renamed = m_Output.rename(claim, setup.partName); !renamed.ok()) {
        ::close(lock);
        (void)m_Output.remove(claim);
        reporter.Error("Error adding file to archive: " + setup.partPath + " (" + claimPath +
                           ") (" + pm::errorText(renamed.code()) + ")",
                       CopyOutputCode);
        return CopyOutputCode;
    }
    ::close(m_OutputLocks.front());
    m_OutputLocks.front() = lock;
    (void)temp->removeTree(signingFolder);
    return 0;
}

int SetupExecutableWriter::CommitOutput()
{
    // The segments first: the setup's locked part shows the build running
    // until its last file is in place.
    const auto failed = [this](const SetupOutputFile &file, const std::string &why) {
        m_Inputs.reporter->Error("Error adding file to archive: " + file.path + " (" +
                                     file.partPath + ") (" + why + ")",
                                 CopyOutputCode);
        return CopyOutputCode;
    };
    // The setup is complete: it gets the mode of the setup it replaces, else
    // of a finished output file, through the descriptor this build holds.
    if (!m_OutputFiles.empty() && !m_OutputLocks.empty())
        if (const int error = pm::setReplacingFileMode(
                m_OutputLocks.front(), m_Output, m_OutputFiles.front().name, OutputFileMode);
            error != 0)
            return failed(m_OutputFiles.front(), pm::errorText(error));
    for (std::size_t i = m_OutputFiles.size(); i-- > 0;) {
        const SetupOutputFile &file = m_OutputFiles[i];
        // The setup takes its name only while its part is the file this build
        // wrote: in an output folder that others may write, what they put at
        // the part's name never becomes the setup.
        if (i == 0 && !m_OutputLocks.empty())
            if (const std::string why = WhyNotHeld(file.partName); !why.empty())
                return failed(file, why);
        if (const Status renamed = m_Output.rename(file.partName, file.name); !renamed.ok())
            return failed(file, pm::errorText(renamed.code()));
        if (i == 0 && !m_OutputLocks.empty())
            if (const std::string why = WhyNotHeld(file.name); !why.empty())
                return failed(file, why);
    }
    m_OutputCommitted = true;
    // The new names too (a failure here loses nothing that was written).
    m_Output.sync();
    ReleaseOutput();
    DeleteOldSegments();
    return 0;
}

void SetupExecutableWriter::DeleteOldSegments()
{
    std::vector<std::string> names;
    if (!m_Output.isOpen() || !m_Output.list(names).ok())
        return;
    for (const std::string &name : names) {
        if (!IsSegmentName(name, m_SegmentBase))
            continue;
        const bool written = std::any_of(m_OutputFiles.begin(), m_OutputFiles.end(),
                                         [&](const SetupOutputFile &f) { return f.name == name; });
        struct stat info{};
        // A link is never followed, and is not a segment.
        if (written || !m_Output.stat(name, info).ok() || !S_ISREG(info.st_mode))
            continue;
        m_Inputs.reporter->AddLine("> Deleting existing archive segment: " +
                                   joinFolder(m_OutputFolder, name));
        (void)m_Output.remove(name);
    }
}

void SetupExecutableWriter::DiscardOutput()
{
    if (!m_OutputCommitted && m_Output.isOpen())
        for (const SetupOutputFile &file : m_OutputFiles)
            (void)m_Output.remove(file.partName);
    m_OutputFiles.clear();
    ReleaseOutput();
}

} // namespace pm
