#pragma once

#include <string>
#include <string_view>

// Turns an image file into one the setup and the preview can show, as the
// build does: cropped to a largest size and written as a new file of an
// output folder. The build engine provides it; the screens reach it through
// the project services (CreateImageConverter) to prepare their preview
// images.
class CBuildTimeImageConverter
{
public:
    // How an image wider or higher than the largest size is cropped.
    enum Kind : int {
        KindTopBanner = 1,  // keeps the right-most part (the banner is right-aligned)
        KindSideBanner = 2, // keeps the top-left part
        KindBody = 3,       // keeps the top-left part
        KindBodyFill = 4,   // keeps the top-left part
        KindUncropped = 5,
    };

    virtual ~CBuildTimeImageConverter() = default;

    // Empties `outputPath`; on success writes the converted image to a new file
    // of the output folder and gives its path. False with the reason in
    // m_ErrorText ("Source path is empty.", "File not found.", "Failed to load
    // image. Code %u").
    virtual bool ConvertImage(std::string_view sourcePath, std::string &outputPath, int kind,
                              int maxWidth, int maxHeight) = 0;

    // Where the converted files go; when empty or missing, the user's own
    // folder of the system's temporary folder (pm::PrivateFolder).
    std::string m_OutputFolder;
    std::string m_ErrorText;
};
