#pragma once

#include "desktop/screens/properties/core/fixed/FixedPageTable.h"

#include <map>
#include <string>
#include <string_view>

class CPMRLanguageMap;
class CPMRScreenBase;

namespace pm {

// What a fixed-type Settings page shows, by the page's field ids: a text per
// edit, a number per check box (0/1) and radio pair (0 first, 1 second). It
// is loaded from the screen and saved into it through the page's table; the
// per-language texts are those of one language, and only that language's
// table is written. A field whose control the screen lacks is left alone in
// both directions. Multi-line texts are held with LF line ends, as an edit
// shows them, and stored with CR LF, as the screens' texts are kept.
class FixedPageValues
{
public:
    explicit FixedPageValues(const FixedPageTable &table) : m_table(&table) {}

    const FixedPageTable &Table() const { return *m_table; }

    // Switches, screen fields and (with a language) the texts.
    void Load(CPMRScreenBase &screen, const CPMRLanguageMap *language);
    void Save(CPMRScreenBase &screen, const CPMRLanguageMap *language) const;
    // The texts alone, in the language (nothing without one).
    void LoadTexts(CPMRScreenBase &screen, const CPMRLanguageMap *language);
    void SaveTexts(CPMRScreenBase &screen, const CPMRLanguageMap *language) const;

    std::string Text(int id) const;
    void SetText(int id, std::string_view text);
    // Either id of a radio pair names it.
    int Switch(int id) const;
    void SetSwitch(int id, int value);

    // Whether the field can take a value from the screen: false for a field
    // of a control the screen lacks.
    static bool IsPresent(const FixedBinding &row, const CPMRScreenBase &screen);
    // Whether the field is enabled by the page's switches now.
    bool IsEnabled(int id) const;

private:
    const FixedPageTable *m_table;
    std::map<int, std::string> m_texts;
    std::map<int, int> m_switches;
};

// A screen's text as a multi-line edit shows it (LF line ends), and back
// (CR LF line ends).
std::string textForEdit(std::string_view stored);
std::string textForScreen(std::string_view edited);
// An imported file's text as the edit takes it: LF line ends, and without
// its zero bytes, which a screen's text cannot hold (it would end there), so
// that what follows them is kept.
std::string importedTextForEdit(std::string_view imported);

} // namespace pm
