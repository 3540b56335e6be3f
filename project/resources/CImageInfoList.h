#pragma once

#include "project/resources/CImageInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pm {
class Archive;
}

// The images a setup carries besides the project's files. Sources are the
// names the screens know them by and are compared exactly: two spellings are
// two files on this machine.
class CImageInfoList
{
public:
    // Adds an entry unless the path is empty or already listed with this kind;
    // `file` is where the build reads it.
    void AddImage(std::string_view path, std::int32_t kind, pm::HostPath file = {});
    bool Find(std::string_view path, std::int32_t kind) const { return FindEntry(path, kind); }
    CImageInfo *FindEntry(std::string_view path, std::int32_t kind) const;
    void RemoveAll() { m_images.clear(); }
    // The entries as an object list; returns 0.
    int Serialize(pm::Archive &ar);

    std::vector<std::unique_ptr<CImageInfo>> m_images;
};
