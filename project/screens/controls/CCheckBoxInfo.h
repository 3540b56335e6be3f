#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>

class CXmlDocument;

// One check box of a Check Boxes screen as its item list knows it: the
// message id of its caption, its variable, its settings and its item index.
// The screen keeps one per possible index for the message ids it reads; the
// property pages use it for their rows and clipboard items.
class CCheckBoxInfo : public pm::ArchiveObject
{
public:
    CCheckBoxInfo() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Record version 1, ID, LocCaption, Variable, Enabled, Visible, Checked.
    void Serialize(pm::Archive &ar) override;
    // Reads the children of the current element when it is "CheckBox"; any
    // other element is left alone. Always true.
    bool LoadXml(CXmlDocument &doc);
    // Adds "CheckBox" as a child of the current element. Always true.
    bool SaveXml(CXmlDocument &doc) const;

    std::string m_LocCaption;
    std::string m_Variable;
    std::int32_t m_Enabled = 1;
    std::int32_t m_Visible = 1;
    std::int32_t m_Checked = 0;
    std::int32_t m_ID = 0;
};
