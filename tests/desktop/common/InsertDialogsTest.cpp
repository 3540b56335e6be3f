// The dialogs by which every window inserts a variable name or a file
// reference: run as their callers run them, answered through the modal-dialog
// driver.

#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/core/FileReferences.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pm::test::ModalDialogDriver;

// Answers a message box, keeping its caption and text.
std::function<void(QWidget &)> answerOk(QString &caption, QString &text)
{
    // The lambda keeps references to both strings, so they must outlive the driver that holds it.
    // If the dialog is not a QMessageBox, the text stays as it was and a caller's check on it
    // fails.
    return [&caption, &text](QWidget &dialog) {
        caption = dialog.windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            text = box->text();
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    };
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// --- CVarListDlg

TEST(VarListDlg, OffersTheNamesSortedAndGivesTheOneDoubleClicked)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CVarListDlg dialog;
    dialog.m_strTitle = QStringLiteral("Insert Variable");
    dialog.m_List = {"%ProductName%", "%AppFolder%", "%CompanyName%"};
    // exec() blocks until the dialog closes, so the driver has to exist before that call. Its
    // callback works on the open dialog, and ran() afterwards proves that the checks inside were
    // reached.
    ModalDialogDriver pick([&](QWidget &) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Insert Variable");
        EXPECT_EQ(rows(dialog.List()).join(QLatin1Char(',')).toStdString(),
                  "%AppFolder%,%CompanyName%,%ProductName%");
        EXPECT_EQ(dialog.List()->currentRow(), 0) << "the first entry is selected";
        // Row 2 is the last after sorting, %ProductName%, though that name was given first. The
        // result therefore shows that the choice is taken from the sorted row and not from the
        // position in m_List.
        QListWidgetItem *item = dialog.List()->item(2);
        const QPoint centre = dialog.List()->visualItemRect(item).center();
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, centre);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "a double click is OK";
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(dialog.m_strSelected, "%ProductName%");
}

TEST(VarListDlg, AnEmptyListAsksForAValueAndCancelCloses)
{
    CVarListDlg dialog;
    EXPECT_EQ(dialog.m_strTitle.toStdString(), "Insert Value");
    QString caption, text;
    // Declared outside the callback but filled inside it. The notice opens while the click on OK
    // is still being handled, so its driver must be made just before that click, and ran() can be
    // asked as soon as the click returns.
    std::unique_ptr<ModalDialogDriver> notice;
    ModalDialogDriver run([&](QWidget &) {
        EXPECT_EQ(dialog.List()->count(), 0);
        notice = std::make_unique<ModalDialogDriver>(answerOk(caption, text));
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        EXPECT_TRUE(notice->ran());
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(caption.toStdString(), "Notice");
    EXPECT_EQ(text.toStdString(), "Please select a value from the list.");
    EXPECT_EQ(dialog.m_strSelected, "");
}

TEST(VarListDlg, AWideEntryScrollsIntoViewAndTheDialogLooksAsItsGolden)
{
    CVarListDlg dialog;
    dialog.m_strTitle = QStringLiteral("Insert Variable");
    dialog.m_List = {"%AppFolder%", "%ProductName%", "%ProductVer%", "%CompanyName%",
                     "%AppShortcutFolderName%", "%WindowTitle%"};
    ModalDialogDriver look([&](QWidget &) {
        // The selection's colour depends on the window being active.
        dialog.activateWindow();
        // A failed ASSERT in a lambda leaves only the lambda. The test itself goes on to exec()'s
        // return and the wide entry below.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        expectMatchesGolden(dialog.grab().toImage(), "var_list_dialog");
        dialog.m_List.clear();
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());

    // The same dialog object is run a second time with new contents, so its list has to follow
    // m_List at each run. Two hundred wide letters exceed the viewport, and a scroll bar maximum
    // above 0 means there is something to scroll to.
    dialog.m_List = {std::string(200, 'W')};
    ModalDialogDriver wide([&](QWidget &) {
        EXPECT_GT(dialog.List()->horizontalScrollBar()->maximum(), 0);
    });
    dialog.exec();
    EXPECT_TRUE(wide.ran());
}

// --- CInsertFileReferenceDlg

// The project as the dialog sees it: two file lists, the primer files, and
// views that add files (or refuse a file they have).
class Project : public pm::FileReferenceProject
{
public:
    Project()
    {
        // The app.exe entry goes in twice on purpose, so that the archive holds four entries but
        // the dialog has only three different lines to show. The constructor uses add(), which
        // does not look for duplicates.
        add(archive, "%AppFolder%", "app.exe");
        add(archive, "%AppFolder%\\Docs", "manual.pdf");
        add(archive, "%AppFolder%", "app.exe");
        add(archive, "%AppFolder%", "app.ico");
        add(external, "%SourceDrive%\\Extras", "tool.dll");
        // One primer path has a directory and the other is a bare name, because the dialog
        // displays the two differently.
        for (const char *path : {"C:\\files\\setup.ini", "license.txt"}) {
            primers.push_back(std::make_unique<CPrimerFile>());
            primers.back()->m_SourcePath = path;
        }
    }
    const CSetupFileDataList &Files(bool isArchive) const override
    {
        return isArchive ? archive : external;
    }
    // The list is handed out for writing. A primer file added in the dialog lands here directly,
    // without passing through AddFileToList().
    CPrimerFileList &PrimerFiles() override { return primers; }
    CSetupFileData *AddFileToList(bool isArchive, const std::string &path) override
    {
        CSetupFileDataList &list = isArchive ? archive : external;
        // Keeps what follows the last forward slash: "/tmp/a/extra.ini" gives "extra.ini". Without
        // a slash find_last_of() gives npos, npos + 1 wraps to 0, and the whole path is the name.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Only the file name is compared, not the destination, and each list is searched by
        // itself. A name already in the archive can still be added to the external files. The null
        // result is how the dialog learns of a refusal.
        for (const auto &entry : list) {
            if (entry->m_FileName == name)
                return nullptr;
        }
        return add(list, "%AppFolder%", name);
    }

    CSetupFileDataList archive;
    CSetupFileDataList external;
    CPrimerFileList primers;

private:
    static CSetupFileData *add(CSetupFileDataList &list, const char *dest, const std::string &name)
    {
        list.push_back(std::make_unique<CSetupFileData>());
        list.back()->m_Dest = dest;
        list.back()->m_FileName = name;
        // The list owns the entry. The pointer stays good when the list grows, since growth moves
        // the unique_ptr and not the object it points to.
        return list.back().get();
    }
};

// Placements go to a profile of the test's own.
struct Placements
{
    // The profile must stay above the override: members are destroyed in reverse order, so the
    // override ends before the profile it refers to is gone.
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> scope{profile};
};

TEST(InsertFileReferenceDlg, ListsEachSourceThroughItsFilter)
{
    Placements placements;
    Project project;
    CInsertFileReferenceDlg dialog(project);
    ModalDialogDriver pick([&](QWidget &) {
        QListWidget *list = dialog.List();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Insert File Reference");
        EXPECT_TRUE(dialog.SourceButton(0)->isChecked());
        // Capitals sort before small letters here, which puts Docs\manual.pdf ahead of app.exe.
        EXPECT_EQ(rows(list).join(QLatin1Char(',')).toStdString(),
                  "%AppFolder%\\Docs\\manual.pdf,%AppFolder%\\app.exe,%AppFolder%\\app.ico")
            << "sorted; one line for two entries of one destination and name";
        // Patterns are separated by a bar and one match is enough. manual.pdf matches none and
        // drops out; *.dll finds nothing in the archive but lets tool.dll through once the
        // external source is chosen.
        dialog.FilterEdit()->setText(QStringLiteral("*.ico|*.exe|*.dll"));
        dialog.FillList();
        EXPECT_EQ(rows(list).join(QLatin1Char(',')).toStdString(),
                  "%AppFolder%\\app.exe,%AppFolder%\\app.ico");
        dialog.SourceButton(1)->click();
        EXPECT_EQ(rows(list).join(QLatin1Char(',')).toStdString(), "%SourceDrive%\\Extras\\tool.dll")
            << "the filter stays";
        dialog.FilterEdit()->setText(QString());
        dialog.FillList();
        EXPECT_EQ(list->count(), 0) << "an empty filter lists nothing";
        dialog.FilterEdit()->setText(QStringLiteral("*.*"));
        // No FillList() call is needed here, because choosing a source refills the list with the
        // filter text of that moment.
        dialog.SourceButton(2)->click();
        // The directory C:\files is replaced by the folder variable, leaving
        // %TempLaunchFolder%\setup.ini.
        EXPECT_EQ(rows(list).join(QLatin1Char(',')).toStdString(),
                  "%TempLaunchFolder%\\setup.ini,license.txt")
            << "a primer file with a bare name is listed as it is";
        expectMatchesGolden(dialog.grab().toImage(), "insert_file_reference_dialog");
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(dialog.m_strResult, "%TempLaunchFolder%\\setup.ini");
    EXPECT_EQ(dialog.m_nSource, 2);
    EXPECT_EQ(dialog.m_strFilter, "*.*");
    // Only the end of the stored text is compared, so the numbers before it may differ from run to
    // run.
    EXPECT_TRUE(placements.profile.GetProfileString("Placement", "InsertFileRef").ends_with(",420,360"))
        << "the dialog keeps its place and size";
}

TEST(InsertFileReferenceDlg, OnlyTheAllowedSourcesAndASelectionToConfirm)
{
    Placements placements;
    Project project;
    CInsertFileReferenceDlg dialog(project);
    // These fields carry the caller's choices in and must be set before exec(). Source and filter
    // also carry the user's last choices out, as the test above checks.
    dialog.m_nSource = 2;
    dialog.m_strFilter = "*.ico|*.exe|*.dll";
    dialog.m_bArchiveAllowed = false;
    dialog.m_bExternalAllowed = false;
    QString caption, text;
    std::unique_ptr<ModalDialogDriver> notice;
    ModalDialogDriver run([&](QWidget &) {
        EXPECT_FALSE(dialog.SourceButton(0)->isEnabled());
        EXPECT_FALSE(dialog.SourceButton(1)->isEnabled());
        EXPECT_TRUE(dialog.SourceButton(2)->isChecked());
        QTest::mouseClick(dialog.SourceButton(0), Qt::LeftButton);
        EXPECT_TRUE(dialog.SourceButton(2)->isChecked()) << "a disabled source cannot be chosen";
        EXPECT_EQ(dialog.List()->count(), 0) << "no primer file passes the filter";
        notice = std::make_unique<ModalDialogDriver>(answerOk(caption, text));
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        EXPECT_TRUE(notice->ran());
        EXPECT_TRUE(dialog.isVisible());
    });
    // The callback leaves the dialog open after the notice, so exec() must end as a rejection and
    // not as a late OK.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(caption.toStdString(), "Notice");
    EXPECT_EQ(text.toStdString(), "Select a file then click OK");
}

TEST(InsertFileReferenceDlg, AddFileJoinsTheProjectOnce)
{
    Placements placements;
    pm::test::TempDir dir;
    const std::string path = dir.file("extra.ini");
    // The file is really written to disk, as the file dialog is to pick an existing one.
    pm::test::writeBytes(path, "[x]\n");
    pm::QtUserInteraction qt;
    pm::ScopedUserInteraction scope(qt);
    Project project;
    CInsertFileReferenceDlg dialog(project);
    dialog.m_nSource = 2;

    auto choose = [&](QWidget &files) {
        auto *fileDialog = qobject_cast<QFileDialog *>(&files);
        ASSERT_NE(fileDialog, nullptr);
        pm::test::selectFileAsUser(*fileDialog, pm::toQString(path));
        // QFileDialog declares accept() protected, while in QDialog it is public. The call through
        // the base pointer is allowed and, being virtual, still runs the file dialog's own
        // version.
        static_cast<QDialog *>(fileDialog)->accept();
    };
    struct Row
    {
        int source;
        const char *selected;
    };
    // One file goes to two sources: the primer files show it under %TempLaunchFolder%, the archive
    // under %AppFolder%. Having it in the first does not stop the second. The array hides the
    // rows() helper within this test.
    const Row rows[] = {{2, "%TempLaunchFolder%\\extra.ini"}, {0, "%AppFolder%\\extra.ini"}};
    QStringList messages;
    ModalDialogDriver run([&](QWidget &) {
        for (const Row &row : rows) {
            dialog.SourceButton(row.source)->click();
            ModalDialogDriver add(choose);
            dialog.AddFileButton()->click();
            EXPECT_TRUE(add.ran());
            ASSERT_NE(dialog.List()->currentItem(), nullptr);
            EXPECT_EQ(dialog.List()->currentItem()->text().toStdString(), row.selected)
                << "the new file is listed and selected";

            // The same file again is refused.
            QString caption, text;
            // Two modal dialogs follow one click. The driver for the message box is made only when
            // the file dialog is already open, and before the file is chosen, since accepting it
            // leads straight to the refusal. It stays null if the file dialog never came up.
            std::unique_ptr<ModalDialogDriver> refused;
            ModalDialogDriver again([&](QWidget &files) {
                refused = std::make_unique<ModalDialogDriver>(answerOk(caption, text));
                choose(files);
            });
            dialog.AddFileButton()->click();
            ASSERT_TRUE(refused && refused->ran());
            messages << caption + QLatin1Char(':') + text;
        }
    });
    dialog.exec();
    EXPECT_TRUE(run.ran());
    // Two primer files from the start plus one: the repeated attempt added nothing.
    ASSERT_EQ(project.primers.size(), 3u);
    EXPECT_EQ(project.primers.back()->m_SourcePath, path);
    EXPECT_EQ(project.archive.back()->m_FileName, "extra.ini");
    const QString refused =
        QStringLiteral("Status:Failed to add file to project. The file already exists.");
    // One refusal for each row, with the same words whether the primer list or the archive already
    // had the file.
    EXPECT_EQ(messages, QStringList({refused, refused}));
}

} // namespace
