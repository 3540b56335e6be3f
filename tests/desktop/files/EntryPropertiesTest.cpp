/*
 * Drives the property sheets of the file lists as a user would and checks what reaches the project
 * entry. A fixture builds a new project with an archive list and an external list, and most tests
 * add a file, select its row and call OnEditProperties. That call runs a modal sheet, so each test
 * first sets up a ModalDialogDriver whose callback edits the pages and closes the sheet from
 * inside. After the call returns, the test looks at the entry, the undo count or the list's
 * knowledge of file paths. The remaining tests cover the hot key table, the packages page and
 * small dialogs on their own, and compare pictures of the pages with goldens.
 */
#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/conditions/COSCheckTreeCtrl.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/core/AddFilesRules.h"
#include "desktop/files/core/FileListClipboard.h"
#include "desktop/files/properties/CFileInfoDlg.h"
#include "desktop/files/properties/CFileListDlg.h"
#include "desktop/files/properties/CFileOrFolderPropsDlg.h"
#include "desktop/files/properties/CFilePropAdvanced.h"
#include "desktop/files/properties/CFilePropConditions.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/files/properties/CFilePropNotes.h"
#include "desktop/files/properties/CFilePropPackages.h"
#include "desktop/files/properties/CFilePropShortcut.h"
#include "desktop/files/properties/CFolderPropInfo.h"
#include "desktop/files/properties/EntryPropertySheets.h"
#include "desktop/files/properties/HotKeys.h"
#include "desktop/files/multiple/CMultiFilePropInfo.h"

#include "fixtures/PeBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;

// Two lists over a new project with two packages and two configurations.
struct Lists
{
    // Sets the project up in steps that build on each other: the column files are copied into the
    // fixture's data folder, the document is made new, packages and configurations are put into
    // that new content, and the views are attached last. Tests rely on the order of the packages:
    // Core is row 0 and Extras row 1 on the Packages page.
    Lists()
    {
        for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
            fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                          f.m_dataFolder + "/Data/" + name, fs::copy_options::overwrite_existing);
        doc->OnNewDocument();
        doc->Workspace().m_Preferences.m_ScanDLL = 0;
        for (const char *id : {"Core", "Extras"}) {
            doc->m_Content.m_Packages.push_back(std::make_unique<CPMRPackage>());
            doc->m_Content.m_Packages.back()->m_ID = id;
        }
        // Adds the configuration only if the new project does not have one of that name, so there
        // is no second "Release". The golden test counts on exactly two configurations, one of
        // them ticked, for the mixed state of the tree's root.
        if (!doc->m_Content.m_BuildConfigs.FindConfig("Release"))
            doc->m_Content.m_BuildConfigs.AddConfig("Release");
        // The number picks the list: 0 is the archive list, whose entries end up in
        // m_ArchiveFiles, and 1 is the external list. Both views share one document but are
        // separate lists.
        archive = std::make_unique<CDesignView>(0);
        external = std::make_unique<CDesignView>(1);
        archive->SetDocument(doc.get(), f.m_folders);
        external->SetDocument(doc.get(), f.m_folders);
    }

    // Creates missing parent folders first, so a test can name a nested path straight away. A file
    // that is already there gets the new bytes, and the returned path is the full one under the
    // fixture's folder.
    std::string write(const std::string &relative, const std::string &bytes = "data")
    {
        const std::string path = f.file(relative);
        fs::create_directories(fs::path(path).parent_path());
        pm::test::writeBytes(path, bytes);
        return path;
    }
    // Writes the file with the default four bytes "data" and then adds it to the list. A test that
    // needs other contents must call write again after add, because add would replace them. The
    // pointer stays in use after a sheet has closed, so the tests also rely on OK changing the
    // entry in place.
    CSetupFileData *add(CDesignView &view, const std::string &relative)
    {
        CSetupFileData *entry = view.AddFileToList(write(relative));
        EXPECT_NE(entry, nullptr) << relative;
        return entry;
    }
    // Finds the row by the entry's address, not by its name, so two files called x.txt in
    // different folders are told apart. Gives -1 for an entry that the view does not list.
    int rowOf(CDesignView &view, const CSetupFileData *entry) const
    {
        for (int row = 0; row < view.GetRowCount(); ++row) {
            if (view.GetRowEntry(row) == entry)
                return row;
        }
        return -1;
    }
    // Clears the old selection first, so that exactly one entry is edited. With two rows selected
    // OnEditProperties brings up the sheet for several files instead. The entry must be in this
    // view, since the row found is passed on unchecked.
    void select(CDesignView &view, const CSetupFileData *entry)
    {
        view.DeselectAllListItems();
        view.SelectRow(rowOf(view, entry));
    }
    // Turns the entry into clipboard text, so that one string comparison covers many fields at
    // once. The Cancel test compares the package list separately as well.
    static std::string xml(const CSetupFileData &entry)
    {
        return WriteClipboardFiles({&entry}, {});
    }

    // The order of these members matters. The profile needs the folder of f, the override refers
    // to the profile, and the views hold a plain pointer to the document. Destruction runs the
    // other way round, so the views go before the document and the folder goes last.
    DocumentFixture f;
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CDesignView> archive;
    std::unique_ptr<CDesignView> external;
};

// The driver hands over a plain QWidget, while the tests need the page members of the concrete
// sheet. When another window came up, its class name is in the failure message.
template <typename Sheet> Sheet &sheetOf(QWidget &window)
{
    auto *sheet = qobject_cast<Sheet *>(&window);
    EXPECT_NE(sheet, nullptr) << window.metaObject()->className();
    return *sheet;
}

// Clicks the real button, so OK takes the same way as for the user, page checks included. A page
// that refuses leaves the sheet open, and the test can go on using it.
void pressOk(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
}

// Runs `step`, answers the message box it brings up with OK and gives its
// caption and text.
std::pair<QString, QString> answerMessage(const std::function<void()> &step)
{
    std::pair<QString, QString> shown;
    // The driver has to exist before the step runs, because the step does not return until the
    // message box is closed. The caption and text are copied before the click on OK, as the box
    // may be gone afterwards. If the step shows no box, the check of ran() below fails.
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
        shown = {box->windowTitle(), box->text()};
        pm::test::clickButton(dialog, QStringLiteral("OK"));
    });
    step();
    EXPECT_TRUE(driver.ran());
    return shown;
}

// Chooses `folder` in the folder picker that `step` opens.
void chooseFolder(const std::string &folder, const std::function<void()> &step)
{
    ModalDialogDriver picker([&](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Select Folder"));
        files->setDirectory(pm::toQString(folder));
        pm::test::selectFileAsUser(*files, pm::toQString(folder));
        // QFileDialog declares accept() as protected while QDialog has it public, hence the cast.
        // The call is virtual, so the file dialog's own accept still runs.
        static_cast<QDialog *>(files)->accept();
    });
    step();
    EXPECT_TRUE(picker.ran());
}

// Follows one archive file through all six pages, with a value set on each, and then reads the
// saved project back. It shows that the pages write to one entry together and that the values
// survive the file format.
TEST(EntryProperties, OneFileEditedOnEveryPageIsSavedInTheProjectFile)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.archive, "src/tool.exe");
    t.select(*t.archive, entry);
    // The count is taken after the file was added, so that the later comparison sees the sheet's
    // own step alone. The modified flag is cleared for the same reason: when it is set at the end,
    // the sheet has set it.
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    t.doc->SetModifiedFlag(false);

    // Set as the last step of the callback. A failing ASSERT returns from the callback only, not
    // from the test, so this flag is what tells the code after the sheet that every page was gone
    // through.
    bool ran = false;
    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("tool.exe Properties"));
        EXPECT_EQ(sheet.PlacementName(), "Properties");
        QTabWidget *tabs = sheet.TabControl();
        ASSERT_EQ(tabs->count(), 6);
        const char *titles[] = {"General", "Shortcut", "Advanced", "Conditions", "Packages",
                                "Notes"};
        const char *keys[] = {"FILE_PROP_GENERAL", "FILE_PROP_SHORTCUTS", "FILE_PROP_ADVANCED",
                              "FILE_PROP_CONDITIONS", "FILE_PROP_PACKAGES", "FILE_PROP_NOTES"};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(titles[i]));
            sheet.SetActivePage(i);
            EXPECT_EQ(sheet.ActiveHelpKey(), keys[i]);
        }
        sheet.SetActivePage(0);
        CFilePropInfo &general = *sheet.m_pInfo;
        EXPECT_EQ(general.RunTimeFolderEdit()->text(), QStringLiteral("Archive"));
        // An archive file shows the fixed text "Archive" here and the field cannot be edited. For
        // an external file the same field is enabled, which the test of the refusing pages checks.
        EXPECT_FALSE(general.RunTimeFolderEdit()->isEnabled());
        general.DescriptionEdit()->setText(QStringLiteral("The tool"));
        general.DestinationEdit()->setText(QStringLiteral("%AppFolder%\\Bin"));
        general.OverwriteCombo()->setCurrentIndex(2);

        sheet.SetActivePage(1);
        // A page may refuse to be left, and then SetActivePage keeps the old tab. Checking the
        // index stops the test here instead of letting it fill in a page that was never reached.
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        CFilePropShortcut &shortcut = *sheet.m_pShortcut;
        EXPECT_TRUE(shortcut.LocationBox(CFilePropShortcut::AppFolder)->isChecked())
            << "a new program gets a shortcut in its folder";
        // The click takes away the tick that a new program has by default. With no location left
        // the description is disabled, and ticking Desktop enables it again, so the order of these
        // clicks is part of what is tested.
        shortcut.LocationBox(CFilePropShortcut::AppFolder)->click();
        EXPECT_FALSE(shortcut.DescriptionEdit()->isEnabled()) << "no location";
        shortcut.LocationBox(CFilePropShortcut::Desktop)->click();
        EXPECT_TRUE(shortcut.DescriptionEdit()->isEnabled());
        shortcut.DescriptionEdit()->setText(QStringLiteral("Tools - Setup"));
        shortcut.ArgumentsEdit()->setText(QStringLiteral("/quiet"));
        shortcut.RunModeCombo()->setCurrentIndex(2);
        shortcut.HotKeyEdit()->setFocus();
        QTest::keyClick(shortcut.HotKeyEdit(), Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
        shortcut.CustomIconRadio()->click();
        shortcut.IconFileEdit()->setText(QStringLiteral("%AppFolder%\\tool.ico"));
        shortcut.IconIndexSpin()->setValue(3);

        sheet.SetActivePage(2);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        CFilePropAdvanced &advanced = *sheet.m_pAdvanced;
        advanced.FlagBox(CEntryAdvancedPage::Backup)->click();
        // A click toggles, so the box is clicked only when it is ticked. It has to end up off,
        // because the Read-only and Hidden boxes are then free to be set by hand.
        if (advanced.FlagBox(CEntryAdvancedPage::UseOrigAttr)->isChecked())
            advanced.FlagBox(CEntryAdvancedPage::UseOrigAttr)->click();
        EXPECT_TRUE(advanced.FlagBox(CEntryAdvancedPage::ReadOnly)->isEnabled());
        advanced.FlagBox(CEntryAdvancedPage::ReadOnly)->click();
        advanced.FlagBox(CEntryAdvancedPage::Hidden)->click();
        advanced.InstallOrderEdit()->setText(QStringLiteral("250"));

        sheet.SetActivePage(3);
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        CFilePropConditions &conditions = *sheet.m_pConditions;
        conditions.ConfigTree()->SetCheckedConfigs({"Release"});
        conditions.ScriptConditionEdit()->setText(QStringLiteral("x == 1"));

        sheet.SetActivePage(4);
        CFilePropPackages &packages = *sheet.m_pPackages;
        ASSERT_EQ(packages.List()->count(), 2);
        EXPECT_FALSE(packages.UncheckAllButton()->isEnabled());
        // Row 1 is Extras, the second package the fixture adds. It is the first tick on the page,
        // which is why the button to uncheck all is disabled before it and enabled after it.
        packages.List()->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(packages.UncheckAllButton()->isEnabled());

        sheet.SetActivePage(5);
        sheet.m_pNotes->NotesEdit()->setPlainText(QStringLiteral("first\nsecond"));
        pressOk(sheet);
        ran = true;
    });
    // Blocks while the sheet is open, and the callback above runs inside this call. Everything
    // below therefore sees the entry after OK.
    t.archive->OnEditProperties();
    ASSERT_TRUE(ran);

    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1) << "one undo step";
    EXPECT_TRUE(t.doc->IsModified());
    // The project is written and read into a second document, so the values checked below come
    // from the file and not from the entry still in memory.
    const std::string path = t.f.file("edited.pmr");
    ASSERT_TRUE(t.doc->WriteProjectFile(pm::HostPath::fromNative(path)).ok());
    auto reread = t.f.makeDocument();
    ASSERT_TRUE(reread->ReadProjectFile(pm::HostPath::fromNative(path)).ok());
    ASSERT_EQ(reread->m_Content.m_ArchiveFiles.size(), 1u);
    const CSetupFileData &saved = *reread->m_Content.m_ArchiveFiles.front();
    EXPECT_EQ(saved.m_Desc, "The tool");
    EXPECT_EQ(saved.m_Dest, "%AppFolder%\\Bin");
    EXPECT_EQ(saved.m_Overwrite, 2);
    EXPECT_EQ(saved.m_SCDesk, 1);
    EXPECT_EQ(saved.m_SCDesc, "Tools - Setup");
    EXPECT_EQ(saved.m_SCArgs, "/quiet");
    EXPECT_EQ(saved.m_IcoShowMd, 2);
    // The high byte holds the modifiers and the low byte the virtual key. Control is 2 and Alt is
    // 4, so the value is 6 << 8 | 0x74 = 0x0674, the same as the first row of the hot key table
    // below.
    EXPECT_EQ(saved.m_IcoHK, (pm::HotKeyControl | pm::HotKeyAlt) << 8 | 0x74);
    EXPECT_EQ(saved.m_UseExtIco, 1);
    EXPECT_EQ(saved.m_IcoFN, "%AppFolder%\\tool.ico");
    EXPECT_EQ(saved.m_IcoIdx, 3u);
    EXPECT_EQ(saved.m_Backup, 1);
    EXPECT_EQ(saved.m_UseOrigAttr, 0);
    // Read-only is 0x01 and Hidden is 0x02, so the two boxes ticked by hand give 0x03 and no other
    // attribute may be set.
    EXPECT_EQ(saved.m_Attr, 0x01u | 0x02u);
    EXPECT_EQ(saved.m_InstallOrder, 250);
    EXPECT_EQ(saved.m_BuildConfigs, (std::vector<std::string>{"Release"}));
    EXPECT_EQ(saved.m_RTCond, "x == 1");
    EXPECT_EQ(saved.m_Packages, (std::vector<std::string>{"Extras"}));
    // The edit field separates lines with "\n", and the entry keeps them as "\r\n".
    EXPECT_EQ(saved.m_Notes, "first\r\nsecond");
    EXPECT_EQ(saved.m_FullName, t.f.file("src") + "/tool.exe");
}

TEST(EntryProperties, CancelLeavesTheEntryAsItWasPackagesIncluded)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.archive, "src/tool.exe");
    // The membership is put straight into the entry, so there is something that the unchecking of
    // all packages could wrongly remove. It must be done before the text for the comparison is
    // taken.
    entry->m_Packages = {"Core"};
    t.select(*t.archive, entry);
    const std::string before = Lists::xml(*entry);
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    t.doc->SetModifiedFlag(false);

    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.m_pInfo->DescriptionEdit()->setText(QStringLiteral("changed"));
        // Activates every page in turn before its controls are touched, so Cancel is tried with
        // all six pages visited and changes on five of them.
        for (int page = 1; page < 6; ++page)
            sheet.SetActivePage(page);
        sheet.m_pShortcut->LocationBox(0)->setChecked(true);
        sheet.m_pAdvanced->FlagBox(CEntryAdvancedPage::NoRemove)->setChecked(true);
        sheet.m_pPackages->OnUncheckAll();
        sheet.m_pNotes->NotesEdit()->setPlainText(QStringLiteral("changed"));
        sheet.SetActivePage(0);
        sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(Lists::xml(*entry), before);
    EXPECT_EQ(entry->m_Packages, (std::vector<std::string>{"Core"}));
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots) << "no undo step";
    EXPECT_FALSE(t.doc->IsModified());
}

// Leaving a page or pressing OK runs that page's checks. Each refusal has to show its message,
// keep the tab and put the focus on the field at fault. The test then corrects the value, passes
// on to the next page and finally closes the sheet with OK, so that the accepted values can be
// checked too.
TEST(EntryProperties, ARefusingPageKeepsItsTabAndTheFocusOnTheField)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.external, "src/tool.exe");
    t.select(*t.external, entry);

    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        CFilePropInfo &general = *sheet.m_pInfo;
        EXPECT_TRUE(general.RunTimeFolderEdit()->isEnabled()) << "an external file";
        // Each row names a field, a value it must refuse and the exact message. For example "C:"
        // has two characters and falls below the minimum of three, while "C:\Data\" is long enough
        // but ends in a backslash.
        const struct
        {
            QLineEdit *field;
            const char *value;
            const char *message;
        } rows[] = {
            {general.FileNameEdit(), "", "The filename cannot be empty."},
            {general.LocalFolderEdit(), "", "The local folder cannot be empty."},
            {general.DestinationEdit(), "C:\\Data\\",
             "Destination path cannot end in a slash (\"\\\")."},
            {general.DestinationEdit(), "C:",
             "Destination path must be at least three characters."},
            {general.RunTimeFolderEdit(), "X", "Run-time source path must be at least three "
                                               "characters."},
        };
        for (const auto &row : rows) {
            const QString kept = row.field->text();
            row.field->setText(QString::fromLatin1(row.value));
            const auto [caption, text] = answerMessage([&] { sheet.SetActivePage(1); });
            EXPECT_EQ(caption, QStringLiteral("Notice"));
            EXPECT_EQ(text.toStdString(), row.message);
            EXPECT_EQ(sheet.GetActiveIndex(), 0) << row.message;
            EXPECT_EQ(sheet.focusWidget(), row.field) << row.message;
            EXPECT_TRUE(sheet.isVisible());
            // Puts the accepted text back, so the next row has just one wrong field. Otherwise an
            // earlier field could be reported first and the next row would get the wrong message.
            row.field->setText(kept);
        }
        // A local folder typed with two trailing backslashes loses them.
        general.LocalFolderEdit()->setText(general.LocalFolderEdit()->text()
                                           + QStringLiteral("\\\\"));
        sheet.SetActivePage(1);
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        // The page's own member is compared, which has its value from the moment the page was
        // left. The folder must come out without the two backslashes typed after it.
        EXPECT_EQ(general.m_strLocalFolder, t.f.file("src"));

        // Only "Desktop" ticked and no description: refused, on OK too;
        // without any location the same description passes.
        CFilePropShortcut &shortcut = *sheet.m_pShortcut;
        // Unticks every location, so that the click on Desktop below leaves exactly one ticked,
        // whatever the page had set for a new program.
        for (int i = 0; i < CFilePropShortcut::LocationCount; ++i)
            shortcut.LocationBox(i)->setChecked(false);
        shortcut.LocationBox(CFilePropShortcut::Desktop)->click();
        shortcut.DescriptionEdit()->clear();
        auto refused = answerMessage([&] { pressOk(sheet); });
        EXPECT_EQ(refused.second, QStringLiteral("Shortcut Description cannot be empty."));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(sheet.focusWidget(), shortcut.DescriptionEdit());
        // The text is no longer empty, so the first check passes and the one for forbidden
        // characters refuses the slash.
        shortcut.DescriptionEdit()->setText(QStringLiteral("Tools/Setup"));
        refused = answerMessage([&] { sheet.SetActivePage(2); });
        EXPECT_EQ(refused.second.toStdString(),
                  "Shortcut Description cannot contain the following characters:\n\t"
                  "\\/:*?\"<>|");
        // This second click on Desktop takes the tick away again. With no location the empty
        // description is not checked, and the move to the Advanced page goes through.
        shortcut.LocationBox(CFilePropShortcut::Desktop)->click();
        shortcut.DescriptionEdit()->clear();

        // The Advanced page's install order.
        sheet.SetActivePage(2);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        CFilePropAdvanced &advanced = *sheet.m_pAdvanced;
        EXPECT_FALSE(advanced.FlagBox(CEntryAdvancedPage::Compress)->isEnabled())
            << "an external file is not compressed";
        // One more than the largest 32-bit signed number, 2147483647, so it is the smallest value
        // that must be refused. The message has more text after this sentence, hence the
        // comparison of its start. The -7 typed afterwards shows that negative orders are
        // accepted.
        advanced.InstallOrderEdit()->setText(QStringLiteral("2147483648"));
        refused = answerMessage([&] { sheet.SetActivePage(3); });
        EXPECT_TRUE(refused.second.startsWith(
            QStringLiteral("Install order cannot be higher than 2147483647.")));
        EXPECT_EQ(sheet.focusWidget(), advanced.InstallOrderEdit());
        advanced.InstallOrderEdit()->setText(QStringLiteral("-7"));
        // A font to register needs its name.
        advanced.FlagBox(CEntryAdvancedPage::RegTTF)->click();
        // The name is emptied after the box is ticked, so the refusal does not depend on what the
        // page may have filled in. The sheet then closes from this page once a name is there.
        advanced.FontNameEdit()->clear();
        refused = answerMessage([&] { sheet.SetActivePage(3); });
        EXPECT_EQ(refused.second, QStringLiteral("You must enter a Font name. You can click the "
                                                 "Auto-Name\nbutton to automatically detect the "
                                                 "font's name."));
        EXPECT_EQ(sheet.focusWidget(), advanced.FontNameEdit());
        advanced.FontNameEdit()->setText(QStringLiteral("Sans (TrueType)"));
        pressOk(sheet);
    });
    t.external->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(entry->m_InstallOrder, -7);
    EXPECT_EQ(entry->m_SCDesk, 0);
    EXPECT_EQ(entry->m_TTFName, "Sans (TrueType)");
}

TEST(EntryProperties, AFolderReferencesMasksAreRefusedWithTheirTexts)
{
    Lists t;
    t.write("refs/a.dll");
    auto reference = std::make_unique<CSetupFileData>();
    SetFolderReferenceDefaults(*reference);
    reference->m_Source = t.f.file("refs");
    reference->m_RTSource = "Archive";
    reference->m_Dest = "%AppFolder%";
    // The plain pointer is taken before the move, since the unique_ptr is empty after it. The same
    // object goes into the list, which the checks at the end rely on.
    CSetupFileData *entry = reference.get();
    t.archive->AddFolderReferenceToList(std::move(reference));
    t.select(*t.archive, entry);

    // 257 letters and ".dll" make 261 characters, one above the limit of 260. The accepted mask
    // further down uses 256 letters and is exactly 260 long.
    const std::string tooLong(257, 'a');
    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFolderReferencePropertiesSheet>(window);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Folder Reference Properties"));
        ASSERT_EQ(sheet.TabControl()->count(), 5);
        const char *keys[] = {"FOLDER_REF_PROP_GENERAL", "FOLDER_REF_PROP_ADVANCED",
                              "FOLDER_REF_PROP_CONDITIONS", "FOLDER_REF_PROP_PACKAGES",
                              "FOLDER_REF_PROP_NOTES"};
        // Counts down so that the loop ends on page 0, the General page, which the rest of the
        // callback works on.
        for (int i = 4; i >= 0; --i) {
            sheet.SetActivePage(i);
            EXPECT_EQ(sheet.ActiveHelpKey(), keys[i]);
        }
        CFolderPropInfo &general = *sheet.m_pInfo;
        EXPECT_EQ(general.MaskEdit()->text(), QStringLiteral("*.*"));
        const struct
        {
            std::string mask;
            std::string message;
        } rows[] = {
            {"|*.dll", "File mask cannot begin with a delimiting character (\"|\")."},
            {"*.dll|", "File mask cannot end with a delimiting character (\"|\")."},
            {"a:b.dll", "File mask contains invalid characters (\"\\/:\"<>\")."},
            {tooLong + ".dll",
             "File mask too long. (Each file mask cannot be longer than 260 characters.)"},
        };
        for (const auto &row : rows) {
            // Each row replaces the whole mask, so nothing has to be restored between rows. The
            // sheet must still be open after each refusal for the next one to work.
            general.MaskEdit()->setText(pm::toQString(row.mask));
            const auto [caption, text] = answerMessage([&] { pressOk(sheet); });
            EXPECT_EQ(caption, QStringLiteral("Invalid File Mask"));
            EXPECT_EQ(pm::toUtf8(text), row.message);
            EXPECT_EQ(sheet.focusWidget(), general.MaskEdit());
            EXPECT_TRUE(sheet.isVisible());
        }
        // The first mask is 260 characters long, and with "|*.ocx" the whole text is longer than
        // that. It is accepted because the limit holds for each mask between the bars and not for
        // the whole field.
        general.MaskEdit()->setText(pm::toQString(std::string(256, 'a') + ".dll|*.ocx"));
        general.MatchRadio(1)->click();
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(entry->m_FileName, std::string(256, 'a') + ".dll|*.ocx");
    EXPECT_EQ(entry->m_MatchMode, 1);
    // For a folder reference the full name is the folder, a slash and the complete mask text, bars
    // included.
    EXPECT_EQ(entry->m_FullName, t.f.file("refs") + "/" + entry->m_FileName);
}

TEST(EntryProperties, FolderReferenceBrowseMovesTheDestinationWithTheFolder)
{
    Lists t;
    t.write("refs/a.dll");
    t.write("other/b.dll");
    auto reference = std::make_unique<CSetupFileData>();
    SetFolderReferenceDefaults(*reference);
    reference->m_Source = t.f.file("refs");
    // Set on purpose, although the reference goes into the external list. The sheet has to show
    // the box unticked and disabled, and OK has to store 0.
    reference->m_Compress = 1;
    CSetupFileData *entry = reference.get();
    // The run-time folder is worked out from this base. With the fixture's folder as the base, the
    // chosen "other" below it becomes "%SourceDrive%\other".
    t.doc->m_Content.m_ProjectData.m_BaseFolderExternal = t.f.m_dir.path();
    t.external->AddFolderReferenceToList(std::move(reference));
    t.select(*t.external, entry);

    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFolderReferencePropertiesSheet>(window);
        chooseFolder(t.f.file("other"), [&] { sheet.m_pInfo->BrowseButton()->click(); });
        EXPECT_EQ(sheet.m_pInfo->LocalFolderEdit()->text(), pm::toQString(t.f.file("other")));
        EXPECT_EQ(sheet.m_pInfo->RunTimeFolderEdit()->text(),
                  QStringLiteral("%SourceDrive%\\other"));
        sheet.SetActivePage(1);
        QCheckBox *compress = sheet.m_pAdvanced->FlagBox(CEntryAdvancedPage::Compress);
        EXPECT_FALSE(compress->isChecked()) << "an external reference is never compressed";
        EXPECT_FALSE(compress->isEnabled());
        pressOk(sheet);
    });
    t.external->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(entry->m_Source, t.f.file("other"));
    EXPECT_EQ(entry->m_RTSource, "%SourceDrive%\\other");
    EXPECT_EQ(entry->m_Compress, 0);
}

// Browse on a file's or a folder reference's General page refuses a folder
// that another user's link in a team folder leads to: the author is told
// once, the link and its owner named, and the entry keeps its folder.
TEST(EntryProperties, BrowseRefusesAFolderThroughAnotherUsersLink)
{
    // Both kinds of entry take the same steps, each with a new fixture, so the second pass finds
    // no link or entry left from the first.
    for (const bool folderReference : {false, true}) {
        SCOPED_TRACE(folderReference ? "a folder reference" : "a file");
        Lists t;
        const std::string mine = t.f.file("home/private/data");
        t.write("home/private/data/x.txt", "the author's private data");
        const std::string team = t.f.file("team");
        pm::test::makeSharedFolder(team);
        std::string why;
        // Making a link that belongs to someone else is not possible on every machine. The skip
        // returns from the whole test with the reason, so the second kind is not tried either.
        if (!pm::test::makeOthersLink(mine, team + "/data", why))
            GTEST_SKIP() << why;
        CSetupFileData *entry = nullptr;
        if (folderReference) {
            t.write("refs/a.dll");
            auto reference = std::make_unique<CSetupFileData>();
            SetFolderReferenceDefaults(*reference);
            reference->m_Source = t.f.file("refs");
            reference->m_Dest = "%AppFolder%";
            entry = reference.get();
            t.archive->AddFolderReferenceToList(std::move(reference));
        } else {
            entry = t.add(*t.archive, "refs/x.txt");
        }
        t.select(*t.archive, entry);

        std::vector<std::pair<QString, QString>> shown;
        const auto browse = [&](QToolButton &button) {
            // Declared outside the picker's callback because it has to live until the message box
            // has come and gone, which happens after that callback has returned.
            std::unique_ptr<ModalDialogDriver> notice;
            ModalDialogDriver picker([&](QWidget &dialog) {
                auto *files = qobject_cast<QFileDialog *>(&dialog);
                ASSERT_NE(files, nullptr);
                files->setDirectory(pm::toQString(team));
                pm::test::selectFileAsUser(*files, pm::toQString(team + "/data"));
                static_cast<QDialog *>(files)->accept();
                // The driver for the message box is made only after the picker was accepted, so it
                // waits for the next dialog and does not meet the picker itself. The click on the
                // Browse button returns when both dialogs are closed.
                notice = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                    if (auto *message = qobject_cast<QMessageBox *>(&box))
                        shown.emplace_back(message->windowTitle(), message->text());
                    pm::test::clickButton(box, QStringLiteral("OK"));
                });
            });
            button.click();
            EXPECT_TRUE(picker.ran());
            EXPECT_TRUE(notice && notice->ran());
        };
        ModalDialogDriver run([&](QWidget &window) {
            if (folderReference) {
                auto &sheet = sheetOf<CFolderReferencePropertiesSheet>(window);
                browse(*sheet.m_pInfo->BrowseButton());
                EXPECT_EQ(sheet.m_pInfo->LocalFolderEdit()->text(),
                          pm::toQString(t.f.file("refs")));
                pressOk(sheet);
            } else {
                auto &sheet = sheetOf<CFilePropertiesSheet>(window);
                browse(*sheet.m_pInfo->BrowseButton());
                EXPECT_EQ(sheet.m_pInfo->LocalFolderEdit()->text(),
                          pm::toQString(t.f.file("refs")));
                pressOk(sheet);
            }
        });
        t.archive->OnEditProperties();
        EXPECT_TRUE(run.ran());
        const std::string link = team + "/data";
        // Each message is added to the list, so a size of one shows that the refusal is told
        // exactly once for each Browse.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, QStringLiteral("Error"));
        EXPECT_EQ(pm::toUtf8(shown[0].second),
                  "The link \"" + link + "\" to \"" + mine + "\" belongs to another user (" +
                      pm::ownerName(pm::test::kAnotherUser) + ") and is not followed");
        // OK was pressed after the refusal, so this shows that the refused folder was not kept
        // anywhere for OK to store.
        EXPECT_EQ(entry->m_Source, t.f.file("refs"));
    }
}

// Three folders hold a file of the same name. "one" and "two" are in the list and "three" is on
// disk only, so a move to "two" is a duplicate and a move to "three" is allowed. The list's record
// of known paths is tested through AddFileToList, which gives null for a path it already has.
TEST(EntryProperties, BrowseRefusesADuplicateAndTheListStillKnowsTheFile)
{
    Lists t;
    CSetupFileData *first = t.add(*t.archive, "one/x.txt");
    t.add(*t.archive, "two/x.txt");
    t.write("three/x.txt");
    t.select(*t.archive, first);

    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        CFilePropInfo &general = *sheet.m_pInfo;
        // The picker, then the notice.
        std::pair<QString, QString> shown;
        std::unique_ptr<ModalDialogDriver> notice;
        ModalDialogDriver picker([&](QWidget &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            files->setDirectory(pm::toQString(t.f.file("two")));
            pm::test::selectFileAsUser(*files, pm::toQString(t.f.file("two")));
            static_cast<QDialog *>(files)->accept();
            // Made after the picker was accepted, so it catches the notice that follows. It is
            // kept in the outer variable because the notice comes up after this callback has
            // ended.
            notice = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                auto *message = qobject_cast<QMessageBox *>(&box);
                ASSERT_NE(message, nullptr);
                shown = {message->windowTitle(), message->text()};
                EXPECT_EQ(message->icon(), QMessageBox::Critical);
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
        });
        general.BrowseButton()->click();
        ASSERT_TRUE(picker.ran());
        ASSERT_TRUE(notice && notice->ran());
        EXPECT_EQ(shown.first, QStringLiteral("Notice"));
        EXPECT_EQ(shown.second, QStringLiteral("A file already exists in the project with the "
                                               "same path:\r\n")
                                    + pm::toQString(t.f.file("two") + "/x.txt"));
        // The refusal leaves the old folder in the field, so the OK that follows stores the entry
        // unchanged.
        EXPECT_EQ(general.LocalFolderEdit()->text(), pm::toQString(t.f.file("one")));
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(first->m_Source, t.f.file("one"));
    // The refused Browse must not have made the list forget the file: adding
    // it again is still refused.
    EXPECT_EQ(t.archive->AddFileToList(t.f.file("one/x.txt")), nullptr);
    EXPECT_EQ(t.archive->GetRowCount(), 2);

    // A folder with no such file: the file moves, its destination follows.
    t.select(*t.archive, first);
    ModalDialogDriver move([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        chooseFolder(t.f.file("three"), [&] { sheet.m_pInfo->BrowseButton()->click(); });
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(move.ran());
    EXPECT_EQ(first->m_Source, t.f.file("three"));
    EXPECT_EQ(first->m_FullName, t.f.file("three") + "/x.txt");
    // Moving an entry changes the project and not the disk, so one/x.txt still exists. It can be
    // added again because the list has given up the old path.
    EXPECT_NE(t.archive->AddFileToList(t.f.file("one/x.txt")), nullptr)
        << "the old place is free again";
}

TEST(EntryProperties, BrowseAsksWhetherTheDestinationFollowsAndCancelForgetsTheMove)
{
    Lists t;
    // The base folder decides the destination of a moved file. With the fixture's folder as the
    // base, a file from "three" belongs in "%AppFolder%\three".
    t.doc->m_Content.m_ProjectData.m_BaseFolderArchive = t.f.m_dir.path();
    CSetupFileData *entry = t.add(*t.archive, "one/x.txt");
    // A destination unlike the one any of the folders would give, so it is plain whether Browse
    // kept it or replaced it.
    entry->m_Dest = "%AppFolder%\\Old";
    t.write("two/x.txt");
    t.write("three/x.txt");

    // The preference says the destination stays.
    t.doc->Workspace().m_Preferences.m_FileDestinationOption = 1;
    t.select(*t.archive, entry);
    ModalDialogDriver stays([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        chooseFolder(t.f.file("two"), [&] { sheet.m_pInfo->BrowseButton()->click(); });
        EXPECT_EQ(sheet.m_pInfo->DestinationEdit()->text(),
                  QStringLiteral("%AppFolder%\\Old"));
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(stays.ran());
    EXPECT_EQ(entry->m_Source, t.f.file("two"));
    EXPECT_EQ(entry->m_Dest, "%AppFolder%\\Old");

    // It says follow: the destination is the new folder's.
    t.doc->Workspace().m_Preferences.m_FileDestinationOption = 0;
    ModalDialogDriver follows([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        chooseFolder(t.f.file("three"), [&] { sheet.m_pInfo->BrowseButton()->click(); });
        EXPECT_EQ(sheet.m_pInfo->DestinationEdit()->text(),
                  QStringLiteral("%AppFolder%\\three"));
        // Cancel: the file stays where it was, and the list knows it there.
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(follows.ran());
    EXPECT_EQ(entry->m_Source, t.f.file("two"));
    EXPECT_EQ(entry->m_Dest, "%AppFolder%\\Old");
    // The two calls check both halves of the cancelled move: "two" is still taken by the entry,
    // and "three", which was picked but never confirmed, is free.
    EXPECT_EQ(t.archive->AddFileToList(t.f.file("two/x.txt")), nullptr);
    EXPECT_NE(t.archive->AddFileToList(t.f.file("three/x.txt")), nullptr)
        << "the cancelled move left nothing behind";
}

// Here the folder is typed and Browse is not used, so the list can learn of the new path from OK
// alone. The old path has to become free at the same time.
TEST(EntryProperties, AFolderTypedOnThePageIsKnownToTheListAfterOk)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.archive, "one/x.txt");
    t.write("two/x.txt");
    t.select(*t.archive, entry);
    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.m_pInfo->LocalFolderEdit()->setText(pm::toQString(t.f.file("two")));
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(entry->m_Source, t.f.file("two"));
    EXPECT_EQ(t.archive->AddFileToList(t.f.file("two/x.txt")), nullptr)
        << "the file is in the project there now";
    EXPECT_NE(t.archive->AddFileToList(t.f.file("one/x.txt")), nullptr);
}

TEST(EntryProperties, FilesMovedTogetherAreKnownToTheListAfterOk)
{
    Lists t;
    CSetupFileData *first = t.add(*t.archive, "one/a.txt");
    CSetupFileData *second = t.add(*t.archive, "one/b.txt");
    t.write("two/a.txt");
    t.write("two/b.txt");
    t.archive->DeselectAllListItems();
    // The rows are selected one by one because the fixture's select clears the selection first and
    // would leave just the second.
    t.archive->SelectRow(t.rowOf(*t.archive, first));
    t.archive->SelectRow(t.rowOf(*t.archive, second));
    ModalDialogDriver run([&](QWidget &window) {
        // For several files another sheet comes up, so it is addressed through the common base
        // class and its first page is checked by type.
        auto &sheet = sheetOf<CBWResizePropSheet>(window);
        auto *general = qobject_cast<CMultiFilePropInfo *>(sheet.GetPage(0));
        ASSERT_NE(general, nullptr);
        ModalDialogDriver folder([&](QWidget &dialog) {
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            files.setDirectory(pm::toQString(t.f.file("two")));
            static_cast<QDialog &>(files).accept();
        });
        general->OnBrowse();
        EXPECT_TRUE(folder.ran());
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(first->m_Source, t.f.file("two"));
    // One file is tried at the new place and the other at the old place, so both of the moved
    // files take part in the check.
    EXPECT_EQ(t.archive->AddFileToList(t.f.file("two/b.txt")), nullptr)
        << "the files are in the project there now";
    EXPECT_NE(t.archive->AddFileToList(t.f.file("one/a.txt")), nullptr);
}

TEST(EntryProperties, DetailsShowsTheFileAndNothingForAMissingOne)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.archive, "docs/readme.txt");
    // add wrote the four bytes "data", and this replaces them with seven. The "7 bytes" expected
    // below therefore come from the file as it is now, not as it was when it was added.
    t.write("docs/readme.txt", "1234567");
    t.select(*t.archive, entry);
    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        QString size;
        ModalDialogDriver details([&](QWidget &dialog) {
            auto *info = qobject_cast<CFileInfoDlg *>(&dialog);
            ASSERT_NE(info, nullptr);
            size = info->Value(QStringLiteral("Size:"));
            pm::test::clickButton(dialog, QStringLiteral("OK"));
        });
        sheet.m_pInfo->DetailsButton()->click();
        EXPECT_TRUE(details.ran());
        EXPECT_EQ(size, QStringLiteral("7 bytes"));
        // Another name: no such file, no window.
        sheet.m_pInfo->FileNameEdit()->setText(QStringLiteral("gone.txt"));
        // Remembers the sheet as the active modal window. With no file of that name the click
        // returns without opening anything, so the sheet must still be the active one.
        QWidget *before = QApplication::activeModalWidget();
        sheet.m_pInfo->DetailsButton()->click();
        EXPECT_EQ(QApplication::activeModalWidget(), before);
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
}

TEST(EntryProperties, TheConditionsTreesKeepTheirExpandStateBetweenTwoSheets)
{
    Lists t;
    CSetupFileData *first = t.add(*t.archive, "a.txt");
    CSetupFileData *second = t.add(*t.archive, "b.txt");
    // The expand state is shared by all the trees in the process and outlives a sheet. It is
    // cleared here and again at the end, so that this test neither depends on others nor affects
    // them.
    COSCheckTreeCtrl::SharedExpandState().clear();
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();

    t.select(*t.archive, first);
    ModalDialogDriver open([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(3);
        COSCheckTreeCtrl *tree = sheet.m_pConditions->OSTree();
        ASSERT_FALSE(tree->Item(1)->isExpanded());
        tree->Item(1)->setExpanded(true);
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    ASSERT_TRUE(open.ran());
    EXPECT_FALSE(COSCheckTreeCtrl::SharedExpandState().empty());

    t.select(*t.archive, second);
    bool expanded = false;
    ModalDialogDriver again([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(3);
        expanded = sheet.m_pConditions->OSTree()->Item(1)->isExpanded();
        sheet.reject();
    });
    t.archive->OnEditProperties();
    ASSERT_TRUE(again.ran());
    EXPECT_TRUE(expanded);
    // The one added step comes from OK on the first sheet. The second sheet is cancelled and adds
    // none.
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1)
        << "the expand state is no change of the project";
    EXPECT_EQ(second->m_OS, first->m_OS) << "untouched trees give their conditions back";
    COSCheckTreeCtrl::SharedExpandState().clear();
}

TEST(EntryProperties, TheHotKeyRoundTrip)
{
    // The table both ways.
    const struct
    {
        QKeySequence sequence;
        // The low byte is the virtual key and the high byte the modifiers: Shift 1, Control 2, Alt
        // 4 and 8 for an extended key. Control and Shift with P give 3 << 8 | 0x50 = 0x0350. Home
        // is an extended key, so with Control it is (2 | 8) << 8 | 0x24 = 0x0A24. The 5 of the
        // keypad has its own key, 0x65.
        std::uint16_t hotKey;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F5), 0x0674},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), 0x0350},
        {QKeySequence(Qt::ALT | Qt::Key_7), 0x0437},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), 0x0A24},
        {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5)),
         0x0265},
        {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), 0x02DB},
        {QKeySequence(), 0},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(pm::hotKeyFromSequence(row.sequence), row.hotKey)
            << row.sequence.toString().toStdString();
        EXPECT_EQ(pm::sequenceFromHotKey(row.hotKey), row.sequence) << row.hotKey;
    }
    // Qt reports the typed character, while the hot key stores the key itself: Shift is 1 and the
    // key "1" is 0x31, so the value is 0x0131. This is checked in one direction only, outside the
    // table, whose rows must give the same sequence back.
    EXPECT_EQ(pm::hotKeyFromSequence(QKeySequence(Qt::SHIFT | Qt::Key_Exclam)), 0x0131)
        << "Shift+1 types \"!\"";
    EXPECT_EQ(pm::hotKeyFromSequence(QKeySequence(Qt::CTRL | Qt::Key_MediaPlay)), 0)
        << "no virtual key";

    // Typed into the page, stored, shown again.
    Lists t;
    CSetupFileData *entry = t.add(*t.archive, "tool.exe");
    // With a location and a description in place, the Shortcut page has nothing to refuse and OK
    // can store the hot key.
    entry->m_SCAppFld = 1;
    entry->m_SCDesc = "Tool";
    t.select(*t.archive, entry);
    ModalDialogDriver type([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(1);
        QKeySequenceEdit *keys = sheet.m_pShortcut->HotKeyEdit();
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    ASSERT_TRUE(type.ran());
    EXPECT_EQ(entry->m_IcoHK, 0x0351);
    QKeySequence shown;
    ModalDialogDriver reopen([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(1);
        shown = sheet.m_pShortcut->HotKeyEdit()->keySequence();
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_EQ(shown, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q));

    // Backspace takes it away.
    ModalDialogDriver clear([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(1);
        QKeySequenceEdit *keys = sheet.m_pShortcut->HotKeyEdit();
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_Backspace);
        // Lets pending events run before the field is read, so the check sees the field after the
        // key has been dealt with.
        QApplication::processEvents();
        EXPECT_TRUE(keys->keySequence().isEmpty());
        pressOk(sheet);
    });
    t.archive->OnEditProperties();
    ASSERT_TRUE(clear.ran());
    EXPECT_EQ(entry->m_IcoHK, 0);
}

std::string be16(std::uint32_t v)
{
    // Puts the high byte first, as font files need it: 18 becomes the bytes 0x00 0x12. The string
    // is built from a list of two characters, so zero bytes are kept and the length is always two.
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string be32(std::uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A TrueType file with a "head" table and a "name" table holding one
// Macintosh full-name record.
std::string fontNamed(const std::string &name)
{
    // The name table starts with 6 bytes of header and one record of 12, so its text begins at 18.
    // The record says platform 1, encoding 0, language 0 and name 4, the full name. For "Tool
    // Sans" the table is 18 + 9 = 27 bytes long.
    const auto size = static_cast<std::uint32_t>(name.size());
    const std::string nameTable = be16(0) + be16(1) + be16(18) + be16(1) + be16(0) + be16(0)
                                  + be16(4) + be16(size) + be16(0) + name;
    // The file header takes 12 bytes and the two table records 16 each, so "head" starts at 44. It
    // is 4 zero bytes long, which puts "name" at 48. These offsets are written as numbers and must
    // be changed together when a table is added or resized.
    return be32(0x00010000) + be16(2) + be16(32) + be16(1) + be16(0) + "head" + be32(0)
           + be32(44) + be32(4) + "name" + be32(0) + be32(48)
           + be32(static_cast<std::uint32_t>(nameTable.size())) + std::string(4, '\0')
           + nameTable;
}

TEST(EntryProperties, ScansOfTheAdvancedPageReadTheFileAndLoadNothing)
{
    Lists t;
    pm::test::PeRecipe recipe;
    recipe.isDll = true;
    recipe.exportModuleName = "server.dll";
    recipe.withExportTable = true;
    recipe.exports = {{"DllRegisterServer", ""}};
    CSetupFileData *server = t.add(*t.archive, "lib/server.dll");
    // Written after add, which had put "data" there. The library has DllRegisterServer in its
    // export table, which is what the scan is to find.
    t.write("lib/server.dll", pm::test::buildPe(recipe));
    CSetupFileData *sans = t.add(*t.archive, "lib/sans.ttf");
    t.write("lib/sans.ttf", fontNamed("Tool Sans"));
    t.select(*t.archive, server);
    ModalDialogDriver supported([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(2);
        CFilePropAdvanced &advanced = *sheet.m_pAdvanced;
        // Unticked first, so that the tick found after the scan can come from the scan alone.
        advanced.FlagBox(CEntryAdvancedPage::RegOCX)->setChecked(false);
        const auto shown = answerMessage([&] { advanced.RegistrationScanButton()->click(); });
        EXPECT_EQ(shown.first, QStringLiteral("Notice"));
        EXPECT_EQ(shown.second, QStringLiteral("This file supports DLLRegisterServer (ActiveX "
                                               "self-registration)"));
        EXPECT_TRUE(advanced.FlagBox(CEntryAdvancedPage::RegOCX)->isChecked());
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(supported.ran());
    EXPECT_EQ(server->m_RegOCX, 0) << "nothing reaches the entry before OK";

    t.select(*t.archive, sans);
    ModalDialogDriver named([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(2);
        CFilePropAdvanced &advanced = *sheet.m_pAdvanced;
        // A click toggles, so it is made only when the box is not ticked yet. The name is then
        // emptied, so the text checked below must come from the scan: the name in the font with "
        // (TrueType)" after it.
        if (!advanced.FlagBox(CEntryAdvancedPage::RegTTF)->isChecked())
            advanced.FlagBox(CEntryAdvancedPage::RegTTF)->click();
        advanced.FontNameEdit()->clear();
        advanced.FontScanButton()->click();
        EXPECT_EQ(advanced.FontNameEdit()->text(), QStringLiteral("Tool Sans (TrueType)"));
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(named.ran());
}

TEST(EntryProperties, ScansOfAFileThatIsNeitherALibraryNorAFont)
{
    Lists t;
    // The file has the extension of a library but holds just the four bytes "data", so both scans
    // must go by the contents.
    CSetupFileData *entry = t.add(*t.archive, "lib/plain.dll");
    t.select(*t.archive, entry);
    ModalDialogDriver run([&](QWidget &window) {
        auto &sheet = sheetOf<CFilePropertiesSheet>(window);
        sheet.SetActivePage(2);
        CFilePropAdvanced &advanced = *sheet.m_pAdvanced;
        // Ticked first to show that a scan without success takes the tick away. The test above
        // shows the opposite case.
        advanced.FlagBox(CEntryAdvancedPage::RegOCX)->setChecked(true);
        auto shown = answerMessage([&] { advanced.RegistrationScanButton()->click(); });
        EXPECT_EQ(shown.second, QStringLiteral("This file does not support DLLRegisterServer "
                                               "(ActiveX self-registration)"));
        EXPECT_FALSE(advanced.FlagBox(CEntryAdvancedPage::RegOCX)->isChecked());
        advanced.FlagBox(CEntryAdvancedPage::RegTTF)->click();
        shown = answerMessage([&] { advanced.FontScanButton()->click(); });
        EXPECT_EQ(shown.second, QStringLiteral("Not a font file!"));
        EXPECT_TRUE(advanced.FontNameEdit()->text().isEmpty());
        sheet.reject();
    });
    t.archive->OnEditProperties();
    EXPECT_TRUE(run.ran());
}

TEST(EntryProperties, ThePackagesPageInItsThreeStates)
{
    // This test does not use the fixture and creates a widget directly, so it makes sure itself
    // that the application object exists, which Qt needs before any widget.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CPMRPackageList list;
    for (const char *id : {"A", "B", "C"}) {
        list.push_back(std::make_unique<CPMRPackage>());
        list.back()->m_ID = id;
    }
    // The page is given pointers to these two lists and writes its result back into them on OnOK.
    // A is in all of the entries, B in some and C in none, which gives the ticked, mixed and empty
    // boxes. They are declared before the page and so outlive it.
    std::vector<std::string> all{"A"};
    std::vector<std::string> some{"B"};
    CFilePropPackages page;
    page.m_pPackages = &list;
    page.m_bSeveral = true;
    page.m_pAllIds = &all;
    page.m_pSomeIds = &some;
    EXPECT_EQ(page.HelpKey(), "MULT_FILE_PROP_PACKAGES");
    page.OnInitDialog();
    ASSERT_EQ(page.List()->count(), 3);
    EXPECT_EQ(page.List()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page.List()->item(1)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(page.List()->item(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.CheckAllButton()->isEnabled());
    EXPECT_TRUE(page.UncheckAllButton()->isEnabled());
    // Clears the mixed box as well as the ticked one. After C is ticked, the lists must hold C for
    // all and nothing for some.
    page.OnUncheckAll();
    EXPECT_FALSE(page.UncheckAllButton()->isEnabled());
    page.List()->item(2)->setCheckState(Qt::Checked);
    page.OnOK();
    EXPECT_EQ(all, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(some.empty()) << "an unchecked mixed package goes into neither list";

    // A double click on a row's text toggles it.
    QListWidget *rows = page.List();
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, pm::test::kEventGuardMs));
    const QRect first = rows->visualItemRect(rows->item(0));
    // 40 pixels from the left edge of the row is past the check box and on the text. A double
    // click on the box itself would be a different case.
    const QPointF text(first.left() + 40, first.center().y());
    QMouseEvent onText(QEvent::MouseButtonDblClick, text, rows->viewport()->mapToGlobal(text),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // An item view gets its mouse events through its viewport, so the event is sent there. The
    // same event sent a second time toggles the row back.
    QApplication::sendEvent(rows->viewport(), &onText);
    EXPECT_EQ(rows->item(0)->checkState(), Qt::Checked);
    QApplication::sendEvent(rows->viewport(), &onText);
    EXPECT_EQ(rows->item(0)->checkState(), Qt::Unchecked);

    // No packages at all: nothing to show, check all stays, no memberships.
    CFilePropPackages empty;
    // The page gets no package list at all, so this membership matches no row. OnOK builds the
    // memberships from the rows and must leave none.
    empty.m_Memberships = {"gone"};
    empty.OnInitDialog();
    EXPECT_TRUE(empty.CheckAllButton()->isEnabled());
    EXPECT_FALSE(empty.UncheckAllButton()->isEnabled());
    empty.OnOK();
    EXPECT_TRUE(empty.m_Memberships.empty());
}

TEST(EntryProperties, TheSmallFileDialogs)
{
    Lists t;
    CFileListDlg list;
    list.m_strCaption = "Invalid Font Files";
    list.m_strMessage = "These files are not fonts:";
    list.m_FileLines = {"a.ttf", "b.ttf"};
    ModalDialogDriver listRun([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invalid Font Files"));
        // Every line ends in a line break, the last one included, so two files give two breaks.
        EXPECT_EQ(list.ListEdit()->toPlainText(), QStringLiteral("a.ttf\nb.ttf\n"));
        pm::test::clickButton(dialog, QStringLiteral("OK"));
    });
    EXPECT_EQ(list.exec(), QDialog::Accepted);

    CFileOrFolderPropsDlg choice;
    ModalDialogDriver choiceRun([&](QWidget &dialog) {
        EXPECT_TRUE(choice.ChoiceButton(0)->isChecked());
        choice.ChoiceButton(1)->click();
        pm::test::clickButton(dialog, QStringLiteral("OK"));
    });
    EXPECT_EQ(choice.exec(), QDialog::Accepted);
    EXPECT_EQ(choice.m_nChoice, 1);

    // The values are there once the dialog is constructed, so it need not be shown to be read.
    CFileInfoDlg info(t.write("info/readme.txt", "12345"));
    EXPECT_EQ(info.Value(QStringLiteral("Name:")), QStringLiteral("readme.txt"));
    EXPECT_EQ(info.Value(QStringLiteral("Size:")), QStringLiteral("5 bytes"));
}

// Pictures of every page and window, at one size.
TEST(EntryProperties, EveryPageLooksAsItsGolden)
{
    Lists t;
    CSetupFileData *entry = t.add(*t.external, "src/tool.exe");
    // Fixed paths: the pictures do not show the sandbox.
    entry->m_Source = "/home/author/Tool";
    entry->m_RTSource = "%SourceDrive%\\Tool";
    entry->m_SCDesk = 1;
    entry->m_SCDesc = "Tool";
    entry->m_Packages = {"Core"};
    entry->m_BuildConfigs = {"Release"};
    // Ten values, all zero but one with a single bit set. That makes the root of the system tree
    // mixed, which is checked as state 3 before the picture is taken.
    entry->m_OS.assign(10, 0);
    entry->m_OS[4] = 0x0004; // one service pack of one system: mixed
    entry->m_Notes = "Shipped with every edition.";
    {
        // The sheet is built directly and shown with show(), which does not block, so no driver is
        // needed. The size is fixed before it is shown because the pictures depend on it.
        CFilePropertiesSheet sheet(*entry, t.external.get(), true);
        sheet.resize(600, 480);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
        const char *names[] = {"file_general", "file_shortcut", "file_advanced",
                               "file_conditions", "file_packages", "file_notes"};
        for (int i = 0; i < 6; ++i) {
            sheet.SetActivePage(i);
            ASSERT_EQ(sheet.GetActiveIndex(), i);
            if (i == 3) {
                CFilePropConditions &conditions = *sheet.m_pConditions;
                COSCheckTreeCtrl *tree = conditions.OSTree();
                // The expanded tree belongs to the picture, so every system is opened before the
                // page is grabbed.
                tree->expandAll();
                EXPECT_EQ(tree->GetCheckState(tree->Item(0)), 3) << "Any OS is mixed";
                EXPECT_EQ(conditions.ConfigTree()->GetCheckState(
                              conditions.ConfigTree()->RootItem()),
                          3)
                    << "one of two configurations";
            }
            // Lets outstanding layout and paint events run before the page is grabbed, so the
            // picture shows its final state.
            QApplication::processEvents();
            expectMatchesGolden(sheet.GetPage(i)->grab().toImage(), names[i]);
        }
        sheet.reject();
    }
    auto reference = std::make_unique<CSetupFileData>();
    SetFolderReferenceDefaults(*reference);
    reference->m_Source = "/home/author/Tool/Help";
    reference->m_Dest = "%AppFolder%\\Help";
    {
        CFolderReferencePropertiesSheet sheet(*reference, t.archive.get(), false);
        sheet.resize(600, 480);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
        expectMatchesGolden(sheet.GetPage(0)->grab().toImage(), "folder_general");
        sheet.SetActivePage(1);
        expectMatchesGolden(sheet.GetPage(1)->grab().toImage(), "folder_advanced");
        sheet.reject();
    }
    CFileListDlg list;
    list.m_strCaption = "DLL Self Register";
    list.m_strMessage = "The Register COM Interfaces setting has been disabled for the "
                        "following files, which do not support DLLRegisterServer:";
    list.m_FileLines = {"C:\\Src\\one.dll", "C:\\Src\\two.ocx"};
    ModalDialogDriver listRun([&](QWidget &dialog) {
        // exec() blocks, so the picture has to be taken from inside the driver's callback while
        // the dialog is open.
        expectMatchesGolden(dialog.grab().toImage(), "file_list_dialog");
    });
    list.exec();
    CFileOrFolderPropsDlg choice;
    ModalDialogDriver choiceRun([&](QWidget &dialog) {
        expectMatchesGolden(dialog.grab().toImage(), "file_or_folder_dialog");
    });
    choice.exec();
    const std::string path = t.write("info/readme.txt", "12345");
    fs::last_write_time(path, fs::file_time_type::clock::now()); // shown; the picture hides it
    CFileInfoDlg info(path);
    info.resize(420, 220);
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info, pm::test::kEventGuardMs));
    // The times and the folder change from run to run: the picture is of the
    // dialog without them.
    for (const char *label : {"Modified:", "Accessed:", "Location:"})
        info.findChild<QLabel *>(QString::fromLatin1(label))->setText(QStringLiteral("-"));
    expectMatchesGolden(info.grab().toImage(), "file_information");
}

} // namespace
