#pragma once

#include "project/screens/languages/CPMRLanguageFile.h"

#include <string>
#include <string_view>

// The selector every owner of texts embeds: it points at the owner's list of
// message tables, selects the table of one language and reads and writes
// messages in it. It never owns the tables.
class CStaticLanguageManager
{
public:
    CStaticLanguageManager() = default;
    explicit CStaticLanguageManager(CPMRLanguageFileList *list) : m_list(list) {}

    // Points the selector at an owner's list; the selection stays as it was.
    void SetLanguageList(CPMRLanguageFileList *list) { m_list = list; }
    CPMRLanguageFileList *GetLanguageList() const { return m_list; }

    // The first table of the list with this primary id that has no secondary
    // ids, or is asked for none, or holds every secondary id asked for; null
    // when there is none or no list.
    CPMRLanguageFile *FindLanguage(int primary, const CSecondaryIds &secondary) const;
    // The first table marked Default; null when there is none.
    CPMRLanguageFile *FindDefaultLanguage() const;

    // Selects FindLanguage's table, else the default table; with neither it
    // tells the user "Error finding language." and keeps the selection.
    void SelectLanguage(int primary, const CSecondaryIds &secondary);
    // Selects a table of the list (null: none), as when a selection is restored.
    void SelectLanguageFile(CPMRLanguageFile *file) { m_selected = file; }
    CPMRLanguageFile *GetSelectedLanguage() const { return m_selected; }
    // An owner about to delete a table calls this, so that the selection never
    // names a deleted table; the selection is then empty.
    void ForgetLanguage(const CPMRLanguageFile *file);

    // The text of the first message of the selected table with exactly this id;
    // the id itself when there is none or nothing is selected, so a screen
    // without a language shows its message ids.
    std::string GetMessage(std::string_view id) const;
    // Changes the first message with this id in the selected table, or appends
    // it; nothing without a selection. An id that is not a valid one is
    // refused (false; CPMRMessageID::CheckId gives the reason).
    bool SetMessage(std::string_view id, std::string_view text);

private:
    CPMRLanguageFileList *m_list = nullptr;
    CPMRLanguageFile *m_selected = nullptr;
};
