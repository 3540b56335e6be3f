#pragma once

#include "project/files/COSConditionManager.h"
#include "project/screens/languages/CPMRLanguageMap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CDesignDoc;

namespace pm {
class SettingsProfile;
class VBScanTarget;
} // namespace pm

// The answers of the project wizard's eight pages: what the pages show when
// they open and what Finish writes into the new project.
class CProjectWizardValues
{
public:
    // Page 1: product information.
    std::string m_strCompany;
    std::string m_strProductName;
    std::string m_strVersion;
    std::string m_strURL;
    // Page 2: 0 32-bit, 1 64-bit.
    std::int32_t m_nPlatform = 0;
    // Page 3.
    std::string m_strSourceDir;
    std::int32_t m_bIncludeSubFolders = 0;
    // Page 4: window style 0 wizard only, 1 background window with the
    // wizard; background 0 solid colour, 1 gradient, 2 image. Colours are
    // 0x00BBGGRR.
    std::int32_t m_nAppStyle = -1;
    std::int32_t m_nBGStyle = -1;
    std::uint32_t m_SolidColor = 0x808000;
    std::uint32_t m_GradTopColor = 0xB67159;
    std::uint32_t m_GradBottomColor = 0xE3C2B4;
    std::string m_strBGImagePath;
    // Page 5.
    std::string m_strTheme;
    // Page 6: copies of the chosen languages, one of them the default.
    CPMRLanguageMapList m_Languages;
    // Page 7: the checked dependency modules, in list order, and the scan.
    std::vector<std::string> m_Modules;
    std::int32_t m_bScanVB = 0;
    std::string m_strVBFile;
    std::int32_t m_nVBVersion = -1;
    // Page 8.
    std::int32_t m_bUninstall = 0;
    std::int32_t m_bLogs = 0;
    std::int32_t m_bAdmin = 0;
    OSCondition m_OSCond;
};

namespace pm {

// The profile section of the remembered answers and the default web address.
inline constexpr const char *kProjectWizardSection = "Preferences";
inline constexpr const char *kProjectWizardDefaultURL = "http://www.yourcompany.com";

// The messages of the pages' checks and of Finish.
inline constexpr const char *kWizardNoSourceFolder =
    "You have not specified a valid source folder. Do you want to skip this step and add your "
    "files later?";
inline constexpr const char *kWizardNoLanguage = "You must check at least one language.";
inline constexpr const char *kWizardNoLanguageFile =
    "You must select at least one language that has a language file installed.\r\nThese "
    "languages are denoted with an asterix (*)";
inline constexpr const char *kWizardNoDefaultLanguage = "Select a default language.";
inline constexpr const char *kWizardDefaultWithoutFile =
    "Your default language does not have a language file installed.\r\nChoose one of your "
    "selected languages that has an asterix (*)\r\nbeside it as your default language instead.";
inline constexpr const char *kWizardNoVBFile = "Specify a Visual Basic project file.";
inline constexpr const char *kWizardVBFileMissing =
    "The specified Visual Basic project file does not exist.";
inline constexpr const char *kWizardModuleNotAdded =
    "Failed to add dependency module to project: ";
inline constexpr const char *kWizardVBScanFailed = "Failed to scan Visual Basic project.";
inline constexpr const char *kWizardVBRuntimeNotAdded =
    "Failed to add VB runtime dependency module to project: ";

// What the pages start with: the remembered answers (or their defaults),
// copies of the project's languages and of its operating-system condition,
// no module checked.
void loadProjectWizardValues(const CDesignDoc &document, const SettingsProfile &profile,
                             CProjectWizardValues &values);

// Page 3 goes on with a folder whose attributes can be read (a file passes).
bool isUsableSourceFolder(std::string_view folder);

// Page 4: which of the background controls are enabled.
struct WindowStyleEnabling
{
    bool backgrounds = false; // the appearance group and its three choices
    bool solid = false;
    bool gradient = false;
    bool image = false;
};
WindowStyleEnabling windowStyleEnabling(int appStyle, int bgStyle);

// Page 6's refusal, empty when it goes on: `checked` languages are checked,
// `checkedWithFile` of them have their messages file; whether a default is
// chosen and whether it has its messages file.
std::string checkWizardLanguages(int checked, int checkedWithFile, bool defaultChosen,
                                 bool defaultHasFile);
// Whether a language's messages file is named and exists (marked " *").
bool hasMessageFile(const CPMRLanguageMap &map);

// Page 7's refusal, empty when it goes on.
std::string checkWizardVBProject(bool scan, std::string_view projectFile);

// The file list that takes the source folder's files and the scan's files:
// the designer gives its "Archive" list view; none adds nothing of the
// source folder and puts the scan's files straight into the list.
class ProjectWizardFiles
{
public:
    virtual ~ProjectWizardFiles() = default;
    // Adds the files of `folder` (its own files, then with `subfolders`
    // those of the tree below it).
    virtual void addSourceFolder(const std::string &folder, bool subfolders) = 0;
    // Where the Visual Basic scan adds its files.
    virtual VBScanTarget &scanTarget() = 0;
};

// Finish: writes the remembered answers and makes the new project of the
// answers, marks it modified and takes one undo checkpoint.
void finishProjectWizard(CDesignDoc &document, SettingsProfile &profile,
                         const CProjectWizardValues &values, ProjectWizardFiles *files);

// The wizard on a new project: nothing while the preference is off; the
// values loaded, shown (`show` returns true on Finish) and, on Finish,
// written into the project. Cancel writes nothing anywhere. True on Finish.
using ProjectWizardShow = std::function<bool(CProjectWizardValues &values)>;
bool runProjectWizard(CDesignDoc &document, SettingsProfile &profile,
                      const ProjectWizardShow &show, ProjectWizardFiles *files);

} // namespace pm
