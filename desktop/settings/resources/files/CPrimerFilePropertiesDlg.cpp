/*
 * Adds two check boxes to the file dialog and moves their state between the widgets and the public
 * members. ShowFields fills the boxes from the members; CheckAndRead reads them back and then
 * looks for a clash of names. The outcome is m_Replace, an index into m_pList that the caller must
 * act on, since the list is const here.
 */
#include "desktop/settings/resources/files/CPrimerFilePropertiesDlg.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/resources/ResourceListRules.h"

#include <QCheckBox>
#include <QVBoxLayout>

CPrimerFilePropertiesDlg::CPrimerFilePropertiesDlg(QWidget *parent)
    : CFileConfigsDlg("PrimerFileProps", kHelpKey, parent),
      m_deleteOnExit(new QCheckBox(QStringLiteral("&Delete file on exit"), this)),
      m_usedByUninstall(new QCheckBox(QStringLiteral("&Used by uninstall"), this))
{
    setObjectName(QStringLiteral("PrimerFilePropertiesDlg"));
    setWindowTitle(QStringLiteral("Primer File Properties"));
    m_deleteOnExit->setObjectName(QStringLiteral("DeleteOnExit"));
    m_usedByUninstall->setObjectName(QStringLiteral("UsedByUninstall"));
    FieldsLayout()->addWidget(m_deleteOnExit);
    FieldsLayout()->addWidget(m_usedByUninstall);
}

void CPrimerFilePropertiesDlg::ShowFields()
{
    m_deleteOnExit->setChecked(m_DeleteOnExit);
    m_usedByUninstall->setChecked(m_NeededByUninstall);
}

bool CPrimerFilePropertiesDlg::CheckAndRead()
{
    m_DeleteOnExit = m_deleteOnExit->isChecked();
    m_NeededByUninstall = m_usedByUninstall->isChecked();
    // Reset first, so that an index from an earlier attempt is not taken for consent to the
    // present name.
    m_Replace = -1;
    if (m_pList == nullptr)
        return true;
    // Names are compared as primerFileName gives them, on both sides, rather than the source paths
    // as typed.
    const std::string name = pm::primerFileName(m_Path);
    for (std::size_t i = 0; i < m_pList->size(); ++i) {
        const CPrimerFile *other = (*m_pList)[i].get();
        if (other == m_pEditing || !pm::equalsNoCaseName(pm::primerFileName(other->m_SourcePath),
                                                         name))
            continue;
        if (!pm::askYesNoBox(this, pm::toQString(pm::formatWith(pm::kPrimerReplace, name)),
                             QString::fromLatin1(pm::kReplaceCaption), true)) {
            FocusPath();
            return false;
        }
        // The index refers to the list as it stands now, so the caller has to use it before adding
        // or removing entries.
        m_Replace = static_cast<int>(i);
        break;
    }
    return true;
}
