/*
 * Drives the designer's file list commands the way a user does, through menus, shortcut keys, drag
 * and drop and the context menu, and checks the rows, the document's entries, the undo steps and
 * the messages that result. A shared fixture sets up a main window over a new document, and small
 * helpers trigger a command by its id, press a key on the current list or drop paths on it.
 * Commands that open a dialog block until it closes, so a test creates a ModalDialogDriver first
 * and the driver's callback acts inside the modal loop. Undo snapshot counts taken before and
 * after an action show that it made one step or none. The last group of tests runs the question,
 * CRC and add-files dialogs directly and compares parts of them with stored pictures.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/ReadOnlyFileDialog.h"
#include "support/ui/UserInput.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CMainTabbedView.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/DesktopClipboard.h"
#include "desktop/designer/FileListCommands.h"
#include "document/CDesignDoc.h"
#include "platform/HostFile.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/ClipboardText.h"
#include "project/files/CSetupFileData.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/CBWConfirmQuestionDlg.h"
#include "desktop/common/dialogs/CCRCCalculateDialog.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/files/CAddTreeFileDialog.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/FileListModel.h"
#include "desktop/files/core/AddFilesRules.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/files/properties/EntryPropertySheets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// The main window over a new project with the program's file commands and
// the desktop's clipboard, as the designer starts them.
struct CommandsFixture
{
    // Puts the environment in place before the window: column files, icons, a new document and an
    // empty clipboard come first, then the frame, its file views and at last the commands that
    // work on them. The window is activated at the end because the tests send it keys.
    CommandsFixture()
    {
        // The lists' columns as the product ships them.
        for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
            fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                          f.m_dataFolder + "/Data/" + name, fs::copy_options::overwrite_existing);
        pm::useDesignerIcons();
        // Pending Qt events are handled whenever this callback runs, so timers and paints get
        // their turn during a long operation.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        doc->Workspace().m_Preferences.m_ScanDLL = 0;
        // The clipboard is shared by the whole process. File text left by an earlier test would
        // enable Paste, and the enabling test expects it disabled at the start.
        QGuiApplication::clipboard()->clear();
        // The frame is handed the document and the profile themselves, so both members have to
        // outlive it.
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
        // The views have to exist before a test calls view(), which dereferences the pointer from
        // FileView without a check.
        frame->CreateFileViews();
        commands = std::make_unique<pm::FileListCommands>(
            *frame,
            [this](const std::string &path) {
                // Stands in for opening a project: the path is noted and success reported, so the
                // drop test can check which project was asked for while the document stays the
                // same.
                opened.push_back(path);
                return true;
            },
            &clipboard);
        frame->RestoreWindowPlacement();
        QApplication::setActiveWindow(frame.get());
        // Window shortcuts in Qt fire for the active window, so the key helpers depend on this.
        // The wait is bounded, and a timeout is recorded as a failure instead of hanging the test.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get(), pm::test::kEventGuardMs));
    }
    // The commands refer to the frame and the frame to the document, so they go in that order.
    // Resetting them here also means that `opened`, declared last and so destroyed first, still
    // exists while the commands with their callback go away.
    ~CommandsFixture()
    {
        commands.reset();
        frame.reset();
    }

    // Tab 0 is the Archive list and tab 1 the External list. The view belongs to the frame, so the
    // reference is good as long as the frame lives.
    CDesignView &view(int tab) const { return *frame->FileView(tab); }
    QAction *action(int id) const { return frame->action(id); }
    // Reads the action's state as it stands and refreshes nothing. A test that changes something
    // the window isn't told about calls UpdateCommandStates first.
    bool enabled(int id) const { return action(id)->isEnabled(); }
    // The menu entry of the command, chosen as the user does.
    void choose(int id)
    {
        // Triggering a disabled QAction does nothing and says nothing, so the state is asserted
        // first. A failed assertion leaves this helper only; the calling test goes on.
        QAction *entry = action(id);
        ASSERT_TRUE(entry->isEnabled()) << id;
        bool inMenu = false;
        // The search is recursive, so an entry in a submenu counts as well as one in a top menu.
        for (QMenu *menu : frame->menuBar()->findChildren<QMenu *>())
            inMenu = inMenu || menu->actions().contains(entry);
        ASSERT_TRUE(inMenu) << id;
        // Runs the command before returning. If it opens a modal dialog, this call lasts until the
        // dialog closes, which is why the drivers are created before choose().
        entry->trigger();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus goes to the list of the current tab, so a test picks the list that a key acts
        // on by switching the tab beforehand.
        frame->FileView(frame->TabbedView()->currentIndex())->GetListControl()->setFocus();
        pm::test::pressKey(*frame, key, modifiers);
    }
    // File names in row order as the view shows them, not as the document stores them. Tests that
    // care about both compare the document's list separately.
    std::vector<std::string> names(int tab) const
    {
        std::vector<std::string> result;
        for (int row = 0; row < view(tab).GetRowCount(); ++row)
            result.push_back(view(tab).GetRowEntry(row)->m_FileName);
        return result;
    }
    // Creates or overwrites a file below the fixture's folder and returns its full path, ready to
    // be passed to the list or compared with an entry.
    std::string write(const std::string &name, const std::string &bytes = "data")
    {
        const std::string path = f.file(name);
        // Names such as "src/Bin/x.dll" bring their folders along. For folders that exist already
        // this does nothing.
        fs::create_directories(fs::path(path).parent_path());
        pm::test::writeBytes(path, bytes);
        return path;
    }
    // Plays one drag that carries the paths as local file URLs: an enter event, then the drop.
    // Both are sent synchronously, so the rows, messages and any question raised by the drop are
    // done with when this returns.
    void drop(int tab, const QStringList &paths)
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        // A scroll area such as the table gets its drag events on the viewport, so the events are
        // sent there and not to the view itself.
        QWidget *target = view(tab).GetListControl()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        // The list must accept the enter event first; a real drag that is refused here would not
        // lead to a drop.
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Drag events don't own their mime data. Both have been handled by now, so it can go.
        delete data;
    }

    // The declaration order matters: profile and doc are initialised from f, so it has to stand
    // before them, and it is destroyed after them.
    DocumentFixture f;
    ScriptedAnswers ui;
    // Built on ui and therefore declared after it, so the scope ends before the object it refers
    // to. The clipboard and its scope below follow the same pattern.
    pm::ScopedUserInteraction scope{ui};
    DesktopClipboard clipboard;
    pm::ScopedClipboard clipboardScope{clipboard};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> windowProfile{profile};
    // Declared before the frame that works on it, so it is also destroyed later.
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<pm::FileListCommands> commands;
    // Project paths passed to the opener callback, in the order they were asked for.
    std::vector<std::string> opened;
};

// Walks one list through its states (no rows, rows without a selection, one row selected, two
// rows, a build running) and checks the commands after each change. Between selection and
// clipboard changes no refresh is requested, so the states have to follow by themselves.
TEST(FileCommands, EnablingFollowsTheRowsTheSelectionAndTheClipboard)
{
    CommandsFixture t;
    const int alwaysThere[] = {pm::ID_ADD_FILES, pm::ID_ADD_FOLDER_REFERENCE, pm::ID_CALCULATE_CRC};
    for (int id : alwaysThere)
        EXPECT_TRUE(t.enabled(id)) << id;
    // These need rows, a selection or file text on the clipboard, and a new project has none of
    // them.
    for (int id : {pm::ID_DELETE, pm::ID_EDIT_CUT, pm::ID_EDIT_COPY, pm::ID_EDIT_PASTE,
                   pm::ID_SELECT_ALL, pm::ID_INVERT_SELECTION, pm::ID_OPEN_FILE})
        EXPECT_FALSE(t.enabled(id)) << "no rows: " << id;
    EXPECT_FALSE(t.enabled(pm::ID_FILE_PROPERTIES)) << "no rows";

    CDesignView &archive = t.view(0);
    for (const char *name : {"one.txt", "two.txt", "three.txt"})
        archive.AddFileToList(t.write(name));
    // Starts from no selection, whatever adding the files left selected. Select All needs rows
    // alone, while Delete needs selected rows.
    archive.DeselectAllListItems();
    EXPECT_TRUE(t.enabled(pm::ID_SELECT_ALL));
    EXPECT_FALSE(t.enabled(pm::ID_DELETE));
    archive.SelectRow(0);
    for (int id : {pm::ID_DELETE, pm::ID_EDIT_CUT, pm::ID_EDIT_COPY, pm::ID_OPEN_FILE,
                   pm::ID_FILE_PROPERTIES})
        EXPECT_TRUE(t.enabled(id)) << "one selected: " << id;
    // SelectRow adds to the selection: rows 0 and 1 are now both selected. Properties takes
    // several rows, Open File exactly one.
    archive.SelectRow(1);
    EXPECT_TRUE(t.enabled(pm::ID_DELETE));
    EXPECT_TRUE(t.enabled(pm::ID_FILE_PROPERTIES)) << "two selected";
    EXPECT_FALSE(t.enabled(pm::ID_OPEN_FILE)) << "two selected";

    EXPECT_FALSE(t.enabled(pm::ID_EDIT_PASTE));
    // Written straight to Qt's clipboard, past the program's own copy code. The tag is enough to
    // enable Paste even with no file inside it.
    QGuiApplication::clipboard()->setText(QStringLiteral("<PMR7_CB_FILES></PMR7_CB_FILES>"));
    EXPECT_TRUE(t.enabled(pm::ID_EDIT_PASTE)) << "another program's copy counts as well";
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    EXPECT_FALSE(t.enabled(pm::ID_EDIT_PASTE));

    // The context menu holds the window's own commands in their order, so
    // it is enabled as they are.
    std::unique_ptr<QMenu> menu(archive.CreateContextMenu());
    // Separators are noted as 0, so one comparison checks the commands, their order and their
    // grouping. An action's object name is its command id written as a number.
    QList<int> ids;
    for (QAction *entry : menu->actions()) {
        ids.append(entry->isSeparator() ? 0 : entry->objectName().toInt());
        if (!entry->isSeparator()) {
            EXPECT_EQ(entry, t.action(entry->objectName().toInt()));
        }
    }
    EXPECT_EQ(ids, (QList<int>{pm::ID_EDIT_UNDO, pm::ID_EDIT_REDO, 0, pm::ID_EDIT_CUT,
                               pm::ID_EDIT_COPY, pm::ID_EDIT_PASTE, pm::ID_DELETE, 0,
                               pm::ID_ADD_FILES, pm::ID_ADD_FOLDER_REFERENCE, 0, pm::ID_OPEN_FILE,
                               pm::ID_FILE_PROPERTIES}));
    // Index 6 is Delete, counting the separator at index 2: Undo, Redo, separator, Cut, Copy,
    // Paste, Delete. Rows 0 and 1 are still selected here.
    EXPECT_TRUE(menu->actions()[6]->isEnabled()) << "Delete with rows selected";
    archive.DeselectAllListItems();
    EXPECT_FALSE(menu->actions()[6]->isEnabled()) << "Delete without";

    // A build disables what changes the list.
    archive.SelectRow(0);
    // The flag is set on the document directly, so the window has to be asked to update its
    // commands. Row 0 is selected, so Delete and Copy are disabled by the build and not by an
    // empty selection.
    t.doc->SetBuilding(1);
    t.frame->UpdateCommandStates();
    for (int id : {pm::ID_ADD_FILES, pm::ID_DELETE, pm::ID_EDIT_COPY, pm::ID_SELECT_ALL})
        EXPECT_FALSE(t.enabled(id)) << "building: " << id;
    // The build state is taken back before the fixture tears down the window and the document.
    t.doc->SetBuilding(0);
}

// A file dropped on the list that is another user's link to the author's
// private file is not added: the author is told, the link and its owner
// named. The author's own link to it is added.
TEST(FileCommands, AFileThroughAnotherUsersLinkIsNotAddedAndIsTold)
{
    CommandsFixture t;
    pm::test::LinkedPrivateFile linked;
    // Receives the reason when the system does not let the test create a link owned by someone
    // else; the test is then skipped, not failed.
    std::string why;
    if (!pm::test::linkPrivateFileIntoTeamFolder(t.f.file("links"), "secret.txt",
                                                 "the author's private data", linked, why))
        GTEST_SKIP() << why;
    // Both links go in one drop with the refused one first, so the test also shows that a refusal
    // does not stop the files after it.
    t.drop(0, {QString::fromStdString(linked.othersLink), QString::fromStdString(linked.ownLink)});
    EXPECT_EQ(t.names(0), std::vector<std::string>{"Mine-secret.txt"});
    const std::string told =
        "Failed to add file: " + linked.othersLink + " (" + linked.refusal + ")";
    // Looks for the message among those told and so does not depend on how many others there are
    // or on their order.
    EXPECT_TRUE(std::any_of(t.ui.messages.begin(), t.ui.messages.end(),
                            [&](const auto &message) { return message.text == told; }))
        << "told: " << told;
}

// Add Folder Reference on a team folder's link that another user planted to
// the author's private folder adds nothing: the author is told once, the
// link and its owner named. The author's own link there is added.
TEST(FileCommands, AFolderThroughAnotherUsersLinkIsNotReferencedAndIsTold)
{
    CommandsFixture t;
    const std::string mine = t.f.file("links/home/private/data");
    fs::create_directories(mine);
    pm::test::writeBytes(mine + "/notes.txt", "the author's private data");
    const std::string team = t.f.file("links/team");
    pm::test::makeSharedFolder(team);
    std::string why;
    if (!pm::test::makeOthersLink(mine, team + "/data", why))
        GTEST_SKIP() << why;
    // Created by the running user and so owned by them, unlike the link beside it. Both lead to
    // the same folder, which leaves the owner as the difference under test.
    fs::create_directory_symlink(mine, team + "/Mine-data");
    // Runs the whole command for one folder: the driver waits for the folder dialog, picks the
    // folder in the team folder and accepts, while choose() blocks.
    const auto reference = [&](const std::string &folder) {
        ModalDialogDriver pickFolder([&](QWidget &dialog) {
            auto &picker = dynamic_cast<QFileDialog &>(dialog);
            picker.setDirectory(pm::toQString(team));
            pm::test::selectFileAsUser(picker, pm::toQString(folder));
            // QFileDialog makes accept() protected, whereas it is public in QDialog. The cast gets
            // past that, and as the function is virtual the file dialog's own version still runs.
            static_cast<QDialog &>(picker).accept();
        });
        t.choose(pm::ID_ADD_FOLDER_REFERENCE);
        EXPECT_TRUE(pickFolder.ran());
    };
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();

    reference(team + "/data");
    EXPECT_EQ(t.view(0).GetRowCount(), 0);
    // A refused folder must not leave an undo step behind that would undo nothing.
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots) << "nothing changed";
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].caption, "Error");
    EXPECT_EQ(t.ui.messages[0].text,
              "Failed to add folder: " + team + "/data (The link \"" + team + "/data\" to \""
                  + mine + "\" belongs to another user ("
                  + pm::ownerName(pm::test::kAnotherUser) + ") and is not followed)");

    // Drops the first refusal, so that the empty list expected below speaks for the author's own
    // link alone.
    t.ui.messages.clear();
    reference(team + "/Mine-data");
    ASSERT_EQ(t.view(0).GetRowCount(), 1);
    // The entry keeps the path of the link the author chose, not the folder it leads to.
    EXPECT_EQ(t.view(0).GetRowEntry(0)->m_Source, team + "/Mine-data");
    EXPECT_TRUE(t.ui.messages.empty());
}

// Open File with the desktop's opener as it may stand: absent (no program to
// open anything), unable to find a program for the file, told the file is
// gone, or opening it. A failure is said, with the path and the reason.
TEST(FileCommands, OpenFileSaysWhyTheFileCouldNotBeOpened)
{
    CommandsFixture t;
    CDesignView &archive = t.view(0);
    const std::string file = t.write("notes.odt");
    archive.AddFileToList(file);
    archive.SelectRow(0);
    t.frame->UpdateCommandStates();
    fs::create_directories(t.f.file("bin"));
    const std::string opener = t.f.file("bin/xdg-open");
    // With this folder as the whole PATH, an xdg-open installed on the machine cannot answer
    // instead of the test's script. The script still runs, since it names /bin/sh by its full path
    // and `exit` is built into the shell.
    pm::test::ScopedEnv path("PATH", t.f.file("bin"));
    // Takes the place of the scripted answers for this test, so that real message boxes appear and
    // their title, text and icon can be checked.
    pm::QtUserInteraction qt;
    qt.setParentWindow(t.frame.get());
    pm::ScopedUserInteraction desktop(qt);

    const std::string noProgram =
        "There is no application associated with the given file name extension.";
    const struct
    {
        const char *why;
        int openerExit; // -1: there is no opener
        std::string reason; // empty: opened, nothing is said
    } rows[] = {
        {"no opener on the system", -1, noProgram},
        {"the opener finds no program", 3, noProgram},
        {"the file went away", 2, "The specified file was not found."},
        {"any other failure", 1, "Unknown Error"},
        {"opened", 0, ""},
    };
    for (const auto &row : rows) {
        // Removes the script of the row before. In the first round there is none, which fs::remove
        // does not treat as an error.
        fs::remove(opener);
        if (row.openerExit >= 0) {
            pm::test::writeBytes(opener, "#!/bin/sh\nexit " + std::to_string(row.openerExit) + "\n");
            // The script needs its execute permission, or it would not be found as a program and
            // the row would test the case without an opener.
            fs::permissions(opener, fs::perms::owner_all);
        }
        std::string shown;
        // Waits for a message box that may not come. For the row that opens the file, the check is
        // that this callback has not run.
        ModalDialogDriver box([&](QWidget &dialog) {
            // Another kind of dialog leaves `shown` empty, so the text comparison fails. The OK
            // click is tried in either case, because choose() returns only after the dialog
            // closes.
            if (auto *message = qobject_cast<QMessageBox *>(&dialog)) {
                shown = pm::toUtf8(message->windowTitle()) + "|" + pm::toUtf8(message->text());
                EXPECT_EQ(message->icon(), QMessageBox::Warning) << row.why;
            }
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK"))) << row.why;
        });
        t.choose(pm::ID_OPEN_FILE);
        if (row.reason.empty()) {
            EXPECT_FALSE(box.ran()) << row.why;
        } else {
            EXPECT_TRUE(box.ran()) << row.why;
            EXPECT_EQ(shown, "Open Failed|Failed to open \"" + file + "\":\n\n" + row.reason)
                << row.why;
        }
    }
}

// Open File on a row whose file another user has put a link in place of
// hands the desktop's opener nothing: the author is told once, the link and
// its owner named. The author's own link there is opened.
TEST(FileCommands, OpenFileOpensNothingThroughAnotherUsersLink)
{
    CommandsFixture t;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    if (!pm::test::linkPrivateFileIntoTeamFolder(t.f.file("links"), "secret.txt",
                                                 "the author's private data", linked, why))
        GTEST_SKIP() << why;
    CDesignView &archive = t.view(0);
    // The row is added while the author's own link stands there; without it the rest of the test
    // would have nothing to open.
    ASSERT_NE(archive.AddFileToList(linked.ownLink), nullptr);
    archive.SelectRow(0);
    t.frame->UpdateCommandStates();
    t.choose(pm::ID_OPEN_FILE);
    // The opener gets the link's path as the row holds it, not the path of the file behind it.
    EXPECT_EQ(t.ui.openedDocuments, std::vector<std::string>{linked.ownLink});
    EXPECT_TRUE(t.ui.messages.empty());

    // Another user's link now stands at the row's name.
    t.ui.openedDocuments.clear();
    // The link is replaced under the row, which itself stays as it was. The owner therefore has to
    // be looked at when the file is opened, since the check at adding time has passed long ago.
    fs::remove(linked.ownLink);
    ASSERT_TRUE(pm::test::makeOthersLink(linked.privateFile, linked.ownLink, why)) << why;
    t.choose(pm::ID_OPEN_FILE);
    // The streamed front() is evaluated only if the expectation fails, and then the list has an
    // element, so the empty case does not touch it.
    EXPECT_TRUE(t.ui.openedDocuments.empty()) << t.ui.openedDocuments.front();
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].caption, "Open Failed");
    EXPECT_EQ(t.ui.messages[0].text,
              "Failed to open \"" + linked.ownLink + "\":\n\nThe specified file was not found. ("
                  + "The link \"" + linked.ownLink + "\" to \"" + linked.privateFile
                  + "\" belongs to another user (" + pm::ownerName(pm::test::kAnotherUser)
                  + ") and is not followed)");
}

TEST(FileCommands, EachCommandFromItsMenuAndItsKey)
{
    CommandsFixture t;
    CDesignView &archive = t.view(0);
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        archive.AddFileToList(t.write(name));
    // Counted after the three files are in, so the numbers below count just the deletions and the
    // cut.
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();

    archive.DeselectAllListItems();
    t.choose(pm::ID_SELECT_ALL);
    EXPECT_EQ(archive.GetSelectedCount(), 3);
    // Clearing the selection between the two ways makes the key prove itself; otherwise the menu's
    // result would still stand.
    archive.DeselectAllListItems();
    t.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(archive.GetSelectedCount(), 3);

    archive.DeselectAllListItems();
    archive.SelectRow(0);
    // Of three rows with row 0 selected, inverting selects 1 and 2, and inverting again gives back
    // row 0, which the Open File check then uses.
    t.choose(pm::ID_INVERT_SELECTION);
    EXPECT_EQ(archive.GetSelectedRows(), (std::vector<int>{1, 2}));
    t.key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(archive.GetSelectedRows(), (std::vector<int>{0}));

    // Open File shows the file with the desktop's program for it.
    t.choose(pm::ID_OPEN_FILE);
    t.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(t.ui.openedDocuments,
              (std::vector<std::string>{t.f.file("a.txt"), t.f.file("a.txt")}));

    // Copy from the menu and the key.
    t.choose(pm::ID_EDIT_COPY);
    EXPECT_TRUE(IsClipboardXmlOf("PMR7_CB_FILES"));
    // Emptied so that the second check can succeed only by what Ctrl+C puts there.
    QGuiApplication::clipboard()->clear();
    t.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(IsClipboardXmlOf("PMR7_CB_FILES"));

    // Delete of the last row selects the new last row; every change is one step.
    archive.DeselectAllListItems();
    archive.SelectRow(2);
    t.key(Qt::Key_Delete);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(archive.GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1);
    // Works on row 1, which the deletion before it left selected. With "b.txt" gone this is the
    // second step, and the cut below makes the third.
    t.choose(pm::ID_DELETE);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt"}));

    // Cut from the menu, then the last row by its key: the list and its base
    // folder are empty.
    archive.SelectRow(0);
    t.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(t.names(0).empty());
    EXPECT_TRUE(archive.GetBaseFolder().empty());
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 3);
    // The cut left "a.txt" on the clipboard and the list empty, so the first paste keeps the name.
    // The second paste meets that row and gets "a.txt[1]".
    t.choose(pm::ID_EDIT_PASTE);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt"}));
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt", "a.txt[1]"}));
    EXPECT_EQ(archive.GetSelectedRows(), (std::vector<int>{1})) << "the last pasted row";

    // Cut by its menu entry.
    t.choose(pm::ID_EDIT_CUT);
    // The last paste left its new row selected, so this cut takes "a.txt[1]" and leaves the first
    // row.
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt"}));
    EXPECT_TRUE(t.doc->IsModified());

    // Calculate File CRC: the selected file's CRC in the dialog.
    t.write("a.txt", "123456789");
    archive.DeselectAllListItems();
    archive.SelectRow(0);
    QString shown;
    // Reads the value while the dialog is open. The file was rewritten after it was added to the
    // list, so the number has to come from the bytes now on disk.
    ModalDialogDriver crc([&](QWidget &dialog) {
        shown = dialog.findChild<QLineEdit *>(QStringLiteral("CrcValue"))->text();
    });
    t.choose(pm::ID_CALCULATE_CRC);
    EXPECT_TRUE(crc.ran());
    EXPECT_EQ(shown.toStdString(), "3421780262") << "the CRC-32 check value of \"123456789\"";
}

// Delete takes many rows away in one change of the table per run of rows
// (a long selection in one), never one row at a time, and keeps the rest in
// order with the row after the last deleted one selected.
TEST(FileCommands, DeletingManyRowsChangesTheTableOnceAndKeepsTheRest)
{
    constexpr int kRows = 200;
    // Row numbers from `from` up to the end in steps of `step`: every(2, 0) gives 0, 2, up to 198,
    // which is 100 rows with a gap after each.
    const auto every = [](int step, int from) {
        std::vector<int> rows;
        for (int row = from; row < kRows; row += step)
            rows.push_back(row);
        return rows;
    };
    const struct
    {
        const char *name;
        std::vector<int> selected; // empty: Select All by its key
        // How many removals or resets the model announces. Every other row makes 100 separate
        // runs, yet one change is expected, while the two runs 1 to 3 and 7 give two.
        int tableChanges;
        // The new place of the row after the last deleted one, or -1 for no selection. For rows 1,
        // 2, 3 and 7 that is row 8, which moves up by four to row 4. For every other row it is row
        // 199, which moves up by 100 to 99, that is kRows / 2 - 1.
        int selectedAfter;
    } cases[] = {
        {"every row", {}, 1, -1},
        {"every other row", every(2, 0), 1, kRows / 2 - 1},
        {"two runs", {1, 2, 3, 7}, 2, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window and document, so no rows, selection or undo steps carry
        // over.
        CommandsFixture t;
        CDesignView &archive = t.view(0);
        CSetupFileDataList &list = t.doc->m_Content.m_ArchiveFiles;
        for (int i = 0; i < kRows; ++i) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FileName = "file" + std::to_string(i) + ".txt";
            entry->m_Source = t.f.file("many");
            entry->m_FullName = entry->m_Source + "/" + entry->m_FileName;
            // The document's list takes ownership and the view gets a plain pointer to the entry,
            // so the entry has to be in the list first. The files are not created on disk; the
            // rows need their names and folder alone.
            list.push_back(std::move(entry));
            archive.InsertFileRow(list.back().get(), false, false);
        }
        ASSERT_EQ(archive.GetRowCount(), kRows);
        // The rows were put in without an undo step. This records the state with all 200, which is
        // what the undo at the end has to bring back.
        t.doc->Project().recordChange(0, "Change");
        const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
        int tableChanges = 0;
        // Serves as the context of both connections. It is declared after the count and the
        // fixture, so it goes first and disconnects them before either is destroyed.
        QObject counter;
        QObject::connect(archive.GetModel(), &QAbstractItemModel::rowsAboutToBeRemoved, &counter,
                         [&tableChanges] { ++tableChanges; });
        // A reset replaces the whole table at once and counts as one change, just like the removal
        // of one run of rows.
        QObject::connect(archive.GetModel(), &QAbstractItemModel::modelAboutToBeReset, &counter,
                         [&tableChanges] { ++tableChanges; });

        std::vector<std::string> kept;
        if (c.selected.empty()) {
            t.key(Qt::Key_A, Qt::ControlModifier);
        } else {
            archive.DeselectAllListItems();
            for (int row : c.selected)
                archive.SelectRow(row);
            // Builds the expected names from the rows not selected, in their old order. After
            // Select All nothing is expected, so `kept` stays empty.
            for (int row = 0; row < kRows; ++row) {
                if (std::find(c.selected.begin(), c.selected.end(), row) == c.selected.end())
                    kept.push_back("file" + std::to_string(row) + ".txt");
            }
        }
        t.key(Qt::Key_Delete);
        EXPECT_EQ(tableChanges, c.tableChanges);
        EXPECT_EQ(t.names(0), kept);
        // The view and the document are checked separately, since a deletion that reached just one
        // of them would leave them out of step.
        std::vector<std::string> inList;
        for (const auto &entry : list)
            inList.push_back(entry->m_FileName);
        EXPECT_EQ(inList, kept);
        EXPECT_EQ(archive.GetSelectedRows(),
                  c.selectedAfter < 0 ? std::vector<int>{} : std::vector<int>{c.selectedAfter});
        EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1);
        // What was deleted can be added again.
        std::string destination;
        std::string runtime;
        // A row known to be deleted: file0.txt for the first two cases, file1.txt for the two
        // runs. The answer 0 shows that the list no longer counts that path among its files.
        const int deleted = c.selected.empty() ? 0 : c.selected.front();
        EXPECT_EQ(archive.QueryAddFile(t.f.file("many/file" + std::to_string(deleted) + ".txt"),
                                       destination, runtime),
                  0);
        // A single undo brings back the 200 rows, however many runs were deleted.
        t.frame->OnEditUndo();
        EXPECT_EQ(archive.GetRowCount(), kRows);
    }
}

// Add Files opens in the project's source folder, before the folder files
// were last added from.
TEST(FileCommands, AddFilesStartsInTheProjectsSourceFolder)
{
    CommandsFixture t;
    t.write("proj/files/app.exe");
    t.write("elsewhere/other.txt");
    // Gives the project a place on disk, from which "#PROJECTFILEDIR#" is worked out: with the
    // project in "proj", "#PROJECTFILEDIR#\files" means "proj/files".
    t.doc->SetPathName(pm::HostPath::fromNative(t.f.file("proj/app.pmr")));
    const struct
    {
        const char *name;
        std::string base;
        // Set in the first case too, to a different folder, so that case shows the source folder
        // winning over it.
        std::string lastAdded;
        std::string expected;
    } cases[] = {
        {"the source folder", t.f.file("proj/files"), t.f.file("elsewhere"),
         t.f.file("proj/files")},
        {"the source folder in the project's form", "#PROJECTFILEDIR#\\files", "",
         t.f.file("proj/files")},
        {"no source folder: the last folder", "", t.f.file("elsewhere"), t.f.file("elsewhere")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        t.doc->m_Content.m_ProjectData.m_BaseFolderArchive = c.base;
        // Written anew for each case, so that no round sees the value of the one before.
        t.profile.WriteProfileString("Preferences", "LastFileAddDir", c.lastAdded);
        std::string shown;
        ModalDialogDriver look([&](QWidget &dialog) {
            shown = dynamic_cast<QFileDialog &>(dialog).directory().absolutePath().toStdString();
            // Cancelling adds no file, so the list and its base folder are the same for the next
            // case.
            pm::test::clickAsUser(*pm::test::findButton(dialog, QStringLiteral("Cancel")));
        });
        t.key(Qt::Key_Insert);
        ASSERT_TRUE(look.ran());
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(FileCommands, FilePropertiesFromItsMenuItsKeyADoubleClickAndTheContextMenu)
{
    CommandsFixture t;
    CDesignView &archive = t.view(0);
    for (const char *name : {"a.txt", "b.txt"})
        archive.AddFileToList(t.write(name));
    archive.DeselectAllListItems();
    archive.SelectRow(1);
    // Taken after the files are added, so the difference at the end counts the edits made through
    // the sheet.
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();

    // Each way opens the sheet of the selected file; OK writes one step.
    int opened = 0;
    // Makes the callback for one run: it checks the sheet's title, types the given description and
    // presses OK. The text pointer is captured by value because the parameter is gone once
    // describe returns, while the fixture and the counter are shared by reference.
    const auto describe = [&](const char *text) {
        return [&t, &opened, text](QWidget &window) {
            auto *sheet = qobject_cast<CFilePropertiesSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QStringLiteral("b.txt Properties"));
            sheet->m_pInfo->DescriptionEdit()->setText(QString::fromLatin1(text));
            sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
            ++opened;
        };
    };
    {
        // Each way of opening has a block of its own, so its driver is gone before the next one
        // starts to wait.
        ModalDialogDriver run(describe("menu"));
        t.choose(pm::ID_FILE_PROPERTIES);
        EXPECT_TRUE(run.ran());
    }
    EXPECT_EQ(archive.GetRowEntry(1)->m_Desc, "menu");
    {
        ModalDialogDriver run(describe("key"));
        t.key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(run.ran());
    }
    EXPECT_EQ(archive.GetRowEntry(1)->m_Desc, "key");
    {
        ModalDialogDriver run(describe("double click"));
        QTableView *list = archive.GetListControl();
        // The middle of a cell in row 1, in the viewport's coordinates, which is where the mouse
        // events are sent.
        const QPoint cell = list->visualRect(list->model()->index(1, 0)).center();
        // Press, release, then the double click the platform reports.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        // Built by hand and sent synchronously. The sheet opens inside sendEvent, so the driver
        // has run by the time the next line checks it.
        QMouseEvent twice(QEvent::MouseButtonDblClick, cell, list->viewport()->mapToGlobal(cell),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &twice);
        EXPECT_TRUE(run.ran());
    }
    EXPECT_EQ(archive.GetRowEntry(1)->m_Desc, "double click");
    {
        ModalDialogDriver run(describe("context menu"));
        // The caller owns the menu, but its entries are the window's own actions, so deleting the
        // menu leaves the commands in place.
        std::unique_ptr<QMenu> menu(archive.CreateContextMenu());
        QAction *properties = menu->actions().constLast();
        EXPECT_EQ(properties->objectName().toInt(), pm::ID_FILE_PROPERTIES);
        properties->trigger();
        EXPECT_TRUE(run.ran());
    }
    EXPECT_EQ(archive.GetRowEntry(1)->m_Desc, "context menu");
    // Four ways, four sheets and, below, four undo steps: an OK that wrote nothing or wrote twice
    // would break one of the counts.
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 4);
    EXPECT_EQ(archive.GetRowEntry(0)->m_Desc, "") << "the other row is untouched";

    // Undo takes the last edit back.
    t.choose(pm::ID_EDIT_UNDO);
    // The state before the last edit, read from the document's list and not through the row.
    EXPECT_EQ(t.doc->m_Content.m_ArchiveFiles[1]->m_Desc, "double click");
}

TEST(FileCommands, AddFilesAndFolderReferencesThroughTheirDialogs)
{
    CommandsFixture t;
    const std::string first = t.write("src/app.exe");
    const std::string second = t.write("src/Bin/x.dll");
    // Insert: the add-files dialog, two files chosen.
    ModalDialogDriver chooseFiles([&](QWidget &dialog) {
        // The cast to a reference throws if another dialog comes up, so a wrong dialog ends the
        // test instead of being driven.
        auto &files = dynamic_cast<CAddTreeFileDialog &>(dialog);
        EXPECT_EQ(files.windowTitle().toStdString(), "Add Files to Project");
        // The test works the dialog's own widgets, which a native file dialog would not offer.
        EXPECT_TRUE(files.testOption(QFileDialog::DontUseNativeDialog));
        pm::test::expectReadOnlyFileDialog(files, "Add Files to Project");
        EXPECT_TRUE(files.ModeButton(0)->isChecked());
        files.setDirectory(pm::toQString(t.f.file("src")));
        pm::test::selectFileAsUser(files, QStringLiteral("app.exe"));
        static_cast<QDialog &>(files).accept();
    });
    t.key(Qt::Key_Insert);
    ASSERT_TRUE(chooseFiles.ran());
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"app.exe"}));
    EXPECT_EQ(t.view(0).GetBaseFolder(), t.f.file("src")) << "the first folder is the base";
    EXPECT_EQ(t.view(0).GetRowEntry(0)->m_Dest, "%AppFolder%");
    // The folder of this add is kept in the profile; the next dialog below starts from it.
    EXPECT_EQ(t.profile.GetProfileString("Preferences", "LastFileAddDir"), t.f.file("src"));

    // Mode 1 from the menu: the folder's files, none twice.
    ModalDialogDriver folderFiles([&](QWidget &dialog) {
        auto &files = dynamic_cast<CAddTreeFileDialog &>(dialog);
        EXPECT_EQ(files.directory().absolutePath().toStdString(), t.f.file("src"))
            << "the folder of the last add";
        // Switching to the folder mode puts a fixed text in the name field in place of a file
        // name.
        files.ModeButton(1)->click();
        EXPECT_EQ(files.m_nAddMode, 1);
        EXPECT_EQ(files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(),
                  QStringLiteral("All Files in Folder"));
        files.setDirectory(pm::toQString(t.f.file("src/Bin")));
        // Written again after the folder change, so that the dialog is accepted with the mode's
        // text whatever the change did to the field.
        files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("All Files in Folder"));
        static_cast<QDialog &>(files).accept();
    });
    t.choose(pm::ID_ADD_FILES);
    ASSERT_TRUE(folderFiles.ran());
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"app.exe", "x.dll"}));
    // The folder "src/Bin" lies one level below the base folder "src", so "Bin" is appended to the
    // target with the backslash of a Windows path.
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_Dest, "%AppFolder%\\Bin");
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_RTSource, "Archive");

    // Ctrl+Insert: a folder reference in the External list.
    t.frame->TabbedView()->setCurrentIndex(1);
    ModalDialogDriver pickFolder([&](QWidget &dialog) {
        auto &picker = dynamic_cast<QFileDialog &>(dialog);
        picker.setDirectory(pm::toQString(t.f.file("src/Bin")));
        pm::test::selectFileAsUser(picker, pm::toQString(t.f.file("src/Bin")));
        static_cast<QDialog &>(picker).accept();
    });
    t.key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(pickFolder.ran());
    ASSERT_EQ(t.view(1).GetRowCount(), 1);
    const CSetupFileData &reference = *t.view(1).GetRowEntry(0);
    // A folder reference is a single row that stands for a folder: the flag is set, the name is a
    // wildcard and the source is the folder itself.
    EXPECT_EQ(reference.m_FldRef, 1);
    EXPECT_EQ(reference.m_FileName, "*.*");
    EXPECT_EQ(reference.m_Source, t.f.file("src/Bin"));
    EXPECT_EQ(t.view(1).GetBaseFolder(), t.f.file("src/Bin"));

    // Each of the three adds is one step back.
    for (std::size_t rows : {2u, 1u, 0u}) {
        // The steps come back in reverse: the reference goes first with two Archive rows left,
        // then "x.dll", then "app.exe".
        t.frame->OnEditUndo();
        // Adding 0u turns the count into an unsigned value, so it is not compared with a size_t as
        // a signed one.
        EXPECT_EQ(t.view(0).GetRowCount() + 0u, rows);
        EXPECT_EQ(t.view(1).GetRowCount(), 0);
    }
}

// A tree with a link back to its top and a folder whose name starts with a dot.
struct Tree
{
    explicit Tree(CommandsFixture &t)
    {
        for (const char *name : {"tree/a.txt", "tree/sub1/b1.txt", "tree/sub1/b2.txt",
                                 "tree/sub1/b3.txt", "tree/sub2/c.txt", "tree/.hidden/h.txt"})
            t.write(name);
        // "tree/sub1/loop" leads back to "tree". A scan that followed it would find the same files
        // again and again.
        fs::create_directory_symlink(t.f.file("tree"), t.f.file("tree/sub1/loop"));
        top = t.f.file("tree");
    }
    std::string top;
};

TEST(FileCommands, AFolderTreeWithALinkLoopIsAddedOnceAndCancelKeepsWhatWasAdded)
{
    CommandsFixture t;
    Tree tree(t);
    // Shared by both runs: picks the tree mode, points the dialog at the tree and accepts. It
    // returns after the add has finished or was cancelled.
    const auto addTree = [&] {
        ModalDialogDriver choose([&](QWidget &dialog) {
            auto &files = dynamic_cast<CAddTreeFileDialog &>(dialog);
            files.ModeButton(2)->click();
            files.setDirectory(pm::toQString(tree.top));
            files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("All Files in Tree"));
            static_cast<QDialog &>(files).accept();
        });
        t.choose(pm::ID_ADD_FILES);
        EXPECT_TRUE(choose.ran());
    };
    // The base folder lies elsewhere: the top folder's files map by it (to
    // "%AppFolder%" alone), the folders below from the top folder, and the
    // base folder is put back.
    t.view(0).SetBaseFolder(t.f.file("elsewhere"));
    addTree();
    // Each file appears once, so the link was not followed, and "h.txt" is absent, so the dot
    // folder was left out. The top folder's file comes first, then the subfolders in order.
    EXPECT_EQ(t.names(0),
              (std::vector<std::string>{"a.txt", "b1.txt", "b2.txt", "b3.txt", "c.txt"}));
    EXPECT_EQ(t.view(0).GetBaseFolder(), t.f.file("elsewhere"));
    EXPECT_EQ(t.view(0).GetRowEntry(0)->m_Dest, "%AppFolder%");
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_Dest, "%AppFolder%\\sub1");
    EXPECT_EQ(t.view(0).GetRowEntry(4)->m_Dest, "%AppFolder%\\sub2");

    // Again, cancelled while b2.txt is being added: what was added stays,
    // and the add is still one step.
    t.view(0).DeselectAllListItems();
    // Empties the list first, so the second add meets no row from the first and its result can be
    // compared from the start.
    t.view(0).OnEditSelectAll();
    t.view(0).OnEditDelete();
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    std::unique_ptr<ModalDialogDriver> confirm;
    bool cancelled = false;
    // With an interval of 0 the timer fires whenever events are processed, which lets it look in
    // while addTree() is still busy below.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running();
        // The flag keeps the callback from acting twice: the confirmation box runs its own event
        // loop, in which this timer goes on firing. Before the progress window exists, or while it
        // shows another file, there is nothing to do yet.
        if (cancelled || working == nullptr
            || !working->MessageLabel()->text().contains(QStringLiteral("b2.txt")))
            return;
        cancelled = true;
        // Must exist before the click, because pressing Cancel asks for confirmation and waits
        // there for the Yes.
        confirm = std::make_unique<ModalDialogDriver>(
            [](QWidget &box) { EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("Yes"))); });
        working->CancelButton()->click();
    });
    watch.start(0);
    addTree();
    watch.stop();
    EXPECT_TRUE(cancelled);
    // "b2.txt" was in progress when Cancel was pressed and is still kept; "b3.txt" and "c.txt"
    // after it are not added.
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt", "b1.txt", "b2.txt"}));
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1);
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr);
}

// A folder whose name holds a backslash is the folder scanned: the "\" is no
// separator of a host path, so the folder "my/tree" beside it stays untouched.
TEST(FileCommands, AFolderTreeWhoseNameHoldsABackslashIsAddedFromThatFolder)
{
    CommandsFixture t;
    // In C++ source "\\" is one backslash, so this is a single folder named "my\tree", which a
    // Linux file system allows.
    t.write("my\\tree/a.txt");
    const std::string below = t.write("my\\tree/sub/b.txt");
    // Shows up in the list if the backslash is turned into a slash anywhere on the way, since
    // "my/tree" really exists.
    t.write("my/tree/sub/decoy.txt");
    ModalDialogDriver choose([&](QWidget &dialog) {
        auto &files = dynamic_cast<CAddTreeFileDialog &>(dialog);
        files.ModeButton(2)->click();
        files.setDirectory(pm::toQString(t.f.file("my\\tree")));
        files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("All Files in Tree"));
        static_cast<QDialog &>(files).accept();
    });
    t.choose(pm::ID_ADD_FILES);
    ASSERT_TRUE(choose.ran());
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"a.txt", "b.txt"}));
    ASSERT_EQ(t.view(0).GetRowCount(), 2);
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_FullName, below);
    // In the target path the backslash does separate folders; it is the host path alone that takes
    // it as part of a name.
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_Dest, "%AppFolder%\\sub");
}

TEST(FileCommands, DropsAddFilesFoldersByTheDropPreferenceAndOpenAProject)
{
    CommandsFixture t;
    Tree tree(t);
    const std::string loose = t.write("drop/loose.txt");
    const std::string project = t.write("drop/other.pmr");
    // Raised by one with each drop below that is expected to add something, so every such drop is
    // checked to be a single step.
    std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();

    // Files: added to the list the drop reached.
    t.drop(1, {pm::toQString(loose)});
    EXPECT_EQ(t.names(1), (std::vector<std::string>{"loose.txt"}));
    EXPECT_EQ(t.view(1).GetRowEntry(0)->m_Compress, 0);
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), ++snapshots);

    // A folder with DropFolderMode 1: its files, the tree included.
    t.doc->Workspace().m_Preferences.m_DropFolderMode = 1;
    t.drop(0, {pm::toQString(tree.top)});
    EXPECT_EQ(t.names(0),
              (std::vector<std::string>{"a.txt", "b1.txt", "b2.txt", "b3.txt", "c.txt"}));
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_Dest, "%AppFolder%\\tree\\sub1")
        << "below the base folder, which the drop made the tree's parent";
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), ++snapshots);

    // Mode 0: a folder reference.
    t.doc->Workspace().m_Preferences.m_DropFolderMode = 0;
    t.drop(0, {pm::toQString(tree.top + "/sub2")});
    // The five files of the tree fill rows 0 to 4, so the reference is row 5 and the one added
    // after the question is row 6.
    EXPECT_EQ(t.view(0).GetRowEntry(5)->m_FldRef, 1);
    EXPECT_EQ(t.view(0).GetRowEntry(5)->m_Source, tree.top + "/sub2");
    EXPECT_EQ(t.view(0).GetRowEntry(5)->m_Dest, "%AppFolder%\\tree\\sub2");

    // Mode 2 asks; Yes with "do not ask again" tells where to change it and
    // keeps the answer, so the next folder is not asked about.
    t.doc->Workspace().m_Preferences.m_DropFolderMode = 2;
    ModalDialogDriver yes([](QWidget &dialog) {
        auto &question = dynamic_cast<CBWConfirmQuestionDlg3But &>(dialog);
        EXPECT_TRUE(question.findChild<QLabel *>(QStringLiteral("Question"))
                        ->text()
                        .startsWith(QStringLiteral("Would you like to add this folder as a folder "
                                                   "reference?")));
        question.DontAskBox()->setChecked(true);
        pm::test::clickAsUser(*question.YesButton());
    });
    t.drop(0, {pm::toQString(tree.top + "/sub1")});
    EXPECT_TRUE(yes.ran());
    EXPECT_EQ(t.view(0).GetRowEntry(6)->m_FldRef, 1);
    // Yes means adding as a reference, which is mode 0, so the remembered answer replaces the
    // asking mode 2 by 0.
    EXPECT_EQ(t.doc->Workspace().m_Preferences.m_DropFolderMode, 0);
    ASSERT_FALSE(t.ui.messages.empty());
    EXPECT_EQ(t.ui.messages.back().text,
              "You can always change this option at any time from Preferences (Edit > "
              "Preferences)");
    EXPECT_EQ(t.ui.messages.back().caption, "Notice");

    // Cancel at the question: what the drop added before stays, and the drop
    // still ends with its step.
    t.doc->Workspace().m_Preferences.m_DropFolderMode = 2;
    // Counted again, because the two reference drops above have added steps that were not tracked.
    snapshots = t.doc->Project().GetUndoSnapshotCount();
    const int rows = t.view(0).GetRowCount();
    const std::string late = t.write("drop/late.txt");
    ModalDialogDriver cancel([](QWidget &dialog) {
        pm::test::clickAsUser(*dynamic_cast<CBWConfirmQuestionDlg3But &>(dialog).CancelButton());
    });
    // The order is the point: "late.txt" is added, the folder brings up the question, and Cancel
    // there keeps "loose.txt" from being reached.
    t.drop(0, {pm::toQString(late), pm::toQString(tree.top + "/sub2"), pm::toQString(loose)});
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(t.view(0).GetRowCount(), rows + 1) << "late.txt, and nothing after the question";
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1);
    t.frame->OnEditUndo();
    EXPECT_EQ(t.view(0).GetRowCount(), rows);

    // One project file alone opens as the project; with another file both are files.
    t.drop(0, {pm::toQString(project)});
    // The path went to the fixture's callback, and the next drop shows that the list can still
    // take the same file as an ordinary one.
    EXPECT_EQ(t.opened, (std::vector<std::string>{project}));
    t.drop(0, {pm::toQString(project), pm::toQString(late)});
    EXPECT_EQ(t.opened.size(), 1u);
    EXPECT_EQ(t.names(0).back(), "late.txt");
    // Both files were added in the order they were dropped, so the project file is next to last.
    // The opener was not asked a second time.
    EXPECT_EQ(t.names(0)[t.names(0).size() - 2], "other.pmr");
}

TEST(FileCommands, RowsCopiedFromArchivePastedIntoExternalAndBackEachUndone)
{
    CommandsFixture t;
    for (const char *name : {"src/one.txt", "src/doc/two.txt", "src/doc/three.txt"})
        t.view(0).AddFileToList(t.write(name));
    t.view(0).SetBaseFolder(t.f.file("src"));
    // The External list has its own base folder. With the same folder as the Archive list, the
    // pasted rows keep their subfolders.
    t.doc->m_Content.m_ProjectData.m_BaseFolderExternal = t.f.file("src");
    // The base folders were set without an undo step, so the state is recorded here as the one the
    // undos below return to.
    t.doc->Project().recordChange(0, "Change");
    t.view(0).OnEditSelectAll();
    t.key(Qt::Key_C, Qt::ControlModifier);

    // Into External: runtime folders under "%SourceDrive%", not compressed.
    t.key(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(t.frame->TabbedView()->currentIndex(), 1);
    t.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(t.view(1).GetRowCount(), 3);
    EXPECT_EQ(t.view(1).GetRowEntry(0)->m_RTSource, "%SourceDrive%");
    // "src/doc" lies below the External base "src", so the row's runtime folder is the drive with
    // "\doc" added. "one.txt" lies in the base itself and gets nothing added.
    EXPECT_EQ(t.view(1).GetRowEntry(1)->m_RTSource, "%SourceDrive%\\doc");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(t.view(1).GetRowEntry(row)->m_Compress, 0);
    EXPECT_EQ(t.view(1).GetRowEntry(0)->m_FileName, "one.txt");

    // Into Archive again: "[1]" names that name no file.
    t.key(Qt::Key_1, Qt::ControlModifier);
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"one.txt", "two.txt", "three.txt",
                                                    "one.txt[1]", "two.txt[1]", "three.txt[1]"}));
    // Rows 0 to 2 are the originals and 3 to 5 the copies, so row 4 is the copy of "two.txt". Its
    // source is "Archive" again, not the runtime folder it would have in External.
    const CSetupFileData &copy = *t.view(0).GetRowEntry(4);
    EXPECT_EQ(copy.m_RTSource, "Archive");
    EXPECT_EQ(copy.m_FullName, t.f.file("src/doc/two.txt[1]"));
    EXPECT_EQ(copy.m_Missing, 1) << "shown missing";

    // Each paste is one step back from the main window.
    t.key(Qt::Key_Z, Qt::ControlModifier);
    // The later paste, into Archive, is undone first and the three External rows remain; the next
    // undo takes those.
    EXPECT_EQ(t.view(0).GetRowCount(), 3);
    EXPECT_EQ(t.view(1).GetRowCount(), 3);
    t.choose(pm::ID_EDIT_UNDO);
    EXPECT_EQ(t.view(1).GetRowCount(), 0);
    EXPECT_EQ(t.view(0).GetRowCount(), 3);
}

TEST(FileCommands, APastedRowOfAFolderWrittenOnWindowsKeepsOneFormOfFullName)
{
    CommandsFixture t;
    // A project written on Windows: the entry's folder "big\files".
    t.write("big/files/readme.txt");
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = "readme.txt";
    // The path mixes both separators: the host's folder, then "\files" as Windows wrote it. On
    // disk the file is at "big/files/readme.txt".
    entry->m_Source = t.f.file("big") + "\\files";
    entry->m_FullName = entry->m_Source + "\\readme.txt";
    entry->m_Ext = "txt";
    t.doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    // The entry went straight into the document's list, so the view learns of it through this
    // change; the row count below confirms that it did.
    t.doc->Project().recordChange(pm::ArchiveFilesChanged, "Change");
    ASSERT_EQ(t.view(0).GetRowCount(), 1);
    t.view(0).SelectRow(0);
    t.key(Qt::Key_C, Qt::ControlModifier);
    t.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(t.names(0), (std::vector<std::string>{"readme.txt", "readme.txt[1]"}))
        << "the pasted copy is known to be in the same folder";
    // The copy's full name has slashes throughout, although the entry it was copied from has
    // backslashes in its own.
    EXPECT_EQ(t.view(0).GetRowEntry(1)->m_FullName, t.f.file("big/files/readme.txt[1]"));
}

TEST(FileCommands, DamagedFileTextOnTheClipboardIsRefusedWithAMessage)
{
    CommandsFixture t;
    t.view(0).AddFileToList(t.write("kept.txt"));
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    // The first entry is complete and the second is cut off. Paste is still enabled, since the
    // opening tag is there, but the complete entry must not be added either: the text is taken
    // whole or not at all.
    SetClipboardText("<PMR7_CB_FILES><FileData><FileName>x</FileName></FileData><FileData>");
    ASSERT_TRUE(t.enabled(pm::ID_EDIT_PASTE));
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.names(0), (std::vector<std::string>{"kept.txt"}));
    // A refused paste leaves no undo step, just as it leaves no row.
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots);
    ASSERT_FALSE(t.ui.messages.empty());
    // Compares the beginning alone, so the reason that follows the colon may be worded in any way.
    EXPECT_TRUE(t.ui.messages.back().text.starts_with(
        "The files on the clipboard cannot be pasted: "));
    EXPECT_EQ(t.ui.messages.back().caption, "Error");
}

TEST(FileDialogs, QuestionAnswersAndTheirPictures)
{
    pm::test::DocumentFixture f;
    // The program's icons, whichever test ran before.
    pm::useDesignerIcons();
    {
        CBWConfirmQuestionDlg two;
        two.m_strQuestion = QStringLiteral("Replace the file?");
        two.m_strCaption = QStringLiteral("Confirm");
        ModalDialogDriver yes([&](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));
            // The picture is taken before the box is ticked, so the stored image shows the dialog
            // as it first appears.
            expectMatchesGolden(dialog.grab().toImage(), "question_two_answers");
            two.DontAskBox()->setChecked(true);
            pm::test::clickAsUser(*two.YesButton());
        });
        two.DoModal();
        // The answer and the state of the check box are read from the dialog object after DoModal
        // has returned.
        EXPECT_EQ(two.m_nAnswer, 1);
        EXPECT_EQ(two.m_bDontAskAgain, 1);
    }
    {
        CBWConfirmQuestionDlg two;
        ModalDialogDriver close([](QWidget &dialog) { dialog.close(); });
        two.DoModal();
        EXPECT_EQ(two.m_nAnswer, 0) << "the close box answers No";
    }
    const struct
    {
        int button; // 0 Yes, 1 No, 2 Cancel, 3 the close box
        // Yes gives 6, No gives 7 and Cancel gives 2. The close box gives 7, so closing counts as
        // No and not as Cancel.
        int result;
    } rows[] = {{0, 6}, {1, 7}, {2, 2}, {3, 7}};
    for (const auto &row : rows) {
        // A new dialog for each row, so no answer from the round before can be taken for this one.
        CBWConfirmQuestionDlg3But three;
        three.m_strQuestion =
            QStringLiteral("Would you like to add this folder as a folder reference?\r\n\r\n"
                           "/home/author/project/");
        ModalDialogDriver answer([&](QWidget &dialog) {
            // The dialog looks the same in all four rounds, so one comparison is enough.
            if (row.button == 0)
                expectMatchesGolden(dialog.grab().toImage(), "question_three_answers");
            // In the order of the row numbers 0 to 2. The close box, 3, has no button here and is
            // handled apart, so the array is not read past its end.
            QPushButton *buttons[] = {three.YesButton(), three.NoButton(), three.CancelButton()};
            if (row.button < 3)
                pm::test::clickAsUser(*buttons[row.button]);
            else
                dialog.close();
        });
        three.DoModal();
        EXPECT_EQ(three.m_nResult, row.result) << row.button;
    }
}

TEST(FileDialogs, TheCrcDialogShowsCopiesAndSurvivesAnUnreadableFile)
{
    CommandsFixture t;
    const std::string file = t.write("crc/check.bin", "123456789");
    CCRCCalculateDialog dialog(t.frame.get());
    // Set before DoModal, so the CRC is already there when the dialog comes up and nobody has to
    // pick a file.
    dialog.m_strInitialPath = pm::toQString(file);
    ModalDialogDriver look([&](QWidget &) {
        EXPECT_EQ(dialog.CrcEdit()->text().toStdString(), "3421780262");
        pm::test::clickAsUser(*dialog.CopyButton());
        EXPECT_EQ(GetClipboardText(), "3421780262");
        // A folder cannot be read as a file: the error is told, the values
        // stay, the dialog works on.
        QString told;
        {
            // A second driver inside the first: the error box opens on top of the CRC dialog and
            // ShowFileCrc waits for it, so its driver has to exist before that call.
            ModalDialogDriver error([&](QWidget &box) {
                auto *shown = qobject_cast<QMessageBox *>(&box);
                ASSERT_NE(shown, nullptr) << box.metaObject()->className();
                told = shown->text();
                EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
            });
            EXPECT_FALSE(dialog.ShowFileCrc(pm::toQString(t.f.file("crc"))));
            EXPECT_TRUE(error.ran());
        }
        EXPECT_EQ(told, QStringLiteral("The file \"%1\" cannot be read.")
                            .arg(pm::toQString(t.f.file("crc"))));
        EXPECT_TRUE(dialog.isEnabled());
        // The old CRC is still shown, so a failed read does not leave an empty or half-finished
        // value.
        EXPECT_EQ(dialog.CrcEdit()->text().toStdString(), "3421780262");
        // The real path differs from run to run and would change the picture, so a fixed text
        // takes its place before the comparison.
        dialog.FileEdit()->setText(QStringLiteral("/home/author/check.bin"));
        expectMatchesGolden(dialog.grab().toImage(), "crc_dialog");
    });
    dialog.DoModal();
    EXPECT_TRUE(look.ran());
    EXPECT_EQ(fileCrc32(pm::HostPath::fromNative(file)), 3421780262u);
    // A file that cannot be read gives no value at all, so a caller can tell it from a file whose
    // CRC happens to be 0.
    EXPECT_FALSE(fileCrc32(pm::HostPath::fromNative(t.f.file("none"))).has_value());
}

TEST(FileDialogs, TheCrcDialogReadsAFileInAFolderWhoseNameHoldsABackslash)
{
    CommandsFixture t;
    const std::string file = t.write("my\\files/check.bin", "123456789");
    // Has the same name but other contents, in the folder that a backslash read as a separator
    // would lead to. Reading the wrong file would therefore show a different CRC.
    t.write("my/files/check.bin", "other");
    CCRCCalculateDialog dialog(t.frame.get());
    dialog.m_strInitialPath = pm::toQString(file);
    std::string shown;
    std::unique_ptr<ModalDialogDriver> afterError;
    // Gets whichever window opens first. If that is an error box, `shown` stays empty and a
    // further driver is set up for the dialog behind it, so the test fails at the last check
    // instead of waiting for a dialog that nobody closes.
    ModalDialogDriver look([&](QWidget &window) {
        if (&window == &dialog)
            shown = dialog.CrcEdit()->text().toStdString();
        else // an error came first: the dialog itself is closed after it
            afterError = std::make_unique<ModalDialogDriver>([](QWidget &) {});
    });
    dialog.DoModal();
    EXPECT_TRUE(look.ran());
    EXPECT_EQ(shown, "3421780262") << "the CRC of the file in the folder \"my\\files\"";
}

TEST(FileDialogs, TheAddFilesDialogsModesAndFilters)
{
    CommandsFixture t;
    // An empty folder, so that nothing in it can be picked by accident and the paths returned come
    // from the mode alone.
    fs::create_directories(t.f.file("empty"));
    CAddTreeFileDialog dialog(pm::toQString(BuiltInAddFilesFilter()), t.frame.get());
    EXPECT_EQ(dialog.nameFilters().size(), 5);
    // Each type as it is written; "*.*" lists every file.
    EXPECT_EQ(dialog.nameFilters().front(), QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(dialog.nameFilters()[1], QStringLiteral("Executable Files (.exe;.dll;.ocx)"));
    dialog.setDirectory(pm::toQString(t.f.file("empty")));
    // Set before the dialog is shown, to check that a preset mode selects its button and fills in
    // the name field.
    dialog.m_nAddMode = 2;
    ModalDialogDriver look([&](QWidget &) {
        EXPECT_TRUE(dialog.ModeButton(2)->isChecked()) << "a preset mode is selected";
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_EQ(name->text(), QStringLiteral("All Files in Tree"));
        // Goes from the tree mode back to selected files and on to the folder mode, so both
        // clearing and refilling the name field are seen.
        dialog.ModeButton(0)->click();
        EXPECT_EQ(name->text(), QString()) << "back to selected files empties the name";
        EXPECT_EQ(dialog.m_nAddMode, 0);
        dialog.ModeButton(1)->click();
        EXPECT_EQ(name->text(), QStringLiteral("All Files in Folder"));
        // The part the program adds to the desktop's dialog; the rest shows
        // the folder, whose path and times differ from run to run.
        expectMatchesGolden(dialog.findChild<QWidget *>(QStringLiteral("AddMode"))->grab().toImage(),
                            "add_files_mode");
        static_cast<QDialog &>(dialog).accept();
    });
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nAddMode, 1);
    ASSERT_EQ(dialog.GetPaths().size(), 1);
    // This path names no real file: it is the chosen folder with the mode's text as its last part.
    // Whoever uses it has to look at m_nAddMode to know that the folder is meant.
    EXPECT_EQ(dialog.GetPaths().front().toStdString(), t.f.file("empty/All Files in Folder"));
}

} // namespace
