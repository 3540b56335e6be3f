#pragma once

#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

namespace pm {

// Ends a dialog's layout: a sunken line, then OK, Cancel and Help. OK and
// Cancel accept and reject the dialog (its own accept and reject); Help, and
// F1 anywhere in the dialog, opens the help topic `helpKey`.
QDialogButtonBox *addDialogButtons(QDialog &dialog, QBoxLayout &layout,
                                   const std::string &helpKey);

} // namespace pm
