#pragma once

#include <memory>

class CPMRScreenBase;

// Makes a screen of a type code (100 to 175 in steps of 5), built by its
// constructor, which resets it to its defaults; null for any other code. The
// flag reaches only the Custom Progress screen (175), as its while-installing
// mode; the other types ignore it. The caller owns the screen. Each screen
// class is listed once in the factory's table of built-in types.
using ScreenCreator = std::unique_ptr<CPMRScreenBase> (*)(int flag);

std::unique_ptr<CPMRScreenBase> CreateScreenOfType(int type, int flag);

// True for 100, 105, ... 175.
bool IsScreenTypeCode(int type);

// Puts `creator` in the place of the code (null removes it) and gives back
// what was there; a code that is no screen type takes nothing.
ScreenCreator RegisterScreenType(int type, ScreenCreator creator);

// Replaces the creator of a code for the lifetime of a scope (for tests).
class ScopedScreenType
{
public:
    ScopedScreenType(int type, ScreenCreator creator);
    ~ScopedScreenType();
    ScopedScreenType(const ScopedScreenType &) = delete;
    ScopedScreenType &operator=(const ScopedScreenType &) = delete;

private:
    int m_type;
    ScreenCreator m_previous;
};
