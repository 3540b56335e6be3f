#pragma once

#include "platform/Status.h"
#include "project/scripts/CGlobalIncludeLuaFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Global script files on the clipboard: "PMR7_CB_INCLUDE_FILES" text with one
// "GlobalIncludeScriptFile" element per file, exactly as in the project file.
// (No Qt here: the fuzz target of the reader builds it on its own.)
std::string writeClipboardScriptFiles(const std::vector<const CGlobalIncludeLuaFile *> &files);
// Text from anywhere: refused in the program's words when it does not parse or
// has another root; files that do not read are skipped.
Status readClipboardScriptFiles(std::string_view text,
                                std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> &files);

} // namespace pm
