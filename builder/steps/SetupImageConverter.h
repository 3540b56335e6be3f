#pragma once

#include "project/screens/drawing/CBuildTimeImageConverter.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pm {

// The build's image converter: every image a setup shows becomes a 24-bit
// JPEG or BMP file "BWIMG<n>" of the build's temporary folder, cropped to the
// largest screen. Each file name is claimed by creating the file exclusively,
// so two converters on one folder never write the same file.
class SetupImageConverter final : public CBuildTimeImageConverter
{
public:
    SetupImageConverter() = default;
    explicit SetupImageConverter(std::string outputFolder) { m_OutputFolder = std::move(outputFolder); }

    bool ConvertImage(std::string_view sourcePath, std::string &outputPath, int kind,
                      int maxWidth, int maxHeight) override;

    // The build's names for the same operations.
    bool Convert(std::string_view sourcePath, std::string &outputPath, int kind, int maxWidth,
                 int maxHeight)
    {
        return ConvertImage(sourcePath, outputPath, kind, maxWidth, maxHeight);
    }
    const std::string &GetLastError() const { return m_ErrorText; }

    // Asked between the blocks of a source's read and the rows of its
    // decoding; true ends the conversion, and Stopped() tells that it ended so.
    void SetStopCheck(std::function<bool()> stopRequested)
    {
        m_StopRequested = std::move(stopRequested);
    }
    bool Stopped() const { return m_Stopped; }

    // Whether the path names a file (not a folder); false when empty.
    static bool ImageFileExists(std::string_view path);

    // Creates "<folder>/BWIMG<n>.<extension>" for the smallest free n from 1,
    // a new file of this user's alone (pm::createPrivateFile), open on `fd`
    // for writing; empty with the system's text in `error` when none can be
    // made.
    static std::string ClaimNumberedFile(const std::string &folder, std::string_view extension,
                                         int &fd, std::string &error);

private:
    std::function<bool()> m_StopRequested;
    bool m_Stopped = false;
};

// The converters the program's documents make for their screens' previews.
std::unique_ptr<CBuildTimeImageConverter> makeSetupImageConverter();

} // namespace pm
