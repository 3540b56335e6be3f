/*
 * Moves texts between the controls and a string holder, which supplies both the original values
 * and the preview. ReadControls fills the holder before a preview is made and again on accept, so
 * the caller gets what the fields say at OK even if the originals were being shown. Texts pass
 * through without a check here, and the position in the mode list serves as the holder's mode.
 */
#include "desktop/files/multiple/CEditMultipleValuesDlg.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QComboBox>

// The true asks the base for the case box; ReadControls, WriteControls and UpdateControlsForMode
// use m_case without a null test, so it has to stay.
CEditMultipleValuesDlg::CEditMultipleValuesDlg(QWidget *parent)
    : CEditMultipleDlgBase(parent, QStringLiteral("Edit Multiple Values"),
                           {QStringLiteral("Use original values"), QStringLiteral("Change all"),
                            QStringLiteral("Append text"), QStringLiteral("Prepend text"),
                            QStringLiteral("Search and replace")},
                           true, "EDIT_MULTIPLE_VALUES")
{
    setObjectName(QStringLiteral("EditMultipleValues"));
}

void CEditMultipleValuesDlg::ReadControls()
{
    m_Holder.m_nMode = m_mode->currentIndex();
    m_Holder.m_strText = pm::toUtf8(m_first->text());
    m_Holder.m_strReplacement = pm::toUtf8(m_second->text());
    m_Holder.m_bCaseSensitive = m_case->isChecked();
}

void CEditMultipleValuesDlg::WriteControls()
{
    const int mode = m_Holder.m_nMode;
    m_mode->setCurrentIndex(mode >= 0 && mode < m_mode->count() ? mode : 0);
    m_first->setText(pm::toQString(m_Holder.m_strText));
    m_second->setText(pm::toQString(m_Holder.m_strReplacement));
    m_case->setChecked(m_Holder.m_bCaseSensitive);
}

void CEditMultipleValuesDlg::UpdateControlsForMode()
{
    const int mode = m_mode->currentIndex();
    // Case matters only to a search, so the box is hidden in the other modes; its state is still
    // read into the holder.
    m_case->setVisible(mode == CMultiPropString::SearchReplace);
    switch (mode) {
    case CMultiPropString::ChangeAll:
        ShowFields(QStringLiteral("&Change all to:"), true, {}, false);
        break;
    case CMultiPropString::Append:
        ShowFields(QStringLiteral("&Text to append:"), true, {}, false);
        break;
    case CMultiPropString::Prepend:
        ShowFields(QStringLiteral("&Text to prepend:"), true, {}, false);
        break;
    case CMultiPropString::SearchReplace:
        ShowFields(QStringLiteral("&Search for:"), true, QStringLiteral("&Replace with:"), true);
        break;
    default:
        ShowFields({}, false, {}, false);
        break;
    }
}

void CEditMultipleValuesDlg::RefreshPreview()
{
    if (!IsPreviewShown()) {
        ShowText(m_Holder.GetOriginalValuesText());
        return;
    }
    ReadControls();
    ShowText(m_Holder.GetPreviewText());
}

void CEditMultipleValuesDlg::InitModeTexts()
{
    // With the one original "abc", Change all starts from "abc"; with none or several it starts
    // empty, as the other modes do.
    m_ModeTexts.fill({});
    if (m_Holder.m_Originals.size() == 1)
        m_ModeTexts[CMultiPropString::ChangeAll] = pm::toQString(m_Holder.m_Originals.front());
}

void CEditMultipleValuesDlg::accept()
{
    ReadControls();
    CEditMultipleDlgBase::accept();
}
