#include "project/shell/ProjectImportManager.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/PathReads.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "platform/UserInteraction.h"
#include "platform/WriteTarget.h"
#include "project/shell/CPMR70ProjectImporterInterface.h"
#include "project/shell/OutputSink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The extension of a file's name without the dots at either end; "" for a
// file that is not there.
std::string importExtension(std::string_view path)
{
    const pm::HostPath file = pm::HostPath::fromNative(path);
    if (!pm::pathExists(file))
        return {};
    std::string_view extension = file.extension();
    while (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    while (!extension.empty() && extension.back() == '.')
        extension.remove_suffix(1);
    return std::string(extension);
}

// The importer a description file announces; null when the file is no
// description or names no usable library.
std::unique_ptr<CImporterInfo> readDescription(const pm::HostPath &file, const pm::HostPath &folder)
{
    CXmlDocument doc;
    if (!doc.LoadFile(file) || !doc.FindNextElement("PMR7Importer"))
        return nullptr;
    auto info = std::make_unique<CImporterInfo>();
    std::string library;
    if (!ReadXmlString(doc, "Extension", info->m_Extension) ||
        !ReadXmlString(doc, "Description", info->m_Description) ||
        !ReadXmlString(doc, "DLL", library))
        return nullptr;
    if (info->m_Extension.empty() || library.empty())
        return nullptr;
    // The library is loaded and run: it must be a file inside the importers
    // folder, whatever the description says. The name is the description's,
    // written on either system; the folder stays as it stands.
    info->m_LibraryPath = pm::StoredPathResolver(folder).resolve(pm::StoredPath(library));
    if (!pm::isPathInside(info->m_LibraryPath.native(), folder.native()))
        return nullptr;
    if (!pm::isRegularFile(info->m_LibraryPath))
        return nullptr;
    return info;
}

} // namespace

CProjectImportManager::CProjectImportManager(pm::PluginLoader *loader) : m_loader(loader) {}

CProjectImportManager::~CProjectImportManager() = default;

pm::PluginLoader &CProjectImportManager::loader() const
{
    return m_loader ? *m_loader : pm::nativePluginLoader();
}

bool CProjectImportManager::LoadImporters(std::string_view folderPath)
{
    m_importers.clear();
    // The data folder's importers folder, as it stands.
    const pm::HostPath folder = pm::HostPath::fromNative(folderPath).normalised();
    std::vector<std::string> names;
    if (folder.empty() || !pm::listFolderNames(folder, names).ok())
        return false;

    // In byte order, as the folder's names come.
    std::vector<pm::HostPath> files;
    for (const std::string &name : names) {
        const pm::HostPath file = folder / name;
        if (pm::equalsNoCase(file.extension(), ".xml"))
            files.push_back(file);
    }
    for (const pm::HostPath &file : files) {
        if (auto info = readDescription(file, folder))
            m_importers.push_back(std::move(info));
    }
    return true;
}

const CImporterInfo *CProjectImportManager::FindImporterFor(std::string_view path) const
{
    const std::string extension = importExtension(path);
    if (extension.empty())
        return nullptr;
    for (const auto &importer : m_importers) {
        if (pm::equalsNoCase(importer->m_Extension, extension))
            return importer.get();
    }
    return nullptr;
}

std::string CProjectImportManager::GetOpenFilter() const
{
    std::string filter = "Project Files (*.pmr)|*.pmr|"
                         "Pellmoor 8.0 Projects (*.pm8)|*.pm8|"
                         "Pellmoor 7.0 Projects (*.pm7)|*.pm7|";
    for (const auto &importer : m_importers) {
        filter += importer->m_Description + " (*." + importer->m_Extension + ")|*." +
                  importer->m_Extension + "|";
    }
    filter += "All Files (*.*)|*.*||";
    return filter;
}

bool CProjectImportManager::ImportProject(std::string_view inputPath, std::string &outputPath,
                                          const ImportHost &host, pm::OutputSink &output) const
{
    pm::UserInteraction &ui = pm::userInteraction();
    if (outputPath.empty()) {
        const std::string proposed =
            std::string(pm::HostPath::fromNative(inputPath).title()) + ".pmr";
        std::string chosen =
            ui.chooseFile("Save As Pellmoor 9 Project File", pm::HostPath::fromNative(proposed),
                          "Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||", true)
                .native();
        if (chosen.empty())
            return false;
        if (pm::HostPath::fromNative(chosen).extension().empty())
            chosen += ".pmr";
        outputPath = chosen;
    }
    const std::string input(inputPath);

    CPMR70ProjectImporterInterface callbacks(output);
    callbacks.m_ProgramFolder = host.programFolder;
    output.ShowAndClear();
    if (host.setBuilding)
        host.setBuilding(1);
    ui.setProgress("Importing project...", 0, 0);

    int result = 0;
    std::string temporary;
    std::string temporaryName;
    // The chosen file's folder, held from here on: the converted project is
    // written, renamed and removed there, wherever its path would lead later.
    pm::WriteTarget chosen;
    const CImporterInfo *importer = FindImporterFor(input);
    if (!importer) {
        callbacks.Error("Failed to find project importer for file extension: " +
                        importExtension(input));
    } else {
        callbacks.Message("Starting project conversion...");
        callbacks.Message("Input file: " + input);
        callbacks.Message("Output file: " + outputPath);
        // The importer works on a file of its own beside the chosen one; the
        // chosen file is replaced only by a finished conversion. The chosen
        // file is the author's: an own link there is written through, another
        // user's link on the way or at the name is refused.
        const pm::Status located =
            chosen.locate(pm::HostPath::fromNative(outputPath), pm::LinkRule::FollowOwnLinks);
        if (!located.ok()) {
            // A link refused is named, with where it leads.
            callbacks.Error("Failed to save document template: " + outputPath +
                            (located.code() == pm::WriteLinkRefused
                                 ? " (" + located.message() + ")"
                                 : std::string()));
        } else {
            temporaryName = pm::temporaryNameBeside(chosen.name(), "import");
            temporary = chosen.heldFolder().pathOf(temporaryName);
            const pm::Status written =
                host.writeProject ? host.writeProject(temporary) : pm::Status::failure("");
            if (!written.ok()) {
                callbacks.Error("Failed to save document template: " + outputPath);
            } else {
                result = importer->ConvertFile(input, temporary, callbacks, loader());
                if (result != 0) {
                    if (const pm::Status renamed =
                            chosen.heldFolder().rename(temporaryName, chosen.name());
                        !renamed.ok()) {
                        callbacks.Error("Failed to save the converted project: " + outputPath +
                                        " (" + pm::errorText(renamed.code()) + ")");
                        result = 0;
                    }
                }
                if (result != 0) {
                    callbacks.Message("");
                    callbacks.Message("Project import successful.");
                }
            }
        }
    }
    if (result == 0) {
        if (callbacks.IsCancelled())
            callbacks.Error("Project conversion cancelled by user.");
        callbacks.Message("");
        callbacks.Message("Project import failed.");
        struct stat left {};
        if (!temporaryName.empty() && chosen.heldFolder().stat(temporaryName, left).ok()) {
            callbacks.Message("Deleting temporary output file: " + temporary);
            (void)chosen.heldFolder().remove(temporaryName);
        }
    }
    callbacks.Message(std::to_string(callbacks.m_ErrorCount) + " Errors - " +
                      std::to_string(callbacks.m_WarningCount) + " Warnings");
    if (host.setBuilding)
        host.setBuilding(0);
    ui.setProgress({}, 0, 0);
    return result != 0;
}
