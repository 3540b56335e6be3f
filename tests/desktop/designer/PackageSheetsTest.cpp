// The Packages and Languages sheets through the main window: their commands
// from the menu and the task panel, the package strings' export and import,
// Copy and Paste of packages, the package dialog's language selector, and the
// Languages page's Import, More Languages and the add dialog's Help.
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "SheetsFrame.h"

#include "desktop/common/help/HelpWindow.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/ReportCommands.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Clipboard.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/settings/languages/CLanguageAddDlg.h"
#include "desktop/settings/languages/CLanguageManager.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"
#include "desktop/settings/packages/CPackagesPage.h"
#include "desktop/settings/core/packages/PackageStrings.h"
#include "desktop/settings/reports/CProjectReportDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace {

using pm::test::ModalDialogDriver;

// Answers questions as ScriptedAnswers does and gives the files a test chose,
// oldest first; it keeps what each file question asked.
class ChoosingAnswers : public pm::test::ScriptedAnswers
{
public:
    // The question's third argument, which chooseFile leaves unnamed, is not kept, so no test here
    // can check it.
    struct Asked
    {
        std::string caption;
        std::string startPath;
        bool forSaving;
    };
    // The question is recorded before the queue is looked at, so it can be checked even when no
    // file is left to give. An empty queue answers with a default-made path, not with an error, so
    // a test that forgets to fill files sees the command carry on with that answer.
    pm::HostPath chooseFile(std::string_view caption, const pm::HostPath &startPath,
                            std::string_view, bool forSaving) override
    {
        asked.push_back({std::string(caption), startPath.native(), forSaving});
        if (files.empty())
            return {};
        // Taken as a copy, because front() gives a reference into the deque and pop_front()
        // destroys what it refers to.
        std::string file = files.front();
        files.pop_front();
        return pm::HostPath::fromNative(file);
    }

    // One entry is used up by each question. The tests assign a whole new list before a command,
    // which also drops whatever an earlier step left unused.
    std::deque<std::string> files;
    // Grows over the whole test and is not cleared between commands, so later steps look at back()
    // for the newest question.
    std::vector<Asked> asked;
};

// Makes the smallest map the tests need: the secondary ids are {1} whatever the language. Tests
// that need the real secondary ids copy an installed map instead, as takeInstalledLanguages does.
std::unique_ptr<CPMRLanguageMap> packageLanguageMap(const char *name, int primary, bool isDefault,
                                             std::string msgFile = {})
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_secondary = {1};
    map->m_msgFile = std::move(msgFile);
    map->m_default = isDefault ? 1 : 0;
    return map;
}

// Tables are appended, so the order of the calls fixes the index that message() takes: with
// English added first and German second, table 0 is English and table 1 German. Each table gets
// its own copy of the language map, and the description is built from the name, "Dokumente" giving
// "Dokumente...". The string replacements in the import tests rely on that difference.
void addTable(CPMRPackage &package, const CPMRLanguageMap &language, const char *name)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    CopyLanguageMap(&language, &table->m_map);
    table->m_messages.push_back(std::make_unique<CPMRMessageID>("IDS_PACKAGE_NAME", name));
    table->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_PACKAGE_DESCRIPTION", std::string(name) + "..."));
    package.m_Languages.push_back(std::move(table));
}

// A missing id comes back as "(none)", so a comparison fails with readable text instead of going
// through a null pointer. The table index is not checked and must be below the number of tables in
// the package.
std::string message(const CPMRPackage &package, std::size_t table, const char *id)
{
    const CPMRMessageID *found = package.m_Languages[table]->FindMessage(id);
    return found != nullptr ? found->m_text : "(none)";
}

// Keeps the order of the rows, which the paste checks need: they compare the place of a package as
// well as its presence.
QStringList packageTopLevelTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

// Compares the exact text of column 0 and returns the first match, or null. Several callers use
// the result straight away, for instance for child(0), so the package has to be in the tree by
// then. The item belongs to the tree.
QTreeWidgetItem *packageItem(const QTreeWidget &tree, const QString &id)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(0) == id)
            return tree.topLevelItem(i);
    }
    return nullptr;
}

// An unknown package and a package without children both give an empty list. Compare with a list
// that is not empty to show that the package is there as well.
QStringList packageChildTexts(const QTreeWidget &tree, const QString &id)
{
    QStringList texts;
    if (QTreeWidgetItem *item = packageItem(tree, id)) {
        for (int c = 0; c < item->childCount(); ++c)
            texts << item->child(c)->text(0);
    }
    return texts;
}

// Texts keep their mnemonic mark, so an expected entry reads "&Export Language" and not "Export
// Language". Separators are left out and do not shift the positions compared.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Null means either that no action has this text or that the action has it but opens no menu. In
// the export test that tells a real language menu from the plain "&Export Language" action.
QMenu *subMenu(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action->menu();
    }
    return nullptr;
}

// The main window with the program's own sheet pages and report command, a
// project in English (the default) and German with the package "Docs" that
// holds one archive file.
struct PackageFrame
{
    // The content is filled completely before the window is made over it. The default languages
    // and packages of the new document are cleared first, so the indices used in the tests hold:
    // language 0 is English, language 1 German, and package 0 is "Docs".
    PackageFrame()
    {
        pm::useDesignerIcons();
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        pm::ProjectContent &content = doc->m_Content;
        content.m_Languages.clear();
        content.m_Languages.push_back(packageLanguageMap("English", 9, true));
        content.m_Languages.push_back(packageLanguageMap("German", 7, false));
        content.m_Packages.clear();
        content.m_Packages.push_back(std::make_unique<CPMRPackage>());
        CPMRPackage &docs = *content.m_Packages.back();
        docs.m_ID = "Docs";
        addTable(docs, *content.m_Languages[0], "Documents");
        addTable(docs, *content.m_Languages[1], "Dokumente");
        content.m_ArchiveFiles.push_back(std::make_unique<CSetupFileData>());
        CSetupFileData &file = *content.m_ArchiveFiles.back();
        file.m_FileName = "readme.txt";
        file.m_Dest = "%AppFolder%";
        file.m_Source = "/src/readme.txt";
        // Membership is kept in the file as a list of package ids, not in the package. That is why
        // the copy and cut test ends by looking at this list.
        file.m_Packages = {"Docs"};
        doc->Project().recordChange(0, "Change");
        // Cleared after the last change to the content, so that IsModified() later tells only of
        // what the test itself did.
        doc->SetModifiedFlag(false);
        frame = pm::test::showFrameWithSheetPages(*doc, profile, f.file("cmdbars.dat"));
    }
    // Finds the menu by its object name and then compares action pointers, not texts. A result
    // therefore proves that the command's own action sits on that menu, and triggering it is the
    // same as triggering frame->action(id). Null means that the menu or the action on it was not
    // found.
    QAction *menuAction(const QString &menu, int id) const
    {
        for (QMenu *m : frame->menuBar()->findChildren<QMenu *>()) {
            if (m->objectName() != menu)
                continue;
            for (QAction *a : m->actions()) {
                if (a == frame->action(id))
                    return a;
            }
        }
        return nullptr;
    }
    // Runs the Packages sheet and lets `action` work on its page; OK closes it.
    void onPackagesPage(const std::function<void(CPackagesPage &, CBWResizePropSheet &)> &action)
    {
        // The driver has to exist before the trigger below, because the sheet is modal: the
        // trigger returns only after the sheet has closed, and the callback runs in between. An
        // ASSERT that fails in here leaves only the lambda, not the test. The callback passed in
        // has to press OK itself if it wants its work confirmed.
        ModalDialogDriver driver([&](QWidget &window) {
            auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            auto *page = qobject_cast<CPackagesPage *>(sheet->GetPage(0));
            ASSERT_NE(page, nullptr);
            action(*page, *sheet);
        });
        frame->action(pm::ID_PACKAGES)->trigger();
        EXPECT_TRUE(driver.ran());
    }

    // The order of these members matters. The scopes refer to the objects declared just before
    // them, and the profile and the document both take files or settings from f. Members are
    // destroyed in reverse order, so the window goes first, while the document and the profile it
    // was given still exist.
    pm::test::DocumentFixture f;
    ChoosingAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::MemoryClipboard clipboardText;
    pm::ScopedClipboard clipboard{clipboardText};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

// Each command is run first through its menu action and then, where it has one, through its link
// in the task panel, and both ways must open the same window. Opening and closing the windows must
// leave the document unmodified.
TEST(PackageSheets, PackagesLanguagesAndReportRunFromTheirMenuAndTaskLinks)
{
    PackageFrame t;
    pm::OutputPaneSink output(*t.frame);
    pm::installReportCommand(*t.frame, *t.doc, t.profile, output);
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        const char *menu;
        int command;
        int link; // 0: no task link
        const char *title;
    } cases[] = {
        {"Project", pm::ID_PACKAGES, 40022, "Packages"},
        {"Project", pm::ID_LANGUAGES, 40023, "Languages"},
        {"Tools", pm::ID_PROJECT_REPORT, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QAction *action = t.menuAction(QString::fromLatin1(c.menu), c.command);
        ASSERT_NE(action, nullptr) << "on its menu";
        ASSERT_TRUE(action->isEnabled());
        // Runs one way of starting the command under a driver of its own and notes which window
        // came up. A window of another kind leaves the text empty, so the comparison fails and
        // does not pass unnoticed.
        const auto shows = [&c](const std::function<void()> &run) {
            QString shown;
            ModalDialogDriver driver([&shown](QWidget &window) {
                if (auto *sheet = qobject_cast<CBWResizePropSheet *>(&window))
                    shown = sheet->windowTitle();
                else if (qobject_cast<CProjectReportDialog *>(&window) != nullptr)
                    shown = QStringLiteral("report");
            });
            run();
            EXPECT_TRUE(driver.ran());
            // The report dialog is recognised by its type and stands here as "report", which is
            // why its row in the table has a null title.
            EXPECT_EQ(shown.toStdString(), c.title != nullptr ? c.title : "report");
        };
        shows([action] { action->trigger(); });
        if (c.link == 0)
            continue;
        QToolButton *link = panel->ItemButton(c.link);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(link->isEnabled());
        // Expanded before the click, since this run sends a mouse click to the button itself,
        // where the run before it called trigger() on the action.
        panel->SetExpanded(40016, true);
        shows([link] { QTest::mouseClick(link, Qt::LeftButton); });
    }
    EXPECT_FALSE(t.doc->IsModified()) << "nothing was changed";
}

// One sheet session goes through export, a separate edit, import, undo and redo. The edit in the
// middle is what lets the test see that one Undo reaches back no further than the import.
TEST(PackageSheets, ExportedStringsImportBackAndUndoTakesTheImportAlone)
{
    PackageFrame t;
    // The folder the file question should propose. The test does not create it, so finding it on
    // disk later shows that the export command did. The file actually chosen lies in another
    // folder, strings, so the remembered folder can be told apart from the proposed one.
    const std::string exportsFolder = t.doc->Workspace().m_Preferences.m_ProjectsFolder
                                      + "/Exported Package Strings";
    const std::string exported = t.f.file("strings/Docs_German.xml");
    std::filesystem::create_directories(t.f.file("strings"));
    t.onPackagesPage([&](CPackagesPage &page, CBWResizePropSheet &sheet) {
        QTreeWidget &tree = *page.Tree();
        // Without a package the Advanced menu offers nothing to export or import.
        tree.setCurrentItem(nullptr);
        // Taken with no package selected. The menu is asked for again after each change of
        // selection or content, so no check relies on an old menu.
        QMenu *advanced = page.AdvancedMenu();
        EXPECT_EQ(actionTexts(*advanced),
                  (QStringList{QStringLiteral("&Export Language"),
                               QStringLiteral("&Import Language")}));
        for (QAction *action : advanced->actions())
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs")));
        // The same commands can be reached from the Advanced menu and from the Advanced entry of
        // the context menu, so both are held to the same languages and the same order.
        for (QMenu *menu : {page.AdvancedMenu(),
                            subMenu(*page.ContextMenu(), QStringLiteral("Advanced"))}) {
            ASSERT_NE(menu, nullptr);
            QMenu *languages = subMenu(*menu, QStringLiteral("&Export Language"));
            ASSERT_NE(languages, nullptr) << "a menu of the package's languages";
            EXPECT_EQ(actionTexts(*languages),
                      (QStringList{QStringLiteral("English"), QStringLiteral("German")}));
            EXPECT_TRUE(menu->actions().back()->isEnabled()) << "Import Language";
        }

        // Export German: the file question proposes the package's and the
        // language's name in the exports folder, which is made for it.
        t.ui.files = {exported};
        // Position 1 is German, as the list of texts checked above shows. at() counts separators
        // too, so one added to this menu would shift the position.
        subMenu(*page.AdvancedMenu(), QStringLiteral("&Export Language"))
            ->actions()
            .at(1)
            ->trigger();
        ASSERT_EQ(t.ui.asked.size(), 1u);
        EXPECT_EQ(t.ui.asked[0].caption, "Export German Strings");
        // The proposed name is the package id, an underscore, the language name and the extension:
        // "Docs" and "German" give Docs_German.xml.
        EXPECT_EQ(t.ui.asked[0].startPath, exportsFolder + "/Docs_German.xml");
        EXPECT_TRUE(t.ui.asked[0].forSaving);
        EXPECT_TRUE(std::filesystem::is_directory(exportsFolder));
        ASSERT_TRUE(std::filesystem::is_regular_file(exported));
        EXPECT_EQ(t.profile.GetProfileString("Preferences", "LastExportedPackagesFolder", ""),
                  t.f.file("strings"));
        ASSERT_FALSE(t.ui.messages.empty());
        EXPECT_EQ(t.ui.messages.back().text, "Messages exported successfully.");

        // An edit: Install off.
        {
            ModalDialogDriver edit([](QWidget &window) {
                auto *properties = qobject_cast<CPackagePropertiesDlg *>(&window);
                ASSERT_NE(properties, nullptr);
                properties->InstallCheck()->setChecked(false);
                pm::test::clickButton(window, QStringLiteral("OK"));
            });
            // The key press goes to the tree, and Ctrl+P there opens the properties of the current
            // package, which is still "Docs". The driver above must already be waiting, because
            // the dialog is modal and keyClick returns only after it has closed.
            tree.setFocus();
            QTest::keyClick(&tree, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(edit.ran());
        }
        CPMRPackage &docs = *t.doc->m_Content.m_Packages[0];
        // Read from the document while the sheet is still open: the page's edits reach the
        // document at once and do not wait for OK.
        EXPECT_EQ(docs.m_Install, 0);

        // The translator's file comes back, then Undo takes back the import only.
        std::string text = pm::test::readBytes(exported);
        // The bracket in the search picks the name and passes over the description, which reads
        // "Dokumente..." and has no bracket after the word. Only the 9 letters of "Dokumente" are
        // replaced, so the bracket stays and the XML remains well formed. If the text were not
        // found, replace() would throw, because npos lies beyond the end of the string.
        text.replace(text.find("Dokumente<"), 9, "Unterlagen");
        pm::test::writeBytes(exported, text);
        t.ui.files = {exported};
        page.AdvancedMenu()->actions().back()->trigger();
        EXPECT_EQ(t.ui.asked.back().caption, "Import Language Strings");
        EXPECT_FALSE(t.ui.asked.back().forSaving);
        EXPECT_EQ(t.ui.messages.back().text, "Messages imported successfully.");
        // The package is fetched from the document again after the import and again after each
        // undo or redo, so the checks do not depend on the same package object surviving those
        // steps.
        CPMRPackage &imported = *t.doc->m_Content.m_Packages[0];
        EXPECT_EQ(message(imported, 1, "IDS_PACKAGE_NAME"), "Unterlagen");
        // The file carries German only, so the English table must come through the import
        // unchanged.
        EXPECT_EQ(message(imported, 0, "IDS_PACKAGE_NAME"), "Documents");

        // Two changes lie behind this point, Install off and then the import. One Ctrl+Z must
        // bring back "Dokumente" and leave m_Install at 0; a second step back would be needed to
        // reach the edit.
        QTest::keyClick(&tree, Qt::Key_Z, Qt::ControlModifier);
        CPMRPackage &undone = *t.doc->m_Content.m_Packages[0];
        EXPECT_EQ(message(undone, 1, "IDS_PACKAGE_NAME"), "Dokumente");
        EXPECT_EQ(undone.m_Install, 0) << "the edit before the import stays";
        QTest::keyClick(&tree, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(message(*t.doc->m_Content.m_Packages[0], 1, "IDS_PACKAGE_NAME"), "Unterlagen");
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    ASSERT_EQ(t.doc->m_Content.m_Packages.size(), 1u);
    // Checked again after the sheet has closed, to show that OK keeps the redone import.
    EXPECT_EQ(message(*t.doc->m_Content.m_Packages[0], 1, "IDS_PACKAGE_NAME"), "Unterlagen");
    EXPECT_TRUE(t.doc->IsModified());
}

// A team strings file that is another member's link to the author's private
// translation is not imported: the author is told, the link and its owner
// named, and the package keeps its texts. The author's own link is imported.
TEST(PackageSheets, StringsThroughAnotherUsersLinkAreNotImported)
{
    // The file's text is written from the package's own German table and then given another name,
    // so it is a valid strings file. The refusal below can then come only from the way the file is
    // reached, not from its content.
    PackageFrame t;
    std::string text = WritePackageStrings(*t.doc->m_Content.m_Packages[0],
                                           *t.doc->m_Content.m_Packages[0]->m_Languages[1]);
    text.replace(text.find("Dokumente<"), 9, "Vertraulich");
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Links between users cannot be set up everywhere. Where that fails, the test is skipped with
    // the reason and does not count as failed.
    if (!pm::test::linkPrivateFileIntoTeamFolder(t.f.file("links"), "Docs_German.xml", text, linked,
                                                 why))
        GTEST_SKIP() << why;
    t.onPackagesPage([&](CPackagesPage &page, CBWResizePropSheet &sheet) {
        QTreeWidget &tree = *page.Tree();
        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs")));
        // The refused link comes first on purpose. The package still holds "Dokumente" at that
        // point, so any text let through would show; after the successful import "Vertraulich"
        // would be there anyway.
        t.ui.files = {linked.othersLink};
        page.AdvancedMenu()->actions().back()->trigger();
        EXPECT_EQ(t.ui.asked.back().caption, "Import Language Strings");
        ASSERT_FALSE(t.ui.messages.empty());
        EXPECT_EQ(t.ui.messages.back().text, "Failed to load language file: " +
                                                 linked.othersLink + " (" + linked.refusal + ")");
        EXPECT_EQ(message(*t.doc->m_Content.m_Packages[0], 1, "IDS_PACKAGE_NAME"), "Dokumente")
            << "nothing of the private translation";

        t.ui.files = {linked.ownLink};
        page.AdvancedMenu()->actions().back()->trigger();
        EXPECT_EQ(t.ui.messages.back().text, "Messages imported successfully.");
        EXPECT_EQ(message(*t.doc->m_Content.m_Packages[0], 1, "IDS_PACKAGE_NAME"), "Vertraulich");
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
}

TEST(PackageSheets, CopiedPackagesPasteWithTheirFilesAndATakenIdGetsACounter)
{
    PackageFrame t;
    t.onPackagesPage([&](CPackagesPage &page, CBWResizePropSheet &sheet) {
        QTreeWidget &tree = *page.Tree();
        tree.setFocus();
        const QStringList docsFiles{QStringLiteral("(Archive) %AppFolder%\\readme.txt")};
        // Asks the page for a new context menu each time, since the state of Paste depends on the
        // clipboard at that moment. A menu without a Paste action also gives false, so it is the
        // later check for true that proves the action exists.
        const auto pasteEnabled = [&page] {
            for (QAction *action : page.ContextMenu()->actions()) {
                if (action->text() == QStringLiteral("&Paste"))
                    return action->isEnabled();
            }
            return false;
        };
        EXPECT_FALSE(pasteEnabled()) << "the clipboard holds no packages";

        // An expanded package shows the open package, a collapsed one the closed.
        QTreeWidgetItem *docs = packageItem(tree, QStringLiteral("Docs"));
        // Pending events are handled first so that the row is laid out and painted in its new
        // state. The picture is 20 pixels wide from the row's left edge and as high as the row,
        // which keeps it to the icon's end of the row.
        const auto icon = [&tree, docs] {
            QApplication::processEvents();
            const QRect row = tree.visualItemRect(docs);
            return tree.viewport()->grab(QRect(row.topLeft(), QSize(20, row.height()))).toImage();
        };
        ASSERT_TRUE(docs->isExpanded());
        const QImage open = icon();
        docs->setExpanded(false);
        EXPECT_NE(icon(), open);
        docs->setExpanded(true);
        // Opening the package again must give exactly the first picture. That shows the difference
        // before came from the collapsed state and not from pictures that vary from one grab to
        // the next.
        EXPECT_EQ(icon(), open);

        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs")));
        QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
        // rfind() from position 0 can match only at the very start, so the result 0 means that the
        // text begins with the tag. Anything else gives npos.
        EXPECT_EQ(pm::clipboard().text().rfind("<PMR7_CB_PACKAGES>", 0), 0u);
        EXPECT_TRUE(pasteEnabled());

        // With a file selected Paste does nothing; with nothing selected it appends.
        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs"))->child(0));
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(packageTopLevelTexts(tree), QStringList{QStringLiteral("Docs")});
        // The selection is cleared before each paste that should append, because a pasted package
        // becomes the current one and a paste with a package selected goes in front of it.
        tree.setCurrentItem(nullptr);
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        // "Docs" is taken, so the copy becomes "Docs [1]". The next paste of the same clipboard
        // text finds that taken too and becomes "Docs [2]".
        EXPECT_EQ(tree.currentItem(), packageItem(tree, QStringLiteral("Docs [1]")));
        tree.setCurrentItem(nullptr);
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(packageTopLevelTexts(tree),
                  (QStringList{QStringLiteral("Docs"), QStringLiteral("Docs [1]"),
                               QStringLiteral("Docs [2]")}));
        EXPECT_EQ(packageChildTexts(tree, QStringLiteral("Docs [1]")), docsFiles)
            << "a pasted package takes its source's files along";

        // Cut takes "Docs [2]" away; pasted before "Docs" it comes back first.
        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs [2]")));
        // Cut puts "Docs [2]" on the clipboard in place of "Docs". Its id is free once it has left
        // the tree, so the paste keeps the id as it is and adds no further counter.
        QTest::keyClick(&tree, Qt::Key_X, Qt::ControlModifier);
        tree.setCurrentItem(packageItem(tree, QStringLiteral("Docs")));
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(packageTopLevelTexts(tree),
                  (QStringList{QStringLiteral("Docs [2]"), QStringLiteral("Docs"),
                               QStringLiteral("Docs [1]")}));

        // Text of another kind is not pasted.
        pm::clipboard().setText("<PMR7_CB_FILES><FileData/></PMR7_CB_FILES>");
        EXPECT_FALSE(pasteEnabled());
        // With nothing selected a paste of packages would append, as shown above, so the unchanged
        // count of 3 is due to the kind of text alone.
        tree.setCurrentItem(nullptr);
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(tree.topLevelItemCount(), 3);
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    // Cut dropped the memberships of "Docs [2]" with it, as Remove does.
    const std::vector<std::string> memberships{"Docs", "Docs [1]"};
    // "Docs [2]" is back in the tree by now, yet the last archive file does not list it. The
    // comparison covers the order of the ids too: the original package first, then its copy.
    EXPECT_EQ(t.doc->m_Content.m_ArchiveFiles.back()->m_Packages, memberships);
}

// The dialog is run here without the main window, so the icons and the answers that PackageFrame
// would otherwise provide are set up by hand. The package, the language list and the current
// language are the test's own objects, which lets it read the result from them after OK.
TEST(PackageSheets, TheDialogsLanguageSelectorKeepsTextTypedBeforeAKeyboardChange)
{
    pm::useDesignerIcons();
    pm::test::ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    CPMRLanguageMapList languages;
    languages.push_back(packageLanguageMap("English", 9, true));
    languages.push_back(packageLanguageMap("German", 7, false));
    CPMRLanguageMap current; // none chosen yet: the default shows first
    CPMRPackage package;
    package.m_ID = "Docs";
    addTable(package, *languages[0], "Documents");
    addTable(package, *languages[1], "Dokumente");
    // Stands in for the help while the dialog is open and records the topics asked for, which are
    // compared at the end. No topic map is loaded, as only the topic's name matters here.
    CPMRHelpTopicDisplayer help;
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);

    CPackagePropertiesDlg dialog(package, true, false, nullptr, &languages, &current);
    ModalDialogDriver driver([](QWidget &window) {
        auto &properties = static_cast<CPackagePropertiesDlg &>(window);
        CLanguageSelectorComboBox *selector = properties.LanguageList();
        EXPECT_EQ(selector->currentText(), QStringLiteral("English"));
        EXPECT_EQ(properties.NameEdit()->text(), QStringLiteral("Documents"));
        // A fixed size, because the picture is compared with a stored one.
        properties.resize(400, 320);
        // The picture shows the ID field focused, as the dialog opens.
        properties.activateWindow();
        // Focus is drawn only in an active window, and activation may come some time after the
        // request, so the test waits for it before it sets the focus and takes the picture.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&properties, pm::test::kEventGuardMs));
        properties.IdEdit()->setFocus();
        QApplication::processEvents();
        expectMatchesGolden(properties.grab().toImage(), "package_properties");
        // Typed into English and not yet confirmed. Key Down must put this text into the English
        // table before German is shown, and Key Up must do the same for the German text, so both
        // edits reach the package at OK though only one language is visible at a time.
        properties.NameEdit()->setText(QStringLiteral("Manuals"));
        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Down);
        EXPECT_EQ(selector->currentText(), QStringLiteral("German"));
        EXPECT_EQ(properties.NameEdit()->text(), QStringLiteral("Dokumente"));
        properties.NameEdit()->setText(QStringLiteral("Handb\u00FCcher"));
        QTest::keyClick(selector, Qt::Key_Up);
        EXPECT_EQ(properties.NameEdit()->text(), QStringLiteral("Manuals"))
            << "the text typed in English was kept";
        ASSERT_TRUE(pm::test::clickButton(window, QStringLiteral("Help")));
        pm::test::clickButton(window, QStringLiteral("OK"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(message(package, 0, "IDS_PACKAGE_NAME"), "Manuals");
    // The letter typed as U+00FC is the two bytes C3 BC in UTF-8. The literal is split after them
    // because the "c" that follows is a hexadecimal digit and would otherwise be read as part of
    // the last escape.
    EXPECT_EQ(message(package, 1, "IDS_PACKAGE_NAME"), "Handb\xC3\xBC" "cher");
    // The last key was Up, so the selector ended on English, whose primary id is 9.
    EXPECT_EQ(current.m_primary, 9) << "the current language follows the selector";
    EXPECT_EQ(help.ShownTopics(), std::vector<std::string>{"PACKAGE_PROPERTIES"});
}

// The project's languages as a new project has them: copies of the installed
// English and German.
void takeInstalledLanguages(CDesignDoc &doc, std::initializer_list<int> primaries)
{
    // The order of the ids given becomes the order in the project: {9, 7} puts English at 0 and
    // German at 1. Each id has to be one that the installed list holds, since the map found is
    // copied straight away.
    doc.m_Content.m_Languages.clear();
    for (int primary : primaries) {
        auto language = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(doc.Workspace().m_LanguageMapManager.FindMap(primary, {}), language.get());
        doc.m_Content.m_Languages.push_back(std::move(language));
    }
}

// Project > Languages, Add, and `choose` given the add dialog.
void addLanguageThroughTheSheet(PackageFrame &t,
                                 const std::function<void(CLanguageAddDlg &)> &choose)
{
    // Two modal windows lie inside each other here, so the drivers do too. The outer one waits for
    // the sheet, and the one for the add dialog is made only when the sheet is up, right before
    // the click on Add. The callback passed in has to close the add dialog with OK or Cancel; the
    // sheet itself is then closed with OK in either case.
    ModalDialogDriver driver([&](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        ASSERT_NE(sheet, nullptr);
        auto *page = qobject_cast<CLanguageManager *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        ModalDialogDriver add([&](QWidget &dialog) {
            auto *addDialog = qobject_cast<CLanguageAddDlg *>(&dialog);
            ASSERT_NE(addDialog, nullptr);
            choose(*addDialog);
        });
        pm::test::clickAsUser(*page->AddButton());
        EXPECT_TRUE(add.ran());
        ASSERT_TRUE(pm::test::clickButton(*sheet, QStringLiteral("OK")));
    });
    QAction *languages = t.menuAction(QStringLiteral("Project"), pm::ID_LANGUAGES);
    ASSERT_NE(languages, nullptr);
    languages->trigger();
    EXPECT_TRUE(driver.ran());
}

// The project is given exactly two of the installed languages, so everything else in the program's
// list should be offered. Then one of those is added and compared with its installed entry.
TEST(PackageSheets, LanguagesAddOffersEveryInstalledLanguageTheProjectLacks)
{
    PackageFrame t;
    const CPMRLanguageMapList &installed = t.doc->Workspace().m_LanguageMapManager.GetMaps();
    ASSERT_GT(installed.size(), 40u) << "the program's language map has the Windows languages";
    takeInstalledLanguages(*t.doc, {9, 7});
    // Collected inside the dialog and compared after the sheet has closed, because the list
    // belongs to the dialog.
    QStringList offered;
    addLanguageThroughTheSheet(t, [&](CLanguageAddDlg &dialog) {
        for (int i = 0; i < dialog.List()->count(); ++i)
            offered.append(dialog.List()->item(i)->text());
        const auto french = dialog.List()->findItems(QStringLiteral("French"), Qt::MatchExactly);
        ASSERT_EQ(french.size(), 1);
        dialog.List()->setCurrentItem(french.first());
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    // English and German are the two left out: with 50 languages installed, 48 would be offered.
    // The count follows the installed list, so a longer language map needs no change here.
    EXPECT_EQ(offered.size(), static_cast<qsizetype>(installed.size()) - 2);
    EXPECT_FALSE(offered.contains(QStringLiteral("English *")));
    EXPECT_FALSE(offered.contains(QStringLiteral("German *")));
    for (const char *name : {"Chinese (Simplified)", "Chinese (Traditional)", "Japanese",
                             "Portuguese (Brazil)", "Serbian (Latin)", "Spanish"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(name))) << name;
    ASSERT_EQ(t.doc->m_Content.m_Languages.size(), 3u);
    // New languages go to the end, so the added one is at 2, behind the two the project already
    // had.
    const CPMRLanguageMap &added = *t.doc->m_Content.m_Languages[2];
    EXPECT_EQ(added.m_name, "French");
    EXPECT_EQ(added.m_primary, 12);
    // The whole set of secondary ids comes along with the installed language, and the added
    // language does not become the default.
    EXPECT_EQ(added.m_secondary, (CSecondaryIds{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(added.m_default, 0);
}

// Both rows start with a project that holds every installed language, and the list in the dialog
// is empty in both. They differ only in whether anything is still installed, so the hint has to
// tell the two causes apart.
TEST(PackageSheets, AnAddLanguageDialogWithNothingToOfferSaysWhy)
{
    const struct
    {
        const char *row;
        bool clearInstalled;
        const char *reason;
    } rows[] = {
        {"every installed language is in the project", false, "the project has every language"},
        {"no language is installed", true, "lists no languages"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        // A new frame for each row, because the row may empty the installed list, which belongs to
        // the document's workspace.
        PackageFrame t;
        CPMRLanguageMapList &installed = t.doc->Workspace().m_LanguageMapManager.GetMaps();
        t.doc->m_Content.m_Languages.clear();
        for (const auto &language : installed) {
            auto copy = std::make_unique<CPMRLanguageMap>();
            // Real copies are needed, and they must be made before the list is cleared below,
            // since clearing it destroys the installed maps.
            CopyLanguageMap(language.get(), copy.get());
            t.doc->m_Content.m_Languages.push_back(std::move(copy));
        }
        if (row.clearInstalled)
            installed.clear();
        QString hint;
        // Starts at -1 so that a dialog that never opened cannot pass for one with an empty list.
        int entries = -1;
        addLanguageThroughTheSheet(t, [&](CLanguageAddDlg &dialog) {
            entries = dialog.List()->count();
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("Hint"));
            ASSERT_NE(label, nullptr);
            hint = label->text();
            pm::test::clickButton(dialog, QStringLiteral("Cancel"));
        });
        EXPECT_EQ(entries, 0);
        EXPECT_TRUE(hint.startsWith(QStringLiteral("No language can be added: ")))
            << hint.toStdString();
        EXPECT_TRUE(hint.contains(QString::fromLatin1(row.reason))) << hint.toStdString();
    }
}

// The Languages page's Import refuses a team language file that is another
// member's link to the author's private one: the error names the link and
// its owner, and the project gains no language. The author's own link is
// imported.
TEST(PackageSheets, LanguagesImportRefusesAFileThroughAnotherUsersLinkNamingIt)
{
    // The Languages page asks for its file in a QFileDialog and reports errors in a QMessageBox,
    // so this test drives real windows where the package strings test uses the answers in t.ui.
    PackageFrame t;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    if (!pm::test::linkPrivateFileIntoTeamFolder(
            t.f.file("links"), "french.xml",
            "<PMR70Messages><Language><Name>French</Name><Primary>12</Primary>"
            "<Secondary>1</Secondary></Language><Messages><IDS_OK>OK</IDS_OK>"
            "</Messages></PMR70Messages>",
            linked, why))
        GTEST_SKIP() << why;
    QString caption, refusal;
    ModalDialogDriver driver([&](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        ASSERT_NE(sheet, nullptr);
        auto *page = qobject_cast<CLanguageManager *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        // Returns a callback for the driver. The path is captured by value, because the callback
        // is run later than the call that made it.
        const auto chooseInDialog = [](const std::string &path) {
            return [path](QWidget &dialog) {
                auto *files = qobject_cast<QFileDialog *>(&dialog);
                ASSERT_NE(files, nullptr);
                pm::test::selectFileAsUser(*files, QString::fromStdString(path));
                // Called through QDialog because accept() is protected in QFileDialog. The
                // function is virtual, so the file dialog's own version still runs.
                static_cast<QDialog *>(files)->accept();
            };
        };
        // Declared outside the block so that ran() can be asked after the click on Import has
        // returned. It stays null if the file dialog never came up, which the check below allows
        // for.
        std::unique_ptr<ModalDialogDriver> box;
        {
            ModalDialogDriver choose([&](QWidget &dialog) {
                // The error box appears after the file dialog is accepted but before the click on
                // Import returns. Its driver must therefore be made while the file dialog is open
                // and before that dialog is accepted.
                box = std::make_unique<ModalDialogDriver>([&](QWidget &shown) {
                    caption = shown.windowTitle();
                    if (auto *messageBox = qobject_cast<QMessageBox *>(&shown))
                        refusal = messageBox->text();
                    pm::test::clickButton(shown, QStringLiteral("OK"));
                });
                chooseInDialog(linked.othersLink)(dialog);
            });
            QTest::mouseClick(page->ImportButton(), Qt::LeftButton);
            EXPECT_TRUE(choose.ran());
        }
        EXPECT_TRUE(box && box->ran());
        CLanguagesListCtrl *list = page->List();
        // The two rows are the project's English and German.
        EXPECT_EQ(list->GetRowCount(), 2) << "no language of the private file";
        {
            ModalDialogDriver choose(chooseInDialog(linked.ownLink));
            QTest::mouseClick(page->ImportButton(), Qt::LeftButton);
            EXPECT_TRUE(choose.ran());
        }
        // An ASSERT, because the next line reads row 2, which exists only if the import added it.
        ASSERT_EQ(list->GetRowCount(), 3);
        EXPECT_EQ(list->GetCellTextAt(2, 0), "French");
        ASSERT_TRUE(pm::test::clickButton(*sheet, QStringLiteral("OK")));
    });
    t.frame->action(pm::ID_LANGUAGES)->trigger();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(caption.toStdString(), "Error opening language file");
    EXPECT_EQ(refusal.toStdString(), "Failed to open the Pellmoor language file: \r\n" +
                                         linked.othersLink + " (" + linked.refusal + ")");
    ASSERT_EQ(t.doc->m_Content.m_Languages.size(), 3u);
    // The project keeps the path that was chosen, the link itself, and not the place it leads to.
    EXPECT_EQ(t.doc->m_Content.m_Languages[2]->m_msgFile, linked.ownLink);
}

// One sheet session covers the import, the refused second import, More Languages with and without
// its page, and the Help of the add dialog. The program's real help map is loaded, because More
// Languages has to find an actual page.
TEST(PackageSheets, LanguagesImportAMessageFileOnceAndShowThePageOnMoreLanguages)
{
    PackageFrame t;
    CPMRHelpTopicDisplayer help;
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    pm::HelpWindow helpWindow;
    pm::ScopedHelpViewer viewer(helpWindow);
    const std::string french = t.f.file("french.xml");
    const std::string spanish = t.f.file("spanish.xml");
    pm::test::writeBytes(spanish, "<PMR70Messages/>");
    CPMRLanguageMapList &installed = t.doc->Workspace().m_LanguageMapManager.GetMaps();
    // A short list fixed by the test, so the picture of the add dialog does not change with the
    // program's language map. English and German are in the project already; Spanish names a
    // message file that exists, Dutch one that does not.
    installed.clear();
    installed.push_back(packageLanguageMap("English", 9, true));
    installed.push_back(packageLanguageMap("German", 7, false));
    installed.push_back(packageLanguageMap("Spanish", 10, false, spanish));
    installed.push_back(packageLanguageMap("Dutch", 19, false, t.f.file("missing.xml")));
    pm::test::writeBytes(french,
                         "<PMR70Messages><Language><Name>French</Name><Primary>12</Primary>"
                         "<Secondary>1</Secondary></Language><Messages><IDS_OK>OK</IDS_OK>"
                         "</Messages></PMR70Messages>");
    QString refusal;
    ModalDialogDriver driver([&](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        ASSERT_NE(sheet, nullptr);
        auto *page = qobject_cast<CLanguageManager *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        {
            ModalDialogDriver choose([&](QWidget &dialog) {
                auto *files = qobject_cast<QFileDialog *>(&dialog);
                ASSERT_NE(files, nullptr);
                pm::test::selectFileAsUser(*files, QString::fromStdString(french));
                static_cast<QDialog *>(files)->accept();
            });
            QTest::mouseClick(page->ImportButton(), Qt::LeftButton);
            EXPECT_TRUE(choose.ran());
        }
        CLanguagesListCtrl *list = page->List();
        ASSERT_EQ(list->GetRowCount(), 3);
        EXPECT_EQ(list->GetCellTextAt(2, 0), "French");
        // Column 2 shows the message file the language was imported from.
        EXPECT_EQ(list->GetCellTextAt(2, 2), french);
        {
            ModalDialogDriver box([&refusal](QWidget &dialog) {
                if (auto *messageBox = qobject_cast<QMessageBox *>(&dialog))
                    refusal = messageBox->text();
                pm::test::clickButton(dialog, QStringLiteral("OK"));
            });
            // The same file again, chosen without the dialog this time.
            page->SetImportChooser([&french](QWidget *) { return french; });
            QTest::mouseClick(page->ImportButton(), Qt::LeftButton);
            EXPECT_TRUE(box.ran());
        }
        EXPECT_EQ(list->GetRowCount(), 3) << "the same file is not added twice";

        // More Languages shows the help's own page on language modules, which
        // is there without a network, in the help window.
        QPushButton *more = page->findChild<QPushButton *>(QStringLiteral("MoreLanguages"));
        ASSERT_NE(more, nullptr);
        pm::test::clickAsUser(*more);
        EXPECT_TRUE(helpWindow.isVisible());
        EXPECT_TRUE(helpWindow.currentPage().endsWith(QStringLiteral("/Languages/Languages.htm")))
            << helpWindow.currentPage().toStdString();
        // The link leads to a place within the page, so the fragment is checked as well as the
        // page's path.
        EXPECT_EQ(helpWindow.browser()->source().fragment(), QStringLiteral("more"));
        EXPECT_TRUE(helpWindow.browser()->toPlainText().contains(QStringLiteral("More languages")));
        // A help without that page says so.
        QString failure;
        {
            // This displayer has no topic map, so the page cannot be found through it. The
            // override ends with the block and the loaded help is in force again for the add
            // dialog. The failed request goes to this displayer, which is why the list of topics
            // at the end names MORE_LANGUAGES once.
            CPMRHelpTopicDisplayer none;
            pm::ScopedOverride<CPMRHelpTopicDisplayer> noPage(none);
            ModalDialogDriver pageError([&](QWidget &dialog) {
                auto *message = qobject_cast<QMessageBox *>(&dialog);
                ASSERT_NE(message, nullptr);
                EXPECT_EQ(message->windowTitle(), QStringLiteral("Error Opening Web Page"));
                failure = message->text();
                message->accept();
            });
            pm::test::clickAsUser(*more);
            EXPECT_TRUE(pageError.ran());
        }
        EXPECT_EQ(failure, QStringLiteral("Failed to open the Pellmoor Languages download\n"
                                          "page on the Web.  Error # 2"));

        // The add dialog's Help shows its own topic.
        ModalDialogDriver add([](QWidget &dialog) {
            ASSERT_NE(qobject_cast<CLanguageAddDlg *>(&dialog), nullptr);
            // Fixed size and active window for the same reason as in the package dialog's picture:
            // size and focus are both part of what is compared.
            dialog.resize(320, 260);
            // The picture shows the list focused on its first entry, as the dialog opens.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
            QApplication::processEvents();
            expectMatchesGolden(dialog.grab().toImage(), "language_add_dialog");
            ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Help")));
            pm::test::clickButton(dialog, QStringLiteral("Cancel"));
        });
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        EXPECT_TRUE(add.ran());
        ASSERT_TRUE(pm::test::clickButton(*sheet, QStringLiteral("OK")));
    });
    t.frame->action(pm::ID_LANGUAGES)->trigger();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(refusal.toStdString(), "Failed to add the Pellmoor language file: \r\n" + french
                                         + "\r\n\r\nReason: Language map already in use.");
    EXPECT_TRUE(t.ui.openedDocuments.empty()) << "no web address is opened";
    // In the order of the clicks: More Languages first, then Help in the add dialog.
    EXPECT_EQ(help.ShownTopics(), (std::vector<std::string>{"MORE_LANGUAGES", "ADD_NEW_LANGUAGE"}));
    // English, German and the French imported once. The second import was refused and the add
    // dialog was cancelled, so neither adds a fourth.
    ASSERT_EQ(t.doc->m_Content.m_Languages.size(), 3u);
    EXPECT_EQ(t.doc->m_Content.m_Languages[2]->m_name, "French");
}
