#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/ScreenListXml.h"
#include "platform/Paths.h"

#include <array>
#include <string>
#include <string_view>

class CXmlDocument;

// Screens read from the product's screen files and the default screens of a
// new project.

// Reads one screen file ("PMR7ScreenData" with a "Screen") and appends its
// screen to the list, named uniquely in the list, its template name the file's
// title, with the project's languages. False when the file or its screen
// cannot be read.
bool LoadScreenFile(CPMRScreenList *list, const pm::HostPath &path, int whileInstallingMode,
                    const CPMRLanguageMapList *languages);

// The lists a new project's default screens go to, by pm::ScreenPhase.
using DefaultScreenLists = std::array<CPMRScreenList *, 6>;

// Fills the lists from the default screens file, each screen named there read
// from "<screensFolder>/<name>/<name>.dat"; the while lists keep their first
// screen only. A missing or broken file is reported and adds nothing.
void AddDefaultScreens(const pm::HostPath &defaultScreensFile, const pm::HostPath &screensFolder,
                       const DefaultScreenLists &lists, const CPMRLanguageMapList *languages);

// Deletes every screen of the list but the first.
void KeepFirstItemOnly(CPMRScreenList *list);

// Scripts of projects saved by 7.0.2.0 and earlier end the setup with
// "Application.Exit()": every such call of the screen's events, in any letter
// case, gets the user-abort reason.
void UpgradeExitCalls(CPMRScreenBase &screen);

// A screen file as the product's Screens folder holds it.
bool WriteScreenFile(CPMRScreenBase &screen, const pm::HostPath &path);
