// Feeds arbitrary text to the paste of the five item lists (Buttons, Check
// Boxes, Radio Buttons, Combo Boxes, Edit Fields): whatever is read, the
// list stays within its limit, every number on the screen is one the screen
// has controls for and none is listed twice; the rows copy and paste back.
#include "FuzzSupport.h"

#include "desktop/screens/properties/core/items/ItemListEditor.h"
#include "desktop/screens/properties/core/items/RadioButtonsEditor.h"

#include "platform/Clipboard.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/ScreenFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

// Runs one paste scenario per item list: pasteInto() builds a fresh screen of the list's type,
// pastes the text through the list's editor and compares the editor's rows with what the screen
// itself lists. Each broken expectation goes through check(), which prints its message and aborts
// so that the fuzzer records the input. The entry point puts a MemoryClipboard in use first,
// because the copy and paste round at the end of pasteInto() goes through the clipboard.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Traits supplies the screen class, its type code, the row limit and the first control ID; Editor
// is replaced only where a list has its own editor class, as the radio buttons do.
template <class Traits, class Editor = pm::ItemListEditor<Traits>>
void pasteInto(const std::string &text)
{
    std::unique_ptr<CPMRScreenBase> made = CreateScreenOfType(Traits::kTypeCode, 0);
    auto *screen = dynamic_cast<typename Traits::Screen *>(made.get());
    check(screen != nullptr, "no screen of the type");
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_primary = 9;
    table->m_map.m_default = true;
    // The table is filled and marked before it is moved into the screen, since the pointer is null
    // after the move.
    screen->GetDefaultMessages(table->m_messages);
    screen->AddLanguage(std::move(table));
    screen->m_LanguageManager.SelectLanguage(9, {});

    Editor editor(screen);
    const int before = editor.RowCount();
    const int pasted = editor.PasteText(text);
    check(pasted >= 0 && editor.RowCount() == before + pasted, "rows and pasted items differ");
    check(editor.RowCount() <= Traits::kLimit, "more items than the limit");
    const std::vector<int> listed = screen->GetListedItems();
    check(static_cast<int>(listed.size()) == editor.RowCount(), "screen and rows differ");
    // A set drops duplicates, so equal sizes prove the numbers distinct.
    check(std::set<int>(listed.begin(), listed.end()).size() == listed.size(),
          "a number listed twice");
    for (int n : listed) {
        check(n >= 0 && n < Traits::kLimit, "a number out of range");
        check(screen->FindControlById(Traits::kBaseId + n) != nullptr, "a number without control");
    }
    if (pasted == 0)
        return;
    editor.SelectAll();
    check(editor.Copy(), "the rows do not copy");
    editor.SelectNone();
    // Taken before the paste, which changes RowCount().
    const int free = Traits::kLimit - editor.RowCount();
    const int again = editor.Paste();
    // RowCount() now includes the new rows, so subtracting them gives the number copied. With a
    // limit of 10 and 7 rows, 3 are free: 3 are pasted, and min(3, 10 - 3) is 3.
    check(again == std::min(free, editor.RowCount() - again), "copied rows do not paste back");
    check(editor.Undo(), "a paste cannot be undone");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    pm::MemoryClipboard clipboard;
    pm::ScopedClipboard clipboardInUse{clipboard};
    pasteInto<pm::ButtonItems>(text);
    pasteInto<pm::CheckBoxItems>(text);
    pasteInto<pm::RadioButtonItems, pm::RadioButtonsEditor>(text);
    pasteInto<pm::ComboBoxItems>(text);
    pasteInto<pm::EditFieldItems>(text);
    return 0;
}
