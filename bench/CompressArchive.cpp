// Compression part of the setup build benchmark: every file of a payload
// folder (bench/payload.sh) becomes an archive entry, and the archive writer
// compresses them with the three configurations of the setup benchmark:
// "L2x8" (LZMA2_HIGH, 8 threads), "L1x2" (LZMA_HIGH, 2 threads) and "L1x1"
// (LZMA_HIGH, 1 thread), each with a 16 MB dictionary and word size 32. The
// payload is read once, untimed, before the runs. Then each configuration runs
// `runs` times, alternating, and the median wall time and the data part (the
// sum of the entries' compressed sizes) are printed. With --xz the three
// largest files are also compressed by xz with the same settings, and the
// throughput of "L1x1" on them is compared. --block cuts LZMA2 files into
// blocks of that many MiB instead of the standard block (to measure the
// choice of the standard block); --only runs one configuration.
//   bench_compress_archive PAYLOAD TEMPFOLDER [runs] [--xz] [--block MIB] [--only NAME]
#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/pipeline/CSetupBuilderBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Config
{
    const char *name;
    int type;
    int threads;
};

class QuietBuilder final : public CSetupBuilderBase
{
public:
    void WriteLine(std::string_view line) override
    {
        if (line.rfind("Error", 0) == 0 || line.rfind("Warning", 0) == 0)
            std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
};

CSetupFileDataList listOf(const std::vector<std::filesystem::path> &files)
{
    CSetupFileDataList list;
    for (const auto &path : files) {
        auto e = std::make_unique<CSetupFileData>();
        e->m_FullName = path.string();
        e->m_Size = std::filesystem::file_size(path);
        list.push_back(std::move(e));
    }
    return list;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Compresses `files`; returns the wall time, and the data part in `bytes`.
std::uint64_t blockBytes = 0;

double run(const Config &config, const std::vector<std::filesystem::path> &files,
           const std::string &temp, std::uint64_t &bytes)
{
    CSetupFileDataList list = listOf(files);
    QuietBuilder builder;
    CSetupArchiveWriter writer;
    writer.SetTempFolder(temp);
    writer.SetFileList(&list);
    writer.SetReporter(&builder);
    writer.SetLzma2BlockBytes(blockBytes);
    const auto start = std::chrono::steady_clock::now();
    const int result = writer.CompressFiles(CCompressionType(config.type, 24, 32, config.threads));
    const double seconds = secondsSince(start);
    if (result != 0)
        std::fprintf(stderr, "%s: result %d\n", config.name, result);
    bytes = 0;
    for (const auto &e : list)
        bytes += e->m_CompSize;
    writer.DeleteTempFiles();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PAYLOAD TEMPFOLDER [runs] [--xz]\n", argv[0]);
        return 2;
    }
    // Each figure shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string payload = argv[1];
    const std::string temp = argv[2];
    const int runs = argc > 3 && argv[3][0] != '-' ? std::max(1, std::atoi(argv[3])) : 3;
    bool xz = false;
    std::string only;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--xz")
            xz = true;
        else if (arg == "--block" && i + 1 < argc)
            blockBytes = std::uint64_t(std::atoi(argv[++i])) << 20;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    std::filesystem::create_directories(temp);

    std::vector<std::filesystem::path> files;
    std::uint64_t total = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(payload))
        if (entry.is_regular_file() && !entry.is_symlink())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Read once, untimed, so every run starts with the payload in the cache.
    std::vector<char> buffer(1 << 20);
    for (const auto &path : files) {
        std::ifstream in(path, std::ios::binary);
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
            total += std::uint64_t(in.gcount());
    }
    std::printf("payload: %zu files, %llu bytes\n", files.size(), (unsigned long long)total);

    const Config configs[] = {{"L2x8", 3, 8}, {"L1x2", 1, 2}, {"L1x1", 1, 1}};
    std::vector<double> times[3];
    std::uint64_t bytes[3] = {};
    for (int r = 0; r < runs; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!only.empty() && only != configs[c].name)
                continue;
            times[c].push_back(run(configs[c], files, temp, bytes[c]));
            std::printf("run %d %s: %.2f s\n", r + 1, configs[c].name, times[c].back());
        }
    for (int c = 0; c < 3; ++c)
        if (!times[c].empty())
            std::printf("%s: median %.2f s, data part %llu bytes\n", configs[c].name,
                    median(times[c]), (unsigned long long)bytes[c]);

    if (xz) {
        std::vector<std::filesystem::path> largest = files;
        std::sort(largest.begin(), largest.end(), [](const auto &a, const auto &b) {
            return std::filesystem::file_size(a) > std::filesystem::file_size(b);
        });
        largest.resize(std::min<std::size_t>(3, largest.size()));
        std::uint64_t size = 0;
        for (const auto &p : largest)
            size += std::filesystem::file_size(p);
        std::uint64_t ignored = 0;
        std::vector<double> ours, theirs;
        for (int r = 0; r < runs; ++r) {
            ours.push_back(run(configs[2], largest, temp, ignored));
            const auto start = std::chrono::steady_clock::now();
            for (const auto &p : largest) {
                const std::string command =
                    "xz --format=lzma -T1 --lzma1=dict=16MiB,lc=3,lp=0,pb=2,mf=bt4,nice=32,"
                    "depth=32,mode=normal -c '" + p.string() + "' > /dev/null";
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "xz failed on %s\n", p.c_str());
            }
            theirs.push_back(secondsSince(start));
        }
        const double mb = double(size) / 1e6;
        std::printf("three largest (%llu bytes): L1x1 %.1f MB/s, xz %.1f MB/s, ratio %.2f\n",
                    (unsigned long long)size, mb / median(ours), mb / median(theirs),
                    median(theirs) / median(ours));
    }
    return 0;
}
