/*
 * Drives script pages inside a shown property sheet, by keys, commands and button clicks, and
 * checks what reaches the CBWEvent records behind them. A test builds events and pages, puts the
 * pages in a Sheet, edits through the pages' editors, presses OK or Cancel and then reads the
 * events back. Questions and messages go to a ScriptedAnswers object, which gives prepared replies
 * and records what was asked. Events, detectors and preferences are declared before the sheet, so
 * they outlive the pages that point to them. The last test compares pictures of the pages instead.
 */
#include "desktop/settings/scripts/CScriptMultiTabsPage.h"
#include "desktop/settings/scripts/CScriptPage.h"
#include "desktop/settings/scripts/ScriptPages.h"

#include "document/CDesignDoc.h"
#include "document/DocumentFixture.h"
#include "foundation/records/BWEvent.h"
#include "foundation/files/SettingsProfile.h"
#include "project/preferences/CPreferences.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "support/ScriptedAnswers.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pm::test::ScriptedAnswers;

// A sheet over script pages (and a plain page to leave them for), shown.
struct Sheet
{
    // Callers give the pages away: they come from `new` or `release()`, and no test deletes one
    // afterwards.
    explicit Sheet(const std::vector<std::pair<QWidget *, QString>> &pages, int width = 560,
                   int height = 420)
        : sheet(QStringLiteral("Actions"), nullptr, 0, width, height)
    {
        sheet.SetPlacementName("ScriptPagesTest");
        for (const auto &[page, title] : pages)
            sheet.AddPage(page, title);
        // The plain page comes after the given ones, so with one script page it has index 1, and
        // switching to that index is how the tests leave the script page.
        sheet.AddPage(new QLabel(QStringLiteral("Other")), QStringLiteral("Other"));
        sheet.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
    }
    // A test can end, or be left by an ASSERT, with the sheet still open. It is then cancelled
    // here with "yes" replies ready, so that a question about changed scripts does not keep it
    // open. The replies are the sheet's own and are in force just for this block.
    ~Sheet()
    {
        if (sheet.isVisible()) {
            const pm::ScopedUserInteraction yes(answers);
            answers.answers = {true, true, true};
            sheet.reject();
        }
    }
    void press(QDialogButtonBox::StandardButton button)
    {
        sheet.Buttons()->button(button)->click();
    }

    ScriptedAnswers answers;
    CBWResizePropSheet sheet;
};

// The designer's preferences in a folder of the test's own.
struct Preferences
{
    // Both folders lie in the temporary directory, so that a test does not depend on the folders
    // of the user running it.
    static CPreferences::Folders folders(const pm::test::TempDir &dir)
    {
        CPreferences::Folders f;
        f.userFolder = dir.path();
        f.tempFolder = dir.path();
        return f;
    }
    // The order of these members matters: `preferences` is built from `profile` and `dir`, so both
    // must be declared before it. They are then also destroyed after it.
    pm::test::TempDir dir;
    pm::IniSettingsProfile profile;
    CPreferences preferences{profile, folders(dir)};
};

// The event gives the page its starting caret and text, and is then bound to both the panel and
// the page, so it has to live as long as the page does. The detector and the preferences may be
// null, and several pages may share one detector.
CScriptPage *eventPage(CBWEvent &event, CScriptChangeDetector *detector,
                       const CPreferences *preferences)
{
    auto *page = new CScriptPage(event.m_caretLine, event.m_caretColumn);
    page->m_strScriptText = event.m_script;
    page->Panel().SetEvent(&event);
    page->SetChangeDetector(detector);
    page->SetPreferences(preferences);
    page->SetTargetEvent(&event);
    return page;
}

// A picture of a sheet with its editors' carets shown steadily (no blinking).
QImage steadyGrab(QWidget &window)
{
    // A caret period of 0 turns blinking off in Scintilla. Without it the picture would depend on
    // the moment it was taken. Editors on hidden tabs are set too.
    for (CBWCodeEditorWnd *editor : window.findChildren<CBWCodeEditorWnd *>())
        editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
    return pm::test::grabActive(window);
}

CBWCodeEditorWnd &editorOf(CScriptPage &page)
{
    return *page.Panel().CodeControl();
}

// Lines and columns count from 0, so in "b = 2" column 5 is the end of the text. The caret is
// placed first because typed characters go in where it stands.
void typeAt(CBWCodeEditorWnd &editor, int line, int column, const char *text)
{
    editor.setFocus();
    editor.SetCaret(line, column);
    QTest::keyClicks(&editor, QString::fromUtf8(text));
}

TEST(ScriptPage, OkWritesTextCaretAndBookmarksBackAndTheNextPageStartsThere)
{
    // Qt allows no widget before the application object exists, so the test stops here without
    // one.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    Preferences prefs;
    CPreferences &preferences = prefs.preferences;
    CBWEvent startup("On Startup", "a = 1\r\nb = 2\r\nc = 3", "");
    CBWEvent shutdown("On Shutdown", "-- untouched", "");
    CScriptChangeDetector detector;
    {
        // The inner block destroys the sheet before the events are read, so what is checked below
        // is held by the events themselves.
        Sheet s({{eventPage(startup, &detector, &preferences), QStringLiteral("On Startup")},
                 {eventPage(shutdown, &detector, &preferences), QStringLiteral("On Shutdown")}});
        auto &page = *static_cast<CScriptPage *>(s.sheet.GetPage(0));
        typeAt(editorOf(page), 1, 5, "0");
        editorOf(page).OnCommand(CBWCodeEditorWnd::CmdToggleBookmark);
        editorOf(page).SetCaret(2, 4);
        s.press(QDialogButtonBox::Ok);
        EXPECT_FALSE(s.sheet.isVisible());
    }
    EXPECT_EQ(startup.m_script, "a = 1\r\nb = 20\r\nc = 3");
    EXPECT_EQ(startup.m_caretLine, 2);
    EXPECT_EQ(startup.m_caretColumn, 4);
    EXPECT_EQ(startup.m_bookmarks, std::vector<std::int32_t>{1});
    EXPECT_EQ(shutdown.m_script, "-- untouched") << "a page never shown writes nothing";
    EXPECT_TRUE(answers.questions.empty()) << "OK asks nothing";

    // Opened again: the caret and the bookmark are where the author left them.
    CScriptChangeDetector again;
    // This sheet is still open when the test ends; its destructor cancels it.
    Sheet s({{eventPage(startup, &again, &preferences), QStringLiteral("On Startup")}});
    auto &page = *static_cast<CScriptPage *>(s.sheet.GetPage(0));
    EXPECT_EQ(editorOf(page).CaretLine(), 2);
    EXPECT_EQ(editorOf(page).CaretColumn(), 4);
    EXPECT_EQ(editorOf(page).GetBookmarks(), std::vector<int>{1});
    EXPECT_TRUE(editorOf(page).IsLeftMarginShown());
}

TEST(ScriptPage, EmptyScriptComesBackEmpty)
{
    CBWEvent event("On Pre Install", "", "");
    event.m_bookmarks = {3};
    {
        Sheet s({{eventPage(event, nullptr, nullptr), QStringLiteral("On Pre Install")}});
        s.press(QDialogButtonBox::Ok);
    }
    EXPECT_EQ(event.m_script, "");
    EXPECT_TRUE(event.m_bookmarks.empty()) << "a bookmark beyond the text is not kept";
}

TEST(ScriptPage, SyntaxErrorKeepsThePageWhileTheCheckIsOn)
{
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    // The same steps run with the check on and off. `answers` is shared by both rounds, which is
    // why its messages are cleared at the start of each.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "AutoSyntaxCheck on" : "AutoSyntaxCheck off");
        Preferences prefs;
    CPreferences &preferences = prefs.preferences;
        preferences.m_AutoSyntaxCheck = check ? 1 : 0;
        CBWEvent event("On Startup", "x = 1", "");
        answers.messages.clear();
        Sheet s({{eventPage(event, nullptr, &preferences), QStringLiteral("On Startup")}});
        auto &page = *static_cast<CScriptPage *>(s.sheet.GetPage(0));
        editorOf(page).InsertTextAt(0, 5, "\r\nif y then");
        // With the check on, the sheet refuses to leave the page and index 0 stays active; with it
        // off, the plain page at index 1 comes up.
        s.sheet.TabControl()->setCurrentIndex(1);
        EXPECT_EQ(s.sheet.GetActiveIndex(), check ? 0 : 1);
        // Returns to the script page for the round in which leaving it was allowed, so that OK is
        // pressed from the same page in both.
        s.sheet.TabControl()->setCurrentIndex(0);
        s.press(QDialogButtonBox::Ok);
        EXPECT_EQ(s.sheet.isVisible(), check) << "OK closes only a script that compiles";
        if (check) {
            ASSERT_FALSE(answers.messages.empty());
            EXPECT_EQ(answers.messages.back().caption, "Syntax Error");
            EXPECT_EQ(editorOf(page).CaretLine(), 1) << "the caret on the error's line";
            EXPECT_EQ(event.m_script, "x = 1");
        } else {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_EQ(event.m_script, "x = 1\r\nif y then");
        }
    }
}

TEST(ScriptPage, CancelWithAChangedScriptAsks)
{
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    struct Row
    {
        const char *why;
        bool confirm;
        bool deleteAgain;
        std::size_t questions;
    };
    // The second row shows that a change is judged by the text and not by the keys pressed: "z"
    // typed and removed again leaves "x = 1", and Cancel has nothing to ask about.
    const Row rows[] = {
        {"a changed script asks", true, false, 1},
        {"typed and deleted again: unchanged", true, true, 0},
        {"the confirmation turned off", false, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Preferences prefs;
    CPreferences &preferences = prefs.preferences;
        preferences.m_ConfirmScriptCancel = row.confirm ? 1 : 0;
        CBWEvent event("On Startup", "x = 1", "");
        CScriptChangeDetector detector;
        Sheet s({{eventPage(event, &detector, &preferences), QStringLiteral("On Startup")}});
        auto &page = *static_cast<CScriptPage *>(s.sheet.GetPage(0));
        editorOf(page).setFocus();
        editorOf(page).SetCaret(0, 0);
        QTest::keyClicks(&editorOf(page), QStringLiteral("z"));
        if (row.deleteAgain)
            QTest::keyClick(&editorOf(page), Qt::Key_Backspace);
        // The recorder outlives the rounds, so the old questions are dropped to make the count
        // below this round's own.
        answers.questions.clear();
        // The "no" is used up only if a question comes. In the two rows that expect none, the
        // sheet must close at once.
        answers.answers = {false};
        s.press(QDialogButtonBox::Cancel);
        // Fatal, because the first question is read by index below.
        ASSERT_EQ(answers.questions.size(), row.questions);
        if (row.questions == 0) {
            EXPECT_FALSE(s.sheet.isVisible());
            continue;
        }
        EXPECT_EQ(answers.questions[0].text, kConfirmScriptCancel);
        EXPECT_TRUE(s.sheet.isVisible()) << "No keeps the sheet and the changes";
        // The same Cancel with "yes" closes the sheet, which shows that the earlier refusal left
        // it in working order.
        answers.answers = {true};
        s.press(QDialogButtonBox::Cancel);
        EXPECT_FALSE(s.sheet.isVisible());
        EXPECT_EQ(event.m_script, "x = 1") << "Cancel writes nothing";
    }
}

// The events of a screen, `count` of them, each a line of its own.
CBWEventList screenEvents(int count)
{
    CBWEventList events;
    // Names and scripts count from 1 while the list counts from 0: index 34 holds "On Event 35"
    // with the script "n = 35".
    for (int i = 0; i < count; ++i)
        events.push_back(std::make_unique<CBWEvent>("On Event " + std::to_string(i + 1),
                                                    "n = " + std::to_string(i + 1), "number n"));
    return events;
}

TEST(ScriptTabs, EveryEventGetsItsTabBeyondThirty)
{
    CBWEventList events = screenEvents(35);
    // Serves as both the starting tab and the target the page reports to: it begins at 33 and must
    // follow when tab 34 is chosen, before OK is pressed.
    int selected = 33;
    auto *page = new CScriptMultiTabsPage;
    page->SetEventList(&events);
    page->m_nSelectedTab = selected;
    page->SetSelectedTabTarget(&selected);
    Sheet s({{page, QStringLiteral("Actions")}});
    ASSERT_EQ(page->TabControl()->count(), 35);
    EXPECT_EQ(page->TabControl()->tabText(34).toStdString(), "On Event 35");
    EXPECT_EQ(page->TabControl()->currentIndex(), 33);
    // Tab 33 is the one shown, yet panel 34 already holds its event's text and variables.
    EXPECT_EQ(page->GetPanel(34)->GetScriptText(), "n = 35");
    EXPECT_EQ(page->GetPanel(34)->EventVariablesEdit()->text().toStdString(), "number n");
    page->TabControl()->setCurrentIndex(34);
    EXPECT_EQ(selected, 34) << "the screen keeps the tab shown";
    // "n = 35" has six characters, so the "0" goes in at its end, giving "n = 350" with the caret
    // at column 7.
    typeAt(*page->GetPanel(34)->CodeControl(), 0, 6, "0");
    s.press(QDialogButtonBox::Ok);
    EXPECT_EQ(events[34]->m_script, "n = 350");
    EXPECT_EQ(events[34]->m_caretColumn, 7);
}

TEST(ScriptTabs, SyntaxErrorKeepsTheTabAndCaretAndBookmarksGoBackEitherWay)
{
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    CBWEventList events = screenEvents(3);
    events[2]->m_caretLine = 0;
    events[2]->m_caretColumn = 2;
    auto *page = new CScriptMultiTabsPage;
    page->SetEventList(&events);
    Sheet s({{page, QStringLiteral("Actions")}});
    CBWCodeEditorWnd &first = *page->GetPanel(0)->CodeControl();
    // The script becomes "n = 1 +", an expression with no right side. The page was given no
    // preferences, and the syntax check still runs.
    first.InsertTextAt(0, 5, " +");
    page->TabControl()->setCurrentIndex(1);
    EXPECT_EQ(page->TabControl()->currentIndex(), 0) << "the error keeps its tab";
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].caption, "Syntax Error");
    // Putting the old text back clears the error, so the tab can be left. It also makes the script
    // equal to its original again, which the Cancel below relies on to ask nothing.
    first.SetText("n = 1");
    page->TabControl()->setCurrentIndex(2);
    EXPECT_EQ(page->TabControl()->currentIndex(), 2);
    CBWCodeEditorWnd &third = *page->GetPanel(2)->CodeControl();
    EXPECT_EQ(third.CaretColumn(), 2) << "the event's caret before the panel was painted";
    third.OnCommand(CBWCodeEditorWnd::CmdToggleBookmark);
    third.SetCaret(0, 3);

    // Cancel with nothing changed asks nothing and still writes caret and
    // bookmarks into the events (the host puts the screen back).
    answers.questions.clear();
    s.press(QDialogButtonBox::Cancel);
    EXPECT_TRUE(answers.questions.empty());
    EXPECT_FALSE(s.sheet.isVisible());
    EXPECT_EQ(events[2]->m_bookmarks, std::vector<std::int32_t>{0});
    EXPECT_EQ(events[2]->m_caretColumn, 3);
}

TEST(ScriptTabs, TwoChangedTabsAskOnceAndAnEmptyListHasNoTabs)
{
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    CBWEventList events = screenEvents(2);
    {
        auto *page = new CScriptMultiTabsPage;
        page->SetEventList(&events);
        Sheet s({{page, QStringLiteral("Actions")}});
        typeAt(*page->GetPanel(0)->CodeControl(), 0, 5, "1");
        // The second tab is not brought to the front first: the keys are sent straight to its
        // editor, and its change still counts.
        typeAt(*page->GetPanel(1)->CodeControl(), 0, 5, "2");
        answers.answers = {false};
        s.press(QDialogButtonBox::Cancel);
        // Two scripts have changed, but the sheet asks once for both.
        EXPECT_EQ(answers.questions.size(), 1u);
        EXPECT_TRUE(s.sheet.isVisible());
        answers.answers = {true};
        s.press(QDialogButtonBox::Cancel);
        // The questions were not cleared in between, so 2 means one more question for the second
        // Cancel.
        EXPECT_EQ(answers.questions.size(), 2u);
        EXPECT_FALSE(s.sheet.isVisible());
    }
    // With no events there is no tab and no panel, so leaving the page and cancelling have to work
    // without a current editor.
    CBWEventList none;
    auto *page = new CScriptMultiTabsPage;
    page->SetEventList(&none);
    Sheet s({{page, QStringLiteral("Actions")}});
    EXPECT_EQ(page->TabControl()->count(), 0);
    s.sheet.TabControl()->setCurrentIndex(1);
    EXPECT_EQ(s.sheet.GetActiveIndex(), 1) << "nothing to refuse";
    answers.questions.clear();
    s.press(QDialogButtonBox::Cancel);
    EXPECT_TRUE(answers.questions.empty());
}

TEST(ScriptPages, GlobalFunctionsPageStandsOnItsOwn)
{
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc = fixture.makeDocument();
    CBWEvent *functions = doc->m_Content.m_ProjectData.FindEvent("Global Functions");
    ASSERT_NE(functions, nullptr);
    // Set before the page is made, because the page takes its text from the event.
    functions->m_script = "function f()\r\nend";
    std::unique_ptr<CScriptPage> made = pm::makeGlobalFunctionsPage(*doc);
    // The sheet receives the page through `release()` below, so this plain pointer is kept for the
    // checks. It must not be used once the inner block has ended.
    CScriptPage *page = made.get();
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    {
        Sheet s({{made.release(), QStringLiteral("Global Functions")}});
        EXPECT_FALSE(page->Panel().EventVariablesEdit()->isVisible());
        EXPECT_EQ(page->Panel().VariablesLabel()->text().toStdString(), "Global functions:");
        EXPECT_EQ(page->property("helpKey").toString().toStdString(), "GLOBAL_FUNCTIONS");
        editorOf(*page).InsertTextAt(1, 3, "\r\nfunction g() end");
        // Answering "no" keeps the sheet and the edit, so the OK that follows can still write the
        // changed script.
        answers.answers = {false};
        s.press(QDialogButtonBox::Cancel);
        EXPECT_EQ(answers.questions.size(), 1u) << "its own change detector asks";
        s.press(QDialogButtonBox::Ok);
        EXPECT_FALSE(s.sheet.isVisible());
    }
    EXPECT_EQ(functions->m_script, "function f()\r\nend\r\nfunction g() end");
}

TEST(ScriptPages, ScreenPropertiesActionsTabsKeepScriptsCaretAndTab)
{
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc = fixture.makeDocument();
    doc->OnNewDocument();
    ScriptedAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    CPMRScreenList &screens = doc->m_Content.m_BeforeScreens;
    ASSERT_FALSE(screens.empty());
    CPMRScreenBase &screen = *screens.front();
    ASSERT_GE(screen.m_Events.size(), 2u);
    screen.m_LastEventsTab = 1;
    pm::ScreenPropertyPages pages;
    // Supplies the function that makes the Actions page, in force while `installed` lives; both
    // runs below need that page.
    pages.actions = pm::makeScreenActionsPage;
    const pm::ScopedScreenPropertyPages installed(pages);
    const std::string secondName = screen.m_Events[1]->m_name;
    const std::string before = screen.m_Events[1]->m_script;

    // Opens the screen's properties, lets `edit` work on the Actions page, presses OK or Cancel
    // and returns the result: true after OK, false after Cancel. The call that shows the dialog
    // does not come back until the dialog closes, so the driver must be set up before it.
    const auto run = [&](bool ok, const std::function<void(CScriptMultiTabsPage &)> &edit) {
        pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
            auto &sheet = static_cast<CBWResizePropSheet &>(dialog);
            // The Actions page is expected last, after the screen's own pages; its title is
            // checked before the page is used.
            const int last = sheet.GetPageCount() - 1;
            ASSERT_EQ(sheet.TabControl()->tabText(last).toStdString(), "Actions");
            sheet.SetActivePage(last);
            auto *page = qobject_cast<CScriptMultiTabsPage *>(sheet.GetPage(last));
            ASSERT_NE(page, nullptr);
            edit(*page);
            // Has a "yes" ready, so that a Cancel after a change can get past its question and the
            // dialog closes.
            answers.answers = {true};
            sheet.Buttons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        return pm::runScreenProperties(nullptr, *doc, screen, {});
    };
    EXPECT_TRUE(run(true, [&](CScriptMultiTabsPage &page) {
        EXPECT_EQ(page.TabControl()->count(), static_cast<int>(screen.m_Events.size()));
        EXPECT_EQ(page.TabControl()->currentIndex(), 1) << "the tab the screen remembers";
        EXPECT_EQ(page.TabControl()->tabText(1).toStdString(), secondName);
        CBWCodeEditorWnd &editor = *page.GetPanel(1)->CodeControl();
        editor.SetText("-- first\r\n-- second");
        editor.SetCaret(1, 0);
        editor.OnCommand(CBWCodeEditorWnd::CmdToggleBookmark);
        editor.SetCaret(1, 4);
    }));
    EXPECT_EQ(screen.m_Events[1]->m_script, "-- first\r\n-- second");
    EXPECT_EQ(screen.m_Events[1]->m_bookmarks, std::vector<std::int32_t>{1});
    EXPECT_EQ(screen.m_LastEventsTab, 1);

    // Reopened: the caret and bookmark are back; Cancel after a change asks
    // and puts the script back.
    EXPECT_FALSE(run(false, [&](CScriptMultiTabsPage &page) {
        CBWCodeEditorWnd &editor = *page.GetPanel(1)->CodeControl();
        EXPECT_EQ(editor.CaretLine(), 1);
        EXPECT_EQ(editor.CaretColumn(), 4);
        EXPECT_EQ(editor.GetBookmarks(), std::vector<int>{1});
        // This pushes the old lines down by one, so text and bookmark both differ from the event's
        // when Cancel is pressed. The new text still compiles, so the switch to tab 0 is not
        // refused.
        editor.InsertTextAt(0, 0, "x = 1\r\n");
        page.TabControl()->setCurrentIndex(0);
        // `run` presses Cancel after this function returns, so what is counted below was asked
        // from that point on.
        answers.questions.clear();
    }));
    EXPECT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(screen.m_Events[1]->m_script, "-- first\r\n-- second");
    EXPECT_EQ(screen.m_LastEventsTab, 0) << "the tab shown last, also after Cancel";
    (void)before;
}

TEST(ScriptPages, LookAsTheAuthorMeetsThem)
{
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc = fixture.makeDocument();
    CBWEvent *error = doc->m_Content.m_ProjectData.FindEvent("On Install Error");
    ASSERT_NE(error, nullptr);
    {
        // This page comes as a plain pointer, while the global functions page below comes in a
        // unique_ptr and has to be released to the sheet.
        Sheet s({{pm::makeEventScriptPage(*doc, error, nullptr),
                   QStringLiteral("On Install Error")}});
        expectMatchesGolden(steadyGrab(s.sheet), "script_page");
    }
    {
        Sheet s({{pm::makeGlobalFunctionsPage(*doc).release(),
                   QStringLiteral("Global Functions")}});
        expectMatchesGolden(steadyGrab(s.sheet), "global_functions_page");
    }
    CBWEventList events = screenEvents(3);
    auto *page = new CScriptMultiTabsPage;
    page->SetEventList(&events);
    // Starts on the middle of three tabs, so the picture shows a selected tab with a neighbour on
    // either side.
    page->m_nSelectedTab = 1;
    Sheet s({{page, QStringLiteral("Actions")}});
    expectMatchesGolden(steadyGrab(s.sheet), "script_tabs_page");
}

} // namespace
