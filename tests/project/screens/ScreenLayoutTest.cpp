// Screens laid out and drawn on the recording fakes: the rectangles of each
// banner style, the footer buttons from measured texts, the layouts of the
// text and progress screens, what the canvas is asked to draw, the preview
// images, the default button, Tab and the arrow keys, the events and what a
// click runs, and the script constants of the action editor.

#include "FakeCanvas.h"
#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"
#include "project/screens/screens/CPMRScreenProgressBars.h"
#include "project/screens/screens/CPMRScreenScrollingText.h"
#include "project/screens/screens/CPMRScreenScrollingTextProgress.h"
#include "project/screens/screens/CPMRScreenStaticText.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/controls/ControlConstants.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/ArchiveStream.h"
#include "platform/MemoryFile.h"
#include "platform/PrivateFolder.h"
#include "project/screens/screens/PreviewFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pm;
using pm::test::describe;
using pm::test::FakeButtonWindow;
using pm::test::FakeCanvas;
using pm::test::FakeParentWindow;
using pm::test::FakeRadioButtonWindow;

namespace {

// Joins the recorded lines into one text, a newline after each, so that comparing two call lists
// is one string comparison. GoogleTest then shows a mismatch as a line-by-line difference, which
// is easier to read than two printed vectors. The drawing tests pass both the expected and the
// recorded calls through it.
std::string describeAll(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Gives the screen one language, English, holding its default messages with
// the overrides applied, and selects it.
void giveLanguage(CPMRScreenBase &screen,
                  const std::vector<std::pair<std::string, std::string>> &overrides = {})
{
    // Builds the language file completely before the screen gets it: the defaults first, then the
    // overrides on top, so an override replaces the default with the same id. A test names just
    // the messages it cares about and the others keep their default wording.
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_name = "English";
    file->m_map.m_primary = 9;
    file->m_map.m_default = 1;
    screen.GetDefaultMessages(file->m_messages);
    for (const auto &[id, text] : overrides)
        CPMRScreenBase::SetMessageInList(file->m_messages, id, text);
    // The plain pointer is taken before std::move empties the unique_ptr, because selecting needs
    // the address of the file after the screen has taken it over. Clearing the languages first
    // lets a test call this helper twice on one screen, as the Cancel button test does, without
    // two English files standing side by side.
    CPMRLanguageFile *selected = file.get();
    screen.ClearLanguages();
    screen.AddLanguage(std::move(file));
    screen.m_LanguageManager.SelectLanguageFile(selected);
}

// Finds a control by id and casts it to the class the test expects. The cast gives null for a
// control of another class just as for an id that is not there, so the expectation covers both and
// reports the id. The reference is not const even for a const screen, which lets tests change
// fields such as m_Visible through it.
template <class Control>
Control &control(const CPMRScreenBase &screen, int id)
{
    auto *found = dynamic_cast<Control *>(screen.FindControlById(id));
    EXPECT_NE(found, nullptr) << "control " << id;
    return *found;
}

// Shared ground of the layout, drawing, focus and event tests. The order of the members matters:
// each scoped object is constructed from the member declared before it, and since members are
// destroyed in reverse order, an override ends before the fake or hook it was given goes away.
// Screens made in a test body are locals and so are gone before the fixture is.
class LayoutFixture : public ::testing::Test
{
protected:
    pm::test::FakeProjectServices m_project;
    ScopedScreenProjectServices m_services{m_project};
    pm::test::FakeScreenWindowFactory m_factory;
    ScopedScreenWindowFactory m_windows{m_factory};
    FakeParentWindow m_parent;
    std::vector<std::string> m_scripts;
    // Replaces the running of scripts by a log. The arguments come as script, label, prefix but
    // are written as label, prefix, script, so Next with an empty prefix reads "Welcome > On Next
    // |  | Screen.Next();" and an event with an empty script ends in " | ". The expected strings
    // in the arrow key and click tests depend on this format.
    CPMRScreenBase::ScriptHook m_hook{
        [this](std::string_view script, std::string_view label, std::string_view prefix) {
            m_scripts.push_back(std::string(label) + " | " + std::string(prefix) + " | "
                                + std::string(script));
        }};
    pm::ScopedOverride<CPMRScreenBase::ScriptHook> m_scriptsGoHere{m_hook};

    // Joins the two fakes: what the project's converter makes is entered in the table of the
    // window factory's image files, where the screen's images are looked up. One preview test sets
    // this pointer to null to get a file that was converted but cannot be loaded.
    void SetUp() override { m_project.convertedImages = &m_factory.imageFiles; }

    // Lays the screen out in the default 497 x 362 rectangle of the screen
    // editor and makes its control windows, shown as the editor shows them.
    void show(CPMRScreenBase &screen, bool designMode = true)
    {
        // The layout comes first because the windows are made from the controls' rectangles. The
        // last step carries the stored m_Visible of each control over to its shown state, any
        // value other than 0 meaning visible.
        screen.CreateScreen(&m_parent, designMode, {0, 0, 497, 362}, 0);
        screen.CreateControlWindows(&m_parent, {0, 0}, {0, 0});
        for (const auto &c : screen.m_Controls)
            c->SetVisible(c->m_Visible != 0);
    }
};

// ---------------------------------------------------------------------------
// Rectangles and fonts

TEST_F(LayoutFixture, RectanglesOfEachBannerStyleAtTheDefaultSize)
{
    struct Row
    {
        const char *why;
        int bannerStyle;
        Rect banner, body, footer, controlArea;
    };
    // The numbers follow from a 63 pixel top banner, a 50 pixel footer and margins of 15. With the
    // top banner the footer starts at 362 - 50 = 312, the body runs from 64 to 311, one pixel
    // clear of both neighbours, and the control area is the body less 15 on each side: 15, 64 + 15
    // = 79, 497 - 15 = 482, 311 - 15 = 296. The side banner's body ends at 312, so its control
    // area ends at 297.
    const Row rows[] = {
        {"top banner", 2, {0, 0, 497, 63}, {0, 64, 497, 311}, {0, 312, 497, 362},
         {15, 79, 482, 296}},
        {"side banner", 1, {0, 0, 167, 312}, {168, 0, 497, 312}, {0, 312, 497, 362},
         {183, 15, 482, 297}},
        {"no banner", 0, {0, 0, 497, 362}, {0, 0, 497, 311}, {0, 312, 497, 362},
         {15, 15, 482, 296}},
    };
    for (const Row &row : rows) {
        // Both ways of finding the screen rectangle must agree here. In the editor it is the
        // rectangle passed in; outside it comes from the parent's client area and the style's own
        // size, which is 497 x 362 by default.
        for (bool designMode : {true, false}) {
            CPMRScreenBase screen;
            screen.SetBannerStyle(row.bannerStyle);
            screen.CreateScreen(&m_parent, designMode, {0, 0, 497, 362}, 0);
            const std::string why = std::string(row.why) + (designMode ? " in the editor" : "");
            EXPECT_EQ(describe(screen.GetScreenRect()), "(0,0,497,362)") << why;
            EXPECT_EQ(describe(screen.m_BannerRect), describe(row.banner)) << why;
            EXPECT_EQ(describe(screen.m_BodyRect), describe(row.body)) << why;
            EXPECT_EQ(describe(screen.m_FooterRect), describe(row.footer)) << why;
            EXPECT_EQ(describe(screen.GetControlArea()), describe(row.controlArea)) << why;
            EXPECT_EQ(screen.GetParentWindow(), &m_parent) << why;
        }
    }
}

TEST_F(LayoutFixture, ScreenSizeMarginsAndUnusualLayouts)
{
    // Outside the editor the parent's client area counts, with the style's
    // size applied when it has one.
    FakeParentWindow wide({0, 0, 600, 400});
    CPMRScreenBase whole;
    {
        CStyleData style = whole.GetStyle();
        // A width and height of 0 mean that the style has no size of its own, so the parent's
        // whole client area is used. The style is fetched as a copy, changed and set back, the way
        // these tests make their style changes.
        style.m_ScreenW = 0;
        style.m_ScreenH = 0;
        whole.SetStyle(style);
    }
    // The rectangle passed in, 5,5 to 50,50, is ignored outside the editor: the screen becomes the
    // parent's 600 x 400 and the footer takes the lowest 50 pixels, 350 to 400.
    whole.CreateScreen(&wide, false, {5, 5, 50, 50}, 0);
    EXPECT_EQ(describe(whole.m_ScreenRect), "(0,0,600,400)");
    EXPECT_EQ(describe(whole.m_FooterRect), "(0,350,600,400)");

    CPMRScreenBase sized;
    sized.CreateScreen(&wide, false, {}, 0);
    EXPECT_EQ(describe(sized.m_ScreenRect), "(0,0,497,362)") << "the style's 497 x 362";

    // In the editor the rectangle given counts, wherever it lies.
    CPMRScreenBase placed;
    // A rectangle that does not start at 0,0 shows that the parts are placed relative to it. The
    // banner ends at 20 + 63 = 83, the body starts one pixel lower at 84, and it ends at 420 - 50
    // - 1 = 369.
    placed.CreateScreen(&wide, true, {10, 20, 510, 420}, 0);
    EXPECT_EQ(describe(placed.m_BannerRect), "(10,20,510,83)");
    EXPECT_EQ(describe(placed.m_BodyRect), "(10,84,510,369)");

    // The margins come from the offset record of the banner style.
    CPMRScreenBase margins;
    {
        CStyleData style = margins.GetStyle();
        // Four different margins show that no side is mixed up with another. The body is 0,64 to
        // 497,311, so the control area becomes 0 + 20, 64 + 5 = 69, 497 - 30 = 467 and 311 - 1 =
        // 310.
        style.m_offsets[0] = CStyleControlAreaOffsets(0, 0);
        style.m_offsets[0].m_L = 20;
        style.m_offsets[0].m_T = 5;
        style.m_offsets[0].m_R = 30;
        style.m_offsets[0].m_B = 1;
        margins.SetStyle(style);
    }
    margins.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(margins.GetControlArea()), "(20,69,467,310)");

    // An unknown banner style keeps the previous layout; the footer follows.
    margins.SetBannerStyle(7);
    // The rectangle is now 400 x 300, yet banner and control area still hold the values for 497 x
    // 362, because style 7 selects no layout that would compute them anew. The footer does not
    // depend on the banner style and moves to 300 - 50 = 250.
    margins.CreateScreen(&m_parent, true, {0, 0, 400, 300}, 0);
    EXPECT_EQ(describe(margins.m_BannerRect), "(0,0,497,63)");
    EXPECT_EQ(describe(margins.GetControlArea()), "(20,69,467,310)");
    EXPECT_EQ(describe(margins.m_FooterRect), "(0,250,400,300)");

    // Without a live parent nothing changes.
    CPMRScreenBase none;
    // A null parent and a parent that is no longer a window are treated alike: CreateScreen stops
    // before it stores the parent or computes a rectangle. The second call would show up here as a
    // non-null parent window if the dead one were kept.
    none.CreateScreen(nullptr, true, {0, 0, 497, 362}, 0);
    FakeParentWindow dead;
    dead.live = false;
    none.CreateScreen(&dead, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(none.m_FooterRect), "(0,0,0,0)");
    EXPECT_EQ(none.GetParentWindow(), nullptr);
}

TEST_F(LayoutFixture, BannerFontsAndDesignMode)
{
    CPMRScreenStaticText screen;
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    // Without custom fonts the heading differs from the system's default GUI font in its weight
    // alone, 700, while the subheading and the default font are that font unchanged.
    LogFont bold = DefaultGuiFont();
    bold.weight = 700;
    EXPECT_EQ(screen.m_HeadingFont.logFont(), bold) << "the default GUI font made bold";
    EXPECT_EQ(screen.m_SubHeadingFont.logFont(), DefaultGuiFont());
    EXPECT_EQ(screen.m_DefaultFont.logFont(), DefaultGuiFont());
    for (const auto &c : screen.m_Controls)
        EXPECT_TRUE(c->IsDesignMode());

    {
        CStyleData style = screen.GetStyle();
        // m_CstFnts switches from the default GUI font to the fonts kept in the style: font 1 for
        // the heading, font 2 for the subheading. The fonts are compared after another
        // CreateScreen, which also passes the changed design mode on to the controls.
        style.m_CstFnts = 1;
        style.GetFont(1).m_faceName = "Georgia";
        style.GetFont(2).m_faceName = "Verdana";
        screen.SetStyle(style);
    }
    screen.CreateScreen(&m_parent, false, {}, 0);
    EXPECT_EQ(screen.m_HeadingFont.logFont(), MakeLogFont(screen.GetStyle().GetFont(1), 255));
    EXPECT_EQ(screen.m_SubHeadingFont.logFont(), MakeLogFont(screen.GetStyle().GetFont(2), 255));
    for (const auto &c : screen.m_Controls)
        EXPECT_FALSE(c->IsDesignMode());
}

TEST(ScreenTypes, NamesAndHelpTopics)
{
    struct Row
    {
        int type;
        const char *name;
        const char *topic;
    };
    // The last two rows, 101 and -1, are types without an entry: they get the general name and an
    // empty help topic. A caller can therefore tell a missing topic by the empty string.
    const Row rows[] = {
        {100, "Static Text", "STATIC_TEXT_PROPERTIES"},
        {120, "Edit Fields", "EDIT_FIELD_SCREEN_PROPERTIES"},
        {155, "Scrolling Text Progress", "SCROLLING_TEXT_PROGRESS_PROPERTIES"},
        {175, "Custom Progress", "CUSTOM_PROGRESS_SCREEN_PROPERTIES"},
        {101, "Unknown Screen", ""},
        {-1, "Unknown Screen", ""},
    };
    for (const Row &row : rows) {
        CPMRScreenBase screen;
        screen.m_Type = row.type;
        EXPECT_EQ(screen.GetScreenTypeName(), row.name) << row.type;
        EXPECT_EQ(screen.GetHelpTopic(), row.topic) << row.type;
    }
}

// ---------------------------------------------------------------------------
// Footer buttons

TEST_F(LayoutFixture, FooterButtonsFromMeasuredWidths)
{
    struct Row
    {
        const char *why;
        Rect screen;
        const char *nextText;
        // Left and right of Help, Back, Next, Cancel.
        int help[2], back[2], next[2], cancel[2];
    };
    // The fake measures 6 pixels a character; a button adds 2 x 1 + 20.
    const Row rows[] = {
        {"short texts give 90 pixels", {0, 0, 497, 362}, "Next >", {15, 105}, {192, 282},
         {292, 382}, {392, 482}},
        {"a long text is held to a quarter of the footer less 60",
         {0, 0, 497, 362}, "Continue with the installation now", {15, 124}, {135, 244},
         {254, 363}, {373, 482}},
        {"a narrow footer keeps 90 for short texts", {0, 0, 400, 300}, "Next >", {15, 105},
         {95, 185}, {195, 285}, {295, 385}},
        // Measured after Cancel in a fresh footer-wide rectangle: 25
        // characters give 150 + 22, not the width of "Cancel".
        {"each text is measured in the whole footer", {0, 0, 1000, 362},
         "Continue to the next step", {15, 187}, {449, 621}, {631, 803}, {813, 985}},
    };
    for (const Row &row : rows) {
        CPMRScreenStaticText screen;
        giveLanguage(screen, {{"IDS_CTRL_BUTTON_NEXT", row.nextText}});
        screen.CreateScreen(&m_parent, true, row.screen, 0);
        // The footer is the lowest 50 pixels and a button is 25 high, so it is centred with (50 -
        // 25) / 2 = 12 pixels above it. For a screen of 362 that gives 312 + 12 = 324 to 349, the
        // same numbers the Cancel button test spells out.
        const int top = row.screen.bottom - 50 + (50 - 25) / 2;
        const struct
        {
            int id;
            const int *edges;
            const char *text;
        } buttons[] = {{103, row.help, "Help"},
                       {101, row.back, "< Back"},
                       {100, row.next, row.nextText},
                       {102, row.cancel, "Cancel"}};
        for (const auto &b : buttons) {
            const auto &button = control<CPMRCtrlButton>(screen, b.id);
            EXPECT_EQ(describe(button.m_Rect),
                      describe({b.edges[0], top, b.edges[1], top + 25}))
                << row.why << ", button " << b.id;
            EXPECT_EQ(button.GetText(), b.text) << row.why;
        }
    }
}

TEST_F(LayoutFixture, FooterButtonWidthAndTheProgressCancelButton)
{
    CPMRScreenStaticText screen;
    // Help has the longest text here, which shows that the widths of the other footer buttons are
    // measured as well and not just that of Next. The 23 characters give 138 + 22 = 160. This is
    // more than the 109 pixels the layout grants in a footer of 497, so the function returns the
    // measured width before that limit is applied.
    giveLanguage(screen, {{"IDS_CTRL_BUTTON_HELP", "Get help with this step"}});
    EXPECT_EQ(screen.GetButtonWidth(nullptr), 0);
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(screen.GetButtonWidth(&m_parent), 23 * 6 + 22) << "the widest text counts";
    // Text can be measured only with a device context. Without one the width is 0 rather than the
    // minimum of 90, the same answer as for a null window, so 0 tells the caller that there was
    // nothing to measure with.
    m_parent.hasDC = false;
    EXPECT_EQ(screen.GetButtonWidth(&m_parent), 0) << "nothing can be measured";
    m_parent.hasDC = true;

    // The progress screens have Cancel only, at the footer's right.
    CPMRScreenProgressBars progress;
    giveLanguage(progress);
    progress.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(control<CPMRCtrlButton>(progress, 102).m_Rect), "(392,324,482,349)");
    EXPECT_EQ(progress.m_Controls.front()->m_ID, 102);
    EXPECT_EQ(progress.FindControlById(100), nullptr);
    // The same screen gets a new language and is laid out again, so the button has to take both
    // its text and its width from the selected messages a second time. The 31 characters would
    // need 186 + 22 = 208 pixels. The limit of a quarter, 109, holds even though Cancel stands
    // alone here, and the button grows to the left from 482 to 373.
    giveLanguage(progress, {{"IDS_CTRL_BUTTON_CANCEL", "Stop the installation right now"}});
    progress.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(control<CPMRCtrlButton>(progress, 102).m_Rect), "(373,324,482,349)");
    EXPECT_EQ(control<CPMRCtrlButton>(progress, 102).GetText(),
              "Stop the installation right now");
}

// ---------------------------------------------------------------------------
// The text and progress screens' own layouts

TEST_F(LayoutFixture, StaticTextHeadingOverTheBody)
{
    CPMRScreenStaticText screen;
    giveLanguage(screen, {{"IDS_CTRL_HEADINGTEXT_BODY", "A & B"}});
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    const auto &heading = control<CPMRCtrlStaticText>(screen, 300);
    const auto &body = control<CPMRCtrlStaticText>(screen, 200);
    // The heading gets the height of its measured text, 13 pixels for one line, at the top of the
    // control area: 79 to 92. The body takes what is left under a gap of 5, from 97 down to 296.
    EXPECT_EQ(describe(heading.m_Rect), "(15,79,482,92)") << "one line of 13 pixels";
    EXPECT_EQ(describe(body.m_Rect), "(15,97,482,296)") << "5 below the heading";
    EXPECT_EQ(heading.GetText(), "A & B");
    EXPECT_EQ(body.GetText(), "Your text goes here.");
    EXPECT_EQ(heading.m_bPrefix, 0) << "an ampersand is shown as typed";
    EXPECT_EQ(heading.m_IsHeading, 1);

    // Hiding the heading gives up its height and the gap as well, so the body starts at 79 again.
    // The hidden heading's rectangle is reset to zeros instead of keeping its former place. The
    // two references stay usable because a second CreateScreen lays out the same control objects.
    control<CPMRCtrlStaticText>(screen, 300).m_Visible = 0;
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(heading.m_Rect), "(0,0,0,0)");
    EXPECT_EQ(describe(body.m_Rect), "(15,79,482,296)") << "the whole control area";
}

TEST_F(LayoutFixture, ScrollingTextFromTheTablesOrAFile)
{
    const pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("licence.txt"), "Terms for %ProductName%.");
    m_project.variables.SetVariable("%ProductName%", "Pellmoor", 10);

    struct Row
    {
        const char *why;
        int specifyType;
        std::string file;
        std::string shown;
    };
    // m_SpecifyType decides where the text comes from: 1 takes the message of the language table,
    // 0 reads the file whose path is itself a message, so each language can have its own. A file
    // that is not there is no failure of the layout; the control shows an error naming the path in
    // place of the text.
    const Row rows[] = {
        {"the text of the table", 1, dir.file("licence.txt"), "Insert your text here..."},
        {"a file's text with the variables expanded", 0, dir.file("licence.txt"),
         "Terms for Pellmoor."},
        {"a missing file", 0, dir.file("missing.txt"),
         "Error: The specified file: '" + dir.file("missing.txt") + "' could not be found."},
    };
    for (const Row &row : rows) {
        CPMRScreenScrollingText screen;
        giveLanguage(screen, {{"IDS_CTRL_SCROLLTEXT_FILE", row.file}});
        auto &text = control<CPMRCtrlScrollingText>(screen, 400);
        // Set before CreateScreen, because that call fetches the text according to this field. The
        // rectangle is the same for the three rows: this screen type gives its text the whole
        // control area.
        text.m_SpecifyType = row.specifyType;
        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        EXPECT_EQ(text.GetText(), row.shown) << row.why;
        EXPECT_EQ(describe(text.m_Rect), "(15,79,482,296)") << row.why;
        if (row.specifyType == 0) {
            EXPECT_EQ(text.m_FilePath, row.file) << row.why;
        }
    }
}

TEST_F(LayoutFixture, ScrollingTextProgressKeepsHalfTheAreaForTheText)
{
    const std::string tenLines = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj";
    struct Row
    {
        const char *why;
        std::string top, bottom;
        Rect topRect, body, bottomRect;
    };
    // The control area is 79 to 296: 217 high, half of it 108, so the two
    // instruction texts keep at most 217 - 108 - 10 = 99 between them.
    const Row rows[] = {
        {"short texts", "Performing Actions: ", "Done.", {15, 79, 482, 92}, {15, 97, 482, 278},
         {15, 283, 482, 296}},
        {"a long top text shrinks alone", tenLines, "Done.", {15, 79, 482, 165},
         {15, 170, 482, 278}, {15, 283, 482, 296}},
        {"two long texts shrink together", tenLines, tenLines, {15, 79, 482, 128},
         {15, 133, 482, 242}, {15, 247, 482, 296}},
    };
    for (const Row &row : rows) {
        CPMRScreenScrollingTextProgress screen;
        giveLanguage(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", row.top},
                              {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", row.bottom},
                              {"IDS_CTRL_SCROLLTEXT_BODY", "Log"}});
        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        EXPECT_EQ(describe(control<CPMRCtrlStaticText>(screen, 203).m_Rect),
                  describe(row.topRect))
            << row.why;
        EXPECT_EQ(describe(control<CPMRCtrlScrollingText>(screen, 400).m_Rect),
                  describe(row.body))
            << row.why;
        EXPECT_EQ(describe(control<CPMRCtrlStaticText>(screen, 204).m_Rect),
                  describe(row.bottomRect))
            << row.why;
    }

    // The installation's text stays; an empty one shows the message.
    CPMRScreenScrollingTextProgress screen;
    giveLanguage(screen, {{"IDS_CTRL_SCROLLTEXT_BODY", "Log"}});
    // The control was created with the screen and before a language was selected, so it holds the
    // id of its message. That is a text like any other and would be kept, so the test empties the
    // control first; only then does CreateScreen fill in "Log". A text that the installation has
    // put there, like "Copying files", survives a new layout.
    auto &body = control<CPMRCtrlScrollingText>(screen, 400);
    EXPECT_EQ(body.GetText(), "IDS_CTRL_SCROLLTEXT_BODY") << "made before it had a language";
    body.SetText("");
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(body.GetText(), "Log");
    body.SetText("Copying files");
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(body.GetText(), "Copying files");
}

TEST_F(LayoutFixture, ProgressBarsStackDownTheControlArea)
{
    struct Row
    {
        const char *why;
        int bottomMargin;
        int hidden;
        // Top and bottom of 203, 211, 212, 900, 213, 214, 901.
        int spans[7][2];
    };
    // Texts are 13 pixels high, bars 13 + 4; the control area starts at 79.
    const Row rows[] = {
        {"all fits: gaps 30, 5, 5, 10, 5, 5", 15, 0,
         {{79, 92}, {122, 135}, {140, 153}, {158, 175}, {185, 198}, {203, 216}, {221, 238}}},
        {"a hidden 211 keeps its 30 pixels", 15, 211,
         {{79, 92}, {92, 92}, {127, 140}, {145, 162}, {172, 185}, {190, 203}, {208, 225}}},
        // 140 pixels: the heights need 99, so the gaps shrink to 41.
        {"the gaps shrink, the largest last", 92, 0,
         {{79, 92}, {108, 121}, {126, 139}, {144, 161}, {166, 179}, {184, 197}, {202, 219}}},
        // 100 pixels: stacked from the bottom with 25, 5, 5, 5, 5, 5.
        {"too small: the lowest keep their places", 132, 0,
         {{79, 79}, {79, 81}, {86, 99}, {104, 121}, {126, 139}, {144, 157}, {162, 179}}},
    };
    const int ids[7] = {203, 211, 212, 900, 213, 214, 901};
    for (const Row &row : rows) {
        CPMRScreenProgressBars screen;
        giveLanguage(screen);
        {
            CStyleData style = screen.GetStyle();
            style.m_offsets[0].m_B = row.bottomMargin;
            screen.SetStyle(style);
        }
        // A 0 in the row means that nothing is hidden. The style with the changed bottom margin
        // and the hidden control must both be in place before CreateScreen, which computes the
        // stack once.
        if (row.hidden)
            screen.FindControlById(row.hidden)->m_Visible = 0;
        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(describe(screen.FindControlById(ids[i])->m_Rect),
                      describe({15, row.spans[i][0], 482, row.spans[i][1]}))
                << row.why << ", control " << ids[i];
        }
    }

    CPMRScreenProgressBars screen;
    // The bars carry a text of their own, taken from the message table like that of the labels.
    // The instruction text 203 shows an ampersand as typed while the labels 211 treat it as a
    // prefix; the drawing test shows the same difference in the flags, 850 for 203 and 50 for 211.
    giveLanguage(screen, {{"IDS_CTRL_PROGRESS_BAR_01", "50%"}});
    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(control<CPMRCtrlProgressBar>(screen, 900).GetText(), "50%");
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).GetText(), "Progress One");
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 203).m_bPrefix, 0);
    EXPECT_EQ(control<CPMRCtrlStaticText>(screen, 211).m_bPrefix, 1);
}

TEST_F(LayoutFixture, TypeLayoutsStopWithoutAParentOrAControl)
{
    CPMRScreenStaticText text;
    text.CreateScreen(nullptr, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(control<CPMRCtrlStaticText>(text, 200).m_Rect), "(0,0,0,0)");

    CPMRScreenProgressBars bars;
    giveLanguage(bars);
    auto &list = bars.GetControlList();
    // Taking one bar away leaves the type's layout without a control it needs. It then places none
    // of its controls, so even 203, which is still there, keeps its zero rectangle. The footer
    // belongs to the common layout and does not depend on this.
    list.erase(
        std::find_if(list.begin(), list.end(), [](const auto &c) { return c->m_ID == 901; }));
    bars.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    EXPECT_EQ(describe(bars.FindControlById(203)->m_Rect), "(0,0,0,0)");
    EXPECT_EQ(describe(control<CPMRCtrlButton>(bars, 102).m_Rect), "(392,324,482,349)")
        << "the footer is laid out all the same";
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(LayoutFixture, BackgroundBannerHeaderAndSeparators)
{
    struct Row
    {
        const char *why;
        int bannerStyle;
        std::function<void(CStyleData &)> style;
        std::vector<std::string> calls;
    };
    // The screen is drawn at an offset of 5,7, so each expected number is the layout's plus 5 or
    // 7: the banner's bottom 63 becomes 70 and the footer's top 312 becomes 319. The banner's
    // separator is its last two pixel rows, 68 and 69, and the footer's lies one row below the
    // footer's top, 320 and 321. The first line of each pair has the shadow colour, the second the
    // highlight.
    const Row rows[] = {
        {"top banner with the system colours", 2, [](CStyleData &) {},
         {"FillSolidRect (5,7,502,369) #f0f0f0",
          "FillSolidRect (5,7,502,70) #ffffff",
          "Line 5,68 to 502,68 #a0a0a0",
          "Line 5,69 to 502,69 #ffffff",
          "DrawText \"Welcome\" (15,17,502,30) flags c50 font MS Shell Dlg -11 700 colour "
          "#000000 mode 1 -> 13 (15,17,64,30)",
          "Line \"Welcome\" at 15,17",
          "DrawText \"Welcome\" (15,17,502,30) flags 850 font MS Shell Dlg -11 700 colour "
          "#000000 mode 1 -> 13",
          "Line \"Step two\" at 20,35",
          "DrawText \"Step two\" (20,35,502,68) flags 850 font MS Shell Dlg -11 400 colour "
          "#000000 mode 1 -> 13",
          "FillSolidRect (5,319,502,369) #f0f0f0",
          "Line 5,320 to 502,320 #a0a0a0",
          "Line 5,321 to 502,321 #ffffff"}},
        {"the style's colours, no separators", 2,
         [](CStyleData &s) {
             // m_CstClrs makes the style's own colours count in place of the system's; setting the
             // colours without it would not be enough to show that they are used. With both
             // separator flags at 0 the shadow and highlight lines disappear, and the fills and
             // texts stay where they were.
             s.m_CstClrs = 1;
             s.m_colors[CStyleData::BDYBG] = rgb(1, 2, 3);
             s.m_colors[CStyleData::TBBG] = rgb(4, 5, 6);
             s.m_colors[CStyleData::TBTXT] = rgb(7, 8, 9);
             s.m_colors[CStyleData::FTBG] = rgb(10, 11, 12);
             s.m_HDSEP = 0;
             s.m_FTSEP = 0;
         },
         {"FillSolidRect (5,7,502,369) #010203",
          "FillSolidRect (5,7,502,70) #040506",
          "DrawText \"Welcome\" (15,17,502,30) flags c50 font MS Shell Dlg -11 700 colour "
          "#070809 mode 1 -> 13 (15,17,64,30)",
          "Line \"Welcome\" at 15,17",
          "DrawText \"Welcome\" (15,17,502,30) flags 850 font MS Shell Dlg -11 700 colour "
          "#070809 mode 1 -> 13",
          "Line \"Step two\" at 20,35",
          "DrawText \"Step two\" (20,35,502,68) flags 850 font MS Shell Dlg -11 400 colour "
          "#070809 mode 1 -> 13",
          "FillSolidRect (5,319,502,369) #0a0b0c"}},
        {"side banner: no banner fill and no header", 1,
         [](CStyleData &s) {
             s.m_CstClrs = 1;
             s.m_colors[CStyleData::C3DSH] = rgb(1, 1, 1);
             s.m_colors[CStyleData::C3DHLT] = rgb(2, 2, 2);
         },
         {"FillSolidRect (5,7,502,369) #f0f0f0", "FillSolidRect (5,319,502,369) #f0f0f0",
          "Line 5,320 to 502,320 #010101", "Line 5,321 to 502,321 #020202"}},
        {"a body image filling the screen leaves the footer alone", 0,
         [](CStyleData &s) {
             // The footer's fill would cover an image that reaches down to the bottom of the
             // screen, so this flag suppresses it. No images are prepared in this test, hence
             // there is no DrawImage in the list; the flag by itself is enough to drop the fill.
             s.m_BDFILL = 1;
             s.m_FTSEP = 0;
         },
         {"FillSolidRect (5,7,502,369) #f0f0f0"}},
    };
    for (const Row &row : rows) {
        CPMRScreenBase screen;
        giveLanguage(screen, {{"IDS_HEADER_TEXT", "Welcome"}, {"IDS_SUBHEADER_TEXT", "Step two"}});
        screen.SetBannerStyle(row.bannerStyle);
        CStyleData style = screen.GetStyle();
        row.style(style);
        screen.SetStyle(style);
        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        FakeCanvas canvas;
        // The canvas gets a font and a text colour that the drawing does not leave by chance.
        // After DrawBackground both must be back, and the background mode must be OPAQUE again
        // although the texts were drawn in mode 1, transparent. A caller can thus go on drawing
        // with its own settings.
        canvas.SelectFont(DefaultGuiFont());
        canvas.SetTextColor(rgb(9, 9, 9));
        screen.DrawBackground(&m_parent, canvas, {5, 7});
        EXPECT_EQ(describeAll(canvas.calls), describeAll(row.calls)) << row.why;
        EXPECT_EQ(canvas.GetFont(), DefaultGuiFont()) << "restored: " << row.why;
        EXPECT_EQ(canvas.GetTextColor(), rgb(9, 9, 9)) << row.why;
        EXPECT_EQ(canvas.GetBkMode(), OPAQUE) << row.why;
    }
}

TEST_F(LayoutFixture, HeaderTextsWrapAndStayInTheBanner)
{
    struct Row
    {
        const char *why;
        int words;
        const char *measured, *heading, *subHeading;
    };
    // Bold characters are 7 pixels; the banner text is 487 wide, so a line
    // holds 14 words (483 pixels) and is 13 pixels high.
    const Row rows[] = {
        {"two lines", 20, "-> 26 (10,10,493,36)", "(10,10,497,36)", "(15,41,497,61)"},
        {"five lines are cut at the banner's bottom less 2", 60, "-> 65 (10,10,493,75)",
         "(10,10,497,61)", "(15,66,497,61)"},
    };
    for (const Row &row : rows) {
        std::string heading;
        for (int i = 0; i < row.words; ++i)
            heading += "word ";
        CPMRScreenBase screen;
        // The subheading is stored as a variable's name and must arrive on the canvas as "Step
        // two", so the expansion happens when the screen draws and not in the message table.
        giveLanguage(screen, {{"IDS_HEADER_TEXT", heading}, {"IDS_SUBHEADER_TEXT", "%Step%"}});
        m_project.variables.SetVariable("%Step%", "Step two", 10);
        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        FakeCanvas canvas;
        screen.DrawBackground(&m_parent, canvas, {0, 0});
        std::vector<std::string> texts;
        // The fake also records the text lines it breaks a DrawText into, which would disturb the
        // indices. Keeping the DrawText calls alone leaves three: the measuring of the heading,
        // the heading and the subheading.
        for (const std::string &call : canvas.calls) {
            if (call.starts_with("DrawText"))
                texts.push_back(call);
        }
        ASSERT_EQ(texts.size(), 3u) << row.why;
        EXPECT_NE(texts[0].find(row.measured), std::string::npos) << row.why << texts[0];
        EXPECT_NE(texts[1].find(std::string(row.heading) + " flags 850"), std::string::npos)
            << row.why << texts[1];
        EXPECT_EQ(texts[2].rfind(std::string("DrawText \"Step two\" ") + row.subHeading, 0), 0u)
            << row.why << texts[2];
    }
}

TEST_F(LayoutFixture, ControlsAreSortedByTabOrderBeforeTheyDraw)
{
    CPMRScreenBase screen;
    for (int order : {3, 1, 3, 2}) {
        auto text = std::make_unique<CPMRCtrlStaticText>();
        // The id is taken from the list's size before the control is added, giving 200 to 203 for
        // the orders 3, 1, 3, 2. Sorted, that is 201, 203, then 200 before 202, which both have
        // order 3: the sort must be a stable one. The controls are put straight into m_Controls,
        // and drawing must still find them in order.
        text->m_ID = 200 + static_cast<int>(screen.m_Controls.size());
        text->m_TabOrder = order;
        screen.m_Controls.push_back(std::move(text));
    }
    FakeCanvas canvas;
    screen.DrawBackground(&m_parent, canvas, {0, 0});
    std::vector<int> ids;
    for (const auto &c : screen.m_Controls)
        ids.push_back(c->m_ID);
    EXPECT_EQ(ids, (std::vector<int>{201, 203, 200, 202})) << "equal orders keep theirs";
    EXPECT_EQ(screen.m_ControlsNeedSorting, 0);
}

// What the canvas is asked to draw for one screen of each type, in the
// default size with the default texts: background, banner, header, footer,
// then the windowless controls in tab order (the buttons and the scrolling
// text are windows and draw nothing here).
TEST_F(LayoutFixture, EachScreenTypeDrawsItsBackgroundAndControls)
{
    const std::vector<std::string> background = {
        "FillSolidRect (0,0,497,362) #f0f0f0",
        "FillSolidRect (0,0,497,63) #ffffff",
        "Line 0,61 to 497,61 #a0a0a0",
        "Line 0,62 to 497,62 #ffffff",
        "DrawText \"Header\" (10,10,497,23) flags c50 font MS Shell Dlg -11 700 colour #000000 "
        "mode 1 -> 13 (10,10,52,23)",
        "Line \"Header\" at 10,10",
        "DrawText \"Header\" (10,10,497,23) flags 850 font MS Shell Dlg -11 700 colour #000000 "
        "mode 1 -> 13",
        "Line \"Subheader\" at 15,28",
        "DrawText \"Subheader\" (15,28,497,61) flags 850 font MS Shell Dlg -11 400 colour "
        "#000000 mode 1 -> 13",
        "FillSolidRect (0,312,497,362) #f0f0f0",
        "Line 0,313 to 497,313 #a0a0a0",
        "Line 0,314 to 497,314 #ffffff",
    };
    struct Row
    {
        int type;
        std::vector<std::string> controls;
    };
    // Type 100 draws its body before its heading although the heading stands higher on the screen,
    // since the tab order decides and not the position. Type 105 adds nothing, because its text is
    // a window. In type 155 the bottom text is empty and is drawn all the same, as one empty line
    // in a rectangle of one line's height.
    const Row rows[] = {
        {100,
         {"Line \"Your text goes here.\" at 15,97",
          "DrawText \"Your text goes here.\" (15,97,482,296) flags 850 font MS Shell Dlg -11 "
          "400 colour #000000 mode 1 -> 13",
          "Line \"Title\" at 15,79",
          "DrawText \"Title\" (15,79,482,92) flags 850 font MS Shell Dlg -19 700 colour "
          "#000000 mode 1 -> 13"}},
        {105, {}},
        {130,
         {"Line \"Please wait while setup actions are performed on your system.\" at 15,79",
          "DrawText \"Please wait while setup actions are performed on your system.\" "
          "(15,79,482,92) flags 850 font MS Shell Dlg -11 400 colour #000000 mode 1 -> 13",
          "Line \"Progress One\" at 15,122",
          "DrawText \"Progress One\" (15,122,482,135) flags 50 font MS Shell Dlg -11 400 "
          "colour #000000 mode 1 -> 13",
          "Line \"Performing Actions...\" at 15,140",
          "DrawText \"Performing Actions...\" (15,140,482,153) flags 50 font MS Shell Dlg -11 "
          "400 colour #000000 mode 1 -> 13",
          "Rectangle (15,158,482,175) pen #000000 brush #000000",
          "Line \"Progress Two\" at 15,185",
          "DrawText \"Progress Two\" (15,185,482,198) flags 50 font MS Shell Dlg -11 400 "
          "colour #000000 mode 1 -> 13",
          "Line \"Performing Actions...\" at 15,203",
          "DrawText \"Performing Actions...\" (15,203,482,216) flags 50 font MS Shell Dlg -11 "
          "400 colour #000000 mode 1 -> 13",
          "Rectangle (15,221,482,238) pen #000000 brush #000000"}},
        {155,
         {"Line \"Performing Actions: \" at 15,79",
          "DrawText \"Performing Actions: \" (15,79,482,92) flags 850 font MS Shell Dlg -11 "
          "400 colour #000000 mode 1 -> 13",
          "Line \"\" at 15,283",
          "DrawText \"\" (15,283,482,296) flags 850 font MS Shell Dlg -11 400 colour #000000 "
          "mode 1 -> 13"}},
    };
    for (const Row &row : rows) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(row.type, 0);
        ASSERT_NE(screen, nullptr) << row.type;
        giveLanguage(*screen);
        // The windows have to exist and the controls have to be visible before drawing; show does
        // both after the language is selected, so that the texts are the default messages and not
        // their ids.
        show(*screen);
        FakeCanvas canvas;
        screen->DrawBackground(&m_parent, canvas, {0, 0});
        std::vector<std::string> expected = background;
        expected.insert(expected.end(), row.controls.begin(), row.controls.end());
        EXPECT_EQ(describeAll(canvas.calls), describeAll(expected)) << row.type;
    }
}

// ---------------------------------------------------------------------------
// Preview images

bool isFolder(const std::string &path)
{
    // stat follows a symbolic link, so a link to a folder counts as a folder here, and a path that
    // does not exist gives false. The test of the planted folders therefore uses lstat where it
    // must tell a link from a real folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TEST_F(LayoutFixture, PreviewImagesAreConvertedIntoThePreviewFolderAndDrawn)
{
    const pm::test::TempDir dir;
    // The two slashes at the end must not find their way into the path: the conversions below name
    // the folder exactly as dir.file builds it. The theme has its own copy of banner.bmp, which is
    // used in place of the plain name, while body.jpg is not in the theme and is converted under
    // its own name.
    m_project.tempFilesFolder = dir.path() + "//";
    m_project.themeFiles["banner.bmp"] = "/themes/blue/banner.bmp";
    m_project.imageSources["/themes/blue/banner.bmp"] = {100, 80};
    m_project.imageSources["body.jpg"] = {600, 300};
    m_project.imageSources["side.bmp"] = {167, 400};
    const std::string folder = dir.file("pmrscrn_preview_data");

    CPMRScreenBase screen;
    {
        CStyleData style = screen.GetStyle();
        style.m_TBIMG = "banner.bmp";
        style.m_SBIMG = "side.bmp";
        style.m_BDIMG = "body.jpg";
        screen.SetStyle(style);
    }
    // Just the images the current style shows are converted: the top banner as kind 1 and the body
    // as kind 3, but not the side banner. The files are numbered separately for each extension, so
    // both are number 1, BWIMG1.BMP and BWIMG1.JPG. The screen's size, 497 x 362, is the limit
    // given to the converter, which is why a body of 600 x 300 arrives 497 wide.
    screen.PreparePreviewData();
    EXPECT_EQ(screen.GetImagesPrepared(), 1);
    EXPECT_TRUE(isFolder(folder));
    EXPECT_EQ(m_project.conversions,
              (std::vector<std::string>{
                  "/themes/blue/banner.bmp kind 1 max 497x362 in " + folder,
                  "body.jpg kind 3 max 497x362 in " + folder}))
        << "the theme's banner, no side banner under a top banner";
    EXPECT_TRUE(isFile(folder + "/BWIMG1.BMP"));
    EXPECT_TRUE(isFile(folder + "/BWIMG1.JPG"));
    EXPECT_EQ(screen.m_TopBannerImage->Width(), 100);
    EXPECT_EQ(screen.m_BodyImage->Width(), 497) << "cropped by the converter";
    EXPECT_FALSE(screen.m_SideBannerImage->IsLoaded());

    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    FakeCanvas canvas;
    screen.DrawBackground(&m_parent, canvas, {0, 0});
    ASSERT_GE(canvas.calls.size(), 4u);
    // The order of the calls is what makes the picture right: the body image goes on the
    // background first, the banner's fill covers its upper part, and the banner image comes on
    // top. The image is 100 wide and is put against the right edge, 497 - 100 = 397.
    EXPECT_EQ(canvas.calls[1], "DrawImage 497x300 at 0,0");
    EXPECT_EQ(canvas.calls[2], "FillSolidRect (0,0,497,63) #ffffff");
    EXPECT_EQ(canvas.calls[3], "DrawImage 100x80 at 397,0") << "right-aligned in the banner";

    // Preparing again starts from an empty folder, so the numbers repeat.
    pm::test::writeBytes(folder + "/BWIMG7.bmp", "old");
    // Clearing removes the left-over image of an earlier preparation but keeps a file of another
    // kind. Were BWIMG1.JPG from the first run still there, the new body image would become
    // BWIMG2.JPG, which the last expectation rules out.
    pm::test::writeBytes(folder + "/notes.txt", "kept");
    m_project.conversions.clear();
    screen.SetBannerStyle(1);
    {
        CStyleData style = screen.GetStyle();
        // With the side banner the second run converts side.bmp as kind 2, and with m_BDFILL set
        // the body is kind 4 instead of 3. The side image of 167 x 400 is drawn 362 high, the
        // limit of the screen. The footer is not filled, but its separator lines are still drawn.
        style.m_BDFILL = 1;
        screen.SetStyle(style);
    }
    screen.PreparePreviewData();
    EXPECT_FALSE(isFile(folder + "/BWIMG7.bmp"));
    EXPECT_TRUE(isFile(folder + "/notes.txt"));
    EXPECT_EQ(m_project.conversions,
              (std::vector<std::string>{"side.bmp kind 2 max 497x362 in " + folder,
                                        "body.jpg kind 4 max 497x362 in " + folder}));
    EXPECT_TRUE(isFile(folder + "/BWIMG1.BMP"));
    EXPECT_TRUE(isFile(folder + "/BWIMG1.JPG"));
    EXPECT_FALSE(isFile(folder + "/BWIMG2.JPG")) << "the old files were gone";

    screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
    FakeCanvas side;
    screen.DrawBackground(&m_parent, side, {0, 0});
    EXPECT_EQ(describeAll(side.calls), describeAll({"FillSolidRect (0,0,497,362) #f0f0f0",
                                                    "DrawImage 497x300 at 0,0",
                                                    "DrawImage 167x362 at 0,0",
                                                    "Line 0,313 to 497,313 #a0a0a0",
                                                    "Line 0,314 to 497,314 #ffffff"}))
        << "the body image shows through the footer";
}

TEST_F(LayoutFixture, PreviewImagesThatCannotBeHadAreNotDrawn)
{
    const pm::test::TempDir dir;
    CPMRScreenBase screen;
    {
        CStyleData style = screen.GetStyle();
        style.m_TBIMG = "missing.bmp";
        style.m_BDIMG = "";
        screen.SetStyle(style);
    }

    // Without a temporary-files folder nothing is converted, and no folder
    // is made anywhere else.
    screen.PreparePreviewData();
    // The flag says that the preparation has run and not that there are images. It is 1 in each
    // case of this test: no folder, a failed conversion, a file that cannot be loaded, no
    // converter and a folder that cannot be made.
    EXPECT_EQ(screen.GetImagesPrepared(), 1);
    EXPECT_TRUE(m_project.conversions.empty());

    m_project.tempFilesFolder = dir.path();
    screen.PreparePreviewData();
    EXPECT_EQ(m_project.conversions.size(), 1u) << "an empty name is not converted";
    EXPECT_FALSE(screen.m_TopBannerImage->IsLoaded());
    EXPECT_EQ(screen.GetImagesPrepared(), 1);

    // A converted file the image cannot load.
    m_project.imageSources["missing.bmp"] = {10, 10};
    m_project.convertedImages = nullptr;
    screen.PreparePreviewData();
    EXPECT_FALSE(screen.m_TopBannerImage->IsLoaded());

    m_project.hasImageConverter = false;
    screen.PreparePreviewData();
    EXPECT_EQ(screen.GetImagesPrepared(), 1);

    // A temporary-files folder below a file cannot be made.
    pm::test::writeBytes(dir.file("file"), "x");
    // The converter is available again, so that an empty list of conversions can come from the
    // folder alone: a path below an ordinary file cannot be created. The list is cleared because
    // the earlier steps of this test have left entries in it.
    m_project.hasImageConverter = true;
    m_project.tempFilesFolder = dir.file("file");
    m_project.conversions.clear();
    screen.PreparePreviewData();
    EXPECT_TRUE(m_project.conversions.empty());
    EXPECT_EQ(screen.GetImagesPrepared(), 1);
}

// What another user may leave at the preview folder's name in a shared
// temporary folder: a link to a folder of the author's, or a folder of their
// own. Either stays as it is, with what it holds, and the preview is drawn
// from the author's own folder beside it.
TEST_F(LayoutFixture, APreviewFolderSomeoneElsePlantedIsNeitherClearedNorWrittenInto)
{
    struct Row
    {
        const char *why;
        // Plants the name `at`; gives the folder whose files must stay.
        std::function<std::string(const std::string &at, const std::string &authors,
                                  std::string &skip)>
            plant;
    };
    // Makes a plant function for one kind of foreign folder. Here the planted folder is itself the
    // one whose files must stay, so it returns its own path; the link row returns the folder the
    // link points to. An empty result means that nothing was planted, and skip then gives the
    // reason.
    const auto othersFolder = [](pm::test::OthersFolder kind) {
        return [kind](const std::string &at, const std::string &, std::string &skip) {
            return pm::test::makeOthersFolder(at, kind, skip) ? at : std::string();
        };
    };
    const Row rows[] = {
        {"a link to a folder of the author's",
         [](const std::string &at, const std::string &authors, std::string &) {
             return ::symlink(authors.c_str(), at.c_str()) == 0 ? authors : std::string();
         }},
        {"a folder of another user", othersFolder(pm::test::OthersFolder::OwnedByAnother)},
        {"a folder every user may write", othersFolder(pm::test::OthersFolder::WritableByAll)},
    };
    m_project.imageSources["banner.bmp"] = {100, 63};
    m_project.imageSources["body.jpg"] = {600, 300};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const pm::test::TempDir temp;
        const pm::test::TempDir authors;
        const std::string at = temp.file("pmrscrn_preview_data");
        std::string skip;
        const std::string kept = row.plant(at, authors.path(), skip);
        // Not every account may create a folder owned by another user, so a row may be left out
        // with a printed reason. A failure without a reason is a real one and ends the test; the
        // link row sets no reason and so has to succeed.
        if (kept.empty()) {
            ASSERT_FALSE(skip.empty()) << "planting failed";
            std::printf("skipped %s: %s\n", row.why, skip.c_str());
            continue;
        }
        // Both files have image extensions, unlike the notes.txt that clearing leaves alone in the
        // other test. If the preparation cleared the planted folder or reached the author's folder
        // through the link, they would be the ones to disappear.
        pm::test::writeBytes(kept + "/photo.jpg", "photo");
        pm::test::writeBytes(kept + "/pic.bmp", "pic");
        m_project.tempFilesFolder = temp.path();
        m_project.conversions.clear();

        CPMRScreenBase screen;
        {
            CStyleData style = screen.GetStyle();
            style.m_TBIMG = "banner.bmp";
            style.m_BDIMG = "body.jpg";
            screen.SetStyle(style);
        }
        screen.PreparePreviewData();

        EXPECT_EQ(pm::test::readBytes(kept + "/photo.jpg"), "photo");
        EXPECT_EQ(pm::test::readBytes(kept + "/pic.bmp"), "pic");
        EXPECT_FALSE(isFile(kept + "/BWIMG1.BMP"));
        EXPECT_FALSE(isFile(kept + "/BWIMG1.JPG"));
        ASSERT_EQ(m_project.conversions.size(), 2u);
        // The folder beside the planted one has the same name followed by a hyphen and an ending
        // the test does not know. It is therefore cut out of the recorded conversion: the prefix
        // ends with the planted path and the hyphen, so stepping back by at.size() + 1 from the
        // prefix's end gives the start of the path.
        const std::string prefix = "banner.bmp kind 1 max 497x362 in " + at + "-";
        EXPECT_TRUE(m_project.conversions[0].starts_with(prefix)) << m_project.conversions[0];
        const std::string own = m_project.conversions[0].substr(prefix.size() - at.size() - 1);
        struct stat info {};
        // lstat looks at the name itself, so a link could not pass for the folder. The mask 07777
        // includes the set-id and sticky bits as well; the mode must be exactly 0700, which gives
        // access to the owner alone. The second conversion must go to this same folder.
        ASSERT_EQ(::lstat(own.c_str(), &info), 0) << own;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(m_project.conversions[1], "body.jpg kind 3 max 497x362 in " + own);

        screen.CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        FakeCanvas canvas;
        screen.DrawBackground(&m_parent, canvas, {0, 0});
        ASSERT_GE(canvas.calls.size(), 4u);
        EXPECT_EQ(canvas.calls[1], "DrawImage 497x300 at 0,0");
        EXPECT_EQ(canvas.calls[3], "DrawImage 100x63 at 397,0");
    }
}

// A TempFilesFolder that other users could rename things in (every user may
// write it, a group folder shared with another user, a sticky folder of
// another user's). As the preview starts converting, another user renames
// its folder away and puts at its name a link to a folder of the author's:
// the preview never made its folder there. It says which folder it did not
// use and why, once per preparation, and converts into the user's own folder
// in the system's temporary folder; the author's folder stays as it was.
TEST_F(LayoutFixture, APreviewFolderIsNeverMadeWhereOthersCouldRenameIt)
{
    // Changing the owner of a folder and acting under another user id both need root. Without it
    // the test cannot set up its rows, so it is reported as skipped and not as passed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const uid_t other = pm::test::kAnotherUser;
    struct Row
    {
        const char *why;
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    // In the first row anybody may rename entries. In the second the folder belongs to root, but
    // its group is the other user's and may write. The third has the sticky bit, which normally
    // keeps users from renaming what others own; the owner of a sticky folder is exempt, and here
    // that is the other user.
    const Row rows[] = {
        {"every user may write it", 0777, 0, 0},
        {"a group folder shared with another user", 02770, 0, other},
        {"a sticky folder of another user", 01777, other, other},
    };
    m_project.imageSources["banner.bmp"] = {100, 63};
    m_project.imageSources["body.jpg"] = {600, 300};
    const std::string system = pm::systemTempFolder();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const pm::test::TempDir temp;
        const pm::test::TempDir pics;
        pm::test::writeBytes(pics.file("photo.jpg"), "photo");
        const std::string shared = temp.file("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), row.owner, row.group), 0);
        // The mode is set by chmod because the one given to mkdir is reduced by the process's
        // umask, which could take away the very write permissions the row is about.
        ASSERT_EQ(::chmod(shared.c_str(), row.mode), 0);
        m_project.tempFilesFolder = shared;
        m_project.conversions.clear();
        m_project.toldPreviewFolders.clear();
        bool redirected = false;
        std::string why;
        const std::string authors = pics.path();
        // The hook runs when the preview asks for its converter, after a folder has been chosen
        // and before the images are written into it. The renaming uses names relative to the
        // shared folder and is expected to fail, since no folder with the preview's name exists
        // there.
        m_project.onImageConverter = [&] {
            redirected = pm::test::asAnotherUser(
                shared,
                [&authors] {
                    return ::rename("pmrscrn_preview_data", "stolen") == 0 &&
                           ::symlink(authors.c_str(), "pmrscrn_preview_data") == 0;
                },
                why);
        };

        CPMRScreenBase screen;
        {
            CStyleData style = screen.GetStyle();
            style.m_TBIMG = "banner.bmp";
            style.m_BDIMG = "body.jpg";
            screen.SetStyle(style);
        }
        screen.PreparePreviewData();
        // The hook refers to locals of this round such as redirected, why and authors, so it is
        // taken away before they go out of scope and before the next round sets its own.
        m_project.onImageConverter = nullptr;

        EXPECT_FALSE(redirected) << "the preview's folder was renamed away";
        struct stat info {};
        const std::string own = system + "/pmrscrn_preview_data";
        ASSERT_EQ(::lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(m_project.conversions,
                  (std::vector<std::string>{"banner.bmp kind 1 max 497x362 in " + own,
                                            "body.jpg kind 3 max 497x362 in " + own}));
        // Two images are converted, yet the message comes once, as the folder is chosen once for a
        // preparation. It must name the folder that was refused, the reason with the path
        // concerned, and the folder used instead.
        EXPECT_EQ(m_project.toldPreviewFolders.size(), 1u);
        if (!m_project.toldPreviewFolders.empty()) {
            EXPECT_TRUE(m_project.toldPreviewFolders[0].starts_with(
                "Temporary folder not used: " + shared +
                ": other users could rename it or what it holds (" + shared))
                << m_project.toldPreviewFolders[0];
            EXPECT_TRUE(m_project.toldPreviewFolders[0].ends_with(" Using " + system +
                                                                  " instead."));
        }
        EXPECT_EQ(pm::test::readBytes(pics.file("photo.jpg")), "photo");
        EXPECT_FALSE(isFile(pics.file("BWIMG1.BMP")));
        EXPECT_FALSE(isFile(pics.file("BWIMG1.JPG")));
        EXPECT_TRUE(std::filesystem::is_empty(shared));
        EXPECT_TRUE(screen.m_TopBannerImage->IsLoaded());
        // The call names the shared folder, though the preview folder was made in the system's
        // temporary folder; the removal must take the same detour as the making. It also leaves
        // the name free for the next row, which expects its folder under exactly this path.
        pm::removePreviewFolders(shared);
        EXPECT_FALSE(std::filesystem::exists(own)) << "removed where it was made";
    }
}

TEST_F(LayoutFixture, ChangesTheImagesDependOnFreeThem)
{
    const pm::test::TempDir dir;
    m_project.tempFilesFolder = dir.path();
    m_project.imageSources["banner.bmp"] = {100, 63};

    CPMRScreenBase screen;
    {
        CStyleData style = screen.GetStyle();
        style.m_TBIMG = "banner.bmp";
        screen.SetStyle(style);
    }
    struct Row
    {
        const char *why;
        std::function<void(CPMRScreenBase &)> change;
        bool frees;
    };
    // A change counts when it alters a value: setting the same banner style, the same image name
    // or an equal copy of the style leaves the images in place. Loading counts regardless of what
    // was read, as does a reset. The body image's name frees the top banner's image too, so the
    // images are dropped together and not one by one.
    const Row rows[] = {
        {"the same banner style", [](CPMRScreenBase &s) { s.SetBannerStyle(2); }, false},
        {"another banner style", [](CPMRScreenBase &s) { s.SetBannerStyle(0); }, true},
        {"the theme override", [](CPMRScreenBase &s) { s.SetOverrideProjTheme(1); }, true},
        {"the same image name",
         [](CPMRScreenBase &s) {
             s.SetStyleImageName(CPMRScreenBase::StyleImage::TopBanner, "banner.bmp");
         },
         false},
        {"another image name",
         [](CPMRScreenBase &s) {
             s.SetStyleImageName(CPMRScreenBase::StyleImage::Body, "body.bmp");
         },
         true},
        {"an equal style", [](CPMRScreenBase &s) { s.SetStyle(CStyleData(s.GetStyle())); }, false},
        {"another style",
         [](CPMRScreenBase &s) {
             CStyleData style = s.GetStyle();
             style.m_BDFILL = 1;
             s.SetStyle(style);
         },
         true},
        {"a reset", [](CPMRScreenBase &s) { s.ResetToDefaults(); }, true},
        {"reading XML",
         [](CPMRScreenBase &s) {
             CXmlDocument doc("<Root><Screen><Type>100</Type><Name>x</Name></Screen></Root>");
             // The reader has to stand inside Root, because LoadXml looks for the Screen element
             // from the current position on.
             doc.FindNextElement("Root");
             EXPECT_TRUE(s.LoadXml(doc, false));
         },
         true},
        {"reading an archive",
         [](CPMRScreenBase &s) {
             MemoryFile file;
             {
                 // The inner block ends the writing archive before the bytes are read, so that
                 // whatever it still buffers has reached the file. The loading archive then finds
                 // a complete screen.
                 Archive out(file, Archive::Store);
                 CPMRScreenBase copy;
                 copy.Serialize(out);
             }
             ByteViewStream stream(file.bytes());
             Archive in(stream, Archive::Load);
             s.Serialize(in);
         },
         true},
    };
    for (const Row &row : rows) {
        // The rows share one screen, so each round first puts back the banner style and the image
        // name that an earlier row may have changed, and prepares the images anew. Without this a
        // row expected to free the images could pass because they were already gone.
        screen.SetBannerStyle(2);
        screen.SetStyleImageName(CPMRScreenBase::StyleImage::TopBanner, "banner.bmp");
        screen.PreparePreviewData();
        ASSERT_TRUE(screen.m_TopBannerImage->IsLoaded()) << row.why;
        row.change(screen);
        EXPECT_EQ(screen.GetImagesPrepared(), row.frees ? 0 : 1) << row.why;
        EXPECT_EQ(screen.m_TopBannerImage->IsLoaded(), !row.frees) << row.why;
    }
}

// ---------------------------------------------------------------------------
// The default button, Tab and the arrow keys

FakeButtonWindow *buttonWindow(const CPMRScreenBase &screen, int id)
{
    // The cast gives null both for a control without a window and for a window of another class.
    // defaultButtons passes over such a button, so it can be asked before and after the windows
    // are made.
    return dynamic_cast<FakeButtonWindow *>(control<CPMRCtrlButton>(screen, id).GetButtonWindow());
}

std::vector<int> defaultButtons(const CPMRScreenBase &screen)
{
    // Collects the ids of the footer buttons drawn as the default one. It returns a list and not a
    // single id so that a test notices when the former default button has not lost its style, and
    // so that no default at all is an empty list.
    std::vector<int> ids;
    for (int id : {100, 101, 102, 103}) {
        if (FakeButtonWindow *window = buttonWindow(screen, id); window && window->defaultStyle)
            ids.push_back(id);
    }
    return ids;
}

TEST_F(LayoutFixture, TheDefaultButtonFollowsTheFocus)
{
    struct Row
    {
        const char *why;
        int focus;
        std::vector<int> hidden, disabled;
        std::vector<int> defaults;
    };
    // A focused button is the default one. Otherwise the first of Next, Cancel, Back and Help that
    // is both visible and enabled is taken, which the rows show by removing them one after the
    // other. With the four hidden, none has the default style.
    const Row rows[] = {
        {"the focused Back", 101, {}, {}, {101}},
        {"the focused Help, even when Next is there", 103, {}, {}, {103}},
        {"the text has the focus: Next", 400, {}, {}, {100}},
        {"no focus at all: Next", 0, {}, {}, {100}},
        {"Next hidden: Cancel", 400, {100}, {}, {102}},
        {"Next hidden, Cancel disabled: Back", 400, {100}, {102}, {101}},
        {"only Help is left", 0, {100, 101}, {102}, {103}},
        {"none is left", 0, {100, 101, 102, 103}, {}, {}},
    };
    for (const Row &row : rows) {
        CPMRScreenScrollingText screen;
        giveLanguage(screen);
        show(screen, false);
        EXPECT_EQ(defaultButtons(screen), std::vector<int>{100}) << "Next when made";
        for (int id : row.hidden)
            screen.FindControlById(id)->SetVisible(false);
        for (int id : row.disabled)
            screen.FindControlById(id)->SetEnabled(false);
        if (row.focus)
            screen.FindControlById(row.focus)->GetWnd()->SetFocus();
        // Hiding, disabling and focusing are done directly on the controls and windows, so the
        // default button is brought up to date by this call. Windows are made for running here and
        // not for the editor, and Next has the default style from the start.
        screen.UpdateDefaultButton();
        EXPECT_EQ(defaultButtons(screen), row.defaults) << row.why;
    }
}

// Next, Cancel, a check box, a group of three radio buttons, a check box,
// Help and Back, in this tab order.
class FocusFixture : public LayoutFixture
{
protected:
    CPMRScreenStaticText m_screen;

    void SetUp() override
    {
        // The base class fills in the link between the converter and the images, which an
        // overriding SetUp would otherwise leave out. The controls added afterwards get tab orders
        // between Cancel at -9 and Help at 75: the first check box 3, the radio buttons 604 - 600
        // = 4 to 6, the second check box 7.
        LayoutFixture::SetUp();
        m_screen.m_Name = "Options";
        giveLanguage(m_screen);
        add(std::make_unique<CPMRCtrlCheckBox>(), 1300, 3);
        for (int id : {604, 605, 606}) {
            auto radio = std::make_unique<CPMRCtrlRadioButton>();
            // Only the first button starts a group, while the three share the same first and last
            // id. The range from 604 to 606 is what tells the screen which buttons belong
            // together.
            radio->m_Group = id == 604;
            radio->m_StartID = 604;
            radio->m_EndID = 606;
            add(std::move(radio), id, id - 600);
        }
        add(std::make_unique<CPMRCtrlCheckBox>(), 1301, 7);
    }

    void add(std::unique_ptr<CPMRCtrlBase> c, int id, int tabOrder)
    {
        c->m_ID = id;
        c->m_TabOrder = tabOrder;
        m_screen.m_Controls.push_back(std::move(c));
    }

    void showChecked(int checkedId)
    {
        // Checks one button, or none when the id is 0, since no control here has that id. The
        // state is stored in the controls, and the old windows are destroyed before new ones are
        // made, so each row starts from fresh windows with the wanted button checked.
        for (int id : {604, 605, 606})
            control<CPMRCtrlRadioButton>(m_screen, id).m_CheckState = id == checkedId;
        m_screen.DestroyControlWindows();
        show(m_screen, false);
    }

    ScreenWindow *window(int id) { return m_screen.FindControlById(id)->GetWnd(); }

    int focusedId()
    {
        // Gives 0 when no window has the focus, which is no control's id here and so cannot be
        // mistaken for one.
        ScreenWindow *focus = m_parent.GetFocus();
        return focus ? focus->GetDlgCtrlID() : 0;
    }

    std::vector<int> checkedRadios()
    {
        std::vector<int> ids;
        for (int id : {604, 605, 606}) {
            if (control<CPMRCtrlRadioButton>(m_screen, id).GetCheck())
                ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(FocusFixture, TabPassesARadioGroupAndEntersItAtTheCheckedButton)
{
    struct Row
    {
        const char *why;
        int checked, from;
        bool backwards;
        int lands;
        std::vector<int> defaults;
    };
    // A group counts as one stop. Leaving it passes the other buttons in either direction: from
    // 604 forwards to 1301, from 606 backwards to 1300. Entering it lands on the checked button,
    // even when that is the third, and on the first when none is checked. After Back, the last in
    // the order with 76, Tab goes round to Next with -10.
    const Row rows[] = {
        {"from the group's first button past the group", 0, 604, false, 1301, {100}},
        {"from the last button backwards past the group", 606, 606, true, 1300, {100}},
        {"into the group at its checked third button", 606, 1300, false, 606, {100}},
        {"backwards into the group at its checked button", 605, 1301, true, 605, {100}},
        {"into a group with none checked: its first button", 0, 1300, false, 604, {100}},
        {"on to Help, which becomes the default", 0, 1301, false, 103, {103}},
        {"from Back round to Next", 0, 101, false, 100, {100}},
    };
    for (const Row &row : rows) {
        showChecked(row.checked);
        window(row.from)->SetFocus();
        m_screen.TabToNextControl(row.backwards, window(row.from));
        EXPECT_EQ(focusedId(), row.lands) << row.why;
        EXPECT_EQ(m_screen.m_FocusWindow, window(row.lands)) << row.why;
        EXPECT_EQ(defaultButtons(m_screen), row.defaults) << row.why;
    }

    // Without a live parent window nothing moves.
    showChecked(0);
    window(1300)->SetFocus();
    // The parent counts as gone only during the call under test. It is live again before the focus
    // is asked for, so the answer shows where the focus stayed and not that the parent is missing.
    m_parent.live = false;
    m_screen.TabToNextControl(false, window(1300));
    m_parent.live = true;
    EXPECT_EQ(focusedId(), 1300);
}

TEST_F(LayoutFixture, TabAmongRadioButtonsOnlyTakesTheNextOne)
{
    // The screen holds nothing but one group, so there is no stop outside it to pass on to.
    // Instead of leaving the focus where it was, Tab then takes the next button, 605.
    CPMRScreenBase screen;
    for (int id : {604, 605, 606}) {
        auto radio = std::make_unique<CPMRCtrlRadioButton>();
        radio->m_ID = id;
        radio->m_StartID = 604;
        radio->m_EndID = 606;
        screen.m_Controls.push_back(std::move(radio));
    }
    show(screen, false);
    ScreenWindow *first = screen.FindControlById(604)->GetWnd();
    screen.TabToNextControl(false, first);
    EXPECT_EQ(m_parent.GetFocus(), screen.FindControlById(605)->GetWnd())
        << "33 more radio buttons: the first one found";
}

TEST_F(FocusFixture, ArrowKeysMoveThroughTheGroupAndCheck)
{
    struct Row
    {
        const char *why;
        int from, key;
        int lands;
        std::vector<int> checked;
        std::vector<std::string> scripts;
    };
    const std::string script = "Options > On Ctrl Message | local e_CtrlID=";
    // Each row starts with 604 checked, whatever button has the focus. A move focuses the
    // neighbour, checks it alone and runs On Ctrl Message with the id of the button reached. The
    // last two rows would leave the group for a check box: focus, checked button and script log
    // stay as they were, so the arrows do not go round within the group either.
    const Row rows[] = {
        {"Right moves forwards", 604, VK_RIGHT, 605, {605},
         {script + "605; local e_MsgID=110;local e_Details={Checked = true;}; | "}},
        {"Down moves forwards", 605, VK_DOWN, 606, {606},
         {script + "606; local e_MsgID=110;local e_Details={Checked = true;}; | "}},
        {"Left moves backwards", 605, VK_LEFT, 604, {604},
         {script + "604; local e_MsgID=110;local e_Details={Checked = true;}; | "}},
        {"Up moves backwards", 606, VK_UP, 605, {605},
         {script + "605; local e_MsgID=110;local e_Details={Checked = true;}; | "}},
        {"out of the group to a check box: nothing", 606, VK_DOWN, 606, {604}, {}},
        {"backwards to a check box: nothing", 604, VK_UP, 604, {604}, {}},
    };
    for (const Row &row : rows) {
        showChecked(604);
        window(row.from)->SetFocus();
        // Cleared so that the expectations can tell whether the key press set it. After a move it
        // must be the window reached; when nothing happens it must still be null. The script log
        // is emptied for the same reason, after the windows are made and focused.
        m_screen.m_FocusWindow = nullptr;
        m_scripts.clear();
        m_screen.NavigateRadioGroup(row.key, window(row.from));
        EXPECT_EQ(focusedId(), row.lands) << row.why;
        EXPECT_EQ(checkedRadios(), row.checked) << row.why;
        EXPECT_EQ(m_scripts, row.scripts) << row.why;
        if (!row.scripts.empty()) {
            EXPECT_EQ(m_screen.m_FocusWindow, window(row.lands)) << row.why;
            EXPECT_EQ(defaultButtons(m_screen), std::vector<int>{100}) << row.why;
        } else {
            EXPECT_EQ(m_screen.m_FocusWindow, nullptr) << row.why;
        }
    }
}

// ---------------------------------------------------------------------------
// Events and clicks

std::vector<std::string> describeEvents(const CPMRScreenBase &screen)
{
    // Writes an event as name, arguments in brackets and script. An empty script leaves a space at
    // the end, as in "On Help () ", which the expected texts must contain.
    std::vector<std::string> lines;
    for (const auto &event : screen.m_Events)
        lines.push_back(event->m_name + " (" + event->m_arguments + ") " + event->m_script);
    return lines;
}

TEST_F(LayoutFixture, NavigationScreensHaveTheirSixEvents)
{
    const std::vector<std::string> events = {
        "On Preload () ",
        "On Back () Screen.Back();",
        "On Next () Screen.Next();",
        "On Cancel () if g_ConfirmSetupAbort() then\r\n\tApplication.Exit();\r\nend",
        "On Help () ",
        "On Ctrl Message (number e_CtrlID, number e_MsgID, table e_Details) ",
    };
    for (int type : {100, 105}) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        EXPECT_EQ(describeEvents(*screen), events) << type;
    }

    CPMRScreenStaticText screen;
    // The name is found without regard to case. The changed script, the foreign On Timer and the
    // missing On Preload then meet in one call: the events that remain keep their order, On Timer
    // goes, and On Preload is added at the end and not at its former first place.
    screen.FindEvent("on next")->m_script = "Screen.Jump(\"x\");";
    screen.m_Events.push_back(std::make_unique<CBWEvent>("On Timer", "x()", ""));
    screen.m_Events.erase(screen.m_Events.begin());
    screen.SetDefaultEvents();
    EXPECT_EQ(describeEvents(screen),
              (std::vector<std::string>{events[1], "On Next () Screen.Jump(\"x\");", events[3],
                                        events[4], events[5], events[0]}))
        << "an edited script stays, another event goes, a missing one comes back";

    // The buttons in their order, with their tab orders and texts.
    std::vector<std::string> buttons;
    for (const auto &c : screen.m_Controls) {
        // The cast picks out the buttons, as the list also holds the type's static texts. The tab
        // orders put Next and Cancel, -10 and -9, before the other controls and Help and Back, 75
        // and 76, after them, whereas the list itself keeps the order Help, Back, Next, Cancel.
        if (const auto *b = dynamic_cast<const CPMRCtrlButton *>(c.get()))
            buttons.push_back(formatInt(b->m_ID) + " " + formatInt(b->m_TabOrder) + " "
                              + formatInt(b->m_FTButton) + " " + b->GetText());
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"103 75 1 IDS_CTRL_BUTTON_HELP",
                                                 "101 76 1 IDS_CTRL_BUTTON_BACK",
                                                 "100 -10 1 IDS_CTRL_BUTTON_NEXT",
                                                 "102 -9 1 IDS_CTRL_BUTTON_CANCEL"}))
        << "made before the screen had a language";

    CPMRMessageIDList messages;
    screen.GetDefaultMessages(messages);
    std::vector<std::string> pairs;
    for (const auto &m : messages)
        pairs.push_back(m->m_id + "=" + m->m_text);
    // The messages common to the navigation screens come first and the two of this type last. The
    // ids are those the controls hold as their text until a language is selected.
    EXPECT_EQ(pairs, (std::vector<std::string>{"IDS_WINDOW_TITLE=%ProductName% Setup",
                                               "IDS_HEADER_TEXT=Header",
                                               "IDS_SUBHEADER_TEXT=Subheader",
                                               "IDS_CTRL_BUTTON_NEXT=Next >",
                                               "IDS_CTRL_BUTTON_BACK=< Back",
                                               "IDS_CTRL_BUTTON_CANCEL=Cancel",
                                               "IDS_CTRL_BUTTON_HELP=Help",
                                               "IDS_CTRL_STATICTEXT_BODY=Your text goes here.",
                                               "IDS_CTRL_HEADINGTEXT_BODY=Title"}));
}

TEST_F(LayoutFixture, ProgressScreensChangeTheirEventsWithTheirMode)
{
    const std::string progress =
        "On Progress (number e_Stage, string e_CurrentItemText, number e_CurrentItemPct, "
        "number e_StagePct) ";
    CPMRScreenProgressBars screen;
    EXPECT_EQ(describeEvents(screen),
              (std::vector<std::string>{"On Preload () ", "On Start () ", "On Finish () ",
                                        "On Cancel () "}));
    screen.FindEvent("On Cancel")->m_script = "Stop();";
    // In the installing mode On Progress takes the place of On Start and On Finish. On Cancel
    // belongs to both modes, so its edited script must survive the change in either direction.
    screen.SetWhileInstallingMode(1);
    EXPECT_EQ(screen.IsWhileInstallingMode(), 1);
    EXPECT_EQ(describeEvents(screen),
              (std::vector<std::string>{"On Preload () ", "On Cancel () Stop();", progress}));

    // On Progress is removed by hand to see whether the events are built again. Setting the mode
    // that is already set must return early, so the list stays at two entries. On going back to 0
    // the kept events stay in front and On Start and On Finish are added behind them.
    screen.m_Events.pop_back();
    screen.SetWhileInstallingMode(1);
    EXPECT_EQ(screen.m_Events.size(), 2u) << "the same mode changes nothing";
    screen.SetWhileInstallingMode(0);
    EXPECT_EQ(describeEvents(screen),
              (std::vector<std::string>{"On Preload () ", "On Cancel () Stop();", "On Start () ",
                                        "On Finish () "}));

    // A progress screen has no On Ctrl Message by default; this flag makes it one of the wanted
    // events, and SetDefaultEvents then adds it at the end. It is put back to 0 before the reset
    // is tested, so that the four ordinary events are expected there.
    screen.m_HasCtrlMessageEvent = 1;
    screen.SetDefaultEvents();
    EXPECT_EQ(describeEvents(screen).back(),
              "On Ctrl Message (number e_CtrlID, number e_MsgID, table e_Details) ");

    // A reset returns to the ordinary events.
    screen.m_HasCtrlMessageEvent = 0;
    screen.SetWhileInstallingMode(1);
    // Unlike a change of mode, the reset builds the events from nothing: the original order is
    // back and "Stop();" is gone from On Cancel. The screen's type remains 130.
    screen.ResetToDefaults();
    EXPECT_EQ(screen.GetWhileInstallingMode(), 0);
    EXPECT_EQ(describeEvents(screen),
              (std::vector<std::string>{"On Preload () ", "On Start () ", "On Finish () ",
                                        "On Cancel () "}));
    EXPECT_EQ(screen.m_Type, 130);
}

TEST_F(LayoutFixture, ClicksRunTheButtonsEvents)
{
    const std::string confirm = "if g_ConfirmSetupAbort() then\r\n\tApplication.Exit();\r\nend";
    struct Row
    {
        const char *why;
        int type, ctrlId, msgId;
        int handled;
        std::vector<std::string> scripts;
        int closes;
    };
    // Message 110 is the click and runs the event of the button. Back, Next and Cancel also close
    // the parent window once, even though the recorded script is not run here, so the closing is
    // the screen's own doing. Other messages of Cancel and Help are marked as handled and dropped,
    // while those of Next and of the type's controls go to On Ctrl Message and stay unhandled.
    const Row rows[] = {
        {"Next", 100, 100, 110, 1, {"Welcome > On Next |  | Screen.Next();"}, 1},
        {"Back", 100, 101, 110, 1, {"Welcome > On Back |  | Screen.Back();"}, 1},
        {"Cancel asks first", 100, 102, 110, 1, {"Welcome > On Cancel |  | " + confirm}, 1},
        {"Help never closes", 100, 103, 110, 1, {"Welcome > On Help |  | "}, 0},
        {"another message of Cancel is kept from On Ctrl Message", 100, 102, 115, 1, {}, 0},
        {"another message of Help likewise", 100, 103, 115, 1, {}, 0},
        {"another message of Next reaches On Ctrl Message", 100, 100, 115, 0,
         {"Welcome > On Ctrl Message | local e_CtrlID=100; local e_MsgID=115;"
          "local e_Details=nil; | "},
         0},
        {"a control of the type", 100, 200, 110, 0,
         {"Welcome > On Ctrl Message | local e_CtrlID=200; local e_MsgID=110;"
          "local e_Details=nil; | "},
         0},
        {"a progress screen's Cancel", 130, 102, 110, 1, {"Welcome > On Cancel |  | "}, 1},
        {"a progress screen's Cancel, another message", 130, 102, 115, 1, {}, 0},
        {"a progress screen has no On Ctrl Message", 130, 900, 110, 0, {}, 0},
    };
    for (const Row &row : rows) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(row.type, 0);
        screen->m_Name = "Welcome";
        screen->CreateScreen(&m_parent, true, {0, 0, 497, 362}, 0);
        // Log and counter are reset after the layout and right before the message, so that the
        // expectations cover the one message alone.
        m_scripts.clear();
        m_parent.closeCount = 0;
        CScreenCtrlMsg message(row.ctrlId, row.msgId);
        screen->OnCtrlMessage(&message);
        EXPECT_EQ(message.m_Handled, row.handled) << row.why;
        EXPECT_EQ(m_scripts, row.scripts) << row.why;
        EXPECT_EQ(m_parent.closeCount, row.closes) << row.why;
    }

    // The click of a button window reaches its screen the same way.
    CPMRScreenStaticText screen;
    screen.m_Name = "Welcome";
    giveLanguage(screen);
    show(screen);
    m_scripts.clear();
    // Goes through the button instead of calling OnCtrlMessage directly, which checks the way from
    // a clicked window to the screen. The result must be the same line as in the row for Back.
    control<CPMRCtrlButton>(screen, 101).NotifyClicked();
    EXPECT_EQ(m_scripts, std::vector<std::string>{"Welcome > On Back |  | Screen.Back();"});

    // A parent that is no longer a window is not closed.
    m_parent.live = false;
    m_parent.closeCount = 0;
    CScreenCtrlMsg next(100, 110);
    screen.OnCtrlMessage(&next);
    EXPECT_EQ(m_parent.closeCount, 0);
    m_parent.live = true;
}

// ---------------------------------------------------------------------------
// Script constants

TEST(ScriptConstants, TheConstantsFileNamesEveryFixedControl)
{
    const ControlConstants &constants = ControlConstants::Shared();
    ASSERT_FALSE(constants.empty()) << "the data folder's _ctrl_IDs.xml";
    std::vector<std::string> names;
    for (const auto &c : constants.Entries()) {
        // The value is optional because a constant can be read without one. In the shipped file
        // each must have its value, otherwise the control with that id could not be named.
        ASSERT_TRUE(c.value.has_value()) << c.name;
        names.push_back(c.name);
    }
    // Sorting brings equal names next to each other, which is what adjacent_find needs to notice a
    // duplicate. The binary search at the end of this test relies on the same order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "names are unique";

    const std::vector<std::string> categories = constants.NamesStartingWith("CTRL_CATEGORY_");
    // The categories have consecutive values: 1100 for 001 up to 1100 + 127 = 1227 for 128.
    ASSERT_EQ(categories.size(), 128u);
    EXPECT_EQ(categories.front(), "CTRL_CATEGORY_001");
    EXPECT_EQ(categories.back(), "CTRL_CATEGORY_128");
    EXPECT_EQ(constants.LookupName(1100), "CTRL_CATEGORY_001");
    EXPECT_EQ(constants.LookupName(1227), "CTRL_CATEGORY_128");

    struct Row
    {
        int value;
        const char *name;
    };
    // For the numbered types the first and last of 32 items are looked up, for example 121 and 121
    // + 31 = 152, and 153 lies just beyond. The first list box breaks the pattern: it is
    // CTRL_LISTBOX, while the second is CTRL_LIST_BOX_02.
    const Row rows[] = {
        {100, "CTRL_BUTTON_NEXT"},
        {101, "CTRL_BUTTON_BACK"},
        {102, "CTRL_BUTTON_CANCEL"},
        {103, "CTRL_BUTTON_HELP"},
        {200, "CTRL_STATICTEXT_BODY"},
        {300, "CTRL_HEADINGTEXT_BODY"},
        {203, "CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {204, "CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"},
        {211, "CTRL_STATICTEXT_LABEL_01"},
        {214, "CTRL_STATICTEXT_LABEL_04"},
        {400, "CTRL_SCROLLTEXT_BODY"},
        {900, "CTRL_PROGRESS_BAR_01"},
        {901, "CTRL_PROGRESS_BAR_02"},
        {121, "CTRL_BUTTON_01"},
        {152, "CTRL_BUTTON_32"},
        {635, "CTRL_RADIO_BUTTON_32"},
        {1331, "CTRL_CHECK_BOX_32"},
        {1400, "CTRL_LISTBOX"},
        {1401, "CTRL_LIST_BOX_02"},
        {1731, "CTRL_BILLBOARD_32"},
        {153, "NOT_FOUND"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CPMRScreenBase::LookupConstantName(row.value, constants), row.name) << row.value;

    // Every control of the text and progress screens has a name.
    for (int type : {100, 105, 130, 155}) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        for (const auto &c : screen->m_Controls)
            EXPECT_NE(constants.LookupName(c->m_ID), "NOT_FOUND") << type << " " << c->m_ID;
    }
    // Every constant a control of types 1 to 13 names for items 1 to 32.
    for (int type = 1; type <= 13; ++type) {
        // Type 9 is the category, whose constants are counted further up and do not end at 32. For
        // the other types the name is built from the type and the item number, and a control class
        // that formed it differently from the file would fail here.
        if (type == 9)
            continue;
        for (int item : {1, 32}) {
            CPMRCtrlBase c;
            c.m_Type = type;
            c.SetItemNumber(item);
            const std::string name = c.GetConstantName();
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
        }
    }
}

TEST(ScriptConstants, ReadingAndLookingUp)
{
    ControlConstants constants;
    // Four entries remain: NO_VALUE, FIVE, FIVE_AGAIN and ZERO. The order of name and value within
    // a constant does not matter. NO_VALUE stands before ZERO, and yet 0 gives ZERO, so a missing
    // value is not the same as a value that reads as 0. Elements other than Constant are passed
    // over.
    EXPECT_TRUE(constants.LoadXml("<Constants>"
                                  "<Constant><Value>5</Value></Constant>"
                                  "<Constant><Name>NO_VALUE</Name></Constant>"
                                  "<Constant><Value>5</Value><Name>FIVE</Name></Constant>"
                                  "<Constant><Name>FIVE_AGAIN</Name><Value>5</Value></Constant>"
                                  "<Constant><Name>ZERO</Name><Value>x</Value></Constant>"
                                  "<Other><Name>SKIPPED</Name><Value>7</Value></Other>"
                                  "</Constants>"));
    EXPECT_EQ(constants.Entries().size(), 4u) << "one without a name is skipped";
    EXPECT_EQ(constants.LookupName(5), "FIVE") << "the first with the value";
    EXPECT_EQ(constants.LookupName(0), "ZERO") << "a value that is no number reads as 0";
    EXPECT_EQ(constants.LookupName(7), "NOT_FOUND");

    // The object still holds the constants of the successful load. A load that fails must leave it
    // empty, so a caller cannot go on with names from an earlier file. The wrong root, the
    // unfinished XML and the missing file are treated alike.
    EXPECT_FALSE(constants.LoadXml("<Other/>"));
    EXPECT_TRUE(constants.empty());
    EXPECT_FALSE(constants.LoadXml("<Constants><Constant>"));
    EXPECT_FALSE(constants.LoadFile(pm::HostPath::fromNative("/no/such/_ctrl_IDs.xml")));
    EXPECT_TRUE(constants.empty());

    const std::pair<int, const char *> keys[] = {
        {1, "Button"},         {2, "StaticText"},  {3, "ScrollingText"}, {4, "ComboBox"},
        {5, "RadioButton"},    {6, "EditField"},   {7, "ProgressBar"},   {8, "SelectPackages"},
        {9, "Category"},       {10, "CheckBox"},   {11, "ListBox"},      {12, "GroupBox"},
        {13, "Billboard"},     {0, "NOT_FOUND"},   {14, "NOT_FOUND"},
    };
    for (const auto &[type, key] : keys)
        EXPECT_EQ(CPMRScreenBase::GetControlTypeKey(type), key) << type;
}

std::vector<std::string> describeObjects(const CPMRScreenBase &screen)
{
    std::vector<std::string> lines;
    // The list does not exist until it is built, and then this gives no lines, just as for an
    // empty list. Tests that must tell the two apart look at m_ActionEditorObjects itself.
    if (screen.m_ActionEditorObjects) {
        for (const auto &object : *screen.m_ActionEditorObjects)
            lines.push_back(object->m_kind + " " + object->m_name);
    }
    return lines;
}

ControlConstants smallConstants()
{
    // Holds no constants for the ids 101 and 103, so Back and Help can show what happens to a
    // control without a name. Two categories are enough to see their order and their repetition.
    ControlConstants constants;
    constants.LoadXml("<Constants>"
                      "<Constant><Name>CTRL_BUTTON_NEXT</Name><Value>100</Value></Constant>"
                      "<Constant><Name>CTRL_BUTTON_CANCEL</Name><Value>102</Value></Constant>"
                      "<Constant><Name>CTRL_BUTTON_01</Name><Value>121</Value></Constant>"
                      "<Constant><Name>CTRL_SCROLLTEXT_BODY</Name><Value>400</Value></Constant>"
                      "<Constant><Name>CTRL_CATEGORY_001</Name><Value>1100</Value></Constant>"
                      "<Constant><Name>CTRL_CATEGORY_002</Name><Value>1101</Value></Constant>"
                      "</Constants>");
    return constants;
}

TEST(ScriptConstants, AFixedScreenListsItsControlsOnce)
{
    CPMRScreenScrollingText screen;
    screen.BuildActionEditorObjects(smallConstants());
    // The list runs backwards through the controls, since each entry is put in front of the
    // earlier ones: the scrolling text was added last and so comes first, then Cancel, then Next.
    const std::vector<std::string> objects = {"ScrollingText CTRL_SCROLLTEXT_BODY",
                                              "Button CTRL_BUTTON_CANCEL",
                                              "Button CTRL_BUTTON_NEXT"};
    EXPECT_EQ(describeObjects(screen), objects) << "each put in front; unnamed ones dropped";

    auto extra = std::make_unique<CPMRCtrlButton>();
    // The id 121 has a name in these constants, CTRL_BUTTON_01. If the list were built again the
    // button would appear, so its absence shows that a screen of a fixed type keeps its first
    // list.
    extra->m_ID = 121;
    screen.m_Controls.push_back(std::move(extra));
    screen.BuildActionEditorObjects(smallConstants());
    EXPECT_EQ(describeObjects(screen), objects) << "built once";

    CPMRScreenStaticText empty;
    empty.BuildActionEditorObjects(ControlConstants());
    // Building with no constants still creates the list, only without entries. The screen
    // therefore counts as built, which is different from the null pointer it starts with.
    ASSERT_NE(empty.m_ActionEditorObjects, nullptr);
    EXPECT_TRUE(empty.m_ActionEditorObjects->empty()) << "no constants file, no constants";

    // With the data folder's file.
    CPMRScreenStaticText text;
    text.BuildActionEditorObjects();
    EXPECT_EQ(describeObjects(text),
              (std::vector<std::string>{"StaticText CTRL_HEADINGTEXT_BODY",
                                        "StaticText CTRL_STATICTEXT_BODY",
                                        "Button CTRL_BUTTON_CANCEL", "Button CTRL_BUTTON_NEXT",
                                        "Button CTRL_BUTTON_BACK", "Button CTRL_BUTTON_HELP"}));
}

// The constants file names the first items of each type; a control beyond
// them is listed under the name the setup's scripts define for it.
TEST(ScriptConstants, AControlBeyondTheFilesConstantsIsListedByTheNameTheSetupDefines)
{
    CPMRScreenBase screen;
    screen.m_Type = 170;
    auto button = std::make_unique<CPMRCtrlButton>();
    // Button ids start at 121, so 160 is item 160 - 121 + 1 = 40. That is past the 32 buttons of
    // the constants file and is absent from the small constants too, so the name must be formed
    // from the item number.
    button->m_ID = 160;
    screen.m_Controls.push_back(std::move(button));
    screen.BuildActionEditorObjects(smallConstants());
    const std::vector<std::string> objects = describeObjects(screen);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Button CTRL_BUTTON_40"), 1);

    CPMRScreenBase without;
    without.m_Type = 170;
    auto other = std::make_unique<CPMRCtrlButton>();
    other->m_ID = 160;
    without.m_Controls.push_back(std::move(other));
    without.BuildActionEditorObjects(ControlConstants());
    const std::vector<std::string> none = describeObjects(without);
    EXPECT_EQ(std::count(none.begin(), none.end(), "Button CTRL_BUTTON_40"), 0)
        << "no constants file, no constants";
}

TEST(ScriptConstants, ACustomScreenNamesItsControlsItselfAndRebuilds)
{
    const ControlConstants constants = smallConstants();
    CPMRScreenBase screen;
    screen.m_Type = 170;
    auto button = std::make_unique<CPMRCtrlButton>();
    button->m_ID = 121;
    screen.m_Controls.push_back(std::move(button));
    auto text = std::make_unique<CPMRCtrlScrollingText>();
    text->m_ID = 400;
    // The plain pointer is kept because the unique_ptr moves into the screen in the next step, and
    // the later calls need to name this one control. It stays valid as long as the screen owns the
    // control, which is the case to the end of the test.
    CPMRCtrlBase *scrolling = text.get();
    screen.m_Controls.push_back(std::move(text));
    auto tree = std::make_unique<CPMRCtrlBase>();
    tree->m_Type = 8;
    tree->m_ID = 1000;
    screen.m_Controls.push_back(std::move(tree));

    // Read from the end, this is the order of adding: the two categories, the button, the text,
    // the tree, and the categories once more. The text is called CTRL_SCROLLTEXT_BODY in the
    // constants, but on a custom screen it is listed with its item number,
    // CTRL_SCROLLTEXT_BODY_01. The tree's name is not in the small constants at all and is listed
    // all the same.
    const std::vector<std::string> objects = {
        "PackageCategory CTRL_CATEGORY_002",     "PackageCategory CTRL_CATEGORY_001",
        "SelectPackages CTRL_SELECT_PACKAGE_TREE_01", "ScrollingText CTRL_SCROLLTEXT_BODY_01",
        "Button CTRL_BUTTON_01",                 "PackageCategory CTRL_CATEGORY_002",
        "PackageCategory CTRL_CATEGORY_001"};
    screen.BuildActionEditorObjects(constants);
    EXPECT_EQ(describeObjects(screen), objects);
    screen.BuildActionEditorObjects(constants);
    EXPECT_EQ(describeObjects(screen), objects) << "rebuilt, the same";

    // A deleted control's constant goes, under the name it was listed with.
    screen.RemoveControlConstants(scrolling, constants);
    const std::vector<std::string> left = describeObjects(screen);
    EXPECT_EQ(left.size(), objects.size() - 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "ScrollingText CTRL_SCROLLTEXT_BODY_01"), 0);
    screen.AddControlConstants(scrolling, constants);
    EXPECT_EQ(describeObjects(screen).front(), "ScrollingText CTRL_SCROLLTEXT_BODY_01");
    screen.AddControlConstants(nullptr, constants);
    screen.RemoveControlConstants(nullptr, constants);
    EXPECT_EQ(describeObjects(screen).size(), objects.size());

    CPMRScreenBase none;
    // Neither call creates the list. Building it is left to BuildActionEditorObjects, so a screen
    // whose list has not been asked for yet does not end up with one that holds a single control.
    none.RemoveControlConstants(scrolling, constants);
    none.AddControlConstants(scrolling, constants);
    EXPECT_EQ(none.m_ActionEditorObjects, nullptr) << "no list until it is built";
}

} // namespace
