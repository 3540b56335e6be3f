/*
 * Shows text on a screen in a plain edit window or in an HTML view, as m_IsHTML selects. m_Text
 * holds the text for both; on a custom screen CreateWnd fills it from the language messages or
 * from a file before it makes the window. The edit window takes the text at creation, but the HTML
 * view first loads a blank page, and LoadPendingHtml delivers the text afterwards. SetHtmlMode
 * changes the kind by destroying the window and creating the other one. The functions at the end
 * read the text file and word its errors.
 */
#include "project/screens/controls/CPMRCtrlScrollingText.h"

#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/windows/MaskedEditWindow.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/files/CBWTextFile.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr const char *kFileMessageFormat = "IDS_CTRL_SCROLLTEXT_FILE_%02d";
// The file-name message of files from older versions, on every screen.
constexpr const char *kOldFileMessage = "IDS_CTRL_SCROLLTEXT_FILE";
// How long LoadHtml waits once for a view that has no document yet.
constexpr std::chrono::milliseconds kDocumentWait{10};

// Fills in the first "%s" by plain replacement rather than formatting, so a percent sign in the
// path is left as it is. A format without "%s" comes back unchanged.
std::string replacePath(std::string_view format, std::string_view path)
{
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

} // namespace

const pm::ArchiveClass &CPMRCtrlScrollingText::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlScrollingText>("CPMRCtrlScrollingText");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlScrollingText = (CPMRCtrlScrollingText::archiveClass(), true);

CPMRCtrlScrollingText::CPMRCtrlScrollingText()
{
    m_Type = 3;
}

CPMRCtrlScrollingText::~CPMRCtrlScrollingText()
{
    // In a destructor this call runs this class's own DestroyWnd, even when the object is of a
    // derived class.
    DestroyWnd();
}

void CPMRCtrlScrollingText::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    // The file path is not part of the record; on a custom screen CreateWnd takes it from the
    // language messages. The two field lists must keep the same order.
    if (ar.isStoring()) {
        ar << m_IsHTML << m_TextAlign << m_VertScroll << m_HorizScroll << m_RTLReadingOrder
           << m_Style << m_ReadOnly << m_SpecifyType << m_Variable;
    } else {
        ar >> m_IsHTML >> m_TextAlign >> m_VertScroll >> m_HorizScroll >> m_RTLReadingOrder
            >> m_Style >> m_ReadOnly >> m_SpecifyType >> m_Variable;
    }
}

bool CPMRCtrlScrollingText::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" element the position never went in, so nothing
    // steps out of the caller's element.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "IsHTML", m_IsHTML);
    ReadXmlInt(doc, "TextAlign", m_TextAlign);
    ReadXmlInt(doc, "VertScroll", m_VertScroll);
    ReadXmlInt(doc, "HorizScroll", m_HorizScroll);
    ReadXmlInt(doc, "RTLReadingOrder", m_RTLReadingOrder);
    ReadXmlInt(doc, "Style", m_Style);
    ReadXmlInt(doc, "ReadOnly", m_ReadOnly);
    ReadXmlInt(doc, "SpecifyType", m_SpecifyType);
    ReadXmlString(doc, "Variable", m_Variable);
    // Older versions kept the file name here; the screen's reader moves it
    // into the language tables.
    if (ReadXmlString(doc, "FilePath", m_FilePath))
        m_bFilePathFromXml = 1;
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlScrollingText::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "IsHTML", m_IsHTML);
    WriteXmlInt(doc, "TextAlign", m_TextAlign);
    WriteXmlInt(doc, "VertScroll", m_VertScroll);
    WriteXmlInt(doc, "HorizScroll", m_HorizScroll);
    WriteXmlInt(doc, "RTLReadingOrder", m_RTLReadingOrder);
    WriteXmlInt(doc, "Style", m_Style);
    WriteXmlInt(doc, "ReadOnly", m_ReadOnly);
    WriteXmlInt(doc, "SpecifyType", m_SpecifyType);
    WriteXmlString(doc, "Variable", m_Variable);
    // FilePath is read by LoadXml but not written here, so a name from an older file is kept on
    // saving only once MoveXmlFilePathToLanguages has put it into the messages.
    doc.LeaveElement();
    return true;
}

void CPMRCtrlScrollingText::SetVisible(bool visible)
{
    if (!m_IsHTML) {
        CPMRCtrlBase::SetVisible(visible);
        return;
    }
    // The flag is kept even without a view, so the choice is not lost while no window exists.
    m_Visible = visible ? 1 : 0;
    if (pm::HtmlViewWindow *view = LiveWindow(m_pBrowserWnd))
        view->ShowWindow(visible);
}

// A disabled edit window is read-only too, the same pairing that editStyle applies at creation.
void CPMRCtrlScrollingText::SetEnabled(bool enabled)
{
    CPMRCtrlBase::SetEnabled(enabled);
    // Enabling gives back the stored read-only setting, not a writable text.
    if (pm::ScrollingTextWindow *edit = m_IsHTML ? nullptr : LiveWindow(m_pEditWnd))
        edit->SetReadOnly(!enabled || m_ReadOnly);
}

bool CPMRCtrlScrollingText::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                      pm::Point offset, pm::Point origin)
{
    // The control is attached before the parent is tested, so a null parent fails the call but
    // leaves the control attached to the screen.
    if (!AttachToScreen(screen, offset) || !parent)
        return false;
    // A second call replaces the window. It clears both kinds, so a window of the kind shown
    // before does not stay behind.
    DestroyWnd();
    m_pParentWnd = parent;

    // On other screens m_Text is used as it stands, so whoever sets up the control must have set
    // it.
    if (IsOnCustomScreen()) {
        const CStaticLanguageManager &messages = screen->m_LanguageManager;
        m_Text = ExpandCtrlDesignVariables(messages.GetMessage(GetTextMessageId()));
        // SpecifyType 0 takes the text from a file in place of the message. Design variables are
        // expanded twice, first in the path, so that the file can be found, and then in its
        // content. If reading fails, the error sentence becomes the text, and the window is still
        // created.
        if (m_SpecifyType == 0) {
            m_FilePath = ExpandCtrlDesignVariables(messages.GetMessage(GetFileMessageId()));
            std::string content;
            const int result = ReadTextFileToString(m_FilePath, content);
            m_Text = result == kTextFileRead ? ExpandCtrlDesignVariables(content)
                                             : ScrollingTextFileError(result, m_FilePath);
        }
        SetText(m_Text);
    }

    const pm::Rect rect = GetDisplayRect(origin);
    const bool made = m_IsHTML ? createHtmlView(rect) : createEditWindow(*screen, rect);
    // A failed step can leave a window object behind that was made but not created, so both
    // pointers are cleared before the failure is reported.
    if (!made) {
        DestroyWnd();
        return false;
    }
    return true;
}

bool CPMRCtrlScrollingText::createHtmlView(const pm::Rect &rect)
{
    m_pBrowserWnd = pm::screenWindowFactory().CreateHtmlViewWindow();
    if (!m_pBrowserWnd)
        return false;
    pm::WindowCreateParams params;
    params.text = "WebWindow";
    params.style = pm::WS_CHILD | pm::WS_TABSTOP;
    params.rect = rect;
    params.parent = m_pParentWnd;
    params.id = m_ID;
    if (!m_pBrowserWnd->Create(params))
        return false;
    m_pBrowserWnd->SetOwner(this);
    if (!m_DesignMode)
        SetEnabled(m_Enabled != 0);
    // Gives the view a page to start from, because LoadHtml gives up on a view that has no
    // document.
    m_pBrowserWnd->ShowBlank();
    if (m_SpecifyType == 0 && m_DesignMode) {
        // The screen editor names the file rather than showing it.
        m_Text = "Control will display: " + m_FilePath;
        LoadHtml(m_Text);
        return true;
    }
    // The text (for a file: the file's text or its error) is loaded when the
    // blank page is complete.
    m_bHtmlPending = 1;
    return true;
}

std::uint32_t CPMRCtrlScrollingText::editStyle() const
{
    std::uint32_t style = pm::WS_CHILD | pm::WS_TABSTOP;
    // Style 1 is the multi-line text. With VertScroll 1, HorizScroll 0 and ReadOnly 1 the result
    // is the child and tab stop styles plus ES_MULTILINE, WS_VSCROLL, ES_AUTOVSCROLL and
    // ES_READONLY. For left-aligned text, a multi-line edit control without horizontal scrolling
    // wraps its lines, so HorizScroll decides the wrapping as well.
    if (m_Style == 1) {
        style |= pm::ES_MULTILINE;
        if (m_VertScroll)
            style |= std::uint32_t{pm::WS_VSCROLL} | pm::ES_AUTOVSCROLL;
        if (m_HorizScroll)
            style |= pm::WS_HSCROLL;
    } else {
        // A single line scrolls sideways as the user types; VertScroll and HorizScroll have no
        // effect here.
        style |= pm::ES_AUTOHSCROLL;
    }
    if (m_ReadOnly)
        style |= pm::ES_READONLY;
    // Values other than 1 and 2 add no flag, which leaves the text left-aligned.
    if (m_TextAlign == 1)
        style |= pm::ES_CENTER;
    else if (m_TextAlign == 2)
        style |= pm::ES_RIGHT;
    if (!m_Enabled)
        style |= std::uint32_t{pm::WS_DISABLED} | pm::ES_READONLY;
    return style;
}

bool CPMRCtrlScrollingText::createEditWindow(CPMRScreenBase &screen, const pm::Rect &rect)
{
    m_pEditWnd = pm::screenWindowFactory().CreateScrollingTextWindow();
    if (!m_pEditWnd)
        return false;
    pm::WindowCreateParams params;
    params.exStyle = pm::WS_EX_CLIENTEDGE;
    if (m_RTLReadingOrder)
        params.exStyle |= pm::WS_EX_RTLREADING;
    params.className = "EDIT";
    params.text = "Scrolling";
    params.style = editStyle();
    params.rect = rect;
    params.parent = m_pParentWnd;
    params.id = m_ID;
    if (!m_pEditWnd->Create(params))
        return false;
    m_pEditWnd->SetOwner(this);
    // Replaces the fixed text that the window was created with.
    m_pEditWnd->SetWindowText(m_Text);
    // Called for its effect: it fills m_Font, which SetFont uses below.
    GetFont(&screen);
    const CStyleData &style = screen.GetStyle();
    if (style.m_CstClrs)
        m_pEditWnd->SetColours(style.m_colors[CStyleData::CBG], style.m_colors[CStyleData::CTEXT]);
    // Comes after SetColours so that the brush is built from the colours just set.
    m_pEditWnd->RebuildBackgroundBrush();
    m_pEditWnd->SetFont(m_Font.logFont(), true);
    m_pEditWnd->SetConfigured(true);
    // The window is created without WS_VISIBLE, so a visible control has to be shown explicitly.
    SetVisible(m_Visible != 0);
    return true;
}

void CPMRCtrlScrollingText::DestroyWnd()
{
    // Neither window is chosen by m_IsHTML here. SetHtmlMode changes that flag before it calls
    // this method, so a test of the flag would miss the window of the old kind.
    DestroyCommonWindow(m_pEditWnd, m_Font);
    if (m_pBrowserWnd) {
        if (m_pBrowserWnd->IsWindow())
            m_pBrowserWnd->DestroyWindow();
        m_pBrowserWnd.reset();
    }
}

void CPMRCtrlScrollingText::Draw(pm::ScreenWindow *, pm::ScreenCanvas &, pm::Point)
{
    // The canvas is not used: drawing in the screen editor means loading the text into the HTML
    // view again. A plain edit window needs nothing here.
    if (m_DesignMode && m_Visible && GetWindowKind() == kHtmlWindow)
        LoadHtml(WrapHtml(m_Text));
}

int CPMRCtrlScrollingText::GetWindowKind() const
{
    // The flag picks the pointer to look at, and that window must also be live. GetWnd relies on
    // this when it returns the pointer without another test.
    if (m_IsHTML)
        return LiveWindow(m_pBrowserWnd) ? kHtmlWindow : kNoWindow;
    return LiveWindow(m_pEditWnd) ? kEditWindow : kNoWindow;
}

pm::ScreenWindow *CPMRCtrlScrollingText::GetWnd() const
{
    switch (GetWindowKind()) {
    case kHtmlWindow:
        return m_pBrowserWnd.get();
    case kEditWindow:
        return m_pEditWnd.get();
    default:
        return nullptr;
    }
}

void CPMRCtrlScrollingText::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (!m_IsHTML) {
        if (pm::ScrollingTextWindow *edit = LiveWindow(m_pEditWnd))
            edit->SetWindowText(m_Text);
    } else if (LiveWindow(m_pBrowserWnd)) {
        // A file's text stands in Text as well: the view never navigates.
        LoadHtml(WrapHtml(m_Text));
    }
}

void CPMRCtrlScrollingText::InitDefaultText(CPMRScreenBase *screen)
{
    CPMRCtrlBase::InitDefaultText(screen);
    // Adds an empty file name for each language, so that the ID which CreateWnd looks up exists
    // from the start.
    if (screen)
        screen->AddMessageToAllLanguages(GetFileMessageId(), "");
}

void CPMRCtrlScrollingText::RemoveMessages(CPMRScreenBase *screen)
{
    CPMRCtrlBase::RemoveMessages(screen);
    // The ID is built from the item number, so this finds the message only while the number is the
    // one it was added under.
    if (screen)
        screen->RemoveMessageFromAllLanguages(GetFileMessageId());
}

void CPMRCtrlScrollingText::MoveXmlFilePathToLanguages(CPMRScreenBase &screen)
{
    if (!m_bFilePathFromXml)
        return;
    // Cleared first, so a second call does not add the messages again.
    m_bFilePathFromXml = 0;
    // AddFileMessage returns without doing anything when no screen is set, so the screen has to be
    // stored before the call.
    m_Screen = &screen;
    AddFileMessage(m_FilePath);
}

const pm::ScreenFont &CPMRCtrlScrollingText::GetFont(CPMRScreenBase *screen)
{
    // A font that exists is returned whatever m_IsHTML says now; the choice below is made only
    // when there is none.
    if (m_Font.hasFont())
        return m_Font;
    // HTML shows in the view's own fonts; the style's control font is for
    // plain text.
    if (!m_IsHTML)
        return MakeCommonFont(m_Font, screen);
    m_Font.CreateFontIndirect(pm::DefaultGuiFont());
    return m_Font;
}

std::string CPMRCtrlScrollingText::GetCurrentText() const
{
    // The edit window comes first because the user may have typed into it since m_Text was set. In
    // HTML mode there is no edit window and m_Text is returned.
    if (const pm::ScrollingTextWindow *edit = LiveWindow(m_pEditWnd))
        return edit->GetWindowText();
    return m_Text;
}

void CPMRCtrlScrollingText::SetHtmlMode(int kind)
{
    m_IsHTML = kind == kHtmlWindow ? 1 : 0;
    // Must come before DestroyWnd, or text typed into the edit window would be lost. It works
    // after the flag has changed because GetCurrentText looks at the edit window and not at the
    // flag. On a custom screen CreateWnd then takes the text from the messages again.
    m_Text = GetCurrentText();
    DestroyWnd();
    CreateWnd(m_pParentWnd, m_Screen, m_Offset, {0, 0});
}

void CPMRCtrlScrollingText::LoadHtml(std::string_view text)
{
    pm::HtmlViewWindow *view = LiveWindow(m_pBrowserWnd);
    if (!view)
        return;
    // Blocks the calling thread for one short wait at most. If there is still no document the view
    // stays as it is, while m_Text keeps the text for a later load.
    if (!view->HasDocument()) {
        std::this_thread::sleep_for(kDocumentWait);
        if (!view->HasDocument())
            return;
    }
    // A view that cannot take the text keeps what it shows.
    (void)view->LoadHtml(text);
}

bool CPMRCtrlScrollingText::LoadPendingHtml()
{
    if (!m_bHtmlPending)
        return false;
    // Cleared before loading, so the text is delivered once even if loading leads back here. The
    // result true means that a load was due, not that the view took the text.
    m_bHtmlPending = 0;
    LoadHtml(WrapHtml(m_Text));
    return true;
}

void CPMRCtrlScrollingText::AppendText(std::string_view text, bool newLine, bool scroll)
{
    if (m_IsHTML)
        return;
    // This result counts when no edit window is live: "one" followed by "two" with newLine gives
    // "one", a line break and "two". With a live window, m_Text is read back from the window at
    // the end.
    if (!m_Text.empty() && newLine)
        m_Text += "\r\n";
    m_Text += text;
    pm::ScrollingTextWindow *edit = LiveWindow(m_pEditWnd);
    if (!edit)
        return;
    // Zero lifts the edit control's length limit to its maximum, so that a long text is not cut
    // off while it grows.
    edit->SetLimitText(0);
    std::string piece(text);
    if (newLine)
        piece += "\r\n";
    // An empty selection at the end makes ReplaceSel insert there instead of overwriting what the
    // user has selected.
    const int end = edit->GetWindowTextLength();
    edit->SetSel(end, end);
    if (scroll)
        edit->ScrollCaret();
    edit->ReplaceSel(piece);
    m_Text = edit->GetWindowText();
    // Repaints at once, so that text added during a long operation shows without waiting for the
    // message loop.
    if (m_pParentWnd && m_pParentWnd->IsWindow() && m_pParentWnd->IsWindowVisible())
        m_pParentWnd->RedrawNow();
}

void CPMRCtrlScrollingText::AddFileMessage(std::string_view fileName)
{
    if (!m_Screen)
        return;
    // Each language gets its own message object with the same file name, under the old ID without
    // a number.
    for (const auto &language : m_Screen->GetLanguages()) {
        language->m_messages.push_back(
            std::make_unique<CPMRMessageID>(kOldFileMessage, std::string(fileName)));
    }
}

std::string CPMRCtrlScrollingText::GetFileMessageId() const
{
    // The number has at least two digits: 7 gives IDS_CTRL_SCROLLTEXT_FILE_07.
    return FormatMessageId(kFileMessageFormat, GetItemNumber());
}

std::string CPMRCtrlScrollingText::WrapHtml(std::string_view text)
{
    // The upper-case copy serves the search alone. An "<html" anywhere in the text, in any case
    // and with or without attributes, marks a complete page, which is returned unchanged.
    if (pm::toUpperCase(text).find("<HTML") != std::string::npos)
        return std::string(text);
    return "<html>\r\n" + std::string(text) + "\r\n<//html>";
}

int ReadTextFileToString(std::string_view path, std::string &text)
{
    std::string read;
    const int result = CBWTextFile::ReadFile(pm::screenProjectServices().ProjectFile(path), read);
    // On failure the caller's text stays untouched and the reader's own code is returned.
    // ScrollingTextFileError compares that code with the kTextFile values, so the two sets must
    // agree.
    if (result != CBWTextFile::ReadOk)
        return result;
    // A null character would end the text early wherever it is treated as a C string. They are
    // taken out and the rest closes up, so "ab", a null and "cd" become "abcd".
    read.erase(std::remove(read.begin(), read.end(), '\0'), read.end());
    text = std::move(read);
    return kTextFileRead;
}

std::string ScrollingTextFileError(int result, std::string_view path)
{
    std::string text;
    // A case that breaks must leave a sentence ending in one full stop, since the note is inserted
    // before the last character. The too-large case returns directly and gets no note. Codes not
    // listed use the general wording.
    switch (result) {
    case kTextFileNotFound:
        text = replacePath("Error: The specified file: '%s' could not be found.", path);
        break;
    case kTextFileCannotOpen:
        text = replacePath("Error: The specified file: '%s' could not be opened.", path);
        break;
    case kTextFileTooLarge:
        return replacePath("Error: The specified file: '%s' is too large to read.", path);
    default:
        text = replacePath("Error: The specified file: '%s' could not be read.", path);
        break;
    }
    // A file behind another user's link: the link and its owner, before the
    // sentence ends.
    text.insert(text.size() - 1,
                pm::refusedReadNote(pm::screenProjectServices().ProjectFile(path)));
    return text;
}
