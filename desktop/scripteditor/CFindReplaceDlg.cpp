/*
 * Builds the dialog and drives the searches in the editor it refers to. Each search starts in one
 * helper that reads the text and the check boxes afresh, so a change in the dialog counts from the
 * next press. No match position is kept here: the editor's caret and selection carry it from one
 * press to the next. Without replace mode the replacement field stays null, which the replace
 * methods test first.
 */
#include "desktop/scripteditor/CFindReplaceDlg.h"

#include "desktop/scripteditor/CCodeSenseCtrl.h"
#include "desktop/common/interaction/PlainText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindReplaceDlg::CFindReplaceDlg(CCodeSenseCtrl &editor, bool replace, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_find(new QLineEdit(this)),
      m_wholeWord(new QCheckBox(QStringLiteral("Match &whole word only"), this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_status(pm::newPlainLabel(QString(), this))
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // The settings only preset the two boxes; what is ticked here is not written back to them.
    const pm::CodeEditorSettings settings = editor.GetSettings();
    m_wholeWord->setChecked(settings.wholeWord != 0);
    m_matchCase->setChecked(settings.caseSensitive != 0);
    m_find->setText(editor.selectedText());

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    if (replace) {
        m_replace = new QLineEdit(this);
        fields->addRow(QStringLiteral("Re&place with:"), m_replace);
    }
    auto *buttons = new QVBoxLayout;
    auto *next = new QPushButton(QStringLiteral("&Find Next"), this);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
    buttons->addWidget(next);
    if (replace) {
        auto *one = new QPushButton(QStringLiteral("&Replace"), this);
        auto *all = new QPushButton(QStringLiteral("Replace &All"), this);
        connect(one, &QPushButton::clicked, this, [this] { ReplaceOne(); });
        connect(all, &QPushButton::clicked, this, [this] { ReplaceAll(); });
        buttons->addWidget(one);
        buttons->addWidget(all);
    }
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(m_wholeWord);
    left->addWidget(m_matchCase);
    left->addWidget(m_status);
    left->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

bool CFindReplaceDlg::findFrom(int line, int column, bool wrap)
{
    // The fixed flags ask for plain text instead of a regular expression, a forward search, and
    // unfolding of the line where the match lies.
    const bool found = m_editor.findFirst(m_find->text(), false, m_matchCase->isChecked(),
                                          m_wholeWord->isChecked(), wrap, true, line, column, true);
    m_status->setText(found ? QString() : QStringLiteral("Cannot find \"%1\".").arg(m_find->text()));
    return found;
}

bool CFindReplaceDlg::FindNext()
{
    if (m_find->text().isEmpty())
        return false;
    int line = 0, index = 0;
    // A found match is selected with the caret at its end, so starting from the caret moves on
    // instead of finding the same match again.
    m_editor.getCursorPosition(&line, &index);
    return findFrom(line, index, true);
}

bool CFindReplaceDlg::ReplaceOne()
{
    if (!m_replace)
        return false;
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Replaces only if the selection is the sought text itself; otherwise this press just selects
    // a match and the next one replaces it.
    if (m_editor.hasSelectedText() && m_editor.selectedText().compare(m_find->text(), cs) == 0)
        m_editor.replaceSelectedText(m_replace->text());
    // The result tells whether another match follows, not whether one was replaced.
    return FindNext();
}

int CFindReplaceDlg::ReplaceAll()
{
    if (!m_replace || m_find->text().isEmpty())
        return 0;
    int count = 0;
    // Groups all the replacements into a single undo step.
    m_editor.beginUndoAction();
    // No wrapping: replacing "a" with "aa" would otherwise come round to its own output and run up
    // to the count limit.
    bool found = findFrom(0, 0, false);
    while (found && count < 1000000) {
        m_editor.replace(m_replace->text());
        ++count;
        // Goes on behind the inserted text with the options given to findFirst.
        found = m_editor.findNext();
    }
    m_editor.endUndoAction();
    m_status->setText(QStringLiteral("%1 replaced.").arg(count));
    return count;
}
