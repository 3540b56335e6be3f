// Feeds arbitrary bytes to the user's file-list filters ("_filters.xml"):
// the load, every filter tried on a file entry (criteria numbers, versions and
// patterns), and a save that must load again with the same filters.
#include "FuzzSupport.h"

#include "project/files/CPMRFilterManager.h"
#include "project/files/CSetupFileData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The entry is built on the first call and shared by the later inputs of the process. It is handed
// out as const, and the static pointer keeps it reachable, so it is not reported as a leak.
const CSetupFileData &entry()
{
    static const CSetupFileData *made = [] {
        auto *file = new CSetupFileData;
        file->m_FileName = "Program.exe";
        file->m_Ext = "exe";
        file->m_Source = "/home/u/build/Program.exe";
        file->m_Dest = "%AppFolder%\\bin";
        file->m_Desc = "The program";
        file->m_Size = 123456;
        file->m_UseTrueVer = 1;
        // The shift binds tighter than the bar, so this is 0x00050002. With the line below, the
        // four words read 5, 2, 1 and 3.
        file->m_FileVerMS = 5u << 16 | 2;
        file->m_FileVerLS = 1u << 16 | 3;
        return file;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("filters/_filters.xml", data, size);
    CPMRFilterManager filters;
    if (!filters.LoadFromFile(path))
        return 0;
    // The result of a match does not matter here; the call is made for crashes and sanitizer
    // reports alone.
    for (const auto &filter : filters.GetFilters())
        (void)filter->Matches(entry());

    const std::string saved = pm::fuzz::privateFolder() + "/filters/saved.xml";
    if (!filters.SaveToFile(saved))
        std::abort();
    CPMRFilterManager again;
    // The sizes are compared before the loop, so the index i is valid in both lists. The loop also
    // stops at the first difference, because same is part of its condition.
    bool same = again.LoadFromFile(saved) && again.GetFilters().size() == filters.GetFilters().size();
    for (std::size_t i = 0; same && i < filters.GetFilters().size(); ++i) {
        const CPMRFilesFilter &a = *filters.GetFilters()[i];
        const CPMRFilesFilter &b = *again.GetFilters()[i];
        same = a.m_Name == b.m_Name && a.m_Property == b.m_Property && a.m_Rule == b.m_Rule
            && a.m_Criteria == b.m_Criteria;
    }
    if (!same) {
        std::fprintf(stderr, "saved filters do not load back\n");
        std::abort();
    }
    return 0;
}
