#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>

class CXmlDocument;

// One button of a Buttons screen as its item list knows it: the message ids
// of the button's text and of its label, its settings and its item index. The
// screen keeps one per possible index for the message ids it reads; the
// property pages use it for their rows and clipboard items.
class CButtonTextInfo : public pm::ArchiveObject
{
public:
    CButtonTextInfo() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Record version 1, ID, ButtonText, StaticText, Enabled, Visible.
    void Serialize(pm::Archive &ar) override;
    // Reads the children of the current element when it is "ButtonText"; any
    // other element is left alone. Always true.
    bool LoadXml(CXmlDocument &doc);
    // Adds "ButtonText" as a child of the current element. Always true.
    bool SaveXml(CXmlDocument &doc) const;

    std::string m_ButtonText;
    std::string m_StaticText;
    std::int32_t m_Enabled = 1;
    std::int32_t m_Visible = 1;
    std::int32_t m_ID = 0;
};
