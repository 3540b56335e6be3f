#pragma once

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/grid/PropertyGridItem.h"

// A text item edited through the program's own in-place editor (variables,
// paths and file references inserted, spelling checked), with an optional
// "..." button: kind 0 picks a file reference and makes the value a
// SessionVar.Expand call on it; kind 3 edits the value in the multi-line text
// editor and makes it a quoted Lua string. With the Lua-text flag the value is
// Lua argument text, and what the editor inserts is escaped for a Lua string
// (the action settings); without it (the session variables) it goes in as it is.
class CPMRXTPPropertyGridItem : public pm::PropertyGridItem
{
public:
    enum Kind { KindText = -1, KindFileReference = 0, KindMultiLineText = 3 };

    explicit CPMRXTPPropertyGridItem(std::string caption, std::string value = {},
                                     std::string *bound = nullptr);

    // What the "..." button does; a plain text item has none.
    int m_nKind = KindText;
    // Edits through the program's own editor rather than a plain line edit.
    bool m_bOwnEditor = true;
    bool m_bLuaText = false;
    // Which insert commands and checks the editor offers.
    pm::InplaceEditSwitches m_EditSwitches;

    QWidget *CreateInplaceEditor(QWidget *parent) override;
    void OnInplaceButtonDown() override;
};
