#include "project/actions/CMsgTable.h"

#include "foundation/files/CBWIniFile.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"
#include "foundation/text/TextCodec.h"
#include "platform/UserInteraction.h"

static constexpr std::string_view kIdSection = "PMR60Language";
static constexpr std::string_view kIdKey = "ID";
static constexpr std::string_view kIdText = "Pellmoor 9 Language File";
// The longest names and texts a table takes from a file, in bytes.
static constexpr std::size_t kMaxNameBytes = 200;
static constexpr std::size_t kMaxTextBytes = 6000;

static void showError(std::string_view text)
{
    pm::userInteraction().showMessage(text, "Pellmoor", pm::MessageIcon::None);
}

// The text cut to at most `maxBytes` bytes, never inside a character.
static std::string cutAt(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next =
            end + pm::utf8SequenceLength(static_cast<unsigned char>(text[end]));
        if (next > maxBytes)
            break;
        end = next;
    }
    return std::string(text.substr(0, std::min(end, text.size())));
}

int CMsgTable::AddMessage(std::int32_t kind, std::string_view msgID, std::string_view section,
                          std::string_view text)
{
    m_messages.push_back(std::make_unique<CMsgData>(kind, std::string(msgID),
                                                    std::string(section), std::string(text)));
    return 0;
}

std::string CMsgTable::GetMessage(std::string_view msgID) const
{
    for (const auto &message : m_messages) {
        if (pm::equalsNoCase(message->m_msgID, msgID))
            return message->m_text;
    }
    return "Bad MsgID";
}

int CMsgTable::LoadIniFile(std::string_view hostPath)
{
    if (hostPath.empty()) {
        showError("Filename string is empty.");
        return 1;
    }
    CBWIniFile file;
    if (file.SetFile(hostPath, true)) {
        showError("Filename is not there.");
        return 1;
    }
    std::vector<std::string> sections;
    if (!file.GetSectionNames(sections)) {
        showError("Failed to get all sections.");
        return 1;
    }

    RemoveAll();
    for (const std::string &fullName : sections) {
        const std::string section = cutAt(fullName, kMaxNameBytes);
        if (pm::equalsNoCase(section, kIdSection))
            continue;
        std::vector<std::string> lines;
        if (!file.GetSectionLines(section, lines))
            continue;
        // The table splits each line itself: the key ends at the first "=", and
        // every further "=" is dropped from the text.
        for (const std::string &line : lines) {
            const std::size_t equals = line.find('=');
            std::string text;
            if (equals != std::string::npos) {
                for (char c : std::string_view(line).substr(equals + 1)) {
                    if (c != '=')
                        text += c;
                }
            }
            AddMessage(1, cutAt(std::string_view(line).substr(0, equals), kMaxNameBytes),
                       section, cutAt(text, kMaxTextBytes));
        }
    }
    return 0;
}

int CMsgTable::WriteIniFile(std::string_view hostPath) const
{
    CBWIniFile file;
    file.SetFile(hostPath, false);
    bool ok = file.WriteString(kIdSection, kIdKey, kIdText);
    for (const auto &message : m_messages) {
        if (!ok)
            break;
        ok = file.WriteString(message->m_section, message->m_msgID,
                              EscapeNewlines(message->m_text));
    }
    return ok ? 0 : 1;
}
