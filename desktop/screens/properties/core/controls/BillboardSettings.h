#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPMRCtrlSlideShow;
class CXmlDocument;

// What the billboard's property dialog and its slide list decide without a
// window: the image masks, the slide list's columns and clipboard root, the
// file dialog's filter, the files a folder or a drop gives, and the dialog's
// values with the order in which OK writes them into the billboard.
namespace pm {

// The image files a folder scan or a drop takes, in this order.
extern const std::array<std::string_view, 15> kSlideImageMasks;

// The slide list's clipboard root and its row element.
inline constexpr std::string_view kSlideClipboardRoot = "KDX70_SLIDES";
inline constexpr std::string_view kSlidePathElement = "Path";

// The paths of the slide list's clipboard document standing on its root: one
// "Path" child per row, in order.
std::vector<std::string> ReadSlidePaths(CXmlDocument &doc);
void WriteSlidePaths(CXmlDocument &doc, const std::vector<std::string> &paths);

// The slide list's columns and the profile section of their widths.
struct SlideColumn
{
    std::string_view heading;
    int width;
};
extern const std::array<SlideColumn, 3> kSlideColumns;
inline constexpr std::string_view kSlideWidthSection = "SlideImageListCtrlColumns";

// The file dialog of Add and Change.
extern const std::string_view kSlideImageFilter;
inline constexpr std::string_view kSlideImageInitialName =
    "*.apm; *.bmp; *.emf; *.gif; *.jpg; *.pcd; *.pcx; *.png; *.psd; *.tga; *.tif; *.wmf";
inline constexpr std::string_view kSlideImageDialogTitle = "Select Image File";

// Add folder's remembered folder.
inline constexpr std::string_view kBillboardFolderSection = "DlgDefaults";
inline constexpr std::string_view kBillboardFolderKey = "BillBoardSettingsFolder";
// The recursion questions of Add folder and of a drop (caption "Recurse").
inline constexpr std::string_view kRecurseCaption = "Recurse";
inline constexpr std::string_view kAddFolderRecurseQuestion =
    "Would you like to recursively add images from subfolders?";
inline constexpr std::string_view kDropRecurseQuestion =
    "Would you like to recursively add images from all subfolders?";

// A dropped file is taken when "*" and its extension in lower case is one of
// the masks exactly.
bool IsDroppableSlideImage(std::string_view path);
// Appends the image files of a folder: for each mask in order the files it
// matches (recursively when asked), so a file two masks match comes twice.
void CollectImageFiles(std::vector<std::string> &files, std::string_view folder, bool recursive,
                       bool clear);

// What a drop on the slide list gives: the image files of every dropped
// folder (asked about recursion once, for the first folder, through
// `askRecursive`) and every dropped image file, in drop order.
template <class AskRecursive>
std::vector<std::string> CollectDroppedImages(const std::vector<std::string> &paths,
                                              bool (*isFolder)(std::string_view),
                                              AskRecursive askRecursive)
{
    std::vector<std::string> files;
    bool asked = false;
    bool recursive = false;
    for (const std::string &path : paths) {
        if (isFolder(path)) {
            if (!asked) {
                recursive = askRecursive();
                asked = true;
            }
            CollectImageFiles(files, path, recursive, false);
        } else if (IsDroppableSlideImage(path)) {
            files.push_back(path);
        }
    }
    return files;
}

// The resize modes of the billboard, with their values.
struct ResizeModeEntry
{
    std::string_view text;
    std::int32_t mode;
};
extern const std::array<ResizeModeEntry, 3> kResizeModes;
// The interval the dialog accepts, in milliseconds.
inline constexpr int kBillboardTimerMin = 0;
inline constexpr int kBillboardTimerMax = 100000;

// The billboard dialog's values: copied from the billboard when the dialog
// opens, written back only by Apply.
struct BillboardValues
{
    std::vector<std::string> imageFiles;
    int background = 0; // 0 solid, 1 transparent
    pm::Colour backColor = 0;
    int border = 1; // 0 solid, 1 none
    pm::Colour borderColor = 0;
    std::int32_t interval = 3000;
    bool autoStart = true;
    bool loop = true;
    bool shuffle = false;
    bool showTransitions = false;
    bool noEnlarge = false;
    std::int32_t resizeMode = 0;

    static BillboardValues FromControl(const CPMRCtrlSlideShow &billboard);
    // Image files, AutoStart, Loop, Shuffle, ShowTransitions, NoEnlarge,
    // Timer, TransparentBackground, ShowBorder, BackColor, BorderColor,
    // ResizeMode.
    void ApplyToControl(CPMRCtrlSlideShow &billboard) const;
    // The colour buttons are enabled on solid only; no-enlarging only for
    // Proportional.
    bool BackColorEnabled() const { return background == 0; }
    bool BorderColorEnabled() const { return border == 0; }
    bool NoEnlargeEnabled() const { return resizeMode == 0; }
};

} // namespace pm
