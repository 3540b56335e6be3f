/*
 * Shows a captioned frame as a child BUTTON window with the group box style. CreateWnd gathers the
 * styles and the caption and leaves creation to CreateOwnWindow, handing it a factory and the
 * steps that set the font and the enabled state. m_Text keeps the caption independently of the
 * window, so SetText works before creation and the text survives DestroyWnd.
 */
#include "project/screens/controls/CPMRCtrlGroupBox.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "platform/Archive.h"

const pm::ArchiveClass &CPMRCtrlGroupBox::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlGroupBox>("CPMRCtrlGroupBox");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlGroupBox = (CPMRCtrlGroupBox::archiveClass(), true);

CPMRCtrlGroupBox::CPMRCtrlGroupBox()
{
    m_Type = 12;
    SetRect({0, 0, 100, 100}, {0, 0});
}

CPMRCtrlGroupBox::~CPMRCtrlGroupBox()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

bool CPMRCtrlGroupBox::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                 pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset))
        return false;
    pm::WindowCreateParams params;
    params.exStyle = pm::WS_EX_WINDOWEDGE;
    params.className = "BUTTON";
    params.text = m_Text;
    params.style = pm::WS_CHILD | pm::WS_TABSTOP | pm::BS_FLAT | pm::BS_GROUPBOX;
    // Copied to a local so that the factory lambda captures just this flag and not the control.
    const bool designMode = m_DesignMode != 0;
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen,
        [designMode] { return pm::screenWindowFactory().CreateGroupBoxWindow(designMode); },
        params, parent, GetDisplayRect(origin), [](pm::GroupBoxWindow &, const CStyleData &) {},
        [this](pm::GroupBoxWindow &window, const CStyleData &) {
            window.SetFont(m_Font.logFont(), true);
            // Repeated for each new window, since the style bits above do not include the disabled
            // state.
            SetEnabled(m_Enabled != 0);
        });
}

void CPMRCtrlGroupBox::DestroyWnd()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlGroupBox::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

void CPMRCtrlGroupBox::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::ScreenWindow *window = GetWnd())
        window->SetWindowText(m_Text);
}

const pm::ScreenFont &CPMRCtrlGroupBox::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}
