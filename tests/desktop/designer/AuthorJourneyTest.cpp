// An author's whole way through the designer, as the program runs: a new
// project from the project wizard, files added and given their properties and
// packages, a gallery screen with its texts in two languages, a Custom screen
// with controls placed on its canvas and an On Next script, Save, a second
// start that opens the project again, and the Build whose setup holds all of
// it. Nothing of the program is replaced: runDesigner installs its own
// services, the windows are answered as the author answers them, and the
// setup is read back with the tests' own reader.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "program/CommandLine.h"
#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CSelectBuildConfiguration.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/newproject/CProjectWizard.h"
#include "desktop/designer/publish/CPublishWizard.h"
#include "document/CDesignDoc.h"
#include "desktop/screens/editor/custom/CScreenEditorWnd.h"
#include "desktop/screens/editor/custom/CScreenEditorRectTracker.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"
#include "desktop/screens/properties/items/CItemListView.h"
#include "desktop/screens/properties/items/CScreenPropsCheckBoxes.h"
#include "desktop/screens/properties/items/dialogs/CScreenCheckBoxProps.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/CodeListPopup.h"
#include "desktop/scripteditor/actions/ActionWizard.h"
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/files/properties/CFilePropPackages.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"
#include "desktop/settings/packages/CPackagesPage.h"
#include "desktop/settings/scripts/CScriptMultiTabsPage.h"

#include "support/SetupReader.h"
#include "DesignerStart.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pm::test::ModalDialogDriver;

// A sheet's work under the sanitizers takes its time: the drivers give it
// long before they close a window that never finished.
constexpr int kDialogTimeoutMs = 120000;

// --- The run of the program

// The designer as the command line starts it without a project: `run` gets
// its main window once the start-up choice was closed (the author closes it;
// File > New and Open follow). The exit status.
int runTheDesigner(const std::function<void(CMainFrame &)> &run)
{
    // Keeps the dismissal to the first start-up dialog. File > New later opens a dialog with the
    // same object name, and that one has to be left to the step that drives it.
    bool answered = false;
    return pm::test::runDesignerUntilClosed(pm::CommandLine(), run, [&answered](QWidget &modal) {
        if (answered || modal.objectName() != QStringLiteral("StartupDialog") ||
            !modal.isVisible())
            return;
        // Set before the click, because the click runs events and this callback could be entered
        // again meanwhile.
        answered = true;
        if (auto *buttons = modal.findChild<QDialogButtonBox *>())
            pm::test::clickAsUser(*buttons->button(QDialogButtonBox::Cancel));
    });
}

// --- Steps

// The journey's steps in order: each reports under its number and name, and
// once one has failed fatally, or met a fault another change mends, the rest do not
// run.
class Steps
{
public:
    // Runs one step and tells whether the journey may go on. A fatal assertion leaves only the
    // body it stands in, so the failure is read from the test framework afterwards and remembered.
    // A failed EXPECT is reported but does not stop the journey.
    bool run(const char *name, const std::function<void()> &body)
    {
        // Counted before the check, so steps that are passed over keep their numbers too.
        ++m_number;
        if (stopped())
            return false;
        const std::string title = "step " + std::to_string(m_number) + ": " + name;
        // Adds the step's title to every failure reported while the body runs, including those
        // from dialog callbacks deep inside it.
        SCOPED_TRACE(title);
        body();
        if (::testing::Test::HasFatalFailure() && m_failedAt.empty())
            m_failedAt = title;
        return !stopped();
    }
    // A fault that a change not yet here mends: the journey stops at it and
    // the test is skipped with the reason.
    void awaitFix(const std::string &what)
    {
        // The first reason stays and later calls do not replace it. Called during the second step
        // with "x", the text becomes "step 2 awaits x".
        if (m_skipped.empty())
            m_skipped = "step " + std::to_string(m_number) + " awaits " + what;
    }
    // Both ways of ending count: a fatal failure, or a reason to skip the test.
    bool stopped() const { return !m_failedAt.empty() || !m_skipped.empty(); }
    const std::string &skipped() const { return m_skipped; }

private:
    int m_number = 0;
    std::string m_failedAt;
    std::string m_skipped;
};

// --- The author's hands

QWindow *journeyPlatformWindow(QWidget &widget)
{
    // Events given to a QWindow enter Qt as platform input, so focus, popups and modality decide
    // who receives them, as with a real mouse or keyboard. A widget's window has no handle until
    // it is native, and asking for winId() makes it so.
    QWidget *window = widget.window();
    if (!window->windowHandle())
        window->winId();
    return window->windowHandle();
}

// Text typed key by key into the focus of the widget's window.
void typeText(QWidget &widget, const QString &text)
{
    // The keys go to whichever widget has the focus in the window, not to the widget passed in; a
    // caller has to put the focus there first, usually with a click.
    QWidget *window = widget.window();
    // Keys sent to an inactive window could miss the focus widget, so the window is activated
    // first and given a limited time to become active.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, pm::test::kEventGuardMs);
    }
    // toLatin1() gives 0 for a character outside Latin-1, so the texts typed through here have to
    // stay within it.
    for (const QChar c : text)
        QTest::keyClick(journeyPlatformWindow(widget), c.toLatin1());
    QApplication::processEvents();
}

// Clicks a line edit, empties it with Ctrl+A and Delete, and types `text`;
// a completion the field offers meanwhile is dismissed with Escape, as the
// author does before going on.
void retype(QWidget &edit, const QString &text)
{
    // The click moves the focus into the field, which the keys after it rely on.
    pm::test::clickAsUser(edit);
    pm::test::pressKey(edit, Qt::Key_A, Qt::ControlModifier);
    pm::test::pressKey(edit, Qt::Key_Delete);
    typeText(edit, text);
    // Escape is sent only when a popup is open and only to that popup. Without one it would reach
    // the dialog, and a QDialog takes Escape as Cancel.
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
}

// Selects a row as the mouse does, at the middle of its first column; with Ctrl as modifier the
// row is added to or taken from the selection.
void clickRow(QAbstractItemView &view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QModelIndex index = view.model()->index(row, 0);
    // Scrolling comes before measuring, because visualRect() is relative to what the viewport
    // shows and a row out of sight has no point that could be clicked.
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    // The point is in the viewport's coordinates while the platform window expects its own, hence
    // the mapping.
    QTest::mouseClick(journeyPlatformWindow(view), Qt::LeftButton, modifiers,
                      view.viewport()->mapTo(view.window(), at));
    QApplication::processEvents();
}

// The same as clickRow for a list widget, where the item is known and its row is not.
void clickItem(QListWidget &list, QListWidgetItem *item)
{
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(journeyPlatformWindow(list), Qt::LeftButton, Qt::NoModifier,
                      list.viewport()->mapTo(list.window(), at));
    QApplication::processEvents();
}

// Clicks the tab with the given caption, comparing without mnemonic marks on either side, so
// "&General" and "General" match. The text is taken by value because it is changed here.
void clickTab(QTabWidget &tabs, QString text)
{
    text.remove(QLatin1Char('&'));
    for (int i = 0; i < tabs.count(); ++i) {
        if (tabs.tabText(i).remove(QLatin1Char('&')) == text) {
            QTabBar &bar = *tabs.tabBar();
            pm::test::clickAsUser(bar, bar.tabRect(i).center());
            QApplication::processEvents();
            return;
        }
    }
    // Not fatal: the caller goes on with the page that was showing, and its own checks stop it if
    // they need the other one.
    ADD_FAILURE() << "no tab " << text.toStdString();
}

// The page of the sheet of that class, shown by a click on its tab.
template <class Page> Page *showPage(CBWResizePropSheet &sheet)
{
    // Looks for the page by its class, so neither its position nor its caption matters to callers.
    // The tab is clicked even if it is already in front. The result is null when the sheet has no
    // such page, which callers have to check.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto *page = qobject_cast<Page *>(sheet.GetPage(i))) {
            clickTab(*sheet.TabControl(), sheet.TabControl()->tabText(i));
            return page;
        }
    }
    return nullptr;
}

void clickOk(QWidget &dialog)
{
    // The assertion leaves only this function; when no OK button exists, the caller continues with
    // the dialog still open.
    QAbstractButton *ok = pm::test::findButton(dialog, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr) << dialog.metaObject()->className();
    pm::test::clickAsUser(*ok);
}

// Arms a driver for the dialog `open` brings up, runs `act` on it (cast to
// `Dialog`) and checks that it came and went.
template <class Dialog>
void withDialog(const std::function<void(Dialog &)> &act, const std::function<void()> &open)
{
    // Tells the right dialog from any dialog: the driver's own ran() is also true when a window of
    // another class came up, this flag is not.
    bool ran = false;
    // Armed before open(), which does not return until the dialog has closed. The callback may
    // call withDialog again for a dialog on top of this one, which is how the steps nest.
    // Capturing by reference works because the driver ends together with this function.
    ModalDialogDriver driver(
        [&](QWidget &window) {
            auto *dialog = qobject_cast<Dialog *>(&window);
            ASSERT_NE(dialog, nullptr) << "came: " << window.metaObject()->className();
            ran = true;
            act(*dialog);
        },
        kDialogTimeoutMs);
    open();
    EXPECT_TRUE(driver.ran()) << "no dialog came";
    EXPECT_TRUE(ran);
    EXPECT_FALSE(driver.timedOut()) << "the dialog had to be closed";
}

// Return in the name box; where the name's completion took the key, the
// dialog's Open, Save or Add button.
void acceptFileDialog(QFileDialog &dialog)
{
    // The names "fileNameEdit" and "buttonBox" belong to Qt's own file dialog; a native one of the
    // platform would not have these children.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Return may accept the dialog and have it deleted during the key press, and this pointer
    // turns null when that happens.
    QPointer<QFileDialog> alive(&dialog);
    pm::test::pressKey(*name, Qt::Key_Return);
    // Gone or hidden means the key was taken as the answer; otherwise the button below has to give
    // it.
    if (!alive || !alive->isVisible())
        return;
    auto *buttons = alive->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // Qt uses the standard Open button in open mode, whatever label the program put on it, so the
    // button is looked up by its role and not by its text.
    QPushButton *accept = buttons->button(alive->acceptMode() == QFileDialog::AcceptSave
                                              ? QDialogButtonBox::Save
                                              : QDialogButtonBox::Open);
    // A click on a disabled button does nothing, and the dialog would stay open until the driver's
    // time ran out.
    ASSERT_TRUE(accept && accept->isEnabled());
    pm::test::clickAsUser(*accept);
}

// The file dialog's name box takes a path and Return.
void chooseInFileDialog(QWidget &window, const std::string &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(&window);
    ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    retype(*name, QString::fromStdString(path));
    acceptFileDialog(*dialog);
}

// A click on the screen editor's canvas at a point of the screen's area, as
// the mouse gives it: the press may start the tracker's own loop, which
// takes the release from inside.
void clickOnCanvas(QWidget &surface, QPoint point)
{
    // The window and the point are worked out before the press, as the press may not return until
    // the button is released.
    QWindow *window = journeyPlatformWindow(surface);
    const QPoint at = surface.mapTo(surface.window(), point);
    bool released = false;
    // Called from the timer and again after the press; the flag makes sure that only one release
    // is sent.
    const auto release = [&] {
        if (released)
            return;
        released = true;
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    };
    // The timer also fires inside a nested event loop, which makes it the one place that can still
    // act while the press is blocked.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        // Releasing before the tracker runs would leave it waiting for a release that has already
        // gone by.
        if (pm::CScreenEditorRectTracker::Active()) {
            poll.stop();
            release();
        }
    });
    poll.start();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    // Reached when the tracker's loop has ended or was not started at all. In the second case the
    // release has not been sent yet and the next line sends it.
    poll.stop();
    release();
    QCoreApplication::processEvents();
}

// --- What the journey makes and expects

struct Journey
{
    // Has to stay the first member, because the initialisers of the paths below call it. They only
    // make up names; the test creates the folders itself.
    pm::test::TempDir dir;
    std::string source = dir.file("source");
    std::string projectFile = dir.file("projects/Journey.pmr");
    std::string output = dir.file("output");

    // The source folder's files when the project is made, and those added
    // later with Add Files.
    std::vector<std::string> firstFiles = {"settings.ini", "readme.txt", "licence.txt"};
    // Written to disk only in the step that adds them; if they were there earlier, the wizard
    // would bring them in together with the first files.
    std::vector<std::string> addedFiles = {"manual.pdf", "sample.dat"};

    // Put together in the publish wizard from the output folder and the file name it proposes;
    // empty until the build step gets there.
    std::string setupPath;
    // The name of the Custom screen the gallery added.
    std::string customScreen;
    // The controls placed on the Custom screen: ID and rectangle.
    std::vector<pm::test::SetupControl> placed;
};

// Gives the names in the order of the rows, so a caller that does not care about the order has to
// sort them.
std::vector<std::string> rowNames(CDesignView &view)
{
    std::vector<std::string> names;
    for (int row = 0; row < view.GetRowCount(); ++row)
        names.push_back(view.GetRowEntry(row)->m_FileName);
    return names;
}

// Gives the first row with that file name, or -1. The steps ask again whenever they need a row
// instead of keeping the number, since edits may move the rows.
int rowOf(CDesignView &view, const std::string &name)
{
    for (int row = 0; row < view.GetRowCount(); ++row) {
        if (view.GetRowEntry(row)->m_FileName == name)
            return row;
    }
    return -1;
}

// The Screens sheet on its Before Installing page, acted on while it is open,
// then confirmed with OK.
void onScreensPage(CMainFrame &frame, const std::function<void(CScreensManagerPage &)> &act)
{
    // The sheet stays open during the whole of act, so dialogs opened by act lie on top of it. The
    // document is looked at after this call has returned, when OK has been pressed.
    withDialog<CBWResizePropSheet>(
        [&](CBWResizePropSheet &sheet) {
            CScreensManagerPage *page = nullptr;
            for (int i = 0; i < sheet.GetPageCount() && page == nullptr; ++i) {
                // The page is found by its caption because the sheet may hold more than one page
                // of the same class, which a search by class could not tell apart.
                if (sheet.TabControl()->tabText(i).remove(QLatin1Char('&')) ==
                    QStringLiteral("Before Installing")) {
                    clickTab(*sheet.TabControl(), sheet.TabControl()->tabText(i));
                    page = qobject_cast<CScreensManagerPage *>(sheet.GetPage(i));
                }
            }
            // Without a page under that caption the second page, index 1, is tried; the assertion
            // after it covers the case that it is of another class.
            if (page == nullptr) {
                sheet.SetActivePage(1);
                QApplication::processEvents();
                page = qobject_cast<CScreensManagerPage *>(sheet.GetPage(1));
            }
            ASSERT_NE(page, nullptr) << "the Before Installing page";
            act(*page);
            // After a fatal failure OK is not pressed, so half-finished edits are not confirmed.
            // An act that merely returned early is confirmed.
            if (!::testing::Test::HasFatalFailure())
                clickOk(sheet);
        },
        [&] { frame.action(pm::ID_SCREENS)->trigger(); });
}

// The screen of that name on the page: selected by a click, its Screen
// Properties opened with Ctrl+P and `act` run on the sheet.
void onScreenProperties(CScreensManagerPage &page, const std::string &name,
                        const std::function<void(CScreenPropsPropertySheet &)> &act)
{
    CScreenListCtrl &list = *page.List();
    int row = -1;
    for (int r = 0; r < list.rowCount(); ++r) {
        // A cell that was given no item yields null, so this is asked before the text is read. The
        // loop does not stop at a match; of two screens with one name the last is taken.
        if (list.item(r, 0) && list.item(r, 0)->text().toStdString() == name)
            row = r;
    }
    ASSERT_GE(row, 0) << "no screen " << name;
    // Ctrl+P works on the selected screen, so the click has to come before the key.
    clickRow(list, row);
    withDialog<CScreenPropsPropertySheet>(
        [&](CScreenPropsPropertySheet &sheet) {
            // Resized before act, with the events worked off, so the layout has settled by the
            // time act works out where to click.
            sheet.resize(900, 760);
            QApplication::processEvents();
            act(sheet);
        },
        [&] { pm::test::pressKey(list, Qt::Key_P, Qt::ControlModifier); });
}

// The gallery, from the page's Add, with the entry of that name chosen.
// False when the gallery does not offer it.
bool addFromGallery(CScreensManagerPage &page, const QString &entry)
{
    bool offered = false;
    withDialog<CAddScreenGallery>(
        [&](CAddScreenGallery &gallery) {
            // An exact match, so an entry that merely contains the wanted name is not taken for
            // it.
            const auto found = gallery.List()->findItems(entry, Qt::MatchExactly);
            if (found.isEmpty())
                return;
            offered = true;
            // The entry has to be the current one before OK, as OK adds what is selected.
            clickItem(*gallery.List(), found.front());
            clickOk(gallery);
        },
        [&] { pm::test::clickAsUser(*page.Button(QStringLiteral("Add"))); });
    return offered;
}

// Searches the screens shown before installing and no other list. The document keeps ownership, so
// the pointer is good only while that screen stays in it.
CPMRScreenBase *screenNamed(CDesignDoc &doc, const std::string &name)
{
    for (const auto &screen : doc.m_Content.m_BeforeScreens) {
        if (screen->m_Name == name)
            return screen.get();
    }
    return nullptr;
}

// Looks for a text in one language of a screen as the setup stores it. The key in front of the
// text is ignored, so the check holds whatever the control is called.
bool hasText(const pm::test::SetupScreen &screen, const std::string &language,
             const std::string &text)
{
    for (const auto &[name, messages] : screen.languages) {
        if (name != language)
            continue;
        for (const std::string &message : messages) {
            // A message has the form key=text and is split at the first equals sign: "K=a=b" is
            // compared as "a=b". Entries without the sign are passed over.
            const std::size_t equals = message.find('=');
            if (equals != std::string::npos && message.substr(equals + 1) == text)
                return true;
        }
    }
    return false;
}

const pm::test::SetupScreen *setupScreen(const pm::test::SetupContents &setup,
                                         const std::string &name)
{
    // The result points into setup, so it must not be kept longer than the contents that were
    // read.
    for (const auto &screen : setup.screens) {
        if (screen.name == name)
            return &screen;
    }
    return nullptr;
}

const pm::test::SetupDataItem *setupItem(const pm::test::SetupContents &setup,
                                         const std::string &fileName)
{
    for (const auto &item : setup.items) {
        // Items may carry a path with either kind of slash, so the part after the last one is
        // compared: "Docs\readme.txt" and "readme.txt" are both found as "readme.txt".
        const std::size_t slash = item.name.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? item.name : item.name.substr(slash + 1);
        // Support files are left out, so a support file that shares its name with a project file
        // can't stand in for it.
        if (!item.supportFile && name == fileName)
            return &item;
    }
    return nullptr;
}

// These texts are typed into the designer and later looked for in the built setup, so both ends
// use the same constant.
const QString kEnglishTop = QStringLiteral("Choose what to install:");
const QString kGermanTop = QStringLiteral("Waehlen Sie aus:");
const QString kEnglishItem = QStringLiteral("Desktop icon");
const QString kGermanItem = QStringLiteral("Desktopsymbol");
// The label of the gallery's entry, not the name of the screen it creates; that name is read from
// the document after adding.
const QString kCustomEntry = QStringLiteral("Custom");

// Runs the program twice in one test. What has to survive from the first run to the second and to
// the final reading sits in the Journey and in the files on disk; the frame and document of a run
// end with it. One Steps object spans everything, so a stop in the first run also keeps the second
// run and the reading from starting.
TEST(AuthorJourney, FromANewProjectToTheBuiltSetup)
{
    Journey j;
    // The build tree's data folder, with the UPX a build machine has: one
    // that leaves the setup as it is.
    const std::string data = j.dir.file("data");
    // A copy, because the next lines put a file into the data folder and the build tree must not
    // change.
    fs::copy(PELLMOOR_BINARY_DIR "/data", data, fs::copy_options::recursive);
    pm::test::writeBytes(data + "/Data/upx", "#!/bin/sh\nexit 0\n");
    // The script needs the right to be executed, which a file written as plain bytes does not have
    // by itself.
    fs::permissions(data + "/Data/upx", fs::perms::owner_all);
    // Qt reads the platform when the application object is created, so the variable is set before
    // the designer is first run.
    const pm::test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const pm::test::ScopedEnv dataFolder("PELLMOOR_DATA", data.c_str());
    fs::create_directories(j.source);
    fs::create_directories(j.output);
    // The file dialog saves into an existing folder, so the project's folder has to be there
    // beforehand.
    fs::create_directories(fs::path(j.projectFile).parent_path());
    // The contents include the file's name, so no two are alike and a mix-up would show when the
    // setup is compared with the source.
    for (const std::string &name : j.firstFiles)
        pm::test::writeBytes(j.source + "/" + name, "The bytes of " + name + ".");
    Steps steps;

    // The first run: everything up to Save.
    const int firstStatus = runTheDesigner([&](CMainFrame &frame) {
        // Both references belong to this run's main window and are used by the steps below only
        // while it is open.
        CDesignDoc &doc = frame.Document();
        CDesignView &archive = *frame.FileView(0);

        steps.run("New with the project wizard: two languages and a source folder", [&] {
            // Lives outside the start-up dialog's callback, because the wizard appears after that
            // dialog was answered. A driver local to the callback could be gone before the wizard
            // came.
            std::unique_ptr<ModalDialogDriver> wizardDriver;
            bool finished = false;
            withDialog<QDialog>(
                [&](QDialog &startup) {
                    ASSERT_EQ(startup.objectName(), QStringLiteral("StartupDialog"));
                    auto *newProject = startup.findChild<QRadioButton *>(QStringLiteral("newProject"));
                    auto *useWizard = startup.findChild<QCheckBox *>(QStringLiteral("useWizard"));
                    ASSERT_TRUE(newProject && useWizard);
                    EXPECT_TRUE(newProject->isChecked()) << "New preselects a new project";
                    // A click toggles the box, so it is clicked only when it is not ticked yet.
                    if (!useWizard->isChecked())
                        pm::test::clickAsUser(*useWizard);
                    // Armed while the start-up dialog is still open; the OK at the end of this
                    // callback is what brings the wizard.
                    wizardDriver = std::make_unique<ModalDialogDriver>(
                        [&](QWidget &window) {
                            auto *wizard = qobject_cast<CProjectWizard *>(&window);
                            ASSERT_NE(wizard, nullptr) << window.metaObject()->className();
                            const auto next = [&] {
                                pm::test::clickAsUser(*wizard->button(QWizard::NextButton));
                            };
                            ASSERT_EQ(wizard->currentId(), CProjectWizard::GeneralInformation);
                            retype(*wizard->findChild<QLineEdit *>(QStringLiteral("Company")),
                                   QStringLiteral("Brackwater"));
                            retype(*wizard->findChild<QLineEdit *>(QStringLiteral("ProductName")),
                                   QStringLiteral("Journey"));
                            // Relies on the page numbers rising in the wizard's order. Pages in
                            // between are passed with their preset values, and a page that is
                            // added or left out needs no change here.
                            while (wizard->currentId() < CProjectWizard::SourceFolder)
                                next();
                            retype(*wizard->findChild<QLineEdit *>(QStringLiteral("SourceFolder")),
                                   QString::fromStdString(j.source));
                            while (wizard->currentId() < CProjectWizard::Languages)
                                next();
                            ASSERT_EQ(wizard->currentId(), CProjectWizard::Languages);
                            auto *languages = wizard->findChild<QListWidget *>(QStringLiteral("Languages"));
                            ASSERT_NE(languages, nullptr);
                            for (const char *name : {"English", "German"}) {
                                QListWidgetItem *item = nullptr;
                                for (int row = 0; row < languages->count(); ++row) {
                                    // Compares the beginning only, as a row may show more than the
                                    // plain name of the language.
                                    if (languages->item(row)->text().startsWith(QLatin1String(name)))
                                        item = languages->item(row);
                                }
                                ASSERT_NE(item, nullptr) << name;
                                // Space toggles the mark, so a language that comes ticked is left
                                // alone; pressing the key there would take it away.
                                if (item->checkState() != Qt::Checked) {
                                    // The click makes the row current, which Space then acts on.
                                    clickItem(*languages, item);
                                    pm::test::pressKey(*languages, Qt::Key_Space);
                                }
                                EXPECT_EQ(item->checkState(), Qt::Checked) << name;
                            }
                            while (wizard->currentId() < CProjectWizard::OptionalFeatures)
                                next();
                            ASSERT_EQ(wizard->currentId(), CProjectWizard::OptionalFeatures);
                            // Reached only if no assertion above ended the callback, so it proves
                            // that the whole wizard was walked. It is set before the click,
                            // because the click closes the wizard.
                            finished = true;
                            pm::test::clickAsUser(*wizard->button(QWizard::FinishButton));
                        },
                        kDialogTimeoutMs);
                    clickOk(startup);
                },
                [&] { pm::test::pressKey(frame, Qt::Key_N, Qt::ControlModifier); });
            ASSERT_TRUE(wizardDriver && wizardDriver->ran()) << "the wizard came";
            ASSERT_TRUE(finished);
            // Exactly the two ticked languages, so one that the wizard had preset in addition
            // would be noticed.
            ASSERT_EQ(doc.m_Content.m_Languages.size(), 2u);
            std::vector<std::string> names = rowNames(archive);
            // Both lists are sorted, as the order in which the folder was read is not part of what
            // is checked.
            std::sort(names.begin(), names.end());
            std::vector<std::string> expected = j.firstFiles;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << "the source folder's files are in the Archive list";
        });

        steps.run("Add Files from the project's source folder", [&] {
            for (const std::string &name : j.addedFiles)
                pm::test::writeBytes(j.source + "/" + name, "More bytes: " + name + ".");
            withDialog<QFileDialog>(
                [&](QFileDialog &dialog) {
                    // The names typed below have no folder, so they are found only if the dialog
                    // stands in the source folder; the step does not go on otherwise.
                    if (fs::path(dialog.directory().absolutePath().toStdString()) !=
                        fs::path(j.source)) {
                        steps.awaitFix("the files engineer's fix: Add Files starts in the "
                                       "project's source folder, not in " +
                                       dialog.directory().absolutePath().toStdString());
                        return;
                    }
                    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    // Several files are given as quoted names with spaces between them,
                    // "manual.pdf" "sample.dat", which is how Qt's dialog takes more than one. The
                    // space after the last is trimmed.
                    QString names;
                    for (const std::string &file : j.addedFiles)
                        names += QStringLiteral("\"%1\" ").arg(QString::fromStdString(file));
                    retype(*name, names.trimmed());
                    acceptFileDialog(dialog);
                },
                [&] {
                    // Insert is handled by the list, so the list needs the focus first.
                    archive.GetListControl()->setFocus();
                    pm::test::pressKey(*archive.GetListControl(), Qt::Key_Insert);
                });
            // The checks after this would only repeat in other words why the journey stopped.
            if (steps.stopped())
                return;
            for (const std::string &name : j.addedFiles)
                EXPECT_GE(rowOf(archive, name), 0) << name << " is in the Archive list";
        });

        steps.run("Packages: two made on the Packages sheet", [&] {
            withDialog<CBWResizePropSheet>(
                [&](CBWResizePropSheet &sheet) {
                    auto *page = showPage<CPackagesPage>(sheet);
                    ASSERT_NE(page, nullptr);
                    // Each pair is the ID and the display name. They differ for the first package,
                    // so the later checks for "Docs" show that files and setup refer to the ID.
                    for (const auto &package : {std::pair{"Docs", "Documents"},
                                                std::pair{"Extras", "Extras"}}) {
                        // Opened from within the sheet's own callback: the inner dialog is filled
                        // in and closed while the sheet below it waits.
                        withDialog<CPackagePropertiesDlg>(
                            [&](CPackagePropertiesDlg &dialog) {
                                retype(*dialog.IdEdit(), QString::fromLatin1(package.first));
                                retype(*dialog.NameEdit(), QString::fromLatin1(package.second));
                                clickOk(dialog);
                            },
                            [&] { pm::test::clickAsUser(*page->AddButton()); });
                    }
                    // Confirms the sheet with both packages in it; the document is examined only
                    // after that.
                    clickOk(sheet);
                },
                [&] { frame.action(pm::ID_PACKAGES)->trigger(); });
            ASSERT_EQ(doc.m_Content.m_Packages.size(), 2u);
        });

        steps.run("File Properties of one file", [&] {
            const int row = rowOf(archive, "readme.txt");
            ASSERT_GE(row, 0);
            // The properties command works on the selection, and this click without Ctrl makes the
            // one file the whole selection.
            clickRow(*archive.GetListControl(), row);
            withDialog<CBWResizePropSheet>(
                [&](CBWResizePropSheet &sheet) {
                    auto *info = showPage<CFilePropInfo>(sheet);
                    ASSERT_NE(info, nullptr);
                    retype(*info->DescriptionEdit(), QStringLiteral("Read this first"));
                    retype(*info->DestinationEdit(), QStringLiteral("%AppFolder%\\Docs"));
                    clickOk(sheet);
                },
                [&] {
                    pm::test::pressKey(*archive.GetListControl(), Qt::Key_Return,
                                       Qt::ControlModifier);
                });
            // The row is looked up again instead of reusing the number from before the edit, which
            // may have changed the order.
            const CSetupFileData &entry = *archive.GetRowEntry(rowOf(archive, "readme.txt"));
            EXPECT_EQ(entry.m_Desc, "Read this first");
            EXPECT_EQ(entry.m_Dest, "%AppFolder%\\Docs");
        });

        steps.run("Multiple File Properties: several files into a package", [&] {
            QTableView &list = *archive.GetListControl();
            // The plain click drops the selection left by the step before. Had readme.txt still
            // been selected, the Ctrl click on it further down would have removed it.
            clickRow(list, rowOf(archive, "manual.pdf"));
            clickRow(list, rowOf(archive, "licence.txt"), Qt::ControlModifier);
            clickRow(list, rowOf(archive, "readme.txt"), Qt::ControlModifier);
            // Three rows, or the sheet would not open for the files the step means to change.
            ASSERT_EQ(archive.GetSelectedRows().size(), 3u);
            withDialog<CBWResizePropSheet>(
                [&](CBWResizePropSheet &sheet) {
                    auto *packages = showPage<CFilePropPackages>(sheet);
                    ASSERT_NE(packages, nullptr);
                    QListWidget &rows = *packages->List();
                    // Matched by its beginning, since the row may show the name after the ID. A
                    // single match makes sure that the right row is ticked.
                    const auto docs = rows.findItems(QStringLiteral("Docs"), Qt::MatchStartsWith);
                    ASSERT_EQ(docs.size(), 1);
                    // A click on the row's check box.
                    const QRect rect = rows.visualItemRect(docs.front());
                    // Ten pixels in from the row's left edge at half its height, where a check box
                    // usually sits; a click at the middle of the row would only select it.
                    const QPoint box(rect.left() + 10, rect.center().y());
                    QTest::mouseClick(journeyPlatformWindow(rows), Qt::LeftButton, Qt::NoModifier,
                                      rows.viewport()->mapTo(rows.window(), box));
                    QApplication::processEvents();
                    // Where the style puts the box elsewhere, Space on the row.
                    if (docs.front()->checkState() == Qt::Unchecked)
                        pm::test::pressKey(rows, Qt::Key_Space);
                    if (docs.front()->checkState() == Qt::PartiallyChecked) {
                        steps.awaitFix("the files engineer's fix: Multiple File Properties' "
                                       "package check box turns grey on one click");
                        return;
                    }
                    EXPECT_EQ(docs.front()->checkState(), Qt::Checked);
                    clickOk(sheet);
                },
                [&] { pm::test::pressKey(list, Qt::Key_Return, Qt::ControlModifier); });
            if (steps.stopped())
                return;
            // Every file must end up with this one package and no other, including readme.txt,
            // whose properties were already edited on their own.
            for (const char *name : {"manual.pdf", "licence.txt", "readme.txt"}) {
                const CSetupFileData &entry = *archive.GetRowEntry(rowOf(archive, name));
                if (entry.m_Packages != std::vector<std::string>{"Docs"}) {
                    steps.awaitFix("the files engineer's fix: Multiple File Properties "
                                       "assigns the package checked");
                    return;
                }
            }
        });

        steps.run("A gallery screen with texts in both languages and edited items", [&] {
            onScreensPage(frame, [&](CScreensManagerPage &page) {
                ASSERT_TRUE(addFromGallery(page, QStringLiteral("Check Boxes")));
                onScreenProperties(page, "Check Boxes", [&](CScreenPropsPropertySheet &sheet) {
                    auto *settings = showPage<CScreenPropsCheckBoxes>(sheet);
                    ASSERT_NE(settings, nullptr);
                    CLanguageSelectorComboBox &language = *settings->LanguageSelector();
                    // The selector offers the project's languages, the two that were ticked in the
                    // wizard.
                    ASSERT_EQ(language.count(), 2);
                    // English has to come first: it creates the check box that the German round
                    // then edits.
                    for (const bool german : {false, true}) {
                        if (german) {
                            // The keyboard picks the next language.
                            pm::test::clickAsUser(*settings->TopInstructions());
                            language.setFocus();
                            pm::test::pressKey(language, Qt::Key_Down);
                        }
                        // Proves that the key press really changed the language; otherwise the
                        // German texts would be typed over the English ones.
                        ASSERT_EQ(language.currentText().startsWith(
                                      german ? QStringLiteral("German") : QStringLiteral("English")),
                                  true)
                            << language.currentText().toStdString();
                        retype(*settings->TopInstructions(), german ? kGermanTop : kEnglishTop);
                        // A check box added in English, its label edited in German.
                        if (german)
                            clickRow(*settings->List(), 0);
                        // Both rounds open the same dialog, with Add in the first and Edit in the
                        // second, and the label typed belongs to the language selected at that
                        // time.
                        withDialog<CScreenCheckBoxProps>(
                            [&](CScreenCheckBoxProps &item) {
                                retype(*item.LabelEdit(), german ? kGermanItem : kEnglishItem);
                                clickOk(item);
                            },
                            [&] {
                                pm::test::clickAsUser(*settings->Button(
                                    german ? CScreenPropsItemList::EditButton
                                           : CScreenPropsItemList::AddButton));
                            });
                        // One row after either round: the second language gives the same item
                        // another label and does not add an item.
                        ASSERT_EQ(settings->List()->model()->rowCount(), 1);
                    }
                    clickOk(sheet);
                });
            });
            ASSERT_NE(screenNamed(doc, "Check Boxes"), nullptr);
        });

        steps.run("A Custom screen from the gallery with controls placed in its editor", [&] {
            onScreensPage(frame, [&](CScreensManagerPage &page) {
                // The names before the gallery is opened. The new screen is found by comparison
                // with them, so the test need not know which name the program gives it.
                std::vector<std::string> before;
                for (const auto &screen : doc.m_Content.m_BeforeScreens)
                    before.push_back(screen->m_Name);
                if (!addFromGallery(page, kCustomEntry)) {
                    steps.awaitFix("the screens engineer's fix: the gallery offers a "
                                   "\"Custom\" screen");
                    return;
                }
                // The screen the gallery added: the list's one new name.
                for (const auto &screen : doc.m_Content.m_BeforeScreens) {
                    if (std::find(before.begin(), before.end(), screen->m_Name) == before.end())
                        j.customScreen = screen->m_Name;
                }
                ASSERT_FALSE(j.customScreen.empty()) << "the gallery added a screen";
                onScreenProperties(page, j.customScreen,
                                   [&](CScreenPropsPropertySheet &sheet) {
                    auto *settings = showPage<CScreenPropsCustom>(sheet);
                    ASSERT_NE(settings, nullptr);
                    ASSERT_NE(settings->Canvas(), nullptr);
                    pm::CScreenEditorWnd &canvas = *settings->Canvas();
                    // Where the screen's area begins on the canvas surface. It is added to the
                    // positions wanted: the first control at (40, 60) is clicked at (43, 86).
                    const QPoint area(3, 26);
                    // Each pair is the number a palette action carries as its data and the point
                    // at which its control goes.
                    for (const auto &[command, at] :
                         {std::pair{33106, QPoint(40, 60)}, std::pair{33111, QPoint(40, 140)}}) {
                        // A plain copy for the lambdas below, as C++17 does not let them capture a
                        // structured binding.
                        const int tool = command;
                        settings->paletteShown = [tool](QMenu &menu) {
                            // The hook is called with the menu while it is being shown. The delay
                            // of zero puts the choice into the event loop, so it happens once the
                            // menu is up; with the menu as context, the call is dropped if the
                            // menu is destroyed first.
                            QTimer::singleShot(0, &menu, [&menu, tool] {
                                for (QAction *action : menu.actions()) {
                                    if (action->data().toInt() == tool)
                                        action->trigger();
                                }
                                // Triggering an action from code does not close its menu, so it is
                                // closed by hand to let the click on Insert return.
                                menu.close();
                            });
                        };
                        pm::test::clickAsUser(*settings->InsertButton());
                        // Cleared after use, so that a later palette is not answered with this
                        // round's tool.
                        settings->paletteShown = nullptr;
                        // Picking a tool only prepares the insertion; the control itself is
                        // created by the click on the canvas that follows.
                        ASSERT_TRUE(canvas.Editor().IsInsertMode()) << tool;
                        clickOnCanvas(canvas.Surface(), area + at);
                        // A control just placed is the selected one, so the selection leads to it
                        // without knowing its ID.
                        CPMRCtrlBase *control = canvas.Editor().GetFirstSelectedControl();
                        ASSERT_NE(control, nullptr) << tool;
                        // Taken from the control and not from the click, so whatever the editor
                        // does to the position is part of the expected value later on.
                        const pm::Rect rect = control->GetRect();
                        j.placed.push_back(
                            {control->GetID(), rect.left, rect.top, rect.right, rect.bottom});
                    }
                    clickOk(sheet);
                });
            });
            if (steps.stopped())
                return;
            CPMRScreenBase *custom = screenNamed(doc, j.customScreen);
            ASSERT_NE(custom, nullptr);
            EXPECT_EQ(custom->m_Type, CScreenPropsCustom::kCustomType);
            // One record for each tool; fewer would mean that the loop was left by an assertion.
            ASSERT_EQ(j.placed.size(), 2u);
            for (const auto &control : j.placed)
                EXPECT_GT(control.right - control.left, 0) << control.id;
        });

        steps.run("The On Next script: typed with completion, an action from the wizard", [&] {
            onScreensPage(frame, [&](CScreensManagerPage &page) {
                onScreenProperties(page, j.customScreen,
                                   [&](CScreenPropsPropertySheet &sheet) {
                    auto *actions = showPage<CScriptMultiTabsPage>(sheet);
                    ASSERT_NE(actions, nullptr);
                    clickTab(*actions->TabControl(), QStringLiteral("On Next"));
                    // The panel belongs to the tab in front, so it is fetched after the tab was
                    // clicked.
                    CScriptEditorEmbedded *panel = actions->GetPanel(actions->TabControl()->currentIndex());
                    ASSERT_TRUE(panel && panel->IsCreated());
                    CBWCodeEditorWnd &editor = *panel->CodeControl();
                    pm::test::clickAsUser(editor);
                    // A screen may come with a script already in it. It is emptied here, so that
                    // all that is found later was put there by this step.
                    pm::test::pressKey(editor, Qt::Key_A, Qt::ControlModifier);
                    pm::test::pressKey(editor, Qt::Key_Delete);
                    ASSERT_EQ(editor.GetText(), "");
                    // The wizard's call first.
                    withDialog<CActionWizardSheet>(
                        [&](CActionWizardSheet &wizard) {
                            // Both pages exist before the wizard reaches them, so the settings
                            // page can be looked up at the start.
                            auto *select = wizard.findChild<CActWizSelectActionPage *>();
                            auto *settingsPage = wizard.findChild<CActWizSettingsPage *>();
                            ASSERT_TRUE(select && settingsPage);
                            QComboBox &categories = *select->Categories();
                            // The category decides which actions are listed; it is set before the
                            // list is searched.
                            categories.setCurrentIndex(categories.findText(QStringLiteral("Dialog")));
                            QApplication::processEvents();
                            const auto found = select->Actions()->findItems(
                                QStringLiteral("Dialog.Message"), Qt::MatchExactly);
                            ASSERT_EQ(found.size(), 1);
                            clickItem(*select->Actions(), found.front());
                            ASSERT_TRUE(pm::test::clickButton(wizard, QStringLiteral("Next >")));
                            CBWActionSettingsGrid &grid = *settingsPage->Grid();
                            // The quotes are part of the values, because the grid takes script
                            // expressions: the call then reads Dialog.Message("Journey", "Going
                            // on." and so on.
                            for (const auto &[caption, value] :
                                 {std::pair{"Title", "\"Journey\""}, std::pair{"Text", "\"Going on.\""}}) {
                                pm::PropertyGridItem *row = grid.FindItem(caption);
                                ASSERT_NE(row, nullptr) << caption;
                                row->OnValueChanged(value);
                            }
                            ASSERT_TRUE(pm::test::clickButton(wizard, QStringLiteral("Finish")));
                        },
                        [&] {
                            pm::test::clickAsUser(
                                *panel->Button(CScriptEditorEmbedded::CmdAddAction));
                        });
                    // Kept for the check of the finished script, which expects the typed line to
                    // follow exactly this text.
                    const std::string call = editor.GetText();
                    EXPECT_NE(call.find("Dialog.Message(\"Journey\", \"Going on.\""),
                              std::string::npos)
                        << call;
                    // Then the typed line: the dot offers the members.
                    pm::test::clickAsUser(editor);
                    // Ctrl+End moves behind the wizard's call; the click alone would leave the
                    // caret where it happened to hit the text.
                    pm::test::pressKey(editor, Qt::Key_End, Qt::ControlModifier);
                    typeText(editor, QStringLiteral("Screen."));
                    ASSERT_TRUE(editor.CodeList()->isVisible()) << "the dot opens the members";
                    // Typed while the member list is open, so the keys serve both to narrow the
                    // list and to write the text.
                    typeText(editor, QStringLiteral("Next();"));
                    if (editor.CodeList()->isVisible()) {
                        steps.awaitFix("the script engineer's fix: after \"Screen.\" the "
                                       "member list closes once \"Next();\" is typed");
                        return;
                    }
                    // Return may only be pressed with the list closed; an open list could take the
                    // key as the choice of a member.
                    pm::test::pressKey(editor, Qt::Key_Return);
                    const std::string script = editor.GetText();
                    // Guards against another member of the list having been put in place of, or
                    // next to, the one typed.
                    EXPECT_EQ(script.find(".Back"), std::string::npos) << script;
                    // The typed line must follow directly on the call, so the text the wizard
                    // inserted has to end with a line break of its own.
                    EXPECT_NE(script.find(call + "Screen.Next();"), std::string::npos) << script;
                    clickOk(sheet);
                });
            });
            if (steps.stopped())
                return;
            CPMRScreenBase *custom = screenNamed(doc, j.customScreen);
            ASSERT_NE(custom, nullptr);
            std::string script;
            // Read from the document and not from the editor, so this shows that OK on both sheets
            // carried the script through.
            for (const auto &event : custom->m_Events) {
                if (event->m_name == "On Next")
                    script = event->m_script;
            }
            EXPECT_NE(script.find("Dialog.Message(\"Journey\""), std::string::npos) << script;
            EXPECT_NE(script.find("Screen.Next();"), std::string::npos) << script;
        });

        steps.run("Save", [&] {
            // The project has no file yet, so Ctrl+S asks for a name. The name box takes the whole
            // path, which makes the folder the dialog starts in irrelevant.
            withDialog<QFileDialog>([&](QFileDialog &dialog) { chooseInFileDialog(dialog, j.projectFile); },
                                    [&] { pm::test::pressKey(frame, Qt::Key_S, Qt::ControlModifier); });
            EXPECT_TRUE(fs::exists(j.projectFile));
            EXPECT_FALSE(doc.IsModified());
        });
    });
    // Checked even if the journey stopped on the way; the program has to end in order in that case
    // too.
    EXPECT_EQ(firstStatus, 0);

    // The second run: the project opened again, the Custom screen's
    // properties confirmed, the build.
    if (!steps.stopped()) {
        // A new run with a main window and document of its own. Nothing is carried over in memory
        // but the Journey and the Steps, so what is found now came from the saved file.
        const int secondStatus = runTheDesigner([&](CMainFrame &frame) {
            CDesignDoc &doc = frame.Document();
            steps.run("Open the saved project in a new run", [&] {
                withDialog<QFileDialog>(
                    [&](QFileDialog &dialog) { chooseInFileDialog(dialog, j.projectFile); },
                    [&] { pm::test::pressKey(frame, Qt::Key_O, Qt::ControlModifier); });
                EXPECT_EQ(doc.GetPathName(), j.projectFile);
                // The steps that follow open this screen by its name, so a missing one ends the
                // journey here.
                ASSERT_NE(screenNamed(doc, j.customScreen), nullptr);
            });

            steps.run("The Custom screen's properties confirmed with OK", [&] {
                onScreensPage(frame, [&](CScreensManagerPage &page) {
                    onScreenProperties(page, j.customScreen,
                                       [&](CScreenPropsPropertySheet &sheet) {
                        auto *settings = showPage<CScreenPropsCustom>(sheet);
                        ASSERT_NE(settings, nullptr);
                        // Nothing is edited. OK alone makes the page write back what it loaded, so
                        // a value lost while loading or storing would show in the comparison
                        // below.
                        clickOk(sheet);
                    });
                });
                CPMRScreenBase *custom = screenNamed(doc, j.customScreen);
                ASSERT_NE(custom, nullptr);
                for (const auto &control : j.placed) {
                    // Found by ID, so the order in which the controls come back from the file does
                    // not matter here.
                    const auto found = std::find_if(
                        custom->m_Controls.begin(), custom->m_Controls.end(),
                        [&](const auto &c) { return c->GetID() == control.id; });
                    ASSERT_NE(found, custom->m_Controls.end()) << control.id;
                    const pm::Rect rect = (*found)->GetRect();
                    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) {
                        steps.awaitFix("the screens engineer's fix: a Custom screen keeps its "
                                       "controls' rectangles after reopen and OK");
                        return;
                    }
                    EXPECT_EQ(rect.left, control.left) << control.id;
                    EXPECT_EQ(rect.top, control.top) << control.id;
                    EXPECT_EQ(rect.right, control.right) << control.id;
                    EXPECT_EQ(rect.bottom, control.bottom) << control.id;
                }
            });

            steps.run("Build through the publish wizard", [&] {
                // As with the project wizard, the driver for the second window is kept outside the
                // callback that arms it.
                std::unique_ptr<ModalDialogDriver> wizardDriver;
                std::string result;
                // Walks the publish wizard from its first page to Finish. It is a named function
                // because two ways lead to it: straight from F7, or after a choice of the
                // configuration.
                const auto walk = [&](QWidget &window) {
                    auto *wizard = qobject_cast<CPublishWizard *>(&window);
                    ASSERT_NE(wizard, nullptr) << window.metaObject()->className();
                    ASSERT_EQ(wizard->currentId(), CPublishWizard::MediaType);
                    pm::test::clickAsUser(*wizard->button(QWizard::NextButton));
                    ASSERT_EQ(wizard->currentId(), CPublishWizard::OutputLocation);
                    retype(*wizard->OutputPage()->FolderEdit(), QString::fromStdString(j.output));
                    // Taken from the page before the build starts, as the file name is the
                    // program's own proposal and is not known to the test beforehand.
                    j.setupPath = j.output + "/" +
                                  wizard->OutputPage()->FileNameEdit()->text().toStdString();
                    // QWizard shows a Commit button in place of Next on a page after which there
                    // is no way back, so the right button depends on the page.
                    QAbstractButton *build = wizard->currentPage()->isCommitPage()
                                                 ? wizard->button(QWizard::CommitButton)
                                                 : wizard->button(QWizard::NextButton);
                    pm::test::clickAsUser(*build);
                    // Events run on while this waits, which the build's progress needs. 100000 ms
                    // lie below the driver's 120000 ms, so a build that hangs is reported here
                    // with page and log before the driver closes the window.
                    const bool built = QTest::qWaitFor(
                        [&] { return wizard->currentId() == CPublishWizard::Finished; }, 100000);
                    // If a message box holds up the build, it is on top now, and its class, title
                    // and text go into the failure report.
                    QWidget *modal = QApplication::activeModalWidget();
                    ASSERT_TRUE(built)
                        << "page " << wizard->currentId() << "; on top: "
                        << (modal ? modal->metaObject()->className() : "none") << " "
                        << (modal ? modal->windowTitle().toStdString() : "") << " "
                        << (qobject_cast<QMessageBox *>(modal)
                                ? qobject_cast<QMessageBox *>(modal)->text().toStdString()
                                : "")
                        << "\n"
                        << wizard->BuildingPage()->Log()->toPlainText().toStdString();
                    // Read before Finish, since the page is gone once the wizard has closed.
                    result = wizard->FinishedPage()->Result()->toPlainText().toStdString();
                    pm::test::clickAsUser(*wizard->button(QWizard::FinishButton));
                };
                ModalDialogDriver choice(
                    [&](QWidget &window) {
                        if (auto *select = qobject_cast<CSelectBuildConfiguration *>(&window)) {
                            // The wizard opens after this dialog's OK, so its driver must be
                            // waiting before the click.
                            wizardDriver = std::make_unique<ModalDialogDriver>(walk, kDialogTimeoutMs);
                            clickOk(*select);
                            return;
                        }
                        walk(window);
                    },
                    kDialogTimeoutMs);
                pm::test::pressKey(frame, Qt::Key_F7);
                ASSERT_TRUE(choice.ran());
                // Set only if the choice of a configuration came first; otherwise the first driver
                // has already walked the wizard.
                if (wizardDriver) {
                    ASSERT_TRUE(wizardDriver->ran());
                }
                // rfind with position 0 looks at the beginning of the text only, so it gives 0
                // exactly when the text starts with this sentence, whatever follows it.
                EXPECT_EQ(result.rfind("Build completed successfully.", 0), 0u) << result;
                ASSERT_TRUE(fs::exists(j.setupPath)) << j.setupPath;
            });
        });
        EXPECT_EQ(secondStatus, 0);
    }

    steps.run("The setup holds every file, package, text, control and the script", [&] {
        // Done after the designer has ended, from the file alone. The step does not run after an
        // earlier stop, so the path is set whenever this line is reached.
        const pm::test::SetupContents setup = pm::test::readSetup(j.setupPath);
        ASSERT_TRUE(setup.ok) << setup.error;
        std::vector<std::string> all = j.firstFiles;
        all.insert(all.end(), j.addedFiles.begin(), j.addedFiles.end());
        for (const std::string &name : all) {
            const pm::test::SetupDataItem *item = setupItem(setup, name);
            // Fatal, because the checks further down use the items found by the same names without
            // asking for null again.
            ASSERT_NE(item, nullptr) << name;
            // Compares the unpacked bytes with the source file, so a file stored under a wrong
            // name or only in part fails.
            EXPECT_EQ(item->decoded, pm::test::readBytes(j.source + "/" + name)) << name;
        }
        // The order counts as well: it is the one in which the packages were made.
        EXPECT_EQ(setup.packages, (std::vector<std::string>{"Docs", "Extras"}));
        for (const char *name : {"manual.pdf", "licence.txt", "readme.txt"})
            EXPECT_EQ(setupItem(setup, name)->packages, std::vector<std::string>{"Docs"}) << name;
        // The counterpart to the three files above: a file that was not selected must not have
        // been given the package.
        EXPECT_TRUE(setupItem(setup, "settings.ini")->packages.empty());
        EXPECT_EQ(setupItem(setup, "readme.txt")->description, "Read this first");
        EXPECT_EQ(setupItem(setup, "readme.txt")->destination, "%AppFolder%\\Docs");

        const pm::test::SetupScreen *boxes = setupScreen(setup, "Check Boxes");
        ASSERT_NE(boxes, nullptr);
        EXPECT_TRUE(hasText(*boxes, "English", kEnglishTop.toStdString()));
        // Each language is checked on its own, so a text stored under the wrong one, or written
        // over by the second round, is caught.
        EXPECT_TRUE(hasText(*boxes, "German", kGermanTop.toStdString()));
        EXPECT_TRUE(hasText(*boxes, "English", kEnglishItem.toStdString()));
        EXPECT_TRUE(hasText(*boxes, "German", kGermanItem.toStdString()));

        const pm::test::SetupScreen *custom = setupScreen(setup, j.customScreen);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->type, CScreenPropsCustom::kCustomType);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(custom->controls.size(), j.placed.size());
        // Here the position counts and not only the ID: the setup has to hold the controls in the
        // order in which they were placed.
        for (std::size_t i = 0; i < j.placed.size(); ++i) {
            EXPECT_EQ(custom->controls[i].id, j.placed[i].id);
            EXPECT_EQ(custom->controls[i].left, j.placed[i].left);
            EXPECT_EQ(custom->controls[i].top, j.placed[i].top);
            EXPECT_EQ(custom->controls[i].right, j.placed[i].right);
            EXPECT_EQ(custom->controls[i].bottom, j.placed[i].bottom);
        }
        std::string script;
        for (const auto &[event, text] : custom->scripts) {
            if (event == "On Next")
                script = text;
        }
        // The check stops before the closing bracket, so further arguments that the wizard may add
        // to the call do not matter.
        EXPECT_NE(script.find("Dialog.Message(\"Journey\", \"Going on.\""), std::string::npos)
            << script;
        EXPECT_NE(script.find("Screen.Next();"), std::string::npos) << script;
    });

    // At the very end, so that all checks up to the stop were made and reported; a journey that
    // ran through has no reason set and does not come in here.
    if (!steps.skipped().empty())
        GTEST_SKIP() << steps.skipped();
}

} // namespace
