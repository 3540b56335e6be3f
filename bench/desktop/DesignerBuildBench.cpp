// The designer's build of many tiny files against the unattended build of the
// same project. WORK/payload holds FILES files of 20 to 200 bytes (20 000 by
// default) in folders of 100; WORK/designer.pmr lists them, one archive entry
// each, with its one configuration (LZMA, one thread). The program builds it
// unattended (`pellmoor designer.pmr /BUILD`, timed from outside); then this
// process opens it in the designer's main window (offscreen, with the file
// lists) and builds it with F7's command twice: through the Publish Wizard
// (Next, Next, and the build's own log, progress and status bar) and, with
// the wizard turned off, into the Output pane. Each build's wall and CPU time
// (every thread of the process) is printed beside the unattended one's.
//   bench_designer_build WORK [FILES]
#include "bench/BuildRuns.h"

#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/publish/CPublishWizard.h"
#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "program/CommandTable.h"
#include "project/build/CBuildConfig.h"
#include "project/shell/DesignApplication.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Measure
{
    double wall = 0;
    double cpu = 0;
};

class Stopwatch
{
public:
    void start()
    {
        m_wall = std::chrono::steady_clock::now();
        m_cpu = bench::processCpuSeconds();
    }
    Measure stop() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(),
                bench::processCpuSeconds() - m_cpu};
    }

private:
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu = 0;
};

// Answers what comes up modally as the author would: the wizard's pages with
// Next until the build, then Finish; a message box with its default button
// (and its text printed).
class Driver : public QObject
{
public:
    Driver()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }

    Stopwatch watch;
    Measure built;
    std::string result;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            std::fprintf(stderr, "message: %s\n", box->text().toStdString().c_str());
            if (QAbstractButton *button = box->defaultButton())
                button->click();
            else
                box->accept();
            return;
        }
        auto *wizard = qobject_cast<CPublishWizard *>(modal);
        if (wizard == nullptr)
            return;
        if (wizard != m_wizard) {
            m_wizard = wizard;
            connect(wizard, &QWizard::currentIdChanged, this, [this, wizard](int id) {
                if (id == CPublishWizard::BuildingStatus)
                    watch.start();
                if (id == CPublishWizard::Finished) {
                    built = watch.stop();
                    result = wizard->FinishedPage()->Result()->toPlainText().section(
                                 QLatin1Char('\n'), 0, 0).toStdString();
                }
            });
        }
        switch (wizard->currentId()) {
        case CPublishWizard::MediaType:
            wizard->button(QWizard::NextButton)->click();
            break;
        case CPublishWizard::OutputLocation:
            wizard->button(QWizard::CommitButton)->click();
            break;
        case CPublishWizard::Finished:
            wizard->button(QWizard::FinishButton)->click();
            break;
        default:
            break;
        }
    }

    QTimer m_timer;
    QPointer<CPublishWizard> m_wizard;
};

void print(const char *name, double wall, double cpu, double unattendedCpu)
{
    std::printf("%-22s wall %7.2f s  cpu %7.2f s  (%.2fx the unattended cpu)\n", name, wall, cpu,
                unattendedCpu > 0 ? cpu / unattendedCpu : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s WORK [FILES]\n", argv[0]);
        return 2;
    }
    const std::string work = fs::absolute(argv[1]).string();
    const int count = argc > 2 ? std::atoi(argv[2]) : 20000;
    // Everything is made inside WORK: never a folder that holds anything else.
    if (fs::exists(work) && !fs::is_empty(work)) {
        std::fprintf(stderr, "%s: WORK must be a new or empty folder\n", work.c_str());
        return 2;
    }
    bench::sandboxEnvironment(work + "/home");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string output = work + "/out";
    fs::create_directories(output);
    const std::string project = work + "/designer.pmr";

    CDirectoryManager folders(CDirectoryManager::RootsFromEnvironment());
    const pm::ScopedOverride<CDirectoryManager> inUse(folders);
    pm::HeadlessApplication application(work + "/home/AppData.ini");
    {
        CDesignDoc document(CDesignDoc::Environment{application, folders});
        if (!document.OnNewDocument())
            return 1;
        for (int i = 0; i < count; ++i) {
            const std::string folder = work + "/payload/f" + std::to_string(i / 100);
            if (i % 100 == 0)
                fs::create_directories(folder);
            const std::string name = "file" + std::to_string(i) + ".txt";
            std::ofstream(folder + "/" + name)
                << std::string(static_cast<std::size_t>(20 + (i * 37) % 180), char('a' + i % 26));
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = folder + "/" + name;
            entry->m_FileName = name;
            entry->m_Source = folder + "/";
            entry->m_Ext = ".txt";
            entry->m_Dest = "%AppFolder%\\f" + std::to_string(i / 100);
            entry->m_Size = fs::file_size(entry->m_FullName);
            entry->m_Compress = 1;
            document.m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
        // The new project's one configuration: F7 asks for none.
        const auto &configs = document.m_Content.m_BuildConfigs.GetConfigs();
        if (configs.size() != 1)
            return 1;
        CBuildConfig *config = configs.front().get();
        config->m_Filename = "unattended.exe";
        config->m_OutputFolder = output;
        config->m_Compression = CCompressionType(1, 24, 32, 1);
        config->m_Platform = 1;
        if (!document.SaveProjectFile(pm::HostPath::fromNative(project), true).ok()) {
            std::fprintf(stderr, "%s could not be saved\n", project.c_str());
            return 1;
        }
    }
    std::printf("%d files of 20 to 200 bytes\n", count);

    const std::string log = work + "/unattended.log";
    const bench::RunTimes unattended = bench::runTimed({PELLMOOR_PROGRAM, project, "/BUILD"}, log);
    if (unattended.status != 0) {
        std::fprintf(stderr, "unattended: exit status %d\n%s", unattended.status,
                     bench::tailOf(log, 20).c_str());
        return 1;
    }
    print("unattended", unattended.wall, unattended.cpu, unattended.cpu);

    QApplication qt(argc, argv);
    pm::QtUserInteraction interaction;
    const pm::ScopedUserInteraction answers(interaction);
    CDesignDoc document(CDesignDoc::Environment{application, folders});
    if (!document.OnOpenDocument(pm::HostPath::fromNative(project)).ok()) {
        std::fprintf(stderr, "%s could not be opened\n", project.c_str());
        return 1;
    }
    CPreferences &preferences = document.Workspace().m_Preferences;
    preferences.m_AutoSaveEnabled = 0;
    preferences.m_BuildConfirm = 0;
    preferences.m_OpenFolderAfterBuild = 0;
    preferences.m_ReportStatusDuringBuild = 1;
    CMainFrame frame(CMainFrame::Environment{document, application.Profile(), {}});
    interaction.setParentWindow(&frame);
    frame.CreateFileViews();
    frame.resize(1024, 768);
    frame.show();
    QApplication::processEvents();

    CBuildConfig *config = document.m_Content.m_BuildConfigs.GetConfigs().front().get();
    {
        preferences.m_BuildWithWizard = 1;
        config->m_Filename = "wizard.exe";
        Driver driver;
        frame.action(pm::ID_BUILD)->trigger();
        std::printf("  the wizard's result: %s\n", driver.result.c_str());
        print("Publish Wizard", driver.built.wall, driver.built.cpu, unattended.cpu);
    }
    {
        preferences.m_BuildWithWizard = 0;
        config->m_Filename = "pane.exe";
        Driver driver;
        Stopwatch watch;
        watch.start();
        frame.action(pm::ID_BUILD)->trigger();
        const Measure built = watch.stop();
        std::printf("  the status bar after: %s\n", frame.StatusMessage().toStdString().c_str());
        print("Output pane", built.wall, built.cpu, unattended.cpu);
    }
    return 0;
}
