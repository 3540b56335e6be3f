#pragma once

#include "platform/Replaceable.h"

#include <memory>

class CBWSlideShowCtrl;
class CISImageEx;

namespace pm {

class ButtonWindow;
class CheckBoxWindow;
class ComboBoxWindow;
class GroupBoxWindow;
class HtmlViewWindow;
class ListWindow;
class MaskedEditWindow;
class PackageTreeWindow;
class ProgressBarWindow;
class RadioButtonWindow;
class ScrollingTextWindow;

// Makes the objects of the screen display that the screen model owns: empty
// window objects of each kind (created as windows later by their models),
// image objects and slide shows. The desktop program installs its factory for
// the run; the tests install recording fakes. The default factory makes nothing, which the
// models treat as a window, image or slide show that cannot be had.
class ScreenWindowFactory
{
public:
    virtual ~ScreenWindowFactory() = default;

    virtual std::unique_ptr<ButtonWindow> CreateButtonWindow() = 0;
    virtual std::unique_ptr<CheckBoxWindow> CreateCheckBoxWindow() = 0;
    virtual std::unique_ptr<ComboBoxWindow> CreateComboBoxWindow() = 0;
    virtual std::unique_ptr<MaskedEditWindow> CreateMaskedEditWindow() = 0;
    virtual std::unique_ptr<GroupBoxWindow> CreateGroupBoxWindow(bool designMode) = 0;
    // A plain list, or a list with a check box per item.
    virtual std::unique_ptr<ListWindow> CreateListWindow(bool checkList) = 0;
    virtual std::unique_ptr<ProgressBarWindow> CreateProgressBarWindow() = 0;
    virtual std::unique_ptr<RadioButtonWindow> CreateRadioButtonWindow() = 0;
    virtual std::unique_ptr<PackageTreeWindow> CreatePackageTreeWindow() = 0;
    virtual std::unique_ptr<ScrollingTextWindow> CreateScrollingTextWindow() = 0;
    virtual std::unique_ptr<HtmlViewWindow> CreateHtmlViewWindow() = 0;
    virtual std::unique_ptr<CISImageEx> CreateImage() = 0;
    virtual std::unique_ptr<CBWSlideShowCtrl> CreateSlideShow() = 0;
};

template <>
ScreenWindowFactory &defaultService<ScreenWindowFactory>();

// The factory in use.
ScreenWindowFactory &screenWindowFactory();

// Replaces the factory for a scope (the desktop program's, a test's fakes).
using ScopedScreenWindowFactory = ScopedOverride<ScreenWindowFactory>;

} // namespace pm
