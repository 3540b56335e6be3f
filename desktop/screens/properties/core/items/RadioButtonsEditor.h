#pragma once

#include "desktop/screens/properties/core/items/ItemListEditor.h"

#include <string>
#include <utility>
#include <vector>

namespace pm {

// The Radio Buttons page's choice of the button checked at start: "NONE"
// (-99) first, then one entry per item, its Lua constant with the control ID
// as its value, in text order. The page's default selection follows it.
class RadioDefaultChoices
{
public:
    using Entry = std::pair<std::string, int>;

    RadioDefaultChoices() { m_entries.push_back({"NONE", MultiItemScreen::kNoItem}); }

    // The entry of item n in its place; its position, or -1 when it was there.
    int Add(int n);
    // Takes out item n's entry; when that was the default (or the list is left
    // empty) "NONE" becomes the default.
    void Remove(int n, std::int32_t &defaultSelection);
    // "NONE" and the items' entries; the default stays when it is listed,
    // else becomes -99.
    void Rebuild(const std::vector<int> &numbers, std::int32_t &defaultSelection);
    const std::vector<Entry> &Entries() const { return m_entries; }
    bool Has(int value) const;

private:
    std::vector<Entry> m_entries;
};

class RadioButtonsEditor : public ItemListEditor<RadioButtonItems>
{
public:
    explicit RadioButtonsEditor(CPMRScreenRadioButtons *screen);

    const RadioDefaultChoices &DefaultChoices() const { return m_choices; }
    // The author chooses an entry by its value; false when none has it.
    bool ChooseDefault(int value);

protected:
    void itemAdded(int n) override { m_choices.Add(n); }
    void itemRemoved(int n) override { m_choices.Remove(n, GetOptions().defaultSelection); }
    void itemsReloaded() override;

private:
    RadioDefaultChoices m_choices;
};

} // namespace pm
