/*
 * Tests a progress window that is up beside the running code and a folder dialog that blocks until
 * it is closed. The progress window is used directly: a test creates it over an owner window,
 * moves it along and checks the texts, the cancel flags and whether the owner is enabled. The
 * folder dialog needs a driver set up before exec, whose callback does the typing, clicking and
 * looking while the dialog is up; the result and the chosen path are checked after exec returns.
 * Folders are made in a temporary directory of each test. Golden pictures cover the looks of both.
 */
#include "desktop/common/dialogs/CProgressDlg.h"
#include "desktop/common/dialogs/CSelectFolderDialog.h"
#include "desktop/common/interaction/QtText.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace {

using pm::test::ModalDialogDriver;

// --- CProgressDlg

TEST(ProgressDlg, ThePercentageOfAPositionFollowsTheModuloRule)
{
    // A position exactly at the end gives 100 %; any other is taken modulo 100, so 150 of 100
    // gives 50 % and 200 gives 0 %. The lower end is subtracted first: 30 in 10 to 50 is 20 of 40,
    // hence 50 %. An empty range gives 0 % without a division. The widest range spans more than an
    // int can hold, so the difference needs a wider type.
    const struct
    {
        int position, lower, upper;
        const char *text;
        const char *why;
    } rows[] = {
        {0, 0, 100, "0%", "the start"},
        {50, 0, 100, "50%", "half"},
        {99, 0, 100, "99%", "just below the end"},
        {100, 0, 100, "100%", "the end exactly"},
        {150, 0, 100, "50%", "beyond the end: modulo 100"},
        {200, 0, 100, "0%", "twice the range is not 100"},
        {30, 10, 50, "50%", "a range that does not start at 0"},
        {5, 5, 5, "0%", "an empty range divides by nothing"},
        {0, 0, 0, "0%", "an empty range at 0"},
        {INT_MAX, INT_MIN, INT_MAX, "100%", "the widest range does not overflow"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(CProgressDlg::PercentText(row.position, row.lower, row.upper).toStdString(),
                  row.text)
            << row.why;
    }
}

// A shown window for the progress window to disable and give back.
struct Owner
{
    Owner()
    {
        window.resize(300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, pm::test::kEventGuardMs));
    }
    QWidget window;
};

TEST(ProgressDlg, IsUpModelesslyWithItsOwnerDisabled)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    Owner owner;
    // Declared before the progress window, which keeps its address and writes to it on a cancel.
    int workCancelled = 0;
    CProgressDlg progress;
    progress.m_pCancelFlag = &workCancelled;
    EXPECT_EQ(progress.windowTitle().toStdString(), "Progress");
    ASSERT_TRUE(progress.Create(&owner.window));
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(progress.isModal());
    EXPECT_FALSE(owner.window.isEnabled()) << "the owner is disabled while the window is up";
    // Must stay enabled while its owner is not, or Cancel could not be clicked.
    EXPECT_TRUE(progress.isEnabled());
    EXPECT_EQ(progress.ProgressBar()->value(), 0);

    // The bar, the percentage and the steps.
    progress.SetStep(20);
    // SetPos and StepIt return the position they leave, not the new one. The step of 20 goes from
    // 50 to 70, and the offset of 29 goes on to 99.
    EXPECT_EQ(progress.SetPos(50), 0) << "the previous position";
    EXPECT_EQ(progress.PercentLabel()->text().toStdString(), "50%");
    EXPECT_EQ(progress.StepIt(), 50);
    EXPECT_EQ(progress.PercentLabel()->text().toStdString(), "70%");
    progress.OffsetPos(29);
    EXPECT_EQ(progress.PercentLabel()->text().toStdString(), "99%");
    progress.SetPos(150);
    // The label is worked out from the real position, 150, and wraps to 50 %, while the bar stops
    // at its end. The two differ on purpose once a position is beyond the range.
    EXPECT_EQ(progress.PercentLabel()->text().toStdString(), "50%");
    EXPECT_EQ(progress.ProgressBar()->value(), 100) << "the bar stays inside its range";
    progress.SetStatus(QStringLiteral("Copying files"));
    progress.SetSubStatus(QStringLiteral("setup.exe"));
    EXPECT_EQ(progress.StatusLabel()->text().toStdString(), "Copying files");
    EXPECT_EQ(progress.SubStatusLabel()->text().toStdString(), "setup.exe");

    // An empty range shows 0 % instead of dividing by zero.
    progress.SetRange(5, 5);
    progress.SetPos(5);
    EXPECT_EQ(progress.PercentLabel()->text().toStdString(), "0%");

    // Enter closes nothing; Cancel and Esc set both flags and the window stays.
    pm::test::pressKey(progress, Qt::Key_Return);
    EXPECT_TRUE(progress.isVisible());
    // Enter is the key that commonly presses a dialog's default button, so this makes sure that it
    // neither closes the window nor counts as a cancel.
    EXPECT_EQ(progress.m_bCancel, 0);
    EXPECT_FALSE(progress.CheckCancelButton());
    pm::test::clickAsUser(*progress.CancelButton());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.m_bCancel, 1);
    // A cancel is reported in two places: the window's own flag, read through CheckCancelButton,
    // and the flag of the work it was given.
    EXPECT_EQ(workCancelled, 1);
    EXPECT_TRUE(progress.CheckCancelButton());
    // Asking takes the cancel away, so a caller has to act on the first true; a second question
    // gives false.
    EXPECT_FALSE(progress.CheckCancelButton()) << "the check clears the flag";
    // Put back by hand, so that the 1 checked below can only come from Esc.
    workCancelled = 0;
    pm::test::pressKey(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(workCancelled, 1);
    EXPECT_TRUE(progress.CheckCancelButton());

    progress.DestroyWindow();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(owner.window.isEnabled()) << "the owner is enabled again";
}

// The owner is given back as it was found. If it was already disabled, the window takes no part in
// that and must not enable it at the end; if the window did disable it, the owner must be enabled
// again even when DestroyWindow was not called.
TEST(ProgressDlg, AnOwnerThatWasDisabledStaysDisabled)
{
    Owner owner;
    owner.window.setEnabled(false);
    {
        CProgressDlg progress(QStringLiteral("Reading files"));
        ASSERT_TRUE(progress.Create(&owner.window));
        EXPECT_EQ(progress.windowTitle().toStdString(), "Reading files");
        // 0 says that this window was not the one to disable the owner, so DestroyWindow leaves
        // the owner as it is.
        EXPECT_EQ(progress.m_bParentDisabled, 0);
        progress.DestroyWindow();
    }
    EXPECT_FALSE(owner.window.isEnabled());
    // A window removed without DestroyWindow still gives the owner back.
    owner.window.setEnabled(true);
    {
        // The inner block ends the window's life before the last check, which makes the destructor
        // do the enabling.
        CProgressDlg progress;
        progress.Create(&owner.window);
        EXPECT_FALSE(owner.window.isEnabled());
    }
    EXPECT_TRUE(owner.window.isEnabled());
}

TEST(ProgressDlg, LooksAsItsGolden)
{
    Owner owner;
    CProgressDlg progress;
    progress.Create(&owner.window);
    progress.SetStatus(QStringLiteral("Copying files"));
    progress.SetSubStatus(QStringLiteral("readme.txt"));
    // A position part of the way along, so that the picture shows the bar partly filled and a
    // percentage other than 0.
    progress.SetPos(40);
    expectMatchesGolden(progress.grab().toImage(), "progress_dialog");
    progress.DestroyWindow();
}

// --- CSelectFolderDialog

// Answers a message box, keeping its text.
struct Answer
{
    // Reads the caption and the text before it clicks, because the click closes the box. The
    // callback keeps a pointer to this object, so an Answer must stay where it was made.
    explicit Answer(const char *button)
        : driver([this, button](QWidget &box) {
              caption = box.windowTitle();
              if (auto *message = qobject_cast<QMessageBox *>(&box))
                  text = message->text();
              EXPECT_TRUE(pm::test::clickButton(box, QString::fromLatin1(button)));
          })
    {
    }
    // Declared before the driver, so that they exist for as long as its callback may write to
    // them.
    QString caption, text;
    ModalDialogDriver driver;
};

TEST(SelectFolderDialog, ListsFoldersAndItsFieldFollowsTheFolderShown)
{
    pm::test::TempDir temp;
    const QString root = QString::fromStdString(temp.path());
    // One folder with another inside it, and a file beside it: the list has to show a single row,
    // Sub.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Sub/Inner")));
    pm::test::writeBytes(temp.file("notes.txt"), "x");

    CSelectFolderDialog dialog(false, root);
    ModalDialogDriver look([&](QWidget &) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Select folder");
        EXPECT_NE(pm::test::findButton(dialog, QStringLiteral("Select")), nullptr);
        // The checks below find the widgets of Qt's own file dialog by their object names; a
        // dialog of the platform would have none of them.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly)) << "folders only";
        auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(fileName, nullptr);
        EXPECT_FALSE(fileName->isVisible()) << "the file-name field gives way";
        EXPECT_TRUE(dialog.CurrentFolderEdit()->isVisible());
        EXPECT_EQ(dialog.CurrentFolderEdit()->text(), root);
        bool labelled = false;
        for (auto *label : dialog.findChildren<QLabel *>())
            labelled |= label->text() == QStringLiteral("Current Folder") && label->isVisible();
        EXPECT_TRUE(labelled);

        // A double click going into a folder writes it into the field; the
        // list fills as the folder is read.
        auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        QModelIndex sub;
        // Qt reads the folder in the background, so the rows are looked through again until Sub
        // turns up or the time is over.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QModelIndex top = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(top); ++row) {
                const QModelIndex index = list->model()->index(row, 0, top);
                if (index.data().toString() == QStringLiteral("Sub"))
                    sub = index;
            }
            return sub.isValid();
        }, pm::test::kEventGuardMs));
        ASSERT_TRUE(sub.isValid());
        EXPECT_EQ(list->model()->rowCount(list->rootIndex()), 1) << "folders only";
        const QPoint at = list->visualRect(sub).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The field shows the folder without a separator at its end, while the chosen path checked
        // after exec has one.
        EXPECT_EQ(dialog.CurrentFolderEdit()->text().toStdString(),
                  (root + QStringLiteral("/Sub")).toStdString());
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Select")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(look.ran());
    EXPECT_EQ(dialog.m_strPath.toStdString(), (root + QStringLiteral("/Sub/")).toStdString());
}

// Runs one dialog per row: types a folder, presses Select, answers the question and, where the
// folder cannot be made, the failure message after it. The rows share one directory, so each of
// them uses a name of its own.
TEST(SelectFolderDialog, ATypedFolderThatDoesNotExistIsCreatedWhenTheAuthorAgrees)
{
    pm::test::TempDir temp;
    const QString root = QString::fromStdString(temp.path());
    pm::test::writeBytes(temp.file("file"), "x");
    const struct
    {
        const char *typed;
        const char *answer; // to the question; none when no question comes
        int result;
        // Null marks the row that has to fail: "file" is a plain file, so no folder can be made
        // below it.
        const char *chosen;  // below root; null: none
        bool exists;         // the folder exists afterwards
        const char *why;
    } rows[] = {
        {"/New/Deeper///", "Yes", QDialog::Accepted, "/New/Deeper/", true,
         "every missing level is made; trailing separators go"},
        {"/Later", "No", QDialog::Accepted, "/Later/", false,
         "No goes on with the folder as typed"},
        {"/file/Below", "Yes", QDialog::Rejected, nullptr, false,
         "a folder that cannot be made keeps the dialog open"},
        {"", nullptr, QDialog::Accepted, "/", true, "an empty field takes the folder shown"},
        {"Relative", "Yes", QDialog::Accepted, "/Relative/", true,
         "a relative path lies below the folder shown"},
    };
    for (const auto &row : rows) {
        CSelectFolderDialog dialog(false, root);
        QString question, failure, failureCaption;
        bool openAfterFailure = false;
        const QString typed = QString::fromUtf8(row.typed);
        // A typed path that starts with a separator is put below the temporary directory. The
        // others, the empty one included, go into the field as they are, so that the dialog itself
        // has to complete them.
        const bool absolute = typed.startsWith(QLatin1Char('/'));
        ModalDialogDriver run([&](QWidget &) {
            dialog.CurrentFolderEdit()->setText(absolute ? root + typed : typed);
            std::unique_ptr<Answer> failed;
            // Both drivers must live until the click on Select returns, since the boxes come up
            // during that click.
            std::unique_ptr<ModalDialogDriver> asked;
            if (row.answer != nullptr) {
                asked = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                    if (auto *message = qobject_cast<QMessageBox *>(&box))
                        question = message->text();
                    // The failure's message comes up once the question is answered.
                    if (row.chosen == nullptr)
                        failed = std::make_unique<Answer>("OK");
                    EXPECT_TRUE(pm::test::clickButton(box, QString::fromLatin1(row.answer)));
                });
            }
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Select")));
            if (asked) {
                EXPECT_TRUE(asked->ran()) << row.why;
            }
            if (row.chosen == nullptr) {
                ASSERT_NE(failed, nullptr) << row.why;
                EXPECT_TRUE(failed->driver.ran()) << row.why;
                failure = failed->text;
                failureCaption = failed->caption;
            }
            // Noted here because the dialog is closed by the time exec returns. After a failure it
            // has to be still open, and Cancel then ends it with the Rejected that the row
            // expects.
            openAfterFailure = dialog.isVisible();
            if (dialog.isVisible()) {
                EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
            }
        });
        EXPECT_EQ(dialog.exec(), row.result) << row.why;
        const QString typedPath = absolute ? root + typed : root + QLatin1Char('/') + typed;
        if (row.answer != nullptr) {
            // The question names the folder without its trailing separators: "/New/Deeper///" is
            // asked about as "/New/Deeper" below the root.
            QString bare = typedPath;
            while (bare.endsWith(QLatin1Char('/')))
                bare.chop(1);
            EXPECT_EQ(question.toStdString(),
                      bare.toStdString()
                          + "\n\nThis path does not exist. Do you want to create it?")
                << row.why;
        }
        if (row.chosen == nullptr) {
            EXPECT_TRUE(openAfterFailure) << row.why;
            const QString below = root + QStringLiteral("/file/Below");
            EXPECT_EQ(failure.toStdString(), "Could not create folder:\n" + pm::toUtf8(below))
                << row.why;
            EXPECT_EQ(failureCaption, QApplication::applicationName()) << row.why;
            // A folder that could not be made must not be left behind as the choice.
            EXPECT_TRUE(dialog.m_strPath.isEmpty()) << row.why;
            continue;
        }
        EXPECT_EQ(dialog.m_strPath.toStdString(),
                  (root + QString::fromUtf8(row.chosen)).toStdString())
            << row.why;
        // For the answer No the dialog is accepted and gives a path although the folder does not
        // exist, so an accepted dialog is no promise that the folder is there.
        EXPECT_EQ(QFileInfo(root + QString::fromUtf8(row.chosen)).isDir(), row.exists) << row.why;
    }
}

TEST(SelectFolderDialog, ShowsFilesThroughItsFilterWhenAsked)
{
    pm::test::TempDir temp;
    const QString root = QString::fromStdString(temp.path());
    // Shows files as well as folders, with one filter for them.
    CSelectFolderDialog dialog(true, root, QStringLiteral("Text (*.txt)"));
    ModalDialogDriver look([&](QWidget &) {
        EXPECT_FALSE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Text (*.txt)")});
        auto *types = dialog.findChild<QWidget *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_TRUE(types->isVisible()) << "the filter shows with files and a filter";
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());

    // The same box for the file types also exists in a dialog for folders alone, so the test asks
    // whether it is visible and not whether it is there.
    CSelectFolderDialog folders(false, root);
    ModalDialogDriver plain([&](QWidget &) {
        auto *types = folders.findChild<QWidget *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_FALSE(types->isVisible());
    });
    folders.exec();
    EXPECT_TRUE(plain.ran());
}

TEST(SelectFolderDialog, ItsFieldAndButtonsLookAsTheirGolden)
{
    pm::test::TempDir temp;
    CSelectFolderDialog dialog(false, QString::fromStdString(temp.path()));
    // A fixed size keeps the width and the layout of the picture the same from run to run.
    dialog.resize(520, 360);
    ModalDialogDriver look([&](QWidget &) {
        // The folder shown is the test's own, a different path each run: the
        // picture is of the field and the buttons below the list, with a
        // typed path.
        dialog.CurrentFolderEdit()->setText(QStringLiteral("/home/author/Setup Files"));
        const QImage whole = dialog.grab().toImage();
        const QWidget *select = pm::test::findButton(dialog, QStringLiteral("Select"));
        ASSERT_NE(select, nullptr);
        const int top = dialog.CurrentFolderEdit()->mapTo(&dialog, QPoint(0, 0)).y() - 6;
        const int topButtons = select->mapTo(&dialog, QPoint(0, 0)).y() - 6;
        // The field and the button need not start at the same height. The smaller y is the higher
        // of the two, and the 6 pixels above it keep their upper edges in the picture.
        const int from = std::min(top, topButtons);
        // Cuts out the full width from that height down to the bottom, which leaves the changing
        // path and the list above it out.
        expectMatchesGolden(whole.copy(0, from, whole.width(), whole.height() - from),
                            "select_folder_dialog_bottom");
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());
}

} // namespace
