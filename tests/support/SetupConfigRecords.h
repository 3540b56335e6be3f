#pragma once

// The records of a setup configuration file (bwsetup.dat) read back as the
// runtime reads them, in the order the file holds them.

#include "foundation/fonts/CBWTTFManager.h"
#include "project/content/CProjectData.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/resources/CImageInfoList.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"

#include <string>

namespace pm::test {

struct SetupConfigRecords
{
    CGlobalIncludeLuaFileList includes;
    CSetupFileDataList archive;
    CSetupFileDataList external;
    CPMRScreenList before;
    CDuringInstallingScreenData during;
    CPMRScreenList after;
    CSessionVariableManager variables;
    CPMRPackageList packages;
    CUninstallData uninstall;
    CProjectData project;
    CImageInfoList images;
    CBWTTFManager fonts;
    CPMRLanguageFileList languages;
    // What follows the language tables: the file's closing items.
    std::string rest;
};

// Reads `bytes`, a whole bwsetup.dat, in Windows-1252 into `records`; false
// with the reason in `error` when it does not parse.
bool readSetupConfig(const std::string &bytes, SetupConfigRecords &records, std::string &error);

} // namespace pm::test
