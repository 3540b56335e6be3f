/*
 * Joins a Qt edit field to a spell checker that works in UTF-8 byte offsets, while Qt counts
 * UTF-16 units. Two small adapters read and correct the field, converting positions both ways.
 * EditSpelling owns the adapter and the checker linked to it; create() builds the checker in
 * setUp() or at the first check, and the destructor gives its state back to the shared
 * preferences. Dictionary problems gather in m_untold until tellProblems() shows them.
 */
#include "desktop/common/controls/EditSpelling.h"

#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CSpellingDlg.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include "scripting/spelling/CSpellChecker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace pm {

namespace {

// The checker counts bytes of UTF-8, the widgets characters of their text.
int characterIndex(const QString &text, std::size_t byteOffset)
{
    const QByteArray bytes = text.toUtf8();
    // An offset past the end is cut to the text's length. In "é!" byte offset 2 gives index 1,
    // since é takes two bytes but one UTF-16 unit.
    const auto cut = static_cast<qsizetype>(std::min<std::size_t>(byteOffset, bytes.size()));
    return static_cast<int>(QString::fromUtf8(bytes.left(cut)).size());
}

std::size_t byteOffset(const QString &text, int index)
{
    return static_cast<std::size_t>(text.left(index).toUtf8().size());
}

class LinkedLineEdit final : public LinkedTextControl
{
public:
    explicit LinkedLineEdit(QLineEdit &edit) : m_edit(edit) {}
    std::string GetText() const override { return toUtf8(m_edit.text()); }
    std::size_t GetCaret() const override { return byteOffset(m_edit.text(), m_edit.cursorPosition()); }
    void ReplaceText(std::size_t offset, std::size_t length, std::string_view text,
                     std::size_t caret) override
    {
        // Both ends are converted against the text as it was before the change, because the
        // insertion shifts whatever follows it.
        const QString before = m_edit.text();
        const int start = characterIndex(before, offset);
        const int end = characterIndex(before, offset + length);
        // Through the selection, so that Undo takes the correction back.
        m_edit.setSelection(start, end - start);
        m_edit.insert(toQString(text));
        // The caret is a byte offset into the corrected text, so it is converted against the text
        // read again after the insertion.
        m_edit.setCursorPosition(characterIndex(m_edit.text(), caret));
    }

private:
    QLineEdit &m_edit;
};

class LinkedPlainTextEdit final : public LinkedTextControl
{
public:
    explicit LinkedPlainTextEdit(QPlainTextEdit &edit) : m_edit(edit) {}
    std::string GetText() const override { return toUtf8(m_edit.toPlainText()); }
    std::size_t GetCaret() const override
    {
        return byteOffset(m_edit.toPlainText(), m_edit.textCursor().position());
    }
    void ReplaceText(std::size_t offset, std::size_t length, std::string_view text,
                     std::size_t caret) override
    {
        const QString before = m_edit.toPlainText();
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(characterIndex(before, offset));
        // Moving with KeepAnchor selects the range, which insertText() then replaces as a step
        // that Undo can take back.
        cursor.setPosition(characterIndex(before, offset + length), QTextCursor::KeepAnchor);
        cursor.insertText(toQString(text));
        // textCursor() gives a copy, so moving it shows nothing until setTextCursor() puts it
        // back.
        QTextCursor shown = m_edit.textCursor();
        shown.setPosition(characterIndex(m_edit.toPlainText(), caret));
        m_edit.setTextCursor(shown);
    }

private:
    QPlainTextEdit &m_edit;
};

} // namespace

std::unique_ptr<LinkedTextControl> linkedControlOf(QLineEdit &edit)
{
    return std::make_unique<LinkedLineEdit>(edit);
}

std::unique_ptr<LinkedTextControl> linkedControlOf(QPlainTextEdit &edit)
{
    return std::make_unique<LinkedPlainTextEdit>(edit);
}

EditSpelling::EditSpelling(QWidget &field, std::unique_ptr<LinkedTextControl> control)
    : m_field(field), m_control(std::move(control))
{
}

EditSpelling::~EditSpelling()
{
    // The field that goes last decides what the preferences keep.
    if (m_checker) {
        // A field whose checker was never created leaves the preferences alone. The notice follows
        // the save, so that a listener finds the new state.
        EditServices &services = editServices();
        SaveSpellingState(*m_checker, services.Preferences());
        services.SpellingStateChanged();
    }
}

void EditSpelling::create()
{
    EditServices &services = editServices();
    m_checker = services.CreateSpellChecker();
    // The checker gets a bare pointer. m_checker is declared after m_control and so is destroyed
    // first, which keeps the adapter alive as long as the checker.
    m_checker->SetLinkedTextControlHandle(m_control.get());
    SetUpSpellChecker(*m_checker, services.Preferences(), services.DictionaryFiles(), &m_untold);
    if (m_correctAsYouType) {
        m_checker->SetAutoCorrectTextAsYouType(true);
        m_checker->InitializeAutoCorrection(0);
    }
}

void EditSpelling::setUp(bool correctAsYouType)
{
    // Only create() reads this flag, so it has to be set before the checker exists; a later call
    // does not change correction in a checker already made.
    m_correctAsYouType = correctAsYouType;
    if (!m_checker)
        create();
}

void EditSpelling::tellProblems()
{
    DictionaryProblems problems;
    for (DictionaryProblem &problem : m_untold) {
        // insert() gives true only for a path not told before. A file that fails in setUp() and
        // again at a check is therefore shown once.
        if (m_told.insert(problem.path).second)
            problems.push_back(std::move(problem));
    }
    m_untold.clear();
    reportDictionaryProblems(problems);
}

void EditSpelling::typed(const QString &text)
{
    if (m_checker && !text.isEmpty())
        m_checker->AutoCorrectTyped(toUtf8(text));
}

bool EditSpelling::checkControl(bool &changed)
{
    changed = false;
    if (!ensureReady() || !m_control)
        return false;
    // The texts before and after are compared, so corrections that end in the same text count as
    // no change.
    const std::string before = m_control->GetText();
    CSpellingDlg dialog(*m_checker, m_field.window());
    int status = 0;
    m_checker->CheckTextControl(0, status, dialog);
    if (status != 0)
        return false;
    changed = m_control->GetText() != before;
    return true;
}

bool EditSpelling::ensureReady()
{
    EditServices &services = editServices();
    // A checker that already exists has its main dictionaries opened again from the present
    // preferences and files, so each check works with the current settings.
    if (!m_checker)
        create();
    else
        OpenMainDictionaries(*m_checker, services.Preferences(), services.DictionaryFiles(),
                             &m_untold);
    // Problems with single files are told first, before the general message that no dictionary is
    // available.
    tellProblems();
    int count = 0;
    m_checker->GetDictionaryCount(count);
    m_ready = count > 0;
    if (!m_ready) {
        showMessageBox(m_field.window(),
                       QStringLiteral("Spell Checker not available.  No dictionary could be "
                                      "opened: please install the hunspell-en-us package (or "
                                      "another Hunspell dictionary) and try again."),
                       QStringLiteral("Spell Checker not Available"), MessageIcon::Warning);
    }
    return m_ready;
}

void EditSpelling::showComplete()
{
    showMessageBox(m_field.window(), QStringLiteral("The spelling check is complete."),
                   QStringLiteral("Pellmoor %1").arg(QStringLiteral("9")),
                   MessageIcon::Information);
}

} // namespace pm
