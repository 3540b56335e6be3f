/*
 * Checks the two file lists of a project, the sheet that edits their columns, and two smaller
 * parts of the file pages. Most tests build a SampleLists: it opens the sample project in a
 * temporary fixture, adds an entry for an absent file and attaches two views to the one document.
 * A test then changes the document, the disk or the settings, lets the views update, and compares
 * whole columns as joined text. Updates arrive in three ways, through a direct OnUpdate or
 * RefreshFileInfo, through a recorded document change, or through accepting the columns sheet.
 * OnUpdate(1) refills rows without reading files, while OnUpdate(0) reads them too.
 */
#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/files/CColumnsPropertyPage.h"
#include "desktop/files/CColumnsSheet.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/CDragAndDropListCtrl.h"
#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/FileListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;

// Answers every question with Yes and keeps it.
class YesInteraction : public pm::RecordingInteraction
{
public:
    // The base call is made for its recording alone; its answer is dropped and true returned, so
    // code that asks goes down its Yes branch.
    bool askYesNo(std::string_view text, std::string_view caption, bool answer) override
    {
        RecordingInteraction::askYesNo(text, caption, answer);
        return true;
    }
};

// The sample project with one more archive file that is not on disk, shown in
// both lists.
struct SampleLists
{
    // The order matters: the column files are copied first, the project is opened next, and the
    // views are attached last, so their first fill already finds the extra entry without any
    // change being announced.
    SampleLists()
    {
        for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
            fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                          f.m_dataFolder + "/Data/" + name);
        doc = f.makeDocument();
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(std::string(PELLMOOR_SOURCE_DIR) + "/samples/Sample.pmr")).ok());
        // The full name points into the fixture's own folder, where nothing has been written under
        // that name, so the entry counts as Missing until a test creates the file there.
        auto gone = std::make_unique<CSetupFileData>();
        gone->m_FileName = "gone.txt";
        gone->m_FullName = f.file("gone.txt");
        gone->m_Source = f.m_dir.path();
        gone->m_Ext = "txt";
        // The entry goes straight into the list with no recorded change. The undo history
        // therefore knows nothing of it, which decides what the undo test below expects.
        doc->m_Content.m_ArchiveFiles.push_back(std::move(gone));
        archive = std::make_unique<CDesignView>(0);
        external = std::make_unique<CDesignView>(1);
        archive->resize(900, 300);
        archive->SetDocument(doc.get(), f.m_folders);
        external->SetDocument(doc.get(), f.m_folders);
    }

    // Finds a column by its header text, since positions change when columns are hidden or moved.
    // A column that is not shown gives -1, which the sheet tests use as proof that it is hidden.
    static int section(const CDesignView &view, const char *name)
    {
        const auto *model = view.GetModel();
        for (int i = 0; i < model->columnCount(); ++i) {
            if (model->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(name))
                return i;
        }
        return -1;
    }
    // Rows are counted as the view shows them at the moment, after sorting and filtering. Name a
    // column that is shown: for a hidden one section gives -1, which addresses no cell.
    static QVariant cell(const CDesignView &view, int row, const char *column,
                         int role = Qt::DisplayRole)
    {
        const auto *model = view.GetModel();
        return model->data(model->index(row, section(view, column)), role);
    }
    // Joins one column from top to bottom with a semicolon after each row, so a single comparison
    // checks the values, their order and the number of rows. A list without rows gives an empty
    // string.
    static std::string column(const CDesignView &view, const char *name)
    {
        std::string texts;
        for (int row = 0; row < view.GetRowCount(); ++row)
            texts += pm::toUtf8(cell(view, row, name).toString()) + ";";
        return texts;
    }
    // The file that holds the user's own column settings: accepting the sheet leaves it on disk,
    // and a confirmed revert removes it.
    std::string userColumnFile() const { return f.m_folders.GetFilePath(3); }

    // Members are destroyed in reverse order, so the fixture, whose folders the document and views
    // were given, must stay first to go last.
    DocumentFixture f;
    std::unique_ptr<CDesignDoc> doc;
    // The views go before the document they show.
    std::unique_ptr<CDesignView> archive;
    std::unique_ptr<CDesignView> external;
};

// The sample's own three files come first and the added entry is row 3, which is why the colour
// checks compare row 3 with row 0.
TEST(FileListView, TheSampleShowsItsRowsTotalsAndAMissingFileInRed)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    SampleLists s;
    EXPECT_EQ(s.column(*s.archive, "Name"), "readme.txt;license.txt;notes.txt;gone.txt;");
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;Missing;");
    // These add up to the total checked below: 79 + 42 + 49 + 0 = 170 bytes. The missing file
    // counts as a file but adds no bytes.
    EXPECT_EQ(s.column(*s.archive, "Size"), "79;42;49;0;");
    EXPECT_EQ(s.external->GetRowCount(), 0);
    EXPECT_EQ(s.archive->GetModel()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Name"));

    EXPECT_EQ(s.cell(*s.archive, 3, "Name", Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // An invalid value means that the model has no opinion on the colour, so the table falls back
    // to its palette.
    EXPECT_FALSE(s.cell(*s.archive, 0, "Name", Qt::ForegroundRole).isValid())
        << "a file on disk keeps the list's colours";
    EXPECT_FALSE(s.cell(*s.archive, 0, "Name", Qt::DecorationRole).value<QIcon>().isNull());

    // Both lists show the totals of the whole project.
    const QString totals = QStringLiteral("Project: 4 Files (170 bytes), 0 Folders");
    EXPECT_EQ(s.archive->GetProjectStatusText(), totals);
    EXPECT_EQ(s.external->GetProjectStatusText(), totals);
    EXPECT_EQ(s.archive->GetItemsStatusText(), QStringLiteral("4 Items"));
    EXPECT_EQ(s.f.m_app.m_statusText, "Ready");

    // The preference's colour (a Windows colour value, blue here) after a fill.
    s.doc->Workspace().m_Preferences.m_MissingFile = 0xFF0000;
    s.archive->OnUpdate(1);
    // A Windows colour value keeps red in its lowest byte and blue in the third, so 0xFF0000 is
    // red 0, green 0, blue 255. Read as RGB it would wrongly come out red.
    EXPECT_EQ(s.cell(*s.archive, 3, "Name", Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));

    s.archive->GetListControl()->selectRow(0);
    // Select adds to the selection where selectRow replaces it, and Rows widens the one index to
    // its whole row. Rows 0 and 2 are then selected, 79 + 49 = 128 bytes.
    s.archive->GetListControl()->selectionModel()->select(
        s.archive->GetModel()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    double count = 0;
    double bytes = 0;
    s.archive->GetSelectionSize(count, bytes);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bytes, 128);
}

// Separates filling the rows from reading the disk: what the list says about a file changes only
// when a refresh really looks at it.
TEST(FileListView, AFileIsFoundOrMissedAtTheNextRefreshButNotUnattended)
{
    SampleLists s;
    // The text is ten bytes long, which is the size expected once the file has been read.
    pm::test::writeBytes(s.f.file("gone.txt"), "back again");
    s.archive->OnUpdate(1);
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;Missing;") << "hint 1 reads no file";
    s.archive->RefreshFileInfo();
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;OK;");
    EXPECT_FALSE(s.cell(*s.archive, 3, "Name", Qt::ForegroundRole).isValid());
    EXPECT_EQ(s.column(*s.archive, "Size"), "79;42;49;10;");

    fs::remove(s.f.file("gone.txt"));
    // The file is gone again by now, so a Status that still says OK shows that the refresh left
    // the disk alone.
    s.f.m_app.m_unattended = true;
    s.archive->RefreshFileInfo();
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;OK;") << "an unattended run reads nothing";
    s.f.m_app.m_unattended = false;
    // Hint 0 reads the files, in contrast to hint 1 above, so the removal is noticed here without
    // a call to RefreshFileInfo.
    s.archive->OnUpdate(0);
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;Missing;");
}

// Cancel is pressed while RefreshFileInfo is still running, so everything that answers the dialogs
// has to be set up before that call.
TEST(FileListView, CancelInTheWorkingDialogStopsTheRefresh)
{
    SampleLists s;
    s.archive->show();
    // Marks the three present files as missing too. Reading any of them would turn its status back
    // to OK, so four times Missing afterwards proves that the refresh stopped before the first
    // file.
    for (const auto &entry : s.doc->m_Content.m_ArchiveFiles)
        entry->m_Missing = 1;
    // Answers the confirmation that Cancel brings up. It must exist before the click, because that
    // box is modal and would otherwise wait for a user.
    pm::test::ModalDialogDriver yes(
        [](QWidget &box) { pm::test::clickButton(box, QStringLiteral("Yes")); });
    bool clicked = false;
    // The zero timer cannot fire until events are processed, which happens inside the refresh
    // while its dialog is up. If no dialog were running at that point, clicked would stay false
    // and the test would fail instead of hanging.
    QTimer::singleShot(0, s.archive.get(), [&] {
        if (CWorkingWithCancelDlg *dialog = CWorkingWithCancelDlg::Running()) {
            EXPECT_TRUE(dialog->isVisible());
            clicked = true;
            dialog->CancelButton()->click();
        }
    });
    s.archive->RefreshFileInfo();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(yes.ran()) << "Cancel asks first";
    EXPECT_EQ(s.column(*s.archive, "Status"), "Missing;Missing;Missing;Missing;")
        << "no file was read after Cancel";
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr) << "the dialog is gone";

    // A cancelled run leaves nothing behind that stops the next one: with no one pressing Cancel,
    // all four entries are read again.
    s.archive->RefreshFileInfo();
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;Missing;");
}

// Each column remembers its own next direction. A click sorts in that direction and then flips it,
// and the flipped value is what gets saved.
TEST(FileListView, HeaderClicksSortOneWayThenTheOtherAndTheNextWayIsKept)
{
    SampleLists s;
    s.archive->show();
    QHeaderView *header = s.archive->GetListControl()->horizontalHeader();
    // Works out the click position from the header itself, five pixels into the section, so it
    // follows the current column order and widths. The ASSERT leaves only this lambda, not the
    // whole test.
    const auto click = [&](const char *name) {
        const int i = s.section(*s.archive, name);
        ASSERT_GE(i, 0) << name;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(i) + 5, header->height() / 2));
    };
    // Ascending by size is 0, 42, 49, 79, which gives gone, license, notes, readme. The numbers
    // are compared, and the second click reverses them exactly.
    click("Size");
    EXPECT_EQ(s.column(*s.archive, "Name"), "gone.txt;license.txt;notes.txt;readme.txt;");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click("Size");
    EXPECT_EQ(s.column(*s.archive, "Name"), "readme.txt;notes.txt;license.txt;gone.txt;");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Name has not been clicked yet, so it starts ascending although Size was just sorted
    // descending.
    click("Name");
    EXPECT_EQ(s.column(*s.archive, "Name"), "gone.txt;license.txt;notes.txt;readme.txt;");
    // Refilling drops the sorted order and shows the entries as the document holds them, but the
    // remembered directions survive, as the next part relies on.
    s.archive->OnUpdate(1);
    EXPECT_EQ(s.column(*s.archive, "Name"), "readme.txt;license.txt;notes.txt;gone.txt;")
        << "a fill shows the list's own order";

    // The next direction is saved with the columns and comes back.
    click("Size");
    // The old view is destroyed before its successor is built, so the new one can know the
    // directions only from what was saved.
    s.archive.reset();
    s.archive = std::make_unique<CDesignView>(0);
    s.archive->SetDocument(s.doc.get(), s.f.m_folders);
    CDesignViewColumnsManager saved;
    saved.SetPaths(pm::HostPath::fromNative(s.userColumnFile()), {});
    saved.Load();
    // Size was clicked three times and Name once, both odd, so their next direction is descending,
    // stored as 0. Columns never clicked still have 1.
    for (const auto &c : saved.GetColumns())
        EXPECT_EQ(c->m_SortAsc, c->m_Text == "Size" || c->m_Text == "Name" ? 0 : 1) << c->m_Text;
    // The first sort of the new view goes by the saved 0, hence descending: 79, 49, 42, 0.
    s.archive->SortByColumn(s.section(*s.archive, "Size"));
    EXPECT_EQ(s.column(*s.archive, "Name"), "readme.txt;notes.txt;license.txt;gone.txt;");
}

// A filter hides rows without touching the project, so row numbers and list positions no longer
// agree while it is on.
TEST(FileListView, AnEntryOutsideTheFilterHasNoRow)
{
    SampleLists s;
    auto filter = std::make_unique<CPMRFilesFilter>();
    filter->m_Name = "Notes only";
    filter->m_Property = CPMRFilesFilter::Filename;
    filter->m_Rule = CPMRFilesFilter::EqualTo;
    // Written in capitals on purpose: the entry is notes.txt, so the one row expected below also
    // shows that the comparison ignores case.
    filter->m_Criteria = "NOTES.TXT";
    s.doc->Workspace().m_Filters.GetFilters().push_back(std::move(filter));
    // The filter is chosen by its name, which must match m_Name above, and takes effect only
    // together with the m_FilterOn flag.
    s.doc->Workspace().m_CurrentFilter = "Notes only";
    s.doc->Workspace().m_FilterOn = 1;
    s.archive->OnUpdate(1);
    EXPECT_EQ(s.column(*s.archive, "Name"), "notes.txt;");
    EXPECT_EQ(s.archive->GetItemsStatusText(), QStringLiteral("1 Items (Filtered)"));
    // Entry 0 is readme.txt, which the filter rejects, so no row is made and there is no valid row
    // number to return.
    EXPECT_EQ(s.archive->InsertFileRow(s.doc->m_Content.m_ArchiveFiles[0].get(), true, true), -1)
        << "not 0, which would name the notes row";
    // Entry 2 is notes.txt and passes. Its row already exists as row 0, so the added one becomes
    // row 1.
    EXPECT_EQ(s.archive->InsertFileRow(s.doc->m_Content.m_ArchiveFiles[2].get(), false, true), 1);
    EXPECT_EQ(s.archive->GetProjectStatusText(),
              QStringLiteral("Project: 4 Files (170 bytes), 0 Folders"))
        << "the totals count the whole project";

    // Only the flag is cleared; the filter and its name stay selected. The refill also starts from
    // nothing, so the extra row inserted above is gone and the count is 4, not 5.
    s.doc->Workspace().m_FilterOn = 0;
    s.archive->OnUpdate(1);
    EXPECT_EQ(s.archive->GetRowCount(), 4);
}

// A file the project names on a Windows drive or a network share is no file
// of this machine: started in a folder that holds files at the names such a
// path would take there, the list still shows it missing.
TEST(FileListView, AWindowsDriveOrNetworkPathIsMissingWhereverTheDesignerStarts)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    SampleLists s;
    const std::string shared = s.f.file("shared");
    // Outside Windows a backslash is an ordinary character in a file name and C: an ordinary
    // folder name. The planted names cover a path taken literally, one with its slashes turned
    // round, a share without its leading slashes, and a file in a subfolder for the folder
    // reference below.
    for (const char *planted : {"C:/files/readme.txt", "C:\\files\\readme.txt",
                                "server/share/readme.txt", "C:/files/sub/a.txt"}) {
        // For the name with backslashes the parent is the shared folder itself; for the others it
        // is a real chain of folders that has to exist before writing.
        fs::create_directories(fs::path(shared + "/" + planted).parent_path());
        pm::test::writeBytes(shared + "/" + planted, "planted");
    }
    // From here on relative names resolve to the planted files, so a path wrongly treated as
    // relative would be found. Declared after the fixture, it also ends before the fixture does.
    const pm::test::ScopedWorkingDirectory there(shared);
    for (const char *written : {"C:\\files\\readme.txt", "C:/files/readme.txt",
                                "\\\\server\\share\\readme.txt"}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = "readme.txt";
        entry->m_FullName = written;
        entry->m_Ext = "txt";
        s.doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }
    // A folder reference with a wildcard takes another route than a single file, so it gets its
    // own entry. A wrong lookup would show up as OK or as the size of the planted text.
    auto reference = std::make_unique<CSetupFileData>();
    reference->m_FldRef = 1;
    reference->m_Source = "C:\\files";
    reference->m_FileName = "*.*";
    reference->m_FullName = "C:\\files\\*.*";
    s.doc->m_Content.m_ArchiveFiles.push_back(std::move(reference));
    s.archive->OnUpdate(0);
    // Eight entries: the sample's three, gone.txt, the three Windows paths and the folder
    // reference, so five are missing.
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;Missing;Missing;Missing;Missing;Missing;");
    EXPECT_EQ(s.column(*s.archive, "Size"), "79;42;49;0;0;0;0;0;");
}

// No test line calls OnUpdate here. The views have to follow the document through its change
// notification alone.
TEST(FileListView, ChangesOfTheDocumentReachTheRows)
{
    SampleLists s;
    // An edit of the list (after its checkpoint), told through the notification.
    s.doc->m_Content.m_ArchiveFiles.erase(s.doc->m_Content.m_ArchiveFiles.begin());
    // The erase by itself tells nobody; this call both makes the step that Undo takes back and
    // notifies the two views. What remains is 42 + 49 + 0 = 91 bytes.
    s.doc->Project().recordChange(pm::ArchiveFilesChanged, "Change");
    EXPECT_EQ(s.column(*s.archive, "Name"), "license.txt;notes.txt;gone.txt;");
    EXPECT_EQ(s.archive->GetProjectStatusText(),
              QStringLiteral("Project: 3 Files (91 bytes), 0 Folders"));
    EXPECT_EQ(s.external->GetProjectStatusText(), s.archive->GetProjectStatusText());

    // An undo step replaces every entry: the rows show the new ones, files read again.
    ASSERT_TRUE(s.doc->Project().Undo());
    // gone.txt is absent because it was added without a recorded change: the state that Undo
    // returns to is the project as it was opened. Redo brings back the edited list, which does
    // contain it.
    EXPECT_EQ(s.column(*s.archive, "Name"), "readme.txt;license.txt;notes.txt;");
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;OK;");
    ASSERT_TRUE(s.doc->Project().Redo());
    EXPECT_EQ(s.column(*s.archive, "Name"), "license.txt;notes.txt;gone.txt;");
    EXPECT_EQ(s.column(*s.archive, "Status"), "OK;OK;Missing;");

    s.doc->OnNewDocument();
    EXPECT_EQ(s.archive->GetRowCount(), 0);
    EXPECT_EQ(s.archive->GetProjectStatusText(),
              QStringLiteral("Project: 0 Files (0 bytes), 0 Folders"));
}

// Three sheets are opened in turn, and each starts from what the one before left: the first is
// accepted, the second rejected, the third reverts to the defaults.
TEST(ColumnsSheet, HidingAColumnAndRevertingToTheDefaults)
{
    SampleLists s;
    ASSERT_GE(s.section(*s.archive, "Size"), 0);
    {
        CColumnsSheet sheet(*s.archive, *s.external);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Columns"));
        sheet.SetActivePage(1);
        EXPECT_EQ(sheet.ActiveHelpKey(), "COLUMNS_EXTERNAL");
        sheet.SetActivePage(0);
        EXPECT_EQ(sheet.ActiveHelpKey(), "COLUMNS_ARCHIVE");
        CColumnsPropertyPage *page = sheet.GetColumnsPage(0);
        QListWidget *list = page->GetCheckList();
        const auto sizeRows = list->findItems(QStringLiteral("Size"), Qt::MatchExactly);
        ASSERT_EQ(sizeRows.size(), 1);
        // Nothing reaches the view yet. The page works on its own list, and the change is applied
        // by accept at the end of this block.
        sizeRows[0]->setCheckState(Qt::Unchecked);

        list->setCurrentRow(0);
        EXPECT_FALSE(page->GetMoveUpButton()->isEnabled());
        EXPECT_TRUE(page->GetMoveDownButton()->isEnabled());
        // Name moves from row 0 to row 1 and stays the current row, so repeated moves carry the
        // same column along.
        page->OnMoveDown();
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Name"));
        EXPECT_EQ(list->currentRow(), 1);
        // Ctrl+Down and Ctrl+Up move the selected column too; the last one goes no further.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Name"));
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Name"));
        list->setCurrentRow(list->count() - 1);
        EXPECT_FALSE(page->GetMoveDownButton()->isEnabled());
        const QString last = list->item(list->count() - 1)->text();
        // On the last row the shortcut must do nothing, just as the button is disabled there; the
        // text of the last item shows that it did not wrap round or swap.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(list->item(list->count() - 1)->text(), last);
        sheet.accept();
    }
    EXPECT_EQ(s.section(*s.archive, "Size"), -1);
    // Name went 0, 1, 2 and back to 1 in the sheet, and the view's columns follow that order once
    // it is accepted.
    EXPECT_EQ(s.section(*s.archive, "Name"), 1);
    EXPECT_EQ(s.archive->GetRowCount(), 4);
    EXPECT_GE(s.section(*s.external, "Size"), 0) << "the other list keeps its columns";
    EXPECT_TRUE(fs::exists(s.userColumnFile()));

    {
        // Unchecking everything and cancelling changes nothing.
        CColumnsSheet sheet(*s.archive, *s.external);
        CColumnsPropertyPage *page = sheet.GetColumnsPage(0);
        // The two buttons mirror each other: the one that would change nothing is disabled.
        // Checking everything again would make Size visible, so the reject below is really put to
        // the test.
        page->OnUncheckAll();
        EXPECT_TRUE(page->GetCheckAllButton()->isEnabled());
        EXPECT_FALSE(page->GetUncheckAllButton()->isEnabled());
        page->OnCheckAll();
        EXPECT_FALSE(page->GetCheckAllButton()->isEnabled());
        EXPECT_TRUE(page->GetUncheckAllButton()->isEnabled());
        sheet.reject();
    }
    EXPECT_EQ(s.section(*s.archive, "Size"), -1);

    {
        CColumnsSheet sheet(*s.archive, *s.external);
        CColumnsPropertyPage *page = sheet.GetColumnsPage(0);
        // With No as the answer the settings file must survive, and the question is recorded in
        // the fixture's own interaction.
        page->OnRevert();  // the fixture answers No
        EXPECT_TRUE(fs::exists(s.userColumnFile()));
        ASSERT_EQ(s.f.m_ui.questions.size(), 1u);
        EXPECT_EQ(s.f.m_ui.questions[0].text,
                  "Are you sure that you want to revert to the default settings?");
        EXPECT_EQ(s.f.m_ui.questions[0].caption, "Confirm");

        // Replaces the fixture's interaction for the rest of this block. It is declared before the
        // scope that refers to it, so it outlives that scope.
        YesInteraction yes;
        pm::ScopedUserInteraction scope(yes);
        page->OnRevert();
        // The user's file is removed as soon as the revert is confirmed, before the sheet is
        // accepted; accept then brings the default columns to the view.
        EXPECT_FALSE(fs::exists(s.userColumnFile()));
        EXPECT_EQ(page->GetCheckList()->item(0)->text(), QStringLiteral("Name"));
        sheet.accept();
    }
    EXPECT_EQ(s.section(*s.archive, "Name"), 0);
    EXPECT_GE(s.section(*s.archive, "Size"), 0);
}

TEST(ColumnsSheet, OpensWithRoomForEveryColumnAndLooksAsItsGolden)
{
    SampleLists s;
    // No placement kept from another sheet: the sheet opens at its own size.
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> placements(profile);
    CColumnsSheet sheet(*s.archive, *s.external);
    CColumnsPropertyPage *page = sheet.GetColumnsPage(0);
    QListWidget *list = page->GetCheckList();
    // Counts ticked and unticked columns alike, since the page lists hidden ones too.
    ASSERT_EQ(list->count(), 29);
    // The page asks for a row of every column; the sheet opens that tall
    // unless the screen is smaller.
    EXPECT_GE(page->sizeHint().height(), list->count() * list->sizeHintForRow(0));
    sheet.show();
    // Lets the layout settle first; item rectangles read before that would not match the shown
    // window.
    QApplication::processEvents();
    const QRect area = sheet.screen()->availableGeometry();
    // Which check applies depends on the machine's screen. When the sheet fits, each row must lie
    // wholly inside the viewport without scrolling; otherwise the sheet must fill the screen's
    // height to within 40 pixels.
    if (sheet.sizeHint().height() <= area.height()) {
        for (int i = 0; i < list->count(); ++i)
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(i))))
                << list->item(i)->text().toStdString();
    } else {
        EXPECT_EQ(sheet.frameGeometry().height() >= area.height() - 40, true)
            << "as tall as the screen allows";
    }
    // The picture: the page itself, with the sample's columns ticked as the
    // product starts them.
    expectMatchesGolden(page->grab().toImage(), "columns_page");
}

TEST(FileListView, TheSizeColumnHoldsTheSizeOfALargeFileWhole)
{
    SampleLists s;
    const int column = s.section(*s.archive, "Size");
    ASSERT_GE(column, 0);
    QTableView *table = s.archive->GetListControl();
    // Just under a terabyte, with its separators, and the cell's margins.
    const QString largest = QStringLiteral("999,999,999,999");
    // Measured in the table's own font, because the width in pixels differs between machines; 12
    // pixels are added for the margins.
    const int wanted = table->fontMetrics().horizontalAdvance(largest) + 12;
    EXPECT_GE(table->columnWidth(column), wanted);
}

TEST(ColumnsSheet, WithoutBothListsItSaysSo)
{
    SampleLists s;
    // With one of the views absent the sheet is not opened at all: the call returns false at once,
    // so no driver is needed to close a dialog.
    EXPECT_FALSE(pm::showColumnsSheet(s.archive.get(), nullptr, nullptr));
    ASSERT_FALSE(s.f.m_ui.messages.empty());
    EXPECT_EQ(s.f.m_ui.messages.back().text, "Cannot find both view's column managers");
    EXPECT_EQ(s.f.m_ui.messages.back().caption, "Can't Edit Columns");
}

// DropRow is called directly with the dragged row and the row it lands on, so no mouse drag has to
// be simulated.
TEST(FilePageParts, ADraggedRowMovesAndTheOwnerIsTold)
{
    CDragAndDropListCtrl list;
    list.setColumnCount(2);
    // The second cell keeps the row's starting number, so the order text shows that both cells of
    // a row travel together. The table takes ownership of the items, and setting the row count to
    // 0 deletes the former ones.
    const auto fill = [&] {
        list.setRowCount(0);
        for (const char *name : {"Welcome", "License", "Ready", "Finished"}) {
            const int row = list.rowCount();
            list.insertRow(row);
            list.setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(name)));
            list.setItem(row, 1, new QTableWidgetItem(QString::number(row)));
        }
    };
    const auto order = [&] {
        QString text;
        for (int row = 0; row < list.rowCount(); ++row)
            text += list.item(row, 0)->text() + list.item(row, 1)->text() + QLatin1Char(' ');
        return text.trimmed();
    };
    QSignalSpy moved(&list, &CDragAndDropListCtrl::rowMoved);
    fill();
    // Dragged downwards, a row lands below its target: row 0 dropped on row 1 ends up as row 1.
    list.DropRow(0, 1);
    EXPECT_EQ(order(), QStringLiteral("License1 Welcome0 Ready2 Finished3"));
    ASSERT_EQ(moved.size(), 1);
    // The first value is not the final row, which is 1: it fits the gap below the target, counted
    // while the dragged row is still in place. The second is the row it came from.
    EXPECT_EQ(moved[0][0].toInt(), 2);
    EXPECT_EQ(moved[0][1].toInt(), 0);
    EXPECT_EQ(list.currentRow(), 1);

    fill();
    list.DropRow(2, 2);
    EXPECT_EQ(order(), QStringLiteral("Welcome0 License1 Ready2 Finished3"));
    // A target of -1, which is no row, moves the dragged row to the end.
    list.DropRow(1, -1);
    EXPECT_EQ(order(), QStringLiteral("Welcome0 Ready2 Finished3 License1"));
    // Dragged upwards, a row takes the place of its target and pushes it down, unlike the downward
    // case above.
    list.DropRow(3, 0);
    EXPECT_EQ(order(), QStringLiteral("License1 Welcome0 Ready2 Finished3"));
}

TEST(FilePageParts, TheEditButtonShowsAndRestoresItsValue)
{
    QLineEdit edit;
    CPMR7MultipleFilePropsEditButton button;
    button.SetEdit(&edit);
    EXPECT_TRUE(edit.isReadOnly());
    // The text the edit shows before any value has been set.
    EXPECT_EQ(edit.text(), QStringLiteral("Start"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Edit this value in all selected files"));
    button.SetValue(QStringLiteral("%AppFolder%"));
    edit.setText(QStringLiteral("changed"));
    // The flag is passed by address: a nonzero one leaves the edit as it is, zero puts back the
    // value last given to SetValue.
    const int keep = 1;
    button.RestoreValue(&keep);
    EXPECT_EQ(edit.text(), QStringLiteral("changed"));
    const int restore = 0;
    button.RestoreValue(&restore);
    EXPECT_EQ(edit.text(), QStringLiteral("%AppFolder%"));
}

} // namespace
