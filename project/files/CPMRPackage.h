#pragma once

#include "platform/ArchiveClass.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlDocument;
class CSessionVariableManager;
class CPMRLanguageMapManager;

// One package of the project: a named group of files the installing user can
// select on the package screens, with its display name and description in
// every project language and the size the build works out. The package trees
// of the screens see it as a pm::PackageView.
class CPMRPackage : public pm::ArchiveObject, public pm::PackageView
{
public:
    CPMRPackage();
    CPMRPackage(const CPMRPackage &) = delete;
    CPMRPackage &operator=(const CPMRPackage &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Adds "Package" as a child of the current element; 1.
    int WriteXml(CXmlDocument &doc) const;
    // Reads the current child, which must be "Package" and hold an "ID"; 0
    // otherwise, with the cursor where it was. The language tables are
    // replaced by those that read.
    int ReadXml(CXmlDocument &doc);
    // The size travels as decimal text; the XML element does not carry it.
    void Serialize(pm::Archive &ar) override;

    // Expands the ID, then every message of every table.
    void ExpandVariables(const CSessionVariableManager &variables);
    // A table per project language (new ones copy the default table's
    // messages, else the two default texts); tables of languages that are not
    // installed are deleted.
    void SyncLanguages(const CPMRLanguageMapList &projectLanguages,
                       const CPMRLanguageMapManager &installed);
    // "IDS_PACKAGE_NAME" = "New Package", "IDS_PACKAGE_DESCRIPTION" =
    // "Package description...".
    static void AddDefaultMessages(CPMRMessageIDList &messages);

    // pm::PackageView
    std::string GetID() const override { return m_ID; }
    std::int32_t GetInstall() const override { return m_Install; }
    std::int32_t GetEnabled() const override { return m_Enabled; }
    std::int64_t GetSize() const override { return m_Size; }
    CStaticLanguageManager &GetLanguageManager() override { return m_LanguageManager; }

    std::string m_ID = "New Package";
    std::int32_t m_Install = 1;
    std::int32_t m_Enabled = 1;
    // Additional disk space in KB.
    std::int32_t m_AddSpace = 0;
    CPMRLanguageFileList m_Languages;
    std::int64_t m_Size = 0;
    CStaticLanguageManager m_LanguageManager;
};

using CPMRPackageList = std::vector<std::unique_ptr<CPMRPackage>>;
