#pragma once

#include "project/screens/controls/CScreenCtrlMsgDetail.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The record in which a control window reports what happened to its control
// (a click is message 110) to the screen: it goes to the control's
// NotifyScreen, and the receiver deletes it.
class CScreenCtrlMsg
{
public:
    // What a control window reports for a click.
    static constexpr int kClick = 110;

    CScreenCtrlMsg() = default;
    CScreenCtrlMsg(int ctrlId, int msgId) : m_CtrlID(ctrlId), m_MsgID(msgId) {}

    // The first detail whose name equals `name` with case; null when none.
    CScreenCtrlMsgDetail *FindDetail(std::string_view name) const;
    // Appends a detail; a text value must already be escaped for Lua.
    CScreenCtrlMsgDetail &AddDetail(std::uint8_t kind, std::string name, std::string value);

    // Set by a screen that has dealt with the message; the screen base then
    // runs no "On Ctrl Message".
    int m_Handled = 0;
    int m_CtrlID = 0;
    int m_MsgID = 0;
    std::vector<std::unique_ptr<CScreenCtrlMsgDetail>> m_Details;
};
