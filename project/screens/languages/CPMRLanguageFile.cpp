/*
 * Moves a language's message table between memory, the binary archive and XML, alone as a document
 * root or inside a "Languages" list. The language part is left to m_map, and the messages follow
 * it in table order. The XML functions share the document's cursor: each one that enters an
 * element leaves it again, and a table that is refused puts the cursor back, which lets the list
 * reader step from table to table.
 */
#include "project/screens/languages/CPMRLanguageFile.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"

#include <sys/stat.h>

const pm::ArchiveClass &CPMRLanguageFile::archiveClass()
{
    // Built on the first call, so it is ready whether the registration below or another static
    // initialiser asks first.
    static const pm::ArchiveClass cls("CPMRLanguageFile", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRLanguageFile>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRLanguageFile = (CPMRLanguageFile::archiveClass(), true);

void CPMRLanguageFile::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    m_map.Serialize(ar);
    if (ar.isStoring()) {
        ar.writeObjectList(m_messages);
    } else {
        // Loading replaces the table, so old messages must go before the list is read.
        m_messages.clear();
        ar.readObjectList(m_messages);
    }
}

bool CPMRLanguageFile::WriteXml(CXmlDocument &doc, bool topLevel) const
{
    // A top-level element is already the current one once added, so it is not entered here and not
    // left at the end; a nested one needs both.
    if (topLevel) {
        if (!doc.AddElementEx("PMR70Messages"))
            return false;
    } else if (!doc.AddElementEx("PMR70Messages", {}, CXmlDocument::AddAsChild)
               || !doc.EnterElement()) {
        return false;
    }
    bool ok = m_map.WriteXml(doc);
    if (ok && doc.AddElementEx("Messages", {}, CXmlDocument::AddAsChild) && doc.EnterElement()) {
        for (const auto &message : m_messages) {
            // The id becomes the element's name: id Start with text Go gives an element Start
            // holding Go.
            if (!doc.AddElementEx(message->m_id, message->m_text, CXmlDocument::AddAsChild)) {
                ok = false;
                break;
            }
        }
        doc.LeaveElement();
    } else {
        ok = false;
    }
    if (!topLevel)
        doc.LeaveElement();
    return ok;
}

bool CPMRLanguageFile::ReadXml(CXmlDocument &doc)
{
    // The three positions are taken before anything moves, since a refusal further down restores
    // them.
    const int parent = doc.GetParentPosition();
    const int current = doc.GetCurrentPosition();
    const int child = doc.GetChildPosition();
    bool entered = false;
    if (child != 0 && doc.GetChildElementName() == "PMR70Messages") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (current == 0 || doc.GetElementNameAt(current) != "PMR70Messages") {
        return false;
    }

    // Both parts are looked for before either is read, so a refused table keeps its old language
    // and messages. Rewinding before each search lets the two stand in either order.
    doc.RewindChildren();
    const bool hasLanguage = doc.FindNextChildElement("Language");
    doc.RewindChildren();
    const bool hasMessages = doc.FindNextChildElement("Messages");
    if (!hasLanguage || !hasMessages) {
        // A caller walking a list of tables goes on with the next one.
        doc.SetCursor(parent, current, child);
        return false;
    }

    doc.RewindChildren();
    doc.FindNextChildElement("Language");
    // The result is not tested: a language that fails to read does not stop the messages.
    m_map.ReadXml(doc);

    doc.RewindChildren();
    doc.FindNextChildElement("Messages");
    m_messages.clear();
    if (doc.EnterElement()) {
        while (doc.FindNextChildElement())
            m_messages.push_back(
                std::make_unique<CPMRMessageID>(doc.GetChildElementName(), doc.GetChildText()));
        doc.LeaveElement();
    }
    if (entered)
        doc.LeaveElement();
    return true;
}

CPMRMessageID *CPMRLanguageFile::FindMessage(std::string_view id) const
{
    for (const auto &message : m_messages) {
        if (message->m_id == id)
            return message.get();
    }
    return nullptr;
}

bool LoadLanguageFileXml(std::string_view path, CPMRLanguageFile *file, pm::Status *reason)
{
    // With no reason asked for, a local takes its place and the code below can set it freely.
    pm::Status unasked;
    pm::Status &why = reason ? *reason : unasked;
    why = pm::Status::success();
    if (!file)
        return false;
    CXmlDocument doc;
    if (!doc.LoadFile(pm::HostPath::fromNative(path))) {
        why = pm::xmlLoadStatus(doc, path);
        return false;
    }
    if (!doc.FindNextElement()
        || doc.GetElementNameAt(doc.GetCurrentPosition()) != "PMR70Messages") {
        why = pm::xmlNotTheDocument(path, "PMR70Messages");
        return false;
    }
    return file->ReadXml(doc);
}

bool WriteLanguageFileList(CXmlDocument &doc, const CPMRLanguageFileList &list)
{
    if (!doc.AddElementEx("Languages", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    // WriteXml stands before ok in the condition, so one failed table does not keep the later ones
    // from being written.
    for (const auto &file : list)
        ok = file->WriteXml(doc, false) && ok;
    doc.LeaveElement();
    return ok;
}

bool ReadLanguageFileList(CXmlDocument &doc, CPMRLanguageFileList &list)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement("Languages") || !doc.EnterElement())
        return false;
    // The table found is the current child, which ReadXml tries first; it comes back to this level
    // on success and on refusal, so the search goes on behind it.
    while (doc.FindNextChildElement("PMR70Messages")) {
        auto file = std::make_unique<CPMRLanguageFile>();
        if (file->ReadXml(doc))
            list.push_back(std::move(file));
    }
    doc.LeaveElement();
    return true;
}
