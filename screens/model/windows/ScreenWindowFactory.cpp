/*
 * Supplies the window factory for running without a user interface: its window and slide-show
 * methods return null, while images are real objects that need no window. The defaultService
 * specialisation provides this factory, and screenWindowFactory hands out whichever one
 * Replaceable holds as current. Callers own what a factory returns and must test windows for null
 * before using them.
 */
#include "screens/model/windows/ScreenWindowFactory.h"

#include "screens/model/windows/ButtonWindow.h"
#include "screens/model/windows/CBWSlideShowCtrl.h"
#include "screens/model/drawing/HeadlessImage.h"
#include "screens/model/windows/CheckBoxWindow.h"
#include "screens/model/windows/ComboBoxWindow.h"
#include "screens/model/windows/GroupBoxWindow.h"
#include "screens/model/windows/HtmlViewWindow.h"
#include "screens/model/windows/ListWindow.h"
#include "screens/model/windows/MaskedEditWindow.h"
#include "screens/model/windows/PackageTreeWindow.h"
#include "screens/model/windows/ProgressBarWindow.h"
#include "screens/model/windows/RadioButtonWindow.h"
#include "screens/model/windows/ScrollingTextWindow.h"

namespace pm {

namespace {

class NoWindowFactory final : public ScreenWindowFactory
{
public:
    std::unique_ptr<ButtonWindow> CreateButtonWindow() override { return nullptr; }
    std::unique_ptr<CheckBoxWindow> CreateCheckBoxWindow() override { return nullptr; }
    std::unique_ptr<ComboBoxWindow> CreateComboBoxWindow() override { return nullptr; }
    std::unique_ptr<MaskedEditWindow> CreateMaskedEditWindow() override { return nullptr; }
    std::unique_ptr<GroupBoxWindow> CreateGroupBoxWindow(bool) override { return nullptr; }
    std::unique_ptr<ListWindow> CreateListWindow(bool) override { return nullptr; }
    std::unique_ptr<ProgressBarWindow> CreateProgressBarWindow() override { return nullptr; }
    std::unique_ptr<RadioButtonWindow> CreateRadioButtonWindow() override { return nullptr; }
    std::unique_ptr<PackageTreeWindow> CreatePackageTreeWindow() override { return nullptr; }
    std::unique_ptr<ScrollingTextWindow> CreateScrollingTextWindow() override
    {
        return nullptr;
    }
    std::unique_ptr<HtmlViewWindow> CreateHtmlViewWindow() override { return nullptr; }
    // Not null like the rest, so code that works with images has an object to call even when no
    // window exists.
    std::unique_ptr<CISImageEx> CreateImage() override
    {
        return std::make_unique<HeadlessImage>();
    }
    std::unique_ptr<CBWSlideShowCtrl> CreateSlideShow() override { return nullptr; }
};

} // namespace

// An explicit specialisation must be declared before any use that would instantiate the general
// template, so it stands ahead of screenWindowFactory.
template <>
ScreenWindowFactory &defaultService<ScreenWindowFactory>()
{
    // Made on the first call and shared afterwards, so the returned reference stays valid after
    // the function ends.
    static NoWindowFactory noWindows;
    return noWindows;
}

ScreenWindowFactory &screenWindowFactory()
{
    return Replaceable<ScreenWindowFactory>::current();
}

} // namespace pm
