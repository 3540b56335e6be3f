// The Settings pages of the screens made of fixed controls, without a
// window: what each field of a page edits, what enables it, and the page's
// values saved into a screen and loaded back, one language at a time.

#include "desktop/screens/properties/core/fixed/FixedPageTable.h"
#include "desktop/screens/properties/core/fixed/FixedPageValues.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenInstallFolder.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"
#include "project/screens/screens/ScreenFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace pm;

namespace {

// The primary ids by which the two language tables are added to a screen and later selected. Tests
// pass these constants on, so a table and the map used to find it agree.
constexpr int kEnglish = 9;
constexpr int kGerman = 7;

// Knows two languages only: a primary id other than kEnglish is named German. The default flag is
// left to addLanguage, so the maps the tests pass to Load and Save don't set it.
CPMRLanguageMap language(int primary)
{
    CPMRLanguageMap map;
    map.m_primary = primary;
    map.m_name = primary == kEnglish ? "English" : "German";
    return map;
}

// Both languages get their messages from the same GetDefaultMessages call, so a test must write a
// text of its own before it can tell one language from the other.
void addLanguage(CPMRScreenBase &screen, int primary)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map = language(primary);
    // English alone is the default. The flag is set after the map is assigned, because the
    // assignment replaces the whole map.
    table->m_map.m_default = primary == kEnglish;
    screen.GetDefaultMessages(table->m_messages);
    screen.AddLanguage(std::move(table));
}

// A screen of the type as a new project has it, in English and German.
std::unique_ptr<CPMRScreenBase> screenOf(int type)
{
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
    // A type the factory can't make comes back as null, with no language added.
    // RowsAreWellFormedForEveryPage asserts on this for each type; the later tests use the screen
    // without asking again.
    if (screen) {
        addLanguage(*screen, kEnglish);
        addLanguage(*screen, kGerman);
    }
    return screen;
}

// Reads what the screen itself holds, not what a FixedPageValues remembers. It leaves the asked
// language selected in the screen's manager, which is why the screen is not const; Load and Save
// are given their language explicitly.
std::string message(CPMRScreenBase &screen, int primary, const char *id)
{
    screen.m_LanguageManager.SelectLanguage(primary, {});
    return screen.m_LanguageManager.GetMessage(id);
}

// The simple pages come first, then the text-file pages: eight types in all, as the first test
// pins both lists. Loops over this list take in a new type as soon as one of the two functions
// returns it.
std::vector<int> allTypes()
{
    std::vector<int> types = simpleFixedScreenTypes();
    for (int type : textFileScreenTypes())
        types.push_back(type);
    return types;
}

// --- The tables

TEST(FixedPageTable, ServesTheFixedScreenTypesOnly)
{
    EXPECT_EQ(simpleFixedScreenTypes(), (std::vector<int>{100, 110, 115, 130, 155, 160}));
    EXPECT_EQ(textFileScreenTypes(), (std::vector<int>{105, 125}));
    for (int type : allTypes()) {
        ASSERT_NE(fixedPageTable(type), nullptr) << type;
        // Guards against a table filed under the wrong type: the lookup must give the table that
        // carries the same number.
        EXPECT_EQ(fixedPageTable(type)->type, type);
    }
    // Types without a table must give null, not an empty table, since callers tell a fixed page by
    // the pointer. 0 stands for a number that is no screen type in either list.
    for (int type : {120, 135, 140, 145, 150, 165, 170, 175, 0})
        EXPECT_EQ(fixedPageTable(type), nullptr) << type;
}

// Every field id once per page; a switch named by a row exists and is a
// switch; each row that edits a control names one the new screen has.
TEST(FixedPageTable, RowsAreWellFormedForEveryPage)
{
    for (int type : allTypes()) {
        const FixedPageTable &table = *fixedPageTable(type);
        std::unique_ptr<CPMRScreenBase> screen = screenOf(type);
        ASSERT_NE(screen, nullptr) << type;
        std::set<int> ids;
        for (const FixedBinding &row : table.bindings) {
            // The insert fails on an id already in the set, so a duplicate shows up at its second
            // use. The second radio of a pair goes into the same set and may not repeat an id of
            // another row either.
            EXPECT_TRUE(ids.insert(row.id).second) << type << " " << row.id;
            if (row.secondId != 0) {
                EXPECT_TRUE(ids.insert(row.secondId).second) << type << " " << row.secondId;
            }
            // Comparing the two truths checks both directions: a Message row must name its
            // message, and a row of another target must not carry one.
            EXPECT_EQ(row.target == FixedTarget::Message, row.messageId != nullptr)
                << type << " " << row.id;
            EXPECT_TRUE(FixedPageValues::IsPresent(row, *screen)) << type << " " << row.id;
            if (row.enabledBy != 0) {
                // The switch is looked up in the same page's table, so a row can't depend on a
                // switch of another page. The assert stops before the null pointer would be used
                // below.
                const FixedBinding *by = table.Find(row.enabledBy);
                ASSERT_NE(by, nullptr) << type << " " << row.id;
                EXPECT_TRUE(by->widget == FixedWidget::CheckBox
                            || by->widget == FixedWidget::RadioPair);
                // A switch that enables other fields has the page saved before the enabling
                // changes. Page 115 is exempt from this rule, so its switch passes with or without
                // saveFirst.
                EXPECT_TRUE(by->saveFirst || type == 115) << type << " " << by->id;
            }
        }
    }
}

struct MessageRow
{
    int type;
    int id;
    const char *messageId;
};

// Each text field of each page and the message it stands for.
TEST(FixedPageTable, MapsEachTextToItsMessage)
{
    const MessageRow rows[] = {
        {100, 1084, "IDS_CTRL_STATICTEXT_BODY"},
        {100, 1496, "IDS_CTRL_HEADINGTEXT_BODY"},
        {110, 1006, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {110, 1002, "IDS_CTRL_STATICTEXT_SPACEREQUIRED"},
        {110, 1004, "IDS_CTRL_STATICTEXT_SPACEAVAILABLE"},
        {110, 1008, "IDS_CTRL_STATICTEXT_LABEL_01"},
        {110, 1009, "IDS_CTRL_EDIT_FOLDER"},
        {110, 1014, "IDS_CTRL_BUTTON_BROWSE"},
        {115, 1000, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {115, 1001, "IDS_CTRL_STATICTEXT_LABEL_01"},
        {115, 1002, "IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS"},
        {115, 1006, "IDS_CTRL_RADIOBTN_PERUSER"},
        {115, 1007, "IDS_CTRL_RADIOBTN_ALLUSERS"},
        {130, 1000, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {130, 1742, "IDS_CTRL_STATICTEXT_LABEL_01"},
        {130, 1741, "IDS_CTRL_STATICTEXT_LABEL_02"},
        {130, 1010, "IDS_CTRL_STATICTEXT_LABEL_03"},
        {130, 1009, "IDS_CTRL_STATICTEXT_LABEL_04"},
        {130, 1008, "IDS_CTRL_PROGRESS_BAR_01"},
        {130, 1011, "IDS_CTRL_PROGRESS_BAR_02"},
        {155, 1672, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {155, 1674, "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"},
        {160, 1672, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {160, 1674, "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"},
        {160, 1795, "IDS_CTRL_LISTBOX"},
        {105, 1545, "IDS_CTRL_SCROLLTEXT_FILE"},
        {105, 1084, "IDS_CTRL_SCROLLTEXT_BODY"},
        {125, 1545, "IDS_CTRL_SCROLLTEXT_FILE"},
        {125, 1084, "IDS_CTRL_SCROLLTEXT_BODY"},
        {125, 1730, "IDS_CTRL_RADIOBTN_AGREE"},
        {125, 1005, "IDS_CTRL_RADIOBTN_DISAGREE"},
    };
    // Counts the expected texts of each page, to be held against the page's own rows below. Page
    // 110, for example, is listed with six texts and page 130 with seven.
    std::map<int, int> perType;
    for (const MessageRow &row : rows) {
        const FixedBinding *binding = fixedPageTable(row.type)->Find(row.id);
        ASSERT_NE(binding, nullptr) << row.type << " " << row.id;
        ASSERT_EQ(binding->target, FixedTarget::Message) << row.type << " " << row.id;
        EXPECT_STREQ(binding->messageId, row.messageId) << row.type << " " << row.id;
        ++perType[row.type];
    }
    // No page has a text the table above leaves out.
    for (int type : allTypes()) {
        int texts = 0;
        for (const FixedBinding &row : fixedPageTable(type)->bindings)
            texts += row.target == FixedTarget::Message ? 1 : 0;
        // The first loop proves that each listed text is on its page; equal counts then prove
        // there are no others, as long as no id is listed twice. A type without listed texts
        // counts as 0 here, so a text added to its page would fail.
        EXPECT_EQ(texts, perType[type]) << type;
    }
}

struct ControlRow
{
    int type;
    int id;
    // Compared as a whole vector, so the order counts. Row 1012 of page 115 lists 601 before 600,
    // and 601 is the control that loading reads.
    std::vector<int> controls;
    FixedControlField field;
};

// Each switch of each page and the field of the control it stands for.
TEST(FixedPageTable, MapsEachSwitchToItsControlField)
{
    using F = FixedControlField;
    const ControlRow rows[] = {
        {100, 1012, {300}, F::Visible},
        {110, 1001, {208}, F::Visible},
        {110, 1003, {207}, F::Visible},
        {110, 1010, {801}, F::Enabled},
        {110, 1015, {110}, F::Enabled},
        {110, 1016, {110}, F::Visible},
        {115, 1005, {501}, F::Enabled},
        {115, 1012, {601, 600}, F::VisibleAndEnabled},
        {130, 1743, {211}, F::Visible},
        {130, 1744, {212}, F::Visible},
        {130, 1732, {900}, F::Visible},
        {130, 1754, {900}, F::BarStyle},
        {130, 1012, {900}, F::XPStyleBars},
        {130, 1745, {213}, F::Visible},
        {130, 1746, {214}, F::Visible},
        {130, 1737, {901}, F::Visible},
        {130, 1756, {901}, F::BarStyle},
        {130, 1013, {901}, F::XPStyleBars},
        {160, 1012, {1400}, F::Enabled},
        {160, 1013, {1400}, F::Visible},
        {160, 1200, {1400}, F::Sorted},
        {160, 1020, {1400}, F::MultiSelect},
        {160, 1886, {1400}, F::ListType},
        {105, 1540, {400}, F::IsHTML},
        {105, 1543, {400}, F::SpecifyType},
        {125, 1540, {400}, F::IsHTML},
        {125, 1543, {400}, F::SpecifyType},
    };
    for (const ControlRow &row : rows) {
        const FixedBinding *binding = fixedPageTable(row.type)->Find(row.id);
        ASSERT_NE(binding, nullptr) << row.type << " " << row.id;
        ASSERT_EQ(binding->target, FixedTarget::ControlField) << row.type << " " << row.id;
        std::vector<int> controls;
        for (int id : binding->controls) {
            // A zero in the row's controls is an unused place, not a control. Dropping it lets a
            // row for control 300 alone equal {300}.
            if (id != 0)
                controls.push_back(id);
        }
        EXPECT_EQ(controls, row.controls) << row.type << " " << row.id;
        EXPECT_EQ(binding->field, row.field) << row.type << " " << row.id;
    }
    // The fields of the screens themselves.
    EXPECT_EQ(fixedPageTable(110)->Find(1018)->screenField, FixedScreenField::Variable);
    // These rows edit the screen and not one of its controls, so they are checked by their
    // screenField instead of a control list.
    EXPECT_EQ(fixedPageTable(115)->Find(1004)->screenField, FixedScreenField::NameVariable);
    EXPECT_EQ(fixedPageTable(125)->Find(1729)->screenField, FixedScreenField::Checked);
    EXPECT_EQ(fixedPageTable(130)->Find(1757)->id, 1756) << "either radio names the pair";
}

// --- Enabling

struct EnablingRow
{
    int type;
    // Either id of a radio pair may stand here. The value belongs to the pair: 0 is the first
    // radio, 1 the second, so 1543 with 1 and 1544 with 1 ask for the same state.
    int switchId;
    int value;
    // Only the ids named in the two lists are checked. A field in neither list may be in either
    // state without failing the row.
    std::vector<int> enabled;
    std::vector<int> disabled;
};

TEST(FixedPageValues, EnablesTheFieldsTheirSwitchesAllow)
{
    const EnablingRow rows[] = {
        {100, 1012, 1, {1496}, {}},
        {100, 1012, 0, {1084}, {1496}},
        {110, 1001, 0, {1004, 1009}, {1002}},
        {110, 1003, 0, {1002}, {1004}},
        {115, 1012, 1, {1006, 1007}, {}},
        // Cleared from the start: the per-user and all-users texts start
        // disabled too, as the check box shows.
        {115, 1012, 0, {1002}, {1006, 1007}},
        {130, 1732, 0, {1010, 1011, 1756, 1757, 1013}, {1008, 1754, 1755, 1012}},
        {130, 1737, 0, {1008, 1754, 1012}, {1011, 1756, 1757, 1013}},
        {130, 1743, 0, {1741}, {1742}},
        {130, 1746, 0, {1010}, {1009}},
        {105, 1543, 0, {1545, 1047}, {1084, 1009}},
        {105, 1544, 1, {1084, 1009}, {1545, 1047}},
        {125, 1543, 0, {1545, 1047, 1730, 1005, 1728}, {1084, 1009}},
        {125, 1543, 1, {1084, 1009, 1730}, {1545, 1047}},
    };
    for (const EnablingRow &row : rows) {
        const FixedPageTable &table = *fixedPageTable(row.type);
        // No screen is loaded: enabling is worked out from the table and the switch values alone.
        FixedPageValues values(table);
        // Every switch starts at 1, so a disabled field can only be the work of the row's own
        // switch. For check boxes that means checked, for radio pairs the second radio, which on
        // pages 105 and 125 enables the typed text.
        for (const FixedBinding &binding : table.bindings) {
            if (binding.widget == FixedWidget::CheckBox
                || binding.widget == FixedWidget::RadioPair)
                values.SetSwitch(binding.id, 1);
        }
        // Set after the loop, which would otherwise put it back to 1. With 1732 at 0 on page 130,
        // the fields of the first bar go off while those of the second stay on, because 1737 is
        // still 1.
        values.SetSwitch(row.switchId, row.value);
        for (int id : row.enabled)
            EXPECT_TRUE(values.IsEnabled(id)) << row.type << " " << row.switchId << " " << id;
        for (int id : row.disabled)
            EXPECT_FALSE(values.IsEnabled(id)) << row.type << " " << row.switchId << " " << id;
    }
}

// --- Saving into the screen and loading back

// Every text of the page given a value of its own and every switch turned
// over, saved in German: loaded back in German the page shows the same;
// English keeps its texts; the switches and screen fields are the same in
// both languages.
TEST(FixedPageValues, SaveThenLoadGivesThePageBackInItsLanguageOnly)
{
    const CPMRLanguageMap english = language(kEnglish);
    const CPMRLanguageMap german = language(kGerman);
    for (int type : allTypes()) {
        const FixedPageTable &table = *fixedPageTable(type);
        std::unique_ptr<CPMRScreenBase> screen = screenOf(type);
        FixedPageValues before(table);
        before.Load(*screen, &english);
        // The copy keeps the switches and screen fields loaded with English; LoadTexts then
        // exchanges the texts for the German ones. The untouched copy is kept to compare English
        // with at the end.
        FixedPageValues edited = before;
        edited.LoadTexts(*screen, &german);
        for (const FixedBinding &row : table.bindings) {
            // Type and id make each text unique, such as 110-1009, so a text saved under a
            // neighbour's message would be noticed.
            const std::string mark = std::to_string(type) + "-" + std::to_string(row.id);
            // Texts are set even where the turned switch disables their field. They are expected
            // back all the same, so Save must not skip a disabled field.
            if (row.target == FixedTarget::Message)
                edited.SetText(row.id, row.widget == FixedWidget::MultiLine
                                           ? "first " + mark + "\nsecond"
                                           : "text " + mark);
            else if (row.widget == FixedWidget::Line)
                edited.SetText(row.id, "%Var" + mark + "%");
            else if (row.target != FixedTarget::None)
                edited.SetSwitch(row.id, 1 - before.Switch(row.id));
        }
        edited.Save(*screen, &german);

        // Fresh objects are loaded, so what is compared can only have come from the screen and not
        // from the edited copy.
        FixedPageValues inGerman(table);
        inGerman.Load(*screen, &german);
        FixedPageValues inEnglish(table);
        inEnglish.Load(*screen, &english);
        for (const FixedBinding &row : table.bindings) {
            const std::string where = std::to_string(type) + " " + std::to_string(row.id);
            EXPECT_EQ(inGerman.Text(row.id), edited.Text(row.id)) << where;
            EXPECT_EQ(inGerman.Switch(row.id), edited.Switch(row.id)) << where;
            // A switch belongs to the control and not to a language, so the change saved with
            // German must show in English too.
            EXPECT_EQ(inEnglish.Switch(row.id), edited.Switch(row.id)) << where;
            if (row.target == FixedTarget::Message) {
                EXPECT_EQ(inEnglish.Text(row.id), before.Text(row.id)) << where;
                if (row.widget == FixedWidget::MultiLine) {
                    // Looks at the stored message itself, because Load turns the line ends back
                    // and would hide a wrong one. The edit was given a bare line feed before
                    // "second".
                    EXPECT_NE(message(*screen, kGerman, row.messageId).find("\r\nsecond"),
                              std::string::npos)
                        << where << ": stored with CR LF";
                }
            } else {
                // A row that is not a message has one value for the whole screen, so the text
                // saved with German is also what English shows.
                EXPECT_EQ(inEnglish.Text(row.id), edited.Text(row.id)) << where;
            }
        }
    }
}

// What the pages' fields do to the screen's controls and fields.
TEST(FixedPageValues, WritesTheControlsFieldsTheAuthorMeans)
{
    const CPMRLanguageMap english = language(kEnglish);
    {
        // The heading hidden; its text keeps its value.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(100);
        FixedPageValues values(*fixedPageTable(100));
        values.Load(*screen, &english);
        values.SetText(1496, "Kept");
        values.SetSwitch(1012, 0);
        values.Save(*screen, &english);
        EXPECT_EQ(screen->FindControlById(300)->m_Visible, 0);
        EXPECT_EQ(message(*screen, kEnglish, "IDS_CTRL_HEADINGTEXT_BODY"), "Kept");
    }
    {
        // Per user or all users no longer offered: both radio buttons are
        // hidden and disabled; loading reads the all-users button.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(115);
        FixedPageValues values(*fixedPageTable(115));
        values.Load(*screen, &english);
        values.SetSwitch(1012, 0);
        values.Save(*screen, &english);
        for (int id : {600, 601}) {
            EXPECT_EQ(screen->FindControlById(id)->m_Visible, 0) << id;
            EXPECT_EQ(screen->FindControlById(id)->m_Enabled, 0) << id;
        }
        // Only the visibility of 601 is put back; 601 stays disabled and 600 stays hidden. The
        // switch still loads as 1, so neither of those is asked when loading.
        screen->FindControlById(601)->m_Visible = 1;
        values.Load(*screen, &english);
        EXPECT_EQ(values.Switch(1012), 1);
    }
    {
        // Bar two smooth; bar two hidden keeps its text and style.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(130);
        FixedPageValues values(*fixedPageTable(130));
        values.Load(*screen, &english);
        // 1757 is the second radio of the pair 1756, so the value 1 selects it and is stored as
        // style 1. The first bar's style must stay 0.
        values.SetSwitch(1757, 1);
        values.SetSwitch(1737, 0);
        values.Save(*screen, &english);
        auto *bar = dynamic_cast<CPMRCtrlProgressBar *>(screen->FindControlById(901));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->m_Style, 1);
        EXPECT_EQ(bar->m_Visible, 0);
        auto *first = dynamic_cast<CPMRCtrlProgressBar *>(screen->FindControlById(900));
        EXPECT_EQ(first->m_Style, 0);
    }
    {
        // Two lines of items give two items; the check list style is 1.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(160);
        FixedPageValues values(*fixedPageTable(160));
        values.Load(*screen, &english);
        values.SetText(1795, "One\nTwo");
        // 1887 is the second radio of the pair 1886; naming the pair by it gives the same row, and
        // 1 goes into m_ListType.
        values.SetSwitch(1887, 1);
        values.Save(*screen, &english);
        const std::string items = message(*screen, kEnglish, "IDS_CTRL_LISTBOX");
        EXPECT_EQ(items, "One\r\nTwo");
        // The CR LF between the items must count as one break. Taken as two, it would give an
        // empty third item.
        EXPECT_EQ(SplitCtrlItemLines(items).size(), 2u);
        auto *list = dynamic_cast<CPMRCtrlListBox *>(screen->FindControlById(1400));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->m_ListType, 1);
    }
    {
        // The folder's variable is one value for every language.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(110);
        FixedPageValues values(*fixedPageTable(110));
        values.Load(*screen, &english);
        EXPECT_EQ(values.Text(1018), "%AppFolder%");
        values.SetText(1018, "%Target%");
        values.Save(*screen, &english);
        // The cast to a reference throws if the factory made another class, so a wrong screen type
        // can't pass unnoticed.
        EXPECT_EQ(dynamic_cast<CPMRScreenInstallFolder &>(*screen).m_Variable, "%Target%");
    }
    {
        // Disagree starts selected; HTML typed here.
        std::unique_ptr<CPMRScreenBase> screen = screenOf(125);
        FixedPageValues values(*fixedPageTable(125));
        values.Load(*screen, &english);
        // Three pairs, each named by its second radio and set to 1. The first goes to a field of
        // the screen, the other two to fields of control 400.
        values.SetSwitch(1729, 1);
        values.SetSwitch(1541, 1);
        values.SetSwitch(1544, 1);
        values.Save(*screen, &english);
        EXPECT_EQ(dynamic_cast<CPMRScreenLicenseAgreement &>(*screen).m_Checked, 1);
        auto *text = dynamic_cast<CPMRCtrlScrollingText *>(screen->FindControlById(400));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_IsHTML, 1);
        EXPECT_EQ(text->m_SpecifyType, 1);
    }
}

// A screen that lacks a control: its switch is neither loaded nor saved;
// the page's texts still are.
TEST(FixedPageValues, ControlsTheScreenLacksAreLeftAlone)
{
    const CPMRLanguageMap english = language(kEnglish);
    std::unique_ptr<CPMRScreenBase> screen = screenOf(100);
    CPMRCtrlList &controls = screen->GetControlList();
    // Removes the control from the screen's own list, reached by reference; on a copy the assert
    // that follows would fail.
    std::erase_if(controls, [](const auto &control) { return control->m_ID == 300; });
    ASSERT_EQ(screen->FindControlById(300), nullptr);
    const FixedPageTable &table = *fixedPageTable(100);
    EXPECT_FALSE(FixedPageValues::IsPresent(*table.Find(1012), *screen));
    FixedPageValues values(table);
    values.Load(*screen, &english);
    // The switch can be set in the page's values although its control is gone. Save must pass over
    // it without touching the missing control, and still store the text set next.
    values.SetSwitch(1012, 1);
    values.SetText(1084, "Body");
    values.Save(*screen, &english);
    EXPECT_EQ(message(*screen, kEnglish, "IDS_CTRL_STATICTEXT_BODY"), "Body");
    // No language: no text is read or written.
    values.SetText(1084, "Not stored");
    // With a null language Save must leave the messages alone, so the earlier "Body" is still
    // there and "Not stored" is not.
    values.Save(*screen, nullptr);
    EXPECT_EQ(message(*screen, kEnglish, "IDS_CTRL_STATICTEXT_BODY"), "Body");
}

TEST(FixedPageValues, MultiLineTextsTurnLineEndsBothWays)
{
    // CR LF is one line end, not two, and a lone CR counts as one as well, so the edit sees bare
    // line feeds only.
    EXPECT_EQ(textForEdit("a\r\nb\rc\nd"), "a\nb\nc\nd");
    // The other way, a line end that is already CR LF must not gain a second CR, so text that was
    // partly converted comes out the same.
    EXPECT_EQ(textForScreen("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(textForScreen(""), "");
    EXPECT_EQ(textForScreen("\n"), "\r\n");
    // The length is given because the literal holds zero bytes, at which a plain string would end
    // after "a". The 8 takes in the literal's closing zero too; all three zeros are dropped and
    // the text after them is kept.
    EXPECT_EQ(importedTextForEdit(std::string("a\0b\r\n\0c", 8)), "ab\nc");
}

} // namespace
