/*
 * Turns the mode list and two number fields into an install-order holder, and shows either the
 * original values or the values that holder would produce. The path is ReadControls, then
 * Validate, then the preview text; accept checks the same way, so a refused number keeps the
 * dialog open. The position in the mode list is itself the holder's mode, so the list texts must
 * keep the order of the CMultiPropInstallOrder constants.
 */
#include "desktop/files/multiple/CEditMultipleInstallOrdersDlg.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>

CEditMultipleInstallOrdersDlg::CEditMultipleInstallOrdersDlg(QWidget *parent)
    : CEditMultipleDlgBase(parent, QStringLiteral("Edit Multiple Install Orders"),
                           {QStringLiteral("Use original values"), QStringLiteral("Change all"),
                            QStringLiteral("Add"), QStringLiteral("Subtract"),
                            QStringLiteral("Renumber")},
                           false, "EDIT_MULTIPLE_INSTALL_ORDER_VALUES")
{
    setObjectName(QStringLiteral("EditMultipleInstallOrders"));
    // Insert Variable and the rest make no sense in a number.
    for (CPMREdit *field : {m_first, m_second}) {
        field->m_bInsertFilePath = field->m_bInsertFolderPath = false;
        field->m_bInsertVariable = field->m_bInsertFileReference = false;
        field->m_bSpellCheck = false;
    }
}

void CEditMultipleInstallOrdersDlg::ReadControls()
{
    m_Holder.m_nMode = m_mode->currentIndex();
    m_Holder.m_nValue = pm::ParseInstallOrderText(pm::toUtf8(m_first->text()));
    m_Holder.m_nStep = pm::ParseInstallOrderText(pm::toUtf8(m_second->text()));
}

void CEditMultipleInstallOrdersDlg::WriteControls()
{
    const int mode = m_Holder.m_nMode;
    // A mode outside the list falls back to entry 0: with five entries, 4 is kept while 5 or -1
    // selects "Use original values".
    m_mode->setCurrentIndex(mode >= 0 && mode < m_mode->count() ? mode : 0);
    m_first->setText(QString::number(m_Holder.m_nValue));
    m_second->setText(QString::number(m_Holder.m_nStep));
}

void CEditMultipleInstallOrdersDlg::UpdateControlsForMode()
{
    switch (m_mode->currentIndex()) {
    case CMultiPropInstallOrder::ChangeAll:
        ShowFields(QStringLiteral("&Change all to:"), true, {}, false);
        break;
    case CMultiPropInstallOrder::Add:
        ShowFields(QStringLiteral("&Amount to add:"), true, {}, false);
        break;
    case CMultiPropInstallOrder::Subtract:
        ShowFields(QStringLiteral("&Amount to subtract:"), true, {}, false);
        break;
    case CMultiPropInstallOrder::Renumber:
        ShowFields(QStringLiteral("Start &at:"), true, QStringLiteral("&Step size:"), true);
        break;
    default:
        ShowFields({}, false, {}, false);
        break;
    }
}

void CEditMultipleInstallOrdersDlg::InitModeTexts()
{
    // Clearing first leaves the other modes' texts empty. With the single original 250, Change all
    // starts at "250"; with none or several it starts at "1000", as Renumber does.
    m_ModeTexts.fill({});
    m_ModeTexts[CMultiPropInstallOrder::ChangeAll] =
        m_Holder.m_Originals.size() == 1 ? QString::number(m_Holder.m_Originals.front())
                                         : QStringLiteral("1000");
    m_ModeTexts[CMultiPropInstallOrder::Renumber] = QStringLiteral("1000");
}

bool CEditMultipleInstallOrdersDlg::Validate()
{
    // The raw field texts go to the check beside the parsed holder, so ReadControls has to run
    // first for the two to agree.
    const pm::InstallOrderCheck check = pm::CheckInstallOrderFields(
        m_mode->currentIndex(), pm::toUtf8(m_first->text()), pm::toUtf8(m_second->text()),
        m_Holder, m_lastEdited);
    if (check.valid)
        return true;
    pm::showMessageBox(this, pm::toQString(check.message), QStringLiteral("Invalid Parameters"),
                       pm::MessageIcon::Warning);
    CPMREdit *field = check.field == pm::InstallOrderField::Second ? m_second : m_first;
    field->selectAll();
    field->setFocus();
    return false;
}

void CEditMultipleInstallOrdersDlg::RefreshPreview()
{
    // The originals need no reading or checking, so a bad number raises no message box while they
    // are shown.
    if (!IsPreviewShown()) {
        ShowText(m_Holder.GetOriginalValuesText());
        return;
    }
    ReadControls();
    ShowText(Validate() ? m_Holder.GetPreviewText() : std::string("Error!\r\n"));
}

void CEditMultipleInstallOrdersDlg::OnFieldChanged(QLineEdit *field)
{
    // Set before the refresh, because Validate hands it to the check.
    m_lastEdited = field == m_second ? pm::InstallOrderField::Second
                                     : pm::InstallOrderField::First;
    RefreshPreview();
}

void CEditMultipleInstallOrdersDlg::accept()
{
    // While the originals are shown, typing does not reach the holder, so the fields are read here
    // before the check.
    ReadControls();
    if (!Validate())
        return;
    ReadControls();
    CEditMultipleDlgBase::accept();
}
