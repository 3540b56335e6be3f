#pragma once

#include "platform/Paths.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct DibPaletteEntry
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// A logical palette as the display takes it: always 256 entries.
struct DibPalette
{
    std::uint16_t version = 0x300;
    std::array<DibPaletteEntry, 256> entries{};
};

// A Windows bitmap file held in memory without its 14-byte file header: the
// information header, the colour table and the pixel rows, in one block.
class CDib
{
public:
    CDib() = default;
    explicit CDib(const pm::HostPath &path);
    virtual ~CDib() = default;

    // A missing file changes nothing; a file that is not a sound bitmap shows
    // "Not a bitmap file" and leaves the object empty.
    bool LoadFile(const pm::HostPath &path);

    bool IsEmpty() const { return m_block.empty(); }
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    // The information header (its first field is its own size).
    const std::uint8_t *GetHeader() const { return IsEmpty() ? nullptr : m_block.data(); }
    const std::uint8_t *GetColors() const
    {
        return IsEmpty() ? nullptr : m_block.data() + m_colorsOffset;
    }
    const std::uint8_t *GetBits() const
    {
        return IsEmpty() ? nullptr : m_block.data() + m_bitsOffset;
    }
    std::uint32_t GetNumColors() const { return m_numColors; }
    std::uint32_t GetImageSize() const;
    std::size_t GetBlockSize() const { return m_block.size(); }

    DibPalette CreatePalette() const;

private:
    void Clear();

    std::vector<std::uint8_t> m_block;
    std::uint64_t m_colorsOffset = 0;
    std::uint64_t m_bitsOffset = 0;
    std::uint32_t m_numColors = 0;
};
