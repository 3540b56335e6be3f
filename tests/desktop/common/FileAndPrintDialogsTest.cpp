// The program's file and print dialogs change nothing on disk by a path: the
// file dialogs are read-only and make a new folder through the platform, the
// print dialog offers no file.

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/CSelectFolderDialog.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/dialogs/PrinterChoice.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"

#include "support/TestSupport.h"
#include "support/ui/FilesOpenedWatch.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/PrintDialogSeen.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/ReadOnlyFileDialog.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QMimeData>
#include <QUrl>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <concepts>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

namespace {

using pm::test::ModalDialogDriver;

// Through the program's file dialog, read-only cannot be turned off, nor can
// Qt's static dialogs (writable, perhaps the desktop's own) be shown: such a
// call does not compile. Qt's own dialog, the control, can do both.
template <typename Dialog>
concept TurnsReadOnlyOff =
    requires(Dialog &dialog) { dialog.setOption(Dialog::ReadOnly, false); } ||
    requires(Dialog &dialog) { dialog.setOption(QFileDialog::ReadOnly, false); } ||
    requires(Dialog &dialog) { dialog.setOption(QFileDialog::DontUseNativeDialog, false); } ||
    requires(Dialog &dialog) { dialog.setOptions(QFileDialog::Options()); };
template <typename Dialog>
concept ShowsAStaticDialog =
    requires { Dialog::getOpenFileName(nullptr); } ||
    requires { Dialog::getOpenFileNames(nullptr); } ||
    requires { Dialog::getSaveFileName(nullptr); } ||
    requires { Dialog::getExistingDirectory(nullptr); } ||
    requires { Dialog::getOpenFileUrl(nullptr); } ||
    requires { Dialog::getOpenFileUrls(nullptr); } ||
    requires { Dialog::getSaveFileUrl(nullptr); } ||
    requires { Dialog::getExistingDirectoryUrl(nullptr); } ||
    requires { Dialog::getOpenFileContent(QString(), std::function<void(const QString &, const QByteArray &)>()); } ||
    requires { Dialog::saveFileContent(QByteArray()); };
template <typename Dialog>
concept SetsItsOwnOptions = requires(Dialog &dialog) {
    dialog.setOption(Dialog::ShowDirsOnly, true);
    dialog.setOption(Dialog::DontConfirmOverwrite);
    { dialog.testOption(Dialog::ShowDirsOnly) } -> std::same_as<bool>;
    { dialog.testOption(QFileDialog::ReadOnly) } -> std::same_as<bool>;
};
static_assert(TurnsReadOnlyOff<QFileDialog> && ShowsAStaticDialog<QFileDialog>);
static_assert(!TurnsReadOnlyOff<pm::ProgramFileDialog> &&
              !ShowsAStaticDialog<pm::ProgramFileDialog>);
static_assert(!TurnsReadOnlyOff<CSelectFolderDialog> && !ShowsAStaticDialog<CSelectFolderDialog>);
static_assert(SetsItsOwnOptions<pm::ProgramFileDialog> && SetsItsOwnOptions<CSelectFolderDialog>);
// The path fields' model offers no setReadOnly at all; Qt's own model does.
template <typename Model>
concept TurnsItsReadOnlyOff = requires(Model &model) { model.setReadOnly(false); };
static_assert(TurnsItsReadOnlyOff<QFileSystemModel>);
static_assert(!TurnsItsReadOnlyOff<
              std::remove_pointer_t<decltype(pm::readOnlyFileModel(nullptr, {}))>>);

TEST(FileDialogs, EveryFileAndFolderDialogOfTheProgramChangesNothingOnDisk)
{
    pm::test::TempDir temp;
    pm::test::writeBytes(temp.file("notes.txt"), "the author's notes");
    const pm::HostPath start = pm::HostPath::fromNative(temp.path());
    using Pick = pm::HostFileRequest::Pick;
    const auto host = [&](Pick pick) {
        return [&, pick] { (void)pm::chooseHostPaths(nullptr, {.start = start, .pick = pick}); };
    };
    pm::QtUserInteraction interaction;
    const struct
    {
        const char *which;
        std::function<void()> open;
    } rows[] = {
        {"Open", host(Pick::ExistingFile)},
        {"Open several", host(Pick::ExistingFiles)},
        {"a name with Open", host(Pick::AnyFile)},
        {"Save", host(Pick::SaveFile)},
        {"a folder", host(Pick::Folder)},
        {"Select folder",
         [&] {
             CSelectFolderDialog dialog(false, pm::toQString(temp.path()));
             dialog.exec();
         }},
        {"Select folder with files",
         [&] {
             CSelectFolderDialog dialog(true, pm::toQString(temp.path()), QStringLiteral("*.txt"));
             dialog.exec();
         }},
        {"the core's Open", [&] { (void)interaction.chooseFile("Open", start, "", false); }},
        {"the core's Save As", [&] { (void)interaction.chooseFile("Save As", start, "", true); }},
        // What Qt still lets a caller do through QFileDialog itself.
        {"one its maker made writable as a QFileDialog",
         [&] {
             pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Open"),
                                          pm::toQString(temp.path()));
             static_cast<QFileDialog &>(dialog).setOption(QFileDialog::ReadOnly, false);
             static_cast<QFileDialog &>(dialog).setOption(QFileDialog::DontUseNativeDialog, false);
             dialog.exec();
         }},
        {"one whose options its maker set by name",
         [&] {
             pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Open"),
                                          pm::toQString(temp.path()));
             EXPECT_TRUE(dialog.setProperty("options", QVariant::fromValue(QFileDialog::Options())));
             // Undone at once, before the dialog shows.
             EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
             dialog.exec();
         }},
    };
    for (const auto &row : rows) {
        ModalDialogDriver look([&](QWidget &dialog) {
            pm::test::expectReadOnlyFileDialog(dialog, row.which);
        });
        row.open();
        EXPECT_TRUE(look.ran()) << row.which;
    }
    EXPECT_EQ(pm::test::readBytes(temp.file("notes.txt")), "the author's notes");
}

TEST(FileDialogs, NewFolderIsMadeThroughTheFolderShownNeverThroughAnotherUsersLink)
{
    pm::test::TempDir temp;
    const std::string own = temp.file("own");
    const std::string documents = temp.file("home/Documents");
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(documents);
    pm::test::makeSharedFolder(temp.file("shared"));
    std::string why;
    const bool planted = pm::test::makeOthersLink(documents, temp.file("shared/work"), why);

    const struct
    {
        std::string shown;    // the folder the dialog shows
        const char *typed;    // the new folder's name
        std::string made;     // where it is made; empty: nowhere
        std::string notMade;  // where it must not be
        const char *told;     // a part of the message; null: none
        bool needsPlant;
    } rows[] = {
        {own, "Made", own + "/Made", {}, nullptr, false},
        {own, "a/b", {}, own + "/a", "is no name of a file", false},
        {temp.file("shared/work"), "Made", {}, documents + "/Made", "belongs to another user",
         true},
    };
    for (const auto &row : rows) {
        if (row.needsPlant && !planted) {
            // Only root plants another user's link (as CI runs the tests).
            std::printf("skipped %s: %s\n", row.typed, why.c_str());
            continue;
        }
        pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Save As"), pm::toQString(row.shown));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QString told;
        QStringList selected;
        std::unique_ptr<ModalDialogDriver> name;
        std::unique_ptr<ModalDialogDriver> message;
        ModalDialogDriver look([&](QWidget &) {
            auto *button = dialog.findChild<QAbstractButton *>(QStringLiteral("newFolderButton"));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isEnabled() && button->isVisible()) << "New Folder is offered";
            name = std::make_unique<ModalDialogDriver>([&](QWidget &asked) {
                auto *input = qobject_cast<QInputDialog *>(&asked);
                ASSERT_NE(input, nullptr);
                EXPECT_EQ(input->textValue(), QStringLiteral("New Folder"));
                if (row.told != nullptr) {
                    message = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                        if (auto *shown = qobject_cast<QMessageBox *>(&box))
                            told = shown->text();
                        EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
                    });
                }
                input->setTextValue(QString::fromUtf8(row.typed));
                input->accept();
            });
            button->click();
            selected = dialog.selectedFiles();
        });
        dialog.exec();
        ASSERT_TRUE(look.ran() && name && name->ran()) << row.typed;
        if (!row.made.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(row.made)) << row.made;
            EXPECT_TRUE(selected.contains(pm::toQString(row.made)))
                << "the new folder is selected: " << selected.join(QLatin1Char(' ')).toStdString();
        }
        if (!row.notMade.empty()) {
            EXPECT_FALSE(std::filesystem::exists(row.notMade)) << row.notMade;
        }
        if (row.told != nullptr) {
            ASSERT_TRUE(message && message->ran()) << row.typed;
            EXPECT_TRUE(told.startsWith(QStringLiteral("Could not create folder:\n")))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QString::fromLatin1(row.told))) << told.toStdString();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(documents)) << "nothing went through the link";
}

// New Folder stays offered in every folder the author goes to, though Qt
// turns it off for a read-only list at each change of folder, and makes the
// folder in the folder shown then.
TEST(FileDialogs, NewFolderStaysOfferedInEveryFolderShown)
{
    pm::test::TempDir temp;
    const std::string first = temp.file("first");
    const std::string second = temp.file("second");
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Open"), pm::toQString(first));
    bool offered = false;
    std::unique_ptr<ModalDialogDriver> name;
    ModalDialogDriver look([&](QWidget &) {
        dialog.setDirectory(pm::toQString(second));
        auto *button = dialog.findChild<QAbstractButton *>(QStringLiteral("newFolderButton"));
        ASSERT_NE(button, nullptr);
        offered = button->isEnabled();
        name = std::make_unique<ModalDialogDriver>([&](QWidget &asked) {
            auto *input = qobject_cast<QInputDialog *>(&asked);
            ASSERT_NE(input, nullptr);
            input->setTextValue(QStringLiteral("Made"));
            input->accept();
        });
        button->click();
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(look.ran());
    EXPECT_TRUE(offered) << "New Folder is offered in the second folder";
    ASSERT_TRUE(name && name->ran());
    EXPECT_TRUE(std::filesystem::is_directory(second + "/Made"));
    EXPECT_TRUE(std::filesystem::is_empty(first));
}

// The path fields' completion renames, moves and takes in nothing, though its
// "readOnly" property be turned off by name.
TEST(FileDialogs, ThePathFieldsFileModelChangesNothingWhenItsReadOnlyIsTurnedOffByName)
{
    pm::test::TempDir temp;
    const std::string notes = temp.file("notes.txt");
    const std::string other = temp.file("other.txt");
    std::filesystem::create_directories(temp.file("folder"));
    pm::test::writeBytes(notes, "the author's notes");
    pm::test::writeBytes(other, "another file");
    QObject owner;
    QAbstractItemModel *model =
        pm::readOnlyFileModel(&owner, QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(model->setProperty("readOnly", false));
    auto *files = qobject_cast<QFileSystemModel *>(model);
    ASSERT_NE(files, nullptr);
    const QModelIndex file = files->index(pm::toQString(notes));
    const QModelIndex folder = files->index(pm::toQString(temp.file("folder")));
    ASSERT_TRUE(file.isValid() && folder.isValid());

    EXPECT_FALSE(model->flags(file).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(folder).testFlag(Qt::ItemIsDropEnabled));
    EXPECT_FALSE(model->setData(file, QStringLiteral("renamed.txt"), Qt::EditRole));
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(pm::toQString(other))});
    for (const Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction, Qt::LinkAction})
        EXPECT_FALSE(model->dropMimeData(&dropped, action, -1, -1, folder));

    EXPECT_EQ(pm::test::readBytes(notes), "the author's notes");
    EXPECT_EQ(pm::test::readBytes(other), "another file");
    EXPECT_FALSE(std::filesystem::exists(temp.file("renamed.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(temp.file("folder")));
}

// Until the dialog's list (or a path field's model) has listed `folder`, with
// everything its files' entries hold: Qt tells a folder loaded once its files'
// icons and kinds are in.
class FolderListed
{
public:
    FolderListed(QAbstractItemModel *model, const std::string &folder)
    {
        auto *files = qobject_cast<QFileSystemModel *>(model);
        if (files == nullptr)
            return;
        const QString path = QDir::cleanPath(pm::toQString(folder));
        m_connection = QObject::connect(files, &QFileSystemModel::directoryLoaded,
                                        [this, path](const QString &loaded) {
                                            if (QDir::cleanPath(loaded) == path)
                                                m_listed = true;
                                        });
    }
    ~FolderListed() { QObject::disconnect(m_connection); }
    FolderListed(const FolderListed &) = delete;
    FolderListed &operator=(const FolderListed &) = delete;

    bool wait() const
    {
        return QTest::qWaitFor([this] { return m_listed; }, pm::test::kEventGuardMs);
    }

private:
    QMetaObject::Connection m_connection;
    bool m_listed = false;
};

QFileSystemModel *listOf(QFileDialog &dialog)
{
    return dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
}

// A team folder of its own for each case, with files whose names tell no
// kind (and one whose name does, and one in a folder below), each watched:
// empty, with the reason, where the system lets no file be watched.
std::string watchedTeamFolder(const pm::test::TempDir &temp, pm::test::FilesOpenedWatch &watch,
                              int number, std::string &why)
{
    const std::string folder = temp.file("team" + std::to_string(number));
    std::filesystem::create_directories(folder + "/sub");
    for (const char *name : {"notes", "run.pid", "LICENSE", "notes.txt", "sub/notes"}) {
        if (!watch.watch(folder + "/" + name, "the author's notes\n", why))
            return {};
    }
    return folder;
}

// The files of `folder` opened so far.
std::vector<std::string> openedIn(const pm::test::FilesOpenedWatch &watch,
                                  const std::string &folder)
{
    std::vector<std::string> opened;
    for (const std::string &path : watch.opened()) {
        if (path.starts_with(folder + "/"))
            opened.push_back(path.substr(folder.size() + 1));
    }
    return opened;
}

// A folder the author browses (a team folder, /tmp) holds files whose names
// tell no kind. Listing it opens none of them, in any file dialog of the
// program, in either view, nor in a path field's completion: another user
// who puts a named pipe in such a file's place between a look at it and its
// open would hold the designer for good at that open.
TEST(FileDialogs, ListingAFolderOpensNoneOfItsFiles)
{
    pm::test::TempDir temp;
    pm::test::FilesOpenedWatch watch;
    int folders = 0;
    const struct
    {
        const char *which;
        std::function<std::unique_ptr<pm::ProgramFileDialog>(const QString &)> make;
        // The dialog opens on the folder above, and the author types the
        // folder into its name field and presses Enter.
        bool typed = false;
    } dialogs[] = {
        {"Open",
         [](const QString &shown) {
             return std::make_unique<pm::ProgramFileDialog>(nullptr, QStringLiteral("Open"),
                                                            shown);
         }},
        {"Open, the folder typed",
         [](const QString &above) {
             return std::make_unique<pm::ProgramFileDialog>(nullptr, QStringLiteral("Open"),
                                                            above);
         },
         true},
        // Made on a file's path: the folder holding it is listed, the name proposed.
        {"Save As proposing notes",
         [](const QString &shown) {
             auto dialog = std::make_unique<pm::ProgramFileDialog>(
                 nullptr, QStringLiteral("Save As"), shown + QStringLiteral("/notes"));
             dialog->setAcceptMode(QFileDialog::AcceptSave);
             return dialog;
         }},
        {"Select folder",
         [](const QString &shown) { return std::make_unique<CSelectFolderDialog>(false, shown); }},
        {"Select folder with files",
         [](const QString &shown) { return std::make_unique<CSelectFolderDialog>(true, shown); }},
    };
    for (const auto &row : dialogs) {
        std::string why;
        const std::string folder = watchedTeamFolder(temp, watch, ++folders, why);
        if (folder.empty())
            GTEST_SKIP() << "no file can be watched here: " << why;
        const QString shown = pm::toQString(folder);
        const std::unique_ptr<pm::ProgramFileDialog> dialog =
            row.make(row.typed ? pm::toQString(temp.path()) : shown);
        const FolderListed listed(listOf(*dialog), folder);
        ModalDialogDriver look([&](QWidget &) {
            if (row.typed) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setFocus();
                pm::test::typeAsUser(*name, shown);
                pm::test::pressKey(*name, Qt::Key_Return);
            }
            ASSERT_TRUE(listed.wait()) << row.which;
            EXPECT_EQ(dialog->directory().absolutePath(), shown) << row.which;
            // Each view drawn whole, the details with their Type column.
            for (const auto mode : {QFileDialog::Detail, QFileDialog::List}) {
                dialog->setViewMode(mode);
                pm::test::processPendingEvents();
                (void)dialog->grab();
            }
        });
        dialog->exec();
        EXPECT_TRUE(look.ran()) << row.which;
        EXPECT_EQ(openedIn(watch, folder), std::vector<std::string>()) << row.which;
    }

    // The folder typed into a path field that completes folders, and into one
    // that completes files (as the build settings' path fields do).
    const struct
    {
        const char *which;
        std::function<std::unique_ptr<QLineEdit>()> make;
    } fields[] = {
        {"folders",
         [] {
             auto field = std::make_unique<CPMREdit>();
             field->SetFolderCompletion(true);
             return field;
         }},
        {"files",
         [] {
             auto field = std::make_unique<QLineEdit>();
             auto *completer = new QCompleter(field.get());
             completer->setModel(
                 pm::readOnlyFileModel(completer, QDir::AllEntries | QDir::NoDotAndDotDot));
             field->setCompleter(completer);
             return field;
         }},
    };
    for (const auto &row : fields) {
        std::string why;
        const std::string folder = watchedTeamFolder(temp, watch, ++folders, why);
        if (folder.empty())
            GTEST_SKIP() << "no file can be watched here: " << why;
        const std::unique_ptr<QLineEdit> made = row.make();
        QLineEdit &field = *made;
        QCompleter *completer = field.completer();
        field.show();
        ASSERT_TRUE(pm::test::activateAsUser(field));
        // A folder at a time, as the author types: the names of each folder
        // typed are offered before the next is typed.
        QString typed;
        for (const QString &name : pm::toQString(folder).split(QLatin1Char('/'))) {
            typed += name + QLatin1Char('/');
            const FolderListed listed(completer->model(), pm::toUtf8(typed));
            pm::test::typeAsUser(field, name + QLatin1Char('/'));
            ASSERT_TRUE(listed.wait()) << row.which << ": " << typed.toStdString();
        }
        if (QWidget *popup = completer->popup(); popup->isVisible())
            (void)popup->grab();
        EXPECT_EQ(openedIn(watch, folder), std::vector<std::string>()) << row.which;
    }
}

// The print dialog's output-file field completes with a model of the files
// of the author's home, which Qt makes behind the program's back as the
// dialog is made. Listing the home opens none of its files, however far the
// list is read (as its completion would show it): another user who puts a
// named pipe in the place of a file the home links to would hold the
// designer for good at that open.
TEST(FileDialogs, ThePrintDialogListsTheHomeOpeningNoneOfItsFiles)
{
    pm::test::TempDir temp;
    pm::test::FilesOpenedWatch watch;
    std::string why;
    const std::string home = watchedTeamFolder(temp, watch, 1, why);
    if (home.empty())
        GTEST_SKIP() << "no file can be watched here: " << why;
    const pm::test::ScopedEnv homeFolder("HOME", home);

    QPrinter printer;
    int models = 0;
    ModalDialogDriver look([&](QWidget &window) {
        auto *dialog = qobject_cast<QPrintDialog *>(&window);
        ASSERT_NE(dialog, nullptr);
        for (QFileSystemModel *files : dialog->findChildren<QFileSystemModel *>()) {
            ++models;
            const FolderListed listed(files, home);
            // Listed anew, should Qt have listed it before this look.
            files->setRootPath(QString());
            files->setRootPath(pm::toQString(home));
            ASSERT_TRUE(listed.wait());
            // Every row with its icon and its kind, as a completion shows them.
            const QModelIndex folder = files->index(pm::toQString(home));
            for (int row = 0; row < files->rowCount(folder); ++row) {
                for (int column = 0; column < files->columnCount(folder); ++column) {
                    const QModelIndex at = files->index(row, column, folder);
                    (void)files->data(at, Qt::DecorationRole);
                    (void)files->data(at, Qt::DisplayRole);
                }
            }
            pm::test::processPendingEvents();
        }
        dialog->reject();
    });
    EXPECT_FALSE(pm::choosePrinter(printer, nullptr, QAbstractPrintDialog::PrintPageRange));
    ASSERT_TRUE(look.ran());
    EXPECT_GT(models, 0) << "the file field's model of Qt's is read";
    EXPECT_EQ(openedIn(watch, home), std::vector<std::string>());
}

std::string joinedText(const QStringList &texts)
{
    return texts.join(QLatin1Char('|')).toStdString();
}

// The names the dialog's list shows in the folder it shows, sorted.
QStringList listedNames(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QStringList names;
    if (view == nullptr)
        return names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// Every way a window asks for a file gives the same list of file types: each
// as it is written, and each listing what its masks choose as the program's
// masks do, case ignored: "*.*" lists the names without a dot too (LICENSE,
// README), and "setup.*" the bare "setup".
TEST(FileDialogs, EachFileTypeShowsAsWrittenAndListsWhatItsMasksChoose)
{
    pm::test::TempDir temp;
    for (const char *name : {"LICENSE", "README", "notes.txt", "Guide.TXT", "changes.text",
                             "app.exe", "setup", "setup.ini", "setupx"})
        pm::test::writeBytes(temp.file(name), "x");
    const pm::HostPath folder = pm::HostPath::fromNative(temp.path());
    const char *const product =
        "Text Files (*.txt;*.text)|*.txt;*.text|Setup|setup.*|All Files (*.*)|*.*||";
    const QStringList everything = {QStringLiteral("Guide.TXT"), QStringLiteral("LICENSE"),
                                    QStringLiteral("README"),    QStringLiteral("app.exe"),
                                    QStringLiteral("changes.text"), QStringLiteral("notes.txt"),
                                    QStringLiteral("setup"),     QStringLiteral("setup.ini"),
                                    QStringLiteral("setupx")};
    const QList<QStringList> listed = {
        {QStringLiteral("Guide.TXT"), QStringLiteral("changes.text"), QStringLiteral("notes.txt")},
        {QStringLiteral("setup"), QStringLiteral("setup.ini")},
        everything,
    };
    pm::QtUserInteraction interaction;
    const struct
    {
        const char *which;
        std::function<void()> open;
        QStringList shown;
    } rows[] = {
        {"the core's Open with the product's filter",
         [&] { (void)interaction.chooseFile("Open", folder, product, false); },
         {QStringLiteral("Text Files (*.txt;*.text)"), QStringLiteral("Setup"),
          QStringLiteral("All Files (*.*)")}},
        {"the core's Save As with the product's filter",
         [&] { (void)interaction.chooseFile("Save As", folder, product, true); },
         {QStringLiteral("Text Files (*.txt;*.text)"), QStringLiteral("Setup"),
          QStringLiteral("All Files (*.*)")}},
        {"a window's request with the product's filter",
         [&] {
             (void)pm::chooseHostPath(nullptr,
                                      {.start = folder, .nameFilters = pm::fileTypeFilters(product)});
         },
         {QStringLiteral("Text Files (*.txt;*.text)"), QStringLiteral("Setup"),
          QStringLiteral("All Files (*.*)")}},
        {"a window's request written as Qt writes it",
         [&] {
             (void)pm::chooseHostPath(nullptr, {.start = folder,
                                                .nameFilters = {QStringLiteral("Text Files (*.txt *.text)"),
                                                                QStringLiteral("Setup (setup.*)"),
                                                                QStringLiteral("All Files (*.*)")}});
         },
         {QStringLiteral("Text Files (*.txt *.text)"), QStringLiteral("Setup (setup.*)"),
          QStringLiteral("All Files (*.*)")}},
    };
    for (const auto &row : rows) {
        QStringList shown;
        QList<QStringList> seen;
        ModalDialogDriver look([&](QWidget &window) {
            auto *dialog = qobject_cast<pm::ProgramFileDialog *>(&window);
            ASSERT_NE(dialog, nullptr) << row.which;
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr) << row.which;
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            EXPECT_EQ(joinedText(dialog->nameFilters()), joinedText(shown)) << row.which;
            // The author goes down the list of types, reading what each lists.
            for (int i = 0; i < types->count(); ++i) {
                if (i > 0) {
                    types->setFocus();
                    pm::test::pressKey(*types, Qt::Key_Down);
                }
                EXPECT_EQ(dialog->selectedNameFilter().toStdString(), shown.value(i).toStdString())
                    << row.which;
                const QStringList expected = listed.value(i);
                (void)QTest::qWaitFor([&] { return listedNames(*dialog) == expected; },
                                      pm::test::kEventGuardMs);
                seen << listedNames(*dialog);
            }
            dialog->reject();
        });
        row.open();
        ASSERT_TRUE(look.ran()) << row.which;
        EXPECT_EQ(joinedText(shown), joinedText(row.shown)) << row.which;
        ASSERT_EQ(seen.size(), listed.size()) << row.which;
        for (qsizetype i = 0; i < listed.size(); ++i)
            EXPECT_EQ(joinedText(seen[i]), joinedText(listed[i])) << row.which << ": " << i;
    }
}

// A folder of a build's output or a download folder holds thousands of files
// whose names tell no kind. The list shows each with the style's icon of a
// file and the kind "File" (each folder with the style's icon of a folder):
// one icon, its images read once and shared by every row, not read again and
// held for each file listed.
TEST(FileDialogs, FilesWhoseNamesTellNoKindShareOneIcon)
{
    pm::test::TempDir temp;
    const std::string folder = temp.file("output");
    const char *const files[] = {"notes", "LICENSE", "run.pid", "cache.tmp"};
    const char *const folders[] = {"obj", "logs"};
    for (const char *name : folders)
        std::filesystem::create_directories(folder + "/" + name);
    for (const char *name : files)
        pm::test::writeBytes(folder + "/" + name, "the author's notes\n");
    pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Open"), pm::toQString(folder));
    const FolderListed listed(listOf(dialog), folder);
    std::vector<qint64> fileIcons;
    std::vector<qint64> folderIcons;
    std::vector<std::string> kinds;
    ModalDialogDriver look([&](QWidget &) {
        ASSERT_TRUE(listed.wait());
        QFileSystemModel *list = listOf(dialog);
        ASSERT_NE(list, nullptr);
        const auto row = [&](const char *name) {
            return list->index(pm::toQString(folder + "/" + name));
        };
        for (const char *name : files) {
            fileIcons.push_back(list->fileIcon(row(name)).cacheKey());
            kinds.push_back(pm::toUtf8(list->type(row(name))));
        }
        for (const char *name : folders)
            folderIcons.push_back(list->fileIcon(row(name)).cacheKey());
    });
    dialog.exec();
    ASSERT_TRUE(look.ran());
    ASSERT_EQ(fileIcons.size(), std::size(files));
    ASSERT_EQ(folderIcons.size(), std::size(folders));
    EXPECT_EQ(kinds, std::vector<std::string>(std::size(files), "File"));
    EXPECT_EQ(fileIcons, std::vector<qint64>(std::size(files), fileIcons.front()));
    EXPECT_EQ(folderIcons, std::vector<qint64>(std::size(folders), folderIcons.front()));
    EXPECT_NE(fileIcons.front(), folderIcons.front());
}

// Read-only stays on while the dialog shows, though its "options" be set by
// name then: the list's menu offers no Delete and no Rename, and its New
// Folder is the program's own, made through the folder shown.
TEST(FileDialogs, DeleteAndRenameStayOffWhenTheOptionsAreSetWhileTheDialogShows)
{
    pm::test::TempDir temp;
    pm::test::writeBytes(temp.file("notes.txt"), "the author's notes");
    pm::ProgramFileDialog dialog(nullptr, QStringLiteral("Open"), pm::toQString(temp.path()));
    dialog.setViewMode(QFileDialog::List);
    const FolderListed listed(listOf(dialog), temp.path());
    QStringList offered;
    std::unique_ptr<ModalDialogDriver> name;
    ModalDialogDriver look([&](QWidget &) {
        ASSERT_TRUE(listed.wait());
        EXPECT_TRUE(dialog.setProperty("options", QVariant::fromValue(QFileDialog::Options())));
        EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));

        // The author right-clicks the file in the list.
        auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_TRUE(list != nullptr && list->isVisible());
        QModelIndex file;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex at = list->model()->index(row, 0, list->rootIndex());
            if (at.data().toString() == QStringLiteral("notes.txt"))
                file = at;
        }
        ASSERT_TRUE(file.isValid());
        EXPECT_FALSE(list->model()->flags(file).testFlag(Qt::ItemIsEditable));
        list->scrollTo(file);
        // Qt runs the list's menu in a loop of its own: it is read and
        // answered while it is up, and closed should it stay.
        bool menuSeen = false;
        QTimer menuUp;
        menuUp.setInterval(10);
        QObject::connect(&menuUp, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible())
                return;
            menuUp.stop();
            menuSeen = true;
            QAction *newFolder = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isEnabled() && !action->isSeparator())
                    offered << action->text().remove(QLatin1Char('&'));
                if (action->objectName() == QStringLiteral("qt_new_folder_action"))
                    newFolder = action;
            }
            if (newFolder != nullptr) {
                name = std::make_unique<ModalDialogDriver>([&](QWidget &asked) {
                    auto *input = qobject_cast<QInputDialog *>(&asked);
                    ASSERT_NE(input, nullptr);
                    input->setTextValue(QStringLiteral("Made"));
                    input->accept();
                });
                pm::test::clickAsUser(*menu, menu->actionGeometry(newFolder).center());
            }
            if (menu->isVisible())
                menu->close();
        });
        menuUp.start();
        const QPoint at = list->viewport()->mapTo(&dialog, list->visualRect(file).center());
        QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        EXPECT_TRUE(menuSeen) << "the list's menu";
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(look.ran());
    EXPECT_FALSE(offered.contains(QStringLiteral("Delete"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Rename"))) << offered.join(u',').toStdString();
    ASSERT_TRUE(name && name->ran()) << "the program's New Folder asked for the name";
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("Made")));
    EXPECT_EQ(pm::test::readBytes(temp.file("notes.txt")), "the author's notes");
}

// The print dialog of the program: the options asked for, never a file; no
// printer of the system, no printing.
TEST(PrintDialog, OffersNoFileAndPrintsOnlyOnAPrinterOfTheSystem)
{
    pm::test::TempDir temp;
    const std::string home = temp.file("home");
    std::filesystem::create_directories(home);
    const pm::test::ScopedEnv homeFolder("HOME", home);
    const QAbstractPrintDialog::PrintDialogOptions asked =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();

    QPrinter printer;
    pm::test::PrintDialogSeen seen;
    // Print pressed only where no printer is installed: nothing is printed
    // on paper.
    ModalDialogDriver look([&](QWidget &window) { seen.look(window, noPrinter); });
    const bool chosen = pm::choosePrinter(printer, nullptr, asked);
    ASSERT_TRUE(look.ran());
    EXPECT_FALSE(seen.options.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_EQ(seen.options | QAbstractPrintDialog::PrintToFile, asked)
        << "the other options stay";
    EXPECT_FALSE(seen.printers.contains(QStringLiteral("Print to File (PDF)")));
    EXPECT_FALSE(seen.fileField) << "no file name to type";
    EXPECT_FALSE(chosen);
    if (noPrinter) {
        ASSERT_TRUE(seen.message && seen.message->ran());
        EXPECT_EQ(seen.told.toStdString(), pm::kNoPrinterText);
    }
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing written";
}

} // namespace
