#pragma once

#include "foundation/records/BWFont.h"

#include <cstdint>
#include <string>

class CXmlDocument;
class CSessionVariableManager;

namespace pm {
class Archive;
}

// The background window the running setup (and, in its own copy, the
// uninstaller) can show behind its screens: frame, background, icon, task-bar
// behaviour and three lines of text, each with font, colours, alignment and
// 3-D shadow. It is part of its owner's record and never an object of its own.
class CMainWindowSettings
{
public:
    CMainWindowSettings();
    virtual ~CMainWindowSettings() = default;
    CMainWindowSettings(const CMainWindowSettings &) = default;
    CMainWindowSettings &operator=(const CMainWindowSettings &) = default;

    // Only the listed font fields are set; the fonts keep their other fields.
    void SetDefaults();
    // Expands ImageFile, CustomIcon, Headline, SubHeading and Footer.
    void ExpandVariables(const CSessionVariableManager &variables);

    // "MainWindowSettings" added as a child of the current element.
    virtual bool WriteXml(CXmlDocument &doc) const;
    // The current child when it is "MainWindowSettings", else the first child
    // of that name; false when there is none. Missing keys keep their values.
    virtual bool ReadXml(CXmlDocument &doc);
    // Written in place inside the owner's record (docs/formats/project-records.md).
    virtual void Serialize(pm::Archive &ar);

    std::uint8_t m_ShowBackGroundWindow = 0;
    std::int32_t m_WindowStyle = 0;
    std::int32_t m_WindowAppearance = 1;
    std::uint32_t m_SolidBackColor = 0;
    std::uint32_t m_GradientBackColor = 0;
    std::uint32_t m_GradientForeColor = 0;
    std::string m_ImageFile;
    std::uint8_t m_UseCustomIcon = 0;
    std::string m_CustomIcon;
    std::uint8_t m_HideTaskbarIcon = 0;
    std::uint8_t m_AlwaysOnTop = 0;
    std::string m_Headline;
    CBWFont m_HeadingFont;
    std::uint32_t m_HeadlineTextColor = 0;
    std::uint32_t m_Headline3DColor = 0;
    std::int32_t m_HeadlineAlign = 0;
    std::uint8_t m_Headline3d = 1;
    std::string m_SubHeading;
    CBWFont m_SubHeadingFont;
    std::uint32_t m_SubHeadingTextColor = 0;
    std::uint32_t m_SubHeading3DColor = 0;
    std::int32_t m_SubHeadingAlign = 0;
    std::uint8_t m_SubHeading3d = 1;
    std::string m_Footer;
    CBWFont m_FooterFont;
    std::uint32_t m_FooterTextColor = 0;
    std::uint32_t m_Footer3DColor = 0;
    std::int32_t m_FooterAlign = 0;
    std::uint8_t m_Footer3d = 0;
};
