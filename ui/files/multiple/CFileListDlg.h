#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

// A warning with a list of files below it, one per line.
class CFileListDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFileListDlg(QWidget *parent = nullptr);

    QString m_strCaption;
    QString m_strMessage;
    QStringList m_FileLines;

    QLabel *MessageLabel() const { return m_message; }
    QPlainTextEdit *ListEdit() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_message;
    QPlainTextEdit *m_list;
};
