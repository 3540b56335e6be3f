#pragma once

#include "project/actions/CMsgData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A message table in the INI form of language files: one section
// "PMR60Language" that names the file, and sections whose lines are
// "message identifier=text". Line breaks and tabs in texts are stored as the
// two characters \n and \t.
class CMsgTable
{
public:
    // Appends a message; 0, as adding always succeeds.
    int AddMessage(std::int32_t kind, std::string_view msgID, std::string_view section,
                   std::string_view text);
    // The text of the first message whose identifier matches in any letter
    // case; "Bad MsgID" when there is none.
    std::string GetMessage(std::string_view msgID) const;
    // Replaces the table by the messages of an INI file; 0 on success, 1 on
    // failure, which is shown to the user.
    int LoadIniFile(std::string_view hostPath);
    // Writes the file's identification and every message into an INI file;
    // 0 on success, 1 when a write failed.
    int WriteIniFile(std::string_view hostPath) const;
    void RemoveAll() { m_messages.clear(); }

    const std::vector<std::unique_ptr<CMsgData>> &GetMessages() const { return m_messages; }

private:
    std::vector<std::unique_ptr<CMsgData>> m_messages;
};
