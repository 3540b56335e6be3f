/*
 * Answers the screen model's questions about its project from fields that a test fills in.
 * Variables, packages and theme files are looked up in memory, whereas the image converter creates
 * real, empty files in its output folder. A converter works directly on the source sizes, output
 * sizes and call log it is handed, so the services object and the map behind `convertedImages`
 * must outlive it.
 */
#include "FakeProjectServices.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace pm::test {

std::string FakeSessionVariables::ExpandVariables(std::string_view text) const
{
    std::string result(text);
    if (result.empty())
        return result;
    // A value may contain a name that stands earlier in the list, which needs another pass. With
    // B=x before A=B, the text "A" becomes "B" in the first pass and "x" in the second; the third
    // changes nothing and ends the loop.
    for (int pass = 0; pass < 100; ++pass) {
        const std::string before = result;
        for (const Variable &v : variables) {
            // An empty name would match at every position without moving `from` on, and the inner
            // loop would not end.
            if (v.name.empty())
                continue;
            std::string next;
            std::size_t from = 0;
            // The search continues in the old text behind the match, so a value just put in is not
            // searched for the same name until the next pass.
            for (std::size_t at; (at = result.find(v.name, from)) != std::string::npos;
                 from = at + v.name.size())
                next += result.substr(from, at - from) + v.value;
            next += result.substr(from);
            result = std::move(next);
        }
        if (result == before)
            break;
    }
    return result;
}

void FakeSessionVariables::SetVariable(std::string_view name, std::string_view value, int type)
{
    // An existing variable keeps its place in the list and its type; `type` counts only for a new
    // one.
    for (Variable &v : variables) {
        if (v.name == name) {
            v.value = std::string(value);
            return;
        }
    }
    variables.push_back({std::string(name), std::string(value), type});
}

std::vector<PackageView *> FakeProjectServices::Packages()
{
    // The pointers stay owned by `packages` and are good only while their entries remain there.
    std::vector<PackageView *> views;
    for (const auto &package : packages)
        views.push_back(package.get());
    return views;
}

std::string FakeProjectServices::GetThemeFilePath(std::string_view imageName,
                                                  int overrideProjTheme)
{
    if (!overrideProjTheme && !imageName.empty()) {
        const auto it = themeFiles.find(std::string(imageName));
        if (it != themeFiles.end())
            return it->second;
    }
    return std::string(imageName);
}

void FakeProjectServices::AddImage(std::string_view path, int kind)
{
    if (path.empty())
        return;
    for (const auto &[p, k] : images) {
        if (k == kind && equalsNoCase(p, path))
            return;
    }
    images.emplace_back(std::string(path), kind);
}

bool FakeImageConverter::ConvertImage(std::string_view sourcePath, std::string &outputPath,
                                      int kind, int maxWidth, int maxHeight)
{
    // Cleared before anything can fail, so a false result comes with an empty path. The call is
    // logged before the checks too, so failed attempts also show up.
    outputPath.clear();
    m_calls.push_back(std::string(sourcePath) + " kind " + formatInt(kind) + " max "
                      + formatInt(maxWidth) + "x" + formatInt(maxHeight) + " in "
                      + m_OutputFolder);
    if (sourcePath.empty()) {
        m_ErrorText = "Source path is empty.";
        return false;
    }
    const auto source = m_sources.find(std::string(sourcePath));
    if (source == m_sources.end()) {
        m_ErrorText = "File not found.";
        return false;
    }
    Size size = source->second;
    // Sides are cut separately, not scaled: 800x600 with a largest size of 400x700 gives 400x600.
    if (kind != KindUncropped) {
        size.cx = std::min(size.cx, maxWidth);
        size.cy = std::min(size.cy, maxHeight);
    }
    // Without a dot, rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
    // extension.
    const std::string extension = toUpperCase(sourcePath.substr(sourcePath.rfind('.') + 1));
    const bool jpeg = extension == "JPG" || extension == "JPEG";
    for (int n = 1;; ++n) {
        const std::string path =
            m_OutputFolder + "/BWIMG" + formatInt(n) + (jpeg ? ".JPG" : ".BMP");
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            continue;
        // Creating the file also claims the number, so the next conversion into this folder moves
        // on to a higher one.
        if (!std::ofstream(path, std::ios::binary))
            return false;
        outputPath = path;
        break;
    }
    // Lets a FakeImage that reads the same map load the output under exactly this path.
    if (m_converted)
        (*m_converted)[outputPath] = size;
    return true;
}

std::unique_ptr<CBuildTimeImageConverter> FakeProjectServices::CreateImageConverter()
{
    if (!hasImageConverter)
        return nullptr;
    if (onImageConverter)
        onImageConverter();
    return std::make_unique<FakeImageConverter>(imageSources, convertedImages, conversions);
}

} // namespace pm::test
