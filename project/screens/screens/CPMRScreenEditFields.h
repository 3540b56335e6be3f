#pragma once

#include "project/screens/screens/MultiItemScreen.h"

#include <array>
#include <string>

class CPMRCtrlButton;
class CPMRCtrlEditField;
class CPMRCtrlStaticText;

// Up to 32 values asked for at once: each item is a label, an edit field
// below it and a small browse button at the field's right end, in a grid of
// four columns where a field spans one to four columns and may start a new
// row. Each field's value goes to its own variable.
class CPMRScreenEditFields : public pm::MultiItemScreen
{
public:
    static constexpr int kTypeCode = 120;
    static constexpr int kItemLimit = 32;
    static constexpr int kLabelBaseId = 211;
    static constexpr int kEditBaseId = 821;
    static constexpr int kButtonBaseId = 121;
    static constexpr int kGridColumns = 4;

    // The message ids of one index, and the name of its variable.
    struct EditMessageIds
    {
        std::string label;
        std::string text;
        std::string button;
        std::string variable;
        std::string mask;
        std::string placeholder;
    };

    CPMRScreenEditFields();
    ~CPMRScreenEditFields() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void InitItemMessageIds() override;
    // Every row the grid makes, each as high as its first label, the edit
    // field's line and the gaps.
    int GetItemsHeight(pm::ScreenWindow *parent) override;

    bool AddEditFieldNumber(int index) { return addItemNumber(index); }
    // Only for the indexes 0 to 31.
    void RemoveEditFieldNumber(int index);

    std::array<EditMessageIds, kItemLimit> m_MessageIds;

protected:
    void createItemControls(int index) override;
    void resetItemControls(int index) override;
    void showItemControls(int index) override;
    void placeItems(Frame &frame) override;
    MessagePairs itemMessages(int index, bool adding) const override;

private:
    CPMRCtrlStaticText *label(int index) const;
    CPMRCtrlEditField *editField(int index) const;
    CPMRCtrlButton *browseButton(int index) const;
    static EditMessageIds messageIdsOf(int index);
    // The settings every edit field gets at reset.
    void resetEditField(CPMRCtrlEditField &edit, const EditMessageIds &ids);
    // Whether the listed entry after `position` starts a new row.
    bool nextStartsRow(const std::vector<int> &listed, std::size_t position) const;
    // The height of a grid row's edit field.
    int editHeight(CPMRCtrlEditField &edit);
};

// SizeColumns as the grid counts it: outside 1 to 4 it is 4.
int EffectiveSizeColumns(int sizeColumns);
