/*
 * Keeps a progress bar's settings, stores them in archives and XML, and shows the bar on a screen.
 * CreateWnd hands the settings to a platform window, which SetText and DestroyWnd act on later.
 * Draw hides that window, then reads its colours and its theme choice from it and paints the bar
 * on the caller's canvas. So the bar appears on the canvas only while m_pWnd is set and the
 * control is attached to a visible place on a screen, whose style supplies font and text colour.
 */
#include "project/screens/controls/CPMRCtrlProgressBar.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

// The progress window's smooth style.
constexpr std::uint32_t kSmoothStyle = 1;
// The visual style's progress bar and its bar part.
constexpr const char *kProgressThemeClass = "PROGRESS";
constexpr int kBarPart = 1;
constexpr pm::Colour kBlack = 0;

} // namespace

const pm::ArchiveClass &CPMRCtrlProgressBar::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlProgressBar>("CPMRCtrlProgressBar");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlProgressBar = (CPMRCtrlProgressBar::archiveClass(), true);

CPMRCtrlProgressBar::CPMRCtrlProgressBar()
{
    m_Type = 7;
}

CPMRCtrlProgressBar::~CPMRCtrlProgressBar()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlProgressBar::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    // Both branches name the fields in the same order. The operators are given values without
    // names, so a new field must go in the same place in both.
    if (ar.isStoring())
        ar << m_Style << m_Min << m_Max << m_XPStyleBars;
    else
        ar >> m_Style >> m_Min >> m_Max >> m_XPStyleBars;
}

bool CPMRCtrlProgressBar::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "Style", m_Style);
    ReadXmlInt(doc, "Min", m_Min);
    ReadXmlInt(doc, "Max", m_Max);
    ReadXmlInt(doc, "XPStyleBars", m_XPStyleBars);
    // Steps out of the "Control" element that the base part entered and left open for the fields
    // above.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlProgressBar::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "Style", m_Style);
    WriteXmlInt(doc, "Min", m_Min);
    WriteXmlInt(doc, "Max", m_Max);
    WriteXmlInt(doc, "XPStyleBars", m_XPStyleBars);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlProgressBar::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                    pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset))
        return false;
    pm::WindowCreateParams params;
    // Only the value 1 adds the smooth style; any other value creates the window without it.
    params.style = pm::WS_CHILD | (m_Style == 1 ? kSmoothStyle : 0);
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen,
        [] { return pm::screenWindowFactory().CreateProgressBarWindow(); }, params, parent,
        GetDisplayRect(origin),
        // Without custom colours a window that follows the visual style takes
        // the style's bar and chunk colours itself (SetFollowTheme below).
        [](pm::ProgressBarWindow &window, const CStyleData &style) {
            if (!style.m_CstClrs)
                return;
            window.SetColours({style.m_colors[CStyleData::CBG],
                               style.m_colors[CStyleData::CPRGRS],
                               style.m_colors[CStyleData::C3DSH],
                               style.m_colors[CStyleData::CTEXT]});
        },
        [this](pm::ProgressBarWindow &window, const CStyleData &style) {
            window.ModifyStyleEx(pm::WS_EX_CLIENTEDGE, 0);
            window.SetWindowText(m_Text);
            // Goes through LiveWindow, so on top of the line above it brings an immediate repaint.
            SetText(m_Text);
            window.SetFont(m_Font.logFont(), true);
            // Custom colours and the visual style exclude each other: with custom colours the
            // window must not follow the theme, and Draw then paints the bar by hand.
            window.SetFollowTheme(style.m_CstClrs == 0);
            window.SetRange(GetPackedRange());
            window.SetXPStyleBars(m_XPStyleBars);
            if (!m_Enabled)
                window.EnableWindow(false);
        });
}

void CPMRCtrlProgressBar::DestroyWnd()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlProgressBar::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

void CPMRCtrlProgressBar::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::ProgressBarWindow *window = LiveWindow(m_pWnd)) {
        window->SetWindowText(m_Text);
        window->RedrawNow();
    }
}

const pm::ScreenFont &CPMRCtrlProgressBar::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

std::uint32_t CPMRCtrlProgressBar::GetPackedRange() const
{
    // Min fills the low half and Max the high half: 0 and 100 give 0x00640000. Just 16 bits of
    // either survive, so 65536 becomes 0 and -1 becomes 0xFFFF. The mask on Min also keeps the
    // sign bits of a negative value out of Max's half.
    return (static_cast<std::uint32_t>(m_Min) & 0xFFFFu)
           | ((static_cast<std::uint32_t>(m_Max) & 0xFFFFu) << 16);
}

void CPMRCtrlProgressBar::Draw(pm::ScreenWindow *, pm::ScreenCanvas &dc, pm::Point origin)
{
    if (!m_Screen || !m_Visible)
        return;
    const CStyleData &style = m_Screen->GetStyle();
    const pm::LogFont &font = GetFont(m_Screen).logFont();
    // The canvas belongs to the caller, so the font, text colour and background mode it had are
    // kept here and put back at the end.
    const pm::LogFont oldFont = dc.SelectFont(font);
    const pm::Colour textColour = style.m_CstClrs ? style.m_colors[CStyleData::CTEXT]
                                                  : pm::GetSysColor(pm::COLOR_WINDOWTEXT);
    const pm::Colour oldColour = dc.SetTextColor(textColour);
    const int oldMode = dc.SetBkMode(pm::TRANSPARENT);
    if (m_pWnd) {
        // The window only holds the bar's settings; the canvas shows the bar.
        if (m_pWnd->IsWindow())
            m_pWnd->ShowWindow(false);
        const pm::Rect rect = GetDisplayRect(origin);
        // The theme is tried only when the window follows it. If drawing it fails, themed is false
        // and the plain painting below takes over, so a bar appears either way.
        const bool themed = m_pWnd->FollowsTheme()
                            && dc.DrawThemeBackground(kProgressThemeClass, kBarPart, 0, rect);
        if (!themed) {
            const pm::ProgressBarColours colours = m_pWnd->GetColours();
            if (m_XPStyleBars) {
                // The filled shape starts one pixel further right and down than the outline: a bar
                // at 0, 0 to 100, 20 is filled from 1, 1. The black outline is drawn second and
                // without a fill, so it does not cover the inner shape.
                const pm::Rect inner{rect.left + 1, rect.top + 1, rect.right, rect.bottom};
                dc.RoundRect(inner, {5, 5}, colours.frame, colours.barBack);
                dc.RoundRect(rect, {5, 5}, kBlack, std::nullopt);
            } else {
                dc.Rectangle(rect, kBlack, colours.barBack);
            }
        }
        dc.SelectFont(font);
        m_pWnd->DrawProgressText(dc, rect);
    }
    // Reached without a window as well, so the canvas gets its old state back on every path that
    // changed it.
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectFont(oldFont);
}
