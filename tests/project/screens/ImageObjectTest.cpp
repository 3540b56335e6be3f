/*
 * Saves, loads, converts and edits pictures through HeadlessImage and checks the pixels, palette,
 * depth and integer result codes that come back, where 0 means success. Most tests are tables of
 * cases run in a loop, with a fresh image object for each row and a trace that names the failing
 * one. Fixture pictures enter through fill or AttachBits; results are often reduced to 24-bit
 * bytes by rgbOf, so pictures of different depths can be compared. Tests that need real files
 * write them to a temporary directory, while others load straight from memory.
 */
#include "foundation/images/ImageConvert.h"
#include "foundation/images/ImageFiles.h"
#include "platform/BigEndian.h"
#include "platform/LittleEndian.h"
#include "project/screens/drawing/HeadlessImage.h"

#include "fixtures/ImageFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace pm::test;
using pm::HeadlessImage;
using pm::PixelImage;

namespace {

// An image object holding a copy of the picture.
void fill(HeadlessImage &image, const PixelImage &picture)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on
    // with an unfilled image and the failure already recorded.
    ASSERT_EQ(image.Create(int(picture.width), int(picture.height), int(picture.bits)), 0);
    // One block copy is right only while Create lays out its rows exactly as PixelImage does. The
    // length comes from the picture, so the buffer from Create must be at least that large.
    std::memcpy(image.GetBits(), picture.pixels.data(), picture.pixels.size());
    for (std::uint32_t i = 0; i < picture.colorCount; ++i)
        image.SetPaletteEntry(i, picture.palette[i]);
}

// The picture as red, green, blue bytes.
std::vector<std::uint8_t> rgbOf(const PixelImage &picture)
{
    PixelImage rgb;
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
    // conversion the caller gets whatever rgb holds, and its own comparison follows.
    EXPECT_EQ(pm::convertTo24Bit(picture, rgb), 0);
    return rgb.pixels;
}

// Peak signal-to-noise ratio in decibels over all bytes; higher means closer. A mean squared error
// of 1 gives 10 × log10(65025), about 48.1.
double psnr(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    // Pictures of different size cannot be compared byte by byte, and 0 fails any minimum the
    // callers ask for. The check also keeps the mean below from dividing by a size of zero.
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    // Identical data would make the ratio infinite, so 99 stands for "no difference". Callers may
    // test against it: one byte off by one in a 40 × 30 colour picture (3600 bytes) gives about
    // 83.7, still below 99.
    if (sum == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / a.size()));
}


} // namespace

// A width of 21 is awkward on purpose for row handling: one-bit rows end five bits into their
// third byte, and 24-bit rows take 63 bytes, which BMP pads to 64.
TEST(ImageFiles, RoundTripsEveryWrittenFormat)
{
    // Exact wants equal bytes, Jpeg allows a bounded loss, Quantised compares with the picture's
    // own reduction to 256 colours, and BlackAndWhite wants equal bytes plus a palette of two
    // entries.
    enum Compare { Exact, Jpeg, Quantised, BlackAndWhite };
    struct Case
    {
        const char *name;
        // With 22 the file name's extension picks the type, so "a.pcx" is written as PCX. The
        // other rows name the type outright.
        int format;            // saved with
        PixelImage picture;
        std::uint32_t detected; // format after loading with 22
        // Can differ from the depth saved: the one-bit WBMP picture and the 24-bit GIF picture
        // both come back with 8 bits.
        std::uint32_t bits;     // depth after loading
        Compare compare;
    } const cases[] = {
        {"a.bmp", 22, gradientPicture(21, 9), ImageTypeBmp, 24, Exact},
        {"b.bmp", ImageTypeBmp8, stripedPicture(21, 9), ImageTypeBmp8, 8, Exact},
        {"c.bmp", ImageTypeBmp1, checkerPicture(21, 9), ImageTypeBmp1, 1, Exact},
        {"a.pcx", 22, gradientPicture(21, 9), ImageTypePcx, 24, Exact},
        {"b.pcx", ImageTypePcx8, stripedPicture(21, 9), ImageTypePcx8, 8, Exact},
        {"a.png", 22, busyPicture(21, 9), ImageTypePng, 24, Exact},
        {"b.png", ImageTypePng8, stripedPicture(21, 9), ImageTypePng8, 8, Exact},
        {"c.png", ImageTypePng1, checkerPicture(21, 9), ImageTypePng1, 1, Exact},
        {"a.tif", 22, busyPicture(21, 9), ImageTypeTiff, 24, Exact},
        {"b.tiff", ImageTypeTiff8, stripedPicture(21, 9), ImageTypeTiff8, 8, Exact},
        {"c.tif", ImageTypeTiff1, checkerPicture(21, 9), ImageTypeTiff1, 1, Exact},
        {"a.tga", 22, busyPicture(21, 9), ImageTypeTga, 24, Exact},
        {"b.tga", ImageTypeTga8, stripedPicture(21, 9), ImageTypeTga8, 8, Exact},
        {"a.psd", 22, busyPicture(21, 9), ImageTypePsd, 24, Exact},
        {"b.psd", ImageTypePsd8, stripedPicture(21, 9), ImageTypePsd8, 8, Exact},
        {"a.wbmp", 22, checkerPicture(21, 9), ImageTypeWbmp, 8, BlackAndWhite},
        {"a.jpg", 22, gradientPicture(40, 30), ImageTypeJpeg, 24, Jpeg},
        {"b.JPEG", ImageTypeJpegGrey, greyPicture(40, 30), ImageTypeJpegGrey, 8, Jpeg},
        {"a.gif", 22, busyPicture(40, 30), ImageTypeGif, 8, Quantised},
        {"b.gif", 22, stripedPicture(21, 9), ImageTypeGif, 8, Exact},
    };
    // The rows share this directory, so their file names must stay distinct.
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessImage source;
        fill(source, c.picture);
        const std::string path = dir.file(c.name);
        // Stops the whole test at the first failure, since the load below would have no good file
        // to read.
        ASSERT_EQ(source.SaveFile(pm::HostPath::fromNative(path), c.format), 0);

        // A second object, so that the checks see only what came out of the file and nothing left
        // over from the source.
        HeadlessImage loaded;
        ASSERT_EQ(loaded.LoadFile(pm::HostPath::fromNative(path), 22, 0), 0);
        EXPECT_EQ(std::uint32_t(loaded.GetFormat()), c.detected);
        EXPECT_EQ(std::uint32_t(loaded.BitsPerPixel()), c.bits);
        EXPECT_EQ(loaded.GetFileName(), path);
        const auto got = rgbOf(loaded.Pixels());
        switch (c.compare) {
        case Exact:
            EXPECT_EQ(got, rgbOf(c.picture));
            break;
        case Jpeg:
            // 35 dB allows a mean squared error of about 20.6, or roughly 4.5 levels per byte.
            EXPECT_GE(psnr(got, rgbOf(c.picture)), 35.0);
            break;
        case Quantised: {
            // Against the picture's own 256-colour palette.
            PixelImage quantised;
            // Saving a 24-bit picture as GIF must choose the same colours as this conversion
            // without a given palette, so the two results have to match exactly, not just closely.
            ASSERT_EQ(pm::convertTo8Bit(c.picture, quantised, nullptr, 0), 0);
            EXPECT_EQ(got, rgbOf(quantised));
            EXPECT_EQ(loaded.GetColorCount(), 256u);
            break;
        }
        case BlackAndWhite:
            EXPECT_EQ(got, rgbOf(c.picture));
            EXPECT_EQ(loaded.GetColorCount(), 2u);
            break;
        }
    }
}

TEST(ImageFiles, SixteenColourPcxIsReadPlaneByPlane)
{
    // One bit in each of four planes: read as a palette picture, and as full
    // colour, never past the end of a line.
    const PixelImage picture = stripedPicture(21, 9);
    // The same bytes are loaded twice below; only the requested format differs, and it decides
    // between a palette picture and a 24-bit one.
    const std::string file = sixteenColourPcx(picture);
    HeadlessImage palette;
    ASSERT_EQ(palette.LoadMemory(file.data(), file.size(), 22, 0), 0);
    EXPECT_EQ(std::uint32_t(palette.GetFormat()), ImageTypePcx8);
    EXPECT_EQ(palette.BitsPerPixel(), 8);
    // Four planes of one bit give 2^4 = 16 possible indexes, so the palette has 16 entries even
    // though the picture has 8 bits per pixel.
    EXPECT_EQ(palette.GetColorCount(), 16u);
    EXPECT_EQ(rgbOf(palette.Pixels()), rgbOf(picture));

    HeadlessImage colour;
    ASSERT_EQ(colour.LoadMemory(file.data(), file.size(), ImageTypePcx, 0), 0);
    EXPECT_EQ(colour.BitsPerPixel(), 24);
    EXPECT_EQ(rgbOf(colour.Pixels()), rgbOf(picture));
}

// A damaged file must give the code of the reader that was chosen, and leave the image not loaded.
// The chosen reader follows from the signature, the extension or the format passed in.
TEST(ImageFiles, FailuresGiveTheFormatsCodes)
{
    TempDir dir;
    const auto file = [](const PixelImage &p, std::uint32_t format, std::size_t keep) {
        // Encodes the whole picture, then keeps its first bytes. If keep reached the encoded
        // length, substr would return the full file and the row would no longer test a truncation.
        std::string bytes = encodedPicture(p, format);
        return bytes.substr(0, keep);
    };
    struct Case
    {
        const char *name;
        std::string bytes; // empty: no file
        // Mind the two meanings of 22 in this table: as a format it asks for detection, as a code
        // it reports a bad PCX file. The "cut.pcx" row has both.
        int format;
        // The two rows of 0x55 bytes show how the code depends on the name: with .tga the TGA
        // reader is tried and gives 32, with .bin no format is found and the result is 5.
        int code;
        const char *why;
    } const cases[] = {
        {"", "", 22, 2, "empty name"},
        {"missing.png", "", 22, 5, "nothing to detect"},
        {"missing2.png", "", ImageTypePng, 2, "a given format opens the file"},
        {"cut.png", file(busyPicture(30, 30), ImageTypePng, 60), 22, 15, "truncated PNG"},
        {"cut.jpg", file(gradientPicture(30, 30), ImageTypeJpeg, 20), 22, 9, "truncated JPEG header"},
        {"cut.gif", file(stripedPicture(30, 30), ImageTypeGif, 40), 22, 12, "truncated GIF"},
        {"cut.tif", file(busyPicture(30, 30), ImageTypeTiff, 30), 22, 20, "truncated TIFF"},
        {"cut.bmp", file(busyPicture(30, 30), ImageTypeBmp, 100), 22, 6, "truncated BMP"},
        {"cut.pcx", file(busyPicture(30, 30), ImageTypePcx, 200), 22, 22, "truncated PCX"},
        {"cut.tga", file(busyPicture(30, 30), ImageTypeTga, 100), 22, 32, "truncated TGA"},
        {"lying.png", encodedPicture(busyPicture(4, 4), ImageTypeBmp), ImageTypePng, 15,
         "a BMP read as PNG"},
        {"lying.gif", encodedPicture(busyPicture(4, 4), ImageTypePng), ImageTypeGif, 12,
         "a PNG read as GIF"},
        {"lying.tga", std::string(40, '\x55'), 22, 32, "no TGA header"},
        {"lying.bin", std::string(40, '\x55'), 22, 5, "no signature, no extension"},
        {"meta.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0'), 22, 27,
         "metafiles are not read"},
        {"photo.pcd", std::string(2048, '\0') + "PCD_IPI" + std::string(100, '\0'), 22, 5,
         "Photo CD is not read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // An empty name is passed on as an empty path; joined to the directory it would test
        // something else.
        const std::string path = *c.name ? dir.file(c.name) : "";
        // Rows without bytes write nothing, so the load meets a missing file rather than an empty
        // one.
        if (!c.bytes.empty())
            writeBytes(path, c.bytes);
        HeadlessImage image;
        EXPECT_EQ(image.LoadFile(pm::HostPath::fromNative(path), c.format, 0), c.code);
        EXPECT_FALSE(image.IsLoaded());
    }
}

TEST(ImageFiles, OversizedHeadersAreRefusedBeforeAllocation)
{
    // Each header declares a picture far beyond the largest image; reading it
    // must fail without trying to allocate (under the sanitizers a huge
    // allocation would stop the test).
    const auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // The explicit lengths are needed because the literals contain zero bytes, which would
    // otherwise end the string. The header is 3 + 9 + 2 + 2 + 2 = 18 bytes and declares 65535 ×
    // 65535 pixels of 24 bits, about 12.9 billion bytes, which also overflows 32-bit arithmetic.
    std::string tga = std::string("\0\0\x02", 3) + std::string(9, '\0') + le16(65535) +
                      le16(65535) + "\x18\x20";
    std::string pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[2] = 1;
    pcx[3] = 8;
    // PCX stores the last column and row, not the size: with a start of 0, 65533 means 65534
    // pixels. That agrees with the 65534 bytes per line set below, so the header is consistent and
    // only its size is wrong.
    pcx.replace(8, 4, le16(65533) + le16(65533));
    pcx[65] = 3;
    pcx.replace(66, 2, le16(65534));
    std::string gif = "GIF89a" + le16(65535) + le16(65535) + std::string("\0\0\0", 3);
    // WBMP sizes hold seven bits per byte, with the top bit set on all but the last: 83 FF 7F is 3
    // × 16384 + 127 × 128 + 127 = 65535, given once for the width and once for the height.
    std::string wbmp("\0\0\x83\xFF\x7F\x83\xFF\x7F", 8);
    std::string png = encodedPicture(busyPicture(2, 2), ImageTypePng);
    // IHDR's size: 60000 × 60000 (the checksum is left; libpng must stop first).
    png.replace(16, 8, std::string("\0\0\xEA\x60\0\0\xEA\x60", 8));
    std::string psd = encodedPicture(busyPicture(2, 2), ImageTypePsd);
    // Big-endian 32-bit height and width, 0xEA60 = 60000 each. The rest of the file still
    // describes the 2 × 2 picture it was made from.
    psd.replace(14, 8, std::string("\0\0\xEA\x60\0\0\xEA\x60", 8));
    std::string jpeg = encodedPicture(gradientPicture(8, 8), ImageTypeJpeg);
    // Finds the baseline frame marker. The height and width, 16 bits each, start five bytes after
    // it, past the marker, the segment length and the sample precision.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    // Needed before the replace: npos + 5 wraps round to 4, so a missing marker would quietly
    // overwrite the start of the file instead.
    ASSERT_NE(sof, std::string::npos);
    jpeg.replace(sof + 5, 4, std::string("\xEA\x60\xEA\x60", 4));

    struct Case
    {
        const char *what;
        std::string bytes;
        std::uint32_t format;
        // The PNG row also accepts 15, the code of a broken PNG, because its header checksum no
        // longer matches the changed size and the file may be refused for either reason.
        std::vector<int> codes; // acceptable results
    } const cases[] = {
        {"TGA", tga, ImageTypeTga, {1}},
        {"PCX", pcx, ImageTypePcx, {1}},
        {"GIF", gif, ImageTypeGif, {1}},
        {"WBMP", wbmp, ImageTypeWbmp, {1}},
        {"PNG", png, ImageTypePng, {1, 15}},
        {"PSD", psd, ImageTypePsd, {1}},
        {"JPEG", jpeg, ImageTypeJpeg, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessImage image;
        // The format is given outright, so the reader under test runs whatever detection would
        // make of these headers.
        const int code = image.LoadMemory(c.bytes.data(), c.bytes.size(), int(c.format), 0);
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), code), c.codes.end()) << code;
        EXPECT_FALSE(image.IsLoaded());
    }
}

// A signature in the data wins over the file name; the extension counts only when the data says
// nothing. The depth found in the data then selects the variant, such as a one-bit BMP or a grey
// JPEG.
TEST(ImageFiles, FormatsComeFromSignaturesThenExtensions)
{
    struct NameCase
    {
        const char *name;
        // Written as plain numbers, which pins the numeric values themselves. Letter case is
        // ignored, only the last extension counts ("a.png.gz" gives 22), dots in directory names
        // do not count with either kind of slash, and a name that is nothing but ".png" is still a
        // PNG.
        std::uint32_t format;
    } const names[] = {
        {"a.JPG", 0},          {"a.jpeg", 0},          {"a.Bmp", 2},      {"a.wbmp", 16},
        {"a.wbm", 16},         {"a.tga", 10},          {"a.tif", 8},      {"a.TIFF", 8},
        {"a.pcx", 4},          {"a.gif", 21},          {"a.png", 6},      {"a.wmf", 12},
        {"a.emf", 13},         {"a.psd", 14},          {"a.png.gz", 22},  {"noextension", 22},
        {"dir.d/picture", 22}, {"C:\\x.y\\picture", 22}, {"dir/.png", 6},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(GetFileTypeFromExtension(c.name), c.format) << c.name;

    struct DataCase
    {
        const char *why;
        std::string bytes;
        const char *name;
        // The two rows of 0x37 bytes differ only in name: .tga yields TGA, .dat yields 22. Real
        // PNG data named .tga is still reported as PNG.
        std::uint32_t format;
    } const data[] = {
        {"random data named .tga", std::string(64, '\x37'), "x.tga", ImageTypeTga},
        {"random data named otherwise", std::string(64, '\x37'), "x.dat", 22},
        {"a PNG named .tga", encodedPicture(busyPicture(3, 3), ImageTypePng), "x.tga",
         ImageTypePng},
        {"a greyscale JPEG", encodedPicture(greyPicture(8, 8), ImageTypeJpegGrey), "x.jpg",
         ImageTypeJpegGrey},
        {"a colour JPEG", encodedPicture(gradientPicture(8, 8), ImageTypeJpeg), "", ImageTypeJpeg},
        {"a one-bit BMP", encodedPicture(checkerPicture(8, 8), ImageTypeBmp1), "", ImageTypeBmp1},
        {"a grey PNG", encodedPicture(greyPicture(8, 8), ImageTypePng8), "", ImageTypePng8},
        {"a one-bit TIFF", encodedPicture(checkerPicture(8, 8), ImageTypeTiff1), "",
         ImageTypeTiff1},
        {"an indexed PSD", encodedPicture(stripedPicture(8, 8), ImageTypePsd8), "",
         ImageTypePsd8},
        {"a palette TGA by name", encodedPicture(stripedPicture(8, 8), ImageTypeTga8), "p.tga",
         ImageTypeTga8},
        {"an enhanced metafile", std::string(40, '\0') + " EMF" + std::string(40, '\0'), "",
         ImageTypeEmf},
    };
    for (const DataCase &c : data) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(pm::detectImageType(pm::ByteView(c.bytes.data(), c.bytes.size()), c.name),
                  c.format);
    }

    TempDir dir;
    struct PagesCase
    {
        const char *name;
        std::string bytes;
        // Zero for a file that is not a TIFF, whatever its name, and for an empty file; neither is
        // treated as a one-page picture.
        std::uint32_t pages;
    } const pages[] = {
        {"one.tif", encodedPicture(busyPicture(3, 3), ImageTypeTiff), 1},
        {"not.tif", encodedPicture(busyPicture(3, 3), ImageTypePng), 0},
        {"empty.tif", "", 0},
    };
    for (const PagesCase &c : pages) {
        // Unlike the failure table above, a row with no bytes does create an empty file here. The
        // files stay in the directory, and "one.tif" is used again after the loop.
        writeBytes(dir.file(c.name), c.bytes);
        EXPECT_EQ(GetTiffPageCount(pm::HostPath::fromNative(dir.file(c.name))), c.pages) << c.name;
    }
    EXPECT_EQ(DetectFileType(pm::HostPath::fromNative(dir.file("one.tif"))),
        std::uint32_t(ImageTypeTiff));
    // A missing file is not judged by its .tif extension.
    EXPECT_EQ(DetectFileType(pm::HostPath::fromNative(dir.file("missing.tif"))),
        std::uint32_t(ImageTypeDetect));

    // The grey JPEG loads with a 256-entry grey ramp.
    const std::string grey = encodedPicture(greyPicture(8, 8), ImageTypeJpegGrey);
    HeadlessImage image;
    ASSERT_EQ(image.LoadMemory(grey.data(), grey.size(), 22, 0), 0);
    EXPECT_EQ(image.GetFormat(), 1);
    EXPECT_EQ(image.GetColorCount(), 256u);
    // Index 200 holds grey 200, and the fourth byte of the entry carries the same value.
    EXPECT_EQ(image.GetPalette()[200], (pm::PaletteEntry{200, 200, 200, 200}));
    EXPECT_EQ(image.GetFileName(), "memory");
}

TEST(ImageObject, CropsAndResizes)
{
    struct CropCase
    {
        pm::Rect rect;
        int code, width, height;
        // The gradient's red at column x of 20 is 40 + 160 × x / 19 in whole numbers, so it tells
        // where the crop began: column 2 gives 40 + 16 = 56, column 15 gives 40 + 126 = 166.
        std::uint8_t firstRed; // red of the new top-left pixel
        const char *why;
    } const crops[] = {
        {{2, 1, 7, 4}, 0, 5, 3, std::uint8_t(40 + 160 * 2 / 19), "inside"},
        {{7, 4, 2, 1}, 0, 5, 3, std::uint8_t(40 + 160 * 2 / 19), "reversed edges"},
        {{-5, -5, 3, 2}, 0, 3, 2, 40, "clipped at the top left"},
        {{15, 8, 40, 40}, 0, 5, 2, std::uint8_t(40 + 160 * 15 / 19), "clipped at the bottom right"},
        {{30, 30, 40, 40}, 5, 20, 10, 40, "outside: unchanged"},
    };
    // Right and bottom edges are exclusive: {2, 1, 7, 4} gives 5 × 3. Clipping {15, 8, 40, 40} to
    // 20 × 10 leaves 5 × 2. A rectangle wholly outside fails with 5 and must leave the size and
    // pixels alone.
    for (const CropCase &c : crops) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        fill(image, gradientPicture(20, 10));
        EXPECT_EQ(image.Crop(c.rect), c.code);
        EXPECT_EQ(image.GetSize().cx, c.width);
        EXPECT_EQ(image.GetSize().cy, c.height);
        EXPECT_EQ(image.GetBits()[0], c.firstRed);
    }

    struct ResizeCase
    {
        PixelImage picture;
        pm::Size size;
        bool toGrey;
        std::uint32_t bits;
        std::function<void(const PixelImage &)> check;
        const char *why;
    } const resizes[] = {
        {gradientPicture(20, 10), {20, 10}, false, 24,
         [](const PixelImage &p) { EXPECT_EQ(p.pixels, gradientPicture(20, 10).pixels); },
         "same size: an identical copy"},
        {stripedPicture(8, 8), {4, 4}, false, 8,
         [](const PixelImage &p) {
             // The source pixels nearest the centres: (1, 1), (3, 1), (7, 7).
             EXPECT_EQ(p.row(0)[0], 1);
             // Halving puts the centre of target pixel x at (x + 0.5) × 2 = 2x + 1, so targets 0,
             // 1 and 3 read source pixels 1, 3 and 7. Averaging indexes would give numbers of
             // unrelated colours.
             EXPECT_EQ(p.row(0)[1], 2);
             EXPECT_EQ(p.row(3)[3], 1);
             EXPECT_EQ(p.palette, stripedPicture(8, 8).palette);
         },
         "palette pixels are not mixed"},
        {[] {
             // Going from 6 × 6 to 2 × 3 shrinks the axes by 3 and by 2. Weights that did not add
             // up to one would shift the colour, and three different channel values show up any
             // swap.
             PixelImage p;
             pm::createPixelImage(p, 6, 6, 24);
             // Steps through the buffer in threes, which relies on rows following one another
             // without padding.
             for (std::size_t i = 0; i < p.pixels.size(); i += 3)
                 p.pixels[i] = 100, p.pixels[i + 1] = 150, p.pixels[i + 2] = 200;
             return p;
         }(),
         {2, 3}, false, 24,
         [](const PixelImage &p) {
             for (std::size_t i = 0; i < p.pixels.size(); i += 3)
                 EXPECT_EQ((std::vector<int>{p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]}),
                           (std::vector<int>{100, 150, 200}));
         },
         "a flat colour stays that colour"},
        {checkerPicture(8, 8), {4, 4}, true, 8,
         [](const PixelImage &p) {
             // Grey output is an 8-bit picture with a full palette, even though the source has
             // only two colours.
             EXPECT_EQ(p.colorCount, 256u);
             EXPECT_EQ(p.row(0)[0], 0) << "the black 2×2 corner averages to black";
         },
         "one bit to grey"},
    };
    for (const ResizeCase &c : resizes) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        fill(image, c.picture);
        ASSERT_EQ(image.Resize(c.size, 0, c.toGrey), 0);
        EXPECT_EQ(image.GetSize().cx, c.size.cx);
        EXPECT_EQ(image.GetSize().cy, c.size.cy);
        EXPECT_EQ(std::uint32_t(image.BitsPerPixel()), c.bits);
        c.check(image.Pixels());
    }
}

TEST(ImageObject, ConversionsTheBuildUses)
{
    struct Case
    {
        PixelImage picture;
        // The palette index to turn transparent, or -1 in the rows that have none.
        int transparent;
        std::function<int(HeadlessImage &)> convert;
        // The colour count is 0 at 24 and 32 bits, and 256 after a conversion to 8 bits, even from
        // a one-bit picture.
        std::uint32_t bits, colors;
        std::function<void(const PixelImage &)> check;
        const char *why;
    } const cases[] = {
        {stripedPicture(6, 4), -1, [](HeadlessImage &i) { return i.ConvertTo24Bit(); }, 24, 0,
         [](const PixelImage &p) { EXPECT_EQ(rgbOf(p), rgbOf(stripedPicture(6, 4))); },
         "8 bits to 24 through the palette"},
        {checkerPicture(9, 4), -1, [](HeadlessImage &i) { return i.ConvertTo24Bit(); }, 24, 0,
         [](const PixelImage &p) { EXPECT_EQ(rgbOf(p), rgbOf(checkerPicture(9, 4))); },
         "1 bit to 24"},
        {checkerPicture(9, 4), -1,
         [](HeadlessImage &i) { return i.ConvertTo8Bit(nullptr, 0); }, 8, 256,
         [](const PixelImage &p) {
             EXPECT_EQ(p.palette[0], (pm::PaletteEntry{0, 0, 0, 0}));
             EXPECT_EQ(p.palette[1], (pm::PaletteEntry{255, 255, 255, 255}));
         },
         "1 bit to 8 keeps the two colours in 0 and 1"},
        {busyPicture(40, 30), -1, [](HeadlessImage &i) { return i.ConvertTo8Bit(nullptr, 0); },
         8, 256, [](const PixelImage &p) { EXPECT_LT(psnr(rgbOf(p), rgbOf(busyPicture(40, 30))), 99); },
         "24 bits to 8 without a palette: 256 entries"},
        {stripedPicture(6, 4), 5, [](HeadlessImage &i) { return i.ConvertTo32BitTransparent(); },
         32, 0,
         [](const PixelImage &p) {
             // Works out the expected pixels from the source's own indexes and palette. The result
             // has four bytes per pixel with alpha last; pixels of index 5 lose their palette
             // colour and become 255, 255, 255, 0.
             const PixelImage s = stripedPicture(6, 4);
             for (std::uint32_t y = 0; y < 4; ++y)
                 for (std::uint32_t x = 0; x < 6; ++x) {
                     const std::uint8_t *px = p.row(y) + 4 * x;
                     const pm::PaletteEntry &e = s.palette[s.row(y)[x]];
                     const std::vector<int> want = s.row(y)[x] == 5
                                                       ? std::vector<int>{255, 255, 255, 0}
                                                       : std::vector<int>{e.red, e.green, e.blue, 255};
                     EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), want);
                 }
         },
         "index 5 becomes transparent white, the rest opaque"},
        {gradientPicture(6, 4), -1, [](HeadlessImage &i) { return i.ConvertTo24Bit(); }, 24, 0,
         [](const PixelImage &p) { EXPECT_EQ(p.pixels, gradientPicture(6, 4).pixels); },
         "24 bits stay as they are"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        fill(image, c.picture);
        // Has to come before the conversion, which is where the index is turned into alpha.
        image.SetTransparentIndex(c.transparent);
        ASSERT_EQ(c.convert(image), 0);
        EXPECT_EQ(std::uint32_t(image.BitsPerPixel()), c.bits);
        EXPECT_EQ(image.GetColorCount(), c.colors);
        c.check(image.Pixels());
    }
    // An object without a picture reports 5 from these operations rather than succeeding with
    // nothing done.
    HeadlessImage empty;
    EXPECT_EQ(empty.ConvertTo24Bit(), 5);
    EXPECT_EQ(empty.Crop({0, 0, 1, 1}), 5);
    EXPECT_EQ(empty.Resize({1, 1}, 0, false), 5);
}

TEST(ImageFiles, SavingAFormatNotWrittenLeavesNoFile)
{
    TempDir dir;
    // A file that exists beforehand shows whether a refused save opens or empties its target: the
    // content must survive.
    writeBytes(dir.file("kept.wmf"), "previous");
    struct Case
    {
        const char *name;
        // Refusal can come from either side: with 22 from the name, otherwise from the format,
        // even when the name ends in .png.
        int format;
        const char *why;
    } const cases[] = {
        {"photo.pcd", 22, "no extension resolves"},
        {"kept.wmf", 22, "metafiles are not written"},
        {"x.emf", ImageTypeEmf, "enhanced metafile"},
        {"x.png", ImageTypePhotoCd, "Photo CD"},
        {"x.png", 23, "no such format"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        fill(image, gradientPicture(4, 4));
        EXPECT_EQ(image.SaveFile(pm::HostPath::fromNative(dir.file(c.name)), c.format), 5);
    }
    // Checked after the loop, so the one test for "x.png" covers both rows that use that name.
    EXPECT_FALSE(std::filesystem::exists(dir.file("photo.pcd")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.emf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
    EXPECT_EQ(readBytes(dir.file("kept.wmf")), "previous");

    HeadlessImage empty;
    // With no picture to save, even a writable format is refused with 5 and no file is created.
    EXPECT_EQ(empty.SaveFile(pm::HostPath::fromNative(dir.file("empty.png")), 22), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

TEST(ImageFiles, ResolutionTravelsByTheFormatsRules)
{
    TempDir dir;
    // Reads a little-endian value from the raw file. Offset 38 in a BMP, used below, is the
    // horizontal resolution: 14 bytes of file header plus 24 into the next one.
    const auto u32At = [](const std::string &bytes, std::size_t at) {
        return pm::readLe32(bytes.data() + at);
    };
    const auto physOf = [](const std::string &png) {
        // The chunk's data follows its four-letter name and begins with the horizontal pixels per
        // unit, high byte first. Without such a chunk the result is 0, which matches none of the
        // expected values.
        const std::size_t at = png.find("pHYs");
        return at == std::string::npos ? 0u : pm::readBe32(png.data() + at + 4);
    };

    // A JPEG of 300 dots per inch saved as BMP: 300 × 100 / 2.54 pixels per metre.
    HeadlessImage jpeg;
    fill(jpeg, gradientPicture(8, 8));
    // Horizontal value, vertical value and unit, where 2 means per inch and 3 per centimetre. It
    // is set on the object before saving, while the getters below report what was read from a
    // file.
    jpeg.m_outputResolution = {300, 300, 2};
    ASSERT_EQ(jpeg.SaveFile(pm::HostPath::fromNative(dir.file("dpi.jpg")), 22), 0);
    HeadlessImage fromJpeg;
    ASSERT_EQ(fromJpeg.LoadFile(pm::HostPath::fromNative(dir.file("dpi.jpg")), 22, 0), 0);
    EXPECT_EQ(fromJpeg.GetXResolution(), 300);
    EXPECT_EQ(fromJpeg.GetResolutionUnit(), 2u);
    // No output resolution is set on this object, so the value written must be the one loaded from
    // the JPEG, converted to metres: 30000 / 2.54 is 11811.02, stored as 11811.
    ASSERT_EQ(fromJpeg.SaveFile(pm::HostPath::fromNative(dir.file("dpi.bmp")), 22), 0);
    EXPECT_EQ(u32At(readBytes(dir.file("dpi.bmp")), 38), 11811u);

    // A PNG of 2835 pixels per metre keeps 28.35 per centimetre and is written
    // back with the whole number: 2800.
    HeadlessImage png;
    fill(png, gradientPicture(8, 8));
    // An output resolution set by hand keeps its fraction: 28.35 × 100 = 2835 per metre.
    png.m_outputResolution = {28.35, 28.35, 3};
    ASSERT_EQ(png.SaveFile(pm::HostPath::fromNative(dir.file("a.png")), 22), 0);
    EXPECT_EQ(physOf(readBytes(dir.file("a.png"))), 2835u);
    HeadlessImage fromPng;
    ASSERT_EQ(fromPng.LoadFile(pm::HostPath::fromNative(dir.file("a.png")), 22, 0), 0);
    EXPECT_DOUBLE_EQ(fromPng.GetXResolution(), 28.35);
    EXPECT_EQ(fromPng.GetResolutionUnit(), 3u);
    // Here the resolution comes from the loaded file instead, and its fraction is dropped before
    // scaling: 28 × 100 = 2800, not 2835.
    ASSERT_EQ(fromPng.SaveFile(pm::HostPath::fromNative(dir.file("b.png")), 22), 0);
    EXPECT_EQ(physOf(readBytes(dir.file("b.png"))), 2800u);
    EXPECT_EQ(readBytes(dir.file("b.png")).find("gAMA"), std::string::npos);

    // TIFF pictures with very unequal resolutions are stretched to their aspect.
    struct TiffCase
    {
        double x, y;
        // The height is scaled by x / y and the width stays 30: 100 × 204 / 98 = 208.2, giving
        // 208. At 200 by 180 the ratio is only 1.11 and the picture is left as it is.
        int height;
    } const tiffs[] = {{204, 98, 208}, {200, 180, 100}, {300, 300, 100}};
    for (const TiffCase &c : tiffs) {
        SCOPED_TRACE(c.y);
        HeadlessImage tiff;
        fill(tiff, gradientPicture(30, 100));
        tiff.m_outputResolution = {c.x, c.y, 2};
        ASSERT_EQ(tiff.SaveFile(pm::HostPath::fromNative(dir.file("fax.tif")), 22), 0);
        HeadlessImage loaded;
        ASSERT_EQ(loaded.LoadFile(pm::HostPath::fromNative(dir.file("fax.tif")), 22, 0), 0);
        EXPECT_EQ(loaded.GetSize().cy, c.height);
        EXPECT_EQ(loaded.GetSize().cx, 30);
    }
}

TEST(ImageFiles, GifKeepsItsTransparentIndex)
{
    TempDir dir;
    HeadlessImage image;
    fill(image, stripedPicture(10, 6));
    image.SetTransparentIndex(3);
    ASSERT_EQ(image.SaveFile(pm::HostPath::fromNative(dir.file("t.gif")), 22), 0);
    struct Case
    {
        std::uint16_t clear;
        // The entry expected at the transparent index. Without clearing it keeps its colour and
        // only the fourth byte is 0; with clearing all four bytes are 0.
        pm::PaletteEntry entry3;
    } const cases[] = {
        {0, {0, 255, 255, 0}},
        {1, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        HeadlessImage loaded;
        // Set before loading, because the palette entry is changed during the load. Both rows read
        // the same file.
        loaded.m_clearTransparent = c.clear;
        ASSERT_EQ(loaded.LoadFile(pm::HostPath::fromNative(dir.file("t.gif")), 22, 0), 0);
        EXPECT_EQ(loaded.GetTransparentIndex(), 3);
        EXPECT_EQ(loaded.GetColorCount(), 256u);
        EXPECT_EQ(loaded.GetPalette()[3], c.entry3);
    }
}

TEST(ImageObject, PaletteOperations)
{
    const PixelImage striped = stripedPicture(6, 4); // six entries in use
    // Only the count is raised, so no entry is free for a new colour although the pixels still use
    // the first six.
    PixelImage full = striped;
    full.colorCount = 256;
    struct AddCase
    {
        const PixelImage *picture;
        std::uint32_t colour; // Windows colour value: red in the low byte
        // A colour already present returns its own entry. 0x123456 is red 0x56, green 0x34, blue
        // 0x12; being new, it goes to index 6, the old count, and the count becomes 7. With 256
        // entries nothing is added, and red 0xF0 settles for entry 0, full red.
        std::uint32_t index, countAfter;
        const char *why;
    } const adds[] = {
        {&striped, 0x0000FF, 0, 6, "red is entry 0 already"},
        {&striped, 0x123456, 6, 7, "a new colour is appended"},
        {&full, 0x0000F0, 0, 256, "a full palette gives the nearest entry"},
    };
    for (const AddCase &c : adds) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        // AttachBits is handed a copy, so the shared pictures stay unchanged for the rows that
        // follow.
        ASSERT_EQ(image.AttachBits(PixelImage(*c.picture)), 0);
        EXPECT_EQ(image.AddPaletteColor(c.colour), c.index);
        EXPECT_EQ(image.GetColorCount(), c.countAfter);
    }
    HeadlessImage rgb;
    fill(rgb, gradientPicture(4, 4));
    // 0 is also a valid entry index, as the first row above shows, so callers cannot read it as an
    // error and must know the depth beforehand.
    EXPECT_EQ(rgb.AddPaletteColor(0x123456), 0u) << "only 8-bit images have a palette";

    struct FillCase
    {
        PixelImage picture;
        std::uint32_t colour;
        // The low byte of the colour comes first, so 0x332211 is stored as 11 22 33. In the
        // one-bit row, nine pixels reach into a second byte, and it must be 0xFF as a whole,
        // unused bits included.
        std::vector<std::uint8_t> firstBytes;
        const char *why;
    } const fills[] = {
        {gradientPicture(3, 2), 0x332211, {0x11, 0x22, 0x33}, "24 bits take the colour"},
        {stripedPicture(3, 2), 0x00FE00, {1}, "8 bits take the nearest entry"},
        {checkerPicture(9, 2), 1, {0xFF, 0xFF}, "1 bit takes the value"},
    };
    for (const FillCase &c : fills) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        ASSERT_EQ(image.AttachBits(PixelImage(c.picture)), 0);
        ASSERT_EQ(image.Fill(c.colour), 0);
        EXPECT_EQ(std::vector<std::uint8_t>(image.GetBits(), image.GetBits() + c.firstBytes.size()),
                  c.firstBytes);
    }

    struct AlphaCase
    {
        pm::PaletteEntry entry1;
        // An alpha of 255 does not count as alpha. Exceeded means that a colour value is larger
        // than the entry's alpha, as green 200 is against 128, which premultiplied colour cannot
        // have.
        bool has, exceeded;
    } const alphas[] = {
        {{10, 20, 30, 255}, false, false},
        {{10, 20, 30, 128}, true, false},
        {{10, 200, 30, 128}, true, true},
    };
    for (const AlphaCase &c : alphas) {
        PixelImage picture = striped;
        picture.palette[1] = c.entry1;
        HeadlessImage image;
        ASSERT_EQ(image.AttachBits(std::move(picture)), 0);
        EXPECT_EQ(image.HasPaletteAlpha(), c.has);
        EXPECT_EQ(image.IsPaletteAlphaExceeded(), c.exceeded);
    }

    HeadlessImage busy;
    fill(busy, busyPicture(40, 30));
    pm::Palette palette{};
    // Asking a 24-bit picture for a palette must give the same 256 entries as converting it to 8
    // bits, so the two can be used together.
    ASSERT_EQ(busy.GetPalette256(palette), 0);
    PixelImage quantised;
    ASSERT_EQ(pm::convertTo8Bit(busyPicture(40, 30), quantised, nullptr, 0), 0);
    EXPECT_EQ(palette, quantised.palette);
    EXPECT_EQ(HeadlessImage().AttachBits(PixelImage()), 5);
}

TEST(ImageObject, TurnsAndMirrors)
{
    // A 3 × 2 picture of numbered pixels (8 bits, index = 1 + x + 3y):
    //   1 2 3
    //   4 5 6
    PixelImage numbered;
    ASSERT_EQ(pm::createPixelImage(numbered, 3, 2, 8), 0);
    for (std::uint8_t i = 0; i < 6; ++i)
        numbered.pixels[i] = std::uint8_t(i + 1);
    struct Case
    {
        std::function<int(HeadlessImage &)> apply;
        int width;
        // Listed row by row in the new width. After a turn by 90 the left column, read from the
        // bottom up, is the first row: 4 1, then 5 2, then 6 3.
        std::vector<std::uint8_t> pixels;
        const char *why;
    } const cases[] = {
        {[](HeadlessImage &i) { return i.Rotate(90); }, 2, {4, 1, 5, 2, 6, 3}, "90 clockwise"},
        {[](HeadlessImage &i) { return i.Rotate(180); }, 3, {6, 5, 4, 3, 2, 1}, "180"},
        {[](HeadlessImage &i) { return i.Rotate(270); }, 2, {3, 6, 2, 5, 1, 4}, "270"},
        {[](HeadlessImage &i) { return i.Flip(1); }, 3, {3, 2, 1, 6, 5, 4}, "left to right"},
        {[](HeadlessImage &i) { return i.Flip(2); }, 3, {4, 5, 6, 1, 2, 3}, "top to bottom"},
        {[](HeadlessImage &i) { return i.ApplyExifOrientation(6); }, 2, {4, 1, 5, 2, 6, 3},
         "EXIF 6: 90"},
        {[](HeadlessImage &i) { return i.ApplyExifOrientation(4); }, 3, {4, 5, 6, 1, 2, 3},
         "EXIF 4: 180 and mirrored"},
    };
    // EXIF 4 equals Flip(2): the half turn gives 6 5 4 / 3 2 1, and mirroring each row gives 4 5 6
    // / 1 2 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessImage image;
        ASSERT_EQ(image.AttachBits(PixelImage(numbered)), 0);
        ASSERT_EQ(c.apply(image), 0);
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Pixels().pixels, c.pixels);
    }
    HeadlessImage image;
    ASSERT_EQ(image.AttachBits(checkerPicture(9, 3)), 0);
    // The refused angle must leave the picture intact, since the same object is turned by 90 next
    // and has to come out as 3 × 9. At one bit per pixel, nine columns do not fill whole bytes.
    EXPECT_EQ(image.Rotate(45), 5);
    ASSERT_EQ(image.Rotate(90), 0);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 9);

    struct DepthCase
    {
        PixelImage picture;
        // The picture's depth overrides the variant asked for: a 24-bit picture turns PNG8 into
        // PNG, and an 8-bit one does the reverse. GIF stays GIF for a one-bit picture.
        std::uint32_t format, expected;
    } const depths[] = {
        {gradientPicture(2, 2), ImageTypePng8, ImageTypePng},
        {stripedPicture(2, 2), ImageTypePng, ImageTypePng8},
        {checkerPicture(2, 2), ImageTypeBmp, ImageTypeBmp1},
        {checkerPicture(2, 2), ImageTypeGif, ImageTypeGif},
    };
    for (const DepthCase &c : depths) {
        HeadlessImage i;
        ASSERT_EQ(i.AttachBits(PixelImage(c.picture)), 0);
        EXPECT_EQ(i.GetTypeForDepth(c.format), c.expected) << c.format;
    }
}

// Numbers without a text of their own give "Error #n!", both inside the range, such as 8, and just
// above it, such as 36.
TEST(ImageObject, ErrorTexts)
{
    struct Case
    {
        unsigned code;
        const char *text;
    } const cases[] = {
        {0, "no err"},          {5, "bad user param"},        {9, "bad JPG file"},
        {27, "invalid windows metafile"}, {32, "bad TGA File"},
        {35, "a call to the fn CreateDIBitmap failed"}, {8, "Error #8!"}, {36, "Error #36!"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetImageErrorText(c.code), c.text);
}
