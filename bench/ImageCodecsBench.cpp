// Speed and peak memory of the image files, next to the libraries' own tools:
//   bench_image_codecs                  generates the picture, times everything
//   bench_image_codecs --peak FILE OUT  one load and save, then its peak memory
// The picture is 4000 × 3000 from a fixed seed (gradients, value noise, sharp
// shapes), written once as PNG (libpng defaults, zlib level 6) and once as
// JPEG (quality 75, 4:2:0, integer DCT) in the temporary folder. Each timing
// is the median of 5 runs after one warm-up.
#include "foundation/images/ImageFiles.h"
#include "project/screens/drawing/HeadlessImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 4000, kHeight = 3000;

// ru_maxrss is a high-water mark that does not fall when memory is freed, so main measures each
// format in a child process of its own. Linux counts it in kilobytes, hence the division by 1024.
double peakMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Smooth value noise on a coarse lattice.
struct ValueNoise
{
    // n cells need n + 1 corners along each side, stored row by row: 16 cells give 17 × 17 = 289
    // values.
    std::vector<float> lattice;
    unsigned cells;
    explicit ValueNoise(unsigned n, std::uint32_t seed) : lattice((n + 1) * (n + 1)), cells(n)
    {
        for (float &v : lattice) {
            // Unsigned arithmetic wraps modulo 2^32, so a seed always gives the same lattice.
            // Dropping the low 8 bits leaves 24, which a float holds exactly, so v is at least 0
            // and below 1.
            seed = seed * 1664525u + 1013904223u;
            v = float(seed >> 8) / float(1u << 24);
        }
    }
    // Blends the four corners around the point, first along x and then along y. Both coordinates
    // are in cells and must lie between 0 and cells.
    float at(float x, float y) const
    {
        // The cap keeps ix + 1 and iy + 1 inside the lattice: x = 16 with 16 cells uses cell 15
        // with fx = 1, which gives the last corner's own value.
        const unsigned ix = std::min(unsigned(x), cells - 1), iy = std::min(unsigned(y), cells - 1);
        const float fx = x - ix, fy = y - iy;
        const auto l = [&](unsigned a, unsigned b) { return lattice[b * (cells + 1) + a]; };
        const float top = l(ix, iy) * (1 - fx) + l(ix + 1, iy) * fx;
        const float bottom = l(ix, iy + 1) * (1 - fx) + l(ix + 1, iy + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

pm::PixelImage makePicture()
{
    pm::PixelImage p;
    pm::createPixelImage(p, kWidth, kHeight, 24);
    const ValueNoise coarse(16, 7), fine(200, 11);
    std::uint32_t seed = 42;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        std::uint8_t *row = p.row(y);
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const float n = coarse.at(x * 16.0f / kWidth, y * 16.0f / kHeight);
            const float f = fine.at(x * 200.0f / kWidth, y * 200.0f / kHeight);
            float r = 255.0f * x / kWidth * 0.6f + 100 * n;
            float g = 255.0f * y / kHeight * 0.5f + 80 * f;
            float b = 128 + 100 * (n - f) + float(seed >> 29); // a little grain
            // Sharp-edged shapes: a disc, a band and a checkered block.
            const float dx = float(x) - 1200, dy = float(y) - 1000;
            if (dx * dx + dy * dy < 500.0f * 500.0f)
                r = 240, g = 40, b = 30;
            if (x > 2500 && x < 2700)
                r = 20, g = 20, b = 20;
            // Squares of 50 pixels: at (3050, 2050) 61 + 41 is even and the gradient stays, at
            // (3100, 2050) 62 + 41 is odd and the pixel turns light grey.
            if (x > 3000 && y > 2000 && ((x / 50 + y / 50) % 2))
                r = g = b = 250;
            // Converting a float beyond a byte's range is undefined, so the clamp has to come
            // first whenever the formulas above change.
            row[3 * x] = std::uint8_t(std::clamp(r, 0.0f, 255.0f));
            row[3 * x + 1] = std::uint8_t(std::clamp(g, 0.0f, 255.0f));
            row[3 * x + 2] = std::uint8_t(std::clamp(b, 0.0f, 255.0f));
        }
    }
    return p;
}

bool writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the file only in fclose, so its result counts too, and a short
    // write still closes the file.
    return f && std::fclose(f) == 0 && ok;
}

// The first run warms the caches and is not timed; of the five sorted times, index 2 is the middle
// one. A run that fails ends the measurement with -1 in place of a time.
double medianSeconds(const std::function<bool()> &run)
{
    if (!run())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count());
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// What pngcp does at its core: libpng's simplified read, then its write.
// Debian ships libpng's tools without pngcp, so the same calls run here.
bool pngcpCopy(const std::string &in, const std::string &out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, in.c_str()))
        return false;
    // The format has to be set between the two read calls: it makes libpng deliver 8-bit RGB, and
    // PNG_IMAGE_SIZE computes the buffer from it, 4000 × 3000 × 3 = 36,000,000 bytes for the
    // generated picture.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return false;
    const bool ok = png_image_write_to_file(&image, out.c_str(), 0, pixels.data(), 0, nullptr);
    png_image_free(&image);
    return ok;
}

bool loadAndSave(const std::string &in, const std::string &out)
{
    pm::HeadlessImage image;
    return image.LoadFile(pm::HostPath::fromNative(in), 22, 0) == 0 && image.SaveFile(pm::HostPath::fromNative(out), 22) == 0;
}

// Starts this program again with --peak and reads the first number it prints, the peak; the
// second, the level before the load, is left unread. A child whose load or save fails prints
// nothing, so the result is -1.
double peakOfChild(const char *self, const std::string &in, const std::string &out)
{
    const std::string command =
        std::string("'") + self + "' --peak '" + in + "' '" + out + "'";
    FILE *pipe = ::popen(command.c_str(), "r");
    double megabytes = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &megabytes) != 1)
            megabytes = -1;
        ::pclose(pipe);
    }
    return megabytes;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before makePicture, or the generated picture would raise the child's peak.
    if (argc == 4 && std::string(argv[1]) == "--peak") {
        const double before = peakMegabytes();
        if (!loadAndSave(argv[2], argv[3]))
            return 1;
        std::printf("%.1f %.1f\n", peakMegabytes(), before);
        return 0;
    }
    const char *tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    const std::string png = folder + "/pellmoor-bench-in.png";
    const std::string jpg = folder + "/pellmoor-bench-in.jpg";
    const pm::PixelImage picture = makePicture();
    std::string bytes;
    if (pm::encodeImageData(picture, ImageTypePng, pm::ImageWriteOptions(), bytes) != 0 ||
        !writeFile(png, bytes))
        return 1;
    bytes.clear();
    if (pm::encodeImageData(picture, ImageTypeJpeg, pm::ImageWriteOptions(), bytes) != 0 ||
        !writeFile(jpg, bytes))
        return 1;
    const double decodedMb = double(picture.pixels.size()) / (1024.0 * 1024.0);

    // An empty tool selects pngcpCopy inside this process; otherwise the command goes to the
    // shell, so its time includes starting the shell, djpeg and cjpeg.
    struct Row
    {
        const char *name;
        std::string in, out, tool;
    } const rows[] = {
        {"JPEG", jpg, folder + "/pellmoor-bench-out.jpg",
         "djpeg -dct int -ppm '" + jpg + "' | cjpeg -quality 75 -dct int > '" + folder +
             "/pellmoor-bench-tool.jpg'"},
        {"PNG", png, folder + "/pellmoor-bench-out.png", ""},
    };
    std::printf("picture %ux%u, decoded %.1f MB\n", kWidth, kHeight, decodedMb);
    for (const Row &r : rows) {
        const double ours = medianSeconds([&] { return loadAndSave(r.in, r.out); });
        const double tool = medianSeconds([&] {
            return r.tool.empty() ? pngcpCopy(r.in, folder + "/pellmoor-bench-tool.png")
                                  : std::system(r.tool.c_str()) == 0;
        });
        const double peak = peakOfChild(argv[0], r.in, r.out);
        // A ratio above 1 means that loadAndSave took longer than the tool. A tool that failed has
        // a time of -1, and then the ratio prints as 0.00.
        std::printf("%-4s ours %.3f s  tool %.3f s  ratio %.2f  peak %.1f MB (%.2fx decoded)\n",
                    r.name, ours, tool, tool > 0 ? ours / tool : 0.0, peak, peak / decodedMb);
        std::remove(r.out.c_str());
    }
    std::remove(png.c_str());
    std::remove(jpg.c_str());
    std::remove((folder + "/pellmoor-bench-tool.jpg").c_str());
    std::remove((folder + "/pellmoor-bench-tool.png").c_str());
    return 0;
}
