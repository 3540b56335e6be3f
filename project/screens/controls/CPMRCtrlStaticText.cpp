/*
 * Paints a label's text straight onto the screen's canvas and passes its mnemonic on to a later
 * control. CreateWnd attaches the label to its screen, makes the font and remembers the parent
 * window; Draw and HandleMnemonic do nothing until there is a screen. The font is cached in m_Font
 * and made by GetFont when absent, so a change of style or heading shows only after the font has
 * been deleted. Changes of visibility or enabling reach the display by invalidating the label's
 * rectangle on the parent window.
 */
#include "project/screens/controls/CPMRCtrlStaticText.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/windows/ListWindow.h"
#include "project/screens/windows/MaskedEditWindow.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/MulDiv.h"

namespace {

constexpr int kTypeStaticText = 2;
constexpr int kTypeEditField = 6;
constexpr int kTypeListBox = 11;
constexpr int kBold = 700;

// Whether a control of the type takes the focus from a label's mnemonic: not
// another label, a category, a group box, a billboard or an unknown type.
bool takesMnemonicFocus(int type)
{
    // Leaves 1, 3 to 8, 10 and 11. Codes 12 and 13, the group box and the billboard, fail the
    // upper limit.
    return type >= 1 && type <= 11 && type != kTypeStaticText && type != 9;
}

void focusControl(CPMRCtrlBase &control)
{
    pm::ScreenWindow *window = control.GetWnd();
    // A control without a window is passed over silently, yet HandleMnemonic still reports the key
    // as used.
    if (!window)
        return;
    window->SetFocus();
    // The window's kind is tested as well as the control's type because the static_cast below
    // checks nothing at run time.
    if (control.GetType() == kTypeEditField && window->Kind() == pm::WindowKind::MaskedEdit) {
        auto *edit = static_cast<pm::MaskedEditWindow *>(window);
        edit->SetSel(0, -1);
        edit->ScrollCaret();
    } else if (control.GetType() == kTypeListBox
               && (window->Kind() == pm::WindowKind::List
                   || window->Kind() == pm::WindowKind::CheckList)) {
        auto *list = static_cast<pm::ListWindow *>(window);
        // Only a list without a current item is moved to its first one; an existing choice stays.
        if (list->GetCurSel() == pm::kListError)
            list->SetCurSel(0);
    }
}

} // namespace

const pm::ArchiveClass &CPMRCtrlStaticText::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlStaticText>("CPMRCtrlStaticText");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlStaticText = (CPMRCtrlStaticText::archiveClass(), true);

CPMRCtrlStaticText::CPMRCtrlStaticText()
{
    m_Type = kTypeStaticText;
}

CPMRCtrlStaticText::~CPMRCtrlStaticText() = default;

void CPMRCtrlStaticText::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_IsHeading;
    else
        ar >> m_IsHeading;
}

bool CPMRCtrlStaticText::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "IsHeading", m_IsHeading);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlStaticText::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "IsHeading", m_IsHeading);
    doc.LeaveElement();
    return true;
}

void CPMRCtrlStaticText::invalidateOnCanvas()
{
    // The parent is null until CreateWnd has run, so earlier state changes ask for no repaint.
    if (m_pParentWnd && m_pParentWnd->IsWindow())
        m_pParentWnd->InvalidateRect(GetDisplayRect({0, 0}), true);
}

void CPMRCtrlStaticText::SetVisible(bool visible)
{
    CPMRCtrlBase::SetVisible(visible);
    invalidateOnCanvas();
}

void CPMRCtrlStaticText::SetEnabled(bool enabled)
{
    CPMRCtrlBase::SetEnabled(enabled);
    invalidateOnCanvas();
}

bool CPMRCtrlStaticText::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                   pm::Point offset, pm::Point)
{
    if (!AttachToScreen(screen, offset))
        return false;
    // GetFont returns an existing font unchanged, so the old one must go first or a new style
    // would not be picked up.
    m_Font.DeleteObject();
    GetFont(screen);
    m_pParentWnd = parent;
    return true;
}

void CPMRCtrlStaticText::DestroyWnd()
{
    m_Font.DeleteObject();
}

const pm::ScreenFont &CPMRCtrlStaticText::GetFont(CPMRScreenBase *screen)
{
    if (m_Font.hasFont())
        return m_Font;
    if (screen && screen->GetStyle().m_CstFnts) {
        const int number =
            m_IsHeading ? CStyleData::StaticHeadingFont : CStyleData::StaticTextFont;
        m_Font.CreateFromFont(screen->GetStyle().GetFont(number), 255);
    }
    // Reached both when the style has no custom fonts and when making the custom font left m_Font
    // empty.
    if (!m_Font.hasFont()) {
        pm::LogFont font = pm::DefaultGuiFont();
        if (m_IsHeading) {
            font.weight = kBold;
            // A negative height asks for character height rather than cell height. At 96 pixels
            // per inch, 14 points come to 14 * 96 / 72, about 18.7 pixels.
            font.height = -pm::mulDiv(kHeadingPoints, pm::kPixelsPerInch, 72);
        }
        m_Font.CreateFontIndirect(font);
    }
    return m_Font;
}

void CPMRCtrlStaticText::Draw(pm::ScreenWindow *, pm::ScreenCanvas &dc, pm::Point origin)
{
    if (!m_Screen || !m_Visible)
        return;
    const CStyleData &style = m_Screen->GetStyle();
    // The canvas is shared with whatever is drawn next, so the old font, colour and background
    // mode are kept and put back at the end.
    const pm::LogFont oldFont = dc.SelectFont(GetFont(m_Screen).logFont());
    const pm::Colour oldColour = dc.SetTextColor(style.m_CstClrs
                                                     ? style.m_colors[CStyleData::BDYTXT]
                                                     : pm::GetSysColor(pm::COLOR_WINDOWTEXT));
    const int oldMode = dc.SetBkMode(pm::TRANSPARENT);
    pm::Rect rect = GetDisplayRect(origin);
    std::uint32_t flags = pm::DT_WORDBREAK | pm::DT_EXPANDTABS;
    if (!m_bPrefix)
        flags |= pm::DT_NOPREFIX;
    dc.DrawText(m_Text, rect, flags);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

bool CPMRCtrlStaticText::HandleMnemonic(std::string_view key)
{
    if (!m_Screen || !m_Visible || !m_Enabled)
        return false;
    if (!CaptionAnswersMnemonic(m_Text, key, false))
        return false;
    const CPMRCtrlList &controls = m_Screen->GetControlList();
    std::size_t next = 0;
    // The first control with this label's ID marks the place.
    while (next < controls.size() && controls[next]->GetID() != m_ID)
        ++next;
    // Starts behind the label. For a label, a hidden button and an edit field at 0, 1 and 2, the
    // button is skipped and the edit field gets the focus. If no control has the ID, next is
    // already past the end and the loop does not run.
    for (++next; next < controls.size(); ++next) {
        CPMRCtrlBase &control = *controls[next];
        if (!control.m_Visible)
            continue;
        // The first visible control decides: if it takes no focus, the search ends instead of
        // trying later ones.
        if (!takesMnemonicFocus(control.GetType()))
            return false;
        focusControl(control);
        return true;
    }
    return false;
}

void CPMRCtrlStaticText::SetText(std::string_view text)
{
    m_Text = std::string(text);
}
