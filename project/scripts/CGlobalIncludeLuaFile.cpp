/*
 * Keeps one global script file and moves it between memory, the project's XML and the archive.
 * SaveXml and LoadXml handle the design-time settings, while Serialize also carries the script
 * text, so that text must be filled in before storing. ExpandFilename changes the name that a
 * later save or store writes.
 */
#include "project/scripts/CGlobalIncludeLuaFile.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "project/variables/CSessionVariableManager.h"

const pm::ArchiveClass &CGlobalIncludeLuaFile::archiveClass()
{
    // Built on the first call and shared from then on; runtimeClass() returns this same object.
    // The factory makes objects of this class.
    static const pm::ArchiveClass cls("CGlobalIncludeLuaFile", 1, true,
                                      pm::ArchiveClass::factoryOf<CGlobalIncludeLuaFile>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCGlobalIncludeLuaFile = (CGlobalIncludeLuaFile::archiveClass(), true);

void CGlobalIncludeLuaFile::Serialize(pm::Archive &ar)
{
    // Runs for both directions, ahead of the branch, so the version precedes the fields in the
    // record.
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // Lives to the end of the storing branch, so it spans the fields and the configuration
        // list alike.
        pm::Archive::ItemScope item(ar, "Global script file \"" + m_Filename + "\"");
        // The file the build read the script from (or the name of one it
        // made, "Constant Definitions"): the script itself travels here.
        ar << m_BWReq << pm::RuntimePathField(pm::HostPath::fromNative(m_Filename))
           << m_scriptText;
        ar.writeStringList(m_BuildConfigs);
    } else {
        // Must follow the order of the storing branch, as the fields carry no names here. The path
        // wrapper is needed for storing only; the name comes back into the plain string.
        ar >> m_BWReq >> m_Filename >> m_scriptText;
        ar.readStringList(m_BuildConfigs);
    }
}

void CGlobalIncludeLuaFile::ExpandFilename(const CSessionVariableManager &variables)
{
    // The unexpanded name is lost: a SaveXml after this writes the expanded one.
    m_Filename = variables.ExpandVariables(m_Filename);
}

bool CGlobalIncludeLuaFile::SaveXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("GlobalIncludeScriptFile", {}, CXmlDocument::AddAsChild) ||
        !doc.EnterElement())
        return false;
    WriteXmlString(doc, "Filename", m_Filename);
    WriteXmlInt(doc, "BWReq", m_BWReq);
    WriteXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    // Back to the caller's element, so that the next entry is added as a sibling and not inside
    // this one.
    doc.LeaveElement();
    return true;
}

bool CGlobalIncludeLuaFile::LoadXml(CXmlDocument &doc)
{
    // The list reader has already moved to the child it wants. Rewinding in that case would find
    // the first entry again on each pass, and its loop would not end.
    if (doc.GetChildElementName() != "GlobalIncludeScriptFile") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("GlobalIncludeScriptFile"))
            return false;
    }
    if (!doc.EnterElement())
        return false;
    // A key missing from the XML must not leave a value from an earlier use of the object.
    m_Filename.clear();
    m_BWReq = 0;
    ReadXmlString(doc, "Filename", m_Filename);
    ReadXmlInt(doc, "BWReq", m_BWReq);
    ReadXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    doc.LeaveElement();
    return true;
}
