/*
 * Holds a screen's look, fills it with defaults and moves it to and from the archive and XML. The
 * constructor sets the defaults, and LoadXml overwrites just what it finds. Colour keys, default
 * colours and m_colors share one index, while fonts are numbered from 1 outside and stored from 0.
 * The archive has no names or counts for these arrays, so their sizes and order are part of its
 * form.
 */
#include "project/screens/drawing/CStyleData.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

// In the order of the colour enum. Saving and loading both go by this table, so an entry out of
// place would put a colour under another's key.
const char *const colorKeys[CStyleData::ColorCount] = {
    "TBBG", "BDYBG", "FTBG", "TBTXT", "BDYTXT", "CBG", "C3DFACE", "C3DHLT",
    "C3DLIT", "C3DSH", "CBTNTXT", "CTEXT", "CDISTXT", "CPRGRS", "C3DSHDK",
};

// System colour of each colour index but the first, which is white.
const int colorDefaults[CStyleData::ColorCount] = {
    -1,
    pm::COLOR_BTNFACE,
    pm::COLOR_BTNFACE,
    pm::COLOR_BTNTEXT,
    pm::COLOR_WINDOWTEXT,
    pm::COLOR_WINDOW,
    pm::COLOR_BTNFACE,
    pm::COLOR_BTNFACE,
    pm::COLOR_BTNHIGHLIGHT,
    pm::COLOR_BTNSHADOW,
    pm::COLOR_BTNTEXT,
    pm::COLOR_WINDOWTEXT,
    pm::COLOR_GRAYTEXT,
    pm::COLOR_HIGHLIGHT,
    pm::COLOR_3DDKSHADOW,
};

// Entry i belongs to font number i + 1, so the 18 point entry is font 3, StaticHeadingFont. Weight
// 700 is bold, 400 normal.
const struct
{
    std::int32_t weight;
    std::int32_t points;
} fontDefaults[CStyleData::FontCount] = {{700, 10}, {700, 10}, {700, 18}, {400, 10}, {400, 10}};

} // namespace

const pm::ArchiveClass &CStyleData::archiveClass()
{
    static const pm::ArchiveClass cls("CStyleData", 1, true,
                                      pm::ArchiveClass::factoryOf<CStyleData>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCStyleData = (CStyleData::archiveClass(), true);

CStyleData::CStyleData()
{
    // The member initialisers alone would leave the colours 0 and all three offset records with TP
    // 0.
    SetDefaults();
}

bool CStyleData::operator==(const CStyleData &other) const
{
    return m_CstClrs == other.m_CstClrs && m_colors == other.m_colors
        && m_CstFnts == other.m_CstFnts && m_fonts == other.m_fonts && m_TBIMG == other.m_TBIMG
        && m_SBIMG == other.m_SBIMG && m_BDIMG == other.m_BDIMG && m_BDFILL == other.m_BDFILL
        && m_HDSEP == other.m_HDSEP && m_FTSEP == other.m_FTSEP && m_offsets == other.m_offsets
        && m_TBTXTX == other.m_TBTXTX && m_TBTXTY == other.m_TBTXTY
        && m_ScreenW == other.m_ScreenW && m_ScreenH == other.m_ScreenH;
}

bool CStyleData::SetDefaults()
{
    m_CstClrs = 0;
    // The -1 entry is not a system colour index and is caught before GetSysColor is asked.
    for (int i = 0; i < ColorCount; ++i)
        m_colors[i] = colorDefaults[i] < 0 ? 0xFFFFFF : pm::GetSysColor(colorDefaults[i]);
    m_CstFnts = 0;
    for (int i = 0; i < FontCount; ++i) {
        m_fonts[i].m_weight = fontDefaults[i].weight;
        m_fonts[i].m_height = FontPointsToHeight(fontDefaults[i].points, pm::kPixelsPerInch);
    }
    m_TBIMG.clear();
    m_SBIMG.clear();
    m_BDIMG.clear();
    m_BDFILL = 0;
    m_HDSEP = 1;
    m_FTSEP = 1;
    // Gives each record the TP equal to its index, which the fallback in GetControlAreaOffsets
    // counts on.
    for (int tp = 0; tp < 3; ++tp)
        m_offsets[tp] = CStyleControlAreaOffsets(tp, 15);
    m_TBTXTX = 10;
    m_TBTXTY = 10;
    m_ScreenW = 497;
    m_ScreenH = 362;
    return true;
}

const char *CStyleData::GetColorKey(int index)
{
    // An index of -1 gives "TBBG", 20 gives "C3DSHDK".
    return colorKeys[std::clamp(index, 0, ColorCount - 1)];
}

CBWFont &CStyleData::GetFont(int number)
{
    // Clamped before the 1 is taken off: 0 becomes font 1 at index 0, and 9 becomes font 5 at
    // index 4.
    return m_fonts[std::clamp(number, 1, FontCount) - 1];
}

const CBWFont &CStyleData::GetFont(int number) const
{
    return m_fonts[std::clamp(number, 1, FontCount) - 1];
}

const CStyleControlAreaOffsets &CStyleData::GetControlAreaOffsets(int bannerStyle) const
{
    // Banner style 2 (top) takes TP 0, 1 (side) TP 1, 0 (none) TP 2.
    const int tp = bannerStyle == 2 ? 0 : bannerStyle == 1 ? 1 : 2;
    // Looks at the stored TP instead of the index, because records read from an archive bring
    // their own TP and may stand in another order. If no record has the wanted TP, the one at that
    // index serves.
    for (const auto &offsets : m_offsets) {
        if (offsets.m_TP == tp)
            return offsets;
    }
    return m_offsets[tp];
}

void CStyleData::Serialize(pm::Archive &ar)
{
    // The statements below fix the archive layout, so a change of order has to be made alike for
    // storing and loading.
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        ar << m_CstClrs;
        for (std::uint32_t color : m_colors)
            ar << color;
        ar << m_CstFnts;
    } else {
        ar >> m_CstClrs;
        for (std::uint32_t &color : m_colors)
            ar >> color;
        ar >> m_CstFnts;
    }
    // Needs no branch here: each font is given the archive and handles both directions itself.
    for (CBWFont &font : m_fonts)
        font.Serialize(ar);
    // The images are the project's paths or a theme's files: the setup's
    // image list names the same files in the same form, and the runtime finds
    // each picture there by them.
    if (ar.isStoring())
        ar << pm::RuntimePathField(pm::StoredPath(m_TBIMG))
           << pm::RuntimePathField(pm::StoredPath(m_SBIMG))
           << pm::RuntimePathField(pm::StoredPath(m_BDIMG)) << m_BDFILL << m_HDSEP << m_FTSEP;
    else
        ar >> m_TBIMG >> m_SBIMG >> m_BDIMG >> m_BDFILL >> m_HDSEP >> m_FTSEP;
    for (CStyleControlAreaOffsets &offsets : m_offsets)
        offsets.Serialize(ar);
    if (ar.isStoring())
        ar << m_TBTXTX << m_TBTXTY << m_ScreenW << m_ScreenH;
    else
        ar >> m_TBTXTX >> m_TBTXTY >> m_ScreenW >> m_ScreenH;
}

bool CStyleData::SaveXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("StyleData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlInt(doc, "CstClrs", m_CstClrs);
    for (int i = 0; i < ColorCount; ++i)
        WriteXmlColor(doc, colorKeys[i], m_colors[i], 'h');
    WriteXmlString(doc, "TBIMG", m_TBIMG);
    WriteXmlString(doc, "SBIMG", m_SBIMG);
    WriteXmlString(doc, "BDIMG", m_BDIMG);
    WriteXmlInt(doc, "BDFILL", m_BDFILL);
    WriteXmlInt(doc, "HDSEP", m_HDSEP);
    WriteXmlInt(doc, "FTSEP", m_FTSEP);
    WriteXmlInt(doc, "CstFnts", m_CstFnts);
    // Left only if it was entered; otherwise the LeaveElement would step out of "StyleData" and
    // the rest would land one level too high.
    if (doc.AddElementEx("Fonts", {}, CXmlDocument::AddAsChild) && doc.EnterElement()) {
        for (const CBWFont &font : m_fonts)
            font.WriteXml(doc);
        doc.LeaveElement();
    }
    for (const CStyleControlAreaOffsets &offsets : m_offsets)
        offsets.SaveXml(doc);
    WriteXmlInt(doc, "TBTXTX", m_TBTXTX);
    WriteXmlInt(doc, "TBTXTY", m_TBTXTY);
    WriteXmlInt(doc, "ScreenW", m_ScreenW);
    WriteXmlInt(doc, "ScreenH", m_ScreenH);
    doc.LeaveElement();
    return true;
}

bool CStyleData::LoadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "StyleData") || !doc.EnterElement())
        return false;
    ReadXmlInt(doc, "CstClrs", m_CstClrs);
    for (int i = 0; i < ColorCount; ++i)
        ReadXmlColor(doc, colorKeys[i], m_colors[i]);
    ReadXmlString(doc, "TBIMG", m_TBIMG);
    ReadXmlString(doc, "SBIMG", m_SBIMG);
    ReadXmlString(doc, "BDIMG", m_BDIMG);
    ReadXmlInt(doc, "BDFILL", m_BDFILL);
    ReadXmlInt(doc, "HDSEP", m_HDSEP);
    ReadXmlInt(doc, "FTSEP", m_FTSEP);
    ReadXmlInt(doc, "TBTXTX", m_TBTXTX);
    ReadXmlInt(doc, "TBTXTY", m_TBTXTY);
    ReadXmlInt(doc, "ScreenW", m_ScreenW);
    ReadXmlInt(doc, "ScreenH", m_ScreenH);
    ReadXmlInt(doc, "CstFnts", m_CstFnts);

    // The search goes forward from the current child, and the reads above may have moved it;
    // rewinding finds "Fonts" wherever it stands.
    doc.RewindChildren();
    if (doc.FindNextChildElement("Fonts") && doc.EnterElement()) {
        // Fonts are matched by position, not by a name: with two "FontData" elements, fonts 1 and
        // 2 are read and 3 to 5 keep their values.
        for (CBWFont &font : m_fonts) {
            if (!doc.FindNextChildElement("FontData"))
                break;
            font.ReadXml(doc);
        }
        doc.LeaveElement();
    }

    // Rewound again so that "CAOff" elements standing before "Fonts" are found too.
    doc.RewindChildren();
    while (doc.FindNextChildElement("CAOff")) {
        // A fresh record for each element: a missing margin becomes 0 and not the one held before,
        // and a missing TP counts as 0. When two elements have the same TP, the later one wins.
        CStyleControlAreaOffsets offsets;
        // The range test keeps the index inside the three records; a TP of 3 or -1 would write
        // outside the array.
        if (offsets.LoadXml(doc) && offsets.m_TP >= 0 && offsets.m_TP < 3)
            m_offsets[offsets.m_TP] = offsets;
    }
    doc.LeaveElement();
    return true;
}
