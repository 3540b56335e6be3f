#pragma once

#include <functional>
#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

namespace pm {

// New OK, Cancel and Help buttons of the dialog, for its caller to place. OK
// and Cancel accept and reject the dialog (its own accept and reject); Help,
// and F1 anywhere in the dialog, opens the help topic `helpKey`.
QDialogButtonBox *newDialogButtons(QDialog &dialog, const std::string &helpKey);

// As above, for a dialog whose topic changes while it is open (a sheet shows
// the help of its active page): Help and F1 open the topic `helpKey()` gives
// at that moment.
QDialogButtonBox *newDialogButtons(QDialog &dialog, std::function<std::string()> helpKey);

// New OK and Cancel buttons of a dialog that has no help topic.
QDialogButtonBox *newDialogButtons(QDialog &dialog);

// Ends a dialog's layout: a sunken line, then the buttons newDialogButtons
// makes.
QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout,
                                   const std::string &helpKey);

// Ends the layout of a dialog that has no help topic: a sunken line, then OK
// and Cancel.
QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout);

} // namespace pm
