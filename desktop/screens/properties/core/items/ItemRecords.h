#pragma once

#include <cstdint>
#include <string>

class CXmlDocument;

namespace pm {
class Archive;
}

// The working records of the Radio Buttons, Combo Boxes and Edit Fields item
// lists (buttons and check boxes use the screen model's own records). A record
// holds an item's number, settings and message ids, never a text: the texts
// stay in the screen's message tables. Each has an archive form (the list's
// undo snapshots) and an XML form (the clipboard).
//
// LoadXml reads the current child element when it has the record's name
// (stepping into it and out again), else the current element when that has
// the name; anything else is refused (false) and nothing is read. Each field
// is looked up by name among the element's own children; a missing one keeps
// its value.

class CRadioElement
{
public:
    // Record version 1, ID, Enabled, Visible (one byte each), Caption.
    void Serialize(pm::Archive &ar);
    // "RadioButton" with "ID", "Enabled", "Visible", "Caption".
    bool SaveXml(CXmlDocument &doc) const;
    bool LoadXml(CXmlDocument &doc);

    std::int32_t m_ID = -99;
    std::uint8_t m_Enabled = 0;
    std::uint8_t m_Visible = 0;
    std::string m_Caption;
};

class CComboElement
{
public:
    // Record version 1, ID, Enabled, Visible, Sorted, Caption, Variable,
    // DefaultText, Items, Lines, ComboType.
    void Serialize(pm::Archive &ar);
    // "ComboBox" with its ten fields in that order.
    bool SaveXml(CXmlDocument &doc) const;
    bool LoadXml(CXmlDocument &doc);

    std::int32_t m_ID = -99;
    std::uint8_t m_Enabled = 0;
    std::uint8_t m_Visible = 0;
    std::uint8_t m_Sorted = 0;
    std::string m_Caption;
    std::string m_Variable;
    std::string m_DefaultText;
    std::string m_Items;
    std::int32_t m_Lines = 0;
    // 0 a drop-down list, 1 a drop-down with an edit field.
    std::int32_t m_ComboType = 0;
};

class CEditElement
{
public:
    // The width an edit field takes when a pasted record names none: the
    // whole row, as the screen lays out a field without a usable width.
    static constexpr std::int32_t kDefaultColumns = 4;

    // Record version 1, ID, Enabled, ShowButton, ButtonText, Visible,
    // DefaultText, LabelText, Mask, Placeholder, Variable, InputStyle,
    // Alignment, StartNewRow (one byte), Columns.
    void Serialize(pm::Archive &ar);
    // "EditField" with its fourteen fields in that order.
    bool SaveXml(CXmlDocument &doc) const;
    // As above, except that a missing Columns becomes kDefaultColumns.
    bool LoadXml(CXmlDocument &doc);

    std::int32_t m_ID = -99;
    std::uint8_t m_Enabled = 0;
    std::uint8_t m_ShowButton = 0;
    std::string m_ButtonText;
    std::uint8_t m_Visible = 0;
    std::string m_DefaultText;
    std::string m_LabelText;
    std::string m_Mask;
    std::string m_Placeholder;
    std::string m_Variable;
    // 0 standard, 1 password, 2 input mask.
    std::int32_t m_InputStyle = 0;
    // 0 left, 1 centre, 2 right.
    std::int32_t m_Alignment = 0;
    std::uint8_t m_StartNewRow = 0;
    std::int32_t m_Columns = 0;
};

namespace pm {

// Steps into the record element `name` (the current child, else the current
// element); false when neither has the name. `entered` tells whether the
// caller must step out again.
bool EnterRecordElement(CXmlDocument &doc, const char *name, bool &entered);

} // namespace pm
