/*
 * These tests drive the designer's settings sheets the way a user does: a real main window opens a
 * sheet modally, a callback edits its pages and closes it, and the document is then examined.
 * SheetsFrame owns the window, the document and the folder they use, and its run() is the path by
 * which each test opens a sheet. Two tables carry most of the cases: one has an edit for each
 * sheet, the other the page expected at each tab. Results are judged from the document's content,
 * its change notices, the bytes of a saved project or the pages themselves. Setup written straight
 * into the document must be followed by settle() before a sheet is opened, or it would mix with
 * the edit under test.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "SheetsFrame.h"

#include "program/CommandTable.h"
#include "program/SettingsPages.h"
#include "program/SettingsSheets.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/records/BWEvent.h"
#include "foundation/text/TextCodec.h"
#include "platform/pe/PeWriter.h"
#include "project/build/CBuildConfig.h"
#include "project/build/CBuildConfigManager.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/lists/CScreensWhileInstallingPage.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/settings/appearance/CProjectSkinsPage.h"
#include "desktop/settings/build/CBldSettingsSetupFile.h"
#include "desktop/settings/languages/CLanguageManager.h"
#include "desktop/settings/packages/CPackagesPage.h"
#include "desktop/settings/project/CGenDesignOptions.h"
#include "desktop/settings/project/CProjSettingsLogsPage.h"
#include "desktop/settings/project/ProjectFilePropertyPages.h"
#include "desktop/settings/scripts/CScriptPage.h"
#include "desktop/settings/uninstall/CUninstallBasicSettingsPage.h"
#include "desktop/settings/uninstall/CUninstallLogsPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using pm::SettingsSheet;
using pm::test::ModalDialogDriver;

// The main window with the program's own settings pages over a new project.
struct SheetsFrame
{
    // The members are already built when this body runs, so the document exists but holds no
    // project yet. OnNewDocument fills it before the window is created over it.
    SheetsFrame()
    {
        pm::useDesignerIcons();
        // When the code under test asks to stay responsive, queued Qt events are delivered at
        // once.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        frame = pm::test::showFrameWithSheetPages(*doc, profile, f.file("cmdbars.dat"));
    }
    // The project as it stands becomes the unmodified state.
    void settle()
    {
        // Content that a test wrote directly is entered in the history here with no part bits, so
        // a later Undo returns to it and not to the state before it. The flag is cleared last, so
        // recording the change cannot leave the document modified.
        doc->Project().recordChange(0, "Change");
        doc->SetModifiedFlag(false);
    }
    // Runs a sheet on `page`; `work` gets the sheet while it is up.
    pm::SheetOutcome run(SettingsSheet sheet, int page,
                         const std::function<void(CBWResizePropSheet &)> &work)
    {
        // The driver has to exist before Run is called, because Run returns only once the sheet is
        // closed. That makes `work` responsible for closing it, by OK or by reject(). The ASSERT
        // inside leaves only the lambda, not the test.
        ModalDialogDriver driver([&work](QWidget &window) {
            auto *shown = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(shown, nullptr);
            work(*shown);
        });
        const pm::SheetOutcome outcome = frame->Sheets().Run(sheet, page);
        // Without this check a sheet that never came up would pass unnoticed, since none of the
        // expectations in `work` would have run.
        EXPECT_TRUE(driver.ran());
        return outcome;
    }

    // The order of these members matters. The profile and the document take their place from `f`,
    // `scope` refers to `ui`, and the window refers to the document and the profile. Destruction
    // runs backwards, so the window goes first and the folder last.
    pm::test::DocumentFixture f;
    pm::test::ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// Fetches a page by its zero-based tab index and checks its class. A wrong class or a missing page
// is recorded as a failure but does not stop the caller, which gets null and must test for it.
template <typename Page> Page *pageOf(CBWResizePropSheet &sheet, int index)
{
    auto *page = qobject_cast<Page *>(sheet.GetPage(index));
    EXPECT_NE(page, nullptr) << "page " << index;
    return page;
}

// Replaces the whole text of the script page's editor in one call, without key events. If the page
// is not a script page, pageOf has already reported it and nothing is typed.
void typeScript(CBWResizePropSheet &sheet, int index, const char *text)
{
    if (auto *page = pageOf<CScriptPage>(sheet, index))
        page->Panel().CodeControl()->SetText(text);
}

// A second language for the row that removes one. The caller takes ownership and moves the map
// into the project's language list.
std::unique_ptr<CPMRLanguageMap> germanMap()
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = "German";
    map->m_primary = 7;
    map->m_secondary = {1};
    map->m_msgFile = "German.xml";
    return map;
}

// One case of the sheet test. `prepare` runs before the baseline is taken, so its changes do not
// count as the edit; `edit` runs while the sheet is up and must leave pressing OK to the test.
struct SheetEdit
{
    SettingsSheet sheet;
    // Zero-based tab to open; the row's `edit` asks pageOf for the same index.
    int page;
    const char *what;
    // What the project holds before the sheet opens (nothing: as it is).
    std::function<void(CDesignDoc &)> prepare;
    // The author's edit on the page, before OK.
    std::function<void(CBWResizePropSheet &)> edit;
    // The parts the edit must have changed.
    unsigned edited;
};

// Built once and shared. The rows must stand in the order of pm::sheetLayouts(), one for each
// sheet, because the test compares both sequences at its end; a new sheet needs its row at the
// matching place.
const std::vector<SheetEdit> &sheetEdits()
{
    static const std::vector<SheetEdit> edits = {
        {SettingsSheet::ProjectSettings, 3, "the log file renamed", {},
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CProjSettingsLogsPage>(sheet, 3))
                 page->FileNameEdit()->setText(QStringLiteral("%TempFolder%\\setup.log"));
         },
         pm::ProjectDataChanged},
        {SettingsSheet::UninstallSettings, 0, "the uninstall switched", {},
         [](CBWResizePropSheet &sheet) {
             // click() flips the check box from whatever state it has, so the row does not depend
             // on the default of a new project.
             if (auto *page = pageOf<CUninstallBasicSettingsPage>(sheet, 0))
                 page->CreateCheck()->click();
         },
         pm::UninstallChanged},
        {SettingsSheet::Screens, 2, "the progress screen switched", {},
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CScreensWhileInstallingPage>(sheet, 2))
                 page->ShowProgressCheck()->click();
         },
         pm::WhileInstallingChanged},
        {SettingsSheet::UninstallScreens, 1, "the uninstall's progress screen switched", {},
         [](CBWResizePropSheet &sheet) {
             // The same page class as in the Screens row, but here the switch is stored with the
             // uninstall's data, so a different part bit is expected.
             if (auto *page = pageOf<CScreensWhileInstallingPage>(sheet, 1))
                 page->ShowProgressCheck()->click();
         },
         pm::UninstallChanged},
        {SettingsSheet::Actions, 1, "the pre-install script written", {},
         [](CBWResizePropSheet &sheet) { typeScript(sheet, 1, "x = 1"); }, pm::ProjectDataChanged},
        {SettingsSheet::UninstallActions, 0, "the uninstall's start-up script written", {},
         [](CBWResizePropSheet &sheet) { typeScript(sheet, 0, "y = 2"); }, pm::UninstallChanged},
        {SettingsSheet::Resources, 2, "the global functions written", {},
         [](CBWResizePropSheet &sheet) { typeScript(sheet, 2, "function f() end"); },
         pm::ProjectDataChanged},
        {SettingsSheet::Globals, 0, "the global functions written alone", {},
         [](CBWResizePropSheet &sheet) { typeScript(sheet, 0, "function g() end"); },
         pm::ProjectDataChanged},
        {SettingsSheet::Packages, 0, "a package with a file removed",
         [](CDesignDoc &doc) {
             // A package and a file that belongs to it, tied together only by the ID "Docs".
             // Removing the package must also alter the file that names it, which is why this row
             // expects both the package and the archive file bits.
             doc.m_Content.m_Packages.push_back(std::make_unique<CPMRPackage>());
             doc.m_Content.m_Packages.back()->m_ID = "Docs";
             doc.m_Content.m_ArchiveFiles.push_back(std::make_unique<CSetupFileData>());
             CSetupFileData &file = *doc.m_Content.m_ArchiveFiles.back();
             file.m_FileName = "readme.txt";
             file.m_Dest = "%AppFolder%";
             file.m_Packages = {"Docs"};
         },
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CPackagesPage>(sheet, 0)) {
                 // An empty tree has no item 0 to make current, so the row stops here if the
                 // prepared package did not show up.
                 ASSERT_GT(page->Tree()->topLevelItemCount(), 0);
                 // The package is made the current item first, so that the remove button has
                 // something to act on.
                 page->Tree()->setCurrentItem(page->Tree()->topLevelItem(0));
                 page->RemoveButton()->click();
             }
         },
         pm::PackagesChanged | pm::ArchiveFilesChanged},
        {SettingsSheet::Languages, 0, "a language removed",
         [](CDesignDoc &doc) {
             doc.m_Content.m_Languages.push_back(germanMap());
             // Called after the push so that it sees the new language. The row expects the removal
             // to change the before-screens part as well as the language list.
             doc.SyncLanguages();
         },
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CLanguageManager>(sheet, 0)) {
                 // Index of the last row: with two languages it is 1 and the added one is removed.
                 // With a single row it would be 0 and the check below stops the edit, so the
                 // project's only language is never the one deleted.
                 const int last = page->List()->GetRowCount() - 1;
                 ASSERT_GT(last, 0);
                 page->List()->SelectRow(last);
                 QTest::keyClick(page->List(), Qt::Key_Delete);
             }
         },
         pm::LanguagesChanged | pm::BeforeScreensChanged},
        {SettingsSheet::BuildSettings, 0, "the output folder changed", {},
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CBldSettingsSetupFile>(sheet, 0))
                 page->OutputFolderEdit()->setText(QStringLiteral("/srv/other"));
         },
         pm::BuildConfigsChanged},
        {SettingsSheet::ProjectFileProperties, 0, "the author changed", {},
         [](CBWResizePropSheet &sheet) {
             if (auto *page = pageOf<CProjFilePropsGeneral>(sheet, 0))
                 page->FieldEdit(CProjFilePropsGeneral::Author)->setText(QStringLiteral("Jo"));
         },
         pm::ProjectDataChanged},
    };
    return edits;
}

// Turns a mask of change bits into part names separated by spaces, for failure messages. Bits that
// match no entry of Parts() are left out, and a mask of 0 gives an empty string.
std::string partNames(unsigned parts)
{
    std::string names;
    for (const pm::ProjectContent::Part &part : pm::ProjectContent::Parts()) {
        if ((parts & part.change) != 0)
            names += std::string(names.empty() ? "" : " ") + part.name;
    }
    return names;
}

// Every sheet's OK is one change that names the parts the sheet edits: a
// window listening for one of them hears it, and each part the author's edit
// changed is among them.
TEST(SheetParts, EachSheetsOkNamesEveryPartItEdited)
{
    // Collects the sheets in the order they are tested, to be held against the layout table after
    // the loop.
    std::vector<SettingsSheet> covered;
    for (const SheetEdit &edit : sheetEdits()) {
        const std::string_view caption = pm::sheetLayout(edit.sheet).caption;
        SCOPED_TRACE(std::string(caption) + ": " + edit.what);
        covered.push_back(edit.sheet);
        // Each row gets its own window and project, so no edit or undo step carries over from the
        // row before.
        SheetsFrame t;
        // A row without preparation holds an empty std::function, which tests false; calling it
        // would throw.
        if (edit.prepare)
            edit.prepare(*t.doc);
        t.settle();
        // Taken after settle(), so that comparing these images with those after OK shows only what
        // the sheet changed and not what `prepare` set up.
        const std::vector<std::string> before = pm::test::partImages(t.doc->m_Content);
        std::vector<unsigned> heard;
        // The subscription starts after settle(), so the notices of the setup are not heard.
        // `heard` is declared before the listener and therefore outlives it.
        pm::DocumentSubscription listener(t.doc->Changes(),
                                          [&heard](unsigned changes) { heard.push_back(changes); });
        const pm::SheetOutcome outcome = t.run(edit.sheet, edit.page, [&edit](CBWResizePropSheet &sheet) {
            edit.edit(sheet);
            ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        });
        ASSERT_EQ(outcome, pm::SheetOutcome::Accepted);
        const unsigned changed =
            pm::test::changedParts(before, pm::test::partImages(t.doc->m_Content));
        // A containment check: the expected bits must all be among the changed ones, while further
        // changed parts are allowed. For the package row, both the package and the archive file
        // bit have to be set.
        EXPECT_EQ(changed & edit.edited, edit.edited)
            << "the edit reached the project; changed: " << partNames(changed);

        // The one notice of OK: the part bits, the history and the flag.
        std::vector<unsigned> ok;
        // The listener may hear other notices while the sheet is up, so only those carrying the
        // modified bit are kept. Exactly one must remain: a sheet that announced its parts in two
        // such notices would fail here.
        for (unsigned changes : heard) {
            if ((changes & pm::ModifiedChanged) != 0)
                ok.push_back(changes);
        }
        ASSERT_EQ(ok.size(), 1u);
        // Strips the history and modified bits, leaving only parts to compare.
        const unsigned named = ok[0] & pm::AllProjectParts;
        // Again containment, in the other direction: a notice may name a part that did not change,
        // but a changed part that is not named would leave its listeners out of date.
        EXPECT_EQ(named & changed, changed)
            << "named: " << partNames(named) << "; changed: " << partNames(changed);
        // The notice must match exactly the parts declared for the sheet, which do not depend on
        // the particular edit.
        EXPECT_EQ(named, pm::sheetParts(edit.sheet)) << partNames(named);
        EXPECT_NE(ok[0] & pm::HistoryChanged, 0u) << "one undo step";
        // The sheet's caption doubles as the name of the undo step.
        EXPECT_EQ(t.doc->Project().lastEditName(), caption);
        EXPECT_TRUE(t.doc->IsModified());
    }
    std::vector<SettingsSheet> every;
    for (const pm::SheetLayout &layout : pm::sheetLayouts())
        every.push_back(layout.sheet);
    EXPECT_EQ(covered, every) << "a row for every sheet, in the table's order";
}

// The project file a save writes now (always to the same path, so that only
// the project makes two saves differ).
std::string savedProject(SheetsFrame &t)
{
    // Each call overwrites the file of the call before, so callers compare the returned bytes and
    // not the files.
    const std::string path = t.f.file("saved.pmr");
    EXPECT_TRUE(t.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    return pm::test::readBytes(path);
}

// Counts matches that may overlap, because the search resumes one character after each hit: "aa"
// is found twice in "aaa", at 0 and at 1.
std::size_t occurrences(const std::string &text, const std::string &what)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// A check box or radio button takes a click on its mark, not beside its text.
void clickMark(QAbstractButton &button)
{
    // The mark is taken to be a square at the left edge, as tall as the button. For a button 20
    // pixels high the click lands at (10, 10), the middle of that square.
    pm::test::clickAsUser(button, QPoint(button.height() / 2, button.height() / 2));
}

// Searches all descendants of the page and returns the first match. The text is compared as Qt
// stores it, including the ampersand that marks the shortcut letter. When nothing matches, the
// failure is recorded and null returned, so callers have to check.
QCheckBox *checkBoxCalled(QWidget &page, const QString &text)
{
    for (QCheckBox *box : page.findChildren<QCheckBox *>()) {
        if (box->text() == text)
            return box;
    }
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
}

// One Undo puts back the whole of a sheet's OK, also what no setup reads
// from the project's binary records: the privilege level the setup asks for
// and the detail of the uninstall log. Redo brings the OK back whole.
TEST(SheetParts, OneUndoPutsBackEverySettingTheOkChanged)
{
    // Two plain integers, so that levels, modes and on/off settings can share one comparison.
    struct Values
    {
        int first;
        int second;
    };
    const struct
    {
        // Each row changes two settings on one page, so an Undo that put back only one of them
        // would be noticed.
        SettingsSheet sheet;
        int page;
        const char *what;
        std::function<void(CBWResizePropSheet &)> edit;
        // The two settings the edit changes, as the project holds them.
        std::function<Values(const CDesignDoc &)> values;
        Values before;
        Values after;
    } rows[] = {
        {SettingsSheet::ProjectSettings, 4, "Advanced: As invoker, Always on top",
         [](CBWResizePropSheet &sheet) {
             auto *page = pageOf<CGenDesignOptions>(sheet, 4);
             ASSERT_NE(page, nullptr);
             {
                 // The page asks whether to read about the level first.
                 ModalDialogDriver notice([](QWidget &box) {
                     // Answers the question with "No", so no further window needs handling.
                     EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("No")));
                 });
                 // The question opens while this click is being handled, so the driver above must
                 // already be waiting. The button is looked up by its id in the group, and the
                 // stored level is expected to go from 2 to 0.
                 clickMark(*page->PrivilegeButtons()->button(0));
                 EXPECT_TRUE(notice.ran());
             }
             // The ampersand is part of the text the check box holds.
             QCheckBox *onTop = checkBoxCalled(*page, QStringLiteral("Always on &top"));
             ASSERT_NE(onTop, nullptr);
             clickMark(*onTop);
         },
         [](const CDesignDoc &doc) {
             // Reads the document and not the page, so the same function serves before OK, after
             // it and after each history step.
             const CProjectData &data = doc.m_Content.m_ProjectData;
             return Values{data.m_UserPrivilegeLevel, data.m_MainWindowSettings.m_AlwaysOnTop};
         },
         {2, 0}, {0, 1}},
        {SettingsSheet::UninstallSettings, 4, "Log Files: Overwrite, Extended errors",
         [](CBWResizePropSheet &sheet) {
             auto *page = pageOf<CUninstallLogsPage>(sheet, 4);
             ASSERT_NE(page, nullptr);
             // Takes the write mode from 0 to 1.
             clickMark(*page->WriteModeButton(1));
             page->DetailList()->setFocus();
             // One press of Down moves the closed list on by one entry, taking the detail level
             // from 1 to 2. The text checked next confirms that the step landed on the intended
             // entry.
             QTest::keyClick(page->DetailList(), Qt::Key_Down);
             EXPECT_EQ(page->DetailList()->currentText(), QStringLiteral("Extended errors"));
         },
         [](const CDesignDoc &doc) {
             const CUninstallData &data = doc.m_Content.m_UninstallData;
             return Values{data.m_LFWriteMode, data.m_LFActionDetailLevel};
         },
         {0, 1}, {1, 2}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        SheetsFrame t;
        t.settle();
        // Reads the document afresh at each call; `when` tells which stage of the row failed.
        const auto expectValues = [&](Values expected, const char *when) {
            const Values held = row.values(*t.doc);
            EXPECT_EQ(held.first, expected.first) << when;
            EXPECT_EQ(held.second, expected.second) << when;
        };
        // Confirms the starting values of a new project, so a changed default shows up here and
        // not as a failed Undo later.
        expectValues(row.before, "before");
        // The whole saved file is kept as well, because the two values alone would not show some
        // other setting left behind by Undo.
        const std::string before = savedProject(t);
        t.run(row.sheet, row.page, [&row](CBWResizePropSheet &sheet) {
            row.edit(sheet);
            ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        });
        expectValues(row.after, "after OK");
        const std::string edited = savedProject(t);

        // Checked before triggering, so an OK that left no undo step is reported as that and not
        // as wrong values.
        ASSERT_TRUE(t.frame->action(pm::ID_EDIT_UNDO)->isEnabled());
        t.frame->action(pm::ID_EDIT_UNDO)->trigger();
        expectValues(row.before, "after Undo");
        // Comparing inside EXPECT_TRUE keeps both complete files out of the failure message.
        EXPECT_TRUE(savedProject(t) == before) << "one Undo: the project file as before";

        ASSERT_TRUE(t.frame->action(pm::ID_EDIT_REDO)->isEnabled());
        t.frame->action(pm::ID_EDIT_REDO)->trigger();
        expectValues(row.after, "after Redo");
        EXPECT_TRUE(savedProject(t) == edited);
    }
}

// An Undo of one change leaves the rest of the project as it was: the
// bookmarks of an Actions script and of a screen's On Preload script survive
// the Undo of an unrelated edit and a save, and Redo of the Actions OK brings
// the script back with its bookmark.
TEST(SheetParts, ScriptBookmarksSurviveAnUnrelatedUndoAndComeBackOnRedo)
{
    SheetsFrame t;
    // front() on an empty list is undefined, so the test stops here if the new project has no
    // screens.
    ASSERT_FALSE(t.doc->m_Content.m_BeforeScreens.empty());
    CPMRScreenBase &screen = *t.doc->m_Content.m_BeforeScreens.front();
    // Copied so that the screen can be looked up again by name. After a history step the checks go
    // through the document and not through the `screen` reference or the `preload` pointer, which
    // a restored list could leave dangling.
    const std::string screenName = screen.m_Name;
    CBWEvent *preload = FindEvent(screen.m_Events, "On Preload");
    ASSERT_NE(preload, nullptr);
    // As the screen's Actions page leaves it.
    preload->m_script = "-- first\r\nShow();";
    // Bookmarks are zero-based line numbers, so 1 marks the second line, "Show();".
    preload->m_bookmarks = {1};
    // Makes the preload script and its bookmark part of the state that the Undo steps below return
    // to.
    t.settle();
    // Finds the screen by name at each call and returns the bookmarks of its preload event. The
    // value 99 stands for a screen or event that was not found, which keeps that case apart from
    // an event with no bookmarks.
    const auto preloadMarks = [&t, &screenName]() -> std::vector<std::int32_t> {
        for (const auto &held : t.doc->m_Content.m_BeforeScreens) {
            if (held->m_Name != screenName)
                continue;
            const CBWEvent *event = FindEvent(held->m_Events, "On Preload");
            return event != nullptr ? event->m_bookmarks : std::vector<std::int32_t>{99};
        }
        return {99};
    };
    // Looks the event up at each call, so it sees what Undo and Redo put in place. The static
    // empty event gives the returned reference something valid to refer to when the lookup fails.
    const auto startup = [&t]() -> const CBWEvent & {
        const CBWEvent *event = t.doc->m_Content.m_ProjectData.FindEvent("On Startup");
        EXPECT_NE(event, nullptr);
        static const CBWEvent none;
        return event != nullptr ? *event : none;
    };

    // On Startup written on the Actions sheet, its second line bookmarked.
    t.run(SettingsSheet::Actions, 0, [](CBWResizePropSheet &sheet) {
        auto *page = pageOf<CScriptPage>(sheet, 0);
        ASSERT_NE(page, nullptr);
        CBWCodeEditorWnd *editor = page->Panel().CodeControl();
        editor->SetText("a = 1\r\nb = 2");
        editor->setFocus();
        editor->SetCaret(1, 0);
        QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
        EXPECT_EQ(editor->GetBookmarks(), std::vector<int>{1});
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    EXPECT_EQ(startup().m_script, "a = 1\r\nb = 2");
    EXPECT_EQ(startup().m_bookmarks, std::vector<std::int32_t>{1});
    // Reference for two later comparisons: after the unrelated edit is undone, and after the
    // Actions OK is redone.
    const std::string withBookmarks = savedProject(t);
    // Two scripts hold one bookmark each, On Startup and the screen's On Preload, so the element
    // appears twice in the file.
    EXPECT_EQ(occurrences(withBookmarks, "<BookMarks count=\"1\">"), 2u);

    // An unrelated edit, undone.
    t.run(SettingsSheet::ProjectFileProperties, 0, [](CBWResizePropSheet &sheet) {
        auto *page = pageOf<CProjFilePropsGeneral>(sheet, 0);
        ASSERT_NE(page, nullptr);
        QLineEdit *author = page->FieldEdit(CProjFilePropsGeneral::Author);
        author->setFocus();
        QTest::keyClicks(author, QStringLiteral("Jo"));
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjFileAuthor, "Jo");
    // Only the newest step is taken back, the author's name; the Actions OK below it in the
    // history must stay in force.
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjFileAuthor, "");
    EXPECT_EQ(startup().m_bookmarks, std::vector<std::int32_t>{1});
    EXPECT_EQ(preloadMarks(), std::vector<std::int32_t>{1});
    const std::string undone = savedProject(t);
    EXPECT_EQ(occurrences(undone, "<BookMarks count=\"1\">"), 2u);
    EXPECT_TRUE(undone == withBookmarks) << "the project file as before the edit";

    // The Actions OK undone and done again.
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    // The second Undo reaches the Actions OK and empties On Startup again. The preload bookmark
    // was settled before that step, so it has to remain.
    EXPECT_EQ(startup().m_script, "");
    EXPECT_TRUE(startup().m_bookmarks.empty());
    EXPECT_EQ(preloadMarks(), std::vector<std::int32_t>{1});
    t.frame->action(pm::ID_EDIT_REDO)->trigger();
    EXPECT_EQ(startup().m_script, "a = 1\r\nb = 2");
    EXPECT_EQ(startup().m_bookmarks, std::vector<std::int32_t>{1});
    EXPECT_EQ(preloadMarks(), std::vector<std::int32_t>{1});
    EXPECT_TRUE(savedProject(t) == withBookmarks);
}

// What stands at one row of a sheet's page table: the page's class and what
// tells it from another page of the same class.
struct PageAtRow
{
    SettingsSheet sheet;
    // Zero-based, used both as the tab index and as the index into the sheet's page titles.
    int row;
    const char *pageClass;
    // For the screen lists: their phase; for the script pages: whether their
    // script is the one of the event the row names.
    int phase = 0;
    bool eventScript = false;
};

// Each page of a sheet needs exactly one row here. The phase separates pages that share a class:
// CScreensManagerPage stands at four tabs, with phases 1, 2, 4 and 8, and
// CScreensWhileInstallingPage at two, with 16 and 32. A phase of 0 means there is none to check.
const PageAtRow kPagesAtRows[] = {
    {SettingsSheet::ProjectSettings, 0, "CGenDesignSessionVariablesPg"},
    {SettingsSheet::ProjectSettings, 1, "CAppearanceBGWindowPage"},
    {SettingsSheet::ProjectSettings, 2, "CSystemRequirementsPage"},
    {SettingsSheet::ProjectSettings, 3, "CProjSettingsLogsPage"},
    {SettingsSheet::ProjectSettings, 4, "CGenDesignOptions"},
    {SettingsSheet::ProjectSettings, 5, "CProjectSkinsPage"},
    {SettingsSheet::UninstallSettings, 0, "CUninstallBasicSettingsPage"},
    {SettingsSheet::UninstallSettings, 1, "CAppearanceBGWindowPage"},
    {SettingsSheet::UninstallSettings, 2, "CUninstallControlPanelPage"},
    {SettingsSheet::UninstallSettings, 3, "CUninstallShortcutPage"},
    {SettingsSheet::UninstallSettings, 4, "CUninstallLogsPage"},
    {SettingsSheet::Screens, 0, "CAppearanceThemePage"},
    {SettingsSheet::Screens, 1, "CScreensManagerPage", 1},
    {SettingsSheet::Screens, 2, "CScreensWhileInstallingPage", 16},
    {SettingsSheet::Screens, 3, "CScreensManagerPage", 2},
    {SettingsSheet::UninstallScreens, 0, "CScreensManagerPage", 4},
    {SettingsSheet::UninstallScreens, 1, "CScreensWhileInstallingPage", 32},
    {SettingsSheet::UninstallScreens, 2, "CScreensManagerPage", 8},
    {SettingsSheet::Actions, 0, "CScriptPage", 0, true},
    {SettingsSheet::Actions, 1, "CScriptPage", 0, true},
    {SettingsSheet::Actions, 2, "CScriptPage", 0, true},
    {SettingsSheet::Actions, 3, "CScriptPage", 0, true},
    {SettingsSheet::Actions, 4, "CScriptPage", 0, true},
    {SettingsSheet::UninstallActions, 0, "CScriptPage", 0, true},
    {SettingsSheet::UninstallActions, 1, "CScriptPage", 0, true},
    {SettingsSheet::UninstallActions, 2, "CScriptPage", 0, true},
    {SettingsSheet::UninstallActions, 3, "CScriptPage", 0, true},
    {SettingsSheet::UninstallActions, 4, "CScriptPage", 0, true},
    {SettingsSheet::Resources, 0, "CDependencyModulesPropPage"},
    {SettingsSheet::Resources, 1, "CPrimerFilesPage"},
    {SettingsSheet::Resources, 2, "CScriptPage", 0, true},
    {SettingsSheet::Resources, 3, "CGlobalIncludesScriptFilesPage"},
    {SettingsSheet::Resources, 4, "CPluginsPage"},
    {SettingsSheet::Globals, 0, "CScriptPage", 0, true},
    {SettingsSheet::Packages, 0, "CPackagesPage"},
    {SettingsSheet::Languages, 0, "CLanguageManager"},
    {SettingsSheet::BuildSettings, 0, "CBldSettingsSetupFile"},
    {SettingsSheet::BuildSettings, 1, "CBuildSettingsDTConstants"},
    {SettingsSheet::BuildSettings, 2, "CBuildSettingsCodeSigning"},
    {SettingsSheet::BuildSettings, 3, "CBuildSettingsResources"},
    {SettingsSheet::BuildSettings, 4, "CBuildSettingsPrePostBuild"},
    {SettingsSheet::ProjectFileProperties, 0, "CProjFilePropsGeneral"},
    {SettingsSheet::ProjectFileProperties, 1, "CProjFilePropsStats"},
};

// The event a sheet's script page edits, by the title of its row.
CBWEvent *rowEvent(CDesignDoc &doc, SettingsSheet sheet, std::string_view title)
{
    // Null when the row has no script event; otherwise a pointer into the document, through which
    // the test also writes.
    return pm::sheetEvent(doc, sheet, title);
}

// The pages the program gives a sheet stand in the order of its rows in the
// page table: the tab a row's command opens shows the row's page.
TEST(SheetParts, EachPageStandsAtItsRowOfThePageTable)
{
    SheetsFrame t;
    // Each event a script page edits says which it is.
    for (const pm::SettingsPageDeclaration &row : pm::settingsPages()) {
        // Caption and title together give each row's event its own text, so a page showing another
        // row's script is caught. Should two rows edit one event, the later text stands for both,
        // and the comparison below still holds because it reads the event itself.
        if (CBWEvent *event = rowEvent(*t.doc, row.sheet, row.tab.title))
            event->m_script = "-- " + std::string(pm::sheetLayout(row.sheet).caption) + ": "
                              + std::string(row.tab.title);
    }
    // The marker scripts become the unmodified state; otherwise the check at the end, that
    // cancelling changed nothing, could not hold.
    t.settle();
    // An ASSERT in the callback ends only that callback, so the count is what proves that no page
    // was skipped.
    std::size_t checked = 0;
    for (const pm::SheetLayout &layout : pm::sheetLayouts()) {
        SCOPED_TRACE(layout.caption);
        std::vector<const PageAtRow *> expected;
        for (const PageAtRow &row : kPagesAtRows) {
            if (row.sheet == layout.sheet)
                expected.push_back(&row);
        }
        // The callback below uses the rows to index the layout's pages, so a table of a different
        // length stops the test first.
        ASSERT_EQ(expected.size(), layout.pages.size()) << "a row for every page";
        t.run(layout.sheet, 0, [&](CBWResizePropSheet &sheet) {
            ASSERT_EQ(sheet.GetPageCount(), static_cast<int>(layout.pages.size()));
            for (const PageAtRow *row : expected) {
                const std::string_view title = layout.pages[row->row].title;
                SCOPED_TRACE(title);
                QWidget *page = sheet.GetPage(row->row);
                EXPECT_EQ(sheet.TabControl()->tabText(row->row).toStdString(), title);
                // Compares the exact class name; a cast would also accept a derived class.
                EXPECT_STREQ(page->metaObject()->className(), row->pageClass);
                if (row->phase != 0) {
                    if (auto *list = qobject_cast<CScreensManagerPage *>(page)) {
                        // The two screen page classes are cast to separately, each being asked for
                        // its own phase.
                        EXPECT_EQ(list->Phase(), row->phase);
                    } else if (auto *progress =
                                   qobject_cast<CScreensWhileInstallingPage *>(page)) {
                        EXPECT_EQ(progress->Phase(), row->phase);
                    } else {
                        ADD_FAILURE() << "not a screen page";
                    }
                }
                if (row->eventScript) {
                    CBWEvent *event = rowEvent(*t.doc, layout.sheet, title);
                    auto *script = qobject_cast<CScriptPage *>(page);
                    ASSERT_NE(event, nullptr);
                    ASSERT_NE(script, nullptr);
                    // Shows that the page was loaded from the event its title names, which the
                    // class name alone cannot tell for pages that are all CScriptPage.
                    EXPECT_EQ(script->m_strScriptText, event->m_script);
                }
                ++checked;
            }
            // Closes the sheet as Cancel would, which also lets run() return.
            sheet.reject();
        });
    }
    EXPECT_EQ(checked, std::size(kPagesAtRows));
    EXPECT_FALSE(t.doc->IsModified()) << "every sheet was cancelled";
}

// A skin file whose "THEMES_INI" lists these styles.
void writeSkin(const std::string &path, const std::vector<std::string> &styles)
{
    // One section for each style, in the order given: "Silver" becomes "[File.Silver]" with the
    // scheme Blue and the size Normal. Only the section name differs between styles.
    std::string ini;
    for (const std::string &style : styles)
        ini += "[File." + style + "]\r\nColorSchemes=Blue\r\nSizes=Normal\r\n";
    pm::PeResource resource;
    // Type and name are given as UTF-16LE strings, while the INI text itself is stored as the
    // bytes built above.
    resource.type = pm::PeResourceId::fromName(pm::utf8ToUtf16le("TEXTFILE"));
    resource.name = pm::PeResourceId::fromName(pm::utf8ToUtf16le("THEMES_INI"));
    resource.data = ini;
    pm::PeImage image;
    image.addResourceSection({resource});
    // The skins folder may not exist yet, so it is created before the file is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    pm::test::writeBytes(path, pm::writePeImage(image));
}

// The skin a project names relative to its own folder is the one the Skin
// page reads its styles from, whatever folder the designer was started in:
// never a file of that name another user left there.
TEST(SheetParts, TheSkinPageReadsTheSkinBelowTheProjectsFolder)
{
    SheetsFrame t;
    const std::string folder = t.f.file("proj");
    const std::string shared = t.f.file("shared");
    // Both files have the same path below their folder but list different styles, so the names on
    // the page tell which one was read.
    writeSkin(folder + "/skins/look.cjstyles", {"Blue", "Silver"});
    writeSkin(shared + "/skins/look.cjstyles", {"Planted"});
    // The iterator visits what lies below the folder but not the folder itself, hence the separate
    // call after the loop. Changing an owner usually takes privileges, so the results are ignored:
    // without them the files keep their owner and the test still compares the two folders.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(shared))
        (void)::lchown(entry.path().c_str(), 65534, 65534);
    (void)::lchown(shared.c_str(), 65534, 65534);
    // Gives the project its folder without saving anything; no Project.pmr is written. The
    // relative skin path set next, with its backslash, has to be found below this folder.
    t.doc->SetPathName(pm::HostPath::fromNative(folder + "/Project.pmr"));
    t.doc->m_Content.m_ProjectData.SetSkin(true, "skins\\look.cjstyles", "Silver");
    t.settle();
    // In force until the test ends, so a skin path resolved against the working directory would
    // find the "Planted" file.
    const pm::test::ScopedWorkingDirectory there(shared);
    QStringList listed;
    QString selected;
    t.run(SettingsSheet::ProjectSettings, 5, [&](CBWResizePropSheet &sheet) {
        if (auto *page = pageOf<CProjectSkinsPage>(sheet, 5)) {
            // The entries are copied out while the sheet is up, since its widgets are not to be
            // used after run() returns.
            for (int i = 0; i < page->SubStyleList()->count(); ++i)
                listed << page->SubStyleList()->itemText(i);
            selected = page->SubStyleList()->currentText();
        }
        sheet.reject();
    });
    // The list starts with an empty entry, followed by the styles in file order. Reading the other
    // file would have given "Planted" in their place.
    EXPECT_EQ(listed, (QStringList{QString(), QStringLiteral("Blue"), QStringLiteral("Silver")}));
    // Silver is neither the first entry nor the first style, so its selection shows that the
    // project's stored style was applied.
    EXPECT_EQ(selected, QStringLiteral("Silver"));
}

} // namespace
