#pragma once

#include <QDialog>

class CCodeSenseCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;

// The script editor's Find dialog, and with `replace` its Replace dialog:
// the text to find (and its replacement), whole words and case as the
// editor's settings start them.
class CFindReplaceDlg : public QDialog
{
    Q_OBJECT

public:
    CFindReplaceDlg(CCodeSenseCtrl &editor, bool replace, QWidget *parent = nullptr);

    // Selects the next match from the caret on, wrapping at the end; false
    // (and "Cannot find ..." below the fields) when there is none.
    bool FindNext();
    // Replaces the selected match, then finds the next one.
    bool ReplaceOne();
    // Replaces every match; the number replaced.
    int ReplaceAll();

    QLineEdit *FindEdit() const { return m_find; }
    QLineEdit *ReplaceEdit() const { return m_replace; }
    QLabel *StatusLabel() const { return m_status; }

private:
    bool findFrom(int line, int column, bool wrap);

    CCodeSenseCtrl &m_editor;
    QLineEdit *m_find;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QLabel *m_status;
};
