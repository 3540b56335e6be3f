// A file dialog opened on a folder of 20 000 files (the names of a build's
// output and a download folder: with and without extensions), in the Detail
// view, offscreen, with the designer's icons. Each round makes the dialog,
// shows it and times it until the list is complete and the main thread is
// idle: the list's model has told the folder loaded, the folder's rows are
// all there, and no event is left to handle (the sorts and the view's layout
// done, the rows drawn). Then one file is written into the folder, as a
// download or a build does, and timed the same way: Qt lists the whole folder
// again. "ProgramFileDialog" is the program's own dialog; "QtFileDialog" is
// Qt's plain dialog (not the desktop's) on the same folder, for comparison.
// Five rounds of each by default; the time is the wall time until idle.
// Counters: main_cpu_s, the main thread's CPU seconds; loaded_s, the seconds
// until the folder was told loaded; sorts, how often the model sorted its
// rows (layoutChanged); held_MiB, the heap the open dialog holds; added_s, the
// seconds from the file written until idle again.
//   bench_file_dialog [--files=N] [--without-icon-theme] [benchmark flags]
// --without-icon-theme leaves the icon theme unset, as where the designer's
// theme is missing: every icon is then the style's own.
#include "bench/BuildRuns.h"

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/designer/Designer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the rounds stop waiting: a round that takes longer has failed.
constexpr qint64 kRoundLimitMs = 15 * 60 * 1000;

int g_files = 20000;
bool g_iconTheme = true;
QString g_folder;
// A file written into the folder while the dialog shows it.
std::string g_added;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The i-th name of the folder: what a build's output and a download folder
// hold, numbered so that the natural order differs from the plain one.
std::string fileName(int i)
{
    static constexpr std::string_view patterns[] = {
        "module{}.o",       "module{}.d",        "module{}.cpp",   "module{}.h",
        "libpart{}.so.1",   "libpart{}.a",       "notes{}",        "run{}.pid",
        "Report {}.pdf",    "IMG_{}.JPG",        "archive{}.tar.gz", "setup{}.exe",
        "plugin{}.dll",     "icon{}.png",        "data{}.json",    "build{}.log",
        "LICENSE{}",        "Makefile{}",        "download{}.zip", "page{}.html",
        "song {}.mp3",      "sheet{}.xlsx",      "script{}.sh",    "cache{}.tmp",
        "README{}.md",
    };
    const std::string_view pattern = patterns[i % std::size(patterns)];
    const std::size_t at = pattern.find("{}");
    return std::string(pattern.substr(0, at)) + std::to_string(i) +
           std::string(pattern.substr(at + 2));
}

void makeFolder(const std::string &folder, int files)
{
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder + "/" + fileName(i)) << (i % 7 == 0 ? "" : "x");
}

// The dialog's list of files.
QFileSystemModel *listOf(QFileDialog &dialog)
{
    return dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
}

// The memory this process has taken from the heap and not given back, in MiB.
double heapInUseMiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// Handles events until `done` holds, each time waiting for the next event;
// false when the round's limit passed first.
bool handleEventsUntil(const QElapsedTimer &clock, const std::function<bool()> &done)
{
    QAbstractEventDispatcher *events = QThread::currentThread()->eventDispatcher();
    // Wakes the wait below now and then, should nothing else come.
    QTimer wake;
    wake.start(100);
    while (!done()) {
        if (clock.elapsed() > kRoundLimitMs)
            return false;
        events->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Until the main thread has nothing left to do: every event ready has been
// handled and none came after.
void handleEventsUntilIdle()
{
    QAbstractEventDispatcher *events = QThread::currentThread()->eventDispatcher();
    QCoreApplication::sendPostedEvents();
    while (events->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents();
}

void openOnFolder(benchmark::State &state,
                  const std::function<std::unique_ptr<QFileDialog>()> &make)
{
    double cpuSum = 0;
    double loadedSum = 0;
    double sortsSum = 0;
    double memorySum = 0;
    double changedSum = 0;
    for (auto _ : state) {
        const double memoryStart = heapInUseMiB();
        QElapsedTimer clock;
        const double cpuStart = threadCpuSeconds();
        clock.start();
        std::unique_ptr<QFileDialog> dialog = make();
        dialog->setViewMode(QFileDialog::Detail);
        QFileSystemModel *files = listOf(*dialog);
        if (files == nullptr) {
            state.SkipWithError("the dialog has no list of files");
            break;
        }
        bool loaded = false;
        double loadedAt = 0;
        int rows = g_files;
        int sorts = 0;
        QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog.get(),
                         [&](const QString &path) {
                             if (QDir::cleanPath(path) == g_folder) {
                                 loaded = true;
                                 loadedAt = double(clock.nsecsElapsed()) / 1e9;
                             }
                         });
        QObject::connect(files, &QAbstractItemModel::layoutChanged, dialog.get(),
                         [&] { ++sorts; });
        dialog->show();
        const auto complete = [&] {
            if (!loaded)
                return false;
            handleEventsUntilIdle();
            return files->rowCount(files->index(g_folder)) == rows;
        };
        if (!handleEventsUntil(clock, complete)) {
            state.SkipWithError("the list was not complete within the round's limit");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpuSum += threadCpuSeconds() - cpuStart;
        loadedSum += loadedAt;
        sortsSum += sorts;
        memorySum += heapInUseMiB() - memoryStart;

        // One file more, as a download or a build writes it: Qt lists the
        // whole folder again.
        loaded = false;
        ++rows;
        clock.restart();
        std::ofstream(g_added) << "x";
        if (!handleEventsUntil(clock, complete)) {
            state.SkipWithError("the file added was not listed within the round's limit");
            break;
        }
        changedSum += double(clock.nsecsElapsed()) / 1e9;
        dialog->hide();
        dialog.reset();
        fs::remove(g_added);
    }
    state.counters["main_cpu_s"] = benchmark::Counter(cpuSum, benchmark::Counter::kAvgIterations);
    state.counters["loaded_s"] = benchmark::Counter(loadedSum, benchmark::Counter::kAvgIterations);
    state.counters["sorts"] = benchmark::Counter(sortsSum, benchmark::Counter::kAvgIterations);
    state.counters["held_MiB"] =
        benchmark::Counter(memorySum, benchmark::Counter::kAvgIterations);
    state.counters["added_s"] = benchmark::Counter(changedSum, benchmark::Counter::kAvgIterations);
}

void BM_ProgramFileDialog(benchmark::State &state)
{
    openOnFolder(state, [] {
        return std::make_unique<pm::ProgramFileDialog>(nullptr, QStringLiteral("Open"),
                                                       g_folder);
    });
}

void BM_QtFileDialog(benchmark::State &state)
{
    openOnFolder(state, [] {
        auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Open"), g_folder);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    });
}

double worst(const std::vector<double> &values)
{
    double most = 0;
    for (const double value : values)
        most = std::max(most, value);
    return most;
}

void rounds(benchmark::internal::Benchmark *bench)
{
    bench->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->ComputeStatistics("max", worst);
}

BENCHMARK(BM_ProgramFileDialog)->Apply(rounds);
BENCHMARK(BM_QtFileDialog)->Apply(rounds);

} // namespace

// Qt's offscreen windows tell, each time a dialog shows, what they cannot do.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

int main(int argc, char **argv)
{
    // Five rounds of each unless told otherwise.
    std::string defaultRounds = "--benchmark_repetitions=5";
    std::vector<char *> args{argv[0], defaultRounds.data()};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--files="))
            g_files = std::atoi(argv[i] + 8);
        else if (arg == "--without-icon-theme")
            g_iconTheme = false;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    // Everything is made in a folder of its own, removed at the end.
    std::string work = (fs::temp_directory_path() / "pellmoor-file-dialog-XXXXXX").string();
    if (mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    bench::sandboxEnvironment(work + "/home");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string folder = work + "/downloads";
    makeFolder(folder, g_files);
    g_added = folder + "/added while shown.txt";
    std::printf("%d files in one folder\n", g_files);
    g_folder = QDir::cleanPath(QString::fromStdString(folder));

    qInstallMessageHandler(quietOffscreenNotes);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    // The icons the author sees in the designer's dialogs, or none but the
    // style's (as where the theme is missing).
    if (g_iconTheme)
        pm::useDesignerIcons();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(work);
    return 0;
}
