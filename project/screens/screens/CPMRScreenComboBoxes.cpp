/*
 * Builds, shows and stacks label and combo box pairs, one pair per index, across the full width of
 * the control area. messageIdsOf is the source of the three message ids of a pair; creation and
 * reset ask it directly, while showing reads the copies that InitItemMessageIds put into
 * m_MessageIds, so that call has to come first. GetItemsHeight predicts the height that placeItems
 * then uses, and the two must agree on every gap.
 */
#include "project/screens/screens/CPMRScreenComboBoxes.h"

#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/controls/ItemNumberText.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

#include <algorithm>

namespace {

const pm::MultiItemScreen::Shape kComboBoxesShape = {
    CPMRScreenComboBoxes::kTypeCode,
    CPMRScreenComboBoxes::kItemLimit,
    CPMRScreenComboBoxes::kItemLimit,
    "NumComboBoxes",
    "ComboBox",
    true,
    false,
    "",
    "",
};

} // namespace

const pm::ArchiveClass &CPMRScreenComboBoxes::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenComboBoxes>("CPMRScreenComboBoxes",
                                                    CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenComboBoxes = (CPMRScreenComboBoxes::archiveClass(), true);

CPMRScreenComboBoxes::CPMRScreenComboBoxes() : MultiItemScreen(kComboBoxesShape)
{
    CPMRScreenComboBoxes::ResetToDefaults();
}

CPMRScreenComboBoxes::~CPMRScreenComboBoxes() = default;

CPMRScreenComboBoxes::ComboMessageIds CPMRScreenComboBoxes::messageIdsOf(int index)
{
    // Index 0 gives IDS_CTRL_STATICTEXT_LABEL_1, IDS_CTRL_COMBOBOX_1_DEFAULT and
    // IDS_CTRL_COMBOBOX_1_ITEMS.
    return {pm::numberedText("IDS_CTRL_STATICTEXT_LABEL_", index + 1),
            pm::numberedText("IDS_CTRL_COMBOBOX_", index + 1, "_DEFAULT"),
            pm::numberedText("IDS_CTRL_COMBOBOX_", index + 1, "_ITEMS")};
}

void CPMRScreenComboBoxes::InitItemMessageIds()
{
    for (int index = 0; index < kItemLimit; ++index)
        m_MessageIds[static_cast<std::size_t>(index)] = messageIdsOf(index);
}

CPMRCtrlStaticText *CPMRScreenComboBoxes::label(int index) const
{
    return itemControl<CPMRCtrlStaticText>(kLabelBaseId, index);
}

CPMRCtrlComboBox *CPMRScreenComboBoxes::comboBox(int index) const
{
    return itemControl<CPMRCtrlComboBox>(kComboBaseId, index);
}

pm::MultiItemScreen::MessagePairs CPMRScreenComboBoxes::itemMessages(int index,
                                                                      bool adding) const
{
    const ComboMessageIds ids = messageIdsOf(index);
    // A new language's list has the label with a colon, while the messages
    // added to existing tables have none: stored tables carry both forms.
    const std::string labelText = pm::numberedText("Combo ", index + 1, adding ? "" : ":");
    return {{ids.label, labelText}, {ids.defaultText, ""}, {ids.items, ""}};
}

void CPMRScreenComboBoxes::fillComboBox(CPMRCtrlComboBox &combo, const ComboMessageIds &ids,
                                        const std::string &text)
{
    // The caller chooses the text, because showing may prefer a design-time value to the default
    // message; the list items come from their message in every case.
    combo.SetText(text);
    combo.SetItemsFromText(messageText(ids.items));
}

void CPMRScreenComboBoxes::createItemControls(int index)
{
    const ComboMessageIds ids = messageIdsOf(index);
    appendItemLabel(kLabelBaseId + index, ids.label);

    auto combo = std::make_unique<CPMRCtrlComboBox>();
    combo->m_ID = kComboBaseId + index;
    // A new pair's combo box starts hidden and disabled, whereas resetItemControls turns both
    // flags on.
    combo->m_Visible = 0;
    combo->m_Enabled = 0;
    fillComboBox(*combo, ids, messageText(ids.defaultText));
    combo->m_ShowShortcutFolders = 0;
    combo->m_PerUser = 0;
    combo->m_Variable = pm::numberedText("%Combo", index + 1, "%");
    appendItemControl(std::move(combo));
}

void CPMRScreenComboBoxes::resetItemControls(int index)
{
    const ComboMessageIds ids = messageIdsOf(index);
    resetItemLabel(label(index), ids.label);
    if (CPMRCtrlComboBox *combo = comboBox(index)) {
        // Only the text, the items and the two flags below are reset; the variable and the folder
        // and per-user settings stay as they are.
        fillComboBox(*combo, ids, messageText(ids.defaultText));
        combo->m_Visible = 1;
        combo->m_Enabled = 1;
    }
}

void CPMRScreenComboBoxes::showItemControls(int index)
{
    const ComboMessageIds &ids = m_MessageIds[static_cast<std::size_t>(index)];
    showItemText(label(index), ids.label);
    if (CPMRCtrlComboBox *combo = comboBox(index)) {
        // The variable's design-time value when the project knows one.
        fillComboBox(*combo, ids, designValueOr(combo->m_Variable, messageText(ids.defaultText)));
        takeTabOrder(*combo);
    }
}

int CPMRScreenComboBoxes::GetItemsHeight(pm::ScreenWindow *parent)
{
    if (m_ItemCount <= 0 || !parent || !parent->IsWindow())
        return 0;
    const int border = pm::GetSystemMetrics(pm::SM_CYBORDER);
    int sum = 0;
    for (int index : GetListedItems()) {
        CPMRCtrlStaticText *text = label(index);
        CPMRCtrlComboBox *combo = comboBox(index);
        if (!text || !combo)
            continue;
        // The 18 is made up of 5 above the label, 5 between label and combo box and 8 inside the
        // combo box, as in placeItems. A label and a line of 16 each with a border of 1 give 52.
        sum += staticTextHeight(*text, m_ControlArea)
               + lineHeight(combo->GetFont(this)) + 2 * border + 18;
    }
    return sum;
}

void CPMRScreenComboBoxes::placeItems(Frame &frame)
{
    const pm::Rect &a = frame.area;
    const int border = pm::GetSystemMetrics(pm::SM_CYBORDER);
    const int itemsHeight = GetItemsHeight(m_pScreenWnd);
    int y;
    // With the area's bottom at 300 and two pairs of 52, a top text ending at 250 is cut to 191.
    // The rows then count from 196 and end exactly at 300, which still fits. If the area is too
    // low for that, the text shrinks to nothing and the last rows overflow.
    if (frame.top.bottom > a.bottom - itemsHeight - 10) {
        frame.top.bottom = std::max(a.bottom - itemsHeight - 5, a.top);
        y = frame.top.bottom + 5;
    } else {
        y = frame.top.bottom + 10;
    }
    if (CPMRCtrlStaticText *top = topText())
        top->m_Rect = frame.top;

    bool allFit = true;
    bool anyVisible = false;
    // Stays at the area's top when no pair is placed, which gives placeBottomText a usable edge.
    int lowest = a.top;
    for (int index : GetListedItems()) {
        CPMRCtrlStaticText *text = label(index);
        CPMRCtrlComboBox *combo = comboBox(index);
        if (!text || !combo)
            continue;
        const int h = staticTextHeight(*text, a);
        text->m_Rect = {a.left, y + 5, a.right, y + 5 + h};
        const int s = lineHeight(combo->GetFont(this));
        const int comboTop = text->m_Rect.bottom + 5;
        // From y 0 with a label and a line of 16 and a border of 1, the label spans 5 to 21 and
        // the combo box 26 to 52, the same 52 that GetItemsHeight adds.
        combo->m_Rect = {a.left, comboTop, a.right, comboTop + s + 2 * border + 8};
        y = combo->m_Rect.bottom;
        lowest = std::max(lowest, combo->m_Rect.bottom);
        // Label and combo box are hidden together, so no label is left without its box. The hidden
        // pair has already moved y and lowest, so the pairs after it overflow too.
        if (combo->m_Rect.bottom > a.bottom) {
            text->m_Visible = 0;
            combo->m_Visible = 0;
            allFit = false;
        }
        // Checked after the hiding above, so a pair that was just hidden does not count.
        anyVisible = anyVisible || combo->m_Visible;
    }
    placeBottomText(frame, allFit, lowest, 0);
    // On a control area too small for any combo box the top text and the
    // first label still show.
    if (!anyVisible)
        showTopTextAndFirstLabel(frame, kLabelBaseId);
}
