/*
 * Supplies what an edit field gets while no other EditServices is in force: dictionary files named
 * by the directory manager, a default-built checker, and one shared object behind editServices().
 */
#include "desktop/common/controls/EditServices.h"

#include "foundation/files/CDirectoryManager.h"
#include "scripting/spelling/CSpellChecker.h"

namespace pm {

SpellingFiles EditServices::DictionaryFiles()
{
    return spellingFilesOf(*CDirectoryManager::GetInstance());
}

std::unique_ptr<CSpellChecker> EditServices::CreateSpellChecker()
{
    return std::make_unique<CSpellChecker>();
}

template <> EditServices &defaultService<EditServices>()
{
    static EditServices none;
    return none;
}

EditServices &editServices()
{
    return Replaceable<EditServices>::current();
}

} // namespace pm
