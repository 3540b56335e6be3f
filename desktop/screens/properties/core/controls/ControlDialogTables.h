#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPMRCtrlBase;

// What the property dialogs of a custom screen's controls show and change,
// without a window: one table per dialog (its texts per language with their
// message ids, its settings bound to the control's fields, the order in
// which OK writes them), the help topics and captions by control type, and
// the dialog's working copies of the settings.
namespace pm {

// How a setting is shown.
enum class ControlSettingKind {
    Check,   // a check box: 0 or 1
    Radio,   // a group of radio buttons: the 0-based index of the one chosen
    Text,    // an edit field
    Integer, // an edit field with a spin button: a decimal integer
};

// One setting of a dialog, bound to a field of the control.
struct ControlSetting
{
    std::string field;          // the control's field ("Visible", "ComboType", ...)
    ControlSettingKind kind = ControlSettingKind::Check;
    std::string label;          // the check box's text, the group's or the edit's label
    std::vector<std::string> choices; // the radio buttons' texts in index order
    // A Text setting shown in one of the dialog's per-language text fields
    // (the index in `texts`); -1 for a field of its own.
    int textField = -1;
};

// One per-language text of a dialog.
struct ControlTextField
{
    std::string label;
    // The message id's format, filled with the control's item number.
    std::string idFormat;
    bool multiLine = false;
};

struct ControlDialogTable
{
    std::string className;
    int resource = 0;
    std::vector<ControlTextField> texts;
    // In the order they are shown and exchanged.
    std::vector<ControlSetting> settings;
    // The fields OK writes into the control, in this order.
    std::vector<std::string> applyOrder;
};

// The dialog table of a control type; null for the types without one of
// these dialogs (the package tree, the billboard, the category pseudo-type
// and any other).
const ControlDialogTable *controlDialogTable(int type);
// The help topic of a control type's dialog ("" when it has none).
std::string controlDialogHelpTopic(int type);
// "<type's display name> Properties".
std::string controlDialogCaption(int type);
// The message id of a text field for a control of that item number.
std::string controlTextMessageId(const ControlTextField &text, int itemNumber);

// The file filter of the scrolling-text dialog's Browse and Import, in the
// program's "Description|masks|...||" form: HTML files first for HTML text,
// else text files first; all files last.
std::string scrollingTextFileFilter(bool html);

// The value of one setting: a number (checks, radios, integers) or a text.
struct ControlFieldValue
{
    std::int32_t number = 0;
    std::string text;
};

// Reads a field of the control; false when the control has no such field.
bool readControlField(const CPMRCtrlBase &control, std::string_view field,
                      ControlFieldValue &value);
// Writes a field of the control directly (the check box's state through its
// SetChecked, which also sets an existing window's check); false when the
// control has no such field.
bool writeControlField(CPMRCtrlBase &control, std::string_view field,
                       const ControlFieldValue &value);

// A dialog's working copies of its settings: read from the control when the
// dialog is made, written back only by ApplyToControl.
class ControlDialogValues
{
public:
    ControlDialogValues(const ControlDialogTable &table, const CPMRCtrlBase &control);

    const ControlDialogTable &Table() const { return m_table; }
    // The value of a setting by its index in the table's settings.
    ControlFieldValue &At(std::size_t setting) { return m_values.at(setting); }
    const ControlFieldValue &At(std::size_t setting) const { return m_values.at(setting); }
    // The value of a field; null when the table has no setting for it.
    const ControlFieldValue *Find(std::string_view field) const;

    // Writes the fields into the control in the table's apply order.
    void ApplyToControl(CPMRCtrlBase &control) const;

private:
    const ControlDialogTable &m_table;
    std::vector<ControlFieldValue> m_values;
};

} // namespace pm
