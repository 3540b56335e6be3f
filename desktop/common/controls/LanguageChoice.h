#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"

// What a page that holds texts per language needs to pick the language shown:
// the project's languages and the designer's current one, which the page's
// language list follows and changes.
struct LanguageChoice
{
    CPMRLanguageMapList &languages;
    CPMRLanguageMap &current;
};
