#pragma once

#include "project/screens/screens/MultiItemScreen.h"
#include "project/screens/screens/RadioSelectionScreen.h"

#include <cstdint>
#include <string>
#include <vector>

class CPMRCtrlRadioButton;

// Up to 32 radio buttons of one group in one to four columns between the two
// instruction texts; the ID of the checked one goes to the screen's variable.
class CPMRScreenRadioButtons : public pm::MultiItemScreen, public pm::RadioSelectionScreen
{
public:
    static constexpr int kTypeCode = 135;
    static constexpr int kItemLimit = 32;
    static constexpr int kRadioBaseId = 604;
    static constexpr int kRadioLastId = kRadioBaseId + kItemLimit - 1;

    CPMRScreenRadioButtons();
    ~CPMRScreenRadioButtons() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // A click on one of the radio buttons makes it the default selection and,
    // when it is enabled and checked, sets the variable to its ID; then the
    // navigation base's handling.
    void OnCtrlMessage(CScreenCtrlMsg *message) override;
    void InitItemMessageIds() override;
    int GetItemsHeight(pm::ScreenWindow *parent) override;
    // Its radio buttons set this variable when they are checked.
    std::string GetSelectionVariable() const override { return m_Variable; }

    bool AddRadioButtonNumber(int index) { return addItemNumber(index); }
    void RemoveRadioButtonNumber(int index) { removeItemNumber(index); }

    std::int32_t m_Cols = 4;
    std::int32_t m_Distribute = 1;
    // The ID of the radio button that starts checked; kNoItem for none.
    std::int32_t m_DefaultSelection = kNoItem;
    std::string m_Variable = "%RadioSelection%";
    // The caption message id of each index.
    std::vector<std::string> m_CaptionIds;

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
    CPMRCtrlRadioButton *radioButton(int index) const;
    std::string captionId(int index) const;
};
