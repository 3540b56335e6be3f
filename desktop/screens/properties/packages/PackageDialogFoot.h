#pragma once

#include <string>

class CLanguageSelectorComboBox;
class QBoxLayout;
class QDialog;

namespace pm {

// The foot of the package tree's dialogs, a row added to `layout`: the
// language selector under its label at the left, OK, Cancel and Help at the
// right. OK and Cancel accept and reject `dialog`; Help (and F1 anywhere in
// it) opens the topic `helpKey`. Returns the selector.
CLanguageSelectorComboBox *addPackageDialogFoot(QDialog &dialog, QBoxLayout &layout,
                                                const std::string &helpKey);

} // namespace pm
