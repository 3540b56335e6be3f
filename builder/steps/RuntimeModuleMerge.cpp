// Merging a runtime module (a project file of its own files and event
// scripts) into the build copy.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "project/content/CPMRXMLDocumentSerializer.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/SaveFile.h"

#include <sys/stat.h>

#include <optional>

namespace codes = pm::build_codes;

namespace pm {

namespace {

// The name a path ends with, after its last separator of either form.
std::string_view nameOf(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

} // namespace

bool IsFileInList(BuildContext &context, const CSetupFileDataList &list,
                  const CSetupFileData &entry)
{
    if (const CBuildConfig *config = context.config)
        FillBuildConstants(context, config);
    const std::string expanded = context.designTimeConstants.ExpandVariables(entry.m_FullName);
    const std::string name = pm::toUpperCase(expanded);
    // The module's file named by another path (the author's link to its
    // folder, a hard link) under the same name is the list's file too:
    // looked at only when a file of the list bears its name.
    std::optional<FileStamp> reached;
    for (const auto &item : list) {
        const std::string listedPath = context.designTimeConstants.ExpandVariables(item->m_FullName);
        const std::string listed = pm::toUpperCase(listedPath);
        if (listed == name)
            return true;
        if (nameOf(listed) != nameOf(name))
            continue;
        if (!reached)
            reached = fileStampOf(context.SourcePath(StoredPath(expanded)));
        if (isSameFile(*reached, fileStampOf(context.SourcePath(StoredPath(listedPath)))))
            return true;
    }
    return false;
}

int MergeRuntimeModules(BuildContext &context, BuildReporter &reporter, const std::string &path)
{
    CXmlDocument doc;
    // The module's path as the project names it, its constants expanded.
    const HostPath file = context.SourcePath(StoredPath(path));
    if (!doc.LoadFile(file)) {
        // One reached through another user's link is named with it.
        struct stat info{};
        const Status looked = lookAtFile(file, info);
        reporter.Error("Runtime module file not found: " + path +
                           refusedLinkNote(looked),
                       codes::kRuntimeModuleNotFound);
        return codes::kRuntimeModuleNotFound;
    }
    doc.RewindDocument();
    CPMRXMLDocumentSerializer headers;
    bool valid = doc.FindNextElement("DocumentData") && headers.CheckHeaders(doc);
    if (valid) {
        doc.RewindChildren();
        valid = doc.FindNextChildElement("ArchiveFiles");
    }
    if (!valid) {
        reporter.Error("Invalid runtime module file: " + path, codes::kRuntimeModuleInvalid);
        return codes::kRuntimeModuleInvalid;
    }
    if (doc.EnterElement()) {
        while (doc.FindNextChildElement("FileData")) {
            auto entry = std::make_unique<CSetupFileData>();
            if (entry->ReadXml(doc) == 0)
                continue;
            if (IsFileInList(context, context.project.m_ArchiveFiles, *entry)) {
                reporter.Warning("Warning: Runtime module file: " + entry->m_FullName +
                                     " already in file list - leaving existing file.",
                                 codes::kRuntimeModuleFileInList);
                continue;
            }
            context.project.m_ArchiveFiles.push_back(std::move(entry));
        }
        doc.LeaveElement();
    }
    doc.RewindChildren();
    if (doc.FindNextChildElement("ProjectData") && doc.EnterElement()) {
        if (doc.FindNextChildElement("Events") && doc.EnterElement()) {
            while (doc.FindNextChildElement("Event")) {
                doc.EnterElement();
                std::string name, script;
                const bool hasName = doc.FindNextChildElement("Name");
                if (hasName)
                    name = doc.GetChildText();
                doc.RewindChildren();
                if (doc.FindNextChildElement("Script"))
                    script = doc.GetChildText();
                doc.LeaveElement();
                if (!hasName || script.empty())
                    continue;
                CBWEvent *event = context.project.m_ProjectData.FindEvent(name);
                if (event == nullptr)
                    continue;
                // A module script marked so runs before the project's own.
                if (script.find("PMR7_RTMERGE_ADDSTART") != std::string::npos)
                    event->m_script = script + "\r\n" + event->m_script;
                else
                    event->m_script = event->m_script + "\r\n" + script;
            }
            doc.LeaveElement();
        }
        doc.LeaveElement();
    }
    return 0;
}

} // namespace pm
