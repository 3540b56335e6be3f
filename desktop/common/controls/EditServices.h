#pragma once

#include "platform/Replaceable.h"
#include "scripting/spelling/SpellingPreferences.h"

#include <memory>
#include <string>
#include <vector>

class CPreferences;
class CSpellChecker;

namespace pm {

class FileReferenceProject;

// What the edit fields of every dialog take from the open project and the
// designer: the names Insert Variable offers, the project's files for Insert
// File Reference, and the one preferences object of the document, which
// every field's spell checker shares. The designer installs one over its
// document for the whole run; the default has no project (no names, no file
// references) and keeps no spelling settings.
class EditServices
{
public:
    virtual ~EditServices() = default;

    // The session variables, then the built-in constants.
    virtual void GetVariableNames(std::vector<std::string> &names) { (void)names; }
    // Nothing when no project is open.
    virtual FileReferenceProject *FileReferences() { return nullptr; }
    virtual CPreferences *Preferences() { return nullptr; }
    // The custom dictionaries' files and the program's main dictionary.
    virtual SpellingFiles DictionaryFiles();
    // A checker that finds the system's dictionaries where they are installed.
    virtual std::unique_ptr<CSpellChecker> CreateSpellChecker();
    // A field gave its checker's state back into Preferences().
    virtual void SpellingStateChanged() {}
};

template <> EditServices &defaultService<EditServices>();

EditServices &editServices();

using ScopedEditServices = ScopedOverride<EditServices>;

} // namespace pm
