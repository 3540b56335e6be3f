/*
 * Follows the imports of a PE file depth first and keeps one node per module that could be read.
 * Scan sets the search folder and starts ScanModule, which calls itself for each import that
 * FindLibrary can turn into a path; FindModule keeps a module from being visited twice. The walker
 * owns the nodes, so pointers from GetNext and FindModule end with Clear or the next Scan.
 * LocateLibrary uses the search alone and leaves the node list as it is, but replaces the search
 * folder.
 */
#include "foundation/executables/CPEDependencyWalker.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "foundation/system/WinePrefix.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/PathReads.h"
#include "platform/pe/CPEImage.h"

#include <algorithm>

namespace {

// An imported name is a file name; one that would lead into another folder
// finds nothing, whatever the file says.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

} // namespace

int CPEDependencyWalker::Scan(const pm::HostPath &hostPath)
{
    Clear();
    // Holds until the walk returns its own result.
    m_result = GeneralFailure;
    m_listings.clear();
    // Every module is reported with its full path, whatever the caller gave.
    std::string path = hostPath.native();
    std::string cwd;
    // When the current folder cannot be had, the relative path is used as it stands.
    if (!path.empty() && path.front() != '/' && pm::currentFolder(cwd))
        path = pm::combineHostPath(cwd, path);
    const std::size_t separator = path.find_last_of('/');
    // "/x/y.exe" gives "/x", "/y.exe" gives "/" and not an empty folder, and a bare name gives
    // ".".
    if (separator == std::string::npos)
        m_scanFolder.assign(1, '.');
    else
        m_scanFolder = path.substr(0, separator == 0 ? 1 : separator);
    m_result = ScanModule(path);
    m_listings.clear();
    return m_result;
}

std::string CPEDependencyWalker::LocateLibrary(const pm::HostPath &modulePath,
                                               const std::string &name, bool sixtyFourBitImage)
{
    const pm::HostPath folder = modulePath.folder();
    m_scanFolder = folder.empty() ? std::string(".") : folder.native();
    // Listings are dropped before and after the search, so files added or removed between calls
    // are noticed.
    m_listings.clear();
    std::string found = FindLibrary(name, sixtyFourBitImage);
    m_listings.clear();
    return found;
}

int CPEDependencyWalker::ScanModule(const std::string &hostPath)
{
    CPEImage image(hostPath);
    if (!image.IsPE()) {
        const int status = image.GetStatus();
        return status == CExecutableType::MappingFailed ? FileNotFound : NotPEFile;
    }
    auto owned = std::make_unique<CPEModuleNode>(hostPath);
    CPEModuleNode *node = owned.get();
    // The node is listed before its imports are followed, which ends cycles: if A imports B and B
    // imports A, the second A is already found. Moving the owning pointer does not move the node,
    // so `node` stays usable below.
    owned->SetNext(std::move(m_first));
    m_first = std::move(owned);
    ++m_moduleCount;

    // The names and the image width are copied out here because the image is closed before they
    // are used.
    const std::vector<std::string> imports = image.GetPE().importedModuleNames();
    const bool sixtyFourBit = image.GetPE().is64Bit();
    // Closed before the walk goes deeper, so a long chain of libraries never
    // holds more than one file open.
    image.Close();

    for (const std::string &stored : imports) {
        const std::string name = pm::windows1252ToUtf8(stored);
        // Compared by file name alone, so a module already listed is not searched for again,
        // whichever folder it came from.
        if (FindModule(name, false))
            continue;
        const std::string found = FindLibrary(name, sixtyFourBit);
        // The result is dropped, so a library that cannot be read does not stop the walk; only the
        // scanned file's own result reaches Scan. A name that was not found is recorded under
        // every module that imports it, since FindModule does not look at children.
        if (!found.empty())
            (void)ScanModule(found);
        else
            node->AddChild(name);
    }
    return NoError;
}

std::string CPEDependencyWalker::FindLibrary(const std::string &name, bool sixtyFourBitImage)
{
    if (!isPlainFileName(name))
        return {};
    const std::shared_ptr<const pm::WinePrefix> prefix = pm::currentWinePrefix();
    // The order is the search order. Without a Wine prefix the last two are empty and are skipped.
    const std::string folders[] = {
        m_scanFolder,
        prefix ? prefix->systemFolderFor(sixtyFourBitImage) : std::string(),
        prefix ? prefix->windowsFolder() : std::string(),
    };
    for (const std::string &folder : folders) {
        if (folder.empty())
            continue;
        const std::vector<std::string> &files = FilesIn(folder);
        const std::string prefixed = folder.back() == '/' ? folder : folder + "/";
        // The exact name first; else the first that differs only in case.
        if (std::binary_search(files.begin(), files.end(), name))
            return prefixed + name;
        // Gives the name as spelled on disk, since the host's file system may tell case apart: an
        // import "ABC.dll" can yield ".../abc.dll". The binary search before it relies on the byte
        // order of the listing.
        for (const std::string &file : files) {
            if (pm::equalsNoCase(file, name))
                return prefixed + file;
        }
    }
    return {};
}

const std::vector<std::string> &CPEDependencyWalker::FilesIn(const std::string &folder)
{
    // One call both looks up and inserts, so a folder is read once even when reading fails and
    // leaves it empty. References into a std::map survive later insertions, so a returned listing
    // stays valid until m_listings is cleared.
    auto [entry, added] = m_listings.try_emplace(folder);
    if (!added)
        return entry->second;
    // In byte order; a folder that cannot be read holds nothing to find.
    if (!pm::listRegularFiles(pm::HostPath::fromNative(folder), entry->second).ok())
        entry->second.clear();
    return entry->second;
}

CPEModuleNode *CPEDependencyWalker::GetNext(CPEModuleNode *node) const
{
    return node ? node->GetNextNode() : m_first.get();
}

CPEModuleNode *CPEDependencyWalker::FindModule(std::string_view text, bool byPath) const
{
    for (CPEModuleNode *node = m_first.get(); node; node = node->GetNextNode()) {
        if (pm::equalsNoCase(byPath ? node->GetFullPath() : node->GetFileName(), text))
            return node;
    }
    return nullptr;
}

void CPEDependencyWalker::Clear()
{
    // m_result is left alone, so GetResult still tells how the last scan ended.
    m_first.reset();
    m_moduleCount = 0;
}

const char *CPEDependencyWalker::GetErrorText(int result)
{
    switch (result) {
    case NoError:
        return "No error";
    case FileNotFound:
        return "File not found";
    case NotPEFile:
        return "Not a PE file";
    case GeneralFailure:
        return "General failure";
    default:
        return "<Error ?\?\?>";
    }
}
