#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// The two-answer question with "Do not ask me again": Yes gives 1, No and
// the window's close 0.
class CBWConfirmQuestionDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CBWConfirmQuestionDlg(QWidget *parent = nullptr);

    // Shows the question, the caption (when not empty) and the flag; after
    // the dialog, m_nAnswer and m_bDontAskAgain hold the user's choice.
    int DoModal();

    QString m_strQuestion;
    QString m_strCaption;
    int m_bDontAskAgain = 0;
    int m_nAnswer = 0;

    QPushButton *YesButton() const { return m_yes; }
    QPushButton *NoButton() const { return m_no; }
    QCheckBox *DontAskBox() const { return m_dontAsk; }

private:
    void answer(int value);

    QLabel *m_text;
    QCheckBox *m_dontAsk;
    QPushButton *m_yes;
    QPushButton *m_no;
};

// The three-answer question with "Do not ask me again": Yes 6 (IDYES), No 7
// (IDNO), Cancel 2 (IDCANCEL); the window's close leaves 7.
class CBWConfirmQuestionDlg3But : public QDialog
{
    Q_OBJECT

public:
    enum Result { IdYes = 6, IdNo = 7, IdCancel = 2 };

    explicit CBWConfirmQuestionDlg3But(QWidget *parent = nullptr);

    int DoModal();

    QString m_strQuestion;
    int m_bDontAskAgain = 0;
    int m_nResult = IdNo;

    QPushButton *YesButton() const { return m_yes; }
    QPushButton *NoButton() const { return m_no; }
    QPushButton *CancelButton() const { return m_cancel; }
    QCheckBox *DontAskBox() const { return m_dontAsk; }

private:
    void answer(int result, bool accept);

    QLabel *m_text;
    QCheckBox *m_dontAsk;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_cancel;
};
