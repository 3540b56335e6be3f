#pragma once

#include <cstdint>
#include <string>

namespace pm {
class PackageView;
}
class CXmlDocument;

namespace pm {
class Archive;
}

// The data of one node of a package tree: a category (type 0) with its
// category number, or a package (type 1) naming a project package by its ID.
// Only the first six fields are stored; the rest belong to the display copies
// the package tree control makes.
class CPackageTreeData
{
public:
    CPackageTreeData() = default;
    CPackageTreeData(const CPackageTreeData &) = default;
    CPackageTreeData &operator=(const CPackageTreeData &) = default;
    virtual ~CPackageTreeData();

    // The stored fields compare.
    bool SameStoredFields(const CPackageTreeData &other) const;

    // Archive form: record version 1, type, nCtrlID, CtrlID, Install, Enabled,
    // Expanded.
    void Serialize(pm::Archive &ar);
    // "pck_data" with the six stored fields, added as a child of the current element.
    bool SaveXml(CXmlDocument &doc) const;
    // Reads the current element's "pck_data" child; missing values keep theirs.
    bool LoadXml(CXmlDocument &doc);

    std::int32_t type = -1;
    // A category's number (0 to 127 on the Select Packages screen).
    std::int32_t nCtrlID = 0;
    // A package's project package ID.
    std::string CtrlID;
    std::int32_t Install = 1;
    std::int32_t Enabled = 1;
    std::int32_t Expanded = 0;
    std::string Description;
    std::string Name;
    std::int64_t PackageSize = 0;
    std::int32_t StateImage = 0;
    // The project package a display copy stands for; not owned.
    pm::PackageView *pPackage = nullptr;
};
