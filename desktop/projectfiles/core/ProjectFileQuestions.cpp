/*
 * Puts the questions and messages around opening, saving and converting a project through the one
 * userInteraction() object. The chosen folder lives in the settings profile, so one save dialog
 * starts where the last one ended. A conversion runs in two steps: SaveAsCurrentVersion copies the
 * old file and marks the document, and CheckLuaConversion later acts on that mark and clears it.
 */
#include "desktop/projectfiles/core/ProjectFileQuestions.h"

#include "document/CDesignDoc.h"
#include "document/SaveAsCurrentVersion.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/files/PathFunctions.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "project/shell/DesignApplication.h"
#include "scripting/conversion/CPMRHTMLLua50ToLua51Checker.h"

#include <sys/stat.h>

namespace pm {

namespace {

constexpr std::string_view kErrorCaption = "Error";
constexpr std::string_view kNoNameText = "Failed to read the name of the project file.";
constexpr std::string_view kCopyFailedText = "Failed to copy the project to the new project file.";

// Shows one message per notice in list order; an empty list shows nothing.
void tell(const std::vector<DesignWorkspace::StartupNotice> &notices)
{
    for (const DesignWorkspace::StartupNotice &notice : notices)
        userInteraction().showMessage(notice.text, notice.caption, notice.icon);
}

} // namespace

bool confirmOpenReadOnly(std::string_view path, bool unattended)
{
    // A host path as the user gave it (a "\\" in it is part of a name).
    struct stat info {};
    // A file that cannot be looked at goes through unasked, so the open itself has to deal with
    // it. Only the owner's write bit counts: mode 0444 asks, 0644 does not.
    if (unattended || !lookAtFile(HostPath::fromNative(std::string(path)), info).ok() ||
        (info.st_mode & S_IWUSR) != 0)
        return true;
    const std::string question =
        "The file \"" + std::string(path)
        + "\" is read-only.\nYou will not be able to save changes made to this file.  Are you "
          "sure that you want to open this file?";
    return userInteraction().askYesNo(question, "File is Read-Only", true);
}

HostPath chooseProjectSavePath(CDesignDoc &doc, bool replace)
{
    SettingsProfile &profile = doc.Application().Profile();
    // The folder remembered is one this machine's dialog gave, and the
    // preferences hold this machine's folders too: both as they stand (a "\"
    // in them is part of a name).
    const std::string remembered = profile.GetProfileString("Defaults", "LastFileOpenDir", "NONE");
    // "NONE" is the default handed to the profile read, so getting it back means no folder is
    // remembered yet.
    const HostPath folder = HostPath::fromNative(
        remembered != "NONE" ? remembered : doc.Workspace().m_Preferences.m_ProjectsFolder);
    // The result is dropped on purpose: the dialog is shown even when the folder could not be
    // made.
    if (!folder.empty())
        (void)createFolderLevels(folder);
    // A document that already has a path starts at its own file; the folder worked out above then
    // plays no part.
    const HostPath start = doc.GetPathName().empty() ? folder / "Untitled.pmr"
                                                     : HostPath::fromNative(doc.GetPathName());
    HostPath name =
        userInteraction().chooseFile(replace ? "Save As" : "Save a Copy", start,
                                     "Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||", true);
    // A cancelled dialog leaves the remembered folder as it was.
    if (!name.empty())
        profile.WriteProfileString("Defaults", "LastFileOpenDir", name.folder().native());
    return name;
}

void tellOpenNotices(const CDesignDoc &doc)
{
    tell(doc.OpenNotices());
}

void tellStartupNotices(const CDesignDoc &doc)
{
    tell(doc.Workspace().StartupNotices());
}

bool SaveAsCurrentVersion(const HostPath &oldPath, HostPath &newPath, CDesignDoc *doc)
{
    // Cleared before anything can fail, so each early return leaves it empty. The two paths must
    // be different objects, or this would also wipe oldPath.
    newPath = {};
    UserInteraction &ui = userInteraction();
    if (oldPath.empty()) {
        ui.showMessage(kNoNameText, kErrorCaption, MessageIcon::Error);
        return false;
    }
    const HostPath start = oldPath.folder() / oldPath.title();
    HostPath chosen =
        ui.chooseFile("Save As", start, "Project Files (*.pmr)|*.pmr|All Files (*.*)|*.*||", true);
    if (chosen.empty())
        return false;
    // Only a name without an extension gets one; any other extension the author typed is kept.
    if (chosen.extension().empty())
        chosen = HostPath::fromNative(chosen.native() + "." + std::string(kProjectExtension));

    if (isLargeProjectFile(oldPath))
        ui.showMessage("Please be patient. The project file being imported is very large.",
                       "Warning", MessageIcon::Warning);
    const Status copied = copyProjectAsCurrentVersion(oldPath, chosen);
    if (!copied.ok()) {
        std::string text(kCopyFailedText);
        text.append("\n\n").append(copied.message());
        ui.showMessage(text, kErrorCaption, MessageIcon::Error);
        return false;
    }
    // Set only after the copy succeeded, so a path in newPath means the file was written.
    newPath = std::move(chosen);
    // The mark is kept twice, on the document and on the application. CheckLuaConversion decides
    // by the document's and resets both.
    if (doc) {
        doc->m_LuaCheckPending = 1;
        doc->Application().m_pendingLuaCheck = true;
    }
    return true;
}
void CheckLuaConversion(CDesignDoc &doc)
{
    if (!doc.m_LuaCheckPending)
        return;
    CPMRHTMLLua50ToLua51Checker checker(&doc, doc.Workspace().ClockOfRun());
    checker.CheckProject();
    if (checker.HasFindings())
        checker.ShowReport();
    // Cleared whether or not there were findings, so a second call returns at once.
    doc.m_LuaCheckPending = 0;
    doc.Application().m_pendingLuaCheck = false;
}

} // namespace pm
