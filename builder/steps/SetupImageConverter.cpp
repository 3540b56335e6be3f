#include "builder/steps/SetupImageConverter.h"

#include "foundation/images/ImageFiles.h"
#include "platform/HeldFiles.h"
#include "platform/HostFile.h"
#include "platform/PrivateFolder.h"
#include "project/screens/drawing/HeadlessImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr int kFormatDetect = 22;
constexpr int kSaveJpeg = 0;
constexpr int kSaveBmp = 2;
// The converter's own folder in the system's temporary folder.
constexpr std::string_view kFallbackFolderName = "pmr_converted_images";

// The host folder the converted images go to, without a trailing separator
// ("\\" as well: the folder may be given in Windows form). When it is no
// folder they go to the system's temporary folder, which every user shares:
// into this user's own folder there. Empty with the reason in `error` when
// there is none to be had.
std::string outputFolderFor(std::string folder, std::string &error)
{
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    // One reached through another user's link is the author's choice: the
    // write into it refuses the link, telling why.
    struct stat info {};
    if (const Status looked = lookAtFile(HostPath::fromNative(folder), info);
        (looked.ok() && S_ISDIR(info.st_mode)) || isRefusedLink(looked))
        return folder;
    PrivateFolder own;
    if (const Status taken = PrivateFolder::take(HostPath::fromNative(systemTempFolder()),
                                                 kFallbackFolderName, own);
        !taken.ok()) {
        error = taken.message();
        return {};
    }
    return own.path().native();
}

} // namespace

bool SetupImageConverter::ImageFileExists(std::string_view path)
{
    // Another user's link on the way is a file there: its read refuses it,
    // telling why.
    struct stat info {};
    const Status looked = lookAtFile(HostPath::fromNative(path), info);
    return (looked.ok() && !S_ISDIR(info.st_mode)) || isRefusedLink(looked);
}

std::string SetupImageConverter::ClaimNumberedFile(const HeldFolder &folder,
                                                   std::string_view extension, int &fd,
                                                   std::string &error)
{
    fd = -1;
    for (unsigned number = 1; number != 0; ++number) {
        std::string name = "BWIMG" + std::to_string(number) + "." + std::string(extension);
        const Status made = createFileIn(folder, name, FileWriting::Write, fd);
        if (made.ok())
            return name;
        if (made.code() != EEXIST) {
            error = errorText(made.code());
            return {};
        }
    }
    error = errorText(EEXIST);
    return {};
}

void SetupImageConverter::HeldAs(const std::string &given, std::string folder)
{
    m_HeldFor = given;
    if (folder.empty())
        folder = given;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    m_HeldPath = std::move(folder);
}

const HeldFolder *SetupImageConverter::OutputFolder(std::string &error)
{
    // The folder the build handed over serves every image; any other is
    // found again for each (the user's own in the system's temporary folder
    // may have been removed since), then held while the image is written.
    if (m_Given && m_Held.isOpen() && m_HeldFor == m_OutputFolder)
        return &m_Held;
    m_Given = false;
    m_Held.close();
    const std::string folder = outputFolderFor(m_OutputFolder, error);
    if (folder.empty())
        return nullptr;
    if (const Status held = HeldFolder::open(HostPath::fromNative(folder), m_Held); !held.ok()) {
        error = held.message();
        return nullptr;
    }
    HeldAs(m_OutputFolder, folder);
    return &m_Held;
}

bool SetupImageConverter::ConvertImage(std::string_view sourcePath, std::string &outputPath,
                                       int kind, int maxWidth, int maxHeight)
{
    outputPath.clear();
    if (sourcePath.empty()) {
        m_ErrorText = "Source path is empty.";
        return false;
    }
    if (!ImageFileExists(sourcePath)) {
        m_ErrorText = "File not found.";
        return false;
    }
    m_Stopped = false;
    // The source is a host path: it is read under its name as it stands, once.
    // A pipe, a device or a file too large to be an image is refused with the
    // reason, before decoding could say something else.
    const pm::HostPath source = pm::HostPath::fromNative(sourcePath);
    std::string bytes;
    if (const Status read = readWholeFile(source, bytes, kImageFileLimit, m_StopRequested);
        !read.ok()) {
        m_Stopped = read.code() == ECANCELED;
        m_ErrorText = read.message();
        return false;
    }
    // Between the long parts of a conversion a stop is looked at as well.
    const auto stopHere = [this] {
        if (!m_StopRequested || !m_StopRequested())
            return false;
        m_Stopped = true;
        m_ErrorText = errorText(ECANCELED);
        return true;
    };
    HeadlessImage image;
    // A large picture looks at the stop between its rows as it is decoded.
    if (const int code = image.LoadFileBytes(&bytes, source, kFormatDetect, 0, m_StopRequested);
        code != 0) {
        if (code == ImageCodeStopped) {
            m_Stopped = true;
            m_ErrorText = errorText(ECANCELED);
            return false;
        }
        m_ErrorText = "Failed to load image. Code " + std::to_string(unsigned(code));
        return false;
    }
    if (stopHere())
        return false;
    std::string error;
    const HeldFolder *folder = OutputFolder(error);
    if (folder == nullptr) {
        m_ErrorText = error;
        return false;
    }
    const bool jpeg = image.GetFormat() == 0 || image.GetFormat() == 1;
    // Only a JPEG may go out as its own bytes; other sources are not held
    // beside their pixels.
    if (!jpeg)
        std::string().swap(bytes);
    bool changed = false;
    if (image.BitsPerPixel() != 24) {
        if (const int code = image.ConvertTo24Bit(); code != 0) {
            m_ErrorText = GetImageErrorText(unsigned(code));
            return false;
        }
        changed = true;
    }
    const auto width = unsigned(image.Width());
    const auto height = unsigned(image.Height());
    // A theme may give its screens a size below 0: they are no wider or
    // higher than 0, and the message names the size the theme holds.
    const auto largestWidth = unsigned(std::max(maxWidth, 0));
    const auto largestHeight = unsigned(std::max(maxHeight, 0));
    if ((width > largestWidth || height > largestHeight) && kind >= KindTopBanner &&
        kind <= KindBodyFill) {
        const int keptWidth = int(std::min(width, largestWidth));
        const int keptHeight = int(std::min(height, largestHeight));
        // Screens of no width or height (a theme may give them 0 or less)
        // leave nothing of the image to crop to.
        if (keptWidth == 0 || keptHeight == 0) {
            m_ErrorText = "Cannot crop the image to the screens' size of " +
                          std::to_string(maxWidth) + " x " + std::to_string(maxHeight) +
                          " pixels: a screen must be at least 1 pixel wide and high.";
            return false;
        }
        // A top banner is right-aligned on the screen: its right-hand part shows.
        const int left = kind == KindTopBanner ? int(width) - keptWidth : 0;
        if (const int code = image.Crop({left, 0, left + keptWidth, keptHeight}); code != 0) {
            m_ErrorText = GetImageErrorText(unsigned(code));
            return false;
        }
        changed = true;
    }
    if (stopHere())
        return false;
    // The image is written through the file its name was claimed with: what
    // is at that name later is never written to.
    int fd = -1;
    const std::string name = ClaimNumberedFile(*folder, jpeg ? "JPG" : "BMP", fd, error);
    const std::string target = name.empty() ? std::string() : m_HeldPath + "/" + name;
    if (target.empty()) {
        m_ErrorText = error;
        return false;
    }
    bool saved = false;
    const auto save = [&](std::string_view encoded) {
        if (!writeAll(fd, encoded.data(), encoded.size()))
            m_ErrorText = "Cannot write \"" + target + "\": " + errorText(errno);
        else
            saved = true;
    };
    if (jpeg && !changed) {
        // An untouched JPEG keeps its own bytes: saving again would lose quality.
        save(bytes);
    } else {
        std::string().swap(bytes);
        // Encoded first, then saved: a file that cannot be written (a full
        // disk under the temporary folder) is told by its name and why.
        if (const int code = image.WriteToDest(bytes, std::uint32_t(jpeg ? kSaveJpeg : kSaveBmp));
            code != 0)
            m_ErrorText = GetImageErrorText(unsigned(code));
        else
            save(bytes);
    }
    if (::close(fd) != 0 && saved) {
        m_ErrorText = "Cannot write \"" + target + "\": " + errorText(errno);
        saved = false;
    }
    if (!saved) {
        // The claimed name is released, so no empty image travels in the setup.
        (void)folder->remove(name);
        return false;
    }
    outputPath = target;
    return true;
}

std::unique_ptr<CBuildTimeImageConverter> makeSetupImageConverter()
{
    return std::make_unique<SetupImageConverter>();
}

} // namespace pm
