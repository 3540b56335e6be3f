/*
 * Pairs a button with a read-only text field and keeps the value itself, so the field's text can
 * be changed and later put back. The field is held by a guarded pointer, so one that is destroyed
 * first is simply skipped.
 */
#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QStyle>

CPMR7MultipleFilePropsEditButton::CPMR7MultipleFilePropsEditButton(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(QIcon::fromTheme(QStringLiteral("document-edit"),
                             QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    setAutoRaise(false);
    setToolTip(QStringLiteral("Edit this value in all selected files"));
}

void CPMR7MultipleFilePropsEditButton::SetEdit(QLineEdit *edit)
{
    m_pEdit = edit;
    if (m_pEdit)
        m_pEdit->setReadOnly(true);
    SetValue(QStringLiteral("Start"));
}

void CPMR7MultipleFilePropsEditButton::SetValue(const QString &value)
{
    m_strValue = value;
    if (m_pEdit)
        m_pEdit->setText(value);
}

// Only a non-null pointer to 0 puts the stored text back; null leaves the field alone, as a
// nonzero value does.
void CPMR7MultipleFilePropsEditButton::RestoreValue(const int *keep)
{
    if (keep && *keep == 0 && m_pEdit)
        m_pEdit->setText(m_strValue);
}
