/*
 * Builds the bottom row that the category dialog and the package tree control's dialog share, and
 * hands the selector back so that each can connect it itself.
 */
#include "desktop/screens/properties/packages/PackageDialogFoot.h"

#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>

namespace pm {

CLanguageSelectorComboBox *addPackageDialogFoot(QDialog &dialog, QBoxLayout &layout,
                                                const std::string &helpKey)
{
    auto *bottom = new QHBoxLayout;
    CLanguageSelectorComboBox *language = addLanguageSelector(&dialog, bottom);
    // The stretch takes the spare width and so pushes the buttons right.
    bottom->addStretch(1);
    bottom->addWidget(newDialogButtons(dialog, helpKey));
    layout.addLayout(bottom);
    return language;
}

} // namespace pm
