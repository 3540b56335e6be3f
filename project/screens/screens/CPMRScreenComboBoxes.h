#pragma once

#include "project/screens/screens/MultiItemScreen.h"

#include <array>
#include <string>

class CPMRCtrlComboBox;
class CPMRCtrlStaticText;

// Up to four combo boxes, each with a label above it, stacked between the two
// instruction texts; each combo box's choice goes to its own variable.
class CPMRScreenComboBoxes : public pm::MultiItemScreen
{
public:
    static constexpr int kTypeCode = 140;
    static constexpr int kItemLimit = 4;
    static constexpr int kLabelBaseId = 211;
    static constexpr int kComboBaseId = 502;

    // The message ids of one index.
    struct ComboMessageIds
    {
        std::string label;
        std::string defaultText;
        std::string items;
    };

    CPMRScreenComboBoxes();
    ~CPMRScreenComboBoxes() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void InitItemMessageIds() override;
    int GetItemsHeight(pm::ScreenWindow *parent) override;

    bool AddComboBoxNumber(int index) { return addItemNumber(index); }
    void RemoveComboBoxNumber(int index) { removeItemNumber(index); }

    std::array<ComboMessageIds, kItemLimit> m_MessageIds;

protected:
    void createItemControls(int index) override;
    void resetItemControls(int index) override;
    void showItemControls(int index) override;
    void placeItems(Frame &frame) override;
    MessagePairs itemMessages(int index, bool adding) const override;

private:
    CPMRCtrlStaticText *label(int index) const;
    CPMRCtrlComboBox *comboBox(int index) const;
    static ComboMessageIds messageIdsOf(int index);
    // Text and items of the combo box from the index's messages.
    void fillComboBox(CPMRCtrlComboBox &combo, const ComboMessageIds &ids,
                      const std::string &text);
};
