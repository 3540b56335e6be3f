#pragma once

#include <string>

namespace pm::test {

// Copies a built fake plugin (a *_PATH definition) to `relative` below
// `folder`, creating the folders on the way; gives the copy's path.
std::string placePlugin(const std::string &module, const std::string &folder,
                        const std::string &relative);

// Writes a text file at `relative` below `folder`, creating the folders on the way.
std::string placeText(const std::string &folder, const std::string &relative, const std::string &text);

} // namespace pm::test
