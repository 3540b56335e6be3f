#pragma once

#include "project/files/CPMRFilesFilter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The user's file-list filters, kept in a filters file of the user (made from
// the default filters file of the product's data folder on first use).
class CPMRFilterManager
{
public:
    using FilterList = std::vector<std::unique_ptr<CPMRFilesFilter>>;

    CPMRFilterManager() = default;
    CPMRFilterManager(const CPMRFilterManager &) = delete;
    CPMRFilterManager &operator=(const CPMRFilterManager &) = delete;

    // The first filter of that name, ignoring case; null when none.
    CPMRFilesFilter *FindFilter(std::string_view name) const;
    void DeleteAll();

    // 1, remembering the path, when the file holds a "PMRListFilters" root;
    // 0 with the filters and the remembered path unchanged otherwise. Only the
    // first filter of a name is kept.
    int LoadFromFile(std::string_view hostPath);
    // Start-up: the user's filters file, else the product's default filters.
    // Either way the user's file is remembered, so that a save without a path
    // never writes into the product's data folder.
    int LoadUserFilters(std::string_view userFile, std::string_view defaultFile);
    // Saves to `hostPath`, or to the remembered file when it is empty, and
    // remembers it. 0 when the file cannot be written or no file is known.
    int SaveToFile(std::string_view hostPath = {});

    const FilterList &GetFilters() const { return m_filters; }
    FilterList &GetFilters() { return m_filters; }
    const std::string &GetFilePath() const { return m_filePath; }

private:
    FilterList m_filters;
    std::string m_filePath;
};
