#pragma once

#include "desktop/screens/editor/windows/buttons/CheckMarkButton.h"
#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/RadioButtonWindow.h"

namespace pm {

// The radio button of a screen: a click checks it and clears the rest of its
// group (the IDs from its model's StartID to EndID) and reports 110
// "Checked"; clicking a checked button leaves it checked. The arrow keys move
// the check through the group.
class CPMRRadioButton final : public ScreenWidget<CheckMarkButton, RadioButtonWindow>
{
public:
    CPMRRadioButton();

    void SetColours(const RadioButtonColours &colours) override;
    void SetControlArea(const Rect &area) override { SetArea(area); }
    void SetFollowTheme(bool follow) override { SetUseTheme(follow); }
    void CheckInGroup(int first, int last) override;
    void SetCheck(int state) override { StoreCheck(state); }
    int GetCheck() const override { return StoredCheck(); }
    void RedrawText() override { FitWidthToLabel(); }
    void PostClick() override;
    void SetWindowText(std::string_view text) override;

protected:
    void OnCreate(const WindowCreateParams &params) override;
    void OnFontChanged() override { FitWidthToLabel(); }
    std::string LabelText() const override { return m_text; }
    LogFont LabelFont() const override { return m_logFont; }
    bool MaximumWidth(int &width) const override;
    std::uint64_t BackgroundKey() const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void clicked();

    bool m_secondOfDouble = false;
};

} // namespace pm
