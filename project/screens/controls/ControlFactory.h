#pragma once

#include <memory>

class CPMRCtrlBase;

// Makes a control model from its type code, as the screens' readers and the
// screen editor's palette do: 1 button, 2 static text, 3 scrolling text, 4
// combo box, 5 radio button, 6 edit field, 7 progress bar, 8 package tree, 10
// check box, 11 list box, 12 group box, 13 billboard. Code 9 and every other
// code make no control. Each control class is listed once in the factory's
// table of built-in types.
using ControlCreator = std::unique_ptr<CPMRCtrlBase> (*)();

std::unique_ptr<CPMRCtrlBase> CreateControlOfType(int type);

// Puts `creator` in the place of the code (null removes it) and gives back
// what was there. Code 9 and codes outside 1 to 13 take nothing (the result
// is null and nothing changes).
ControlCreator RegisterControlType(int type, ControlCreator creator);

// Replaces the creator of a code for the lifetime of a scope (for tests).
class ScopedControlType
{
public:
    ScopedControlType(int type, ControlCreator creator);
    ~ScopedControlType();
    ScopedControlType(const ScopedControlType &) = delete;
    ScopedControlType &operator=(const ScopedControlType &) = delete;

private:
    int m_type;
    ControlCreator m_previous;
};
