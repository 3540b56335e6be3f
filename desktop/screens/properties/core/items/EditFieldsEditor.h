#pragma once

#include "desktop/screens/properties/core/items/ItemListEditor.h"

#include "project/screens/screens/CPMRScreenEditFields.h"

#include <map>

namespace pm {

// The Edit Fields page's list. The screen keeps a field's button only as the
// button's visibility, which a hidden field's button never has; so the list
// remembers each hidden field's ShowButton while the sheet is open and gives
// it back when the rows are read from the screen again. Nothing new is stored
// in the screen: saved, the flag stays the button's visibility.
class EditFieldsEditor : public ItemListEditor<EditFieldItems>
{
public:
    explicit EditFieldsEditor(CPMRScreenEditFields *screen) : ItemListEditor(screen) {}

    Status Save()
    {
        remember();
        return ItemListEditor::Save();
    }
    void Reload()
    {
        remember();
        ItemListEditor::Reload();
        restore();
    }

private:
    void remember();
    void restore();

    // ShowButton by field number, as the rows last had it.
    std::map<int, std::uint8_t> m_showButton;
};

} // namespace pm
