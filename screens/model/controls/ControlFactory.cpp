/*
 * Maps control type codes to functions that build the controls. One table, filled with the
 * built-in creators on first use, serves both creation and replacement, and its mutex guards the
 * slots. ScopedControlType puts a creator in for its lifetime and then restores the one it
 * displaced, so nested scopes for one code must end in reverse order.
 */
#include "screens/model/controls/ControlFactory.h"

#include "screens/model/controls/CPMRCtrlBase.h"
#include "screens/model/controls/CPMRCtrlButton.h"
#include "screens/model/controls/CPMRCtrlCheckBox.h"
#include "screens/model/controls/CPMRCtrlComboBox.h"
#include "screens/model/controls/CPMRCtrlEditField.h"
#include "screens/model/controls/CPMRCtrlGroupBox.h"
#include "screens/model/controls/CPMRCtrlListBox.h"
#include "screens/model/controls/CPMRCtrlProgressBar.h"
#include "screens/model/controls/CPMRCtrlRadioButton.h"
#include "screens/model/controls/CPMRCtrlScrollingText.h"
#include "screens/model/controls/CPMRCtrlSelectPackageTree.h"
#include "screens/model/controls/CPMRCtrlSlideShow.h"
#include "screens/model/controls/CPMRCtrlStaticText.h"

#include <array>
#include <mutex>

namespace {

template <class T>
std::unique_ptr<CPMRCtrlBase> make()
{
    return std::make_unique<T>();
}

constexpr int kLastCode = 13;

bool acceptsCode(int type)
{
    // Code 9 lies inside the range but has no control: 8 and 10 pass, while 0, 9 and 14 are
    // refused.
    return type >= 1 && type <= kLastCode && type != 9;
}

struct ControlTable
{
    ControlTable()
    {
        // The control classes of the screen model, by code.
        creators[1] = &make<CPMRCtrlButton>;
        creators[2] = &make<CPMRCtrlStaticText>;
        creators[3] = &make<CPMRCtrlScrollingText>;
        creators[4] = &make<CPMRCtrlComboBox>;
        creators[5] = &make<CPMRCtrlRadioButton>;
        creators[6] = &make<CPMRCtrlEditField>;
        creators[7] = &make<CPMRCtrlProgressBar>;
        creators[8] = &make<CPMRCtrlSelectPackageTree>;
        creators[10] = &make<CPMRCtrlCheckBox>;
        creators[11] = &make<CPMRCtrlListBox>;
        creators[12] = &make<CPMRCtrlGroupBox>;
        creators[13] = &make<CPMRCtrlSlideShow>;
    }

    std::mutex mutex;
    // One slot more than the highest code, so a code is its own index; slots 0 and 9 stay null.
    std::array<ControlCreator, kLastCode + 1> creators{};
};

ControlTable &table()
{
    // Built on the first call, so registering from another file's static initialiser also finds a
    // filled table.
    static ControlTable t;
    return t;
}

} // namespace

std::unique_ptr<CPMRCtrlBase> CreateControlOfType(int type)
{
    if (!acceptsCode(type))
        return nullptr;
    ControlCreator creator;
    {
        ControlTable &t = table();
        std::lock_guard lock(t.mutex);
        creator = t.creators[static_cast<std::size_t>(type)];
    }
    // Called after the lock is released: a creator that itself creates or registers a control
    // would otherwise block on the same mutex.
    return creator ? creator() : nullptr;
}

ControlCreator RegisterControlType(int type, ControlCreator creator)
{
    if (!acceptsCode(type))
        return nullptr;
    ControlTable &t = table();
    std::lock_guard lock(t.mutex);
    ControlCreator previous = t.creators[static_cast<std::size_t>(type)];
    t.creators[static_cast<std::size_t>(type)] = creator;
    return previous;
}

ScopedControlType::ScopedControlType(int type, ControlCreator creator)
    : m_type(type), m_previous(RegisterControlType(type, creator))
{
}

ScopedControlType::~ScopedControlType()
{
    RegisterControlType(m_type, m_previous);
}
