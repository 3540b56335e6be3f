/*
 * Tests reading, converting and drawing pictures through CDib, which keeps a bitmap file's own
 * layout, and CBWVictorImage, which decodes bitmaps and JPEGs into rows of pixels. Files come from
 * buildBitmap or makeJpeg, are damaged or patched where a test needs it, and are written to a
 * temporary folder before loading. The fixture's pixels follow a formula, which fixtureColor
 * repeats, so results can be checked pixel by pixel through colorAt. Drawing goes to
 * RecordingContext, a small surface in memory that also counts palette calls.
 */
#include "foundation/images/BitmapFile.h"
#include "foundation/images/CBWVictorImage.h"
#include "foundation/images/CDib.h"
#include "platform/UserInteraction.h"

#include "fixtures/BitmapBuilder.h"
#include "fixtures/PeBuilder.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <jpeglib.h>

using namespace pm::test;

namespace {

// A negative height asks for rows stored top-down, as in the bitmap format itself.
BitmapRecipe recipe(std::uint16_t bits, std::int32_t width = 5, std::int32_t height = 3)
{
    BitmapRecipe s;
    s.bitCount = bits;
    s.width = width;
    s.height = height;
    return s;
}

// A small JPEG written with libjpeg, grey or colour.
std::string makeJpeg(int width, int height, bool grey)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr error{};
    // The error handler has to be in place before jpeg_create_compress, which already reports
    // failures through it.
    encoder.err = jpeg_std_error(&error);
    jpeg_create_compress(&encoder);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and may move it while it
    // grows. Both values are final only after jpeg_finish_compress.
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = grey ? 1 : 3;
    encoder.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Derives its settings from in_color_space, so that has to be set first.
    jpeg_set_defaults(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width * encoder.input_components),
                                   0x80);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The same mid-grey row is
    // written for the whole height.
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    // Finishing flushes the last bytes into the buffer. Destroying the encoder does not release
    // that buffer, so it is copied and then freed here.
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::string bytes(reinterpret_cast<char *>(buffer), size);
    std::free(buffer);
    return bytes;
}

} // namespace

TEST(Dib, LoadsBitmapsOfEveryPaletteDepth)
{
    struct Case
    {
        std::uint16_t bits;
        std::int32_t height;
        bool storeImageSize;
        std::uint32_t colors;
    } const cases[] = {
        {1, 3, false, 2},
        {4, 3, true, 16},
        {8, -3, false, 256}, // top-down rows
        {24, 3, false, 0},
    };
    TempDir dir;
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        BitmapRecipe s = recipe(c.bits, 5, c.height);
        s.storeImageSize = c.storeImageSize;
        const std::string file = buildBitmap(s);
        writeBytes(dir.file("image.bmp"), file);

        CDib dib(pm::HostPath::fromNative(dir.file("image.bmp")));
        ASSERT_FALSE(dib.IsEmpty());
        EXPECT_EQ(dib.GetWidth(), 5);
        EXPECT_EQ(dib.GetHeight(), c.height);
        EXPECT_EQ(dib.GetNumColors(), c.colors);
        // Rows are padded to 4 bytes, so five pixels take 4, 4, 8 and 16 bytes at 1, 4, 8 and 24
        // bits. The factor is 3 for the top-down case too, because a height of -3 still means
        // three rows.
        const std::uint32_t pixelBytes = bitmapStride(5, c.bits) * 3;
        EXPECT_EQ(dib.GetImageSize(), pixelBytes)
            << "the rows' bytes, also when the header leaves it 0";
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(dib.GetBits()), pixelBytes),
                  file.substr(file.size() - pixelBytes));
        // Byte 32 of the info header is the low byte of its colour count. For 256 colours that
        // byte is 0, and 16 gives 16.
        EXPECT_EQ(dib.GetHeader()[32], c.colors & 0xFF) << "the colour count is written back";
        EXPECT_EQ(dib.GetColors(), dib.GetHeader() + 40);
    }
    EXPECT_TRUE(interaction.messages.empty());
}

TEST(Dib, PaletteAlwaysHas256Entries)
{
    TempDir dir;
    BitmapRecipe s = recipe(8);
    s.colorsUsed = 16;
    writeBytes(dir.file("16.bmp"), buildBitmap(s));
    CDib dib(pm::HostPath::fromNative(dir.file("16.bmp")));
    ASSERT_EQ(dib.GetNumColors(), 16u);
    const DibPalette palette = dib.CreatePalette();
    EXPECT_EQ(palette.version, 0x300);
    // The fixture gives entry i the colour (7 i, 5 i, 3 i), so entry 5 is 35, 25, 15. The file
    // stores blue first, and a mix-up of the order would show here.
    EXPECT_EQ(palette.entries[5].red, 35);
    EXPECT_EQ(palette.entries[5].green, 25);
    EXPECT_EQ(palette.entries[5].blue, 15);
    for (std::size_t i = 16; i < 256; ++i) {
        EXPECT_EQ(palette.entries[i].red | palette.entries[i].green | palette.entries[i].blue, 0)
            << "entry " << i << " is black";
    }
}

// A file that cannot be found leaves the loaded bitmap in place and shows nothing, whereas a
// damaged file empties the object and shows a message.
TEST(Dib, MissingFileChangesNothing)
{
    TempDir dir;
    writeBytes(dir.file("a.bmp"), buildBitmap(recipe(8)));
    CDib dib(pm::HostPath::fromNative(dir.file("a.bmp")));
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    EXPECT_FALSE(dib.LoadFile(pm::HostPath::fromNative(dir.file("missing.bmp"))));
    EXPECT_FALSE(dib.IsEmpty());
    EXPECT_TRUE(interaction.messages.empty());
}

// Each row damages one header field of a sound 8-bit bitmap; all are refused
// with the same message, and the object is left empty.
TEST(Dib, DamagedBitmapsAreRefused)
{
    // The info header follows the 14-byte file header: its size is at 14, width at 18, height at
    // 22, bits per pixel at 28, compression at 30, image size at 34 and colour count at 46.
    // Several values aim at arithmetic: 0xFFFFFFFB is a width of -5, the height 0x80000000 has no
    // positive counterpart in 32 bits, and 0x40000001 colours of 4 bytes each wrap to a table of 4
    // bytes.
    struct Case
    {
        const char *why;
        std::function<void(std::string &)> damage;
    } const cases[] = {
        {"not BM", [](std::string &b) { b[0] = 'X'; }},
        {"shorter than the file header", [](std::string &b) { b.resize(13); }},
        {"no room for the header size", [](std::string &b) { b.resize(16); }},
        {"12-byte header", [](std::string &b) { put32(b, 14, 12); }},
        {"header larger than the file", [](std::string &b) { put32(b, 14, 0x7FFFFFFF); }},
        {"zero width", [](std::string &b) { put32(b, 18, 0); }},
        {"negative width", [](std::string &b) { put32(b, 18, 0xFFFFFFFB); }},
        {"zero height", [](std::string &b) { put32(b, 22, 0); }},
        {"lowest height", [](std::string &b) { put32(b, 22, 0x80000000u); }},
        {"7 bits per pixel", [](std::string &b) { put16(b, 28, 7); }},
        {"JPEG compression", [](std::string &b) { put32(b, 30, 4); }},
        {"run-length 4 on 8 bits", [](std::string &b) { put32(b, 30, 2); }},
        {"run-length without its size", [](std::string &b) { put32(b, 30, 1); }},
        {"run-length size beyond the file",
         [](std::string &b) {
             put32(b, 30, 1);
             put32(b, 34, 100000);
         }},
        {"run-length stored top-down",
         [](std::string &b) {
             // The size of 4 fits inside the file, which leaves the height of -3 as the reason to
             // refuse: run-length data is defined for bottom-up rows.
             put32(b, 30, 1);
             put32(b, 34, 4);
             put32(b, 22, 0xFFFFFFFD);
         }},
        {"colour count beyond the file", [](std::string &b) { put32(b, 46, 0x40000000); }},
        {"colour count that wraps in 32 bits", [](std::string &b) { put32(b, 46, 0x40000001); }},
        {"pixels cut short", [](std::string &b) { b.pop_back(); }},
        {"width whose rows overflow 32 bits",
         [](std::string &b) {
             // A row of 0x7FFFFFFF pixels at 4 bytes each needs 8589934588 bytes, which does not
             // fit in 32 bits.
             put32(b, 18, 0x7FFFFFFF);
             put16(b, 28, 32);
             put32(b, 46, 1);
         }},
        {"height beyond the pixels", [](std::string &b) { put32(b, 22, 4); }},
    };
    TempDir dir;
    writeBytes(dir.file("good.bmp"), buildBitmap(recipe(8)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::string bytes = buildBitmap(recipe(8));
        c.damage(bytes);
        writeBytes(dir.file("bad.bmp"), bytes);
        // A new recorder per row keeps the count of messages at one for that row alone.
        pm::RecordingInteraction interaction;
        pm::ScopedUserInteraction scope(interaction);
        // Starts from a loaded bitmap, so that the empty state checked below must come from the
        // failed load.
        CDib dib(pm::HostPath::fromNative(dir.file("good.bmp")));
        ASSERT_FALSE(dib.IsEmpty());
        EXPECT_FALSE(dib.LoadFile(pm::HostPath::fromNative(dir.file("bad.bmp"))));
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_EQ(dib.GetBits(), nullptr);
        ASSERT_EQ(interaction.messages.size(), 1u);
        EXPECT_EQ(interaction.messages[0].text, "Not a bitmap file");

        // The picture class reads the same damaged file but answers with a code. The message count
        // was checked before this point, so it concerns CDib alone.
        CBWVictorImage image;
        EXPECT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("bad.bmp"))), pm::ImageDamaged);
        EXPECT_FALSE(image.IsLoaded());
    }
}

TEST(VictorImage, LoadsByExtension)
{
    TempDir dir;
    writeBytes(dir.file("photo.jpeg"), makeJpeg(16, 8, false));
    writeBytes(dir.file("grey.JPG"), makeJpeg(8, 8, true));
    writeBytes(dir.file("picture.png"), "\x89PNG");
    writeBytes(dir.file("noextension"), buildBitmap(recipe(8)));
    writeBytes(dir.file("not-a-jpeg.jpg"), buildBitmap(recipe(8)));
    writeBytes(dir.file("cut.jpg"), makeJpeg(16, 16, false).substr(0, 200));

    // Code 1 stands for a path that is empty or leads to no file, 2 for an extension that is not
    // handled, and ImageDamaged for contents that do not fit the extension. The extension decides,
    // in either case of letters: a sound bitmap without one gets 2, and a bitmap named .jpg is
    // read as a JPEG and fails. Grey JPEGs keep 8 bits.
    struct Case
    {
        std::string path;
        int code;
        int type;
        std::uint32_t width, height, bits;
    } const cases[] = {
        {dir.file("photo.jpeg"), 0, 2, 16, 8, 24},
        {dir.file("grey.JPG"), 0, 2, 8, 8, 8},
        {dir.file("picture.png"), 2, 0, 0, 0, 0},
        {dir.file("noextension"), 2, 0, 0, 0, 0},
        {"", 1, 0, 0, 0, 0},
        {dir.file("missing.bmp"), 1, 0, 0, 0, 0},
        {dir.file("not-a-jpeg.jpg"), pm::ImageDamaged, 0, 0, 0, 0},
        {dir.file("cut.jpg"), pm::ImageDamaged, 0, 0, 0, 0},
    };
    CBWVictorImage image;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // The object is reused, so a failed load has to clear the type, size and depth left by
        // this picture.
        ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("photo.jpeg"))), 0)
            << "something loaded before";
        EXPECT_EQ(image.LoadFile(pm::HostPath::fromNative(c.path)), c.code);
        EXPECT_EQ(image.IsLoaded(), c.code == 0);
        EXPECT_EQ(image.GetType(), c.type);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits);
    }
}

TEST(VictorImage, DecodesBitmapPixelsOfEachDepth)
{
    TempDir dir;
    CBWVictorImage image;
    for (std::uint16_t bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        writeBytes(dir.file("x.bmp"), buildBitmap(recipe(bits, 5, bits == 8 ? -3 : 3)));
        ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("x.bmp"))), 0);
        EXPECT_EQ(image.GetBitsPerPixel(), bits == 4 ? 8u : bits) << "4 bits become 8";
        const pm::DecodedImage &decoded = image.GetImage();
        // The 4-bit picture keeps its 16 palette entries although its pixels are widened to a byte
        // each.
        EXPECT_EQ(decoded.palette.size(), bits <= 8 ? 1u << bits : 0u);
        // Row 0 of the image is the top row; the fixture stores bottom-up except 8 bits.
        for (std::uint32_t y = 0; y < 3; ++y) {
            const std::uint32_t stored = bits == 8 ? y : 2 - y;
            const std::uint8_t *row = decoded.pixels.data() + y * decoded.stride;
            for (std::uint32_t x = 0; x < 5; ++x) {
                // The fixture's value for a pixel counts from the stored row, not the visible one.
                // In a bottom-up file the pixel at x = 4, y = 0 is in stored row 2 and has the
                // value 4 + 2 * 2 = 8.
                const std::uint32_t value = x + 2 * stored;
                switch (bits) {
                case 1:
                    // The leftmost pixel is the highest bit, so x = 4 is found by shifting right
                    // by 3.
                    EXPECT_EQ((row[x / 8] >> (7 - x % 8)) & 1, value & 1);
                    break;
                case 4:
                case 8:
                    EXPECT_EQ(row[x], value & 0xFF);
                    break;
                default:
                    // Colour pixels are held as blue, green, red.
                    EXPECT_EQ(row[3 * x], (x * 40) & 0xFF);
                    EXPECT_EQ(row[3 * x + 1], (stored * 50) & 0xFF);
                    EXPECT_EQ(row[3 * x + 2], 0x11);
                }
            }
        }
    }
}

TEST(VictorImage, DecodesRunLengthAndSixteenBitImages)
{
    TempDir dir;
    CBWVictorImage image;

    // 4x2, 8 bits, run-length: bottom row "3 x 7, 1 x 9", then a literal row 1 2 3 4.
    BitmapRecipe rle = recipe(8, 4, 2);
    std::string bytes = buildBitmap(rle);
    // File header, info header and 256 palette entries of 4 bytes: the pixels start at 1078.
    const std::size_t bits = 14 + 40 + 1024;
    // Read in pairs: 03 07 and 01 09 are runs, 00 00 ends the row, 00 04 announces four literal
    // bytes, and 00 01 ends the bitmap. The explicit length of 14 is needed because the data holds
    // zero bytes.
    const std::string data("\x03\x07\x01\x09\x00\x00\x00\x04\x01\x02\x03\x04\x00\x01", 14);
    bytes.resize(bits);
    bytes += data;
    put32(bytes, 30, 1);
    put32(bytes, 34, static_cast<std::uint32_t>(data.size()));
    writeBytes(dir.file("rle.bmp"), bytes);
    ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("rle.bmp"))), 0);
    const pm::DecodedImage &decoded = image.GetImage();
    // The literal row comes second in the file and so is the upper one; the runs are found one
    // stride further on.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(decoded.pixels.data()), 4),
              "\x01\x02\x03\x04");
    EXPECT_EQ(
        std::string(reinterpret_cast<const char *>(decoded.pixels.data() + decoded.stride), 4),
        "\x07\x07\x07\x09");

    // 1x1, 16 bits 5-5-5: pure red.
    std::string red = buildBitmap(recipe(16, 1, 1));
    // There is no palette at 16 bits, so the pixel follows the headers at 54. 0x7C00 has all five
    // red bits set, and 31 has to scale to 255, not to 248 as a plain shift would give.
    put16(red, 14 + 40, 0x7C00);
    writeBytes(dir.file("red.bmp"), red);
    ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("red.bmp"))), 0);
    EXPECT_EQ(image.GetBitsPerPixel(), 24u);
    EXPECT_EQ(image.GetImage().pixels[0], 0);
    EXPECT_EQ(image.GetImage().pixels[1], 0);
    EXPECT_EQ(image.GetImage().pixels[2], 255);
}

TEST(VictorImage, RunLengthImageTooLargeIsRefusedBeforeAllocating)
{
    TempDir dir;
    std::string bytes = buildBitmap(recipe(8, 4, 2));
    // 60000 by 60000 pixels at 8 bits would take 3.6 billion bytes. Run-length data may be much
    // shorter than the picture it describes, so the file's size cannot rule this out and a limit
    // on the picture is needed.
    put32(bytes, 18, 60000);
    put32(bytes, 22, 60000);
    put32(bytes, 30, 1);
    put32(bytes, 34, 2);
    writeBytes(dir.file("huge.bmp"), bytes);
    CBWVictorImage image;
    EXPECT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("huge.bmp"))), pm::ImageTooLarge);
    EXPECT_FALSE(image.IsLoaded());
}

namespace {

// A surface of colours that keeps what was drawn and the palettes a display
// selected and deleted.
struct RecordingContext : pm::ImageDeviceContext
{
    static constexpr std::int32_t kSize = 12;
    // The starting colour 1, 2, 3 occurs in no fixture picture, so it marks the pixels that were
    // not drawn.
    RecordingContext() : pixels(kSize * kSize, pm::ImageColor{1, 2, 3}) {}

    void selectPalette(const std::vector<pm::ImageColor> &palette) override
    {
        ++selected;
        paletteSize = palette.size();
    }
    void deletePalette() override { ++deleted; }
    void drawRow(std::int32_t x, std::int32_t y, const pm::ImageColor *colors,
                 std::size_t count) override
    {
        // The difference is the number of palettes selected and not yet deleted. A test sets
        // paletteInForce before it draws: 1 for a palette picture, 0 for a colour one.
        EXPECT_EQ(selected - deleted, paletteInForce) << "rows drawn while the palette is in force";
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t column = x + std::int32_t(i);
            // Pixels off the surface are dropped without a report; at has no such check, so its
            // callers must stay within 0 to 11.
            if (column >= 0 && column < kSize && y >= 0 && y < kSize)
                pixels[std::size_t(y * kSize + column)] = colors[i];
        }
    }
    pm::ImageColor at(std::int32_t x, std::int32_t y) const
    {
        return pixels[std::size_t(y * kSize + x)];
    }

    std::vector<pm::ImageColor> pixels;
    int selected = 0;
    int deleted = 0;
    int paletteInForce = 0;
    std::size_t paletteSize = 0;
};

struct Window : pm::ImageWindow
{
    bool open = true;
    bool isWindow() const override { return open; }
};

bool sameColor(pm::ImageColor a, pm::ImageColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The colour of pixel (x, y) of a loaded picture, whatever its depth.
pm::ImageColor colorAt(const CBWVictorImage &image, std::uint32_t x, std::uint32_t y)
{
    const pm::DecodedImage &d = image.GetImage();
    const std::uint8_t *row = d.pixels.data() + std::size_t(y) * d.stride;
    if (d.bitsPerPixel == 24)
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const std::uint32_t index = d.bitsPerPixel == 1 ? (row[x / 8] >> (7 - x % 8)) & 1u : row[x];
    // Reports an index outside the palette, and the next line then returns a default colour
    // instead of reading past the end.
    EXPECT_LT(index, d.palette.size());
    return index < d.palette.size() ? d.palette[index] : pm::ImageColor{};
}

// The fixture's colour of pixel (x, y), row 0 at the top of a bottom-up file.
pm::ImageColor fixtureColor(std::uint16_t bits, std::uint32_t x, std::uint32_t y)
{
    // Holds for pictures three rows high, as 2 - y turns a visible row into a stored one. At 8
    // bits the pixel (1, 1) is in stored row 1 and has index 3, which gives the colour 21, 15, 9.
    const std::uint32_t stored = 2 - y;
    if (bits == 24)
        return {0x11, std::uint8_t(stored * 50), std::uint8_t(x * 40)};
    const std::uint32_t index = (x + 2 * stored) & (bits == 1 ? 1u : 0xFFu);
    return {std::uint8_t(index * 7), std::uint8_t(index * 5), std::uint8_t(index * 3)};
}

} // namespace

TEST(VictorImage, ResizeKeepsTheDepthAndLeavesThePictureOnFailure)
{
    TempDir dir;
    CBWVictorImage image;
    EXPECT_EQ(image.Resize(10, 6), 1) << "nothing loaded";

    for (std::uint16_t bits : {1, 8, 24}) {
        SCOPED_TRACE(bits);
        writeBytes(dir.file("x.bmp"), buildBitmap(recipe(bits, 5, 3)));
        ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("x.bmp"))), 0);
        // A copy, not a reference, since the comparison must not follow changes made by Resize.
        const std::vector<std::uint8_t> before = image.GetImage().pixels;
        EXPECT_EQ(image.Resize(5, 3), 0) << "already that size";
        EXPECT_TRUE(image.GetImage().pixels == before);
        EXPECT_EQ(image.Resize(0, 3), pm::ImageCodeBadParam);
        EXPECT_EQ(image.GetWidth(), 5u);
        EXPECT_TRUE(image.GetImage().pixels == before) << "a failed resize keeps the picture";

        ASSERT_EQ(image.Resize(10, 6), 0);
        EXPECT_TRUE(image.IsLoaded());
        EXPECT_EQ(image.GetWidth(), 10u);
        EXPECT_EQ(image.GetHeight(), 6u);
        EXPECT_EQ(image.GetBitsPerPixel(), bits);
        const pm::DecodedImage &resized = image.GetImage();
        EXPECT_EQ(resized.stride % 4, 0u);
        EXPECT_GE(resized.pixels.size(), std::size_t(resized.stride) * 6);
        // Each pixel doubled: palette pictures keep their colours exactly, and
        // an interpolated corner stays the corner's colour.
        if (bits != 24) {
            // Every source pixel covers a 2 by 2 block, so halving the coordinates leads back to
            // it. Blending palette indexes would produce unrelated colours and fail here.
            for (std::uint32_t y = 0; y < 6; ++y)
                for (std::uint32_t x = 0; x < 10; ++x)
                    EXPECT_TRUE(sameColor(colorAt(image, x, y), fixtureColor(bits, x / 2, y / 2)))
                        << x << "," << y;
        } else {
            // Other pixels of a colour picture may be blends of their neighbours, so just two
            // opposite corners are compared; (9, 5) comes from (4, 2).
            EXPECT_TRUE(sameColor(colorAt(image, 0, 0), fixtureColor(24, 0, 0)));
            EXPECT_TRUE(sameColor(colorAt(image, 9, 5), fixtureColor(24, 4, 2)));
        }
    }
}

TEST(VictorImage, ReduceTo8BitsKeepsEveryColourOfASmallPicture)
{
    TempDir dir;
    CBWVictorImage image;
    EXPECT_EQ(image.ReduceTo8Bits(), 1) << "nothing loaded";

    writeBytes(dir.file("photo.jpeg"), makeJpeg(16, 8, false));
    // The 24-bit picture has 5 * 3 = 15 different colours, which fit into 256 entries, so the
    // reduction has no excuse to change one.
    for (std::uint16_t bits : {1, 8, 24}) {
        SCOPED_TRACE(bits);
        writeBytes(dir.file("x.bmp"), buildBitmap(recipe(bits, 5, 3)));
        ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("x.bmp"))), 0);
        ASSERT_EQ(image.ReduceTo8Bits(), 0);
        EXPECT_EQ(image.GetBitsPerPixel(), 8u);
        EXPECT_EQ(image.GetWidth(), 5u);
        EXPECT_EQ(image.GetHeight(), 3u);
        EXPECT_EQ(image.GetType(), CBWVictorImage::TypeBmp);
        EXPECT_LE(image.GetImage().palette.size(), 256u);
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 5; ++x)
                EXPECT_TRUE(sameColor(colorAt(image, x, y), fixtureColor(bits, x, y)))
                    << x << "," << y;
    }
    ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("photo.jpeg"))), 0);
    ASSERT_EQ(image.ReduceTo8Bits(), 0);
    EXPECT_EQ(image.GetBitsPerPixel(), 8u);
    // The palette is full size even though the JPEG was made from a single grey value.
    EXPECT_EQ(image.GetImage().palette.size(), 256u);
}

TEST(VictorImage, DrawShowsTheAreaAtItsPlaceWithThePaletteForTheDisplayOnly)
{
    TempDir dir;
    CBWVictorImage image;
    Window window;
    RecordingContext context;
    // Areas are left, top, right and bottom, with right and bottom just outside, so this one
    // covers the 5 by 3 picture exactly.
    const pm::ImageArea whole{0, 0, 5, 3};
    EXPECT_EQ(image.Draw(&window, &context, 0, 0, whole), 1) << "nothing loaded";

    writeBytes(dir.file("x.bmp"), buildBitmap(recipe(8, 5, 3)));
    ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("x.bmp"))), 0);
    window.open = false;
    EXPECT_EQ(image.Draw(&window, &context, 0, 0, whole), 2) << "a closed window";
    EXPECT_EQ(image.Draw(nullptr, &context, 0, 0, whole), 2);
    window.open = true;
    EXPECT_EQ(image.Draw(&window, nullptr, 0, 0, whole), 3);
    // Column 5 is the first one past the picture, so the area misses it completely and counts as a
    // bad parameter.
    EXPECT_EQ(image.Draw(&window, &context, 0, 0, {5, 0, 9, 3}), pm::ImageCodeBadParam)
        << "nothing of the picture inside";
    // The refused calls must not have touched the display: no palette was selected and the surface
    // keeps its first colour.
    EXPECT_EQ(context.selected, 0);
    EXPECT_TRUE(sameColor(context.at(0, 0), {1, 2, 3})) << "nothing drawn yet";

    // Columns 1 to 4 of rows 1 and 2 (the area reaches past the picture) at (3, 4).
    context.paletteInForce = 1;
    // Clipping {1, 1, 8, 7} to the picture leaves 4 columns and 2 rows, which fill x 3 to 6 and y
    // 4 to 5 of the surface. The loop below also checks that everything around them is untouched.
    ASSERT_EQ(image.Draw(&window, &context, 3, 4, {1, 1, 8, 7}), 0);
    EXPECT_EQ(context.selected, 1);
    EXPECT_EQ(context.deleted, 1) << "the display's palette is deleted after it";
    EXPECT_EQ(context.paletteSize, 256u);
    for (std::int32_t y = 0; y < RecordingContext::kSize; ++y)
        for (std::int32_t x = 0; x < RecordingContext::kSize; ++x) {
            const bool inside = x >= 3 && x < 7 && y >= 4 && y < 6;
            // Undoes the placement: surface pixel (3, 4) shows picture pixel (1, 1), and (6, 5)
            // shows (4, 2).
            const pm::ImageColor expected =
                inside ? fixtureColor(8, std::uint32_t(x - 3 + 1), std::uint32_t(y - 4 + 1))
                       : pm::ImageColor{1, 2, 3};
            EXPECT_TRUE(sameColor(context.at(x, y), expected)) << x << "," << y;
        }

    // A colour picture brings no palette; an area starting left of the
    // picture puts its column 0 where the area says.
    writeBytes(dir.file("c.bmp"), buildBitmap(recipe(24, 5, 3)));
    ASSERT_EQ(image.LoadFile(pm::HostPath::fromNative(dir.file("c.bmp"))), 0);
    context.paletteInForce = 0;
    // The area starts two columns before the picture, so column 0 lands at x = 2 and column 4 at x
    // = 6. The selection count is still 1 from the earlier draw, which shows that no palette was
    // added.
    ASSERT_EQ(image.Draw(&window, &context, 0, 0, {-2, 0, 5, 3}), 0);
    EXPECT_EQ(context.selected, 1);
    EXPECT_TRUE(sameColor(context.at(2, 0), fixtureColor(24, 0, 0)));
    EXPECT_TRUE(sameColor(context.at(6, 2), fixtureColor(24, 4, 2)));
}

TEST(VictorImage, PicturesBelowAFolderWhoseNameHoldsABackslashAreRead)
{
    // "x\y" is one folder here; "x/y" holds other pictures of the same names.
    TempDir dir;
    // The widths tell the two files apart: 5 for the wanted picture, 7 for the one reached if the
    // backslash were taken as a separator.
    std::filesystem::create_directories(dir.file("x\\y"));
    std::filesystem::create_directories(dir.file("x/y"));
    writeBytes(dir.file("x\\y/a.bmp"), buildBitmap(recipe(24, 5, 3)));
    writeBytes(dir.file("x/y/a.bmp"), buildBitmap(recipe(24, 7, 2)));
    const pm::HostPath path = pm::HostPath::fromNative(dir.file("x\\y/a.bmp"));

    const struct
    {
        const char *how;
        // Each way of loading is wrapped in a function that returns the width, so both classes
        // face the same check.
        std::function<int()> width;
    } rows[] = {
        {"as a picture",
         [&] {
             CBWVictorImage image;
             EXPECT_EQ(image.LoadFile(path), 0);
             return static_cast<int>(image.GetWidth());
         }},
        {"as a bitmap block", [&] { return static_cast<int>(CDib(path).GetWidth()); }},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.width(), 5) << row.how;
}
