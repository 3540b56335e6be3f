#pragma once

#include <string>
#include <string_view>
#include <vector>

// Collects what is wrong with the fields of a page and tells the user all of
// it in one message.
class CShowValidateMsg
{
public:
    struct CValidateError
    {
        std::string m_Field;
        std::string m_Error;
    };

    void AddError(std::string_view field, std::string_view error);
    bool HasErrors() const { return !m_errors.empty(); }
    // The message's text; "" without errors.
    std::string GetMessageText() const;
    // One warning with the caption "Data Validation Error"; nothing without errors.
    void ShowErrors() const;

private:
    std::vector<CValidateError> m_errors;
};
