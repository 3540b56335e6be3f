/*
 * Carries an edit field's settings between its record and the values of a dialog, and checks the
 * typed column count on the way back. Load and Save pair the five texts with message ids by
 * position, and exchange them only when there is a screen, whose language manager holds them.
 * UpdateEnabling is not a plain query: it saves first.
 */
#include "desktop/screens/properties/core/items/EditFieldDialog.h"

#include "desktop/screens/properties/core/items/ItemMembers.h"

#include "foundation/text/CrtNumbers.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenEditFields.h"

#include <cctype>
#include <climits>

namespace pm {

namespace {

// The five texts of a dialog in the order of the edit field's message ids.
std::string *textsOf(EditFieldDialogValues &values, std::size_t i)
{
    // The order and number of entries must match EditFieldItems::messageFormats(), whose index is
    // passed in here unchecked.
    std::string *texts[] = {&values.label, &values.buttonText, &values.defaultText, &values.mask,
                            &values.placeholder};
    return texts[i];
}

} // namespace

// Accepts one integer with optional sign and surrounding white space: " 3 " gives 3, while "3a",
// "-" and an empty text fail. The value is left untouched on failure.
bool parseWholeInteger(const std::string &text, int &value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        // One more than INT_MAX is let through because the sign is not applied yet: -2147483648 is
        // valid, and 2147483648 is refused further down. Stopping here also keeps a long run of
        // digits from overflowing.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (i == digits)
        return false;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i != text.size())
        return false;
    number = negative ? -number : number;
    if (number > INT_MAX || number < INT_MIN)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Message ids count from one and records from zero, so the record with m_ID 0 uses number 1; Save
// must use the same offset.
EditFieldDialogValues EditFieldDialog::Load() const
{
    EditFieldDialogValues values;
    values.enabled = m_record.m_Enabled;
    values.showButton = m_record.m_ShowButton;
    values.visible = m_record.m_Visible;
    values.variable = m_record.m_Variable;
    values.inputStyle = m_record.m_InputStyle;
    values.alignment = m_record.m_Alignment;
    values.startNewRow = m_record.m_StartNewRow;
    values.columns = formatInt(m_record.m_Columns);
    if (m_screen) {
        const auto &formats = EditFieldItems::messageFormats();
        const CStaticLanguageManager &texts = m_screen->m_LanguageManager;
        for (std::size_t i = 0; i < formats.size(); ++i)
            *textsOf(values, i) = texts.GetMessage(FormatMessageId(formats[i], m_record.m_ID + 1));
    }
    return values;
}

// Both checks come before the first write, so a refused column count leaves the record and the
// texts as they were.
Status EditFieldDialog::Save(const EditFieldDialogValues &typed)
{
    int columns = 0;
    if (!parseWholeInteger(typed.columns, columns))
        return Status::failure("Please enter an integer.");
    Status range = checkIntegerRange(columns, 1, 4);
    if (!range.ok())
        return range;
    m_record.m_Enabled = typed.enabled != 0;
    m_record.m_ShowButton = typed.showButton != 0;
    m_record.m_Visible = typed.visible != 0;
    m_record.m_Variable = typed.variable;
    m_record.m_InputStyle = typed.inputStyle;
    m_record.m_Alignment = typed.alignment;
    m_record.m_StartNewRow = typed.startNewRow != 0;
    m_record.m_Columns = columns;
    if (m_screen) {
        // A copy is needed because textsOf hands out pointers to modifiable texts.
        EditFieldDialogValues texts = typed;
        const auto &formats = EditFieldItems::messageFormats();
        CStaticLanguageManager &tables = m_screen->m_LanguageManager;
        for (std::size_t i = 0; i < formats.size(); ++i)
            tables.SetMessage(FormatMessageId(formats[i], m_record.m_ID + 1), *textsOf(texts, i));
    }
    return Status::success();
}

// The flags follow the typed values even when the save is refused; the caller finds that outcome
// in exchange.
EditFieldEnabling EditFieldDialog::UpdateEnabling(const EditFieldDialogValues &typed)
{
    EditFieldEnabling enabling;
    enabling.exchange = Save(typed);
    enabling.buttonText = typed.showButton != 0;
    enabling.maskAndPlaceholder = typed.inputStyle == 2;
    return enabling;
}

} // namespace pm
