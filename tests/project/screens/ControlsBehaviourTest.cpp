// The button, check box, radio button, progress bar, scrolling text and
// static text controls at work on the recording fakes: the windows they make,
// their mnemonics, the click messages and the Lua details their screen
// receives, the radio group and its selection variable, the scrolling text's
// files and HTML, and what the windowless controls paint on the canvas.

#include "FakeCanvas.h"
#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/screens/RadioSelectionScreen.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pm;
using namespace pm::test;

namespace {

// Gives each style colour index a colour of its own, so a control that takes the wrong index fails
// its test. Index 0 is rgb(1, 0x40, 0x80), index 1 is rgb(2, 0x41, 0x81). Red is at least 1, so no
// style colour equals plain black; indexes up to 127 keep blue within a byte.
Colour styleColour(int index)
{
    return rgb(index + 1, 0x40 + index, 0x80 + index);
}

// A screen whose run-time class is the Radio Buttons screen's, keeping the
// checked button's ID in its selection variable.
class RadioSelectionTestScreen : public CPMRScreenBase, public RadioSelectionScreen
{
public:
    // Radio buttons act on the screen's run-time class, so this double reports the class name of
    // the real screen. The function statics are built in order on the first call: the registry has
    // to come first because the class record is given its address.
    const ArchiveClass &runtimeClass() const override
    {
        static ArchiveRegistry registry;
        static const ArchiveClass cls("CPMRScreenRadioButtons", 1, true, nullptr,
                                      &CPMRScreenBase::archiveClass(), &registry);
        return cls;
    }
    std::string GetSelectionVariable() const override { return "%RadioSelection%"; }
};

// A control of another type that owns a window made on the parent, for the
// labels' mnemonics.
template <class Window>
class WindowControl : public CPMRCtrlBase
{
public:
    // The extra arguments go to the window's constructor, as some fakes need one. With a null
    // parent the window object exists but is never created, so GetWnd returns null; the label test
    // uses that for a button without a live window.
    template <class... Args>
    WindowControl(int type, int id, FakeParentWindow *parent, Args... args) : window(args...)
    {
        m_Type = type;
        m_ID = id;
        if (parent) {
            WindowCreateParams params;
            params.parent = parent;
            params.id = id;
            params.style = WS_CHILD | WS_TABSTOP;
            window.Create(params);
        }
    }
    // Null until the window has been created, which is how callers see that a control has no
    // window. The cast is needed because the getter is const while its users change the window it
    // returns.
    ScreenWindow *GetWnd() const override
    {
        return window.IsWindow() ? const_cast<Window *>(&window) : nullptr;
    }
    Window window;
};

// Sets up the services, the window factory and the script hook that controls reach through global
// overrides. Members are destroyed in reverse order, so each scoped override, declared after the
// object it points to, is undone before that object goes.
class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen name and the event name below form the label "Options > On Ctrl Message" that
        // the click test expects from the script hook.
        screen.m_Name = "Options";
        screen.m_ControlArea = {15, 79, 482, 296};
        // Gives the screen a script for control messages, so that a click has something to run.
        screen.AddEventIfMissing("On Ctrl Message", "", "-- handle it");
    }

    // Fills the whole colour table with styleColour values and turns custom colours on. The style
    // is edited as a copy, and SetStyle puts it in force.
    void useCustomColours(CPMRScreenBase &target)
    {
        CStyleData style = target.GetStyle();
        style.m_CstClrs = 1;
        for (int i = 0; i < CStyleData::ColorCount; ++i)
            style.m_colors[static_cast<std::size_t>(i)] = styleColour(i);
        target.SetStyle(style);
    }

    // Gives the control's window as the fake type the test expects. The control must already have
    // a window of that type. The reference ends with the window: after DestroyWnd or another
    // CreateWnd it has to be fetched again.
    template <class Fake>
    static Fake &window(const CPMRCtrlBase &control)
    {
        auto *fake = dynamic_cast<Fake *>(control.GetWnd());
        EXPECT_NE(fake, nullptr);
        return *fake;
    }

    FakeProjectServices project;
    ScopedScreenProjectServices services{project};
    FakeScreenWindowFactory factory;
    ScopedScreenWindowFactory windows{factory};
    FakeParentWindow parent;
    CPMRScreenBase screen;
    // One entry for each script run, in order, as "label | prefix"; the prefix holds the Lua
    // locals set ahead of the script.
    std::vector<std::string> scripts;
    // Records the script instead of running it. The first argument is left unnamed and unused, so
    // the script's body is not checked. The lambda captures this, which is sound because the hook
    // is a member of the same fixture.
    CPMRScreenBase::ScriptHook hook{
        [this](std::string_view, std::string_view label, std::string_view prefix) {
            scripts.push_back(std::string(label) + " | " + std::string(prefix));
        }};
    pm::ScopedOverride<CPMRScreenBase::ScriptHook> scriptsGoHere{hook};
};

} // namespace

// --- button ------------------------------------------------------------------

TEST_F(Controls, ButtonStandsAtItsRectInTheFooterOrMovedElsewhere)
{
    // Two rules are checked side by side. With m_FTButton set the button ignores offset and origin
    // and stands at its Rect. Otherwise both are added: 300 + 20 + 5 = 325 and 320 + 70 + 5 = 395.
    // The size of 75 x 23 stays the same in both cases. Being the default depends on ID 100 alone,
    // not on the footer flag, as the last row shows.
    const struct
    {
        int id;
        int footer;
        Rect expected;
        bool isDefault;
        const char *why;
    } rows[] = {
        {100, 1, {300, 320, 375, 343}, true,
         "a footer button stands at its Rect; Next is the default"},
        {101, 1, {300, 320, 375, 343}, false, "Back is not the default"},
        {121, 0, {325, 395, 400, 418}, false, "a placed button moves by offset and origin"},
        {100, 0, {325, 395, 400, 418}, true, "ID 100 is the default whatever else it is"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRCtrlButton button;
        button.m_ID = row.id;
        button.m_FTButton = row.footer;
        button.m_Rect = {300, 320, 375, 343};
        // Set before the window exists, so the caption has to arrive through the creation
        // parameters.
        button.SetText("&Go");
        ASSERT_TRUE(button.CreateWnd(&parent, &screen, {20, 70}, {5, 5}));
        auto &w = window<FakeButtonWindow>(button);
        EXPECT_EQ(w.rect, row.expected);
        EXPECT_EQ(w.params.className, "BUTTON");
        EXPECT_EQ(w.params.text, "&Go");
        EXPECT_EQ(w.params.style, 0x40010000u);
        EXPECT_EQ(w.params.id, row.id);
        EXPECT_EQ(w.params.parent, &parent);
        EXPECT_EQ(w.owner, &button);
        EXPECT_EQ(button.IsDefaultButton(), row.isDefault);
        EXPECT_FALSE(w.visible) << "the caller shows it";
        EXPECT_FALSE(w.flat);
        EXPECT_TRUE(w.flatFocus);
        // With system colours the theme helper is on; the next test sees it off once the style has
        // custom colours.
        EXPECT_TRUE(w.themeHelper);
        EXPECT_EQ(w.font, DefaultGuiFont());
        EXPECT_TRUE(w.enabled);
    }
}

TEST_F(Controls, ButtonTakesTheStyleColoursAndFontsAndItsState)
{
    // Has to come before CreateWnd, which reads the style when it sets up the new window.
    useCustomColours(screen);
    {
        CStyleData style = screen.GetStyle();
        style.m_CstFnts = 1;
        screen.SetStyle(style);
    }
    CPMRCtrlButton button;
    button.m_ID = 121;
    button.m_Enabled = 0;
    ASSERT_TRUE(button.CreateWnd(&parent, &screen, {}, {}));
    auto &w = window<FakeButtonWindow>(button);
    const Colour face = styleColour(CStyleData::C3DFACE);
    const Colour text = styleColour(CStyleData::CBTNTXT);
    // The same face and text colour pair is used for all three button states, so the look does not
    // change with the state.
    EXPECT_EQ(w.stateColours, (ButtonStateColours{face, text, face, text, face, text}));
    EXPECT_EQ(w.edgeColours,
              (EdgeColours{styleColour(CStyleData::C3DHLT), styleColour(CStyleData::C3DLIT),
                           styleColour(CStyleData::C3DSH), styleColour(CStyleData::C3DSHDK)}));
    EXPECT_FALSE(w.themeHelper);
    // The style's control font is turned into a window font with quality 255, as for the group
    // box.
    EXPECT_EQ(w.font, MakeLogFont(screen.GetStyle().GetFont(CStyleData::ControlFont), 255));
    EXPECT_FALSE(w.enabled);

    // A text set while there is a window shows at once; without one the next
    // window takes it.
    button.SetText("Later");
    // The reference w is still good here because SetText changes the live window and does not make
    // a new one.
    EXPECT_EQ(w.text, "Later");
    button.DestroyWnd();
    EXPECT_EQ(button.GetWnd(), nullptr);
    button.SetText("Again");
    ASSERT_TRUE(button.CreateWnd(&parent, &screen, {}, {}));
    EXPECT_EQ(window<FakeButtonWindow>(button).params.text, "Again");
}

// A failed CreateWnd has to leave a control that can be used again. The same five controls go
// through no screen, a factory that refuses, a success and a repeat, so state left over from one
// step would show in the next.
TEST_F(Controls, WindowsThatCannotBeMadeLeaveTheModelUsable)
{
    CPMRCtrlButton button;
    CPMRCtrlCheckBox check;
    CPMRCtrlRadioButton radio;
    CPMRCtrlProgressBar bar;
    CPMRCtrlScrollingText scrolling;
    std::vector<CPMRCtrlBase *> controls{&button, &check, &radio, &bar, &scrolling};
    for (CPMRCtrlBase *control : controls)
        EXPECT_FALSE(control->CreateWnd(&parent, nullptr, {}, {})) << "no screen";
    // Only the scrolling text is tried without a parent here.
    EXPECT_FALSE(scrolling.CreateWnd(nullptr, &screen, {}, {})) << "no parent";

    factory.failingKinds = {WindowKind::Button, WindowKind::CheckBox, WindowKind::RadioButton,
                            WindowKind::ProgressBar, WindowKind::ScrollingText};
    for (CPMRCtrlBase *control : controls) {
        EXPECT_FALSE(control->CreateWnd(&parent, &screen, {}, {}));
        // After a refusal GetWnd is null, not a pointer to a window object that was never created.
        EXPECT_EQ(control->GetWnd(), nullptr);
    }
    EXPECT_TRUE(parent.children.empty());
    factory.failingKinds.clear();
    for (CPMRCtrlBase *control : controls) {
        EXPECT_TRUE(control->CreateWnd(&parent, &screen, {}, {}));
        EXPECT_NE(control->GetWnd(), nullptr);
    }
    // Making a window again never leaves two.
    for (CPMRCtrlBase *control : controls)
        EXPECT_TRUE(control->CreateWnd(&parent, &screen, {}, {}));
    // Five controls and five children after two successful rounds: the second CreateWnd does away
    // with the control's earlier window.
    EXPECT_EQ(parent.children.size(), controls.size());
}

TEST_F(Controls, ATextSetFromTheControlsOwnTextReachesItsWindowWhole)
{
    // Texts of 16 bytes or more live on the heap: a setter that replaced its
    // text before handing the window the view it was given showed freed bytes.
    const std::string text = "A text long enough to live on the heap";
    CPMRCtrlButton button;
    CPMRCtrlCheckBox check;
    CPMRCtrlRadioButton radio;
    CPMRCtrlProgressBar bar;
    CPMRCtrlScrollingText scrolling;
    const struct
    {
        CPMRCtrlBase *control;
        // Each row calls GetText on the concrete control and passes the result straight back to
        // the same control's SetText, so source and target are the same string.
        std::function<void()> setOwnText;
    } rows[] = {
        {&button, [&] { button.SetText(button.GetText()); }},
        {&check, [&] { check.SetText(check.GetText()); }},
        {&radio, [&] { radio.SetText(radio.GetText()); }},
        {&bar, [&] { bar.SetText(bar.GetText()); }},
        {&scrolling, [&] { scrolling.SetText(scrolling.GetText()); }},
    };
    for (const auto &row : rows) {
        row.control->SetText(text);
        // The progress bar hands its own text to the new window.
        ASSERT_TRUE(row.control->CreateWnd(&parent, &screen, {}, {}));
        ASSERT_NE(row.control->GetWnd(), nullptr);
        row.setOwnText();
        // Reads the window rather than the model, because the order of the two updates shows in
        // what the window was given.
        EXPECT_EQ(row.control->GetWnd()->GetWindowText(), text) << row.control->m_Type;
    }
}

// --- mnemonics ---------------------------------------------------------------

TEST_F(Controls, MnemonicsClickTheButtonsWhoseCaptionMarksTheKey)
{
    // The same caption goes to a button, a check box and a radio button. They differ in "Next &N"
    // alone: the first N opens the caption, which ends the search for the button and check box,
    // while the radio button goes on to the N after the ampersand.
    const struct
    {
        const char *caption;
        const char *key;
        bool button;  // also the check box
        bool radio;
        const char *why;
    } rows[] = {
        {"E&xit", "X", true, true, "a single ampersand marks the key"},
        {"&Back", "B", true, true, "also at the start"},
        {"&&Next", "N", false, false, "two ampersands show one and mark nothing"},
        {"Next &N", "N", false, true, "a button stops at a first character; a radio goes on"},
        {"Cancel", "C", false, false, "no ampersand"},
        {"a&b", "B", true, true, "the caption is upper-cased"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // New controls for each row, so the click counts start at 0 and can be compared with 1 or
        // 0.
        CPMRCtrlButton button;
        CPMRCtrlCheckBox check;
        CPMRCtrlRadioButton radio;
        button.SetText(row.caption);
        check.SetText(row.caption);
        radio.SetText(row.caption);
        // Tried before CreateWnd: a caption that marks the key is not enough, there has to be a
        // window to click.
        EXPECT_FALSE(button.HandleMnemonic(row.key)) << "no window";
        ASSERT_TRUE(button.CreateWnd(&parent, &screen, {}, {}));
        ASSERT_TRUE(check.CreateWnd(&parent, &screen, {}, {}));
        ASSERT_TRUE(radio.CreateWnd(&parent, &screen, {}, {}));
        EXPECT_EQ(button.HandleMnemonic(row.key), row.button);
        EXPECT_EQ(check.HandleMnemonic(row.key), row.button);
        EXPECT_EQ(radio.HandleMnemonic(row.key), row.radio);
        // A mnemonic that is answered clicks the window once; one that is refused must not click
        // at all.
        EXPECT_EQ(window<FakeButtonWindow>(button).clicks, row.button ? 1 : 0);
        EXPECT_EQ(window<FakeCheckBoxWindow>(check).clicks, row.button ? 1 : 0);
        EXPECT_EQ(window<FakeRadioButtonWindow>(radio).clicks, row.radio ? 1 : 0);
    }

    CPMRCtrlButton hidden;
    hidden.SetText("&Hide");
    hidden.m_Visible = 0;
    ASSERT_TRUE(hidden.CreateWnd(&parent, &screen, {}, {}));
    // The control has a live window and a matching caption, so only the Visible flag can be the
    // reason for the refusal. The disabled radio button below does the same for Enabled.
    EXPECT_FALSE(hidden.HandleMnemonic("H"));
    CPMRCtrlRadioButton disabled;
    disabled.SetText("&Off");
    disabled.m_Enabled = 0;
    ASSERT_TRUE(disabled.CreateWnd(&parent, &screen, {}, {}));
    EXPECT_FALSE(disabled.HandleMnemonic("O"));
}

// A label has no window to focus, so its mnemonic looks through the screen's control list for what
// follows the label. The test builds one long list in which each label is set before a different
// kind of neighbour, so the order of the push_back calls is the test data.
TEST_F(Controls, ALabelsMnemonicFocusesTheNextVisibleControl)
{
    CPMRCtrlList &list = screen.m_Controls;
    // Makes a label and appends it to the screen's list. The list owns the control, and the raw
    // pointer returned stays good while the screen keeps it.
    auto label = [&](int id, const char *text, int visible = 1) {
        auto c = std::make_unique<CPMRCtrlStaticText>();
        c->m_ID = id;
        c->m_Visible = visible;
        c->SetText(text);
        // Done for the screen it passes: through it the label later finds the list of controls.
        c->CreateWnd(&parent, &screen, {}, {});
        CPMRCtrlStaticText *raw = c.get();
        list.push_back(std::move(c));
        return raw;
    };
    CPMRCtrlStaticText *name = label(211, "&Name:");
    auto edit = std::make_unique<WindowControl<FakeMaskedEditWindow>>(6, 821, &parent);
    edit->window.text = "typed";
    // Refers into the control on the heap. Moving the unique_ptr into the list moves ownership
    // only, so the reference stays good; the list window below is kept the same way.
    FakeMaskedEditWindow &editWindow = edit->window;
    list.push_back(std::move(edit));
    CPMRCtrlStaticText *twice = label(212, "&&Other");
    // The next control is the label "plain", added right after it, so the search ends at a control
    // that cannot take the focus.
    CPMRCtrlStaticText *beforeLabel = label(213, "&Label");
    label(214, "plain");
    CPMRCtrlStaticText *pick = label(215, "&Pick");
    auto hiddenCheck = std::make_unique<WindowControl<FakeCheckBoxWindow>>(10, 1300, &parent);
    // Placed between "&Pick" and the list box to show that a hidden control does not end the
    // search.
    hiddenCheck->m_Visible = 0;
    list.push_back(std::move(hiddenCheck));
    auto listBox = std::make_unique<WindowControl<FakeListWindow>>(11, 1400, &parent, false);
    FakeListWindow &listWindow = listBox->window;
    listWindow.items = {{"one"}, {"two"}};
    list.push_back(std::move(listBox));
    CPMRCtrlStaticText *group = label(216, "&Group");
    // Null parent: the group box refuses because of its type, before a window would matter.
    list.push_back(std::make_unique<WindowControl<FakeGroupBoxWindow>>(12, 1600, nullptr, false));
    CPMRCtrlStaticText *toButton = label(217, "&Button");
    // No window is created for this button, yet the label in front of it still answers its key.
    list.push_back(std::make_unique<WindowControl<FakeButtonWindow>>(1, 121, nullptr));
    CPMRCtrlStaticText *hidden = label(218, "&Hidden", 0);
    list.push_back(std::make_unique<WindowControl<FakeButtonWindow>>(1, 122, &parent));

    EXPECT_TRUE(name->HandleMnemonic("N"));
    EXPECT_TRUE(editWindow.hasFocus());
    EXPECT_EQ(editWindow.sel, (std::pair<int, int>{0, -1})) << "the whole text selected";
    EXPECT_EQ(editWindow.caretScrolls, 1);
    // "&Name:" contains an a, but no ampersand stands before it.
    EXPECT_FALSE(name->HandleMnemonic("A"));

    EXPECT_FALSE(twice->HandleMnemonic("O")) << "after two ampersands";
    EXPECT_FALSE(beforeLabel->HandleMnemonic("L")) << "a label takes no focus";

    EXPECT_TRUE(pick->HandleMnemonic("P")) << "the hidden check box is passed over";
    EXPECT_TRUE(listWindow.hasFocus());
    EXPECT_EQ(listWindow.curSel, 0) << "nothing was selected: the first item";
    // Pressing the key again must not throw away the user's choice. The first item is selected
    // only when there was no selection.
    listWindow.curSel = 1;
    EXPECT_TRUE(pick->HandleMnemonic("P"));
    EXPECT_EQ(listWindow.curSel, 1) << "a selection stays";

    EXPECT_FALSE(group->HandleMnemonic("G")) << "a group box takes no focus";
    EXPECT_TRUE(toButton->HandleMnemonic("B")) << "also without a live window";
    // A live button follows this label, so the refusal comes from the label's own Visible flag.
    EXPECT_FALSE(hidden->HandleMnemonic("H"));
}

// --- check box ---------------------------------------------------------------

TEST_F(Controls, CheckBoxMakesItsOwnerDrawnWindowWithItsState)
{
    // Comes before CreateWnd so that the new window takes the style's colours instead of the
    // system's.
    useCustomColours(screen);
    CPMRCtrlCheckBox check;
    check.m_ID = 1300;
    check.m_Rect = {10, 20, 100, 38};
    check.m_Checked = 1;
    check.SetText("&Option");
    ASSERT_TRUE(check.CreateWnd(&parent, &screen, {0, 0}, {5, 5}));
    auto &w = window<FakeCheckBoxWindow>(check);
    EXPECT_EQ(w.params.style, 0x4001000Bu);
    EXPECT_EQ(w.params.className, "BUTTON");
    // The Rect moved by the origin 5, 5; the offset is 0, 0.
    EXPECT_EQ(w.rect, (Rect{15, 25, 105, 43}));
    EXPECT_EQ(w.caption, "&Option");
    EXPECT_EQ(w.controlArea, screen.m_ControlArea);
    EXPECT_FALSE(w.useSystemColours);
    EXPECT_EQ(w.colours,
              (CheckBoxColours{styleColour(CStyleData::CBG), styleColour(CStyleData::CTEXT),
                               styleColour(CStyleData::BDYTXT), styleColour(CStyleData::CDISTXT),
                               {styleColour(CStyleData::C3DHLT), styleColour(CStyleData::C3DLIT),
                                styleColour(CStyleData::C3DSH),
                                styleColour(CStyleData::C3DSHDK)}}));
    // m_Checked was set in the model before there was a window, and CreateWnd passes it on.
    EXPECT_EQ(w.check, 1);

    // The caption copy follows the text; the window's own text stays.
    check.SetText("Other");
    EXPECT_EQ(w.caption, "Other");
    EXPECT_EQ(w.text, "&Option");

    // The count is taken after creation, which may have sent a state of its own, so only later
    // calls are measured.
    const int calls = w.setCheckCalls;
    check.SetChecked(1);
    EXPECT_EQ(w.setCheckCalls, calls) << "the same state sends nothing";
    check.SetChecked(0);
    EXPECT_EQ(w.check, 0);
    // Changes the window behind the model's back, as a user's click would. GetChecked reads the
    // window while there is one and copies the answer into m_Checked, which is why the state is
    // still 1 after DestroyWnd.
    w.check = 1;
    EXPECT_EQ(check.GetChecked(), 1) << "the window's state wins and is kept";
    EXPECT_EQ(check.m_Checked, 1);
    check.DestroyWnd();
    EXPECT_EQ(check.GetChecked(), 1);
}

// InitDefaultText also fills an empty m_Variable with "check" and the item number in two digits:
// 1304 - 1300 + 1 = 5 gives check05. A name that is already there is kept.
TEST_F(Controls, CheckBoxNamesItsVariableWhenItGetsItsDefaultText)
{
    auto file = std::make_unique<CPMRLanguageFile>();
    // Taken before the table is moved into the screen. The object itself does not move, so the
    // reference stays good.
    CPMRLanguageFile &table = *file;
    screen.AddLanguage(std::move(file));
    const struct
    {
        int id;
        const char *variable;
        const char *expected;
    } rows[] = {
        {1304, "", "check05"},
        {1300, "", "check01"},
        {1304, "AcceptTerms", "AcceptTerms"},
    };
    for (const auto &row : rows) {
        CPMRCtrlCheckBox check;
        check.m_ID = row.id;
        check.m_Variable = row.variable;
        check.InitDefaultText(&screen);
        EXPECT_EQ(check.m_Variable, row.expected);
        EXPECT_EQ(check.GetText(), check.GetDefaultText());
    }
    ASSERT_FALSE(table.m_messages.empty());
    // The rows share one table, and index 0 is the message that the first row added for ID 1304.
    EXPECT_EQ(table.m_messages[0]->m_id, "IDS_CTRL_CHECK_BOX_05");
    EXPECT_EQ(table.m_messages[0]->m_text, "Option 05");
}

// --- radio button ------------------------------------------------------------

TEST_F(Controls, RadioButtonMakesItsWindowAndShowsItsStateOutsideTheEditor)
{
    // Both modes use the same model with m_CheckState 1. Colours, text and the disabled state
    // reach the window in both, but the check mark is left out in the screen editor.
    for (bool designMode : {false, true}) {
        SCOPED_TRACE(designMode ? "screen editor" : "preview");
        // Repeated in each round with the same values, which changes nothing the second time.
        useCustomColours(screen);
        CPMRCtrlRadioButton radio;
        radio.m_ID = 604;
        radio.m_Group = 1;
        radio.m_CheckState = 1;
        radio.m_Enabled = 0;
        radio.SetDesignMode(designMode);
        radio.SetText("&First");
        ASSERT_TRUE(radio.CreateWnd(&parent, &screen, {}, {}));
        auto &w = window<FakeRadioButtonWindow>(radio);
        EXPECT_EQ(w.params.style, 0x4003000Bu) << "child, tab stop, group, owner-drawn";
        EXPECT_EQ(w.text, "&First");
        EXPECT_EQ(w.controlArea, screen.m_ControlArea);
        EXPECT_FALSE(w.followTheme);
        EXPECT_EQ(w.colours,
                  (RadioButtonColours{
                      styleColour(CStyleData::CBG), styleColour(CStyleData::CTEXT),
                      styleColour(CStyleData::BDYTXT), styleColour(CStyleData::C3DSHDK),
                      styleColour(CStyleData::C3DHLT), styleColour(CStyleData::C3DLIT),
                      styleColour(CStyleData::C3DSH), styleColour(CStyleData::CDISTXT)}));
        EXPECT_FALSE(w.enabled);
        // In design mode the window stays unchecked although the model still holds 1.
        EXPECT_EQ(w.check, designMode ? 0 : 1);
        EXPECT_EQ(w.owner, &radio);

        radio.SetText("Second");
        EXPECT_EQ(w.text, "Second");
        // One redraw comes from the SetText just above; making the window with its first text
        // counts none.
        EXPECT_EQ(w.textRedraws, 1);
    }
}

// A group is a range of IDs, StartID to EndID, that each member carries itself. The fourth button
// has the same range but the ID 640, so it lies outside and must not be touched.
TEST_F(Controls, CheckingARadioButtonClearsTheRestOfItsGroup)
{
    std::vector<std::unique_ptr<CPMRCtrlRadioButton>> group;
    for (int id : {604, 605, 606, 640}) {
        auto radio = std::make_unique<CPMRCtrlRadioButton>();
        radio->m_ID = id;
        radio->m_StartID = 604;
        radio->m_EndID = 606;
        ASSERT_TRUE(radio->CreateWnd(&parent, &screen, {}, {}));
        group.push_back(std::move(radio));
    }
    // One digit per button in the order made, read from the windows. The argument from skips
    // leading buttons and is needed once the first one has lost its window, since window()
    // requires one.
    auto checks = [&](std::size_t from = 0) {
        std::string states;
        for (std::size_t i = from; i < group.size(); ++i)
            states += std::to_string(window<FakeRadioButtonWindow>(*group[i]).check);
        return states;
    };
    // Checked directly in the window, so that the outsider has a state that a clear reaching too
    // far would wipe out.
    window<FakeRadioButtonWindow>(*group[3]).check = 1;
    group[0]->SetCheck(1);
    EXPECT_EQ(checks(), "1001");
    group[1]->SetCheck(1);
    EXPECT_EQ(checks(), "0101") << "a button outside StartID to EndID keeps its state";
    // The first button was cleared by its neighbour and not by a call of its own; GetCheck reads
    // that from the window and m_CheckState agrees.
    EXPECT_EQ(group[0]->GetCheck(), 0);
    EXPECT_EQ(group[0]->m_CheckState, 0);

    // A button already checked in its window changes nothing in the group.
    window<FakeRadioButtonWindow>(*group[2]).check = 1;
    // The second button's window is already checked, so SetCheck stops before it clears the group,
    // and button 606, checked by hand above, stays as it is.
    group[1]->SetCheck(1);
    EXPECT_EQ(checks(), "0111");
    // Clearing works on this button alone; the other digits do not move.
    group[1]->SetCheck(0);
    EXPECT_EQ(checks(), "0011");

    // Without a window the button reports the state it was last given.
    group[0]->DestroyWnd();
    group[0]->SetCheck(1);
    EXPECT_EQ(group[0]->GetCheck(), 1);
    // Checking a button that has no window clears none of the others: 606 and 640 are still
    // checked and 605 is still clear.
    EXPECT_EQ(checks(1), "011");
}

// Checking a button stores its ID in the variable that the screen names, provided the screen's
// run-time class is the Radio Buttons screen. Clearing a button leaves the variables alone.
TEST_F(Controls, ACheckedRadioButtonSetsTheRadioButtonsScreensVariable)
{
    RadioSelectionTestScreen radioScreen;
    CPMRScreenBase custom;
    custom.m_Type = 170;
    const struct
    {
        CPMRScreenBase *screen;
        int check;
        bool sets;
        const char *why;
    } rows[] = {
        {&radioScreen, 1, true, "the Radio Buttons screen's variable gets the ID"},
        {&radioScreen, 0, false, "clearing sets nothing"},
        {&custom, 1, false, "a Custom screen has no such variable"},
        {nullptr, 1, false, "no screen"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Emptied for each row, so that the size below counts only what this row has set.
        project.variables.variables.clear();
        CPMRCtrlRadioButton radio;
        radio.m_ID = 605;
        // The last row has no screen to pass, so its button stays without window and screen, and
        // SetCheck must cope with that.
        if (row.screen) {
            ASSERT_TRUE(radio.CreateWnd(&parent, row.screen, {}, {}));
        }
        radio.SetCheck(row.check);
        if (row.sets) {
            ASSERT_EQ(project.variables.variables.size(), 1u);
            EXPECT_EQ(project.variables.variables[0].name, "%RadioSelection%");
            // The control ID is stored as decimal text.
            EXPECT_EQ(project.variables.variables[0].value, "605");
            EXPECT_EQ(project.variables.variables[0].type, kDesignVariableType);
        } else {
            EXPECT_TRUE(project.variables.variables.empty());
        }
    }
}

// The ideal width is the text's width plus the glyph and a fixed 16 pixels; the height is the
// text's height of 16 plus 2. "Option 01" has 9 characters, so the width is 54 + 13 + 16 = 83.
TEST_F(Controls, RadioButtonSizesItselfForItsText)
{
    CPMRCtrlRadioButton radio;
    radio.SetText("Option 01");
    // Glyphs 13 x 13 and a space of 4; the fake text is 6 pixels a character.
    EXPECT_EQ(radio.GetIdealSize(&parent, &screen), (Size{54 + 13 + 16, 16 + 2}));
    radio.SetText("&Ampersands stay");
    // All 16 characters count, the ampersand included, because the text is measured without
    // treating it as a prefix.
    EXPECT_EQ(radio.GetIdealSize(&parent, &screen).cx, 16 * 6 + 13 + 16) << "no prefix";
    // Measuring needs a device context from the parent. Without one, or without a parent at all,
    // the size is 0 x 0 and not a guess.
    parent.hasDC = false;
    EXPECT_EQ(radio.GetIdealSize(&parent, &screen), (Size{0, 0}));
    EXPECT_EQ(radio.GetIdealSize(nullptr, &screen), (Size{0, 0}));
}

// --- control messages --------------------------------------------------------

TEST_F(Controls, ClicksReachTheScreensCtrlMessageScriptWithTheirDetails)
{
    // The three controls get their windows from one screen, so their clicks end up in the same
    // recorded script list.
    CPMRCtrlButton button;
    button.m_ID = 121;
    CPMRCtrlCheckBox check;
    check.m_ID = 1300;
    CPMRCtrlRadioButton radio;
    radio.m_ID = 604;
    radio.m_StartID = 604;
    radio.m_EndID = 605;
    for (CPMRCtrlBase *control : std::vector<CPMRCtrlBase *>{&button, &check, &radio})
        ASSERT_TRUE(control->CreateWnd(&parent, &screen, {}, {}));

    const std::string label = "Options > On Ctrl Message | ";
    // Each row puts the window in the state a click would leave it in and then notifies. The
    // details are nil for a button and a Lua table with Checked for the other two.
    const struct
    {
        std::function<int()> click;
        std::string expected;
    } rows[] = {
        {[&] { return button.NotifyClicked(); },
         "local e_CtrlID=121; local e_MsgID=110;local e_Details=nil;"},
        {[&] {
             // Set in the window and not in the model, because NotifyClicked reports what the
             // window shows.
             window<FakeCheckBoxWindow>(check).check = 1;
             return check.NotifyClicked();
         },
         "local e_CtrlID=1300; local e_MsgID=110;local e_Details={Checked = true;};"},
        {[&] {
             window<FakeCheckBoxWindow>(check).check = 0;
             return check.NotifyClicked();
         },
         "local e_CtrlID=1300; local e_MsgID=110;local e_Details={Checked = false;};"},
        {[&] {
             window<FakeRadioButtonWindow>(radio).CheckInGroup(604, 605);
             return radio.NotifyClicked();
         },
         "local e_CtrlID=604; local e_MsgID=110;local e_Details={Checked = true;};"},
    };
    for (const auto &row : rows) {
        // Cleared for each row, so that exactly one entry proves that the click ran the script
        // once.
        scripts.clear();
        EXPECT_EQ(row.click(), 1);
        ASSERT_EQ(scripts.size(), 1u);
        EXPECT_EQ(scripts[0], label + row.expected);
    }
    // The check box was last clicked with its window unchecked, and NotifyClicked copied that
    // state into the model.
    EXPECT_EQ(check.m_Checked, 0) << "the state reported is kept";

    // The record a window posts to the preview instead.
    const auto message = radio.MakeClickMessage();
    EXPECT_EQ(message->m_CtrlID, 604);
    EXPECT_EQ(message->m_MsgID, 110);
    ASSERT_NE(message->FindDetail("Checked"), nullptr);
    EXPECT_EQ(message->FindDetail("Checked")->m_ValueKind, CScreenCtrlMsgDetail::KindBoolean);

    scripts.clear();
    CPMRCtrlButton alone;
    // A button that was never given a screen reports 0, where a click that was delivered gave 1.
    EXPECT_EQ(alone.NotifyClicked(), 0) << "no screen";
    EXPECT_TRUE(scripts.empty());
}

// --- progress bar ------------------------------------------------------------

TEST_F(Controls, ProgressBarKeepsAHiddenWindowForItsSettings)
{
    CPMRCtrlProgressBar bar;
    bar.m_ID = 900;
    bar.m_Rect = {10, 20, 185, 36};
    bar.m_Style = 1;
    // Neither end fits into 16 bits, on purpose. -1 becomes 0xFFFF in the low half, and 70000 -
    // 65536 = 4464 = 0x1170 lands in the high half, which together make the range checked below.
    bar.m_Min = -1;
    bar.m_Max = 70000;
    bar.m_XPStyleBars = 1;
    bar.m_Enabled = 0;
    bar.SetText("45%");
    ASSERT_TRUE(bar.CreateWnd(&parent, &screen, {}, {5, 5}));
    auto &w = window<FakeProgressBarWindow>(bar);
    EXPECT_EQ(w.params.style, 0x40000001u) << "child and smooth, not visible";
    EXPECT_EQ(w.exStyle & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(w.rect, (Rect{15, 25, 190, 41}));
    EXPECT_EQ(w.text, "45%");
    // Setting the text while the window is made already causes one redraw; the SetText further
    // down adds the second.
    EXPECT_EQ(w.redraws, 1);
    EXPECT_EQ(w.range, 0x1170FFFFu) << "both ends cut to 16 bits";
    EXPECT_EQ(w.xpStyleBars, 1);
    EXPECT_TRUE(w.followTheme);
    EXPECT_FALSE(w.enabled);
    // The bar's image comes from Draw on the canvas. The window only holds the settings, so it
    // stays hidden even though the model is visible.
    EXPECT_FALSE(w.visible);

    bar.SetText("50%");
    EXPECT_EQ(w.text, "50%");
    EXPECT_EQ(w.redraws, 2);

    useCustomColours(screen);
    // Makes a new window in place of the first, so w must not be used after this line.
    ASSERT_TRUE(bar.CreateWnd(&parent, &screen, {}, {}));
    auto &custom = window<FakeProgressBarWindow>(bar);
    // Custom colours win over the visual style, so the new window no longer follows the theme.
    EXPECT_FALSE(custom.followTheme);
    EXPECT_EQ(custom.colours,
              (ProgressBarColours{styleColour(CStyleData::CBG), styleColour(CStyleData::CPRGRS),
                                  styleColour(CStyleData::C3DSH),
                                  styleColour(CStyleData::CTEXT)}));
}

TEST_F(Controls, ProgressBarPaintsItsFrameAndTextOnTheCanvas)
{
    // The text starts at the top-left corner of the bar's place: 10 + 5 and 20 + 5. It comes last
    // in every drawing row, because it has to lie on top of the bar.
    const std::string text = "TextOut \"[progress text] 45%\" at 15,25 escapement 0";
    const std::string bar = describeColour(styleColour(CStyleData::CBG));
    const std::string frame = describeColour(styleColour(CStyleData::C3DSH));
    // The path taken depends on custom colours, the theme and m_XPStyleBars. The theme is used
    // only without custom colours. With them, m_XPStyleBars picks two rounded frames instead of
    // the plain rectangle; the filled one starts one pixel further right and down, and the black
    // outline is drawn over it.
    const struct
    {
        bool customColours;
        bool themed;
        int xpStyleBars;
        int visible;
        // The window is destroyed before drawing, which takes away the settings that Draw reads
        // from it.
        bool destroyed;
        std::vector<std::string> calls;
        const char *why;
    } rows[] = {
        {true, false, 0, 1, false,
         {"Rectangle (15,25,190,41) pen #000000 brush " + bar, text}, "a plain frame"},
        {true, false, 1, 1, false,
         {"RoundRect (16,26,190,41) 5x5 pen " + frame + " brush " + bar,
          "RoundRect (15,25,190,41) 5x5 pen #000000 brush null", text},
         "rounded frames"},
        {true, true, 1, 1, false,
         {"RoundRect (16,26,190,41) 5x5 pen " + frame + " brush " + bar,
          "RoundRect (15,25,190,41) 5x5 pen #000000 brush null", text},
         "custom colours never take the visual style"},
        {false, true, 1, 1, false,
         {"DrawThemeBackground PROGRESS 1 0 (15,25,190,41)", text},
         "the visual style's bar and no frame"},
        {false, false, 0, 1, false,
         {"Rectangle (15,25,190,41) pen #000000 brush #000000", text},
         "visual styles off: the window's own colours"},
        {true, false, 0, 0, false, {}, "an invisible bar draws nothing"},
        {true, false, 0, 1, true, {}, "a bar without a window paints nothing"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenBase target;
        if (row.customColours)
            useCustomColours(target);
        CPMRCtrlProgressBar progress;
        progress.m_Rect = {10, 20, 185, 36};
        progress.m_XPStyleBars = row.xpStyleBars;
        progress.SetText("45%");
        ASSERT_TRUE(progress.CreateWnd(&parent, &target, {}, {}));
        progress.SetVisible(true);
        // Written straight to the field after SetVisible(true), so the last rows change the
        // model's flag alone and Draw has to look at it.
        progress.m_Visible = row.visible;
        if (row.destroyed)
            progress.DestroyWnd();
        FakeCanvas canvas;
        canvas.m_themed = row.themed;
        // Gives the canvas a known font and text colour, so that the checks after Draw can tell
        // whether it put them back.
        canvas.SelectFont(LogFont{});
        canvas.SetTextColor(rgb(1, 2, 3));
        progress.Draw(&parent, canvas, {5, 5});
        EXPECT_EQ(canvas.calls, row.calls);
        EXPECT_EQ(canvas.GetFont(), LogFont{}) << "restored";
        EXPECT_EQ(canvas.GetTextColor(), rgb(1, 2, 3));
        EXPECT_EQ(canvas.GetBkMode(), OPAQUE);
        if (row.visible && !row.destroyed) {
            // SetVisible(true) was called above, yet after Draw the window is hidden; otherwise
            // the bar would appear twice, once from the window and once from the canvas.
            EXPECT_FALSE(window<FakeProgressBarWindow>(progress).IsWindowVisible())
                << "the canvas shows the bar";
        }
    }
}

// --- static text -------------------------------------------------------------

TEST_F(Controls, StaticTextPaintsItsTextInItsFontAndColour)
{
    const std::string custom = describeColour(styleColour(CStyleData::BDYTXT));
    // With m_bPrefix 1 the ampersand is dropped from the shown line; with 0 it is shown, and the
    // flags change from 50 to 850. The height -19 for a heading is 14 points at 96 dots per inch:
    // 14 * 96 / 72 = 18.7, rounded up. The rectangle is the Rect moved by the origin 5, 5.
    const struct
    {
        int heading;
        int prefix;
        bool customColours;
        std::string line;
        std::string call;
        const char *why;
    } rows[] = {
        {0, 1, false, "Line \"Read me\" at 15,25",
         "DrawText \"&Read me\" (15,25,190,75) flags 50 font MS Shell Dlg -11 400 colour #000000 "
         "mode 1 -> 13",
         "the default GUI font, word breaks and tabs"},
        {1, 1, false, "Line \"Read me\" at 15,25",
         "DrawText \"&Read me\" (15,25,190,75) flags 50 font MS Shell Dlg -19 700 colour #000000 "
         "mode 1 -> 13",
         "a heading is bold at 14 points"},
        {0, 0, true, "Line \"&Read me\" at 15,25",
         "DrawText \"&Read me\" (15,25,190,75) flags 850 font MS Shell Dlg -11 400 colour "
             + custom + " mode 1 -> 13",
         "no prefix, custom body text colour"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRScreenBase target;
        if (row.customColours)
            useCustomColours(target);
        CPMRCtrlStaticText label;
        label.m_Rect = {10, 20, 185, 70};
        label.m_IsHeading = row.heading;
        label.m_bPrefix = row.prefix;
        label.SetText("&Read me");
        // Succeeds although no window is made: for a label the call only ties it to its screen.
        ASSERT_TRUE(label.CreateWnd(&parent, &target, {}, {}));
        EXPECT_EQ(label.GetWnd(), nullptr) << "no window of its own";
        FakeCanvas canvas;
        label.Draw(&parent, canvas, {5, 5});
        EXPECT_EQ(canvas.calls, (std::vector<std::string>{row.line, row.call}));
        // Draw works in transparent mode, the "mode 1" in the recorded call, and has to set the
        // canvas back.
        EXPECT_EQ(canvas.GetBkMode(), OPAQUE) << "restored";
        EXPECT_EQ(canvas.GetFont(), LogFont{});
    }

    CPMRCtrlStaticText label;
    FakeCanvas canvas;
    // Drawn before CreateWnd, so there is no screen yet. The second Draw has a screen but a hidden
    // label, and the canvas must have recorded nothing from either.
    label.Draw(&parent, canvas, {});
    ASSERT_TRUE(label.CreateWnd(&parent, &screen, {}, {}));
    label.m_Visible = 0;
    label.Draw(&parent, canvas, {});
    EXPECT_TRUE(canvas.calls.empty()) << "without a screen or hidden";

    // Custom fonts: the style's third font for a heading, else the fourth.
    {
        CStyleData style = screen.GetStyle();
        style.m_CstFnts = 1;
        screen.SetStyle(style);
    }
    label.m_IsHeading = 1;
    // Made again after each change of m_IsHeading, so that the font is chosen anew for the heading
    // and then for the body text.
    ASSERT_TRUE(label.CreateWnd(&parent, &screen, {}, {}));
    EXPECT_EQ(label.GetFont(&screen).logFont(),
              MakeLogFont(screen.GetStyle().GetFont(CStyleData::StaticHeadingFont), 255));
    label.m_IsHeading = 0;
    ASSERT_TRUE(label.CreateWnd(&parent, &screen, {}, {}));
    EXPECT_EQ(label.GetFont(&screen).logFont(),
              MakeLogFont(screen.GetStyle().GetFont(CStyleData::StaticTextFont), 255));

    // Showing, hiding, enabling and disabling repaint its place on the canvas.
    label.m_Rect = {1, 2, 3, 4};
    label.SetVisible(true);
    label.SetEnabled(false);
    // There is no window to show or enable, so each of the two calls marks the label's rectangle
    // on the parent for repainting.
    EXPECT_EQ(parent.invalidatedRects, (std::vector<Rect>{{1, 2, 3, 4}, {1, 2, 3, 4}}));
}

// --- scrolling text ----------------------------------------------------------

TEST(ScrollingTextFiles, ReadsTextFilesOrSaysWhyNot)
{
    TempDir dir;
    writeBytes(dir.file("plain.txt"), "Terms\r\nof use");
    // The length is passed because a plain literal would end at the zero character.
    writeBytes(dir.file("zeros.txt"), std::string("a\0b", 3));
    // The byte E9 alone is not valid UTF-8, which makes the reader take the file as 8-bit text and
    // convert it; the result has the two bytes C3 A9.
    writeBytes(dir.file("latin.txt"), "caf\xE9");
    writeBytes(dir.file("regular"), "x");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    // Sparse files of 10 MB and one byte more, the first with a text at the
    // start.
    const auto sparse = [&](const char *name, off_t size) {
        const std::string path = dir.file(name);
        writeBytes(path, "abc");
        // Extending a file with truncate fills it with zero bytes without writing them to the
        // disk. The reader leaves zeros out, so the 10 MB file still reads as just "abc".
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    // 10 * 1024 * 1024 = 10485760 bytes is the largest size that is read.
    sparse("limit.txt", 10485760);
    sparse("over.txt", 10485761);

    const struct
    {
        std::string name;
        // 0 for text read, 1 for not found, 2 for not opened and 3 for too large. The same numbers
        // select the wording in ScrollingTextFileError, which also knows 4 for a file that could
        // not be read.
        int result;
        std::string text;
        const char *why;
    } rows[] = {
        {"plain.txt", 0, "Terms\r\nof use", "a text file"},
        {"latin.txt", 0, "caf\xC3\xA9", "8-bit text is Windows-1252"},
        {"zeros.txt", 0, "ab", "zero characters are left out"},
        {"limit.txt", 0, "abc", "exactly 10 MB is read"},
        {"over.txt", 3, "unchanged", "one byte more is too large"},
        {"missing.txt", 1, "unchanged", "not found"},
        {"regular/below.txt", 1, "unchanged", "a path below a regular file"},
        {"folder", 2, "unchanged", "a folder cannot be opened as a file"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Starts with a marker, since a failed read has to leave the caller's string as it was.
        std::string text = "unchanged";
        EXPECT_EQ(ReadTextFileToString(dir.file(row.name), text), row.result);
        EXPECT_EQ(text, row.text);
    }

    EXPECT_EQ(ScrollingTextFileError(1, "a.txt"),
              "Error: The specified file: 'a.txt' could not be found.");
    EXPECT_EQ(ScrollingTextFileError(2, "a.txt"),
              "Error: The specified file: 'a.txt' could not be opened.");
    EXPECT_EQ(ScrollingTextFileError(3, "a.txt"),
              "Error: The specified file: 'a.txt' is too large to read.");
    EXPECT_EQ(ScrollingTextFileError(4, "a.txt"),
              "Error: The specified file: 'a.txt' could not be read.");
}

// On a Custom screen CreateWnd replaces the control's text: with m_SpecifyType 1 from the body
// message, with 0 from the file that the file message names. A file that cannot be read puts its
// error text in the same place, so the window still opens.
TEST_F(Controls, ScrollingTextOnACustomScreenTakesItsTextFromTheTables)
{
    TempDir dir;
    writeBytes(dir.file("licence.txt"), "Terms of %Product%");
    writeBytes(dir.file("over.txt"), "");
    ASSERT_EQ(::truncate(dir.file("over.txt").c_str(), 10485761), 0);
    // %Dir% is used in the file name and %Product% in the message and in the file's content, so
    // expansion is checked at both stages.
    project.variables.variables = {{"%Dir%", dir.path()}, {"%Product%", "Pellmoor"}};

    CPMRScreenBase custom;
    custom.m_Type = 170;
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_primary = 9;
    file->m_map.m_default = 1;
    file->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_SCROLLTEXT_BODY_01", "Body of %Product%"));
    file->m_messages.push_back(std::make_unique<CPMRMessageID>("IDS_CTRL_SCROLLTEXT_FILE_01", ""));
    // Lets each row change the file name in place. The message is owned through a pointer, so the
    // reference survives the move of the table into the screen.
    CPMRMessageID &fileName = *file->m_messages.back();
    // Selected by address before the move below; afterwards file is empty, but the table is still
    // at the same address.
    custom.m_LanguageManager.SelectLanguageFile(file.get());
    custom.AddLanguage(std::move(file));

    const struct
    {
        CPMRScreenBase *screen;
        int specifyType;
        std::string fileName;
        std::string text;
        const char *why;
    } rows[] = {
        {&custom, 1, "", "Body of Pellmoor", "the text message, expanded"},
        {&custom, 0, "%Dir%/licence.txt", "Terms of Pellmoor", "the file's text, expanded"},
        {&custom, 0, "%Dir%/none.txt",
         "Error: The specified file: '" + dir.path() + "/none.txt' could not be found.",
         "a missing file"},
        {&custom, 0, "%Dir%",
         "Error: The specified file: '" + dir.path() + "' could not be opened.",
         "a folder"},
        {&custom, 0, "%Dir%/over.txt",
         "Error: The specified file: '" + dir.path() + "/over.txt' is too large to read.",
         "a file over 10 MB"},
        {&screen, 0, "%Dir%/licence.txt", "given", "other screens give the text themselves"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        fileName.m_text = row.fileName;
        CPMRCtrlScrollingText scrolling;
        scrolling.m_ID = 400;
        scrolling.m_SpecifyType = row.specifyType;
        // On the Custom screen this text is overwritten; in the last row, on another screen, it
        // has to survive even though a file is named.
        scrolling.SetText("given");
        ASSERT_TRUE(scrolling.CreateWnd(&parent, row.screen, {}, {}));
        EXPECT_EQ(scrolling.GetText(), row.text);
        auto &w = window<FakeScrollingTextWindow>(scrolling);
        EXPECT_EQ(w.text, row.text);
        EXPECT_EQ(scrolling.GetWindowKind(), 1);
    }
}

// The text of a file another user's link leads to is not shown: the
// control says why, naming the link and its owner.
TEST_F(Controls, ScrollingTextFromAFileThroughAnotherUsersLinkNamesTheLinkAndItsOwner)
{
    TempDir dir;
    LinkedPrivateFile linked;
    std::string why;
    // The set-up involves a second user and may not be possible on the machine at hand. The test
    // is then skipped with the helper's reason instead of failing.
    if (!linkPrivateFileIntoTeamFolder(dir.file("links"), "licence.txt", "the author's terms",
                                       linked, why))
        GTEST_SKIP() << why;
    CPMRScreenBase custom;
    custom.m_Type = 170;
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_primary = 9;
    file->m_map.m_default = 1;
    file->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_SCROLLTEXT_FILE_01", linked.othersLink));
    // As above, the table is selected while file still owns it and is moved into the screen
    // afterwards.
    custom.m_LanguageManager.SelectLanguageFile(file.get());
    custom.AddLanguage(std::move(file));

    CPMRCtrlScrollingText scrolling;
    scrolling.m_ID = 400;
    scrolling.m_SpecifyType = 0;
    ASSERT_TRUE(scrolling.CreateWnd(&parent, &custom, {}, {}));
    // The usual sentence for a file that could not be opened, with the reason added in brackets
    // before the full stop.
    const std::string told = "Error: The specified file: '" + linked.othersLink +
                             "' could not be opened (" + linked.refusal + ").";
    EXPECT_EQ(scrolling.GetText(), told);
    EXPECT_EQ(window<FakeScrollingTextWindow>(scrolling).text, told);
}

// The window style is put together from the model's fields when the window is made. Each row gives
// the fields and the exact style expected, so a stray bit fails as well as a missing one.
TEST_F(Controls, ScrollingTextMakesAnEditWindowAfterItsSettings)
{
    const std::uint32_t child = WS_CHILD | WS_TABSTOP;
    const struct
    {
        // 1 makes a multi-line edit window, 0 a single line. In the single-line row both scroll
        // bar fields are 1, yet neither WS_VSCROLL nor WS_HSCROLL appears.
        int style;
        int vert;
        int horiz;
        int readOnly;
        // 0 adds no alignment style, 1 centres and 2 aligns to the right.
        int align;
        int enabled;
        int rtl;
        std::uint32_t expected;
        std::uint32_t exStyle;
        const char *why;
    } rows[] = {
        {1, 1, 0, 0, 0, 1, 0, child | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE,
         "the defaults"},
        {1, 1, 1, 1, 1, 1, 1,
         child | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | ES_READONLY | ES_CENTER,
         WS_EX_CLIENTEDGE | WS_EX_RTLREADING,
         "both scroll bars, read-only, centred, right to left"},
        {0, 1, 1, 0, 2, 1, 0, child | ES_AUTOHSCROLL | ES_RIGHT, WS_EX_CLIENTEDGE,
         "one line takes no scroll bars"},
        {1, 0, 0, 0, 0, 0, 0, child | ES_MULTILINE | WS_DISABLED | ES_READONLY, WS_EX_CLIENTEDGE,
         "disabled is read-only too"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRCtrlScrollingText scrolling;
        scrolling.m_Style = row.style;
        scrolling.m_VertScroll = row.vert;
        scrolling.m_HorizScroll = row.horiz;
        scrolling.m_ReadOnly = row.readOnly;
        scrolling.m_TextAlign = row.align;
        scrolling.m_Enabled = row.enabled;
        scrolling.m_RTLReadingOrder = row.rtl;
        ASSERT_TRUE(scrolling.CreateWnd(&parent, &screen, {}, {}));
        auto &w = window<FakeScrollingTextWindow>(scrolling);
        EXPECT_EQ(w.params.style, row.expected);
        EXPECT_EQ(w.params.exStyle, row.exStyle);
        EXPECT_EQ(w.params.className, "EDIT");
        EXPECT_EQ(w.params.text, "Scrolling");
        EXPECT_TRUE(w.configured);
        EXPECT_TRUE(w.brush.has_value());
        // Unlike the button, which its caller has to show, this control applies its Visible flag
        // itself in CreateWnd.
        EXPECT_TRUE(w.visible) << "the stored flag is applied";
    }

    useCustomColours(screen);
    CPMRCtrlScrollingText scrolling;
    // Read-only from the start, so that the calls below can show that enabling returns to the
    // stored setting and does not simply clear it.
    scrolling.m_ReadOnly = 1;
    ASSERT_TRUE(scrolling.CreateWnd(&parent, &screen, {}, {}));
    auto &w = window<FakeScrollingTextWindow>(scrolling);
    EXPECT_EQ(w.backColour, styleColour(CStyleData::CBG));
    EXPECT_EQ(w.textColour, styleColour(CStyleData::CTEXT));
    EXPECT_EQ(w.brush, styleColour(CStyleData::CBG));
    // Enabling again gives back the stored read-only setting.
    scrolling.SetEnabled(false);
    EXPECT_TRUE(w.readOnly);
    scrolling.SetEnabled(true);
    EXPECT_TRUE(w.readOnly);
    // With the stored setting changed to 0, the same SetEnabled(true) now makes the window
    // writable.
    scrolling.m_ReadOnly = 0;
    scrolling.SetEnabled(true);
    EXPECT_FALSE(w.readOnly);
}

// The second argument asks for a line break and the third for scrolling to the end. Where the
// break goes depends on the window, so pieces added before and after its creation join
// differently: "two" and "three" end up on one line.
TEST_F(Controls, ScrollingTextAppendsPiecesWithLineBreaks)
{
    CPMRCtrlScrollingText scrolling;
    scrolling.SetText("one");
    scrolling.AppendText("two", true, false);
    EXPECT_EQ(scrolling.GetText(), "one\r\ntwo") << "without a window the break comes first";

    ASSERT_TRUE(scrolling.CreateWnd(&parent, &screen, {}, {}));
    auto &w = window<FakeScrollingTextWindow>(scrolling);
    // Creation may have redrawn the parent already; from here on one append counts as one redraw.
    parent.redraws = 0;
    scrolling.AppendText("three", true, true);
    EXPECT_EQ(scrolling.GetText(), "one\r\ntwothree\r\n") << "with a window it follows";
    EXPECT_EQ(w.text, scrolling.GetText());
    // An edit control takes a limit of 0 as its largest length, so long appended texts are not cut
    // off.
    EXPECT_EQ(w.limit, 0);
    EXPECT_EQ(w.caretScrolls, 1);
    EXPECT_EQ(parent.redraws, 1);
    scrolling.AppendText("four", false, false);
    EXPECT_EQ(scrolling.GetText(), "one\r\ntwothree\r\nfour");
    // Still 1: the last append did not ask for scrolling.
    EXPECT_EQ(w.caretScrolls, 1);

    // Set directly in the model, without switching windows, so AppendText refuses because of the
    // field and not because of the kind of window.
    scrolling.m_IsHTML = 1;
    scrolling.AppendText("five", true, true);
    EXPECT_EQ(scrolling.GetText(), "one\r\ntwothree\r\nfour") << "HTML takes no pieces";
}

// The browser view first opens a blank page, and the text is held back until that page is there.
// LoadPendingHtml then writes it into the document once; later texts go in directly.
TEST_F(Controls, HtmlTextWaitsForTheBlankPageAndNeverNavigates)
{
    CPMRCtrlScrollingText scrolling;
    scrolling.m_ID = 400;
    scrolling.m_IsHTML = 1;
    scrolling.SetText("Hello");
    ASSERT_TRUE(scrolling.CreateWnd(&parent, &screen, {}, {}));
    // 1 is the edit window and 2 the browser view.
    EXPECT_EQ(scrolling.GetWindowKind(), 2);
    auto &view = window<FakeHtmlViewWindow>(scrolling);
    EXPECT_EQ(view.params.text, "WebWindow");
    EXPECT_EQ(view.params.style, WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(view.blanks, 1);
    EXPECT_TRUE(view.loaded.empty());
    // The flag says that text is waiting. Nothing has been written yet, as the empty list above
    // shows.
    EXPECT_EQ(scrolling.m_bHtmlPending, 1);

    EXPECT_TRUE(scrolling.LoadPendingHtml());
    EXPECT_EQ(scrolling.m_bHtmlPending, 0);
    EXPECT_EQ(view.loaded, (std::vector<std::string>{"<html>\r\nHello\r\n<//html>"}));
    // The first call cleared the flag, so there is nothing left to load.
    EXPECT_FALSE(scrolling.LoadPendingHtml());

    // Nothing is pending any more, so the text reaches the view at once. The opening tag is
    // recognised whatever its case, and such a text is passed on without being wrapped.
    scrolling.SetText("<Html><body>Hi</body></html>");
    EXPECT_EQ(view.loaded.back(), "<Html><body>Hi</body></html>") << "a document stays as it is";

    // Hidden and shown as the stored flag says; its window is the view.
    scrolling.SetVisible(true);
    EXPECT_TRUE(view.IsWindowVisible());
    scrolling.SetVisible(false);
    EXPECT_FALSE(view.IsWindowVisible());
    EXPECT_EQ(scrolling.GetWnd(), &view);

    // Only the screen editor loads the text again on every paint.
    FakeCanvas canvas;
    // Counted here so that the two paints below can be compared with it: outside design mode a
    // paint adds no load, in design mode it adds one.
    const std::size_t loads = view.loaded.size();
    scrolling.m_Visible = 1;
    scrolling.Draw(&parent, canvas, {});
    EXPECT_EQ(view.loaded.size(), loads);
    scrolling.SetDesignMode(true);
    scrolling.Draw(&parent, canvas, {});
    EXPECT_EQ(view.loaded.size(), loads + 1);

    // A view without a document takes nothing.
    view.hasDocument = false;
    scrolling.SetText("lost");
    EXPECT_EQ(view.loaded.size(), loads + 1);
}

// The name from the file message is treated as a path on the disk even when it looks like an
// address, so the lookup ends in the usual not-found text.
TEST_F(Controls, HtmlFromAFileShowsTheFilesTextOrItsError)
{
    CPMRScreenBase custom;
    custom.m_Type = 170;
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_messages.push_back(std::make_unique<CPMRMessageID>(
        "IDS_CTRL_SCROLLTEXT_FILE_01", "http://example.com/licence.htm"));
    custom.m_LanguageManager.SelectLanguageFile(file.get());
    custom.AddLanguage(std::move(file));

    CPMRCtrlScrollingText scrolling;
    scrolling.m_ID = 400;
    scrolling.m_IsHTML = 1;
    scrolling.m_SpecifyType = 0;
    ASSERT_TRUE(scrolling.CreateWnd(&parent, &custom, {}, {}));
    // CreateWnd took the name from the language table; the control itself was given none.
    EXPECT_EQ(scrolling.m_FilePath, "http://example.com/licence.htm");
    ASSERT_TRUE(scrolling.LoadPendingHtml());
    auto &view = window<FakeHtmlViewWindow>(scrolling);
    EXPECT_EQ(view.loaded,
              (std::vector<std::string>{"<html>\r\nError: The specified file: "
                                        "'http://example.com/licence.htm' could not be "
                                        "found.\r\n<//html>"}))
        << "an address is never opened";

    // The screen editor names the file instead of showing it.
    CPMRCtrlScrollingText editing;
    editing.m_IsHTML = 1;
    editing.m_SpecifyType = 0;
    // Set directly, because this control is placed on a screen that is not a Custom one.
    editing.m_FilePath = "C:\\licence.htm";
    editing.SetDesignMode(true);
    ASSERT_TRUE(editing.CreateWnd(&parent, &screen, {}, {}));
    // In the editor the notice is written at once and does not wait for LoadPendingHtml.
    EXPECT_EQ(editing.m_bHtmlPending, 0);
    EXPECT_EQ(window<FakeHtmlViewWindow>(editing).loaded,
              (std::vector<std::string>{"Control will display: C:\\licence.htm"}));
}

// SetHtmlMode replaces the window with one of the other kind and has to carry the text across. The
// current text is read from the old window before that window is destroyed.
TEST_F(Controls, ScrollingTextSwitchesBetweenPlainAndHtml)
{
    CPMRCtrlScrollingText scrolling;
    scrolling.SetText("first");
    ASSERT_TRUE(scrolling.CreateWnd(&parent, &screen, {}, {}));
    // Stands for a user typing: the window now differs from the model, which still holds "first".
    window<FakeScrollingTextWindow>(scrolling).text = "typed";
    EXPECT_EQ(scrolling.GetCurrentText(), "typed");
    // The argument is a window kind, 2 for HTML and 1 for plain, and not a flag; m_IsHTML becomes
    // 1.
    scrolling.SetHtmlMode(2);
    EXPECT_EQ(scrolling.m_IsHTML, 1);
    EXPECT_EQ(scrolling.GetText(), "typed");
    EXPECT_EQ(scrolling.GetWindowKind(), 2);
    EXPECT_EQ(scrolling.GetEditWindow(), nullptr);
    // One child: the edit window was removed when the browser view was made.
    EXPECT_EQ(parent.children.size(), 1u);
    scrolling.SetHtmlMode(1);
    EXPECT_EQ(scrolling.GetWindowKind(), 1);
    EXPECT_EQ(window<FakeScrollingTextWindow>(scrolling).text, "typed");
    EXPECT_EQ(scrolling.GetBrowserWindow(), nullptr);
}

TEST_F(Controls, ScrollingTextKeepsItsFileMessageBesideItsText)
{
    auto file = std::make_unique<CPMRLanguageFile>();
    CPMRLanguageFile &table = *file;
    screen.AddLanguage(std::move(file));
    CPMRCtrlScrollingText scrolling;
    // Item 401 - 400 + 1 = 2, hence the ending _02 of both message ids.
    scrolling.m_ID = 401;
    scrolling.InitDefaultText(&screen);
    // The control adds a second message for its file name, empty at first, next to the body text
    // that other controls have too.
    ASSERT_EQ(table.m_messages.size(), 2u);
    EXPECT_EQ(table.m_messages[0]->m_id, "IDS_CTRL_SCROLLTEXT_BODY_02");
    EXPECT_EQ(table.m_messages[0]->m_text, "Insert your text here...");
    EXPECT_EQ(table.m_messages[1]->m_id, "IDS_CTRL_SCROLLTEXT_FILE_02");
    EXPECT_EQ(table.m_messages[1]->m_text, "");
    EXPECT_EQ(scrolling.GetText(), "Insert your text here...");
    scrolling.RemoveMessages(&screen);
    // RemoveMessages has to take both out; the one for the file would otherwise stay in the table
    // without its control.
    EXPECT_TRUE(table.m_messages.empty());
}
