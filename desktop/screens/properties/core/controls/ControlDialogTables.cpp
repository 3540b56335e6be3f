/*
 * Describes the control property dialogs as data and moves their values to and from the controls
 * by field name. A control type picks a table; ControlDialogValues reads each of the table's
 * settings through readControlField, holds the copies while the dialog edits them, and writes them
 * back through writeControlField in the table's apply order. Both directions find the member
 * through the same two lookups, numberField and textField, so a new setting needs an entry there
 * as well as in its table. The field names are plain strings that must match exactly in the
 * settings, the apply order and the lookups.
 */
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"

namespace pm {

namespace {

using Kind = ControlSettingKind;

ControlSetting check(std::string field, std::string label)
{
    return {std::move(field), Kind::Check, std::move(label), {}, -1};
}

ControlSetting radio(std::string field, std::string label, std::vector<std::string> choices)
{
    return {std::move(field), Kind::Radio, std::move(label), std::move(choices), -1};
}

ControlSetting text(std::string field, std::string label, int textField = -1)
{
    return {std::move(field), Kind::Text, std::move(label), {}, textField};
}

// These shared settings are copied into the tables below. Objects in one source file are
// initialised in the order they are defined, so they must stay above the tables.
const ControlSetting kVisible = check("Visible", "&Visible");
const ControlSetting kEnabled = check("Enabled", "&Enabled");
const ControlSetting kVariable = text("Variable", "Va&riable:");

// The id format is left empty here because buttonTable fills it in on a copy for each of the three
// types.
const ControlDialogTable kButton{
    "CCustCtrlButtonPropDlg",
    1449,
    {{"&Text:", "", false}},
    {kVisible, kEnabled},
    {"Enabled", "Visible"},
};

const ControlDialogTable kStaticText{
    "CCustCtrlStaticTextPropDlg",
    1451,
    {{"&Text:", "IDS_CTRL_STATICTEXT_LABEL_%02d", false}},
    {kVisible, check("IsHeading", "Use &heading font")},
    {"Visible", "IsHeading"},
};

const ControlDialogTable kCheckBox{
    "CCustCtrlCheckBoxPropDlg",
    1458,
    {{"&Text:", "IDS_CTRL_CHECK_BOX_%02d", false}},
    {kVisible, kEnabled, radio("Checked", "Initial state", {"&Unchecked", "&Checked"}),
     kVariable},
    {"Enabled", "Visible", "Checked", "Variable"},
};

// In printf terms "%.2d" and "%02d" give the same two digits for an item number that is not
// negative: 7 becomes "07" in both ids.
const ControlDialogTable kComboBox{
    "CCustCtrlComboBoxPropDlg",
    1452,
    {{"&Default text:", "IDS_CTRL_COMBOBOX_%.2d_DEFAULT", false},
     {"&Items (one per line):", "IDS_CTRL_COMBOBOX_%02d_ITEMS", true}},
    {kVisible, kEnabled,
     radio("ComboType", "Type", {"Drop-down &list", "Drop-down with an edit &field"}),
     check("Sorted", "&Sorted"), kVariable,
     {"Lines", Kind::Integer, "Li&nes in the list:", {}, -1}},
    {"Enabled", "Visible", "ComboType", "Sorted", "Variable", "Lines"},
};

// The 1 and 2 given to Mask and MaskPlaceholder are indexes into the texts listed just above, so
// reordering those texts means changing these numbers too. "Style" is a check box here, while the
// progress bar uses the same field name for a radio group.
const ControlDialogTable kEditField{
    "CCustCtrlEditFieldPropDlg",
    1453,
    {{"&Default text:", "IDS_CTRL_EDIT_%.2d", false},
     {"Input &mask:", "IDS_CTRL_EDIT_MASK_%.2d", false},
     {"&Placeholder:", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d", false}},
    {kVisible, kEnabled, kVariable,
     radio("Mode", "Input style", {"&Standard", "Pass&word", "Input m&ask"}),
     text("Mask", "Input &mask:", 1), text("MaskPlaceholder", "&Placeholder:", 2),
     radio("TextAlign", "Alignment", {"&Left", "&Centre", "&Right"}),
     check("Style", "M&ulti-line")},
    {"Enabled", "Visible", "Variable", "Mode", "Mask", "MaskPlaceholder", "TextAlign", "Style"},
};

const ControlDialogTable kListBox{
    "CCustCtrlListBoxPropDlg",
    1450,
    {{"&Items (one per line):", "IDS_CTRL_LISTBOX_%02d", true}},
    {kVisible, kEnabled, check("Sorted", "&Sorted"), check("MultiSelect", "&Multiple selection"),
     radio("ListType", "Type", {"&List box", "C&heck list box"})},
    {"Enabled", "Visible", "Sorted", "MultiSelect", "ListType"},
};

const ControlDialogTable kProgressBar{
    "CCustCtrlProgressBarPropDlg",
    1456,
    {{"&Text:", "IDS_CTRL_PROGRESS_BAR_%02d", false}},
    {kVisible, kEnabled, radio("Style", "Style", {"Se&gmented", "Smoo&th"}),
     check("XPStyleBars", "Use &XP style bars")},
    {"Enabled", "Visible", "Style", "XPStyleBars"},
};

const ControlDialogTable kScrollingText{
    "CCustCtrlScrollingTextPropDlg",
    1455,
    {{"&Text:", "IDS_CTRL_SCROLLTEXT_BODY_%02d", true},
     {"&File:", "IDS_CTRL_SCROLLTEXT_FILE_%02d", false}},
    {kVisible, kEnabled, radio("IsHTML", "Format", {"&Plain text", "&HTML"}),
     radio("SpecifyType", "Source", {"&Load from file", "&Specify now"})},
    {"Enabled", "Visible", "IsHTML", "SpecifyType"},
};

// The button dialog serves three types, each with its own text id.
const ControlDialogTable &buttonTable(int type)
{
    // Each copy is made once, on first use, and lives until the program ends, so a reference or
    // pointer to it stays valid. Only texts[0] is changed, which relies on kButton having at least
    // one text.
    static const ControlDialogTable radioButton = [] {
        ControlDialogTable table = kButton;
        table.texts[0].idFormat = "IDS_CTRL_RADIO_BUTTON_%02d";
        return table;
    }();
    static const ControlDialogTable groupBox = [] {
        ControlDialogTable table = kButton;
        table.texts[0].idFormat = "IDS_CTRL_GROUP_BOX_%02d";
        return table;
    }();
    static const ControlDialogTable button = [] {
        ControlDialogTable table = kButton;
        table.texts[0].idFormat = "IDS_CTRL_BUTTON_%02d";
        return table;
    }();
    return type == 5 ? radioButton : type == 12 ? groupBox : button;
}

// Reduces a number to 0 or 1, so that 5 or -1 is stored as 1.
std::int32_t flag(std::int32_t value)
{
    return value != 0 ? 1 : 0;
}

// The number fields of a control: where each one lives.
std::int32_t *numberField(CPMRCtrlBase &control, std::string_view field)
{
    if (field == "Visible")
        return &control.m_Visible;
    if (field == "Enabled")
        return &control.m_Enabled;
    if (auto *text = dynamic_cast<CPMRCtrlStaticText *>(&control)) {
        if (field == "IsHeading")
            return &text->m_IsHeading;
    } else if (auto *check = dynamic_cast<CPMRCtrlCheckBox *>(&control)) {
        if (field == "Checked")
            return &check->m_Checked;
    } else if (auto *combo = dynamic_cast<CPMRCtrlComboBox *>(&control)) {
        if (field == "ComboType")
            return &combo->m_ComboType;
        if (field == "Sorted")
            return &combo->m_Sorted;
        if (field == "Lines")
            return &combo->m_Lines;
    } else if (auto *edit = dynamic_cast<CPMRCtrlEditField *>(&control)) {
        if (field == "Mode")
            return &edit->m_Mode;
        if (field == "TextAlign")
            return &edit->m_TextAlign;
        if (field == "Style")
            return &edit->m_Style;
    } else if (auto *list = dynamic_cast<CPMRCtrlListBox *>(&control)) {
        if (field == "Sorted")
            return &list->m_Sorted;
        if (field == "MultiSelect")
            return &list->m_MultiSelect;
        if (field == "ListType")
            return &list->m_ListType;
    } else if (auto *bar = dynamic_cast<CPMRCtrlProgressBar *>(&control)) {
        if (field == "Style")
            return &bar->m_Style;
        if (field == "XPStyleBars")
            return &bar->m_XPStyleBars;
    } else if (auto *scroll = dynamic_cast<CPMRCtrlScrollingText *>(&control)) {
        if (field == "IsHTML")
            return &scroll->m_IsHTML;
        if (field == "SpecifyType")
            return &scroll->m_SpecifyType;
    }
    return nullptr;
}

// The counterpart of numberField for string members. "Variable" on a control that is none of the
// three classes falls through to null, as does an unknown name.
std::string *textField(CPMRCtrlBase &control, std::string_view field)
{
    if (field == "Variable") {
        if (auto *check = dynamic_cast<CPMRCtrlCheckBox *>(&control))
            return &check->m_Variable;
        if (auto *combo = dynamic_cast<CPMRCtrlComboBox *>(&control))
            return &combo->m_Variable;
        if (auto *edit = dynamic_cast<CPMRCtrlEditField *>(&control))
            return &edit->m_Variable;
    }
    if (auto *edit = dynamic_cast<CPMRCtrlEditField *>(&control)) {
        if (field == "Mask")
            return &edit->m_Mask;
        if (field == "MaskPlaceholder")
            return &edit->m_MaskPlaceholder;
    }
    return nullptr;
}

// Tells the edit field's "Style", a yes/no value, from the progress bar's "Style", a radio index
// that must keep its number.
bool isEditStyle(const CPMRCtrlBase &control, std::string_view field)
{
    return field == "Style" && dynamic_cast<const CPMRCtrlEditField *>(&control) != nullptr;
}

} // namespace

const ControlDialogTable *controlDialogTable(int type)
{
    // The returned tables are static, which ControlDialogValues depends on because it keeps a
    // reference. Callers must test for null, for example with types 8 and 13, which have a help
    // topic below but no table here.
    switch (type) {
    case 1:
    case 5:
    case 12:
        return &buttonTable(type);
    case 2:
        return &kStaticText;
    case 3:
        return &kScrollingText;
    case 4:
        return &kComboBox;
    case 6:
        return &kEditField;
    case 7:
        return &kProgressBar;
    case 10:
        return &kCheckBox;
    case 11:
        return &kListBox;
    default:
        return nullptr;
    }
}

std::string controlDialogHelpTopic(int type)
{
    switch (type) {
    case 1:
        return "CUSTOM_BUTTON_PROPERTIES";
    case 2:
        return "CUSTOM_STATIC_TEXT_PROPERTIES";
    case 3:
        return "CUSTOM_SCROLLABLE_TEXT_PROPERTIES";
    case 4:
        return "CUSTOM_COMBO_BOX_PROPERTIES";
    case 5:
        return "CUSTOM_RADIO_BUTTON_PROPERTIES";
    case 6:
        return "CUSTOM_EDIT_FIELD_PROPERTIES";
    case 7:
        return "CUSTOM_PROGRESS_BAR_PROPERTIES";
    case 8:
        return "CUSTOM_SELECT_PACKAGES_PROPERTIES";
    case 10:
        return "CUSTOM_CHECK_BOX_PROPERTIES";
    case 11:
        return "CUSTOM_LIST_BOX_PROPERTIES";
    case 12:
        return "CUSTOM_GROUP_BOX_PROPERTIES";
    case 13:
        return "CUSTOM_BILLBOARD_PROPERTIES";
    default:
        return {};
    }
}

std::string controlDialogCaption(int type)
{
    return GetControlTypeDisplayName(type) + " Properties";
}

std::string controlTextMessageId(const ControlTextField &text, int itemNumber)
{
    return FormatMessageId(text.idFormat, itemNumber);
}

std::string scrollingTextFileFilter(bool html)
{
    // Both pieces end in "|", so they can be joined in either order, and the last piece closes the
    // list with "||".
    const std::string htmlFiles = "HTML Files (*.htm;*.html)|*.htm;*.html|";
    const std::string textFiles = "Text Files (*.txt;*.text)|*.txt;*.text|";
    return (html ? htmlFiles + textFiles : textFiles + htmlFiles) + "All Files (*.*)|*.*||";
}

// Fills either the number or the text and leaves the other member as it was; when the field is not
// found, value is untouched.
bool readControlField(const CPMRCtrlBase &control, std::string_view field,
                      ControlFieldValue &value)
{
    // The const is cast away so that the lookups can be shared with writeControlField; the
    // pointers they return are only read from here.
    auto &mutableControl = const_cast<CPMRCtrlBase &>(control);
    if (const std::int32_t *number = numberField(mutableControl, field)) {
        // The multi-line box of an edit field is checked for style 1 only.
        value.number = isEditStyle(control, field) ? (*number == 1 ? 1 : 0) : *number;
        return true;
    }
    if (const std::string *text = textField(mutableControl, field)) {
        value.text = *text;
        return true;
    }
    return false;
}

bool writeControlField(CPMRCtrlBase &control, std::string_view field,
                       const ControlFieldValue &value)
{
    // This must come before the general number lookup, which also knows "Checked" and would store
    // the number directly, bypassing SetChecked.
    if (field == "Checked") {
        if (auto *check = dynamic_cast<CPMRCtrlCheckBox *>(&control)) {
            check->SetChecked(value.number);
            return true;
        }
    }
    if (std::int32_t *number = numberField(control, field)) {
        // Flags are reduced to 0 or 1, while other numbers are stored as given, because a radio
        // index such as TextAlign 2 must survive. An edit field's Style of 2 reads as 0, so
        // applying the untouched value stores 0.
        const bool isFlag =
            field == "Visible" || field == "Enabled" || isEditStyle(control, field);
        *number = isFlag ? flag(value.number) : value.number;
        return true;
    }
    if (std::string *text = textField(control, field)) {
        *text = value.text;
        return true;
    }
    return false;
}

// Keeps one value per setting, at the same index as in table.settings; At and Find both rely on
// this pairing. The table is held by reference and must outlive the object. A setting whose field
// the control does not have keeps the defaults, 0 and an empty text.
ControlDialogValues::ControlDialogValues(const ControlDialogTable &table,
                                         const CPMRCtrlBase &control)
    : m_table(table), m_values(table.settings.size())
{
    for (std::size_t i = 0; i < table.settings.size(); ++i)
        readControlField(control, table.settings[i].field, m_values[i]);
}

// Searches the settings by name and uses the index found for m_values. The pointer leads into this
// object's own copies, so it shows later edits made through At and must not outlive the object.
const ControlFieldValue *ControlDialogValues::Find(std::string_view field) const
{
    for (std::size_t i = 0; i < m_table.settings.size(); ++i) {
        if (m_table.settings[i].field == field)
            return &m_values[i];
    }
    return nullptr;
}

// The apply order decides what is written: a setting missing from it never reaches the control,
// and a name in it without a setting is skipped. The per-language texts are not part of these
// values, apart from settings such as Mask that are bound to a field of their own.
void ControlDialogValues::ApplyToControl(CPMRCtrlBase &control) const
{
    for (const std::string &field : m_table.applyOrder) {
        if (const ControlFieldValue *value = Find(field))
            writeControlField(control, field, *value);
    }
}

} // namespace pm
