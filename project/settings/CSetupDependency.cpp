/*
 * Moves one dependency module between its fields, a "Dependency" XML element and an archive
 * record. The XML pair and the two branches of Serialize carry the same nine values, so a new
 * field needs a place in both pairs. Clone runs on Serialize alone, so a field left out there is
 * also lost in copies. The two section functions at the end apply the XML pair to a whole list of
 * modules.
 */
#include "project/settings/CSetupDependency.h"

#include "foundation/text/EnglishTime.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/variables/CSessionVariableManager.h"

const pm::ArchiveClass &CSetupDependency::archiveClass()
{
    static const pm::ArchiveClass cls("CSetupDependency", 1, true,
                                      pm::ArchiveClass::factoryOf<CSetupDependency>);
    return cls;
}

// The comma expression calls archiveClass() while this file's statics are initialised, so the
// class object is built even if no other code has asked for it yet.
static const bool registeredCSetupDependency = (CSetupDependency::archiveClass(), true);

CSetupDependency::CSetupDependency(const pm::Clock &clock)
    : m_RevisionDate(pm::formatEnglishTime(pm::toLocalTime(clock.now()), "%A, %B %d, %Y"))
{
}

int CSetupDependency::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Dependency", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return 0;
    WriteXmlString(doc, "Name", m_Name);
    WriteXmlString(doc, "RuntimeTempFolder", m_RuntimeTempFolder);
    WriteXmlString(doc, "RevisionDate", m_RevisionDate);
    WriteXmlString(doc, "Description", m_Description);
    WriteXmlString(doc, "DetectScript", m_DetectScript);
    WriteXmlString(doc, "DetectFunction", m_DetectFunction);
    WriteXmlString(doc, "InstallScript", m_InstallScript);
    // Only the file name of each support record goes into the XML, as a plain string list; ReadXml
    // builds the records again from those names.
    std::vector<std::string> files;
    for (const auto &file : m_SupportFiles)
        files.push_back(file->m_File);
    WriteXmlStringList(doc, "SupportFiles", "File", files);
    WriteXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    doc.LeaveElement();
    return 1;
}

int CSetupDependency::ReadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "Dependency") || !doc.EnterElement())
        return 0;
    ReadXmlString(doc, "Name", m_Name);
    ReadXmlString(doc, "RuntimeTempFolder", m_RuntimeTempFolder);
    ReadXmlString(doc, "RevisionDate", m_RevisionDate);
    ReadXmlString(doc, "Description", m_Description);
    ReadXmlString(doc, "DetectScript", m_DetectScript);
    ReadXmlString(doc, "DetectFunction", m_DetectFunction);
    ReadXmlString(doc, "InstallScript", m_InstallScript);
    std::vector<std::string> files;
    ReadXmlStringList(doc, "SupportFiles", "File", files);
    // The old records are dropped before the new ones are made, so reading into a module already
    // in use does not mix two sets of files.
    m_SupportFiles.clear();
    for (auto &file : files)
        m_SupportFiles.push_back(std::make_unique<CDependencyFile>(std::move(file)));
    // The list is set outright because this object may already hold other configurations from
    // earlier use.
    if (!ReadXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs))
        m_BuildConfigs = {"All"};
    doc.LeaveElement();
    return 1;
}

void CSetupDependency::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Dependency module \"" + m_Name + "\"");
        // The setup creates the folder its support files are unpacked into.
        ar << m_Name << pm::SetupNameField{m_RuntimeTempFolder} << m_RevisionDate << m_Description
           << m_DetectScript << m_DetectFunction << m_InstallScript;
        ar.writeObjectList(m_SupportFiles);
        ar.writeStringList(m_BuildConfigs);
    } else {
        // The archive holds no field names, so this order must match the storing branch exactly.
        ar >> m_Name >> m_RuntimeTempFolder >> m_RevisionDate >> m_Description >> m_DetectScript
            >> m_DetectFunction >> m_InstallScript;
        m_SupportFiles.clear();
        ar.readObjectList(m_SupportFiles);
        ar.readStringList(m_BuildConfigs);
    }
}

void CSetupDependency::ExpandVariables(const CSessionVariableManager &variables)
{
    for (std::string *text : {&m_Name, &m_RevisionDate, &m_RuntimeTempFolder, &m_Description,
                              &m_DetectScript, &m_DetectFunction, &m_InstallScript})
        *text = variables.ExpandVariables(*text);
    for (auto &file : m_SupportFiles)
        file->m_File = variables.ExpandVariables(file->m_File);
}

std::unique_ptr<CSetupDependency> CSetupDependency::Clone() const
{
    pm::MemoryFile file(32768);
    pm::Archive out(file, pm::Archive::Store);
    // Serialize is not const because it also loads; its storing branch assigns no member, so the
    // source module stays as it was.
    const_cast<CSetupDependency *>(this)->Serialize(out);
    auto copy = std::make_unique<CSetupDependency>();
    // Storing leaves the position behind the record, and loading must begin at its first byte. The
    // load then replaces the revision date that the constructor set to today.
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    copy->Serialize(in);
    return copy;
}

bool WriteDependencyModulesSection(CXmlDocument &doc, const CSetupDependencyList &list)
{
    return pm::writeXmlSection(doc, "DependencyModules", list,
                               [](CXmlDocument &d, const CSetupDependency &m) {
                                   return m.WriteXml(d) != 0;
                               });
}

bool ReadDependencyModulesSection(CXmlDocument &doc, CSetupDependencyList &list)
{
    return pm::readXmlSection(doc, "DependencyModules", "Dependency", list,
                              [](CXmlDocument &d, CSetupDependency &m) { return m.ReadXml(d) != 0; });
}
