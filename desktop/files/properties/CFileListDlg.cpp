/*
 * Shows a warning message above a read-only list of text lines. The constructor only builds the
 * widgets; exec copies the public caption, message and lines into them just before the dialog
 * opens, so a caller has to fill those members first.
 */
#include "desktop/files/properties/CFileListDlg.h"

#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

CFileListDlg::CFileListDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileList"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    m_message = pm::newPlainLabel(QString(), this);
    m_message->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(m_message, 1);
    layout->addLayout(top);
    m_list = new QPlainTextEdit(this);
    m_list->setReadOnly(true);
    // Without wrapping, an entry stays on one row however long its path is, and the view scrolls
    // sideways.
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(460, 300);
}

int CFileListDlg::exec()
{
    setWindowTitle(pm::toQString(m_strCaption));
    m_message->setText(pm::toQString(m_strMessage));
    QString lines;
    // The text is built anew on each call, so a second exec replaces the earlier lines. The last
    // entry gets a line ending too.
    for (const std::string &line : m_FileLines)
        lines += pm::toQString(line) + QStringLiteral("\r\n");
    m_list->setPlainText(lines);
    return QDialog::exec();
}
