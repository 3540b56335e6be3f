#pragma once

#include "desktop/screens/editor/windows/buttons/CheckMarkButton.h"
#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/CheckBoxWindow.h"

namespace pm {

// The check box of a screen: a click toggles it and reports 110 "Checked"; a
// double click is two clicks, each toggling and reporting. Its state goes
// back into the model on every click and when the window is destroyed.
class CPMRCheckBox final : public ScreenWidget<CheckMarkButton, CheckBoxWindow>
{
public:
    CPMRCheckBox();

    void SetCaptionCopy(std::string_view text) override;
    std::string GetCaptionCopy() const override { return m_caption; }
    void SetColours(const CheckBoxColours &colours) override;
    void SetUseSystemColours(bool useSystem) override { SetUseTheme(useSystem); }
    void SetControlArea(const Rect &area) override { SetArea(area); }
    void SetCheck(int state) override { StoreCheck(state); }
    int GetCheck() const override { return StoredCheck(); }
    void PostClick() override;
    void DestroyWindow() override;

protected:
    void OnCreate(const WindowCreateParams &params) override;
    void OnFontChanged() override { FitWidthToLabel(); }
    std::string LabelText() const override { return m_caption; }
    LogFont LabelFont() const override { return m_logFont; }
    bool MaximumWidth(int &width) const override;
    std::uint64_t BackgroundKey() const override;

private:
    void clicked();

    std::string m_caption;
};

} // namespace pm
