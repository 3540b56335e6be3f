/*
 * Provides the window factory that applies until another replaces it, so screen code can run where
 * no windows can be made. Callers reach it through screenWindowFactory(), which falls back to the
 * single instance held in defaultService. Requests for windows and slide shows yield null, while a
 * request for an image yields a real object.
 */
#include "project/screens/windows/ScreenWindowFactory.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/windows/CBWSlideShowCtrl.h"
#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/windows/CheckBoxWindow.h"
#include "project/screens/windows/ComboBoxWindow.h"
#include "project/screens/windows/GroupBoxWindow.h"
#include "project/screens/windows/HtmlViewWindow.h"
#include "project/screens/windows/ListWindow.h"
#include "project/screens/windows/MaskedEditWindow.h"
#include "project/screens/windows/PackageTreeWindow.h"
#include "project/screens/windows/ProgressBarWindow.h"
#include "project/screens/windows/RadioButtonWindow.h"
#include "project/screens/windows/ScrollingTextWindow.h"

namespace pm {

namespace {

// Null here is a normal answer, so a caller has to test the pointer before it sets an owner or
// calls Create. The window headers are included above because unique_ptr needs the complete type
// wherever its deleter is instantiated.
class NoWindowFactory final : public ScreenWindowFactory
{
public:
    std::unique_ptr<ButtonWindow> CreateButtonWindow() override { return nullptr; }
    std::unique_ptr<CheckBoxWindow> CreateCheckBoxWindow() override { return nullptr; }
    std::unique_ptr<ComboBoxWindow> CreateComboBoxWindow() override { return nullptr; }
    std::unique_ptr<MaskedEditWindow> CreateMaskedEditWindow() override { return nullptr; }
    std::unique_ptr<GroupBoxWindow> CreateGroupBoxWindow(bool) override { return nullptr; }
    // The flag goes unused, as there is no window to apply it to.
    std::unique_ptr<ListWindow> CreateListWindow(bool) override { return nullptr; }
    std::unique_ptr<ProgressBarWindow> CreateProgressBarWindow() override { return nullptr; }
    std::unique_ptr<RadioButtonWindow> CreateRadioButtonWindow() override { return nullptr; }
    std::unique_ptr<PackageTreeWindow> CreatePackageTreeWindow() override { return nullptr; }
    std::unique_ptr<ScrollingTextWindow> CreateScrollingTextWindow() override
    {
        return nullptr;
    }
    std::unique_ptr<HtmlViewWindow> CreateHtmlViewWindow() override { return nullptr; }
    std::unique_ptr<CISImageEx> CreateImage() override
    {
        // Each call makes a new image that the caller owns.
        return std::make_unique<HeadlessImage>();
    }
    std::unique_ptr<CBWSlideShowCtrl> CreateSlideShow() override { return nullptr; }
};

} // namespace

template <>
ScreenWindowFactory &defaultService<ScreenWindowFactory>()
{
    // Built on the first call and kept until the program ends, so the returned reference does not
    // dangle while screens are in use.
    static NoWindowFactory noWindows;
    return noWindows;
}

ScreenWindowFactory &screenWindowFactory()
{
    return Replaceable<ScreenWindowFactory>::current();
}

} // namespace pm
