#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

// Why an open or a save of the project file did not succeed: the codes of the
// pm::Status the document's file operations give. The document tells nobody;
// whoever asked decides how the author hears of it (tellProjectFileFailure in
// the designer, the "Error (-4)" line of an unattended run).
enum ProjectFileFailure : int {
    // Nothing was read or written and there is nothing to tell: the author
    // chose not to open a read-only file or cancelled the save dialog, or an
    // autosave had no folder to write to.
    ProjectFileNotDone = 1,
    // No file at the path: a new project without a path is in its place.
    ProjectFileMissing = 2,
    // The file is no project this version reads (the document is left
    // cleared): the text says why and, for a damaged file, the offset where.
    ProjectFileUnreadable = 3,
    // The project file could not be written; the previous file is as it was.
    ProjectFileNotSaved = 4,
    // The project file changed on disk since this designer opened or last
    // saved it (another designer or program saved it): nothing was written,
    // and the project keeps its changes unsaved.
    ProjectFileChanged = 5,
};

// Tells the author of a failed open or save as the designer does, through
// pm::userInteraction(): a missing file as a "Notice", an unreadable one as
// "Error Loading Document", a failed save and a project file changed on disk
// as "Error Saving Document", each with the status's text. Success and
// ProjectFileNotDone tell nothing.
void tellProjectFileFailure(const Status &status);

// The text of a save refused because the project file at `path` changed on
// disk since it was opened or last saved here.
std::string projectFileChangedText(std::string_view path);

// Asks, through pm::userInteraction(), whether to save over the project file
// at `path` that changed on disk since it was opened or last saved here: true
// to replace it, false (the default answer) to keep this designer's changes
// unsaved.
bool confirmSaveOverChangedProject(std::string_view path);

} // namespace pm
