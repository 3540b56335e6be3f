/*
 * Keeps hidden edit fields' ShowButton flags across a reload of the rows.
 */
#include "desktop/screens/properties/core/items/EditFieldsEditor.h"

namespace pm {

void EditFieldsEditor::remember()
{
    for (const auto &item : Items())
        m_showButton[item->m_ID] = item->m_ShowButton;
}

void EditFieldsEditor::restore()
{
    for (const auto &item : Items()) {
        const auto kept = m_showButton.find(item->m_ID);
        // A visible field's flag, just read from its button, stands.
        if (!item->m_Visible && kept != m_showButton.end())
            item->m_ShowButton = kept->second;
    }
}

} // namespace pm
