#include "builder/compression/CompressionQueue.h"

#include "builder/compression/ScratchFile.h"

#include <zlib.h>

#include <algorithm>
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
    std::string destination;
    LzmaEncoderSettings settings;
    std::uint64_t size = 0;
    std::uint64_t pieces = 1;
    std::uint64_t generation = 0;

    // Guarded by the queue's mutex.
    std::uint64_t finished = 0;
    bool complete = false;
    CompressionQueue::Result result;

    // Guarded by `writing`: the destination is written in block order.
    std::mutex writing;
    std::unique_ptr<ScratchFile> output;
    int outputCode = LzmaNoError;
    std::uint64_t flushed = 0;
    std::vector<std::string> buffered;
    std::vector<int> codes;
    std::vector<std::uint32_t> crcs;
    std::vector<char> done;
};

// A piece not yet started. The largest pieces start first (the slowest work
// must not come last), the earlier file and piece among equals.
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

} // namespace

// The memory a block held until it is written may take: LZMA2 stores what it
// cannot shrink, a few bytes per 64 KiB chunk over its length.
static std::uint64_t heldEstimate(std::uint64_t length)
{
    return length + length / 1024 + 4096;
}

struct CompressionQueue::Shared
{
    std::mutex mutex;
    std::condition_variable workChanged;
    std::condition_variable resultReady;
    std::deque<std::shared_ptr<FileJob>> files; // not yet taken, in archive order
    // The first pieces of files, which write into their destination as they
    // go, and the pieces after them, which wait in memory until written.
    PendingPieces firstPieces;
    PendingPieces laterPieces;
    std::uint64_t nextOrder = 0;
    int running = 0;
    // Blocks after the first of their file are held in memory from their
    // start until they are written: how many, and their bytes at most.
    int heldBlocks = 0;
    std::uint64_t heldBytes = 0;
    std::uint64_t memoryForBlocks = UINT64_MAX;
    BuildTimeline *timeline = nullptr;
    int encoders = 1;
    std::uint64_t generation = 0;
    bool stopping = false;
    std::atomic<bool> cancel{false};
    const EncoderAllocator *allocator = nullptr;
    std::vector<std::thread> threads;

    // At most twice as many held blocks as encoders, within the memory left
    // for them; one is always allowed, so the work goes on.
    bool canHold(std::uint64_t length) const
    {
        return heldBlocks == 0 || (heldBlocks < encoders * 2 &&
                                   heldBytes + heldEstimate(length) <= memoryForBlocks);
    }
    bool hasWork() const
    {
        return !firstPieces.empty() ||
               (!laterPieces.empty() && canHold(laterPieces.top().length));
    }
    // The piece to start now; hasWork() must be true.
    PendingPiece takeWork();

    void work(BuildTimeline::Lane *lane);
    // Returns the estimated bytes of the held blocks it wrote (or dropped).
    std::uint64_t encodePiece(LzmaBlockEncoder &encoder, const std::shared_ptr<FileJob> &job,
                              std::uint64_t piece, BuildTimeline::Lane *lane,
                              int &written);
};

CompressionQueue::CompressionQueue(int encoders, const EncoderAllocator *allocator,
                                   BuildTimeline *timeline, std::uint64_t memoryForBlocks)
    : m_shared(new Shared)
{
    m_shared->encoders = std::max(1, encoders);
    m_shared->allocator = allocator;
    m_shared->timeline = timeline;
    m_shared->memoryForBlocks = memoryForBlocks;
    for (int i = 0; i < m_shared->encoders; ++i) {
        BuildTimeline::Lane *lane =
            timeline ? &timeline->addLane("encoder " + std::to_string(i + 1)) : nullptr;
        m_shared->threads.emplace_back([s = m_shared.get(), lane] { s->work(lane); });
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

void CompressionQueue::add(const std::string &source, const std::string &destination,
                           const LzmaEncoderSettings &settings)
{
    add({{source, destination}}, settings);
}

void CompressionQueue::add(const std::vector<File> &files, const LzmaEncoderSettings &settings)
{
    std::vector<std::shared_ptr<FileJob>> jobs;
    jobs.reserve(files.size());
    for (const File &file : files) {
        auto job = std::make_shared<FileJob>();
        job->source = file.source;
        job->destination = file.destination;
        job->settings = settings;
        struct stat st{};
        if (::stat(file.source.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            job->size = static_cast<std::uint64_t>(st.st_size);
        job->pieces = lzmaBlockCount(settings, job->size);
        job->buffered.resize(job->pieces);
        job->codes.assign(job->pieces, LzmaNoError);
        job->crcs.assign(job->pieces, 0);
        job->done.assign(job->pieces, 0);
        jobs.push_back(std::move(job));
    }
    {
        // All at once, so that the encoders choose among every file.
        std::lock_guard lock(m_shared->mutex);
        Shared &s = *m_shared;
        for (std::shared_ptr<FileJob> &job : jobs) {
            job->generation = s.generation;
            const std::uint64_t order = s.nextOrder++;
            for (std::uint64_t piece = 0; piece < job->pieces; ++piece) {
                PendingPiece pending{lzmaPieceLength(settings, job->size, piece), order, piece,
                                     job};
                (piece == 0 ? s.firstPieces : s.laterPieces).push(std::move(pending));
            }
            s.files.push_back(std::move(job));
        }
    }
    m_shared->workChanged.notify_all();
}

PendingPiece CompressionQueue::Shared::takeWork()
{
    const bool later =
        !laterPieces.empty() && canHold(laterPieces.top().length) &&
        (firstPieces.empty() || !StartsLater()(laterPieces.top(), firstPieces.top()));
    PendingPieces &from = later ? laterPieces : firstPieces;
    PendingPiece piece = from.top();
    from.pop();
    return piece;
}

std::optional<CompressionQueue::Result> CompressionQueue::takeNext(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_shared->mutex);
    Shared &s = *m_shared;
    const bool ready = s.resultReady.wait_for(
        lock, wait, [&] { return !s.files.empty() && s.files.front()->complete; });
    if (!ready)
        return std::nullopt;
    Result result = s.files.front()->result;
    s.files.pop_front();
    lock.unlock();
    s.workChanged.notify_all();
    return result;
}

void CompressionQueue::clear()
{
    Shared &s = *m_shared;
    std::unique_lock lock(s.mutex);
    s.cancel = true;
    s.files.clear();
    s.firstPieces = PendingPieces();
    s.laterPieces = PendingPieces();
    ++s.generation;
    s.resultReady.wait(lock, [&] { return s.running == 0; });
    s.heldBlocks = 0;
    s.heldBytes = 0;
    s.cancel = false;
}

void CompressionQueue::Shared::work(BuildTimeline::Lane *lane)
{
    LzmaBlockEncoder encoder(allocator);
    std::unique_lock lock(mutex);
    for (;;) {
        std::shared_ptr<FileJob> job;
        std::uint64_t piece = 0;
        const BuildTimeline::Clock::time_point idle =
            lane ? BuildTimeline::Clock::now() : BuildTimeline::Clock::time_point();
        // A block after the first waits in memory until the blocks before it
        // are written, so only a few of them may be under way.
        workChanged.wait(lock, [&] { return stopping || hasWork(); });
        if (lane)
            lane->time[BuildTimeline::Waiting] += BuildTimeline::Clock::now() - idle;
        if (stopping)
            return;
        PendingPiece pending = takeWork();
        job = std::move(pending.job);
        piece = pending.piece;
        if (piece > 0) {
            ++heldBlocks;
            heldBytes += heldEstimate(pending.length);
            if (timeline)
                timeline->noteHeldBytes(heldBytes);
        }
        ++running;
        lock.unlock();
        int writtenBlocks = 0;
        std::uint64_t writtenBytes = 0;
        if (lane) {
            const BuildTimeline::Clock::time_point start = BuildTimeline::Clock::now();
            writtenBytes = encodePiece(encoder, job, piece, lane, writtenBlocks);
            lane->spans.push_back({start, BuildTimeline::Clock::now()});
            ++lane->pieces;
            lane->bytesIn += pending.length;
        } else {
            writtenBytes = encodePiece(encoder, job, piece, nullptr, writtenBlocks);
        }
        lock.lock();
        --running;
        if (job->generation == generation) {
            heldBlocks -= writtenBlocks;
            heldBytes -= writtenBytes;
        }
        if (++job->finished == job->pieces && job->generation == generation)
            job->complete = true;
        resultReady.notify_all();
        workChanged.notify_all();
    }
}

std::uint64_t CompressionQueue::Shared::encodePiece(LzmaBlockEncoder &encoder,
                                                    const std::shared_ptr<FileJob> &job,
                                                    std::uint64_t piece,
                                                    BuildTimeline::Lane *lane, int &written)
{
    std::uint64_t released = 0;
    written = 0;
    FileJob &f = *job;
    const bool first = piece == 0;
    const bool last = piece + 1 == f.pieces;
    LzmaBlockEncoder::Piece p;
    p.offset = lzmaPieceOffset(f.settings, piece);
    p.length = lzmaPieceLength(f.settings, f.size, piece);
    p.lastPiece = last;
    p.dropEndByte = !last;

    std::uint64_t output = 0;
    std::string memory;
    if (!first)
        memory.reserve(static_cast<std::size_t>(heldEstimate(p.length)));
    auto toFile = [&](const std::uint8_t *bytes, std::size_t count) {
        output += count;
        return f.output->write(std::string_view(reinterpret_cast<const char *>(bytes), count));
    };
    auto toMemory = [&](const std::uint8_t *bytes, std::size_t count) {
        memory.append(reinterpret_cast<const char *>(bytes), count);
        return true;
    };

    int code = LzmaNoError;
    std::uint32_t crc = 0;
    const int input = ::open(f.source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    if (input < 0 || ::fstat(input, &st) != 0 || !S_ISREG(st.st_mode)) {
        code = LzmaOpenInputError;
    } else if (static_cast<std::uint64_t>(st.st_size) < f.size) {
        // The file shrank after its size went into the header.
        code = LzmaInputEndError;
    } else {
        p.input = input;
        if (first) {
            // The first piece streams straight into the destination; the
            // others are written behind it in order.
            std::lock_guard lock(f.writing);
            TimelineScope opening(lane, BuildTimeline::Writing);
            f.output = std::make_unique<ScratchFile>(f.destination);
            if (!f.output->open()) {
                f.outputCode = LzmaOpenOutputError;
            } else {
                const std::string header = lzmaStreamHeader(f.settings, f.size);
                if (!toFile(reinterpret_cast<const std::uint8_t *>(header.data()), header.size()))
                    f.outputCode = LzmaWriteError;
            }
        }
        if (first && f.outputCode != LzmaNoError)
            code = f.outputCode;
        else
            code = encoder.encode(f.settings, p, first ? LzmaBlockEncoder::Output(toFile)
                                                       : LzmaBlockEncoder::Output(toMemory),
                                  crc, &cancel, lane);
    }
    if (input >= 0)
        ::close(input);

    std::lock_guard lock(f.writing);
    TimelineScope writing(lane, BuildTimeline::Writing);
    f.codes[piece] = code;
    f.crcs[piece] = crc;
    f.done[piece] = 1;
    if (first)
        f.result.outputSize = output;
    else
        f.buffered[piece] = std::move(memory);
    // Write every finished block that now follows the written ones.
    while (f.flushed < f.pieces && f.done[f.flushed]) {
        const std::uint64_t b = f.flushed++;
        if (b == 0)
            continue;
        if (f.outputCode == LzmaNoError && f.codes[0] == LzmaNoError && f.output) {
            if (!f.output->write(f.buffered[b]))
                f.outputCode = LzmaWriteError;
            f.result.outputSize += f.buffered[b].size();
        }
        std::string().swap(f.buffered[b]);
        ++written;
        released += heldEstimate(lzmaPieceLength(f.settings, f.size, b));
    }
    if (f.flushed < f.pieces)
        return released;

    CompressionQueue::Result &r = f.result;
    r.inputSize = f.size;
    r.code = LzmaNoError;
    for (int c : f.codes)
        if (c != LzmaNoError) {
            r.code = c;
            break;
        }
    if (r.code == LzmaNoError && f.outputCode != LzmaNoError)
        r.code = f.outputCode;
    std::uint32_t whole = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
    for (std::uint64_t b = 0; b < f.pieces; ++b) {
        const std::uint64_t length = lzmaPieceLength(f.settings, f.size, b);
        whole = static_cast<std::uint32_t>(
            ::crc32_combine(whole, f.crcs[b], static_cast<z_off_t>(length)));
    }
    r.crc = whole;
    if (f.output) {
        if (r.code == LzmaNoError && !f.output->finish())
            r.code = LzmaWriteError;
        if (r.code != LzmaNoError)
            f.output->discard();
        f.output.reset();
    }
    return released;
}

} // namespace pm
