// The build's "expand folder references" step on a large archive list: one
// folder reference at the head of the list, then 20 000 to 160 000 ordinary
// entries. The reference's folder holds a quarter as many files as there are
// entries after it, so a step that moved every later entry for each file it
// adds grows with the square of the list, and one that builds the expanded
// list once grows with its length. "ReferenceAlone" is the same reference
// with nothing after it: what the scan and the new entries cost by
// themselves.
#include "builder/BuildReporter.h"
#include "builder/steps/CBuildTimeFolderRefExpander.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Takes every line and never stops the build.
class QuietReporter final : public pm::BuildReporter
{
public:
    void WriteLine(std::string_view) override {}
    void Warning(std::string_view, int) override {}
    void Error(std::string_view, int) override {}
    void AddSummaryLine(std::string_view) override {}
    void AddSegmentCreated(std::string_view) override {}
    void SetProgressRange(int) override {}
    void StepProgress() override {}
    void PumpMessages() override {}
    bool IsCancelled() override { return false; }
    bool GetReportStatus() const override { return false; }
};

// A folder of `count` empty files under the benchmark's own temporary folder,
// made once for each count and removed as the program ends.
class Folders
{
public:
    ~Folders()
    {
        std::error_code ignored;
        if (!m_root.empty())
            fs::remove_all(m_root, ignored);
    }
    std::string folderOf(std::int64_t count)
    {
        if (m_root.empty()) {
            const char *tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") +
                                  "/pellmoor-folder-refs-XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr)
                std::abort();
            m_root = pattern;
        }
        auto known = m_made.find(count);
        if (known != m_made.end())
            return known->second;
        const std::string folder = m_root + "/files-" + std::to_string(count);
        fs::create_directories(folder);
        for (std::int64_t i = 0; i < count; ++i) {
            const std::string path = folder + "/file" + std::to_string(i) + ".txt";
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                std::abort();
            ::close(fd);
        }
        return m_made.emplace(count, folder).first->second;
    }

private:
    std::string m_root;
    std::map<std::int64_t, std::string> m_made;
};

Folders &folders()
{
    static Folders made;
    return made;
}

CSetupFileDataList makeList(const std::string &folder, std::int64_t entriesAfter)
{
    CSetupFileDataList list;
    list.reserve(static_cast<std::size_t>(entriesAfter) + 1);
    auto reference = std::make_unique<CSetupFileData>();
    reference->m_FldRef = 1;
    reference->m_Source = folder;
    reference->m_FileName = "*.*";
    reference->m_Dest = "%AppFolder%\\files";
    list.push_back(std::move(reference));
    for (std::int64_t i = 0; i < entriesAfter; ++i) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = "entry" + std::to_string(i) + ".dat";
        entry->m_Source = "/src/payload/";
        entry->m_FullName = entry->m_Source + entry->m_FileName;
        entry->m_Dest = "%AppFolder%\\payload";
        list.push_back(std::move(entry));
    }
    return list;
}

void expand(benchmark::State &state, std::int64_t files, std::int64_t entriesAfter)
{
    const std::string folder = folders().folderOf(files);
    QuietReporter reporter;
    std::size_t expanded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<CSetupFileDataList>(makeList(folder, entriesAfter));
        state.ResumeTiming();
        CBuildTimeFolderRefExpander expander;
        if (expander.ExpandFolderReferences(list.get(), &reporter) != 0)
            state.SkipWithError("the expansion failed");
        state.PauseTiming();
        expanded = list->size();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(expanded);
}

// The reference ahead of `entries` entries, its folder a quarter as large.
void BM_ReferenceAheadOfEntries(benchmark::State &state)
{
    expand(state, state.range(0) / 4, state.range(0));
}

// The same reference with nothing after it.
void BM_ReferenceAlone(benchmark::State &state)
{
    expand(state, state.range(0) / 4, 0);
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (std::int64_t n : {20000, 40000, 80000, 160000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

BENCHMARK(BM_ReferenceAheadOfEntries)->Apply(sizes);
BENCHMARK(BM_ReferenceAlone)->Apply(sizes);

BENCHMARK_MAIN();
