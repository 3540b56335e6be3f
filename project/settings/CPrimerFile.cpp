#include "project/settings/CPrimerFile.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPrimerFile::archiveClass()
{
    static const pm::ArchiveClass cls("CPrimerFile", 1, true,
                                      pm::ArchiveClass::factoryOf<CPrimerFile>);
    return cls;
}

static const bool registeredCPrimerFile = (CPrimerFile::archiveClass(), true);

int CPrimerFile::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("PrimerFile", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return 0;
    WriteXmlString(doc, "SourcePath", m_SourcePath);
    // Written as they are read, signed: a negative value read from a damaged
    // file or a paste comes back as itself.
    WriteXmlInt(doc, "DeleteOnExit", m_DeleteOnExit);
    WriteXmlInt(doc, "NeededByUninstall", m_NeededByUninstall);
    WriteXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    doc.LeaveElement();
    return 1;
}

int CPrimerFile::ReadXml(CXmlDocument &doc)
{
    // Reading goes on from the current child, so a list is read in order.
    if (doc.GetChildElementName() != "PrimerFile" && !doc.FindNextChildElement("PrimerFile"))
        return 0;
    if (!doc.EnterElement())
        return 0;
    ReadXmlString(doc, "SourcePath", m_SourcePath);
    ReadXmlInt(doc, "DeleteOnExit", m_DeleteOnExit);
    ReadXmlInt(doc, "NeededByUninstall", m_NeededByUninstall);
    ReadXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    doc.LeaveElement();
    return 1;
}

void CPrimerFile::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Primer file \"" + m_SourcePath + "\"");
        // The build holds the file it read; the runtime finds the header file
        // of its name where the launcher unpacked it.
        ar << pm::RuntimePathField(pm::HostPath::fromNative(m_SourcePath), pm::RuntimeUse::FileName)
           << m_DeleteOnExit << m_NeededByUninstall;
        ar.writeStringList(m_BuildConfigs);
    } else {
        ar >> m_SourcePath >> m_DeleteOnExit >> m_NeededByUninstall;
        ar.readStringList(m_BuildConfigs);
    }
}

bool WritePrimerFilesSection(CXmlDocument &doc, const CPrimerFileList &list)
{
    return pm::writeXmlSection(doc, "PrimerFiles", list, [](CXmlDocument &d, const CPrimerFile &f) {
        return f.WriteXml(d) != 0;
    });
}

bool ReadPrimerFilesSection(CXmlDocument &doc, CPrimerFileList &list)
{
    return pm::readXmlSection(doc, "PrimerFiles", "PrimerFile", list,
                              [](CXmlDocument &d, CPrimerFile &f) { return f.ReadXml(d) != 0; });
}
