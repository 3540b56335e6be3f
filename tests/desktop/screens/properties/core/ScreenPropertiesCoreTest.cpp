// What the screen's property sheets decide without a window: the Style page's
// item table and rules, the Attributes page's checks and the backup that a
// cancelled sheet puts back.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "desktop/screens/properties/core/ScreenBackup.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/screens/properties/core/ScreenPropertiesService.h"
#include "desktop/screens/properties/core/StyleItemTable.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/MultiItemScreen.h"
#include "project/screens/screens/ScreenFactory.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace pm;

namespace {

// --- The Style page's items

TEST(StyleItemTable, HoldsEveryNumberOnceUnderItsRow)
{
    // The table must be ordered so that a row's parent has already been listed. `seen` catches
    // repeated numbers, and `shown` holds only rows already passed.
    std::set<int> seen;
    std::set<int> shown;
    for (const StyleItemRow &row : styleItemTable()) {
        EXPECT_TRUE(seen.insert(row.number).second) << row.number;
        // A category is a top-level row and carries -1 as its parent. Any other kind must name a
        // row listed earlier.
        if (row.kind == StyleItemKind::Category)
            EXPECT_EQ(row.parent, -1) << row.number;
        else
            EXPECT_TRUE(shown.count(row.parent)) << row.number << " comes before its row";
        // The row joins `shown` only after its own parent check, so a row that names itself as
        // parent fails.
        shown.insert(row.number);
    }
    // Together these three checks rule out gaps: 53 distinct numbers with 0 as the smallest and 52
    // as the largest can only be 0 to 52.
    EXPECT_EQ(seen.size(), 53u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 52);
}

// Each item with its caption and the field it writes: a distinct value set
// through the binding lands in the named field.
TEST(StyleItemTable, BindsEachItemToItsField)
{
    struct Case
    {
        int number;
        const char *caption;
        // Reads the member directly, without going through the binding, so a binding that points
        // at the wrong field cannot confirm itself.
        std::function<std::int64_t(const CStyleData &)> field;
    };
    // For the offsets, the sampled rows fit groups of four in the order left, top, right, bottom:
    // 34 is the left of the first group, 40 the top of the second (39 is its left), and 46 and 47
    // the right and bottom of the third.
    const Case cases[] = {
        {1, "Use Custom Colors", [](const CStyleData &s) { return s.m_CstClrs; }},
        {2, "Top Banner BG", [](const CStyleData &s) { return s.m_colors[CStyleData::TBBG]; }},
        {5, "Top Banner Text",
         [](const CStyleData &s) { return s.m_colors[CStyleData::TBTXT]; }},
        {3, "Body BG", [](const CStyleData &s) { return s.m_colors[CStyleData::BDYBG]; }},
        {4, "Footer BG", [](const CStyleData &s) { return s.m_colors[CStyleData::FTBG]; }},
        {13, "Controls Text", [](const CStyleData &s) { return s.m_colors[CStyleData::CTEXT]; }},
        {12, "Button Text",
         [](const CStyleData &s) { return s.m_colors[CStyleData::CBTNTXT]; }},
        {16, "3D Dark Shadow",
         [](const CStyleData &s) { return s.m_colors[CStyleData::C3DSHDK]; }},
        {15, "Progress Bar", [](const CStyleData &s) { return s.m_colors[CStyleData::CPRGRS]; }},
        {18, "Use Custom Fonts", [](const CStyleData &s) { return s.m_CstFnts; }},
        {28, "Fill Footer", [](const CStyleData &s) { return s.m_BDFILL; }},
        {30, "Header", [](const CStyleData &s) { return s.m_HDSEP; }},
        {31, "Footer", [](const CStyleData &s) { return s.m_FTSEP; }},
        {34, "Left", [](const CStyleData &s) { return s.m_offsets[0].m_L; }},
        {40, "Top", [](const CStyleData &s) { return s.m_offsets[1].m_T; }},
        {46, "Right", [](const CStyleData &s) { return s.m_offsets[2].m_R; }},
        {47, "Bottom", [](const CStyleData &s) { return s.m_offsets[2].m_B; }},
        {48, "Banner Text X", [](const CStyleData &s) { return s.m_TBTXTX; }},
        {49, "Banner Text Y", [](const CStyleData &s) { return s.m_TBTXTY; }},
        {51, "Screen Width", [](const CStyleData &s) { return s.m_ScreenW; }},
        {52, "Screen Height", [](const CStyleData &s) { return s.m_ScreenH; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        CStyleData style;
        // Each case starts from a fresh default style, so a value written by an earlier case
        // cannot make a later one pass.
        style.SetDefaults();
        const StyleItemRow *row = findStyleItem(c.number);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->caption, c.caption);
        const StyleItemBinding b = bindStyleItem(style, c.number);
        // A binding is a set of pointers, and the one that is not null tells the item's kind.
        // Colours and numbers get different values, so the comparison below also depends on which
        // kind was bound. FAIL returns from the test, so an unbound item ends the remaining cases
        // too.
        if (b.colour != nullptr)
            *b.colour = 0x123456;
        else if (b.number != nullptr)
            *b.number = 777;
        else
            FAIL() << "not bound";
        EXPECT_EQ(c.field(style), b.colour != nullptr ? 0x123456 : 777);
    }
}

TEST(StyleItemTable, BindsFontsImagesAndSummaries)
{
    // The checks below compare addresses, not values: a binding has to point into the style it was
    // given, because the page edits through it. A pointer to a copy would lose the edit.
    CStyleData style;
    style.SetDefaults();
    // Items 19 to 23 map to five consecutive fonts: 19 gives HeadingFont + 0 and 23 gives
    // HeadingFont + 4. Reordering either the items or the font indexes breaks this arithmetic.
    for (int number = 19; number <= 23; ++number)
        EXPECT_EQ(bindStyleItem(style, number).font,
                  &style.GetFont(number - 19 + CStyleData::HeadingFont));
    EXPECT_EQ(bindStyleItem(style, 25).text, &style.m_TBIMG);
    EXPECT_EQ(bindStyleItem(style, 26).text, &style.m_SBIMG);
    EXPECT_EQ(bindStyleItem(style, 27).text, &style.m_BDIMG);
    // The three summary rows bind to a whole offsets group, while the rows under them bind to its
    // single sides.
    EXPECT_EQ(bindStyleItem(style, 33).offsets, &style.m_offsets[0]);
    EXPECT_EQ(bindStyleItem(style, 38).offsets, &style.m_offsets[1]);
    EXPECT_EQ(bindStyleItem(style, 43).offsets, &style.m_offsets[2]);
    // Category rows have no value of their own, so every pointer in their binding must be null.
    // Code that uses a binding has to cope with that.
    for (int category : {0, 17, 24, 29, 32, 50}) {
        const StyleItemBinding b = bindStyleItem(style, category);
        EXPECT_TRUE(!b.number && !b.colour && !b.font && !b.text && !b.offsets) << category;
    }
}

TEST(StyleItemTable, SizeAndOffsetsTakeNoNegativeValues)
{
    for (const StyleItemRow &row : styleItemTable()) {
        // Fourteen rows qualify: 34 to 47 without the summaries 38 and 43 makes twelve sides, plus
        // the screen width and height. The banner text positions 48 and 49 are left out, so they
        // may be negative.
        const bool sizeOrOffset = (row.number >= 34 && row.number <= 47 && row.number != 38
                                   && row.number != 43)
                                  || row.number == 51 || row.number == 52;
        EXPECT_EQ(row.nonNegative, sizeOrOffset) << row.number;
    }
}

TEST(StyleItemTable, ReadOnlyRules)
{
    CStyleData style;
    style.SetDefaults();
    // The two switches get opposite values, so a rule that reads the wrong one fails. They are
    // swapped further down to cover the other half.
    style.m_CstClrs = 0;
    style.m_CstFnts = 1;
    // Following the theme: every item.
    for (int number : {1, 2, 18, 19, 25, 34, 51})
        EXPECT_TRUE(isStyleItemReadOnly(style, number, false)) << number;
    // Its own style: the colours follow their switch, the fonts theirs.
    for (int colour = 2; colour <= 16; ++colour)
        EXPECT_TRUE(isStyleItemReadOnly(style, colour, true)) << colour;
    // The font switch is on here while the colour switch is off, which shows that the two groups
    // are judged independently.
    for (int font = 19; font <= 23; ++font)
        EXPECT_FALSE(isStyleItemReadOnly(style, font, true)) << font;
    // Now the reverse: colours become editable and fonts become read-only.
    style.m_CstClrs = 1;
    style.m_CstFnts = 0;
    for (int colour = 2; colour <= 16; ++colour)
        EXPECT_FALSE(isStyleItemReadOnly(style, colour, true)) << colour;
    for (int font = 19; font <= 23; ++font)
        EXPECT_TRUE(isStyleItemReadOnly(style, font, true)) << font;
    // These items depend on neither switch. Items 1 and 18 are the switches themselves, and they
    // must stay editable while off, or the user could not turn custom colours or fonts back on.
    for (int number : {1, 18, 25, 28, 34, 48, 52})
        EXPECT_FALSE(isStyleItemReadOnly(style, number, true)) << number;
    // A summary is read-only even when the screen has its own style, since its text is derived
    // from the four sides below it.
    for (int summary : {33, 38, 43})
        EXPECT_TRUE(isStyleItemReadOnly(style, summary, true)) << summary;
}

TEST(StyleItemTable, OffsetSummaries)
{
    CStyleData style;
    style.SetDefaults();
    *bindStyleItem(style, 39).number = 12;
    // The remaining sides are zeroed explicitly so that the expected text does not depend on the
    // defaults.
    for (int side : {40, 41, 42})
        *bindStyleItem(style, side).number = 0;
    EXPECT_EQ(offsetsSummaryOf(39), 38);
    // Follows the path from an edited side to the text of its parent row: 39 leads to summary 38,
    // whose binding gives the second offsets group, which is then formatted as left, top, right,
    // bottom.
    EXPECT_EQ(offsetsSummary(*bindStyleItem(style, offsetsSummaryOf(39)).offsets),
              "12, 0, 0, 0");
    // Takes sides from the ends of their groups. A summary row, or an item that is no offset at
    // all, has no summary above it and gives -1.
    const std::pair<int, int> owners[] = {{34, 33}, {37, 33}, {44, 43}, {47, 43},
                                          {33, -1}, {38, -1}, {48, -1}, {1, -1}};
    for (const auto &[item, summary] : owners)
        EXPECT_EQ(offsetsSummaryOf(item), summary) << item;
}

TEST(StyleImages, BareNamesAreRebasedToTheThemeFolder)
{
    test::TempDir dir;
    const std::string theme = dir.file("Themes/Blue");
    const std::string base = dir.file("program");
    // Stands in for the disk, so no image has to be created. It answers yes only to the full path
    // in the program folder, so the rule must join the bare name to that folder before asking.
    const auto exists = [&](const HostPath &path) {
        return path.native() == base + "/present.bmp";
    };
    const auto rebase = [&](std::string_view value, const std::string &themeFolder) {
        return rebaseImageName(value, HostPath::fromNative(themeFolder), HostPath::fromNative(base),
                               exists);
    };
    struct Case
    {
        const char *value;
        std::string expected;
    };
    // Only a bare name that is not found in the program folder gets the theme folder in front. A
    // value with a slash, a backslash or a drive stays as it is, and an empty value stays empty
    // instead of turning into the folder's path.
    const Case cases[] = {
        {"top.bmp", theme + "/top.bmp"},
        {"present.bmp", "present.bmp"},  // names a file where the program runs
        {"images/top.bmp", "images/top.bmp"},
        {"/srv/top.bmp", "/srv/top.bmp"},
        {"C:\\Images\\top.bmp", "C:\\Images\\top.bmp"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rebase(c.value, theme), c.expected) << c.value;
    // A theme folder that already ends in a slash must not produce a double one.
    EXPECT_EQ(rebase("top.bmp", theme + "/"), theme + "/top.bmp");
    // A theme folder whose name holds a backslash is kept as it stands.
    EXPECT_EQ(rebase("top.bmp", dir.file("Themes/Blue\\Sky")),
              dir.file("Themes/Blue\\Sky/top.bmp"));
}

TEST(StyleImages, OnlyFilesDirectlyInTheThemeFolderAreItsOwn)
{
    const auto inFolder = [](std::string_view path, std::string_view folder) {
        return isDirectlyInFolder(HostPath::fromNative(path), HostPath::fromNative(folder));
    };
    // A trailing slash on the folder and a "." component in the path make no difference to the
    // answer.
    EXPECT_TRUE(inFolder("/t/Blue/top.bmp", "/t/Blue"));
    EXPECT_TRUE(inFolder("/t/Blue/top.bmp", "/t/Blue/"));
    EXPECT_TRUE(inFolder("/t/Blue/./top.bmp", "/t/Blue"));
    // Whole components: a folder whose name starts the same is another folder.
    EXPECT_FALSE(inFolder("/t/BlueSky/top.bmp", "/t/Blue"));
    // Only the immediate parent counts, so a file in a subfolder is not the theme's own.
    EXPECT_FALSE(inFolder("/t/Blue/sub/top.bmp", "/t/Blue"));
    // The folder is not a file inside itself.
    EXPECT_FALSE(inFolder("/t/Blue", "/t/Blue"));
    // The path begins with the folder's text but names /t/top.bmp, one level above it, so a plain
    // prefix comparison would give the wrong answer.
    EXPECT_FALSE(inFolder("/t/Blue/../top.bmp", "/t/Blue"));
    EXPECT_FALSE(inFolder("", "/t/Blue"));
    // A backslash is part of a folder's name: "Blue\Sky" is not "Blue/Sky".
    EXPECT_TRUE(inFolder("/t/Blue\\Sky/top.bmp", "/t/Blue\\Sky"));
    EXPECT_FALSE(inFolder("/t/Blue\\Sky/top.bmp", "/t/Blue/Sky"));
}

TEST(StyleHelp, TopicsByModeAndType)
{
    // The theme flag takes precedence over the type: type 100 gives the theme topic with it and
    // the static text topic without it. A type that is not known gives an empty topic.
    EXPECT_EQ(styleHelpTopic(100, true), "THEME_PROPERTIES");
    EXPECT_EQ(styleHelpTopic(100, false), "STATIC_TEXT_STYLE");
    EXPECT_EQ(styleHelpTopic(170, false), "CUSTOM_STYLE");
    EXPECT_EQ(styleHelpTopic(175, false), "CUSTOM_PROGRESS_STYLE");
    EXPECT_EQ(styleHelpTopic(-1, false), "");
}

// --- The Attributes page and the sheet's pages

TEST(ScreenId, Checks)
{
    // The list includes the edited screen's own ID, so the check has to tell an unchanged ID from
    // a real duplicate.
    const std::vector<std::string> phase{"Welcome", "Finish"};
    struct Case
    {
        std::string id;
        std::string initial;
        std::vector<std::string> names;
        ScreenIdCheck expected;
    };
    // Keeping "Welcome" is accepted although the list holds it, because it equals the initial ID.
    // The comparison is case-sensitive, so "finish" does not clash with "Finish". The longest
    // accepted ID has 255 characters; 256 is too long.
    const Case cases[] = {
        {"Finish", "Welcome", phase, ScreenIdCheck::Duplicate},
        {"Welcome2", "Welcome", phase, ScreenIdCheck::Accepted},
        {"Welcome", "Welcome", phase, ScreenIdCheck::Accepted},
        {"finish", "Welcome", phase, ScreenIdCheck::Accepted},
        {"", "Welcome", phase, ScreenIdCheck::Empty},
        {"", "", {}, ScreenIdCheck::Empty},
        // A screen that had no ID is checked like any other.
        {"Finish", "", phase, ScreenIdCheck::Duplicate},
        {"Other", "", phase, ScreenIdCheck::Accepted},
        // No list: no duplicate check.
        {"Finish", "Welcome", {}, ScreenIdCheck::Accepted},
        {std::string(256, 'x'), "Welcome", phase, ScreenIdCheck::TooLong},
        {std::string(255, 'x'), "Welcome", phase, ScreenIdCheck::Accepted},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkScreenId(c.id, c.initial, c.names), c.expected)
            << "'" << c.id << "' from '" << c.initial << "'";
    EXPECT_EQ(screenIdMessage(ScreenIdCheck::Duplicate),
              "That Screen ID has already been used during this screen stage.");
    EXPECT_EQ(screenIdCaption(ScreenIdCheck::Duplicate), "Duplicate Screen ID");
    EXPECT_FALSE(screenIdMessage(ScreenIdCheck::Empty).empty());
}

TEST(ScreenPages, ByType)
{
    EXPECT_EQ(screenTypePages(100).attributes, AttributesKind::NavigationButtons);
    EXPECT_EQ(screenTypePages(100).settingsTopic, "STATIC_TEXT_PROPERTIES");
    EXPECT_EQ(screenTypePages(100).actionsTopic, "STATIC_TEXT_ACTIONS");
    EXPECT_EQ(screenTypePages(120).settingsTopic, "EDIT_FIELD_SCREEN_PROPERTIES");
    EXPECT_EQ(screenTypePages(120).actionsTopic, "EDIT_FIELD_ACTIONS");
    for (int progress : {130, 155, 175})
        EXPECT_EQ(screenTypePages(progress).attributes, AttributesKind::Progress) << progress;
    EXPECT_EQ(screenTypePages(170).attributes, AttributesKind::NavigationButtons);
    EXPECT_EQ(screenTypePages(175).actionsTopic, "CUSTOM_PROGRESS_ACTIONS");
    // An unknown type has no Attributes page but still gets a general help topic for its actions,
    // so its lookup returns a usable entry.
    EXPECT_EQ(screenTypePages(999).attributes, AttributesKind::None);
    EXPECT_EQ(screenTypePages(999).actionsTopic, "SCREEN_EVENTS");
    // The dialog's choice and the stored style number run in opposite directions: choice 0 is
    // style 2, 1 is 1 and 2 is 0. The round trip alone would also pass for an unchanged number, so
    // the exact values are pinned below.
    for (int choice = 0; choice < 3; ++choice)
        EXPECT_EQ(bannerChoiceOfStyle(bannerStyleOfChoice(choice)), choice);
    EXPECT_EQ(bannerStyleOfChoice(1), 1);
    EXPECT_EQ(bannerStyleOfChoice(2), 0);
    EXPECT_EQ(bannerStyleOfChoice(0), 2);
    // A choice outside 0 to 2 gives -1, which callers must not store as a style.
    EXPECT_EQ(bannerStyleOfChoice(5), -1);
}

TEST(ScreenPropertiesService, WithoutWindowsNothingIsShown)
{
    // This test installs no window factory. Both calls must then report false, the second also
    // with a null first argument.
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(100, 0);
    EXPECT_FALSE(screenProperties().DisplayProperties(screen.get(), {}));
    EXPECT_FALSE(screenProperties().DisplayThemeProperties(nullptr, screen.get()));
}

// --- The backup of a cancelled sheet

std::unique_ptr<CBWTreeNode> treeNode(int type, const char *id,
                                      std::unique_ptr<CBWTreeNode> firstChild = nullptr)
{
    // The node takes ownership of its data and of the child, so a whole tree is built by nesting
    // calls: treeNode(0, "", treeNode(1, "core")) is a root with one child. Without a third
    // argument the child is null and the node is a leaf.
    auto data = std::make_unique<CPackageTreeData>();
    data->type = type;
    data->CtrlID = id;
    auto node = std::make_unique<CBWTreeNode>(std::move(data));
    node->SetFirstChild(std::move(firstChild));
    return node;
}

void addLanguage(CPMRScreenBase &screen, const char *name, int primary)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = name;
    table->m_map.m_primary = primary;
    // Only the table with primary language 9 becomes the default; `fullScreen` uses that number
    // for English.
    table->m_map.m_default = primary == 9;
    screen.GetDefaultMessages(table->m_messages);
    // The table is selected before it is handed over, because `table` is null after the move.
    // Moving the unique_ptr does not move the object, so the selected address stays the same. The
    // language added last therefore ends up selected.
    screen.m_LanguageManager.SelectLanguageFile(table.get());
    screen.AddLanguage(std::move(table));
}

// ASSERT_NE returns from this helper only, not from the calling test, so a control that cannot be
// created leaves the records partly filled.
void placeControls(CustomCtrlRecords &records)
{
    int y = 0;
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}) {
        std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
        ASSERT_NE(control, nullptr);
        const Size size = control->GetDefaultSize();
        // Each control keeps its default size and starts 5 lower than the one before: the first
        // has its top at 0, the second at 5. They may overlap, but no two share a position, so a
        // mix-up on restoring shows.
        control->m_Rect = {10, y, 10 + size.cx, y + size.cy};
        y += 5;
        // The records take over the control, so the returned pointer is the way to reach it
        // afterwards. Its ID is read from there because the package tree is stored under the ID of
        // the placed control.
        CPMRCtrlBase *placed = records.AddControl(std::move(control));
        if (type == 8)
            records.SetPackageTree(placed->m_ID, treeNode(0, "", treeNode(1, "core")));
    }
}

// A screen with something in every part its archive form holds.
std::unique_ptr<CPMRScreenBase> fullScreen(int type, int whileInstalling)
{
    // A type that cannot be created gives null, which the calling test asserts on.
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, whileInstalling);
    if (!screen)
        return nullptr;
    // Only progress screens may be built with the flag set: the cast is to a reference and throws
    // std::bad_cast for any other type. The mode must be set before the default events are made,
    // or they would be those of the other mode.
    if (whileInstalling != 0) {
        // The events follow the mode, as they do once the project has read
        // the while-installing list.
        dynamic_cast<CPMRProgressScreenBase &>(*screen).SetWhileInstallingMode(1);
        screen->SetDefaultEvents();
    }
    screen->m_Name = "Screen " + std::to_string(type);
    screen->m_TemplateName = "template";
    screen->m_LastPropertyPage = 2;
    screen->m_LastEventsTab = 1;
    screen->SetBannerStyle(1);
    screen->SetOverrideProjTheme(1);
    CStyleData style;
    style.SetDefaults();
    style.m_TBIMG = "top.bmp";
    // The restore test looks for this 12 by value once the sheet has been cancelled.
    style.m_offsets[1].m_L = 12;
    style.m_ScreenW = 600;
    screen->SetStyle(style);
    addLanguage(*screen, "German", 7);
    addLanguage(*screen, "English", 9);
    // Goes to the selected language, which is English because it was added last. Swapping the two
    // calls above would put this title in the German table.
    screen->m_LanguageManager.SetMessage("IDS_WINDOW_TITLE", "English title");
    if (!screen->m_Events.empty())
        screen->m_Events.front()->m_script = "-- script";
    // These blocks test what the screen can do, not its type number, and are not exclusive: a
    // screen gets the content of each class it derives from.
    if (auto *packages = dynamic_cast<CPMRScreenSelectPackages *>(screen.get())) {
        packages->AddCategoryNumber(0);
        packages->SetPackageTree(treeNode(0, "", treeNode(1, "docs")));
    }
    if (auto *buttons = dynamic_cast<CPMRScreenButtons *>(screen.get())) {
        buttons->m_Height = 44;
        buttons->m_Width = 99;
    }
    if (auto *radio = dynamic_cast<CPMRScreenRadioButtons *>(screen.get()))
        radio->m_Variable = "%Choice%";
    if (auto *custom = dynamic_cast<CPMRScreenCustom *>(screen.get()))
        placeControls(*custom);
    if (auto *custom = dynamic_cast<CPMRScreenCustomProgress *>(screen.get()))
        placeControls(*custom);
    return screen;
}

// Changes every part of the screen that a sheet's pages can reach.
void editEverything(CPMRScreenBase &screen)
{
    screen.m_Name = "Edited";
    screen.m_TemplateName = "other";
    screen.SetBannerStyle(0);
    screen.SetOverrideProjTheme(0);
    // The style is read, changed and set again as a whole, the way a page hands over its result.
    CStyleData style = screen.GetStyle();
    style.m_TBIMG = "other.bmp";
    style.m_offsets[1].m_L = 3;
    style.m_colors[CStyleData::BDYBG] = 0x00FF00;
    screen.SetStyle(style);
    screen.m_LanguageManager.SetMessage("IDS_WINDOW_TITLE", "changed");
    // Adds a message the screen was not given before, so a restore has to remove additions as well
    // as put old texts back.
    screen.m_LanguageManager.SetMessage("IDS_NEW_ONE", "added");
    for (auto &event : screen.m_Events)
        event->m_script = "changed()";
    // Screen types without controls reach this point too, and front() on an empty list is
    // undefined.
    if (!screen.m_Controls.empty()) {
        screen.m_Controls.front()->m_Enabled = 0;
        screen.m_Controls.front()->m_Visible = 0;
    }
    if (auto *items = dynamic_cast<MultiItemScreen *>(&screen))
        items->ClearItemNumbers();
    if (auto *buttons = dynamic_cast<CPMRScreenButtons *>(&screen))
        buttons->m_Width = 1;
    if (auto *radio = dynamic_cast<CPMRScreenRadioButtons *>(&screen))
        radio->m_Variable = "%Other%";
    if (auto *packages = dynamic_cast<CPMRScreenSelectPackages *>(&screen))
        packages->SetPackageTree(treeNode(0, "", treeNode(1, "else")));
    // The two custom screen classes share the records base but are tried one by one. A failed
    // dynamic_cast gives null, which static_cast keeps, so the loop skips it.
    for (CustomCtrlRecords *records :
         {static_cast<CustomCtrlRecords *>(dynamic_cast<CPMRScreenCustom *>(&screen)),
          static_cast<CustomCtrlRecords *>(dynamic_cast<CPMRScreenCustomProgress *>(&screen))}) {
        if (records == nullptr)
            continue;
        // The trees of all placed controls are cleared first. The new control is added only after
        // the loop, since adding to the list while walking it could invalidate the iteration.
        for (const auto &info : records->GetCustomCtrls())
            records->ClearPackageTree(info->m_ID);
        records->AddControl(CreateControlOfType(1));
    }
}

// The XML text serves as a fingerprint of the screen: two calls give equal text only if everything
// the XML form holds is equal.
std::string xmlOf(CPMRScreenBase &screen)
{
    CXmlDocument doc;
    doc.AddElementEx("Project");
    screen.SaveXml(doc, true);
    return doc.GetDocument();
}

class ScreenBackupTest : public ::testing::TestWithParam<std::pair<int, int>>
{
protected:
    // The fakes are declared before the scoped objects that refer to them. Members are destroyed
    // in reverse order, so each registration ends while its fake still exists.
    test::FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    test::FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
};

// Every type, the progress types also while installing: after any edit, the
// backup gives back the screen as it was in both its forms.
TEST_P(ScreenBackupTest, RestoresEveryPartOfTheScreen)
{
    const auto [type, whileInstalling] = GetParam();
    std::unique_ptr<CPMRScreenBase> screen = fullScreen(type, whileInstalling);
    ASSERT_NE(screen, nullptr);
    // The script editor's marks, which the archive form leaves out, come back
    // too: a cancelled sheet used to drop every event's bookmarks.
    ASSERT_FALSE(screen->m_Events.empty());
    // Every event gets the same marks, so the check at the end can walk all events and catch one
    // that was skipped.
    for (auto &event : screen->m_Events) {
        event->m_bookmarks = {0, 3};
        event->m_caretLine = 3;
        event->m_caretColumn = 2;
    }
    const std::string before = xmlOf(*screen);
    // The XML and the archive are compared separately, because a field may be held by just one of
    // them. The inner scope destroys the archive before the bytes are read, so nothing it might
    // still buffer is missed.
    MemoryFile image;
    {
        Archive ar(image, Archive::Store);
        screen->Serialize(ar);
    }
    const std::string bytesBefore(image.bytes());

    // The backup has to be taken after the screen is filled and before the first edit; it captures
    // the state at this moment.
    ScreenBackup backup(*screen);
    editEverything(*screen);
    // Only the first event's marks are changed. The others must survive as well, since restoring
    // may rebuild the whole event list.
    screen->m_Events.front()->m_bookmarks = {7};
    screen->m_Events.front()->m_caretLine = 9;
    // Without this check, a type that `editEverything` does not affect would pass the comparison
    // below without proving anything.
    ASSERT_NE(xmlOf(*screen), before) << "the edit changed nothing";
    ASSERT_TRUE(backup.Restore());

    EXPECT_EQ(xmlOf(*screen), before);
    MemoryFile again;
    {
        Archive ar(again, Archive::Store);
        screen->Serialize(ar);
    }
    EXPECT_EQ(std::string(again.bytes()), bytesBefore);
    EXPECT_EQ(screen->GetStyle().m_offsets[1].m_L, 12);
    // The edit leaves the last property page alone, so this checks that restoring does not reset
    // it.
    EXPECT_EQ(screen->m_LastPropertyPage, 2);
    for (const auto &event : screen->m_Events) {
        EXPECT_EQ(event->m_bookmarks, (std::vector<std::int32_t>{0, 3})) << event->m_name;
        EXPECT_EQ(event->m_caretLine, 3);
        EXPECT_EQ(event->m_caretColumn, 2);
    }
}

// Types 100 to 175 in steps of 5 make sixteen cases, and the three progress types with the flag
// set bring the total to nineteen. A new screen type outside this range must be added here to be
// covered.
std::vector<std::pair<int, int>> allTypes()
{
    std::vector<std::pair<int, int>> types;
    for (int type = 100; type <= 175; type += 5)
        types.emplace_back(type, 0);
    for (int type : {130, 155, 175})
        types.emplace_back(type, 1);
    return types;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ScreenBackupTest, ::testing::ValuesIn(allTypes()),
                         [](const auto &info) {
                             // GoogleTest needs a unique name for each case, and three types occur
                             // twice. The suffix separates them: 130 and 130_while.
                             return std::to_string(info.param.first)
                                    + (info.param.second ? "_while" : "");
                         });

TEST(StyleBackup, GivesTheStyleBack)
{
    CStyleData style;
    style.SetDefaults();
    style.m_SBIMG = "side.bmp";
    // A full copy, so the final comparison covers the whole style and not just the three fields
    // edited here.
    const CStyleData before = style;
    StyleBackup backup(style);
    style.m_SBIMG = "else.bmp";
    style.m_CstFnts = 1;
    // GetFont hands out a reference into the style, so this changes a nested font. The backup must
    // hold the fonts' own values for this to be undone.
    style.GetFont(2).m_height = -40;
    // The backup is told where to write, and the style stays edited until this call.
    ASSERT_TRUE(backup.RestoreInto(style));
    EXPECT_EQ(style, before);
}

} // namespace
