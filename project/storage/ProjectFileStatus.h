#pragma once

#include "platform/Status.h"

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
};

// Tells the author of a failed open or save as the designer does, through
// pm::userInteraction(): a missing file as a "Notice", an unreadable one as
// "Error Loading Document", a failed save as "Error Saving Document", each
// with the status's text. Success and ProjectFileNotDone tell nothing.
void tellProjectFileFailure(const Status &status);

} // namespace pm
