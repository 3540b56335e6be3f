#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"

#include <functional>
#include <string>
#include <vector>

namespace pm {

// What the Languages page decides without a window: the list's cells, the
// add dialog's entries, which commands are open and whether the page may be
// left.

// The list's columns, in order.
inline constexpr const char *kLanguageColumnName = "Language";
inline constexpr const char *kLanguageColumnDefault = "Default";
inline constexpr const char *kLanguageColumnFile = "Language File";
inline constexpr const char *kLanguageListSection = "LangMgr";

// The text of a language's cell under the heading ("" for an unknown one).
std::string languageCellText(const CPMRLanguageMap &language, const std::string &heading);

// The add dialog's entry: the name, with " *" when its message file exists.
using FileExists = std::function<bool(const std::string &path)>;
std::string languageAddEntryText(const CPMRLanguageMap &installed, const FileExists &exists);

// The installed languages the add dialog lists: all of them with showAll,
// otherwise those that match none of the project's languages.
std::vector<const CPMRLanguageMap *> languagesToAdd(const CPMRLanguageMapList &installed,
                                                    const CPMRLanguageMapList &project,
                                                    bool showAll);

// Why the add dialog lists nothing: the program has no installed language,
// or the project has every one of them already.
std::string languageAddEmptyReason(const CPMRLanguageMapList &installed);

// Which commands are open, from the rows and the selection.
struct LanguageCommandStates
{
    bool add = true;
    bool remove = false;
    bool setDefault = false;
    bool selectAll = false;
    bool selectNone = false;
};
LanguageCommandStates languageCommandStates(int rows, int selected,
                                            const CPMRLanguageMap *single);

// Whether Set Default may go ahead on the language, and why not.
enum class SetDefaultCheck { Set, AlreadyDefault, NoMessageFile };
SetDefaultCheck checkSetDefault(const CPMRLanguageMap &language);
// Makes the language the only default of the list.
void makeDefaultLanguage(CPMRLanguageMapList &list, const CPMRLanguageMap *language);

// True when one of the languages is the default (Remove refuses them).
bool holdsDefaultLanguage(const std::vector<const CPMRLanguageMap *> &languages);

// The message that keeps the page from being left, or "" when it may go.
std::string languageListLeaveError(const CPMRLanguageMapList &list);

inline constexpr const char *kCannotRemoveDefault =
    "You cannot remove the default language. You must set a different language as the "
    "default before you remove the selected one.";
inline constexpr const char *kCannotRemoveCaption = "Cannot Remove Item";
inline constexpr const char *kNoLanguageError =
    "You must include at least one language module in your setup.";
inline constexpr const char *kOneDefaultError =
    "You must set one language as the default language.";
inline constexpr const char *kValidationCaption = "Data Validation Error";
inline constexpr const char *kNoMessageFileText =
    "The selected language cannot be made the default language because its language "
    "file does not exist.";
inline constexpr const char *kNoMessageFileCaption = "Cannot Set Default Language";
inline constexpr const char *kNoSelectionText = "Please select a language to add.";
inline constexpr const char *kNoSelectionCaption = "No Language Selected";

} // namespace pm
