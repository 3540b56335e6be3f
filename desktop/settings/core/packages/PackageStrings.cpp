/*
 * Moves the message texts of one package language out to an XML file and back in. Export builds
 * the complete text in memory, parses it again and only then saves it. Import loads a file, reads
 * it into an ImportedPackageStrings, may ask about a differing package ID, and changes the package
 * as its last step, so an earlier exit leaves the package as it was. ExportPackageStrings and
 * ImportPackageStrings do the talking to the user; the functions they build on return a text or a
 * Status.
 */
#include "desktop/settings/core/packages/PackageStrings.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"


namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

void tell(const std::string &text, const char *caption, pm::MessageIcon icon)
{
    pm::userInteraction().showMessage(text, caption, icon);
}

} // namespace

std::string ExportedStringsFileName(const CPMRPackage &package, const CPMRLanguageFile &table)
{
    // An ID "Package01" and a language named "English" give "Package01_English.xml". Both parts go
    // in as they are; no character is replaced.
    return package.m_ID + "_" + table.m_map.m_name + ".xml";
}

pm::HostPath DefaultExportedStringsFolder(const pm::HostPath &projectsFolder)
{
    return projectsFolder.normalised() / "Exported Package Strings";
}

std::string WritePackageStrings(const CPMRPackage &package, const CPMRLanguageFile &table)
{
    CXmlDocument doc;
    // The chain stops at the first step that fails. The root has to be entered before the ID and
    // the messages are added, because ReadPackageStrings looks for both as its children. The empty
    // text returned on failure is what ExportPackageStrings tests for.
    if (!doc.AddElementEx(kExportedPackageDataRoot) || !doc.EnterElement()
        || !doc.AddElementEx("PackageID", package.m_ID) || !table.WriteXml(doc, true))
        return {};
    doc.LeaveElement();
    std::string text(kDeclaration);
    text += "\r\n";
    text += doc.GetDocument();
    return text;
}

ExportOutcome ExportPackageStrings(const CPMRPackage &package, const CPMRLanguageFile &table,
                                   std::string_view path)
{
    const std::string where(path);
    // Asked before anything is written, since the answer serves twice: it decides whether to put
    // the question and later whether the new file is made writable.
    const bool readOnly = IsFileReadOnly(pm::HostPath::fromNative(where));
    if (readOnly
        && !pm::userInteraction().askYesNo("The file " + where
                                               + " is read-only.  Do you want to replace it?",
                                           "Read-Only File", false))
        return ExportOutcome::Declined;
    const std::string text = WritePackageStrings(package, table);
    // Parsing the finished text again means that an empty or malformed text ends the condition
    // below before SaveFile is reached.
    CXmlDocument doc;
    // The save helper replaces the old file only once the new one is whole.
    // The author agreed to replace a read-only file: the export is writable,
    // as a new one is.
    if (text.empty() || !doc.SetDocument(text)
        || !doc.SaveFile(pm::HostPath::fromNative(where),
                         pm::SaveOptions{.ownerWritable = readOnly})) {
        tell("Failed to save file: " + where, "Error", pm::MessageIcon::Warning);
        return ExportOutcome::Failed;
    }
    tell("Messages exported successfully.", "Status", pm::MessageIcon::Information);
    return ExportOutcome::Saved;
}

pm::Status ReadPackageStrings(CXmlDocument &doc, ImportedPackageStrings &strings)
{
    // Reset first, so that a structure used for an earlier file does not keep its ID or messages
    // when this one fails.
    strings.exported = false;
    strings.packageId.clear();
    strings.messages.m_messages.clear();
    doc.RewindDocument();
    if (!doc.FindNextElement())
        return pm::Status::failure("The file holds no element.");
    // Another root name is no error here: its messages are still read, but the ID stays empty and
    // the import asks no question.
    strings.exported = doc.GetElementNameAt(doc.GetCurrentPosition()) == kExportedPackageDataRoot;
    if (strings.exported) {
        doc.RewindChildren();
        if (doc.FindNextChildElement("PackageID"))
            strings.packageId = doc.GetChildText();
    }
    // The search for "PackageID" has moved the child position. Starting over finds the messages
    // whichever of the two children comes first.
    doc.RewindChildren();
    if (!doc.FindNextChildElement("PMR70Messages") || !strings.messages.ReadXml(doc)) {
        // A read that fails midway may have stored some messages already; they are dropped so that
        // an error comes with none.
        strings.messages.m_messages.clear();
        return pm::Status::failure("The file holds no language's messages.");
    }
    return pm::Status::success();
}

pm::Status ApplyPackageStrings(CPMRPackage &package, const CPMRLanguageFile &strings)
{
    const CStaticLanguageManager finder(&package.m_Languages);
    // The language is matched by its primary and secondary numbers; its name serves only for the
    // error text.
    CPMRLanguageFile *table = finder.FindLanguage(strings.m_map.m_primary,
                                                  strings.m_map.m_secondary);
    if (table == nullptr)
        return pm::Status::failure(
            "Cannot import messages. Your project does not include support for: "
            + strings.m_map.m_name);
    // With ids 1, 2 and 3 in the table and 2 and 9 in the file, only the text of 2 changes.
    for (const auto &message : strings.m_messages) {
        if (CPMRMessageID *held = table->FindMessage(message->m_id))
            held->m_text = message->m_text;
    }
    return pm::Status::success();
}

ImportOutcome ImportPackageStrings(CPMRPackage &package, std::string_view path)
{
    const std::string where(path);
    CXmlDocument doc;
    const pm::HostPath file = pm::HostPath::fromNative(where);
    if (!doc.LoadFile(file)) {
        tell("Failed to load language file: " + where + pm::refusedReadNote(file), "Error",
             pm::MessageIcon::Warning);
        return ImportOutcome::Failed;
    }
    ImportedPackageStrings strings;
    // The status is kept for later, because the ID may be filled in even when the messages could
    // not be read.
    const pm::Status read = ReadPackageStrings(doc, strings);
    // The question comes before the messages are looked at, as the file names
    // its package first.
    if (strings.exported && !strings.packageId.empty() && strings.packageId != package.m_ID
        && !pm::userInteraction().askYesNo(
            "The strings that you are importing were originally exported from a different "
            "screen package ID.  Are you sure that you want to import these strings?",
            "Wrong Package ID", false))
        return ImportOutcome::Declined;
    if (!read.ok()) {
        tell("Invalid language file: " + where, "Error", pm::MessageIcon::Warning);
        return ImportOutcome::Failed;
    }
    // The missing language is detected before the first text is replaced, so a failure here leaves
    // no half-imported table.
    if (const pm::Status applied = ApplyPackageStrings(package, strings.messages);
        !applied.ok()) {
        tell(applied.message(), "Error", pm::MessageIcon::Warning);
        return ImportOutcome::Failed;
    }
    tell("Messages imported successfully.", "Status", pm::MessageIcon::Information);
    return ImportOutcome::Imported;
}
