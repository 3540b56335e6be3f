// The file lists at the size of a large project: 5 000 to 40 000 files in one
// source folder. "Learn" is the add-files memory learning the list (as every
// Add Files, drop, paste and delete does first); "Add" is the memory asked
// about every file of the folder in turn, as Add Files of the whole folder
// asks; "DeleteAll" is Select All then Delete without the window: the rows,
// their entries and the memory learning what is left.
#include "project/files/CSetupFileData.h"
#include "desktop/files/core/CAddFilesToProjectManager.h"
#include "desktop/files/core/FileListRows.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The project as the memory sees it: no constants, one base folder.
struct BenchProject final : AddFilesProject
{
    void RefillDesignTimeConstants() override {}
    std::string ExpandDesignTimeConstants(std::string_view text) const override
    {
        return std::string(text);
    }
    std::string GetBaseFolder(bool) const override { return "/src"; }
    bool IsInWindowsOrSystemFolder(std::string_view) const override { return false; }
    std::string MapToFolderVariable(std::string_view folder) const override
    {
        return std::string(folder);
    }
};

std::string fileName(std::int64_t i)
{
    return "File " + std::to_string(i) + ".dat";
}

CSetupFileDataList makeList(std::int64_t count)
{
    CSetupFileDataList list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = fileName(i);
        entry->m_Source = "/src/payload";
        entry->m_FullName = entry->m_Source + "/" + entry->m_FileName;
        entry->m_Dest = "%AppFolder%\\payload";
        entry->m_RTSource = "Archive";
        list.push_back(std::move(entry));
    }
    return list;
}

void BM_Learn(benchmark::State &state)
{
    BenchProject project;
    const CSetupFileDataList list = makeList(state.range(0));
    for (auto _ : state) {
        CAddFilesToProjectManager memory(project, true);
        memory.Initialize(&list);
        benchmark::DoNotOptimize(memory.GetFolders().data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_Add(benchmark::State &state)
{
    BenchProject project;
    const CSetupFileDataList empty;
    std::vector<std::string> paths;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        paths.push_back("/src/payload/" + fileName(i));
    for (auto _ : state) {
        CAddFilesToProjectManager memory(project, true);
        memory.Initialize(&empty);
        std::string destination;
        std::string runtime;
        int known = 0;
        for (const std::string &path : paths)
            known += memory.QueryAddFile(path, destination, runtime);
        benchmark::DoNotOptimize(known);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteAll(benchmark::State &state)
{
    BenchProject project;
    for (auto _ : state) {
        state.PauseTiming();
        CSetupFileDataList list = makeList(state.range(0));
        pm::FileListRows rows;
        std::vector<int> selected;
        for (const auto &entry : list)
            selected.push_back(rows.InsertFileRow(entry.get(), true));
        CAddFilesToProjectManager memory(project, true);
        state.ResumeTiming();

        std::vector<const CSetupFileData *> entries;
        for (int row : selected)
            entries.push_back(rows.GetEntry(row));
        rows.DeleteRows(selected);
        pm::DeleteEntries(list, entries);
        memory.Initialize(&list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark *bench)
{
    for (int count : {5000, 10000, 20000, 40000})
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_Learn)->Apply(sizes);
BENCHMARK(BM_Add)->Apply(sizes);
BENCHMARK(BM_DeleteAll)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
