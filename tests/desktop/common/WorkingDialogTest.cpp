/*
 * Runs the shared dialogs, the log control and the Qt answerers for messages, files, folders and
 * progress against real widgets, and answers their modal windows from inside the blocking call. A
 * test arms a ModalDialogDriver with a callback first and only then makes the call that opens the
 * dialog, and ran() tells afterwards whether the callback was reached. Input that should meet
 * running work is posted to the event queue instead of being sent, so the message pump under test
 * decides what gets through. Results come back through locals the callbacks write to, which is why
 * most checks follow the blocking call.
 */
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtFolderPicker.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pm::test::ModalDialogDriver;

// A click that waits in the queue, as the user's does while work runs.
void postClick(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    // The event queue takes ownership of a posted event and deletes it after delivery, so both
    // events must come from new and must not be deleted here.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // buttons() describes the state after the event, so the release names the left button as its
    // cause but reports no button as held.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The main window of a test: one button that counts its clicks.
struct MainWindow
{
    // The two children occupy separate strips, y 0 to 29 for the button and 40 to 63 for the edit.
    // The click handler captures this, so the struct has to stay where it was built.
    MainWindow()
    {
        button = new QPushButton(QStringLiteral("Build"), &window);
        button->resize(120, 30);
        edit = new QLineEdit(&window);
        edit->setGeometry(0, 40, 120, 24);
        QObject::connect(button, &QPushButton::clicked, &window, [this] { ++clicks; });
        window.resize(400, 300);
        window.show();
    }

    // Owns the button and the edit as Qt children, so the raw pointers below live exactly as long
    // as this member and are not deleted by hand.
    QWidget window;
    QPushButton *button;
    QLineEdit *edit;
    int clicks = 0;
};

// Makes a driver callback that presses the button with the given label. The caption and text are
// read before the press, because the dialog may be gone after it. The pointers are copied into the
// callback, so what they point to must outlive the driver.
std::function<void(QWidget &)> answer(const char *button, QString *caption = nullptr,
                                      QString *text = nullptr)
{
    return [=](QWidget &dialog) {
        if (caption)
            *caption = dialog.windowTitle();
        if (text) {
            // Only a message box has a text to hand over; for another kind of dialog *text keeps
            // its old value.
            if (auto *box = qobject_cast<QMessageBox *>(&dialog))
                *text = box->text();
        }
        EXPECT_TRUE(pm::test::clickButton(dialog, QString::fromLatin1(button))) << button;
    };
}

// Looks at the file dialog, then chooses `name` in it.
std::function<void(QWidget &)> choose(const QString &name, std::function<void(QFileDialog &)> look)
{
    // Captures name and look by value, since the returned function runs long after this call has
    // ended.
    return [=](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        // A fatal assertion in a callback leaves only the callback. The test itself goes on, so it
        // still has to check its results afterwards.
        ASSERT_NE(files, nullptr);
        // The look comes first, so it sees the dialog as the program set it up and not as the
        // selection left it.
        look(*files);
        pm::test::selectFileAsUser(*files, name);
        // QFileDialog::accept() is protected while QDialog::accept() is public. The cast gives
        // access, and the virtual call still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    };
}

TEST(WorkingDialog, CancelAsksAndOnlyTheDialogTakesInput)
{
    // Widgets can't be built without a QApplication, so the test stops here before the first one
    // is constructed.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    MainWindow main;
    int cancelFlag = 0;
    CWorkingWithCancelDlg working(&main.window);
    // The dialog reports a cancel twice, in its own m_bCancelled and through this pointer. The int
    // is declared before the dialog, so it outlives it.
    working.m_pCancelFlag = &cancelFlag;
    working.Start(QStringLiteral("Adding files..."));
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), &working);
    EXPECT_EQ(working.MessageLabel()->text(), QStringLiteral("Adding files..."));

    // A click on the main window while the work runs is dropped, not kept.
    postClick(main.button);
    QCoreApplication::postEvent(main.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                         QStringLiteral("a")));
    // Two rounds show that the first threw the events away. Had they only been put off, the second
    // would have delivered them.
    working.PumpMessages();
    working.PumpMessages();
    EXPECT_EQ(main.clicks, 0);
    EXPECT_EQ(main.edit->text(), QString()) << "keys to the main window are dropped too";

    // Cancel asks; No lets the work go on.
    {
        QString caption, text;
        // Each driver sits in a block of its own, so the one that answers No is gone before the
        // one that answers Yes is armed.
        ModalDialogDriver no(answer("No", &caption, &text));
        // This only queues the click. The question opens inside PumpMessages, which comes back
        // once the driver has answered it.
        postClick(working.CancelButton());
        working.PumpMessages();
        EXPECT_TRUE(no.ran());
        EXPECT_EQ(caption.toStdString(), "Confirm");
        EXPECT_EQ(text.toStdString(), "Are you sure that you want to stop this operation?");
        EXPECT_EQ(working.m_bCancelled, 0);
        EXPECT_EQ(cancelFlag, 0);
    }
    // Yes sets both flags; the window stays until its owner removes it.
    {
        ModalDialogDriver yes(answer("Yes"));
        postClick(working.CancelButton());
        working.PumpMessages();
        EXPECT_TRUE(yes.ran());
        EXPECT_EQ(working.m_bCancelled, 1);
        EXPECT_EQ(cancelFlag, 1);
        EXPECT_TRUE(working.isVisible());
    }

    // Once the work has ended, the main window takes clicks again.
    working.hide();
    // Hiding the window is enough to end the working state; the dialog object itself still exists
    // here.
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr);
    postClick(main.button);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.clicks, 1);
}

TEST(WorkingDialog, TheMainWindowsCloseIsRefusedWhileTheWorkRuns)
{
    MainWindow main;
    CWorkingWithCancelDlg working(&main.window);
    working.Start(QStringLiteral("Adding files..."));
    // The window manager's close of the main window waits in the queue.
    pm::test::closeAsWindowManager(main.window);
    working.PumpMessages();
    EXPECT_TRUE(main.window.isVisible()) << "the close is dropped, not taken as accepted";
    working.hide();
    // The same request as before, now with the working window hidden, so the refusal is shown to
    // depend on that window alone.
    pm::test::closeAsWindowManager(main.window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.window.isVisible()) << "after the work the window closes";
}

TEST(WorkingDialog, EscAsksAlsoWithoutACancelButton)
{
    MainWindow main;
    CWorkingWithCancelDlg working(&main.window);
    // Set before Start, so the window already comes up without the button; Escape is then the way
    // left to ask for a cancel.
    working.m_bShowCancel = 0;
    working.Start(QStringLiteral("Reading registry values..."));
    EXPECT_FALSE(working.CancelButton()->isVisible());

    ModalDialogDriver yes(answer("Yes"));
    QCoreApplication::postEvent(&working, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    working.PumpMessages();
    EXPECT_TRUE(yes.ran());
    EXPECT_EQ(working.m_bCancelled, 1);
    EXPECT_TRUE(working.isVisible()) << "Esc does not close the window";

    // The message line and Cancel keep their places when the window is resized.
    working.ResizeDialog(400, 150);
    EXPECT_EQ(working.size(), QSize(400, 150));
    const QRect cancel = working.CancelButton()->geometry();
    // QRect::bottom() is top + height - 1, so adding 1 gives the true lower edge: 150 - 10 = 140
    // leaves a margin of 10 pixels.
    EXPECT_EQ(cancel.bottom() + 1, 150 - 10);
    // Centred: a button 80 pixels wide would start at (400 - 80) / 2 = 160.
    EXPECT_EQ(cancel.left(), (400 - cancel.width()) / 2);
    // The label takes the full width less 10 pixels on both sides, 400 - 20 = 380. Its height
    // leaves 10 pixels above it and 10 to the button: with the button's top at 115 it is 95 high
    // and covers y 10 to 104.
    EXPECT_EQ(working.MessageLabel()->geometry(), QRect(10, 10, 380, cancel.top() - 20));
}

TEST(HistoryEdit, AppendsAndReplacesLinesWithoutALimit)
{
    const struct
    {
        std::vector<std::pair<char, const char *>> steps; // 'A' append, 'R' replace
        const char *text;
        const char *why;
    } cases[] = {
        {{{'A', "A"}, {'R', "B"}}, "B\n", "the line written last is replaced"},
        {{{'A', "one"}, {'A', "two"}, {'R', "2"}}, "one\n2\n", "only the last line"},
        {{{'R', "first"}}, "first\n", "replacing in an empty log writes the line"},
        {{{'A', ""}, {'A', "x"}}, "\nx\n", "an empty line is a line"},
        {{{'A', "a"}, {'A', ""}, {'R', "b"}}, "a\nb\n", "an empty last line is replaced too"},
    };
    // Every case starts with an empty log. In the second one the log reads "one\ntwo\n" before the
    // replace and "one\n2\n" after it, so the line break at the end stays.
    for (const auto &c : cases) {
        CHistoryEdit log;
        for (const auto &[kind, text] : c.steps) {
            if (kind == 'A')
                log.AppendLine(std::string_view(text));
            else
                log.ReplaceLastLine(std::string_view(text));
        }
        EXPECT_EQ(pm::toUtf8(log.toPlainText()), c.text) << c.why;
    }

    // A long build keeps every line, far beyond an edit's usual limit.
    CHistoryEdit log;
    const QString line(79, QLatin1Char('x'));
    // The second argument is true for i = 0, 500, 1000 and 1500, so both of its values are used
    // while the log grows.
    for (int i = 0; i < 2000; ++i)
        log.AppendLine(line, i % 500 == 0);
    // 79 characters and a line break make 80 per line, 160000 in all; one dropped line would show
    // in the sum.
    EXPECT_EQ(log.toPlainText().size(), 2000 * 80);
    EXPECT_TRUE(log.isReadOnly());
    EXPECT_EQ(log.focusPolicy(), Qt::NoFocus);
}

TEST(QtUserInteraction, MessageBoxesCarryTheCoreCaptionsAndDefaults)
{
    pm::QtUserInteraction ui;
    {
        QString caption, text;
        ModalDialogDriver ok(answer("OK", &caption, &text));
        // The call returns when the box is closed, so the driver must already be waiting at this
        // point.
        ui.showMessage("Could not parse preferences file.  Using default settings.", "Error",
                       pm::MessageIcon::Warning);
        EXPECT_TRUE(ok.ran());
        EXPECT_EQ(caption.toStdString(), "Error");
        EXPECT_EQ(text.toStdString(), "Could not parse preferences file.  Using default settings.");
    }
    // The fixed captions and icons of the program's own boxes.
    const struct
    {
        // Kept as a function, because the box may only open once the loop has armed a driver for
        // it.
        std::function<void()> show;
        const char *caption;
        // showNotice and showError both come up with the warning icon; the caption is what tells
        // them apart.
        QMessageBox::Icon icon;
    } boxes[] = {
        {[] { pm::showNotice(nullptr, QStringLiteral("Enter a name.")); }, "Notice", QMessageBox::Warning},
        {[] { pm::showError(nullptr, QStringLiteral("Disk full")); }, "Error", QMessageBox::Warning},
        {[&] { ui.showMessage("Saved.", "Pellmoor", pm::MessageIcon::Information); }, "Pellmoor",
         QMessageBox::Information},
    };
    for (const auto &b : boxes) {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalDialogDriver driver([&](QWidget &dialog) {
            caption = dialog.windowTitle();
            icon = qobject_cast<QMessageBox *>(&dialog)->icon();
        });
        b.show();
        EXPECT_TRUE(driver.ran()) << b.caption;
        EXPECT_EQ(caption.toStdString(), b.caption);
        EXPECT_EQ(icon, b.icon) << b.caption;
    }

    const struct
    {
        // The first two rows press Enter and expect the default back. The last two press the
        // button against the default, so an implementation that just returned the default would
        // fail.
        bool defaultAnswer;
        const char *button; // nullptr: Enter takes the default
        bool expected;
    } questions[] = {
        {true, nullptr, true}, {false, nullptr, false}, {true, "No", false}, {false, "Yes", true},
    };
    for (const auto &q : questions) {
        QString caption;
        ModalDialogDriver driver([&](QWidget &dialog) {
            caption = dialog.windowTitle();
            if (q.button)
                pm::test::clickButton(dialog, QString::fromLatin1(q.button));
            else
                QTest::keyClick(&dialog, Qt::Key_Return);
        });
        EXPECT_EQ(ui.askYesNo("Overwrite the setup?", "Confirm Overwrite", q.defaultAnswer), q.expected)
            << (q.button ? q.button : "Enter");
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(caption.toStdString(), "Confirm Overwrite");
    }

    // OK and Cancel with the icon asked for, also through the answerer a build
    // runs with; Enter takes OK, Escape Cancel.
    pm::PumpingInteraction building(ui, [] {});
    const struct
    {
        // Either the plain answerer or the one that wraps it; both must give the same answers and
        // show the same box.
        pm::UserInteraction *asked;
        // A row uses either a key or a button, not both; the callback looks at the button first.
        int key; // 0: the button is clicked
        const char *button;
        bool expected;
    } okCancel[] = {
        {&ui, Qt::Key_Return, nullptr, true},  {&ui, Qt::Key_Escape, nullptr, false},
        {&ui, 0, "Cancel", false},             {&ui, 0, "OK", true},
        {&building, 0, "Cancel", false},       {&building, Qt::Key_Return, nullptr, true},
    };
    for (const auto &q : okCancel) {
        QString caption;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalDialogDriver driver([&](QWidget &dialog) {
            caption = dialog.windowTitle();
            // Read while the box is open, as the pointer to it is of no use once the call below
            // has returned.
            buttons = qobject_cast<QMessageBox *>(&dialog)->standardButtons();
            icon = qobject_cast<QMessageBox *>(&dialog)->icon();
            if (q.button)
                pm::test::clickButton(dialog, QString::fromLatin1(q.button));
            else
                QTest::keyClick(&dialog, static_cast<Qt::Key>(q.key));
        });
        EXPECT_EQ(q.asked->askOkCancel("Look for the theme?", "Missing Theme",
                                       pm::MessageIcon::Warning),
                  q.expected)
            << (q.button ? q.button : "key");
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(caption.toStdString(), "Missing Theme");
        // Compares the whole set, so an additional button fails as well as a missing one.
        EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
}

TEST(MessageBoxes, ABoxIsAsWideAsItsCaptionAndLooksAsItsGolden)
{
    MainWindow main;
    int width = 0;
    QImage picture;
    ModalDialogDriver driver([&](QWidget &dialog) {
        width = dialog.width();
        // The picture has to be taken before Return closes the box; the comparison can wait until
        // the call is back.
        picture = dialog.grab().toImage();
        pm::test::pressKey(dialog, Qt::Key_Return);
    });
    pm::showMessageBox(&main.window, QStringLiteral("Bad file."),
                       QStringLiteral("Error Loading Document"), pm::MessageIcon::Error);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(driver.timedOut()) << "Return closes the box";
    QFont title = QApplication::font();
    title.setBold(true);
    // The caption, and the window manager's icon and buttons beside it.
    const QString caption = QStringLiteral("Error Loading Document");
    // The caption is measured in bold, and 100 pixels are added for what stands beside it: a
    // caption 170 pixels wide asks for a box of at least 270.
    EXPECT_GE(width, QFontMetrics(title).horizontalAdvance(caption) + 100);
    expectMatchesGolden(picture, "message_box");
}

TEST(QtUserInteraction, FileChoiceUsesTheConvertedFiltersAndSuffix)
{
    pm::test::TempDir dir;
    pm::QtUserInteraction ui;
    QStringList filters;
    ModalDialogDriver driver(
        choose(QStringLiteral("notes"), [&](QFileDialog &files) {
            // The types as the author reads them.
            if (auto *program = qobject_cast<pm::ProgramFileDialog *>(&files))
                filters = program->nameFilters();
        }));
    // The filter string alternates label and pattern, separated by bars, and ends with two bars.
    // The dialog should show the labels alone, and the first pattern, *.txt, supplies the suffix:
    // "notes" comes back as "notes.txt".
    const std::string chosen =
        ui.chooseFile("Save As", pm::HostPath::fromNative(dir.path() + "/Untitled.pmr"),
                      "Text|*.txt|All files (*.*)|*.*||", true)
            .native();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Text"), QStringLiteral("All files (*.*)")}));
    EXPECT_EQ(chosen, dir.path() + "/notes.txt");

    // Rejecting the dialog stands for the user's Cancel, and the caller then gets no path.
    ModalDialogDriver cancel([](QWidget &dialog) { static_cast<QDialog &>(dialog).reject(); });
    EXPECT_EQ(ui.chooseFile("Open", pm::HostPath::fromNative(dir.path()),
                            "Project Files (*.pmr)|*.pmr||", false)
                  .native(),
              "");
    EXPECT_TRUE(cancel.ran());
}

TEST(QtUserInteraction, ProgressAndCancelGoThroughTheWorkingWindow)
{
    MainWindow main;
    pm::QtUserInteraction ui;
    QString status;
    ui.setProgressSink([&](const QString &text) { status = text; });

    // No working window: progress goes to the status text and no input reaches
    // the windows while the core keeps them responsive.
    ui.setProgress("Scanning...", 1, 10);
    EXPECT_EQ(status, QStringLiteral("Scanning..."));
    EXPECT_FALSE(ui.isCancelled());
    postClick(main.button);
    ui.stayResponsive();
    EXPECT_EQ(main.clicks, 0);
    // What the owner lets through (Stop Build during a build) still works.
    QPushButton stop(QStringLiteral("Stop Build"), &main.window);
    stop.setGeometry(200, 0, 100, 30);
    stop.show();
    int stops = 0;
    QObject::connect(&stop, &QPushButton::clicked, &main.window, [&] { ++stops; });
    // The pump is given the widgets whose input may pass; what is aimed at other windows is still
    // dropped.
    ui.setResponsiveTargets(pm::EventPump({&stop}));
    // Both clicks wait in the same queue and are handled in the same round, so the counts below
    // prove that the target decides and not the moment.
    postClick(&stop);
    postClick(main.button);
    ui.stayResponsive();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(main.clicks, 0);

    CWorkingWithCancelDlg working(&main.window);
    working.Start(QStringLiteral("Working"));
    // The same call as before, but a working window is open now, so the text lands in its message
    // line.
    ui.setProgress("Adding C:\\Files\\a.txt", 2, 10);
    EXPECT_EQ(working.MessageLabel()->text(), QStringLiteral("Adding C:\\Files\\a.txt"));
    ModalDialogDriver yes(answer("Yes"));
    postClick(working.CancelButton());
    // Keeping the windows responsive also works off the queued Cancel, so the question comes up
    // inside this call and the answer is known when it returns.
    ui.stayResponsive();
    EXPECT_TRUE(yes.ran());
    EXPECT_TRUE(ui.isCancelled());
}

TEST(QtFolderPicker, GivesTheChosenFolderOrNothing)
{
    pm::test::TempDir dir;
    pm::QtFolderPicker picker;
    QString title;
    ModalDialogDriver folder(choose(pm::toQString(dir.path()), [&](QFileDialog &files) {
        title = files.windowTitle();
        // Checked while the dialog is open and before a folder is selected, so this is the folder
        // the picker started in.
        EXPECT_EQ(files.directory().absolutePath().toStdString(), dir.path());
    }));
    EXPECT_EQ(picker.ChooseFolder("Select Theme Folder", dir.path()), dir.path());
    EXPECT_TRUE(folder.ran());
    EXPECT_EQ(title.toStdString(), "Select Theme Folder");

    ModalDialogDriver cancel([](QWidget &dialog) { static_cast<QDialog &>(dialog).reject(); });
    EXPECT_EQ(picker.ChooseFolder("Select Theme Folder", ""), "");
    EXPECT_TRUE(cancel.ran());
}

} // namespace
