#pragma once

#include "platform/Status.h"
#include "project/files/CSetupFileData.h"

#include <string>
#include <string_view>
#include <vector>

// File entries on the clipboard: the XML text "PMR7_CB_FILES" with one
// "FileData" element per entry, each exactly as in the project file.
inline constexpr std::string_view kClipboardFilesRoot = "PMR7_CB_FILES";

// The clipboard text of the entries, in order; "" for none.
std::string WriteClipboardFiles(const std::vector<const CSetupFileData *> &entries,
                                const CSetupFileData::XmlOptions &options);

// Reads every entry of a clipboard text. Text from the clipboard comes from
// anywhere: one that does not parse, has another root or holds no readable
// entry gives an error in the program's words and no entries.
pm::Status ReadClipboardFiles(std::string_view text, CSetupFileDataList &entries);

// A pasted entry in its new list: into the "External" list an archive file
// takes its source folder, under "%SourceDrive%" where it lies in the
// External base folder, as its runtime folder and is not compressed; into
// the "Archive" list it is read from the archive.
void ConvertPastedEntry(CSetupFileData &entry, bool external, std::string_view externalBaseFolder);

// The name of the n-th pasted copy: "%s[%d]".
std::string PastedCopyName(std::string_view fileName, int n);
