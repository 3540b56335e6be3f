// Load, walk and save a 20 MB project file with CXmlDocument, and parse the
// same bytes with pugixml for comparison.
#include "ProjectXml.h"

#include "foundation/xml/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kFileSize = 20 * 1024 * 1024;

const std::string &projectText()
{
    static const std::string text = makeProjectXml(kFileSize);
    return text;
}

// The project file on disk, in iso-8859-1 as the designer saves it.
const std::string &projectPath()
{
    static const std::string path = [] {
        std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
        std::string file = folder + "/pellmoor-bench-" + std::to_string(::getpid()) + ".pmr";
        CXmlDocument doc(projectText());
        if (!doc.SaveFile(pm::HostPath::fromNative(file)))
            std::abort();
        return file;
    }();
    return path;
}

void setBytes(benchmark::State &state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Visits every element and reads its name, first attribute and text.
std::size_t walk(CXmlDocument &doc)
{
    std::size_t seen = 0;
    doc.RewindDocument();
    while (true) {
        if (doc.FindNextElement()) {
            seen += doc.GetNodeName().size() + doc.GetAttributeNameByIndex(0).size() +
                    doc.GetText().size();
            doc.RewindChildren();
            doc.EnterElement();
        } else if (!doc.LeaveElement()) {
            return seen;
        }
    }
}

void ParseCXmlDocument(benchmark::State &state)
{
    const std::string &text = projectText();
    for (auto _ : state) {
        CXmlDocument doc;
        benchmark::DoNotOptimize(doc.SetDocument(text));
    }
    setBytes(state, text.size());
}
BENCHMARK(ParseCXmlDocument)->Unit(benchmark::kMillisecond);

void ParsePugixml(benchmark::State &state)
{
    const std::string &text = projectText();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    setBytes(state, text.size());
}
BENCHMARK(ParsePugixml)->Unit(benchmark::kMillisecond);

void LoadFile(benchmark::State &state)
{
    const std::string &path = projectPath();
    for (auto _ : state) {
        CXmlDocument doc;
        benchmark::DoNotOptimize(doc.LoadFile(pm::HostPath::fromNative(path)));
    }
    setBytes(state, projectText().size());
}
BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond);

void Walk(benchmark::State &state)
{
    CXmlDocument doc(projectText());
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(doc));
    state.counters["elements"] = doc.GetElementCount();
}
BENCHMARK(Walk)->Unit(benchmark::kMillisecond);

void SaveFile(benchmark::State &state)
{
    CXmlDocument doc(projectText());
    const std::string out = projectPath() + ".saved";
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SaveFile(pm::HostPath::fromNative(out)));
    std::remove(out.c_str());
    setBytes(state, projectText().size());
}
BENCHMARK(SaveFile)->Unit(benchmark::kMillisecond);

void Write(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(makeProjectXml(2 * 1024 * 1024));
    setBytes(state, 2 * 1024 * 1024);
}
BENCHMARK(Write)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory mapped, so that every iteration of both parsers runs on
    // memory already touched: on virtual machines a first touch of fresh pages
    // can cost more than the parse itself and would measure the host, not us.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    std::printf("project file: %zu bytes\n", projectText().size());
    benchmark::RunSpecifiedBenchmarks();
    std::remove(projectPath().c_str());
    return 0;
}
