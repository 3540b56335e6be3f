/*
 * Builds the status texts by joining fixed words with numbers from the shared formatting helpers;
 * the project and selection texts both take their size part from statusSizeText, so the units
 * switch at the same limits in each.
 */
#include "desktop/files/core/FileListStatus.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/NumberTextHelpers.h"

namespace pm {

std::string statusSizeText(double bytes)
{
    if (bytes < 1024)
        return FormatDoubleWithSeparators(bytes) + " bytes";
    if (bytes < 1048576)
        return formatFixed(bytes / 1024, 0) + " KB";
    // The sizes are doubles, so the division keeps its fraction: 1572864 bytes give 1.5 and show
    // as "1.50 MB".
    return formatFixed(bytes / 1048576, 2) + " MB";
}

std::string projectStatusText(double files, double bytes, double folderRefs)
{
    return "Project: " + FormatDoubleWithSeparators(files) + " Files (" + statusSizeText(bytes)
        + "), " + FormatDoubleWithSeparators(folderRefs) + " Folders";
}

std::string selectionStatusText(double count, double bytes)
{
    return formatFixed(count, 0) + " Selected (" + statusSizeText(bytes) + ")";
}

std::string itemsStatusText(std::uint32_t rows, bool filterOn)
{
    return formatUInt(rows) + " Items" + (filterOn ? " (Filtered)" : "");
}

std::string addingToFileListText(std::string_view fullName)
{
    return "Adding to file list: " + std::string(fullName);
}

std::string refreshingFileText(bool external, int number, int count)
{
    return std::string(external ? "Refreshing CD-ROM file " : "Refreshing Archive file ")
        + formatInt(number) + " of " + formatInt(count) + "...";
}

} // namespace pm
