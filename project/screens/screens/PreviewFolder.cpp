/*
 * Finds, makes and clears the folder that preview images are converted into. Both functions first
 * turn the preference into a normalised absolute path and stop there when it gives none, so a
 * relative path never reaches the disk.
 */
#include "project/screens/screens/PreviewFolder.h"

#include "foundation/files/PathFunctions.h"
#include "platform/Paths.h"

#include <cerrno>

namespace pm {

namespace {

constexpr std::string_view kPreviewFolderName = "pmrscrn_preview_data";

// The preference as a folder of this machine; empty when it names no
// absolute folder.
HostPath temporaryFilesFolder(std::string_view tempFilesFolder)
{
    const HostPath temp = HostPath::fromNative(tempFilesFolder);
    return temp.isAbsolute() ? temp.normalised() : HostPath();
}

} // namespace

Status takePreviewFolder(std::string_view tempFilesFolder, PrivateFolder &folder,
                         std::string *notice)
{
    // Closed before the first check, so that a failure below leaves the caller with no folder
    // instead of the earlier one.
    folder.close();
    const HostPath temp = temporaryFilesFolder(tempFilesFolder);
    if (temp.empty()) {
        return Status::failure("\"" + std::string(tempFilesFolder)
                                   + "\" is not a full folder path.",
                               EINVAL);
    }
    if (Status made = createFolderLevels(temp, 0700); !made.ok())
        return made;
    return PrivateFolder::take(temp, kPreviewFolderName, folder, notice);
}

void removePreviewFolders(std::string_view tempFilesFolder)
{
    const HostPath temp = temporaryFilesFolder(tempFilesFolder);
    if (temp.empty())
        return;
    for (PrivateFolder &folder : PrivateFolder::ownFolders(temp, kPreviewFolderName))
        (void)folder.remove();
    // A second pass for the folder used in place of the preference's; an empty notice means there
    // is no other folder to sweep.
    HostPath used;
    std::string notice;
    if (unsharedTemporaryFolder(temp, used, notice).ok() && !notice.empty())
        for (PrivateFolder &folder : PrivateFolder::ownFolders(used, kPreviewFolderName))
            (void)folder.remove();
}

} // namespace pm
