/*
 * Checks the path entered for a script file before the dialog accepts it, and looks for another
 * entry of the list with the same name. A confirmed clash is not resolved here but left in
 * m_pReplace for the caller.
 */
#include "ui/settings/resources/files/CGlobalScriptIncludeProperties.h"

#include "document/CDesignDoc.h"
#include "ui/common/interaction/MessageBoxes.h"
#include "ui/common/interaction/QtText.h"
#include "ui/settings/core/resources/ResourceListRules.h"

CGlobalScriptIncludeProperties::CGlobalScriptIncludeProperties(CDesignDoc *doc, QWidget *parent)
    : CFileConfigsDlg("GlobalScriptFileProps", kHelpKey, parent), m_doc(doc)
{
    setObjectName(QStringLiteral("GlobalScriptIncludeProperties"));
    setWindowTitle(QStringLiteral("Script File Properties"));
}

bool CGlobalScriptIncludeProperties::CheckAndRead()
{
    // Cleared first because an earlier attempt may have set it for a path the user has since
    // changed.
    m_pReplace = nullptr;
    if (m_doc != nullptr) {
        std::string error;
        // Any nonzero result means the path was rejected, with the reason in `error`.
        if (m_doc->ValidatePath(m_Path, true, true, true, true, error) != 0) {
            pm::showMessageBox(this, pm::toQString(error), QStringLiteral("Invalid Filename"),
                               pm::MessageIcon::Warning);
            FocusPath();
            return false;
        }
    }
    if (m_pList == nullptr)
        return true;
    for (const auto &file : m_pList->GetFiles()) {
        // The entry being edited is skipped, or keeping its own name would count as a clash.
        if (file.get() == m_pEditing || !pm::equalsNoCaseName(file->m_Filename, m_Path))
            continue;
        if (!pm::askYesNoBox(this, pm::toQString(pm::formatWith(pm::kScriptReplace, m_Path)),
                             QString::fromLatin1(pm::kReplaceCaption), true)) {
            FocusPath();
            return false;
        }
        // The search ends at the first match, so at most one entry is offered for replacement.
        m_pReplace = file.get();
        break;
    }
    return true;
}
