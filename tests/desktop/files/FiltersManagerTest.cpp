/*
 * Checks the user's file filters from the list page up to the dialogs and the view they act on.
 * Filters holds a document with three known filters, Page shows the manager page alone over them,
 * and showFilters runs the whole modal sheet. Modal windows block their caller, so a
 * ModalDialogDriver with the answers is always created before the call that opens one. The page
 * edits the document's own filter list directly, so results are read back there; OK saves that
 * list and announces it, Cancel restores it.
 */
#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "document/DocumentChanges.h"
#include "project/files/CPMRFilesFilter.h"
#include "project/files/CSetupFileData.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/lists/ObjectListTableModel.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/filters/CFilterManagerPage.h"
#include "desktop/files/filters/CFilterPropertiesDialog.h"
#include "desktop/files/filters/CFiltersListCtrl.h"
#include "desktop/files/filters/FiltersManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;

// The codes are stored as given, with no range check, which lets the fixture build a filter with
// codes that no table lists.
std::unique_ptr<CPMRFilesFilter> makeFilter(const char *name, std::int32_t property,
                                            std::int32_t rule, const char *criteria)
{
    auto filter = std::make_unique<CPMRFilesFilter>();
    filter->m_Name = name;
    filter->m_Property = property;
    filter->m_Rule = rule;
    filter->m_Criteria = criteria;
    return filter;
}

// A document with three filters of the user, saved in the user's filters file.
struct Filters
{
    // The document already exists here, as the member initialisers run before this body. Its list
    // is emptied first so that the tests can count on exactly these three filters in this order.
    Filters()
    {
        EXPECT_NE(pm::test::testApplication(), nullptr);
        auto &list = doc->Workspace().m_Filters.GetFilters();
        list.clear();
        list.push_back(makeFilter("Programs", CPMRFilesFilter::FileExtension,
                                  CPMRFilesFilter::EqualTo, "exe"));
        list.push_back(makeFilter("Texts", CPMRFilesFilter::Filename,
                                  CPMRFilesFilter::MatchesPattern, "*.txt"));
        list.push_back(makeFilter("Damaged", 45, -3, "x"));
        // Saving makes the file agree with the list in memory, so a test that cancels has the same
        // three filters in both places.
        EXPECT_EQ(doc->Workspace().m_Filters.SaveToFile(), 1);
    }
    // Gives the filters in stored order, read from the document and not from the page, so it shows
    // whether an edit really reached the list.
    std::string names() const
    {
        std::string text;
        for (const auto &filter : doc->Workspace().m_Filters.GetFilters())
            text += filter->m_Name + ";";
        return text;
    }

    // The order of the members is needed: the document is made from the fixture, and the override
    // refers to the profile, so each stands after what it uses and is destroyed before it.
    DocumentFixture f;
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
};

// The sheet over the user's filters, telling the document's windows.
bool showFilters(Filters &t)
{
    // Returns only when the sheet has closed, true after OK and false after Cancel.
    return pm::showFiltersManager(t.doc->Workspace().m_Filters, t.doc->Project().changes(),
                                  nullptr);
}

// The properties dialog's fields filled and OK pressed.
std::function<void(QWidget &)> answerFilter(const char *name, int property, int rule,
                                           const char *criteria)
{
    // Copies the pointers, not the texts, so name and criteria must outlive the driver; the tests
    // pass literals. Property and rule codes serve directly as combo indexes, which requires the
    // combos to list their entries in code order.
    return [=](QWidget &window) {
        auto *dialog = qobject_cast<CFilterPropertiesDialog *>(&window);
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit()->setText(QString::fromUtf8(name));
        dialog->PropertyCombo()->setCurrentIndex(property);
        dialog->RuleCombo()->setCurrentIndex(rule);
        dialog->CriteriaEdit()->setText(QString::fromUtf8(criteria));
        dialog->accept();
    };
}

struct Page
{
    // Waits until the window is exposed, because the clicks below depend on rows that are laid out
    // and visible. The page works on the filters it is given, so a Page must be declared after
    // them.
    explicit Page(Filters &filters) : page(filters.doc->Workspace().m_Filters)
    {
        page.resize(460, 240);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, pm::test::kEventGuardMs));
    }
    // Aims at the middle of the row's first cell. Pass the Control modifier to add a row to the
    // selection; without it the click selects that row alone.
    void clickRow(int row, Qt::KeyboardModifiers keys = {})
    {
        CFiltersListCtrl *list = page.List();
        const QRect cell = list->visualRect(list->GetModel()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, cell.center());
    }
    void doubleClickRow(int row)
    {
        CFiltersListCtrl *list = page.List();
        const QRect cell = list->visualRect(list->GetModel()->index(row, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // One letter for each enabled button and a dash for a disabled one, so A-- means that only Add
    // can be used.
    std::string buttons() const
    {
        return std::string(page.AddButton()->isEnabled() ? "A" : "-")
               + (page.RemoveButton()->isEnabled() ? "R" : "-")
               + (page.PropertiesButton()->isEnabled() ? "P" : "-");
    }
    // Joins the four cells as the list shows them, so the codes of property and rule appear as
    // their display names.
    std::string row(int r) const
    {
        std::string text;
        for (int column = 0; column < 4; ++column)
            text += page.List()->GetCellTextAt(r, column) + "|";
        return text;
    }

    CFilterManagerPage page;
};

TEST(FilterManagerPage, TheButtonsFollowTheSelection)
{
    Filters t;
    Page p(t);
    EXPECT_EQ(p.buttons(), "A--") << "nothing selected: only Add";
    p.clickRow(0);
    EXPECT_EQ(p.buttons(), "ARP");
    p.clickRow(1, Qt::ControlModifier);
    EXPECT_EQ(p.buttons(), "AR-") << "two selected: Remove, not Properties";
    // Property 45 and rule -3 lie outside the tables, yet the row must still show some entry of
    // each and not read past them.
    EXPECT_EQ(p.row(2), "Damaged|Supress In-Use Notice|Does Not Match Pattern|x|")
        << "codes beyond the tables shown clamped";

    // Both selected filters go in one call, Programs and Texts, and Damaged moves up to row 0.
    p.page.OnRemove();
    EXPECT_EQ(t.names(), "Damaged;");
    EXPECT_EQ(p.buttons(), "ARP") << "the row in their place is selected";
    // A single undo brings back both filters at their old positions, so removing several rows
    // counts as one step.
    pm::test::pressKey(*p.page.List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;") << "Ctrl+Z undoes the list's edit";
    pm::test::pressKey(*p.page.List(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(t.names(), "Damaged;");
}

TEST(FilterManagerPage, AddAppendsAFilterAndCancelAddsNothing)
{
    Filters t;
    Page p(t);
    {
        // The driver lives in its own block so that it is finished before the second one starts.
        // It also checks the values a new filter begins with.
        ModalDialogDriver cancel([](QWidget &dialog) {
            auto *props = qobject_cast<CFilterPropertiesDialog *>(&dialog);
            ASSERT_NE(props, nullptr);
            EXPECT_EQ(props->NameEdit()->text(), QStringLiteral("New Filter"));
            EXPECT_EQ(props->PropertyCombo()->currentText(), QStringLiteral("Filename"));
            EXPECT_EQ(props->RuleCombo()->currentText(), QStringLiteral("Equal To"));
            // Closing the window counts as Cancel, so the filter prepared for the dialog must not
            // be left in the list.
            dialog.close();
        });
        p.page.AddButton()->click();
        EXPECT_TRUE(cancel.ran());
    }
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;");
    EXPECT_EQ(p.page.List()->GetRowCount(), 3);

    ModalDialogDriver ok(answerFilter("Big", CPMRFilesFilter::Size, CPMRFilesFilter::GreaterThan,
                                      "1000"));
    p.page.AddButton()->click();
    EXPECT_TRUE(ok.ran());
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;Big;");
    // The codes chosen in the dialog come back as text, in a new last row.
    EXPECT_EQ(p.row(3), "Big|Size|Greater Than|1000|");
    EXPECT_TRUE(p.page.List()->CanUndo());
}

TEST(FilterManagerPage, ADoubleClickOnOneRowEditsItsFilter)
{
    Filters t;
    Page p(t);
    p.clickRow(1);
    {
        ModalDialogDriver edit(answerFilter("Documents", CPMRFilesFilter::FileExtension,
                                            CPMRFilesFilter::EqualTo, "doc"));
        p.doubleClickRow(1);
        EXPECT_TRUE(edit.ran());
    }
    EXPECT_EQ(p.row(1), "Documents|File Extension|Equal To|doc|");
    // Reads the filter from the document: the edit changed the stored filter at the same position,
    // not just the row.
    EXPECT_EQ(t.doc->Workspace().m_Filters.GetFilters()[1]->m_Criteria, "doc");

    // With two rows selected a double click opens nothing.
    p.clickRow(0);
    p.clickRow(1, Qt::ControlModifier);
    // Watches the signal that asks for an edit, which separates a request never made from a dialog
    // that merely failed to open.
    QSignalSpy edits(p.page.List(), &CManagerListCtrl::editItem);
    // A dialog would run inside the double click, where the driver answers it.
    ModalDialogDriver none([](QWidget &) { ADD_FAILURE() << "no dialog expected"; });
    // Control is held because a plain press would leave row 0 as the only selected row, and the
    // double click would then be an ordinary edit.
    QTest::mouseDClick(p.page.List()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                       p.page.List()->visualRect(p.page.List()->GetModel()->index(0, 0)).center());
    EXPECT_EQ(edits.count(), 0);
    EXPECT_FALSE(none.ran());
}

TEST(FilterPropertiesDialog, EmptinessRulesTurnTheCriteriaOffAndKeepTheirText)
{
    Filters t;
    // The member variables carry values both ways: they are set before the dialog is shown, fill
    // its fields, and are written back by accept.
    CFilterPropertiesDialog dialog;
    dialog.m_strName = "Empty descriptions";
    dialog.m_strCriteria = "keep me";
    dialog.m_nProperty = CPMRFilesFilter::Description;
    dialog.m_nRule = CPMRFilesFilter::EqualTo;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    EXPECT_TRUE(dialog.CriteriaEdit()->isEnabled());
    // Choosing a rule that needs no criteria only disables the field. Its text is left alone, so
    // switching back to Equal To finds it unchanged.
    dialog.RuleCombo()->setCurrentIndex(CPMRFilesFilter::IsEmpty);
    EXPECT_FALSE(dialog.CriteriaEdit()->isEnabled());
    EXPECT_FALSE(dialog.CriteriaLabel()->isEnabled());
    dialog.RuleCombo()->setCurrentIndex(CPMRFilesFilter::IsNotEmpty);
    EXPECT_FALSE(dialog.CriteriaEdit()->isEnabled());
    dialog.RuleCombo()->setCurrentIndex(CPMRFilesFilter::EqualTo);
    EXPECT_TRUE(dialog.CriteriaEdit()->isEnabled());
    EXPECT_EQ(dialog.CriteriaEdit()->text(), QStringLiteral("keep me"));
    dialog.RuleCombo()->setCurrentIndex(CPMRFilesFilter::IsEmpty);
    dialog.accept();
    EXPECT_EQ(dialog.m_nRule, CPMRFilesFilter::IsEmpty);
    EXPECT_EQ(dialog.m_strCriteria, "keep me") << "the criteria typed stay";
    EXPECT_FALSE(t.profile.GetProfileString("Placement", "FilterProps").empty())
        << "the placement is kept under FilterProps";

    // A code the combo does not list is kept unless the author picks one.
    CFilterPropertiesDialog damaged;
    damaged.m_nProperty = 45;
    damaged.m_nRule = CPMRFilesFilter::EqualTo;
    damaged.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&damaged, pm::test::kEventGuardMs));
    // No entry fits code 45, so the combo selects nothing. Accepting in that state must not write
    // -1 over the code, which the last check confirms.
    EXPECT_EQ(damaged.PropertyCombo()->currentIndex(), -1);
    damaged.accept();
    EXPECT_EQ(damaged.m_nProperty, 45);
}

TEST(FiltersManager, OkSavesAndTellsTheWindowsCancelBringsTheFiltersBack)
{
    Filters t;
    // Cleared first, so that a modified document later can only be the work of the sheet.
    t.doc->SetModifiedFlag(false);
    unsigned told = 0;
    // Gathers the bits of all notifications in one value, so the check below finds the filter bit
    // no matter how many calls arrive or what else they report.
    pm::DocumentSubscription subscription(t.doc->Changes(), [&](unsigned c) { told |= c; });
    const std::string file = t.doc->Workspace().m_Filters.GetFilePath();

    // Cancel after deleting a filter brings it back.
    ModalDialogDriver deleteAndCancel([](QWidget &sheet) {
        auto *page = sheet.findChild<CFilterManagerPage *>();
        ASSERT_NE(page, nullptr);
        page->List()->SelectRow(0);
        page->OnRemove();
        // Confirms that the removal did happen in the sheet; otherwise the restored list after
        // Cancel would prove nothing.
        ASSERT_EQ(page->List()->GetRowCount(), 2);
        pm::test::clickButton(sheet, QStringLiteral("Cancel"));
    });
    EXPECT_FALSE(showFilters(t));
    EXPECT_TRUE(deleteAndCancel.ran());
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;");
    EXPECT_FALSE(t.doc->IsModified());

    // OK after adding one: saved, and the windows are told.
    told = 0;
    // The driver answers the sheet, and while the sheet is still open a second driver answers the
    // properties dialog that Add opens on top of it.
    ModalDialogDriver addAndOk([](QWidget &sheet) {
        auto *page = sheet.findChild<CFilterManagerPage *>();
        ASSERT_NE(page, nullptr);
        ModalDialogDriver props(answerFilter("Readme", CPMRFilesFilter::Filename,
                                             CPMRFilesFilter::EqualTo, "readme.txt"));
        page->AddButton()->click();
        EXPECT_TRUE(props.ran());
        pm::test::clickButton(sheet, QStringLiteral("OK"));
    });
    EXPECT_TRUE(showFilters(t));
    EXPECT_TRUE(addAndOk.ran());
    EXPECT_NE(told & pm::FiltersChanged, 0u);
    EXPECT_FALSE(t.doc->IsModified()) << "the filters are the user's, not the project's";
    // A fresh manager reads the file from disk, so this proves the save itself and not the list
    // still in memory.
    CPMRFilterManager reread;
    ASSERT_EQ(reread.LoadFromFile(file), 1);
    ASSERT_EQ(reread.GetFilters().size(), 4u);
    EXPECT_EQ(reread.GetFilters()[3]->m_Name, "Readme");
}

TEST(FiltersManager, CancelBringsTheFiltersBackEvenWhenTheirFileCannotBeWritten)
{
    Filters t;
    // A path below a regular file cannot be written, not even by root.
    pm::test::writeBytes(t.f.file("plain"), "x");
    // This save cannot succeed and its result is not checked. The call is made to give the manager
    // this path as its file, the one named in the message below.
    t.doc->Workspace().m_Filters.SaveToFile(t.f.file("plain/_filters.xml"));
    ModalDialogDriver deleteAll([](QWidget &sheet) {
        auto *page = sheet.findChild<CFilterManagerPage *>();
        ASSERT_NE(page, nullptr);
        page->List()->SelectAll();
        page->OnRemove();
        pm::test::clickButton(sheet, QStringLiteral("Cancel"));
    });
    // The file cannot supply the old filters here, so they have to come back from memory.
    EXPECT_FALSE(showFilters(t));
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;");
    EXPECT_TRUE(t.f.m_ui.messages.empty()) << "Cancel says nothing";

    // OK keeps the edits for the run and says that they are not on disk.
    ModalDialogDriver ok([](QWidget &sheet) { pm::test::clickButton(sheet, QStringLiteral("OK")); });
    // OK still returns true although the save fails: the edits hold for this run, and one message
    // tells the user.
    EXPECT_TRUE(showFilters(t));
    ASSERT_EQ(t.f.m_ui.messages.size(), 1u);
    EXPECT_EQ(t.f.m_ui.messages[0].text,
              "The filters could not be saved to \"" + t.f.file("plain/_filters.xml") + "\".");
    EXPECT_EQ(t.names(), "Programs;Texts;Damaged;");
}

TEST(FiltersManager, TheSheetAndTheDialogLookAsTheirGoldens)
{
    Filters t;
    ModalDialogDriver picture([](QWidget &sheet) {
        // A fixed size, a chosen row and settled events keep the picture the same from run to run.
        sheet.resize(480, 300);
        auto *page = sheet.findChild<CFilterManagerPage *>();
        ASSERT_NE(page, nullptr);
        page->List()->SelectRow(1);
        // Brings the buttons in line with the row selected just above, as they are part of the
        // picture.
        page->UpdateButtons();
        QApplication::processEvents();
        expectMatchesGolden(sheet.grab().toImage(), "filters_manager");
    });
    showFilters(t);
    EXPECT_TRUE(picture.ran());

    CFilterPropertiesDialog dialog;
    dialog.m_strName = "Texts";
    dialog.m_strCriteria = "*.txt";
    dialog.m_nProperty = CPMRFilesFilter::Filename;
    dialog.m_nRule = CPMRFilesFilter::MatchesPattern;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    // Sized after it is shown, so the size used for the picture is this one.
    dialog.resize(380, 200);
    QApplication::processEvents();
    expectMatchesGolden(dialog.grab().toImage(), "filter_properties");
}

// Follows a filter from the document's settings to the rows of a real view, which is not told
// directly but through the document.
TEST(FiltersManager, TheFileListWithAFilterOnLooksAsItsGolden)
{
    namespace fs = std::filesystem;
    Filters t;
    for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
        fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                      t.f.m_dataFolder + "/Data/" + name);
    ASSERT_TRUE(t.doc->OnOpenDocument(pm::HostPath::fromNative(std::string(PELLMOOR_SOURCE_DIR) + "/samples/Sample.pmr")).ok());
    CDesignView view(0);
    view.resize(700, 160);
    view.SetDocument(t.doc.get(), t.f.m_folders);
    // All three files of the sample are shown before the filter is on, so the single row later is
    // the filter's doing.
    ASSERT_EQ(view.GetRowCount(), 3);
    t.doc->Workspace().m_Filters.GetFilters().push_back(
            makeFilter("Read me", CPMRFilesFilter::Filename, CPMRFilesFilter::MatchesPattern,
                       "readme*"));
    // The name must equal that of the filter just added. Setting the fields alone changes no row;
    // the view refills when TellFiltersChanged announces them, and only readme.txt fits readme*.
    t.doc->Workspace().m_CurrentFilter = "Read me";
    t.doc->Workspace().m_FilterOn = 1;
    t.doc->TellFiltersChanged();
    EXPECT_EQ(view.GetRowCount(), 1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, pm::test::kEventGuardMs));
    expectMatchesGolden(view.grab().toImage(), "file_list_filtered");
}

} // namespace
