#pragma once

#include <cstdint>
#include <string>

// One entry of a zip archive's directory.
class CBWZipEntryInfo
{
public:
    CBWZipEntryInfo(std::string fileName, std::uint64_t uncompressedSize, bool isFolder,
                    bool isLink)
        : m_fileName(std::move(fileName))
        , m_uncompressedSize(uncompressedSize)
        , m_isFolder(isFolder)
        , m_isLink(isLink)
    {
    }
    virtual ~CBWZipEntryInfo() = default;

    // The name as the archive holds it, folders separated by "/".
    const std::string &GetFileName() const { return m_fileName; }
    // As declared by the archive; reading never yields more.
    std::uint64_t GetUncompressedSize() const { return m_uncompressedSize; }
    bool IsFolder() const { return m_isFolder; }
    bool IsLink() const { return m_isLink; }

private:
    std::string m_fileName;
    std::uint64_t m_uncompressedSize;
    bool m_isFolder;
    bool m_isLink;
};
