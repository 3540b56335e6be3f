#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"
#include "project/screens/windows/ScreenWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPMRCtrlStaticText;

namespace pm {

class ScreenFont;

// What the Buttons, Check Boxes, Combo Boxes, Edit Fields and Radio Buttons
// screens share: a fixed pool of item controls, one set per possible item
// index, made at reset between the top (203) and bottom (204) instruction
// texts; the ordered list of the indexes in use; the item messages kept in
// step with that list in every language table; the XML and archive forms of
// the list; and the layout frame that fills and places the listed items when
// the screen is shown. Each screen type adds its controls, its fields and its
// placement.
class MultiItemScreen : public CPMRScreenNavigateBtnsBase
{
public:
    // An empty entry of the item list.
    static constexpr int kNoItem = -99;
    static constexpr int kTopTextId = 203;
    static constexpr int kBottomTextId = 204;

    // What a screen type sets in the shared frame.
    struct Shape
    {
        int typeCode;
        int itemLimit;
        // Entries of ItemNumbers (Buttons keeps 32 for its 6 items).
        int arraySize;
        const char *countElement;
        // The item element's name before its position: "Check" for "Check0".
        const char *itemElement;
        bool topTextAdvancesTabCounter;
        // Check Boxes goes on counting tab orders from showing to showing.
        bool keepsTabCounterWhenShown;
        const char *topDefaultText;
        const char *bottomDefaultText;
    };

    // The base form, then record version 1, ItemCount, the entries and the
    // type's fields. A count or an entry out of range is brought into range
    // when read; every stored entry is still read.
    void Serialize(Archive &ar) override;
    void ResetToDefaults() override;
    // The navigation base's part, then the items' texts, tab orders and
    // places.
    void CreateScreen(ScreenParentWindow *parent, bool designMode, Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    // The count element, then the item elements in index order (each looked
    // for after the previous one), then the type's elements in any order.
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;
    // Removes the item messages of every index not in the list.
    void RemoveUnusedItemMessages() override;
    // Adds the item messages of every index to the tables that lack them.
    void AddItemMessages() override;

    bool HasItemNumber(int index) const;
    // Empties every entry (Buttons: the first six); ItemCount stays.
    void ClearItemNumbers();
    // The per-index message ids.
    virtual void InitItemMessageIds() = 0;
    // The height the listed items need.
    virtual int GetItemsHeight(ScreenWindow *parent) = 0;

    // How many items the type allows.
    int GetItemLimit() const { return m_shape.itemLimit; }
    bool IsItemIndex(int index) const { return index >= 0 && index < m_shape.itemLimit; }
    // The indexes in use, in list order.
    std::vector<int> GetListedItems() const;

    // The indexes in use in list order; entries past ItemCount are kNoItem.
    std::vector<std::int32_t> m_ItemNumbers;
    std::int32_t m_ItemCount = 0;
    // The next tab order handed to a control; not stored.
    std::int32_t m_TabCounter = 0;
    // The parent window of the last CreateScreen; not owned.
    ScreenParentWindow *m_pScreenWnd = nullptr;

protected:
    // The rectangles the frame has worked out when the type places its items.
    struct Frame
    {
        // The control area (L, T, R, B).
        Rect area;
        // The top text's rectangle, limited by the type.
        Rect top;
        // The bottom text's measured height.
        int bottomHeight = 0;
    };

    using MessagePairs = std::vector<std::pair<std::string, std::string>>;

    explicit MultiItemScreen(const Shape &shape);

    // False when the list is full; the index is neither checked nor looked
    // for among the listed ones.
    bool addItemNumber(int index);
    // Resets the index's controls and takes it out of the list; nothing when
    // it is not listed.
    void removeItemNumber(int index);

    // Makes the controls of an index at reset, through appendItemControl.
    virtual void createItemControls(int index) = 0;
    // Gives the controls of an index that leaves the list their reset texts,
    // Visible 1 and Enabled 1 (as the type says).
    virtual void resetItemControls(int index) = 0;
    // Fills the controls of a listed index when the screen is shown: texts
    // and the next tab orders.
    virtual void showItemControls(int index) = 0;
    // Places the listed items, hides those that do not fit and places the
    // bottom text.
    virtual void placeItems(Frame &frame) = 0;
    // The message ids of an index with their default texts, in the order
    // the controls are made; `adding` for the texts AddItemMessages puts in.
    virtual MessagePairs itemMessages(int index, bool adding) const = 0;
    // The type's own fields after the entries.
    virtual void serializeTypeFields(Archive &ar);
    virtual void loadTypeFields(CXmlDocument &doc);
    virtual void saveTypeFields(CXmlDocument &doc) const;

    // Appends a control with TabOrder = TabCounter, which then advances.
    void appendItemControl(std::unique_ptr<CPMRCtrlBase> control);
    // Appends an item's label: hidden and disabled until the index is listed.
    void appendItemLabel(int id, std::string_view messageId);
    // The control of an index among those with IDs from `baseId`; null when
    // the index is out of range or the control is not of the class.
    template <class Control>
    Control *itemControl(int baseId, int index) const
    {
        if (!IsItemIndex(index))
            return nullptr;
        return dynamic_cast<Control *>(FindControlById(baseId + index));
    }
    // Gives a control of a listed index the next tab order.
    void takeTabOrder(CPMRCtrlBase &control) { control.m_TabOrder = m_TabCounter++; }
    // Gives a control of an index that leaves the list its message's text,
    // Visible 1 and Enabled 1; nothing for null.
    void resetItemText(CPMRCtrlBase *control, std::string_view messageId);
    // The same for an item's label, which is no heading.
    void resetItemLabel(CPMRCtrlStaticText *label, std::string_view messageId);
    // Gives a control of a listed index its message's text and the next tab
    // order; nothing for null.
    void showItemText(CPMRCtrlBase *control, std::string_view messageId);
    // A message of the current language with the design-time variables
    // expanded; the id itself when the language lacks it.
    std::string messageText(std::string_view id) const;
    // A variable's design-time value, or `fallback` when the project does not
    // know the variable (its expansion is the name itself).
    std::string designValueOr(const std::string &variable, const std::string &fallback) const;
    CPMRCtrlStaticText *topText() const;
    CPMRCtrlStaticText *bottomText() const;

    // The height of word-wrapped text at the width of `rect`.
    int textHeight(const ScreenFont &font, std::string_view text, const Rect &rect) const;
    // The height of one line in the font: the height of "||".
    int lineHeight(const ScreenFont &font, std::string_view sample = "||") const;
    // A static text's height at the width of `rect`, in its font.
    int staticTextHeight(CPMRCtrlStaticText &text, const Rect &rect);

    // Step 10 of the frame: the bottom text below the items, or hidden when
    // not all of them fit. `lowest` is the lowest item bottom; the bottom text
    // starts at B - H when that leaves `gap` pixels below it.
    void placeBottomText(const Frame &frame, bool allFit, int lowest, int gap);
    // When no listed item is left visible: the top text at its measured
    // height (within the control area) and the label of the list's first
    // entry, shown, over the rest of the control area.
    void showTopTextAndFirstLabel(const Frame &frame, int labelBaseId);

    // Columns placed across or down (Check Boxes and Radio Buttons): one
    // rectangle per listed position; unplaced positions get (0, 0, 0, 0).
    struct ColumnItem
    {
        int index;
        CPMRCtrlBase *control;
        // The single-line height of the control's font.
        int lineHeight;
    };
    std::vector<Rect> placeColumns(const Frame &frame, std::int32_t &cols, int distribute,
                                   const std::vector<ColumnItem> &items, int itemsHeight) const;
    // Rows of items one line high in the first listed control's font.
    int columnItemsHeight(int cols, int firstLineHeight) const;
    // Stores the column rectangles, hides what reaches below B and places the
    // bottom text; ClipToWidth and ClipWidth are set by the caller.
    void finishColumns(Frame &frame, const std::vector<ColumnItem> &items,
                       const std::vector<Rect> &rects, int gap);

    // The height of the listed boxes in columns (one control per index, IDs
    // from `baseId`); 0 without items or without a shown parent window.
    template <class Box>
    int boxColumnsHeight(ScreenWindow *parent, int cols, int baseId)
    {
        if (m_ItemCount <= 0 || !parent || !parent->IsWindow())
            return 0;
        Box *first = itemControl<Box>(baseId, GetListedItems().front());
        if (!first)
            return 0;
        return columnItemsHeight(cols, lineHeight(first->GetFont(this)));
    }
    // Places the listed boxes in columns, each clipped to its column's width;
    // the bottom text keeps `gap` pixels from the lowest box.
    template <class Box>
    void placeBoxColumns(Frame &frame, std::int32_t &cols, int distribute, int baseId, int gap)
    {
        const Rect &a = frame.area;
        const int itemsHeight = boxColumnsHeight<Box>(m_pScreenWnd, cols, baseId);
        if (frame.top.bottom > a.bottom - itemsHeight)
            frame.top.bottom = std::max(a.bottom - itemsHeight - 10, a.top);

        std::vector<ColumnItem> items;
        for (int index : GetListedItems()) {
            Box *box = itemControl<Box>(baseId, index);
            items.push_back({index, box, box ? lineHeight(box->GetFont(this)) : 0});
        }
        const std::vector<Rect> rects = placeColumns(frame, cols, distribute, items, itemsHeight);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (auto *box = static_cast<Box *>(items[i].control)) {
                box->m_ClipToWidth = 1;
                box->m_ClipWidth = rects[i].width();
            }
        }
        finishColumns(frame, items, rects, gap);
    }

    Shape m_shape;
};

// Cols as the column placement counts it: above 4 is 4, below 1 is 1.
int EffectiveColumnCount(int cols);

} // namespace pm
