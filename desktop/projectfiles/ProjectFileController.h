#pragma once

#include "platform/Paths.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>
#include <string_view>

class CDesignDoc;
class QSessionManager;
class QWidget;

namespace pm {

class OutputSink;
class RecentFileList;

// The commands that replace, save and close the one project of the run: the
// start-up choice, New, Open, the recent files, previous versions' projects,
// Save and Save As, the autosave timer, the close and the end of a session.
class ProjectFileController : public QObject
{
    Q_OBJECT

public:
    ProjectFileController(QWidget *window, CDesignDoc &doc, QObject *parent = nullptr);
    ~ProjectFileController() override;

    // File > New: the start-up choice with the new project preselected.
    void newProject();
    // The document becomes a new empty project after the save question;
    // false when the author cancelled it.
    bool createNewProject(bool useWizard);
    // File > Open: the Open dialog, then openPath.
    void openProject();
    // Opens a path chosen elsewhere (the start-up choice, the command line).
    // A file of another format that an importer claims is converted first:
    // a new project (after the save question), the import logged to the
    // import output, then the converted project file is opened.
    bool openPath(const HostPath &path);
    // Where imports tell what they do (the Output pane); none: nowhere.
    void setImportOutput(OutputSink *output) { m_importOutput = output; }
    // One of the recent files (0 is the newest).
    void openRecent(int index);
    bool save();
    bool saveAs();

    // Whether the window may close: refused while a build runs, else the
    // layouts are saved (closing()), the screen preview's scratch folder is
    // removed and the author answers Save, Don't Save or Cancel.
    bool queryClose();

    // What the designer shows first, once the main window is up.
    void showStartup();
    // The run was started with a project file: the first showStartup does nothing.
    void setOpenedWithFile(bool opened) { m_openedWithFile = opened; }

    QStringList recentFiles() const;
    void addToRecentFiles(const std::string &path);

    // Restarts the autosave timer; 0 or fewer minutes stop it.
    void setAutoSaveTimer(int minutes);
    bool isAutoSaveTimerActive() const { return m_autoSave.isActive(); }
    int autoSaveInterval() const { return m_autoSave.interval(); }

    // The desktop session ends: answer the session manager without asking.
    void commitData(QSessionManager &manager);
    // Saves a modified project without a question: to its own file, or, while
    // it has none or its file changed on disk since this designer opened or
    // saved it, as an autosave copy in the user folder. Returns the path
    // written, "" when nothing was.
    HostPath saveForSessionEnd();

signals:
    void recentFilesChanged();
    // The document now holds another project (new, opened or failed to open).
    void documentReplaced();
    // The window is about to close: the layouts are saved now.
    void closing();
    // A new project is to run through the project wizard.
    void projectWizardRequested();

private:
    // Restarts the autosave timer when the preferences ask for one.
    void restartAutoSave();
    void startupChoice(bool fromNewCommand);
    enum class OpenResult { Opened, Cancelled, Failed };
    OpenResult openDocumentFile(const HostPath &path);
    OpenResult openCurrentVersion(const HostPath &path);
    bool saveModified();
    // Save (to the chosen path when `path` is empty); a failure is told.
    bool saveDocument(const HostPath &path);
    void removePreviewScratchFolder();
    void autosave();

    QWidget *m_window;
    CDesignDoc &m_doc;
    std::unique_ptr<RecentFileList> m_recent;
    QTimer m_autoSave;
    bool m_openedWithFile = false;
    OutputSink *m_importOutput = nullptr;
};

} // namespace pm
