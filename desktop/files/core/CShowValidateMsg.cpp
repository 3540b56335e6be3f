/*
 * Gathers field errors in the order they are added and joins them into one warning. Showing them
 * does not clear the list, so a second ShowErrors repeats the same errors.
 */
#include "desktop/files/core/CShowValidateMsg.h"

#include "platform/UserInteraction.h"

void CShowValidateMsg::AddError(std::string_view field, std::string_view error)
{
    m_errors.push_back({std::string(field), std::string(error)});
}

std::string CShowValidateMsg::GetMessageText() const
{
    if (m_errors.empty())
        return {};
    std::string text = m_errors.size() == 1
        ? "The following data validation error occurred:\n\n"
        : "The following data validation errors occurred:\n\n";
    // Every entry ends with a blank line, the last one too.
    for (const CValidateError &e : m_errors)
        text += "Field: " + e.m_Field + "\nError: " + e.m_Error + "\n\n";
    return text;
}

void CShowValidateMsg::ShowErrors() const
{
    if (!m_errors.empty())
        pm::userInteraction().showMessage(GetMessageText(), "Data Validation Error",
                                          pm::MessageIcon::Warning);
}
