/*
 * Makes screens from their numeric type codes through one table of creator functions. The table is
 * filled with the built-in classes on first use and shared by the whole process, and its mutex
 * guards lookups and replacements alike. A replacement stays in force for later creations until
 * another registration, or the end of a scoped one, puts a different creator in the slot.
 */
#include "project/screens/screens/ScreenFactory.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenInstallFolder.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenListBox.h"
#include "project/screens/screens/CPMRScreenProgressBars.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"
#include "project/screens/screens/CPMRScreenScrollingText.h"
#include "project/screens/screens/CPMRScreenScrollingTextProgress.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/CPMRScreenStaticText.h"

#include <array>
#include <mutex>

namespace {

constexpr int kFirstCode = 100;
constexpr int kLastCode = 175;
constexpr int kStep = 5;

// Maps 100 to 0, 135 to 7 and 175 to 15. The division rounds, so 137 would also land in slot 7;
// codes from callers must pass IsScreenTypeCode first.
std::size_t slotOf(int type)
{
    return static_cast<std::size_t>((type - kFirstCode) / kStep);
}

// The unnamed flag gives every instance the ScreenCreator signature, so classes without a flag fit
// the same table.
template <class T>
std::unique_ptr<CPMRScreenBase> make(int)
{
    return std::make_unique<T>();
}

// The Custom Progress screen takes the flag as its while-installing mode.
std::unique_ptr<CPMRScreenBase> makeCustomProgress(int flag)
{
    return std::make_unique<CPMRScreenCustomProgress>(flag);
}

struct ScreenTable
{
    ScreenTable()
    {
        // The screen classes of the screen model, by code.
        creators[slotOf(100)] = &make<CPMRScreenStaticText>;
        creators[slotOf(105)] = &make<CPMRScreenScrollingText>;
        creators[slotOf(110)] = &make<CPMRScreenInstallFolder>;
        creators[slotOf(115)] = &make<CPMRScreenSelectShortcutFolder>;
        creators[slotOf(120)] = &make<CPMRScreenEditFields>;
        creators[slotOf(125)] = &make<CPMRScreenLicenseAgreement>;
        creators[slotOf(130)] = &make<CPMRScreenProgressBars>;
        creators[slotOf(135)] = &make<CPMRScreenRadioButtons>;
        creators[slotOf(140)] = &make<CPMRScreenComboBoxes>;
        creators[slotOf(145)] = &make<CPMRScreenSelectPackages>;
        creators[slotOf(150)] = &make<CPMRScreenCheckBoxes>;
        creators[slotOf(155)] = &make<CPMRScreenScrollingTextProgress>;
        creators[slotOf(160)] = &make<CPMRScreenListBox>;
        creators[slotOf(165)] = &make<CPMRScreenButtons>;
        creators[slotOf(170)] = &make<CPMRScreenCustom>;
        creators[slotOf(175)] = &makeCustomProgress;
    }

    std::mutex mutex;
    // (175 - 100) / 5 + 1 gives 16 slots, one per code, each null until it is filled.
    std::array<ScreenCreator, (kLastCode - kFirstCode) / kStep + 1> creators{};
};

ScreenTable &table()
{
    // Built on the first call, so a registration made during static initialisation still finds the
    // built-in creators in place.
    static ScreenTable t;
    return t;
}

} // namespace

bool IsScreenTypeCode(int type)
{
    // The range has to be tested as well as the step: 95 is a multiple of 5 away from 100 but
    // would index before the array.
    return type >= kFirstCode && type <= kLastCode && (type - kFirstCode) % kStep == 0;
}

std::unique_ptr<CPMRScreenBase> CreateScreenOfType(int type, int flag)
{
    if (!IsScreenTypeCode(type))
        return nullptr;
    // The pointer is copied under the lock and called after it is released. The mutex is not
    // recursive, so a screen whose constructor makes another screen would otherwise deadlock.
    ScreenCreator creator;
    {
        ScreenTable &t = table();
        std::lock_guard lock(t.mutex);
        creator = t.creators[slotOf(type)];
    }
    // Only the Custom Progress screen takes the flag.
    return creator ? creator(type == kLastCode ? flag : 0) : nullptr;
}

ScreenCreator RegisterScreenType(int type, ScreenCreator creator)
{
    if (!IsScreenTypeCode(type))
        return nullptr;
    ScreenTable &t = table();
    std::lock_guard lock(t.mutex);
    ScreenCreator previous = t.creators[slotOf(type)];
    t.creators[slotOf(type)] = creator;
    return previous;
}

ScopedScreenType::ScopedScreenType(int type, ScreenCreator creator)
    : m_type(type), m_previous(RegisterScreenType(type, creator))
{
}

// Scopes on the same code must end in reverse order. If an outer scope with creator A ended before
// an inner one, the inner would then put A back for good.
ScopedScreenType::~ScopedScreenType()
{
    RegisterScreenType(m_type, m_previous);
}
