#include "desktop/common/dialogs/PrinterChoice.h"

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/MessageBoxes.h"

#include <QPrintDialog>
#include <QPrinter>

namespace pm {

bool choosePrinter(QPrinter &printer, QWidget *parent,
                   QAbstractPrintDialog::PrintDialogOptions options)
{
    QPrintDialog dialog(&printer, parent);
    // Its output-file field lists the home with a model Qt made: that model
    // opens no file it lists.
    listFilesByNameOnly(dialog);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(options & ~QAbstractPrintDialog::PrintDialogOptions(
                                    QAbstractPrintDialog::PrintToFile));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only a printer of the system prints; anything else writes a file.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) {
        showMessageBox(parent, QString::fromLatin1(kNoPrinterText), QStringLiteral("Print"),
                       MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace pm
