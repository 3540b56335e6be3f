#include "project/actions/CMsgTable.h"

#include "foundation/files/IniDocument.h"
#include "foundation/files/PathFunctions.h"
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

// The text cut to at most `maxBytes` bytes of the file's own encoding (one
// byte a character in an 8-bit file), never inside a character.
static std::string cutAt(std::string_view text, std::size_t maxBytes,
                         CBWTextFile::Encoding encoding)
{
    std::size_t end = 0;
    std::size_t bytes = 0;
    while (end < text.size()) {
        const std::size_t length = pm::utf8SequenceLength(static_cast<unsigned char>(text[end]));
        std::size_t cost = length;
        if (encoding == CBWTextFile::Encoding::Windows1252)
            cost = 1;
        else if (encoding == CBWTextFile::Encoding::Utf16Le)
            cost = length == 4 ? 4 : 2;
        if (bytes + cost > maxBytes)
            break;
        bytes += cost;
        end += length;
    }
    return std::string(text.substr(0, std::min(end, text.size())));
}

// Line breaks and tabs escaped; a lone carriage return is a line break too,
// and written raw it would end the line in the file.
static std::string escapeForIni(std::string_view text)
{
    std::string escaped = EscapeNewlines(text);
    for (std::size_t at = escaped.find('\r'); at != std::string::npos;
         at = escaped.find('\r', at + 2))
        escaped.replace(at, 1, "\\n");
    return escaped;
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
    pm::IniDocument file;
    const pm::Status loaded = file.load(pm::HostPath::fromNative(hostPath));
    if (loaded.ok() && !file.existed()) {
        showError("Filename is not there.");
        return 1;
    }
    if (!loaded.ok()) {
        showError("Failed to get all sections" +
                  pm::refusedReadNote(pm::HostPath::fromNative(hostPath)) + ".");
        return 1;
    }
    const CBWTextFile::Encoding encoding = file.format().encoding;
    const std::vector<std::string> sections = file.sectionNames();

    RemoveAll();
    for (const std::string &fullName : sections) {
        const std::string section = cutAt(fullName, kMaxNameBytes, encoding);
        if (pm::equalsNoCase(section, kIdSection))
            continue;
        const std::vector<std::string> lines = file.sectionLines(section);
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
            AddMessage(1, cutAt(std::string_view(line).substr(0, equals), kMaxNameBytes, encoding),
                       section, cutAt(text, kMaxTextBytes, encoding));
        }
    }
    return 0;
}

int CMsgTable::WriteIniFile(std::string_view hostPath) const
{
    // The whole table goes in one save: a text the file cannot take leaves
    // the file as it was.
    if (hostPath.empty())
        return 1;
    pm::IniDocument file;
    if (!file.load(pm::HostPath::fromNative(hostPath)).ok())
        return 1;
    const auto put = [&file](std::string_view section, std::string_view key,
                             const std::string &value) {
        if (!pm::IniDocument::isSafeEntry(section, key, value) || !file.canHold(section) ||
            !file.canHold(key) || !file.canHold(value))
            return false;
        file.setValue(section, key, value);
        return true;
    };
    if (!put(kIdSection, kIdKey, std::string(kIdText)))
        return 1;
    for (const auto &message : m_messages) {
        if (!put(message->m_section, message->m_msgID, escapeForIni(message->m_text)))
            return 1;
    }
    return file.save(pm::HostPath::fromNative(hostPath)).ok() ? 0 : 1;
}
