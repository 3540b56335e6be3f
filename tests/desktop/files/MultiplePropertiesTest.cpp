/*
 * Tests editing several selected entries at once, from the selection in the design view through
 * the property sheet and its value dialogs to what ends up in the document. The pages work on
 * holders that collect the entries' values together with an operation such as append, replace or
 * renumber; the entries change when the sheet is closed with OK, as a single undo step. Modal
 * windows open from within one another, so checks run inside the handlers of their drivers, and
 * the driver for a window has to exist before the step that opens it. Other tests use a value
 * dialog or a page alone, without the sheet.
 */
#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "platform/HostFile.h"
#include "project/files/CSetupFileData.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/conditions/COSCheckTreeCtrl.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/CEditMultipleInstallOrdersDlg.h"
#include "desktop/files/multiple/CEditMultipleValuesDlg.h"
#include "desktop/files/multiple/CMultiFilePropAdvanced.h"
#include "desktop/files/multiple/CMultiFilePropInfo.h"
#include "desktop/files/multiple/CMultiFilePropShortcuts.h"
#include "desktop/files/multiple/CMultiFolderPropInfo.h"
#include "desktop/files/multiple/CMultiPropTriStateBox.h"
#include "desktop/files/multiple/CMultiPropConditions.h"
#include "desktop/files/multiple/MultipleProperties.h"
#include "desktop/files/properties/CFileListDlg.h"
#include "desktop/files/properties/CFileOrFolderPropsDlg.h"
#include "desktop/files/properties/CFilePropPackages.h"
#include "desktop/files/CDesignView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::OSCheckTreeModel;

// The full name is the source folder, a backslash and the name, for example
// #PROJECTFILEDIR#\files\app.exe. That unexpanded text is what the list of files losing their COM
// registration is expected to show. No file is created on disk.
std::unique_ptr<CSetupFileData> makeEntry(const char *name, const char *desc,
                                          const char *dest, std::int32_t order)
{
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = name;
    entry->m_Source = "#PROJECTFILEDIR#\\files";
    entry->m_FullName = entry->m_Source + "\\" + name;
    entry->m_Desc = desc;
    entry->m_Dest = dest;
    entry->m_InstallOrder = order;
    return entry;
}

// A document whose "Archive" list holds three files (and one folder
// reference), two build configurations and two packages; the files differ
// in some values and agree in others.
struct Project
{
    // EXPECT is used because the ASSERT macros return from the function and so cannot stand in a
    // constructor.
    Project()
    {
        EXPECT_NE(pm::test::testApplication(), nullptr);
        for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
            std::filesystem::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                                       f.m_dataFolder + "/Data/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        doc->OnNewDocument();
        CBuildConfigManager &configs = doc->m_Content.m_BuildConfigs;
        // Whatever configurations a new document brings are removed first, so that exactly Debug
        // and Release exist.
        configs.DeleteAllConfigs();
        configs.AddConfig("Debug");
        configs.AddConfig("Release");
        for (const char *id : {"Core", "Extras"}) {
            auto package = std::make_unique<CPMRPackage>();
            package->m_ID = id;
            doc->m_Content.m_Packages.push_back(std::move(package));
        }
        auto &list = doc->m_Content.m_ArchiveFiles;
        // The tests address entries by their position here: 0 is readme.txt, 1 is app.exe, 2 is
        // help.chm and 3 is the folder reference. Changing the order changes the meaning of the
        // indexes throughout.
        list.push_back(makeEntry("readme.txt", "Read me", "%AppFolder%\\Data", 7));
        list.push_back(makeEntry("app.exe", "Program", "%AppFolder%\\Data\\Bin", 3));
        list.push_back(makeEntry("help.chm", "Help", "%AppFolder%", 5));
        auto reference = std::make_unique<CSetupFileData>();
        reference->m_FldRef = 1;
        reference->m_FileName = "*.dll";
        reference->m_Source = "#PROJECTFILEDIR#\\lib";
        reference->m_Desc = "Libraries";
        list.push_back(std::move(reference));
        // Set on one file out of three, so the Backup box has to start out mixed.
        list[0]->m_Backup = 1;
        list[1]->m_RegOCX = 1; // an .exe: not a COM server
        list[0]->m_BuildConfigs = {"Debug"};
        list[1]->m_BuildConfigs = {"Debug", "Release"};
        list[2]->m_BuildConfigs = {"All"};
        // Core belongs to all three files and Extras to app.exe alone, which gives the Packages
        // page one checked and one mixed box.
        list[0]->m_Packages = {"Core"};
        list[1]->m_Packages = {"Core", "Extras"};
        list[2]->m_Packages = {"Core"};
        COSConditionManager os;
        // Takes one bit from the Windows XP value of app.exe and sixteen from another value of
        // help.chm, so the files disagree in the operating-system tree.
        os.Clear(list[1]->m_OS, COSConditionManager::WinXP, 0x0008);
        os.Clear(list[2]->m_OS, COSConditionManager::CodeFuture, 0xFFFF);
        archive = std::make_unique<CDesignView>(0);
        archive->SetDocument(doc.get(), f.m_folders);
        // The flag is reset and the undo count taken after all the setup, so later checks measure
        // the edit under test and nothing before it.
        doc->SetModifiedFlag(false);
        undoBefore = doc->Project().GetUndoSnapshotCount();
    }
    // Selects the entries' rows in the "Archive" list.
    void select(std::initializer_list<std::size_t> indexes)
    {
        // Clears the earlier selection first, so the indexes given are the whole selection and not
        // an addition to it.
        archive->DeselectAllListItems();
        for (std::size_t index : indexes)
            archive->SelectRow(rowOf(&entry(index)));
    }
    // Finds the view row that shows an entry by comparing pointers. The row can differ from the
    // entry's position in the document's list. Returns -1 when no row shows it.
    int rowOf(const CSetupFileData *entry) const
    {
        for (int row = 0; row < archive->GetRowCount(); ++row) {
            if (archive->GetRowEntry(row) == entry)
                return row;
        }
        return -1;
    }
    // Takes a position in the document's list, 0 to 3 here, and not a row of the view.
    CSetupFileData &entry(std::size_t row) { return *doc->m_Content.m_ArchiveFiles[row]; }
    // For tests that pass entries straight to the code under test without selecting rows. The
    // document keeps ownership of them.
    std::vector<CSetupFileData *> rows(std::initializer_list<std::size_t> indexes)
    {
        std::vector<CSetupFileData *> entries;
        for (std::size_t index : indexes)
            entries.push_back(&entry(index));
        return entries;
    }

    // The order of these members matters: the document is made by the fixture and the view shows
    // the document, so each must be built after, and destroyed before, what it depends on.
    DocumentFixture f;
    pm::IniSettingsProfile profile;
    // Puts the profile above in place of the usual settings for as long as the project lives, and
    // lets go of it before the profile is destroyed.
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CDesignView> archive;
    std::size_t undoBefore = 0;
};

QString shownText(const QPlainTextEdit *edit)
{
    return edit->toPlainText();
}

// Looks the button up by object name with "Button" appended, so "Description" finds
// "DescriptionButton". The page must have such a button.
CPMR7MultipleFilePropsEditButton &editButton(QWidget &page, const char *name)
{
    auto *button = page.findChild<CPMR7MultipleFilePropsEditButton *>(
        QString::fromLatin1(name) + QStringLiteral("Button"));
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

// Looks up by the plain object name, so "Description" is the text field and editButton() with the
// same name is the button belonging to it.
QLineEdit &field(QWidget &page, const char *name)
{
    auto *edit = page.findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return *edit;
}

// Selects the old text first so that typing replaces it. Real key events are sent, so the dialog
// reacts to each key as it would for a user.
void typeInto(QLineEdit &edit, const QString &text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// Runs `step`, answering the dialog it opens with `action`.
void answer(const std::function<void()> &step, std::function<void(QWidget &)> action)
{
    // The step blocks until the window it opens is closed, so the driver is set up first and the
    // action has to close the window itself.
    ModalDialogDriver driver(std::move(action));
    step();
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(driver.timedOut());
}

// Checks that the switch took place, because a page with invalid input can refuse to be left.
// Pending events are processed before the picture is taken so that the new page is laid out. A
// failed ASSERT leaves this helper, not the calling test.
void grabPage(CBWResizePropSheet &sheet, int index, const char *golden)
{
    sheet.SetActivePage(index);
    ASSERT_EQ(sheet.GetActiveIndex(), index);
    QApplication::processEvents();
    expectMatchesGolden(sheet.grab().toImage(), golden);
}

TEST(MultipleProperties, ThreeFilesAppendReplaceAndRenumberLeavingAMixedBoxAlone)
{
    Project p;
    // The operating-system tree's expand state is the run's; this test starts
    // and leaves it collapsed.
    COSCheckTreeCtrl::SharedExpandState().clear();
    // Filled inside the sheet's handler but declared out here, because the notice appears after
    // the click on OK and the driver is still asked afterwards whether it ran.
    std::optional<ModalDialogDriver> lostCom;
    QString lostComText;
    bool edited = false;
    p.select({0, 1, 2});

    answer([&] { edited = p.archive->EditMultipleProperties(); },
           [&](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Multiple File Properties"));
        ASSERT_EQ(sheet->GetPageCount(), 5);
        // A fixed size keeps the pictures independent of the sheet's default or remembered size.
        sheet->resize(560, 460);
        grabPage(*sheet, 0, "multi_file_general");
        QWidget &general = *sheet->GetPage(0);
        // Nothing has been edited yet, so the field describes the pending operation, which is to
        // keep the values, instead of showing one file's text.
        EXPECT_EQ(field(general, "Description").text(), QStringLiteral("Use original values"));
        EXPECT_EQ(field(general, "RuntimeFolder").text(), QStringLiteral("Archive"));
        EXPECT_FALSE(field(general, "RuntimeFolder").isEnabled());

        // Append to every description.
        answer([&] { editButton(general, "Description").click(); }, [](QWidget &d) {
            // A cast to a reference throws when another kind of window has opened, so the wrong
            // dialog cannot pass unnoticed.
            auto &dialog = dynamic_cast<CEditMultipleValuesDlg &>(d);
            dialog.ModeList()->setCurrentIndex(CMultiPropString::Append);
            EXPECT_EQ(dialog.FirstLabel()->text(), QStringLiteral("&Text to append:"));
            QTest::keyClicks(dialog.FirstField(), QStringLiteral(" (copy)"));
            EXPECT_EQ(shownText(dialog.PreviewEdit()),
                      QStringLiteral("Read me (copy)\nProgram (copy)\nHelp (copy)\n"));
            // This button changes what the preview shows and not the operation: OK still applies
            // the append, as the field on the page shows next.
            dialog.OriginalsRadio()->click();
            EXPECT_EQ(shownText(dialog.PreviewEdit()),
                      QStringLiteral("Read me\nProgram\nHelp\n"));
            pm::test::clickButton(d, QStringLiteral("OK"));
        });
        EXPECT_EQ(field(general, "Description").text(),
                  QStringLiteral("Append < (copy)> to all"));

        // Search and replace in the destinations, the preview following the typing.
        answer([&] { editButton(general, "Destination").click(); }, [](QWidget &d) {
            auto &dialog = dynamic_cast<CEditMultipleValuesDlg &>(d);
            dialog.resize(380, 360);
            dialog.ModeList()->setCurrentIndex(CMultiPropString::SearchReplace);
            EXPECT_TRUE(dialog.SecondField()->isVisible());
            EXPECT_TRUE(dialog.CaseBox()->isVisible());
            // Case is not matched yet, so "data" finds "Data", and with no replacement typed it is
            // simply removed. "%AppFolder%\Data\Bin" becomes "%AppFolder%\\Bin" with two
            // backslashes, while help.chm's folder has no match and stays as it was.
            QTest::keyClicks(dialog.FirstField(), QStringLiteral("data"));
            EXPECT_EQ(shownText(dialog.PreviewEdit()),
                      QStringLiteral("%AppFolder%\\\n%AppFolder%\\\\Bin\n%AppFolder%\n"));
            QTest::keyClicks(dialog.SecondField(), QStringLiteral("Files"));
            EXPECT_EQ(shownText(dialog.PreviewEdit()),
                      QStringLiteral("%AppFolder%\\Files\n%AppFolder%\\Files\\Bin\n"
                                     "%AppFolder%\n"));
            dialog.CaseBox()->click();
            EXPECT_EQ(shownText(dialog.PreviewEdit()),
                      QStringLiteral("%AppFolder%\\Data\n%AppFolder%\\Data\\Bin\n%AppFolder%\n"))
                << "matching case, \"data\" is not found";
            // Switched off again before OK; with case matching left on, "data" would find nothing
            // and the destinations checked at the end would not change.
            dialog.CaseBox()->click();
            expectMatchesGolden(dialog.grab().toImage(), "edit_multiple_values");
            pm::test::clickButton(d, QStringLiteral("OK"));
        });

        grabPage(*sheet, 1, "multi_file_shortcuts");
        QWidget &shortcuts = *sheet->GetPage(1);
        EXPECT_FALSE(field(shortcuts, "StartIn").isEnabled()) << "no file has a shortcut";
        auto &shortcutPage = dynamic_cast<CMultiFilePropShortcuts &>(shortcuts);
        // The clicks below take this box through checked and mixed back to unchecked. The fields
        // that depend on it have to follow at each stop, and the page ends with no shortcut asked
        // for.
        CMultiPropTriStateBox *desktop = shortcutPage.LocationBoxes().front();
        desktop->click();
        EXPECT_TRUE(field(shortcuts, "StartIn").isEnabled());
        EXPECT_EQ(shortcutPage.DescriptionEdit()->text(),
                  QStringLiteral("Use original values or generate new descriptions as needed"));
        desktop->click(); // mixed: each file keeps its own, so still no new description
        EXPECT_EQ(desktop->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(shortcutPage.DescriptionEdit()->text(), QStringLiteral("Use original values"));
        desktop->click();
        EXPECT_EQ(desktop->checkState(), Qt::Unchecked);
        EXPECT_FALSE(field(shortcuts, "StartIn").isEnabled());

        grabPage(*sheet, 2, "multi_file_advanced");
        auto &advanced = dynamic_cast<CMultiFilePropAdvanced &>(*sheet->GetPage(2));
        CMultiPropTriStateBox *backup = advanced.Box(QStringLiteral("Backup"));
        EXPECT_EQ(backup->checkState(), Qt::PartiallyChecked) << "one of three has a backup";
        EXPECT_FALSE(advanced.Box(QStringLiteral("AttrReadOnly"))->isEnabled())
            << "every file uses its original attributes";
        answer([&] { advanced.InstallOrderButton()->click(); }, [](QWidget &d) {
            auto &dialog = dynamic_cast<CEditMultipleInstallOrdersDlg &>(d);
            dialog.resize(380, 360);
            // The files are stored with the orders 7, 3 and 5, so the preview does not follow the
            // order of storage.
            EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("3\n5\n7\n"));
            dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::Renumber);
            EXPECT_EQ(dialog.FirstField()->text(), QStringLiteral("1000"));
            EXPECT_EQ(dialog.SecondField()->text(), QStringLiteral("500"));
            // The fields already hold 1000 and 500, so the text is replaced and not added to. From
            // 100 in steps of 10, three files get 100, 110 and 120.
            typeInto(*dialog.FirstField(), QStringLiteral("100"));
            typeInto(*dialog.SecondField(), QStringLiteral("10"));
            EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("100\n110\n120\n"));
            expectMatchesGolden(dialog.grab().toImage(), "edit_multiple_install_orders");
            pm::test::clickButton(d, QStringLiteral("OK"));
        });
        EXPECT_EQ(advanced.InstallOrderEdit()->text(),
                  QStringLiteral("Renumber from <100> in steps of <10>"));

        sheet->SetActivePage(3);
        auto &conditions = dynamic_cast<CMultiPropConditions &>(*sheet->GetPage(3));
        // Opens the branches so that the picture shows the boxes of the single versions. The
        // expand state is shared beyond this tree, hence the clearing at the start and end of the
        // test.
        conditions.OSTree()->Item(OSCheckTreeModel::AnyOS)->setExpanded(true);
        conditions.OSTree()->Item(OSCheckTreeModel::WindowsXP)->setExpanded(true);
        grabPage(*sheet, 3, "multi_file_conditions");
        EXPECT_EQ(conditions.OSTree()->GetCheckState(conditions.OSTree()->Item(3)), 4)
            << "Windows XP SP 3: one file lacks it";
        grabPage(*sheet, 4, "multi_file_packages");
        auto &packages = dynamic_cast<CFilePropPackages &>(*sheet->GetPage(4));
        ASSERT_EQ(packages.List()->count(), 2);
        EXPECT_EQ(packages.List()->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(packages.List()->item(1)->checkState(), Qt::PartiallyChecked);

        // The .exe loses its COM registration after OK, and is listed.
        lostCom.emplace([&](QWidget &d) {
            auto &dialog = dynamic_cast<CFileListDlg &>(d);
            lostComText = dialog.windowTitle() + QLatin1Char('|')
                          + pm::toQString(dialog.m_strMessage) + QLatin1Char('|')
                          + shownText(dialog.ListEdit());
            pm::test::clickButton(d, QStringLiteral("OK"));
        });
        sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
    });

    EXPECT_TRUE(edited);
    ASSERT_TRUE(lostCom && lostCom->ran());
    // Title, message and list are joined with "|" so that one comparison covers all three. Of the
    // selected files, app.exe is the one that had the COM setting on.
    EXPECT_EQ(lostComText,
              QStringLiteral("DLL Self Register|The Register COM Interfaces setting has been "
                             "disabled for the following files, which do not support "
                             "DLLRegisterServer:|#PROJECTFILEDIR#\\files\\app.exe\n"));
    const char *descriptions[] = {"Read me (copy)", "Program (copy)", "Help (copy)"};
    const char *destinations[] = {"%AppFolder%\\Files", "%AppFolder%\\Files\\Bin",
                                  "%AppFolder%"};
    const std::uint8_t backups[] = {1, 0, 0};
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(p.entry(index).m_Desc, descriptions[index]);
        EXPECT_EQ(p.entry(index).m_Dest, destinations[index]);
        EXPECT_EQ(p.entry(index).m_Backup, backups[index]) << "the mixed box was left alone";
        // Renumbered from the top of the list down.
        int above = 0;
        // Counts the edited files shown above this one: with two above it, a file must have 100 +
        // 10 * 2 = 120. Rows of the view are compared because the numbering follows the list as
        // shown, not the order of storage.
        for (std::size_t other = 0; other < 3; ++other)
            above += p.rowOf(&p.entry(other)) < p.rowOf(&p.entry(index)) ? 1 : 0;
        EXPECT_EQ(p.entry(index).m_InstallOrder, 100 + 10 * above);
    }
    EXPECT_EQ(p.entry(1).m_RegOCX, 0);
    // The configurations and packages were shown in the sheet but not edited, so the differing
    // values must come through OK unchanged.
    EXPECT_EQ(p.entry(0).m_BuildConfigs, ConfigNameList{"Debug"});
    EXPECT_EQ(p.entry(1).m_Packages, (std::vector<std::string>{"Core", "Extras"}));
    EXPECT_EQ(p.entry(3).m_Desc, "Libraries") << "the folder reference was not selected";
    EXPECT_TRUE(p.doc->IsModified());
    // Several values changed in three files, yet a single undo has to take all of it back.
    EXPECT_EQ(p.doc->Project().GetUndoSnapshotCount(), p.undoBefore + 1) << "one undo step";
    COSCheckTreeCtrl::SharedExpandState().clear();
}

// Where a package's box is on the screen in the Packages page's list.
QPoint packageBox(QListWidget &list, int row)
{
    QListWidgetItem *item = list.item(row);
    // Fills in the option much as the list's own drawing would, then asks the style where it puts
    // the check box, so the position holds for whichever style is in use. The result is relative
    // to the list's viewport, which is why the clicks are sent there.
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(item);
    // Without the check indicator flag the style would reserve no space for a box and there would
    // be nothing to aim at.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    option.checkState = item->checkState();
    return list.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list)
        .center();
}

// Clicks on a package's box in Multiple File Properties step through
// unchecked, checked and, only for a package some of the files have, mixed;
// OK gives the package to every file, takes it from every file, or leaves
// each file as it was.
TEST(MultipleProperties, ClicksOnAPackageBoxGiveItToEveryFileOrTakeItAway)
{
    // Files 0 and 2 both lack Extras, so its box starts unchecked; of files 0 and 1 the second has
    // it, so the box starts mixed. The expected results are listed in the same order as the files.
    const struct
    {
        const char *name;
        std::initializer_list<std::size_t> files;
        int clicks;
        Qt::CheckState shown;
        std::vector<bool> hasExtras; // per file, after OK
    } cases[] = {
        {"unset, one click: every file", {0, 2}, 1, Qt::Checked, {true, true}},
        {"unset, two clicks: no file", {0, 2}, 2, Qt::Unchecked, {false, false}},
        {"mixed, one click: no file", {0, 1}, 1, Qt::Unchecked, {false, false}},
        {"mixed, two clicks: every file", {0, 1}, 2, Qt::Checked, {true, true}},
        {"mixed, three clicks: each as it was", {0, 1}, 3, Qt::PartiallyChecked, {false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because OK changes the entries' packages.
        Project p;
        // Only the packages change: no file loses its COM registration.
        p.entry(1).m_RegOCX = 0;
        p.select(c.files);
        bool edited = false;
        answer([&] { edited = p.archive->EditMultipleProperties(); }, [&](QWidget &window) {
            auto &sheet = dynamic_cast<CBWResizePropSheet &>(window);
            sheet.SetActivePage(4);
            auto &packages = dynamic_cast<CFilePropPackages &>(*sheet.GetPage(4));
            QListWidget &list = *packages.List();
            ASSERT_EQ(list.item(1)->text(), QStringLiteral("Extras"));
            // Lets the page finish its layout first, since the click position is computed from
            // where the row is.
            QApplication::processEvents();
            // An unchecked box goes to checked and back to unchecked. A mixed one goes to
            // unchecked, then checked, then mixed again, so three clicks undo themselves.
            for (int click = 0; click < c.clicks; ++click)
                pm::test::clickAsUser(*list.viewport(), packageBox(list, 1));
            EXPECT_EQ(list.item(1)->checkState(), c.shown);
            EXPECT_EQ(list.item(0)->checkState(), Qt::Checked) << "Core stays";
            QAbstractButton *ok = sheet.Buttons()->button(QDialogButtonBox::Ok);
            pm::test::clickAsUser(*ok);
        });
        EXPECT_TRUE(edited);
        // Walks through the expected results alongside the files, as a file's number is not its
        // place in them: in {0, 2}, file 2 has the result at position 1.
        std::size_t index = 0;
        for (std::size_t file : c.files) {
            const std::vector<std::string> &ids = p.entry(file).m_Packages;
            // Counts the entries instead of looking for one, so a package given twice to the same
            // file fails too.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), "Extras"), c.hasExtras[index] ? 1 : 0)
                << "file " << file;
            EXPECT_EQ(std::count(ids.begin(), ids.end(), "Core"), 1) << "file " << file;
            ++index;
        }
    }
}

TEST(MultipleProperties, FilesAndAFolderReferenceAskWhichKindToEdit)
{
    Project p;
    // Starts from the second rule, so that the later switch to the first is a change the test can
    // see.
    p.entry(3).m_MatchMode = 1;
    p.select({0, 1, 3});

    // Cancelling the choice changes nothing.
    bool edited = true;
    // `edited` starts as true, so the check below passes only if the cancelled call really
    // returned false.
    answer([&] { edited = p.archive->EditMultipleProperties(); }, [](QWidget &d) {
        auto &choice = dynamic_cast<CFileOrFolderPropsDlg &>(d);
        EXPECT_TRUE(choice.ChoiceButton(0)->isChecked());
        pm::test::clickButton(d, QStringLiteral("Cancel"));
    });
    EXPECT_FALSE(edited);
    EXPECT_FALSE(p.doc->IsModified());

    // OK in the choice dialog opens the sheet, so the sheet's driver is created from the choice's
    // handler. It is kept out here so that it outlives that handler and can be checked afterwards.
    std::optional<ModalDialogDriver> sheetDriver;
    answer([&] { edited = p.archive->EditMultipleProperties(); }, [&](QWidget &d) {
        auto &choice = dynamic_cast<CFileOrFolderPropsDlg &>(d);
        choice.ChoiceButton(1)->click();
        sheetDriver.emplace([](QWidget &window) {
            auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(),
                      QStringLiteral("Multiple Folder Reference Properties"));
            ASSERT_EQ(sheet->GetPageCount(), 4);
            sheet->resize(560, 460);
            grabPage(*sheet, 0, "multi_folder_general");
            auto &general = dynamic_cast<CMultiFolderPropInfo &>(*sheet->GetPage(0));
            EXPECT_TRUE(general.RuleRadio(1)->isChecked());
            EXPECT_EQ(editButton(general, "Masks").toolTip(),
                      QStringLiteral("Edit this value in all selected folder references"));
            answer([&] { editButton(general, "Description").click(); }, [](QWidget &t) {
                auto &dialog = dynamic_cast<CEditMultipleValuesDlg &>(t);
                dialog.ModeList()->setCurrentIndex(CMultiPropString::ChangeAll);
                EXPECT_EQ(dialog.FirstField()->text(), QStringLiteral("Libraries"))
                    << "one reference: its value to start from";
                typeInto(*dialog.FirstField(), QStringLiteral("DLLs"));
                pm::test::clickButton(t, QStringLiteral("OK"));
            });
            general.RuleRadio(0)->click();
            // Masks every reference's own sheet would refuse keep the page.
            answer([&] { editButton(general, "Masks").click(); }, [](QWidget &t) {
                auto &dialog = dynamic_cast<CEditMultipleValuesDlg &>(t);
                dialog.ModeList()->setCurrentIndex(CMultiPropString::Append);
                // Appending "|" makes the mask end in the delimiter. The value dialog accepts
                // this; the refusal comes from the page when it is about to be left.
                QTest::keyClicks(dialog.FirstField(), QStringLiteral("|"));
                pm::test::clickButton(t, QStringLiteral("OK"));
            });
            QString refusal;
            // The switch to the second page is what triggers the check, so the message box opens
            // inside this call and has to be answered there.
            answer([&] { sheet->SetActivePage(1); }, [&](QWidget &box) {
                auto &message = dynamic_cast<QMessageBox &>(box);
                refusal = message.windowTitle() + QLatin1Char('|') + message.text();
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
            EXPECT_EQ(refusal, QStringLiteral("Invalid File Mask|File mask cannot end with a "
                                              "delimiting character (\"|\")."));
            // The refused page stays in front with the focus on the button of the value at fault.
            EXPECT_EQ(sheet->GetActiveIndex(), 0);
            EXPECT_EQ(sheet->focusWidget(), &editButton(general, "Masks"));
            // Going back to the original masks makes the page valid again; otherwise the switch to
            // the next page would be refused as before.
            answer([&] { editButton(general, "Masks").click(); }, [](QWidget &t) {
                auto &dialog = dynamic_cast<CEditMultipleValuesDlg &>(t);
                dialog.ModeList()->setCurrentIndex(CMultiPropString::Keep);
                pm::test::clickButton(t, QStringLiteral("OK"));
            });
            grabPage(*sheet, 1, "multi_folder_advanced");
            sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    ASSERT_TRUE(sheetDriver && sheetDriver->ran());
    EXPECT_TRUE(edited);
    EXPECT_EQ(p.entry(3).m_Desc, "DLLs");
    // The switch of rule reached the entry, which started with 1.
    EXPECT_EQ(p.entry(3).m_MatchMode, 0);
    EXPECT_EQ(p.entry(0).m_Desc, "Read me") << "the files are left alone";
    EXPECT_EQ(p.entry(1).m_RegOCX, 1) << "and not rechecked";
    EXPECT_EQ(p.doc->Project().GetUndoSnapshotCount(), p.undoBefore + 1);
}

// Calls the editing function directly with two entries, without going through the view's
// selection.
TEST(MultipleProperties, CancelChangesNothing)
{
    Project p;
    bool edited = true;
    answer([&] { edited = pm::editMultipleProperties(nullptr, *p.doc, p.rows({0, 1})); },
           [](QWidget &window) {
        auto &sheet = dynamic_cast<CBWResizePropSheet &>(window);
        QWidget &advanced = *sheet.GetPage(2);
        sheet.SetActivePage(2);
        // Makes a real change on the page first, so the test shows that it is dropped on Cancel
        // and never written to the entries.
        dynamic_cast<CMultiFilePropAdvanced &>(advanced)
            .Box(QStringLiteral("NoRemove"))
            ->click();
        sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(edited);
    EXPECT_EQ(p.entry(0).m_NoRemove, 0);
    EXPECT_FALSE(p.doc->IsModified());
    EXPECT_EQ(p.doc->Project().GetUndoSnapshotCount(), p.undoBefore);
}

// Uses the dialog alone, without a document or sheet: the numbers go straight into its holder,
// before it is shown.
TEST(MultipleProperties, InstallOrderDialogRefusesNumbersOutOfRange)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CEditMultipleInstallOrdersDlg dialog;
    for (std::int32_t order : {1, 5, 9})
        dialog.m_Holder.AddValue(order);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::Add);
    EXPECT_EQ(dialog.FirstField()->text(), QString()) << "adding starts from nothing";
    QTest::keyClicks(dialog.FirstField(), QStringLiteral("10"));
    EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("11\n15\n19\n"));
    dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::Subtract);
    // The field is empty again after the change of mode, so this enters 3 and not 103. Results
    // below zero are allowed: 1 - 3 gives -2.
    QTest::keyClicks(dialog.FirstField(), QStringLiteral("3"));
    EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("-2\n2\n6\n"));

    // A pasted number beyond the range is refused as soon as it is there.
    QString told;
    // Setting the text at once stands in for pasting. The warning opens while the text is being
    // set, so that call itself has to run under a driver.
    answer([&] { dialog.FirstField()->setText(QStringLiteral("99999999999")); },
           [&](QWidget &box) {
        auto &message = dynamic_cast<QMessageBox &>(box);
        told = message.windowTitle() + QLatin1Char('|') + message.text();
        EXPECT_EQ(message.icon(), QMessageBox::Warning);
        pm::test::clickButton(box, QStringLiteral("OK"));
    });
    EXPECT_EQ(told, QStringLiteral("Invalid Parameters|Please enter a value below 2147483647."));
    EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("Error!\n"));
    EXPECT_EQ(dialog.focusWidget(), dialog.FirstField());
    // The refused number is left selected, so the next key typed replaces it.
    EXPECT_EQ(dialog.FirstField()->selectedText(), dialog.FirstField()->text());

    // Showing the originals, nothing is checked until OK.
    dialog.OriginalsRadio()->click();
    EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("1\n5\n9\n"));
    dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::Add);
    // This number still fits into 32 bits, but 1 + 2147483647 does not. The refusal on OK is
    // therefore about the result of the operation and not about the text entered.
    dialog.FirstField()->setText(QStringLiteral("2147483647"));
    answer([&] { pm::test::clickButton(dialog, QStringLiteral("OK")); }, [&](QWidget &box) {
        told = dynamic_cast<QMessageBox &>(box).text();
        pm::test::clickButton(box, QStringLiteral("OK"));
    });
    EXPECT_EQ(told, QStringLiteral("Maximum value exceeded by operation!\r\n"
                                   "Result(s) of operation must not exceed 2147483647."));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    dialog.FirstField()->setText(QStringLiteral("10"));
    // With 10 the largest result is 9 + 10 = 19, so no message is expected and the click needs no
    // driver.
    pm::test::clickButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_Holder.GetDescription(), "Add <10> to all");
}

// Follows the text field through several changes of mode: a text typed for one mode must not turn
// up in another and must be back when its own mode is chosen again.
TEST(MultipleProperties, TextDialogKeepsATextPerMode)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CEditMultipleValuesDlg dialog;
    // The three names differ in case alone and count as one common value, so Change all can start
    // from the first spelling. Names that really differed would offer no such start.
    for (const char *name : {"setup.ini", "SETUP.INI", "Setup.ini"})
        dialog.m_Holder.AddValue(name);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    EXPECT_EQ(dialog.ModeList()->currentIndex(), CMultiPropString::Keep);
    EXPECT_FALSE(dialog.FirstField()->isVisible());
    dialog.ModeList()->setCurrentIndex(CMultiPropString::ChangeAll);
    EXPECT_EQ(dialog.FirstField()->text(), QStringLiteral("setup.ini"))
        << "the one common name to start from";
    typeInto(*dialog.FirstField(), QStringLiteral("config.ini"));
    dialog.ModeList()->setCurrentIndex(CMultiPropString::Append);
    EXPECT_EQ(dialog.FirstField()->text(), QString());
    dialog.ModeList()->setCurrentIndex(CMultiPropString::ChangeAll);
    EXPECT_EQ(dialog.FirstField()->text(), QStringLiteral("config.ini"));
    // All three files would get the same name, and the preview lists it once.
    EXPECT_EQ(shownText(dialog.PreviewEdit()), QStringLiteral("config.ini\n"));
    pm::test::clickButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_Holder.GetDescription(), "Change all to <config.ini>");
}

// Both files must end up in the chosen folder under different names. Names that differ only in
// case count as the same path here, so readme.txt and README.TXT may not move together.
TEST(MultipleProperties, BrowseRefusesToGiveTwoFilesOnePath)
{
    Project p;
    p.entry(1).m_FileName = "README.TXT";
    // Different folders keep the two files apart at first, so the clash arises from the move
    // alone.
    p.entry(1).m_Source = "#PROJECTFILEDIR#\\other";
    const std::string folder = p.f.file("new");
    std::filesystem::create_directories(folder);

    // The page reads and changes these holders through the context, so they have to outlive the
    // page. The entries themselves are not written to by browsing.
    pm::MultiPropHolders holders;
    const std::vector<CSetupFileData *> entries = p.rows({0, 1});
    pm::FillHolders(holders, entries, false);
    MultiPropContext context;
    context.holders = &holders;
    context.doc = p.doc.get();
    context.entries = entries;
    CMultiFilePropInfo page(context);
    page.show();
    // Called by hand because there is no sheet around the page to do it.
    page.OnInitDialog();

    auto chooseFolder = [&](QWidget &d) {
        auto &files = dynamic_cast<QFileDialog &>(d);
        files.setDirectory(pm::toQString(folder));
        // The accept of QFileDialog is protected, but it is virtual and public in QDialog, so
        // calling it through the base class still runs the file dialog's version.
        static_cast<QDialog &>(files).accept();
    };
    std::optional<ModalDialogDriver> notice;
    QString told;
    answer([&] { page.OnBrowse(); }, [&](QWidget &d) {
        // The notice follows once the folder is accepted, so its driver is created while the file
        // dialog is still open.
        notice.emplace([&](QWidget &box) {
            told = dynamic_cast<QMessageBox &>(box).windowTitle() + QLatin1Char('|')
                   + dynamic_cast<QMessageBox &>(box).text();
            pm::test::clickButton(box, QStringLiteral("OK"));
        });
        chooseFolder(d);
    });
    ASSERT_TRUE(notice && notice->ran());
    EXPECT_EQ(told, pm::toQString("Notice|A file already exists in the project with the same "
                                  "path:\r\n" + folder + "/README.TXT"));
    EXPECT_EQ(holders.m_Source.m_nMode, CMultiPropString::Keep) << "the folder stays";

    // Two different names move together.
    p.entry(1).m_FileName = "app.exe";
    // Starts again with fresh holders and a second page, so that nothing from the refused attempt
    // takes part.
    pm::MultiPropHolders distinct;
    pm::FillHolders(distinct, entries, false);
    context.holders = &distinct;
    CMultiFilePropInfo second(context);
    second.show();
    second.OnInitDialog();
    // No notice is prepared this time, as the two names no longer clash.
    answer([&] { second.OnBrowse(); }, chooseFolder);
    EXPECT_EQ(distinct.m_Source.m_nMode, CMultiPropString::ChangeAll);
    // The holder has the plain folder as its text, while the page's field shows it wrapped in the
    // description of the operation.
    EXPECT_EQ(distinct.m_Source.m_strText, folder);
    EXPECT_EQ(field(second, "Source").text(), pm::toQString("Change all to <" + folder + ">"));
}

// Browse for several entries refuses a folder that another user's link in
// a team folder leads to: the author is told once, the link and its owner
// named, and the entries keep their folders.
TEST(MultipleProperties, BrowseRefusesAFolderThroughAnotherUsersLink)
{
    Project p;
    // The folder itself is the author's own. What matters is the way to it: a link in the shared
    // team folder that belongs to someone else.
    const std::string mine = p.f.file("home/private/data");
    std::filesystem::create_directories(mine);
    const std::string team = p.f.file("team");
    pm::test::makeSharedFolder(team);
    std::string why;
    // Making a link owned by another user may not be possible where the test runs. The test is
    // then skipped with the reason given, not failed.
    if (!pm::test::makeOthersLink(mine, team + "/data", why))
        GTEST_SKIP() << why;

    pm::MultiPropHolders holders;
    const std::vector<CSetupFileData *> entries = p.rows({0, 1});
    pm::FillHolders(holders, entries, false);
    MultiPropContext context;
    context.holders = &holders;
    context.doc = p.doc.get();
    context.entries = entries;
    CMultiFilePropInfo page(context);
    page.show();
    page.OnInitDialog();

    std::optional<ModalDialogDriver> notice;
    // Collects all messages in a list, so a second one from the same box handler would make the
    // comparison below fail.
    std::vector<QString> told;
    answer([&] { page.OnBrowse(); }, [&](QWidget &d) {
        notice.emplace([&](QWidget &box) {
            told.push_back(dynamic_cast<QMessageBox &>(box).windowTitle() + QLatin1Char('|')
                           + dynamic_cast<QMessageBox &>(box).text());
            pm::test::clickButton(box, QStringLiteral("OK"));
        });
        auto &files = dynamic_cast<QFileDialog &>(d);
        files.setDirectory(pm::toQString(team));
        // Chooses the link by its path inside the team folder, so the dialog hands back the way
        // through the link and not the folder behind it.
        pm::test::selectFileAsUser(files, pm::toQString(team + "/data"));
        static_cast<QDialog &>(files).accept();
    });
    ASSERT_TRUE(notice && notice->ran());
    EXPECT_EQ(told, std::vector<QString>{pm::toQString(
                        "Error|The link \"" + team + "/data\" to \"" + mine +
                        "\" belongs to another user (" + pm::ownerName(pm::test::kAnotherUser) +
                        ") and is not followed")});
    // The refusal has to come before anything is stored, so the pending operation is still to keep
    // the folders.
    EXPECT_EQ(holders.m_Source.m_nMode, CMultiPropString::Keep) << "the folders stay";
}

} // namespace
