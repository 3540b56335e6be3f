/*
 * Drives the project settings pages and naming dialogs through real Qt widgets and checks what
 * they write back to the data behind them. A test fills a manager or data object, puts a page
 * built on it into a two-tab sheet, edits the fields, then leaves the tab or presses OK and reads
 * the object again. Modal boxes block the call that opens them, so a driver that will answer the
 * box is set up before the step that triggers it, and these drivers nest when a dialog raises a
 * message of its own. Some steps also compare a picture of the page or dialog with a stored golden
 * image, which makes the field contents and selection at that moment part of the test.
 */
#include "desktop/settings/project/CGenDesignOptions.h"
#include "desktop/settings/project/CGenDesignSessionVariablesPg.h"
#include "desktop/settings/project/CProjSettingsLogsPage.h"
#include "desktop/settings/project/CSystemRequirementsPage.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "desktop/settings/project/ProjectFilePropertyPages.h"
#include "desktop/settings/project/SessionVariableDialogs.h"

#include "desktop/common/conditions/COSCheckTreeCtrl.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/grid/CPMRXTPPropertyGridInplaceEdit.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "project/content/CProjectData.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Replaceable.h"
#include "project/build/CBuildConfigManager.h"
#include "project/variables/CSessionVariableManager.h"

#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Text and title of a message box, copied out while the box is open so they can be checked after
// it has closed. Both stay empty if no box was answered.
struct Message
{
    QString text;
    QString caption;
};

// Runs `step` and answers the message box it brings up with `button`.
Message answerMessage(const std::function<void()> &step,
                      const QString &button = QStringLiteral("OK"))
{
    // The driver must exist before step() runs, because step() does not return until the box it
    // opens has been answered. An ASSERT inside the callback leaves just the callback, so after a
    // failed cast the caller still gets a Message, with both strings empty.
    Message message;
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        message = {box->text(), box->windowTitle()};
        EXPECT_TRUE(pm::test::clickButton(dialog, button));
    });
    step();
    // A step that brings up no box is a failure here, so this helper cannot be used for a step
    // that is expected to stay silent.
    EXPECT_TRUE(driver.ran()) << "no message";
    return message;
}

// Runs `step`, which opens a dialog, and lets `action` answer it.
template <class Dialog> void answerDialog(const std::function<void()> &step,
                                          const std::function<void(Dialog &)> &action)
{
    // Works as answerMessage does, but hands the dialog to the caller with its own type. A dialog
    // of another type fails the cast, and action is then not called on it.
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        auto *typed = qobject_cast<Dialog *>(&dialog);
        ASSERT_NE(typed, nullptr);
        action(*typed);
    });
    step();
    EXPECT_TRUE(driver.ran()) << "no dialog";
}

// Presses OK as a user would, so the dialog's own checks run. The dialog must contain a button box
// with an OK button, as neither lookup is tested for null. When the dialog refuses with a message
// box, click() returns after that box is closed, which is why the tests wrap this call in
// answerMessage.
void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// A sheet holding one page, shown: the page is filled as the sheet shows it.
struct OnePageSheet
{
    // The second tab is a plain label that gives leavePage() somewhere to go. The constructor
    // waits until the window is exposed, so tests start with a page that has been shown. It uses
    // EXPECT because the ASSERT macros return from the enclosing function and cannot be used in a
    // constructor.
    OnePageSheet(QWidget *page, const QString &title, int width = 520, int height = 400,
                 const std::string &helpKey = {})
        : sheet(QStringLiteral("Project Settings"), nullptr, 0, width, height)
    {
        sheet.AddPage(page, title, helpKey);
        sheet.AddPage(new QLabel(QStringLiteral("Other")), QStringLiteral("Other"));
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
    }
    // A sheet that was closed with OK is hidden by now and is left alone. One that is still open,
    // as after a refusal, is cancelled.
    ~OnePageSheet()
    {
        if (sheet.isVisible())
            sheet.reject();
    }
    // Asks for tab 1, but the page may refuse to be left. Tests that expect a refusal wrap this in
    // answerMessage and then check that GetActiveIndex() is still 0.
    void leavePage() { sheet.TabControl()->setCurrentIndex(1); }
    void pressOk() { sheet.Buttons()->button(QDialogButtonBox::Ok)->click(); }

    CBWResizePropSheet sheet;
};

// --- Session variables

struct SessionVariables : ::testing::Test
{
    // The last argument is the variable's kind, which decides where it appears in the grid: 1
    // under Product Information, 2 under Folder Defaults, 10 under Custom, while 5 has no row. The
    // spaces around the product name are there to check trimming. All variables must be set before
    // the page is created and shown, since showing it fills the grid.
    void SetUp() override
    {
        // Qt widgets need an application object first. A failed ASSERT in SetUp also keeps the
        // test body from running, so no test goes on with a null page.
        ASSERT_NE(pm::test::testApplication(), nullptr);
        variables.SetVariable("%ProductName%", "  Pellmoor Demo ", 1);
        variables.SetVariable("%CompanyName%", "Pellmoor", 1);
        variables.SetVariable("%AppFolder%", "%ProgramFiles%\\Demo", 2);
        variables.SetVariable("%Hidden%", "kept", 5);
        variables.SetVariable("%Mine%", "mine", 10);
        variables.SetVariable("%Other%", "other", 10);
        page = new CGenDesignSessionVariablesPg(variables);
        sheet = std::make_unique<OnePageSheet>(page, QStringLiteral("Session Variables"));
    }

    // Selects a row by caption, for a variable or for a category such as "Custom". If the row is
    // missing, the ASSERT ends just this helper, and the test goes on with the previous selection.
    void select(const std::string &caption)
    {
        pm::PropertyGridItem *item = page->Grid()->FindItem(caption);
        ASSERT_NE(item, nullptr) << caption;
        item->Select();
    }

    // Names in the order the manager holds them, so a comparison catches reordering as well as
    // added, lost or renamed variables.
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const auto &variable : variables.GetVariables())
            list.push_back(variable->m_name);
        return list;
    }

    // Declared before the sheet so that it is destroyed after it: members go in reverse order, and
    // the sheet's destructor may still cancel a page that was built on these variables.
    CSessionVariableManager variables;
    // Handed to the sheet and not deleted by the fixture. Use it only while the sheet exists.
    CGenDesignSessionVariablesPg *page = nullptr;
    std::unique_ptr<OnePageSheet> sheet;
};

// Six variables give five rows: two product, one folder and two custom. The kind 5 variable is
// missing from the grid but keeps its value in the manager, so showing the page must not drop what
// it doesn't display.
TEST_F(SessionVariables, TheGridShowsThreeCategoriesAndHidesOtherKinds)
{
    const auto &rows = page->Grid()->root().GetChildItems();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetCaption(), "Product Information");
    EXPECT_EQ(rows[1]->GetCaption(), "Folder Defaults");
    EXPECT_EQ(rows[2]->GetCaption(), "Custom");
    EXPECT_EQ(rows[0]->GetChildItems().size(), 2u);
    EXPECT_EQ(rows[2]->GetChildItems().size(), 2u);
    EXPECT_EQ(page->Grid()->FindItem("%Hidden%"), nullptr);
    EXPECT_EQ(variables.GetValue("%Hidden%"), "kept");
    EXPECT_EQ(variables.GetValue("%ProductName%"), "Pellmoor Demo") << "values trimmed";
    EXPECT_FALSE(page->RemoveButton()->isEnabled());

    // Plain text: a path inserted into a value keeps its single backslashes.
    select("%AppFolder%");
    // The in-place editor belongs to the selected row, so the row has to be selected before the
    // editor is fetched. Row and editor each carry their own Lua flag, and both must be off for
    // inserted text to stay unescaped.
    auto *item = dynamic_cast<CPMRXTPPropertyGridItem *>(page->Grid()->GetSelectedItem());
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->m_bLuaText);
    auto *editor =
        qobject_cast<CPMRXTPPropertyGridInplaceEdit *>(page->Grid()->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->m_bLuaText);
    EXPECT_EQ(pm::insertedGridText("C:\\Data\\a.txt", editor->m_bLuaText), "C:\\Data\\a.txt");

    // An edit in the grid goes straight into the variable.
    select("%Mine%");
    EXPECT_TRUE(page->RemoveButton()->isEnabled());
    EXPECT_TRUE(page->RenameButton()->isEnabled());
    // Feeds the new text to the row directly, without typing into the editor. The variable is read
    // after the page has been left, and by then "  changed " must have become "changed".
    page->Grid()->FindItem("%Mine%")->OnValueChanged("  changed ");
    sheet->leavePage();
    EXPECT_EQ(variables.GetValue("%Mine%"), "changed");

    // Going back to the first tab shows the page again, and the row must now hold the trimmed text
    // instead of what was entered.
    sheet->sheet.TabControl()->setCurrentIndex(0);
    EXPECT_EQ(page->Grid()->FindItem("%Mine%")->GetValue(), "changed") << "shown trimmed";
    // The picture includes the selected row and the button states, so a fixed selection is made
    // before it is taken.
    select("%CompanyName%");
    expectMatchesGolden(page->grab().toImage(), "session_variables_page");
}

// Follows one Add dialog through two refusals to an accepted name. The dialog must survive each
// refusal with its input, and the accepted variable must reach both the manager and the grid.
TEST_F(SessionVariables, AddOffersTheNextFreeNameAndRefusesTakenAndEmptyNames)
{
    // These two go straight into the manager after the grid was filled. With %CustomVar% and
    // %CustomVar_1% taken, the first free name is %CustomVar_2%, so the proposal has to take
    // account of variables that were added behind the page's back.
    variables.SetVariable("%CustomVar%", "x", 10);
    variables.SetVariable("%CustomVar_1%", "y", 10);
    const auto add = [&] { page->AddButton()->click(); };
    answerDialog<CNewSessionVarDlg>(add, [&](CNewSessionVarDlg &d) {
        EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("%CustomVar_2%"));
        EXPECT_EQ(d.ValueEdit()->text(), QStringLiteral("Value"));
        // The name is trimmed before it is compared: "  %Mine%" with a trailing tab counts as the
        // existing %Mine%.
        d.NameEdit()->setText(QStringLiteral("  %Mine%\t"));
        // The message box opens on top of the Add dialog, whose own modal loop is still running,
        // so a second driver is nested inside the first one's callback.
        const Message taken = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(taken.text, QStringLiteral(
                                  "That session variable already exists. Choose a different "
                                  "variable name."));
        EXPECT_EQ(taken.caption, QStringLiteral("Variable Already Exists"));
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // After a refusal the whole name is selected, so typing replaces it.
        EXPECT_EQ(d.NameEdit()->selectedText(), d.NameEdit()->text());

        d.NameEdit()->setText(QStringLiteral("   "));
        const Message empty = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(empty.text, QStringLiteral("The session variable name cannot be empty."));
        EXPECT_EQ(empty.caption, QStringLiteral("Notice"));
        EXPECT_TRUE(d.isVisible());

        d.NameEdit()->setText(QStringLiteral(" %New% "));
        d.ValueEdit()->setText(QStringLiteral(" new value "));
        clickOk(d);
    });
    // Looked up without the spaces that were typed around the name, which shows that the stored
    // name is the trimmed one. The value is trimmed as well.
    const CSessionVar *added = variables.FindVariable("%New%");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_value, "new value");
    EXPECT_EQ(added->m_type, CSessionVar::Custom);
    EXPECT_EQ(variables.GetVariables().back().get(), added) << "appended at the end";
    // The new row must be selected, and under Custom, so that the next Rename or Remove applies to
    // it.
    ASSERT_NE(page->Grid()->GetSelectedItem(), nullptr);
    EXPECT_EQ(page->Grid()->GetSelectedItem()->GetCaption(), "%New%");
    EXPECT_EQ(page->Grid()->GetSelectedItem()->GetParentItem()->GetCaption(), "Custom");
}

TEST_F(SessionVariables, RenameTrimsAndRefusesATakenOrEmptyName)
{
    // Answers the rename dialog with `name` and returns the page's message.
    const auto renameTo = [&](const QString &name) {
        // This driver is held outside the dialog callback because the page may show its refusal
        // after the rename dialog has closed and that callback has returned. It lasts until
        // renameTo returns. answerMessage would not do here, as it fails when no box appears, and
        // two of the cases below expect none; seen then stays empty.
        std::unique_ptr<pm::test::ModalDialogDriver> message;
        Message seen;
        answerDialog<CDlgRenameSessionVar>([&] { page->RenameButton()->click(); },
                                           [&](CDlgRenameSessionVar &d) {
            EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("%Mine%"));
            d.NameEdit()->setText(name);
            message = std::make_unique<pm::test::ModalDialogDriver>([&](QWidget &box) {
                seen = {qobject_cast<QMessageBox *>(&box)->text(), box.windowTitle()};
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
            clickOk(d);
        });
        return seen;
    };
    // Selected again before each attempt, because the rename dialog is expected to open with
    // %Mine% in its name field.
    select("%Mine%");
    const Message taken = renameTo(QStringLiteral("  %Other% "));
    EXPECT_EQ(taken.text, QStringLiteral("That session variable already exists."));
    EXPECT_EQ(taken.caption, QStringLiteral("Cannot Add Item"));
    EXPECT_NE(variables.FindVariable("%Mine%"), nullptr);

    select("%Mine%");
    // Names are unique across all kinds: a custom variable cannot take the name of a product
    // variable either.
    const Message builtIn = renameTo(QStringLiteral("%ProductName%"));
    EXPECT_EQ(builtIn.text, QStringLiteral("That session variable already exists."));

    select("%Mine%");
    const Message empty = renameTo(QStringLiteral("  "));
    EXPECT_EQ(empty.text, QStringLiteral("The session variable name cannot be empty."));
    // After three refusals the list must be exactly the one from SetUp, in the same order.
    EXPECT_EQ(names(), (std::vector<std::string>{"%ProductName%", "%CompanyName%", "%AppFolder%",
                                                 "%Hidden%", "%Mine%", "%Other%"}));

    select("%Mine%");
    // Trimmed, this is the variable's current name. Finding the variable itself must not count as
    // a clash, so no message appears.
    EXPECT_EQ(renameTo(QStringLiteral(" %Mine% ")).text, QString()) << "its own name: silent";
    select("%Mine%");
    EXPECT_EQ(renameTo(QStringLiteral(" %Renamed% ")).text, QString());
    EXPECT_EQ(variables.FindVariable("%Mine%"), nullptr);
    ASSERT_NE(variables.FindVariable("%Renamed%"), nullptr);
    // The value moves along with the new name: "mine" was set under %Mine%.
    EXPECT_EQ(variables.GetValue("%Renamed%"), "mine");
    EXPECT_EQ(page->Grid()->GetSelectedItem()->GetCaption(), "%Renamed%");
}

// Checks the rule twice, in the button state and in the handler itself. Categories and built-in
// variables are refused with different texts.
TEST_F(SessionVariables, RemoveTakesOnlyCustomVariables)
{
    select("Custom");
    EXPECT_FALSE(page->RemoveButton()->isEnabled());
    // The handler is called directly because click() does nothing on a disabled button, so the
    // refusal text could not be reached that way.
    const Message category = answerMessage([&] { page->OnRemoveVariable(); });
    EXPECT_EQ(category.text, QStringLiteral("Categories cannot be removed."));
    EXPECT_EQ(category.caption, QStringLiteral("Notice"));
    EXPECT_EQ(answerMessage([&] { page->OnRenameVariable(); }).text,
              QStringLiteral("Categories cannot be renamed."));

    select("%ProductName%");
    EXPECT_FALSE(page->RemoveButton()->isEnabled());
    EXPECT_EQ(answerMessage([&] { page->OnRemoveVariable(); }).text,
              QStringLiteral("Only custom session variables can be removed."));
    EXPECT_EQ(answerMessage([&] { page->OnRenameVariable(); }).text,
              QStringLiteral("Only custom session variables can be renamed."));

    select("%Other%");
    page->RemoveButton()->click();
    EXPECT_EQ(variables.FindVariable("%Other%"), nullptr);
    EXPECT_EQ(page->Grid()->FindItem("%Other%"), nullptr);
    // Six variables from SetUp less the removed one. The earlier refusals must not have taken
    // anything out.
    EXPECT_EQ(variables.GetCount(), 5u);
    EXPECT_TRUE(sheet->sheet.isVisible()) << "no refusal closes the page";
}

// Shows how the two flags change the titles and messages of one dialog class. Fields are set
// before exec(), since the dialog shows them when it opens.
TEST(SessionVariableDialogs, ConstantModeAndTheRenameDialog)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    // Constant mode runs without a variable manager here, so the name checks in this mode must not
    // depend on one.
    CNewSessionVarDlg constant(nullptr);
    constant.m_bConstantMode = true;
    constant.m_strName = QStringLiteral("%Build%");
    answerDialog<CNewSessionVarDlg>([&] { constant.exec(); }, [&](CNewSessionVarDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("New Constant"));
        d.NameEdit()->setText(QStringLiteral(" "));
        const Message empty = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(empty.text, QStringLiteral("The constant name cannot be empty."));
        EXPECT_EQ(empty.caption, QStringLiteral("Notice"));
        d.NameEdit()->setText(QStringLiteral("%Build%"));
        d.ValueEdit()->setText(QStringLiteral("42"));
        expectMatchesGolden(pm::test::grabActive(d), "new_constant_dialog");
        clickOk(d);
    });
    // The refused empty name must not have ended the dialog with a result of its own. The outcome
    // comes from the second OK, which also copies the value back into the member.
    EXPECT_EQ(constant.result(), QDialog::Accepted);
    EXPECT_EQ(constant.m_strValue, QStringLiteral("42"));

    CNewSessionVarDlg renameConstant(nullptr);
    renameConstant.m_bConstantMode = true;
    // With both flags set, the title must combine them as "Rename Constant".
    renameConstant.m_bRename = true;
    answerDialog<CNewSessionVarDlg>([&] { renameConstant.exec(); }, [&](CNewSessionVarDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rename Constant"));
    });

    // Outside constant mode the dialog gets a manager, even an empty one. The name and value are
    // fixed here so that the picture doesn't depend on a computed proposal.
    CSessionVariableManager variables;
    CNewSessionVarDlg variable(&variables);
    variable.m_strName = QStringLiteral("%CustomVar%");
    variable.m_strValue = QStringLiteral("Value");
    answerDialog<CNewSessionVarDlg>([&] { variable.exec(); }, [&](CNewSessionVarDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("New Session Variable"));
        expectMatchesGolden(pm::test::grabActive(d), "new_session_variable_dialog");
    });
    CDlgRenameSessionVar rename;
    rename.m_strName = QStringLiteral("%Mine%");
    answerDialog<CDlgRenameSessionVar>([&] { rename.exec(); }, [&](CDlgRenameSessionVar &d) {
        expectMatchesGolden(pm::test::grabActive(d), "rename_session_variable_dialog");
    });
}

// --- System requirements

TEST(SystemRequirements, AnUntouchedTreeLeavesTheConditionBitForBit)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CPMRSetupRequirements requirements;
    // Bits no item stands for, in a partly chosen system.
    for (std::size_t i = 0; i < requirements.m_OSCond.size(); ++i)
        requirements.m_OSCond[i] = static_cast<std::uint16_t>(0x8001 + 0x0100 * i);
    // A copy taken before the page exists, to compare with after OK.
    const OSCondition stored = requirements.m_OSCond;
    requirements.m_RAM = 512;
    requirements.m_Action = CPMRSetupRequirements::TellAndStop;
    auto *page = new CSystemRequirementsPage(requirements);
    OnePageSheet sheet(page, QStringLiteral("System Requirements"), 640, 420);
    EXPECT_EQ(page->MemoryField()->value(), 512);
    // Button ids stand for the action: TellAndStop must check the button with id 1.
    EXPECT_EQ(page->ActionButtons()->checkedId(), 1);
    // One unrelated field is changed, so the test can tell that OK did write the page while
    // leaving the condition alone.
    page->WidthField()->setValue(800);
    sheet.pressOk();
    EXPECT_EQ(requirements.m_OSCond, stored);
    EXPECT_EQ(requirements.m_ScreenWidth, 800);
    EXPECT_EQ(requirements.m_RAM, 512);

    // A changed tree is written back.
    CPMRSetupRequirements changed;
    auto *second = new CSystemRequirementsPage(changed);
    OnePageSheet other(second, QStringLiteral("System Requirements"), 640, 420);
    const OSCondition before = changed.m_OSCond;
    // The space key acts on the current item of the tree, so the item and the focus are set first.
    // The ASSERT on IsChanged() makes sure the key took effect, otherwise the comparison after OK
    // would prove nothing.
    second->Tree()->setCurrentItem(second->Tree()->Item(0));
    second->Tree()->setFocus();
    QTest::keyClick(second->Tree(), Qt::Key_Space);
    ASSERT_TRUE(second->Tree()->IsChanged());
    other.pressOk();
    EXPECT_NE(changed.m_OSCond, before);
}

// Memory accepts 0 to 32000. The upper limit itself must pass, while 40000 is refused on leaving
// the tab.
TEST(SystemRequirements, RangesAreCheckedWhenThePageIsLeft)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CPMRSetupRequirements requirements;
    auto *page = new CSystemRequirementsPage(requirements);
    OnePageSheet sheet(page, QStringLiteral("System Requirements"), 640, 420);
    expectMatchesGolden(page->grab().toImage(), "system_requirements_page");
    // The field has to take 40000 as it is. If its own range cut the number down to the limit, the
    // page's check would not be reached and no message would appear.
    page->MemoryField()->setValue(40000);
    const Message refused = answerMessage([&] { sheet.leavePage(); });
    EXPECT_EQ(refused.text, QStringLiteral("Please enter an integer between 0 and 32000."));
    EXPECT_EQ(sheet.sheet.GetActiveIndex(), 0) << "the page is kept";
    page->MemoryField()->setValue(32000);
    // A depth of 300 must pass the check on OK and be stored unchanged.
    page->ColourDepthField()->setValue(300);
    sheet.pressOk();
    EXPECT_EQ(requirements.m_RAM, 32000);
    EXPECT_EQ(requirements.m_ColorDepth, 300);
}

// --- Advanced options

TEST(AdvancedOptions, IconPathChecksAndThePrivilegeWarning)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    // Records the topics instead of relying on the normal display. It is declared before the
    // override so that it outlives it.
    CPMRHelpTopicDisplayer help;
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    CProjectData data;
    data.m_MainWindowSettings.m_UseCustomIcon = 1;
    data.m_MainWindowSettings.m_CustomIcon = "C:\\Icons\\";
    data.m_UserPrivilegeLevel = 2;
    auto *page = new CGenDesignOptions(data);
    OnePageSheet sheet(page, QStringLiteral("Advanced"), 520, 460);
    EXPECT_FALSE(page->StartSilentBox()->isEnabled());
    EXPECT_TRUE(page->IconPathEdit()->isEnabled());
    expectMatchesGolden(page->grab().toImage(), "advanced_options_page");

    const Message slash = answerMessage([&] { sheet.leavePage(); });
    EXPECT_EQ(slash.text, QStringLiteral("Icon path cannot end in a slash (\"\\\")."));
    EXPECT_EQ(slash.caption, QStringLiteral("Notice"));
    EXPECT_EQ(sheet.sheet.GetActiveIndex(), 0);
    // Two characters, one below the minimum of three.
    page->IconPathEdit()->setText(QStringLiteral("C:"));
    EXPECT_EQ(answerMessage([&] { sheet.leavePage(); }).text,
              QStringLiteral("Icon path must be at least three characters."));

    // Unchecked, the path is not looked at.
    page->CustomIconBox()->click();
    // The field still holds the refused "C:". Leaving now succeeds because the path is checked
    // only while the box is ticked.
    EXPECT_FALSE(page->IconPathEdit()->isEnabled());
    sheet.leavePage();
    EXPECT_EQ(sheet.sheet.GetActiveIndex(), 1);
    sheet.sheet.TabControl()->setCurrentIndex(0);

    // As invoker: the warning; No keeps the choice without help.
    answerMessage([&] { page->PrivilegeButtons()->button(0)->click(); }, QStringLiteral("No"));
    EXPECT_EQ(page->PrivilegeButtons()->checkedId(), 0);
    EXPECT_TRUE(help.ShownTopics().empty());
    const Message warning = answerMessage(
        [&] { page->PrivilegeButtons()->button(1)->click(); }, QStringLiteral("Yes"));
    EXPECT_TRUE(warning.text.startsWith(QStringLiteral("It is not recommended")));
    EXPECT_EQ(help.ShownTopics(), std::vector<std::string>{"WINDOWS_VISTA"});

    // Ticking the box again brings the path check back, so the field needs a valid path before OK.
    // A variable such as %AppFolder% is accepted and stored unexpanded.
    page->CustomIconBox()->click();
    page->IconPathEdit()->setText(QStringLiteral("%AppFolder%\\setup.ico"));
    page->SilentAllowedBox()->click();
    EXPECT_TRUE(page->StartSilentBox()->isEnabled());
    sheet.pressOk();
    // The id of the checked privilege button is what gets stored: button 1 was clicked last,
    // replacing the 2 the data started with.
    EXPECT_EQ(data.m_UserPrivilegeLevel, 1);
    EXPECT_EQ(data.m_EnableSilentMode, 1);
    EXPECT_EQ(data.m_MainWindowSettings.m_CustomIcon, "%AppFolder%\\setup.ico");
}

// The project's files as the browse button sees them: one primer file.
class PrimerProject : public pm::FileReferenceProject, public pm::EditServices
{
public:
    PrimerProject()
    {
        primers.push_back(std::make_unique<CPrimerFile>());
        primers.back()->m_SourcePath = "C:\\art\\setup.ico";
    }
    const CSetupFileDataList &Files(bool) const override { return files; }
    CPrimerFileList &PrimerFiles() override { return primers; }
    CSetupFileData *AddFileToList(bool, const std::string &) override { return nullptr; }
    pm::FileReferenceProject *FileReferences() override { return this; }

    CSetupFileDataList files;
    CPrimerFileList primers;
};

TEST(AdvancedOptions, BrowsePicksAnIconAmongThePrimerFiles)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    PrimerProject project;
    // The page is given no project, so the browse dialog has to find the files through these
    // installed services. They are declared after the project and so are withdrawn before it is
    // destroyed.
    pm::ScopedEditServices services(project);
    CProjectData data;
    auto *page = new CGenDesignOptions(data);
    OnePageSheet sheet(page, QStringLiteral("Advanced"), 520, 460);
    EXPECT_FALSE(page->BrowseButton()->isEnabled());
    page->CustomIconBox()->click();
    ASSERT_TRUE(page->BrowseButton()->isEnabled());
    answerDialog<CInsertFileReferenceDlg>([&] { page->BrowseButton()->click(); },
                                          [&](CInsertFileReferenceDlg &d) {
        // The dialog must open on the source that lists primer files, with archive and external
        // files ruled out and a filter for files that can hold icons.
        EXPECT_EQ(d.m_nSource, 2);
        EXPECT_FALSE(d.m_bArchiveAllowed);
        EXPECT_FALSE(d.m_bExternalAllowed);
        EXPECT_EQ(d.m_strFilter, "*.ico|*.exe|*.dll");
        // The project's ordinary file list is empty, so a single row can only be the primer file.
        ASSERT_EQ(d.List()->count(), 1);
        d.List()->setCurrentRow(0);
        EXPECT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
    });
    // The source folder is dropped and replaced by the variable: C:\art\setup.ico becomes
    // %TempLaunchFolder%\setup.ico.
    EXPECT_EQ(page->IconPathEdit()->text(), QStringLiteral("%TempLaunchFolder%\\setup.ico"));
    sheet.pressOk();
    EXPECT_EQ(data.m_MainWindowSettings.m_CustomIcon, "%TempLaunchFolder%\\setup.ico");
}

// --- Log files

TEST(LogFiles, AFileNameWithoutAFolderIsRefused)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CProjectData data;
    data.m_LFCreate = 1;
    data.m_LFFilename = "logfile.txt";
    data.m_LFWriteMode = 1;
    data.m_LFActionDetailLevel = 2;
    auto *page = new CProjSettingsLogsPage(data);
    // The help key is passed with the page because the sheet, not the page, turns F1 into a topic.
    OnePageSheet sheet(page, QStringLiteral("Log Files"), 520, 400,
                       CProjSettingsLogsPage::kHelpKey);
    expectMatchesGolden(page->grab().toImage(), "log_files_page");

    // F1 on the page shows the page's topic through the sheet.
    CPMRHelpTopicDisplayer help;
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    // The window is made active before the key is sent, and the test stops here if that fails, so
    // a missing topic is not mistaken for a help error.
    sheet.sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet.sheet, pm::test::kEventGuardMs));
    QTest::keyClick(page->FileNameEdit(), Qt::Key_F1);
    EXPECT_EQ(help.ShownTopics(), std::vector<std::string>{"LOGS"});

    const Message refused = answerMessage([&] { sheet.pressOk(); });
    EXPECT_EQ(refused.text, QStringLiteral("Your log file name must specify a full path, such as "
                                           "%AppFolder%\\logfile.txt."));
    EXPECT_EQ(refused.caption, QStringLiteral("Notice"));
    EXPECT_TRUE(sheet.sheet.isVisible());
    // The refusal puts the focus in the field that has to be corrected.
    EXPECT_EQ(sheet.sheet.focusWidget(), page->FileNameEdit());

    // Two clicks switch logging off and on again. The first must disable the file name, and the
    // second is needed so that the name can be edited and is saved with logging on.
    page->CreateBox()->click();
    EXPECT_FALSE(page->FileNameEdit()->isEnabled());
    page->CreateBox()->click();
    page->FileNameEdit()->setText(QStringLiteral("%AppFolder%\\install.log"));
    page->DetailList()->setCurrentIndex(0);
    sheet.pressOk();
    EXPECT_FALSE(sheet.sheet.isVisible());
    EXPECT_EQ(data.m_LFFilename, "%AppFolder%\\install.log");
    // The write mode was not touched and must come back as it was, while the detail level follows
    // the list index, from 2 to 0.
    EXPECT_EQ(data.m_LFWriteMode, 1);
    EXPECT_EQ(data.m_LFActionDetailLevel, 0);
}

// --- Project file properties

TEST(ProjectFileProperties, GeneralWritesTheTextsAndRemembersTheAuthor)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    pm::IniSettingsProfile profile;
    CProjectData data;
    data.m_ProjFileDesc = "Demo";
    data.m_ProjFileAuthor = "Ann";
    data.m_ProjFileNotes = "First line\nSecond line";
    data.m_ProjFileCreatedVer = "7.0.0.0";
    data.m_ProjFileSavedVer = "7.1.0.0";
    {
        // The empty path stands for a project that has not been saved, which is why the file
        // fields read "Unsaved Document". The block ends before the second sheet is built, so the
        // first one is gone by then.
        auto *general = new CProjFilePropsGeneral(data, "", profile);
        auto *stats = new CProjFilePropsStats(data, "");
        CBWResizePropSheet sheet(QStringLiteral("Project File Properties"), nullptr, 0, 460, 420);
        sheet.AddPage(general, QStringLiteral("General"));
        sheet.AddPage(stats, QStringLiteral("Statistics"));
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
        EXPECT_EQ(general->FieldEdit(CProjFilePropsGeneral::FileName)->text(),
                  QStringLiteral("Unsaved Document"));
        general->FieldEdit(CProjFilePropsGeneral::Author)->setText(QStringLiteral("Bea"));
        sheet.reject();
        EXPECT_EQ(data.m_ProjFileAuthor, "Ann") << "Cancel changes nothing";
        // The fallback "none" comes back only if the key was not written. An empty fallback could
        // not be told from a stored empty author.
        EXPECT_EQ(profile.GetProfileString("Preferences", "LastAuthor", "none"), "none");
    }
    auto *general = new CProjFilePropsGeneral(data, "", profile);
    auto *stats = new CProjFilePropsStats(data, "");
    CBWResizePropSheet sheet(QStringLiteral("Project File Properties"), nullptr, 0, 460, 420);
    sheet.AddPage(general, QStringLiteral("General"));
    sheet.AddPage(stats, QStringLiteral("Statistics"));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
    // Taken before the edits below, so the picture still shows the author "Ann". It would differ
    // if the cancelled run had leaked its "Bea" into the data.
    expectMatchesGolden(general->grab().toImage(), "file_properties_general");
    general->FieldEdit(CProjFilePropsGeneral::Author)->setText(QStringLiteral("Bea"));
    general->FieldEdit(CProjFilePropsGeneral::Company)->setText(QStringLiteral("Pellmoor Ltd"));
    general->FieldEdit(CProjFilePropsGeneral::Url)->setText(QStringLiteral("https://example.org"));
    general->FieldEdit(CProjFilePropsGeneral::Email)->setText(QStringLiteral("bea@example.org"));
    // Moving to the statistics tab leaves the general page with its edits pending. They must still
    // be saved by the OK pressed from the other tab.
    sheet.TabControl()->setCurrentIndex(1);
    EXPECT_EQ(stats->FieldEdit(CProjFilePropsStats::Size)->text(),
              QStringLiteral("Unsaved Document"));
    EXPECT_EQ(stats->FieldEdit(CProjFilePropsStats::Accessed)->text(),
              QStringLiteral("Unsaved Document"));
    EXPECT_EQ(stats->FieldEdit(CProjFilePropsStats::SavedVersion)->text(),
              QStringLiteral("7.1.0.0"));
    expectMatchesGolden(stats->grab().toImage(), "file_properties_statistics");
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(data.m_ProjFileAuthor, "Bea");
    // The notes were not edited, and their line break must survive the trip through the text
    // control as a single \n.
    EXPECT_EQ(data.m_ProjFileNotes, "First line\nSecond line");
    // The four personal fields go to the profile as well as to the project, where they can be
    // picked up as the last used values.
    EXPECT_EQ(profile.GetProfileString("Preferences", "LastAuthor", ""), "Bea");
    EXPECT_EQ(profile.GetProfileString("Preferences", "LastCompany", ""), "Pellmoor Ltd");
    EXPECT_EQ(profile.GetProfileString("Preferences", "LastURL", ""), "https://example.org");
    EXPECT_EQ(profile.GetProfileString("Preferences", "LastEmail", ""), "bea@example.org");
}

// --- Naming dialogs

TEST(NamingDialogs, ANewBuildConfigurationSaysWhyItRefuses)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CBuildConfigManager configs;
    configs.AddConfig("Release");
    configs.AddConfig("Debug");
    CNewBuildConfigDlg dialog(configs);
    answerDialog<CNewBuildConfigDlg>([&] { dialog.exec(); }, [&](CNewBuildConfigDlg &d) {
        // Debug was added second but is listed first, so the list index doesn't follow the
        // manager's order. Index 1 further down is therefore Release.
        EXPECT_EQ(d.CopyList()->currentText(), QStringLiteral("Debug")) << "sorted";
        expectMatchesGolden(pm::test::grabActive(d), "new_build_configuration_dialog");
        const Message empty = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(empty.text, QStringLiteral("Build configuration name cannot be empty."));
        EXPECT_EQ(empty.caption, QStringLiteral("Notice"));
        // The comparison ignores case: "RELEASE" clashes with the existing "Release".
        d.NameEdit()->setText(QStringLiteral("RELEASE"));
        EXPECT_EQ(answerMessage([&] { clickOk(d); }).text,
                  QStringLiteral("That build configuration name is already used. Pick a "
                                 "unique name."));
        EXPECT_EQ(d.NameEdit()->selectedText(), QStringLiteral("RELEASE"));
        // Clears the choice of a configuration to copy. The name "Beta" is valid, so the message
        // can only be about the missing source.
        d.CopyList()->setCurrentIndex(-1);
        d.NameEdit()->setText(QStringLiteral("Beta"));
        EXPECT_EQ(answerMessage([&] { clickOk(d); }).text,
                  QStringLiteral("Choose the build configuration whose settings the new one "
                                 "copies."));
        EXPECT_TRUE(d.isVisible());
        d.CopyList()->setCurrentIndex(1);
        clickOk(d);
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("Beta"));
    // The dialog returns the manager's own object, not a copy, so the pointer is good only as long
    // as that configuration stays in the manager.
    EXPECT_EQ(dialog.m_pCopyFrom, configs.FindConfig("Release"));
}

TEST(NamingDialogs, DependencyModulesAndThemesRefuseEmptyNames)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CNewDependencyModuleDlg module;
    answerDialog<CNewDependencyModuleDlg>([&] { module.exec(); }, [&](CNewDependencyModuleDlg &d) {
        expectMatchesGolden(pm::test::grabActive(d), "new_dependency_module_dialog");
        const Message empty = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(empty.text, QStringLiteral("Dependency module name cannot be empty."));
        EXPECT_TRUE(d.isVisible());
        d.NameEdit()->setText(QStringLiteral("Runtime 4"));
        clickOk(d);
    });
    EXPECT_EQ(module.m_strName, QStringLiteral("Runtime 4"));

    const std::string themes = CDirectoryManager::GetFolder(1);
    // Must stop the test when the folder is unknown. With an empty string the path would become
    // "/Blue", and the calls below would create and later delete a folder at the root of the
    // drive.
    ASSERT_FALSE(themes.empty());
    // The taken theme is a real folder, because the dialog judges a name by what exists on disk.
    std::filesystem::create_directories(themes + "/Blue");
    CNewThemeName theme;
    answerDialog<CNewThemeName>([&] { theme.exec(); }, [&](CNewThemeName &d) {
        expectMatchesGolden(pm::test::grabActive(d), "new_theme_name_dialog");
        const Message empty = answerMessage([&] { clickOk(d); });
        EXPECT_EQ(empty.text, QStringLiteral("Theme name cannot be empty."));
        EXPECT_EQ(empty.caption, QStringLiteral("Notice"));
        // Names Windows takes for the folder "Blue", and a name of spaces
        // that names the themes folder itself.
        for (const QString &name :
             {QStringLiteral("Blue"), QStringLiteral("blue"), QStringLiteral("BLUE"),
              QStringLiteral("Blue."), QStringLiteral("Blue "), QStringLiteral("   ")}) {
            // Names the current case in a failure report, with quotes that make trailing spaces
            // visible.
            SCOPED_TRACE("\"" + name.toStdString() + "\"");
            d.NameEdit()->setText(name);
            const Message taken = answerMessage([&] { clickOk(d); });
            EXPECT_EQ(taken.text, QStringLiteral("A theme with that name already exists. "
                                                 "Choose a unique theme name."));
            EXPECT_EQ(taken.caption, QStringLiteral("Theme Already Exists"));
            EXPECT_TRUE(d.isVisible());
        }
        // A colon is one of the characters Windows does not allow in file names. It gets its own
        // message instead of the one for a taken name.
        d.NameEdit()->setText(QStringLiteral("Blue:Green"));
        EXPECT_EQ(answerMessage([&] { clickOk(d); }).text,
                  QStringLiteral("Theme name cannot contain characters: \\/:*?\"<>|"));
        d.NameEdit()->setText(QStringLiteral("Green"));
        clickOk(d);
    });
    EXPECT_EQ(theme.result(), QDialog::Accepted);
    EXPECT_EQ(theme.m_strName, QStringLiteral("Green"));
    // Deletes the folder made above so that later runs start without it. An ASSERT that fails
    // inside the dialog callback leaves only the callback, so this line is still reached.
    std::filesystem::remove_all(themes + "/Blue");
}

} // namespace
