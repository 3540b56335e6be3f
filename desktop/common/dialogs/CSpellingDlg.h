#pragma once

#include "scripting/spelling/CSpellChecker.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

// The spelling dialog of the edit fields: for each word the checker asks
// about it shows the word in its context and the suggestions, and the author
// chooses Ignore, Ignore All, Change (to the suggestion or a text typed in),
// Add (to the active custom dictionary) or Cancel, which ends the check.
class CSpellingDlg : public QDialog, public pm::SpellPrompt
{
    Q_OBJECT

public:
    explicit CSpellingDlg(CSpellChecker &checker, QWidget *parent = nullptr);

    pm::SpellAnswer ask(const pm::SpellQuestion &question) override;
    void addFailed(const pm::Status &why) override;

    QLineEdit *ChangeTo() const { return m_changeTo; }
    QListWidget *Suggestions() const { return m_suggestions; }
    QTextEdit *Context() const { return m_context; }
    QPushButton *Button(pm::SpellAnswer::Action action) const;

private:
    void finish(pm::SpellAnswer::Action action);

    CSpellChecker &m_checker;
    QLabel *m_reason;
    QTextEdit *m_context;
    QLineEdit *m_changeTo;
    QListWidget *m_suggestions;
    QPushButton *m_suggest;
    QPushButton *m_buttons[5];
    pm::SpellAnswer::Action m_action = pm::SpellAnswer::Cancel;
    std::string m_word;
};
