#include "foundation/images/ImageFiles.h"

#include "fixtures/BitmapBuilder.h"
#include "fixtures/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Picture = pm::PixelImage (*)(std::uint32_t, std::uint32_t);

// A run-length bitmap (8 bits) of `width` x `height`, every row runs of one
// index, so that the file stays small while its picture is large.
std::string runLengthBitmap(std::uint32_t width, std::uint32_t height)
{
    pm::test::BitmapRecipe recipe;
    recipe.width = std::int32_t(width);
    recipe.height = std::int32_t(height);
    recipe.bitCount = 8;
    std::string bytes = pm::test::buildBitmap(recipe);
    bytes.resize(14 + 40 + 1024);
    std::string runs;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t left = width; left > 0;) {
            const std::uint32_t count = std::min<std::uint32_t>(left, 255);
            runs += char(count);
            runs += char(y % 7);
            left -= count;
        }
        runs += std::string("\x00\x00", 2);
    }
    runs += std::string("\x00\x01", 2);
    const auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = char(value >> (8 * i) & 0xFF);
    };
    put32(30, 1); // run-length, 8 bits
    put32(34, std::uint32_t(runs.size()));
    return bytes + runs;
}

// Every decoder looks at the stop between the rows (or the strips and tiles)
// of one picture, not only between pictures: a stop asked for while a large
// picture is decoded ends the read at the next look, with the stop's result
// and no picture. Each picture is large enough for several looks.
TEST(ImageDecoding, AStopBetweenRowsEndsTheDecodeAtTheNextLook)
{
    const struct
    {
        const char *why;
        std::uint32_t format;
        Picture picture;
        std::uint32_t width, height;
    } rows[] = {
        {"a colour bitmap", ImageTypeBmp, pm::test::gradientPicture, 512, 512},
        {"a palette bitmap", ImageTypeBmp8, pm::test::stripedPicture, 1024, 512},
        {"a one-bit bitmap", ImageTypeBmp1, pm::test::checkerPicture, 2048, 2048},
        {"a colour JPEG", ImageTypeJpeg, pm::test::gradientPicture, 512, 512},
        {"a grey JPEG", ImageTypeJpegGrey, pm::test::greyPicture, 1024, 512},
        {"a colour PNG", ImageTypePng, pm::test::gradientPicture, 512, 512},
        {"a palette PNG", ImageTypePng8, pm::test::stripedPicture, 1024, 512},
        {"a colour TIFF (libtiff's RGBA reader)", ImageTypeTiff, pm::test::gradientPicture, 512,
         512},
        {"a palette TIFF (its scanlines)", ImageTypeTiff8, pm::test::stripedPicture, 1024, 512},
        {"a one-bit TIFF (its scanlines)", ImageTypeTiff1, pm::test::checkerPicture, 2048, 2048},
        {"a GIF", ImageTypeGif, pm::test::stripedPicture, 1024, 512},
        {"a colour PCX", ImageTypePcx, pm::test::gradientPicture, 512, 512},
        {"a colour TGA", ImageTypeTga, pm::test::gradientPicture, 512, 512},
        {"a colour PSD", ImageTypePsd, pm::test::gradientPicture, 512, 512},
        {"a WBMP", ImageTypeWbmp, pm::test::checkerPicture, 1024, 512},
        {"a run-length bitmap", ImageTypeBmp8, nullptr, 1024, 512},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string file =
            row.picture != nullptr
                ? pm::test::encodedPicture(row.picture(row.width, row.height), row.format)
                : runLengthBitmap(row.width, row.height);
        ASSERT_FALSE(file.empty());
        const pm::ByteView data(file.data(), file.size());
        pm::PixelImage image;
        pm::ImageReadResult result;

        int looks = 0;
        ASSERT_EQ(pm::readImageData(data, row.format, 0, image, result,
                                    [&looks] {
                                        ++looks;
                                        return false;
                                    }),
                  pm::ImageCodeOk);
        EXPECT_EQ(image.width, row.width);
        EXPECT_EQ(image.height, row.height);
        ASSERT_GE(looks, 2) << "looked at while the one picture was decoded";

        looks = 0;
        EXPECT_EQ(pm::readImageData(data, row.format, 0, image, result,
                                    [&looks] { return ++looks == 2; }),
                  pm::ImageCodeStopped);
        EXPECT_EQ(looks, 2) << "the decode ended at the look that asked it to";
        EXPECT_TRUE(image.empty());
    }
}

} // namespace
