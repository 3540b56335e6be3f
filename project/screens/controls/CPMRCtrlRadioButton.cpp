/*
 * Keeps one radio button's settings and check state, stores the settings, and shows the button in
 * an owner-drawn window. m_CheckState is the model's copy of the state: GetCheck refreshes it from
 * a live window, while SetCheck writes the copy first and then the window. On the radio buttons
 * screen a checked button also writes its ID into the screen's design variable. A click is
 * reported with the state read afresh from the window.
 */
#include "project/screens/controls/CPMRCtrlRadioButton.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/screens/RadioSelectionScreen.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

const pm::ArchiveClass &CPMRCtrlRadioButton::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlRadioButton>("CPMRCtrlRadioButton");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlRadioButton = (CPMRCtrlRadioButton::archiveClass(), true);

CPMRCtrlRadioButton::CPMRCtrlRadioButton()
{
    m_Type = 5;
}

CPMRCtrlRadioButton::~CPMRCtrlRadioButton()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlRadioButton::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    // The check state is not part of the record, so a button read into a new object starts with
    // CheckState 0.
    if (ar.isStoring())
        ar << m_Group << m_StartID << m_EndID;
    else
        ar >> m_Group >> m_StartID >> m_EndID;
}

bool CPMRCtrlRadioButton::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "Group", m_Group);
    ReadXmlInt(doc, "StartID", m_StartID);
    ReadXmlInt(doc, "EndID", m_EndID);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlRadioButton::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "Group", m_Group);
    WriteXmlInt(doc, "StartID", m_StartID);
    WriteXmlInt(doc, "EndID", m_EndID);
    // Ends the element the base part left open. Without this, whatever the caller writes next
    // would be nested inside this control.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlRadioButton::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                    pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset))
        return false;
    m_pParentWnd = parent;
    pm::WindowCreateParams params;
    params.className = "BUTTON";
    params.text = m_Text;
    params.style = pm::WS_CHILD | pm::WS_TABSTOP | pm::BS_OWNERDRAW;
    // In a dialog the arrow keys move between the controls from one WS_GROUP control up to the
    // next. This is separate from StartID and EndID, which decide the buttons that SetCheck
    // clears.
    if (m_Group)
        params.style |= pm::WS_GROUP;
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen,
        [] { return pm::screenWindowFactory().CreateRadioButtonWindow(); }, params, parent,
        GetDisplayRect(origin),
        [](pm::RadioButtonWindow &window, const CStyleData &style) {
            if (!style.m_CstClrs)
                return;
            window.SetColours({style.m_colors[CStyleData::CBG], style.m_colors[CStyleData::CTEXT],
                               style.m_colors[CStyleData::BDYTXT],
                               style.m_colors[CStyleData::C3DSHDK],
                               style.m_colors[CStyleData::C3DHLT],
                               style.m_colors[CStyleData::C3DLIT],
                               style.m_colors[CStyleData::C3DSH],
                               style.m_colors[CStyleData::CDISTXT]});
        },
        [this, screen](pm::RadioButtonWindow &window, const CStyleData &style) {
            window.SetWindowText(m_Text);
            window.SetControlArea(screen->GetControlArea());
            window.SetFont(m_Font.logFont(), true);
            window.SetFollowTheme(style.m_CstClrs == 0);
            if (!m_Enabled)
                window.EnableWindow(false);
            // The screen editor shows every button unchecked.
            if (!m_DesignMode)
                window.SetCheck(m_CheckState);
        });
}

void CPMRCtrlRadioButton::DestroyWnd()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlRadioButton::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

bool CPMRCtrlRadioButton::HandleMnemonic(std::string_view key)
{
    return ClickOnMnemonic(LiveWindow(m_pWnd), key, false);
}

void CPMRCtrlRadioButton::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::RadioButtonWindow *window = LiveWindow(m_pWnd)) {
        window->SetWindowText(m_Text);
        window->RedrawText();
    }
}

const pm::ScreenFont &CPMRCtrlRadioButton::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

int CPMRCtrlRadioButton::GetCheck()
{
    // Reading the state also updates m_CheckState. DestroyWnd does not read the window first, so a
    // state that must outlast the window has to be fetched while it is live.
    if (pm::RadioButtonWindow *window = LiveWindow(m_pWnd))
        m_CheckState = window->GetCheck();
    return m_CheckState;
}

void CPMRCtrlRadioButton::SetCheck(int check)
{
    m_CheckState = check;
    if (pm::RadioButtonWindow *window = LiveWindow(m_pWnd)) {
        // Zero clears just this button. Checking goes through the group: with StartID 501 and
        // EndID 503, checking 502 covers 501 to 503. A button that is already checked is left
        // alone. The models of the other buttons are not touched here; they pick up the change in
        // their own GetCheck.
        if (!check)
            window->SetCheck(pm::BST_UNCHECKED);
        else if (window->GetCheck() == pm::BST_UNCHECKED)
            window->CheckInGroup(m_StartID, m_EndID);
    }
    // Clearing a button leaves the variable as it is, since the button checked in its place sets
    // it. This part also runs without a live window.
    if (!m_CheckState || !m_Screen
        || m_Screen->runtimeClass().name() != kRadioButtonsScreenClass)
        return;
    // The variable receives the ID as text, so checking the button with ID 502 stores "502".
    if (const auto *selection = dynamic_cast<const pm::RadioSelectionScreen *>(m_Screen))
        m_Screen->SetDesignVariable(selection->GetSelectionVariable(), pm::formatInt(m_ID));
}

pm::Size CPMRCtrlRadioButton::GetIdealSize(pm::ScreenWindow *parent, CPMRScreenBase *screen)
{
    const std::unique_ptr<pm::ScreenCanvas> dc = parent ? parent->GetDC() : nullptr;
    if (!dc)
        return {0, 0};
    // The indicator: a space either side of the glyph and one more before
    // the text.
    const pm::RadioIndicatorGlyphs glyphs = dc->Metrics().radioIndicatorGlyphs();
    const int space = glyphs.spaceWidth;
    const int glyphWidth = glyphs.glyphWidth;
    const int glyphHeight = glyphs.glyphHeight;
    dc->SelectFont(GetFont(screen).logFont());
    // The text starts after a space, the glyph and another space: a glyph 13 wide with spaces of 3
    // gives 19.
    const int textLeft = glyphWidth + 2 * space;
    // Starts with no width, so that DT_CALCRECT, which measures without drawing, leaves the width
    // of the text alone in it.
    pm::Rect text{textLeft, 0, textLeft, 0};
    dc->DrawText(m_Text, text, pm::DT_CALCRECT | pm::DT_SINGLELINE | pm::DT_NOPREFIX);
    // Two of the four spaces surround the glyph and two are spare. With the numbers above, a text
    // 60 wide needs 60 + 13 + 12 = 85.
    const int width = text.width() + glyphWidth + 4 * space;
    // The third value is space plus glyph height, rounded down to an even number: 3 + 13 gives 16,
    // 3 + 12 gives 14. With a glyph 13 high, a text 15 high and borders of 1, the height is 16 + 2
    // = 18.
    const int height = std::max({glyphHeight, text.height(), 2 * ((space + glyphHeight) / 2)})
                       + 2 * pm::GetSystemMetrics(pm::SM_CYBORDER);
    return {width, height};
}

std::unique_ptr<CScreenCtrlMsg> CPMRCtrlRadioButton::MakeClickMessage()
{
    return MakeCheckedClickMessage(GetCheck());
}

int CPMRCtrlRadioButton::NotifyClicked()
{
    // The message is destroyed when this statement ends, so a receiver must not keep a pointer to
    // it.
    return NotifyScreen(*MakeClickMessage());
}
