#pragma once

#include "scripting/spelling/SpellingPreferences.h"

#include <QString>

#include <memory>
#include <set>
#include <string>

class CSpellChecker;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace pm {

class LinkedTextControl;

// The spell checker of one edit field. It is set up on the field's first
// check from the shared preferences (dictionaries, custom dictionaries,
// options) and gives its state back to them when the field goes; the
// preferences file itself is saved by the document alone.
class EditSpelling
{
public:
    // `control` is how the checker reads and corrects the field's text.
    EditSpelling(QWidget &field, std::unique_ptr<LinkedTextControl> control);
    ~EditSpelling();
    EditSpelling(const EditSpelling &) = delete;
    EditSpelling &operator=(const EditSpelling &) = delete;

    // Sets the checker up now rather than at the first check: linked to the
    // field, with correction as you type when `correctAsYouType`. Nothing is
    // told here (the field's window may be still being built): a dictionary
    // that could not be opened waits for tellProblems(), a field without a
    // dictionary is told so only when it is checked.
    void setUp(bool correctAsYouType);
    // Tells each dictionary that could not be opened, naming it, once for the
    // field's life; the field works on without it.
    void tellProblems();
    // Sets the checker up (once); false, after telling the author so, when no
    // main dictionary could be opened.
    bool ensureReady();
    // The field had `text` typed before its caret: correction as you type.
    void typed(const QString &text);
    // The interactive check of the field's text, corrected in place: true
    // when it ran to its end, with `changed` telling whether the text changed.
    bool checkControl(bool &changed);
    // Shows "The spelling check is complete."
    void showComplete();

    CSpellChecker *checker() const { return m_checker.get(); }

private:
    void create();

    QWidget &m_field;
    std::unique_ptr<LinkedTextControl> m_control;
    std::unique_ptr<CSpellChecker> m_checker;
    DictionaryProblems m_untold;
    std::set<std::string> m_told;
    bool m_correctAsYouType = false;
    bool m_ready = false;
};

// The linked field of a checker over a single-line or a multi-line edit.
std::unique_ptr<LinkedTextControl> linkedControlOf(QLineEdit &edit);
std::unique_ptr<LinkedTextControl> linkedControlOf(QPlainTextEdit &edit);

} // namespace pm
