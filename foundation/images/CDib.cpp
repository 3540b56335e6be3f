/*
 * Loads a bitmap file and keeps everything after its 14-byte file header as one block, with the
 * offsets of colours and pixels beside it. LoadFile has the headers checked before it copies
 * anything, so the getters can read fields at fixed offsets in the block. The size getters return
 * 0 while the object is empty.
 */
#include "foundation/images/CDib.h"

#include "foundation/images/BitmapFile.h"
#include "platform/HostFile.h"
#include "platform/LittleEndian.h"
#include "platform/UserInteraction.h"

#include <string>
#include <sys/stat.h>

namespace {

// Stores the low byte first on any host; the block must already reach offset + 4.
void putDword(std::vector<std::uint8_t> &block, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

// The result is dropped, so a failed load shows only as an empty object.
CDib::CDib(const pm::HostPath &path)
{
    (void)LoadFile(path);
}

bool CDib::LoadFile(const pm::HostPath &path)
{
    struct stat info
    {};
    // No file there is nothing to tell; another user's link refused on the
    // way is told as a file that cannot be read.
    const pm::Status looked = pm::lookAtFile(path, info);
    // Returns before Clear, so a missing file keeps the previous picture; the failures further
    // down leave the object empty.
    if (!looked.ok() && !pm::isRefusedLink(looked))
        return false;
    Clear();
    std::string bytes;
    if (pm::Status status =
            looked.ok() ? pm::readWholeFile(path, bytes, pm::kImageFileLimit) : looked;
        !status.ok()) {
        pm::userInteraction().showMessage(path.native() + ": " + status.message(),
                                          "Pellmoor", pm::MessageIcon::Warning);
        return false;
    }
    pm::BitmapInfo bitmap;
    if (!pm::readBitmapInfo(pm::ByteView(bytes.data(), bytes.size()), bitmap).ok()) {
        pm::userInteraction().showMessage("Not a bitmap file", "Pellmoor", pm::MessageIcon::None);
        return false;
    }
    m_block.assign(bytes.begin() + 14, bytes.end());
    m_colorsOffset = bitmap.colorsOffset;
    m_bitsOffset = bitmap.packedBitsOffset;
    m_numColors = bitmap.colorCount;
    // The header's image size when given; else the bytes of the pixel rows.
    if (bitmap.sizeImage == 0)
        putDword(m_block, 20, static_cast<std::uint32_t>(bitmap.pixelBytes));
    // Stores the count worked out from the depth: an 8-bit file that gave 0 now says 256, a 24-bit
    // one still 0.
    if (bitmap.colorsUsed == 0)
        putDword(m_block, 32, m_numColors);
    return true;
}

void CDib::Clear()
{
    m_block.clear();
    m_colorsOffset = 0;
    m_bitsOffset = 0;
    m_numColors = 0;
}

std::int32_t CDib::GetWidth() const
{
    if (IsEmpty())
        return 0;
    return static_cast<std::int32_t>(pm::readLe32(&m_block[4]));
}

std::int32_t CDib::GetHeight() const
{
    if (IsEmpty())
        return 0;
    // Read back as signed, because a negative height marks rows stored top-down.
    return static_cast<std::int32_t>(pm::readLe32(&m_block[8]));
}

std::uint32_t CDib::GetImageSize() const
{
    if (IsEmpty())
        return 0;
    return pm::readLe32(&m_block[20]);
}

DibPalette CDib::CreatePalette() const
{
    DibPalette palette;
    // The file may state more than 256 colours, but no more are copied. With no colours the loop
    // never touches the pointer.
    const std::uint32_t count = m_numColors < 256 ? m_numColors : 256;
    const std::uint8_t *colors = GetColors();
    for (std::uint32_t i = 0; i < count; ++i) {
        // The table holds blue, green, red and a reserved byte per colour.
        palette.entries[i].blue = colors[4 * i];
        palette.entries[i].green = colors[4 * i + 1];
        palette.entries[i].red = colors[4 * i + 2];
    }
    return palette;
}
