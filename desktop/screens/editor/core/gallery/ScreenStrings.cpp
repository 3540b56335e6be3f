/*
 * Carries one language's texts of a screen out to XML and back. Export wraps a language table in a
 * root element together with the screen's type number; reading checks that root, then takes the
 * type and the table. Reading never touches a screen: the caller can compare types with
 * IsOtherScreenType first and then hand the table to MergeScreenStrings.
 */
#include "desktop/screens/editor/core/gallery/ScreenStrings.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace pm {

std::string ExportScreenStrings(CPMRScreenBase &screen, std::size_t index)
{
    const CPMRLanguageFileList &tables = screen.GetLanguages();
    if (index >= tables.size())
        return {};
    CXmlDocument doc;
    doc.AddElementEx(kExportedScreenRoot);
    // Written as an unsigned number because the reader parses it with crtStrtoul and
    // IsOtherScreenType compares it as unsigned; all three have to keep the same form.
    doc.AddElementEx("ScreenType", std::to_string(static_cast<std::uint32_t>(screen.m_Type)),
                     CXmlDocument::AddAsChild);
    if (!tables[index]->WriteXml(doc, false))
        return {};
    return doc.GetDocument();
}

Status WriteScreenStrings(std::string_view path, std::string_view text)
{
    CXmlDocument doc;
    // The text is parsed before the save, so text that is not valid XML fails here and never
    // reaches the file. Both failures give the same message.
    if (!doc.SetDocument(text) || !doc.SaveFile(pm::HostPath::fromNative(path)))
        return Status::failure("Failed to save file: " + std::string(path));
    return Status::success();
}

Status ReadScreenStrings(std::string_view text, std::string_view path, ScreenStringsFile &file)
{
    // Clears what an earlier read left, so a failed read cannot hand back an old table. The type
    // may already be set when the table fails, so go by the status and not by the fields.
    file = {};
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return Status::failure("Failed to load language file: " + std::string(path));
    doc.RewindDocument();
    if (!doc.FindNextElement()
        || doc.GetElementNameAt(doc.GetCurrentPosition()) != kExportedScreenRoot)
        return Status::failure("Failed to load language file: " + std::string(path));
    doc.RewindChildren();
    if (doc.FindNextChildElement("ScreenType"))
        file.screenType = crtStrtoul(doc.GetChildText(), 10);
    // The search for the type moved the child position; rewinding lets the messages element stand
    // before or after it.
    doc.RewindChildren();
    auto table = std::make_unique<CPMRLanguageFile>();
    if (!doc.FindNextChildElement("PMR70Messages") || !table->ReadXml(doc))
        return Status::failure("Invalid language file: " + std::string(path));
    file.table = std::move(table);
    return Status::success();
}

Status LoadScreenStrings(std::string_view path, ScreenStringsFile &file)
{
    CXmlDocument doc;
    const HostPath where = HostPath::fromNative(path);
    if (!doc.LoadFile(where))
        return Status::failure("Failed to load language file: " + std::string(path) +
                               refusedReadNote(where));
    // The loaded document goes through the text reader again, so a file and a plain text meet the
    // same checks and messages.
    return ReadScreenStrings(doc.GetDocument(), path, file);
}

bool IsOtherScreenType(const ScreenStringsFile &file, const CPMRScreenBase &screen)
{
    return file.screenType != 0
           && file.screenType != static_cast<std::uint32_t>(screen.m_Type);
}

Status MergeScreenStrings(CPMRScreenBase &screen, const CPMRLanguageFile &table)
{
    // The table is matched by its pair of language ids, not by its name; the name serves only in
    // the message.
    CPMRLanguageFile *own =
        screen.m_LanguageManager.FindLanguage(table.m_map.m_primary, table.m_map.m_secondary);
    if (own == nullptr)
        return Status::failure(
            "Cannot import messages. Your project does not include support for: "
            + table.m_map.m_name);
    for (const auto &message : table.m_messages) {
        // Only the text is copied into the screen's own message object, so the imported table
        // stays unchanged and can be merged into another screen.
        if (CPMRMessageID *target = own->FindMessage(message->m_id))
            target->m_text = message->m_text;
    }
    return Status::success();
}

} // namespace pm
