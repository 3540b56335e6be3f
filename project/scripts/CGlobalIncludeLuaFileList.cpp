/*
 * Owns the project's script entries and moves the whole list to and from the archive and the
 * project's XML, leaving the content of an XML entry to CGlobalIncludeLuaFile. It also supplies
 * the standard entry for new projects and the folder where browsing for scripts starts. The order
 * of the vector is the order written.
 */
#include "project/scripts/CGlobalIncludeLuaFileList.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"

void CGlobalIncludeLuaFileList::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_files);
    } else {
        m_files.clear();
        ar.readObjectList(m_files);
    }
}

void CGlobalIncludeLuaFileList::AddAutomaticIncludes()
{
    // Always the data folder's file: what lies in the process's current
    // folder says nothing about the project.
    auto file = std::make_unique<CGlobalIncludeLuaFile>();
    file->m_BWReq = 1;
    file->m_Filename = kGlobalFunctionsFile;
    file->m_BuildConfigs = {"All"};
    // There is no check for an entry of the same name: two calls give two entries.
    m_files.push_back(std::move(file));
}

std::string CGlobalIncludeLuaFileList::GetBrowseFolder(const std::function<std::string()> &programFolder)
{
    // Both are folders of this machine, taken as they stand.
    const pm::HostPath scripts = pm::HostPath::fromNative(m_scriptsFolder);
    // A remembered folder that still exists is returned without asking programFolder and without
    // changing the member.
    if (!scripts.empty() && pm::isFolder(scripts.native()))
        return scripts.normalised().native();
    // Replaces a remembered folder that is empty or gone. While the new folder does not exist
    // either, the next call comes here again. With an empty programFolder the old value is
    // returned as it is.
    if (programFolder)
        m_scriptsFolder = (pm::HostPath::fromNative(programFolder()).normalised() / "Includes/Scripts").native();
    return m_scriptsFolder;
}

bool WriteGlobalScriptIncludesSection(CXmlDocument &doc, const CGlobalIncludeLuaFileList &list)
{
    return pm::writeXmlSection(doc, "GlobalScriptIncludes", list.GetFiles(),
                               [](CXmlDocument &d, const CGlobalIncludeLuaFile &file) {
                                   return file.SaveXml(d);
                               });
}

bool ReadGlobalScriptIncludesSection(CXmlDocument &doc, CGlobalIncludeLuaFileList &list)
{
    auto &files = list.GetFiles();
    // Cleared before the search, so a document without the section gives an empty list and still
    // counts as read. False is left for a section that is found but cannot be entered.
    files.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement("GlobalScriptIncludes"))
        return true;
    if (!doc.EnterElement())
        return false;
    // Each find moves to the next entry; LoadXml reads it in place and leaves it again, so the
    // search goes on from there.
    while (doc.FindNextChildElement("GlobalIncludeScriptFile")) {
        auto file = std::make_unique<CGlobalIncludeLuaFile>();
        if (file->LoadXml(doc))
            files.push_back(std::move(file));
    }
    doc.LeaveElement();
    return true;
}
