// A folder reference over a deep tree against the same files as entries:
// WORK/tree holds DEPTH folders one inside the other ("d/d/d/..."), each with
// one small file. "reference.pmr" takes them through one folder reference of
// the tree with its sub-folders; "entries.pmr" lists the same files one entry
// each, installed to the same places; "links.pmr" references WORK/linked, the
// same tree with a link beside each file ("link.txt -> file.txt"). All are
// built unattended (`pellmoor X.pmr /BUILD`), alternating, ROUNDS times (3 by
// default), each run timed from outside; the medians and their ratios are
// printed.
//   bench_folder_depth WORK [DEPTH] [ROUNDS]
#include "BuildRuns.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "project/build/CBuildConfig.h"
#include "project/shell/DesignApplication.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool addConfig(CDesignDoc &document, const std::string &output, const std::string &name)
{
    // The new project's one configuration, which the build takes.
    const auto &configs = document.m_Content.m_BuildConfigs.GetConfigs();
    if (configs.empty())
        return false;
    CBuildConfig *config = configs.front().get();
    config->m_Filename = name + ".exe";
    config->m_OutputFolder = output;
    // LZMA, one thread, 16 MB dictionary, word size 32; 64-bit.
    config->m_Compression = CCompressionType(1, 24, 32, 1);
    config->m_Platform = 1;
    return true;
}

bool saveProject(CDesignDoc &document, const std::string &path)
{
    if (!document.SaveProjectFile(pm::HostPath::fromNative(path), true).ok()) {
        std::fprintf(stderr, "%s could not be saved\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s WORK [DEPTH] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string work = fs::absolute(argv[1]).string();
    const int depth = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    // Everything is made inside WORK: never a folder that holds anything else.
    if (fs::exists(work) && !fs::is_empty(work)) {
        std::fprintf(stderr, "%s: WORK must be a new or empty folder\n", work.c_str());
        return 2;
    }
    bench::sandboxEnvironment(work + "/home");
    const std::string tree = work + "/tree";
    const std::string output = work + "/out";
    fs::create_directories(output);

    // The tree, and each file's folder below it in the target's form.
    struct File
    {
        std::string folder;
        std::string below;
    };
    std::vector<File> files;
    fs::create_directories(tree);
    std::string folder = tree;
    std::string below;
    for (int level = 0; level < depth; ++level) {
        folder += "/d";
        below += "\\d";
        fs::create_directory(folder);
        std::ofstream(folder + "/file.txt") << "level " << level << "\n";
        files.push_back({folder, below});
    }
    const std::string linked = work + "/linked";
    fs::create_directories(linked);
    folder = linked;
    for (int level = 0; level < depth; ++level) {
        folder += "/d";
        fs::create_directory(folder);
        std::ofstream(folder + "/file.txt") << "level " << level << "\n";
        fs::create_symlink("file.txt", folder + "/link.txt");
    }

    CDirectoryManager folders(CDirectoryManager::RootsFromEnvironment());
    pm::HeadlessApplication application;
    for (const auto &[name, top] : {std::pair{"reference", tree}, std::pair{"links", linked}}) {
        CDesignDoc document(CDesignDoc::Environment{application, folders});
        if (!document.OnNewDocument() || !addConfig(document, output, name))
            return 1;
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_Source = top + "/";
        reference->m_FileName = "*.*";
        reference->m_Recurse = 1;
        reference->m_Dest = "%AppFolder%";
        document.m_Content.m_ArchiveFiles.push_back(std::move(reference));
        if (!saveProject(document, work + "/" + name + ".pmr"))
            return 1;
    }
    {
        CDesignDoc document(CDesignDoc::Environment{application, folders});
        if (!document.OnNewDocument() || !addConfig(document, output, "entries"))
            return 1;
        for (const File &file : files) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = file.folder + "/file.txt";
            entry->m_FileName = "file.txt";
            entry->m_Source = file.folder + "/";
            entry->m_Ext = ".txt";
            entry->m_Dest = "%AppFolder%" + file.below;
            entry->m_Size = fs::file_size(entry->m_FullName);
            entry->m_Compress = 1;
            document.m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
        if (!saveProject(document, work + "/entries.pmr"))
            return 1;
    }

    std::printf("depth %d: one file in each folder (and a link beside it), %d rounds\n", depth,
                rounds);
    constexpr int kinds = 3;
    std::vector<double> wall[kinds];
    std::vector<double> cpu[kinds];
    const char *names[kinds] = {"entries", "reference", "links"};
    for (int round = 0; round < rounds; ++round) {
        for (int which = 0; which < kinds; ++which) {
            const std::string log = work + "/" + names[which] + ".log";
            const bench::RunTimes run = bench::runTimed(
                {PELLMOOR_PROGRAM, work + "/" + names[which] + ".pmr", "/BUILD"}, log);
            if (run.status != 0) {
                std::fprintf(stderr, "%s: exit status %d\n%s", names[which], run.status,
                             bench::tailOf(log, 20).c_str());
                return 1;
            }
            wall[which].push_back(run.wall);
            cpu[which].push_back(run.cpu);
            std::printf("  round %d %-9s wall %7.2f s  cpu %7.2f s  peak %ld MiB\n", round + 1,
                        names[which], run.wall, run.cpu, run.peakKiB / 1024);
            std::fflush(stdout);
        }
    }
    const double entries = bench::median(wall[0]);
    const double reference = bench::median(wall[1]);
    const double links = bench::median(wall[2]);
    std::printf("median wall: entries %.2f s, reference %.2f s (%.2fx), links %.2f s (%.2fx the "
                "reference); cpu: %.2f s, %.2f s, %.2f s\n",
                entries, reference, entries > 0 ? reference / entries : 0, links,
                reference > 0 ? links / reference : 0, bench::median(cpu[0]),
                bench::median(cpu[1]), bench::median(cpu[2]));
    return 0;
}
