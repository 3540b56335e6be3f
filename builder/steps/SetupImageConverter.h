#pragma once

#include "platform/HeldFolder.h"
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
    // `held`, when given, is `outputFolder` held open (the build's temporary
    // folder as the builder holds it); without it the folder is walked from
    // its first name when the first image is written. The images are made
    // and removed through the folder held.
    explicit SetupImageConverter(std::string outputFolder, const HeldFolder *held = nullptr)
    {
        m_OutputFolder = std::move(outputFolder);
        if (held != nullptr && held->duplicate(m_Held).ok()) {
            m_Given = true;
            HeldAs(m_OutputFolder);
        }
    }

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

    // Whether the path names a file (not a folder), or one reached through
    // another user's link, which its read refuses telling why; false when
    // empty.
    static bool ImageFileExists(std::string_view path);

    // Creates "BWIMG<n>.<extension>" of the folder held for the smallest free
    // n from 1, a new file of this user's alone (0600, never through a link),
    // open on `fd` for writing; its name, or empty with the system's text in
    // `error` when none can be made.
    static std::string ClaimNumberedFile(const HeldFolder &folder, std::string_view extension,
                                         int &fd, std::string &error);

private:
    // The folder the images go to, held: the one given, else the output
    // folder (or this user's own in the system's temporary folder) walked
    // once. Null with the reason in `error` when there is none to be had.
    const HeldFolder *OutputFolder(std::string &error);
    // Notes that the folder held is the output folder `given`, named `folder`.
    void HeldAs(const std::string &given, std::string folder = {});

    std::function<bool()> m_StopRequested;
    bool m_Stopped = false;
    HeldFolder m_Held;
    bool m_Given = false;
    // The output folder the one held stands for (m_OutputFolder may change),
    // and its path without a trailing separator, which the images' paths
    // begin with.
    std::string m_HeldFor;
    std::string m_HeldPath;
};

// The converters the program's documents make for their screens' previews.
std::unique_ptr<CBuildTimeImageConverter> makeSetupImageConverter();

} // namespace pm
