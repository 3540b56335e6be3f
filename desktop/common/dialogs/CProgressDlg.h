#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// A modeless window with a progress bar, its percentage, two status lines
// and a Cancel button. While it is up its owner is disabled. The work moves
// the bar (SetPos, OffsetPos, StepIt, each letting the windows repaint) and
// polls CheckCancelButton; Cancel (and Esc) only set the flags, Enter does
// nothing, and the work ends the window with DestroyWindow.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    // The caption; "Progress" when none is given.
    explicit CProgressDlg(const QString &caption = {});
    ~CProgressDlg() override;

    // Disables the owner (when it is enabled, remembering that) and shows the
    // window over it, the bar at the lower bound. True when the window is up.
    bool Create(QWidget *owner);
    // Hides the window and enables the owner again when Create disabled it.
    void DestroyWindow();

    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Each lets the windows repaint and take their input first, moves the bar
    // and shows the percentage of the new position; the previous position is
    // returned.
    int SetPos(int position);
    int OffsetPos(int offset);
    int StepIt();

    // The upper status line and the one below it.
    void SetStatus(const QString &text);
    void SetSubStatus(const QString &text);

    // Lets the windows take their input; true when Cancel was pressed since
    // the last call (the flag is cleared).
    bool CheckCancelButton();
    // Cancel, Esc and the title bar's close: the flags are set, the window
    // stays until the work ends it.
    void OnCancel();

    // The share of the range a position stands for, in percent: 100 at the
    // upper bound exactly, else reduced modulo 100; 0 for an empty range.
    static int Percent(int position, int lower, int upper);
    // The percentage as shown: "50%".
    static QString PercentText(int position, int lower, int upper);

    QLabel *PercentLabel() const { return m_percent; }
    QProgressBar *ProgressBar() const { return m_bar; }
    QPushButton *CancelButton() const { return m_cancel; }
    QLabel *StatusLabel() const { return m_status; }
    QLabel *SubStatusLabel() const { return m_subStatus; }

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    // Set by Cancel, cleared by CheckCancelButton.
    int m_bCancel = 0;
    // Create disabled the owner; DestroyWindow enables it again.
    int m_bParentDisabled = 0;
    // The work's own flag, set to 1 by Cancel when given.
    int *m_pCancelFlag = nullptr;

public slots:
    // Enter closes nothing.
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void pump();
    // Moves the bar (held inside its range) and shows the percentage of `position`.
    void showPosition(int position);
    void applyRange();

    QPointer<QWidget> m_owner;
    QLabel *m_status;
    QLabel *m_subStatus;
    QProgressBar *m_bar;
    QLabel *m_percent;
    QPushButton *m_cancel;
    // The position the bar stands at, inside the range.
    int m_nPos = 0;
};
