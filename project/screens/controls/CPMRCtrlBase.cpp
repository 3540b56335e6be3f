/*
 * Gives screen controls their shared behaviour: stored form, geometry, texts, and the link to the
 * screen they stand on. A fixed table indexed by the type code supplies base ID, default size,
 * names and formats, and item numbers, message ids and script constants are worked out from it and
 * the control's ID. A control is tied to its screen by AttachToScreen; before that, the methods
 * that need the screen do nothing or return an empty result. Rectangles are kept without the
 * screen offset, which is added for display and taken off again when a displayed rectangle is
 * stored.
 */
#include "project/screens/controls/CPMRCtrlBase.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <array>

namespace {

// What one control type stands for. A row whose base ID is kNoType has no numbering, and its names
// and formats are empty.
struct ControlTypeRow
{
    int baseId;
    pm::Size defaultSize;
    const char *displayName;
    const char *messageIdFormat;
    const char *constantFormat;
};

// The screen types whose controls report changes of their rectangle, see IsOnCustomScreen.
constexpr int kScreenCustom = 170;
constexpr int kScreenCustomProgress = 175;

// By type code 1 to 13; code 9 and every other code have no base.
constexpr std::array<ControlTypeRow, 14> kControlTypes = {{
    {CPMRCtrlBase::kNoType, {50, 16}, "", "", ""},
    {121, {90, 25}, "Button", "IDS_CTRL_BUTTON_%02d", "CTRL_BUTTON_%02d"},
    {211, {175, 50}, "Text", "IDS_CTRL_STATICTEXT_LABEL_%02d", "CTRL_STATICTEXT_LABEL_%02d"},
    {400, {200, 200}, "Scrollable Text", "IDS_CTRL_SCROLLTEXT_BODY_%02d",
     "CTRL_SCROLLTEXT_BODY_%02d"},
    {502, {90, 21}, "Combo Box", "IDS_CTRL_COMBOBOX_%02d_DEFAULT", "CTRL_COMBOBOX_%02d"},
    {604, {90, 18}, "Radio Button", "IDS_CTRL_RADIO_BUTTON_%02d", "CTRL_RADIO_BUTTON_%02d"},
    {821, {150, 20}, "Edit", "IDS_CTRL_EDIT_%02d", "CTRL_EDIT_%02d"},
    {900, {175, 16}, "Progress Bar", "IDS_CTRL_PROGRESS_BAR_%02d", "CTRL_PROGRESS_BAR_%02d"},
    {1000, {200, 200}, "Select Package Tree", "IDS_CTRL_SELECT_PACKAGE_TREE_%02d",
     "CTRL_SELECT_PACKAGE_TREE_%02d"},
    {CPMRCtrlBase::kNoType, {50, 16}, "", "", ""},
    {1300, {90, 18}, "Check Box", "IDS_CTRL_CHECK_BOX_%02d", "CTRL_CHECK_BOX_%02d"},
    {1400, {200, 200}, "List Box", "IDS_CTRL_LISTBOX_%02d", "CTRL_LIST_BOX_%02d"},
    {1600, {100, 100}, "Group Box", "IDS_CTRL_GROUP_BOX_%02d", "CTRL_GROUP_BOX_%02d"},
    {1700, {200, 100}, "Billboard", "IDS_CTRL_BILLBOARD_%02d", "CTRL_BILLBOARD_%02d"},
}};

// Codes outside the table get row 0, so the lookups below need no range check of their own and
// unknown types answer with empty strings and a 50 by 16 size.
const ControlTypeRow &rowOf(int type)
{
    if (type < 1 || type >= static_cast<int>(kControlTypes.size()))
        return kControlTypes[0];
    return kControlTypes[static_cast<std::size_t>(type)];
}

// A format filled with the item number, or the format as it stands when it
// takes none or there is no number.
std::string fillFormat(const std::string &format, int number)
{
    if (format.empty() || format.find('%') == std::string::npos
        || number == CPMRCtrlBase::kNoType)
        return format;
    return FormatMessageId(format, number);
}

// "%.2d": at least two digits after the sign.
std::string twoDigits(int number)
{
    // The sign is taken off in unsigned arithmetic because negating the smallest int would
    // overflow. 5 gives "05", -5 gives "-05" and 123 stays "123".
    std::string digits = pm::formatUInt(number < 0 ? 0u - static_cast<unsigned>(number)
                                                   : static_cast<unsigned>(number));
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

} // namespace

const pm::ArchiveClass &CPMRCtrlBase::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRCtrlBase", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRCtrlBase>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlBase = (CPMRCtrlBase::archiveClass(), true);

CPMRCtrlBase::CPMRCtrlBase() = default;

CPMRCtrlBase::~CPMRCtrlBase() = default;

void CPMRCtrlBase::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // The rectangle is not part of this record; of the two forms written here, only the XML one
    // can hold it.
    if (ar.isStoring())
        ar << m_Type << m_ID << m_Visible << m_Enabled << m_TabOrder;
    else
        ar >> m_Type >> m_ID >> m_Visible >> m_Enabled >> m_TabOrder;
}

// Takes the current child when it is a "Control", else the first one found from the start. On
// success the document stays inside that element, so the caller can read further children and has
// to leave it; on false nothing was entered.
bool CPMRCtrlBase::LoadXml(CXmlDocument &doc)
{
    if (doc.GetChildElementName() != "Control") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("Control"))
            return false;
    }
    doc.EnterElement();
    ReadXmlInt(doc, "Type", m_Type);
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlInt(doc, "Visible", m_Visible);
    ReadXmlInt(doc, "Enabled", m_Enabled);
    ReadXmlInt(doc, "TabOrder", m_TabOrder);
    // Looked for after "TabOrder", where the writer puts it.
    if (doc.FindNextChildElement("Rect")) {
        // Without a "Rect" child the control keeps the rectangle it had.
        const int left = pm::crtAtoi(doc.GetChildAttribute("Left"));
        const int top = pm::crtAtoi(doc.GetChildAttribute("Top"));
        const int width = pm::crtAtoi(doc.GetChildAttribute("Width"));
        const int height = pm::crtAtoi(doc.GetChildAttribute("Height"));
        m_Rect = pm::Rect::fromExtent(left, top, width, height);
    }
    return true;
}

// Like the loader, returns with the document still inside "Control", so that more children can be
// added before the caller leaves it.
bool CPMRCtrlBase::SaveXml(CXmlDocument &doc, bool withRect) const
{
    doc.AddElementEx("Control", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlInt(doc, "Type", m_Type);
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlInt(doc, "Visible", m_Visible);
    WriteXmlInt(doc, "Enabled", m_Enabled);
    WriteXmlInt(doc, "TabOrder", m_TabOrder);
    if (withRect) {
        doc.AddElementEx("Rect", {}, CXmlDocument::AddAsChild);
        const int rect = doc.GetChildPosition();
        doc.SetAttributeIntAt(rect, "Left", m_Rect.left);
        doc.SetAttributeIntAt(rect, "Top", m_Rect.top);
        doc.SetAttributeIntAt(rect, "Width", m_Rect.width());
        doc.SetAttributeIntAt(rect, "Height", m_Rect.height());
    }
    return true;
}

void CPMRCtrlBase::SetVisible(bool visible)
{
    // The setting is stored even when there is no window yet; only the window call depends on one.
    m_Visible = visible ? 1 : 0;
    if (pm::ScreenWindow *window = GetWnd())
        window->ShowWindow(visible);
}

void CPMRCtrlBase::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    if (pm::ScreenWindow *window = GetWnd())
        window->EnableWindow(enabled);
}

// Creates no window and only notes the screen and offset. The result is true even for a null
// screen.
bool CPMRCtrlBase::CreateWnd(pm::ScreenParentWindow *, CPMRScreenBase *screen, pm::Point offset,
                             pm::Point)
{
    AttachToScreen(screen, offset);
    return true;
}

void CPMRCtrlBase::DestroyWnd() {}

void CPMRCtrlBase::Draw(pm::ScreenWindow *, pm::ScreenCanvas &, pm::Point) {}

// Null stands for a control without a window, so callers in this class test the result before they
// use it.
pm::ScreenWindow *CPMRCtrlBase::GetWnd() const
{
    return nullptr;
}

bool CPMRCtrlBase::HandleMnemonic(std::string_view)
{
    return false;
}

pm::Size CPMRCtrlBase::GetDefaultSize() const
{
    return GetControlDefaultSize(m_Type);
}

pm::Size CPMRCtrlBase::GetMinimumSize() const
{
    return {10, 10};
}

void CPMRCtrlBase::LoadLanguageText(const CStaticLanguageManager &manager)
{
    std::string id;
    std::string defaultText;
    // A control without a message id keeps the text it has.
    if (!GetTextMessage(id, defaultText))
        return;
    std::string text = ExpandCtrlDesignVariables(manager.GetMessage(id));
    // A language without the message answers with the id itself.
    if (text == id)
        text = defaultText;
    SetText(text);
}

void CPMRCtrlBase::SetText(std::string_view) {}

void CPMRCtrlBase::InitDefaultText(CPMRScreenBase *screen)
{
    if (!screen)
        return;
    std::string id;
    std::string defaultText;
    // With a message id the default text is added to all languages before it is shown; without one
    // it goes to the control alone.
    if (GetTextMessage(id, defaultText)) {
        screen->AddMessageToAllLanguages(id, defaultText);
        SetText(defaultText);
    } else {
        SetText(GetDefaultText());
    }
}

void CPMRCtrlBase::RemoveMessages(CPMRScreenBase *screen)
{
    if (!screen)
        return;
    // The id comes from the control's present type and ID, so this has to run before either is
    // changed, or it would name another control's message.
    const std::string id = GetTextMessageId();
    if (!id.empty())
        screen->RemoveMessageFromAllLanguages(id);
}

std::string CPMRCtrlBase::GetDefaultText() const
{
    return GetControlDefaultText(m_Type, m_ID);
}

// Both strings are filled in either case; false only says that the id is empty and there is no
// message to look up.
bool CPMRCtrlBase::GetTextMessage(std::string &id, std::string &defaultText) const
{
    id = GetTextMessageId();
    defaultText = GetDefaultText();
    return !id.empty();
}

// By the table, a button (type 1) with ID 123 is item 3, and its message id is
// "IDS_CTRL_BUTTON_03".
std::string CPMRCtrlBase::GetTextMessageId() const
{
    return fillFormat(GetMessageIdFormat(), GetItemNumber());
}

void CPMRCtrlBase::MoveXmlFilePathToLanguages(CPMRScreenBase &) {}

// Adds the screen offset and then the origin: a left edge of 10 with offset 20 and origin -5 is
// shown at 25.
pm::Rect CPMRCtrlBase::GetDisplayRect(pm::Point origin) const
{
    return m_Rect.offsetBy(m_Offset).offsetBy(origin);
}

void CPMRCtrlBase::SetRect(const pm::Rect &rect, pm::Point origin)
{
    m_Rect = rect;
    pm::ScreenWindow *window = GetWnd();
    // A hidden control has only its stored rectangle changed; its window is not moved.
    if (window && m_Visible)
        window->MoveWindow(GetDisplayRect(origin), true);
    if (IsOnCustomScreen())
        m_Screen->OnControlRectChanged(*this);
}

// Takes a rectangle that includes the screen offset but not the scroll position. With offset 20
// and scroll 30, a displayed left edge of 130 is stored as 110 and the window is put at 100. The
// scroll is subtracted here, whereas SetRect adds its origin.
void CPMRCtrlBase::MoveToDisplayRect(const pm::Rect &displayRect, pm::Point scroll)
{
    m_Rect = displayRect.offsetBack(m_Offset);
    pm::ScreenWindow *window = GetWnd();
    if (window && m_Visible)
        window->MoveWindow(displayRect.offsetBack(scroll), true);
    if (IsOnCustomScreen())
        m_Screen->OnControlRectChanged(*this);
}

pm::Rect CPMRCtrlBase::GetScreenRect() const
{
    return m_Screen ? m_Screen->GetScreenRect() : pm::Rect{};
}

// Moves the values into the screen area and shrinks them only when moving is not enough. In an
// area from 0 to 500, left 450 with width 100 becomes left 400 with the width kept, while width
// 600 ends as left 0 and width 500. False means nothing changed, which includes an empty area.
bool CPMRCtrlBase::ClampValuesToScreen(int &left, int &top, int &width, int &height) const
{
    const pm::Rect area = GetScreenRect();
    if (area.isEmpty())
        return false;
    // Worked out wide: a pasted or damaged control may hold any size.
    std::int64_t x = left;
    std::int64_t y = top;
    std::int64_t w = width;
    std::int64_t h = height;
    if (x < area.left)
        x = area.left;
    if (y < area.top)
        y = area.top;
    if (x + w > area.right) {
        x = std::int64_t(area.right) - w;
        if (x < area.left) {
            x = area.left;
            w = std::int64_t(area.right) - area.left;
        }
    }
    if (y + h > area.bottom) {
        y = std::int64_t(area.bottom) - h;
        if (y < area.top) {
            y = area.top;
            h = std::int64_t(area.bottom) - area.top;
        }
    }
    // Compared before the write-back, because the references still hold the caller's values here.
    const bool changed = x != left || y != top || w != width || h != height;
    left = pm::Rect::clamped(x);
    top = pm::Rect::clamped(y);
    width = pm::Rect::clamped(w);
    height = pm::Rect::clamped(h);
    return changed;
}

bool CPMRCtrlBase::ClampToScreen(pm::Point scroll)
{
    // Tested here as well, since the false from ClampValuesToScreen could also mean that the
    // control already fits, and the move below would then run without an area.
    if (GetScreenRect().isEmpty())
        return false;
    // The origin is zero because clamping works without the scroll position, which
    // MoveToDisplayRect applies to the window by itself.
    const pm::Rect r = GetDisplayRect({0, 0});
    int x = r.left;
    int y = r.top;
    int w = r.width();
    int h = r.height();
    const bool changed = ClampValuesToScreen(x, y, w, h);
    // Done even when nothing was clamped, so a visible window is placed again for the given scroll
    // position.
    MoveToDisplayRect(pm::Rect::fromExtent(x, y, w, h), scroll);
    return changed;
}

void CPMRCtrlBase::SetSelected(bool selected)
{
    m_Selected = selected ? 1 : 0;
    // Only gaining the selection is posted to the parent window; losing it just clears the flag.
    if (!selected || !m_Screen)
        return;
    pm::ScreenParentWindow *parent = m_Screen->GetParentWindow();
    if (parent && parent->IsWindow())
        parent->PostSelectionChanged(this);
}

// The result says that a screen was there to receive the message, not what the screen did with it.
int CPMRCtrlBase::NotifyScreen(CScreenCtrlMsg &message)
{
    if (!m_Screen)
        return 0;
    m_Screen->OnCtrlMessage(&message);
    return 1;
}

void CPMRCtrlBase::TabToNextControl(bool backwards, pm::ScreenWindow *window)
{
    if (m_Screen)
        m_Screen->TabToNextControl(backwards, window);
}

void CPMRCtrlBase::NavigateRadioGroup(int key, pm::ScreenWindow *window)
{
    if (m_Screen)
        m_Screen->NavigateRadioGroup(key, window);
}

// Points into the screen's own style, so it must not be used after the screen is gone.
const CStyleData *CPMRCtrlBase::GetScreenStyle() const
{
    return m_Screen ? &m_Screen->GetStyle() : nullptr;
}

// Limits the rectangle reports of SetRect and MoveToDisplayRect: on other screen types the control
// changes without the screen being told.
bool CPMRCtrlBase::IsOnCustomScreen() const
{
    return m_Screen
           && (m_Screen->m_Type == kScreenCustom || m_Screen->m_Type == kScreenCustomProgress);
}

int CPMRCtrlBase::GetBaseId() const
{
    return GetControlBaseId(m_Type);
}

int CPMRCtrlBase::GetItemNumber() const
{
    return ControlIdToItemNumber(m_Type, m_ID);
}

// For a type without a base ID the control keeps its old ID. The number itself is not checked
// against a range, and messages stored under the old ID are not moved.
void CPMRCtrlBase::SetItemNumber(int number)
{
    const int id = ItemNumberToControlId(m_Type, number);
    if (id != kNoType)
        m_ID = id;
}

std::string CPMRCtrlBase::GetMessageIdFormat() const
{
    return GetControlMessageIdFormat(m_Type);
}

std::string CPMRCtrlBase::GetConstantFormat() const
{
    return GetControlConstantFormat(m_Type);
}

std::string CPMRCtrlBase::GetTypeDisplayName() const
{
    return GetControlTypeDisplayName(m_Type);
}

std::string CPMRCtrlBase::GetConstantName() const
{
    return fillFormat(GetConstantFormat(), GetItemNumber());
}

// Gives the constant's name only when it can serve as an identifier: ASCII letters, digits and
// underscores, with no digit in front. One bad character rejects the whole name rather than being
// replaced. A button with ID 115 is item -5, and the minus sign makes the result empty.
std::string CPMRCtrlBase::GetScriptConstantName() const
{
    std::string name = GetConstantName();
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (name.empty() || !letter(name.front()))
        return {};
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return {};
    return name;
}

bool CPMRCtrlBase::AttachToScreen(CPMRScreenBase *screen, pm::Point offset)
{
    m_Screen = screen;
    m_Offset = offset;
    return screen != nullptr;
}

// Sets the rectangle, parent and ID in the caller's parameters and leaves the rest as given. The
// control's ID becomes the window's ID, so it must be set beforehand. If creation fails,
// DestroyWnd is called before false is returned.
bool CPMRCtrlBase::CreateChildWindow(pm::ScreenWindow &window, pm::WindowCreateParams &params,
                                     pm::ScreenParentWindow *parent, const pm::Rect &rect)
{
    params.rect = rect;
    params.parent = parent;
    params.id = m_ID;
    if (window.Create(params))
        return true;
    DestroyWnd();
    return false;
}

// Prepares a window object before its creation: names this control as owner, fills the font unless
// it already has one, and hands back the screen's style, which belongs to the screen.
const CStyleData &CPMRCtrlBase::PrepareOwnWindow(pm::ScreenWindow &window, pm::ScreenFont &font,
                                                 CPMRScreenBase &screen)
{
    window.SetOwner(this);
    MakeCommonFont(font, &screen);
    return screen.GetStyle();
}

std::unique_ptr<CScreenCtrlMsg> CPMRCtrlBase::MakeCheckedClickMessage(int checkState) const
{
    auto message = std::make_unique<CScreenCtrlMsg>(m_ID, CScreenCtrlMsg::kClick);
    message->AddDetail(CScreenCtrlMsgDetail::KindBoolean, "Checked",
                       checkState != pm::BST_UNCHECKED ? "true" : "false");
    return message;
}

const pm::ScreenFont &CPMRCtrlBase::MakeCommonFont(pm::ScreenFont &font, CPMRScreenBase *screen)
{
    // A font made earlier is kept, so a later change of the style does not reach it until the
    // caller empties the font.
    if (font.hasFont())
        return font;
    if (screen && screen->GetStyle().m_CstFnts)
        font.CreateFromFont(screen->GetStyle().GetFont(CStyleData::ControlFont), 255);
    // Reached without a screen, without custom fonts in the style, or when the style's font could
    // not be made.
    if (!font.hasFont())
        font.CreateFontIndirect(pm::DefaultGuiFont());
    return font;
}

int GetControlBaseId(int type)
{
    return rowOf(type).baseId;
}

int ControlIdToItemNumber(int type, int id)
{
    const int base = GetControlBaseId(type);
    // Item numbers count from 1: with the button base of 121, ID 121 is item 1 and ID 123 is item
    // 3. An ID below the base gives zero or less.
    return base == CPMRCtrlBase::kNoType ? CPMRCtrlBase::kNoType : id - base + 1;
}

int ItemNumberToControlId(int type, int number)
{
    const int base = GetControlBaseId(type);
    // The reverse of ControlIdToItemNumber: item 3 of a button is 121 + 3 - 1 = 123.
    return base == CPMRCtrlBase::kNoType ? CPMRCtrlBase::kNoType : base + number - 1;
}

std::string GetControlMessageIdFormat(int type)
{
    return rowOf(type).messageIdFormat;
}

std::string GetControlConstantFormat(int type)
{
    return rowOf(type).constantFormat;
}

std::string GetControlTypeDisplayName(int type)
{
    return rowOf(type).displayName;
}

pm::Size GetControlDefaultSize(int type)
{
    return rowOf(type).defaultSize;
}

std::string GetControlDefaultText(int type, int id)
{
    const int number = ControlIdToItemNumber(type, id);
    // The codes are the row positions of kControlTypes. Radio buttons (5) and check boxes (10)
    // share the "Option" wording, so ID 604 of type 5 gives "Option 01". Types not listed start
    // with an empty text.
    switch (type) {
    case 1:
        return number == CPMRCtrlBase::kNoType ? "Button" : "Button " + twoDigits(number);
    case 2:
        return "Your text goes here.";
    case 3:
        return "Insert your text here...";
    case 5:
    case 10:
        return number == CPMRCtrlBase::kNoType ? "Option" : "Option " + twoDigits(number);
    case 12:
        return "GroupBox";
    default:
        return {};
    }
}

std::string ExpandCtrlDesignVariables(std::string_view text)
{
    // Without a set of design variables the text is returned with its variables unexpanded.
    if (pm::SessionVariables *variables = pm::screenProjectServices().DesignVariables())
        return variables->ExpandVariables(text);
    return std::string(text);
}

// Splits only at a carriage return followed by a line feed; either one alone stays in the line. A
// break at the end adds an empty last line, so "a\r\nb\r\n" gives "a", "b" and "".
std::vector<std::string> SplitCtrlItemLines(std::string_view text)
{
    std::vector<std::string> lines;
    // Without this, an empty text would come out as one empty line instead of none.
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// Looks for the key right after a single "&". Only the caption is changed to upper case, so the
// key must already be in upper case. "Save &As" answers "A" at its second match, the one behind
// the "&"; "R&&D" does not answer "D", because a doubled "&" is a literal character.
bool CaptionAnswersMnemonic(std::string_view caption, std::string_view key,
                            bool stopAtFirstCharacter)
{
    // An empty key would match at the same place again and again, and the loop below might never
    // end.
    if (key.empty())
        return false;
    const std::string upper = pm::toUpperCase(caption);
    std::size_t pos = upper.find(key);
    // With the flag set, a caption that begins with the key is refused outright, even if a marked
    // match follows: "Apply &All" then does not answer "A".
    if (pos == 0 && stopAtFirstCharacter)
        return false;
    for (; pos != std::string::npos; pos = upper.find(key, pos + key.size())) {
        if (pos >= 1 && upper[pos - 1] == '&' && !(pos >= 2 && upper[pos - 2] == '&'))
            return true;
    }
    return false;
}
