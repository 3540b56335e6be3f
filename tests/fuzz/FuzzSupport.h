#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the fuzz targets share, under libFuzzer and in the tests' replay alike:
// a private folder in place of the user's own (HOME, the XDG folders, TMPDIR
// and WINEPREFIX point below it for the whole run, which removes it at its
// end), and quiet default answers to every question the program asks.
namespace pm::fuzz {

// The run's private folder, made on first use.
const std::string &privateFolder();

// Writes the input to `name` (a path below the private folder, its folders
// made as needed) and gives the file's full path.
std::string writeInput(std::string_view name, const std::uint8_t *data, std::size_t size);

// Removes whatever is in the folder but the folder itself.
void emptyFolder(const std::string &folder);

} // namespace pm::fuzz
