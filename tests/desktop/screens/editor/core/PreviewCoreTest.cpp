// The preview without a window: screen order and history, the key table, the
// window's size and captions, billboard clicks and the HTML text.

#include "desktop/screens/editor/core/preview/BillboardClicks.h"
#include "desktop/screens/editor/core/preview/PreviewHtml.h"
#include "desktop/screens/editor/core/preview/PreviewKeys.h"
#include "desktop/screens/editor/core/preview/PreviewNavigator.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"

#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pm;

// Writes each call down by screen name, so a test can check that the old screen is left before the
// new one is entered.
struct RecordingStage : PreviewStage
{
    void LeaveScreen(CPMRScreenBase &screen) override { log.push_back("leave " + screen.m_Name); }
    void EnterScreen(CPMRScreenBase &screen) override { log.push_back("enter " + screen.m_Name); }
    std::vector<std::string> log;
};

// Only the names matter to the navigator tests. The navigator gets the address of the list, so the
// list has to live as long as it is being used.
PreviewNavigator::ScreenList screens(std::initializer_list<const char *> names)
{
    PreviewNavigator::ScreenList list;
    for (const char *name : names) {
        list.push_back(CreateScreenOfType(100, 0));
        list.back()->m_Name = name;
    }
    return list;
}

TEST(PreviewNavigator, NextBackAndPreviousKeepTheHistory)
{
    RecordingStage stage;
    PreviewNavigator nav(stage);
    const auto list = screens({"Welcome", "License", "Ready"});
    // Start only takes the list and the start name; nothing is shown until ShowStartScreen. The
    // calls return 0 on success and 10 when there is no further screen.
    nav.Start(&list, "");
    EXPECT_EQ(nav.ShowStartScreen(), 0);
    EXPECT_EQ(nav.Current()->m_Name, "Welcome");
    EXPECT_EQ(nav.Next(), 0);
    EXPECT_EQ(nav.Next(), 0);
    EXPECT_EQ(nav.Next(), 10) << "Next on the last screen";
    // Ready is missing because the refused Next did not leave it, and only a screen that is left
    // goes into the history.
    EXPECT_EQ(nav.History(), (std::vector<std::string>{"Welcome", "License"}));
    EXPECT_EQ(nav.Back(), 0);
    EXPECT_EQ(nav.Current()->m_Name, "License");
    EXPECT_EQ(nav.History(), (std::vector<std::string>{"Welcome"}))
        << "going back never records the screen it leaves";
    // Previous follows the list order and records the screen it leaves, unlike Back, which takes
    // the last name off the history. That is why License appears in the history again.
    EXPECT_EQ(nav.Previous(), 0);
    EXPECT_EQ(nav.Current()->m_Name, "Welcome");
    EXPECT_EQ(nav.Previous(), 0) << "Previous on the first screen";
    EXPECT_EQ(nav.Current()->m_Name, "Welcome");
    EXPECT_EQ(nav.History(), (std::vector<std::string>{"Welcome", "License"}));
    // The two calls use up License and then Welcome, which empties the history.
    EXPECT_EQ(nav.Back(), 0);
    EXPECT_EQ(nav.Back(), 0);
    EXPECT_TRUE(nav.History().empty());
    EXPECT_EQ(nav.Back(), 0) << "Back with an empty history";
    EXPECT_EQ(nav.ShowScreen(nav.Current(), true), 0);
    // Seven screens were entered. Next on the last screen, Previous on the first, Back without
    // history and showing the current screen again add no entry.
    EXPECT_EQ(stage.log,
              (std::vector<std::string>{"enter Welcome", "leave Welcome", "enter License",
                                        "leave License", "enter Ready", "leave Ready",
                                        "enter License", "leave License", "enter Welcome",
                                        "leave Welcome", "enter License", "leave License",
                                        "enter Welcome"}))
        << "showing the current screen again changes nothing";
}

TEST(PreviewNavigator, TheStartScreenAndJumps)
{
    RecordingStage stage;
    PreviewNavigator nav(stage);
    const auto list = screens({"Welcome", "License", "Ready"});
    struct Row
    {
        const char *start;
        const char *shown;
    };
    // The name has to match exactly, including its case. An empty or unknown one falls back to the
    // first screen.
    for (const Row row : {Row{"", "Welcome"}, Row{"Ready", "Ready"}, Row{"Nowhere", "Welcome"},
                          Row{"ready", "Welcome"}}) {
        nav.Start(&list, row.start);
        EXPECT_EQ(nav.FindStartScreen()->m_Name, row.shown) << row.start;
    }
    // Starting again leaves no current screen, so the jump below has nothing to record.
    nav.Start(&list, "");
    EXPECT_EQ(nav.JumpToScreen("Ready", true), 0) << "with no current screen nothing is recorded";
    EXPECT_EQ(nav.JumpToScreen("Unknown", true), 1);
    EXPECT_EQ(nav.Current()->m_Name, "Ready") << "an unknown name keeps the current screen";
    EXPECT_TRUE(nav.History().empty());

    const PreviewNavigator::ScreenList empty;
    // An empty list and a missing one are told apart: ShowStartScreen and Next give 10 for the
    // first and 1 for the second. Previous gives 1 even for the empty list.
    nav.Start(&empty, "");
    EXPECT_EQ(nav.ShowStartScreen(), 10);
    EXPECT_EQ(nav.Next(), 10);
    EXPECT_EQ(nav.Previous(), 1);
    nav.Start(nullptr, "");
    EXPECT_EQ(nav.ShowStartScreen(), 1);
    EXPECT_EQ(nav.Next(), 1);
    EXPECT_EQ(nav.ShowScreen(nullptr, true), 1);
}

TEST(PreviewNavigator, BackToAScreenThatIsGoneKeepsItsEntry)
{
    RecordingStage stage;
    PreviewNavigator nav(stage);
    auto list = screens({"Welcome", "License"});
    nav.Start(&list, "");
    nav.ShowStartScreen();
    nav.Next();
    // The history holds names, not screens, so after renaming the entry "Welcome" finds nothing.
    // Back then fails with 1, and both the entry and the current screen stay as they were.
    list.front()->m_Name = "Renamed";
    EXPECT_EQ(nav.Back(), 1);
    EXPECT_EQ(nav.History(), (std::vector<std::string>{"Welcome"}));
    EXPECT_EQ(nav.Current()->m_Name, "License");
}

TEST(PreviewKeys, TheKeyTable)
{
    struct Row
    {
        int key;
        bool ctrl, alt;
        PreviewKeyAction action;
    };
    // Alt is decided before Ctrl+A: with both keys down, A is a mnemonic and selects nothing.
    // Without either key it is passed on like other typing.
    const Row rows[] = {
        {VK_RETURN, false, false, PreviewKeyAction::EnterThenDispatch},
        {VK_ESCAPE, false, false, PreviewKeyAction::Cancel},
        {VK_KEY_A, true, false, PreviewKeyAction::SelectAll},
        {VK_KEY_A, false, false, PreviewKeyAction::Dispatch},
        {'N', false, true, PreviewKeyAction::Mnemonic},
        {'A', true, true, PreviewKeyAction::Mnemonic},
        {0x09, false, false, PreviewKeyAction::Dispatch},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ClassifyPreviewKey(row.key, row.ctrl, row.alt), row.action) << row.key;
}

TEST(PreviewKeys, EnterInsertsALineBreakOnlyInMultiLineFieldsOfCustomScreens)
{
    struct Row
    {
        int screenType;
        bool multiline;
        bool fieldTakesEnter;
    };
    // Both conditions are needed: a multi-line field on a screen of type 120 does not get the key,
    // nor does a single-line field on type 170.
    const Row rows[] = {
        {170, true, true}, {175, true, true}, {170, false, false},
        {120, true, false}, {120, false, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(EditFieldTakesEnter(row.screenType, row.multiline), row.fieldTakesEnter)
            << row.screenType << " " << row.multiline;
        // The two answers are exact opposites, so Enter cannot both insert a line break and press
        // the button, nor do neither.
        EXPECT_EQ(EnterPressesDefaultButton(row.screenType, row.multiline), !row.fieldTakesEnter);
    }
}

TEST(PreviewGeometry, TheStartScreenSizesTheWindow)
{
    struct Row
    {
        int width, height;
        Size client;
    };
    // Each side is replaced on its own when it is below 1: width 0 becomes 497 while height 400 is
    // kept.
    const Row rows[] = {
        {600, 400, {600, 400}}, {0, 400, {497, 400}}, {0, 0, {497, 362}}, {-5, 300, {497, 300}},
    };
    for (const Row &row : rows) {
        const auto screen = CreateScreenOfType(100, 0);
        // This is a copy, so the changed sizes reach the screen only through SetStyle below.
        CStyleData style = screen->GetStyle();
        style.m_ScreenW = row.width;
        style.m_ScreenH = row.height;
        screen->SetStyle(style);
        EXPECT_EQ(PreviewClientSize(screen.get()), row.client) << row.width << "x" << row.height;
    }
    EXPECT_EQ(PreviewClientSize(nullptr), (Size{497, 362}));
    // The frame adds 6 and 29 to the client, giving 503 by 391. The window is centred with the
    // half pixel dropped: (1024 - 503) / 2 = 260 and (768 - 391) / 2 = 188.
    EXPECT_EQ(PreviewWindowRect({497, 362}, {1024, 768}, kDialogFrame),
              Rect::fromExtent(260, 188, 503, 391));

    const auto screen = CreateScreenOfType(100, 0);
    CStyleData style = screen->GetStyle();
    style.m_ScreenW = 0;
    style.m_ScreenH = 400;
    screen->SetStyle(style);
    // The height is 400 - 362 = 38 off. Width 0 means no size of its own, so it gives 0 and not
    // -497.
    EXPECT_EQ(ClientCorrection({497, 362}, *screen), (Size{0, 38}))
        << "only the height is corrected";
    style.m_ScreenW = -5;
    // The largest int, to show that the difference is formed without overflow.
    style.m_ScreenH = 2147483647;
    screen->SetStyle(style);
    EXPECT_EQ(ClientCorrection({497, 362}, *screen), (Size{0, 2147483647 - 362}))
        << "a side below 1 is left as the start size has it";
}

// A screen larger than the desktop is shown as far as the desktop reaches.
TEST(PreviewGeometry, TheShownClientStaysWithinTheDesktop)
{
    // Each side is limited on its own to the range from 1 to the desktop's. The lower limit wins,
    // so even an empty desktop gives 1 by 1 and not a window without area.
    const struct
    {
        Size wanted, desktop, shown;
    } rows[] = {
        {{497, 362}, {1024, 768}, {497, 362}},
        {{1024, 768}, {1024, 768}, {1024, 768}},
        {{100000, 362}, {1024, 768}, {1024, 362}},
        {{497, 2147483647}, {1024, 768}, {497, 768}},
        {{0, -5}, {1024, 768}, {1, 1}},
        {{497, 362}, {0, 0}, {1, 1}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ShownClientSize(row.wanted, row.desktop), row.shown)
            << row.wanted.cx << "x" << row.wanted.cy;
}

struct Variables : SessionVariables
{
    std::string ExpandVariables(std::string_view text) const override
    {
        std::string out(text);
        const std::string name = "%ProductName%";
        // The search starts from the beginning after each replacement. It ends because the
        // inserted text does not contain the variable's name.
        for (auto at = out.find(name); at != std::string::npos; at = out.find(name))
            out.replace(at, name.size(), "Widget Pro");
        return out;
    }
    void SetVariable(std::string_view, std::string_view, int) override {}
};

TEST(PreviewGeometry, CaptionsAreExpanded)
{
    Variables variables;
    EXPECT_EQ(PreviewCaption(&variables), "Widget Pro Setup");
    // Without session variables the caption is still returned, with the variable's name left
    // unexpanded.
    EXPECT_EQ(PreviewCaption(nullptr), "%ProductName% Setup");
}

TEST(BillboardClicks, APressAndAReleaseOnOneBillboardMakeAClick)
{
    const auto screen = CreateScreenOfType(170, 0);
    auto first = std::make_unique<CPMRCtrlSlideShow>();
    first->m_ID = 1301;
    first->m_Rect = {10, 10, 110, 60};
    auto second = std::make_unique<CPMRCtrlSlideShow>();
    second->m_ID = 1302;
    second->m_Rect = {120, 10, 220, 60};
    auto button = std::make_unique<CPMRCtrlButton>();
    button->m_ID = 1;
    button->m_Rect = {10, 70, 85, 93};
    // Removes any controls the new screen already has, so that a hit can only be one of the three
    // added here.
    screen->m_Controls.clear();
    screen->m_Controls.push_back(std::move(first));
    screen->m_Controls.push_back(std::move(second));
    screen->m_Controls.push_back(std::move(button));

    // Returns null where no control lies. Left and top edges belong to a control, right and bottom
    // do not, so x = 110 misses the first billboard, which spans 10 to 110.
    const auto at = [&](int x, int y) { return ControlAtPoint(screen.get(), {x, y}); };
    EXPECT_EQ(at(10, 10)->GetID(), 1301);
    EXPECT_EQ(at(110, 10), nullptr) << "the right edge is outside";
    EXPECT_EQ(at(20, 80)->GetID(), 1);

    // One object serves all rows, so a press left over from one would spoil the next. The check of
    // PressedId after each release makes sure it is back at -1, whether or not a click came out.
    BillboardClickPairing pairing;
    struct Row
    {
        const char *why;
        Point press, release;
        std::optional<int> click;
    };
    // The click carries the billboard's id. In the last row both points hit the button with id 1,
    // yet nothing is reported, because only billboards are paired.
    const Row rows[] = {
        {"same billboard", {20, 20}, {100, 50}, 1301},
        {"released on another billboard", {20, 20}, {130, 20}, std::nullopt},
        {"released outside", {20, 20}, {300, 300}, std::nullopt},
        {"pressed outside", {300, 300}, {20, 20}, std::nullopt},
        {"pressed on a button", {20, 80}, {20, 80}, std::nullopt},
    };
    for (const Row &row : rows) {
        // Outside every control this passes null, which has to count as no press.
        pairing.Press(at(row.press.x, row.press.y));
        EXPECT_EQ(pairing.Release(at(row.release.x, row.release.y)), row.click) << row.why;
        EXPECT_EQ(pairing.PressedId(), -1) << row.why;
    }
}

TEST(PreviewHtml, TextsAreWrappedUnlessTheyAreHtmlAlready)
{
    EXPECT_EQ(WrapPreviewHtml("Hello"), "<html>\r\nHello\r\n</html>");
    // The html tag is recognised whatever its case, and such text comes back unchanged. Other
    // markup, like the paragraph below, does not count and is wrapped; an empty text still gives a
    // complete page.
    EXPECT_EQ(WrapPreviewHtml("<Html><body>x</body></Html>"), "<Html><body>x</body></Html>");
    EXPECT_EQ(WrapPreviewHtml("<p>a</p>"), "<html>\r\n<p>a</p>\r\n</html>");
    EXPECT_EQ(WrapPreviewHtml(""), "<html>\r\n\r\n</html>");
}

} // namespace
