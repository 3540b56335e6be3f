#pragma once

#include <string>
#include <string_view>

namespace pm {

// The shell's folder picker: file-system folders only. The desktop program
// shows its dialog; without windows nothing is chosen.
class FolderPicker
{
public:
    virtual ~FolderPicker() = default;
    // The chosen folder, or empty when the choice was cancelled.
    virtual std::string ChooseFolder(std::string_view title, std::string_view initialFolder)
    {
        (void)title;
        (void)initialFolder;
        return {};
    }
};

} // namespace pm
