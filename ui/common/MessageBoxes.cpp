/*
 * Shows modal message boxes for window code. Notices and errors go through showMessageBox and
 * share the warning icon, differing only in caption; each call returns once its box is closed.
 */
#include "ui/common/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace pm {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The active window can be null too, and the box then has no owner.
QWidget *owner(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void showMessageBox(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner(parent));
    box.exec();
}

void showNotice(QWidget *parent, const QString &text)
{
    showMessageBox(parent, text, QStringLiteral("Notice"), MessageIcon::Warning);
}

void showError(QWidget *parent, const QString &text)
{
    showMessageBox(parent, text, QStringLiteral("Error"), MessageIcon::Warning);
}

// Closing the box without choosing counts as No, whatever defaultYes says, because Qt takes the
// single No button as the escape button.
bool askYesNoBox(QWidget *parent, const QString &text, const QString &caption, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    owner(parent));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace pm
