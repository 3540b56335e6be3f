/*
 * Builds the texts by which a project's files are referred to at install time, and narrows them by
 * wildcard masks. The chosen source decides which project list is read; archive and external files
 * are handled alike, while primer files get a reference made from their source path. Both ways
 * give plain texts in list order with repeats dropped, and the filter works on such texts alone,
 * without the project.
 */
#include "desktop/common/core/FileReferences.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"

#include <algorithm>

namespace pm {

namespace {

// The comparison is exact, so texts that differ only in case both stay. The first occurrence sets
// the place in the list.
void appendUnique(std::vector<std::string> &list, std::string text)
{
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(std::move(text));
}

} // namespace

std::string primerFileReference(std::string_view sourcePath)
{
    // A host path may be native or written on Windows: both separators count.
    const std::size_t slash = sourcePath.find_last_of("\\/");
    if (slash == std::string_view::npos)
        return std::string(sourcePath);
    // Only the name after the last separator is kept, so primer files of the same name from
    // different folders share one reference.
    return "%TempLaunchFolder%\\" + std::string(sourcePath.substr(slash + 1));
}

std::vector<std::string> fileReferences(const CSetupFileDataList &files)
{
    std::vector<std::string> list;
    for (const auto &entry : files)
        appendUnique(list, entry->m_Dest + "\\" + entry->m_FileName);
    return list;
}

std::vector<std::string> fileReferences(const CPrimerFileList &primers)
{
    std::vector<std::string> list;
    for (const auto &primer : primers)
        appendUnique(list, primerFileReference(primer->m_SourcePath));
    return list;
}

std::vector<std::string> fileReferences(FileReferenceProject &project, FileReferenceSource source)
{
    if (source == FileReferenceSource::Primer)
        return fileReferences(project.PrimerFiles());
    // With Primer handled above, the flag is true for Archive and false for External.
    return fileReferences(project.Files(source == FileReferenceSource::Archive));
}

std::vector<std::string> filterFileReferences(const std::vector<std::string> &references,
                                              std::string_view filter)
{
    std::vector<std::string_view> masks;
    // Empty masks, as in "*.a||*.b", are skipped. For the last mask bar is set to the size, so
    // start moves past the end and the loop stops.
    for (std::size_t start = 0; start <= filter.size();) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos)
            bar = filter.size();
        if (bar > start)
            masks.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::string> kept;
    for (const std::string &reference : references) {
        const std::size_t slash = reference.rfind('\\');
        const std::string_view name = slash == std::string::npos ? std::string_view(reference)
                                                                 : std::string_view(reference).substr(slash + 1);
        // A reference is kept once however many masks match it. With no masks any_of is false,
        // which is why an empty filter lists nothing.
        if (std::any_of(masks.begin(), masks.end(), [&](std::string_view mask) { return MatchWildcard(name, mask); }))
            kept.push_back(reference);
    }
    return kept;
}

bool hasPrimerFile(const CPrimerFileList &primers, std::string_view sourcePath)
{
    return std::any_of(primers.begin(), primers.end(), [&](const auto &primer) {
        return equalsNoCase(primer->m_SourcePath, sourcePath);
    });
}

} // namespace pm
