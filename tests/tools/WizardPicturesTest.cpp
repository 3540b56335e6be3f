// The wizards' side pictures that pellmoor_make_data draws into the data
// folder: the new-project, publish and action wizards show them in their
// picture band.

#include "foundation/images/ImageCodecs.h"
#include "foundation/images/PixelImage.h"
#include "platform/HostFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(WizardPictures, EachWizardHasItsOwnJpegPictureInTheDataFolder)
{
    const std::string data = std::string(PELLMOOR_BINARY_DIR) + "/data/Data/";
    std::set<std::string> seen;
    for (const char *name : {"projw.jpi", "pw.jpi", "aw.jpi"}) {
        std::string bytes;
        ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(data + name), bytes, pm::kImageFileLimit).ok()) << name;
        pm::PixelImage image;
        pm::ImageFileInfo info;
        ASSERT_EQ(pm::decodeJpegFile(pm::ByteView(bytes.data(), bytes.size()), image, info), 0)
            << name;
        EXPECT_EQ(image.width, 164u) << name;
        EXPECT_EQ(image.height, 314u) << name;
        EXPECT_EQ(image.bits, 24u) << name;
        // A drawing, not one colour: the middle differs from the corner.
        const std::uint8_t *corner = image.row(0);
        const std::uint8_t *middle = image.row(image.height / 2) + std::size_t(image.width / 2) * 3;
        EXPECT_NE(std::string(corner, corner + 3), std::string(middle, middle + 3)) << name;
        EXPECT_TRUE(seen.insert(bytes).second) << name << " is a picture of its own";
    }
}

} // namespace
