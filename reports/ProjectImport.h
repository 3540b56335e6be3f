#pragma once

#include <string>
#include <string_view>

class CDesignDoc;

namespace pm {

class OutputSink;

// Converts a project of another format with the document's importers into a
// new project file (CProjectImportManager::ImportProject): the document's
// current project (the new, empty one the caller made) is the starting point,
// the document counts as building while it runs, and the log goes to
// `output`. `outputPath` empty: the author chooses the file. True when
// `outputPath` names the converted project, for the caller to open.
[[nodiscard]] bool importProject(CDesignDoc &doc, std::string_view inputPath, std::string &outputPath,
                   OutputSink &output);

} // namespace pm
