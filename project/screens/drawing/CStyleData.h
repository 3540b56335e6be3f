#pragma once

#include "project/screens/drawing/CStyleControlAreaOffsets.h"

#include "foundation/records/BWFont.h"
#include "platform/ArchiveClass.h"

#include <array>
#include <cstdint>
#include <string>

class CXmlDocument;

// The look of one installer screen: its colours, fonts and images, its
// separator lines, where the banner text starts, its size and the control
// area's margins for each banner style. Pure data, owned by its screen; the
// layout and drawing code reads it.
class CStyleData : public pm::ArchiveObject
{
public:
    // Colour indexes.
    enum {
        TBBG, BDYBG, FTBG, TBTXT, BDYTXT, CBG, C3DFACE, C3DHLT, C3DLIT, C3DSH, CBTNTXT, CTEXT,
        CDISTXT, CPRGRS, C3DSHDK,
        ColorCount
    };
    // Fonts, numbered 1 to 5 as in the "Fonts" element.
    enum { HeadingFont = 1, SubHeadingFont, StaticHeadingFont, StaticTextFont, ControlFont };
    static constexpr int FontCount = 5;

    CStyleData();

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    bool operator==(const CStyleData &other) const;
    bool operator!=(const CStyleData &other) const { return !(*this == other); }

    // Every field to its default: system colours, 10 and 18 point fonts at 96
    // pixels per inch, margins of 15, a 497 x 362 screen. Returns true.
    bool SetDefaults();

    // The XML key of a colour; an index below 0 counts as 0, above 14 as 14.
    static const char *GetColorKey(int index);

    // Archive form (docs/formats/archive.md): record version 1, CstClrs, the 15
    // colours, CstFnts, the five fonts, TBIMG, SBIMG, BDIMG, BDFILL, HDSEP,
    // FTSEP, the three offset records, TBTXTX, TBTXTY, ScreenW, ScreenH.
    void Serialize(pm::Archive &ar) override;
    // "StyleData" added as a child of the current element.
    bool SaveXml(CXmlDocument &doc) const;
    // Reads the current child when it is "StyleData", else the first
    // "StyleData" child; false, changing nothing, when there is none. What the
    // element leaves out keeps its value; offset records replace the record of
    // their banner style (TP 0 to 2), others are dropped.
    bool LoadXml(CXmlDocument &doc);

    // Font 1 to 5 (a number out of range gives font 1 or 5).
    CBWFont &GetFont(int number);
    const CBWFont &GetFont(int number) const;
    // The control-area margins for a screen's banner style (2 top, 1 side,
    // 0 none).
    const CStyleControlAreaOffsets &GetControlAreaOffsets(int bannerStyle) const;

    std::int32_t m_CstClrs = 0;
    // 0x00BBGGRR, by colour index.
    std::array<std::uint32_t, ColorCount> m_colors{};
    std::int32_t m_CstFnts = 0;
    std::array<CBWFont, FontCount> m_fonts;
    std::string m_TBIMG;
    std::string m_SBIMG;
    std::string m_BDIMG;
    std::int32_t m_BDFILL = 0;
    std::int32_t m_HDSEP = 1;
    std::int32_t m_FTSEP = 1;
    // For TP 0, 1 and 2 in this order.
    std::array<CStyleControlAreaOffsets, 3> m_offsets;
    std::int32_t m_TBTXTX = 10;
    std::int32_t m_TBTXTY = 10;
    // 0: the parent window's client size.
    std::int32_t m_ScreenW = 497;
    std::int32_t m_ScreenH = 362;
};
