/*
 * Builds modal message boxes on the stack, makes their texts plain, runs them and, for questions,
 * turns the pressed button into a bool. Each show or ask function constructs the box with its
 * texts, passes it to readyMessageBox and then calls exec. That order matters: readyMessageBox
 * rewrites the texts the box holds at that moment and measures the caption for the width, so a
 * text set later would miss both.
 */
#include "desktop/common/interaction/MessageBoxes.h"

#include "desktop/common/interaction/PlainText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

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

QWidget *owner(QWidget *parent)
{
    // activeWindow() can be null too; the box then has no owner.
    return parent ? parent : QApplication::activeWindow();
}

// A box is at least as wide as its caption in the title bar, with room for
// the window manager's icon and buttons, so a short text never cuts it.
void fitCaption(QMessageBox &box)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // Measured in bold, the wider case: a caption of 200 pixels asks for 360.
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 160;
    // QMessageBox sizes itself from its grid, so a resize would not last. A spacer without height
    // in a new last row, across all columns, forces the width instead.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void readyMessageBox(QMessageBox &box)
{
    // The box's own labels open links and guess at markup unless told.
    box.setTextFormat(Qt::PlainText);
    box.setText(withoutDirectionControls(box.text()));
    if (!box.informativeText().isEmpty())
        box.setInformativeText(withoutDirectionControls(box.informativeText()));
    if (!box.detailedText().isEmpty())
        box.setDetailedText(withoutDirectionControls(box.detailedText()));
    box.setWindowTitle(withoutDirectionControls(box.windowTitle()));
    // This follows the setters because Qt creates the label for the informative text only when
    // that text is set.
    for (QLabel *label : box.findChildren<QLabel *>())
        showAsPlainText(*label);
    fitCaption(box);
}

void showMessageBox(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner(parent));
    readyMessageBox(box);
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

bool askYesNoBox(QWidget *parent, const QString &text, const QString &caption, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    owner(parent));
    // No escape button is named: Qt takes No, the only button with that role, so Escape and
    // closing the box both give false.
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    readyMessageBox(box);
    return box.exec() == QMessageBox::Yes;
}

bool askOkCancelBox(QWidget *parent, const QString &text, const QString &caption,
                    MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner(parent));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    readyMessageBox(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace pm
