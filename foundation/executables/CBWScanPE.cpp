/*
 * Lists the files a program depends on by running a CPEDependencyWalker and dropping the modules
 * whose names are on the negative list. ScanFile reloads that list from its INI file, empties the
 * caller's output list and then collects. Problems are shown to the user as messages; when the
 * negative list cannot be loaded, the scan goes on and excludes nothing. The output list belongs
 * to the caller and must stay alive during the scan.
 */
#include "foundation/executables/CBWScanPE.h"

#include "foundation/text/CaseFold.h"
#include "foundation/executables/CPEDependencyWalker.h"
#include "foundation/files/IniDocument.h"
#include "foundation/files/PathFunctions.h"
#include "platform/HostFile.h"
#include "platform/SoftAssert.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>


int CBWScanPE::ScanFile(const pm::HostPath &path)
{
    PM_CHECK(m_outputList, return 0);
    LoadNegativeList();
    // Emptied before the walk, so a failed walk leaves an empty list and not the files of an
    // earlier scan. The walk shows its own error, and the return value is 1 either way.
    m_outputList->clear();
    (void)CollectDependencies(path);
    return 1;
}

void CBWScanPE::LoadNegativeList()
{
    // Cleared before anything can fail, so entries of an earlier file do not linger.
    m_negativeList.clear();
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(m_negativeListFile, info); !looked.ok()) {
        pm::userInteraction().showMessage("Failed to load negative list." +
                                              pm::refusedLinkNote(looked),
                                          "Error", pm::MessageIcon::Warning);
        return;
    }
    std::vector<std::string> pairs;
    if (!ReadIniSection(&pairs, m_negativeListFile, "PMR60NegativeList")) {
        pm::userInteraction().showMessage("Failed to read negative list file.", "Error",
                                          pm::MessageIcon::Warning);
        return;
    }
    // Keys sit at even positions and their values right after them. A line "a.dll=EXCLUDE" adds
    // "a.dll"; a key with any other value is passed over.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pm::equalsNoCase(pairs[i + 1], "EXCLUDE"))
            m_negativeList.push_back(pairs[i]);
    }
}

int CBWScanPE::ReadIniSection(std::vector<std::string> *list, const pm::HostPath &iniPath,
                              std::string_view section)
{
    if (iniPath.empty() || section.empty() || !list)
        return 0;
    pm::IniDocument document;
    if (!document.load(iniPath).ok() || !document.existed())
        return 0;
    // Reached only once the file is loaded, so the caller's list is unchanged when 0 is returned.
    list->clear();
    for (const std::string &line : document.sectionLines(section)) {
        const std::size_t equals = line.find('=');
        std::string value;
        if (equals != std::string::npos) {
            // For "a=b=c" the key is "a" and the value "bc". A line without "=" becomes a key with
            // an empty value.
            for (char c : std::string_view(line).substr(equals + 1)) {
                if (c != '=')
                    value.push_back(c);
            }
        }
        list->push_back(line.substr(0, equals));
        list->push_back(std::move(value));
    }
    return 1;
}

bool CBWScanPE::IsExcluded(std::string_view path) const
{
    if (!m_useNegativeList)
        return false;
    // Either separator ends the folder part, and the whole file name must match an entry; there
    // are no wildcards.
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    for (const std::string &excluded : m_negativeList) {
        if (pm::equalsNoCase(name, excluded))
            return true;
    }
    return false;
}

int CBWScanPE::CollectDependencies(const pm::HostPath &path)
{
    CPEDependencyWalker walker;
    const int result = walker.Scan(path);
    if (result != CPEDependencyWalker::NoError) {
        // A file behind another user's link is one the walk did not find;
        // the message says whose link kept it out.
        const std::string note =
            result == CPEDependencyWalker::FileNotFound ? pm::refusedReadNote(path) : "";
        const std::string text = "Error: " + path.native() + " " +
                                 CPEDependencyWalker::GetErrorText(result) + note + "\n";
        pm::userInteraction().showMessage(text, "File Scan Error", pm::MessageIcon::Warning);
        walker.Clear();
        return 0;
    }
    // The walker puts new modules at the front of its list, so this runs from the newest to the
    // scanned file, which was added first.
    for (CPEModuleNode *node = walker.GetNext(nullptr); node; node = walker.GetNext(node)) {
        // This method can be called without ScanFile, so the list may be null here; if set, it is
        // appended to, not emptied. The paths are copied, because Clear frees the nodes.
        if (m_outputList && !IsExcluded(node->GetFullPath()))
            m_outputList->push_back(node->GetFullPath());
    }
    walker.Clear();
    return 1;
}
