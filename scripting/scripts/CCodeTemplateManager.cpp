/*
 * Rebuilds the list of code templates from an XML file, keeping those whose LoadXml succeeds.
 */
#include "scripting/scripts/CCodeTemplateManager.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"

void CCodeTemplateManager::Load(const std::string &path)
{
    RemoveAll();
    CXmlDocument doc;
    if (path.empty() || !doc.LoadFile(pm::HostPath::fromNative(path)) || !doc.FindNextElement("BWCodeTemplates"))
        return;
    while (doc.FindNextChildElement("Template")) {
        auto codeTemplate = std::make_unique<CCodeTemplate>();
        // LoadXml leaves the element even when "Name" or "Top" is missing, so the search continues
        // behind the dropped template.
        if (codeTemplate->LoadXml(doc))
            m_templates.push_back(std::move(codeTemplate));
    }
}

void CCodeTemplateManager::LoadDataFile()
{
    Load(CDirectoryManager::GetFile(11));
}
