/*
 * Holds a check state and a script variable name, and mirrors the state into an owner-drawn window
 * while one is live. CreateWnd pushes the stored state into the window; GetChecked pulls the
 * window's state back into the model, so m_Checked follows a user's click only once it is asked
 * for. Click messages are built through that same pull and therefore report the state the window
 * has at that moment. The caption goes to the window as a copy of its own.
 */
#include "project/screens/controls/CPMRCtrlCheckBox.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPMRCtrlCheckBox::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlCheckBox>("CPMRCtrlCheckBox");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlCheckBox = (CPMRCtrlCheckBox::archiveClass(), true);

CPMRCtrlCheckBox::CPMRCtrlCheckBox()
{
    m_Type = 10;
}

CPMRCtrlCheckBox::~CPMRCtrlCheckBox()
{
    // Released here because the base destructor can no longer call this class's override.
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlCheckBox::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_Checked << m_Variable;
    else
        ar >> m_Checked >> m_Variable;
}

bool CPMRCtrlCheckBox::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "Checked", m_Checked);
    ReadXmlString(doc, "Variable", m_Variable);
    // Steps out of the "Control" element that the base load left open.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlCheckBox::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "Checked", m_Checked);
    WriteXmlString(doc, "Variable", m_Variable);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlCheckBox::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                 pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset))
        return false;
    m_pParentWnd = parent;
    pm::WindowCreateParams params;
    params.className = "BUTTON";
    params.text = m_Text;
    // An owner-drawn button is not painted by the system, so the window is handed its colours,
    // caption copy and control area separately.
    params.style = pm::WS_CHILD | pm::WS_TABSTOP | pm::BS_OWNERDRAW;
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen, [] { return pm::screenWindowFactory().CreateCheckBoxWindow(); },
        params, parent, GetDisplayRect(origin),
        [](pm::CheckBoxWindow &window, const CStyleData &style) {
            // Without custom colours nothing is set before creation; the later SetUseSystemColours
            // call then passes true.
            if (!style.m_CstClrs)
                return;
            window.SetColours({style.m_colors[CStyleData::CBG], style.m_colors[CStyleData::CTEXT],
                               style.m_colors[CStyleData::BDYTXT],
                               style.m_colors[CStyleData::CDISTXT],
                               {style.m_colors[CStyleData::C3DHLT],
                                style.m_colors[CStyleData::C3DLIT],
                                style.m_colors[CStyleData::C3DSH],
                                style.m_colors[CStyleData::C3DSHDK]}});
        },
        [this, screen](pm::CheckBoxWindow &window, const CStyleData &style) {
            window.SetCaptionCopy(m_Text);
            window.SetControlArea(screen->GetControlArea());
            window.SetFont(m_Font.logFont(), true);
            window.SetUseSystemColours(style.m_CstClrs == 0);
            SetEnabled(m_Enabled != 0);
            // Comes after creation because the check state is not part of the creation parameters.
            window.SetCheck(m_Checked);
        });
}

void CPMRCtrlCheckBox::DestroyWnd()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlCheckBox::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

bool CPMRCtrlCheckBox::HandleMnemonic(std::string_view key)
{
    // "Save &As" answers "A": its first A is neither marked nor the first character, so the search
    // goes on to the marked one. "S" fails at once, as it opens the caption.
    return ClickOnMnemonic(LiveWindow(m_pWnd), key, true);
}

void CPMRCtrlCheckBox::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::CheckBoxWindow *window = LiveWindow(m_pWnd))
        window->SetCaptionCopy(m_Text);
}

void CPMRCtrlCheckBox::InitDefaultText(CPMRScreenBase *screen)
{
    CPMRCtrlBase::InitDefaultText(screen);
    // Item 3 gets "check03" and item 12 "check12"; a name already chosen or loaded is kept.
    if (m_Variable.empty())
        m_Variable = FormatMessageId("check%.2d", GetItemNumber());
}

const pm::ScreenFont &CPMRCtrlCheckBox::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

int CPMRCtrlCheckBox::GetChecked()
{
    // Without a live window the last known state is returned, which may come from the file or from
    // SetChecked.
    if (pm::CheckBoxWindow *window = LiveWindow(m_pWnd))
        m_Checked = window->GetCheck();
    return m_Checked;
}

void CPMRCtrlCheckBox::SetChecked(int state)
{
    if (state == m_Checked)
        return;
    m_Checked = state;
    if (pm::CheckBoxWindow *window = LiveWindow(m_pWnd))
        window->SetCheck(state);
}

std::unique_ptr<CScreenCtrlMsg> CPMRCtrlCheckBox::MakeClickMessage()
{
    // Reading through GetChecked also refreshes m_Checked, which is why this method is not const.
    return MakeCheckedClickMessage(GetChecked());
}

int CPMRCtrlCheckBox::NotifyClicked()
{
    return NotifyScreen(*MakeClickMessage());
}
