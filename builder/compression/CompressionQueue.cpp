#include "builder/compression/CompressionQueue.h"

#include "builder/compression/SourceChange.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/HostFile.h"
#include "builder/compression/ScratchFile.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <queue>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

struct FileJob
{
    std::string source;
    LzmaEncoderSettings settings;
    std::uint64_t size = 0;
    std::optional<std::int64_t> writeStamp;
    std::uint64_t pieces = 1;
    std::uint64_t generation = 0;

    // Guarded by the queue's mutex.
    std::uint64_t finished = 0;
    bool complete = false;
    bool begun = false;
    std::vector<int> codes;
    // The file a piece's failure concerns and why; "" for the others.
    std::vector<std::string> files;
    std::vector<std::string> reasons;
    std::vector<std::uint32_t> crcs;
    std::vector<CompressionQueue::Range> ranges;
};

// A piece not yet started. The largest pieces start first (the slowest work
// must not come last), the earlier file and piece among equals, so the
// blocks of one large file start in their order.
struct PendingPiece
{
    std::uint64_t length = 0;
    std::uint64_t order = 0;
    std::uint64_t piece = 0;
    std::shared_ptr<FileJob> job;
};

struct StartsLater
{
    bool operator()(const PendingPiece &a, const PendingPiece &b) const
    {
        if (a.length != b.length)
            return a.length < b.length;
        if (a.order != b.order)
            return a.order > b.order;
        return a.piece > b.piece;
    }
};

using PendingPieces = std::priority_queue<PendingPiece, std::vector<PendingPiece>, StartsLater>;

// An encoder reads and writes through buffers of this size.
constexpr std::uint64_t EncoderBufferBytes = std::uint64_t(2) << 20;

} // namespace

struct CompressionQueue::Shared
{
    std::mutex mutex;
    std::condition_variable workChanged;
    std::condition_variable resultReady;
    std::deque<std::shared_ptr<FileJob>> files; // not yet taken, in archive order
    std::vector<std::string> begun;             // begun since takeBegun last ran
    PendingPieces pending;
    std::uint64_t nextOrder = 0;
    int running = 0;
    BuildTimeline *timeline = nullptr;
    std::uint64_t generation = 0;
    bool stopping = false;
    std::atomic<bool> cancel{false};
    const EncoderAllocator *allocator = nullptr;
    std::vector<EncoderScratch> *scratch = nullptr;
    std::vector<std::thread> threads;
    // The memory the running encoders use now (guarded by the mutex).
    std::uint64_t memoryInUse = 0;

    void work(std::size_t encoderIndex, BuildTimeline::Lane *lane);
    // Encodes one piece into the encoder's scratch file; a codec code. On a
    // failure `file` and `reason` say which file and why (Result).
    int encodePiece(LzmaBlockEncoder &encoder, EncoderScratch &out, std::size_t scratchIndex,
                    FileJob &job, std::uint64_t piece, BuildTimeline::Lane *lane,
                    std::uint32_t &crc, Range &range, std::string &file, std::string &reason);
};

std::uint64_t CompressionQueue::bufferBytes()
{
    return EncoderBufferBytes;
}

CompressionQueue::CompressionQueue(std::vector<EncoderScratch> &scratch,
                                   const EncoderAllocator *allocator, BuildTimeline *timeline)
    : m_shared(new Shared)
{
    m_shared->allocator = allocator;
    m_shared->timeline = timeline;
    m_shared->scratch = &scratch;
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        BuildTimeline::Lane *lane =
            timeline ? &timeline->addLane("encoder " + std::to_string(i + 1)) : nullptr;
        m_shared->threads.emplace_back([s = m_shared.get(), i, lane] { s->work(i, lane); });
    }
}

CompressionQueue::~CompressionQueue()
{
    clear();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->workChanged.notify_all();
    for (std::thread &t : m_shared->threads)
        t.join();
}

void CompressionQueue::add(const std::vector<Source> &sources,
                           const LzmaEncoderSettings &settings)
{
    std::vector<std::shared_ptr<FileJob>> jobs;
    jobs.reserve(sources.size());
    for (const Source &source : sources) {
        auto job = std::make_shared<FileJob>();
        job->source = source.path;
        job->settings = settings;
        job->size = source.size;
        job->writeStamp = source.writeStamp;
        job->pieces = lzmaBlockCount(settings, job->size);
        job->codes.assign(job->pieces, LzmaNoError);
        job->files.assign(job->pieces, std::string());
        job->reasons.assign(job->pieces, std::string());
        job->crcs.assign(job->pieces, 0);
        job->ranges.resize(job->pieces);
        jobs.push_back(std::move(job));
    }
    {
        // All at once, so that the encoders choose among every file.
        std::lock_guard lock(m_shared->mutex);
        Shared &s = *m_shared;
        for (std::shared_ptr<FileJob> &job : jobs) {
            job->generation = s.generation;
            const std::uint64_t order = s.nextOrder++;
            for (std::uint64_t piece = 0; piece < job->pieces; ++piece)
                s.pending.push(
                    {lzmaPieceLength(settings, job->size, piece), order, piece, job});
            s.files.push_back(std::move(job));
        }
    }
    m_shared->workChanged.notify_all();
}

namespace {

CompressionQueue::Result resultOf(const FileJob &f)
{
    CompressionQueue::Result r;
    r.inputSize = f.size;
    for (std::size_t piece = 0; piece < f.codes.size(); ++piece)
        if (f.codes[piece] != LzmaNoError) {
            r.code = f.codes[piece];
            r.file = f.files[piece];
            r.reason = f.reasons[piece];
            break;
        }
    std::uint32_t whole = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
    for (std::uint64_t b = 0; b < f.pieces; ++b) {
        const std::uint64_t length = lzmaPieceLength(f.settings, f.size, b);
        whole = static_cast<std::uint32_t>(
            ::crc32_combine(whole, f.crcs[b], static_cast<z_off_t>(length)));
    }
    r.crc = whole;
    if (r.code == LzmaNoError) {
        r.ranges = f.ranges;
        for (const CompressionQueue::Range &range : r.ranges)
            r.outputSize += range.length;
    }
    return r;
}

} // namespace

std::size_t CompressionQueue::takeReady(std::vector<Result> &results, std::size_t most,
                                        std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_shared->mutex);
    Shared &s = *m_shared;
    const bool ready = s.resultReady.wait_for(
        lock, wait, [&] { return !s.files.empty() && s.files.front()->complete; });
    if (!ready)
        return 0;
    std::size_t taken = 0;
    while (taken < most && !s.files.empty() && s.files.front()->complete) {
        results.push_back(resultOf(*s.files.front()));
        s.files.pop_front();
        ++taken;
    }
    return taken;
}

std::optional<CompressionQueue::Result> CompressionQueue::takeNext(std::chrono::milliseconds wait)
{
    std::vector<Result> one;
    if (takeReady(one, 1, wait) == 0)
        return std::nullopt;
    return std::move(one.front());
}

std::vector<std::string> CompressionQueue::takeBegun()
{
    std::lock_guard lock(m_shared->mutex);
    std::vector<std::string> begun;
    begun.swap(m_shared->begun);
    return begun;
}

void CompressionQueue::clear()
{
    Shared &s = *m_shared;
    std::unique_lock lock(s.mutex);
    s.cancel = true;
    s.files.clear();
    s.begun.clear();
    s.pending = PendingPieces();
    ++s.generation;
    s.resultReady.wait(lock, [&] { return s.running == 0; });
    s.cancel = false;
}

void CompressionQueue::Shared::work(std::size_t encoderIndex, BuildTimeline::Lane *lane)
{
    LzmaBlockEncoder encoder(allocator);
    EncoderScratch &out = (*scratch)[encoderIndex];
    std::unique_lock lock(mutex);
    for (;;) {
        const BuildTimeline::Clock::time_point idle =
            lane ? BuildTimeline::Clock::now() : BuildTimeline::Clock::time_point();
        workChanged.wait(lock, [&] { return stopping || !pending.empty(); });
        if (lane)
            lane->time[BuildTimeline::Waiting] += BuildTimeline::Clock::now() - idle;
        if (stopping)
            return;
        PendingPiece next = pending.top();
        pending.pop();
        std::shared_ptr<FileJob> job = std::move(next.job);
        if (!job->begun) {
            job->begun = true;
            begun.push_back(job->source);
        }
        const std::uint64_t memory =
            lzmaEncoderMemoryUsage(job->settings, next.length) + EncoderBufferBytes;
        memoryInUse += memory;
        if (timeline)
            timeline->noteMemory(memoryInUse);
        ++running;
        lock.unlock();

        std::uint32_t crc = 0;
        Range range;
        range.scratch = encoderIndex;
        std::string file;
        std::string reason;
        const BuildTimeline::Clock::time_point start =
            lane ? BuildTimeline::Clock::now() : BuildTimeline::Clock::time_point();
        const int code = encodePiece(encoder, out, encoderIndex, *job, next.piece, lane, crc,
                                     range, file, reason);
        if (lane) {
            lane->spans.push_back({start, BuildTimeline::Clock::now()});
            ++lane->pieces;
            lane->bytesIn += next.length;
        }

        lock.lock();
        --running;
        memoryInUse -= memory;
        job->codes[next.piece] = code;
        job->files[next.piece] = std::move(file);
        job->reasons[next.piece] = std::move(reason);
        job->crcs[next.piece] = crc;
        job->ranges[next.piece] = range;
        if (++job->finished == job->pieces && job->generation == generation) {
            job->complete = true;
            resultReady.notify_all();
        } else if (running == 0) {
            // clear() waits for the last running encoder.
            resultReady.notify_all();
        }
    }
}

int CompressionQueue::Shared::encodePiece(LzmaBlockEncoder &encoder, EncoderScratch &out,
                                          std::size_t, FileJob &f, std::uint64_t piece,
                                          BuildTimeline::Lane *lane, std::uint32_t &crc,
                                          Range &range, std::string &file, std::string &reason)
{
    const bool first = piece == 0;
    const bool last = piece + 1 == f.pieces;
    LzmaBlockEncoder::Piece p;
    p.offset = lzmaPieceOffset(f.settings, piece);
    p.length = lzmaPieceLength(f.settings, f.size, piece);
    p.lastPiece = last;
    p.dropEndByte = !last;

    int input = -1;
    struct stat st{};
    int code = LzmaNoError;
    // The scratch file's failure is told with its own name and the
    // system's reason (a full disk), not as the source's.
    const auto scratchFailed = [&](int failed, int error) {
        file = out.path;
        reason = errorText(error);
        return failed;
    };
    if (const Status opened = pm::openRegularFile(pm::HostPath::fromNative(f.source), input, &st);
        !opened.ok()) {
        code = LzmaOpenInputError;
        reason = opened.message();
    } else if (static_cast<std::uint64_t>(st.st_size) != f.size) {
        // The header and the setup's records carry the size the build
        // measured: a file of another size is not the file they describe.
        code = LzmaInputEndError;
        reason = sizeChangedText(f.size, static_cast<std::uint64_t>(st.st_size));
    } else if (writtenSince(f.writeStamp, FileWriteStamp(st), reason)) {
        // Nor is a file written since, at its size: the records carry the
        // time it was measured with.
        code = LzmaReadError;
    } else if (out.fd < 0) {
        TimelineScope opening(lane, BuildTimeline::Writing);
        out.fd = pm::createScratchFile(out.path);
        out.size = 0;
        if (out.fd < 0)
            code = scratchFailed(LzmaOpenOutputError, errno);
    }
    range.offset = out.size;
    range.length = 0;
    std::uint64_t written = 0;
    int writeError = 0;
    // Written at their place, so that a short write never moves the next
    // stream.
    auto toScratch = [&](const std::uint8_t *bytes, std::size_t count) {
        while (count > 0) {
            const ssize_t put = ::pwrite(out.fd, bytes, count,
                                         static_cast<off_t>(out.size + written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                writeError = put < 0 ? errno : EIO;
                return false;
            }
            bytes += put;
            count -= static_cast<std::size_t>(put);
            written += static_cast<std::uint64_t>(put);
        }
        return true;
    };
    if (code == LzmaNoError && first) {
        // The first piece carries the stream's header in front of its block.
        const std::string header = lzmaStreamHeader(f.settings, f.size);
        TimelineScope writing(lane, BuildTimeline::Writing);
        if (!toScratch(reinterpret_cast<const std::uint8_t *>(header.data()), header.size()))
            code = LzmaWriteError;
    }
    if (code == LzmaNoError) {
        p.input = input;
        code = encoder.encode(f.settings, p, toScratch, crc, &cancel, lane);
        // The file ended early or went on past its end while it was read.
        if (code == LzmaInputEndError && ::fstat(input, &st) == 0)
            reason = sizeChangedText(f.size, static_cast<std::uint64_t>(st.st_size));
        // Or it was written at its size while it was read.
        if (code == LzmaNoError && ::fstat(input, &st) == 0 &&
            writtenSince(f.writeStamp, FileWriteStamp(st), reason))
            code = LzmaReadError;
    }
    if (code == LzmaWriteError)
        scratchFailed(code, writeError != 0 ? writeError : EIO);
    if (input >= 0)
        ::close(input);
    // A failed piece may have written part of its stream: the next one
    // starts behind it all the same.
    out.size += written;
    range.length = code == LzmaNoError ? written : 0;
    return code;
}

} // namespace pm
