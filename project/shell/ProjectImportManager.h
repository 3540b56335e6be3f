#pragma once

#include "platform/Status.h"
#include "project/shell/CImporterInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {
class OutputSink;
class PluginLoader;
} // namespace pm

// The importers of other project formats: one per description file
// ("PMR7Importer") of the data folder's "Importers" folder, read when the
// document is made. It builds the Open dialog's filter, says whether a file
// is imported rather than opened, and runs an import.
class CProjectImportManager
{
public:
    using ImporterList = std::vector<std::unique_ptr<CImporterInfo>>;

    // What an import asks of the document it runs for.
    struct ImportHost
    {
        // Writes the current project (the new, empty one) as a project file.
        std::function<pm::Status(const std::string &hostPath)> writeProject;
        // The document's building flag: 1 while the import runs, then 0.
        std::function<void(int building)> setBuilding;
        // The folder of the program's own files, handed to the library.
        std::string programFolder;
    };

    // Libraries are opened with `loader` (the program's native loader when none).
    explicit CProjectImportManager(pm::PluginLoader *loader = nullptr);
    ~CProjectImportManager();
    CProjectImportManager(const CProjectImportManager &) = delete;
    CProjectImportManager &operator=(const CProjectImportManager &) = delete;

    void SetLoader(pm::PluginLoader *loader) { m_loader = loader; }

    // Forgets the importers, then reads every "*.xml" directly in `folder` (in
    // name order). A description with another root, without "Extension",
    // "Description" or "DLL", or whose library is missing or lies outside the
    // folder, is skipped without a word. False when the folder does not exist.
    bool LoadImporters(std::string_view folder);
    const ImporterList &GetImporters() const { return m_importers; }

    // The first importer loaded for the extension of an existing file,
    // compared ignoring case; null when none.
    const CImporterInfo *FindImporterFor(std::string_view path) const;
    bool HasImporterFor(std::string_view path) const { return FindImporterFor(path) != nullptr; }

    // The Open dialog's filter ("Description|patterns|...|"): project files,
    // the two previous versions, each importer's format and all files.
    std::string GetOpenFilter() const;

    // Converts `inputPath` into a new project file. When `outputPath` is empty
    // the author chooses it (pm::userInteraction().chooseFile); none chosen
    // gives false with nothing done. The run is logged to `output`: the empty
    // project is written to a temporary file beside the chosen one, the
    // importer converts that file, and only a successful conversion renames it
    // over the chosen file; after a failure the temporary file is deleted and
    // a file that was there before stays as it was. True when `outputPath`
    // names the converted project, ready to be opened.
    [[nodiscard]] bool ImportProject(std::string_view inputPath, std::string &outputPath,
                       const ImportHost &host, pm::OutputSink &output) const;

private:
    pm::PluginLoader &loader() const;

    pm::PluginLoader *m_loader;
    ImporterList m_importers;
};
