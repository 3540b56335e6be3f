#pragma once

#include "platform/Paths.h"

#include <string>

class CProjectImporterInterface;

namespace pm {
class PluginLoader;
}

// One importer of the data folder's "Importers" folder, as its description
// file announces it.
class CImporterInfo
{
public:
    // Loads the library, calls its "pmr7imp_ConvertFile" with the two paths
    // and the callbacks, and closes it again; gives the library's result.
    // A library that cannot be loaded, or lacks the function, gives 0 with an
    // error through the callbacks.
    int ConvertFile(const std::string &inputPath, const std::string &outputPath,
                    CProjectImporterInterface &callbacks, pm::PluginLoader &loader) const;

    // The extension it converts, without a dot (compared ignoring case).
    std::string m_Extension;
    // The text of the Open dialog's filter entry.
    std::string m_Description;
    // The library: the importers folder and the "DLL" value, on this machine.
    pm::HostPath m_LibraryPath;
};
