#pragma once

#include "project/screens/controls/CButtonTextInfo.h"
#include "project/screens/screens/MultiItemScreen.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPMRCtrlButton;
class CPMRCtrlStaticText;

// Up to six push buttons below the top instruction text, each with a label to
// its right that says what the button does. Rows that do not fit first shrink
// the top text, then the row height, and are placed again.
class CPMRScreenButtons : public pm::MultiItemScreen
{
public:
    static constexpr int kTypeCode = 165;
    static constexpr int kItemLimit = 6;
    // Item entries and message records kept, of which only six are used.
    static constexpr int kEntries = 32;
    static constexpr int kButtonBaseId = 121;
    static constexpr int kLabelBaseId = 211;

    CPMRScreenButtons();
    ~CPMRScreenButtons() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void ResetToDefaults() override;
    void InitItemMessageIds() override;
    // GetButtonsHeight.
    int GetItemsHeight(pm::ScreenWindow *parent) override { return GetButtonsHeight(parent); }

    bool AddButtonNumber(int index) { return addItemNumber(index); }
    // Only the button is reset; its label keeps its settings.
    void RemoveButtonNumber(int index) { removeItemNumber(index); }
    // (Height + 5) for every listed button; 0 without a parent window.
    int GetButtonsHeight(pm::ScreenWindow *parent) const;
    // The tallest label text of the listed buttons at the width right of the
    // buttons; 0 when nothing is listed or without a parent window.
    int GetMaxLabelHeight(pm::ScreenWindow *parent);
    // Moves the top text's bottom up a pixel at a time until its height and
    // `span` fit into the control area, or it has no height left; whether it
    // fits. A top text without height does not fit.
    bool ShrinkTopText(pm::Rect &top, int span) const;

    // Of every button, and the least height of a row.
    std::int32_t m_Height = 30;
    std::int32_t m_Width = 60;
    // The message ids of each index (the first six are filled).
    std::vector<std::unique_ptr<CButtonTextInfo>> m_ItemInfo;

protected:
    void createItemControls(int index) override;
    void resetItemControls(int index) override;
    void showItemControls(int index) override;
    void placeItems(Frame &frame) override;
    MessagePairs itemMessages(int index, bool adding) const override;
    void serializeTypeFields(pm::Archive &ar) override;
    void loadTypeFields(CXmlDocument &doc) override;
    void saveTypeFields(CXmlDocument &doc) const override;

private:
    CPMRCtrlButton *button(int index) const;
    CPMRCtrlStaticText *label(int index) const;
    // One pass over the listed rows from `y`; `wideMeasure` measures the
    // labels across the whole control area and limits them to their text.
    void placeRows(const pm::Rect &area, int y, int rowHeight, bool wideMeasure);
};
