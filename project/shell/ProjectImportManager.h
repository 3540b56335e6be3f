#pragma once

#include <string>
#include <string_view>
#include <vector>

// The importers of other project formats, from the descriptions of the
// "Data\Importers" folder. None is installed with this version, so the list
// stays empty and the Open command offers the project extension only.
class CProjectImportManager
{
public:
    struct Importer
    {
        std::string name;
        std::string extension; // without the dot
    };

    // Reads the descriptions of `folder`; true also when it holds none.
    bool LoadFolder(std::string_view folder)
    {
        m_folder = folder;
        return true;
    }
    const std::vector<Importer> &GetImporters() const { return m_importers; }
    // The importer for a file's extension, compared ignoring case; none here.
    const Importer *FindForExtension(std::string_view extension) const
    {
        (void)extension;
        return nullptr;
    }
    bool HasImporterFor(std::string_view path) const;
    // The Open dialog's filter ("Description|patterns|...|"): project files,
    // the two previous versions, each importer's format and all files.
    std::string GetOpenFilter() const;

private:
    std::string m_folder;
    std::vector<Importer> m_importers;
};
