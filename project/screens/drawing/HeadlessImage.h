#pragma once

#include "foundation/images/PixelImage.h"
#include "platform/ByteView.h"
#include "platform/Paths.h"
#include "project/screens/drawing/CISImageEx.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace pm {

// The image object without a window system: one block of pixels with its
// size, depth and palette, the attributes its file brought (format, name,
// page, resolution, transparent index) and the settings used when it is
// written back. Operations that change depth, size or geometry build a second
// image and take it over, so a failure leaves the image as it was.
class HeadlessImage final : public CISImageEx
{
public:
    HeadlessImage() = default;
    ~HeadlessImage() override = default;

    // CISImageEx
    bool IsLoaded() const override { return !m_image.empty(); }
    int Width() const override { return int(m_image.width); }
    int Height() const override { return int(m_image.height); }
    int BitsPerPixel() const override { return int(m_image.bits); }
    std::uint8_t *PixelData() override { return GetBits(); }
    int GetFormat() const override { return int(m_format); }
    int LoadFile(const pm::HostPath &path, int format, int page) override;
    int LoadMemory(const void *data, std::size_t size, int format, int page) override;
    // As LoadFile, from the file's bytes read already (null: the file could
    // not be read); the path names the image and its extension helps detection.
    // `stop` is looked at while the picture is decoded: true ends the load
    // with ImageCodeStopped.
    int LoadFileBytes(const std::string *bytes, const pm::HostPath &path, int format, int page,
                      const std::function<bool()> &stop = {});
    int SaveFile(const pm::HostPath &path, int format) override;
    int Create(int width, int height, int bitsPerPixel) override;
    int Copy(const CISImageEx &source) override;
    int Crop(const Rect &rect) override;
    int ConvertTo24Bit() override;
    int Draw(ScreenCanvas &canvas, Point topLeft) const override;
    void Release() override { FreeBits(); }

    // Storage and copying.
    void FreeBits();
    int CreateSized(Size size, std::uint32_t bits);
    int CopyPaletteAndAttributes(const HeadlessImage &source);
    int CopyAttributes(const HeadlessImage &source);
    // Moves the source's pixels here; the source is left empty. 5 when it is.
    int TakeOver(HeadlessImage &source);
    // Adopts a block of pixels with its size, depth, palette and colour count;
    // 5 for an empty one.
    int AttachBits(PixelImage pixels);
    std::uint8_t *GetBits() { return m_image.empty() ? nullptr : m_image.pixels.data(); }
    const std::uint8_t *GetBits() const
    {
        return m_image.empty() ? nullptr : m_image.pixels.data();
    }
    std::uint32_t GetRowBytes() const { return m_image.rowBytes(); }
    static std::uint64_t GetBufferSize(std::uint32_t width, std::uint32_t height,
                                       std::uint32_t bits);

    // Accessors.
    Size GetSize() const { return {int(m_image.width), int(m_image.height)}; }
    std::uint32_t GetColorCount() const { return m_image.colorCount; }
    double GetXResolution() const { return m_xResolution; }
    double GetYResolution() const { return m_yResolution; }
    std::uint32_t GetResolutionUnit() const { return m_resolutionUnit; }
    const PaletteEntry *GetPalette() const { return m_image.palette.data(); }
    int SetPaletteEntry(std::uint32_t index, PaletteEntry colour);
    // Palette operations. Colours are Windows colour values (red in the low byte).
    // 8 bits only (else 0): the nearest entry when the palette is full or an
    // entry matches exactly, else the colour appended; its index.
    std::uint32_t AddPaletteColor(std::uint32_t colour);
    // Whether an entry in use has a fourth byte below 255; whether the first such
    // entry has a colour byte above its fourth byte.
    bool HasPaletteAlpha() const;
    bool IsPaletteAlphaExceeded() const;
    // The palette (1 and 8 bits) or an optimal 256-colour palette (24, 32 bits).
    int GetPalette256(Palette &palette) const;
    // The whole image in one colour: 1 bit its lowest bit, 8 bits the nearest
    // entry, 24 and 32 bits the colour (opaque).
    int Fill(std::uint32_t colour);
    int GetTransparentIndex() const { return m_transparency[0]; }
    void SetTransparentIndex(int index) { m_transparency[0] = index; }
    const std::string &GetFileName() const { return m_fileName; }
    std::uint32_t GetPage() const { return m_page; }
    const PixelImage &Pixels() const { return m_image; }

    // Depth conversions: in place (nothing when at the depth already) and into
    // a second image.
    int ConvertTo8Bit(const PaletteEntry *palette, unsigned paletteSize);
    int To8BitInto(HeadlessImage &target, const PaletteEntry *palette, unsigned paletteSize) const;
    int To24BitInto(HeadlessImage &target) const;
    int ConvertTo32Bit();
    int To32BitInto(HeadlessImage &target) const;
    int ConvertTo32BitTransparent();
    int ConvertTo1Bit(unsigned threshold, unsigned mode);
    int To1BitInto(HeadlessImage &target, unsigned threshold, unsigned mode) const;
    int MakeGray();
    int ToGray8(HeadlessImage &target) const;
    int MakeBlackAndWhite(unsigned tolerance);
    int ToBlackAndWhite8(HeadlessImage &target, unsigned tolerance) const;

    // Resampling. The mode numbers of the callers are accepted; the filter is
    // chosen by depth (see resizePixelImage).
    int Resize(Size size, int mode, bool toGrey);
    int ResizeFrom(const HeadlessImage &source, std::uint32_t width, std::uint32_t height,
                   int mode, bool toGrey);
    // The largest size with the image's aspect inside the box; (0, 0) when empty.
    Size FitSize(int boxWidth, int boxHeight) const;

    // Geometry: Rotate by 0, 90, 180 or 270 degrees clockwise (others give 5);
    // Flip 1 left to right, 2 top to bottom, 0 nothing; the orientations 2 to 8
    // of the EXIF orientation tag.
    int Rotate(int degrees);
    int Flip(int direction);
    int ApplyExifOrientation(int orientation);

    // Files.
    // The variant of a format code that suits the image's depth.
    std::uint32_t GetTypeForDepth(std::uint32_t format) const;
    int ReadFromSource(ByteView data, std::uint32_t format, std::uint32_t page,
                       const std::function<bool()> &stop = {});
    int WriteToDest(std::string &out, std::uint32_t format) const;
    ImageResolution GetResolutionForType(std::uint32_t format) const;

    // Settings for writing.
    std::uint32_t m_twoColorThreshold = 128;
    std::uint32_t m_jpegQuality = 75;
    bool m_outputResolutionFlag = false;
    ImageResolution m_outputResolution{300.0, 300.0, 1};
    std::uint32_t m_tiffOption = 1;
    bool m_bmpOption = false;
    // When set, reading a GIF file also blacks out its transparent colour.
    std::uint16_t m_clearTransparent = 0;

private:
    // Takes the work image over when the conversion into it succeeded.
    int finish(int code, HeadlessImage &work);
    // A copy of this image's attributes with the converted pixels, into `target`.
    int convertInto(HeadlessImage &target,
                    const std::function<int(const PixelImage &, PixelImage &)> &convert) const;

    PixelImage m_image;
    double m_xResolution = 0.0;
    double m_yResolution = 0.0;
    std::uint32_t m_resolutionUnit = 0;
    std::uint32_t m_format = 22;
    std::string m_fileName;
    std::uint32_t m_page = 0;
    // [0] the transparent palette index of a GIF file; [2] a second index the
    // 8-bit resampling keeps.
    std::array<int, 7> m_transparency{-1, -1, -1, -1, -1, -1, -1};
};

} // namespace pm
