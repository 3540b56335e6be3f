#pragma once

#include "program/PublishWizard.h"

#include "builder/pipeline/CSetupBuilderWizard.h"

#include <QWizard>
#include <QWizardPage>

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class CDesignDoc;
class CHistoryEdit;
class CPMREdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QProgressBar;
class QPushButton;

namespace pm {

class EventPump;

// What the window that runs the wizard lends it while the wizard builds.
struct PublishWizardHost
{
    // The windows that take input besides the wizard (the main window's bars,
    // where Stop Build is).
    std::function<void(EventPump &)> allowDuringBuild;
    // Commands the wizard carries while it builds, keys and all (Stop Build).
    QList<QAction *> buildActions;
    // Each line the build writes (the main window's status bar).
    std::function<void(std::string_view)> statusLine;
    // The build's result and its whole log once it has ended (the main
    // window's status bar, while the wizard shows its last page).
    std::function<void(int result, std::string_view log)> buildEnded;
};

} // namespace pm

// Page 1: the medium, which sets how the setup is split.
class CPublishWizardMediaType : public QWizardPage
{
    Q_OBJECT

public:
    explicit CPublishWizardMediaType(CPubWizardData &data, QWidget *parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    void UpdateDescription();

    QButtonGroup *Media() const { return m_media; }
    QLineEdit *SizeEdit() const { return m_size; }
    QComboBox *UnitCombo() const { return m_unit; }
    QLabel *Description() const { return m_description; }

private:
    CPubWizardData &m_data;
    QButtonGroup *m_media;
    QLabel *m_description;
    QLineEdit *m_size;
    QComboBox *m_unit;
};

// Page 2: the output folder and the setup's file name.
class CPublishWizardOutputLocation : public QWizardPage
{
    Q_OBJECT

public:
    CPublishWizardOutputLocation(CDesignDoc &document, CPubWizardData &data,
                                 QWidget *parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    void OnBrowseFolder();

    CPMREdit *FolderEdit() const { return m_folder; }
    CPMREdit *FileNameEdit() const { return m_fileName; }

private:
    CDesignDoc &m_document;
    CPubWizardData &m_data;
    CPMREdit *m_folder;
    CPMREdit *m_fileName;
    QPushButton *m_browse;
};

// Page 3: the build, with its progress and its live log. It leaves by itself
// when the build ends; Cancel asks whether to abort.
class CPublishWizardBuildingStatus : public QWizardPage
{
    Q_OBJECT

public:
    CPublishWizardBuildingStatus(CDesignDoc &document, CPubWizardData &data, bool reportStatus,
                                 pm::PublishBuildRunner runner, const pm::PublishWizardHost &host,
                                 QWidget *parent = nullptr);
    ~CPublishWizardBuildingStatus() override;

    void initializePage() override;
    bool isComplete() const override { return m_bDone; }
    // The abort question; true when the build was asked to stop.
    bool OnQueryCancel();
    bool IsAbortRequested() const { return m_nAbort != 0; }
    bool IsRunning() const { return m_bRunning; }

    CHistoryEdit *Log() const { return m_log; }
    QProgressBar *Progress() const { return m_progress; }

private:
    void OnRunBuild();

    class LogWindow;
    class ProgressWindow;

    CDesignDoc &m_document;
    CPubWizardData &m_data;
    pm::PublishBuildRunner m_runner;
    const pm::PublishWizardHost &m_host;
    std::int32_t m_nAbort = 0;
    bool m_bReportStatus;
    bool m_bRunning = false;
    bool m_bDone = false;
    CSetupBuilderWizard m_builder;
    QProgressBar *m_progress;
    CHistoryEdit *m_log;
    std::unique_ptr<LogWindow> m_logWindow;
    std::unique_ptr<ProgressWindow> m_progressWindow;
};

// Page 4: the result, the build log to save and the output folder to open.
class CPublishWizardFinishedPage : public QWizardPage
{
    Q_OBJECT

public:
    CPublishWizardFinishedPage(CDesignDoc &document, CPubWizardData &data,
                               QWidget *parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    void OnSaveLog();

    CHistoryEdit *Result() const { return m_result; }
    QCheckBox *OpenFolder() const { return m_openFolder; }
    QPushButton *SaveLogButton() const { return m_saveLog; }

private:
    CDesignDoc &m_document;
    CPubWizardData &m_data;
    CHistoryEdit *m_result;
    QCheckBox *m_openFolder;
    QPushButton *m_saveLog;
};

// The four pages, moving strictly forward once the build has started.
class CPublishWizard : public QWizard
{
    Q_OBJECT

public:
    enum Page { MediaType, OutputLocation, BuildingStatus, Finished };

    CPublishWizard(CDesignDoc &document, CPubWizardData &data, pm::PublishBuildRunner runner,
                   QWidget *parent = nullptr, pm::PublishWizardHost host = {});

    CPublishWizardMediaType *MediaPage() const { return m_mediaPage; }
    CPublishWizardOutputLocation *OutputPage() const { return m_outputPage; }
    CPublishWizardBuildingStatus *BuildingPage() const { return m_buildingPage; }
    CPublishWizardFinishedPage *FinishedPage() const { return m_finishedPage; }

    // While the wizard builds it blocks no other window, so the main window's
    // Stop Build can be chosen; before and after, it is modal as a wizard is.
    void SetBuilding(bool building);

    // The help topic of a page.
    static const char *HelpKey(int page);
    // Help and F1: the topic of the page shown.
    void OnHelp();

public slots:
    void reject() override;

private:
    CDesignDoc &m_document;
    pm::PublishWizardHost m_host;
    CPublishWizardMediaType *m_mediaPage;
    CPublishWizardOutputLocation *m_outputPage;
    CPublishWizardBuildingStatus *m_buildingPage;
    CPublishWizardFinishedPage *m_finishedPage;
};

namespace pm {

// Runs the wizard modally over `parent`; true when it ended with Finish.
bool showPublishWizard(CDesignDoc &document, CPubWizardData &data, QWidget *parent,
                       const PublishBuildRunner &runner = {}, PublishWizardHost host = {});

} // namespace pm
