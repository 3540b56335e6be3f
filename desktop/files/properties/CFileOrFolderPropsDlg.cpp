/*
 * Lets the author pick one of two kinds of properties with radio buttons. m_nChoice carries the
 * answer both ways: exec ticks the button it names, and accept writes the ticked one back.
 * Cancelling leaves the member as it was, so a caller must look at the result of exec before using
 * it.
 */
#include "desktop/files/properties/CFileOrFolderPropsDlg.h"

#include "desktop/common/controls/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

CFileOrFolderPropsDlg::CFileOrFolderPropsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileOrFolderProperties"));
    setWindowTitle(QStringLiteral("Properties"));
    auto *layout = new QHBoxLayout(this);
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(
        QStringLiteral("The selection holds files and folder references.\n"
                       "Which properties would you like to edit?"),
        this));
    // Both buttons have the dialog as parent, which is what makes Qt treat them as one exclusive
    // group.
    m_choices[0] = new QRadioButton(QStringLiteral("&File properties"), this);
    m_choices[1] = new QRadioButton(QStringLiteral("F&older reference properties"), this);
    m_choices[0]->setObjectName(QStringLiteral("FileChoice"));
    m_choices[1]->setObjectName(QStringLiteral("FolderChoice"));
    column->addWidget(m_choices[0]);
    column->addWidget(m_choices[1]);
    column->addWidget(pm::newDialogButtons(*this));
    layout->addLayout(column, 1);
}

int CFileOrFolderPropsDlg::exec()
{
    // Values other than 1 fall back to the file button, so one button is ticked whenever the
    // dialog opens.
    m_choices[m_nChoice == 1 ? 1 : 0]->setChecked(true);
    return QDialog::exec();
}

void CFileOrFolderPropsDlg::accept()
{
    // Stored before the base class closes the dialog, so the choice is ready when exec returns.
    m_nChoice = m_choices[1]->isChecked() ? 1 : 0;
    QDialog::accept();
}
