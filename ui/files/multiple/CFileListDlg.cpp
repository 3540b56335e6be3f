/*
 * Shows a warning icon and a message above a read-only text box with an OK button. The caller
 * fills the public fields first; they reach the controls when the dialog is shown.
 */
#include "ui/files/multiple/CFileListDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

CFileListDlg::CFileListDlg(QWidget *parent)
    : QDialog(parent), m_message(new QLabel(this)), m_list(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FileList"));
    setSizeGripEnabled(true);
    m_message->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("Files"));
    m_list->setReadOnly(true);
    // A long path stays on one row and scrolls sideways, so rows and entries match.
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_message, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(460, 260);
}

void CFileListDlg::showEvent(QShowEvent *event)
{
    // Copied on each show, so changing a field while the dialog is open has no effect until it is
    // shown again.
    setWindowTitle(m_strCaption);
    m_message->setText(m_strMessage);
    QString text;
    // Each entry ends with a newline: "a" and "b" give "a\nb\n", and an empty list gives an empty
    // box.
    for (const QString &line : m_FileLines)
        text += line + QLatin1Char('\n');
    m_list->setPlainText(text);
    QDialog::showEvent(event);
}
