/*
 * Builds a screen of numbered prompts, each made of a label, an edit field and a browse button,
 * and arranges them in a four-column grid. Items are created hidden, reset when they come into
 * use, filled from the messages when shown, and finally placed. GetItemsHeight and placeItems walk
 * the listed items with the same row rules, so a change to the row breaks or gaps in one has to be
 * made in the other. Placement first lets the top text give up height, then hides the items that
 * still run past the area.
 */
#include "project/screens/screens/CPMRScreenEditFields.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/controls/ItemNumberText.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

#include <algorithm>

namespace {

const pm::MultiItemScreen::Shape kEditFieldsShape = {
    CPMRScreenEditFields::kTypeCode,
    CPMRScreenEditFields::kItemLimit,
    CPMRScreenEditFields::kItemLimit,
    "NumEditFields",
    "Edit",
    false,
    false,
    "Please provide the following information: ",
    "",
};

} // namespace

// The result is at least 1, so each placed item moves the grid forward and a row closes after four
// items at the latest. A stored 3 stays 3, while 0 or 7 counts as 4.
int EffectiveSizeColumns(int sizeColumns)
{
    return sizeColumns >= 1 && sizeColumns <= CPMRScreenEditFields::kGridColumns
               ? sizeColumns
               : CPMRScreenEditFields::kGridColumns;
}

const pm::ArchiveClass &CPMRScreenEditFields::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenEditFields>("CPMRScreenEditFields",
                                                    CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenEditFields = (CPMRScreenEditFields::archiveClass(), true);

CPMRScreenEditFields::CPMRScreenEditFields() : MultiItemScreen(kEditFieldsShape)
{
    CPMRScreenEditFields::ResetToDefaults();
}

CPMRScreenEditFields::~CPMRScreenEditFields() = default;

CPMRScreenEditFields::EditMessageIds CPMRScreenEditFields::messageIdsOf(int index)
{
    // Indexes count from 0 and the numbers in the ids from 1, so index 0 gets number 1 and index
    // 31 gets number 32.
    const int number = index + 1;
    return {pm::numberedText("IDS_CTRL_STATICTEXT_LABEL_", number),
            pm::numberedText("IDS_CTRL_EDIT_", number),
            pm::numberedText("IDS_CTRL_BUTTON_", number),
            pm::numberedText("%EditVar", number, "%"),
            pm::numberedText("IDS_CTRL_EDIT_MASK_", number),
            pm::numberedText("IDS_CTRL_EDIT_MASK_PLACE_HOLDER_", number)};
}

// showItemControls reads its messages through these stored ids, whereas creation, reset and
// itemMessages derive theirs afresh from the index.
void CPMRScreenEditFields::InitItemMessageIds()
{
    for (int index = 0; index < kItemLimit; ++index)
        m_MessageIds[static_cast<std::size_t>(index)] = messageIdsOf(index);
}

// The three lookups return a pointer that callers test before use. With 32 items the ids run from
// 211 to 242 for labels, 821 to 852 for fields and 121 to 152 for buttons, so the ranges do not
// meet; a higher item limit has to keep them apart.
CPMRCtrlStaticText *CPMRScreenEditFields::label(int index) const
{
    return itemControl<CPMRCtrlStaticText>(kLabelBaseId, index);
}

CPMRCtrlEditField *CPMRScreenEditFields::editField(int index) const
{
    return itemControl<CPMRCtrlEditField>(kEditBaseId, index);
}

CPMRCtrlButton *CPMRScreenEditFields::browseButton(int index) const
{
    return itemControl<CPMRCtrlButton>(kButtonBaseId, index);
}

// The list is the same whether the item is being added or removed, so the flag goes unused. The
// variable name is left out because it is not a message.
pm::MultiItemScreen::MessagePairs CPMRScreenEditFields::itemMessages(int index, bool) const
{
    const EditMessageIds ids = messageIdsOf(index);
    return {{ids.label, pm::numberedText("Prompt ", index + 1, ":")},
            {ids.text, ""},
            {ids.button, "..."},
            {ids.mask, ""},
            {ids.placeholder, ""}};
}

// Leaves visibility and enabling to the caller, since creation wants the field off and a reset
// wants it on.
void CPMRScreenEditFields::resetEditField(CPMRCtrlEditField &edit, const EditMessageIds &ids)
{
    edit.SetText(messageText(ids.text));
    edit.m_Mask = messageText(ids.mask);
    edit.m_MaskPlaceholder = messageText(ids.placeholder);
    edit.m_TextAlign = 0;
    edit.m_VertScroll = 0;
    edit.m_HorizScroll = 0;
    edit.m_RTLReadingOrder = 0;
    edit.m_Style = 0;
    edit.m_Mode = 0;
    edit.m_MaskReturnMode = 1;
    edit.m_ReadOnly = 0;
    // Together with the span of 4 this gives a fresh field a whole row to itself.
    edit.m_StartNewRow = 1;
    edit.m_SizeColumns = 4;
    edit.m_Variable = ids.variable;
}

void CPMRScreenEditFields::createItemControls(int index)
{
    const EditMessageIds ids = messageIdsOf(index);
    appendItemLabel(kLabelBaseId + index, ids.label);

    auto edit = std::make_unique<CPMRCtrlEditField>();
    edit->m_ID = kEditBaseId + index;
    edit->m_Visible = 0;
    edit->m_Enabled = 0;
    resetEditField(*edit, ids);
    // The field is set up completely before this point, because the move leaves the local pointer
    // empty.
    appendItemControl(std::move(edit));

    auto button = std::make_unique<CPMRCtrlButton>();
    button->m_ID = kButtonBaseId + index;
    // Hidden, but enabled.
    button->m_Visible = 0;
    button->m_Enabled = 1;
    button->SetText(messageText(ids.button));
    appendItemControl(std::move(button));
}

void CPMRScreenEditFields::RemoveEditFieldNumber(int index)
{
    if (IsItemIndex(index))
        removeItemNumber(index);
}

// Brings an item into its starting state: the field becomes visible and usable, while the button
// stays hidden but enabled, so that making it visible is enough to use it.
void CPMRScreenEditFields::resetItemControls(int index)
{
    const EditMessageIds ids = messageIdsOf(index);
    resetItemLabel(label(index), ids.label);
    if (CPMRCtrlEditField *edit = editField(index)) {
        resetEditField(*edit, ids);
        edit->m_Visible = 1;
        edit->m_Enabled = 1;
    }
    if (CPMRCtrlButton *button = browseButton(index)) {
        button->SetText(messageText(ids.button));
        button->m_Visible = 0;
        button->m_Enabled = 1;
    }
}

void CPMRScreenEditFields::showItemControls(int index)
{
    const EditMessageIds &ids = m_MessageIds[static_cast<std::size_t>(index)];
    showItemText(label(index), ids.label);
    if (CPMRCtrlEditField *edit = editField(index)) {
        // Mask and placeholder are fetched again at each showing, so a changed message reaches the
        // control without a reset.
        edit->m_Mask = messageText(ids.mask);
        edit->m_MaskPlaceholder = messageText(ids.placeholder);
        // The variable's design-time value when the project knows one.
        edit->SetText(designValueOr(edit->m_Variable, messageText(ids.text)));
        takeTabOrder(*edit);
    }
    showItemText(browseButton(index), ids.button);
}

// Gives false for the last entry, as nothing follows it; GetItemsHeight therefore has to count a
// row left open after its loop.
bool CPMRScreenEditFields::nextStartsRow(const std::vector<int> &listed,
                                         std::size_t position) const
{
    if (position + 1 >= listed.size())
        return false;
    const CPMRCtrlEditField *next = editField(listed[position + 1]);
    return next && next->m_StartNewRow;
}

// The line height plus both borders and 8 pixels of padding: a 13-pixel line with 1-pixel borders
// gives 23.
int CPMRScreenEditFields::editHeight(CPMRCtrlEditField &edit)
{
    return lineHeight(edit.GetFont(this), "|") + 2 * pm::GetSystemMetrics(pm::SM_CYBORDER) + 8;
}

// Sums the rows using the label and field heights of each row's first item. Spans 2, 2 and 4 make
// two rows, the first closing at column 4; with 13-pixel labels and 23-pixel fields each row takes
// 46, together 92.
int CPMRScreenEditFields::GetItemsHeight(pm::ScreenWindow *parent)
{
    if (m_ItemCount <= 0 || !parent || !parent->IsWindow())
        return 0;
    const std::vector<int> listed = GetListedItems();
    int sum = 0;
    int column = 0;
    int rowLabel = 0;
    int rowEdit = 0;
    bool rowOpen = false;
    for (std::size_t position = 0; position < listed.size(); ++position) {
        CPMRCtrlEditField *edit = editField(listed[position]);
        CPMRCtrlStaticText *text = label(listed[position]);
        if (!edit || !text)
            continue;
        if (column == 0) {
            rowLabel = staticTextHeight(*text, m_ControlArea);
            rowEdit = editHeight(*edit);
            rowOpen = true;
        }
        column += EffectiveSizeColumns(edit->m_SizeColumns);
        if (nextStartsRow(listed, position) || column >= kGridColumns) {
            // The 10 is the gap of 5 above the label plus the gap of 5 between label and field, as
            // placeItems leaves them.
            sum += rowEdit + rowLabel + 10;
            column = 0;
            rowOpen = false;
        }
    }
    // The last row counts too, however it ends.
    if (rowOpen)
        sum += rowEdit + rowLabel + 10;
    return sum;
}

void CPMRScreenEditFields::placeItems(Frame &frame)
{
    const pm::Rect &a = frame.area;
    const int border = pm::GetSystemMetrics(pm::SM_CYBORDER);
    const int itemsHeight = GetItemsHeight(m_pScreenWnd);
    // The top text yields to the items, though never above the area's top. With an area from 0 to
    // 300 and 92 pixels of items, it ends at 208 at the latest.
    if (frame.top.bottom > a.bottom - itemsHeight)
        frame.top.bottom = std::max(a.bottom - itemsHeight, a.top);
    if (CPMRCtrlStaticText *top = topText())
        top->m_Rect = frame.top;

    // Four columns have three gaps of 5 between them, hence 15. An area 415 wide gives columns of
    // 100, starting at 0, 105, 210 and 315.
    const int width = (a.right - a.left - 15) / kGridColumns;
    auto columnLeft = [&](int c) { return a.left + c * (width + 5); };
    const std::vector<int> listed = GetListedItems();
    const CScreenCrtrMeasure measure;
    int y0 = frame.top.bottom;
    int column = 0;
    int rowEditTop = 0;
    int rowEditBottom = 0;
    bool allFit = true;
    bool anyVisible = false;
    for (std::size_t position = 0; position < listed.size(); ++position) {
        const int index = listed[position];
        CPMRCtrlStaticText *text = label(index);
        CPMRCtrlEditField *edit = editField(index);
        CPMRCtrlButton *button = browseButton(index);
        if (!text || !edit || !button)
            continue;
        if (column > kGridColumns)
            column = 0;
        const int span = EffectiveSizeColumns(edit->m_SizeColumns);
        pm::Rect labelRect{columnLeft(column), y0 + 5, 0,
                           y0 + 5 + staticTextHeight(*text, a)};
        pm::Rect editRect;
        // The first item of a row fixes the top and bottom of the fields for the whole row, so
        // neighbours line up even when their labels differ in height.
        if (column == 0) {
            rowEditTop = labelRect.bottom + 5;
            rowEditBottom = rowEditTop + editHeight(*edit);
        } else {
            // A field in a running row: its label reaches down to the row's
            // edit fields.
            labelRect.bottom = rowEditTop - 5;
        }
        editRect.top = rowEditTop;
        editRect.bottom = rowEditBottom;
        editRect.left = columnLeft(column);
        // A span that ends inside the grid stops 5 pixels before the next column: span 2 from
        // column 0 ends at 205 in a 415-pixel area. One that reaches or passes the last column
        // takes the area's right edge, which also absorbs the division's remainder.
        editRect.right = column < kGridColumns && column + span < kGridColumns
                             ? columnLeft(column + span) - 5
                             : a.right;
        labelRect.right = editRect.right;

        pm::Rect textRect = editRect;
        measure.CalcTextRect(m_pScreenWnd, button->GetFont(this).logFont(), textRect,
                             button->GetText(), 0);
        // At least as wide as the text is high plus borders, and at most half the field less 5. A
        // text of 12 by 13 with 1-pixel borders asks for 34; in a field 205 wide the cap is 97, so
        // 34 stands.
        const int buttonWidth =
            std::min(std::max(textRect.width() + 2 * border + 20, textRect.height() + 2 * border),
                     editRect.width() / 2 - 5);
        const pm::Rect buttonRect{editRect.right - buttonWidth, editRect.top - 1, editRect.right,
                                  editRect.bottom + 1};
        // Only a visible button shortens the field. The label took its right edge earlier and
        // keeps the full width.
        if (button->m_Visible)
            editRect.right = buttonRect.left - 5;

        text->m_Rect = labelRect;
        edit->m_Rect = editRect;
        button->m_Rect = buttonRect;
        // An item that does not fit is hidden as a whole, and the loop goes on so that later rows
        // are checked too.
        if (editRect.bottom > a.bottom) {
            text->m_Visible = 0;
            edit->m_Visible = 0;
            button->m_Visible = 0;
            allFit = false;
        }
        anyVisible = anyVisible || edit->m_Visible;

        column += span;
        // The same test as in GetItemsHeight. The next row starts from the bottom of this row's
        // fields.
        if (nextStartsRow(listed, position) || column >= kGridColumns) {
            column = 0;
            y0 = rowEditBottom;
        }
    }

    // The bottom text is placed relative to the last listed field, or to the area's top when
    // nothing is listed.
    int lowest = a.top;
    if (!listed.empty()) {
        if (CPMRCtrlEditField *last = editField(listed.back()))
            lowest = last->m_Rect.bottom;
    }
    placeBottomText(frame, allFit, lowest, 0);
    if (!anyVisible)
        showTopTextAndFirstLabel(frame, kLabelBaseId);
}
