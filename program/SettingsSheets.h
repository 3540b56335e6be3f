#pragma once

#include "platform/MemoryFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBWEvent;
class CBuildConfig;
class CBuildConfigManager;
class CDesignDoc;

namespace pm {

class Archive;

// The project-level settings sheets the main window opens (the file lists'
// Columns and Filters Manager sheets run on their own).
enum class SettingsSheet {
    ProjectSettings,
    UninstallSettings,
    Screens,
    UninstallScreens,
    Actions,
    UninstallActions,
    Resources,
    Globals,
    Packages,
    Languages,
    BuildSettings,
    ProjectFileProperties,
};
inline constexpr int kSettingsSheetCount = 12;

// One page of a sheet as the sheet shows it.
struct SheetPageInfo
{
    std::string_view role;    // what the page edits ("Session Variables")
    std::string_view title;   // the tab's text
    std::string_view helpKey; // empty: the page's own topic
    std::string_view icon;    // the tab's picture: a freedesktop icon name
};

// How a sheet shows itself.
struct SheetLayout
{
    SettingsSheet sheet;
    std::string_view caption;
    // Profile key of the size and position; empty: made from the caption.
    std::string_view placementKey;
    // The sheet belongs to the main window itself rather than to the frame
    // (both are the designer's main window here).
    bool mainWindowParent;
    // Resizable with its pages (the sheets of long lists and scripts).
    bool resizable;
    // The tab images: one picture per tab from this image set.
    int tabImages;
    std::uint32_t maskColour; // 0x00BBGGRR; 0xFFFFFFFF: none
    // Its tabs, in order: each page is declared with its command and link
    // (`settingsPages()`).
    std::span<const SheetPageInfo> pages;
};

const SheetLayout &sheetLayout(SettingsSheet sheet);
std::span<const SheetLayout> sheetLayouts();

// The lists of the project that a sheet's pages edit in place, kept as their
// binary forms (designer snapshots) in memory while the sheet is open, so that
// Cancel can put them back as they were.
class SheetSnapshot
{
public:
    struct Part
    {
        std::string name;
        std::function<void(Archive &)> serialize;
        // Empties the list (its objects deleted) before it is read back.
        std::function<void()> clear;
    };

    void add(Part part) { m_parts.push_back(std::move(part)); }
    bool empty() const { return m_parts.empty(); }
    std::size_t size() const { return m_parts.size(); }

    // Writes every part, in order. False when one could not be written: the
    // sheet must then not open, for Cancel could not restore the project.
    bool take();
    // Empties every part and reads it back, in order. False when the saved
    // form did not read back whole.
    bool restore();

private:
    std::vector<Part> m_parts;
    std::unique_ptr<MemoryFile> m_file;
};

// What a sheet does to the document besides its pages: the lists to keep for
// Cancel, the single values Cancel puts back, what OK refreshes and the parts
// of the project its OK names.
struct SheetSection
{
    SheetSnapshot snapshot;
    // Called once the pages are filled; keeps the values `restoreValues` puts back.
    std::function<void()> keepValues;
    std::function<void()> restoreValues;
    // After the pages wrote back on OK, before the checkpoint.
    std::function<void()> refresh;
    // Every part of the project the pages and the refreshes may change (a mask
    // of the parts' change bits, ProjectParts.h): OK is one edit of them, so
    // a window that shows one of them hears of it.
    unsigned parts = 0;
    // The name of that edit in the history.
    std::string what = "Settings";
};

// The parts of the project a sheet's pages and its OK may change.
unsigned sheetParts(SettingsSheet sheet);

// The section of a sheet over the document.
SheetSection makeSheetSection(SettingsSheet sheet, CDesignDoc &doc);

// How one run of a sheet ended.
enum class SheetOutcome {
    Accepted,
    Cancelled,
    // Nothing was shown: no document content to edit, or the project could
    // not be kept for Cancel.
    NotShown,
};

// The common run of every settings sheet: the snapshot, the pages filled and
// the sheet run (`runSheet`, true for OK), then on OK one edit of the
// section's parts: the pages written back (`writeBack`) and the section's
// refreshes, then one undo checkpoint, the modified flag and one notice naming
// the parts; on Cancel the snapshotted lists and kept values put back, with no
// checkpoint and the modified flag left as it was.
SheetOutcome runSettingsSheet(CDesignDoc &doc, SheetSection &section,
                              const std::function<bool()> &runSheet,
                              const std::function<void()> &writeBack);

// The configuration Build Settings starts on: the last one shown (by name,
// ignoring case), else the first; null when the project has none.
CBuildConfig *buildSettingsStartConfig(const CBuildConfigManager &configs,
                                       std::string_view lastShown);
inline constexpr std::string_view kNoBuildConfigurations =
    "There are no build configurations in the current project. Your project file may be "
    "corrupt.";
inline constexpr std::string_view kNoBuildConfigurationsCaption = "Build Configurations Error";

// The event an Actions, Uninstall Actions, Resources or Globals page edits,
// found by its page title ignoring case; null when the project has none.
CBWEvent *sheetEvent(CDesignDoc &doc, SettingsSheet sheet, std::string_view title);

} // namespace pm
