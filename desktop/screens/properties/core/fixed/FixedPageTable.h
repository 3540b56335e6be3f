#pragma once

#include <vector>

namespace pm {

// The Settings pages of the screen types made of fixed controls (Static
// Text, Select Install Folder, Select Shortcut Folder, Progress Bars,
// Scrolling Text Progress, List Box, Scrolling Text, License Agreement) are
// described row by row: each field of the page, what it edits in the screen
// and which switch of the page enables it. One page reads the table.

// What the author sees for a row.
enum class FixedWidget {
    Line,         // a one-line edit
    FolderLine,   // a one-line edit that completes the project's destination folders
    MultiLine,    // a multi-line edit
    CheckBox,     // 0 or 1
    RadioPair,    // two radio buttons: 0 the first, 1 the second
    Button,       // a push button of the page (Browse, Import): edits nothing
};

// Where a row's value lives.
enum class FixedTarget {
    None,         // buttons
    Message,      // a message of the screen's language table, per language
    ControlField, // a field of a control the screen always has
    ScreenField,  // a field of the screen itself, one value for every language
};

enum class FixedControlField {
    Visible,
    Enabled,
    // Saving sets Visible and Enabled of every control of the row; loading
    // takes Visible of the first of them the screen has.
    VisibleAndEnabled,
    Sorted,      // list box
    MultiSelect, // list box
    ListType,    // list box: 0 plain list, 1 check list
    BarStyle,    // progress bar: 0 segmented blocks, 1 smooth
    XPStyleBars, // progress bar
    IsHTML,      // scrolling text: 0 plain text, 1 HTML
    SpecifyType, // scrolling text: 0 the text of a file, 1 the text typed
};

enum class FixedScreenField {
    Variable,     // Select Install Folder: the session variable of the folder
    NameVariable, // Select Shortcut Folder: the session variable of the folder's name
    Checked,      // License Agreement: 0 agree starts selected, 1 disagree
};

// One field of a page. `id` names it on the page (the second radio button
// has `secondId`); a row with `enabledBy` is enabled only while that switch
// of the page holds `enabledWhen`.
struct FixedBinding
{
    int id = 0;
    FixedWidget widget = FixedWidget::Line;
    // The label of an edit, the text of a check box or button, the first
    // radio button's text.
    const char *caption = "";
    FixedTarget target = FixedTarget::None;
    const char *messageId = nullptr;
    // The screen's controls a control field belongs to; 0 ends the list.
    int controls[2] = {0, 0};
    FixedControlField field = FixedControlField::Visible;
    FixedScreenField screenField = FixedScreenField::Variable;
    int enabledBy = 0;
    int enabledWhen = 1;
    // A switch that others depend on: its click writes the whole page into
    // the screen before the enabling is brought up to date.
    bool saveFirst = false;
    int secondId = 0;
    const char *secondCaption = "";
    // 0 the first column of the page, 1 the second.
    int column = 0;
    // Where a new group of the page starts ("" none).
    const char *group = "";
};

// The page of one screen type. The rows are in the order their texts are
// exchanged with the language table.
struct FixedPageTable
{
    int type = 0;
    // The page's name in the product ("CScreenPropsStaticText", ...).
    const char *className = "";
    std::vector<FixedBinding> bindings;

    // The row of a field of the page (either button of a radio pair), or null.
    const FixedBinding *Find(int id) const;
};

// The table of a screen type's Settings page; null for the types whose page
// is not made of fixed controls.
const FixedPageTable *fixedPageTable(int screenType);

// The screen types served by these tables: the six simple pages, and the two
// with a text that may come from a file.
const std::vector<int> &simpleFixedScreenTypes();
const std::vector<int> &textFileScreenTypes();

} // namespace pm
