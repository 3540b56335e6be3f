// The Resources sheet through the main window: its five commands and task
// links open it at their pages, Cancel puts every list back, and OK is one
// undo step.
#include "document/DocumentFixture.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "SheetsFrame.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/settings/resources/dependencies/CDependencyModulesPropPage.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsScript.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsSheet.h"
#include "desktop/settings/resources/files/CGlobalIncludesScriptFilesPage.h"
#include "desktop/settings/resources/plugins/CAddActionPluginDlg.h"
#include "desktop/settings/resources/plugins/CPluginsPage.h"
#include "desktop/settings/resources/files/CPrimerFilesPage.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::ModalDialogDriver;

// Stores the whole document into memory and returns the bytes. Two equal images mean that nothing
// Serialize writes has changed, which is how Cancel, Undo and plain opening are checked in these
// tests.
std::string resourceImage(CDesignDoc &doc)
{
    pm::MemoryFile file(32768);
    {
        // The archive ends with this inner block, before the bytes are read, so the image is taken
        // from a finished store.
        pm::Archive store(file, pm::Archive::Store);
        doc.Serialize(store);
    }
    return std::string(file.bytes());
}

// The main window with the program's sheet pages and a project holding one
// item in each of the Resources sheet's lists.
struct ResourceFrame
{
    // Fills a new document by hand before the frame is shown over it. OnNewDocument has to come
    // first, since the items are added to the content it sets up.
    ResourceFrame()
    {
        pm::useDesignerIcons();
        doc->OnNewDocument();
        CProjectData &data = doc->m_Content.m_ProjectData;
        data.m_DependencyModules.push_back(std::make_unique<CSetupDependency>());
        data.m_DependencyModules.back()->m_Name = "Runtime";
        data.m_PrimerFiles.push_back(std::make_unique<CPrimerFile>());
        data.m_PrimerFiles.back()->m_SourcePath = "C:\\in\\primer.dll";
        data.m_ActionPlugins.push_back(std::make_unique<CActionPluginInfo>());
        data.m_ActionPlugins.back()->m_RelativePath = "Gone\\Gone.lmd";
        data.m_ActionPlugins.back()->m_Name = "Gone";
        doc->m_Content.m_GlobalIncludes.GetFiles().push_back(
            std::make_unique<CGlobalIncludeLuaFile>());
        doc->m_Content.m_GlobalIncludes.GetFiles().back()->m_Filename = "/s/one.lua";
        // The items above were put straight into the content, so they are recorded as a change of
        // their own. A later Undo of the sheet then returns to the state with the four items, not
        // to the empty project.
        doc->Project().recordChange(0, "Change");
        doc->SetModifiedFlag(false);
        frame = pm::test::showFrameWithSheetPages(*doc, profile, f.file("cmdbars.dat"));
    }
    // Looks for the frame's own action on the named menu and returns null when the menu does not
    // hold it. A test thus learns that the command is really on that menu, not merely that the
    // frame knows it.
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

    // The scopes and the profile refer to members declared before them, so the order must stay:
    // each object outlives what was built on it, and the frame is destroyed first.
    pm::test::DocumentFixture f;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    // Cut, copy and paste go to this clipboard in memory, so the tests neither read nor change the
    // desktop's own.
    pm::MemoryClipboard clipboardText;
    pm::ScopedClipboard clipboard{clipboardText};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// Activates the page and then casts it to the type asked for. A page of another type is noted as a
// failure and returned as null, but the test goes on, so callers still have to check the pointer.
template <class Page> Page *pageAt(CBWResizePropSheet &sheet, int index)
{
    sheet.SetActivePage(index);
    auto *page = qobject_cast<Page *>(sheet.GetPage(index));
    EXPECT_NE(page, nullptr) << index;
    return page;
}

// The list gets the focus first, as it would have when the user presses the key there.
void key(QWidget &list, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    list.setFocus();
    QTest::keyClick(&list, static_cast<Qt::Key>(k), modifiers);
}

} // namespace

// Opens the sheet ten times, each of the five commands by its menu action and by its task link.
// Each opening ends in a reject, so the document must come out byte for byte the same.
TEST(ResourceSheets, EachCommandAndTaskLinkOpensTheResourcesSheetAtItsPage)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    ResourceFrame t;
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        int command;
        int link;
        const char *title;
        const char *help;
    } cases[] = {
        {pm::ID_DEPENDENCIES, 40035, "Dependencies", "DEPENDENCY_MODULES"},
        {pm::ID_PRIMER_FILES, 40036, "Primer Files", "PRIMER_FILES"},
        {pm::ID_GLOBAL_FUNCTIONS, 40037, "Global Functions", "GLOBAL_FUNCTIONS"},
        {pm::ID_SCRIPT_FILES, 40038, "Script Files", "SCRIPT_FILES"},
        {pm::ID_PLUGINS, 40039, "Plugins", "ACTION_PLUGINS"},
    };
    const std::string before = resourceImage(*t.doc);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QAction *action = t.menuAction(QStringLiteral("Resources"), c.command);
        ASSERT_NE(action, nullptr) << "on its menu";
        ASSERT_TRUE(action->isEnabled());
        // The three strings start empty, so if no sheet comes up the comparisons fail along with
        // the driver's own check.
        const auto opens = [&c](const std::function<void()> &run) {
            std::string caption, title, help;
            ModalDialogDriver driver([&](QWidget &window) {
                auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
                ASSERT_NE(sheet, nullptr);
                caption = sheet->windowTitle().toStdString();
                title = sheet->TabControl()->tabText(sheet->GetActiveIndex()).toStdString();
                help = sheet->ActiveHelpKey();
                sheet->reject();
            });
            run();
            EXPECT_TRUE(driver.ran());
            EXPECT_EQ(caption, "Resources");
            EXPECT_EQ(title, c.title);
            EXPECT_EQ(help, c.help);
        };
        opens([action] { action->trigger(); });
        QToolButton *link = panel->ItemButton(c.link);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isEnabled());
        // The link is clicked with a real mouse event, so its part of the panel is opened out
        // first.
        panel->SetExpanded(40034, true);
        opens([link] { QTest::mouseClick(link, Qt::LeftButton); });
    }
    EXPECT_EQ(resourceImage(*t.doc), before);
    EXPECT_FALSE(t.doc->IsModified());
}

// Makes the same edits twice, first cancelled and then accepted. The cancelled run restores the
// lists, which is what gives the second run the same items to delete.
TEST(ResourceSheets, CancelPutsEveryListBackAndOkIsOneUndoStep)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    ResourceFrame t;
    const std::string before = resourceImage(*t.doc);
    // Every list loses its item; the global functions change.
    const auto run = [&t](bool ok) {
        ModalDialogDriver driver([&t, ok](QWidget &window) {
            // The command opens the sheet as its first window, so the cast is made without a check
            // here; the pages are checked one by one.
            auto &sheet = static_cast<CBWResizePropSheet &>(window);
            auto *modules = pageAt<CDependencyModulesPropPage>(sheet, 0);
            ASSERT_NE(modules, nullptr);
            modules->List()->SelectAll();
            key(*modules->List(), Qt::Key_Delete);
            auto *primers = pageAt<CPrimerFilesPage>(sheet, 1);
            ASSERT_NE(primers, nullptr);
            primers->List()->SelectAll();
            key(*primers->List(), Qt::Key_Delete);
            // This page holds a script editor instead of a list, so the editor is looked up as a
            // child of the page.
            sheet.SetActivePage(2);
            auto *editor = sheet.GetPage(2)->findChild<CBWCodeEditorWnd *>();
            ASSERT_NE(editor, nullptr);
            editor->SetText("function Changed() end");
            auto *scripts = pageAt<CGlobalIncludesScriptFilesPage>(sheet, 3);
            ASSERT_NE(scripts, nullptr);
            scripts->List()->SelectAll();
            {
                // The new project's automatic file asks first.
                ModalDialogDriver confirm([](QWidget &box) {
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirm"));
                    pm::test::clickButton(box, QStringLiteral("Yes"));
                });
                // The question is open while the key is being handled, so the key press returns
                // only after Yes; the driver must stand before it and lasts just for this block.
                key(*scripts->List(), Qt::Key_Delete);
                EXPECT_TRUE(confirm.ran());
            }
            auto *plugins = pageAt<CPluginsPage>(sheet, 4);
            ASSERT_NE(plugins, nullptr);
            plugins->List()->SelectAll();
            key(*plugins->List(), Qt::Key_Delete);
            // Checked while the sheet is still open: the pages edit the document itself. OK and
            // Cancel decide only whether those edits stay.
            const CProjectData &data = t.doc->m_Content.m_ProjectData;
            EXPECT_TRUE(data.m_DependencyModules.empty());
            EXPECT_TRUE(data.m_PrimerFiles.empty());
            EXPECT_TRUE(data.m_ActionPlugins.empty());
            EXPECT_TRUE(t.doc->m_Content.m_GlobalIncludes.GetFiles().empty());
            EXPECT_TRUE(pm::test::clickButton(sheet, ok ? QStringLiteral("OK")
                                                        : QStringLiteral("Cancel")));
        });
        t.frame->action(pm::ID_DEPENDENCIES)->trigger();
        EXPECT_TRUE(driver.ran());
    };
    run(false);
    EXPECT_EQ(resourceImage(*t.doc), before) << "Cancel: every list as it was";
    EXPECT_FALSE(t.doc->IsModified());

    run(true);
    const CProjectData &data = t.doc->m_Content.m_ProjectData;
    EXPECT_TRUE(data.m_DependencyModules.empty());
    EXPECT_TRUE(data.m_PrimerFiles.empty());
    EXPECT_TRUE(data.m_ActionPlugins.empty());
    // The editor's text ends up as the script of the project's Global Functions event.
    EXPECT_EQ(data.FindEvent("Global Functions")->m_script, "function Changed() end");
    EXPECT_TRUE(t.doc->IsModified());
    // One trigger must take back the edits of all five pages together.
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(resourceImage(*t.doc), before) << "one Undo restores the project";
}

TEST(ResourceSheets, APluginAddedBringsItsActionsOnOkAndCancelLeavesThemOut)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    ResourceFrame t;
    // The plugin gets a folder of its own under the plugin folder, and the file is copied there
    // before the scan, which would otherwise not find it.
    const std::string folder = t.doc->Workspace().m_Plugins.GetPluginFolder() + "/Fixture";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(FIXTURE_PLUGIN_PATH, folder + "/Fixture.lmd",
                               std::filesystem::copy_options::overwrite_existing);
    t.doc->Workspace().m_Plugins.ScanPluginFolder();
    ASSERT_EQ(t.doc->Workspace().m_Plugins.GetPlugins().size(), 1u);
    // Scanning alone does not bring the plugin's actions; the template must be missing now for its
    // arrival after OK to mean anything.
    ASSERT_EQ(t.doc->Workspace().m_ActionTemplates.FindTemplate("Fake.Hello"), nullptr);
    const auto addPlugin = [&t](bool ok) {
        ModalDialogDriver driver([ok](QWidget &window) {
            auto &sheet = static_cast<CBWResizePropSheet &>(window);
            auto *plugins = pageAt<CPluginsPage>(sheet, 4);
            ASSERT_NE(plugins, nullptr);
            ModalDialogDriver choose([](QWidget &dialog) {
                auto &add = static_cast<CAddActionPluginDlg &>(dialog);
                // Both the current row and the selection are set, so the choice does not rest on
                // how the list links the two.
                add.List()->setCurrentRow(0);
                add.List()->item(0)->setSelected(true);
                add.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            });
            key(*plugins->List(), Qt::Key_Insert);
            EXPECT_TRUE(choose.ran());
            // One row is the fixture's own plugin record and one the new plugin. The second run
            // sees 2 again only because Cancel took the first run's row away.
            EXPECT_EQ(plugins->List()->GetRowCount(), 2);
            pm::test::clickButton(sheet, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        });
        t.frame->action(pm::ID_PLUGINS)->trigger();
        EXPECT_TRUE(driver.ran());
    };
    addPlugin(false);
    // Only the fixture's own record is left after Cancel.
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ActionPlugins.size(), 1u);
    EXPECT_EQ(t.doc->Workspace().m_ActionTemplates.FindTemplate("Fake.Hello"), nullptr);
    addPlugin(true);
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ActionPlugins.size(), 2u);
    EXPECT_NE(t.doc->Workspace().m_ActionTemplates.FindTemplate("Fake.Hello"), nullptr)
        << "the plugin's actions come with it";
}

TEST(ResourceSheets, TheProgramsDependenciesPageOpensTheModulesPropertiesOverTheProject)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    ResourceFrame t;
    // Three windows are nested here: the frame's command opens the sheet, and Ctrl+P on its list
    // opens the module's properties. Each driver is set up before the step that opens its window.
    ModalDialogDriver driver([&t](QWidget &window) {
        auto &sheet = static_cast<CBWResizePropSheet &>(window);
        auto *modules = pageAt<CDependencyModulesPropPage>(sheet, 0);
        ASSERT_NE(modules, nullptr);
        modules->List()->SelectRow(0);
        ModalDialogDriver properties([&t](QWidget &dialog) {
            auto *props = qobject_cast<CDependencyPropsSheet *>(&dialog);
            ASSERT_NE(props, nullptr);
            EXPECT_EQ(props->GetPageCount(), 5);
            // The script panels are made with the project's setup: the
            // editor follows the designer's double-click preference.
            props->SetActivePage(1);
            CBWCodeEditorWnd *editor = props->DetectionPage()->Editor();
            ASSERT_NE(editor, nullptr);
            // The preference is changed while the editor is already open, and to both values, so
            // the editor must look it up each time and not keep what it read when it was made.
            for (const int edits : {1, 0}) {
                t.doc->Workspace().m_Preferences.m_DoubleClickEditsAction = edits;
                EXPECT_EQ(editor->GetDoubleClickEdits(), edits);
            }
            pm::test::clickButton(dialog, QStringLiteral("Cancel"));
        });
        key(*modules->List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(properties.ran());
        // The sheet is still open after the inner one closes and has to be ended for the triggered
        // command to return.
        pm::test::clickButton(sheet, QStringLiteral("Cancel"));
    });
    t.frame->action(pm::ID_DEPENDENCIES)->trigger();
    EXPECT_TRUE(driver.ran());
}
