/*
 * Finds and appends the named values that a control message carries.
 */
#include "project/screens/controls/CScreenCtrlMsg.h"

CScreenCtrlMsgDetail *CScreenCtrlMsg::FindDetail(std::string_view name) const
{
    for (const auto &detail : m_Details) {
        if (detail && detail->m_Name == name)
            return detail.get();
    }
    return nullptr;
}

CScreenCtrlMsgDetail &CScreenCtrlMsg::AddDetail(std::uint8_t kind, std::string name,
                                                std::string value)
{
    m_Details.push_back(
        std::make_unique<CScreenCtrlMsgDetail>(kind, std::move(name), std::move(value)));
    // The detail is a heap object of its own, so this reference stays valid when the vector grows.
    return *m_Details.back();
}
