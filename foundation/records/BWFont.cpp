/*
 * Compares font descriptions, carries them through XML and archives, and converts between points
 * and pixel heights. ReadXml overwrites only what it finds, so the fields' earlier values serve as
 * defaults, while Serialize replaces each stored field in a fixed order. The angle takes part in
 * comparison but in neither stored form.
 */
#include "foundation/records/BWFont.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/MulDiv.h"

#include <algorithm>

const pm::ArchiveClass &CBWFont::archiveClass()
{
    static const pm::ArchiveClass cls("CBWFont", 1, true, pm::ArchiveClass::factoryOf<CBWFont>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCBWFont = (CBWFont::archiveClass(), true);

bool CBWFont::operator==(const CBWFont &other) const
{
    // Because the angle counts, a turned font differs from a copy read back into a new object,
    // whose angle is 0.
    return m_height == other.m_height && m_weight == other.m_weight
        && m_italic == other.m_italic && m_underline == other.m_underline
        && m_strikeOut == other.m_strikeOut && m_charSet == other.m_charSet
        && m_angle == other.m_angle && m_antiAlias == other.m_antiAlias
        && m_faceName == other.m_faceName;
}

bool CBWFont::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("FontData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const bool ok = WriteXmlString(doc, "FontName", m_faceName)
        && WriteXmlInt(doc, "CharacterSet", m_charSet) && WriteXmlInt(doc, "Height", m_height)
        && WriteXmlInt(doc, "Weight", m_weight) && WriteXmlInt(doc, "Italic", m_italic)
        && WriteXmlInt(doc, "Underline", m_underline) && WriteXmlInt(doc, "StrikeOut", m_strikeOut)
        && WriteXmlInt(doc, "AntiAlias", m_antiAlias);
    doc.LeaveElement();
    return ok;
}

bool CBWFont::ReadXml(CXmlDocument &doc, bool collect, std::vector<std::string> *faceNames)
{
    // The current child is tried before any search, so a caller standing on one of several
    // "FontData" elements gets that one and not the first.
    if (doc.GetChildElementName() != "FontData") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("FontData"))
            return false;
    }
    if (!doc.EnterElement())
        return false;
    ReadXmlString(doc, "FontName", m_faceName);
    // This uses the field, not the element, so when "FontName" is missing the name the font
    // already held is collected.
    if (collect && faceNames
        && std::find(faceNames->begin(), faceNames->end(), m_faceName) == faceNames->end())
        faceNames->push_back(m_faceName);
    ReadXmlByte(doc, "CharacterSet", m_charSet);
    ReadXmlLong(doc, "Height", m_height);
    ReadXmlLong(doc, "Weight", m_weight);
    ReadXmlByte(doc, "Italic", m_italic);
    ReadXmlByte(doc, "Underline", m_underline);
    ReadXmlByte(doc, "StrikeOut", m_strikeOut);
    ReadXmlInt(doc, "AntiAlias", m_antiAlias);
    doc.LeaveElement();
    return true;
}

void CBWFont::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // The face name stands before the anti-alias value, not first as in the XML form. A change
        // here must be made in the reading branch as well.
        ar << m_height << m_weight << m_italic << m_underline << m_strikeOut << m_charSet
           << m_faceName << m_antiAlias;
    } else {
        ar >> m_height >> m_weight >> m_italic >> m_underline >> m_strikeOut >> m_charSet
            >> m_faceName >> m_antiAlias;
    }
}

std::int32_t FontPointsToHeight(std::int32_t points, std::int32_t pixelsPerInch)
{
    // A point is 1/72 inch. 10 points at 96 pixels per inch are 13.33 pixels, giving -13.
    return -pm::mulDiv(points, pixelsPerInch, 72);
}

std::int32_t FontHeightToPoints(std::int32_t height, std::int32_t pixelsPerInch)
{
    // The minus sign undoes the one above: -13 at 96 is -9.75, rounded to -10, and comes back as
    // 10 points. A positive height gives negative points.
    return -pm::mulDiv(height, 72, pixelsPerInch);
}
