#pragma once

#include "project/screens/languages/CPMRLanguageFile.h"

#include <functional>
#include <string>
#include <string_view>

class CDirectoryManager;
class CPMRLanguageMapManager;
class CStaticLanguageManager;

// How a screen keeps its message tables in line with the project's languages:
// one message in one list or in every table, the template's messages file for a
// language, and the synchronisation the project runs after loading and whenever
// its languages change. Message ids compare with case everywhere.

// The first message with this id gets the text; without one a message is
// appended. An id that is not a valid one is refused: false, and
// CPMRMessageID::CheckId gives the reason.
bool SetMessageInList(CPMRMessageIDList &list, std::string_view id, std::string_view text);

// Appends the message to every table that lacks the id; existing texts stay.
// An id that is not a valid one is refused (false).
bool AddMessageToAllLanguages(CPMRLanguageFileList &languages, std::string_view id,
                              std::string_view text);

// Removes the first message with this id from every table.
void RemoveMessageFromAllLanguages(CPMRLanguageFileList &languages, std::string_view id);

// True when `templateName` names exactly one folder: not empty, no separator,
// not "." or "..".
bool IsTemplateFolderName(std::string_view templateName);

// The messages file of the screen template `templateName` for a language: the
// *.xml files of that folder under the program's "Screens" (folder 3), then
// under the common "Screens" (folder 4), each by file name; the first that
// reads and whose language matches `map` (LanguageMapsMatch(file's, map)).
// "" for a null map, an empty or unsafe template name, or no match.
std::string FindMessagesFile(const CDirectoryManager &folders, std::string_view templateName,
                             const CPMRLanguageMap *map);

// What the synchronisation needs of the screen.
struct ScreenLanguageSource
{
    // The screen's tables and its selector, bound to them.
    CPMRLanguageFileList &languages;
    CStaticLanguageManager &languageManager;
    // The template's messages file for a language, "" when there is none.
    std::function<std::string(const CPMRLanguageMap &)> findMessagesFile;
    // The screen type's own default messages.
    std::function<void(CPMRMessageIDList &)> defaultMessages;
    // Screens drop the tables of languages the project no longer has; a
    // package keeps them and drops only those that are not installed.
    bool dropLanguagesOutsideProject = true;
};

// Brings the screen's tables in line with the project's languages `maps`:
// a table per language (its Default flag taken from the project), new ones
// from the template's file, else a copy of the default table, else the type's
// default messages; tables of languages that are not installed or not in the
// project are deleted (and never stay selected). A null list changes nothing.
void SyncLanguages(ScreenLanguageSource &screen, const CPMRLanguageMapList *maps,
                   const CPMRLanguageMapManager &installed);
