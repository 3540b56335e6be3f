#pragma once

#include "project/files/CSetupFileData.h"
#include "project/settings/CPrimerFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the insert-file-reference dialog needs of the project: its file lists,
// its primer files, and the file-list views that add files.
class FileReferenceProject
{
public:
    virtual ~FileReferenceProject() = default;
    virtual const CSetupFileDataList &Files(bool archive) const = 0;
    virtual CPrimerFileList &PrimerFiles() = 0;
    // The new entry, or none when the list has the file already or no view
    // of that kind can add it.
    virtual CSetupFileData *AddFileToList(bool archive, const std::string &path) = 0;
};

// Where a file of each source is found at install time.
enum class FileReferenceSource { Archive = 0, External = 1, Primer = 2 };

// "%TempLaunchFolder%\\setup.ini" for a primer file "/home/me/setup.ini" or
// "C:\\files\\setup.ini"; a bare file name stays as it is.
std::string primerFileReference(std::string_view sourcePath);
// The references of a source in list order, each text once: the destination
// folder and name of each file, or each primer file's reference.
std::vector<std::string> fileReferences(FileReferenceProject &project, FileReferenceSource source);
std::vector<std::string> fileReferences(const CSetupFileDataList &files);
std::vector<std::string> fileReferences(const CPrimerFileList &primers);
// The references whose file name (after the last backslash) matches one of
// the "|"-separated masks (case ignored); an empty filter lists nothing.
std::vector<std::string> filterFileReferences(const std::vector<std::string> &references,
                                              std::string_view filter);
// True when a primer file of the project already has this source path (case ignored).
bool hasPrimerFile(const CPrimerFileList &primers, std::string_view sourcePath);

} // namespace pm
