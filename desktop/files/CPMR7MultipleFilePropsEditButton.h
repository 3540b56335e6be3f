#pragma once

#include <QPointer>
#include <QString>
#include <QToolButton>

class QLineEdit;

// The small button beside a read-only field of the pages for many files at
// once: the field shows a value, and the button edits it in every selected
// file.
class CPMR7MultipleFilePropsEditButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CPMR7MultipleFilePropsEditButton(QWidget *parent = nullptr);

    // The field beside the button: it becomes read-only and shows "Start".
    void SetEdit(QLineEdit *edit);
    // Stores the value and shows it in the field.
    void SetValue(const QString &value);
    const QString &GetValue() const { return m_strValue; }
    // Shows the stored value again unless `keep` is set.
    void RestoreValue(const int *keep);

private:
    QPointer<QLineEdit> m_pEdit;
    QString m_strValue;
};
