/*
 * Holds the fixed lists behind the billboard dialog and converts between the billboard's fields
 * and the dialog's values. Images arrive by two routes that share one mask list: a folder scan
 * hands each mask to the directory search, while a single file has its extension turned into a
 * mask and compared. FromControl and ApplyToControl mirror each other, so a field added to one
 * needs its counterpart in the other.
 */
#include "desktop/screens/properties/core/controls/BillboardSettings.h"

#include "project/screens/drawing/ImageFileFilter.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"

#include <algorithm>
#include <limits>

namespace pm {

// Each entry serves both as a search mask and as comparison text for a lower-cased extension, so
// entries must stay in lower case and begin with "*.".
const std::array<std::string_view, 15> kSlideImageMasks{
    "*.bmp", "*.jpg", "*.pcx", "*.png", "*.tga", "*.tif", "*.tiff", "*.wmf",
    "*.apm", "*.emf", "*.psd", "*.pcd", "*.gif", "*.jpe", "*.jpeg",
};

const std::array<SlideColumn, 3> kSlideColumns{{{"Index", 50}, {"File", 200}, {"Size", 75}}};

const std::string_view kSlideImageFilter = kGraphicFilesFilter;

const std::array<ResizeModeEntry, 3> kResizeModes{
    {{"Proportional", 0}, {"Stretch", 1}, {"Crop", 2}}};

std::vector<std::string> ReadSlidePaths(CXmlDocument &doc)
{
    std::vector<std::string> paths;
    while (doc.FindNextChildElement(kSlidePathElement))
        paths.push_back(doc.GetChildText());
    return paths;
}

void WriteSlidePaths(CXmlDocument &doc, const std::vector<std::string> &paths)
{
    for (const std::string &path : paths)
        doc.AddChildElement(kSlidePathElement, path);
}

// The extension is taken from the part after the last slash, so the dot in "C:\a.b\photo" does not
// count and that path is refused. "D:\Pics\Photo.JPG" gives "*.jpg" and is taken.
bool IsDroppableSlideImage(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string mask = "*" + toLowerCase(name.substr(dot));
    return std::find(kSlideImageMasks.begin(), kSlideImageMasks.end(), mask)
           != kSlideImageMasks.end();
}

void CollectImageFiles(std::vector<std::string> &files, std::string_view folder, bool recursive,
                       bool clear)
{
    if (clear)
        files.clear();
    // Every mask meets the same folders, and each the links its names fit:
    // all are told once, together.
    CFileInfoArray::Notes notes;
    // The results are grouped by mask: with a.png and b.bmp in one folder, b.bmp comes first.
    for (std::string_view mask : kSlideImageMasks) {
        CFileInfoArray found;
        found.AddDir(pm::HostPath::fromStoredText(folder), mask, recursive, CFileInfoArray::SortNone, false);
        notes.add(found);
        for (const CFileInfo &info : found)
            files.push_back(info.GetFilePath());
    }
    notes.tell();
}

BillboardValues BillboardValues::FromControl(const CPMRCtrlSlideShow &billboard)
{
    BillboardValues values;
    values.imageFiles = billboard.m_ImageFiles;
    values.background = billboard.m_TransparentBackground != 0 ? 1 : 0;
    values.backColor = billboard.m_BackColor;
    // The radio index runs opposite to the flag: a shown border is choice 0, a hidden one choice
    // 1. ApplyToControl turns it back.
    values.border = billboard.m_ShowBorder != 0 ? 0 : 1;
    values.borderColor = billboard.m_BorderColor;
    constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // The cap comes before the cast because the timer is unsigned and the interval signed:
    // 4000000000 becomes 2147483647 instead of a negative number.
    values.interval = static_cast<std::int32_t>(std::min(billboard.m_Timer, kLargest));
    values.autoStart = billboard.m_AutoStart != 0;
    values.loop = billboard.m_Loop != 0;
    values.shuffle = billboard.m_Shuffle != 0;
    values.showTransitions = billboard.m_ShowTransitions != 0;
    values.noEnlarge = billboard.m_NoEnlarge != 0;
    values.resizeMode = billboard.m_ResizeMode;
    return values;
}

void BillboardValues::ApplyToControl(CPMRCtrlSlideShow &billboard) const
{
    billboard.m_ImageFiles = imageFiles;
    billboard.m_AutoStart = autoStart ? 1 : 0;
    billboard.m_Loop = loop ? 1 : 0;
    billboard.m_Shuffle = shuffle ? 1 : 0;
    billboard.m_ShowTransitions = showTransitions ? 1 : 0;
    billboard.m_NoEnlarge = noEnlarge ? 1 : 0;
    // A negative interval is stored as 0; cast directly, -1 would become 4294967295.
    billboard.m_Timer = static_cast<std::uint32_t>(std::max(interval, 0));
    billboard.m_TransparentBackground = background == 1 ? 1 : 0;
    billboard.m_ShowBorder = border == 0 ? 1 : 0;
    billboard.m_BackColor = backColor;
    billboard.m_BorderColor = borderColor;
    billboard.m_ResizeMode = resizeMode;
}

} // namespace pm
