#pragma once

#include <string>
#include <utility>

namespace pm {

// The result of an operation that can fail: code 0 is success, anything else
// carries a text in the program's own words that names the thing and the place.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(int code, std::string message) : m_code(code), m_message(std::move(message)) {}

    static Status success() { return {}; }
    static Status failure(std::string message, int code = -1) { return {code, std::move(message)}; }

    bool ok() const { return m_code == 0; }
    int code() const { return m_code; }
    const std::string &message() const { return m_message; }

private:
    int m_code = 0;
    std::string m_message;
};

} // namespace pm
