/*
 * Loads the module descriptions found below a folder into a list it owns, and looks them up by
 * name. LoadModules scans for XML files and keeps those that ReadFile accepts; FindModule then
 * searches that list in scan order.
 */
#include "project/resources/CPMR7RuntimeModuleManager.h"

#include "foundation/files/CFileInfoArray.h"
#include "platform/Paths.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

#include <sys/stat.h>
#include "platform/UserInteraction.h"


bool CPMR7RuntimeModuleManager::LoadModules(std::string_view folder)
{
    // Cleared before the folder is checked, so a failed load leaves no modules and earlier
    // FindModule pointers are dead.
    DeleteAll();
    // The data folder's runtimes folder, as it stands.
    const pm::HostPath path = pm::HostPath::fromNative(folder).normalised();
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(path, info);
        !looked.ok() || !S_ISDIR(info.st_mode)) {
        pm::userInteraction().showMessage("Invalid Runtime Modules folder: " + path.native() +
                                              pm::refusedLinkNote(looked),
                                          "Error", pm::MessageIcon::Error);
        return false;
    }
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(path, "*.xml", true, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    for (const CFileInfo &file : files) {
        auto module = std::make_unique<CPMR7RTMData>();
        if (module->ReadFile(file.GetFilePath()))
            m_modules.push_back(std::move(module));
    }
    // True means the folder was there to scan, even if no module was read.
    return true;
}

CPMR7RTMData *CPMR7RuntimeModuleManager::FindModule(std::string_view name) const
{
    for (const auto &module : m_modules) {
        // Loading keeps duplicates: of "Net" and "NET", the one scanned first is returned.
        if (pm::equalsNoCase(module->m_name, name))
            return module.get();
    }
    return nullptr;
}
