#pragma once

#include <cstdint>
#include <string>

// One named value of a control message; it becomes a field of the e_Details
// table the screen's "On Ctrl Message" script receives.
class CScreenCtrlMsgDetail
{
public:
    enum ValueKind : std::uint8_t { KindText = 0, KindBoolean = 1, KindNumber = 2 };

    CScreenCtrlMsgDetail() = default;
    CScreenCtrlMsgDetail(std::uint8_t kind, std::string name, std::string value)
        : m_ValueKind(kind), m_Name(std::move(name)), m_Value(std::move(value))
    {
    }

    // 0 text, 1 boolean ("true"/"false"), 2 number.
    std::uint8_t m_ValueKind = KindText;
    // Used as a Lua field name: "Checked", "Index", "Text", "Selected" ...
    std::string m_Name;
    // The value as text. A text value is Lua source between double quotes, so
    // whoever makes the detail escapes it once (EscapeLuaString).
    std::string m_Value;
};
