#pragma once

#include "project/screens/drawing/CBuildTimeImageConverter.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/ScreenGeometry.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <functional>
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

// An image converter without an imaging kit. It knows the source images by
// path with their sizes, writes an empty "BWIMG<n>.JPG" (JPEG sources) or
// "BWIMG<n>.BMP" into the output folder for each conversion, with n the first
// free number, and tells the fake images (`converted`) the output's size,
// cropped to the largest size unless the kind is 5. Each call is written to
// `calls` as "<source> kind <k> max <w>x<h> in <folder>".
class FakeImageConverter : public CBuildTimeImageConverter
{
public:
    FakeImageConverter(const std::map<std::string, Size> &sources,
                       std::map<std::string, Size> *converted, std::vector<std::string> &calls)
        : m_sources(sources), m_converted(converted), m_calls(calls)
    {
    }

    bool ConvertImage(std::string_view sourcePath, std::string &outputPath, int kind,
                      int maxWidth, int maxHeight) override;

private:
    const std::map<std::string, Size> &m_sources;
    std::map<std::string, Size> *m_converted;
    std::vector<std::string> &m_calls;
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
    void TellPreviewFolder(std::string_view notice) override
    {
        toldPreviewFolders.emplace_back(notice);
    }
    // Kept unless the list holds the path (ignoring case) with the same kind;
    // an empty path is ignored.
    void AddImage(std::string_view path, int kind) override;
    const CPMRLanguageMapManager *LanguageMapManager() const override { return installed; }
    // A FakeImageConverter over the fields below; null when `hasImageConverter`
    // is false.
    std::unique_ptr<CBuildTimeImageConverter> CreateImageConverter() override;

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
    bool hasImageConverter = true;
    // The images the converter can read, by path, with their sizes.
    std::map<std::string, Size> imageSources;
    // Where the converter tells the fake images about its output (usually
    // the window factory's imageFiles); may stay null.
    std::map<std::string, Size> *convertedImages = nullptr;
    std::vector<std::string> conversions;
    std::vector<std::string> toldPreviewFolders;
    // Runs as an image converter is made: the preview's folder is taken, and
    // nothing is converted into it yet.
    std::function<void()> onImageConverter;
};

} // namespace pm::test
