/*
 * Reads, lists and writes gallery entries, each a folder holding a ".dat" file and the language
 * files beside it. Listing parses every file found, drops the ones without a name or outside the
 * mask, and sorts the rest. Saving works on a copy of the screen: it checks the name and the
 * target folder, writes the ".dat" file, then the language files, and only after that changes the
 * caller's screen. A failure up to the ".dat" file returns early and leaves that screen as it was.
 */
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/PathContainment.h"
#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <algorithm>

namespace pm {

namespace {

// The number of "Progress Bars" in kNewScreenTypes; the two must agree.
constexpr int kProgressBarsType = 130;
constexpr std::string_view kBadCharacters = "\\/:*?\"<>|";

// Fills what it finds: a missing Name or Description leaves the field as it was and still counts
// as a successful read. ScanGallery relies on this and drops entries with an empty name itself.
bool readEntry(CXmlDocument &doc, GalleryEntry &entry)
{
    doc.RewindDocument();
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition())
                                      != "PMR7ScreenData")
        return false;
    const auto child = [&doc](std::string_view name, std::string &value) {
        // Rewinding before each search lets the child elements stand in any order in the file.
        doc.RewindChildren();
        if (!doc.FindNextChildElement(name))
            return false;
        value = doc.GetChildText();
        return true;
    };
    child("Name", entry.name);
    child("Description", entry.description);
    std::string visibility;
    // SaveGalleryEntry writes this element with the same spelling. A change on one side alone
    // would make saved entries read as having no visibility, and VisibleIn would then hide them
    // from every list.
    entry.hasVisibility = child("GalleryVisiblity", visibility);
    entry.visibility = entry.hasVisibility ? crtStrtol(visibility, 10) : 0;
    return true;
}

// Stops at one character, so a root folder "/" stays "/" and does not become the empty string that
// SaveGalleryEntry refuses.
std::string withoutTrailingSeparators(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

int progressPageMask(bool uninstall)
{
    return uninstall ? kGalleryWhileUninstalling : kGalleryWhileInstalling;
}

bool ReadGalleryEntryText(std::string_view text, GalleryEntry &entry)
{
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return false;
    return readEntry(doc, entry);
}

bool ReadGalleryEntry(std::string_view path, GalleryEntry &entry)
{
    CXmlDocument doc;
    if (!doc.LoadFile(pm::HostPath::fromNative(path)))
        return false;
    // The path is set before parsing, so it is filled in even when the root element turns out
    // wrong; only a file that does not load leaves the entry untouched.
    entry.path = std::string(path);
    return readEntry(doc, entry);
}

std::vector<GalleryEntry> ScanGallery(const std::vector<std::string> &folders, int mask)
{
    std::vector<GalleryEntry> entries;
    // Scanned as every folder the program reads: a screen behind another
    // user's link in a shared gallery is passed over, and told.
    CFileInfoArray::Notes notes;
    for (const std::string &folder : folders) {
        if (folder.empty())
            continue;
        CFileInfoArray found;
        found.SetNoPump(true);
        found.AddDir(HostPath::fromNative(folder), "*.dat", true, CFileInfoArray::SortNone, false);
        notes.add(found);
        std::vector<std::string> files;
        for (const CFileInfo &file : found)
            files.push_back(file.GetFilePath());
        // Sorting the paths gives a fixed order whatever order the folder search returns. The
        // stable sort by name below then keeps entries of equal names in folder order, and in path
        // order within a folder.
        std::sort(files.begin(), files.end());
        for (const std::string &file : files) {
            GalleryEntry entry;
            if (ReadGalleryEntry(file, entry) && !entry.name.empty() && entry.VisibleIn(mask))
                entries.push_back(std::move(entry));
        }
    }
    notes.tell();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GalleryEntry &a, const GalleryEntry &b) {
                         return compareNoCase(a.name, b.name) < 0;
                     });
    return entries;
}

Status CheckGalleryEntryName(std::string_view name)
{
    if (name.empty())
        return Status::failure(kEnterScreenName);
    if (name.find_first_of(kBadCharacters) != std::string_view::npos)
        return Status::failure(kBadNameCharacters);
    // The empty name was refused above, which back() depends on. The last test catches names made
    // up of blanks and tabs, such as a single tab, which the test for a trailing blank lets
    // through.
    if (name == "." || name == ".." || name.back() == '.' || name.back() == ' '
        || name.find_first_not_of(" \t") == std::string_view::npos)
        return Status::failure(kReservedName);
    return Status::success();
}

GalleryEntryResult SaveGalleryEntry(CPMRScreenBase &screen, const GalleryEntryRequest &request)
{
    GalleryEntryResult result;
    result.status = CheckGalleryEntryName(request.name);
    if (!result.status.ok())
        return result;
    const std::string gallery = withoutTrailingSeparators(request.galleryFolder);
    const std::string folder = gallery + "/" + request.name;
    const std::string file = folder + "/" + request.name + ".dat";
    // The containment test runs before anything is created, so a refused folder leaves nothing on
    // disk.
    if (gallery.empty() || !isPathInside(folder, gallery)) {
        result.status = Status::failure("Failed to create folder: " + folder);
        return result;
    }
    const int visibility = request.visibility == 0 ? kGalleryNoListTicked : request.visibility;
    // True when no bit besides 16 and 32 is set: 16 or 48 passes, 17 does not because bit 1
    // remains. A request of 0 has already become 15 here, so it cannot pass as "while only".
    const bool whileOnly =
        (visibility & ~(kGalleryWhileInstalling | kGalleryWhileUninstalling)) == 0;

    // The entry is written from a copy: the project's screen changes only
    // once its entry is there.
    std::unique_ptr<CPMRScreenBase> copy = copyScreen(screen);
    if (!copy) {
        result.status = Status::failure("Failed to create file: " + file);
        return result;
    }
    const bool toWhileMode = screen.m_Type == kProgressBarsType && whileOnly;
    if (toWhileMode) {
        // The cast guards against a screen that carries the type number but is of another class;
        // such a screen is saved without the mode.
        if (auto *progress = dynamic_cast<CPMRProgressScreenBase *>(copy.get()))
            progress->SetWhileInstallingMode(1);
    }
    copy->m_TemplateName = request.name;
    if (request.renameScreen)
        copy->m_Name = request.name;

    if (!CreateFolderPath(pm::HostPath::fromNative(folder))) {
        result.status = Status::failure("Failed to create folder: " + folder);
        return result;
    }
    CXmlDocument doc;
    doc.AddElementEx("PMR7ScreenData");
    doc.AddElementEx("Name", request.name, CXmlDocument::AddAsChild);
    doc.AddElementEx("Description", request.description, CXmlDocument::AddAsChild);
    doc.AddElementEx("GalleryVisiblity", std::to_string(visibility), CXmlDocument::AddAsChild);
    copy->SaveXml(doc, false);
    if (!doc.SaveFile(pm::HostPath::fromNative(file))) {
        result.status = Status::failure("Failed to create file: " + file);
        return result;
    }
    // The ".dat" file is in place by now, so a failing language file does not undo the save: its
    // path is collected, the loop goes on and the status stays a success. Callers have to look at
    // failedLanguageFiles as well.
    for (const auto &table : copy->GetLanguages()) {
        const std::string path = folder + "/" + table->m_map.m_name + ".xml";
        CXmlDocument language;
        // The language name becomes a file name, so it has to meet the same rules as an entry name
        // and its path must stay in the entry's folder.
        const bool inside = CheckGalleryEntryName(table->m_map.m_name).ok()
                            && isPathInside(path, folder);
        if (!inside || !table->WriteXml(language, true)
            || !language.SaveFile(pm::HostPath::fromNative(path)))
            result.failedLanguageFiles.push_back(path);
    }

    // Repeats on the caller's screen what was done to the copy above. The two blocks must stay
    // alike, or the project's screen would differ from its gallery entry.
    if (toWhileMode) {
        if (auto *progress = dynamic_cast<CPMRProgressScreenBase *>(&screen))
            progress->SetWhileInstallingMode(1);
    }
    screen.m_TemplateName = request.name;
    if (request.renameScreen)
        screen.m_Name = request.name;
    screen.AddItemMessages();
    return result;
}

} // namespace pm
