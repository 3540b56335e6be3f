/*
 * Gives a fuzz run a throwaway home and takes it away at exit. The first call of privateFolder
 * makes the folder, points the sandbox variables below it, installs the quiet answers and
 * registers the removal. writeInput goes through privateFolder, so it triggers that setup too,
 * while emptyFolder only touches the path it is given.
 */
#include "FuzzSupport.h"

#include "platform/UserInteraction.h"
#include "support/SandboxFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pm::fuzz {

namespace {

namespace fs = std::filesystem;

std::string makePrivateFolder()
{
    const char *base = std::getenv("TMPDIR");
    std::string root = std::string(base && *base ? base : "/tmp") + "/pellmoor-fuzz-XXXXXX";
    // mkdtemp overwrites the six X in place, so root holds the real name only after this call.
    if (!::mkdtemp(root.data())) {
        std::perror("cannot create the fuzz run's folder");
        std::abort();
    }
    for (const auto &f : pm::test::kSandboxFolders) {
        fs::create_directories(root + "/" + f.folder);
        ::setenv(f.variable, (root + "/" + f.folder).c_str(), 1);
    }
    // The build tree's data folder, whatever the calling shell has set.
    ::unsetenv("PELLMOOR_DATA");
    // Messages and questions of the program go nowhere, for the whole run.
    static HeadlessInteraction quiet(true);
    static const ScopedUserInteraction answers(quiet);
    return root;
}

void removePrivateFolder()
{
    // With an error code, a failed removal is dropped instead of thrown out of the exit handler.
    std::error_code ec;
    fs::remove_all(privateFolder(), ec);
}

} // namespace

const std::string &privateFolder()
{
    // Never destroyed: the removal at exit still needs it.
    static const std::string *folder = [] {
        auto *made = new std::string(makePrivateFolder());
        std::atexit(removePrivateFolder);
        return made;
    }();
    return *folder;
}

std::string writeInput(std::string_view name, const std::uint8_t *data, std::size_t size)
{
    // An absolute name would replace the private folder in this join, so name must be relative.
    const fs::path path = fs::path(privateFolder()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path.string();
}

void emptyFolder(const std::string &folder)
{
    // A folder that does not exist yet gives an empty iteration, not an exception.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

} // namespace pm::fuzz
