/*
 * Keeps the choices for the initially checked radio button in step with the item list. Single
 * additions and removals adjust the sorted entries, while a reload rebuilds them from the item
 * numbers. The default selection lives in the page's options and is passed in by reference, so it
 * can be reset as soon as its entry disappears.
 */
#include "desktop/screens/properties/core/items/RadioButtonsEditor.h"

#include "project/screens/screens/CPMRScreenRadioButtons.h"

#include <algorithm>

namespace pm {

int RadioDefaultChoices::Add(int n)
{
    const std::string text = FormatMessageId(RadioButtonItems::kConstantFormat, n + 1);
    for (const Entry &entry : m_entries)
        if (entry.first == text)
            return -1;
    // "NONE" stays first whatever the order of the texts.
    const auto place = std::lower_bound(m_entries.begin() + 1, m_entries.end(), text,
                                        [](const Entry &e, const std::string &t) {
                                            return e.first < t;
                                        });
    // The position is taken from the iterator insert returns, as older ones may be invalid by
    // then. With 01 and 03 listed, adding item 1 (text 02) gives 2.
    const auto added = m_entries.insert(place, {text, RadioButtonItems::kBaseId + n});
    return static_cast<int>(added - m_entries.begin());
}

void RadioDefaultChoices::Remove(int n, std::int32_t &defaultSelection)
{
    const int value = RadioButtonItems::kBaseId + n;
    // The search starts after "NONE", so that entry is never erased and begin() + 1 stays valid.
    const auto found = std::find_if(m_entries.begin() + 1, m_entries.end(),
                                    [value](const Entry &e) { return e.second == value; });
    if (found == m_entries.end())
        return;
    m_entries.erase(found);
    if (value == defaultSelection || m_entries.size() == 1)
        defaultSelection = MultiItemScreen::kNoItem;
}

void RadioDefaultChoices::Rebuild(const std::vector<int> &numbers, std::int32_t &defaultSelection)
{
    m_entries.assign(1, {"NONE", MultiItemScreen::kNoItem});
    for (int n : numbers)
        Add(n);
    // Checked only after all entries are in, otherwise a valid default would be dropped.
    if (!Has(defaultSelection))
        defaultSelection = MultiItemScreen::kNoItem;
}

bool RadioDefaultChoices::Has(int value) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [value](const Entry &e) { return e.second == value; });
}

RadioButtonsEditor::RadioButtonsEditor(CPMRScreenRadioButtons *screen)
    : ItemListEditor<RadioButtonItems>(screen)
{
    // The base loaded the rows before this part existed.
    itemsReloaded();
}

bool RadioButtonsEditor::ChooseDefault(int value)
{
    if (!m_choices.Has(value))
        return false;
    GetOptions().defaultSelection = value;
    return true;
}

void RadioButtonsEditor::itemsReloaded()
{
    // Rebuild expects item numbers counted from 0, not control IDs.
    std::vector<int> numbers;
    for (const auto &item : Items())
        numbers.push_back(item->m_ID);
    m_choices.Rebuild(numbers, GetOptions().defaultSelection);
}

} // namespace pm
