#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;
class CPMRLanguageFile;

namespace pm {

// The lists a gallery screen is offered in (its "GalleryVisiblity" bits).
enum GalleryVisibility : int {
    kGalleryBeforeInstalling = 1,
    kGalleryAfterInstalling = 2,
    kGalleryBeforeUninstalling = 4,
    kGalleryAfterUninstalling = 8,
    kGalleryWhileInstalling = 16,
    kGalleryWhileUninstalling = 32,
    // What a screen saved with no list ticked is offered in: the four lists.
    kGalleryNoListTicked = 15,
};

// The mask the progress-screen pages and their gallery use: each page offers
// only the progress screens of its own phase.
int progressPageMask(bool uninstall);

// One ".dat" file of the gallery as its list shows it.
struct GalleryEntry
{
    std::string name;
    std::string description;
    std::string path;
    int visibility = 0;
    bool hasVisibility = false;
    // Offered in a list of this mask: a file without visibility never is.
    bool VisibleIn(int mask) const { return hasVisibility && (visibility & mask) != 0; }
};

// Reads one gallery file's name, description and visibility; false when it
// cannot be read or its root is not "PMR7ScreenData".
bool ReadGalleryEntry(std::string_view path, GalleryEntry &entry);
// The same, from the file's text.
bool ReadGalleryEntryText(std::string_view text, GalleryEntry &entry);

// Every named entry of the folders (each searched with its sub-folders for
// "*.dat") that is visible in the mask, sorted by name ignoring case; two
// entries of one name are both kept. A missing folder gives none.
std::vector<GalleryEntry> ScanGallery(const std::vector<std::string> &folders, int mask);

// Why a name cannot be a gallery entry, in the gallery dialog's words; success
// when it can: not empty, none of \ / : * ? " < > |, not "." or "..", not
// ending in a dot or a blank.
Status CheckGalleryEntryName(std::string_view name);

// What Add to gallery writes.
struct GalleryEntryRequest
{
    std::string galleryFolder; // the common screens folder
    std::string name;
    std::string description;
    int visibility = 0; // 0 is written as 15
    // The progress-screen page's save: the screen's Name follows the entry name.
    bool renameScreen = false;
};

// How a save went: the status of the entry itself (the folder and its ".dat"
// file), and the language files that could not be written.
struct GalleryEntryResult
{
    Status status;
    std::vector<std::string> failedLanguageFiles;
};

// Writes the entry's folder "<gallery>/<name>", its "<name>.dat" (root
// "PMR7ScreenData": Name, Description, GalleryVisiblity, the screen without
// its languages) and one "<language>.xml" per language table, every file
// through a safe save. The name is checked first and the folder must lie inside
// the gallery. A Progress Bars screen saved for the while lists only is saved
// in while-installing mode. The project's screen takes its template name (and
// on the progress page its Name and mode) only once the ".dat" file is written.
GalleryEntryResult SaveGalleryEntry(CPMRScreenBase &screen, const GalleryEntryRequest &request);

// The gallery's messages.
inline constexpr char kEnterScreenName[] = "Enter a screen name.";
inline constexpr char kBadNameCharacters[] =
    "Screen name cannot contain characters: \\/:*?\"<>|";
inline constexpr char kReservedName[] =
    "A screen name cannot be \".\" or \"..\", nor end in a dot or a blank.";
inline constexpr char kEntryExists[] =
    "A screen by that name already exists in the Gallery.  Do you want to overwrite the "
    "existing screen?";

} // namespace pm
