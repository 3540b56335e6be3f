#pragma once

#include "project/resources/CImageInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pm {
class Archive;
}

// The images a setup carries besides the project's files. Sources are the
// names the screens know them by, compared without regard to case as the
// setup's runtime looks them up on Windows: names that differ only in case
// are one image there, so they are one entry here.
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
