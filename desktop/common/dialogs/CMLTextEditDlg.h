#pragma once

#include <QDialog>
#include <QString>

class CSpellCheckEdit;
class QPrinter;
class QToolButton;

// The dialog in which the author edits a longer, multi-line text in a window
// of its own: load it from a text file, save it to one, print it, check its
// spelling. The caller sets m_strText, runs the dialog and takes m_strText
// back after OK; the dialog stores nothing in the project. It keeps its size
// and place ("MLTextEdit").
class CMLTextEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CMLTextEditDlg(QWidget *parent = nullptr);

    QString m_strText;

    int exec() override;

    void OnLoadText();
    void OnSaveText();
    void OnPrintText();
    void OnSpellCheck();
    // Prints the text on `printer`, page after page over the whole printable
    // area in a 10-point sans-serif font; an empty text prints no page.
    // False when a page could not be printed (the job is then aborted).
    bool PrintText(QPrinter &printer, const QString &text);

    CSpellCheckEdit *Edit() const { return m_editText; }
    QToolButton *LoadButton() const { return m_btnLoad; }
    QToolButton *SaveButton() const { return m_btnSave; }
    QToolButton *PrintButton() const { return m_btnPrint; }
    QToolButton *SpellButton() const { return m_btnSpellCheck; }

public slots:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    CSpellCheckEdit *m_editText;
    QToolButton *m_btnLoad;
    QToolButton *m_btnSave;
    QToolButton *m_btnPrint;
    QToolButton *m_btnSpellCheck;
    bool m_placed = false;
};
