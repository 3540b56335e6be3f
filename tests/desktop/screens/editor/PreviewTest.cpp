// The designer's preview as the author meets it: the sample's screens one
// after another, the preview's keys, its close box, billboard clicks and the
// document's preview of one screen.

#include "support/ScreenRig.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include "support/TestSupport.h"
#include "support/ui/UserInput.h"

#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"

#include "document/CDesignDoc.h"
#include "project/screens/screens/PreviewFolder.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "foundation/files/CDirectoryManager.h"
#include "project/shell/DesignApplication.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/resources/CPMRThemeManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace pm;
using namespace pm::test;
using Lines = std::vector<std::string>;

// The sample project open in a document, with the build tree's data folder.
struct SampleProject
{
    SampleProject()
    {
        // The project is copied first, so that the sample in the source tree stays as it is. The
        // constructor stands above the members, but its body runs after all of them are built.
        std::filesystem::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"),
                              std::filesystem::copy_options::recursive);
        // EXPECT is used because GoogleTest's ASSERT cannot stand in a constructor. When the
        // sample does not open, the failure is recorded and the test goes on.
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(dir.file("project/Sample.pmr"))).ok());
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        std::filesystem::create_directories(dir.file("temp"));
    }

    // Members are built in the order written and destroyed in reverse, and each group relies on
    // those above it: the folders on dir, the override on folders, the document on app and
    // folders, the project services on the document. Moving one up would hand out a reference to
    // an object not built yet.
    TempDir dir;
    CDirectoryManager folders{CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data",
                                                       dir.file("user"), dir.file("documents")}};
    ScopedOverride<CDirectoryManager> inUse{folders};
    HeadlessApplication app;
    std::unique_ptr<CDesignDoc> doc =
        std::make_unique<CDesignDoc>(CDesignDoc::Environment{app, folders});
    // As the designer has it: the screens ask the open document.
    ScopedScreenProjectServices project{*doc};
};

// Gives a screen an English message table when it has none, and selects its first.
void ensureEnglish(CPMRScreenBase &screen)
{
    // A screen that already has tables keeps them, and its first one is selected whatever its
    // language. After this branch the list has at least one table, so front() can be used.
    if (screen.GetLanguages().empty()) {
        auto table = std::make_unique<CPMRLanguageFile>();
        table->m_map.m_name = "English";
        table->m_map.m_primary = 9;
        table->m_map.m_default = 1;
        // The table is filled in before the move, because afterwards the screen owns it and table
        // is null.
        screen.AddLanguage(std::move(table));
    }
    screen.m_LanguageManager.SelectLanguageFile(screen.GetLanguages().front().get());
}

// Steps run one after another inside the preview's own loop, each after the
// events the one before left waiting.
class LoopScript
{
public:
    // Building the script only queues its first step. Nothing runs until an event loop turns, so
    // the tests build it before the call that blocks in the preview. The script and whatever its
    // steps capture by reference must live until that call returns.
    LoopScript(QObject *context, std::vector<std::function<void()>> steps)
        : m_context(context), m_steps(std::move(steps))
    {
        run(0);
    }

private:
    void run(std::size_t i)
    {
        // Ends the chain after the last step; an empty list of steps queues nothing.
        if (i >= m_steps.size())
            return;
        // The next step is queued only when this one has returned, so a step that opens a loop of
        // its own holds up the rest. Qt drops the waiting call if m_context is destroyed first. An
        // ASSERT in a step leaves that step alone, and the following ones still run.
        QTimer::singleShot(0, m_context, [this, i] {
            m_steps[i]();
            run(i + 1);
        });
    }

    QObject *m_context;
    std::vector<std::function<void()>> m_steps;
};

QWidget *focusOf(QWidget &canvas)
{
    // Asked anew for each key, because the steps move the focus. With no focused widget the key
    // goes to the canvas.
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : &canvas;
}

TEST(Preview, TheSamplesScreensGoNextBackEscapeAndClose)
{
    QtWindows windows;
    SampleProject sample;
    ScriptRecorder recorder;
    QWidget owner;
    owner.show();
    QtScreenController controller;
    const auto &screens = sample.doc->m_Content.m_BeforeScreens;
    // The test reads the first two screens by index, so a sample that is too short stops it here.
    ASSERT_GE(screens.size(), 3u);
    const std::string first = screens[0]->m_Name;
    const std::string second = screens[1]->m_Name;

    std::vector<int> codes;
    std::vector<std::string> shown;
    bool openAfterEscape = false;
    std::string caption;
    const LoopScript script(&owner, {
        [&] {
            QApplication::setActiveWindow(controller.Canvas());
            caption = controller.Canvas()->windowTitle().toStdString();
            // All four moves are expected to return 0, so the codes cannot tell a real move from
            // one that had nowhere to go. The names in shown, the history and the recorded events
            // tell that.
            codes.push_back(controller.Previous());  // already at the first
            codes.push_back(controller.Back());      // an empty history
            codes.push_back(controller.Next());
            shown.push_back(controller.CurrentScreen()->m_Name);
            // Next put the screen it left into the history. Back below takes it out again, which
            // is why the history is then empty.
            EXPECT_EQ(controller.History(), (Lines{first}));
            codes.push_back(controller.Back());
            shown.push_back(controller.CurrentScreen()->m_Name);
            EXPECT_TRUE(controller.History().empty()) << "going back records nothing";
            // The key is the last thing in this step, so that what it sets off can finish before
            // the next step looks at the canvas.
            QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_Escape);
        },
        [&] {
            openAfterEscape = controller.Canvas() && controller.Canvas()->isVisible();
            controller.Canvas()->close();
        },
    });
    EXPECT_EQ(controller.Run(&screens, &owner, "", false), 0);

    EXPECT_EQ(caption, ScreenCaption(*screens[0]));
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(shown, (Lines{second, first}));
    EXPECT_TRUE(openAfterEscape) << "Escape fires On Cancel and the preview stays open";
    EXPECT_EQ(controller.Canvas(), nullptr) << "the close box ends the preview";
    // The three On Preload events are the start, Next and Back, so the first two calls loaded
    // nothing. Of the two On Cancel events, one comes from Escape and one from the close box.
    EXPECT_EQ(recorder.events,
              (Lines{first + " > On Preload", second + " > On Preload", first + " > On Preload",
                     first + " > On Cancel", first + " > On Cancel"}));
}

// A TempFilesFolder other users could rename things in is not used for the
// preview's images: the preview window tells so, over itself, once; the
// project only hands the notice over.
TEST(Preview, ThePreviewWindowTellsWhyItsImagesAreMadeElsewhere)
{
    QtWindows windows;
    SampleProject sample;
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    QtScreenController controller;
    // Makes this controller the one that screenController() gives below, so the canvas the test
    // looks at is the one the document's preview opens.
    const ScopedScreenController previewInUse(controller);
    const std::string shared = sample.dir.file("shared");
    std::filesystem::create_directories(shared);
    // The mode is set by a call of its own because the process's umask limits the mode of a newly
    // created folder. 0777 lets group and others write to it.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    sample.doc->Workspace().m_Preferences.m_TempFilesFolder = shared;
    CPMRScreenBase &screen = *sample.doc->m_Content.m_BeforeScreens.front();
    ensureEnglish(screen);

    QString told;
    bool overThePreview = false;
    // The driver has to be in place before PreviewScreen, since the message box holds up that call
    // until someone answers it.
    ModalDialogDriver box([&](QWidget &shown) {
        auto *message = qobject_cast<QMessageBox *>(&shown);
        ASSERT_NE(message, nullptr);
        told = message->windowTitle() + QStringLiteral(": ") + message->text();
        // The top-level windows are compared, so the box may have the canvas or a widget inside it
        // as its parent. Both pointers are tested first, and a box without a parent counts as not
        // over the preview.
        overThePreview = controller.Canvas() != nullptr && shown.parentWidget() != nullptr
                         && shown.parentWidget()->window() == controller.Canvas()->window();
        EXPECT_TRUE(pm::test::clickButton(shown, QStringLiteral("OK")));
        // Closing the canvas is put off with a timer, so that the handler can return and the box
        // can finish first. Without the close, PreviewScreen would not return.
        QTimer::singleShot(0, &owner, [&controller] {
            if (controller.Canvas() != nullptr)
                controller.Canvas()->close();
        });
    });
    sample.doc->PreviewScreen(&screen, screenController());

    // Shows that a box came up at all; otherwise the checks in the handler would not have run.
    EXPECT_TRUE(box.ran());
    EXPECT_TRUE(told.startsWith(QStringLiteral("Notice: Temporary folder not used: ")
                                + QString::fromStdString(shared)))
        << told.toStdString();
    EXPECT_TRUE(overThePreview);
    EXPECT_TRUE(sample.doc->TakePreviewFolderNotices().empty()) << "told once";
    pm::removePreviewFolders(shared);
}

TEST(Preview, PreviewingOneScreenShowsItsWindowTitle)
{
    QtWindows windows;
    SampleProject sample;
    ScriptRecorder recorder;
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    QtScreenController controller;
    const ScopedScreenController previewInUse(controller);
    CPMRScreenBase &screen = *sample.doc->m_Content.m_BeforeScreens.front();
    ensureEnglish(screen);
    screen.m_LanguageManager.SetMessage("IDS_WINDOW_TITLE", "%ProductName% Installer");

    // Both values are copied inside the step because the canvas is gone once the preview has
    // ended.
    std::string caption;
    QSize client;
    const LoopScript script(&owner, {[&] {
        ASSERT_NE(controller.Canvas(), nullptr);
        caption = controller.Canvas()->windowTitle().toStdString();
        client = controller.Canvas()->size();
        controller.Canvas()->close();
    }});
    sample.doc->PreviewScreen(&screen, screenController());

    // If the step did not run, the caption would be empty and the search for the variable below
    // would find nothing and pass, so this is checked first.
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(caption.find("%ProductName%"), std::string::npos) << caption;
    EXPECT_NE(caption.find("Installer"), std::string::npos) << caption;
    // The style's size is the canvas's own size, without a window frame.
    EXPECT_EQ(client, QSize(screen.GetStyle().m_ScreenW, screen.GetStyle().m_ScreenH));
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_WINDOW_TITLE"), "%ProductName% Installer")
        << "the screen itself is not changed";
}

// A theme from another author may give its screens any size. The preview
// window shows no more than the desktop holds (the screen from its top-left
// corner), and a side of 0 or less takes the preview's own size, as the
// preview of a screen without a size does.
TEST(Preview, AThemesScreenSizeIsShownWithinTheDesktop)
{
    QtWindows windows;
    SampleProject sample;
    ScriptRecorder recorder;
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    QtScreenController controller;
    const ScopedScreenController previewInUse(controller);
    const QSize desktop = QGuiApplication::primaryScreen()->geometry().size();
    // Some rows expect the preview's own 497 x 362 in full, so the test only makes sense on a
    // desktop larger than that.
    ASSERT_GT(desktop.width(), 497);
    ASSERT_GT(desktop.height(), 362);
    const struct
    {
        // The size written into the theme; client is the canvas size expected for it.
        int width, height;
        QSize client;
    } rows[] = {
        {497, 0, {497, 362}},
        {497, -5, {497, 362}},
        {-5, 300, {497, 300}},
        {497, 100000, {497, desktop.height()}},
        {100000, 362, {desktop.width(), 362}},
        {2147483647, 2147483647, desktop},
    };
    CPMRThemeManager &themes = sample.doc->Workspace().m_Themes;
    ASSERT_NE(themes.FindTheme("Default"), nullptr);
    // The style and the folder are copied, because the loop loads the themes again and a pointer
    // from FindTheme may not outlast that.
    const CStyleData defaultStyle = themes.FindTheme("Default")->m_style;
    const std::string defaultFolder = themes.FindTheme("Default")->m_folder;
    const std::string folder = sample.dir.file("themes/Sized");
    for (const auto &shown : rows) {
        SCOPED_TRACE(std::to_string(shown.width) + " x " + std::to_string(shown.height));
        // The theme "Sized": the Default theme at the row's screen size.
        std::filesystem::remove_all(folder);
        // Each row starts with an empty folder: copy_file below fails when its target is already
        // there.
        std::filesystem::create_directories(folder);
        CPMRThemeData theme;
        theme.m_name = "Sized";
        theme.m_folder = folder;
        theme.m_file = folder + "/Sized.xml";
        theme.m_style = defaultStyle;
        theme.m_style.m_ScreenW = shown.width;
        theme.m_style.m_ScreenH = shown.height;
        // The style refers to its two images by name only, so the files must lie in the new
        // theme's folder too.
        for (const std::string &name : {defaultStyle.m_TBIMG, defaultStyle.m_SBIMG})
            std::filesystem::copy_file(defaultFolder + "/" + name, folder + "/" + name);
        // The theme is written to disk and loaded again, so the odd size goes through the theme
        // file as it would with a theme from elsewhere.
        ASSERT_TRUE(themes.SaveThemeFile(&theme)) << themes.GetLastError();
        themes.LoadThemes({defaultFolder, sample.dir.file("themes")});
        sample.doc->m_Content.m_ProjectData.m_ProjectTheme = "Sized";

        // The preview runs over the window the author works in.
        QApplication::setActiveWindow(&owner);
        // Starts out as an invalid size, -1 x -1, which no row expects, so a step that did not run
        // cannot pass for a right result.
        QSize client;
        // A step the preview's loop did not run goes with its row.
        QObject row;
        const LoopScript script(&row, {[&] {
            ASSERT_NE(controller.Canvas(), nullptr);
            client = controller.Canvas()->size();
            controller.Canvas()->close();
        }});
        sample.doc->PreviewScreen(sample.doc->m_Content.m_BeforeScreens.front().get(),
                                  screenController());
        EXPECT_EQ(client, shown.client);
    }
}

TEST(Preview, EnterCtrlAAndMnemonicsFollowTheKeyTable)
{
    QtWindows windows;
    ScriptRecorder recorder;
    std::vector<std::unique_ptr<CPMRScreenBase>> list;
    list.push_back(MakeCustomScreen());
    CPMRScreenBase &screen = *list.front();
    CPMRCtrlBase *line = Place(screen, 6, {10, 80, 200, 101}, "typed");
    // The same control type as the field above, with no text. m_Style = 1 makes it multi-line, and
    // that decides what Enter does in it.
    auto *multi = dynamic_cast<CPMRCtrlEditField *>(Place(screen, 6, {10, 110, 200, 170}));
    multi->m_Style = 1;
    CPMRCtrlBase *go = Place(screen, 1, {220, 80, 300, 103}, "&Go");
    // Next, Back and Cancel end a screen; Help is left as the default button.
    for (int navigation : {100, 101, 102})
        screen.FindControlById(navigation)->m_Enabled = 0;
    QWidget owner;
    owner.show();
    QtScreenController controller;

    std::string selected;
    std::string multiText;
    const LoopScript script(&owner, {
        [&] {
            QApplication::setActiveWindow(controller.Canvas());
            // Drops what opening the screen recorded, so that the lists compared at the end hold
            // only what the keys caused.
            recorder.clear();
            WidgetOf(*line)->setFocus();
            // The selection is cleared first, so the one read in the next step can only come from
            // Ctrl+A.
            WidgetOf(*line)->findChild<QLineEdit *>()->deselect();
            QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_A, Qt::ControlModifier);
        },
        [&] {
            selected = WidgetOf(*line)->findChild<QLineEdit *>()->selectedText().toStdString();
            // The focus is still in the single-line field, where Enter goes to the default button,
            // Help.
            QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_Return);
        },
        [&] { QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_G, Qt::AltModifier); },
        [&] { QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_Z, Qt::AltModifier); },
        [&] {
            WidgetOf(*multi)->setFocus();
            QTest::keyClick(focusOf(*controller.Canvas()), Qt::Key_Return);
        },
        [&] {
            // The text is read before the preview ends, while the field's window still exists. The
            // 7 handed to EndPreview has to come back as Run's result.
            multiText = multi->GetWnd()->GetWindowText();
            controller.EndPreview(7);
        },
    });
    EXPECT_EQ(controller.Run(&list, &owner, "", false), 7) << "0x41E's result";
    EXPECT_EQ(selected, "typed") << "Ctrl+A selects the whole text of the focused edit";
    EXPECT_EQ(multiText, "\r\n") << "Enter starts a line in a Custom screen's multi-line field";
    EXPECT_EQ(recorder.events, (Lines{"Custom > On Help"}))
        << "Enter presses the default button once";
    // The recorder writes the line break as visible characters, so the expected string has escaped
    // backslashes. Alt+Z was pressed between these two messages and left none.
    EXPECT_EQ(recorder.messages, (Lines{std::to_string(go->GetID()) + ":110",
                                        std::to_string(multi->GetID()) + ":115 Text=\\r\\n"}))
        << "Alt+G presses the mnemonic's button, an unclaimed Alt+Z nothing; Enter in the "
           "multi-line field presses no button";
}

TEST(Preview, BillboardClicksTimerTicksAndPostedMessages)
{
    QtWindows windows;
    ScriptRecorder recorder;
    std::vector<std::unique_ptr<CPMRScreenBase>> list;
    list.push_back(MakeCustomScreen());
    CPMRScreenBase &screen = *list.front();
    // The two boards span x 10 to 110 and x 120 to 220, both at y 80 to 130, with a strip between
    // them that belongs to neither.
    CPMRCtrlBase *board = Place(screen, 13, {10, 80, 110, 130});
    CPMRCtrlBase *other = Place(screen, 13, {120, 80, 220, 130});
    PreviewRig rig;
    ASSERT_TRUE(rig.Show(list));
    // The test needs the canvas's own class for Post and the timer. The cast to a reference throws
    // if the canvas is of another class.
    auto &canvas = dynamic_cast<CScreenCanvasWnd &>(rig.Canvas());
    recorder.clear();

    // The first pair presses at (20, 90) and lets go at (100, 120), two points of the first board,
    // and clicks. The second lets go on the other board, and the third at (300, 300) on no board,
    // so neither clicks.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {20, 90});
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {100, 120});
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {20, 90});
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {130, 90});
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {130, 90});
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {300, 300});
    EXPECT_EQ(recorder.messages, (Lines{std::to_string(board->GetID()) + ":110"}))
        << "only a press and a release on the same billboard click";
    (void)other;

    recorder.clear();
    // A posted message takes its data along as a unique_ptr and waits in the queue until
    // processEvents below. The one without data is dropped, and kFireStartAndFinish adds nothing
    // to the recorded messages.
    canvas.Post(CScreenCanvasWnd::kControlMessage, std::make_unique<CScreenCtrlMsg>(7, 115));
    canvas.Post(CScreenCanvasWnd::kControlMessage, nullptr);
    canvas.Post(CScreenCanvasWnd::kFireStartAndFinish);
    QApplication::processEvents();
    EXPECT_EQ(recorder.messages, (Lines{"7:115"}));

    canvas.StartTimer(1);
    // Runs the event loop until the tick arrives or the time is up. The list is tested for being
    // empty before back() is used.
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.messages.empty() && recorder.messages.back() == "0:150",
                             pm::test::kEventGuardMs);
    rig.controller.ShowScreen(list.front().get(), true);
    EXPECT_TRUE(canvas.TimerRunning()) << "showing the current screen again changes nothing";
    // Close destroys the canvas, so the reference canvas must not be used after this line.
    rig.controller.Close();
    EXPECT_EQ(rig.controller.Canvas(), nullptr);
}

} // namespace
