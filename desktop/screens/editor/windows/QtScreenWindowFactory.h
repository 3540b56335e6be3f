#pragma once

#include "project/screens/windows/ScreenWindowFactory.h"

namespace pm {

// The desktop's screen windows: every control window of a screen as a Qt
// widget, images without a window, and slide shows driven by a timer of the
// user-interface thread. The designer installs it for its whole run.
class QtScreenWindowFactory final : public ScreenWindowFactory
{
public:
    std::unique_ptr<ButtonWindow> CreateButtonWindow() override;
    std::unique_ptr<CheckBoxWindow> CreateCheckBoxWindow() override;
    std::unique_ptr<ComboBoxWindow> CreateComboBoxWindow() override;
    std::unique_ptr<MaskedEditWindow> CreateMaskedEditWindow() override;
    std::unique_ptr<GroupBoxWindow> CreateGroupBoxWindow(bool designMode) override;
    std::unique_ptr<ListWindow> CreateListWindow(bool checkList) override;
    std::unique_ptr<ProgressBarWindow> CreateProgressBarWindow() override;
    std::unique_ptr<RadioButtonWindow> CreateRadioButtonWindow() override;
    std::unique_ptr<PackageTreeWindow> CreatePackageTreeWindow() override;
    std::unique_ptr<ScrollingTextWindow> CreateScrollingTextWindow() override;
    std::unique_ptr<HtmlViewWindow> CreateHtmlViewWindow() override;
    std::unique_ptr<CISImageEx> CreateImage() override;
    std::unique_ptr<CBWSlideShowCtrl> CreateSlideShow() override;
};

} // namespace pm
