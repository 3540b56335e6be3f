#pragma once

namespace pm {

// The check states of a check-box tree's items: 0 no box, 1 unchecked,
// 2 checked, 3 checked and shown greyed, 4 the third state of the three-state
// cycle.
enum CheckBoxState : int {
    NoCheckBox = 0,
    Unchecked = 1,
    Checked = 2,
    CheckedGreyed = 3,
    ThirdState = 4,
};

// The state an item is inserted with: no box becomes unchecked; the third
// state (and anything beyond it) stays in a three-state tree and is
// unchecked in a two-state one.
int checkBoxInsertState(int state, bool triState);
// The state after a click on the box; a greyed item counts as unchecked.
// Two states: checked becomes unchecked, anything else checked. Three
// states: unchecked, checked, third state, unchecked again.
int checkBoxClickState(int state, bool triState);

} // namespace pm
