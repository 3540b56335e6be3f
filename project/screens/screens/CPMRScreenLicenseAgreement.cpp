/*
 * Shows a licence text above an agree and a do-not-agree radio button and keeps the selection in
 * m_Checked. The constructor builds the controls through ResetToDefaults; CreateScreen lets the
 * base lay out first, then layOut fills in texts, check states and rectangles within
 * m_ControlArea. While windows exist the radio buttons hold the choice. DestroyControlWindows
 * copies it back to m_Checked, from which the next layOut restores it, and the archive and the
 * type XML carry the same value.
 */
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"

#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

constexpr const char *kLicenseBodyMessage = "IDS_CTRL_SCROLLTEXT_BODY";
constexpr const char *kFileMessage = "IDS_CTRL_SCROLLTEXT_FILE";
constexpr const char *kAgreeMessage = "IDS_CTRL_RADIOBTN_AGREE";
constexpr const char *kDisagreeMessage = "IDS_CTRL_RADIOBTN_DISAGREE";

} // namespace

const pm::ArchiveClass &CPMRScreenLicenseAgreement::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenLicenseAgreement>(
        "CPMRScreenLicenseAgreement", CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenLicenseAgreement = (CPMRScreenLicenseAgreement::archiveClass(), true);

CPMRScreenLicenseAgreement::CPMRScreenLicenseAgreement()
{
    m_Checked = 0;
    CPMRScreenLicenseAgreement::ResetToDefaults();
}

CPMRScreenLicenseAgreement::~CPMRScreenLicenseAgreement() = default;

void CPMRScreenLicenseAgreement::Serialize(pm::Archive &ar)
{
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    // The version stands between the base data and Checked both when storing and when reading;
    // changing this order would make stored screens unreadable.
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_Checked;
    else
        ar >> m_Checked;
}

void CPMRScreenLicenseAgreement::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    CPMRCtrlScrollingText &text = pm::AppendScrollingText(*this, kTextId, kLicenseBodyMessage, 1);
    text.m_IsHTML = 0;
    // With 1, layOut shows the body message; with 0 it reads the file named by the file message
    // instead.
    text.m_SpecifyType = 1;
    pm::AppendRadioButton(*this, kAgreeId, kAgreeMessage, 2, kAgreeId, kDisagreeId);
    pm::AppendRadioButton(*this, kDisagreeId, kDisagreeMessage, 3, kAgreeId, kDisagreeId);
}

void CPMRScreenLicenseAgreement::DestroyControlWindows()
{
    // Only a window holds the reader's choice; without one the stored choice
    // stays (reading a screen destroys the windows after Checked was read).
    auto *agree = pm::FindScreenControl<CPMRCtrlRadioButton>(*this, kAgreeId);
    // This must come before the base call, which destroys the window that is asked here. Only the
    // agree button counts: selected gives 0, anything else gives 1, even when neither button is
    // selected.
    if (agree && agree->GetWnd())
        m_Checked = agree->GetCheck() ? 0 : 1;
    CPMRScreenNavigateBtnsBase::DestroyControlWindows();
}

void CPMRScreenLicenseAgreement::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kLicenseBodyMessage, "Insert your license agreement text here...");
    SetMessageInList(list, kFileMessage, "");
    SetMessageInList(list, kAgreeMessage, "I agree to the terms of this license agreement");
    SetMessageInList(list, kDisagreeMessage,
                     "I do not agree to the terms of this license agreement");
}

bool CPMRScreenLicenseAgreement::LoadTypeXml(CXmlDocument &doc)
{
    ReadXmlInt(doc, "Checked", m_Checked);
    return true;
}

bool CPMRScreenLicenseAgreement::SaveTypeXml(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "Checked", m_Checked);
    return true;
}

void CPMRScreenLicenseAgreement::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                              pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    layOut(parent);
}

void CPMRScreenLicenseAgreement::layOut(pm::ScreenWindow *window)
{
    auto *text = pm::FindScreenControl<CPMRCtrlScrollingText>(*this, kTextId);
    if (!text)
        return;
    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    const pm::Rect b = m_ControlArea;
    text->SetText(message(kLicenseBodyMessage));
    // The text gets the whole area for now and keeps it if a radio button is missing and the
    // method returns early.
    text->m_Rect = b;
    text->m_FilePath = message(kFileMessage);
    if (text->m_SpecifyType == 0) {
        // The licence file is shown as it is, without expanding variables.
        std::string fileText;
        // When reading fails, the error text takes the place of the licence; the body message set
        // above is not kept as a substitute.
        const int result = ReadTextFileToString(text->m_FilePath, fileText);
        text->SetText(result == kTextFileRead ? fileText
                                              : ScrollingTextFileError(result, text->m_FilePath));
    }

    auto *agree = pm::FindScreenControl<CPMRCtrlRadioButton>(*this, kAgreeId);
    auto *disagree = pm::FindScreenControl<CPMRCtrlRadioButton>(*this, kDisagreeId);
    if (!agree || !disagree)
        return;
    agree->SetText(message(kAgreeMessage));
    disagree->SetText(message(kDisagreeMessage));
    // The fields only; no window is told.
    agree->m_CheckState = m_Checked == 0 ? 1 : 0;
    disagree->m_CheckState = m_Checked == 0 ? 0 : 1;

    // One line in the disagree button's font sets the height of both buttons, so a long button
    // text does not make its button taller.
    const int lineHeight = pm::MeasureTextHeight(window, disagree->GetFont(this), "||", b);
    // With an area from 0 to 200 and a line height of 13, h is 15: disagree spans 190 to 205,
    // agree 170 to 185, and the text ends at 165.
    const int h = std::max(lineHeight, 10) + 2;
    // The lower button reaches 5 pixels below the control area.
    disagree->m_Rect = {b.left, b.bottom + 5 - h, b.right, b.bottom + 5};
    agree->m_Rect = {b.left, disagree->m_Rect.top - 5 - h, b.right, disagree->m_Rect.top - 5};
    text->m_Rect = {b.left, b.top, b.right, agree->m_Rect.top - 5};
}
