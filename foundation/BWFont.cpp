/*
 * Compares and archives font descriptions and converts between point sizes and font heights. The
 * two conversions are inverse to each other apart from rounding.
 */
#include "foundation/BWFont.h"

#include "platform/Archive.h"
#include "platform/MulDiv.h"

const pm::ArchiveClass &CBWFont::archiveClass()
{
    static const pm::ArchiveClass cls("CBWFont", 1, true, pm::ArchiveClass::factoryOf<CBWFont>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registered = (CBWFont::archiveClass(), true);

bool CBWFont::operator==(const CBWFont &other) const
{
    return m_height == other.m_height && m_weight == other.m_weight
        && m_italic == other.m_italic && m_underline == other.m_underline
        && m_strikeOut == other.m_strikeOut && m_charSet == other.m_charSet
        && m_angle == other.m_angle && m_antiAlias == other.m_antiAlias
        && m_faceName == other.m_faceName;
}

void CBWFont::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // The order is the record's layout and must match in both branches. m_angle is not part of it,
    // so reading leaves that member as it was.
    if (ar.isStoring()) {
        ar << m_height << m_weight << m_italic << m_underline << m_strikeOut << m_charSet
           << m_faceName << m_antiAlias;
    } else {
        ar >> m_height >> m_weight >> m_italic >> m_underline >> m_strikeOut >> m_charSet
            >> m_faceName >> m_antiAlias;
    }
}

std::int32_t FontPointsToHeight(std::int32_t points, std::int32_t pixelsPerInch)
{
    // A negative height means character height rather than cell height in Windows fonts. 12 points
    // at 96 pixels per inch give -16, and FontHeightToPoints turns -16 back into 12.
    return -pm::mulDiv(points, pixelsPerInch, 72);
}

std::int32_t FontHeightToPoints(std::int32_t height, std::int32_t pixelsPerInch)
{
    return -pm::mulDiv(height, 72, pixelsPerInch);
}
