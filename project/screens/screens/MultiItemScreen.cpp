/*
 * Common ground for screens that show a variable list of items between a top and a bottom text.
 * The first m_ItemCount entries of m_ItemNumbers name the chosen items in order, and the entries
 * after them are meant to be kNoItem. ResetToDefaults creates controls for every possible item,
 * while CreateScreen shows and places those of the listed ones. Limits, names and default texts
 * come from m_shape, and the item hooks called here fill in what differs by type. Both readers
 * drop entries that name no item and close the list up.
 */
#include "project/screens/screens/MultiItemScreen.h"

#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace pm {

namespace {

std::unique_ptr<CPMRCtrlStaticText> instructionText(int id, std::string_view text)
{
    auto control = std::make_unique<CPMRCtrlStaticText>();
    control->m_ID = id;
    control->m_Visible = 1;
    control->m_Enabled = 1;
    control->m_IsHeading = 0;
    // An ampersand is drawn as typed.
    control->m_bPrefix = 0;
    control->SetText(text);
    return control;
}

} // namespace

int EffectiveColumnCount(int cols)
{
    // Zero and negative counts become one column, larger ones four.
    return std::clamp(cols, 1, 4);
}

// Only the empty list is set up here; the controls come with ResetToDefaults. The item limit must
// not exceed the array size, because the fills below run up to the limit.
MultiItemScreen::MultiItemScreen(const Shape &shape)
    : m_ItemNumbers(static_cast<std::size_t>(shape.arraySize), kNoItem), m_shape(shape)
{
}

std::vector<int> MultiItemScreen::GetListedItems() const
{
    // The count is held within the array, so a stray value cannot read past its end. Callers get a
    // copy and may change the list while they walk through it.
    const int count = std::clamp(m_ItemCount, 0, static_cast<int>(m_ItemNumbers.size()));
    return std::vector<int>(m_ItemNumbers.begin(), m_ItemNumbers.begin() + count);
}

// --- list -------------------------------------------------------------------

bool MultiItemScreen::HasItemNumber(int index) const
{
    for (int listed : GetListedItems()) {
        if (listed == index)
            return true;
    }
    return false;
}

// Empties the entries but leaves m_ItemCount alone; ResetToDefaults, which does the same fill,
// sets the count to 0 itself.
void MultiItemScreen::ClearItemNumbers()
{
    // Buttons keeps more entries than it allows items; only those are used.
    std::fill(m_ItemNumbers.begin(), m_ItemNumbers.begin() + m_shape.itemLimit, kNoItem);
}

bool MultiItemScreen::addItemNumber(int index)
{
    // A full list is left as it is. The index is stored as given, without a test for range or
    // duplicates.
    if (m_ItemCount >= m_shape.itemLimit || m_ItemCount < 0)
        return false;
    m_ItemNumbers[static_cast<std::size_t>(m_ItemCount)] = index;
    ++m_ItemCount;
    return true;
}

// Removes the first match and moves the later entries up: taking 7 from 4, 7, 2 leaves 4, 2 and an
// empty entry, with a count of 2. An index that is not listed changes nothing.
void MultiItemScreen::removeItemNumber(int index)
{
    const std::vector<int> listed = GetListedItems();
    const auto found = std::find(listed.begin(), listed.end(), index);
    if (found == listed.end())
        return;
    // Called while the item is still in the list.
    resetItemControls(index);
    const auto position = static_cast<std::size_t>(found - listed.begin());
    const std::size_t last = listed.size() - 1;
    for (std::size_t i = position; i < last; ++i)
        m_ItemNumbers[i] = m_ItemNumbers[i + 1];
    m_ItemNumbers[last] = kNoItem;
    --m_ItemCount;
}

// --- reset and messages -----------------------------------------------------

void MultiItemScreen::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    std::fill(m_ItemNumbers.begin(), m_ItemNumbers.begin() + m_shape.itemLimit, kNoItem);
    m_ItemCount = 0;
    // The message ids are set up before any item control is created; CreateScreen does the same
    // before showing items.
    InitItemMessageIds();
    m_Type = m_shape.typeCode;
    m_pScreenWnd = nullptr;
    m_TabCounter = 0;

    auto top = instructionText(kTopTextId, messageText("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"));
    // The top text takes the counter without raising it. If the shape then advances it, three item
    // controls get 1 to 3 and the bottom text 4; otherwise the first item control shares 0 with
    // the top text and the bottom text gets 3.
    top->m_TabOrder = m_TabCounter;
    m_Controls.push_back(std::move(top));
    if (m_shape.topTextAdvancesTabCounter)
        ++m_TabCounter;
    // Controls are made for all item numbers, listed or not, so later code can find them by id
    // once an item is added.
    for (int index = 0; index < m_shape.itemLimit; ++index)
        createItemControls(index);
    auto bottom =
        instructionText(kBottomTextId, messageText("IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"));
    bottom->m_TabOrder = m_TabCounter;
    m_Controls.push_back(std::move(bottom));
}

void MultiItemScreen::appendItemControl(std::unique_ptr<CPMRCtrlBase> control)
{
    control->m_TabOrder = m_TabCounter++;
    m_Controls.push_back(std::move(control));
}

void MultiItemScreen::appendItemLabel(int id, std::string_view messageId)
{
    auto text = std::make_unique<CPMRCtrlStaticText>();
    text->m_ID = id;
    // A label starts hidden and disabled, as its item need not be in the list; resetItemText sets
    // both flags.
    text->m_Visible = 0;
    text->m_Enabled = 0;
    text->m_IsHeading = 0;
    text->SetText(messageText(messageId));
    appendItemControl(std::move(text));
}

void MultiItemScreen::resetItemText(CPMRCtrlBase *control, std::string_view messageId)
{
    if (!control)
        return;
    control->SetText(messageText(messageId));
    control->m_Visible = 1;
    control->m_Enabled = 1;
}

void MultiItemScreen::resetItemLabel(CPMRCtrlStaticText *label, std::string_view messageId)
{
    resetItemText(label, messageId);
    // A null label has already been passed over by resetItemText, so it has to be tested again
    // here.
    if (label)
        label->m_IsHeading = 0;
}

// Unlike resetItemText, this leaves the visible and enabled flags as they are and renews the text
// and the tab order. A missing control uses up no tab position.
void MultiItemScreen::showItemText(CPMRCtrlBase *control, std::string_view messageId)
{
    if (!control)
        return;
    control->SetText(messageText(messageId));
    takeTabOrder(*control);
}

std::string MultiItemScreen::messageText(std::string_view id) const
{
    return ScreenMessageText(*this, id);
}

std::string MultiItemScreen::designValueOr(const std::string &variable,
                                           const std::string &fallback) const
{
    const std::string value = ExpandDesignVariables(variable);
    // An expansion that changes nothing counts as no value, so both an unknown variable and plain
    // text without a variable give the fallback.
    return value != variable ? value : fallback;
}

void MultiItemScreen::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", m_shape.topDefaultText);
    SetMessageInList(list, "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", m_shape.bottomDefaultText);
    for (int index = 0; index < m_shape.itemLimit; ++index) {
        for (const auto &[id, text] : itemMessages(index, false))
            SetMessageInList(list, id, text);
    }
}

void MultiItemScreen::RemoveUnusedItemMessages()
{
    // Goes through the same ids as AddItemMessages, with the same flag to itemMessages, so that
    // everything dropped here can be put back there.
    for (int index = 0; index < m_shape.itemLimit; ++index) {
        if (HasItemNumber(index))
            continue;
        for (const auto &[id, text] : itemMessages(index, true))
            RemoveMessageFromAllLanguages(id);
    }
}

void MultiItemScreen::AddItemMessages()
{
    for (int index = 0; index < m_shape.itemLimit; ++index) {
        for (const auto &[id, text] : itemMessages(index, true))
            AddMessageToAllLanguages(id, text);
    }
}

// --- stored forms -----------------------------------------------------------

void MultiItemScreen::serializeTypeFields(Archive &) {}

void MultiItemScreen::loadTypeFields(CXmlDocument &) {}

void MultiItemScreen::saveTypeFields(CXmlDocument &) const {}

void MultiItemScreen::Serialize(Archive &ar)
{
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // The clamped list supplies both the number and the entries, so the stored count matches
        // what follows it.
        const std::vector<int> listed = GetListedItems();
        ar << static_cast<std::int32_t>(listed.size());
        for (int index : listed)
            ar << std::int32_t{index};
        serializeTypeFields(ar);
        return;
    }
    std::int32_t stored = 0;
    ar >> stored;
    // Only as many entries as the type allows count, but every stored one is
    // read, so what follows is read where it was written.
    const int count = std::clamp(stored, 0, m_shape.itemLimit);
    std::vector<int> entries;
    // A negative count reads nothing, and a failed archive ends the loop however large the count
    // claims to be.
    for (std::int32_t i = 0; i < stored && ar.ok(); ++i) {
        std::int32_t entry = kNoItem;
        ar >> entry;
        if (i < count)
            entries.push_back(entry);
    }
    // The old count is kept because entries beyond the new list would otherwise survive. If four
    // were listed and three are read, one of them invalid, two remain and positions 2 and 3 are
    // cleared.
    const int previous = m_ItemCount;
    m_ItemCount = 0;
    for (int entry : entries) {
        if (IsItemIndex(entry))
            m_ItemNumbers[static_cast<std::size_t>(m_ItemCount++)] = entry;
    }
    const int cleared = std::clamp(std::max(previous, count), 0, m_shape.arraySize);
    for (int i = m_ItemCount; i < cleared; ++i)
        m_ItemNumbers[static_cast<std::size_t>(i)] = kNoItem;
    serializeTypeFields(ar);
}

bool MultiItemScreen::SaveTypeXml(CXmlDocument &doc) const
{
    const std::vector<int> listed = GetListedItems();
    WriteXmlInt(doc, m_shape.countElement, static_cast<std::int32_t>(listed.size()));
    // The elements are numbered from 0 and written right after the count, the order in which
    // LoadTypeXml searches for them.
    for (std::size_t i = 0; i < listed.size(); ++i)
        WriteXmlInt(doc, m_shape.itemElement + formatUInt(i), listed[i]);
    saveTypeFields(doc);
    return true;
}

bool MultiItemScreen::LoadTypeXml(CXmlDocument &doc)
{
    // The search runs forward only from here, so it has to start at the first child.
    doc.RewindChildren();
    if (doc.FindNextChildElement(m_shape.countElement)) {
        const int stored = crtAtoi(doc.GetChildText());
        // Without a count element the present count stays in force; a stored one is brought within
        // 0 and the type's limit.
        m_ItemCount = std::clamp(stored, 0, m_shape.itemLimit);
    }
    // The item elements follow the count in index order: each is looked for
    // after the one before, and one that is missing keeps its entry.
    const int count = std::clamp(m_ItemCount, 0, m_shape.arraySize);
    for (int i = 0; i < count; ++i) {
        if (doc.FindNextChildElement(m_shape.itemElement + formatUInt(static_cast<unsigned>(i))))
            m_ItemNumbers[static_cast<std::size_t>(i)] = crtAtoi(doc.GetChildText());
    }
    // Entries that name no item of the type (also an empty one a missing
    // element left) are dropped and the list closed up.
    int kept = 0;
    // Compacting in place works because kept never passes i: an entry is overwritten only after it
    // has been read.
    for (int i = 0; i < count; ++i) {
        const int entry = m_ItemNumbers[static_cast<std::size_t>(i)];
        if (IsItemIndex(entry))
            m_ItemNumbers[static_cast<std::size_t>(kept++)] = entry;
    }
    for (int i = kept; i < count; ++i)
        m_ItemNumbers[static_cast<std::size_t>(i)] = kNoItem;
    m_ItemCount = kept;
    // Runs last, when the list and its count are final.
    loadTypeFields(doc);
    return true;
}

// --- showing ----------------------------------------------------------------

CPMRCtrlStaticText *MultiItemScreen::topText() const
{
    return dynamic_cast<CPMRCtrlStaticText *>(FindControlById(kTopTextId));
}

CPMRCtrlStaticText *MultiItemScreen::bottomText() const
{
    return dynamic_cast<CPMRCtrlStaticText *>(FindControlById(kBottomTextId));
}

int MultiItemScreen::textHeight(const ScreenFont &font, std::string_view text,
                                const Rect &rect) const
{
    return MeasureTextHeight(m_pScreenWnd, font, text, rect);
}

int MultiItemScreen::lineHeight(const ScreenFont &font, std::string_view sample) const
{
    return textHeight(font, sample, m_ControlArea);
}

int MultiItemScreen::staticTextHeight(CPMRCtrlStaticText &text, const Rect &rect)
{
    return MeasureStaticText(*this, m_pScreenWnd, text, rect);
}

void MultiItemScreen::CreateScreen(ScreenParentWindow *parent, bool designMode, Rect rect,
                                   std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent)
        return;
    InitItemMessageIds();
    // Must be set before anything is measured, since all the height helpers go through this
    // window.
    m_pScreenWnd = parent;
    if (!m_shape.keepsTabCounterWhenShown)
        m_TabCounter = 1;
    CPMRCtrlStaticText *top = topText();
    CPMRCtrlStaticText *bottom = bottomText();
    // If either text is missing, no item is shown or placed.
    if (!top || !bottom)
        return;
    top->m_bPrefix = 0;
    bottom->m_bPrefix = 0;
    for (int index : GetListedItems()) {
        if (IsItemIndex(index))
            showItemControls(index);
    }
    // The texts have to be current before their heights are taken for the frame.
    top->SetText(messageText("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"));
    bottom->SetText(messageText("IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"));

    Frame frame;
    frame.area = m_ControlArea;
    const Rect &a = frame.area;
    // This is only a proposed rectangle; the top control itself gets its place later, in
    // finishColumns or showTopTextAndFirstLabel.
    frame.top = {a.left, a.top, a.right, a.top + staticTextHeight(*top, a)};
    frame.bottomHeight = staticTextHeight(*bottom, a);
    placeItems(frame);
}

void MultiItemScreen::placeBottomText(const Frame &frame, bool allFit, int lowest, int gap)
{
    CPMRCtrlStaticText *bottom = bottomText();
    if (!bottom)
        return;
    const Rect &a = frame.area;
    const int start = a.bottom - frame.bottomHeight;
    // With no items the text sits at the area's bottom, or 5 pixels below the top text if the two
    // would overlap.
    if (GetListedItems().empty()) {
        const int t = start < frame.top.bottom ? frame.top.bottom + 5 : start;
        bottom->m_Rect = {a.left, t, a.right, a.bottom};
        return;
    }
    if (!allFit) {
        bottom->m_Visible = 0;
        return;
    }
    // The text keeps to the bottom while at least the gap remains above it. With the area ending
    // at 300, a text 40 high and a gap of 10, items ending at 240 leave it at 260; items ending at
    // 258 push it to 263.
    const int t = start >= lowest + gap ? start : lowest + 5;
    bottom->m_Rect = {a.left, t, a.right, a.bottom};
}

void MultiItemScreen::showTopTextAndFirstLabel(const Frame &frame, int labelBaseId)
{
    CPMRCtrlStaticText *top = topText();
    if (!top)
        return;
    const Rect &a = frame.area;
    const int h = staticTextHeight(*top, a);
    // The top text is cut to the area's height, and the first listed item's label then gets
    // everything below it. An empty list places the top text alone.
    top->m_Rect = {a.left, a.top, a.right, a.top + std::min(h, a.bottom - a.top)};
    const std::vector<int> listed = GetListedItems();
    const int first = listed.empty() ? kNoItem : listed.front();
    if (first == kNoItem)
        return;
    // Label ids are the base id plus the item number, not the position in the list.
    if (CPMRCtrlBase *label = FindControlById(labelBaseId + first)) {
        label->m_Rect = {a.left, top->m_Rect.bottom + 5, a.right, a.bottom};
        label->m_Visible = 1;
    }
}

// --- columns ----------------------------------------------------------------

int MultiItemScreen::columnItemsHeight(int cols, int firstLineHeight) const
{
    if (m_ItemCount <= 0)
        return 0;
    const int columns = EffectiveColumnCount(cols);
    // Rounds up, so five items in two columns need three rows. At a line height of 16 each row
    // takes 23, 69 in all. The 7 extra pixels and the minimum line of 10 match what placeColumns
    // uses.
    const int rows = (m_ItemCount + columns - 1) / columns;
    return rows * (firstLineHeight < 10 ? 17 : firstLineHeight + 7);
}

std::vector<Rect> MultiItemScreen::placeColumns(const Frame &frame, std::int32_t &cols,
                                                int distribute,
                                                const std::vector<ColumnItem> &items,
                                                int itemsHeight) const
{
    std::vector<Rect> rects(items.size());
    // A count above 4 is corrected in the caller's variable too; one below 1 is raised only for
    // this calculation.
    if (cols > 4)
        cols = 4;
    const int columns = EffectiveColumnCount(cols);
    const Rect &a = frame.area;
    // Columns are 5 pixels apart. An area 402 wide with three columns gives a width of 130 and
    // left edges at 0, 135 and 270; the last column runs to the area's edge and so takes up the
    // rounding remainder.
    const int width = (a.right - a.left - 5 * columns + 5) / columns;
    auto left = [&](int c) { return a.left + c * (width + 5); };
    auto right = [&](int c) { return c + 1 >= columns ? a.right : left(c + 1) - 5; };
    const int tb = frame.top.bottom;
    // If the items fit above the bottom text with 10 pixels to spare, they must end where it
    // starts; otherwise they may use the area down to its end.
    const int limit =
        itemsHeight < a.bottom - frame.bottomHeight - tb - 10 ? a.bottom - frame.bottomHeight
                                                              : a.bottom;
    int y = tb + 10;
    int c = 0;
    const int count = static_cast<int>(items.size());
    for (int position = 0; position < count; ++position) {
        const ColumnItem &item = items[static_cast<std::size_t>(position)];
        // An item without a control takes no place, but its rectangle stays in the result so that
        // positions keep matching the items.
        if (!item.control)
            continue;
        // Row-wise filling stops when the height is used up, column-wise filling when the columns
        // are. The remaining items keep their initial rectangles.
        if (distribute == 1 ? y >= limit : c >= columns)
            break;
        const int s = std::max(item.lineHeight, 10);
        Rect &r = rects[static_cast<std::size_t>(position)];
        // With y at 50 and a line of 16 the control spans 55 to 73, and the next one below starts
        // from 73.
        r = {left(c), y + 5, right(c), y + s + 7};
        if (distribute == 1) {
            // Fills a row from left to right; y moves on only after its last column.
            if (++c == columns) {
                c = 0;
                y = r.bottom;
            }
            continue;
        }
        y = r.bottom;
        if (y >= limit) {
            ++c;
            y = tb + 10;
        }
        // The next item is assumed to be as high as this one. At y = 73 with a line of 16 it would
        // reach 96, so a limit of 90 sends it to the next column. The last listed item starts no
        // new column.
        if (position < m_ItemCount - 1 && y + s + 7 > limit) {
            ++c;
            y = tb + 10;
        }
    }
    return rects;
}

void MultiItemScreen::finishColumns(Frame &frame, const std::vector<ColumnItem> &items,
                                    const std::vector<Rect> &rects, int gap)
{
    const Rect &a = frame.area;
    if (CPMRCtrlStaticText *top = topText())
        top->m_Rect = frame.top;
    bool allFit = true;
    int lowest = a.top;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CPMRCtrlBase *control = items[i].control;
        if (!control)
            continue;
        control->m_Rect = rects[i];
        lowest = std::max(lowest, rects[i].bottom);
        // An item reaching below the area is hidden, and that hides the bottom text as well. Its
        // bottom edge still counts towards the lowest one.
        if (rects[i].bottom > a.bottom) {
            control->m_Visible = 0;
            allFit = false;
        }
    }
    // Comes after the loop because it needs the lowest edge and the result for all items.
    placeBottomText(frame, allFit, lowest, gap);
}

} // namespace pm
