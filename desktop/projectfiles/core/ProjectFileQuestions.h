#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

class CDesignDoc;

namespace pm {

// What the project-file commands ask and tell the author around the
// document's open and save, through pm::userInteraction(). The document
// itself asks nothing.

// A read-only project file: "File is Read-Only", default Yes. True when the
// file is to be opened: it is not read-only, the run is unattended (nothing
// is asked) or the author said Yes.
bool confirmOpenReadOnly(std::string_view path, bool unattended);

// The path a Save As (replace) or Save a Copy writes to, chosen by the author
// in the last folder a project was opened from (the preferences' projects
// folder the first time); empty when the author cancelled. The folder chosen
// is remembered for the next time.
HostPath chooseProjectSavePath(CDesignDoc &doc, bool replace);

// Tells the author what the last open found besides its status.
void tellOpenNotices(const CDesignDoc &doc);

// Tells the author what the data folder could not give when the designer
// started, in the order it happened.
void tellStartupNotices(const CDesignDoc &doc);

// The whole copy of a previous version's project as the Open command runs it:
// the author chooses the new path (a Save dialog in the old file's folder), the
// very-large warning and every failure are shown, and on success the document
// (when given) is marked to check its scripts for old Lua syntax once the copy
// is open. False when nothing was copied; `newPath` then is empty.
bool SaveAsCurrentVersion(const HostPath &oldPath, HostPath &newPath, CDesignDoc *doc);

// Once a converted project shows: reports the scripts written in the old Lua
// syntax, when the document is marked for it, and clears the mark.
void CheckLuaConversion(CDesignDoc &doc);

} // namespace pm
