#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One support file of a dependency module. The build fills the sizes and the
// path of the bytes it copies; they are stored only in the archive form.
class CDependencyFile : public pm::ArchiveObject
{
public:
    CDependencyFile() = default;
    explicit CDependencyFile(std::string file) : m_File(std::move(file)) {}

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override;

    std::string m_File;
    std::uint64_t m_FileSize = 0;
    // Support files are stored without compression: the same as the size.
    std::uint64_t m_ArchiveSize = 0;
    std::string m_DataPath;
};

using CDependencyFileList = std::vector<std::unique_ptr<CDependencyFile>>;
