/*
 * Translates between the item rows of five kinds of screen and the controls those screens hold, so
 * that one list editor template can handle them alike. An item number n counts from 0: its
 * controls are found at a base id plus n, while its text ids and the constant shown in the ID
 * column are built from n + 1. Reading fills a record from the controls, and applying writes the
 * record back into the same controls. Records carry the ids of their language texts, not the
 * texts, which are looked up when a cell is shown. Page options are checked separately from
 * storing them, so the check has to run first.
 */
#include "desktop/screens/properties/core/items/ItemMembers.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"

namespace pm {

namespace {

// Null both when the screen has no control with this id and when the control is of another class,
// so one null test at the caller covers both cases.
template <class Control>
Control *controlOf(const CPMRScreenBase &screen, int id)
{
    return dynamic_cast<Control *>(screen.FindControlById(id));
}

// The editor passes no manager when it has no screen; the cell is then empty.
std::string textOf(const CStaticLanguageManager *texts, const std::string &id)
{
    return texts ? texts->GetMessage(id) : std::string();
}

// Reads a record kept in the model's own form: its element is entered first.
template <class Record>
bool loadEntered(CXmlDocument &doc, Record &record, const char *name)
{
    // Tells whether the document moved down into the record's element. The step has to be undone
    // in exactly that case, because a paste goes on to look for the next sibling item from the
    // level where it started.
    bool entered = false;
    if (!EnterRecordElement(doc, name, entered))
        return false;
    record.LoadXml(doc);
    if (entered)
        doc.LeaveElement();
    return true;
}

} // namespace

// Both bounds are allowed. With a range of 1 to 4, the value 4 passes, while 0 and 5 give "Please
// enter an integer between 1 and 4."
Status checkIntegerRange(int value, int low, int high)
{
    if (value >= low && value <= high)
        return Status::success();
    return Status::failure("Please enter an integer between " + formatInt(low) + " and "
                           + formatInt(high) + ".");
}

// --- Buttons

const std::vector<std::string> &ButtonItems::messageFormats()
{
    // The order matters, because number() picks the formats by index: first the button's text,
    // then the label's. The editor also hands this list to the message duplicator on a paste, so a
    // text id missing here would not have its texts copied.
    static const std::vector<std::string> formats{"IDS_CTRL_BUTTON_%02d",
                                                  "IDS_CTRL_STATICTEXT_LABEL_%02d"};
    return formats;
}

const std::vector<ItemColumn> &ButtonItems::columns()
{
    // Built once, on the first call, so the returned reference stays valid afterwards. The names
    // have to match the ones cellText compares with, since a name it doesn't know gives an empty
    // cell.
    static const std::vector<ItemColumn> list{{"ID", 117}, {"Label", 85}, {"Description", 204}};
    return list;
}

std::string ButtonItems::cellText(const Record &record, const std::string &column,
                                  const CStaticLanguageManager *texts)
{
    if (column == "ID")
        return FormatMessageId(kConstantFormat, record.m_ID + 1);
    if (column == "Label")
        return textOf(texts, record.m_ButtonText);
    if (column == "Description")
        return textOf(texts, record.m_StaticText);
    return {};
}

bool ButtonItems::loadXml(CXmlDocument &doc, Record &record)
{
    return loadEntered(doc, record, kItemElement);
}

// Sets the number and the text ids together, so that they can't drift apart when a pasted item is
// renumbered. With n = 4 the ids become IDS_CTRL_BUTTON_05 and IDS_CTRL_STATICTEXT_LABEL_05.
void ButtonItems::number(Record &record, int n)
{
    record.m_ID = n;
    record.m_ButtonText = FormatMessageId(messageFormats()[0], n + 1);
    record.m_StaticText = FormatMessageId(messageFormats()[1], n + 1);
}

bool ButtonItems::read(const Screen &screen, int n, Record &record)
{
    auto *button = controlOf<CPMRCtrlButton>(screen, kBaseId + n);
    if (!button)
        return false;
    // Turns the control's own id back into an item number; the text ids are derived from it rather
    // than read from the controls.
    number(record, button->m_ID - kBaseId);
    record.m_Enabled = button->m_Enabled;
    record.m_Visible = button->m_Visible;
    return true;
}

void ButtonItems::apply(Screen &screen, const Record &record)
{
    auto *button = controlOf<CPMRCtrlButton>(screen, kBaseId + record.m_ID);
    auto *label = controlOf<CPMRCtrlStaticText>(screen, kLabelBaseId + record.m_ID);
    // Button and label are changed as a pair or not at all.
    if (!button || !label)
        return;
    button->m_ID = kBaseId + record.m_ID;
    // The label has no settings of its own in the record; it follows the button, so a hidden or
    // disabled button never leaves an active label beside it.
    button->m_Enabled = label->m_Enabled = record.m_Enabled;
    button->m_Visible = label->m_Visible = record.m_Visible;
}

// A new item starts enabled and visible whatever its button currently holds. The controls
// themselves stay untouched until the record is applied.
void ButtonItems::startValues(const Screen &, int n, Record &record)
{
    number(record, n);
    record.m_Enabled = 1;
    record.m_Visible = 1;
}

bool ButtonItems::addNumber(Screen &screen, int n) { return screen.AddButtonNumber(n); }
void ButtonItems::removeNumber(Screen &screen, int n) { screen.RemoveButtonNumber(n); }

void ButtonItems::loadOptions(const Screen &screen, Options &options)
{
    options.height = screen.m_Height;
    options.width = screen.m_Width;
}

Status ButtonItems::checkOptions(const Options &options)
{
    // The height is judged first and the width only when the height passes, so a page with two bad
    // values reports one failure at a time.
    Status status = checkIntegerRange(options.height, 1, 500);
    return status.ok() ? checkIntegerRange(options.width, 1, 500) : status;
}

void ButtonItems::storeOptions(Screen &screen, const Options &options)
{
    screen.m_Height = options.height;
    screen.m_Width = options.width;
}

// --- Check boxes

const std::vector<std::string> &CheckBoxItems::messageFormats()
{
    static const std::vector<std::string> formats{"IDS_CTRL_CHECK_BOX_%02d"};
    return formats;
}

const std::vector<ItemColumn> &CheckBoxItems::columns()
{
    static const std::vector<ItemColumn> list{{"ID", 125}, {"Label", 106}, {"Lua Variable", 79}};
    return list;
}

std::string CheckBoxItems::cellText(const Record &record, const std::string &column,
                                    const CStaticLanguageManager *texts)
{
    if (column == "ID")
        return FormatMessageId(kConstantFormat, record.m_ID + 1);
    if (column == "Label")
        return textOf(texts, record.m_LocCaption);
    // The variable is the same in every language, so the record holds it directly and no lookup is
    // needed.
    if (column == "Lua Variable")
        return record.m_Variable;
    return {};
}

bool CheckBoxItems::loadXml(CXmlDocument &doc, Record &record)
{
    return loadEntered(doc, record, kItemElement);
}

// Gives the record its number and the matching caption id, for example IDS_CTRL_CHECK_BOX_03 for n
// = 2. Any texts stored under the old id stay there; the paste copies them separately.
void CheckBoxItems::number(Record &record, int n)
{
    record.m_ID = n;
    record.m_LocCaption = FormatMessageId(messageFormats()[0], n + 1);
}

bool CheckBoxItems::read(const Screen &screen, int n, Record &record)
{
    auto *box = controlOf<CPMRCtrlCheckBox>(screen, kBaseId + n);
    if (!box)
        return false;
    number(record, box->m_ID - kBaseId);
    record.m_Visible = box->m_Visible;
    record.m_Enabled = box->m_Enabled;
    record.m_Variable = box->m_Variable;
    record.m_Checked = box->m_Checked;
    return true;
}

void CheckBoxItems::apply(Screen &screen, const Record &record)
{
    auto *box = controlOf<CPMRCtrlCheckBox>(screen, kBaseId + record.m_ID);
    if (!box)
        return;
    box->m_ID = kBaseId + record.m_ID;
    box->m_Enabled = record.m_Enabled;
    box->m_Visible = record.m_Visible;
    box->m_Checked = record.m_Checked;
    box->m_Variable = record.m_Variable;
}

void CheckBoxItems::startValues(const Screen &screen, int n, Record &record)
{
    number(record, n);
    record.m_Enabled = 1;
    record.m_Visible = 1;
    // The control of an unlisted number can still exist, as deleting an item leaves its controls
    // in the screen. A new item therefore takes over the checked state and variable last held
    // there, but not the enabled and visible flags.
    if (auto *box = controlOf<CPMRCtrlCheckBox>(screen, kBaseId + n)) {
        record.m_Checked = box->m_Checked;
        record.m_Variable = box->m_Variable;
    }
}

bool CheckBoxItems::addNumber(Screen &screen, int n) { return screen.AddCheckBoxNumber(n); }
void CheckBoxItems::removeNumber(Screen &screen, int n) { screen.RemoveCheckBoxNumber(n); }

void CheckBoxItems::loadOptions(const Screen &screen, Options &options)
{
    options.cols = screen.m_Cols;
    options.distribute = screen.m_Distribute;
}

Status CheckBoxItems::checkOptions(const Options &options)
{
    // Only the column count has a range; the distribute setting is taken as it is.
    return checkIntegerRange(options.cols, 1, 4);
}

void CheckBoxItems::storeOptions(Screen &screen, const Options &options)
{
    screen.m_Distribute = options.distribute;
    screen.m_Cols = options.cols;
}

// --- Radio buttons

const std::vector<std::string> &RadioButtonItems::messageFormats()
{
    // For item numbers, %.2d pads just as %02d does: n = 6 gives IDS_CTRL_RADIO_BUTTON_07. The
    // result has to equal the id in the language tables, or the caption would not be found.
    static const std::vector<std::string> formats{"IDS_CTRL_RADIO_BUTTON_%.2d"};
    return formats;
}

const std::vector<ItemColumn> &RadioButtonItems::columns()
{
    static const std::vector<ItemColumn> list{{"ID", 146}, {"Label", 81}};
    return list;
}

std::string RadioButtonItems::cellText(const Record &record, const std::string &column,
                                       const CStaticLanguageManager *texts)
{
    if (column == "ID")
        return FormatMessageId(kConstantFormat, record.m_ID + 1);
    if (column == "Label")
        return textOf(texts, record.m_Caption);
    return {};
}

// Here the record's own loader decides whether the element is usable; on false the paste skips
// that element and goes on to the next.
bool RadioButtonItems::loadXml(CXmlDocument &doc, Record &record) { return record.LoadXml(doc); }

void RadioButtonItems::number(Record &record, int n)
{
    record.m_ID = n;
    record.m_Caption = FormatMessageId(messageFormats()[0], n + 1);
}

bool RadioButtonItems::read(const Screen &screen, int n, Record &record)
{
    auto *radio = controlOf<CPMRCtrlRadioButton>(screen, kBaseId + n);
    if (!radio)
        return false;
    number(record, radio->m_ID - kBaseId);
    // Any nonzero flag in the control becomes 1 in the record, and applying it writes that 1 back.
    record.m_Enabled = radio->m_Enabled != 0;
    record.m_Visible = radio->m_Visible != 0;
    return true;
}

void RadioButtonItems::apply(Screen &screen, const Record &record)
{
    auto *radio = controlOf<CPMRCtrlRadioButton>(screen, kBaseId + record.m_ID);
    if (!radio)
        return;
    radio->m_ID = kBaseId + record.m_ID;
    radio->m_Enabled = record.m_Enabled;
    radio->m_Visible = record.m_Visible;
}

void RadioButtonItems::startValues(const Screen &, int n, Record &record)
{
    number(record, n);
    record.m_Enabled = 1;
    record.m_Visible = 1;
}

bool RadioButtonItems::addNumber(Screen &screen, int n) { return screen.AddRadioButtonNumber(n); }
void RadioButtonItems::removeNumber(Screen &screen, int n) { screen.RemoveRadioButtonNumber(n); }

void RadioButtonItems::loadOptions(const Screen &screen, Options &options)
{
    options.distribute = screen.m_Distribute;
    options.cols = screen.m_Cols;
    // The variable and the default selection belong to the whole group of buttons, so they are
    // options of the page and not values of a row.
    options.variable = screen.m_Variable;
    options.defaultSelection = screen.m_DefaultSelection;
}

Status RadioButtonItems::checkOptions(const Options &options)
{
    // The variable and the default selection are passed on without a check; only the column count
    // can keep the page open.
    return checkIntegerRange(options.cols, 1, 4);
}

void RadioButtonItems::storeOptions(Screen &screen, const Options &options)
{
    screen.m_Distribute = options.distribute;
    screen.m_Cols = options.cols;
    screen.m_Variable = options.variable;
    screen.m_DefaultSelection = options.defaultSelection;
}

// --- Combo boxes

const std::vector<std::string> &ComboBoxItems::messageFormats()
{
    // number() relies on this order: label, default text, list items. For n = 0 the last one gives
    // IDS_CTRL_COMBOBOX_01_ITEMS.
    static const std::vector<std::string> formats{"IDS_CTRL_STATICTEXT_LABEL_%02d",
                                                  "IDS_CTRL_COMBOBOX_%02d_DEFAULT",
                                                  "IDS_CTRL_COMBOBOX_%02d_ITEMS"};
    return formats;
}

const std::vector<ItemColumn> &ComboBoxItems::columns()
{
    static const std::vector<ItemColumn> list{
        {"ID", 163}, {"Label", 164}, {"Session Variable", 163}};
    return list;
}

std::string ComboBoxItems::cellText(const Record &record, const std::string &column,
                                    const CStaticLanguageManager *texts)
{
    if (column == "ID")
        return FormatMessageId(kConstantFormat, record.m_ID + 1);
    if (column == "Label")
        return textOf(texts, record.m_Caption);
    if (column == "Session Variable")
        return record.m_Variable;
    return {};
}

bool ComboBoxItems::loadXml(CXmlDocument &doc, Record &record) { return record.LoadXml(doc); }

void ComboBoxItems::number(Record &record, int n)
{
    record.m_ID = n;
    record.m_Caption = FormatMessageId(messageFormats()[0], n + 1);
    record.m_DefaultText = FormatMessageId(messageFormats()[1], n + 1);
    record.m_Items = FormatMessageId(messageFormats()[2], n + 1);
}

bool ComboBoxItems::read(const Screen &screen, int n, Record &record)
{
    auto *combo = controlOf<CPMRCtrlComboBox>(screen, kBaseId + n);
    // A combo box without its label yields no row. apply() needs the same two controls, so a row
    // that was read can also be written back.
    if (!combo || !controlOf<CPMRCtrlStaticText>(screen, kLabelBaseId + n))
        return false;
    number(record, combo->m_ID - kBaseId);
    record.m_Enabled = combo->m_Enabled != 0;
    record.m_Visible = combo->m_Visible != 0;
    record.m_Variable = combo->m_Variable;
    record.m_Sorted = combo->m_Sorted != 0;
    record.m_Lines = combo->m_Lines;
    record.m_ComboType = combo->m_ComboType;
    return true;
}

void ComboBoxItems::apply(Screen &screen, const Record &record)
{
    auto *combo = controlOf<CPMRCtrlComboBox>(screen, kBaseId + record.m_ID);
    auto *label = controlOf<CPMRCtrlStaticText>(screen, kLabelBaseId + record.m_ID);
    if (!combo || !label)
        return;
    combo->m_ID = kBaseId + record.m_ID;
    // The label shares the combo box's state, so the two are shown, hidden, enabled and disabled
    // together.
    combo->m_Enabled = label->m_Enabled = record.m_Enabled;
    combo->m_Visible = label->m_Visible = record.m_Visible;
    combo->m_Variable = record.m_Variable;
    combo->m_Sorted = record.m_Sorted;
    combo->m_Lines = record.m_Lines;
    combo->m_ComboType = record.m_ComboType;
}

void ComboBoxItems::startValues(const Screen &screen, int n, Record &record)
{
    // Reading first lets a new item keep the variable, sorting, line count and type its control
    // holds. read() fails before it touches the record, so the number and text ids still have to
    // be set here in that case.
    if (!read(screen, n, record))
        number(record, n);
    // Set after the read, which may have brought in the flags of a control that was left hidden or
    // disabled.
    record.m_Enabled = 1;
    record.m_Visible = 1;
}

bool ComboBoxItems::addNumber(Screen &screen, int n) { return screen.AddComboBoxNumber(n); }
void ComboBoxItems::removeNumber(Screen &screen, int n) { screen.RemoveComboBoxNumber(n); }

// --- Edit fields

const std::vector<std::string> &EditFieldItems::messageFormats()
{
    // Five texts belong to each field, and number() takes them by position: label, button, default
    // text, mask, placeholder. Reordering the list would attach texts to the wrong part of the
    // field.
    static const std::vector<std::string> formats{
        "IDS_CTRL_STATICTEXT_LABEL_%02d", "IDS_CTRL_BUTTON_%02d", "IDS_CTRL_EDIT_%02d",
        "IDS_CTRL_EDIT_MASK_%.2d", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d"};
    return formats;
}

const std::vector<ItemColumn> &EditFieldItems::columns()
{
    static const std::vector<ItemColumn> list{
        {"ID", 163}, {"Label", 164}, {"Session Variable", 163}};
    return list;
}

std::string EditFieldItems::cellText(const Record &record, const std::string &column,
                                     const CStaticLanguageManager *texts)
{
    if (column == "ID")
        return FormatMessageId(kConstantFormat, record.m_ID + 1);
    if (column == "Label")
        return textOf(texts, record.m_LabelText);
    if (column == "Session Variable")
        return record.m_Variable;
    return {};
}

bool EditFieldItems::loadXml(CXmlDocument &doc, Record &record) { return record.LoadXml(doc); }

void EditFieldItems::number(Record &record, int n)
{
    record.m_ID = n;
    record.m_LabelText = FormatMessageId(messageFormats()[0], n + 1);
    record.m_ButtonText = FormatMessageId(messageFormats()[1], n + 1);
    record.m_DefaultText = FormatMessageId(messageFormats()[2], n + 1);
    record.m_Mask = FormatMessageId(messageFormats()[3], n + 1);
    record.m_Placeholder = FormatMessageId(messageFormats()[4], n + 1);
}

bool EditFieldItems::read(const Screen &screen, int n, Record &record)
{
    auto *edit = controlOf<CPMRCtrlEditField>(screen, kBaseId + n);
    auto *button = controlOf<CPMRCtrlButton>(screen, kButtonBaseId + n);
    // An edit field is made of three controls, and the row exists only when all of them do;
    // apply() asks for the same three.
    if (!edit || !button || !controlOf<CPMRCtrlStaticText>(screen, kLabelBaseId + n))
        return false;
    number(record, edit->m_ID - kBaseId);
    record.m_Enabled = edit->m_Enabled != 0;
    record.m_Visible = edit->m_Visible != 0;
    // The button's visibility is the only source for this flag, so a hidden field always comes
    // back with 0 after it has been applied.
    record.m_ShowButton = button->m_Visible != 0;
    record.m_Variable = edit->m_Variable;
    record.m_InputStyle = edit->m_Mode;
    record.m_Alignment = edit->m_TextAlign;
    record.m_StartNewRow = edit->m_StartNewRow != 0;
    record.m_Columns = edit->m_SizeColumns;
    return true;
}

void EditFieldItems::apply(Screen &screen, const Record &record)
{
    auto *edit = controlOf<CPMRCtrlEditField>(screen, kBaseId + record.m_ID);
    auto *label = controlOf<CPMRCtrlStaticText>(screen, kLabelBaseId + record.m_ID);
    auto *button = controlOf<CPMRCtrlButton>(screen, kButtonBaseId + record.m_ID);
    if (!edit || !label || !button)
        return;
    edit->m_ID = kBaseId + record.m_ID;
    label->m_ID = kLabelBaseId + record.m_ID;
    button->m_ID = kButtonBaseId + record.m_ID;
    // The button is enabled along with the field even when it isn't shown.
    edit->m_Enabled = label->m_Enabled = button->m_Enabled = record.m_Enabled;
    edit->m_Visible = label->m_Visible = record.m_Visible;
    // The button shows only with its field. With ShowButton 1, a visible field writes 1 and a
    // hidden one writes 0; the record keeps its 1, but a later read() of the hidden field gives 0.
    button->m_Visible = record.m_Visible ? record.m_ShowButton : 0;
    edit->m_Variable = record.m_Variable;
    edit->m_Mode = record.m_InputStyle;
    edit->m_TextAlign = record.m_Alignment;
    edit->m_StartNewRow = record.m_StartNewRow;
    edit->m_SizeColumns = record.m_Columns;
}

void EditFieldItems::startValues(const Screen &screen, int n, Record &record)
{
    // As with combo boxes, the control's last settings carry over. That includes ShowButton: a
    // number whose field was last applied as hidden starts with 0, although the new field itself
    // is made visible below.
    if (!read(screen, n, record))
        number(record, n);
    record.m_Enabled = 1;
    record.m_Visible = 1;
}

bool EditFieldItems::addNumber(Screen &screen, int n) { return screen.AddEditFieldNumber(n); }
void EditFieldItems::removeNumber(Screen &screen, int n) { screen.RemoveEditFieldNumber(n); }

} // namespace pm
