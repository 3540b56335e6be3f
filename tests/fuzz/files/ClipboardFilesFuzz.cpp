// Feeds arbitrary text to the paste of file entries: text that is refused
// leaves no entry; text that is read is written again as the Copy command
// writes it and must read back to the same entries.
#include "FuzzSupport.h"

#include "desktop/files/core/FileListClipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CSetupFileDataList entries;
    if (!ReadClipboardFiles(text, entries).ok()) {
        if (!entries.empty())
            std::abort();
        return 0;
    }
    std::vector<const CSetupFileData *> copied;
    for (const auto &entry : entries) {
        ConvertPastedEntry(*entry, true, "/home/u/cd");
        (void)PastedCopyName(entry->m_FileName, 1);
        copied.push_back(entry.get());
    }
    const std::string written = WriteClipboardFiles(copied, {});
    CSetupFileDataList again;
    bool same = ReadClipboardFiles(written, again).ok() && again.size() == entries.size();
    for (std::size_t i = 0; same && i < entries.size(); ++i)
        same = again[i]->m_FileName == entries[i]->m_FileName
            && again[i]->m_Source == entries[i]->m_Source
            && again[i]->m_RTSource == entries[i]->m_RTSource;
    if (!same) {
        std::fprintf(stderr, "copied entries do not paste back\n");
        std::abort();
    }
    return 0;
}
