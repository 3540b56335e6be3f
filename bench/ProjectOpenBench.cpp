// Opening a large project: 20 000 file entries (see LargeProject.h), a few of
// them with descriptions in German, so the file holds Windows-1252 text.
//   bench_project_open --generate FILE        writes the project through the program's save
//   bench_project_open --time WHAT FILE [RUNS] one run untimed, then the medians of RUNS runs
//       (5 by default): "WHAT <wall ms> <CPU ms> <user CPU ms>"
//   bench_project_open --peak WHAT FILE       peak memory of one run: "WHAT <MB> <MB before>"
// WHAT is one kind of work, each in a process of its own so that none inherits
// another's heap: "open" (the designer's open, headless, with its checkpoint),
// "reader" (the project file's reader alone: load, parse, read the sections),
// "parse" (our XML document's load and parse alone), "pugixml-load" (pugixml's
// load of the file) and "pugixml-parse" (pugixml's parse of its bytes already
// in memory). bench/project_open runs them all, alternating.
#include "LargeProject.h"

#include "document/CDesignDoc.h"
#include "project/content/CPMRXMLDocumentSerializer.h"
#include "project/content/ProjectContent.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/UserInteraction.h"
#include "project/shell/DesignApplication.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Wall time and the process's CPU time (user and system, and user alone): on
// a busy machine the CPU time says more of the work itself, and the user time
// leaves out the kernel's page faults, whose cost differs most between machines.
struct Times
{
    double wall = 0;
    double cpu = 0;
    double user = 0;   // CPU time outside the kernel: without page faults and reading
};

// The process's CPU time, all and user only.
std::pair<double, double> cpuMs()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), ms(usage.ru_utime)};
}

Times measure(const std::function<void()> &run)
{
    const auto start = Clock::now();
    const auto [cpuStart, userStart] = cpuMs();
    run();
    const auto [cpuEnd, userEnd] = cpuMs();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            cpuEnd - cpuStart, userEnd - userStart};
}

Times median(const std::vector<Times> &times)
{
    auto middle = [&](double Times::*field) {
        std::vector<double> values;
        for (const Times &t : times)
            values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Times::wall), middle(&Times::cpu), middle(&Times::user)};
}

double peakMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A designer without windows whose own files go to a folder of the run.
class HeadlessDesigner
{
public:
    HeadlessDesigner()
        : m_folder(std::filesystem::temp_directory_path()
                   / ("pellmoor-open-bench-" + std::to_string(::getpid()))),
          m_scope(m_quiet)
    {
        std::filesystem::create_directories(m_folder);
        CDirectoryManager::Roots roots = CDirectoryManager::RootsFromEnvironment();
        roots.userDataHome = (m_folder / "user").string();
        roots.documentsFolder = (m_folder / "documents").string();
        m_folders = std::make_unique<CDirectoryManager>(roots);
        m_doc = std::make_unique<CDesignDoc>(CDesignDoc::Environment{m_app, *m_folders});
    }
    ~HeadlessDesigner()
    {
        m_doc.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    CDesignDoc &doc() { return *m_doc; }

private:
    std::filesystem::path m_folder;
    pm::HeadlessInteraction m_quiet{true};
    pm::ScopedUserInteraction m_scope;
    pm::HeadlessApplication m_app;
    std::unique_ptr<CDirectoryManager> m_folders;
    std::unique_ptr<CDesignDoc> m_doc;
};

int generate(const std::string &file)
{
    HeadlessDesigner designer;
    CDesignDoc &doc = designer.doc();
    doc.OnNewDocument();
    fillLargeProject(doc, 0);
    auto &entries = doc.m_Content.m_ArchiveFiles;
    for (std::size_t i = 0; i < entries.size(); i += 50)
        entries[i]->m_Desc = "Übersicht der Größen für Käufer";
    const pm::Status saved = doc.OnSaveDocument(pm::HostPath::fromNative(file));
    if (!saved.ok()) {
        std::fprintf(stderr, "%s\n", saved.message().c_str());
        return 1;
    }
    std::printf("Project: %zu file entries, %zu languages: %.1f MB\n", entries.size(),
                doc.m_Content.m_Languages.size(),
                static_cast<double>(std::filesystem::file_size(file)) / 1048576.0);
    return 0;
}

bool readProject(const std::string &file)
{
    pm::ProjectContent content;
    CPMRXMLDocumentSerializer serializer;
    serializer.SetData(&content, {CSetupFileData::XmlOptions{true, true}, nullptr});
    return serializer.LoadFromFile(pm::HostPath::fromNative(file));
}

bool parseOnly(const std::string &file)
{
    CXmlDocument doc;
    return doc.LoadFile(pm::HostPath::fromNative(file));
}

bool pugixmlLoad(const std::string &file)
{
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_file(file.c_str()));
}

bool readBytes(const std::string &file, std::string &bytes)
{
    std::FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    bytes.resize(std::filesystem::file_size(file));
    const bool read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return read;
}

// One kind of work, run as the program does it; false when it failed.
class Work
{
public:
    Work(const std::string &what, const std::string &file) : m_what(what), m_file(file) {}

    bool known() const
    {
        return m_what == "open" || m_what == "reader" || m_what == "parse"
            || m_what == "pugixml-load" || m_what == "pugixml-parse";
    }
    // What is set up before the work: the designer, the file's bytes.
    bool prepare()
    {
        if (m_what == "open")
            m_designer = std::make_unique<HeadlessDesigner>();
        return m_what != "pugixml-parse" || readBytes(m_file, m_bytes);
    }
    bool run()
    {
        if (m_what == "open") {
            CDesignDoc &doc = m_designer->doc();
            return doc.OnOpenDocument(pm::HostPath::fromNative(m_file)).ok() && doc.m_Content.m_ArchiveFiles.size() == 20000;
        }
        if (m_what == "reader")
            return readProject(m_file);
        if (m_what == "parse")
            return parseOnly(m_file);
        if (m_what == "pugixml-load")
            return pugixmlLoad(m_file);
        pugi::xml_document parsed;
        return static_cast<bool>(parsed.load_buffer(m_bytes.data(), m_bytes.size()));
    }

private:
    std::string m_what;
    std::string m_file;
    std::unique_ptr<HeadlessDesigner> m_designer;
    std::string m_bytes;
};

// One run untimed, then `runs` timed: "<what> <wall ms> <CPU ms> <user CPU ms>",
// the medians.
int time(const std::string &what, const std::string &file, int runs)
{
    Work work(what, file);
    if (!work.known() || !work.prepare())
        return 2;
    bool ok = work.run();
    std::vector<Times> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(measure([&] { ok = work.run() && ok; }));
    if (!ok) {
        std::fprintf(stderr, "%s failed on %s\n", what.c_str(), file.c_str());
        return 1;
    }
    const Times m = median(times);
    std::printf("%s %.1f %.1f %.1f\n", what.c_str(), m.wall, m.cpu, m.user);
    return 0;
}

// The peak memory of one run of the work in this process: "<what> <peak MB>
// <MB before the run>".
int peak(const std::string &what, const std::string &file)
{
    Work work(what, file);
    if (!work.known() || !work.prepare())
        return 2;
    const double start = peakMegabytes();
    const bool ok = work.run();
    std::printf("%s %.1f %.1f\n", what.c_str(), peakMegabytes(), start);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--generate" && argc == 3)
        return generate(argv[2]);
    if (mode == "--time" && (argc == 4 || argc == 5))
        return time(argv[2], argv[3], argc == 5 ? std::max(1, std::atoi(argv[4])) : 5);
    if (mode == "--peak" && argc == 4)
        return peak(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: %s --generate FILE | --time WHAT FILE [RUNS] | --peak WHAT FILE\n"
                 "  WHAT: open, reader, parse, pugixml-load or pugixml-parse\n",
                 argv[0]);
    return 2;
}
