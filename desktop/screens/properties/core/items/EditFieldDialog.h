#pragma once

#include "desktop/screens/properties/core/items/ItemRecords.h"

#include "platform/Status.h"

#include <string>

class CPMRScreenEditFields;

namespace pm {

// What the edit field's item dialog shows: its settings as the controls hold
// them (Columns as typed) and the five texts in the screen's selected
// language.
struct EditFieldDialogValues
{
    int enabled = 0;
    int showButton = 0;
    int visible = 0;
    std::string variable;
    // 0 standard, 1 password, 2 input mask; -1 none chosen.
    int inputStyle = -1;
    int alignment = -1;
    int startNewRow = 0;
    std::string columns;
    std::string label;
    std::string defaultText;
    std::string buttonText;
    std::string mask;
    std::string placeholder;
};

// Which controls the dialog enables, and how the saving exchange that comes
// with each click went.
struct EditFieldEnabling
{
    bool buttonText = false;
    bool maskAndPlaceholder = false;
    Status exchange;
};

// The edit field dialog without its window. Saving is all or nothing: a
// Columns that is not an integer from 1 to 4 is refused with the message to
// show, and then neither the record nor any text changes.
class EditFieldDialog
{
public:
    // `screen` may be null: then only the record's values are exchanged.
    EditFieldDialog(CPMRScreenEditFields *screen, CEditElement &record)
        : m_screen(screen), m_record(record)
    {
    }

    // The record's values and, with a screen, the texts of its number in
    // the screen's selected language.
    EditFieldDialogValues Load() const;
    Status Save(const EditFieldDialogValues &typed);
    // A click on an input style or on the show-button box: the values are
    // saved (their result is reported, never taken for success) and the
    // enabling follows what the controls show.
    EditFieldEnabling UpdateEnabling(const EditFieldDialogValues &typed);

private:
    CPMRScreenEditFields *m_screen;
    CEditElement &m_record;
};

// A whole decimal integer, optionally signed and surrounded by blanks.
bool parseWholeInteger(const std::string &text, int &value);

} // namespace pm
