/*
 * Keeps a button's caption, enabled state and footer flag in the model, so they outlast any window
 * that shows them. CreateWnd copies them into a fresh window; DestroyWnd drops window and font
 * together, and calls in between reach the window only while it is live. A click travels the other
 * way, as a message handed to the screen that CreateWnd stored. The archive and XML forms each
 * append one field to the base part, so the base call has to come first.
 */
#include "project/screens/controls/CPMRCtrlButton.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPMRCtrlButton::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlButton>("CPMRCtrlButton");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlButton = (CPMRCtrlButton::archiveClass(), true);

CPMRCtrlButton::CPMRCtrlButton()
{
    m_Type = 1;
}

CPMRCtrlButton::~CPMRCtrlButton()
{
    // The base destructor can no longer reach this class's DestroyWnd, so window and font are
    // released here.
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlButton::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_FTButton;
    else
        ar >> m_FTButton;
}

bool CPMRCtrlButton::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "FTButton", m_FTButton);
    // The base stays inside "Control"; leaving it puts the caller back at its own element, ready
    // for the next control.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlButton::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "FTButton", m_FTButton);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlButton::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                               pm::Point offset, pm::Point origin)
{
    // A null screen ends here, before the old window is touched, so *screen below can be
    // dereferenced.
    if (!AttachToScreen(screen, offset))
        return false;
    // A footer button stands where its Rect says in the parent window.
    const pm::Rect rect = m_FTButton ? m_Rect : GetDisplayRect(origin);
    pm::WindowCreateParams params;
    params.className = "BUTTON";
    params.text = m_Text;
    params.style = pm::WS_CHILD | pm::WS_TABSTOP;
    // CreateOwnWindow first runs DestroyWnd, so a second CreateWnd replaces the window and picks
    // the font anew from the screen's style.
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen, [] { return pm::screenWindowFactory().CreateButtonWindow(); },
        params, parent, rect, [](pm::ButtonWindow &, const CStyleData &) {},
        [this](pm::ButtonWindow &window, const CStyleData &style) {
            if (m_ID == kNextButtonId)
                window.SetDefaultButtonStyle(true, true);
            if (style.m_CstClrs) {
                const pm::Colour face = style.m_colors[CStyleData::C3DFACE];
                const pm::Colour text = style.m_colors[CStyleData::CBTNTXT];
                // The same face and text pair fills all three states, so custom colours do not
                // change with the state.
                window.SetStateColours({face, text, face, text, face, text});
                window.SetEdgeColours({style.m_colors[CStyleData::C3DHLT],
                                       style.m_colors[CStyleData::C3DLIT],
                                       style.m_colors[CStyleData::C3DSH],
                                       style.m_colors[CStyleData::C3DSHDK]});
            } else {
                window.SetThemeHelper(true);
            }
            window.SetFlat(false, true);
            window.SetFlatFocus(true, true);
            window.SetFont(m_Font.logFont(), true);
            // The creation style says nothing about being enabled, so the stored flag is applied
            // once the window exists.
            SetEnabled(m_Enabled != 0);
        });
}

void CPMRCtrlButton::DestroyWnd()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlButton::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

bool CPMRCtrlButton::HandleMnemonic(std::string_view key)
{
    // With true, "Next &Now" does not answer "N", because its first N opens the caption; "&Next"
    // does.
    return ClickOnMnemonic(LiveWindow(m_pWnd), key, true);
}

void CPMRCtrlButton::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::ScreenWindow *window = GetWnd())
        window->SetWindowText(m_Text);
}

const pm::ScreenFont &CPMRCtrlButton::GetFont(CPMRScreenBase *screen)
{
    // A font made before CreateWnd is dropped there and made again.
    return MakeCommonFont(m_Font, screen);
}

bool CPMRCtrlButton::IsDefaultButton() const
{
    const pm::ButtonWindow *window = LiveWindow(m_pWnd);
    return window && window->IsDefaultButtonStyle();
}

std::unique_ptr<CScreenCtrlMsg> CPMRCtrlButton::MakeClickMessage() const
{
    return std::make_unique<CScreenCtrlMsg>(m_ID, CScreenCtrlMsg::kClick);
}

int CPMRCtrlButton::NotifyClicked()
{
    // The message is destroyed when this statement ends, so a receiver must not keep a pointer to
    // it.
    return NotifyScreen(*MakeClickMessage());
}
