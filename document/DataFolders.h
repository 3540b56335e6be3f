#pragma once

// The indexes of the program's folders and files in its folder manager that
// the document and its workspace read.
namespace pm::datafolders {

enum Folder {
    ProductThemesFolder = 1,
    CommonThemesFolder = 2,
    ScreensFolder = 3,
    PluginsFolder = 7,
    ImportersFolder = 8,
    RuntimesFolder = 10,
    LanguagesFolder = 16,
    ActionsFolder = 17,
};

enum File {
    HelpFile = 0,
    HelpMapFile = 1,
    DefaultScreensFile = 2,
    UserFiltersFile = 7,
    DefaultFiltersFile = 8,
    DefaultSessionVarsFile = 14,
    LanguageMapFile = 15,
};

} // namespace pm::datafolders
