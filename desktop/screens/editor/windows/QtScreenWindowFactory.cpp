/*
 * Makes the concrete window behind each interface a screen can ask for, and hands it over in a
 * unique_ptr that makes the caller its owner. The factory has no fields, so calls may come in any
 * order and each yields a new, independent object. No parent, text or position is passed on here;
 * the callers work through the interface alone. Qt widgets are among the results, so calls belong
 * on the user-interface thread once the QApplication exists.
 */
#include "desktop/screens/editor/windows/QtScreenWindowFactory.h"

#include "desktop/screens/editor/core/slides/SlideShow.h"
#include "desktop/screens/editor/windows/CBWProgressCtrl.h"
#include "desktop/screens/editor/windows/QtSlideShowClock.h"
#include "desktop/screens/editor/windows/buttons/CBWGroupBox.h"
#include "desktop/screens/editor/windows/buttons/CPMRButton.h"
#include "desktop/screens/editor/windows/buttons/CPMRCheckBox.h"
#include "desktop/screens/editor/windows/buttons/CPMRRadioButton.h"
#include "desktop/screens/editor/windows/edits/CPMREditScreenCtrl.h"
#include "desktop/screens/editor/windows/edits/CPMRHtmlView.h"
#include "desktop/screens/editor/windows/edits/CPMRScrollingEditCtrl.h"
#include "desktop/screens/editor/windows/lists/CPMRCheckListBox.h"
#include "desktop/screens/editor/windows/lists/CPMRComboBox.h"
#include "desktop/screens/editor/windows/lists/CPMRListBox.h"
#include "desktop/screens/editor/windows/lists/CPMRSelectPackageTree.h"

#include "project/screens/drawing/HeadlessImage.h"

namespace pm {

std::unique_ptr<ButtonWindow> QtScreenWindowFactory::CreateButtonWindow()
{
    // Returning converts the pointer from the concrete class to the interface. The object is later
    // deleted through that interface, which therefore needs a virtual destructor.
    return std::make_unique<CPMRButton>();
}

std::unique_ptr<CheckBoxWindow> QtScreenWindowFactory::CreateCheckBoxWindow()
{
    return std::make_unique<CPMRCheckBox>();
}

std::unique_ptr<ComboBoxWindow> QtScreenWindowFactory::CreateComboBoxWindow()
{
    return std::make_unique<CPMRComboBox>();
}

std::unique_ptr<MaskedEditWindow> QtScreenWindowFactory::CreateMaskedEditWindow()
{
    return std::make_unique<CPMREditScreenCtrl>();
}

std::unique_ptr<GroupBoxWindow> QtScreenWindowFactory::CreateGroupBoxWindow(bool designMode)
{
    // The mode is fixed at construction; the group box has no setter for it.
    return std::make_unique<CBWGroupBox>(designMode);
}

std::unique_ptr<ListWindow> QtScreenWindowFactory::CreateListWindow(bool checkList)
{
    // Both lists sit behind the same interface, so the choice made here can't be changed later on
    // the window.
    if (checkList)
        return std::make_unique<CPMRCheckListBox>();
    return std::make_unique<CPMRListBox>();
}

std::unique_ptr<ProgressBarWindow> QtScreenWindowFactory::CreateProgressBarWindow()
{
    return std::make_unique<CBWProgressCtrl>();
}

std::unique_ptr<RadioButtonWindow> QtScreenWindowFactory::CreateRadioButtonWindow()
{
    return std::make_unique<CPMRRadioButton>();
}

std::unique_ptr<PackageTreeWindow> QtScreenWindowFactory::CreatePackageTreeWindow()
{
    return std::make_unique<CPMRSelectPackageTree>();
}

std::unique_ptr<ScrollingTextWindow> QtScreenWindowFactory::CreateScrollingTextWindow()
{
    return std::make_unique<CPMRScrollingEditCtrl>();
}

std::unique_ptr<HtmlViewWindow> QtScreenWindowFactory::CreateHtmlViewWindow()
{
    return std::make_unique<CPMRHtmlView>();
}

std::unique_ptr<CISImageEx> QtScreenWindowFactory::CreateImage()
{
    return std::make_unique<HeadlessImage>();
}

std::unique_ptr<CBWSlideShowCtrl> QtScreenWindowFactory::CreateSlideShow()
{
    // Each show gets a clock of its own and owns it, so starting or stopping one show leaves the
    // timers of the others alone.
    return std::make_unique<SlideShow>(std::make_unique<QtSlideShowClock>());
}

} // namespace pm
