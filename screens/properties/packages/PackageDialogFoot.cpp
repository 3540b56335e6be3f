/*
 * Adds the bottom row of a dialog: the language selector at the left, then OK, Cancel and Help at
 * the right. It wires the buttons to the dialog and returns the selector, so that the caller can
 * work with it.
 */
#include "screens/properties/packages/PackageDialogFoot.h"

#include "ui/common/controls/CLanguageSelectorComboBox.h"
#include "ui/common/help/ContextHelp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>

namespace pm {

CLanguageSelectorComboBox *addPackageDialogFoot(QDialog &dialog, QBoxLayout &layout,
                                                const std::string &helpKey)
{
    auto *bottom = new QHBoxLayout;
    CLanguageSelectorComboBox *language = addLanguageSelector(&dialog, bottom);
    bottom->addStretch(1);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    bottom->addWidget(buttons);
    layout.addLayout(bottom);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The key is captured by value because Help can be pressed long after this function and its
    // reference parameter are gone.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [helpKey] { showHelpTopic(helpKey); });
    bindHelpKey(&dialog, helpKey);
    return language;
}

} // namespace pm
