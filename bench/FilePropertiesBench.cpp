// File Properties on many rows, without the window: 10 000 to 80 000 selected
// files of one list (distinct names in folders of 100, renumbered install
// orders). "Collect" fills the value holders of the sheet for several
// entries, as opening it does; "MoveCheck" asks whether moving the selection
// to another folder would give two files one path, as the General page's
// folder button does (the list also holds a quarter as many files that are not
// selected); "Apply" applies a changed destination to every entry, as OK does.
// Each should take time in step with the rows.
#include "desktop/files/core/multiple/MultiPropHolders.h"
#include "project/files/CSetupFileData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The checks of the files on disk answer at once: what is measured is the
// holders' own work.
class NoChecks final : public pm::MultiPropChecks
{
public:
    std::string ExpandConstants(std::string_view path) override { return std::string(path); }
    std::string VersionDescription(std::string_view) override { return {}; }
    bool IsSelfRegistering(std::string_view) override { return false; }
    std::string FontName(std::string_view) override { return "Unknown"; }
};

// `selected` files, then a quarter as many others.
CSetupFileDataList makeList(std::int64_t selected)
{
    CSetupFileDataList list;
    const std::int64_t count = selected + selected / 4;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CSetupFileData>();
        const bool chosen = i < selected;
        entry->m_FileName = (chosen ? "File " : "Other ") + std::to_string(i) + ".dat";
        entry->m_Source = "/src/payload/folder " + std::to_string(i / 100);
        entry->m_FullName = entry->m_Source + "/" + entry->m_FileName;
        entry->m_Dest = "%AppFolder%\\folder " + std::to_string(i / 100);
        entry->m_RTSource = "Archive";
        entry->m_Desc = "File number " + std::to_string(i);
        entry->m_InstallOrder = static_cast<std::int32_t>(1000 + i * 10);
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<CSetupFileData *> selection(const CSetupFileDataList &list, std::int64_t selected)
{
    std::vector<CSetupFileData *> entries;
    for (std::int64_t i = 0; i < selected; ++i)
        entries.push_back(list[static_cast<std::size_t>(i)].get());
    return entries;
}

void BM_Collect(benchmark::State &state)
{
    const CSetupFileDataList list = makeList(state.range(0));
    const std::vector<CSetupFileData *> entries = selection(list, state.range(0));
    for (auto _ : state) {
        pm::MultiPropHolders holders;
        benchmark::DoNotOptimize(pm::FillHolders(holders, entries, false));
        benchmark::DoNotOptimize(holders.m_FileName.m_Originals.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MoveCheck(benchmark::State &state)
{
    const CSetupFileDataList list = makeList(state.range(0));
    const std::vector<CSetupFileData *> entries = selection(list, state.range(0));
    CMultiPropString names;
    const auto expand = [](std::string_view path) { return std::string(path); };
    for (auto _ : state) {
        const std::string duplicate =
            pm::FindDuplicatePath("/moved/here", names, entries, list, expand);
        if (!duplicate.empty())
            state.SkipWithError("the moved files met another");
        benchmark::DoNotOptimize(duplicate.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_Apply(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const CSetupFileDataList list = makeList(state.range(0));
        const std::vector<CSetupFileData *> entries = selection(list, state.range(0));
        pm::MultiPropHolders holders;
        pm::FillHolders(holders, entries, false);
        holders.m_Dest.m_nMode = CMultiPropString::ChangeAll;
        holders.m_Dest.m_strText = "%AppFolder%\\moved";
        NoChecks checks;
        pm::MultiPropLostRegistrations lost;
        state.ResumeTiming();
        benchmark::DoNotOptimize(pm::ApplyHolders(holders, entries, false, checks, lost).size());
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark *bench)
{
    for (int count : {10000, 20000, 40000, 80000})
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_Collect)->Apply(sizes);
BENCHMARK(BM_MoveCheck)->Apply(sizes);
BENCHMARK(BM_Apply)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
