#pragma once

#include "platform/PrivateFolder.h"
#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

// The folder the screens' preview images are converted into:
// "pmrscrn_preview_data" of the TempFilesFolder preference. That folder may
// be shared by every user of the machine, so the name is taken only when it is
// free or this user's own folder; else this user's own
// "pmrscrn_preview_data-XXXXXX" beside it. The preference's missing levels are
// made first (mode 0700). A preference that names no absolute folder gives no
// folder, so that nothing is ever cleared or made elsewhere. A folder that
// other users could rename things in is not used (PrivateFolder::take):
// `notice` then says why and which folder is.
Status takePreviewFolder(std::string_view tempFilesFolder, PrivateFolder &folder,
                         std::string *notice = nullptr);

// Removes every preview folder of this user in the TempFilesFolder, and in
// the folder used in its place, with what they hold; no link there is
// followed, and a folder of another user stays.
void removePreviewFolders(std::string_view tempFilesFolder);

} // namespace pm
