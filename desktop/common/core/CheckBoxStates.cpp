/*
 * Works out check-box states by comparing their numbers, so the order of the enum's values
 * matters.
 */
#include "desktop/common/core/CheckBoxStates.h"

namespace pm {

int checkBoxInsertState(int state, bool triState)
{
    if (state <= NoCheckBox)
        return Unchecked;
    if (state >= ThirdState)
        return triState ? ThirdState : Unchecked;
    return state;
}

int checkBoxClickState(int state, bool triState)
{
    // Folded first, so a greyed item becomes Checked in both modes.
    if (state == CheckedGreyed)
        state = Unchecked;
    if (!triState)
        return state == Checked ? Unchecked : Checked;
    switch (state) {
    case Unchecked:
        return Checked;
    case Checked:
        return ThirdState;
    case ThirdState:
        return Unchecked;
    default:
        // Reached by NoCheckBox, for one.
        return ThirdState;
    }
}

} // namespace pm
