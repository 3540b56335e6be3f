#pragma once

#include "platform/Replaceable.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>

class CPMRScreenBase;
class CPreferences;
class QMenu;
class QWidget;

namespace pm {

// The file dialogs of the string export and import: each gives the chosen
// path, "" when the author cancelled. The designer uses the desktop's dialogs;
// tests put their own answers in place.
struct ScreenStringFileDialogs
{
    // Save: the title ("Export <language> Strings") and the proposed path.
    std::function<std::string(QWidget *parent, const QString &title, const std::string &proposed)>
        chooseSaveFile;
    // Open: the folder to start in.
    std::function<std::string(QWidget *parent, const std::string &folder)> open;
};
template <>
ScreenStringFileDialogs &defaultService<ScreenStringFileDialogs>();

// The Advanced operations of the two screen pages on one screen.
// Add to gallery: the save dialog, then the entry; true when the entry was
// written (the screen then carries the entry's name as its template, and on
// the progress-screen pages also as its Name).
bool SaveScreenToGallery(QWidget *parent, CPMRScreenBase &screen, bool progressPage);
// Export language: the screen's language table at `index` to a file the
// author chooses; the folder is remembered as "LastExportedLanguageFolder".
void ExportScreenLanguage(QWidget *parent, CPMRScreenBase &screen, std::size_t index,
                          const CPreferences &preferences);
// Import language: true when the screen's texts changed.
bool ImportScreenLanguage(QWidget *parent, CPMRScreenBase &screen,
                          const CPreferences &preferences);

// The "&Export Language" submenu: one item per language table of the screen
// (none without a screen), each running `exportOne` with its index.
void FillExportLanguageMenu(QMenu &menu, const CPMRScreenBase *screen,
                            const std::function<void(std::size_t)> &exportOne);

// The folder the export dialog starts in: the one remembered, else "Exported
// Screen Strings" beside the designer's projects folder.
std::string ExportFolder(const CPreferences &preferences);

} // namespace pm
