/*
 * Finds and selects one language's table in a list that belongs to someone else, then reads and
 * writes messages through that selection. Both the list and the selected table are plain pointers,
 * so the owner must keep them alive or call ForgetLanguage before deleting a table.
 */
#include "project/screens/languages/CStaticLanguageManager.h"

#include "platform/UserInteraction.h"

CPMRLanguageFile *CStaticLanguageManager::FindLanguage(int primary,
                                                       const CSecondaryIds &secondary) const
{
    if (!m_list)
        return nullptr;
    for (const auto &file : *m_list) {
        const CPMRLanguageMap &map = file->m_map;
        if (map.m_primary != primary)
            continue;
        // An empty id set on either side matches on the primary id alone, and list order decides
        // between several such tables.
        if (map.m_secondary.empty() || secondary.empty()
            || ContainsSecondaryIds(map.m_secondary, secondary))
            return file.get();
    }
    return nullptr;
}

CPMRLanguageFile *CStaticLanguageManager::FindDefaultLanguage() const
{
    if (!m_list)
        return nullptr;
    for (const auto &file : *m_list) {
        if (file->m_map.m_default != 0)
            return file.get();
    }
    return nullptr;
}

void CStaticLanguageManager::SelectLanguage(int primary, const CSecondaryIds &secondary)
{
    CPMRLanguageFile *file = FindLanguage(primary, secondary);
    if (!file)
        file = FindDefaultLanguage();
    if (!file) {
        pm::userInteraction().showMessage("Error finding language.", "Pellmoor",
                                          pm::MessageIcon::Warning);
        return;
    }
    m_selected = file;
}

void CStaticLanguageManager::ForgetLanguage(const CPMRLanguageFile *file)
{
    // The pointer is only compared, never followed.
    if (file && m_selected == file)
        m_selected = nullptr;
}

std::string CStaticLanguageManager::GetMessage(std::string_view id) const
{
    if (m_selected) {
        if (const CPMRMessageID *message = m_selected->FindMessage(id))
            return message->m_text;
    }
    return std::string(id);
}

bool CStaticLanguageManager::SetMessage(std::string_view id, std::string_view text)
{
    // The id is checked before the selection, so a bad id is refused even when no table is
    // selected.
    if (!CPMRMessageID::CheckId(id).ok())
        return false;
    // True here means only that the id was acceptable; nothing is stored.
    if (!m_selected)
        return true;
    text = CPMRMessageID::TextUntilNul(text);
    if (CPMRMessageID *message = m_selected->FindMessage(id)) {
        message->m_text = text;
        return true;
    }
    m_selected->m_messages.push_back(
        std::make_unique<CPMRMessageID>(std::string(id), std::string(text)));
    return true;
}
