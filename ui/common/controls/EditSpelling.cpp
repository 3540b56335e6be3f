/*
 * Runs the spelling check of one edit field. The checker is created on first use, driven through
 * CSpellingDlg by check(), and its state is saved to the shared preferences on destruction. A
 * field that was never checked has no checker and so saves nothing.
 */
#include "ui/common/controls/EditSpelling.h"

#include "ui/common/controls/EditServices.h"
#include "ui/common/dialogs/CSpellingDlg.h"
#include "ui/common/interaction/MessageBoxes.h"
#include "ui/common/interaction/QtText.h"

#include "scripting/spelling/CSpellChecker.h"

namespace pm {

EditSpelling::EditSpelling(QWidget &field)
    : m_field(field)
{
}

EditSpelling::~EditSpelling()
{
    // The field that goes last decides what the preferences keep.
    if (m_checker) {
        EditServices &services = editServices();
        SaveSpellingState(*m_checker, services.Preferences());
        services.SpellingStateChanged();
    }
}

bool EditSpelling::ensureReady()
{
    EditServices &services = editServices();
    if (!m_checker) {
        m_checker = services.CreateSpellChecker();
        SetUpSpellChecker(*m_checker, services.Preferences(), services.DictionaryFiles());
    } else {
        // Later checks open the main dictionaries again from the current preferences but keep the
        // checker and its state.
        OpenMainDictionaries(*m_checker, services.Preferences(), services.DictionaryFiles());
    }
    // Readiness is judged afresh on each call, so the message returns until a dictionary opens.
    int count = 0;
    m_checker->GetDictionaryCount(count);
    m_ready = count > 0;
    if (!m_ready) {
        showMessageBox(&m_field,
                       QStringLiteral("Spell Checker not available.  No dictionary could be "
                                      "opened: please install the hunspell-en-us package (or "
                                      "another Hunspell dictionary) and try again."),
                       QStringLiteral("Spell Checker not Available"), MessageIcon::Warning);
    }
    return m_ready;
}

bool EditSpelling::check(const QString &text, QString &corrected)
{
    if (!ensureReady())
        return false;
    CSpellingDlg dialog(*m_checker, &m_field);
    int status = 0;
    std::string result;
    m_checker->CheckText(toUtf8(text), status, result, dialog);
    // Any status but 0 leaves `corrected` untouched, so callers must not read it after false.
    if (status != 0)
        return false;
    corrected = toQString(result);
    return true;
}

void EditSpelling::showComplete()
{
    showMessageBox(&m_field, QStringLiteral("The spelling check is complete."),
                   QStringLiteral("Pellmoor %1").arg(QStringLiteral("9")),
                   MessageIcon::Information);
}

} // namespace pm
