#pragma once

#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

namespace pm {

// New OK, Cancel and Help buttons of the dialog, for its caller to place. OK
// and Cancel accept and reject the dialog (its own accept and reject); Help,
// and F1 anywhere in the dialog, opens the help topic `helpKey`.
QDialogButtonBox *newDialogButtons(QDialog &dialog, const std::string &helpKey);

// Ends a dialog's layout: a sunken line, then the buttons newDialogButtons
// makes.
QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout,
                                   const std::string &helpKey);

} // namespace pm
