#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

// A file the setup makes available before anything else is installed: it
// travels among the setup's header files and is put into the setup's
// temporary launch folder ("%TempLaunchFolder%\<name>") at install time.
class CPrimerFile : public pm::ArchiveObject
{
public:
    CPrimerFile() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Adds "PrimerFile" as a child of the current element; 1.
    int WriteXml(CXmlDocument &doc) const;
    // Reads the current child when it is "PrimerFile", else the next child of
    // that name after it; 0 when there is none. Without "BuildConfigs" the
    // file belongs to no configuration.
    int ReadXml(CXmlDocument &doc);
    void Serialize(pm::Archive &ar) override;

    std::string m_SourcePath;
    std::int32_t m_DeleteOnExit = 1;
    std::int32_t m_NeededByUninstall = 0;
    std::vector<std::string> m_BuildConfigs{"All"};
};

using CPrimerFileList = std::vector<std::unique_ptr<CPrimerFile>>;

// The project's "PrimerFiles" element, one "PrimerFile" per file.
bool WritePrimerFilesSection(CXmlDocument &doc, const CPrimerFileList &list);
// Empties the list; a missing container leaves it empty (true).
bool ReadPrimerFilesSection(CXmlDocument &doc, CPrimerFileList &list);
