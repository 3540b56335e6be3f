#pragma once

#include "screens/model/CPMRLanguageFile.h"
#include "screens/model/CStaticLanguageManager.h"
#include "screens/model/ScreenProjectServices.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPMRLanguageMapManager;

namespace pm::test {

// Design-time variables as the project keeps them: names replaced by values
// case-sensitively, in list order, pass after pass until nothing changes (at
// most 100 passes here, so a variable that contains itself cannot hang a test).
class FakeSessionVariables : public SessionVariables
{
public:
    struct Variable
    {
        std::string name;
        std::string value;
        int type = 0;
    };

    std::string ExpandVariables(std::string_view text) const override;
    void SetVariable(std::string_view name, std::string_view value, int type) override;

    std::vector<Variable> variables;
};

class FakePackage : public PackageView
{
public:
    explicit FakePackage(std::string id) : id(std::move(id)) {}

    std::string GetID() const override { return id; }
    std::int32_t GetInstall() const override { return install; }
    std::int32_t GetEnabled() const override { return enabled; }
    std::int64_t GetSize() const override { return size; }
    CStaticLanguageManager &GetLanguageManager() override { return manager; }

    std::string id;
    std::int32_t install = 1;
    std::int32_t enabled = 1;
    std::int64_t size = 0;
    CPMRLanguageFileList languages;
    CStaticLanguageManager manager{&languages};
};

// A project for the screen model's tests: every answer is a field to set.
class FakeProjectServices : public ScreenProjectServices
{
public:
    SessionVariables *DesignVariables() override { return hasVariables ? &variables : nullptr; }
    int IsBuilding() const override { return building; }
    std::uint8_t UserProfile() const override { return userProfile; }
    std::vector<PackageView *> Packages() override;
    std::string GetThemeFilePath(std::string_view imageName, int overrideProjTheme) override;
    std::string TempFilesFolder() const override { return tempFilesFolder; }
    // Kept unless the list holds the path (ignoring case) with the same kind;
    // an empty path is ignored.
    void AddImage(std::string_view path, int kind) override;
    const CPMRLanguageMapManager *LanguageMapManager() const override { return installed; }

    FakeSessionVariables variables;
    bool hasVariables = true;
    int building = 0;
    std::uint8_t userProfile = 1;
    std::vector<std::unique_ptr<FakePackage>> packages;
    // Image names found in the project's theme folder, with their paths.
    std::map<std::string, std::string> themeFiles;
    std::string tempFilesFolder;
    std::vector<std::pair<std::string, int>> images;
    const CPMRLanguageMapManager *installed = nullptr;
};

} // namespace pm::test
