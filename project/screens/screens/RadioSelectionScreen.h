#pragma once

#include <string>

namespace pm {

// A screen that keeps the ID of its checked radio button in a design-time
// variable (the Radio Buttons screen). A radio button on such a screen sets
// that variable when it becomes checked.
class RadioSelectionScreen
{
public:
    virtual ~RadioSelectionScreen() = default;

    // The name of the variable that receives the checked button's ID.
    virtual std::string GetSelectionVariable() const = 0;
};

} // namespace pm
