// The project document at the size of a large real project: 20 000 file
// entries (paths of 60 to 100 characters, two configurations, three packages,
// the file times and versions saved) and 60 screens in two languages, made
// with a fixed seed through the program's own writer. Medians of 5 runs of:
// open (headless, with its checkpoint), pugixml's parse of the same file, save
// with and without the final flush to the disk, one checkpoint, one undo, one
// redo; then the snapshots' memory after 30 checkpoints.
#include "LargeProject.h"

#include "document/CDesignDoc.h"
#include "project/content/CPMRXMLDocumentSerializer.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"
#include "project/shell/DesignApplication.h"
#include "project/screens/screens/ScreenFactory.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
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

// The save's work without the final flush: the file built and encoded in
// memory and written out.
void saveWithoutFlush(CDesignDoc &doc, const std::string &path)
{
    CPMRXMLDocumentSerializer serializer;
    serializer.SetData(&doc.m_Content, {CSetupFileData::XmlOptions{true, true}, nullptr});
    CXmlDocument xml;
    std::string bytes, result;
    if (!serializer.Write(xml) || !CXmlDocument::EncodeFileBytes(xml.GetDocument(), xml.GetDocumentFlags(), bytes, result))
        std::abort();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

} // namespace

int main()
{
    pm::HeadlessInteraction quiet(true);
    pm::ScopedUserInteraction scope(quiet);
    const std::string folder = std::filesystem::temp_directory_path() / ("pellmoor-doc-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    pm::HeadlessApplication app;
    // The designer's own files go to the run's folder, not to the user's.
    CDirectoryManager::Roots roots = CDirectoryManager::RootsFromEnvironment();
    roots.userDataHome = folder + "/user";
    roots.documentsFolder = folder + "/documents";
    CDirectoryManager folders(roots);
    CDesignDoc doc(CDesignDoc::Environment{app, folders});
    doc.OnNewDocument();
    fillLargeProject(doc, 60);
    const std::string file = folder + "/Large.pmr";
    if (!doc.OnSaveDocument(pm::HostPath::fromNative(file)).ok())
        return 1;
    const auto size = std::filesystem::file_size(file);
    std::printf("Project: 20000 file entries, 60 screens, 2 languages: %.1f MB (%llu bytes)\n",
                size / 1048576.0, static_cast<unsigned long long>(size));

    const int runs = 5;
    std::string text;
    {
        std::FILE *f = std::fopen(file.c_str(), "rb");
        text.resize(size);
        if (std::fread(text.data(), 1, size, f) != size)
            return 1;
        std::fclose(f);
    }
    const double open = medianMs(runs, [&] { (void)doc.OnOpenDocument(pm::HostPath::fromNative(file)); });
    const double pugi = medianMs(runs, [&] {
        pugi::xml_document parsed;
        parsed.load_buffer(text.data(), text.size());
    });
    const double save = medianMs(runs, [&] { (void)doc.OnSaveDocument(pm::HostPath::fromNative(folder + "/Saved.pmr")); });
    const double saveNoFlush = medianMs(runs, [&] { saveWithoutFlush(doc, folder + "/Unflushed.pmr"); });
    const double checkpoint = medianMs(runs, [&] { doc.Project().recordChange(0, "Checkpoint"); });
    doc.Project().ClearUndoList();
    for (int i = 0; i < 2 * runs + 1; ++i)
        doc.Project().recordChange(0, "Checkpoint");
    const double undo = medianMs(runs, [&] { doc.Project().Undo(); });
    const double redo = medianMs(runs, [&] { doc.Project().Redo(); });
    doc.Project().ClearUndoList();
    for (int i = 0; i < 30; ++i)
        doc.Project().recordChange(0, "Checkpoint");
    pm::MemoryFile image;
    {
        pm::Archive ar(image, pm::Archive::Store);
        doc.Serialize(ar);
    }
    const double limit = 26.0 * (image.size() + 32768);

    std::printf("open (headless, with its checkpoint): %8.1f ms (target <= 1000 ms, <= 4x pugixml)\n", open);
    std::printf("pugixml parse of the same file:       %8.1f ms (open / pugixml = %.2f)\n", pugi, open / pugi);
    std::printf("save, flushed to the disk:            %8.1f ms\n", save);
    std::printf("save without the final flush:         %8.1f ms (target <= 1000 ms)\n", saveNoFlush);
    std::printf("checkpoint:                           %8.1f ms (target <= 100 ms)\n", checkpoint);
    std::printf("undo:                                 %8.1f ms (target <= 100 ms)\n", undo);
    std::printf("redo:                                 %8.1f ms (target <= 100 ms)\n", redo);
    std::printf("snapshots after 30 checkpoints: %zu, %.1f MB (limit 26 x (%zu + 32 KiB) = %.1f MB)\n",
                doc.Project().GetUndoSnapshotCount(), doc.Project().GetSnapshotMemory() / 1048576.0, image.size(),
                limit / 1048576.0);
    std::filesystem::remove_all(folder);
    return 0;
}
