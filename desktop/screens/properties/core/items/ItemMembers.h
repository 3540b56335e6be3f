/*
 * Lets one list editor template handle five kinds of screen item through compile-time
 * descriptions, as ItemListEditor<RadioButtonItems> does for the Radio Buttons page. The structs
 * have no common base class, so matching member names and signatures are all that ties them to the
 * template. Their functions are static and get the screen, record or options as parameters, so no
 * state is kept between calls. Item data passes between a Screen and a Record, page-wide settings
 * between a Screen and an Options value.
 */
#pragma once

#include "desktop/screens/properties/core/items/ItemRecords.h"

#include "platform/Status.h"
#include "project/screens/controls/CButtonTextInfo.h"
#include "project/screens/controls/CCheckBoxInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class CPMRScreenButtons;
class CPMRScreenCheckBoxes;
class CPMRScreenComboBoxes;
class CPMRScreenEditFields;
class CPMRScreenRadioButtons;
class CStaticLanguageManager;

// The five item lists of the screen's Settings page, each described once for
// the shared editor (ItemListEditor.h): its screen and record types, the item
// limit, the control IDs, Lua constants and message ids an item number gives,
// the clipboard's element names, the list's columns, how a record is read
// from and written to the screen's controls, and the page's own options.
namespace pm {

// Holds the title as a bare pointer without copying the characters, so the text must live as long
// as the column list; a string literal does.
struct ItemColumn
{
    const char *title;
    int width;
};

// "Please enter an integer between 1 and 4." for a value outside the range.
Status checkIntegerRange(int value, int low, int high);

// The function set declared here is repeated with the same names in the other four structs. A
// signature changed in one of them has to change in all, together with the template that calls it.
struct ButtonItems
{
    using Screen = CPMRScreenButtons;
    using Record = CButtonTextInfo;
    // No two of the five lists have the same type code.
    static constexpr int kTypeCode = 165;
    static constexpr int kLimit = 6;
    static constexpr int kBaseId = 121;
    // ComboBoxItems and EditFieldItems start their label ids at 211 too, so a label id alone does
    // not tell which kind of item it belongs to.
    static constexpr int kLabelBaseId = 211;
    static constexpr const char *kRoot = "PMR7_CB_BUTTONS";
    static constexpr const char *kItemElement = "ButtonText";
    // Takes exactly one integer and pads it to two digits: 3 gives CTRL_BUTTON_03.
    static constexpr const char *kConstantFormat = "CTRL_BUTTON_%.2d";
    static constexpr const char *kWidthSection = "ButtonList";

    // The size of every button; 1 to 500.
    struct Options
    {
        // Both sizes start inside the permitted range, so a newly made Options value is already
        // acceptable before anything is loaded into it.
        std::int32_t height = 16;
        std::int32_t width = 16;
    };

    // Returned by reference, so the list must outlive the call; a vector local to the function
    // would leave the caller with a dangling reference.
    static const std::vector<std::string> &messageFormats();
    static const std::vector<ItemColumn> &columns();
    // The column is picked by a string, not by its position. The language manager is passed along
    // because a record may hold only message ids, which have to be looked up to show a text.
    static std::string cellText(const Record &record, const std::string &column,
                                const CStaticLanguageManager *texts);
    static bool loadXml(CXmlDocument &doc, Record &record);
    // The number and the message ids that follow from it.
    static void number(Record &record, int n);
    // The record of item n from its controls; false when they are missing.
    static bool read(const Screen &screen, int n, Record &record);
    // Nothing when a control of the item is missing.
    static void apply(Screen &screen, const Record &record);
    // What the dialog of a new item n starts with.
    static void startValues(const Screen &screen, int n, Record &record);
    static bool addNumber(Screen &screen, int n);
    static void removeNumber(Screen &screen, int n);
    static void loadOptions(const Screen &screen, Options &options);
    // Sees only the options and not the screen, so it can judge the values but not the items
    // present. It is the one step of the three that can report a problem: storeOptions returns
    // nothing, so the check has to come first.
    static Status checkOptions(const Options &options);
    static void storeOptions(Screen &screen, const Options &options);
};

struct CheckBoxItems
{
    using Screen = CPMRScreenCheckBoxes;
    using Record = CCheckBoxInfo;
    static constexpr int kTypeCode = 150;
    // With a limit of 32, the two-digit padding of kConstantFormat keeps every constant the same
    // length, so sorting them as text also sorts them by number.
    static constexpr int kLimit = 32;
    static constexpr int kBaseId = 1300;
    static constexpr const char *kRoot = "PMR7_CB_CHECK_BOXES";
    static constexpr const char *kItemElement = "CheckBox";
    static constexpr const char *kConstantFormat = "CTRL_CHECK_BOX_%.2d";
    static constexpr const char *kWidthSection = "CheckBoxList";

    // Cols 1 to 4; Distribute 0 down the columns, 1 across.
    struct Options
    {
        std::int32_t cols = 1;
        std::int32_t distribute = 0;
    };

    static const std::vector<std::string> &messageFormats();
    static const std::vector<ItemColumn> &columns();
    static std::string cellText(const Record &record, const std::string &column,
                                const CStaticLanguageManager *texts);
    static bool loadXml(CXmlDocument &doc, Record &record);
    static void number(Record &record, int n);
    static bool read(const Screen &screen, int n, Record &record);
    static void apply(Screen &screen, const Record &record);
    static void startValues(const Screen &screen, int n, Record &record);
    static bool addNumber(Screen &screen, int n);
    static void removeNumber(Screen &screen, int n);
    static void loadOptions(const Screen &screen, Options &options);
    static Status checkOptions(const Options &options);
    static void storeOptions(Screen &screen, const Options &options);
};

// Unlike combo boxes and edit fields, a radio button record has no variable of its own; the
// session variable is kept once for the whole list, in Options.
struct RadioButtonItems
{
    using Screen = CPMRScreenRadioButtons;
    using Record = CRadioElement;
    static constexpr int kTypeCode = 135;
    static constexpr int kLimit = 32;
    // The control ID is this base plus an item number counted from 0, while the Lua constant
    // counts from 1. Item 0 is 604 with CTRL_RADIO_BUTTON_01; item 31, the last within the limit,
    // is 635 with CTRL_RADIO_BUTTON_32.
    static constexpr int kBaseId = 604;
    static constexpr const char *kRoot = "PMR7_CB_RADIO_BUTTONS";
    // CRadioElement::SaveXml and LoadXml spell this element name out themselves, and reading
    // compares it exactly, so the spellings must change together.
    static constexpr const char *kItemElement = "RadioButton";
    static constexpr const char *kConstantFormat = "CTRL_RADIO_BUTTON_%.2d";
    static constexpr const char *kWidthSection = "RadioButtonsList";

    // Cols 1 to 4, Distribute, the session variable and the control ID of the
    // button checked at start (-99: none).
    struct Options
    {
        std::int32_t cols = 0;
        std::int32_t distribute = 0;
        std::string variable;
        // Holds a control ID, not an item number: with the third button (item 2) checked at start
        // it is 606. RadioDefaultChoices puts it back to -99 when that button is removed.
        std::int32_t defaultSelection = -99;
    };

    static const std::vector<std::string> &messageFormats();
    static const std::vector<ItemColumn> &columns();
    static std::string cellText(const Record &record, const std::string &column,
                                const CStaticLanguageManager *texts);
    static bool loadXml(CXmlDocument &doc, Record &record);
    // The m_ID of a radio record is the bare item number. RadioButtonsEditor passes it on to
    // RadioDefaultChoices, which adds kBaseId itself, so a control ID stored here would have the
    // base added twice: 604 would become 1208.
    static void number(Record &record, int n);
    static bool read(const Screen &screen, int n, Record &record);
    static void apply(Screen &screen, const Record &record);
    static void startValues(const Screen &screen, int n, Record &record);
    static bool addNumber(Screen &screen, int n);
    static void removeNumber(Screen &screen, int n);
    static void loadOptions(const Screen &screen, Options &options);
    static Status checkOptions(const Options &options);
    static void storeOptions(Screen &screen, const Options &options);
};

struct ComboBoxItems
{
    using Screen = CPMRScreenComboBoxes;
    using Record = CComboElement;
    static constexpr int kTypeCode = 140;
    static constexpr int kLimit = 4;
    static constexpr int kBaseId = 502;
    static constexpr int kLabelBaseId = 211;
    static constexpr const char *kRoot = "PMR7_CB_COMBO_BOXES";
    // Must stay equal to the name written and expected by CComboElement.
    static constexpr const char *kItemElement = "ComboBox";
    static constexpr const char *kConstantFormat = "CTRL_COMBOBOX_%.2d";
    static constexpr const char *kWidthSection = "ComboBoxesList";

    // Empty, but still needed as a type, because the three option functions below name it in their
    // parameters.
    struct Options
    {
    };

    static const std::vector<std::string> &messageFormats();
    static const std::vector<ItemColumn> &columns();
    static std::string cellText(const Record &record, const std::string &column,
                                const CStaticLanguageManager *texts);
    static bool loadXml(CXmlDocument &doc, Record &record);
    static void number(Record &record, int n);
    static bool read(const Screen &screen, int n, Record &record);
    static void apply(Screen &screen, const Record &record);
    static void startValues(const Screen &screen, int n, Record &record);
    static bool addNumber(Screen &screen, int n);
    static void removeNumber(Screen &screen, int n);
    // With no page options, loading and storing do nothing and the check always succeeds, so code
    // written for the other lists can call all three without a special case.
    static void loadOptions(const Screen &, Options &) {}
    static Status checkOptions(const Options &) { return Status::success(); }
    static void storeOptions(Screen &, const Options &) {}
};

struct EditFieldItems
{
    using Screen = CPMRScreenEditFields;
    using Record = CEditElement;
    static constexpr int kTypeCode = 120;
    static constexpr int kLimit = 32;
    static constexpr int kBaseId = 821;
    static constexpr int kLabelBaseId = 211;
    // The same number as ButtonItems::kBaseId, so an id from this range has a meaning only
    // together with the screen it was taken from.
    static constexpr int kButtonBaseId = 121;
    static constexpr const char *kRoot = "PMR7_CB_EDIT_FIELDS";
    // Must stay equal to the name written and expected by CEditElement.
    static constexpr const char *kItemElement = "EditField";
    static constexpr const char *kConstantFormat = "CTRL_EDIT_%.2d";
    static constexpr const char *kWidthSection = "EditFieldsList";

    struct Options
    {
    };

    static const std::vector<std::string> &messageFormats();
    static const std::vector<ItemColumn> &columns();
    static std::string cellText(const Record &record, const std::string &column,
                                const CStaticLanguageManager *texts);
    static bool loadXml(CXmlDocument &doc, Record &record);
    static void number(Record &record, int n);
    static bool read(const Screen &screen, int n, Record &record);
    static void apply(Screen &screen, const Record &record);
    static void startValues(const Screen &screen, int n, Record &record);
    static bool addNumber(Screen &screen, int n);
    static void removeNumber(Screen &screen, int n);
    static void loadOptions(const Screen &, Options &) {}
    static Status checkOptions(const Options &) { return Status::success(); }
    static void storeOptions(Screen &, const Options &) {}
};

} // namespace pm
