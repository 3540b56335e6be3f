/*
 * Builds a dialog's OK and Cancel buttons, with or without Help, and connects them to its accept()
 * and reject(). The newDialogButtons functions only create the box as a child of the dialog, for
 * the caller to place; the addDialogButtons functions also append it to a layout below a separator
 * line. Where there is a help key, the Help button and bindHelpKey are given the same one.
 */
#include "desktop/common/controls/DialogButtons.h"

#include "desktop/common/help/ContextHelp.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>

#include <utility>

namespace pm {

namespace {

QDialogButtonBox *okCancel(QDialog &dialog, QDialogButtonBox::StandardButtons more)
{
    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | more, &dialog);
    // Both slots are virtual, so a dialog that overrides accept() to check its fields has its own
    // version run.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void addSeparator(QDialog &dialog, QBoxLayout &layout)
{
    auto *separator = new QFrame(&dialog);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout.addWidget(separator);
}

} // namespace

QDialogButtonBox *newDialogButtons(QDialog &dialog, const std::string &helpKey)
{
    QDialogButtonBox *buttons = okCancel(dialog, QDialogButtonBox::Help);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [helpKey] { showHelpTopic(helpKey); });
    bindHelpKey(&dialog, helpKey);
    return buttons;
}

QDialogButtonBox *newDialogButtons(QDialog &dialog, std::function<std::string()> helpKey)
{
    QDialogButtonBox *buttons = okCancel(dialog, QDialogButtonBox::Help);
    // The function is called at each click, so the topic can follow the dialog's state.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [helpKey] { showHelpTopic(helpKey()); });
    // Moved only now, after the lambda above has taken its copy; moving earlier would leave the
    // button an empty function.
    bindHelpKey(&dialog, std::move(helpKey));
    return buttons;
}

QDialogButtonBox *newDialogButtons(QDialog &dialog)
{
    return okCancel(dialog, QDialogButtonBox::NoButton);
}

QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout,
                                   const std::string &helpKey)
{
    // Line and buttons go to the end of the layout, so the dialog's content must be added before
    // this call.
    addSeparator(dialog, layout);
    QDialogButtonBox *buttons = newDialogButtons(dialog, helpKey);
    layout.addWidget(buttons);
    return buttons;
}

QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout)
{
    addSeparator(dialog, layout);
    QDialogButtonBox *buttons = newDialogButtons(dialog);
    layout.addWidget(buttons);
    return buttons;
}

} // namespace pm
