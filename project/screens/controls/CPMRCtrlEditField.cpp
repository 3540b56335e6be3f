/*
 * Holds the settings of a text entry field, reads and writes them as archive or XML data, and
 * shows them in a child EDIT window. CreateWnd turns the settings into window styles and then
 * fills in the mask or text, the colours and the font, so a style setting changed later shows only
 * after another CreateWnd. m_Text is the text while no window lives; SetText writes it and a live
 * window, and GetText chooses between the two. LoadLanguageText stores the mask and its
 * placeholder without touching a window, so it has to run before CreateWnd for them to show.
 */
#include "project/screens/controls/CPMRCtrlEditField.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/controls/ItemNumberText.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPMRCtrlEditField::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlEditField>("CPMRCtrlEditField");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlEditField = (CPMRCtrlEditField::archiveClass(), true);

CPMRCtrlEditField::CPMRCtrlEditField()
{
    m_Type = 6;
}

CPMRCtrlEditField::~CPMRCtrlEditField()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlEditField::Serialize(pm::Archive &ar)
{
    // Values go into the archive without names, so the storing and loading lists must name the
    // same fields in the same order, after the base's part and the record version.
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        ar << m_TextAlign << m_VertScroll << m_HorizScroll << m_RTLReadingOrder << m_Style
           << m_Mode << m_MaskReturnMode << m_ReadOnly << m_StartNewRow << m_SizeColumns
           << m_Variable;
    } else {
        ar >> m_TextAlign >> m_VertScroll >> m_HorizScroll >> m_RTLReadingOrder >> m_Style
            >> m_Mode >> m_MaskReturnMode >> m_ReadOnly >> m_StartNewRow >> m_SizeColumns
            >> m_Variable;
    }
}

bool CPMRCtrlEditField::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" the position is not inside one: read nothing.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "TextAlign", m_TextAlign);
    ReadXmlInt(doc, "VertScroll", m_VertScroll);
    ReadXmlInt(doc, "HorizScroll", m_HorizScroll);
    ReadXmlInt(doc, "RTLReadingOrder", m_RTLReadingOrder);
    ReadXmlInt(doc, "Style", m_Style);
    ReadXmlInt(doc, "Mode", m_Mode);
    ReadXmlInt(doc, "MaskReturnMode", m_MaskReturnMode);
    ReadXmlInt(doc, "ReadOnly", m_ReadOnly);
    ReadXmlInt(doc, "StartNewRow", m_StartNewRow);
    ReadXmlInt(doc, "SizeColumns", m_SizeColumns);
    ReadXmlString(doc, "Variable", m_Variable);
    // The base reader left the position inside "Control"; stepping out lets the caller's next read
    // start beside it. The early return above skips this because no element was entered.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlEditField::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "TextAlign", m_TextAlign);
    WriteXmlInt(doc, "VertScroll", m_VertScroll);
    WriteXmlInt(doc, "HorizScroll", m_HorizScroll);
    WriteXmlInt(doc, "RTLReadingOrder", m_RTLReadingOrder);
    WriteXmlInt(doc, "Style", m_Style);
    WriteXmlInt(doc, "Mode", m_Mode);
    WriteXmlInt(doc, "MaskReturnMode", m_MaskReturnMode);
    WriteXmlInt(doc, "ReadOnly", m_ReadOnly);
    WriteXmlInt(doc, "StartNewRow", m_StartNewRow);
    WriteXmlInt(doc, "SizeColumns", m_SizeColumns);
    WriteXmlString(doc, "Variable", m_Variable);
    // Closes the "Control" element that the base writer leaves open for the fields above.
    doc.LeaveElement();
    return true;
}

// Without a live window only the base's part happens; CreateWnd then derives the disabled and
// read-only bits from m_Enabled.
void CPMRCtrlEditField::SetEnabled(bool enabled)
{
    CPMRCtrlBase::SetEnabled(enabled);
    if (pm::MaskedEditWindow *window = LiveWindow(m_pWnd))
        window->SetReadOnly(!enabled);
}

bool CPMRCtrlEditField::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                  pm::Point offset, pm::Point origin)
{
    // On either failure DestroyWnd is not reached, so a window from an earlier call stays. The
    // screen is attached first, even when parent turns out to be null.
    if (!AttachToScreen(screen, offset) || !parent)
        return false;
    DestroyWnd();

    std::uint32_t style;
    if (m_Style == 1) {
        style = pm::WS_CHILD | pm::WS_TABSTOP | pm::ES_MULTILINE | pm::ES_AUTOVSCROLL
                | pm::ES_WANTRETURN;
        if (m_VertScroll)
            style |= pm::WS_VSCROLL;
        if (m_HorizScroll)
            style |= pm::WS_HSCROLL;
    } else {
        style = pm::WS_CHILD | pm::WS_TABSTOP | pm::ES_AUTOHSCROLL;
        // The password style belongs to this branch because Win32 supports ES_PASSWORD for
        // single-line edit controls only.
        if (m_Mode == 1)
            style |= pm::ES_PASSWORD;
    }
    if (m_TextAlign == 1)
        style |= pm::ES_CENTER;
    else if (m_TextAlign == 2)
        style |= pm::ES_RIGHT;
    if (!m_Enabled)
        style |= std::uint32_t{pm::WS_DISABLED} | pm::ES_READONLY;

    m_pWnd = pm::screenWindowFactory().CreateMaskedEditWindow();
    if (!m_pWnd)
        return false;
    pm::WindowCreateParams params;
    params.exStyle = pm::WS_EX_CLIENTEDGE;
    if (m_RTLReadingOrder)
        params.exStyle |= pm::WS_EX_RTLREADING;
    params.className = "EDIT";
    params.style = style;
    if (!CreateChildWindow(*m_pWnd, params, parent, GetDisplayRect(origin)))
        return false;
    m_pWnd->SetOwner(this);

    // The multi-line choice does not exclude masked input.
    if (m_Mode == 2) {
        // The prompt is a single character: "_#" gives '_', and an empty placeholder gives a
        // blank.
        m_pWnd->SetPromptSymbol(m_MaskPlaceholder.empty() ? ' ' : m_MaskPlaceholder.front());
        m_pWnd->SetMask(m_Mask);
        m_pWnd->SetInputData(m_Text, 0, true);
        // Set last, once the prompt, the mask and the data are all in place, because GetText
        // trusts the window's text in masked mode only from here on.
        m_MaskApplied = true;
    } else {
        m_pWnd->SetWindowText(m_Text);
    }

    GetFont(screen);
    const CStyleData &styleData = screen->GetStyle();
    if (styleData.m_CstClrs) {
        m_pWnd->SetColours(styleData.m_colors[CStyleData::CBG],
                           styleData.m_colors[CStyleData::CTEXT]);
    }
    // Must follow SetColours: the brush is made from the window's current background colour, which
    // is the style's own when custom colours are on.
    m_pWnd->SetBackgroundBrush(m_pWnd->GetBackgroundColour());
    m_pWnd->SetFont(m_Font.logFont(), true);
    return true;
}

void CPMRCtrlEditField::DestroyWnd()
{
    // The flag describes the window being destroyed; left set, it would make GetText read the next
    // window before its mask is in place.
    m_MaskApplied = false;
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlEditField::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

void CPMRCtrlEditField::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::ScreenWindow *window = GetWnd())
        window->SetWindowText(m_Text);
}

void CPMRCtrlEditField::LoadLanguageText(const CStaticLanguageManager &manager)
{
    CPMRCtrlBase::LoadLanguageText(manager);
    // No fallback: a language without them gives the message ids.
    m_Mask = ExpandCtrlDesignVariables(manager.GetMessage(GetMaskMessageId()));
    m_MaskPlaceholder = ExpandCtrlDesignVariables(manager.GetMessage(GetPlaceholderMessageId()));
}

void CPMRCtrlEditField::InitDefaultText(CPMRScreenBase *screen)
{
    CPMRCtrlBase::InitDefaultText(screen);
    if (!screen)
        return;
    // An empty mask and a blank prompt are the starting texts; the blank equals what CreateWnd
    // uses for an empty placeholder. The ids must be the ones LoadLanguageText reads and
    // RemoveMessages deletes.
    screen->AddMessageToAllLanguages(GetMaskMessageId(), "");
    screen->AddMessageToAllLanguages(GetPlaceholderMessageId(), " ");
}

void CPMRCtrlEditField::RemoveMessages(CPMRScreenBase *screen)
{
    CPMRCtrlBase::RemoveMessages(screen);
    if (!screen)
        return;
    screen->RemoveMessageFromAllLanguages(GetMaskMessageId());
    screen->RemoveMessageFromAllLanguages(GetPlaceholderMessageId());
}

const pm::ScreenFont &CPMRCtrlEditField::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

std::string CPMRCtrlEditField::GetText() const
{
    pm::MaskedEditWindow *window = LiveWindow(m_pWnd);
    // A masked window is already live between its creation and SetInputData in CreateWnd. A call
    // in that gap gets m_Text, not the text of a window that has not been filled.
    if (!window || (m_Mode == 2 && !m_MaskApplied))
        return m_Text;
    return window->GetWindowText();
}

void CPMRCtrlEditField::SetSel(int start, int end, bool noScroll)
{
    pm::MaskedEditWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return;
    // Selecting also moves the focus to the field. Setting a selection does not scroll a Win32
    // edit control by itself, hence the separate ScrollCaret unless noScroll is set.
    window->SetFocus();
    window->SetSel(start, end);
    if (!noScroll)
        window->ScrollCaret();
}

std::string CPMRCtrlEditField::GetMaskMessageId() const
{
    // Item number 3 gives "IDS_CTRL_EDIT_MASK_03".
    return pm::numberedText("IDS_CTRL_EDIT_MASK_", GetItemNumber());
}

std::string CPMRCtrlEditField::GetPlaceholderMessageId() const
{
    return pm::numberedText("IDS_CTRL_EDIT_MASK_PLACE_HOLDER_", GetItemNumber());
}
