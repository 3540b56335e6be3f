/*
 * Moves the values of a fixed-control Settings page between a screen and two maps keyed by row id,
 * one for texts and one for switches. Load and Save walk the table and reach each value through a
 * pointer to the member itself; a null pointer means the screen has no such field, and the row is
 * skipped. The per-language texts go in a second pass, which first selects the language in the
 * screen's language manager and does not put the earlier selection back. Only multi-line rows pass
 * through the line-end converters.
 */
#include "desktop/screens/properties/core/fixed/FixedPageValues.h"

#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenInstallFolder.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"

namespace pm {

namespace {

// The first control of the row the screen has.
CPMRCtrlBase *firstControl(const FixedBinding &row, const CPMRScreenBase &screen)
{
    // Unused slots are 0 and end the search. For {601, 600} on a screen without 601 the result is
    // control 600; with neither it is null.
    for (int id : row.controls) {
        if (id == 0)
            break;
        if (CPMRCtrlBase *control = screen.FindControlById(id))
            return control;
    }
    return nullptr;
}

// The field of a control the row edits; null when the control is not of the
// class that has it.
std::int32_t *controlField(FixedControlField field, CPMRCtrlBase &control)
{
    // Visible and Enabled belong to every control, while the other fields need a cast to the class
    // that has them. VisibleAndEnabled yields Visible alone, which is enough for loading; Save
    // handles that case before it gets here.
    switch (field) {
    case FixedControlField::Visible:
    case FixedControlField::VisibleAndEnabled:
        return &control.m_Visible;
    case FixedControlField::Enabled:
        return &control.m_Enabled;
    case FixedControlField::Sorted:
    case FixedControlField::MultiSelect:
    case FixedControlField::ListType: {
        auto *list = dynamic_cast<CPMRCtrlListBox *>(&control);
        if (list == nullptr)
            return nullptr;
        if (field == FixedControlField::Sorted)
            return &list->m_Sorted;
        return field == FixedControlField::MultiSelect ? &list->m_MultiSelect
                                                       : &list->m_ListType;
    }
    case FixedControlField::BarStyle:
    case FixedControlField::XPStyleBars: {
        auto *bar = dynamic_cast<CPMRCtrlProgressBar *>(&control);
        if (bar == nullptr)
            return nullptr;
        return field == FixedControlField::BarStyle ? &bar->m_Style : &bar->m_XPStyleBars;
    }
    case FixedControlField::IsHTML:
    case FixedControlField::SpecifyType: {
        auto *text = dynamic_cast<CPMRCtrlScrollingText *>(&control);
        if (text == nullptr)
            return nullptr;
        return field == FixedControlField::IsHTML ? &text->m_IsHTML : &text->m_SpecifyType;
    }
    }
    return nullptr;
}

// Covers the screen fields that are texts, and screenNumber the one that is a number. For a given
// field at most one of the two returns a pointer, so callers try one and then the other; both give
// null when the screen is of another class.
std::string *screenText(FixedScreenField field, CPMRScreenBase &screen)
{
    if (field == FixedScreenField::Variable) {
        if (auto *folder = dynamic_cast<CPMRScreenInstallFolder *>(&screen))
            return &folder->m_Variable;
    } else if (field == FixedScreenField::NameVariable) {
        if (auto *shortcut = dynamic_cast<CPMRScreenSelectShortcutFolder *>(&screen))
            return &shortcut->m_NameVariable;
    }
    return nullptr;
}

std::int32_t *screenNumber(FixedScreenField field, CPMRScreenBase &screen)
{
    if (field == FixedScreenField::Checked) {
        if (auto *license = dynamic_cast<CPMRScreenLicenseAgreement *>(&screen))
            return &license->m_Checked;
    }
    return nullptr;
}

// Tells the rows whose value is kept as a number, the only ones that can govern another row.
bool isSwitch(const FixedBinding &row)
{
    return row.widget == FixedWidget::CheckBox || row.widget == FixedWidget::RadioPair;
}

} // namespace

// CR LF and a lone CR each become one LF, and an LF already there stays. For example, a CR LF b CR
// c becomes a LF b LF c.
std::string textForEdit(std::string_view stored)
{
    std::string text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r') {
            text += '\n';
            // The length is tested first so that a CR at the very end does not read past the text.
            if (i + 1 < stored.size() && stored[i + 1] == '\n')
                ++i;
        } else {
            text += stored[i];
        }
    }
    return text;
}

// Line ends are first brought to LF, so text that already has CR LF does not come out as CR CR LF.
// A text of a, LF, b grows from three characters to four.
std::string textForScreen(std::string_view edited)
{
    const std::string lines = textForEdit(edited);
    std::string text;
    // Room for one line break in 16 characters, so 160 characters reserve 170; more breaks only
    // make the string grow again.
    text.reserve(lines.size() + lines.size() / 16);
    for (char c : lines) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

std::string importedTextForEdit(std::string_view imported)
{
    std::string text = textForEdit(imported);
    std::erase(text, '\0');
    return text;
}

// The cast only lets the lookups be shared with Save; their pointers are compared with null and
// nothing is written. Message rows and buttons always count as present.
bool FixedPageValues::IsPresent(const FixedBinding &row, const CPMRScreenBase &screen)
{
    auto &edited = const_cast<CPMRScreenBase &>(screen);
    switch (row.target) {
    case FixedTarget::None:
    case FixedTarget::Message:
        return true;
    case FixedTarget::ControlField: {
        CPMRCtrlBase *control = firstControl(row, screen);
        return control != nullptr && controlField(row.field, *control) != nullptr;
    }
    case FixedTarget::ScreenField:
        return screenText(row.screenField, edited) != nullptr
            || screenNumber(row.screenField, edited) != nullptr;
    }
    return false;
}

// Any stored number other than 0 loads as 1, so a stored 5 would be saved back as 1. The maps are
// not cleared first: a row the screen lacks keeps what it held before.
void FixedPageValues::Load(CPMRScreenBase &screen, const CPMRLanguageMap *language)
{
    for (const FixedBinding &row : m_table->bindings) {
        if (row.target == FixedTarget::ControlField) {
            CPMRCtrlBase *control = firstControl(row, screen);
            if (std::int32_t *field = control ? controlField(row.field, *control) : nullptr)
                m_switches[row.id] = *field != 0 ? 1 : 0;
        } else if (row.target == FixedTarget::ScreenField) {
            if (const std::string *text = screenText(row.screenField, screen))
                m_texts[row.id] = *text;
            else if (const std::int32_t *number = screenNumber(row.screenField, screen))
                m_switches[row.id] = *number != 0 ? 1 : 0;
        }
    }
    LoadTexts(screen, language);
}

// Writes every row the screen has, disabled ones included. A value never loaded or set reads as 0
// or as an empty text and is written as such, so Load has to come before the first Save.
void FixedPageValues::Save(CPMRScreenBase &screen, const CPMRLanguageMap *language) const
{
    for (const FixedBinding &row : m_table->bindings) {
        if (row.target == FixedTarget::ControlField) {
            const int value = Switch(row.id);
            // controlField would reach only Visible of the first control, so this case sets both
            // fields of each listed control the screen has, skipping a missing one.
            if (row.field == FixedControlField::VisibleAndEnabled) {
                for (int id : row.controls) {
                    if (id == 0)
                        break;
                    if (CPMRCtrlBase *control = screen.FindControlById(id)) {
                        control->m_Visible = value;
                        control->m_Enabled = value;
                    }
                }
                continue;
            }
            CPMRCtrlBase *control = firstControl(row, screen);
            if (std::int32_t *field = control ? controlField(row.field, *control) : nullptr)
                *field = value;
        } else if (row.target == FixedTarget::ScreenField) {
            if (std::string *text = screenText(row.screenField, screen))
                *text = Text(row.id);
            else if (std::int32_t *number = screenNumber(row.screenField, screen))
                *number = Switch(row.id);
        }
    }
    SaveTexts(screen, language);
}

// The language is selected before the loop because GetMessage takes only a message id. Without a
// language the texts already held stay as they are.
void FixedPageValues::LoadTexts(CPMRScreenBase &screen, const CPMRLanguageMap *language)
{
    if (language == nullptr)
        return;
    screen.m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    for (const FixedBinding &row : m_table->bindings) {
        if (row.target != FixedTarget::Message)
            continue;
        const std::string text = screen.m_LanguageManager.GetMessage(row.messageId);
        m_texts[row.id] = row.widget == FixedWidget::MultiLine ? textForEdit(text) : text;
    }
}

void FixedPageValues::SaveTexts(CPMRScreenBase &screen, const CPMRLanguageMap *language) const
{
    if (language == nullptr)
        return;
    screen.m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    for (const FixedBinding &row : m_table->bindings) {
        if (row.target != FixedTarget::Message)
            continue;
        const std::string text = Text(row.id);
        screen.m_LanguageManager.SetMessage(
            row.messageId, row.widget == FixedWidget::MultiLine ? textForScreen(text) : text);
    }
}

// Looks the id up as given, without going through the table, since no row that holds a text has a
// second id.
std::string FixedPageValues::Text(int id) const
{
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? std::string() : found->second;
}

void FixedPageValues::SetText(int id, std::string_view text)
{
    m_texts[id] = std::string(text);
}

// Either button's id is turned into the row's own id before the lookup, so 1544 reads the value
// kept under 1543. An id with no value gives 0.
int FixedPageValues::Switch(int id) const
{
    const FixedBinding *row = m_table->Find(id);
    const auto found = m_switches.find(row ? row->id : id);
    return found == m_switches.end() ? 0 : found->second;
}

// Stores the value as given and Save writes it unchanged, so callers should pass 0 or 1; any other
// number would match no enabledWhen in the tables.
void FixedPageValues::SetSwitch(int id, int value)
{
    const FixedBinding *row = m_table->Find(id);
    m_switches[row ? row->id : id] = value;
}

bool FixedPageValues::IsEnabled(int id) const
{
    const FixedBinding *row = m_table->Find(id);
    if (row == nullptr || row->enabledBy == 0)
        return true;
    const FixedBinding *by = m_table->Find(row->enabledBy);
    if (by == nullptr || !isSwitch(*by))
        return true;
    return Switch(row->enabledBy) == row->enabledWhen;
}

} // namespace pm
