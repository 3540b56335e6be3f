#include "desktop/projectfiles/ProjectFileController.h"
#include "project/shell/OutputSink.h"
#include "reports/ProjectImport.h"

#include "desktop/projectfiles/CStartupDialog.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "project/screens/screens/PreviewFolder.h"
#include "project/storage/AutosaveCopies.h"
#include "document/CDesignDoc.h"
#include "project/storage/ProjectFileStatus.h"
#include "document/SaveAsCurrentVersion.h"
#include "desktop/projectfiles/core/ProjectFileQuestions.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/RecentFileList.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QWidget>

#include <algorithm>
#include <sys/stat.h>

namespace pm {

namespace {

constexpr int kUserFolder = 5;


} // namespace

ProjectFileController::ProjectFileController(QWidget *window, CDesignDoc &doc, QObject *parent)
    : QObject(parent), m_window(window), m_doc(doc),
      m_recent(std::make_unique<RecentFileList>(doc.Application().Profile()))
{
    m_recent->Load();
    m_autoSave.setParent(this);
    m_autoSave.setObjectName(QStringLiteral("autoSaveTimer"));
    connect(&m_autoSave, &QTimer::timeout, this, [this] { autosave(); });
}

ProjectFileController::~ProjectFileController() = default;

// --- The start-up choice

void ProjectFileController::showStartup()
{
    startupChoice(false);
}

void ProjectFileController::newProject()
{
    startupChoice(true);
}

void ProjectFileController::startupChoice(bool fromNewCommand)
{
    if (!fromNewCommand && m_openedWithFile) {
        m_openedWithFile = false;
        return;
    }
    CPreferences &preferences = m_doc.Workspace().m_Preferences;
    if (preferences.m_AutoSaveEnabled)
        setAutoSaveTimer(preferences.m_AutoSaveInterval);

    SettingsProfile &profile = m_doc.Application().Profile();
    if (preferences.m_StartupOption == 0 || fromNewCommand) {
        const int option = fromNewCommand ? 0 : profile.GetProfileInt("Value", "StartOption", 0);
        CStartupDialog dialog(option, preferences.m_ShowProjWizard != 0, profile,
                              &m_doc.Workspace().m_Help, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!fromNewCommand)
            (void)profile.WriteProfileInt("Value", "StartOption", dialog.GetStartOption());
        preferences.m_ShowProjWizard = dialog.GetUseWizard() ? 1 : 0;
        (void)preferences.Save();
        if (dialog.GetStartOption() == 0) {
            WaitCursor wait;
            (void)createNewProject(dialog.GetUseWizard());
        } else {
            WaitCursor wait;
            (void)openPath(HostPath::fromNative(dialog.GetSelectedFile()));
        }
    } else if (preferences.m_StartupOption == 1) {
        WaitCursor wait;
        const std::string last = profile.GetProfileString("Recent File List", "File1", "");
        if (!last.empty())
            (void)openDocumentFile(HostPath::fromNative(last));
    }
}

// --- New and Open

bool ProjectFileController::createNewProject(bool useWizard)
{
    if (!saveModified())
        return false;
    // The lists follow the document's notification of the new contents.
    (void)m_doc.OnNewDocument();
    m_doc.SetModifiedFlag(false);
    restartAutoSave();
    emit documentReplaced();
    if (useWizard && m_window)
        emit projectWizardRequested();
    return true;
}

void ProjectFileController::openProject()
{
    SettingsProfile &profile = m_doc.Application().Profile();
    // The folder remembered is one this machine's dialog gave, and the
    // preferences hold this machine's folders too: both as they stand.
    const std::string remembered = profile.GetProfileString("Defaults", "LastFileOpenDir", "NONE");
    const HostPath folder = HostPath::fromNative(
        remembered != "NONE" ? remembered : m_doc.Workspace().m_Preferences.m_ProjectsFolder);
    if (!folder.empty() && !pathExists(folder))
        (void)createFolderLevels(folder);
    const HostPath path = userInteraction().chooseFile(
        "Open", folder, m_doc.Workspace().m_Importers.GetOpenFilter(), false);
    if (path.empty())
        return;
    const HostPath chosenFolder = path.folder();
    if (!chosenFolder.empty())
        (void)profile.WriteProfileString("Defaults", "LastFileOpenDir", chosenFolder.native());
    (void)openPath(path);
}

bool ProjectFileController::openPath(const HostPath &path)
{
    if (path.empty())
        return false;
    if (!m_doc.Workspace().m_Importers.HasImporterFor(path.native()))
        return openDocumentFile(path) == OpenResult::Opened;
    // The import starts from a new, empty project.
    if (!createNewProject(false) || !m_doc.GetPathName().empty())
        return false;
    NullOutputSink nowhere;
    std::string converted;
    if (!importProject(m_doc, path.native(), converted, m_importOutput ? *m_importOutput : nowhere))
        return false;
    return openDocumentFile(HostPath::fromNative(converted)) == OpenResult::Opened;
}

void ProjectFileController::openRecent(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_recent->GetCount())
        return;
    const std::string path = m_recent->Get(static_cast<std::size_t>(index));
    // A project reached through another user's link is there, but refused:
    // the open tells it with the link, as any open does.
    struct stat info {};
    if (const Status looked = lookAtFile(pm::HostPath::fromNative(path), info);
        !looked.ok() && !isRefusedLink(looked)) {
        userInteraction().showMessage("Failed to find project file: " + path, "Notice",
                                      MessageIcon::Warning);
        (void)m_recent->Remove(static_cast<std::size_t>(index));
        emit recentFilesChanged();
        return;
    }
    // A file that could not be read leaves the list; one the author chose not
    // to open after all stays.
    if (openDocumentFile(HostPath::fromNative(path)) == OpenResult::Failed) {
        (void)m_recent->Remove(static_cast<std::size_t>(index));
        emit recentFilesChanged();
    }
}

ProjectFileController::OpenResult ProjectFileController::openDocumentFile(const HostPath &path)
{
    const std::string version = previousVersionName(path.native());
    if (version.empty())
        return openCurrentVersion(path);

    DesignApplication &app = m_doc.Application();
    if (app.m_unattended) {
        if (app.m_standardOutput)
            app.WriteUnattendedLine(previousVersionRefusal(path.native()));
        app.m_exitCode = -5;
        return OpenResult::Failed;
    }
    if (!askOkCancelBox(m_window, toQString(previousVersionNotice(version)),
                        QStringLiteral("Notice"), MessageIcon::Information))
        return OpenResult::Cancelled;
    HostPath copy;
    if (!SaveAsCurrentVersion(path, copy, &m_doc))
        return OpenResult::Cancelled;
    const OpenResult opened = openCurrentVersion(copy);
    if (m_doc.m_LuaCheckPending && m_window) {
        // The report comes once the converted project shows.
        QTimer::singleShot(0, this, [this] { CheckLuaConversion(m_doc); });
    }
    return opened;
}

ProjectFileController::OpenResult ProjectFileController::openCurrentVersion(const HostPath &path)
{
    if (!saveModified())
        return OpenResult::Cancelled;
    DesignApplication &app = m_doc.Application();
    if (!confirmOpenReadOnly(path.native(), app.m_unattended))
        return OpenResult::Cancelled;
    app.SetStatusText("Loading project...");
    const Status opened = m_doc.OnOpenDocument(path);
    app.SetStatusText("Ready");
    tellOpenNotices(m_doc);
    tellProjectFileFailure(opened);
    restartAutoSave();
    if (opened.ok())
        addToRecentFiles(m_doc.GetPathName());
    emit documentReplaced();
    return opened.ok() ? OpenResult::Opened : OpenResult::Failed;
}

// --- Save

bool ProjectFileController::saveDocument(const HostPath &path)
{
    const HostPath name = path.empty() ? chooseProjectSavePath(m_doc, true) : path;
    if (name.empty())
        return false;
    Status saved = m_doc.DoSave(name);
    // Another designer saved the file since: replaced only when the author
    // says so, else this designer's changes stay unsaved.
    if (saved.code() == ProjectFileChanged) {
        if (!confirmSaveOverChangedProject(name.native()))
            return false;
        saved = m_doc.DoSave(name, true, true);
    }
    tellProjectFileFailure(saved);
    return saved.ok();
}

bool ProjectFileController::save()
{
    const std::string path = m_doc.GetPathName();
    if (path.empty())
        return saveAs();
    if (!saveDocument(HostPath::fromNative(path)))
        return false;
    addToRecentFiles(path);
    return true;
}

bool ProjectFileController::saveAs()
{
    if (!saveDocument({}))
        return false;
    addToRecentFiles(m_doc.GetPathName());
    return true;
}

bool ProjectFileController::saveModified()
{
    if (!m_doc.IsModified())
        return true;
    const HostPath path = HostPath::fromNative(m_doc.GetPathName());
    const std::string name = path.empty() ? std::string("Untitled") : std::string(path.fileName());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pellmoor"),
                    QStringLiteral("Save changes to %1?").arg(toQString(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box.setDefaultButton(QMessageBox::Save);
    readyMessageBox(box);
    const int answer = box.exec();
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

// --- Recent files

QStringList ProjectFileController::recentFiles() const
{
    QStringList list;
    for (const std::string &path : m_recent->Paths())
        list.append(toQString(path));
    return list;
}

void ProjectFileController::addToRecentFiles(const std::string &path)
{
    if (path.empty())
        return;
    if (m_recent->Add(path))
        emit recentFilesChanged();
}

// --- Autosave

void ProjectFileController::restartAutoSave()
{
    // A new or opened project counts its interval from now.
    const CPreferences &preferences = m_doc.Workspace().m_Preferences;
    if (preferences.m_AutoSaveEnabled)
        setAutoSaveTimer(preferences.m_AutoSaveInterval);
}

void ProjectFileController::setAutoSaveTimer(int minutes)
{
    m_autoSave.stop();
    // A preferences file may hold any number: past the Document page's
    // longest interval the milliseconds would overflow and no copy be made.
    if (minutes > 0)
        m_autoSave.start(std::min(minutes, kAutoSaveIntervalMax) * 60000);
}

void ProjectFileController::autosave()
{
    // A build works on its own copy of the project; the copy on disk waits.
    if (m_doc.IsBuilding())
        return;
    tellProjectFileFailure(m_doc.Autosave());
}

// --- Close and the end of a session

bool ProjectFileController::queryClose()
{
    if (m_doc.IsBuilding()) {
        showMessageBox(m_window,
                       QStringLiteral("You cannot exit while your setup is being generated.\n"
                                      "Select Publish | Stop Build to stop the build first."),
                       QStringLiteral("Notice"), MessageIcon::Warning);
        return false;
    }
    emit closing();
    removePreviewScratchFolder();
    return saveModified();
}

void ProjectFileController::removePreviewScratchFolder()
{
    // Only this user's own preview folders go; a link or a folder of another
    // user planted at the name stays as it is, and so does what it leads to.
    removePreviewFolders(m_doc.TempFilesFolder());
}

void ProjectFileController::commitData(QSessionManager &manager)
{
    // Nothing is asked while the desktop ends the session.
    (void)manager;
    (void)saveForSessionEnd();
}

HostPath ProjectFileController::saveForSessionEnd()
{
    if (!m_doc.IsModified())
        return {};
    const HostPath path = HostPath::fromNative(m_doc.GetPathName());
    if (!path.empty()) {
        const Status saved = m_doc.OnSaveDocument(path);
        // A file another designer saved since stays theirs: this project
        // goes to an autosave copy instead, as an untitled one does.
        if (saved.code() != ProjectFileChanged) {
            tellProjectFileFailure(saved);
            return saved.ok() ? path : HostPath();
        }
    }
    // An untitled project has no file of its own: it goes to the user
    // folder's autosave copies, never into whatever the current folder is.
    const HostPath userFolder = HostPath::fromNative(m_doc.Folders().GetFolderPath(kUserFolder));
    if (userFolder.empty())
        return {};
    // The copy goes through the folder held, never through a link at its
    // name.
    HeldFolder folder;
    if (!holdUserAutosaveFolder(userFolder, folder).ok())
        return {};
    const HostPath copy = userFolder / "Autosave" / autosaveFileName(systemClock());
    SaveOptions options;
    options.links = LinkRule::AtItsName;
    options.folder = &folder;
    return m_doc.WriteProjectFile(copy, options).ok() ? copy : HostPath();
}

} // namespace pm
