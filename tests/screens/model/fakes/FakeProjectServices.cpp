/*
 * Keeps session variables, packages, theme files and images in plain containers, so that tests can
 * fill them beforehand and look at them afterwards.
 */
#include "FakeProjectServices.h"

#include "foundation/CaseFold.h"

namespace pm::test {

std::string FakeSessionVariables::ExpandVariables(std::string_view text) const
{
    std::string result(text);
    if (result.empty())
        return result;
    // Values may name other variables, so passes repeat until nothing changes. A value holding its
    // own name, such as a giving ba, never settles and is stopped after 100 passes.
    for (int pass = 0; pass < 100; ++pass) {
        const std::string before = result;
        for (const Variable &v : variables) {
            // An empty name would match at every position without moving on, and the search below
            // would never end.
            if (v.name.empty())
                continue;
            std::string next;
            std::size_t from = 0;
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
    for (Variable &v : variables) {
        if (v.name == name) {
            // An existing variable keeps its first type; the new one is ignored.
            v.value = std::string(value);
            return;
        }
    }
    variables.push_back({std::string(name), std::string(value), type});
}

std::vector<PackageView *> FakeProjectServices::Packages()
{
    std::vector<PackageView *> views;
    // The pointers are borrowed: the packages stay owned by this object.
    for (const auto &package : packages)
        views.push_back(package.get());
    return views;
}

std::string FakeProjectServices::GetThemeFilePath(std::string_view imageName,
                                                  int overrideProjTheme)
{
    // A nonzero override skips the table and returns the name unchanged, as does a name without an
    // entry.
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
        // The same path may appear once per kind, and differences in case do not make it new.
        if (k == kind && equalsNoCase(p, path))
            return;
    }
    images.emplace_back(std::string(path), kind);
}

} // namespace pm::test
