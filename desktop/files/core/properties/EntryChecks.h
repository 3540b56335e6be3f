#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The checks of the values an author types for a file entry or a folder
// reference, shared by the sheet of one entry and the sheets of several. Each
// gives the message to show (with its caption) when the value is refused, and
// nothing when it passes; none of them shows anything itself.
namespace pm {

struct EntryCheck
{
    // The message; empty when the value passes.
    std::string text;
    std::string caption = "Notice";

    bool passed() const { return text.empty(); }
    explicit operator bool() const { return passed(); }
};

// The caption of every file-mask message.
inline constexpr std::string_view kInvalidFileMaskCaption = "Invalid File Mask";
// Range of the icon index of a shortcut.
inline constexpr std::uint32_t kMaxIconIndex = 5000;

// A destination folder ("%AppFolder%\Data"). A destination that holds the name
// of a built-in design-time constant ("#WINDIR#") is taken as it stands;
// otherwise it must be a folder path (a leading variable allowed) that does not
// end in a backslash and has at least three characters.
EntryCheck CheckDestinationFolder(std::string_view path,
                                  const std::vector<std::string> &builtInConstantNames);
// The run-time source folder of an external entry, checked as a destination but
// with its own messages.
EntryCheck CheckRunTimeFolder(std::string_view path,
                              const std::vector<std::string> &builtInConstantNames);
// The file masks of a folder reference ("*.dll|*.ocx"); an empty text passes.
// The caption is "Invalid File Mask".
EntryCheck CheckFileMask(std::string_view maskText);
// The install order as typed: a whole number from -2147483648 to 2147483647.
// `value` gets it when it passes and is left alone otherwise.
EntryCheck CheckInstallOrder(std::string_view text, std::int32_t &value);
// The icon index as typed: a whole number from 0 to 5000. `value` gets it when
// it passes and is left alone otherwise.
EntryCheck CheckIconIndex(std::string_view text, std::uint32_t &value);
// A shortcut's description: not empty, and none of \ / : * ? " < > |.
EntryCheck CheckShortcutDescription(std::string_view description);

// The folder without its trailing backslashes ("C:\Src\\" gives "C:\Src");
// host paths lose their trailing "/" too, but "/" alone stays.
std::string RemoveTrailingBackslashes(std::string_view folder);

} // namespace pm
