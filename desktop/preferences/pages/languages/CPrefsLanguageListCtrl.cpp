/*
 * Supplies the cell texts of a two-column language list, choosing the text by column heading
 * rather than by column number, so the order of the columns does not matter.
 */
#include "desktop/preferences/pages/languages/CPrefsLanguageListCtrl.h"

#include "foundation/text/CaseFold.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "desktop/settings/core/languages/LanguageListRules.h"

CPrefsLanguageListCtrl::CPrefsLanguageListCtrl(QWidget *parent) : CManagerListCtrl(parent)
{
    setObjectName(QStringLiteral("LanguageList"));
    SetColumns({pm::kLanguageColumnName, pm::kLanguageColumnDefault}, {78, 78},
               pm::kLanguageListSection);
}

std::string CPrefsLanguageListCtrl::GetCellText(const pm::ArchiveObject *object, int,
                                                const std::string &heading) const
{
    // Null or an object of another type gives an empty cell.
    const auto *language = dynamic_cast<const CPMRLanguageMap *>(object);
    if (language == nullptr)
        return {};
    if (pm::equalsNoCase(heading, pm::kLanguageColumnName))
        return language->m_name;
    // A zero m_default leaves the cell blank, so the default language stands out.
    if (pm::equalsNoCase(heading, pm::kLanguageColumnDefault))
        return language->m_default != 0 ? "TRUE" : "";
    return {};
}
