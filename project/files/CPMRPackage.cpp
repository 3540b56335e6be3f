/*
 * Carries a package between its three forms: the project XML, the archive record and the object in
 * memory. Both readers replace the language tables in place, and m_LanguageManager works on that
 * same list, so its selection is dropped before a table goes. Variable expansion rewrites the ID
 * and message texts directly, and language syncing hands the list, the manager and the default
 * texts to the shared screen routine.
 */
#include "project/files/CPMRPackage.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/screens/languages/ScreenLanguages.h"

const pm::ArchiveClass &CPMRPackage::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRPackage", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRPackage>);
    return cls;
}

// Runs archiveClass() while the program starts, so the class object exists before an archive has
// to create a CPMRPackage by name.
static const bool registeredCPMRPackage = (CPMRPackage::archiveClass(), true);

// The manager receives the address of this object's own list. The list is declared before it, so
// it is built first and destroyed last.
CPMRPackage::CPMRPackage() : m_LanguageManager(&m_Languages) {}

void CPMRPackage::AddDefaultMessages(CPMRMessageIDList &messages)
{
    messages.push_back(std::make_unique<CPMRMessageID>("IDS_PACKAGE_NAME", "New Package"));
    messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_PACKAGE_DESCRIPTION", "Package description..."));
}

int CPMRPackage::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Package", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return 0;
    WriteXmlString(doc, "ID", m_ID);
    WriteXmlInt(doc, "Install", m_Install);
    WriteXmlInt(doc, "Enabled", m_Enabled);
    WriteXmlInt(doc, "AddSpace", m_AddSpace);
    if (doc.AddElementEx("Languages", {}, CXmlDocument::AddAsChild) && doc.EnterElement()) {
        for (const auto &table : m_Languages)
            table->WriteXml(doc, false);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return 1;
}

int CPMRPackage::ReadXml(CXmlDocument &doc)
{
    if (doc.GetChildElementName() != "Package" || !doc.EnterElement())
        return 0;
    // The ID is read before the other values, so a package without one is turned down with its
    // fields and tables still unchanged.
    if (!ReadXmlString(doc, "ID", m_ID)) {
        doc.LeaveElement();
        return 0;
    }
    ReadXmlInt(doc, "Install", m_Install);
    ReadXmlInt(doc, "Enabled", m_Enabled);
    ReadXmlInt(doc, "AddSpace", m_AddSpace);
    // Deselect first: clearing the list destroys the tables, and the manager must not be left with
    // one of them selected.
    m_LanguageManager.SelectLanguageFile(nullptr);
    m_Languages.clear();
    // Searching again from the first child finds "Languages" wherever it stands. Without that
    // element the list stays empty.
    doc.RewindChildren();
    if (doc.FindNextChildElement("Languages") && doc.EnterElement()) {
        while (doc.FindNextChildElement("PMR70Messages")) {
            auto table = std::make_unique<CPMRLanguageFile>();
            if (table->ReadXml(doc))
                m_Languages.push_back(std::move(table));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return 1;
}

void CPMRPackage::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Package \"" + m_ID + "\"");
        // A 5 GB package is stored as the text "5368709120", a number that would not fit in 32
        // bits. The loading branch parses it back in base 10.
        ar << m_ID << m_Install << m_Enabled << m_AddSpace << pm::formatInt(m_Size);
        ar.writeObjectList(m_Languages);
    } else {
        std::string size;
        ar >> m_ID >> m_Install >> m_Enabled >> m_AddSpace >> size;
        m_Size = pm::crtStrtoi64(size, 10);
        m_LanguageManager.SelectLanguageFile(nullptr);
        m_Languages.clear();
        ar.readObjectList(m_Languages);
    }
}

void CPMRPackage::ExpandVariables(const CSessionVariableManager &variables)
{
    m_ID = variables.ExpandVariables(m_ID);
    for (auto &table : m_Languages) {
        for (auto &message : table->m_messages)
            message->m_text = variables.ExpandVariables(message->m_text);
    }
}

void CPMRPackage::SyncLanguages(const CPMRLanguageMapList &projectLanguages,
                                const CPMRLanguageMapManager &installed)
{
    // The leading :: below picks the free function; without it the name would mean this method.
    ScreenLanguageSource source{m_Languages, m_LanguageManager, {}, &AddDefaultMessages, false};
    ::SyncLanguages(source, &projectLanguages, installed);
}
