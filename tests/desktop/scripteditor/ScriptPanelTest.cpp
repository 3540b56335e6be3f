/*
 * Runs the script editor panel the way a host page does and checks its menus, commands, templates,
 * bookmarks, file open and save, syntax check and look. Each test builds a Panel, whose
 * constructor hands over setup, event and script; the test then calls Create(), and only after
 * that is there a code editor to work on. Commands go in through OnCommand, InsertCodeTemplate or
 * a button, and the result is read back from the editor, from the fixture's own fields or from
 * PanelAnswers. Tests whose commands ask questions or choose files must put their PanelAnswers in
 * scope before the command runs, so that no real dialog is needed.
 */
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"

#include "foundation/records/BWEvent.h"
#include "platform/HostFile.h"
#include "project/screens/controls/ControlConstants.h"
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pm::test::ScriptedAnswers;

// The core's questions answered from a script, and the file dialogs with one
// path (recorded with their captions).
class PanelAnswers : public ScriptedAnswers
{
public:
    // Gives the same path to open and save requests alike and ignores the suggested path and
    // filter. A path left empty acts as a dialog closed without a choice, which the .REG import
    // test relies on.
    pm::HostPath chooseFile(std::string_view caption, const pm::HostPath &, std::string_view,
                            bool) override
    {
        fileCaptions.emplace_back(caption);
        return pm::HostPath::fromNative(path);
    }
    std::string path;
    // One entry per dialog asked for, so an empty list proves that no file was asked for.
    std::vector<std::string> fileCaptions;
};

// Two templates in file order: the first has only a Top, the second is a wrap with Top and Bottom.
// Tests reach them by position, as commands 666 and 667, so a template added in front or a changed
// order shifts those numbers.
const char kTemplates[] =
    "<?xml version=\"1.0\"?>\n<BWCodeTemplates>\n"
    "<Template><Name>Comment</Name><Top>-- note</Top></Template>\n"
    "<Template Type=\"wrap\"><Name>If block</Name><Type>wrap</Type><Top>if x then</Top>"
    "<Bottom>end</Bottom></Template>\n"
    "</BWCodeTemplates>\n";

// A panel as a script page makes it, over a temporary templates file.
struct Panel
{
    // Sets everything before the window exists and leaves Create() to the test, which may still
    // replace the setup or change a switch first. The templates file is written before its path is
    // handed over.
    explicit Panel(CBWEvent *event = nullptr, std::string script = {})
    {
        pm::test::writeBytes(dir.file("_code_templates.xml"), kTemplates);
        pm::ScriptEditorSetup setup;
        setup.codeTemplatesPath = dir.file("_code_templates.xml");
        // The setup gets the address of the int, not its value, so the panel's toggle command
        // writes straight into this fixture and a test can read the result from doubleClick.
        setup.doubleClickEdits = &doubleClick;
        // The callback captures this, and the line above passes a member's address, so the panel
        // depends on this Panel object staying in place for as long as it is used.
        setup.actionHelp = [this](const std::string &name) { helpShown.push_back(name); };
        panel.SetSetup(std::move(setup));
        panel.SetEvent(event);
        panel.SetScriptText(std::move(script));
    }
    // Call only after Create() has succeeded and while the editor window lives, since the pointer
    // is dereferenced without a check.
    CBWCodeEditorWnd &editor() { return *panel.CodeControl(); }

    pm::test::TempDir dir;
    int doubleClick = 1;
    std::vector<std::string> helpShown;
    // Declared last and so destroyed first, while the directory, the preference and the help list
    // that its setup refers to still exist.
    CScriptEditorEmbedded panel;
};

// Reads the command number kept in each action's data, in menu order and without separators, so
// that one vector comparison checks contents and order together. An item carrying no number would
// show up as 0.
std::vector<int> commandsOf(QMenu &menu)
{
    std::vector<int> commands;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            commands.push_back(action->data().toInt());
    }
    return commands;
}

// Gives the first item with the command, or null when the menu has none; the Globals test uses
// null as proof of absence. Only the menu's own actions are searched, not those of submenus.
QAction *itemOf(QMenu &menu, int command)
{
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

// Opens the Globals sheet as far as the panel knows: records the owners.
class RecordingGlobals : public pm::GlobalFunctionsCommand
{
public:
    // With this true the panel enables its Global Functions item while the object is registered.
    bool Available() const override { return true; }
    void EditGlobalFunctions(QWidget *owner) override { owners.push_back(owner); }
    std::vector<QWidget *> owners;
};

// Each row runs on a fresh panel. The caption is set in every row but appears only in the last,
// where the variables line is switched off; in the others the label stays "Event variables:". An
// event without arguments reads "None", while no event at all leaves the line empty.
TEST(ScriptPanel, EventVariablesLineOrCaption)
{
    // Qt needs its application object before a widget is constructed, and Panel holds one.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CBWEvent none("On Startup", "", "");
    CBWEvent error("On Install Error", "", "number e_ErrorCode, string e_ErrorMsgID");
    struct Row
    {
        const char *why;
        CBWEvent *event;
        bool showVariables;
        const char *variables;
        bool variablesShown;
        const char *label;
    };
    const Row rows[] = {
        {"no event: an empty line", nullptr, true, "", true, "Event variables:"},
        {"an event without arguments", &none, true, "None", true, "Event variables:"},
        {"the event's arguments", &error, true, "number e_ErrorCode, string e_ErrorMsgID", true,
         "Event variables:"},
        {"the switch off: the caption in their place", &error, false, "", false,
         "Global functions:"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Panel p(row.event);
        p.panel.SetShowEventVariables(row.showVariables);
        p.panel.SetCaption("Global functions:");
        ASSERT_TRUE(p.panel.Create());
        // A child widget counts as visible only when its parents are shown too, so without this
        // call the rows expecting a visible line would fail.
        p.panel.show();
        EXPECT_EQ(p.panel.EventVariablesEdit()->text().toStdString(), row.variables);
        EXPECT_EQ(p.panel.EventVariablesEdit()->isVisible(), row.variablesShown);
        EXPECT_TRUE(p.panel.EventVariablesEdit()->isReadOnly());
        EXPECT_EQ(p.panel.VariablesLabel()->text().toStdString(), row.label);
    }
}

// Follows the text through the panel's life: empty before Create(), the host's script after it,
// and empty again once the editor is destroyed. Lines count from zero, so bookmark 1 is the second
// line, b = 2.
TEST(ScriptPanel, ScriptTextAndBookmarksComeFromTheHostAndGoBack)
{
    CBWEvent event("On Startup", "a = 1\r\nb = 2\r\nc = 3", "");
    event.m_bookmarks = {1};
    // The bookmarks reach the panel through the event alone, while the script is also handed over
    // as text of its own.
    Panel p(&event, event.m_script);
    EXPECT_EQ(p.panel.GetScriptText(), "") << "no editor before the window is made";
    ASSERT_TRUE(p.panel.Create());
    EXPECT_EQ(p.panel.GetScriptText(), "a = 1\r\nb = 2\r\nc = 3");
    EXPECT_EQ(p.editor().GetBookmarks(), std::vector<int>{1});
    EXPECT_TRUE(p.editor().IsLeftMarginShown()) << "a bookmark shows the margin";

    // Toggle on line 3, then clear all: the margin follows.
    p.editor().SetCaret(2, 0);
    p.panel.OnCommand(CScriptEditorEmbedded::CmdToggleBookmark);
    EXPECT_EQ(p.editor().GetBookmarks(), (std::vector<int>{1, 2}));
    p.panel.OnCommand(CScriptEditorEmbedded::CmdClearBookmarks);
    EXPECT_TRUE(p.editor().GetBookmarks().empty());
    EXPECT_FALSE(p.editor().IsLeftMarginShown());
    p.panel.OnCommand(CScriptEditorEmbedded::CmdToggleBookmark);
    EXPECT_TRUE(p.editor().IsLeftMarginShown());

    // Text is put in first, so that the empty result below can only mean that the editor is gone.
    p.editor().SetText("x = 1");
    // Destroys the editor while the panel lives on. The panel has to notice this by itself, as
    // GetScriptText is called straight afterwards and must not follow the old pointer.
    delete p.panel.CodeControl();
    EXPECT_EQ(p.panel.GetScriptText(), "") << "the editor's window is gone";
}

// Inserted text goes in as whole lines with CRLF ends, whatever column the caret or the selection
// has. The command number is 666 plus the template's position in the file, so 667 is the wrap
// template.
TEST(ScriptPanel, CodeTemplatesGoAboveAndAroundTheSelectedLines)
{
    Panel p(nullptr, "local a = 1\r\nb = 2\r\nc = 3\r\nd = 4");
    ASSERT_TRUE(p.panel.Create());
    // The caller owns the menu it gets back, hence the unique_ptr here and for the other Build
    // calls.
    std::unique_ptr<QMenu> menu(p.panel.BuildTemplatesMenu(nullptr));
    ASSERT_EQ(commandsOf(*menu), (std::vector<int>{666, 667}));
    EXPECT_EQ(menu->actions()[1]->text().toStdString(), "If block");

    // A plain template with the caret inside a line: its own line above.
    p.editor().SetCaret(1, 3);
    p.panel.InsertCodeTemplate(666);
    EXPECT_EQ(p.editor().GetText(), "local a = 1\r\n-- note\r\nb = 2\r\nc = 3\r\nd = 4");
    EXPECT_EQ(p.editor().CaretLine(), 1);
    EXPECT_EQ(p.editor().CaretColumn(), 0);

    // A wrap template around three selected lines.
    p.editor().SetText("local a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\ne = 5");
    p.editor().SetSel({1, 2, 3, 3});
    p.panel.InsertCodeTemplate(667);
    EXPECT_EQ(p.editor().GetText(),
              "local a = 1\r\nif x then\r\nb = 2\r\nc = 3\r\nd = 4\r\nend\r\ne = 5");
    EXPECT_EQ(p.editor().CaretLine(), 1);

    // No selection: top and bottom together at the start of the line.
    p.editor().SetText("x = 1");
    // Column 2 lies inside x = 1, which shows that the insertion moves to the start of the line
    // and does not cut the text at the caret.
    p.editor().SetCaret(0, 2);
    p.panel.InsertCodeTemplate(667);
    EXPECT_EQ(p.editor().GetText(), "if x then\r\nend\r\nx = 1");

    // A command of no template changes nothing.
    p.panel.InsertCodeTemplate(700);
    EXPECT_EQ(p.editor().GetText(), "if x then\r\nend\r\nx = 1");
}

// The item has three states: present but disabled while no command is registered, enabled while
// globals is in scope, and absent for an event named "Global Functions" or "Globals". The event's
// name alone decides the last case.
TEST(ScriptPanel, AdvancedMenuOffersGlobalFunctionsOutsideTheGlobalsEditor)
{
    RecordingGlobals globals;
    CBWEvent startup("On Startup", "", "");
    CBWEvent functions("Global Functions", "", "");
    CBWEvent named("Globals", "", "");
    {
        Panel p(&startup);
        ASSERT_TRUE(p.panel.Create());
        std::unique_ptr<QMenu> menu(p.panel.BuildAdvancedMenu(nullptr));
        EXPECT_EQ(commandsOf(*menu),
                  (std::vector<int>{CScriptEditorEmbedded::CmdOpen, CScriptEditorEmbedded::CmdSave,
                                    CScriptEditorEmbedded::CmdPrint,
                                    CScriptEditorEmbedded::CmdCheckSyntax,
                                    CScriptEditorEmbedded::CmdDoubleClickEdits,
                                    CScriptEditorEmbedded::CmdEditorSettings,
                                    CScriptEditorEmbedded::CmdGlobalFunctions,
                                    CScriptEditorEmbedded::CmdImportRegistryValues,
                                    CScriptEditorEmbedded::CmdImportRegFile}));
        EXPECT_FALSE(itemOf(*menu, CScriptEditorEmbedded::CmdGlobalFunctions)->isEnabled())
            << "nothing to open it with";
        const pm::ScopedGlobalFunctionsCommand scope(globals);
        // A new menu is built because the first one dates from before the registration; the test
        // reads the enabled state from a menu made afterwards.
        std::unique_ptr<QMenu> again(p.panel.BuildAdvancedMenu(nullptr));
        EXPECT_TRUE(itemOf(*again, CScriptEditorEmbedded::CmdGlobalFunctions)->isEnabled());
        p.panel.OnCommand(CScriptEditorEmbedded::CmdGlobalFunctions);
        ASSERT_EQ(globals.owners.size(), 1u);
        EXPECT_EQ(globals.owners[0], &p.panel) << "the panel owns the sheet";
    }
    for (CBWEvent *event : {&functions, &named}) {
        Panel p(event);
        ASSERT_TRUE(p.panel.Create());
        std::unique_ptr<QMenu> menu(p.panel.BuildAdvancedMenu(nullptr));
        EXPECT_EQ(itemOf(*menu, CScriptEditorEmbedded::CmdGlobalFunctions), nullptr)
            << event->m_name;
    }
}

// The fixture's preference starts at 1, so the first menu shows a tick. The command turns the int
// to 0, and a menu built after it shows none. The bookmark and macro menus are then checked by
// their commands.
TEST(ScriptPanel, DoubleClickItemShowsAndTogglesThePreference)
{
    Panel p;
    ASSERT_TRUE(p.panel.Create());
    std::unique_ptr<QMenu> menu(p.panel.BuildAdvancedMenu(nullptr));
    EXPECT_TRUE(itemOf(*menu, CScriptEditorEmbedded::CmdDoubleClickEdits)->isChecked());
    p.panel.OnCommand(CScriptEditorEmbedded::CmdDoubleClickEdits);
    EXPECT_EQ(p.doubleClick, 0) << "the designer preference itself changes";
    std::unique_ptr<QMenu> again(p.panel.BuildAdvancedMenu(nullptr));
    EXPECT_FALSE(itemOf(*again, CScriptEditorEmbedded::CmdDoubleClickEdits)->isChecked());

    std::unique_ptr<QMenu> bookmarks(p.panel.BuildBookmarksMenu(nullptr));
    EXPECT_EQ(commandsOf(*bookmarks), (std::vector<int>{CScriptEditorEmbedded::CmdToggleBookmark,
                                                        CScriptEditorEmbedded::CmdClearBookmarks,
                                                        CScriptEditorEmbedded::CmdPreviousBookmark,
                                                        CScriptEditorEmbedded::CmdNextBookmark,
                                                        CScriptEditorEmbedded::CmdFirstBookmark,
                                                        CScriptEditorEmbedded::CmdLastBookmark}));
    std::unique_ptr<QMenu> macros(p.panel.BuildMacrosMenu(nullptr));
    // Separators are not counted by commandsOf, so these are eleven real items, with the tenth
    // macro's play command at the end.
    EXPECT_EQ(commandsOf(*macros).size(), 11u);
    EXPECT_EQ(commandsOf(*macros).back(), CScriptEditorEmbedded::CmdPlayMacro10);
}

// Two requests give one answer: column 3 of the first line lies inside Dialog.Message, while x = 1
// on the second line names no action and must not call the help callback. The first request uses
// the button and the second the command, so both ways in are covered.
TEST(ScriptPanel, ActionHelpAsksForTheActionAtTheCaretOnly)
{
    Panel p(nullptr, "Dialog.Message(\"a\", \"b\");\r\nx = 1");
    ASSERT_TRUE(p.panel.Create());
    // Assistant() gives read access only; the cast lets the test add one known action by hand.
    const_cast<pm::CodeAssistant &>(p.editor().Assistant())
        .AddAction({"Dialog.Message", "number Dialog.Message(string Title, string Text)", true});
    // Has to follow AddAction, so that the lists are built with the new action in them.
    p.editor().BuildNameLists();
    p.editor().SetCaret(0, 3);
    p.panel.Button(CScriptEditorEmbedded::CmdActionHelp)->click();
    p.editor().SetCaret(1, 1);
    p.panel.OnCommand(CScriptEditorEmbedded::CmdActionHelp);
    EXPECT_EQ(p.helpShown, std::vector<std::string>{"Dialog.Message"});
}

// A button with only a picture has no text for assistive tools to read out, so each row demands
// the same string as tooltip and as accessible name.
TEST(ScriptPanel, PictureOnlyButtonsAreNamedByTheirTooltips)
{
    Panel p;
    ASSERT_TRUE(p.panel.Create());
    p.panel.show();
    const std::pair<int, const char *> rows[] = {
        {CScriptEditorEmbedded::CmdBookmarksMenu, "Bookmarks"},
        {CScriptEditorEmbedded::CmdMacrosMenu, "Macros"},
        {CScriptEditorEmbedded::CmdActionHelp, "Action Help"},
    };
    for (const auto &[command, name] : rows) {
        SCOPED_TRACE(name);
        QAbstractButton *button = p.panel.Button(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), name);
        // What a screen reader is told the button is.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    }
}

// One panel goes through five steps, each starting from the text the step before left: open,
// refused open, confirmed open, save, failed save. The second open has to ask only because keys
// were typed after the first.
TEST(ScriptPanel, OpenAsksBeforeItReplacesChangedText)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("other.lua"), "-- other\r\n");
    PanelAnswers answers;
    answers.path = dir.file("other.lua");
    // Declared after answers and so ended before it is destroyed; the panel, declared later still,
    // goes first of all.
    const pm::ScopedUserInteraction scope(answers);
    Panel p(nullptr, "x = 1");
    ASSERT_TRUE(p.panel.Create());
    p.panel.show();

    // Unchanged text is replaced without a question.
    p.panel.OnCommand(CScriptEditorEmbedded::CmdOpen);
    EXPECT_TRUE(answers.questions.empty());
    EXPECT_EQ(p.editor().GetText(), "-- other\r\n");

    // Typed text: No keeps it and asks for no file.
    p.editor().setFocus();
    p.editor().SetCaret(0, 0);
    QTest::keyClicks(&p.editor(), QStringLiteral("y = 2 "));
    const std::string typed = p.editor().GetText();
    // A single scripted No. The caption recorded by the first open is cleared, so an empty list
    // afterwards shows that the question came before any file dialog.
    answers.answers = {false};
    answers.fileCaptions.clear();
    p.panel.OnCommand(CScriptEditorEmbedded::CmdOpen);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].caption, "Confirm");
    EXPECT_TRUE(answers.fileCaptions.empty());
    EXPECT_EQ(p.editor().GetText(), typed);

    // Yes: the file replaces it.
    answers.answers = {true};
    p.panel.OnCommand(CScriptEditorEmbedded::CmdOpen);
    EXPECT_EQ(p.editor().GetText(), "-- other\r\n");

    // Save writes the text; a path it cannot write says so.
    answers.path = dir.file("saved.lua");
    p.panel.OnCommand(CScriptEditorEmbedded::CmdSave);
    EXPECT_EQ(pm::test::readBytes(dir.file("saved.lua")), "-- other\r\n");
    // other.lua is a file and not a folder, so nothing can be created below it. The save fails for
    // any user, whatever rights the test runs with.
    answers.path = dir.file("other.lua/below.lua");
    answers.messages.clear();
    p.panel.OnCommand(CScriptEditorEmbedded::CmdSave);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].caption, "Export Error");
    EXPECT_EQ(answers.messages[0].text, "Failed to save text file:\n\n" + answers.path);
}

// The path in answers stays empty, so the import gets no file and must leave the script alone. The
// script "if x then" has no end, which gives the syntax check an error to report.
TEST(ScriptPanel, RegistryImportsAndSyntaxCheckRunFromTheAdvancedMenu)
{
    PanelAnswers answers;
    const pm::ScopedUserInteraction scope(answers);
    Panel p(nullptr, "if x then");
    ASSERT_TRUE(p.panel.Create());
    // The .REG import asks for its file; none chosen: nothing happens.
    p.panel.OnCommand(CScriptEditorEmbedded::CmdImportRegFile);
    EXPECT_EQ(answers.fileCaptions, std::vector<std::string>{"Import REG File"});
    EXPECT_EQ(p.editor().GetText(), "if x then");
    // The syntax check reports its error.
    p.panel.OnCommand(CScriptEditorEmbedded::CmdCheckSyntax);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].caption, "Syntax Error");
}

// Names given in the setup must reach the editor's assistant. Of the three constants in the first
// document, IDOK gives "IDOK=1", BARE its name alone, and the one with only a value is dropped;
// the control id follows, which makes three entries.
TEST(ScriptPanel, TheEditorOffersTheConstantsAndGlobalsItWasGiven)
{
    pm::ControlConstants constants;
    ASSERT_TRUE(constants.LoadXml("<Constants><Constant><Value>1</Value><Name>IDOK</Name></Constant>"
                                  "<Constant><Name>BARE</Name></Constant>"
                                  "<Constant><Value>7</Value></Constant></Constants>"));
    pm::ControlConstants controls;
    ASSERT_TRUE(controls.LoadXml("<Constants><Constant><Name>CTRL_BUTTON_NEXT</Name>"
                                 "<Value>100</Value></Constant></Constants>"));
    Panel p;
    pm::ScriptEditorSetup setup;
    // The setup takes addresses, so both constant sets are declared before the panel and outlive
    // it.
    setup.names.constants = &constants;
    setup.names.controlIds = &controls;
    setup.names.globalVariables = {"_SourceFolder"};
    // Replaces the setup made by the fixture, and does so before Create(), when there is no editor
    // yet to have taken the old one.
    p.panel.SetSetup(std::move(setup));
    ASSERT_TRUE(p.panel.Create());
    std::vector<std::string> entries;
    for (const CBWCodeEditOb &constant : p.editor().Assistant().Constants())
        entries.push_back(constant.m_Name + "|" + constant.m_Entry);
    EXPECT_EQ(entries, (std::vector<std::string>{"IDOK|IDOK=1", "BARE|BARE",
                                                 "CTRL_BUTTON_NEXT|CTRL_BUTTON_NEXT=100"}))
        << "a constant without a name adds nothing; one without a value its bare name";
    ASSERT_EQ(p.editor().Assistant().GlobalVariables().size(), 1u);
    EXPECT_EQ(p.editor().Assistant().GlobalVariables()[0].m_Name, "_SourceFolder");
}

// Compares the panel with a stored picture, so whatever changes pixels is fixed first: the size,
// an exposed window and a caret that does not blink.
TEST(ScriptPanel, LooksAsTheAuthorMeetsIt)
{
    CBWEvent event("On Install Error", "-- Tell the user what went wrong\r\n"
                                       "Dialog.Message(\"Error\", e_ErrorMsgID);\r\n",
                   "number e_ErrorCode, string e_ErrorMsgID");
    Panel p(&event, event.m_script);
    ASSERT_TRUE(p.panel.Create());
    p.panel.resize(560, 320);
    p.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.panel, pm::test::kEventGuardMs));
    EXPECT_TRUE(p.panel.IsPainted());
    // The caret shown steadily, not blinking.
    p.editor().SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
    expectMatchesGolden(pm::test::grabActive(p.panel), "script_panel");
}

} // namespace
