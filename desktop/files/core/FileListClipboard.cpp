/*
 * Turns file entries into clipboard XML and back, and adapts a pasted entry to the list that
 * receives it. Writing and reading share one root name, which is how the reader recognizes text
 * that holds copied files. Reading gives either every entry or none.
 */
#include "desktop/files/core/FileListClipboard.h"

#include "foundation/xml/XmlDocument.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/files/core/CAddFilesToProjectManager.h"

std::string WriteClipboardFiles(const std::vector<const CSetupFileData *> &entries,
                                const CSetupFileData::XmlOptions &options)
{
    CXmlDocument doc;
    if (!doc.AddElementEx(kClipboardFilesRoot))
        return {};
    int written = 0;
    for (const CSetupFileData *entry : entries) {
        // Null entries and those for which WriteXml gives 0 are not counted; if none is left, the
        // result is "" and not a bare root.
        if (entry != nullptr && entry->WriteXml(doc, options) != 0)
            ++written;
    }
    return written > 0 ? doc.GetDocument() : std::string();
}

pm::Status ReadClipboardFiles(std::string_view text, CSetupFileDataList &entries)
{
    entries.clear();
    // Clears the entries read so far, so a bad third entry does not leave the first two behind.
    const auto refuse = [&entries](const std::string &why) {
        entries.clear();
        return pm::Status::failure("The files on the clipboard cannot be pasted: " + why);
    };
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return refuse(doc.GetResult().empty() ? std::string("the text is not valid XML.")
                                              : doc.GetResult());
    doc.RewindDocument();
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition()) != kClipboardFilesRoot)
        return refuse("the text holds no copied files.");
    while (doc.FindNextChildElement("FileData")) {
        auto entry = std::make_unique<CSetupFileData>();
        if (entry->ReadXml(doc) == 0)
            return refuse("a copied file cannot be read.");
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        return refuse("the text holds no copied files.");
    return pm::Status::success();
}

void ConvertPastedEntry(CSetupFileData &entry, bool external, std::string_view externalBaseFolder)
{
    if (external) {
        // Only "Archive" is replaced; an entry with another runtime folder keeps it.
        if (entry.m_RTSource == "Archive")
            entry.m_RTSource = toTargetSeparators(ReplaceFolderWithVariable(
                pm::HostPath::fromNative(entry.m_Source), pm::HostPath::fromNative(externalBaseFolder),
                "%SourceDrive%"));
        entry.m_Compress = 0;
    } else {
        entry.m_RTSource = "Archive";
    }
}

std::string PastedCopyName(std::string_view fileName, int n)
{
    // The number follows the whole name, extension included: "a.txt" with 2 gives "a.txt[2]".
    return std::string(fileName) + "[" + std::to_string(n) + "]";
}
