#pragma once

#include "platform/UserInteraction.h"

#include <QString>

class QWidget;

namespace pm {

// The program's message boxes, each with its fixed caption and icon, owned by
// `parent` (none: the active window).

// A message with a caption ("Error", "Notice", ...) and the icon asked for.
void showMessageBox(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon);
// "Notice" with the exclamation icon: a page refusing a value, a file not found.
void showNotice(QWidget *parent, const QString &text);
// "Error" with the warning icon.
void showError(QWidget *parent, const QString &text);
// Yes and No with the question icon; Enter gives the default. True for Yes.
bool askYesNoBox(QWidget *parent, const QString &text, const QString &caption, bool defaultYes);
// OK and Cancel with the icon asked for; Enter gives OK, Escape Cancel. True for OK.
bool askOkCancelBox(QWidget *parent, const QString &text, const QString &caption,
                    MessageIcon icon);

} // namespace pm
