#pragma once

#include <QDialog>
#include <QString>

#include <string_view>

class QLabel;
class QPushButton;

// The small window of long work on the user-interface thread (adding a
// folder tree, reading registry values, a report, a conversion): one line of
// text and a Cancel button. The work calls PumpMessages between its steps, so
// the window repaints and Cancel works while input to every other window is
// dropped, and it polls the cancel flag.
class CWorkingWithCancelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CWorkingWithCancelDlg(QWidget *parent = nullptr);
    ~CWorkingWithCancelDlg() override;

    // Centres the window on its parent, shows it and sets the text.
    void Start(const QString &text);
    void SetMessageText(const QString &text);
    void SetMessageText(std::string_view text);
    // Repaints every window and lets this one take its input; input to any
    // other window is dropped.
    void PumpMessages();
    // Resizes the window keeping its top-left corner, with Cancel centred 10
    // pixels above the bottom and the text above it.
    void ResizeDialog(int width, int height);
    // Cancel and Esc: asks whether to stop; on Yes sets both flags. The window
    // stays until its owner removes it.
    void OnCancel();

    // The working window shown last and still up, or none: the desktop
    // program's answers to the core's progress and cancel polls go to it.
    static CWorkingWithCancelDlg *Running();

    QLabel *MessageLabel() const { return m_message; }
    QPushButton *CancelButton() const { return m_cancel; }

    // The owner's cancel flag, set to 1 when the user confirms Cancel.
    int *m_pCancelFlag = nullptr;
    int m_bCancelled = 0;
    // Set to 0 before the window is shown to hide the Cancel button (Esc still asks).
    int m_bShowCancel = 1;
    QString m_strMessage;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();

    QLabel *m_message;
    QPushButton *m_cancel;
    bool m_initialised = false;
};
