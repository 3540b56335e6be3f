#pragma once

#include <QString>

#include <memory>

class CSpellChecker;
class QWidget;

namespace pm {

// The spell checker of one edit field. It is set up on the field's first
// check from the shared preferences (dictionaries, custom dictionaries,
// options) and gives its state back to them when the field goes; the
// preferences file itself is saved by the document alone.
class EditSpelling
{
public:
    explicit EditSpelling(QWidget &field);
    ~EditSpelling();
    EditSpelling(const EditSpelling &) = delete;
    EditSpelling &operator=(const EditSpelling &) = delete;

    // Sets the checker up (once); false, after telling the author so, when no
    // main dictionary could be opened.
    bool ensureReady();
    // The interactive check of `text` in the spelling dialog: true, with the
    // corrected text, when it ran to its end; false when it was cancelled or
    // the checker is not available.
    bool check(const QString &text, QString &corrected);
    // Shows "The spelling check is complete."
    void showComplete();

    CSpellChecker *checker() const { return m_checker.get(); }

private:
    QWidget &m_field;
    std::unique_ptr<CSpellChecker> m_checker;
    bool m_ready = false;
};

} // namespace pm
