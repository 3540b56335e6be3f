// Session variable expansion of 1 MB texts with 1,000 variables, next to a
// plain version of the same loop (every pass: each variable's occurrences
// found with memmem and the text rebuilt; stop when a pass changes nothing,
// or after as many passes that lengthen the text as there are variables plus
// one). The self-growing row adds a variable whose value holds its own name
// with other text, in a short text: every pass lengthens it.
#include "project/variables/CSessionVariableManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kTextSize = 1024 * 1024;
constexpr int kVariables = 1000;

using Variables = std::vector<std::pair<std::string, std::string>>;

const Variables &variables()
{
    static const Variables list = [] {
        Variables v;
        for (int i = 0; i < kVariables; ++i)
            v.emplace_back("%Var" + std::to_string(i) + "%", "value " + std::to_string(i));
        return v;
    }();
    return list;
}

// The 1,000 and one more whose value is its own name after one character.
const Variables &growingVariables()
{
    static const Variables list = [] {
        Variables v = variables();
        v.emplace_back("%Grow%", "x%Grow%");
        return v;
    }();
    return list;
}

CSessionVariableManager *makeManager(const Variables &list)
{
    auto *made = new CSessionVariableManager;
    for (const auto &[name, value] : list)
        made->SetVariable(name, value, CSessionVar::Custom);
    return made;
}

const CSessionVariableManager &manager()
{
    static CSessionVariableManager *m = makeManager(variables());
    return *m;
}

const CSessionVariableManager &growingManager()
{
    static CSessionVariableManager *m = makeManager(growingVariables());
    return *m;
}

// Words with a variable's name every few words, cycling through all of them.
const std::string &wordsText()
{
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < kTextSize; ++i)
            t += "some words of a path %Var" + std::to_string(i % kVariables) + "% and more ";
        return t;
    }();
    return text;
}

const std::string &percentText()
{
    static const std::string text(kTextSize, '%');
    return text;
}

const std::string &growingText()
{
    static const std::string text = "%ProgramFiles%\\%Var7%\\%Grow%\\%Var999%\\setup.log";
    return text;
}

std::string referenceExpand(std::string text, const Variables &vars)
{
    std::size_t lengthening = 0;
    while (true) {
        const std::string before = text;
        for (const auto &[name, value] : vars) {
            std::string out;
            std::size_t from = 0;
            while (true) {
                const void *hit = ::memmem(text.data() + from, text.size() - from, name.data(),
                                           name.size());
                if (!hit)
                    break;
                const std::size_t at = static_cast<const char *>(hit) - text.data();
                out.append(text, from, at - from);
                out += value;
                from = at + name.size();
            }
            if (from == 0)
                continue;
            out.append(text, from, std::string::npos);
            text.swap(out);
        }
        if (text == before)
            return text;
        if (text.size() > before.size() && ++lengthening >= vars.size() + 1)
            return text;
    }
}

void run(benchmark::State &state, const std::string &text, bool reference,
         bool growing = false)
{
    const Variables &list = growing ? growingVariables() : variables();
    const CSessionVariableManager &expander = growing ? growingManager() : manager();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string result = reference ? referenceExpand(text, list)
                                       : expander.ExpandVariables(text);
        size = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["result_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WordsExpand(benchmark::State &state) { run(state, wordsText(), false); }
void BM_WordsReference(benchmark::State &state) { run(state, wordsText(), true); }
void BM_PercentExpand(benchmark::State &state) { run(state, percentText(), false); }
void BM_PercentReference(benchmark::State &state) { run(state, percentText(), true); }
void BM_SelfGrowingExpand(benchmark::State &state) { run(state, growingText(), false, true); }
void BM_SelfGrowingReference(benchmark::State &state) { run(state, growingText(), true, true); }

} // namespace

BENCHMARK(BM_WordsExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordsReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfGrowingExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfGrowingReference)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
