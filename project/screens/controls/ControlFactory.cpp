/*
 * Maps control type codes to functions that create the controls, through one table guarded by a
 * mutex. Creation and registration apply the same code check before they index the table.
 * ScopedControlType swaps an entry on construction and puts the former one back on destruction.
 */
#include "project/screens/controls/ControlFactory.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlGroupBox.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"

#include <array>
#include <mutex>

namespace {

template <class T>
std::unique_ptr<CPMRCtrlBase> make()
{
    return std::make_unique<T>();
}

// Also sets the size of the table, so a new highest code must raise it.
constexpr int kLastCode = 13;

bool acceptsCode(int type)
{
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
    // Value-initialized to null, so the unused slots 0 and 9 hold no creator.
    std::array<ControlCreator, kLastCode + 1> creators{};
};

ControlTable &table()
{
    // Built on first use, so a call made while other files' statics are being initialized still
    // finds a filled table.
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
        // Only the pointer is copied under the lock. The creator runs after its release and may
        // call the factory itself without blocking on this mutex.
        creator = t.creators[static_cast<std::size_t>(type)];
    }
    // The entry is null after a registration has removed it.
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
    // Scopes on the same code must end in reverse order, or an older creator is put back over a
    // newer one. For a refused code this call changes nothing either.
    RegisterControlType(m_type, m_previous);
}
