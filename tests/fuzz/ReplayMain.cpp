// Runs a fuzz target's entry point once on every input of its corpus, in the
// tests' build (gcc, AddressSanitizer and UndefinedBehaviorSanitizer):
//
//     replay_<name> <source tree> <seed list> <folder of inputs that once failed>
//
// The seed list names one folder of the source tree a line (corpora/<name>.seeds);
// every file below those folders and below the third folder (when it exists)
// is one input, replayed in name order. A listed folder that is missing, or a
// corpus without a single input, fails the run: the corpus would then prove
// nothing. A fault stops the run under the sanitizers, after the line that
// names its input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path &folder, std::vector<fs::path> &inputs)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return false;
    for (const auto &entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec))
            inputs.push_back(entry.path());
    }
    return !ec;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <source tree> <seed list> <failed inputs folder>\n",
                     argv[0]);
        return 2;
    }
    const fs::path top = argv[1];
    std::vector<fs::path> inputs;
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "cannot read the seed list %s\n", argv[2]);
        return 1;
    }
    for (std::string line; std::getline(list, line);) {
        if (line.empty())
            continue;
        if (!collect(top / line, inputs)) {
            std::fprintf(stderr, "the seed folder %s is missing\n", (top / line).c_str());
            return 1;
        }
    }
    const fs::path failed = argv[3];
    if (fs::exists(failed) && !collect(failed, inputs)) {
        std::fprintf(stderr, "cannot read %s\n", failed.c_str());
        return 1;
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "the corpus holds no input\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());

    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path &path : inputs) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        // libFuzzer hands each input in a buffer of exactly its size, never null.
        const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
