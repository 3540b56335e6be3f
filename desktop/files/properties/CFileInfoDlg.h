#pragma once

#include <QDialog>

#include <string>

class QFormLayout;

// What the system tells of one file, in place of the desktop's own properties
// window: where it is, its size, times and attributes, and what its version
// resource says (for executables and libraries). Read-only; OK closes it.
class CFileInfoDlg : public QDialog
{
    Q_OBJECT

public:
    CFileInfoDlg(const std::string &hostPath, QWidget *parent = nullptr);

    // The value shown for a label ("Size:"); empty when there is no such row.
    QString Value(const QString &label) const;

private:
    void addRow(const QString &label, const QString &value);

    QFormLayout *m_form;
};
