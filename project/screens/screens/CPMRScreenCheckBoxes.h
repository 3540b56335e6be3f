#pragma once

#include "project/screens/controls/CCheckBoxInfo.h"
#include "project/screens/screens/MultiItemScreen.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPMRCtrlCheckBox;

// Up to 32 check boxes in one to four columns between the two instruction
// texts; each reports its state through its own variable. Its tab orders go
// on counting from one showing to the next.
class CPMRScreenCheckBoxes : public pm::MultiItemScreen
{
public:
    static constexpr int kTypeCode = 150;
    static constexpr int kItemLimit = 32;
    static constexpr int kCheckBoxBaseId = 1300;

    CPMRScreenCheckBoxes();
    ~CPMRScreenCheckBoxes() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void InitItemMessageIds() override;
    int GetItemsHeight(pm::ScreenWindow *parent) override;

    bool AddCheckBoxNumber(int index) { return addItemNumber(index); }
    void RemoveCheckBoxNumber(int index) { removeItemNumber(index); }

    // 1 to 4; larger values are lowered to 4 when the screen is shown.
    std::int32_t m_Cols = 4;
    // 1 across row by row; anything else down the columns.
    std::int32_t m_Distribute = 1;
    // The message ids of each index.
    std::vector<std::unique_ptr<CCheckBoxInfo>> m_ItemInfo;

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
    CPMRCtrlCheckBox *checkBox(int index) const;
    std::string captionId(int index) const;
};
