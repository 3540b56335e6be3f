// The action windows of the script editor: the wizard that inserts a call,
// Action Properties that edits the call at the caret, and the settings grid
// both of them show.
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/actions/ActionWizard.h"
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"
#include "desktop/scripteditor/actions/CPMRActionSettingsPage.h"
#include "scripting/actions/CActionTemplate.h"
#include "project/actions/CPMRAction.h"
#include "project/screens/controls/CBWActionEditorObject.h"
#include "desktop/common/controls/drawn/CStaticImage.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/UserInput.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pm::test::clickButton;
using pm::test::ModalDialogDriver;

// Builds one argument the way a definition file would describe it. The constraints read
// differently by data type: a combo takes a comma list of its choices, a number takes its lowest
// and highest value, so "0,10" lets 0 through and refuses 11.
std::unique_ptr<CActionArgument> argument(const char *name, const char *dataType,
                                          const char *byDefault, const char *constraints = "none")
{
    auto arg = std::make_unique<CActionArgument>();
    arg->m_Name = name;
    arg->m_Description = std::string("The ") + name + ".";
    arg->m_EasyModeDataType = dataType;
    arg->m_EasyModeDefault = byDefault;
    arg->m_EasyModeConstraints = constraints;
    // The std::string makes this a comparison of text and not of two pointers. Combo, boolean,
    // color and file all end up as "string" here, so the differences between their grid rows come
    // from the easy mode data type.
    arg->m_Type = dataType == std::string("number") ? "number" : "string";
    return arg;
}

// Takes the arguments by value because unique_ptr can only be moved: a caller hands its vector
// over with std::move and must not use it afterwards. An action without arguments passes {}.
std::unique_ptr<CActionTemplate> definition(const char *name, const char *returns,
                                            std::vector<std::unique_ptr<CActionArgument>> args)
{
    auto action = std::make_unique<CActionTemplate>();
    action->m_Name = name;
    action->m_Description = std::string("What ") + name + " does.";
    action->m_ReturnValueType = returns;
    action->m_Arguments = std::move(args);
    return action;
}

// A small set of definitions: two dialog actions, a plug-in one of the same
// category, one without arguments and a hidden one.
ActionDefinitionList fixtureDefinitions()
{
    ActionDefinitionList list;
    std::vector<std::unique_ptr<CActionArgument>> message;
    message.push_back(argument("Title", "string", "\"Notice\""));
    message.push_back(argument("Text", "string", "\"\""));
    message.push_back(argument("Buttons", "combo", "MB_OK", "MB_OK,MB_YESNO"));
    // The return type decides about the result row: "number" gives Dialog.Message a ResultVariable
    // row, while the "nil" of Dialog.Wait gives none.
    list.push_back(definition("Dialog.Message", "number", std::move(message)));
    std::vector<std::unique_ptr<CActionArgument>> wait;
    wait.push_back(argument("Seconds", "number", "1", "0,10"));
    wait.push_back(argument("Note", "string", "\"\""));
    list.push_back(definition("Dialog.Wait", "nil", std::move(wait)));
    std::vector<std::unique_ptr<CActionArgument>> fancy;
    fancy.push_back(argument("Title", "string", "\"\""));
    list.push_back(definition("Dialog.Fancy", "nil", std::move(fancy)));
    // The mark is set through list.back() because the definition already belongs to the list. It
    // makes the wizard offer a category "Dialog (plugin)" beside "Dialog".
    list.back()->m_kind = CActionTemplate::PlugIn;
    list.push_back(definition("Application.Exit", "nil", {}));
    list.push_back(definition("Hidden.Thing", "nil", {}));
    // With this off, no "Hidden" category may turn up in the wizard, which the first wizard test
    // checks by comparing the whole category list.
    list.back()->m_shown = false;
    return list;
}

// An exposed editor with the fixture definitions loaded. The editor gets a pointer to the
// definitions and a callback that writes to helpShown, so it is declared last: members are
// destroyed in reverse order, and both are still there while the editor goes away.
struct WizardEditor
{
    WizardEditor()
    {
        editor.resize(520, 200);
        editor.LoadActionDefinitions(&definitions);
        editor.BuildNameLists();
        editor.SetHelpCallback([this](const std::string &name) { helpShown.push_back(name); });
        // Only the path is set here and no file is written. A test that wants the side picture has
        // to save one under this name before it opens the wizard.
        editor.SetWizardPicturePath(dir.file("aw.jpi"));
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, pm::test::kEventGuardMs));
        editor.setFocus();
    }

    pm::test::TempDir dir;
    ActionDefinitionList definitions = fixtureDefinitions();
    std::vector<std::string> helpShown;
    CBWCodeEditorWnd editor;
};

using Texts = std::vector<std::string>;

Texts texts(const QComboBox &combo)
{
    Texts list;
    for (int i = 0; i < combo.count(); ++i)
        list.push_back(combo.itemText(i).toStdString());
    return list;
}

Texts texts(const QListWidget &list)
{
    Texts items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i)->text().toStdString());
    return items;
}

// Gives back whether the click succeeded. Callers wrap it in ASSERT_TRUE where the following steps
// make no sense without it.
bool press(QWidget &dialog, const char *button)
{
    return clickButton(dialog, QString::fromUtf8(button));
}

// Selects an action as the tests need it: category first, then the list is filled for that
// category, then the one exact match becomes current. The order matters because the action is
// searched in the filled list. The ASSERT leaves only this helper, so the calling test runs on
// after a failure.
void choose(CActWizSelectActionPage &page, const char *category, const char *action)
{
    QComboBox &combo = *page.Categories();
    combo.setCurrentIndex(combo.findText(QString::fromUtf8(category)));
    page.FillActionList();
    const auto found = page.Actions()->findItems(QString::fromUtf8(action), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << action;
    page.Actions()->setCurrentItem(found.first());
}

// The text "<no row>" keeps a missing row apart from a row whose value is empty, which lets a test
// check that an action has no ResultVariable.
std::string rowValue(const CBWActionSettingsGrid &grid, const char *caption)
{
    const pm::PropertyGridItem *item = grid.FindItem(caption);
    return item ? item->GetValue() : "<no row>";
}

// Hands the value straight to the row instead of sending key strokes. No range is checked at this
// point: "11" stays in a row limited to 0 to 10 and is refused only when the grid is applied.
void type(CBWActionSettingsGrid &grid, const char *caption, const char *value)
{
    pm::PropertyGridItem *item = grid.FindItem(caption);
    ASSERT_NE(item, nullptr) << caption;
    item->OnValueChanged(value);
}

// Answers the next message box with OK and keeps its text and caption.
struct MessageAnswer
{
    // The handler captures this and writes to text and caption, so driver is declared after them:
    // both strings exist before it can run and outlive it. A window that is no message box still
    // gets its OK clicked but leaves both strings empty.
    MessageAnswer()
        : driver([this](QWidget &box) {
              if (auto *message = qobject_cast<QMessageBox *>(&box)) {
                  text = message->text().toStdString();
                  caption = message->windowTitle().toStdString();
              }
              clickButton(box, QStringLiteral("OK"));
          })
    {
    }
    std::string text;
    std::string caption;
    ModalDialogDriver driver;
};

// The driver has to exist before the command runs, because the wizard is modal and OnCommand
// returns only after it has closed. All checks on the pages therefore sit in the handler, and the
// inserted text is checked afterwards.
TEST(ActionWizard, WalkedToTheEndAndBackInsertsTheCallAtTheCaret)
{
    WizardEditor e;
    e.editor.SetText("x = 1\r\n");
    // Lines and columns count from 0, so this is the empty line behind the line break.
    e.editor.SetCaret(1, 0);
    // A failed ASSERT in the handler returns from the handler and not from the test. The flag is
    // set as its last step, so the check after the command notices a walk that broke off early.
    bool walked = false;
    ModalDialogDriver wizard([&](QWidget &dialog) {
        auto &sheet = dynamic_cast<CActionWizardSheet &>(dialog);
        auto *select = sheet.findChild<CActWizSelectActionPage *>();
        auto *settings = sheet.findChild<CActWizSettingsPage *>();
        ASSERT_TRUE(select && settings);
        EXPECT_EQ(texts(*select->Categories()),
                  Texts({"All Actions", "Application", "Dialog", "Dialog (plugin)"}));
        // No category chosen before: the first one.
        EXPECT_EQ(select->Categories()->currentText().toStdString(), "All Actions");
        choose(*select, "Dialog (plugin)", "Dialog.Message");
        // The plug-in category lists the built-in Dialog actions too, sorted by name: Fancy comes
        // first although the fixture adds it last.
        EXPECT_EQ(texts(*select->Actions()),
                  Texts({"Dialog.Fancy", "Dialog.Message", "Dialog.Wait"}));
        EXPECT_EQ(select->NameLabel()->text().toStdString(), "Dialog.Message");
        EXPECT_EQ(select->DescriptionLabel()->text().toStdString(), "What Dialog.Message does.");
        EXPECT_EQ(sheet.windowTitle().toStdString(), "Action Properties: Dialog.Message")
            << "the caption names the action chosen";
        // Dialog.Message has arguments, so the way on leads through the settings page: Next is
        // open and Finish is not. On the settings page it is the other way round.
        EXPECT_TRUE(sheet.Button(CActionWizardSheet::Next)->isEnabled());
        EXPECT_FALSE(sheet.Button(CActionWizardSheet::Finish)->isEnabled());
        EXPECT_FALSE(select->Picture()->IsLoaded()) << "no side picture, and no message";
        // A fixed size, since the grabbed image is compared with a stored one.
        sheet.resize(620, 420);
        expectMatchesGolden(sheet.grab().toImage(), "action_wizard_select");

        ASSERT_TRUE(press(sheet, "Next >"));
        ASSERT_EQ(sheet.GetActivePage(), settings);
        CBWActionSettingsGrid &grid = *settings->Grid();
        EXPECT_EQ(rowValue(grid, "Title"), "\"Notice\"");
        EXPECT_EQ(rowValue(grid, "Buttons"), "MB_OK");
        // The constraint text "MB_OK,MB_YESNO" has been split at the comma into the choices of the
        // row.
        EXPECT_EQ(grid.FindItem("Buttons")->GetConstraints(),
                  std::vector<std::string>({"MB_OK", "MB_YESNO"}));
        EXPECT_EQ(rowValue(grid, "ResultVariable"), "result");
        type(grid, "Title", "\"Hello\"");
        type(grid, "Buttons", "MB_YESNO");
        type(grid, "ResultVariable", "answer");
        EXPECT_TRUE(sheet.Button(CActionWizardSheet::Back)->isEnabled());
        EXPECT_TRUE(sheet.Button(CActionWizardSheet::Finish)->isEnabled());
        EXPECT_FALSE(sheet.Button(CActionWizardSheet::Next)->isEnabled());
        // Gives the grid a known selection before the picture is taken.
        grid.FindItem("Title")->Select();
        expectMatchesGolden(sheet.grab().toImage(), "action_wizard_settings");

        // Back and Next again, the same action: what was typed stays.
        ASSERT_TRUE(press(sheet, "< Back"));
        ASSERT_EQ(sheet.GetActivePage(), select);
        EXPECT_EQ(select->Actions()->currentItem()->text().toStdString(), "Dialog.Message");
        ASSERT_TRUE(press(sheet, "Next >"));
        EXPECT_EQ(rowValue(grid, "Title"), "\"Hello\"");
        EXPECT_EQ(rowValue(grid, "Buttons"), "MB_YESNO");
        EXPECT_EQ(rowValue(grid, "ResultVariable"), "answer");
        ASSERT_TRUE(press(sheet, "Finish"));
        walked = true;
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdAddAction);
    ASSERT_TRUE(walked);
    // The result variable comes first, then the arguments in the order of the definition. Text was
    // never typed, so its default, an empty Lua string, is written in its place.
    EXPECT_EQ(e.editor.GetLine(1), "answer = Dialog.Message(\"Hello\", \"\", MB_YESNO);");
    EXPECT_EQ(e.editor.CaretLine(), 2) << "a call at the end of a line starts a new one";
    EXPECT_EQ(e.editor.CaretColumn(), 0);
}

// Covers what happens to typed values when Finish refuses one of them: they survive the refusal
// and a trip Back and Next, but not a change to another action and back.
TEST(ActionWizard, BackAfterARefusedValueKeepsEveryTypedValue)
{
    WizardEditor e;
    e.editor.SetText("x = 1");
    e.editor.SetCaret(0, 5);
    bool walked = false;
    ModalDialogDriver wizard([&](QWidget &dialog) {
        auto &sheet = dynamic_cast<CActionWizardSheet &>(dialog);
        auto *select = sheet.findChild<CActWizSelectActionPage *>();
        auto *settings = sheet.findChild<CActWizSettingsPage *>();
        choose(*select, "Dialog", "Dialog.Wait");
        ASSERT_TRUE(press(sheet, "Next >"));
        CBWActionSettingsGrid &grid = *settings->Grid();
        EXPECT_EQ(rowValue(grid, "ResultVariable"), "<no row>");
        // One above the upper limit of "0,10". The valid Note is typed after it, to show that the
        // refusal does not cost the other rows their values.
        type(grid, "Seconds", "11");
        type(grid, "Note", "\"typed\"");
        {
            // Made before Finish is pressed, since the press returns only when the message box has
            // been answered. The block ends the driver's life before the walk goes on.
            MessageAnswer refused;
            ASSERT_TRUE(press(sheet, "Finish"));
            EXPECT_EQ(refused.caption, "Data Validation Error");
            EXPECT_EQ(refused.text, "Number must be less than 10.000000.");
        }
        // A refusal leaves the sheet open on the settings page, so the user can correct the value.
        ASSERT_TRUE(sheet.isVisible());
        ASSERT_EQ(sheet.GetActivePage(), settings);

        ASSERT_TRUE(press(sheet, "< Back"));
        ASSERT_TRUE(press(sheet, "Next >"));
        EXPECT_EQ(rowValue(grid, "Seconds"), "11");
        EXPECT_EQ(rowValue(grid, "Note"), "\"typed\"");

        // Another action starts from its defaults, and so does coming back.
        ASSERT_TRUE(press(sheet, "< Back"));
        choose(*select, "Dialog", "Dialog.Message");
        ASSERT_TRUE(press(sheet, "Next >"));
        EXPECT_EQ(rowValue(grid, "Title"), "\"Notice\"");
        ASSERT_TRUE(press(sheet, "< Back"));
        // Passing through Dialog.Message has dropped the values of Dialog.Wait: Seconds is back at
        // its default 1 instead of the typed 11.
        choose(*select, "Dialog", "Dialog.Wait");
        ASSERT_TRUE(press(sheet, "Next >"));
        EXPECT_EQ(rowValue(grid, "Seconds"), "1");
        EXPECT_EQ(rowValue(grid, "Note"), "\"\"");
        // Set before Cancel, which ends the wizard and is the last step of the walk.
        walked = true;
        press(sheet, "Cancel");
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdAddAction);
    ASSERT_TRUE(walked);
    EXPECT_EQ(e.editor.GetText(), "x = 1") << "Cancel inserts nothing";
}

TEST(ActionWizard, ADoubleClickOnAnActionWithoutArgumentsFinishes)
{
    WizardEditor e;
    e.editor.SetText("a = 1 -- end");
    // Column 6 lies directly before the "--". The inserted "Application.Exit();" has 19
    // characters, which puts the caret at 6 + 19 = 25 afterwards.
    e.editor.SetCaret(0, 6);
    ModalDialogDriver wizard([&](QWidget &dialog) {
        auto &sheet = dynamic_cast<CActionWizardSheet &>(dialog);
        auto *select = sheet.findChild<CActWizSelectActionPage *>();
        choose(*select, "Application", "Application.Exit");
        // Without arguments there is nothing to set: Next is off and Finish is available on the
        // first page already, which is what lets the double click finish.
        EXPECT_FALSE(sheet.Button(CActionWizardSheet::Next)->isEnabled());
        EXPECT_TRUE(sheet.Button(CActionWizardSheet::Finish)->isEnabled());
        QListWidget &list = *select->Actions();
        const QRect rect = list.visualItemRect(list.currentItem());
        // The clicks go to the viewport because visualItemRect() answers in viewport coordinates
        // and an item view takes its mouse events there.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdAddAction);
    EXPECT_EQ(e.editor.GetText(), "a = 1 Application.Exit();-- end");
    EXPECT_EQ(e.editor.CaretColumn(), 25) << "in the middle of a line: behind the \";\"";
}

TEST(ActionWizard, F1ShowsTheHelpOfTheChosenActionBesideTheSidePicture)
{
    WizardEditor e;
    QImage picture(40, 80, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    // The format is named because Qt cannot derive it from the suffix ".jpi". The file must be
    // there before the command opens the wizard.
    ASSERT_TRUE(picture.save(QString::fromStdString(e.dir.file("aw.jpi")), "JPG"));
    ModalDialogDriver wizard([&](QWidget &dialog) {
        auto &sheet = dynamic_cast<CActionWizardSheet &>(dialog);
        auto *select = sheet.findChild<CActWizSelectActionPage *>();
        // grab() makes the widget paint itself, so the state is read after a paint.
        select->Picture()->grab();
        EXPECT_TRUE(select->Picture()->IsLoaded()) << "the side picture is read as JPEG";
        choose(*select, "Dialog", "Dialog.Wait");
        // Help is asked for twice, by F1 in the action list and by the Help button on the settings
        // page, hence two entries in helpShown.
        QTest::keyClick(select->Actions(), Qt::Key_F1);
        ASSERT_TRUE(press(sheet, "Next >"));
        ASSERT_TRUE(press(sheet, "Help"));
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdAddAction);
    EXPECT_EQ(e.helpShown, std::vector<std::string>({"Dialog.Wait", "Dialog.Wait"}));
}

TEST(ActionProperties, CtrlEChangesOneArgumentOfTheCallAtTheCaret)
{
    WizardEditor e;
    const std::string line = "    r = Dialog.Message(\"a\", \"b\", MB_OK); -- keep";
    e.editor.SetText(line);
    // Column 12 lies inside the name "Dialog.Message", which covers columns 8 to 21 of this line.
    e.editor.SetCaret(0, 12);
    bool edited = false;
    ModalDialogDriver sheet([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Action Properties: Dialog.Message");
        auto *grid = dialog.findChild<CBWActionSettingsGrid *>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(rowValue(*grid, "Title"), "\"a\"");
        EXPECT_EQ(rowValue(*grid, "ResultVariable"), "r");
        // Only the second argument is changed. The indentation, the other arguments, the result
        // variable and the comment behind the call must come back as they were.
        type(*grid, "Text", "\"c\"");
        QTest::keyClick(grid->View(), Qt::Key_F1);
        grid->FindItem("Text")->Select();
        dialog.resize(460, 300);
        expectMatchesGolden(dialog.grab().toImage(), "action_properties");
        // True only if the OK button was found and clicked, and it stays false when an ASSERT
        // above leaves the handler early.
        edited = press(dialog, "OK");
    });
    QTest::keyClick(&e.editor, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(edited);
    EXPECT_EQ(e.helpShown, std::vector<std::string>({"Dialog.Message"})) << "F1";
    EXPECT_EQ(e.editor.GetText(), "    r = Dialog.Message(\"a\", \"c\", MB_OK); -- keep");
    EXPECT_EQ(e.editor.CaretLine(), 0);
    EXPECT_EQ(e.editor.CaretColumn(), 12);
}

TEST(ActionProperties, ADoubleClickEditsWhenTheOptionIsOn)
{
    for (const int option : {0, 1}) {
        WizardEditor e;
        e.editor.SetText("Dialog.Message(\"a\")");
        e.editor.SetDoubleClickEdits(option);
        // Scintilla takes the position as the second parameter of this message and leaves the
        // first unused. Position 3 lies inside the name of the action.
        const long x = e.editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 3L);
        const long y = e.editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 3L);
        // With the option off no sheet opens and this driver is never called, so ran() tells the
        // two cases apart. Cancel keeps the script out of it.
        ModalDialogDriver sheet([](QWidget &dialog) { press(dialog, "Cancel"); });
        // The y reported for a position is the top of its line, and the 4 pixels move the click
        // into the line.
        QTest::mouseDClick(e.editor.viewport(), Qt::LeftButton, {},
                           QPoint(static_cast<int>(x), static_cast<int>(y) + 4));
        // The sheet is modal: when it opened, it was answered before the click returned.
        EXPECT_EQ(sheet.ran(), option == 1) << option;
    }
}

// Two ways to leave the sheet without an edit: OK with nothing changed, and Cancel after a change,
// whose typed value must be dropped.
TEST(ActionProperties, OkWithoutAChangeOrCancelKeepsTheLineAsWritten)
{
    struct Case
    {
        const char *answer;
        bool change;
    };
    for (const Case &c : {Case{"OK", false}, Case{"Cancel", true}}) {
        WizardEditor e;
        // Uneven spacing, two other Lua string forms, a fourth argument where the definition has
        // three and no semicolon: writing the call back in the usual form would show in the
        // comparison.
        const std::string line = "Dialog.Message( 'a',[[b]] , MB_OK, extra )";
        e.editor.SetText(line);
        e.editor.SetCaret(0, 3);
        ModalDialogDriver sheet([&](QWidget &dialog) {
            auto *grid = dialog.findChild<CBWActionSettingsGrid *>();
            ASSERT_NE(grid, nullptr);
            if (c.change)
                type(*grid, "Title", "\"changed\"");
            clickButton(dialog, QString::fromUtf8(c.answer));
        });
        e.editor.OnCommand(CBWCodeEditorWnd::CmdEditAction);
        EXPECT_TRUE(sheet.ran()) << c.answer;
        EXPECT_EQ(e.editor.GetText(), line) << c.answer;
    }
}

TEST(ActionProperties, OkWhenTheGridCannotBeMadeLeavesTheScriptUnchanged)
{
    // The line as the author wrote it: its extra spacing, an argument beyond
    // the definition's and an empty one would all be rewritten by a write-back.
    const std::string line = "Dialog.Message(  \"a\" ,, 3, 4)";
    // The parse result is filled by hand because the sheet is called without an editor. The double
    // comma counts as an empty second argument, which makes four in all, and start and end span
    // the whole line.
    pm::ActionCallAtCaret parsed;
    parsed.name = "Dialog.Message";
    parsed.action.m_name = parsed.name;
    parsed.action.m_arguments = {"\"a\"", "", "3", "4"};
    parsed.callText = line;
    parsed.start = 0;
    parsed.end = static_cast<int>(line.size());

    struct
    {
        std::string text;
        std::string caption;
    } creation;
    // Lives outside the handler that creates it, because it has to wait for the window that
    // follows the message box.
    std::unique_ptr<ModalDialogDriver> ok;
    // Two windows come one after the other: first the message box, then the sheet. The driver for
    // the sheet is made before the box is closed, so it is already waiting when the sheet opens.
    ModalDialogDriver first([&](QWidget &box) {
        creation.text = qobject_cast<QMessageBox *>(&box) ?
            qobject_cast<QMessageBox *>(&box)->text().toStdString() : std::string();
        creation.caption = box.windowTitle().toStdString();
        ok = std::make_unique<ModalDialogDriver>(
            [](QWidget &sheet) { clickButton(sheet, QStringLiteral("OK")); });
        clickButton(box, QStringLiteral("OK"));
    });
    const auto result = RunActionPropertiesSheet(nullptr, line, parsed, nullptr, nullptr, {});
    EXPECT_EQ(creation.text, "Action grid could not be created.");
    EXPECT_EQ(creation.caption, "Creation Error");
    ASSERT_TRUE(ok && ok->ran());
    ASSERT_TRUE(result.has_value()) << "closed with OK";
    EXPECT_EQ(*result, line);
}

} // namespace

namespace {

// What each data type's row offers in the grid window.
TEST(ActionSettingsGrid, RowsFollowTheDataTypesAndARefusedValueChangesNothing)
{
    std::vector<std::unique_ptr<CActionArgument>> args;
    args.push_back(argument("Text", "string", "\"\""));
    args.push_back(argument("Count", "number", "1", "0,10"));
    args.push_back(argument("Shown", "boolean", "true"));
    // The empty entry between the two commas is dropped and the blank within "B C" is kept, so the
    // row offers two choices.
    args.push_back(argument("Style", "combo", "A", "A,,B C"));
    args.push_back(argument("Shade", "color", "0"));
    args.push_back(argument("Button", "Button", ""));
    args.push_back(argument("File", "file", ""));
    args.push_back(argument("Lines", "multiline", "\"\""));
    const auto action = definition("Test.Rows", "string", std::move(args));
    CBWActionEditorObjectList objects;
    // The "Button" data type picks the objects of that type. CTRL_BACK is added second but comes
    // first in the row's list.
    objects.push_back(std::make_unique<CBWActionEditorObject>("Button", "CTRL_NEXT"));
    objects.push_back(std::make_unique<CBWActionEditorObject>("Button", "CTRL_BACK"));
    CPMRAction record;
    record.m_name = "Test.Rows";
    // One text for each argument of the definition, matched by position. The sixth, for Button, is
    // empty, and its row shows CTRL_NEXT instead.
    record.m_arguments = {"\"a\"", "5", "true", "A", "255", "", "x", "\"l\""};
    record.m_returnVariables = {"out"};

    CBWActionSettingsGrid grid;
    ASSERT_TRUE(grid.Create(&record, action.get(), &objects));
    struct Row
    {
        const char *caption;
        const char *value;
        std::vector<std::string> list;
        int kind;
        bool luaText;
    };
    // Expected rows in the order of the arguments, with the result variable last. That is the only
    // row here which does not hold Lua text.
    const Row rows[] = {
        {"Text", "\"a\"", {}, CPMRXTPPropertyGridItem::KindText, true},
        {"Count", "5", {}, CPMRXTPPropertyGridItem::KindText, true},
        {"Shown", "true", {"true", "false"}, CPMRXTPPropertyGridItem::KindText, true},
        {"Style", "A", {"A", "B C"}, CPMRXTPPropertyGridItem::KindText, true},
        {"Button", "CTRL_NEXT", {"CTRL_BACK", "CTRL_NEXT"}, CPMRXTPPropertyGridItem::KindText,
         true},
        {"File", "x", {}, CPMRXTPPropertyGridItem::KindFileReference, true},
        {"Lines", "\"l\"", {}, CPMRXTPPropertyGridItem::KindMultiLineText, true},
        {"ResultVariable", "out", {}, CPMRXTPPropertyGridItem::KindText, false},
    };
    for (const Row &row : rows) {
        auto *item = dynamic_cast<CPMRXTPPropertyGridItem *>(grid.FindItem(row.caption));
        ASSERT_NE(item, nullptr) << row.caption;
        EXPECT_EQ(item->GetValue(), row.value) << row.caption;
        EXPECT_EQ(item->GetConstraints(), row.list) << row.caption;
        EXPECT_EQ(item->m_nKind, row.kind) << row.caption;
        EXPECT_EQ(item->m_bLuaText, row.luaText) << row.caption;
    }
    EXPECT_EQ(grid.FindItem("Shade"), nullptr) << "a colour has no row";

    // One refused value: nothing of the record changes, not even the rows before it.
    type(grid, "Text", "\"b\"");
    type(grid, "Count", "10.5");
    type(grid, "ResultVariable", "new");
    std::string error;
    EXPECT_FALSE(grid.ApplyToAction(error, record));
    EXPECT_EQ(error, "Number must be less than 10.000000.");
    EXPECT_EQ(record.m_arguments,
              std::vector<std::string>({"\"a\"", "5", "true", "A", "255", "", "x", "\"l\""}));
    EXPECT_EQ(record.m_returnVariables, std::vector<std::string>({"out"}));

    // Only Count is corrected. The other edits are still in the grid, so this second attempt
    // writes them as well. Zero is the lower limit itself and is accepted.
    type(grid, "Count", "0");
    EXPECT_TRUE(grid.ApplyToAction(error, record)) << error;
    // Button was never edited, yet the CTRL_NEXT its row displayed replaces the empty text. Shade
    // has no row, and its 255 must stay fifth so that the arguments behind it do not move up.
    EXPECT_EQ(record.m_arguments, std::vector<std::string>({"\"b\"", "0", "true", "A", "255",
                                                            "CTRL_NEXT", "x", "\"l\""}))
        << "the colour keeps its text in its place";
    EXPECT_EQ(record.m_returnVariables, std::vector<std::string>({"new"}));
}

} // namespace
