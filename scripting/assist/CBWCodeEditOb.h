#pragma once

#include <string>

// One name the script editor offers besides the actions: a constant or a
// global variable, with its entry text ("NAME=value", "NAME=hint" or the
// name alone).
struct CBWCodeEditOb
{
    std::string m_Name;
    std::string m_Entry;
};
