#include "desktop/designer/Designer.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/newproject/CProjectWizard.h"
#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/DesignerEditServices.h"
#include "desktop/designer/DesktopClipboard.h"
#include "desktop/designer/FileListCommands.h"
#include "desktop/designer/PreferencesCommand.h"
#include "desktop/designer/ReportCommands.h"
#include "desktop/designer/about/AboutCommands.h"
#include "desktop/designer/tools/ProjectToolCommands.h"
#include "builder/steps/SetupImageConverter.h"
#include "program/crash/CrashHandler.h"
#include "project/preferences/CPreferences.h"
#include "program/CommandLine.h"
#include "program/CommandTable.h"
#include "desktop/projectfiles/ProjectFileController.h"
#include "desktop/files/CDesignView.h"
#include "document/CDesignDoc.h"
#include "desktop/projectfiles/core/ProjectFileQuestions.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/help/HelpWindow.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/interaction/QtFolderPicker.h"
#include "desktop/common/interaction/QtSettingsFolder.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/common/interaction/WindowProfile.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <QIcon>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {

enum { AppDataFile = 12, CommandBarsFile = 16 };

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool hasDisplay()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

void useDesignerIcons()
{
    QStringList folders;
    const char *dataDirs = std::getenv("XDG_DATA_DIRS");
    const QString dirs = dataDirs != nullptr && *dataDirs != '\0'
                             ? QString::fromLocal8Bit(dataDirs)
                             : QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(dir + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(folders);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QApplication::setWindowIcon(programIcon());
}

DesignerApplication::DesignerApplication(std::string profilePath) : m_profile(std::move(profilePath))
{
}

void DesignerApplication::SetStatusText(std::string_view text)
{
    if (m_frame != nullptr)
        m_frame->statusBar()->showMessage(toQString(text));
}

void DesignerApplication::AddToRecentFileList(std::string_view path)
{
    if (m_recentFiles)
        m_recentFiles(path);
}

void DesignerApplication::WriteUnattendedLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

int runDesigner(int &argc, char **argv, const CommandLine &commandLine)
{
    const CPreferences::Folders userFolders = CPreferences::SystemFolders();
    // Before Qt writes anything for the run (its dialogs keep their places
    // and history when they go), its settings folder is one checked to be
    // the user's own.
    (void)placeQtSettings(pm::HostPath::fromNative(userFolders.userFolder));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellmoor"));
    useDesignerIcons();
    QtUserInteraction interaction;
    const ScopedUserInteraction answers(interaction);
    // The screens' windows and the one preview of the run.
    const ScreenDisplayServices screens;
    // The desktop's clipboard is the program's for the whole run.
    DesktopClipboard clipboard;
    const ScopedClipboard clipboardScope(clipboard);

    // The profile first, then the document, the main window and its views,
    // then the project of the command line.
    const CDirectoryManager &folders = *CDirectoryManager::GetInstance();
    DesignerApplication app(folders.GetFilePath(AppDataFile));
    if (const Status loaded = app.loadProfile(); !loaded.ok())
        interaction.showMessage(loaded.message(), "Error", MessageIcon::Error);
    const ScopedOverride<SettingsProfile> windowsProfile(app.Profile());
    // A crash of this run leaves a record ("SubmitErrors"/"Enable"); the next start offers it.
    const auto crashHandler =
        installCrashHandler(app.Profile(), pm::HostPath::fromNative(userFolders.userFolder));
    // The folder dialog in which the author looks for a project's missing
    // theme, for the whole run; it belongs to the main window once that exists.
    QtFolderPicker folderPicker;
    // The screens' previews convert their images as the build does.
    CDesignDoc document(CDesignDoc::Environment{app, folders, systemClock(), &folderPicker,
                                                makeSetupImageConverter});
    tellStartupNotices(document);
    const ScopedOverride<CPMRHelpTopicDisplayer> help(document.Workspace().m_Help);
    // Every edit field's variables, file references and spelling settings.
    DesignerEditServices edits(document);
    const ScopedEditServices editFields(edits);
    // The Screen Properties and Theme Properties sheets of the screen pages.
    QtScreenPropertiesService screenSheets(document);
    const ScopedScreenPropertiesService screenProperties(screenSheets);
    // The pages the screen types add to it: Settings and Actions.
    ScreenPropertyPages typePages = programScreenPropertyPages();
    const ScopedScreenPropertyPages screenPages(typePages);
    HelpWindow helpWindow;
    const ScopedHelpViewer helpPages(helpWindow);
    CMainFrame frame(CMainFrame::Environment{document, app.Profile(),
                                             folders.GetFilePath(CommandBarsFile)});
    app.m_frame = &frame;
    interaction.setParentWindow(&frame);
    folderPicker.setOwner(&frame);
    interaction.setProgressSink([&frame](const QString &text) { frame.statusBar()->showMessage(text); });
    ProjectFileController files(&frame, document);
    app.m_recentFiles = [&files](std::string_view path) { files.addToRecentFiles(std::string(path)); };
    frame.setCommandHandler(ID_FILE_NEW, [&files] { files.newProject(); });
    frame.setCommandHandler(ID_FILE_OPEN, [&files] { files.openProject(); });
    frame.setCommandHandler(ID_FILE_SAVE, [&files] { files.save(); });
    frame.setCommandHandler(ID_FILE_SAVE_AS, [&files] { files.saveAs(); });
    frame.setRecentFileHandler([&files](int index) { files.openRecent(index); });
    frame.setRecentFiles(files.recentFiles());
    QObject::connect(&files, &ProjectFileController::recentFilesChanged, &frame,
                     [&frame, &files] { frame.setRecentFiles(files.recentFiles()); });
    QObject::connect(&files, &ProjectFileController::closing, &frame,
                     [&frame] { frame.SaveLayouts(); });
    frame.setCloseQuestion([&files] { return files.queryClose(); });
    installSheetPages(frame.Sheets());
    // The script editors' Global Functions item opens the Globals sheet.
    SheetGlobalFunctionsCommand globalFunctions(frame.Sheets());
    const ScopedGlobalFunctionsCommand globalFunctionsScope(globalFunctions);
    OutputPaneSink outputPane(frame);
    installReportCommand(frame, document, app.Profile(), outputPane);
    installAboutCommands(frame, app.Profile());
    installProjectToolCommands(frame, document, app.Profile());
    installProjectWizard(files, frame, document, app.Profile());
    files.setImportOutput(&outputPane);
    PreferencesCommand preferences(frame, document, app.Profile(),
                                   [&files](int minutes) { files.setAutoSaveTimer(minutes); });
    preferences.install();
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &files,
                     &ProjectFileController::commitData, Qt::DirectConnection);
    frame.CreateFileViews();
    // The edit fields' insert-file-reference dialog adds files to the lists.
    edits.m_addFile = [&frame](bool archive, const std::string &path) -> CSetupFileData * {
        CDesignView *view = frame.FileView(archive ? 0 : 1);
        return view ? view->AddFileFromOtherWindow(path) : nullptr;
    };
    FileListCommands fileCommands(
        frame,
        [&files](const std::string &path) {
            return files.openPath(pm::HostPath::fromNative(path));
        },
        &clipboard);

    if (commandLine.projectFile.empty()) {
        document.OnNewDocument();
    } else {
        files.setOpenedWithFile(true);
        if (!files.openPath(projectArgumentPath(commandLine.projectFile)))
            return 1;
    }
    frame.RestoreWindowPlacement();
    // The start-up choice (or the last project) once the window is up.
    QTimer::singleShot(0, &frame, [&frame, &files, &app, &userFolders] {
        offerCrashReports(&frame, app.Profile(), pm::HostPath::fromNative(userFolders.userFolder),
                          pm::HostPath::fromNative(userFolders.dataFolder));
        files.showStartup();
    });
    const int status = QApplication::exec();
    app.m_frame = nullptr;
    return status;
}

} // namespace pm
