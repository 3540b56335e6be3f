/*
 * Wraps the document's file writing, building state and program folder in a host object and lets
 * the workspace's importers do the conversion.
 */
#include "reports/ProjectImport.h"

#include "document/CDesignDoc.h"

namespace pm {

bool importProject(CDesignDoc &doc, std::string_view inputPath, std::string &outputPath,
                   OutputSink &output)
{
    CProjectImportManager::ImportHost host;
    // Both callbacks capture `doc` by reference, so they must not outlive it.
    host.writeProject = [&doc](const std::string &path) { return doc.WriteProjectFile(pm::HostPath::fromNative(path)); };
    host.setBuilding = [&doc](int building) { doc.SetBuilding(building); };
    host.programFolder = doc.ProgramFolder();
    return doc.Workspace().m_Importers.ImportProject(inputPath, outputPath, host, output);
}

} // namespace pm
