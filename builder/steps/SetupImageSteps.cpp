// The images the setup's screens and background windows show, collected with
// their kinds and converted into the build's temporary folder.

#include "builder/BuildSteps.h"

#include "builder/steps/SetupImageConverter.h"
#include "platform/HostFile.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "foundation/text/CaseFold.h"

#include <limits>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace codes = pm::build_codes;

namespace {

constexpr int NoObjectCode = codes::kInvalidInternalPointer;
constexpr int ImageNotFoundCode = codes::kImageFileNotFound;
constexpr int BackgroundNotFoundCode = codes::kBackgroundImageNotFound;
constexpr int ConversionFailedCode = codes::kImageConversionFailed;
constexpr int SlideShowControlType = 13;

// Removes the folder's "BWIMG*<extension>" files (letter case ignored, as on
// the runtime's file system), through the folder held. Only regular files
// are removed.
void deleteConvertedImages(const pm::HeldFolder &folder, std::string_view extension)
{
    std::vector<std::string> names;
    if (!folder.isOpen() || !folder.list(names).ok())
        return;
    for (const std::string &name : names) {
        if (!pm::startsWithNoCase(name, "BWIMG") || name.size() < extension.size() ||
            !pm::equalsNoCase(std::string_view(name).substr(name.size() - extension.size()),
                              extension))
            continue;
        struct stat info {};
        if (folder.stat(name, info).ok() && S_ISREG(info.st_mode))
            (void)folder.remove(name);
    }
}

// Adds a picture to the setup's image list under the name its screen knows
// it by. The runtime finds a picture by that name, letter case ignored: a
// second picture under a name that is one with a name listed ends the
// build, told here (`result` takes the code, the other pictures are still
// looked at).
void addImage(pm::BuildContext &context, pm::BuildReporter &reporter, int &result,
              std::string_view name, std::int32_t kind, const pm::HostPath &file)
{
    if (name.empty())
        return;
    const pm::SetupNames::Result named = context.outputs.names.AddImage(name, file);
    if (named.taken()) {
        reporter.Error(named.error, codes::kSetupNameTaken);
        result = codes::kSetupNameTaken;
        return;
    }
    context.outputs.images.AddImage(name, kind, file);
}

} // namespace

namespace pm {

int BuildImageFiles(BuildContext &context, BuildReporter &reporter)
{
    const std::string &tempFolder = context.tempFolder;
    reporter.AddLine("Building graphic image files into setup...");
    CImageInfoList *images = &context.outputs.images;
    images->RemoveAll();
    context.outputs.names.ClearImages();
    context.outputs.convertedImages.clear();

    reporter.AddLine("> Deleting temporary image files from previous builds...");
    std::string folder = tempFolder;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    // The build's folder as the builder holds it; a folder given to a single
    // step is walked from its first name.
    pm::HeldFolder walked;
    const pm::HeldFolder *held = &context.tempHeld;
    if (!held->isOpen()) {
        (void)pm::HeldFolder::open(pm::HostPath::fromNative(folder), walked);
        held = &walked;
    }
    int result = 0;
    deleteConvertedImages(*held, ".jpg");
    if (CancelCheck(reporter, result))
        return result;
    deleteConvertedImages(*held, ".bmp");
    if (CancelCheck(reporter, result))
        return result;

    // The largest screen's size as the themes give it, below 0 too: a
    // banner that cannot be cropped to it is told with that size.
    int largestWidth = std::numeric_limits<int>::min();
    int largestHeight = std::numeric_limits<int>::min();
    using pm::ScreenPhase;
    pm::ProjectContent &project = context.project;
    const CUninstallData &uninstall = project.m_UninstallData;
    struct ListToCollect
    {
        ScreenPhase phase;
        const char *label;
        bool wanted;
    };
    const bool withUninstaller = uninstall.m_CreateUninstall;
    // This order is part of the setup.
    const ListToCollect lists[] = {
        {ScreenPhase::BeforeInstalling, "Before Installing Screens", true},
        {ScreenPhase::WhileInstalling, "During Installiation Screens",
         project.m_DuringInstScreenData.m_ShowProgress != 0},
        {ScreenPhase::AfterInstalling, "After Installing Screens", true},
        {ScreenPhase::AfterUninstalling, "After Uninstalling Screens", withUninstaller},
        {ScreenPhase::WhileUninstalling, "During Uninstalliation Screens",
         withUninstaller && uninstall.m_DuringInstScreenData.m_ShowProgress},
        {ScreenPhase::BeforeUninstalling, "Before Uninstalling Screens", withUninstaller},
    };
    for (const ListToCollect &list : lists) {
        if (!list.wanted)
            continue;
        result = CollectImages(context, reporter, &project.Screens(list.phase), list.label, largestWidth,
                               largestHeight);
        if (result != 0)
            return result;
    }

    if (largestWidth == std::numeric_limits<int>::min())
        largestWidth = 0;
    if (largestHeight == std::numeric_limits<int>::min())
        largestHeight = 0;

    reporter.AddLine("> Collecting other images");
    const auto addBackground = [&](const CMainWindowSettings *window, const char *message) {
        if (!window || !window->m_ShowBackGroundWindow || window->m_WindowAppearance != 2)
            return;
        const HostPath file = context.SourcePath(StoredPath(window->m_ImageFile));
        if (!pm::SetupImageConverter::ImageFileExists(file.native())) {
            reporter.Error(message + window->m_ImageFile, BackgroundNotFoundCode);
            result = BackgroundNotFoundCode;
        } else {
            addImage(context, reporter, result, window->m_ImageFile,
                     CBuildTimeImageConverter::KindUncropped, file);
        }
    };
    addBackground(&project.m_ProjectData.m_MainWindowSettings, "Background image was not found: ");
    addBackground(&uninstall.m_MainWindowSettings, "Uninstall Background image was not found: ");
    if (result != 0)
        return result;

    if ((result = CheckImageKeys(context, reporter)) != 0)
        return result;

    reporter.AddLine("> Converting images...");
    pm::SetupImageConverter converter(tempFolder, held->isOpen() ? held : nullptr);
    // A large image is read in blocks and decoded in rows, and a stop is
    // looked at between them.
    converter.SetStopCheck([&reporter] { return reporter.StopAsked(); });
    for (const auto &image : images->m_images) {
        reporter.AddLine(">> Image: " + image->m_source);
        std::string converted;
        // The list keeps each image under the name the screens know it by,
        // with the file it was found as.
        if (converter.Convert(image->m_file.native(), converted, image->m_kind, largestWidth,
                              largestHeight)) {
            image->m_target = converted;
            context.outputs.convertedImages.push_back(converted);
        } else if (!converter.Stopped()) {
            // The other images are still converted, so one build reports them all.
            reporter.Error("Error saving converted image: " + image->m_source + " :: " +
                      converter.GetLastError(),
                  ConversionFailedCode);
        }
        if (CancelCheck(reporter, result))
            break;
    }
    return result;
}

int CollectImages(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens,
                  std::string_view label, int &largestWidth, int &largestHeight)
{
    if (!screens)
        return NoObjectCode;
    reporter.AddLine("> Collecting images from " + std::string(label));
    const pm::BuildEnvironment &environment = context.environment;
    int result = 0;
    for (const auto &screen : *screens) {
        const CStyleData &style = screen->GetStyle();
        largestWidth = std::max(largestWidth, int(style.m_ScreenW));
        largestHeight = std::max(largestHeight, int(style.m_ScreenH));
        const int banner = screen->GetBannerStyle();
        using Image = CPMRScreenBase::StyleImage;
        // A name found in the project theme's folder becomes that file's path,
        // in the screen and in the list, and is read as it stands; any other
        // name is the project's.
        const auto resolve = [&](Image which, const std::string &stored) {
            const std::optional<HostPath> themeFile =
                environment.ThemeFile(stored, screen->GetOverrideProjTheme());
            if (!themeFile)
                return std::pair(stored, context.SourcePath(StoredPath(stored)));
            screen->SetStyleImageName(which, themeFile->native());
            return std::pair(themeFile->native(), *themeFile);
        };
        // A missing image is an error only where the banner style shows it;
        // otherwise its conversion reports it.
        const auto collect = [&](Image which, const std::string &stored, int shownWith, int kind) {
            const auto [name, file] = resolve(which, stored);
            if (name.empty())
                return false;
            if (!pm::SetupImageConverter::ImageFileExists(file.native()) && banner == shownWith)
                reporter.Error("Image file not found (screen: " + screen->m_Name + "): " + name,
                      ImageNotFoundCode);
            else
                addImage(context, reporter, result, name, kind, file);
            return true;
        };
        if (!collect(Image::TopBanner, style.m_TBIMG, 2, CBuildTimeImageConverter::KindTopBanner) && banner == 2)
            reporter.Warning("Screen \"" + screen->m_Name +
                        "\" uses top banner style but no image file specified",
                    codes::kTopBannerNoImage);
        if (!collect(Image::SideBanner, style.m_SBIMG, 1, CBuildTimeImageConverter::KindSideBanner) && banner == 1)
            reporter.Warning("Screen \"" + screen->m_Name +
                        "\" uses side banner style but no image file specified",
                    codes::kSideBannerNoImage);
        collect(Image::Body, style.m_BDIMG, 0,
                style.m_BDFILL ? CBuildTimeImageConverter::KindBodyFill
                               : CBuildTimeImageConverter::KindBody);
        for (const auto &control : screen->GetControlList()) {
            if (control->GetType() != SlideShowControlType)
                continue;
            if (const auto *show = dynamic_cast<const CPMRCtrlSlideShow *>(control.get())) {
                // The show's pictures up to the first missing one.
                for (const std::string &name : show->m_ImageFiles) {
                    const HostPath file = context.SourcePath(StoredPath(name));
                    if (!pm::SetupImageConverter::ImageFileExists(file.native()))
                        break;
                    addImage(context, reporter, result, name, CPMRCtrlSlideShow::kImageKind,
                             file);
                }
            }
        }
        if (CancelCheck(reporter, result))
            break;
    }
    return result;
}

} // namespace pm
