/*
 * Checks that the Preferences dialog, opened from the main window's menu, edits the preferences
 * held in memory, and that OK stores and applies the values while Cancel and the close button drop
 * them. A fixture builds a document, a main window and the command; its open() triggers the menu
 * entry while a callback plays the user inside the modal dialog. Afterwards the tests compare the
 * preferences, the bytes of their file, the document's modified flag and the autosave intervals
 * the command reported.
 */
#include "desktop/designer/PreferencesCommand.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/themes/GuiThemes.h"
#include "document/CDesignDoc.h"
#include "document/DocumentFixture.h"
#include "foundation/files/SettingsProfile.h"
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/preferences/CIntegerEdit.h"
#include "desktop/preferences/CSAPrefsDialog.h"
#include "desktop/preferences/pages/languages/CPrefsLanguageListCtrl.h"
#include "desktop/preferences/pages/languages/CSAPrefsLanguages.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// Minutes the command passes to its callback are appended to timers, so an empty timers means the
// callback was not called.
struct PreferencesFixture
{
    PreferencesFixture()
    {
        pm::useDesignerIcons();
        doc->OnNewDocument();
        // Cleared once the new document is set up, so that a later IsModified() tells only of what
        // the test did.
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
        command = std::make_unique<pm::PreferencesCommand>(
            *frame, *doc, profile, [this](int minutes) { timers.push_back(minutes); }, f.m_clock);
        command->install();
        frame->UpdateCommandStates();
    }

    // The Preferences entry of the main window's menus.
    QAction *menuEntry() const
    {
        // Compares by identity with the frame's action, not by title. An action that hangs in no
        // menu gives null, which open() reports as a failure.
        for (QMenu *menu : frame->menuBar()->findChildren<QMenu *>()) {
            for (QAction *entry : menu->actions()) {
                if (entry == frame->action(pm::ID_PREFERENCES))
                    return entry;
            }
        }
        return nullptr;
    }

    // Edit > Preferences from the menu, `action` answering the dialog.
    void open(const std::function<void(CSAPrefsDialog &)> &action)
    {
        QAction *entry = menuEntry();
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        bool ran = false;
        // The driver must exist before trigger(), which returns only once the modal dialog has
        // ended. `ran` is set after the cast succeeded, so a dialog that never came and one of
        // another class both fail the check below. A failed ASSERT in the lambda leaves only the
        // lambda.
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *dialog = qobject_cast<CSAPrefsDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
        });
        entry->trigger();
        EXPECT_TRUE(ran);
    }

    static void select(CSAPrefsDialog &dialog, int page)
    {
        // Page numbers are stored in the tree items under Qt::UserRole, so neither titles nor
        // order matter. Past the last item the iterator yields null, which ends the loop for an
        // unknown number and fails the ASSERT.
        QTreeWidgetItemIterator it(dialog.PageTree());
        while (*it != nullptr && (*it)->data(0, Qt::UserRole).toInt() != page)
            ++it;
        ASSERT_NE(*it, nullptr);
        dialog.PageTree()->setCurrentItem(*it);
        QCoreApplication::processEvents();
    }

    // Declaration order matters: the profile and the document are made from f, scope refers to ui,
    // and the frame and the command are built over the document. Destruction runs the other way,
    // so the command goes before the frame and the frame before the document.
    DocumentFixture f;
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<pm::PreferencesCommand> command;
    std::vector<int> timers;
};

TEST(PreferencesCommand, OpensFromItsMenuOverThePreferencesHeldInMemory)
{
    PreferencesFixture t;
    CPreferences &prefs = t.doc->Workspace().m_Preferences;
    ASSERT_TRUE(prefs.Save());
    const std::string file = prefs.GetFilePath();
    const std::string saved = pm::test::readBytes(file);
    // Changed in memory, not yet saved: the dialog shows it, Cancel keeps it.
    prefs.m_AutoSaveInterval = 42;
    prefs.m_ExcludeFonts = "Wingdings";

    // Three intervals are told apart: the saved one in the file, 42 in memory and 5 typed. The
    // field has to show 42, and memory must still hold 42 after Cancel; reading the file again
    // would bring back the saved one.
    QString shownInterval;
    t.open([&](CSAPrefsDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
        PreferencesFixture::select(d, 2);
        auto *interval = d.Page(2)->findChild<CIntegerEdit *>(QStringLiteral("AutoSaveInterval"));
        ASSERT_NE(interval, nullptr);
        shownInterval = interval->Edit()->text();
        interval->Edit()->setText(QStringLiteral("5"));
        pm::test::clickButton(d, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(shownInterval, QStringLiteral("42"));
    EXPECT_EQ(prefs.m_AutoSaveInterval, 42) << "not read again from the file";
    EXPECT_EQ(prefs.m_ExcludeFonts, "Wingdings");
    EXPECT_EQ(pm::test::readBytes(file), saved) << "Cancel writes nothing";
    EXPECT_TRUE(t.timers.empty());
    EXPECT_EQ(t.command->LastPage(), 0) << "Cancel keeps the page";

    // OK keeps the unsaved change it did not touch, and saves it.
    t.open([&](CSAPrefsDialog &d) {
        // Page 9 is visited but not changed. The interval is 42 before and after OK, so there is
        // nothing to report to the callback, while LastPage() moves from 0 to 9.
        PreferencesFixture::select(d, 9);
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(prefs.m_ExcludeFonts, "Wingdings");
    EXPECT_NE(pm::test::readBytes(file).find("<ExcludeFonts>Wingdings</ExcludeFonts>"),
              std::string::npos);
    EXPECT_EQ(t.command->LastPage(), 9);
    EXPECT_TRUE(t.timers.empty()) << "autosave left as it was";
}

// Escape, pressed as the author presses it wherever the focus is (the page
// tree, a field of a page), leaves the dialog open with what was typed: only
// Cancel, OK or the window's close button end it. The close button cancels.
TEST(PreferencesCommand, EscapeKeepsTheDialogOpenAndTheCloseButtonCancels)
{
    PreferencesFixture t;
    CPreferences &prefs = t.doc->Workspace().m_Preferences;
    ASSERT_TRUE(prefs.Save());
    const std::string saved = pm::test::readBytes(prefs.GetFilePath());
    // Read from the preferences, so the test holds for whatever the default is, as long as it
    // differs from the 9 typed below.
    const std::int64_t interval = prefs.m_AutoSaveInterval;
    std::vector<std::string> afterEscape;
    bool closedByTheWindowManager = false;
    t.open([&](CSAPrefsDialog &d) {
        ASSERT_TRUE(pm::test::activateAsUser(d));
        PreferencesFixture::select(d, 2);
        auto *edit = d.Page(2)->findChild<CIntegerEdit *>(QStringLiteral("AutoSaveInterval"));
        ASSERT_NE(edit, nullptr);
        edit->Edit()->setText(QStringLiteral("9"));
        const std::pair<const char *, QWidget *> places[] = {
            {"page tree", d.PageTree()},
            {"field of the Document page", edit->Edit()},
        };
        // The outcome is noted for each place and compared after the dialog has ended, so a
        // failure names the place where Escape closed it. Events are processed before the key to
        // let the focus settle, and after it to let a closing take effect.
        for (const auto &[where, focus] : places) {
            focus->setFocus();
            pm::test::processPendingEvents();
            pm::test::pressKey(d, Qt::Key_Escape);
            pm::test::processPendingEvents();
            afterEscape.push_back(std::string(where) + (d.isVisible() ? ": open" : ": closed"));
        }
        EXPECT_EQ(edit->Edit()->text(), QStringLiteral("9")) << "what was typed stays";
        pm::test::closeAsWindowManager(d);
        // The dialog may still be visible right after the close request, so the wait runs the
        // event loop until it is gone, for at most kEventGuardMs.
        closedByTheWindowManager = QTest::qWaitFor([&] { return !d.isVisible(); },
                                                   pm::test::kEventGuardMs);
    });
    EXPECT_EQ(afterEscape, (std::vector<std::string>{"page tree: open",
                                                     "field of the Document page: open"}));
    EXPECT_TRUE(closedByTheWindowManager);
    EXPECT_EQ(prefs.m_AutoSaveInterval, interval) << "the close button cancels";
    EXPECT_EQ(pm::test::readBytes(prefs.GetFilePath()), saved);
    EXPECT_TRUE(t.timers.empty());
}

TEST(PreferencesCommand, OkTakesEffectOnTheWindowAndTheProject)
{
    PreferencesFixture t;
    CPreferences &prefs = t.doc->Workspace().m_Preferences;
    // Changes two pages in one visit: what was entered on page 2 must still count when OK is
    // clicked with page 7 in front.
    t.open([&](CSAPrefsDialog &d) {
        PreferencesFixture::select(d, 2);
        auto *undo = d.Page(2)->findChild<CIntegerEdit *>(QStringLiteral("UndoRedoLevels"));
        ASSERT_NE(undo, nullptr);
        undo->Edit()->setText(QStringLiteral("4"));
        auto *interval = d.Page(2)->findChild<CIntegerEdit *>(QStringLiteral("AutoSaveInterval"));
        interval->Edit()->setText(QStringLiteral("3"));
        PreferencesFixture::select(d, 7);
        auto *docking = d.Page(7)->findChild<QComboBox *>(QStringLiteral("DockingPaneTheme"));
        ASSERT_NE(docking, nullptr);
        docking->setCurrentIndex(4);
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(t.doc->Project().GetUndoLevels(), 4);
    EXPECT_EQ(t.timers, (std::vector<int>{3}));
    EXPECT_EQ(prefs.m_DockingPaneTheme, 4);
    // The index in the combo box is stored as the preference and is also the row of dockLooks():
    // index 4 gives m_DockingPaneTheme 4 and the tab shape of row 4.
    EXPECT_EQ(t.frame->tabShape(), pm::dockLooks()[4].shape) << "the looks applied at once";
    EXPECT_FALSE(t.doc->IsModified()) << "preferences are no part of the project";
}

TEST(PreferencesCommand, TheLooksListedAreTheTablesTheLooksAreAppliedFrom)
{
    PreferencesFixture t;
    const auto names = [](auto looks) {
        QStringList list;
        for (const auto &look : looks)
            list << QString::fromLatin1(look.name);
        return list;
    };
    std::map<std::string, QStringList> shown;
    t.open([&](CSAPrefsDialog &d) {
        PreferencesFixture::select(d, 7);
        for (const char *name :
             {"GUIPaintTheme", "DockingPaneTheme", "TaskPanelTheme", "TaskPanelAnimation"}) {
            auto *box = d.Page(7)->findChild<QComboBox *>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            for (int i = 0; i < box->count(); ++i)
                shown[name] << box->itemText(i);
        }
        pm::test::clickButton(d, QStringLiteral("Cancel"));
    });
    // The lists are compared in order, because an index chosen in the box picks the row of the
    // table. A box that was never read gives an empty list here and fails against its table.
    EXPECT_EQ(shown["GUIPaintTheme"], names(pm::paintLooks()));
    EXPECT_EQ(shown["DockingPaneTheme"], names(pm::dockLooks()));
    EXPECT_EQ(shown["TaskPanelTheme"], names(pm::taskPanelLooks()));
    QStringList animations;
    for (const char *name : pm::taskPanelAnimations())
        animations << QString::fromLatin1(name);
    EXPECT_EQ(shown["TaskPanelAnimation"], animations);
}

TEST(PreferencesCommand, RemovingALanguageOfNewProjectsLeavesTheProjectUnmarked)
{
    PreferencesFixture t;
    CPreferences &prefs = t.doc->Workspace().m_Preferences;
    // Two languages, so that one is left after the removal. Rows count from 0: row 1 is German,
    // and English, the default, stays.
    prefs.m_DefaultLanguages = {"English", "German"};
    prefs.m_DefaultLang = "English";
    const std::size_t projectLanguages = t.doc->m_Content.m_Languages.size();
    t.open([&](CSAPrefsDialog &d) {
        PreferencesFixture::select(d, 6);
        auto *page = qobject_cast<CSAPrefsLanguages *>(d.Page(6));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->List()->GetRowCount(), 2);
        page->List()->SelectRow(1);
        page->OnRemove();
        EXPECT_EQ(page->List()->GetRowCount(), 1);
        // Checked before OK as well, so that removing the row is seen by itself not to mark the
        // project.
        EXPECT_FALSE(t.doc->IsModified());
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(prefs.m_DefaultLanguages, (std::vector<std::string>{"English"}));
    EXPECT_FALSE(t.doc->IsModified()) << "the project's languages did not change";
    EXPECT_EQ(t.doc->m_Content.m_Languages.size(), projectLanguages);
}

} // namespace
