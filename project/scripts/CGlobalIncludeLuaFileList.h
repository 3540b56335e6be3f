#pragma once

#include "project/scripts/CGlobalIncludeLuaFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// The project's global script files, in project order, owned by the list.
class CGlobalIncludeLuaFileList
{
public:
    // The product's global functions file, which every new project includes.
    static constexpr const char *kGlobalFunctionsFile =
        "#PMRDIR#\\Includes\\Scripts\\_PMR70_Global_Functions.lua";

    CGlobalIncludeLuaFileList() = default;
    CGlobalIncludeLuaFileList(const CGlobalIncludeLuaFileList &) = delete;
    CGlobalIncludeLuaFileList &operator=(const CGlobalIncludeLuaFileList &) = delete;

    void RemoveAll() { m_files.clear(); }
    // The object list's archive form; loading first deletes every entry.
    void Serialize(pm::Archive &ar);

    // Appends the product's global functions file (BWReq 1, every
    // configuration), always named through "#PMRDIR#".
    void AddAutomaticIncludes();

    // The scripts folder, without a trailing separator: the one set before
    // when it exists, else the program folder's "Includes/Scripts" (whether
    // it exists or not), remembered from then on.
    std::string GetBrowseFolder(const std::function<std::string()> &programFolder);

    std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> &GetFiles() { return m_files; }
    const std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> &GetFiles() const { return m_files; }
    void SetScriptsFolder(std::string folder) { m_scriptsFolder = std::move(folder); }

private:
    std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> m_files;
    // Not saved anywhere.
    std::string m_scriptsFolder;
};

// The project file's "GlobalScriptIncludes" element, one
// "GlobalIncludeScriptFile" per entry in list order.
bool WriteGlobalScriptIncludesSection(CXmlDocument &doc, const CGlobalIncludeLuaFileList &list);
// Replaces the list's entries with those of the "GlobalScriptIncludes" child
// of the current element; an entry that fails to read is dropped.
bool ReadGlobalScriptIncludesSection(CXmlDocument &doc, CGlobalIncludeLuaFileList &list);
