/*
 * Builds the standard button row of a dialog and ties it to the help system. The dialog is the
 * parent of the widgets made here, so they are deleted with it.
 */
#include "ui/common/controls/DialogButtons.h"

#include "ui/common/help/ContextHelp.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>

namespace pm {

QDialogButtonBox *newDialogButtons(QDialog &dialog, const std::string &helpKey)
{
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The key is captured by value because the connection outlives the caller's string.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [helpKey] { showHelpTopic(helpKey); });
    bindHelpKey(&dialog, helpKey);
    return buttons;
}

// Call this after the dialog's other content has been added, since both widgets are appended to
// the layout's end.
QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout,
                                   const std::string &helpKey)
{
    auto *separator = new QFrame(&dialog);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout.addWidget(separator);
    QDialogButtonBox *buttons = newDialogButtons(dialog, helpKey);
    layout.addWidget(buttons);
    return buttons;
}

} // namespace pm
