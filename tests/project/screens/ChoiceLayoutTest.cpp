// The screens with choices laid out on the recording fakes: the fixed screens
// (Install Folder, Select Shortcut Folder, License Agreement, List Box) with
// their fitting rules, and the multi-item screens with their pools, column,
// row and grid placements and tab orders. The fakes measure every character 6
// pixels wide and every line 13 pixels high; the default control area is
// (15, 79, 482, 296).

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenInstallFolder.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenListBox.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pm;
using pm::test::describe;
using pm::test::FakeParentWindow;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

// Fixture shared by the layout tests. A test builds a screen, gives it a language with the
// messages it needs, lists items or changes settings, and then calls show, which places the
// controls. The expectations read the rectangles and flags left in those controls. A setting
// changed after a show reaches the rectangles through another show, which is why several tests
// show the same screen twice.
class ChoiceScreens : public ::testing::Test
{
protected:
    // Each fake is declared before the scoped object that takes it. Members are built in this
    // order and destroyed in reverse, so a scoped object is gone before the fake it was given.
    // Keep the pairs in this order when adding another one.
    FakeScreenWindowFactory factory;
    ScopedScreenWindowFactory useFactory{factory};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    FakeParentWindow parent;

    // One language, English, holding the screen's default messages with the
    // overrides applied, selected.
    static void giveLanguage(CPMRScreenBase &screen, const Messages &overrides = {})
    {
        // The file is filled while this function still owns it; the screen takes ownership in
        // AddLanguage below.
        auto file = std::make_unique<CPMRLanguageFile>();
        file->m_map.m_name = "English";
        file->m_map.m_primary = 9;
        file->m_map.m_default = 1;
        // The defaults go in first so that an override replaces one message and the rest keep
        // their default text. A test therefore names just the messages whose text or size it
        // depends on.
        screen.GetDefaultMessages(file->m_messages);
        for (const auto &[id, text] : overrides)
            CPMRScreenBase::SetMessageInList(file->m_messages, id, text);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards and
        // SelectLanguageFile still needs the address.
        CPMRLanguageFile *selected = file.get();
        // Clearing first lets a test call this again on the same screen. The second set of
        // overrides then replaces the first completely instead of adding to it, as the Buttons
        // test relies on.
        screen.ClearLanguages();
        screen.AddLanguage(std::move(file));
        screen.m_LanguageManager.SelectLanguageFile(selected);
    }

    // Runs the layout with the fixture's parent window. Calling it again places the controls anew
    // from the screen's current settings, with whatever state the first pass left in the screen.
    void show(CPMRScreenBase &screen) { screen.CreateScreen(&parent, false, {}, 0); }

    // A screen whose control area is `height` pixels high.
    static void setAreaHeight(CPMRScreenBase &screen, int height)
    {
        // Top banner 64, body to 51 above the bottom, margins of 15.
        {
            // The style is changed in a local object, so the new height takes effect through the
            // SetStyle call and shows in the rectangles at the next show.
            CStyleData style = screen.GetStyle();
            // The 145 pixels are 64 + 51 + 15 + 15. The default area of 217 pixels thus belongs to
            // a screen 362 high: its top is 64 + 15 = 79 and its bottom 362 - 51 - 15 = 296. A
            // height of 20 keeps the top at 79 and moves the bottom to 99.
            style.m_ScreenH = height + 145;
            screen.SetStyle(style);
        }
    }
};

// Finds a control by id and casts it to the type the test expects. An unknown id and a control of
// another type both end in the same exception, so callers can use the reference without a check.
template <class Control>
Control &control(const CPMRScreenBase &screen, int id)
{
    auto *found = dynamic_cast<Control *>(screen.FindControlById(id));
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // reference. The exception ends the test instead, and its text names the id.
    if (!found)
        throw std::runtime_error("no control " + std::to_string(id));
    return *found;
}

// Gives a control's rectangle as text in the order left, top, right, bottom, so a failed
// comparison prints both rectangles in full.
std::string rectOf(const CPMRScreenBase &screen, int id)
{
    const CPMRCtrlBase *c = screen.FindControlById(id);
    // The word for an absent control matches no rectangle, so a missing id fails the comparison
    // instead of dereferencing null.
    return c ? describe(c->m_Rect) : "missing";
}

// Lists the indexes as the property pages do: in the list, shown and enabled.
template <class Screen>
void layoutListItems(Screen &screen, std::initializer_list<int> indexes,
               bool (Screen::*add)(int), std::initializer_list<int> baseIds)
{
    // The order of the indexes matters: it is the order in which the items are added, and the
    // layout and the tab orders follow it rather than the ids. For {4, 1} item 4 is placed and
    // numbered before item 1.
    for (int index : indexes) {
        // Adding comes before the flags are set, so the flags below have the last word. A failed
        // ASSERT leaves this helper alone, not the calling test, which goes on with the items
        // listed so far.
        ASSERT_TRUE((screen.*add)(index));
        for (int base : baseIds) {
            // An item may consist of several controls whose ids run in parallel. With bases 211
            // and 502, index 1 stands for label 212 and combo box 503.
            CPMRCtrlBase *c = screen.FindControlById(base + index);
            ASSERT_NE(c, nullptr);
            c->m_Visible = 1;
            c->m_Enabled = 1;
        }
    }
}

// Collects the tab orders in the order of the given ids, so one vector comparison checks the whole
// sequence. Every id must exist on the screen, as the pointer is used unchecked.
std::vector<int> tabOrders(const CPMRScreenBase &screen, std::initializer_list<int> ids)
{
    std::vector<int> orders;
    for (int id : ids)
        orders.push_back(screen.FindControlById(id)->m_TabOrder);
    return orders;
}

} // namespace

// --- the screen table -------------------------------------------------------

TEST_F(ChoiceScreens, ScreenFactoryMakesEachType)
{
    // Each type number must give a screen of the matching class that also reports the number back
    // in m_Type. The trace names the type, since the loop body is the same for all rows.
    const struct
    {
        int type;
        const char *className;
    } rows[] = {
        {110, "CPMRScreenInstallFolder"}, {115, "CPMRScreenSelectShortcutFolder"},
        {120, "CPMRScreenEditFields"},    {125, "CPMRScreenLicenseAgreement"},
        {135, "CPMRScreenRadioButtons"},  {140, "CPMRScreenComboBoxes"},
        {150, "CPMRScreenCheckBoxes"},    {160, "CPMRScreenListBox"},
        {165, "CPMRScreenButtons"},
    };
    // A null result ends the test through the ASSERT, because the two checks after it use the
    // screen.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        auto screen = CreateScreenOfType(row.type, 1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_Type, row.type);
        EXPECT_EQ(screen->runtimeClass().name(), row.className);
    }
}

// --- Install Folder ---------------------------------------------------------

TEST_F(ChoiceScreens, InstallFolderStacksAndFitsItsControls)
{
    // With room for everything the gaps are 30 below the instructions, 5 below the label, 45 below
    // the edit field and 10 between the space lines. So the label starts at 92 + 30 = 122, the
    // field at 135 + 5 = 140, and the lines at 163 + 45 = 208 and 221 + 10 = 231.
    const struct
    {
        // At 150 pixels the gaps of 30, 45 and 10 become 11, 26 and 5. The first two lose 19
        // pixels each; the third would fall below 5 and stops there. The gap between label and
        // field is 5 already and stays.
        int areaHeight;
        // A hidden space line takes no room. It gets an empty rectangle at the bottom of the edit
        // field, 163, and a line that follows it takes its place at 208.
        bool requiredShown;
        bool availableShown;
        // The button is its text plus 22 pixels wide: "Change..." gives 9 * 6 + 22 = 76, from 406
        // to 482, and the field ends 5 pixels before it at 401. Sixty letters would need 382
        // pixels, so the width stops at half of 467, rounded down to 233, and the button starts at
        // 249.
        std::string browseText;
        // The button is 25 pixels high beside a field of 23, so it normally starts one pixel above
        // the field. In the 20 pixel area the field is cut to 20 and the button keeps its 25.
        const char *top, *label, *edit, *browse, *required, *available;
        const char *why;
    } rows[] = {
        {217, true, true, "Change...", "(15,79,482,92)", "(15,122,482,135)", "(15,140,401,163)",
         "(406,139,482,164)", "(15,208,482,221)", "(15,231,482,244)", "room for everything"},
        {217, false, true, "Change...", "(15,79,482,92)", "(15,122,482,135)",
         "(15,140,401,163)", "(406,139,482,164)", "(15,163,482,163)", "(15,208,482,221)",
         "the available line moves up to 45 pixels below the edit field"},
        {217, false, false, "Change...", "(15,79,482,92)", "(15,122,482,135)",
         "(15,140,401,163)", "(406,139,482,164)", "(15,163,482,163)", "(15,163,482,163)",
         "without both space lines"},
        {217, true, true, std::string(60, 'W'), "(15,79,482,92)", "(15,122,482,135)",
         "(15,140,244,163)", "(249,139,482,164)", "(15,208,482,221)", "(15,231,482,244)",
         "a wide button keeps to the right half"},
        {150, true, true, "Change...", "(15,79,482,92)", "(15,103,482,116)",
         "(15,121,401,144)", "(406,121,482,146)", "(15,170,482,183)", "(15,188,482,201)",
         "gaps shrink together, none below 5"},
        {20, true, true, "Change...", "(15,79,482,79)", "(15,79,482,79)", "(15,79,401,99)",
         "(406,79,482,104)", "(15,99,482,99)", "(15,99,482,99)",
         "too low for the edit field: it takes the whole area"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenInstallFolder screen;
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Top"},
                              {"IDS_CTRL_STATICTEXT_LABEL_01", "Label"},
                              {"IDS_CTRL_BUTTON_BROWSE", row.browseText},
                              {"IDS_CTRL_STATICTEXT_SPACEREQUIRED", "Req"},
                              {"IDS_CTRL_STATICTEXT_SPACEAVAILABLE", "Avail"}});
        // Height and visibility are set before show because the layout reads both; the flags
        // decide which lines take part.
        setAreaHeight(screen, row.areaHeight);
        control<CPMRCtrlStaticText>(screen, 208).m_Visible = row.requiredShown;
        control<CPMRCtrlStaticText>(screen, 207).m_Visible = row.availableShown;
        show(screen);
        // Guards the arithmetic in setAreaHeight. If the banner or margins changed, this stops the
        // test before six rectangles fail for a reason that is hard to see.
        ASSERT_EQ(screen.GetControlArea().height(), row.areaHeight);
        EXPECT_EQ(rectOf(screen, 203), row.top);
        EXPECT_EQ(rectOf(screen, 211), row.label);
        EXPECT_EQ(rectOf(screen, 801), row.edit);
        EXPECT_EQ(rectOf(screen, 110), row.browse);
        EXPECT_EQ(rectOf(screen, 208), row.required);
        EXPECT_EQ(rectOf(screen, 207), row.available);
    }
}

TEST_F(ChoiceScreens, InstallFolderTextsAndVariable)
{
    // The label's default message contains the product name variable, so its value must be known
    // when the text is read further down.
    project.variables.SetVariable("%ProductName%", "Widget", 10);
    CPMRScreenInstallFolder screen;
    // The tab orders come from the constructor; no language has been given and nothing shown yet.
    // They follow the layout from top to bottom, with the button right after the field.
    EXPECT_EQ(tabOrders(screen, {203, 211, 801, 110, 208, 207}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    giveLanguage(screen);
    // The screen's variable is set before show, and the edit field must carry it afterwards. The
    // field's text is separate: it stays "%AppFolder%", unexpanded, although the variable is now
    // another one.
    screen.m_Variable = "%Target%";
    show(screen);
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).GetText(), "Install Widget to:");
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 801).m_Variable, "%Target%");
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 801).m_Text, "%AppFolder%");
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 801).m_MaskReturnMode, 1);
    EXPECT_EQ(control<CPMRCtrlButton>(screen, 110).GetText(), "Change...");
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 203).m_bPrefix, 0);
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).m_bPrefix, 1);
}

// --- Select Shortcut Folder -------------------------------------------------

TEST_F(ChoiceScreens, ShortcutFolderTakesPerUserFromTheProject)
{
    // The profile is set before the screen is built, since the constructor already derives the
    // combo box's per-user setting from it. The two are opposites: profile 0 gives 1 and profile 1
    // gives 0.
    for (std::uint8_t profile : {0, 1}) {
        SCOPED_TRACE(int(profile));
        project.userProfile = profile;
        CPMRScreenSelectShortcutFolder screen;
        EXPECT_EQ(control<CPMRCtrlComboBox>(screen, 501).m_PerUser, profile == 0 ? 1 : 0);
        // A value that neither profile produces. If show did not derive the setting again from the
        // project, the 7 would still be there in the check below.
        control<CPMRCtrlComboBox>(screen, 501).m_PerUser = 7;
        giveLanguage(screen);
        show(screen);
        const auto &combo = control<CPMRCtrlComboBox>(screen, 501);
        EXPECT_EQ(combo.m_PerUser, profile == 0 ? 1 : 0);
        EXPECT_EQ(combo.m_ShowShortcutFolders, 1);
        EXPECT_EQ(combo.m_Variable, "%AppShortcutFolderName%");
        EXPECT_EQ(combo.m_Text, "%AppShortcutFolderName%");
    }
}

TEST_F(ChoiceScreens, ShortcutFolderLayoutAndItsRadioGroup)
{
    CPMRScreenSelectShortcutFolder screen;
    // The radio buttons have tab orders 35 and 40, far from the 1, 2, 3 above them. The gaps are
    // part of what is checked, so renumbering them in sequence would fail here.
    EXPECT_EQ(tabOrders(screen, {203, 211, 501, 600, 601}), (std::vector<int>{1, 2, 3, 35, 40}));
    // The two radio texts are the extremes for the width rule: an empty one, which must still give
    // a usable width, and one of 100 * 6 = 600 pixels, which is wider than the 467 pixels of the
    // area.
    giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Top"},
                          {"IDS_CTRL_RADIOBTN_PERUSER", ""},
                          {"IDS_CTRL_RADIOBTN_ALLUSERS", std::string(100, 'W')}});
    show(screen);
    EXPECT_EQ(rectOf(screen, 203), "(15,79,482,92)");
    EXPECT_EQ(rectOf(screen, 211), "(15,122,482,135)");
    EXPECT_EQ(rectOf(screen, 501), "(15,140,482,163)");
    const auto &perUser = control<CPMRCtrlRadioButton>(screen, 600);
    const auto &allUsers = control<CPMRCtrlRadioButton>(screen, 601);
    // The first button starts 45 pixels below the combo box, 163 + 45 = 208. It is 15 high, and
    // the second follows after another 5 pixels at 228.
    EXPECT_EQ(perUser.m_Rect.top, 208);
    EXPECT_EQ(perUser.m_Rect.height(), 15);
    EXPECT_GE(perUser.m_Rect.width(), 10) << "an empty text is still 10 wide";
    EXPECT_EQ(describe(allUsers.m_Rect), "(15,228,482,243)") << "clipped to the area";
    // Both buttons belong to one group running from 600 to 601, and the group flag is set on the
    // first of them alone.
    EXPECT_EQ(perUser.m_StartID, 600);
    EXPECT_EQ(allUsers.m_EndID, 601);
    EXPECT_EQ(perUser.m_Group, 1);
    EXPECT_EQ(allUsers.m_Group, 0);

    // Too low for the combo box: it takes the whole area.
    setAreaHeight(screen, 20);
    // The same screen is laid out a second time, so rectangles from the roomy pass must be
    // overwritten. The combo box fills all 20 pixels, 79 to 99, and the texts and buttons shrink
    // to no height.
    show(screen);
    EXPECT_EQ(rectOf(screen, 203), "(15,79,482,79)");
    EXPECT_EQ(rectOf(screen, 501), "(15,79,482,99)");
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 601).m_Rect.height(), 0);

    // A missing message is ignored.
    screen.OnCtrlMessage(nullptr);
}

// When the gaps cannot shrink enough, the texts give way by their shares of
// the room the field leaves: the instructions first, the lines below last.
TEST_F(ChoiceScreens, FolderScreensTextsGiveWayWhenTheAreaIsLow)
{
    // This makes 660 characters, or 3960 pixels of text. In 467 pixels that is at least 9 lines
    // and 117 pixels, more than the highest area in either table, so the instructions have to be
    // cut in every row.
    std::string longTop;
    for (int i = 0; i < 60; ++i)
        longTop += "Many words ";
    const struct
    {
        int areaHeight;
        const char *top, *label, *field, *below1, *below2;
    } installRows[] = {
        {70, "(15,79,482,104)", "(15,109,482,114)", "(15,119,401,142)", "(15,147,482,152)",
         "(15,157,482,164)"},
        {110, "(15,79,482,128)", "(15,133,482,143)", "(15,148,401,171)", "(15,176,482,186)",
         "(15,191,482,204)"},
    };
    for (const auto &row : installRows) {
        SCOPED_TRACE("Install Folder, area " + std::to_string(row.areaHeight));
        CPMRScreenInstallFolder screen;
        // The other texts keep their default messages, so the long instructions alone cause the
        // shortage.
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", longTop}});
        setAreaHeight(screen, row.areaHeight);
        show(screen);
        EXPECT_EQ(rectOf(screen, 203), row.top);
        EXPECT_EQ(rectOf(screen, 211), row.label);
        EXPECT_EQ(rectOf(screen, 801), row.field);
        EXPECT_EQ(rectOf(screen, 208), row.below1);
        EXPECT_EQ(rectOf(screen, 207), row.below2);
    }
    // The field again keeps 23 pixels with gaps of 5. From 60 to 80 to 110 pixels the instructions
    // grow from 14 to 22 to 34, the label from 5 to 8 to 13, and each radio button from 3 to 5 to
    // 8. The right edges 278 and 266 are the same in all rows, because a radio button's width does
    // not depend on the area's height.
    const struct
    {
        int areaHeight;
        const char *top, *label, *field, *below1, *below2;
    } shortcutRows[] = {
        {60, "(15,79,482,93)", "(15,98,482,103)", "(15,108,482,131)", "(15,136,278,139)",
         "(15,144,266,147)"},
        {80, "(15,79,482,101)", "(15,106,482,114)", "(15,119,482,142)", "(15,147,278,152)",
         "(15,157,266,162)"},
        {110, "(15,79,482,113)", "(15,118,482,131)", "(15,136,482,159)", "(15,164,278,172)",
         "(15,177,266,185)"},
    };
    // A new screen for each row keeps the result independent of the rows before it.
    for (const auto &row : shortcutRows) {
        SCOPED_TRACE("Select Shortcut Folder, area " + std::to_string(row.areaHeight));
        CPMRScreenSelectShortcutFolder screen;
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", longTop}});
        setAreaHeight(screen, row.areaHeight);
        show(screen);
        EXPECT_EQ(rectOf(screen, 203), row.top);
        EXPECT_EQ(rectOf(screen, 211), row.label);
        EXPECT_EQ(rectOf(screen, 501), row.field);
        EXPECT_EQ(rectOf(screen, 600), row.below1);
        EXPECT_EQ(rectOf(screen, 601), row.below2);
    }
}

// --- License Agreement ------------------------------------------------------

TEST_F(ChoiceScreens, LicenseLayoutAndRememberedChoice)
{
    CPMRScreenLicenseAgreement screen;
    giveLanguage(screen);
    show(screen);
    // The layout works upwards from the bottom: the lower button ends at 296 + 5 = 301, the upper
    // one 5 pixels above it at 281, and the text takes the rest down to 261.
    EXPECT_EQ(rectOf(screen, 603), "(15,286,482,301)") << "5 pixels below the control area";
    EXPECT_EQ(rectOf(screen, 602), "(15,266,482,281)");
    EXPECT_EQ(rectOf(screen, 400), "(15,79,482,261)");
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 602).m_CheckState, 1) << "agree at first";
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 603).m_CheckState, 0);
    EXPECT_EQ(control<CPMRCtrlScrollingText>(screen, 400).GetText(),
              "Insert your license agreement text here...");

    // Choosing "do not agree" in the preview is remembered.
    screen.CreateControlWindows(&parent, {0, 0}, {0, 0});
    // The choice is made while the control windows exist. The screen must have taken it into
    // m_Checked once they are destroyed, and the next show sets the buttons from m_Checked. The
    // value 1 stands for the second button, 603, and 0 for the first.
    control<CPMRCtrlRadioButton>(screen, 603).SetCheck(1);
    screen.DestroyControlWindows();
    EXPECT_EQ(screen.m_Checked, 1);
    show(screen);
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 602).m_CheckState, 0);
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 603).m_CheckState, 1);
    // The reset comes after the choice was changed from its initial value, so a reset that put
    // back the initial 0 would be noticed.
    screen.ResetToDefaults();
    EXPECT_EQ(screen.m_Checked, 1) << "a reset keeps the choice";

    // Reading a saved screen keeps its choice, whatever its old buttons held.
    for (int checked : {0, 1}) {
        // The screen is saved without having been shown. Its buttons were not set to match
        // m_Checked, so the saved choice has to come from the member and not from the buttons.
        CPMRScreenLicenseAgreement saved;
        saved.m_Name = "Licence";
        saved.m_Checked = checked;
        CXmlDocument doc;
        doc.AddElement("Screens");
        saved.SaveXml(doc, false);
        CXmlDocument in(doc.GetDocument());
        // The reader must stand on the enclosing element before the screen is loaded from it.
        in.FindNextElement("Screens");
        CPMRScreenLicenseAgreement back;
        // The target starts with the opposite choice. For a saved 0 it holds 1, so a load that
        // left the member alone would fail in both rounds of the loop.
        back.m_Checked = 1 - checked;
        ASSERT_TRUE(back.LoadXml(in, false));
        EXPECT_EQ(back.m_Checked, checked);
    }
}

TEST_F(ChoiceScreens, LicenseFileIsShownAsItIs)
{
    test::TempDir dir;
    // The file's content holds a variable that does have a value. If the screen expanded the text
    // it read, "Widget" would appear in place of the variable.
    test::writeBytes(dir.file("licence.txt"), "Terms of %ProductName%");
    project.variables.SetVariable("%ProductName%", "Widget", 10);
    // The path, unlike the content, is expanded: the file is found through this variable, and the
    // error text for the missing file shows the full path instead of the variable.
    project.variables.SetVariable("%Dir%", dir.path(), 10);
    const struct
    {
        std::string file;
        std::string expected;
    } rows[] = {
        {"%Dir%/licence.txt", "Terms of %ProductName%"},
        {"%Dir%/missing.txt",
         "Error: The specified file: '" + dir.file("missing.txt") + "' could not be found."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        CPMRScreenLicenseAgreement screen;
        giveLanguage(screen, {{"IDS_CTRL_SCROLLTEXT_FILE", row.file}});
        // With this setting the control's text comes from the file named in the message, not from
        // the message itself. It has to be set before show, after which the text is compared.
        control<CPMRCtrlScrollingText>(screen, 400).m_SpecifyType = 0;
        show(screen);
        EXPECT_EQ(control<CPMRCtrlScrollingText>(screen, 400).GetText(), row.expected);
    }
}

// --- List Box screen --------------------------------------------------------

TEST_F(ChoiceScreens, ListBoxScreenKeepsHalfTheAreaForTheList)
{
    // Ten lines measure 130 pixels, more than half of the 217 pixel area, so the list can keep its
    // share only if this text is cut.
    std::string tenLines = "a";
    for (int i = 1; i < 10; ++i)
        tenLines += "\r\na";
    // Half of 217 leaves about 108 pixels, less 5 for each of the two gaps, for both texts. In the
    // third row 130 and 65 pixels compete: the taller comes down to the other's height, then both
    // shrink to 49. The list gets 217 - 49 - 49 - 10 = 109 pixels, from 133 to 242. Still longer
    // texts end in the same rectangles.
    const struct
    {
        std::string top;
        std::string bottom;
        const char *topRect, *bottomRect, *listRect;
        const char *why;
    } rows[] = {
        {"Pick one:", "", "(15,79,482,92)", "(15,283,482,296)", "(15,97,482,278)",
         "an empty bottom text measures as one empty line"},
        {"Pick one:", "Then Next.", "(15,79,482,92)", "(15,283,482,296)", "(15,97,482,278)",
         "the list lies between the texts, 5 pixels from each"},
        {tenLines, "a\r\na\r\na\r\na\r\na", "(15,79,482,128)", "(15,247,482,296)",
         "(15,133,482,242)", "the taller text gives way first, then both"},
        {tenLines + "\r\n" + tenLines + "\r\n" + tenLines, tenLines + "\r\n" + tenLines,
         "(15,79,482,128)", "(15,247,482,296)", "(15,133,482,242)", "both very long"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenListBox screen;
        // The list comes between the two texts in the tab order, 1, 2, 3, as it does on the
        // screen, although its id is the highest.
        EXPECT_EQ(tabOrders(screen, {203, 204, 1400}), (std::vector<int>{1, 3, 2}));
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", row.top},
                              {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", row.bottom},
                              {"IDS_CTRL_LISTBOX", "One\r\nTwo;;2"}});
        show(screen);
        EXPECT_EQ(rectOf(screen, 203), row.topRect);
        EXPECT_EQ(rectOf(screen, 204), row.bottomRect);
        EXPECT_EQ(rectOf(screen, 1400), row.listRect);
        // The second line of the message carries a value after the two semicolons and still counts
        // as one item.
        EXPECT_EQ(control<CPMRCtrlListBox>(screen, 1400).m_Items.size(), 2u);
    }

    // A control area too low for half of it and 10 pixels: the texts give
    // way entirely and the layout ends.
    CPMRScreenListBox low;
    giveLanguage(low, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", tenLines}});
    // Half of 6 pixels less the 10 for the gaps is below zero, so nothing is left for the texts.
    // Just the top text's rectangle is checked, since the layout stops early.
    setAreaHeight(low, 6);
    show(low);
    EXPECT_EQ(rectOf(low, 203), "(15,79,482,79)");
}

// --- the multi-item screens: pools and tab orders ---------------------------

TEST_F(ChoiceScreens, NewMultiItemScreensHaveTheirPools)
{
    // Each row checks the first and last item of a pool, which fixes its size and numbering
    // without listing all ids. For the combo boxes, label 214 is the fourth label: three pairs
    // before it use 1 to 6, so it has 7, its box 8 and the bottom text 9.
    const struct
    {
        int type;
        std::vector<int> ids;
        std::vector<int> orders;
        // The counter ends on the bottom text's own tab order. This matters to Check Boxes, whose
        // counter is still at 32 when the first show hands out numbers.
        int tabCounter;
        const char *why;
    } rows[] = {
        {150, {203, 1300, 1331, 204}, {0, 0, 31, 32}, 32, "the top text takes no tab order"},
        {135, {203, 604, 635, 204}, {0, 1, 32, 33}, 33, "the top text advances the counter"},
        {140, {203, 211, 502, 214, 505, 204}, {0, 1, 2, 7, 8, 9}, 9, "label before combo box"},
        {120, {203, 211, 821, 121, 242, 852, 152, 204}, {0, 0, 1, 2, 93, 94, 95, 96}, 96,
         "label, edit field, button"},
        {165, {203, 121, 211, 126, 216, 204}, {0, 1, 2, 11, 12, 13}, 13, "button before label"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        auto screen = CreateScreenOfType(row.type, 0);
        // The pool members belong to a second class that the screen object is also derived from,
        // so the cast goes sideways. On a reference a failed cast throws, which fails the test.
        auto &items = dynamic_cast<MultiItemScreen &>(*screen);
        std::vector<int> orders;
        for (int id : row.ids)
            orders.push_back(control<CPMRCtrlBase>(*screen, id).m_TabOrder);
        EXPECT_EQ(orders, row.orders);
        EXPECT_EQ(items.m_TabCounter, row.tabCounter);
        EXPECT_EQ(items.m_ItemCount, 0);
        // An empty slot in the item list holds -99. Zero could not mark it, as 0 is the index of
        // the first item.
        EXPECT_EQ(items.m_ItemNumbers.front(), -99);
        const auto &top = control<CPMRCtrlStaticText>(*screen, 203);
        EXPECT_EQ(top.m_bPrefix, 0);
        EXPECT_EQ(top.m_Visible, 1);
        // The first and last ids are the instruction texts, so the loop runs over the pool items
        // between them. They start hidden, and an item comes into view when it is listed and
        // shown.
        for (std::size_t i = 1; i + 1 < row.ids.size(); ++i) {
            const auto &item = control<CPMRCtrlBase>(*screen, row.ids[i]);
            EXPECT_EQ(item.m_Visible, 0) << row.ids[i];
            // The Edit Fields browse buttons are hidden but enabled.
            EXPECT_EQ(item.m_Enabled, item.m_Type == 1 && row.type == 120 ? 1 : 0) << row.ids[i];
        }
    }

    CPMRScreenCheckBoxes boxes;
    // The numbers in the variable names start at 1 while the indexes start at 0: id 1300 is index
    // 0 with "check01", and 1331 is index 31 with "check32".
    EXPECT_EQ(control<CPMRCtrlCheckBox>(boxes, 1300).m_Variable, "check01");
    EXPECT_EQ(control<CPMRCtrlCheckBox>(boxes, 1331).m_Variable, "check32");
    EXPECT_EQ(boxes.m_Cols, 4);
    EXPECT_EQ(boxes.m_Distribute, 1);
    CPMRScreenRadioButtons radios;
    // The last button of the pool names 604 and 635 as its group, so the group spans the whole
    // pool, whichever buttons are listed.
    EXPECT_EQ(control<CPMRCtrlRadioButton>(radios, 635).m_StartID, 604);
    EXPECT_EQ(control<CPMRCtrlRadioButton>(radios, 635).m_EndID, 635);
    EXPECT_EQ(control<CPMRCtrlRadioButton>(radios, 604).m_Group, 1);
    EXPECT_EQ(radios.m_DefaultSelection, -99);
    EXPECT_EQ(radios.m_Variable, "%RadioSelection%");
    CPMRScreenComboBoxes combos;
    EXPECT_EQ(control<CPMRCtrlComboBox>(combos, 503).m_Variable, "%Combo02%");
    CPMRScreenEditFields edits;
    EXPECT_EQ(control<CPMRCtrlEditField>(edits, 852).m_Variable, "%EditVar32%");
    EXPECT_EQ(control<CPMRCtrlEditField>(edits, 821).m_SizeColumns, 4);

    // Constructor defaults stay through a reset.
    boxes.m_Cols = 2;
    radios.m_Variable = "%Mine%";
    boxes.ResetToDefaults();
    radios.ResetToDefaults();
    EXPECT_EQ(boxes.m_Cols, 2);
    EXPECT_EQ(radios.m_Variable, "%Mine%");
}

TEST_F(ChoiceScreens, ShowingHandsOutTabOrders)
{
    CPMRScreenCheckBoxes boxes;
    giveLanguage(boxes);
    // Index 4 is listed before 1, so the expected orders show that numbers are handed out in list
    // order and not by id.
    layoutListItems(boxes, {4, 1}, &CPMRScreenCheckBoxes::AddCheckBoxNumber, {1300});
    show(boxes);
    EXPECT_EQ(tabOrders(boxes, {1304, 1301}), (std::vector<int>{32, 33}));
    // The second show starts where the first one ended: 32 and 33 were used, so the same boxes now
    // get 34 and 35. Their order relative to each other stays the same.
    show(boxes);
    EXPECT_EQ(tabOrders(boxes, {1304, 1301}), (std::vector<int>{34, 35}))
        << "Check Boxes goes on counting";

    CPMRScreenRadioButtons radios;
    giveLanguage(radios);
    layoutListItems(radios, {2, 0}, &CPMRScreenRadioButtons::AddRadioButtonNumber, {604});
    // Radio Buttons restarts its counter, so both passes must give 1 and 2. One pass alone could
    // not show the difference from Check Boxes.
    for (int pass = 0; pass < 2; ++pass) {
        show(radios);
        EXPECT_EQ(tabOrders(radios, {606, 604}), (std::vector<int>{1, 2}));
    }
    CPMRScreenComboBoxes combos;
    giveLanguage(combos);
    layoutListItems(combos, {1}, &CPMRScreenComboBoxes::AddComboBoxNumber, {211, 502});
    show(combos);
    EXPECT_EQ(tabOrders(combos, {212, 503}), (std::vector<int>{1, 2}));
    CPMRScreenEditFields edits;
    giveLanguage(edits);
    layoutListItems(edits, {3}, &CPMRScreenEditFields::AddEditFieldNumber, {211, 821});
    show(edits);
    // The browse button of the field, 121 + 3 = 124, takes number 3 although this test has not
    // switched it on. Each listed field therefore uses three numbers.
    EXPECT_EQ(tabOrders(edits, {214, 824, 124}), (std::vector<int>{1, 2, 3}));
    CPMRScreenButtons buttons;
    giveLanguage(buttons);
    layoutListItems(buttons, {5}, &CPMRScreenButtons::AddButtonNumber, {121, 211});
    show(buttons);
    EXPECT_EQ(tabOrders(buttons, {126, 216}), (std::vector<int>{1, 2}));
}

// --- columns: Check Boxes and Radio Buttons ---------------------------------

TEST_F(ChoiceScreens, CheckBoxColumns)
{
    // A column is the area's width less 5 pixels between columns, divided and rounded down. Four
    // columns give (467 - 15) / 4 = 113, so they start at 15, 133, 251 and 369. Two give (467 - 5)
    // / 2 = 231. Three give 152, and the last one takes the spare pixel by ending at 482. Items
    // start 15 pixels below the top text, at 107, and rows are 20 apart.
    const struct
    {
        int cols;
        // With 1 the items fill a row before the next begins; with 0 they fill a column first. In
        // the last row five items fit in the first of two columns, so the second stays empty.
        int distribute;
        int count;
        // Limiting the columns works differently at the two ends. A value above 4 is written back
        // to the screen as 4, while 0 and -3 are treated as one column during the layout and keep
        // their value in the screen.
        int savedCols;
        std::vector<std::string> rects;
        const char *why;
    } rows[] = {
        {4, 1, 6, 4,
         {"(15,107,128,122)", "(133,107,246,122)", "(251,107,364,122)", "(369,107,482,122)",
          "(15,127,128,142)", "(133,127,246,142)"},
         "across, row by row"},
        {3, 1, 3, 3, {"(15,107,167,122)", "(172,107,324,122)", "(329,107,482,122)"},
         "3 columns in 467 pixels are 152 wide; the last ends at R"},
        {6, 1, 5, 4,
         {"(15,107,128,122)", "(133,107,246,122)", "(251,107,364,122)", "(369,107,482,122)",
          "(15,127,128,142)"},
         "more than 4 columns are 4, and the screen keeps 4"},
        {0, 1, 2, 0, {"(15,107,482,122)", "(15,127,482,142)"}, "no columns count as one"},
        {-3, 0, 2, -3, {"(15,107,482,122)", "(15,127,482,142)"}, "nor do fewer"},
        {2, 0, 5, 2,
         {"(15,107,246,122)", "(15,127,246,142)", "(15,147,246,162)", "(15,167,246,182)",
          "(15,187,246,202)"},
         "down the first column while there is room"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenCheckBoxes screen;
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Note"}});
        screen.m_Cols = row.cols;
        screen.m_Distribute = row.distribute;
        for (int i = 0; i < row.count; ++i)
            layoutListItems(screen, {i}, &CPMRScreenCheckBoxes::AddCheckBoxNumber, {1300});
        show(screen);
        EXPECT_EQ(screen.m_Cols, row.savedCols);
        for (int i = 0; i < row.count; ++i) {
            const auto &box = control<CPMRCtrlCheckBox>(screen, 1300 + i);
            EXPECT_EQ(describe(box.m_Rect), row.rects[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(box.m_ClipToWidth, 1);
            // The clip width must follow the column, including the last of three columns, which is
            // 153 wide and not 152.
            EXPECT_EQ(box.m_ClipWidth, box.m_Rect.width());
            EXPECT_EQ(box.m_Visible, 1);
        }
        EXPECT_EQ(rectOf(screen, 203), "(15,79,482,92)");
        EXPECT_EQ(rectOf(screen, 204), "(15,283,482,296)");
    }
}

TEST_F(ChoiceScreens, ColumnsThatRunOutOfRoom)
{
    // Down the columns: a column ends before an item would pass the bottom;
    // what the last column cannot take is not placed and stays visible.
    CPMRScreenCheckBoxes down;
    giveLanguage(down, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Note"}});
    down.m_Cols = 2;
    down.m_Distribute = 0;
    // Rows start at 107 and are 20 apart, so the ninth item ends at 282 and a tenth would end at
    // 302, past the bottom at 296. Two columns take 9 items each; items 18 and 19 have no place
    // and keep their empty rectangle.
    for (int i = 0; i < 20; ++i)
        layoutListItems(down, {i}, &CPMRScreenCheckBoxes::AddCheckBoxNumber, {1300});
    show(down);
    EXPECT_EQ(rectOf(down, 1308), "(15,267,246,282)");
    EXPECT_EQ(rectOf(down, 1309), "(251,107,482,122)");
    EXPECT_EQ(rectOf(down, 1317), "(251,267,482,282)");
    EXPECT_EQ(rectOf(down, 1318), "(0,0,0,0)");
    EXPECT_EQ(control<CPMRCtrlCheckBox>(down, 1319).m_Visible, 1);
    EXPECT_EQ(control<CPMRCtrlStaticText>(down, 204).m_Visible, 1);
    EXPECT_EQ(rectOf(down, 204), "(15,287,482,296)") << "5 pixels below the lowest";

    // Across in one column: the top text gives way, the item passing the
    // bottom is hidden and so is the bottom text.
    CPMRScreenCheckBoxes across;
    giveLanguage(across, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Note"}});
    across.m_Cols = 1;
    // Twelve rows of 20 pixels exceed the area even without the top text, which is therefore cut
    // to nothing. The items then start at 79 + 15 = 94. Item 9 ends at 289 and fits; item 10 would
    // end at 309, gets its rectangle and is hidden. The layout stops there, so item 11 is neither
    // placed nor hidden.
    for (int i = 0; i < 12; ++i)
        layoutListItems(across, {i}, &CPMRScreenCheckBoxes::AddCheckBoxNumber, {1300});
    show(across);
    EXPECT_EQ(rectOf(across, 203), "(15,79,482,79)");
    EXPECT_EQ(rectOf(across, 1300), "(15,94,482,109)");
    EXPECT_EQ(control<CPMRCtrlCheckBox>(across, 1309).m_Visible, 1);
    EXPECT_EQ(rectOf(across, 1310), "(15,294,482,309)");
    EXPECT_EQ(control<CPMRCtrlCheckBox>(across, 1310).m_Visible, 0);
    EXPECT_EQ(rectOf(across, 1311), "(0,0,0,0)");
    EXPECT_EQ(control<CPMRCtrlCheckBox>(across, 1311).m_Visible, 1);
    EXPECT_EQ(control<CPMRCtrlStaticText>(across, 204).m_Visible, 0);
}

TEST_F(ChoiceScreens, ColumnItemsAreTheirFontsLineHigh)
{
    // An item is the line height plus 2 pixels but at least 12: a line of 8 would give 10 and is
    // raised to 12, 16 gives 18 and 13 gives 15. The step to the next row adds 5, and the height
    // of all items counts that gap after the last item too, so two items of 12 make 2 * 17 = 34.
    const struct
    {
        int lineHeight;
        int itemHeight;
        int rowStep;
        int itemsHeight;
    } rows[] = {{8, 12, 17, 34}, {16, 18, 23, 46}, {13, 15, 20, 40}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lineHeight);
        // The window has the default size, so the line height is the one thing that varies between
        // the rows.
        FakeParentWindow window({0, 0, 497, 362},
                                std::make_shared<test::FakeTextMetrics>(6, row.lineHeight));
        CPMRScreenCheckBoxes screen;
        giveLanguage(screen);
        screen.m_Cols = 1;
        layoutListItems(screen, {0, 1}, &CPMRScreenCheckBoxes::AddCheckBoxNumber, {1300});
        screen.CreateScreen(&window, false, {}, 0);
        const Rect first = control<CPMRCtrlCheckBox>(screen, 1300).m_Rect;
        const Rect second = control<CPMRCtrlCheckBox>(screen, 1301).m_Rect;
        EXPECT_EQ(first.height(), row.itemHeight);
        EXPECT_EQ(second.top - first.top, row.rowStep);
        EXPECT_EQ(screen.GetItemsHeight(&window), row.itemsHeight);
    }
    CPMRScreenCheckBoxes none;
    // Both ways to a height of 0: no items with a window to measure in, and one item without a
    // window.
    EXPECT_EQ(none.GetItemsHeight(&parent), 0);
    none.AddCheckBoxNumber(0);
    EXPECT_EQ(none.GetItemsHeight(nullptr), 0);
}

TEST_F(ChoiceScreens, RadioButtonsPreselectAndRecordClicks)
{
    CPMRScreenRadioButtons screen;
    giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Note"}});
    layoutListItems(screen, {0, 1, 2, 3}, &CPMRScreenRadioButtons::AddRadioButtonNumber, {604});
    // The preselection is an id and not an index, so 606 checks the third button.
    screen.m_DefaultSelection = 606;
    show(screen);
    std::vector<int> checks;
    for (int id = 604; id <= 607; ++id)
        checks.push_back(control<CPMRCtrlRadioButton>(screen, id).m_CheckState);
    EXPECT_EQ(checks, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(rectOf(screen, 604), "(15,107,128,122)");
    EXPECT_EQ(control<CPMRCtrlRadioButton>(screen, 607).m_ClipWidth, 113);
    EXPECT_EQ(rectOf(screen, 204), "(15,283,482,296)");

    // The rows run in order on one screen, and each expects the state left by the rows before it.
    // The first click stores "605" in the variable, and that value has to survive the rest. The
    // default selection moves on to 606 and 607 and then stays, so rows cannot be reordered or
    // taken out on their own.
    const struct
    {
        int id;
        int msg;
        int enabled;
        int checked;
        int defaultSelection;
        const char *variable;
        const char *why;
    } rows[] = {
        {605, 110, 1, 1, 605, "605", "a checked button sets the variable"},
        {606, 110, 0, 1, 606, "605", "a disabled one only becomes the default"},
        {607, 110, 1, 0, 607, "605", "an unchecked one only becomes the default"},
        {700, 110, 1, 1, 607, "605", "a control outside the group changes nothing"},
        {604, 115, 1, 1, 607, "605", "only clicks count"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The cast of a null pointer gives null, so an id without a radio button on this screen is
        // skipped here and still sent as a message below.
        if (auto *radio = dynamic_cast<CPMRCtrlRadioButton *>(screen.FindControlById(row.id))) {
            radio->m_Enabled = row.enabled;
            radio->m_CheckState = row.checked;
        }
        // The message goes straight to the screen's handler. The button's state is therefore set
        // by hand first, as no real click has changed it.
        CScreenCtrlMsg message(row.id, row.msg);
        screen.OnCtrlMessage(&message);
        EXPECT_EQ(screen.m_DefaultSelection, row.defaultSelection);
        EXPECT_EQ(project.variables.ExpandVariables("%RadioSelection%"), row.variable);
    }
}

// --- Combo Boxes ------------------------------------------------------------

TEST_F(ChoiceScreens, ComboBoxesStackLabelsAndBoxes)
{
    CPMRScreenComboBoxes screen;
    giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Top"},
                          {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Bottom"},
                          {"IDS_CTRL_COMBOBOX_01_DEFAULT", "Red"},
                          {"IDS_CTRL_COMBOBOX_01_ITEMS", "Red\r\nGreen"},
                          {"IDS_CTRL_COMBOBOX_02_DEFAULT", "Small"}});
    // The second combo box has both a default message, "Small", and a variable with a value. The
    // variable wins and "Large" is shown. The first box has no such value and falls back to its
    // message, "Red".
    project.variables.SetVariable("%Combo02%", "Large", 10);
    layoutListItems(screen, {0, 1}, &CPMRScreenComboBoxes::AddComboBoxNumber, {211, 502});
    show(screen);
    // One item takes 13 for the label, 5, 23 for the box and another 5, together 46, so two items
    // make 92. The same step leads from the first label at 107 to the second at 153.
    EXPECT_EQ(screen.GetItemsHeight(&parent), 92);
    EXPECT_EQ(rectOf(screen, 203), "(15,79,482,92)");
    EXPECT_EQ(rectOf(screen, 211), "(15,107,482,120)") << "15 pixels below the top text";
    EXPECT_EQ(rectOf(screen, 502), "(15,125,482,148)");
    EXPECT_EQ(rectOf(screen, 212), "(15,153,482,166)");
    EXPECT_EQ(rectOf(screen, 503), "(15,171,482,194)");
    EXPECT_EQ(rectOf(screen, 204), "(15,283,482,296)");
    const auto &first = control<CPMRCtrlComboBox>(screen, 502);
    EXPECT_EQ(first.m_Text, "Red");
    EXPECT_EQ(first.m_Items, (std::vector<std::string>{"Red", "Green"}));
    EXPECT_EQ(control<CPMRCtrlComboBox>(screen, 503).m_Text, "Large")
        << "the variable's design-time value";
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).GetText(), "Combo 01:");

    // Too low for a single combo box: only the top text and the first label.
    setAreaHeight(screen, 30);
    show(screen);
    EXPECT_EQ(control<CPMRCtrlComboBox>(screen, 502).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlComboBox>(screen, 503).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 204).m_Visible, 0);
    EXPECT_EQ(rectOf(screen, 203), "(15,79,482,92)");
    EXPECT_EQ(rectOf(screen, 211), "(15,97,482,109)");
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).m_Visible, 1);
}

// --- Edit Fields ------------------------------------------------------------

TEST_F(ChoiceScreens, EditFieldsGrid)
{
    // The three settings that decide a field's place: how many of the four columns it spans,
    // whether it must begin a row, and whether its browse button is shown.
    struct Field
    {
        int sizeColumns;
        int startNewRow;
        bool browse;
    };
    // A row is 46 pixels high, so the labels start at 97 and 143. A span of 2 covers two columns
    // and the gap between them, 2 * 113 + 5 = 231 pixels. After a span of 2, a span of 3 would
    // need a fifth column: it is cut at 482, and the next field begins a new row even though it
    // does not ask for one.
    const struct
    {
        std::vector<Field> fields;
        // A hidden browse button still gets its rectangle at the right end of its field's columns,
        // but does not narrow the field. When it is shown, the field ends at 482 - 40 - 5 = 437.
        std::vector<std::string> labels, edits, buttons;
        int itemsHeight;
        const char *why;
    } rows[] = {
        {{{4, 1, true}, {4, 1, false}},
         {"(15,97,482,110)", "(15,143,482,156)"},
         {"(15,115,437,138)", "(15,161,482,184)"},
         {"(442,114,482,139)", "(442,160,482,185)"},
         92,
         "a row each, full width; a browse button takes its width and 5 pixels"},
        {{{2, 1, false}, {2, 0, false}},
         {"(15,97,246,110)", "(251,97,482,110)"},
         {"(15,115,246,138)", "(251,115,482,138)"},
         {"(206,114,246,139)", "(442,114,482,139)"},
         46,
         "two fields share a row; both labels reach down to the fields"},
        {{{2, 1, false}, {3, 0, false}, {4, 0, false}},
         {"(15,97,246,110)", "(251,97,482,110)", "(15,143,482,156)"},
         {"(15,115,246,138)", "(251,115,482,138)", "(15,161,482,184)"},
         {"(206,114,246,139)", "(442,114,482,139)", "(442,160,482,185)"},
         92,
         "a field spanning past the fourth column ends at R and ends the row"},
        {{{2, 1, false}},
         {"(15,97,246,110)"},
         {"(15,115,246,138)"},
         {"(206,114,246,139)"},
         46,
         "a row ended by the end of the list counts"},
        {{{0, 1, false}, {9, 1, false}},
         {"(15,97,482,110)", "(15,143,482,156)"},
         {"(15,115,482,138)", "(15,161,482,184)"},
         {"(442,114,482,139)", "(442,160,482,185)"},
         92,
         "spans outside 1 to 4 count as 4"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenEditFields screen;
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Bottom"}});
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            const int index = static_cast<int>(i);
            // The field is listed first and its settings are changed afterwards, so that listing
            // it cannot undo them.
            layoutListItems(screen, {index}, &CPMRScreenEditFields::AddEditFieldNumber, {211, 821});
            auto &edit = control<CPMRCtrlEditField>(screen, 821 + index);
            edit.m_SizeColumns = row.fields[i].sizeColumns;
            edit.m_StartNewRow = row.fields[i].startNewRow;
            control<CPMRCtrlButton>(screen, 121 + index).m_Visible = row.fields[i].browse;
        }
        show(screen);
        EXPECT_EQ(screen.GetItemsHeight(&parent), row.itemsHeight);
        EXPECT_EQ(rectOf(screen, 203), "(15,79,482,92)");
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            const int index = static_cast<int>(i);
            EXPECT_EQ(rectOf(screen, 211 + index), row.labels[i]) << i;
            EXPECT_EQ(rectOf(screen, 821 + index), row.edits[i]) << i;
            EXPECT_EQ(rectOf(screen, 121 + index), row.buttons[i]) << i;
        }
        EXPECT_EQ(rectOf(screen, 204), "(15,283,482,296)");
    }
}

TEST_F(ChoiceScreens, EditFieldsTextsButtonsAndTopLimit)
{
    CPMRScreenEditFields screen;
    giveLanguage(screen, {{"IDS_CTRL_EDIT_01", "typed"},
                          {"IDS_CTRL_EDIT_MASK_01", "###"},
                          {"IDS_CTRL_BUTTON_02", "Browse for it"}});
    // The third field's value comes from its variable, while the first has no value there and
    // shows its message.
    project.variables.SetVariable("%EditVar03%", "C:\\Data", 10);
    layoutListItems(screen, {0, 1, 2}, &CPMRScreenEditFields::AddEditFieldNumber, {211, 821});
    // The first field spans all four columns, so this one starts on the second row, and its single
    // column makes the button compete with the field for 113 pixels.
    control<CPMRCtrlEditField>(screen, 822).m_SizeColumns = 1;
    control<CPMRCtrlButton>(screen, 122).m_Visible = 1;
    show(screen);
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 821).m_Text, "typed");
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 821).m_Mask, "###");
    EXPECT_EQ(control<CPMRCtrlEditField>(screen, 823).m_Text, "C:\\Data")
        << "the variable's design-time value";
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).GetText(), "Prompt 01:");
    // One column of 113 pixels: the button is at most half of it less 5.
    const Rect button = control<CPMRCtrlButton>(screen, 122).m_Rect;
    // The text would need 13 * 6 + 22 = 100 pixels. Half of 113, rounded down, is 56, and less 5
    // leaves 51. The field then ends at 128 - 51 - 5 = 72.
    EXPECT_EQ(button.width(), 51);
    EXPECT_EQ(rectOf(screen, 822), "(15,161,72,184)");

    // Removing an index restores its reset settings.
    auto &edit = control<CPMRCtrlEditField>(screen, 821);
    edit.m_Mode = 2;
    edit.m_SizeColumns = 1;
    screen.RemoveEditFieldNumber(0);
    EXPECT_EQ(edit.m_Mode, 0);
    EXPECT_EQ(edit.m_SizeColumns, 4);
    // Removal puts back settings rather than the state of a new pool item: the edit field comes
    // out visible, and its browse button hidden but enabled.
    EXPECT_EQ(edit.m_Visible, 1);
    EXPECT_EQ(control<CPMRCtrlButton>(screen, 121).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlButton>(screen, 121).m_Enabled, 1);
    EXPECT_EQ(screen.m_ItemCount, 2);
    // The indexes run from 0 to 31, so 32 is just outside and must leave the count alone.
    screen.RemoveEditFieldNumber(32);
    EXPECT_EQ(screen.m_ItemCount, 2);

    // With a low area the top text gives way to the rows it counts.
    CPMRScreenEditFields low;
    giveLanguage(low, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "a\r\nb\r\nc\r\nd"}});
    setAreaHeight(low, 80);
    layoutListItems(low, {0}, &CPMRScreenEditFields::AddEditFieldNumber, {211, 821});
    // A span of 2 leaves the row unfinished when the list ends. The row must still be counted: the
    // area ends at 159, less 46 for the row gives 113 as the lowest end of the top text, so its 52
    // pixels are cut to 34.
    control<CPMRCtrlEditField>(low, 821).m_SizeColumns = 2;
    show(low);
    EXPECT_EQ(rectOf(low, 203), "(15,79,482,113)") << "B - N with the one open row counted";
    EXPECT_EQ(control<CPMRCtrlEditField>(low, 821).m_Visible, 1);

    // Nothing fits: the top text and the first label still show.
    CPMRScreenEditFields tiny;
    giveLanguage(tiny);
    setAreaHeight(tiny, 30);
    // Index 4 is listed first, so the label that still shows is 211 + 4 = 215 and not 211. With
    // the area ending at 109 it is cut to 12 pixels.
    layoutListItems(tiny, {4, 0}, &CPMRScreenEditFields::AddEditFieldNumber, {211, 821});
    show(tiny);
    EXPECT_EQ(control<CPMRCtrlEditField>(tiny, 825).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlEditField>(tiny, 821).m_Visible, 0);
    EXPECT_EQ(rectOf(tiny, 215), "(15,97,482,109)");
    EXPECT_EQ(control<CPMRCtrlStaticText>(tiny, 215).m_Visible, 1);
}

// --- Buttons ----------------------------------------------------------------

TEST_F(ChoiceScreens, ButtonRowsAndTheirFitting)
{
    // Short labels keep each one on a single line, so the buttons, not the labels, determine the
    // height of the rows.
    const Messages shortLabels = {{"IDS_CTRL_STATICTEXT_LABEL_01", "Install"},
                                  {"IDS_CTRL_STATICTEXT_LABEL_02", "Repair"},
                                  {"IDS_CTRL_STATICTEXT_LABEL_03", "Remove"},
                                  {"IDS_CTRL_STATICTEXT_LABEL_04", "Update"},
                                  {"IDS_CTRL_STATICTEXT_LABEL_05", "Report"},
                                  {"IDS_CTRL_STATICTEXT_LABEL_06", "Quit"},
                                  {"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Top"},
                                  {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Bottom"}};
    CPMRScreenButtons screen;
    giveLanguage(screen, shortLabels);
    layoutListItems(screen, {0, 1}, &CPMRScreenButtons::AddButtonNumber, {121, 211});
    show(screen);
    // The first row starts at y = 102: button y + 5 to y + 35, label from
    // y + 14 to y + 44 beside it; the next row starts at y + 44.
    EXPECT_EQ(rectOf(screen, 121), "(15,107,75,137)");
    EXPECT_EQ(rectOf(screen, 211), "(80,116,482,146)");
    EXPECT_EQ(rectOf(screen, 122), "(15,151,75,181)");
    EXPECT_EQ(rectOf(screen, 204), "(15,283,482,296)");
    // Each button counts as 30 pixels plus 5, so two make 70. This is less than the 44 pixels from
    // one row to the next in the layout, as the lower edge of the label is not counted.
    EXPECT_EQ(screen.GetButtonsHeight(&parent), 70);

    // A taller label makes every row that tall.
    giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_LABEL_01", "a\r\nb\r\nc"}});
    show(screen);
    EXPECT_EQ(screen.GetMaxLabelHeight(&parent), 39);
    const Rect tall = control<CPMRCtrlStaticText>(screen, 211).m_Rect;
    EXPECT_EQ(tall.height(), 39);
    EXPECT_EQ(control<CPMRCtrlButton>(screen, 122).m_Rect.top, tall.bottom + 5);

    // Buttons larger than the area are cut to it.
    screen.m_Width = 1000;
    show(screen);
    EXPECT_EQ(control<CPMRCtrlButton>(screen, 121).m_Rect.width(), 467);
}

TEST_F(ChoiceScreens, FiveButtonsThatDoNotFitArePlacedAgain)
{
    const Messages texts = {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "a\r\nb"},
                            {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Bottom"},
                            {"IDS_CTRL_STATICTEXT_LABEL_01", "One"},
                            {"IDS_CTRL_STATICTEXT_LABEL_02", "Two"},
                            {"IDS_CTRL_STATICTEXT_LABEL_03", "Three"},
                            {"IDS_CTRL_STATICTEXT_LABEL_04", "Four"},
                            {"IDS_CTRL_STATICTEXT_LABEL_05", "Five"},
                            {"IDS_CTRL_STATICTEXT_LABEL_06", "Six"}};
    // Rows 44 pixels apart would need 5 * 44 = 220 pixels, more than the whole area of 217. In the
    // second placement the labels are 13 high instead of 30, so the buttons determine the step of
    // 35. The fifth one starts at 84 + 4 * 35 = 224 and ends at 254, which leaves room for the
    // bottom text.
    CPMRScreenButtons five;
    giveLanguage(five, texts);
    layoutListItems(five, {0, 1, 2, 3, 4}, &CPMRScreenButtons::AddButtonNumber, {121, 211});
    show(five);
    // The top text shrank to nothing; the rows start at T with labels as
    // high as their text.
    EXPECT_EQ(rectOf(five, 203), "(15,79,482,79)");
    EXPECT_EQ(rectOf(five, 121), "(15,84,75,114)");
    EXPECT_EQ(rectOf(five, 211), "(80,93,482,106)");
    EXPECT_EQ(rectOf(five, 125), "(15,224,75,254)");
    for (int id = 121; id <= 125; ++id)
        EXPECT_EQ(control<CPMRCtrlButton>(five, id).m_Visible, 1) << id;
    EXPECT_EQ(rectOf(five, 204), "(15,283,482,296)");

    // Six are never fitted: what passes the bottom is hidden, and the
    // bottom text with it.
    CPMRScreenButtons six;
    giveLanguage(six, texts);
    layoutListItems(six, {0, 1, 2, 3, 4, 5}, &CPMRScreenButtons::AddButtonNumber, {121, 211});
    EXPECT_FALSE(six.AddButtonNumber(5)) << "a seventh";
    show(six);
    EXPECT_EQ(control<CPMRCtrlButton>(six, 121).m_Visible, 1);
    EXPECT_EQ(control<CPMRCtrlButton>(six, 126).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlStaticText>(six, 216).m_Visible, 0);
    EXPECT_EQ(control<CPMRCtrlStaticText>(six, 204).m_Visible, 0);
}

TEST_F(ChoiceScreens, ShrinkTopTextStepsBeforeItTests)
{
    CPMRScreenButtons screen;
    giveLanguage(screen);
    show(screen);
    // The area ends at 296, and the text's bottom plus the span has to stay above that. The bottom
    // moves up one pixel before the first test, so even a span of 100, which would fit at once,
    // gives 91. For 210 the bottom stops at 85, since 86 + 210 is exactly 296 and is refused. A
    // span of 217 fails even with the text at no height, and an empty text cannot step at all.
    const struct
    {
        Rect top;
        int span;
        bool fits;
        int bottom;
    } rows[] = {
        {{15, 79, 482, 92}, 100, true, 91},
        {{15, 79, 482, 92}, 210, true, 85},
        {{15, 79, 482, 92}, 217, false, 79},
        {{15, 79, 482, 79}, 0, false, 79},
    };
    for (const auto &row : rows) {
        // The function changes the rectangle it is given, so each row works on a copy and then
        // checks the bottom as well as the result.
        Rect top = row.top;
        EXPECT_EQ(screen.ShrinkTopText(top, row.span), row.fits) << row.span;
        EXPECT_EQ(top.bottom, row.bottom) << row.span;
    }
}
