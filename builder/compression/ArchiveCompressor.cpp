#include "builder/compression/ArchiveCompressor.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CLzmaCodec.h"
#include "builder/BuildReporter.h"
#include "builder/compression/CompressionQueue.h"
#include "builder/compression/ScratchFile.h"
#include "builder/compression/SourceChange.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace codes = pm::build_codes;

namespace {

constexpr std::size_t WorkBufferBytes = 36312;
// A CRC's read asks for the stop once in this many blocks (about 1 MB).
constexpr unsigned StopCheckBlocks = 32;
constexpr int NoReporterCode = codes::kInvalidInternalPointer;
constexpr int DependencyCode = codes::kDependencyFileFailed;
constexpr int CompressionCode = codes::kCompressionFailed;
constexpr int MemoryWarningCode = codes::kDictionaryScaledBack;
constexpr int SmallestDictionaryCode = 16;
// The build thread takes at most this many finished files at once.
constexpr std::size_t ResultBatch = 256;
// What the build may use beside its encoders (the build thread, the lists,
// the program itself).
constexpr std::uint64_t MemoryBesideEncoders = std::uint64_t(64) << 20;

// Half of what the system can still give without swapping; unlimited when
// the system does not say.
std::uint64_t defaultMemoryBudget()
{
    std::string text;
    if (!pm::readWholeFile(pm::HostPath::fromNative("/proc/meminfo"), text, pm::kTextFileLimit)
             .ok())
        return UINT64_MAX;
    std::istringstream meminfo(text);
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (meminfo >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024 / 2;
    return UINT64_MAX;
}

std::string ratioLine(std::uint64_t size, std::uint64_t compSize)
{
    int ratio = 0;
    if (size != 0)
        ratio = static_cast<int>((double(size) - double(compSize)) / double(size) * 100.0);
    char line[160];
    std::snprintf(line, sizeof line, "... compression ratio: %d%% (%llu bytes -> %llu bytes)",
                  ratio, static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(compSize));
    return line;
}

// "<codec text>: <file> (<reason>)", naming the file the failure concerns:
// the source, or the scratch file that could not be written, with the
// source it was compressing.
std::string failureText(const std::string &text, const std::string &source,
                        const std::string &file, const std::string &reason)
{
    std::string line = text + ": " + (file.empty() ? source : file);
    if (!reason.empty())
        line += " (" + reason + ")";
    if (!file.empty() && file != source)
        line += " while compressing " + source;
    return line;
}

} // namespace

namespace pm {

ArchiveCompressor::ArchiveCompressor(const SetupArchiveInputs &inputs)
    : m_Inputs(inputs), m_WorkBuffer(WorkBufferBytes)
{
}

LzmaEncoderSettings ArchiveCompressor::EncoderSettings(const CCompressionType &settings) const
{
    LzmaEncoderSettings encoder = encoderSettingsFor(settings);
    encoder.blockBytes = m_Lzma2BlockBytes;
    return encoder;
}

std::string ArchiveCompressor::TempFilePath(std::size_t number) const
{
    return m_Inputs.tempFolder + "/tmp" + std::to_string(number) + ".tmp";
}

std::uint32_t ArchiveCompressor::CalculateFileCRC(const std::string &path)
{
    std::uint32_t crc = 0;
    if (!ReadFileCRC(path, crc))
        return 0;
    m_LastCRC = crc;
    return crc;
}

bool ArchiveCompressor::ReadFileCRC(const std::string &path, std::uint32_t &result)
{
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::string reason;
    if (MeasureFile(path, crc, size, reason) != LzmaNoError)
        return false;
    result = crc;
    return true;
}

int ArchiveCompressor::MeasureFile(const std::string &path, std::uint32_t &result,
                                   std::uint64_t &size, std::string &reason,
                                   std::int64_t *writeStamp)
{
    int fd = -1;
    if (const Status opened = pm::openRegularFile(pm::HostPath::fromNative(path), fd);
        !opened.ok()) {
        reason = opened.message();
        return LzmaOpenInputError;
    }
    BuildTimeline::Lane *lane = BuildLane();
    uLong crc = ::crc32(0L, Z_NULL, 0);
    std::uint64_t read = 0;
    for (unsigned block = 1;; ++block) {
        // A large file is read to its end only while the build goes on.
        if (block % StopCheckBlocks == 0 && stopAsked(m_Inputs.reporter)) {
            ::close(fd);
            return LzmaCancelled;
        }
        ssize_t got;
        {
            TimelineScope reading(lane, BuildTimeline::Reading);
            got = ::read(fd, m_WorkBuffer.data(), m_WorkBuffer.size());
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = errorText(errno);
            ::close(fd);
            return LzmaReadError;
        }
        if (got == 0)
            break;
        TimelineScope crcTime(lane, BuildTimeline::Crc);
        crc = ::crc32(crc, m_WorkBuffer.data(), static_cast<uInt>(got));
        read += static_cast<std::uint64_t>(got);
    }
    // The stamp once every byte was read: a write while they were shows.
    struct stat after{};
    if (writeStamp != nullptr) {
        if (::fstat(fd, &after) != 0) {
            reason = errorText(errno);
            ::close(fd);
            return LzmaReadError;
        }
        *writeStamp = FileWriteStamp(after);
    }
    ::close(fd);
    result = static_cast<std::uint32_t>(crc);
    size = read;
    return LzmaNoError;
}

BuildTimeline::Lane *ArchiveCompressor::BuildLane() const
{
    return m_Inputs.timeline ? &m_Inputs.timeline->buildThread() : nullptr;
}

bool ArchiveCompressor::CopyFileTo(const std::string &source, const std::string &destination,
                                   std::string &message)
{
    TimelineScope writing(BuildLane(), BuildTimeline::Writing);
    // Both copies it makes (of a file that did not shrink, of the engine to
    // prepare) are the build's own scratch files.
    std::string reason;
    if (copyToScratch(source, destination, reason))
        return true;
    message = "File copy failed (" + reason + "): " + source + " -> " + destination;
    return false;
}

int ArchiveCompressor::CompressFile(const std::string &source, const std::string &destination,
                                    const CCompressionType &settings)
{
    CLzmaCodec codec;
    const bool pump = m_Inputs.reporter ? m_Inputs.reporter->GetReportStatus() : true;
    BuildReporter *reporter = m_Inputs.reporter;
    codec.SetMessagePump(pump, 2, [reporter] {
        if (reporter)
            reporter->PumpMessages();
    });
    // A file of any size (a primer file, a plugin) ends its compression at a stop.
    codec.SetStopQuery([reporter] { return stopAsked(reporter); });
    const int code =
        codec.CompressFile(source, destination, true, EncoderSettings(settings), m_Allocator);
    if (code != LzmaNoError) {
        m_LastErrorText = LzmaCodecErrorText(code);
        // Told after the name of the file being compressed: another file
        // (the destination) is named, the source is not named again.
        m_LastFailure = m_LastErrorText;
        if (!codec.GetErrorFile().empty() && codec.GetErrorFile() != source)
            m_LastFailure += ": " + codec.GetErrorFile();
        if (!codec.GetErrorReason().empty())
            m_LastFailure += ": " + codec.GetErrorReason();
    }
    m_LastCRC = codec.GetInputCrc();
    m_LastCompressedSize = codec.GetOutputSize();
    return code;
}

void ArchiveCompressor::DeleteNumberedTempFiles()
{
    CloseScratchFiles();
    for (const EncoderScratch &scratch : m_Scratch)
        removeTempFile(m_Inputs, scratch.path);
    m_Scratch.clear();
    m_EntryStreams.clear();
}

int ArchiveCompressor::CompressDependencyFiles()
{
    int result = 0;
    if (!m_Inputs.dependencyList)
        return 0;
    // The runtime unpacks a module's support files into its runtime folder
    // and finds each by its name (the part of its File after the last
    // separator): two different files under one name there end the build;
    // the same file twice in one module is carried once.
    SetupNames own;
    SetupNames &names = m_Inputs.names != nullptr ? *m_Inputs.names : own;
    names.ClearModuleFolders();
    for (const auto &module : *m_Inputs.dependencyList) {
        auto &files = module->m_SupportFiles;
        for (auto it = files.begin(); it != files.end();) {
            CDependencyFile *support = it->get();
            struct stat st{};
            // The host path the build resolved as it expanded the constants.
            const std::string source =
                support->m_DataPath.empty() ? support->m_File : support->m_DataPath;
            // Looked at as the build reads it: one reached through another
            // user's link is not the author's to give, and is named so.
            if (const Status looked = lookAtFile(HostPath::fromNative(source), st);
                !looked.ok() || !S_ISREG(st.st_mode)) {
                // Named as this machine names it (one the project holds
                // relative, in Windows form, by its host path).
                m_Inputs.reporter->Error("Dependency file not found: " + shownHostPath(source) +
                                             refusedLinkNote(looked),
                                         DependencyCode);
                return DependencyCode;
            }
            const SetupNames::Result added = names.AddModuleSupportFile(
                module->m_RuntimeTempFolder, HostPath::fromNative(source),
                setupFileName(support->m_File), module->m_Name, module.get());
            if (added.taken()) {
                m_Inputs.reporter->Error(added.error, codes::kSetupNameTaken);
                return codes::kSetupNameTaken;
            }
            if (added.outcome == SetupNames::Outcome::AlreadyThere) {
                it = files.erase(it);
                continue;
            }
            support->m_DataPath = source;
            support->m_FileSize = static_cast<std::uint64_t>(st.st_size);
            support->m_ArchiveSize = support->m_FileSize;
            ++it;
        }
        if (!pumpAndPoll(*m_Inputs.reporter, result))
            return result;
    }
    return 0;
}

int ArchiveCompressor::FitDictionary(CCompressionType &settings)
{
    const std::uint64_t budget = m_MemoryBudget ? m_MemoryBudget : defaultMemoryBudget();
    for (;;) {
        const std::uint64_t usage = lzmaEncoderMemoryUsage(EncoderSettings(settings));
        if (usage <= budget)
            return 0;
        if (settings.GetDictionarySize() <= SmallestDictionaryCode) {
            m_LastErrorText = LzmaCodecErrorText(LzmaMemoryError);
            m_Inputs.reporter->Error(m_LastErrorText, CompressionCode);
            return CompressionCode;
        }
        const std::string from = settings.GetDictionarySizeText();
        settings.StepDownDictionarySize();
        m_Inputs.reporter->Warning("Memory allocation error. Scaling back dictionay size from: " +
                                       from + " to " + settings.GetDictionarySizeText(),
                                   MemoryWarningCode);
    }
}

void ArchiveCompressor::CloseScratchFiles()
{
    for (EncoderScratch &scratch : m_Scratch)
        if (scratch.fd >= 0) {
            ::close(scratch.fd);
            scratch.fd = -1;
        }
}

std::vector<ArchiveCompressor::DataRange> ArchiveCompressor::EntryData(std::size_t n) const
{
    std::vector<DataRange> ranges;
    if (!m_Inputs.fileList || n >= m_Inputs.fileList->size())
        return ranges;
    const CSetupFileData &entry = *(*m_Inputs.fileList)[n];
    const bool known = n < m_EntryStreams.size() && m_EntryStreams[n].entry == &entry;
    if (known && !entry.m_StoreOnly) {
        for (const CompressionQueue::Range &range : m_EntryStreams[n].ranges)
            ranges.push_back({m_Scratch[range.scratch].path, range.offset, range.length,
                              m_Scratch[range.scratch].size, true});
        return ranges;
    }
    DataRange whole{entry.m_DataPath, 0, entry.m_CompSize, entry.m_CompSize, false};
    whole.writeStamp = entry.m_WriteStamp;
    if (known && m_EntryStreams[n].crcMeasured) {
        whole.checkCrc = true;
        whole.crc = m_EntryStreams[n].crc;
    }
    ranges.push_back(whole);
    return ranges;
}

int ArchiveCompressor::CompressFiles(const CCompressionType &configured)
{
    if (!m_Inputs.reporter)
        return NoReporterCode;
    const TimelinePhase phase(m_Inputs.timeline, "compress");
    m_Inputs.reporter->AddLine("Compressing files...");
    DeleteNumberedTempFiles();
    const int result = CompressEntries(configured);
    // What the encoders wrote is read back when the setup is written.
    CloseScratchFiles();
    if (result != 0)
        DeleteNumberedTempFiles();
    return result;
}

int ArchiveCompressor::CompressEntries(const CCompressionType &configured)
{
    BuildReporter &reporter = *m_Inputs.reporter;
    // A step-down changes this copy only, and holds for every later file.
    CCompressionType settings = configured;
    int result = CompressDependencyFiles();
    if (result != 0 || !m_Inputs.fileList)
        return result;
    CSetupFileDataList &list = *m_Inputs.fileList;

    std::size_t toCompress = 0;
    m_EntryStreams.assign(list.size(), EntryStream());
    for (std::size_t n = 0; n < list.size(); ++n) {
        CSetupFileData &entry = *list[n];
        entry.m_StoreOnly = entry.m_Compress ? 0 : 1;
        // Stored entries are read from the author's own files; compressed
        // ones from the encoders' scratch files (EntryData).
        entry.m_DataPath = entry.m_FullName;
        if (entry.m_Compress)
            ++toCompress;
    }
    if (toCompress > 0 && (result = FitDictionary(settings)) != 0)
        return result;

    const std::int32_t type = settings.GetType();
    int encoders = std::clamp(settings.GetCPUThreads(), 1, CCompressionType::MaxCPUThreads(type));
    const std::uint64_t budget = m_MemoryBudget ? m_MemoryBudget : defaultMemoryBudget();
    const std::uint64_t usage = lzmaEncoderMemoryUsage(EncoderSettings(settings));
    if (usage > 0)
        encoders = static_cast<int>(std::min<std::uint64_t>(encoders, budget / usage));
    // No more encoders than pieces of work: a large LZMA2 file is cut into
    // blocks that several encoders share.
    std::uint64_t pieces = 0;
    const LzmaEncoderSettings cut = EncoderSettings(settings);
    for (const auto &entry : list)
        if (entry->m_Compress)
            pieces += lzmaBlockCount(cut, entry->m_Size);
    encoders = static_cast<int>(
        std::max<std::uint64_t>(1, std::min<std::uint64_t>(encoders, pieces)));
    if (toCompress == 0)
        return CompressStoredEntries();
    if (m_Inputs.timeline)
        m_Inputs.timeline->setMemoryBudget(encoders, usage + CompressionQueue::bufferBytes(),
                                           MemoryBesideEncoders);
    m_Scratch.resize(static_cast<std::size_t>(encoders));
    for (std::size_t k = 0; k < m_Scratch.size(); ++k)
        m_Scratch[k].path = TempFilePath(k);
    CompressionQueue queue(m_Scratch, m_Allocator, m_Inputs.timeline);
    auto queueFrom = [&](std::size_t first) {
        std::vector<CompressionQueue::Source> files;
        for (std::size_t i = first; i < list.size(); ++i)
            if (list[i]->m_Compress)
                files.push_back({list[i]->m_FullName, list[i]->m_Size, list[i]->m_WriteStamp});
        queue.add(files, EncoderSettings(settings));
    };
    queueFrom(0);

    // The results are taken in batches: with many small files, taking them
    // one by one would make the build thread the bound.
    std::vector<CompressionQueue::Result> ready;
    std::size_t nextReady = 0;
    bool retry = false;
    // While the build waits for a file, it tells what the encoders began
    // meanwhile (the large files they take first), once for each file that
    // has no line of its own yet.
    std::set<std::string> told;
    auto tellBegun = [&](const std::string &waitedFor) {
        for (const std::string &source : queue.takeBegun())
            if (source != waitedFor && told.insert(source).second)
                reporter.AddLine("> Started compressing: " + source);
    };
    for (std::size_t n = 0; n < list.size();) {
        CSetupFileData &entry = *list[n];
        if (!retry)
            reporter.StepProgress();
        retry = false;
        if (!entry.m_Compress) {
            reporter.AddLine("> Copying (no compression): " + entry.m_FullName);
            if ((result = MeasureStoredEntry(n, entry)) != 0) {
                queue.clear();
                return result;
            }
        } else {
            reporter.AddLine("> Compressing: " + entry.m_FullName);
            told.insert(entry.m_FullName);
            if (nextReady == ready.size()) {
                ready.clear();
                nextReady = 0;
                const TimelineScope waiting(BuildLane(), BuildTimeline::Waiting);
                while (queue.takeReady(ready, ResultBatch, std::chrono::milliseconds(50)) == 0) {
                    tellBegun(entry.m_FullName);
                    if (!pumpAndPoll(*m_Inputs.reporter, result)) {
                        queue.clear();
                        return result;
                    }
                }
            }
            CompressionQueue::Result &done = ready[nextReady++];
            m_LastCRC = done.crc;
            m_LastCompressedSize = done.outputSize;
            if (done.code == LzmaMemoryError &&
                settings.GetDictionarySize() > SmallestDictionaryCode) {
                // Later files may have been encoded already: their results are
                // dropped and they are encoded again with the smaller dictionary.
                queue.clear();
                ready.clear();
                nextReady = 0;
                const std::string from = settings.GetDictionarySizeText();
                settings.StepDownDictionarySize();
                reporter.Warning("Memory allocation error. Scaling back dictionay size from: " +
                                    from + " to " + settings.GetDictionarySizeText(),
                                MemoryWarningCode);
                queueFrom(n);
                retry = true;
                continue;
            }
            if (done.code != LzmaNoError) {
                queue.clear();
                m_LastErrorText = LzmaCodecErrorText(done.code);
                reporter.Error(
                    failureText(m_LastErrorText, entry.m_FullName, done.file, done.reason),
                    CompressionCode);
                return CompressionCode;
            }
            if (m_LastCompressedSize >= entry.m_Size) {
                // Stored after all, from the author's own file; the CRC
                // computed while compressing stays, and the file's bytes
                // must give it when the setup is written.
                entry.m_StoreOnly = 1;
                entry.m_Compress = 0;
                m_LastCompressedSize = entry.m_Size;
                KeepMeasuredCrc(n, entry, m_LastCRC);
            } else {
                m_EntryStreams[n].entry = &entry;
                m_EntryStreams[n].ranges = std::move(done.ranges);
                entry.m_DataPath = m_Scratch[m_EntryStreams[n].ranges.front().scratch].path;
            }
        }
        entry.m_CompSize = m_LastCompressedSize;
        entry.m_CRC = m_LastCRC;
        reporter.AddLine(ratioLine(entry.m_Size, entry.m_CompSize));
        ++n;
        if (!pumpAndPoll(*m_Inputs.reporter, result)) {
            queue.clear();
            return result;
        }
    }
    return 0;
}

int ArchiveCompressor::MeasureStoredEntry(std::size_t n, CSetupFileData &entry)
{
    m_LastCompressedSize = entry.m_Size;
    // No CRC is computed for a file that asks for none: 0 is stored, and
    // only its size is checked when the setup is written.
    if (entry.m_NoCRC) {
        m_LastCRC = 0;
        return 0;
    }
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::string reason;
    std::int64_t written = 0;
    int code = MeasureFile(entry.m_FullName, crc, size, reason, &written);
    if (code == LzmaCancelled) {
        int result = 0;
        if (!pumpAndPoll(*m_Inputs.reporter, result))
            return result;
        code = LzmaReadError;
        reason = errorText(ECANCELED);
    }
    // The setup records the size the build verified and this CRC: a file
    // that holds other bytes now is not the file they describe.
    if (code == LzmaNoError && size != entry.m_Size) {
        code = LzmaInputEndError;
        reason = sizeChangedText(entry.m_Size, size);
    } else if (code == LzmaNoError && writtenSince(entry.m_WriteStamp, written, reason)) {
        // Nor, at its size, is a file written since: the setup records the
        // time of the one the build measured.
        code = LzmaReadError;
    }
    if (code != LzmaNoError) {
        m_LastErrorText = LzmaCodecErrorText(code);
        m_Inputs.reporter->Error(failureText(m_LastErrorText, entry.m_FullName, {}, reason),
                                 CompressionCode);
        return CompressionCode;
    }
    m_LastCRC = crc;
    KeepMeasuredCrc(n, entry, crc);
    return 0;
}

void ArchiveCompressor::KeepMeasuredCrc(std::size_t n, const CSetupFileData &entry,
                                        std::uint32_t crc)
{
    if (m_EntryStreams.size() < m_Inputs.fileList->size())
        m_EntryStreams.resize(m_Inputs.fileList->size());
    EntryStream &kept = m_EntryStreams[n];
    kept.entry = &entry;
    kept.ranges.clear();
    kept.crcMeasured = true;
    kept.crc = crc;
}

int ArchiveCompressor::CompressStoredEntries()
{
    int result = 0;
    const CSetupFileDataList &list = *m_Inputs.fileList;
    for (std::size_t n = 0; n < list.size(); ++n) {
        CSetupFileData &entry = *list[n];
        m_Inputs.reporter->StepProgress();
        m_Inputs.reporter->AddLine("> Copying (no compression): " + entry.m_FullName);
        if ((result = MeasureStoredEntry(n, entry)) != 0)
            return result;
        entry.m_CompSize = m_LastCompressedSize;
        entry.m_CRC = m_LastCRC;
        m_Inputs.reporter->AddLine(ratioLine(entry.m_Size, entry.m_CompSize));
        if (!pumpAndPoll(*m_Inputs.reporter, result))
            return result;
    }
    return 0;
}

} // namespace pm
