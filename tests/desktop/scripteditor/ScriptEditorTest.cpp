/*
 * Exercises the script editor widget the way a script author uses it: keys and commands go in, and
 * text, caret, popups, dialogs and saved files are checked. Tests build an Editor fixture, which
 * registers a few names and shows the window before input arrives. Where a command opens a modal
 * dialog, a ModalDialogDriver has to exist before the command runs, because the command does not
 * return until the dialog is closed; its ran() is checked afterwards. Scoped objects replace the
 * user interaction or the help display until the end of the test. Settings, scripts and printed
 * output go to temporary folders.
 */
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/CFindReplaceDlg.h"
#include "desktop/scripteditor/CallTipPopup.h"
#include "desktop/scripteditor/CodeEditorColoursPage.h"
#include "desktop/scripteditor/CodeEditorKeysPage.h"
#include "desktop/scripteditor/CodeEditorSettingsDlg.h"
#include "desktop/scripteditor/CodeListPopup.h"
#include "desktop/scripteditor/LuaLexer.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "scripting/settings/EditorCommands.h"
#include "project/shell/HelpTopicDisplayer.h"

#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/help/HelpWindow.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/common/core/FileReferences.h"

#include "platform/HostFile.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/PrintDialogSeen.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTest>

#include <Qsci/qsciprinter.h>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::ModalDialogDriver;

// An editor as a script page shows it, with two dialog actions, a tree
// action, a constant and a global variable.
struct Editor
{
    // An empty path means that no preferences are loaded and the editor keeps the state it was
    // constructed with.
    explicit Editor(std::string prefs = {})
    {
        editor.resize(520, 260);
        editor.AddConstant("IDOK", "IDOK=1");
        editor.AddGlobalVariable("_SourceFolder", "_SourceFolder=the setup's folder");
        // Assistant() is handed out as const, so the actions are added through a cast. They must
        // be in place before BuildNameLists; a test that adds more actions later calls it again.
        pm::CodeAssistant &assistant = const_cast<pm::CodeAssistant &>(editor.Assistant());
        assistant.AddAction({"Dialog.Message", "number Dialog.Message(string Title, string Text)", true});
        assistant.AddAction({"Dialog.Input", "string Dialog.Input(string Title, string Prompt)", true});
        editor.BuildNameLists();
        if (!prefs.empty()) {
            // The path is set first, because LoadPreferences takes no argument and depends on it.
            editor.SetPreferencesPath(prefs);
            editor.LoadPreferences();
        }
        editor.show();
        // A non-fatal check, since a constructor cannot use GoogleTest's ASSERT macros. Waiting
        // for the window to be exposed comes before the focus request, so that key events meet a
        // window that is really shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, pm::test::kEventGuardMs));
        editor.setFocus();
    }
    // Sends one key click per character instead of setting the text, so completion and call tips
    // react as they do to typing.
    void type(const char *text) { QTest::keyClicks(&editor, QString::fromUtf8(text)); }

    CBWCodeEditorWnd editor;
};

// Answers the core's file questions with one path.
class ChosenPath : public pm::HeadlessInteraction
{
public:
    explicit ChosenPath(std::string path) : pm::HeadlessInteraction(true), m_path(std::move(path)) {}
    // The arguments are ignored: whatever title, start path or filter is asked with, the answer is
    // the path given at construction, and no dialog opens.
    pm::HostPath chooseFile(std::string_view, const pm::HostPath &, std::string_view, bool) override
    {
        return pm::HostPath::fromNative(m_path);
    }

private:
    std::string m_path;
};

TEST(ScriptEditor, DotOpensTheMemberListAndTabCompletes)
{
    // Widgets cannot exist without a QApplication, so the test stops here if there is none.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    Editor e;
    e.type("Dialog.");
    ASSERT_TRUE(e.editor.CodeList()->isVisible());
    ASSERT_EQ(e.editor.CodeList()->count(), 2);
    // Dialog.Message was registered first, yet Input heads the list, so the order is not that of
    // registration. One Down therefore moves to Message, which Return then inserts after the dot.
    EXPECT_EQ(e.editor.CodeList()->item(0)->text().toStdString(), "Input");
    QTest::keyClick(&e.editor, Qt::Key_Down);
    QTest::keyClick(&e.editor, Qt::Key_Return);
    EXPECT_EQ(e.editor.GetText(), "Dialog.Message");
    EXPECT_FALSE(e.editor.CodeList()->isVisible());

    // A second editor starts with empty text, so the completion tip is tested apart from the
    // member list.
    Editor f;
    f.type("Dia");
    EXPECT_TRUE(f.editor.IsCompletionTipShown());
    EXPECT_EQ(f.editor.CallTip()->text().toStdString(), "Dialog");
    QTest::keyClick(&f.editor, Qt::Key_Tab);
    EXPECT_EQ(f.editor.GetText(), "Dialog") << "the tab itself is not typed";
    // The three typed letters became the six of "Dialog", and the caret stands behind them.
    EXPECT_EQ(f.editor.CaretColumn(), 6);
}

TEST(ScriptEditor, ACharacterThatEndsTheNameClosesTheListAndEnterBreaksTheLine)
{
    // `typed` goes in at the top of the script, `text` is the whole script after Enter, and `why`
    // labels a failure.
    struct Row
    {
        const char *typed;
        const char *text;
        const char *why;
    };
    // The script starts as an empty line above "local n = 1". Typing "Screen.Next();" fills that
    // line, Enter adds one "\r\n", and the line's own "\r\n" follows, which makes the two breaks
    // in the expected text.
    const Row rows[] = {
        {"Screen.Next();", "Screen.Next();\r\n\r\nlocal n = 1", "a parenthesis ends the member's name"},
        {"Screen. ", "Screen. \r\n\r\nlocal n = 1", "so does a blank"},
        {"x = Scr", "x = Scr\r\n\r\nlocal n = 1", "no list at all"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Editor e;
        pm::CodeAssistant &assistant = const_cast<pm::CodeAssistant &>(e.editor.Assistant());
        assistant.AddAction({"Screen.Next", "nil Screen.Next()", true});
        assistant.AddAction({"Screen.Back", "nil Screen.Back()", true});
        // The fixture built its lists before the Screen actions were added, so they are built
        // again.
        e.editor.BuildNameLists();
        // Typed on the empty line above the script's first.
        e.editor.SetText("\r\nlocal n = 1");
        e.editor.SetCaret(0, 0);
        pm::test::typeAsUser(e.editor, QString::fromLatin1(row.typed));
        EXPECT_FALSE(e.editor.CodeList()->isVisible());
        pm::test::pressKey(e.editor, Qt::Key_Return);
        EXPECT_EQ(e.editor.GetText(), row.text);
        // The caret on the second line shows that Enter reached the text and was not used up by a
        // list.
        EXPECT_EQ(e.editor.CaretLine(), 1);
    }
    // With the list open, Enter still chooses the member the typed letters select.
    Editor e;
    // Input comes first in the list, so getting Message without pressing Down proves that the
    // typed "M" moved the selection.
    pm::test::typeAsUser(e.editor, QStringLiteral("Dialog.M"));
    ASSERT_TRUE(e.editor.CodeList()->isVisible());
    pm::test::pressKey(e.editor, Qt::Key_Return);
    EXPECT_EQ(e.editor.GetText(), "Dialog.Message");
}

TEST(ScriptEditor, F1InASheetShowsTheActionsHelpBeforeTheSheetsTopic)
{
    CPMRHelpTopicDisplayer displayer;
    // While this override is in scope, the topics the sheets ask for are recorded in the local
    // displayer, where ShownTopics can be read.
    pm::ScopedOverride<CPMRHelpTopicDisplayer> help(displayer);
    CBWResizePropSheet sheet(QStringLiteral("Project Events"));
    auto *editor = new CBWCodeEditorWnd;
    pm::CodeAssistant &assistant = const_cast<pm::CodeAssistant &>(editor->Assistant());
    assistant.AddAction({"Dialog.Message", "number Dialog.Message(string Title, string Text)", true});
    editor->BuildNameLists();
    std::vector<std::string> actionHelp;
    // The callback writes to a local vector by reference, so the vector has to outlive the key
    // press in the sheet.
    editor->SetHelpCallback([&](const std::string &name) { actionHelp.push_back(name); });
    editor->SetText("Dialog.Message(\"a\", \"b\");");
    // Column 3 lies inside "Dialog", yet the help callback is expected to get the full name
    // "Dialog.Message".
    editor->SetCaret(0, 3);
    sheet.AddPage(editor, QStringLiteral("On Startup"), "PROJECT_EVENTS");
    // Set up before exec(), which blocks. The handler must end with reject(), as nothing else in
    // the test closes the sheet.
    ModalDialogDriver driver([&](QWidget &) {
        editor->setFocus();
        pm::test::pressKey(*editor, Qt::Key_F1);
        sheet.reject();
    });
    sheet.exec();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(actionHelp, std::vector<std::string>{"Dialog.Message"});
    EXPECT_TRUE(displayer.ShownTopics().empty()) << "the sheet's own topic stays shut";

    // An editor without a help callback leaves F1 to the sheet.
    CBWResizePropSheet plain(QStringLiteral("Project Events"));
    auto *bare = new CBWCodeEditorWnd;
    plain.AddPage(bare, QStringLiteral("On Startup"), "PROJECT_EVENTS");
    // The same steps without SetHelpCallback: F1 is not taken by the editor and goes on to the
    // sheet.
    ModalDialogDriver second([&](QWidget &) {
        bare->setFocus();
        pm::test::pressKey(*bare, Qt::Key_F1);
        plain.reject();
    });
    plain.exec();
    // Both sheets share one displayer, so a single entry also confirms that the first sheet added
    // none.
    EXPECT_EQ(displayer.ShownTopics(), std::vector<std::string>{"PROJECT_EVENTS"});
}

TEST(ScriptEditor, CallTipFollowsTopLevelCommasOnly)
{
    Editor e;
    e.type("x = Dialog.Message(");
    ASSERT_TRUE(e.editor.CallTip()->isVisible());
    // Arguments count from 0, and the current one is set in bold in the tip's markup.
    EXPECT_EQ(e.editor.CallTip()->CurrentArgument(), 0);
    EXPECT_NE(e.editor.CallTip()->text().indexOf(QStringLiteral("<b>string Title</b>")), -1);
    // The comma typed here lies between quotes, so the argument stays 0.
    e.type("\"a,b\"");
    EXPECT_EQ(e.editor.CallTip()->CurrentArgument(), 0) << "a comma in a string";
    e.type(", ");
    EXPECT_EQ(e.editor.CallTip()->CurrentArgument(), 1) << "the comma itself moves the highlight";
    // The open parenthesis of f starts an inner call. Its comma belongs to that call, so
    // Dialog.Message stays at argument 1.
    e.type("f(1, 2");
    EXPECT_EQ(e.editor.CallTip()->CurrentArgument(), 1) << "commas of a nested call";
    // Closes f only, which brings the tip back to the second argument of Dialog.Message. The next
    // parenthesis closes the outer call and hides the tip.
    e.type(")");
    EXPECT_NE(e.editor.CallTip()->text().indexOf(QStringLiteral("<b>string Text</b>")), -1);
    e.type(")");
    EXPECT_FALSE(e.editor.CallTip()->isVisible()) << "the call is closed";
}

TEST(ScriptEditor, NoAssistanceInCommentsAndStrings)
{
    Editor e;
    // The same letters bring up the completion tip when typed as code, so its absence here comes
    // from the comment marker.
    e.type("-- Dia");
    EXPECT_FALSE(e.editor.IsCompletionTipShown());
    // Ctrl+Space asks for the list outright, and even that is refused inside a comment.
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(e.editor.CodeList()->isVisible());
    // Emptying the text ends the comment, so the next typing starts from plain code again.
    e.editor.SetText("");
    e.type("x = \"Dia");
    EXPECT_FALSE(e.editor.IsCompletionTipShown());
    e.editor.SetText("");
    e.type("x = ");
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(e.editor.CodeList()->isVisible()) << "in code the list opens";
    EXPECT_EQ(e.editor.CodeList()->count(), 4);
}

TEST(ScriptEditor, CtrlF7LandsOnTheFaultyLine)
{
    pm::QtUserInteraction qt;
    // Puts the Qt interaction in place for this test, so the syntax error comes up as a real
    // message box that the driver can read and close.
    pm::ScopedUserInteraction scope(qt);
    Editor e;
    e.editor.SetText("a = 1\r\nb = 2\r\nif a then\r\n  c = 3\r\n");
    QString caption, text;
    ModalDialogDriver driver([&](QWidget &dialog) {
        caption = dialog.windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            text = box->text();
        pm::test::clickButton(dialog, QStringLiteral("OK"));
    });
    QTest::keyClick(&e.editor, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(caption.toStdString(), "Syntax Error");
    EXPECT_EQ(text.toStdString(), "Line=5: 'end' expected (to close 'if' at line 3) near '<eof>'");
    EXPECT_EQ(e.editor.CaretLine(), 4);
}

TEST(ScriptEditor, DropsClipboardAndKeysTheEditorTakesFirst)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("one.lua"), "a = 1");
    pm::test::writeBytes(dir.file("two.LUA"), "b = 2");
    pm::test::writeBytes(dir.file("three.txt"), "c = 3");
    Editor e;
    // The text file between the two scripts is left out, and ".LUA" counts as a Lua script in
    // capitals too. The two texts are joined by one line break.
    e.editor.DropFiles({dir.file("one.lua"), dir.file("three.txt"), dir.file("two.LUA")});
    EXPECT_EQ(e.editor.GetText(), "a = 1\r\nb = 2");
    EXPECT_EQ(e.editor.CaretLine(), 1);
    // The caret ends behind the dropped text: "b = 2" has five characters.
    EXPECT_EQ(e.editor.CaretColumn(), 5);
    EXPECT_TRUE(e.editor.IsModified());

    // Nothing is selected at this point, so Ctrl+C must leave the clipboard's earlier text in
    // place.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(&e.editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");

    // Ctrl+D is the folder path here, never QScintilla's line duplication.
    const std::string before = e.editor.GetText();
    // The handler does nothing to the dialog. That it opened shows which command Ctrl+D runs, and
    // the unchanged text shows that no line was duplicated.
    ModalDialogDriver cancel([](QWidget &) {});
    QTest::keyClick(&e.editor, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(e.editor.GetText(), before);

    // Ctrl+L: the path escaped for a Lua string, without quotes.
    ChosenPath chosen("C:\\Program Files\\My App\\it's.txt");
    // From here the file question is answered by `chosen`, which is why Ctrl+L needs no dialog
    // driver.
    pm::ScopedUserInteraction scope(chosen);
    e.editor.SetText("x = \"\"");
    // Column 5 lies between the two quotes of `x = ""`.
    e.editor.SetCaret(0, 5);
    QTest::keyClick(&e.editor, Qt::Key_L, Qt::ControlModifier);
    // Each backslash of the path is doubled and the apostrophe gets one in front, so Lua reads the
    // original path back from the string.
    EXPECT_EQ(e.editor.GetText(), "x = \"C:\\\\Program Files\\\\My App\\\\it\\'s.txt\"");
}

TEST(ScriptEditor, CtrlBInsertsTheChosenNameUnchanged)
{
    Editor e;
    // The editor is given a function that supplies the names, not a fixed list.
    e.editor.SetVariableNames([] {
        return std::vector<std::string>{"%ProductName%", "strName", "_SourceFolder"};
    });
    e.editor.SetText("x = ");
    e.editor.SetCaret(0, 4);
    QString title;
    ModalDialogDriver pick([&](QWidget &dialog) {
        auto *names = qobject_cast<CVarListDlg *>(&dialog);
        // A fatal assertion in a driver's handler leaves only the handler. The test itself goes
        // on, so the checks after the key press still run.
        ASSERT_NE(names, nullptr);
        title = names->windowTitle();
        ASSERT_EQ(names->List()->count(), 3);
        names->List()->setCurrentRow(0);
        names->accept();
    });
    QTest::keyClick(&e.editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(title.toStdString(), "Insert Variable");
    EXPECT_EQ(e.editor.GetText(), "x = %ProductName%") << "no quotes, no escapes";
    // The name was inserted at column 4 and is 13 characters long, percent signs included, which
    // puts the caret at 17.
    EXPECT_EQ(e.editor.CaretColumn(), 17);
}

TEST(ScriptEditor, BookmarksShowTheirMarginOnlyWhileOneExists)
{
    Editor e;
    e.editor.SetText("a = 1\r\nb = 2\r\nc = 3");
    EXPECT_FALSE(e.editor.IsLeftMarginShown());
    // Lines count from 0 here, so this is the line "b = 2".
    e.editor.SetCaret(1, 0);
    QTest::keyClick(&e.editor, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(e.editor.GetBookmarks(), std::vector<int>{1});
    EXPECT_TRUE(e.editor.IsLeftMarginShown());
    e.editor.SetCaret(2, 0);
    e.editor.OnCommand(CBWCodeEditorWnd::CmdToggleBookmark);
    e.editor.SetCaret(0, 0);
    QTest::keyClick(&e.editor, Qt::Key_F2);
    EXPECT_EQ(e.editor.CaretLine(), 1) << "F2: the next bookmark";
    e.editor.OnCommand(CBWCodeEditorWnd::CmdLastBookmark);
    EXPECT_EQ(e.editor.CaretLine(), 2);
    QTest::keyClick(&e.editor, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(e.editor.GetBookmarks(), std::vector<int>{1});
    EXPECT_TRUE(e.editor.IsLeftMarginShown());
    e.editor.OnCommand(CBWCodeEditorWnd::CmdClearBookmarks);
    EXPECT_TRUE(e.editor.GetBookmarks().empty());
    EXPECT_FALSE(e.editor.IsLeftMarginShown());
}

TEST(ScriptEditor, TheSettingsDialogSavesTheSettingsFile)
{
    pm::test::TempDir dir;
    const std::string prefs = dir.file("_codeprefs.xml");
    // The settings file does not exist yet when this editor is given its path; accepting the
    // dialog is what writes it.
    Editor e(prefs);
    ModalDialogDriver change([](QWidget &dialog) {
        auto *settings = qobject_cast<CodeEditorSettingsDlg *>(&dialog);
        ASSERT_NE(settings, nullptr);
        settings->TabSize()->setValue(7);
        settings->accept();
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdProperties);
    EXPECT_TRUE(change.ran());
    EXPECT_EQ(e.editor.tabWidth(), 7);
    pm::CodeEditorSettings saved;
    // Reads the file into a separate settings object, so the check does not depend on what the
    // editor holds in memory.
    ASSERT_TRUE(pm::LoadCodePreferences(prefs, saved));
    EXPECT_EQ(saved.tabSize, 7) << "the change is in the file at once";
}

TEST(ScriptEditor, TheSettingsDialogChangesColoursFontStylesAndKeysThatSurviveAReload)
{
    using S = pm::CodeEditorSettings;
    namespace cmd = pm::editorcmd;
    pm::test::TempDir dir;
    const std::string prefs = dir.file("_codeprefs.xml");
    Editor e(prefs);
    // Filled inside the dialog's handler and compared after the dialog has closed.
    std::string assignedBefore;
    ModalDialogDriver change([&](QWidget &dialog) {
        auto *settings = qobject_cast<CodeEditorSettingsDlg *>(&dialog);
        ASSERT_NE(settings, nullptr);
        // The keyword colour, through the colour dialog.
        settings->Tabs()->setCurrentWidget(settings->ColoursPage());
        CodeEditorColoursPage &colours = *settings->ColoursPage();
        colours.ColourList()->setCurrentRow(S::KeywordForeground);
        // The colour dialog opens on top of the settings dialog, so its driver is created inside
        // the outer handler and before the click that opens it.
        ModalDialogDriver pick([](QWidget &picker) {
            auto *colour = qobject_cast<QColorDialog *>(&picker);
            ASSERT_NE(colour, nullptr);
            colour->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colour->accept();
        });
        pm::test::clickAsUser(*colours.ColourButton());
        EXPECT_TRUE(pick.ran());
        // Comments bold and italic.
        colours.StyleList()->setCurrentRow(S::CommentStyle);
        // Both boxes start unticked for comments, so one click on each turns the style on.
        pm::test::clickAsUser(*colours.Bold());
        pm::test::clickAsUser(*colours.Italic());
        // Lower Case moves from Ctrl+U to Ctrl+K.
        settings->Tabs()->setCurrentWidget(settings->KeysPage());
        CodeEditorKeysPage &keys = *settings->KeysPage();
        ASSERT_TRUE(keys.SelectCommand(cmd::LowerCase));
        ASSERT_EQ(keys.Keys()->count(), 1);
        EXPECT_EQ(keys.Keys()->item(0)->text().toStdString(), "Ctrl+U");
        pm::test::clickAsUser(*keys.RemoveButton());
        EXPECT_EQ(keys.Keys()->count(), 0);
        keys.NewKey()->setFocus();
        // Ctrl+F is pressed only to read which command has it. The field holds one combination, so
        // Ctrl+K then takes its place, and Ctrl+F is not assigned.
        pm::test::pressKey(*keys.NewKey(), Qt::Key_F, Qt::ControlModifier);
        assignedBefore = keys.AssignedTo()->text().toStdString();
        pm::test::pressKey(*keys.NewKey(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(keys.NewKey()->text().toStdString(), "Ctrl+K");
        pm::test::clickAsUser(*keys.AssignButton());
        ASSERT_EQ(keys.Keys()->count(), 1);
        EXPECT_EQ(keys.Keys()->item(0)->text().toStdString(), "Ctrl+K");
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdProperties);
    EXPECT_TRUE(change.ran());
    EXPECT_EQ(assignedBefore, "Currently assigned to: Find") << "a taken key names its command";

    // The file keeps the changes, and a new editor that reads it has them.
    pm::CodeEditorSettings saved;
    ASSERT_TRUE(pm::LoadCodePreferences(prefs, saved));
    // A Windows colour keeps red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    EXPECT_EQ(saved.colours[S::KeywordForeground], 0x563412u) << "a Windows colour value";
    EXPECT_EQ(saved.fontStyles[S::CommentStyle], 3) << "bold and italic";
    // Built from the same path, this editor can know the changes only through the saved file.
    Editor reloaded(prefs);
    const pm::CodeEditorSettings shown = reloaded.editor.GetSettings();
    EXPECT_EQ(shown.colours, saved.colours);
    EXPECT_EQ(shown.fontStyles, saved.fontStyles);
    // The list holds Ctrl+K and nothing else, so the assignment replaced the old key and did not
    // add a second one.
    EXPECT_EQ(reloaded.editor.HotKeys().KeysFor(cmd::LowerCase),
              (std::vector<pm::HotKey>{{pm::hotkeymod::Ctrl, 'K', 0, 0}}));
    // The removed key must be free as well, or Ctrl+U would still run a command.
    EXPECT_FALSE(reloaded.editor.HotKeys().CommandFor(pm::hotkeymod::Ctrl, 'U').has_value());
    EXPECT_EQ(reloaded.editor.Lexer()->color(QsciLexerLua::Keyword), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(reloaded.editor.Lexer()->font(QsciLexerLua::Comment).bold());
    EXPECT_TRUE(reloaded.editor.Lexer()->font(QsciLexerLua::Comment).italic());
    // The key runs its new command in the editor.
    reloaded.editor.SetText("ABC");
    // The four numbers are start line, start column, end line and end column, so this selects
    // "ABC".
    reloaded.editor.SetSel({0, 0, 0, 3});
    pm::test::pressKey(reloaded.editor, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(reloaded.editor.GetText(), "abc");
}

TEST(ScriptEditor, PrintsThroughQScintilla)
{
    pm::test::TempDir dir;
    Editor e;
    e.editor.SetText("-- printed\r\nDialog.Message(\"a\", \"b\");\r\n");
    QsciPrinter printer;
    // Writing to a PDF file lets the test print with no printer and no dialog.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pm::toQString(dir.file("script.pdf")));
    e.editor.Print(printer);
    std::string pdf;
    ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(dir.file("script.pdf")), pdf,
                                  pm::kTextFileLimit)
                    .ok());
    // Checks only the signature at the start of a PDF file, not how the pages look.
    EXPECT_TRUE(pdf.starts_with("%PDF"));
}

// A project with a single archive file, just enough for the file reference dialog to have one
// entry to offer.
class References : public pm::FileReferenceProject
{
public:
    References()
    {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_Dest = "%AppFolder%";
        entry->m_FileName = "new.txt";
        files.push_back(std::move(entry));
    }
    // Returns references to its own members: the filled list for the archive, and an empty one for
    // the other kind of file.
    const CSetupFileDataList &Files(bool archive) const override { return archive ? files : none; }
    CPrimerFileList &PrimerFiles() override { return primers; }
    // Adds nothing and reports that with null.
    CSetupFileData *AddFileToList(bool, const std::string &) override { return nullptr; }

    CSetupFileDataList files;
    CSetupFileDataList none;
    CPrimerFileList primers;
};

// Print shows the program's print dialog: a printer of the system, never a
// file, which Qt would write by the path typed, through any link on its way.
// Where no printer is installed the author is told so and nothing is written.
TEST(ScriptEditor, PrintOffersNoFileAndWritesNone)
{
    pm::test::TempDir dir;
    const std::string home = dir.file("home");
    std::filesystem::create_directories(home);
    // Points the home folder at a new, empty one before the dialog opens, so a file written there
    // would show up in the last check.
    const pm::test::ScopedEnv homeFolder("HOME", home);
    // Decides both whether the handler may press Print and whether a message is expected, so the
    // test fits machines with and without a printer.
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    Editor e;
    e.editor.SetText("-- printed\r\n");

    pm::test::PrintDialogSeen seen;
    // Print pressed only where it prints on no paper.
    ModalDialogDriver print([&](QWidget &window) { seen.look(window, noPrinter); });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdPrint);
    ASSERT_TRUE(print.ran());
    EXPECT_FALSE(seen.options.testFlag(QAbstractPrintDialog::PrintToFile));
    // This is the entry Qt itself adds to the list of printers for printing to a file.
    EXPECT_FALSE(seen.printers.contains(QStringLiteral("Print to File (PDF)")))
        << seen.printers.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(seen.fileField) << "no file name to type";
    // With no printer, Print was pressed in the dialog and a message has to follow. `message` is
    // null if the handler never came to set up a driver for it.
    if (noPrinter) {
        ASSERT_TRUE(seen.message && seen.message->ran()) << "the author is told";
        EXPECT_EQ(seen.told.toStdString(), "No printer is installed.");
    }
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing written";
}

TEST(ScriptEditor, CtrlRInsertsTheExpandCall)
{
    Editor e;
    References references;
    e.editor.SetFileReferenceProject(&references);
    ModalDialogDriver pick([](QWidget &dialog) {
        auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
        ASSERT_NE(references, nullptr);
        // The one entry is the archive file new.txt; the project's other list is empty.
        ASSERT_EQ(references->List()->count(), 1);
        references->List()->setCurrentRow(0);
        references->accept();
    });
    QTest::keyClick(&e.editor, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(pick.ran());
    // The reference is %AppFolder%\new.txt. Its backslash is doubled in the script, so Lua does
    // not read "\n" as an escape.
    EXPECT_EQ(e.editor.GetText(), "SessionVar.Expand(\"%AppFolder%\\\\new.txt\")")
        << "\\n of the reference never reaches the script as a line break";
    EXPECT_EQ(e.editor.CaretColumn(), static_cast<int>(e.editor.GetText().size()));
}

TEST(ScriptEditor, MacroRecordedInOneEditorPlaysInAnotherAndReboundKeysRun)
{
    pm::test::TempDir dir;
    const std::string prefs = dir.file("_codeprefs.xml");
    {
        // Lives only in this block, so the editor that recorded the macro is gone before the
        // settings file is read.
        Editor a(prefs);
        // The same keys start and stop the recording, so the two presses have to stay paired
        // around the typing.
        QTest::keyClick(&a.editor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(a.editor.IsRecordingMacro());
        a.type("ab");
        QTest::keyClick(&a.editor, Qt::Key_Return);
        QTest::keyClick(&a.editor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(a.editor.IsRecordingMacro());
    }
    // The settings file holds the macro; a rebound key is added to it.
    pm::CodeEditorSettings settings;
    ASSERT_TRUE(pm::LoadCodePreferences(prefs, settings));
    // The settings keep the keys as bytes. The table is unpacked, extended and packed again, which
    // preserves the bindings it already had.
    pm::HotKeyTable keys = pm::HotKeyTable::FromBytes(settings.hotKeys);
    keys.Register({pm::hotkeymod::Ctrl, 'Q'}, pm::editorcmd::UpperCase);
    settings.hotKeys = keys.ToBytes();
    // Must be saved before the next editor is built, because the settings are read in the
    // fixture's constructor.
    ASSERT_TRUE(pm::SaveCodePreferences(prefs, settings).ok());

    Editor b(prefs);
    b.editor.OnCommand(CBWCodeEditorWnd::CmdPlayMacro1);
    // This editor starts empty, so its text is exactly what the macro typed: two letters and the
    // Enter.
    EXPECT_EQ(b.editor.GetText(), "ab\r\n");
    // Selects "ab" without the line break, for the command now bound to Ctrl+Q.
    b.editor.SetSel({0, 0, 0, 2});
    QTest::keyClick(&b.editor, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(b.editor.GetText(), "AB\r\n");
}

// Chooses `path` in the file dialog.
std::function<void(QWidget &)> chooseFile(const std::string &path)
{
    // The path is captured by value: callers pass temporary strings, and the handler runs long
    // after they are gone.
    return [path](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr);
        pm::test::selectFileAsUser(*files, pm::toQString(path));
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as the function is virtual, the file dialog's own version still runs.
        static_cast<QDialog *>(files)->accept();
    };
}

TEST(ScriptEditor, OpenAsksBeforeReplacingAndSaveKeepsTheEncoding)
{
    pm::QtUserInteraction qt;
    pm::ScopedUserInteraction scope(qt);
    pm::test::TempDir dir;
    // In Windows-1252, FC is "ü" and DF is "ß". The literal is split before the "e" because a hex
    // escape takes in every hex digit that follows, and "\xDFe" would be one escape.
    const std::string windows1252 = "x = \"Gr\xFC\xDF" "e\"\r\n";
    pm::test::writeBytes(dir.file("old.lua"), windows1252);
    Editor e;
    e.editor.SetText("local changed = 1");
    // Marks the text as changed, the state in which Open asks before replacing it.
    e.editor.SetModified(true);

    QString question;
    ModalDialogDriver no([&](QWidget &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            question = box->text();
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("No")));
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdOpen);
    EXPECT_TRUE(no.ran());
    EXPECT_EQ(question.toStdString(),
              "The script has changed. Do you want to replace it with the text of another file?");
    EXPECT_EQ(e.editor.GetText(), "local changed = 1") << "No keeps the author's text";

    // Declared outside the handler, so the file dialog's driver is still alive when that dialog
    // opens after the handler has returned.
    std::unique_ptr<ModalDialogDriver> open;
    ModalDialogDriver yes([&](QWidget &dialog) {
        // Created before Yes is clicked, since the answer leads straight to the file dialog.
        open = std::make_unique<ModalDialogDriver>(chooseFile(dir.file("old.lua")));
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Yes")));
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdOpen);
    // `open` stays null if the question was not asked, so the pointer is tested first.
    ASSERT_TRUE(open && open->ran());
    EXPECT_EQ(e.editor.GetText(), "x = \"Grüße\"\r\n");

    // Saved in the code page it was read in, unless a character would be lost.
    struct Row
    {
        const char *text;
        std::string bytes;
    };
    // The first text fits Windows-1252 and must give the very bytes that were read. "Ω" has no
    // place in that code page, so the second text is expected as UTF-8.
    const Row rows[] = {{"x = \"Grüße\"\r\n", windows1252}, {"x = \"Grüße Ω\"\r\n", "x = \"Grüße Ω\"\r\n"}};
    for (const Row &row : rows) {
        e.editor.SetText(row.text);
        const std::string saved = dir.file("saved.lua");
        // Removes the file of the previous round, so the save dialog finds nothing to overwrite
        // and the bytes read below come from this save. On the first round there is nothing to
        // remove, which is not an error.
        std::filesystem::remove(saved);
        ModalDialogDriver save(chooseFile(saved));
        e.editor.OnCommand(CBWCodeEditorWnd::CmdSave);
        EXPECT_TRUE(save.ran());
        std::string bytes;
        ASSERT_TRUE(
            pm::readWholeFile(pm::HostPath::fromNative(saved), bytes, pm::kTextFileLimit).ok());
        EXPECT_EQ(bytes, row.bytes) << row.text;
    }
}

// Open refuses a team script that is another member's link to the author's
// private script: the error names the link and its owner, and the editor
// keeps its text. The author's own link is opened.
TEST(ScriptEditor, OpenRefusesAScriptThroughAnotherUsersLinkNamingIt)
{
    pm::QtUserInteraction qt;
    pm::ScopedUserInteraction scope(qt);
    pm::test::TempDir dir;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Fills `linked` with both links and the expected refusal. Where the machine cannot set this
    // up, `why` gives the reason and the test is skipped, not failed.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.path(), "Setup.lua", "secret = 1\r\n",
                                                 linked, why))
        GTEST_SKIP() << why;
    Editor e;
    e.editor.SetText("local kept = 1");
    // With no changes to lose, Open does not ask first, so the first dialog is the file dialog the
    // driver expects.
    e.editor.SetModified(false);
    QString caption, text;
    std::unique_ptr<ModalDialogDriver> failure;
    ModalDialogDriver choose([&](QWidget &dialog) {
        // The error box appears once the file has been chosen, so its driver is set up before the
        // choice is made.
        failure = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
            caption = box.windowTitle();
            if (auto *shown = qobject_cast<QMessageBox *>(&box))
                text = shown->text();
            pm::test::clickButton(box, QStringLiteral("OK"));
        });
        // chooseFile returns a handler; here it is called directly on the dialog as the last step
        // of this one.
        chooseFile(linked.othersLink)(dialog);
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdOpen);
    ASSERT_TRUE(choose.ran());
    ASSERT_TRUE(failure && failure->ran());
    EXPECT_EQ(caption.toStdString(), "Export Error");
    EXPECT_EQ(text.toStdString(),
              "Failed to load text file:\n\n" + linked.othersLink + " (" + linked.refusal + ")");
    EXPECT_EQ(e.editor.GetText(), "local kept = 1") << "nothing of the private script";

    // The text is still unmodified after the refusal, so again no question comes before the file
    // dialog.
    ModalDialogDriver own(chooseFile(linked.ownLink));
    e.editor.OnCommand(CBWCodeEditorWnd::CmdOpen);
    EXPECT_TRUE(own.ran());
    EXPECT_EQ(e.editor.GetText(), "secret = 1\r\n");
}

// The file dialog gives this machine's own paths: a "\" in a folder's name is
// part of it, for the save as for the open.
TEST(ScriptEditor, AScriptInAFolderWhoseNameHoldsABackslashIsSavedAndOpenedThere)
{
    pm::QtUserInteraction qt;
    pm::ScopedUserInteraction scope(qt);
    pm::test::TempDir dir;
    std::filesystem::create_directories(dir.file("my\\scripts"));
    // The backslash belongs to the folder's name, and only the "/" separates folder and file.
    const std::string kept = dir.file("my\\scripts/kept.lua");
    Editor e;
    // Runs the command with `kept` chosen in its file dialog; true when a
    // failure was told afterwards (its box is answered, never waited for).
    const auto withKeptChosen = [&](int command) {
        std::unique_ptr<ModalDialogDriver> failure;
        // The second driver is made after the choice but still inside the handler, before the
        // command carries on. A failure box shown next is thus closed and noted, and cannot hang
        // the test.
        ModalDialogDriver choose([&](QWidget &dialog) {
            chooseFile(kept)(dialog);
            failure = std::make_unique<ModalDialogDriver>([](QWidget &) {});
        });
        e.editor.OnCommand(command);
        EXPECT_TRUE(choose.ran());
        return failure && failure->ran();
    };
    e.editor.SetText("local kept = 1\r\n");
    // False means that no failure box appeared.
    EXPECT_FALSE(withKeptChosen(CBWCodeEditorWnd::CmdSave));
    std::string bytes;
    ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(kept), bytes, pm::kTextFileLimit).ok())
        << "saved in \"my\\scripts\"";
    EXPECT_EQ(bytes, "local kept = 1\r\n");

    // Emptied, so the text checked below can only come from the file, and marked unmodified, so
    // Open does not ask about replacing it.
    e.editor.SetText("");
    e.editor.SetModified(false);
    EXPECT_FALSE(withKeptChosen(CBWCodeEditorWnd::CmdOpen));
    EXPECT_EQ(e.editor.GetText(), "local kept = 1\r\n");
}

TEST(ScriptEditor, FindAndReplace)
{
    Editor e;
    e.editor.SetText("local a = 1\r\nlocal b = a\r\n");
    ModalDialogDriver replace([](QWidget &dialog) {
        auto *find = qobject_cast<CFindReplaceDlg *>(&dialog);
        ASSERT_NE(find, nullptr);
        find->FindEdit()->setText(QStringLiteral("local"));
        find->ReplaceEdit()->setText(QStringLiteral("global"));
        // The return value is the number of replacements, one for each of the two lines.
        EXPECT_EQ(find->ReplaceAll(), 2);
    });
    QTest::keyClick(&e.editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(replace.ran());
    EXPECT_EQ(e.editor.GetText(), "global a = 1\r\nglobal b = a\r\n");
    ModalDialogDriver find([](QWidget &dialog) {
        auto *find = qobject_cast<CFindReplaceDlg *>(&dialog);
        ASSERT_NE(find, nullptr);
        find->FindEdit()->setText(QStringLiteral("b ="));
        EXPECT_TRUE(find->FindNext());
    });
    // Puts the caret at the start for the search. "b =" occurs once in the replaced text, on the
    // second line.
    e.editor.SetCaret(0, 0);
    QTest::keyClick(&e.editor, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find.ran());
    // The match is left selected in the editor.
    EXPECT_EQ(e.editor.selectedText().toStdString(), "b =");
}

TEST(ScriptEditor, ContextMenuFollowsTheText)
{
    Editor e;
    e.editor.SetText("Dialog.Message(\"a\", \"b\")");
    // The caret is inside an action's name with nothing selected: editing the action is possible,
    // while copying and changing case are not.
    e.editor.SetCaret(0, 3);
    // Built without a parent, so the unique_ptr owns the menu and deletes it.
    std::unique_ptr<QMenu> menu(e.editor.BuildContextMenu(nullptr));
    // Takes `menu` by reference, so it looks at the new menu after the reset below. A command that
    // is not in the menu counts as not enabled.
    auto enabled = [&](int command) {
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == command)
                return action->isEnabled();
        }
        return false;
    };
    EXPECT_FALSE(enabled(CBWCodeEditorWnd::CmdCopy));
    EXPECT_FALSE(enabled(CBWCodeEditorWnd::CmdUpperCase));
    EXPECT_TRUE(enabled(CBWCodeEditorWnd::CmdFind));
    EXPECT_TRUE(enabled(CBWCodeEditorWnd::CmdEditAction));
    e.editor.SetSel({0, 0, 0, 6});
    // The enabled states are fixed when the menu is built, so a new one is needed after the
    // selection changes.
    menu.reset(e.editor.BuildContextMenu(nullptr));
    EXPECT_TRUE(enabled(CBWCodeEditorWnd::CmdUpperCase));
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == CBWCodeEditorWnd::CmdUpperCase)
            action->trigger();
    }
    // Seven characters take in the selected "Dialog" and the dot behind it.
    EXPECT_EQ(e.editor.GetText().substr(0, 7), "DIALOG.");
}

// The pages of the build tree's data folder, made from its action definitions.
TEST(ScriptEditor, F1ShowsTheActionsPage)
{
    const std::string data = std::string(PELLMOOR_BINARY_DIR) + "/data";
    CActionTemplateManager templates;
    ASSERT_TRUE(templates.LoadFolder(data + "/Data/Actions"));
    pm::test::TempDir dir;
    CActionPluginManager plugins(2, dir.file("Plugins"));
    CPMRHelpTopicDisplayer displayer;
    // Without the topic map the displayer could not turn an action's name into a page.
    ASSERT_TRUE(displayer.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                       data + "/Docs/pmrhelp.chm"));
    pm::ScopedOverride<CPMRHelpTopicDisplayer> help(displayer);
    pm::HelpWindow window;
    // Directs the help pages to the local window, whose current page and text are read below.
    pm::ScopedHelpViewer viewer(window);
    Editor e;
    ASSERT_TRUE(e.editor.LoadActionDefinitions(&templates.GetTemplates()));
    e.editor.BuildNameLists();
    // The path under test: F1 passes the name at the caret to this callback, which finds the page
    // through the templates and the displayer.
    e.editor.SetHelpCallback([&](const std::string &name) {
        pm::ShowActionHelp(displayer, templates, plugins, name);
    });
    struct Row
    {
        int column;
        const char *page;
        const char *shows;
    };
    // Column 2 lies in Dialog.Message. The second call starts at column 26, so 33 is inside
    // "CollapseNode". Column 58 is the end of "x = 1", where there is no action, and F1 falls back
    // to the editor's own page.
    const Row rows[] = {
        {2, "/Program_Reference/Actions/Dialog.Message.htm", "Shows a message box"},
        {33, "/Program_Reference/Actions/Tree_CollapseNode.htm", "Collapses one node"},
        {58, "/Scripting/Script_Editor.htm", "The script editor"},
    };
    e.editor.SetText("Dialog.Message(\"a\", \"b\"); Tree.CollapseNode(1, \"1\"); x = 1");
    for (const Row &row : rows) {
        e.editor.SetCaret(0, row.column);
        QTest::keyClick(&e.editor, Qt::Key_F1);
        // Only the end is compared, because what comes before it depends on where the help file
        // lies.
        EXPECT_TRUE(window.currentPage().endsWith(QString::fromLatin1(row.page)))
            << window.currentPage().toStdString();
        EXPECT_TRUE(window.browser()->toPlainText().contains(QString::fromLatin1(row.shows)));
    }
}

TEST(ScriptEditor, Pictures)
{
    Editor e;
    e.editor.SetText("-- Shows a greeting\r\nfunction Greet(name)\r\n    local text = \"Hello, \" .. name\r\n"
                     "    if text ~= nil then\r\n        Dialog.Message(\"Notice\", text);\r\n    end\r\n"
                     "    return 42;\r\nend\r\n");
    e.editor.SetBookmarks({2});
    e.editor.UpdateBookmarkMargin();
    // Behind the last "end", so the caret is at a fixed place in the picture.
    e.editor.SetCaret(7, 3);
    // Lets pending layout and paint events finish before the picture is taken.
    pm::test::processPendingEvents();
    expectMatchesGolden(e.editor.grab().toImage(), "editor");

    CFindReplaceDlg replace(e.editor, true);
    // A fixed size, as the picture's dimensions have to match the stored image.
    replace.resize(420, 150);
    expectMatchesGolden(replace.grab().toImage(), "replace_dialog");
    // Built from the default settings, so no preferences file can alter the pictures.
    CodeEditorSettingsDlg settings(pm::CodeEditorSettings::Defaults());
    settings.resize(480, 380);
    expectMatchesGolden(settings.grab().toImage(), "settings_dialog");
    // The page has to be the current tab to appear in the picture; the row is selected so that its
    // details are shown too.
    settings.Tabs()->setCurrentWidget(settings.ColoursPage());
    settings.ColoursPage()->StyleList()->setCurrentRow(pm::CodeEditorSettings::KeywordStyle);
    expectMatchesGolden(settings.grab().toImage(), "settings_dialog_colours");
    settings.Tabs()->setCurrentWidget(settings.KeysPage());
    settings.KeysPage()->SelectCommand(pm::editorcmd::ToggleBookmark);
    expectMatchesGolden(settings.grab().toImage(), "settings_dialog_keys");

    // The popups of the code assistance: the code list and the call tip.
    Editor popups;
    popups.type("x = ");
    QTest::keyClick(&popups.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(popups.editor.CodeList()->isVisible());
    expectMatchesGolden(popups.editor.CodeList()->grab().toImage(), "code_list");
    // Closes the list without choosing anything, so the typing that follows goes into the text
    // after "x = ".
    QTest::keyClick(&popups.editor, Qt::Key_Escape);
    popups.type("Dialog.Message(\"Notice\", ");
    ASSERT_TRUE(popups.editor.CallTip()->isVisible());
    // The comma after "Notice" makes the second argument current, which the picture shows
    // highlighted. The script's text is printed if this fails.
    EXPECT_EQ(popups.editor.CallTip()->CurrentArgument(), 1) << popups.editor.GetText();
    expectMatchesGolden(popups.editor.CallTip()->grab().toImage(), "call_tip");
}

} // namespace
