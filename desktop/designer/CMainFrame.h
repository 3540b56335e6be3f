#pragma once

#include "program/CommandBarCustomization.h"
#include "program/CommandRegistry.h"
#include "program/CommandTable.h"
#include "program/InteractiveBuild.h"
#include "program/PublishWizard.h"
#include "document/DocumentChanges.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

class CDesignDoc;
class CDesignView;
class CMainTabbedView;
class CTaskPanel;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class CHistoryEdit;
class QShortcut;
class QTimer;
class QToolBar;

namespace pm {
class EventPump;
class SettingsProfile;
class SettingsSheetCommands;
}

// The main window: the menu bar and the ten toolbars built from the command
// table, the status bar, the "Output" and "Tasks" panes, the "Archive" and
// "External" tabs, the enabling of every command from the document's state,
// undo and redo, the Build and Stop Build commands and the saved layouts.
class CMainFrame : public QMainWindow, public pm::BuildCommandWindows
{
    Q_OBJECT

public:
    struct Environment
    {
        CDesignDoc &document;
        // "AppData.ini": layouts under "CommandBars", "NormalLayout" and
        // "Settings"/"Window Position".
        pm::SettingsProfile &profile;
        // "cmdbars.dat": the keys changed on the Customize sheet; none when empty.
        std::string customizationFile;
    };

    explicit CMainFrame(const Environment &environment, QWidget *parent = nullptr);
    ~CMainFrame() override;

    QAction *action(int id) const { return m_actions.value(id); }
    // Gives a command its handler; until then it stays disabled. Each command
    // has one: a second registration of an id is refused (see
    // `CommandRegistry::conflicts`).
    void registerCommand(int id, pm::CommandHandler handler);
    // A command that only runs (the project-file commands, the tools).
    void setCommandHandler(int id, std::function<void()> handler);
    // Every command's handler, this window's own and those given it.
    const pm::CommandRegistry &Commands() const { return m_commands; }
    // The entries of the recent-file list, newest first (at most 16).
    void setRecentFiles(const QStringList &paths);
    // Opens the recent file of that index (0 the newest).
    void setRecentFileHandler(std::function<void(int index)> handler);
    // Asked before the window closes (the project's save question); false
    // keeps it open. A running build keeps it open in any case.
    void setCloseQuestion(std::function<bool()> question) { m_closeQuestion = std::move(question); }
    // What runs the build of the Build command (the builder's own by default).
    void setBuildRunner(pm::BuildRunner runner) { m_buildRunner = std::move(runner); }
    // The build the publish wizard's building page runs (a test's script).
    void setPublishBuildRunner(pm::PublishBuildRunner runner)
    {
        m_publishRunner = std::move(runner);
    }

    // Puts the "Archive" and "External" file lists into the tabs, over the
    // document; their totals, row counts and selections go to the status bar.
    void CreateFileViews();
    CDesignView *FileView(int tab) const;

    void UpdateCommandStates();
    void FillFilterCombo();
    // Applies the stored window placement and shows the window.
    void RestoreWindowPlacement();
    void SaveLayouts();
    // Customisations of "cmdbars.dat" applied to the command keys.
    void ApplyCustomization();

    void OnBuild();
    void OnStopBuild();
    void OnEditUndo();
    void OnEditRedo();
    // The Customize sheet on that page (CustomizeDialog::Page).
    void ShowCustomize(int page);

    // The settings sheets (Project Settings, Uninstall Settings, ...) and the
    // pages they are given.
    pm::SettingsSheetCommands &Sheets() const { return *m_sheets; }

    // The "Tasks" pane's panel: filled from the task table, its groups'
    // states kept under "TaskPanelStates" with the layouts.
    void CreateTaskPanel();
    void LoadTaskPanelStates();
    void SaveTaskPanelStates();
    CTaskPanel *TaskPanel() const { return m_wndTaskPanel; }
    // The four looks of the preferences applied to this window.
    void ApplyGuiThemes();

    CMainTabbedView *TabbedView() const { return m_tabs; }
    QDockWidget *OutputPane() const { return m_outputPane; }
    QDockWidget *TasksPane() const { return m_tasksPane; }
    CHistoryEdit *OutputEdit() const { return m_wndOutput; }
    QComboBox *FilterCombo() const { return m_pFilterCombo; }
    QToolBar *ToolBar(const QString &name) const;
    QLabel *StatusPane(int id) const { return m_statusPanes.value(id); }
    QString StatusMessage() const;
    // What the running build is doing, for the status bar: "Building: " and
    // the build's latest line.
    void ShowBuildStatus(std::string_view line);
    // The build has ended with `result` and written `log`: the status bar
    // shows a failed or stopped build's last line, "Ready" after a good one,
    // with the publish wizard as without it.
    void ShowBuildEnd(int result, std::string_view log);
    CDesignDoc &Document() const { return m_doc; }

    // pm::BuildCommandWindows
    void ShowOutputPane() override;
    pm::BuildLogWindow *OutputLog() override;
    void ClearOutput() override;
    void SetOutputText(std::string_view text) override;
    CBuildConfig *SelectBuildConfiguration(CBuildConfigManager &configurations,
                                           std::string_view lastName) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class OutputLogWindow;

    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void createPanes();
    void restoreLayouts();
    // A toolbar that does not fit beside those before it starts a new row.
    void arrangeToolBars();
    // The commands this window carries out itself.
    void registerFrameCommands();
    void runCommand(int id);
    void togglePane(QDockWidget *pane);
    // The Refresh command: both lists filled again and every file read again.
    void updateAllViews();
    void updateStatusPanes();
    // Lets the windows work while a build runs.
    void pumpDuringBuild();
    // What takes input while a build runs: the bars and panes, where the
    // enabled commands are Stop Build, help and the pane switches.
    void allowDuringBuild(pm::EventPump &pump);
    void onDocumentChanged(unsigned changes);
    void updateTitle();
    QIcon commandIcon(std::string_view name) const;

    CDesignDoc &m_doc;
    pm::SettingsProfile &m_profile;
    std::string m_customizationFile;
    QHash<int, QAction *> m_actions;
    pm::CommandRegistry m_commands;
    QList<QAction *> m_recentActions;
    QStringList m_recentFiles;
    QList<QToolBar *> m_toolBars;
    QHash<int, QLabel *> m_statusPanes;
    QComboBox *m_pFilterCombo = nullptr;
    QDockWidget *m_outputPane = nullptr;
    QDockWidget *m_tasksPane = nullptr;
    CTaskPanel *m_wndTaskPanel = nullptr;
    std::unique_ptr<pm::SettingsSheetCommands> m_sheets;
    // The commands dragged onto each bar, as "cmdbars.dat" keeps them.
    std::map<std::string, std::vector<pm::CommandBarCustomization::BarCommand>> m_barCommands;
    // What the kept commands added to the bars (taken off before they are
    // applied again).
    QList<QPair<QWidget *, QAction *>> m_addedToBars;
    CHistoryEdit *m_wndOutput = nullptr;
    QShortcut *m_helpKey = nullptr;
    CMainTabbedView *m_tabs = nullptr;
    CDesignView *m_views[2] = {nullptr, nullptr};
    std::unique_ptr<OutputLogWindow> m_outputLog;
    std::function<bool()> m_closeQuestion;
    pm::BuildRunner m_buildRunner;
    pm::PublishBuildRunner m_publishRunner;
    pm::DocumentSubscription m_subscription;
    QTimer *m_arrangeToolBars = nullptr;
    // Whether the clipboard held copied files when it last changed.
    bool m_clipboardChecked = false;
    // The Build command runs (the status bar shows m_buildStatus, not "Ready").
    bool m_buildRunning = false;
    QString m_buildStatus;
    // A build writes lines far faster than anyone reads them, and the bar
    // paints its message at once: a line is shown when the last one was shown
    // long enough ago; else the timer shows the latest when its turn comes.
    QElapsedTimer m_buildStatusShown;
    QTimer *m_buildStatusTimer = nullptr;
    // The Customize sheet is open: the bars take dropped commands, and no
    // command runs meanwhile.
    bool m_customizing = false;
    bool m_clipboardHasFiles = false;
    unsigned long m_clipboardChanges = 0;
};
