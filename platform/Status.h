#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace pm {

// The result of an operation that can fail: code 0 is success, anything else
// carries a text in the program's own words that names the thing and the place.
// A failure about a file's content also keeps the file and the byte offset it
// names, for the open commands to show and the tests to compare.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(int code, std::string message) : m_code(code), m_message(std::move(message)) {}

    static Status success() { return {}; }
    static Status failure(std::string message, int code = -1) { return {code, std::move(message)}; }
    static Status inFile(int code, std::string message, std::string file, std::size_t offset = 0)
    {
        Status status(code, std::move(message));
        status.m_file = std::move(file);
        status.m_offset = offset;
        return status;
    }

    bool ok() const { return m_code == 0; }
    int code() const { return m_code; }
    const std::string &message() const { return m_message; }
    // The file the failure is about ("" when none), and the byte offset in
    // its text (0 when the failure names none).
    const std::string &file() const { return m_file; }
    std::size_t offset() const { return m_offset; }

private:
    int m_code = 0;
    std::string m_message;
    std::string m_file;
    std::size_t m_offset = 0;
};

} // namespace pm
