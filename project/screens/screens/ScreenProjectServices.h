#pragma once

#include "platform/Paths.h"
#include "platform/Replaceable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBuildTimeImageConverter;
class CPMRLanguageMapManager;
class CPMRScreenBase;
class CStaticLanguageManager;

namespace pm {

// The design-time session variables as the screens use them: the operations
// of the project's session variable manager.
class SessionVariables
{
public:
    virtual ~SessionVariables() = default;

    // Replaces every variable name by its value, case-sensitively, in list
    // order, pass after pass until the text no longer changes.
    virtual std::string ExpandVariables(std::string_view text) const = 0;
    // Sets the named variable, appending one of `type` when none has the name.
    virtual void SetVariable(std::string_view name, std::string_view value, int type) = 0;
};

// The type the screens give the design variables they set.
constexpr int kDesignVariableType = 10;

// One package of the project, as the package tree shows it.
class PackageView
{
public:
    virtual ~PackageView() = default;

    virtual std::string GetID() const = 0;
    virtual std::int32_t GetInstall() const = 0;
    virtual std::int32_t GetEnabled() const = 0;
    virtual std::int64_t GetSize() const = 0;
    // The package's own language tables ("IDS_PACKAGE_NAME",
    // "IDS_PACKAGE_DESCRIPTION").
    virtual CStaticLanguageManager &GetLanguageManager() = 0;
};

// What the screen model needs of the project it belongs to. The project
// document installs itself for its whole life; without a project the defaults
// answer: no variables (texts unchanged), not building, "UserProfile" 1, no
// packages, image names unchanged, paths with either separator and no
// project folder, no temporary-files folder (nor a word about it), no image
// list, no installed languages, no image converter. A screen asked to follow the
// project's languages without installed languages keeps its tables and
// reports a failed check (PM_CHECK): it would otherwise drop every text. An
// image added without a project reports one too: the setup would lack it.
class ScreenProjectServices
{
public:
    virtual ~ScreenProjectServices() = default;

    // The project's design-time session variables; null without a project.
    virtual SessionVariables *DesignVariables();
    // Non-zero while the project is being built.
    virtual int IsBuilding() const;
    // The project's "UserProfile" setting.
    virtual std::uint8_t UserProfile() const;
    // The project's packages in project order.
    virtual std::vector<PackageView *> Packages();
    // The path of an image name in the project's theme folder when the screen
    // does not override the theme and the file is there; else the file the
    // name stands for as the project's build reads it (the name itself
    // without a project).
    virtual std::string GetThemeFilePath(std::string_view imageName, int overrideProjTheme);
    // The file of this machine a path the project names stands for (a
    // screen's text file, a billboard's picture), as the project's build
    // reads it: a relative path starts at the project file's folder, never at
    // the folder the program was started in.
    virtual HostPath ProjectFile(std::string_view path);
    // The designer preference "TempFilesFolder".
    virtual std::string TempFilesFolder() const;
    // Hands over why the preview's images are made in another folder than
    // the TempFilesFolder (one that other users could rename things in), and
    // which, for the window that shows the preview to tell; nothing is kept
    // without a project.
    virtual void TellPreviewFolder(std::string_view notice);
    // The notices handed over and not yet taken, for the preview window to
    // tell; none without a project.
    virtual std::vector<std::string> TakePreviewFolderNotices();
    // Appends an image (path, kind) to the build's image list.
    virtual void AddImage(std::string_view path, int kind);
    // The installed languages; null without a project.
    virtual const CPMRLanguageMapManager *LanguageMapManager() const;
    // A new screen of the type code; the screen model's own factory unless
    // the project makes its screens otherwise.
    virtual std::unique_ptr<CPMRScreenBase> CreateScreenOfType(int type, int flag);
    // The build's image converter, for the screens' preview images; null
    // when none can be had (the images are then not shown).
    virtual std::unique_ptr<CBuildTimeImageConverter> CreateImageConverter();
};

template <>
ScreenProjectServices &defaultService<ScreenProjectServices>();

// The services in use.
ScreenProjectServices &screenProjectServices();

// Replaces the services for a scope (the open project's, a test's fakes).
using ScopedScreenProjectServices = ScopedOverride<ScreenProjectServices>;

} // namespace pm
