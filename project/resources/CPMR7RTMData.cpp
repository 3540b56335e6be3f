/*
 * Fills one module description from its XML file and copies it between objects. Serialize stores
 * nothing, so the fields come from ReadFile or Copy, not from an archive.
 */
#include "project/resources/CPMR7RTMData.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/PathReads.h"


const pm::ArchiveClass &CPMR7RTMData::archiveClass()
{
    static const pm::ArchiveClass cls("CPMR7RTMData", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMR7RTMData>);
    return cls;
}

static const bool registeredCPMR7RTMData = (CPMR7RTMData::archiveClass(), true);

void CPMR7RTMData::Serialize(pm::Archive &)
{
}

bool CPMR7RTMData::ReadFile(std::string_view path)
{
    if (!pm::isRegularFile(pm::HostPath::fromNative(path)))
        return false;
    CXmlDocument doc;
    if (!doc.LoadFile(pm::HostPath::fromNative(path)))
        return false;
    doc.RewindDocument();
    if (!doc.FindNextElement("PMR70RTMODULE"))
        return false;
    // The results are ignored: a module lacking "Size" still counts as read, and only the checks
    // above give false.
    ReadXmlString(doc, "Name", m_name);
    ReadXmlString(doc, "Description", m_description);
    ReadXmlString(doc, "Size", m_size);
    ReadXmlString(doc, "Filename", m_filename);
    ReadXmlString(doc, "InfoFile", m_infoFile);
    // Set last, so a failed read leaves the earlier path in place.
    m_descriptionFile = path;
    return true;
}

void CPMR7RTMData::Copy(const CPMR7RTMData &other)
{
    // Copied field by field: a member added to the class must be added here too.
    m_descriptionFile = other.m_descriptionFile;
    m_name = other.m_name;
    m_description = other.m_description;
    m_size = other.m_size;
    m_filename = other.m_filename;
    m_infoFile = other.m_infoFile;
}
