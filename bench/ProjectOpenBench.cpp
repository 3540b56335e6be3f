// Opening a large project: 20 000 file entries (see LargeProject.h), a few of
// them with descriptions in German, so the file holds Windows-1252 text.
//   bench_project_open --generate FILE     writes the project through the program's own save
//   bench_project_open --time FILE [RUNS]  medians of RUNS runs (5 by default) of:
//       the designer's open (headless, with its checkpoint), the project file's
//       reader alone (load, parse and read the sections), our XML document's
//       load and parse alone, and pugixml's load of the same file
//   bench_project_open --peak WHAT FILE    peak memory of one "open", "parse" or
//       "pugixml" in a process that does nothing else
// bench/project_open runs all of them.
#include "LargeProject.h"

#include "document/CDesignDoc.h"
#include "document/CPMRXMLDocumentSerializer.h"
#include "document/ProjectContent.h"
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
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double medianMs(int runs, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    const pm::Status saved = doc.OnSaveDocument(file);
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
    return serializer.LoadFromFile(file);
}

bool parseOnly(const std::string &file)
{
    CXmlDocument doc;
    return doc.LoadFile(file);
}

bool pugixmlLoad(const std::string &file)
{
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_file(file.c_str()));
}

int time(const std::string &file, int runs)
{
    HeadlessDesigner designer;
    CDesignDoc &doc = designer.doc();
    bool ok = true;
    const double open = medianMs(runs, [&] { ok = doc.OnOpenDocument(file).ok() && ok; });
    const std::size_t entries = doc.m_Content.m_ArchiveFiles.size();
    const double reader = medianMs(runs, [&] { ok = readProject(file) && ok; });
    const double parse = medianMs(runs, [&] { ok = parseOnly(file) && ok; });
    const double pugixml = medianMs(runs, [&] { ok = pugixmlLoad(file) && ok; });
    if (!ok || entries != 20000) {
        std::fprintf(stderr, "the project did not open (%zu file entries)\n", entries);
        return 1;
    }
    std::printf("medians of %d runs, %zu file entries\n", runs, entries);
    std::printf("open (headless, with its checkpoint): %8.1f ms (target <= 1000 ms)\n", open);
    std::printf("project file reader alone:            %8.1f ms\n", reader);
    std::printf("our XML load and parse alone:         %8.1f ms\n", parse);
    std::printf("pugixml load of the same file:        %8.1f ms\n", pugixml);
    std::printf("open / pugixml: %.2f (target <= 3), reader / pugixml: %.2f, "
                "parse / pugixml: %.2f\n",
                open / pugixml, reader / pugixml, parse / pugixml);
    return 0;
}

int peak(const std::string &what, const std::string &file)
{
    bool ok = false;
    double start = 0;
    if (what == "open") {
        HeadlessDesigner designer;
        start = peakMegabytes();
        ok = designer.doc().OnOpenDocument(file).ok();
    } else if (what == "parse") {
        start = peakMegabytes();
        ok = parseOnly(file);
    } else if (what == "pugixml") {
        start = peakMegabytes();
        ok = pugixmlLoad(file);
    } else {
        std::fprintf(stderr, "unknown: %s\n", what.c_str());
        return 2;
    }
    const double end = peakMegabytes();
    std::printf("peak memory of %-8s %6.1f MB (%.1f MB before it)\n", (what + ":").c_str(), end,
                start);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--generate" && argc == 3)
        return generate(argv[2]);
    if (mode == "--time" && (argc == 3 || argc == 4))
        return time(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 5);
    if (mode == "--peak" && argc == 4)
        return peak(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: %s --generate FILE | --time FILE [RUNS] | --peak open|parse|pugixml "
                 "FILE\n",
                 argv[0]);
    return 2;
}
