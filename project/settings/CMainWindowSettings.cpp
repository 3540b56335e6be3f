/*
 * Holds the look and texts of the background window and carries them through XML and the archive.
 * The constructor fills in the defaults, ReadXml lays the document's values over them, and
 * ExpandVariables later replaces the variables in the texts and paths. XML finds values by name,
 * whereas the archive relies on order alone. A new field therefore needs a place in SetDefaults,
 * WriteXml, ReadXml and both branches of Serialize.
 */
#include "project/settings/CMainWindowSettings.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "project/variables/CSessionVariableManager.h"

namespace {

// Gives the three text lines a common face, while size, weight and slant come from the caller: the
// headline gets -37, 700 and 1, the footer -16, 400 and 0.
void setFont(CBWFont &font, std::int32_t height, std::int32_t weight, std::uint8_t italic)
{
    font.m_faceName = "Arial";
    font.m_height = height;
    font.m_weight = weight;
    font.m_italic = italic;
}

// Wraps a font in an element of the given name, since the three fonts would otherwise write the
// same keys side by side in the settings element.
bool writeFont(CXmlDocument &doc, std::string_view name, const CBWFont &font)
{
    if (!doc.AddElementEx(name, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const bool ok = font.WriteXml(doc);
    // Left even when the font failed to write, so the caller is back in the settings element
    // either way.
    doc.LeaveElement();
    return ok;
}

void readFont(CXmlDocument &doc, std::string_view name, CBWFont &font)
{
    // The search only goes forward, so it starts from the first child again; the font elements may
    // then stand in any order among the other keys.
    doc.RewindChildren();
    // A missing font element is no error: the font keeps what it had, which is the default on a
    // new object.
    if (!doc.FindNextChildElement(name) || !doc.EnterElement())
        return;
    font.ReadXml(doc);
    doc.LeaveElement();
}

} // namespace

CMainWindowSettings::CMainWindowSettings()
{
    // Runs after the initialisers in the class and overrides them: m_SolidBackColor starts at 0
    // there and ends as 0x808000. SetDefaults is not virtual, so a derived class has to set its
    // own defaults itself.
    SetDefaults();
}

void CMainWindowSettings::SetDefaults()
{
    m_ShowBackGroundWindow = 0;
    m_WindowStyle = 0;
    m_WindowAppearance = 1;
    m_SolidBackColor = 0x808000;
    m_GradientBackColor = 0xE3C2B4;
    m_GradientForeColor = 0xB67159;
    // The strings are cleared here because SetDefaults may also be called on an object already in
    // use.
    m_ImageFile.clear();
    m_UseCustomIcon = 0;
    m_CustomIcon.clear();
    m_HideTaskbarIcon = 0;
    m_AlwaysOnTop = 0;
    // The default texts hold variable names between percent signs, which stay in the project until
    // ExpandVariables runs. With a ProductVer of 2.1 the sub-heading "v%ProductVer%" becomes
    // "v2.1".
    m_Headline = "%ProductName%";
    setFont(m_HeadingFont, -37, 700, 1);
    m_HeadlineTextColor = 0xFFFFFF;
    m_Headline3DColor = 0;
    m_HeadlineAlign = 0;
    m_Headline3d = 1;
    m_SubHeading = "v%ProductVer%";
    setFont(m_SubHeadingFont, -18, 700, 1);
    m_SubHeadingTextColor = 0xFFFFFF;
    m_SubHeading3DColor = 0;
    m_SubHeadingAlign = 0;
    m_SubHeading3d = 1;
    m_Footer = "%Copyright%. All rights reserved. %CompanyURL%";
    setFont(m_FooterFont, -16, 400, 0);
    m_FooterTextColor = 0xFFFFFF;
    m_Footer3DColor = 0;
    m_FooterAlign = 0;
    // The footer differs from the two headings, which have their 3-D flag set.
    m_Footer3d = 0;
}

void CMainWindowSettings::ExpandVariables(const CSessionVariableManager &variables)
{
    // Overwrites the strings in place, so the variable names are gone afterwards and a later
    // WriteXml or Serialize stores the expanded texts. Code that still needs the originals must
    // work on a copy.
    for (std::string *text : {&m_ImageFile, &m_CustomIcon, &m_Headline, &m_SubHeading, &m_Footer})
        *text = variables.ExpandVariables(*text);
}

bool CMainWindowSettings::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("MainWindowSettings", {}, CXmlDocument::AddAsChild)
        || !doc.EnterElement())
        return false;
    // The chain stops at the first write that fails, and the later keys are then missing from the
    // element. The colours all use the 'h' format.
    const bool ok = WriteXmlUInt(doc, "ShowBackGroundWindow", m_ShowBackGroundWindow)
        && WriteXmlInt(doc, "WindowStyle", m_WindowStyle)
        && WriteXmlInt(doc, "WindowAppearance", m_WindowAppearance)
        && WriteXmlColor(doc, "SolidBackColor", m_SolidBackColor, 'h')
        && WriteXmlColor(doc, "GradientBackColor", m_GradientBackColor, 'h')
        && WriteXmlColor(doc, "GradientForeColor", m_GradientForeColor, 'h')
        && WriteXmlString(doc, "ImageFile", m_ImageFile)
        && WriteXmlUInt(doc, "UseCustomIcon", m_UseCustomIcon)
        && WriteXmlString(doc, "CustomIcon", m_CustomIcon)
        && WriteXmlUInt(doc, "HideTaskbarIcon", m_HideTaskbarIcon)
        && WriteXmlUInt(doc, "AlwaysOnTop", m_AlwaysOnTop)
        && WriteXmlString(doc, "Headline", m_Headline)
        && writeFont(doc, "HeadingFont", m_HeadingFont)
        && WriteXmlColor(doc, "HeadlineTextColor", m_HeadlineTextColor, 'h')
        && WriteXmlColor(doc, "Headline3DColor", m_Headline3DColor, 'h')
        && WriteXmlInt(doc, "HeadlineAlign", m_HeadlineAlign)
        && WriteXmlUInt(doc, "Headline3d", m_Headline3d)
        && WriteXmlString(doc, "SubHeading", m_SubHeading)
        && writeFont(doc, "SubHeadingFont", m_SubHeadingFont)
        && WriteXmlColor(doc, "SubHeadingTextColor", m_SubHeadingTextColor, 'h')
        && WriteXmlColor(doc, "SubHeading3DColor", m_SubHeading3DColor, 'h')
        && WriteXmlInt(doc, "SubHeadingAlign", m_SubHeadingAlign)
        && WriteXmlUInt(doc, "SubHeading3d", m_SubHeading3d)
        && WriteXmlString(doc, "Footer", m_Footer)
        && writeFont(doc, "FooterFont", m_FooterFont)
        && WriteXmlColor(doc, "FooterTextColor", m_FooterTextColor, 'h')
        && WriteXmlColor(doc, "Footer3DColor", m_Footer3DColor, 'h')
        && WriteXmlInt(doc, "FooterAlign", m_FooterAlign)
        && WriteXmlUInt(doc, "Footer3d", m_Footer3d);
    // Reached after a failed write too, so the document's position is restored before the result
    // is returned.
    doc.LeaveElement();
    return ok;
}

bool CMainWindowSettings::ReadXml(CXmlDocument &doc)
{
    // False means only that the element was not found or could not be entered; in that case no
    // field has changed.
    if (!FindXmlElement(doc, "MainWindowSettings") || !doc.EnterElement())
        return false;
    // The results of the single reads are not checked, so a document with few keys still succeeds
    // and the other fields keep their values. Flags held in one byte use ReadXmlByte, though
    // WriteXml stores them as unsigned numbers.
    ReadXmlByte(doc, "ShowBackGroundWindow", m_ShowBackGroundWindow);
    ReadXmlInt(doc, "WindowStyle", m_WindowStyle);
    ReadXmlInt(doc, "WindowAppearance", m_WindowAppearance);
    ReadXmlColor(doc, "SolidBackColor", m_SolidBackColor);
    ReadXmlColor(doc, "GradientBackColor", m_GradientBackColor);
    ReadXmlColor(doc, "GradientForeColor", m_GradientForeColor);
    ReadXmlString(doc, "ImageFile", m_ImageFile);
    ReadXmlByte(doc, "UseCustomIcon", m_UseCustomIcon);
    ReadXmlString(doc, "CustomIcon", m_CustomIcon);
    ReadXmlByte(doc, "HideTaskbarIcon", m_HideTaskbarIcon);
    ReadXmlByte(doc, "AlwaysOnTop", m_AlwaysOnTop);
    ReadXmlString(doc, "Headline", m_Headline);
    // Returns to the settings element before the next key is read, whether or not the font was
    // found.
    readFont(doc, "HeadingFont", m_HeadingFont);
    ReadXmlColor(doc, "HeadlineTextColor", m_HeadlineTextColor);
    ReadXmlColor(doc, "Headline3DColor", m_Headline3DColor);
    ReadXmlInt(doc, "HeadlineAlign", m_HeadlineAlign);
    ReadXmlByte(doc, "Headline3d", m_Headline3d);
    ReadXmlString(doc, "SubHeading", m_SubHeading);
    readFont(doc, "SubHeadingFont", m_SubHeadingFont);
    ReadXmlColor(doc, "SubHeadingTextColor", m_SubHeadingTextColor);
    ReadXmlColor(doc, "SubHeading3DColor", m_SubHeading3DColor);
    ReadXmlInt(doc, "SubHeadingAlign", m_SubHeadingAlign);
    ReadXmlByte(doc, "SubHeading3d", m_SubHeading3d);
    ReadXmlString(doc, "Footer", m_Footer);
    readFont(doc, "FooterFont", m_FooterFont);
    ReadXmlColor(doc, "FooterTextColor", m_FooterTextColor);
    ReadXmlColor(doc, "Footer3DColor", m_Footer3DColor);
    ReadXmlInt(doc, "FooterAlign", m_FooterAlign);
    ReadXmlByte(doc, "Footer3d", m_Footer3d);
    doc.LeaveElement();
    return true;
}

void CMainWindowSettings::Serialize(pm::Archive &ar)
{
    // Handles both directions, so it stands before the branch and the version comes first in the
    // record.
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // Covers the whole storing branch, the three fonts included.
        pm::Archive::ItemScope item(ar, "Background window settings");
        // The image and icon paths are wrapped as stored paths, unlike the headline, which goes
        // out as plain text.
        ar << m_ShowBackGroundWindow << m_WindowStyle << m_WindowAppearance << m_SolidBackColor
           << m_GradientBackColor << m_GradientForeColor
           << pm::RuntimePathField(pm::StoredPath(m_ImageFile)) << m_UseCustomIcon
           << pm::RuntimePathField(pm::StoredPath(m_CustomIcon)) << m_HideTaskbarIcon << m_AlwaysOnTop << m_Headline;
        // The fonts write themselves into the same archive, which is why the chain is broken here.
        // Each stands right after its text and before that text's colours.
        m_HeadingFont.Serialize(ar);
        ar << m_HeadlineTextColor << m_Headline3DColor << m_HeadlineAlign << m_Headline3d
           << m_SubHeading;
        m_SubHeadingFont.Serialize(ar);
        ar << m_SubHeadingTextColor << m_SubHeading3DColor << m_SubHeadingAlign
           << m_SubHeading3d << m_Footer;
        m_FooterFont.Serialize(ar);
        ar << m_FooterTextColor << m_Footer3DColor << m_FooterAlign << m_Footer3d;
    } else {
        // Mirrors the storing branch field by field. Nothing in the record names a field, so an
        // exchange or omission on one side would shift the values that follow.
        ar >> m_ShowBackGroundWindow >> m_WindowStyle >> m_WindowAppearance >> m_SolidBackColor
            >> m_GradientBackColor >> m_GradientForeColor >> m_ImageFile >> m_UseCustomIcon
            >> m_CustomIcon >> m_HideTaskbarIcon >> m_AlwaysOnTop >> m_Headline;
        // The same call as when storing; the font goes by the archive's direction.
        m_HeadingFont.Serialize(ar);
        ar >> m_HeadlineTextColor >> m_Headline3DColor >> m_HeadlineAlign >> m_Headline3d
            >> m_SubHeading;
        m_SubHeadingFont.Serialize(ar);
        ar >> m_SubHeadingTextColor >> m_SubHeading3DColor >> m_SubHeadingAlign
            >> m_SubHeading3d >> m_Footer;
        m_FooterFont.Serialize(ar);
        ar >> m_FooterTextColor >> m_Footer3DColor >> m_FooterAlign >> m_Footer3d;
    }
}
