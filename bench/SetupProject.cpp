// The project of the setup build benchmark (bench/build_archive): a new
// project of the data folder in use with one archive file entry per payload
// file, installed under %AppFolder% in the payload's own folders, and three
// build configurations, each with a 16 MB dictionary and word size 32:
// "L2x8" (LZMA2_HIGH, 8 threads), "L1x2" (LZMA_HIGH, 2 threads) and "L1x1"
// (LZMA_HIGH, 1 thread). Each makes a 64-bit setup "<name>.exe" in OUTPUTFOLDER.
// A link to a file in the payload is an entry of its own that names the link,
// as an author's link added to a project is; links to folders are not entered.
//   bench_setup_project PAYLOAD PROJECT.pmr OUTPUTFOLDER
#include "foundation/files/CDirectoryManager.h"
#include "project/build/CBuildConfig.h"
#include "document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PAYLOAD PROJECT.pmr OUTPUTFOLDER\n", argv[0]);
        return 2;
    }
    const fs::path payload = fs::absolute(argv[1]);
    const std::string project = fs::absolute(argv[2]).string();
    const std::string output = fs::absolute(argv[3]).string();

    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(payload))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Byte order of the paths, as bench/payload.sh and the makensis script list them.
    std::sort(files.begin(), files.end(),
              [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); });

    CDirectoryManager folders(CDirectoryManager::RootsFromEnvironment());
    pm::HeadlessApplication application;
    CDesignDoc document(CDesignDoc::Environment{application, folders});
    if (!document.OnNewDocument()) {
        std::fprintf(stderr, "no new project could be made\n");
        return 1;
    }
    for (const fs::path &file : files) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = file.string();
        entry->m_FileName = file.filename().string();
        entry->m_Source = file.parent_path().string() + "/";
        entry->m_Ext = file.extension().string();
        std::string folder = fs::relative(file.parent_path(), payload).string();
        std::replace(folder.begin(), folder.end(), '/', '\\');
        entry->m_Dest = folder == "." ? "%AppFolder%" : "%AppFolder%\\" + folder;
        entry->m_Size = fs::file_size(file);
        entry->m_Compress = 1;
        document.m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }

    struct Config
    {
        const char *name;
        int type;
        int threads;
    };
    constexpr int Dictionary16MB = 24;
    constexpr int WordSize = 32;
    for (const Config &c : {Config{"L2x8", 3, 8}, Config{"L1x2", 1, 2}, Config{"L1x1", 1, 1}}) {
        CBuildConfig *config = document.m_Content.m_BuildConfigs.AddConfig(c.name);
        if (config == nullptr) {
            std::fprintf(stderr, "configuration %s could not be added\n", c.name);
            return 1;
        }
        config->m_Filename = std::string(c.name) + ".exe";
        config->m_OutputFolder = output;
        config->m_Compression = CCompressionType(c.type, Dictionary16MB, WordSize, c.threads);
        // 64-bit: the x86 engine would also go through UPX, which measures UPX.
        config->m_Platform = 1;
    }
    if (const pm::Status saved = document.SaveProjectFile(pm::HostPath::fromNative(project), true); !saved.ok()) {
        pm::tellProjectFileFailure(saved);
        std::fprintf(stderr, "%s could not be saved\n", project.c_str());
        return 1;
    }
    std::printf("%s: %zu file entries\n", project.c_str(), files.size());
    return 0;
}
