#include "project/storage/DocumentPaths.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"
#include "platform/HostFile.h"

#include <filesystem>

void SplitString(std::string_view text, char delimiter, std::vector<std::string> &list)
{
    list.clear();
    if (text.empty())
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(delimiter, start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        list.emplace_back(pm::trimChars(piece, " \t"));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

bool IsPathInFolder(std::string_view path, std::string_view folder, pm::PathStyle style)
{
    const std::string p = pm::withoutTrailingSeparators(path, style);
    const std::string f = pm::withoutTrailingSeparators(folder, style);
    if (f.empty())
        return false;
    const bool same = style == pm::PathStyle::Target
                          ? pm::startsWithNoCase(p, f)
                          : std::string_view(p).starts_with(f);
    if (!same)
        return false;
    // The folder must end at a whole component of the path.
    return p.size() == f.size() || pm::isPathSeparator(p[f.size()], style)
           || pm::isPathSeparator(f.back(), style);
}

std::string ReplaceFolderWithVariable(std::string_view path, std::string_view folder,
                                      std::string_view variable, pm::PathStyle style)
{
    if (!IsPathInFolder(path, folder, style))
        return std::string(variable);
    const std::string p = pm::withoutTrailingSeparators(path, style);
    const std::string f = pm::withoutTrailingSeparators(folder, style);
    std::string rest;
    if (p.size() > f.size()) {
        rest = p.substr(f.size());
        if (!rest.empty() && pm::isPathSeparator(rest.front(), style))
            rest.erase(0, 1);
        if (!variable.ends_with('\\') && !rest.starts_with('\\'))
            rest.insert(0, 1, '\\');
    }
    return std::string(variable) + rest;
}

std::string GetLowerCaseExtension(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return pm::toLowerCase(fileName.substr(dot + 1));
}

std::string GetFileDescriptionFromVersionInfo(std::string_view hostPath)
{
    const CBWGetFileVersionInfo info;
    const std::string native = pm::toNativePath(hostPath);
    std::string text = info.GetVersionString(native, "FileDescription");
    if (text.empty())
        text = info.GetVersionString(native, "ProductName");
    if (text.empty())
        text = pm::fileTitlePart(hostPath, pm::PathStyle::Host);
    if (text.size() > 260)
        text.resize(260);
    return text;
}

int ValidatePathText(std::string_view path, const std::vector<std::string> &names,
                     bool mustExist, bool variables, bool fullPath, std::string &error)
{
    error.clear();
    if (path.empty()) {
        error = "The filename is empty.";
        return 1;
    }
    if (path.size() == 1) {
        error = "The filename must be at least two characters.";
        return 2;
    }
    for (const std::string &name : names) {
        if (!name.empty() && path.find(name) != std::string_view::npos)
            return 0;
    }
    if (fullPath) {
        const bool rooted = path.starts_with("\\\\") || path[1] == ':'
                            || pm::isAbsolutePath(path, pm::PathStyle::Host);
        if (!rooted) {
            error = variables && path.front() == '%'
                        ? "The path is malformed.\r\nIt appears to contain an unknown session variable."
                        : "The path is malformed.";
            return 3;
        }
        // A typed path may be written for either side: both separators count.
        if (path.find_first_of("/\\") == std::string_view::npos
            || path.back() == '\\' || path.back() == '/') {
            error = "The path is malformed.";
            return 3;
        }
    }
    if (path.find_first_of("*?\"<>|") != std::string_view::npos) {
        error = "The filename contains invalid characters.";
        return 5;
    }
    std::error_code ec;
    if (mustExist && !std::filesystem::exists(pm::toNativePath(path), ec)) {
        error = "The file does not exist.";
        return 4;
    }
    return 0;
}
