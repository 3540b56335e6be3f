#pragma once

#include "platform/UserInteraction.h"

#include <QString>

class QMessageBox;
class QWidget;

namespace pm {

// The program's message boxes, each with its fixed caption and icon, owned by
// `parent` (none: the active window). Their texts are plain text: a name or
// a description from a project, a theme or a plugin that a message quotes
// shows as it was written, and no link in it is opened.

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

// Readies a box made elsewhere with buttons of its own as the boxes above
// are: every text of it plain, without direction controls, and the box at
// least as wide as its caption. Called once its texts are set.
void readyMessageBox(QMessageBox &box);

} // namespace pm
