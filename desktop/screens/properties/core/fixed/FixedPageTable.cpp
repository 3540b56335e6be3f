/*
 * Builds the row tables that describe the Settings pages of eight screen types and finds them by
 * screen type. Each builder returns one table whose rows tie a field id of the page to a message,
 * a control field or a screen field, and two helpers append the blocks of rows that are repeated.
 * fixedPageTable builds the whole set once and hands out pointers into it, and FixedPageValues
 * then walks the rows to load and save. Field ids are unique only within a page (1672 occurs in
 * two tables), so an id means something only together with its table.
 */
#include "desktop/screens/properties/core/fixed/FixedPageTable.h"

#include <algorithm>

namespace pm {

namespace {

using W = FixedWidget;
using T = FixedTarget;
using F = FixedControlField;
using S = FixedScreenField;

// The check box 1012 shows or hides control 300 and also governs the heading text: at 1 the edit
// 1496 is enabled, at 0 it is disabled. Enabling affects the page alone, so the heading text is
// still loaded and saved while the heading is hidden.
FixedPageTable staticText()
{
    // The values in front of the rows are the screen type that fixedPageTable matches and the
    // page's class name. Designated initializers must follow the order in which FixedBinding
    // declares its members, and a member left out takes its default there, for example enabledWhen
    // = 1 and column = 0.
    return {100, "CScreenPropsStaticText", {
        {.id = 1084, .widget = W::MultiLine, .caption = "&Body text:", .target = T::Message,
         .messageId = "IDS_CTRL_STATICTEXT_BODY", .column = -1},
        {.id = 1012, .widget = W::CheckBox, .caption = "Show &heading",
         .target = T::ControlField, .controls = {300}, .field = F::Visible, .saveFirst = true,
         .column = -1},
        {.id = 1496, .widget = W::Line, .caption = "Heading &text:", .target = T::Message,
         .messageId = "IDS_CTRL_HEADINGTEXT_BODY", .enabledBy = 1012, .column = -1},
    }};
}

// The number 110 is used in two ways here: as the screen type of the table and, in rows 1015 and
// 1016, as the id of a control that FindControlById looks up. The two are independent, so changing
// one does not call for changing the other. Rows 1015 and 1016 edit different fields of that one
// control, while 1001 and 1003 each govern the text row that follows them.
FixedPageTable installFolder()
{
    return {110, "CScreenPropsInstallFolder", {
        {.id = 1006, .widget = W::MultiLine, .caption = "&Top instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
         .column = -1},
        {.id = 1008, .widget = W::Line, .caption = "&Prompt:", .target = T::Message,
         .messageId = "IDS_CTRL_STATICTEXT_LABEL_01", .group = "Folder"},
        {.id = 1009, .widget = W::Line, .caption = "&Default folder:", .target = T::Message,
         .messageId = "IDS_CTRL_EDIT_FOLDER"},
        {.id = 1010, .widget = W::CheckBox, .caption = "&Allow the user to change the folder",
         .target = T::ControlField, .controls = {801}, .field = F::Enabled},
        {.id = 1018, .widget = W::Line, .caption = "Store in &variable:",
         .target = T::ScreenField, .screenField = S::Variable},
        {.id = 1014, .widget = W::Line, .caption = "B&rowse button:", .target = T::Message,
         .messageId = "IDS_CTRL_BUTTON_BROWSE"},
        {.id = 1015, .widget = W::CheckBox, .caption = "&Enabled", .target = T::ControlField,
         .controls = {110}, .field = F::Enabled},
        {.id = 1016, .widget = W::CheckBox, .caption = "V&isible", .target = T::ControlField,
         .controls = {110}, .field = F::Visible},
        {.id = 1001, .widget = W::CheckBox, .caption = "Show space re&quired",
         .target = T::ControlField, .controls = {208}, .field = F::Visible, .saveFirst = true,
         .column = 1, .group = "Space"},
        {.id = 1002, .widget = W::Line, .caption = "Space required:", .target = T::Message,
         .messageId = "IDS_CTRL_STATICTEXT_SPACEREQUIRED", .enabledBy = 1001, .column = 1},
        {.id = 1003, .widget = W::CheckBox, .caption = "Show space a&vailable",
         .target = T::ControlField, .controls = {207}, .field = F::Visible, .saveFirst = true,
         .column = 1},
        {.id = 1004, .widget = W::Line, .caption = "Space available:", .target = T::Message,
         .messageId = "IDS_CTRL_STATICTEXT_SPACEAVAILABLE", .enabledBy = 1003, .column = 1},
    }};
}

// Row 1012 is the one row here that drives two controls. Loading takes Visible from 601, or from
// 600 when the screen has no 601, so the order of the list matters; saving writes Visible and
// Enabled of both. With 1012 at 0 both controls are hidden and disabled, and the edits 1006 and
// 1007 are disabled on the page.
FixedPageTable shortcutFolder()
{
    return {115, "CScreenPropsShortcutFolder", {
        {.id = 1000, .widget = W::MultiLine, .caption = "&Top instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
         .column = -1},
        {.id = 1001, .widget = W::Line, .caption = "&Label:", .target = T::Message,
         .messageId = "IDS_CTRL_STATICTEXT_LABEL_01", .group = "Shortcut folder"},
        {.id = 1002, .widget = W::FolderLine, .caption = "&Default folder:",
         .target = T::Message, .messageId = "IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS"},
        {.id = 1005, .widget = W::CheckBox, .caption = "&Allow the user to change the folder",
         .target = T::ControlField, .controls = {501}, .field = F::Enabled},
        {.id = 1004, .widget = W::Line, .caption = "Store name in &variable:",
         .target = T::ScreenField, .screenField = S::NameVariable},
        // The switch reads the check box itself: its click saves nothing.
        {.id = 1012, .widget = W::CheckBox, .caption = "Let the user choose &per user or all "
         "users", .target = T::ControlField, .controls = {601, 600},
         .field = F::VisibleAndEnabled, .column = 1, .group = "Shortcuts for"},
        {.id = 1006, .widget = W::Line, .caption = "P&er user:", .target = T::Message,
         .messageId = "IDS_CTRL_RADIOBTN_PERUSER", .enabledBy = 1012, .column = 1},
        {.id = 1007, .widget = W::Line, .caption = "All &users:", .target = T::Message,
         .messageId = "IDS_CTRL_RADIOBTN_ALLUSERS", .enabledBy = 1012, .column = 1},
    }};
}

// One column of the Progress Bars page: the prompt, the status text and the
// bar itself, each with its switch.
void addBar(std::vector<FixedBinding> &rows, int column, const int (&ids)[9],
            const int (&controls)[3], const char *prompt, const char *status, const char *bar)
{
    // The column number also tells which bar is being described. The ids come in the order of the
    // rows below, with ids[6] and ids[7] being the two buttons of one radio pair, and the controls
    // are those of the prompt, the status and the bar.
    const int group = column;
    // Only the first row of the column names a group, because a group text marks where a new group
    // starts.
    rows.push_back({.id = ids[0], .widget = W::CheckBox, .caption = "Show &prompt",
                    .target = T::ControlField, .controls = {controls[0]}, .field = F::Visible,
                    .saveFirst = true, .column = column,
                    .group = group == 0 ? "Progress bar one" : "Progress bar two"});
    // enabledBy repeats the id of the switch pushed just before, so the pairing holds whatever ids
    // the caller passes.
    rows.push_back({.id = ids[1], .widget = W::Line, .caption = "Prompt:", .target = T::Message,
                    .messageId = prompt, .enabledBy = ids[0], .column = column});
    rows.push_back({.id = ids[2], .widget = W::CheckBox, .caption = "Show &status",
                    .target = T::ControlField, .controls = {controls[1]}, .field = F::Visible,
                    .saveFirst = true, .column = column});
    rows.push_back({.id = ids[3], .widget = W::Line, .caption = "Status:", .target = T::Message,
                    .messageId = status, .enabledBy = ids[2], .column = column});
    // Three rows depend on this switch: the bar text, the style pair and the XP style box. In the
    // first column, 1732 governs 1008, the pair 1754 and 1755, and 1012.
    rows.push_back({.id = ids[4], .widget = W::CheckBox, .caption = "Show progress &bar",
                    .target = T::ControlField, .controls = {controls[2]}, .field = F::Visible,
                    .saveFirst = true, .column = column});
    rows.push_back({.id = ids[5], .widget = W::Line, .caption = "Bar text:",
                    .target = T::Message, .messageId = bar, .enabledBy = ids[4],
                    .column = column});
    // Both buttons share a single value kept under ids[6]: 0 for segmented, 1 for smooth. Asking
    // for ids[7] reaches the same row through Find.
    rows.push_back({.id = ids[6], .widget = W::RadioPair, .caption = "Segmented blocks",
                    .target = T::ControlField, .controls = {controls[2]}, .field = F::BarStyle,
                    .enabledBy = ids[4], .secondId = ids[7], .secondCaption = "Smooth",
                    .column = column});
    // Edits the same control as the bar's own switch but another field of it, so hiding the bar
    // leaves the stored style as it was.
    rows.push_back({.id = ids[8], .widget = W::CheckBox, .caption = "&XP style",
                    .target = T::ControlField, .controls = {controls[2]},
                    .field = F::XPStyleBars, .enabledBy = ids[4], .column = column});
}

// The instructions row goes in first and the two bars are appended after it, because the order of
// the rows is the order in which their texts are exchanged.
FixedPageTable progressBars()
{
    FixedPageTable table{130, "CScreenPropsProgressBars", {
        {.id = 1000, .widget = W::MultiLine, .caption = "&Top instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
         .column = -1},
    }};
    // The ids and controls are matched by position alone. The parameters are arrays of exactly
    // nine and three numbers: a longer list does not compile, but a shorter one does and ends in
    // zeros, so count them when editing.
    addBar(table.bindings, 0, {1743, 1742, 1744, 1741, 1732, 1008, 1754, 1755, 1012},
           {211, 212, 900},
           "IDS_CTRL_STATICTEXT_LABEL_01", "IDS_CTRL_STATICTEXT_LABEL_02",
           "IDS_CTRL_PROGRESS_BAR_01");
    // The second bar's ids are not at a fixed offset from the first's (1743 becomes 1745, but 1742
    // becomes 1010), so they cannot be computed and are listed in full.
    addBar(table.bindings, 1, {1745, 1010, 1746, 1009, 1737, 1011, 1756, 1757, 1013},
           {213, 214, 901},
           "IDS_CTRL_STATICTEXT_LABEL_03", "IDS_CTRL_STATICTEXT_LABEL_04",
           "IDS_CTRL_PROGRESS_BAR_02");
    return table;
}

// Both rows are messages, so loading or saving this page without a language does nothing.
FixedPageTable scrollingTextProgress()
{
    return {155, "CScreenPropsScrollingTextProgress", {
        {.id = 1672, .widget = W::MultiLine, .caption = "&Top instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
         .column = -1},
        {.id = 1674, .widget = W::MultiLine, .caption = "&Bottom instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS",
         .column = -1},
    }};
}

// The items are one message with a line per item, so being a MultiLine row matters: items A and B
// are edited with LF between them and stored with CR LF. The rows from 1012 on edit separate
// fields of control 1400, of which Sorted, MultiSelect and ListType exist only when that control
// is a CPMRCtrlListBox.
FixedPageTable listBox()
{
    return {160, "CScreenPropsListBox", {
        {.id = 1672, .widget = W::MultiLine, .caption = "&Top instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
        {.id = 1674, .widget = W::MultiLine, .caption = "&Bottom instructions:",
         .target = T::Message, .messageId = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"},
        {.id = 1795, .widget = W::MultiLine, .caption = "List &items (one per line):",
         .target = T::Message, .messageId = "IDS_CTRL_LISTBOX"},
        {.id = 1012, .widget = W::CheckBox, .caption = "&Enabled", .target = T::ControlField,
         .controls = {1400}, .field = F::Enabled, .column = 1, .group = "Options"},
        {.id = 1013, .widget = W::CheckBox, .caption = "&Visible", .target = T::ControlField,
         .controls = {1400}, .field = F::Visible, .column = 1},
        {.id = 1200, .widget = W::CheckBox, .caption = "&Sorted", .target = T::ControlField,
         .controls = {1400}, .field = F::Sorted, .column = 1},
        {.id = 1020, .widget = W::CheckBox, .caption = "&Multiple selection",
         .target = T::ControlField, .controls = {1400}, .field = F::MultiSelect, .column = 1},
        {.id = 1886, .widget = W::RadioPair, .caption = "&List box", .target = T::ControlField,
         .controls = {1400}, .field = F::ListType, .secondId = 1887,
         .secondCaption = "&Check list box", .column = 1},
    }};
}

// The text of the Scrolling Text and License Agreement screens: plain or
// HTML, from a file or typed here.
void addScrollingText(std::vector<FixedBinding> &rows)
{
    // No other row depends on the text type, so this pair leaves saveFirst off, unlike the next
    // one.
    rows.push_back({.id = 1540, .widget = W::RadioPair, .caption = "&Plain text",
                    .target = T::ControlField, .controls = {400}, .field = F::IsHTML,
                    .secondId = 1541, .secondCaption = "&HTML", .column = -1,
                    .group = "Text type"});
    // Decides which of the four rows below are enabled. At 0 (button 1543) the file line and
    // Browse are enabled; at 1 (button 1544) the typed text and Import are. The rows name 1543 in
    // both cases, since the pair's value is kept under its first id.
    rows.push_back({.id = 1543, .widget = W::RadioPair, .caption = "Text from a &file",
                    .target = T::ControlField, .controls = {400}, .field = F::SpecifyType,
                    .saveFirst = true, .secondId = 1544,
                    .secondCaption = "&Text typed below", .column = -1, .group = "Source"});
    // enabledWhen has to be given as 0 here, because the default of 1 would tie the file line to
    // the typed text instead.
    rows.push_back({.id = 1545, .widget = W::Line, .caption = "F&ile:", .target = T::Message,
                    .messageId = "IDS_CTRL_SCROLLTEXT_FILE", .enabledBy = 1543,
                    .enabledWhen = 0, .column = -1});
    // A button keeps the default target None, so loading and saving pass over it; its row serves
    // only its caption, place and enabling.
    rows.push_back({.id = 1047, .widget = W::Button, .caption = "&Browse...",
                    .enabledBy = 1543, .enabledWhen = 0, .column = -1});
    // This text and the file line are separate messages, and both are saved whichever source is
    // chosen, so switching the pair back and forth loses neither.
    rows.push_back({.id = 1084, .widget = W::MultiLine, .caption = "T&ext:",
                    .target = T::Message, .messageId = "IDS_CTRL_SCROLLTEXT_BODY",
                    .enabledBy = 1543, .enabledWhen = 1, .column = -1});
    rows.push_back({.id = 1009, .widget = W::Button, .caption = "I&mport...",
                    .enabledBy = 1543, .enabledWhen = 1, .column = -1});
}

FixedPageTable scrollingText()
{
    FixedPageTable table{105, "CScreenPropsScrollingText", {}};
    addScrollingText(table.bindings);
    return table;
}

// The shared rows come first and the license's own rows follow, which also puts the agree and
// disagree texts last in the exchange. A change in addScrollingText therefore alters this page as
// well as the Scrolling Text page.
FixedPageTable licenseAgreement()
{
    FixedPageTable table{125, "CScreenPropsLicenseAgreement", {}};
    addScrollingText(table.bindings);
    table.bindings.push_back({.id = 1730, .widget = W::Line, .caption = "&Agree text:",
                              .target = T::Message, .messageId = "IDS_CTRL_RADIOBTN_AGREE",
                              .column = -1, .group = "Choices"});
    table.bindings.push_back({.id = 1005, .widget = W::Line, .caption = "&Disagree text:",
                              .target = T::Message, .messageId = "IDS_CTRL_RADIOBTN_DISAGREE",
                              .column = -1});
    // A number of the screen rather than of a control, so it is one value for all languages: 0
    // selects button 1728, 1 selects 1729.
    table.bindings.push_back({.id = 1728, .widget = W::RadioPair,
                              .caption = "A&gree starts selected", .target = T::ScreenField,
                              .screenField = S::Checked, .secondId = 1729,
                              .secondCaption = "Di&sagree starts selected", .column = -1});
    return table;
}

} // namespace

// Returns a pointer into bindings, which stays good only while that vector is not changed. Asking
// the License Agreement table for 1729 gives the row whose id is 1728.
const FixedBinding *FixedPageTable::Find(int id) const
{
    // A secondId of 0 means the row has no second button; without that test, looking up 0 would
    // match the first such row instead of giving null.
    const auto found = std::find_if(bindings.begin(), bindings.end(), [id](const auto &row) {
        return row.id == id || (row.secondId != 0 && row.secondId == id);
    });
    return found == bindings.end() ? nullptr : &*found;
}

// The pointer refers to a static table, so callers may keep it for the rest of the run, as
// FixedPageValues does with the table it is given.
const FixedPageTable *fixedPageTable(int screenType)
{
    // Filled on the first call. The order of the entries has no effect, since the types are
    // distinct and the search compares types; a builder left out of this list leaves its type
    // without a page.
    static const std::vector<FixedPageTable> tables = {
        staticText(),  scrollingText(),         installFolder(), shortcutFolder(),
        licenseAgreement(), progressBars(),     scrollingTextProgress(), listBox(),
    };
    // The loop variable must stay a reference: the address of a copy would dangle after the
    // return.
    for (const FixedPageTable &table : tables) {
        if (table.type == screenType)
            return &table;
    }
    return nullptr;
}

// Kept by hand beside the tables: these six types and the two below together name the eight
// tables, none twice, so a new table also needs its type in one of the lists.
const std::vector<int> &simpleFixedScreenTypes()
{
    static const std::vector<int> types = {100, 110, 115, 130, 155, 160};
    return types;
}

// These are the two types whose tables are filled by addScrollingText.
const std::vector<int> &textFileScreenTypes()
{
    static const std::vector<int> types = {105, 125};
    return types;
}

} // namespace pm
